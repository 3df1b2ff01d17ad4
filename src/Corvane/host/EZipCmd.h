// Adding files to a zip archive through the archiver library "dzip32.dll", which is loaded at run
// time. The library answers with its result codes and asks this side for its texts.
#pragma once

#include <cstdint>
#include <memory>

#include "dzip/ZipCmdStruct.h"

// One command: add the listed items to an archive, best compression, quietly, temporary files in
// the system's temporary folder. Built, run once and destroyed by its caller.
class EZipCmd : public ZIPCMDSTRUCT {
public:
    static constexpr uint32_t kTempPathSize = 261;
    // Run's result when the library or its entry point is missing.
    static constexpr int32_t kLibraryMissing = -1;

    // Holds its own copies of both texts. `itemList` has each path in double quotes, separated by
    // one blank. The diagnostic flag is set when the Ctrl key is held down now.
    EZipCmd(const char* zipFile, const char* itemList);
    EZipCmd(const EZipCmd&) = delete;
    EZipCmd& operator=(const EZipCmd&) = delete;
    virtual ~EZipCmd();

    // The whole structure to 0 but its size, the callback on this object and the temporary
    // folder; frees the copies.
    void Reset();

    // Runs the command: 0 on success, kLibraryMissing, otherwise the library's result (a
    // ZipResult). Loads the library for this call alone unless it is loaded already.
    int32_t Run();

    // Answers the library's messages: of kind kZipAskText, the texts of ids 101 to 707 that it
    // has, copied into `buffer` (kZipTextBufferSize bytes). Returns 1 when it answered, else 0.
    virtual int32_t OnMessage(int32_t kind, uint32_t flags, int32_t id, uint32_t parameter,
                              char* buffer, uint32_t size);

    // The library's callback: `userData` is the EZipCmd whose OnMessage answers.
    static int MessageCallback(int32_t kind, uint32_t flags, int32_t id, uint32_t parameter,
                               char* buffer, uint32_t size, void* userData);

    // The message for a result of Run, in the user's language. Kept in one text that the next
    // call replaces; a code without a message leaves what the previous call left.
    static const char* GetErrorText(int32_t code);

private:
    char tempPath_[kTempPathSize];
    std::unique_ptr<char[]> zipFile_;
    std::unique_ptr<char[]> itemList_;
};

// The process's one hold on the library. True when it is loaded, by this call or an earlier one.
bool LoadZipLibrary();
// Unloads it, when it is loaded.
void FreeZipLibrary();

// Keeps the library loaded while it lives, so that the runs of one archive share one load. It
// unloads the library only when it loaded it; a library that fails to load, or memory refused,
// leaves each run to load it and report.
class EZipLibraryHold {
public:
    EZipLibraryHold() noexcept;
    ~EZipLibraryHold();
    EZipLibraryHold(const EZipLibraryHold&) = delete;
    EZipLibraryHold& operator=(const EZipLibraryHold&) = delete;

private:
    bool loadedHere_ = false;
};
