// The command block that the archiver library takes through its one entry point "dzip", and the
// codes that it answers with. Callers and the library share this layout, field for field: on the
// Windows build it is 188 bytes, and pointers are 4 bytes wide.
#pragma once

#include <cstddef>
#include <cstdint>

// Asks the caller for a text or tells it something. The library passes the caller's
// `lpMessageDisplayData` last; the meaning of the others depends on `kind`.
using ZipMessageCallback = int (*)(int32_t kind, uint32_t flags, int32_t id, uint32_t parameter,
                                   char* buffer, uint32_t size, void* userData);

// A status callback; the archiver calls none, but the fields are part of the layout.
using ZipStatusCallback = int32_t (*)(const char* text, uint32_t percent, void* userData);

// Every field that a caller leaves out is 0.
struct ZIPCMDSTRUCT {
    uint32_t size;  // sizeof(ZIPCMDSTRUCT): the library refuses any other.
    int32_t Function;
    char* lpszZIPFile;
    // Paths in double quotes (an inner quote doubled), or bare, separated by blanks.
    char* lpszItemList;
    ZipStatusCallback lpMajorStatus;
    void* lpMajorUserData;
    ZipStatusCallback lpMinorStatus;
    void* lpMinorUserData;
    int32_t dosifyFlag;
    int32_t recurseFlag;
    int32_t compFactor;  // 0 stores, 1 to 9 deflate from fastest to smallest.
    int32_t quietFlag;
    int32_t pathForTempFlag;
    char* lpszTempPath;
    int32_t fixFlag;
    int32_t fixHarderFlag;
    int32_t includeVolumeFlag;
    int32_t deleteOriginalFlag;
    int32_t growExistingFlag;
    int32_t noDirectoryNamesFlag;
    int32_t convertLFtoCRLFFlag;
    int32_t addCommentFlag;
    char* lpszComment;
    int32_t afterDateFlag;
    char* lpszDate;
    int32_t oldAsLatestFlag;
    int32_t includeOnlyFollowingFlag;
    char* lpszIncludeFollowing;
    int32_t excludeFollowingFlag;
    char* lpszExludeFollowing;
    int32_t noDirectoryEntriesFlag;
    int32_t includeSysHiddenFlag;
    int32_t dontCompressTheseSuffixesFlag;
    char* lpszStoreSuffixes;
    // Not 0: the library writes a log of the command into the temporary folder.
    int32_t diagnosticFlag;
    int32_t encryptFlag;
    char* lpszEncryptCode;
    ZipMessageCallback lpMessageDisplay;
    void* lpMessageDisplayData;
    uint16_t wMultiVolControl;
    uint16_t wZipSubOptions;
    int32_t lResv1;
    int32_t lResv2;
    char* lpszExtProgTitle;
    void* lpRenameProc;
    void* lpRenameUserData;
    void* lpMemBlock;
    int32_t lMemBlockSize;
};

// The layout that callers of other builds rely on.
static_assert(sizeof(void*) != 4 ||
              (sizeof(ZIPCMDSTRUCT) == 188 && offsetof(ZIPCMDSTRUCT, compFactor) == 40 &&
               offsetof(ZIPCMDSTRUCT, lpszTempPath) == 52 &&
               offsetof(ZIPCMDSTRUCT, diagnosticFlag) == 136 &&
               offsetof(ZIPCMDSTRUCT, lpMessageDisplay) == 148 &&
               offsetof(ZIPCMDSTRUCT, wMultiVolControl) == 156 &&
               offsetof(ZIPCMDSTRUCT, lMemBlockSize) == 184));

inline constexpr uint32_t kZipCmdStructSize = sizeof(ZIPCMDSTRUCT);

// What `Function` asks for. The archiver knows one.
enum class ZipFunction : int32_t {
    Add = 4,  // Adds the items to the archive, which it creates when missing.
};

inline constexpr int32_t kBestCompression = 9;

// Bit 15 of `wMultiVolControl`: the archive spans volumes.
inline constexpr uint16_t kMultiVolumeEnabled = 0x8000;

// The message kind by which the library asks the caller for a text: `id` names it, and `buffer`
// has room for kZipTextBufferSize bytes. The caller returns 1 when it answered.
inline constexpr int32_t kZipAskText = 13;
inline constexpr uint32_t kZipTextBufferSize = 260;

// The ids of the texts that the library asks for.
enum class ZipTextId : int32_t {
    LogName = 108,       // "\NAME": the log file, in the temporary folder.
    LogHeading = 192,    // A printf format with one %s, the date and time.
    FirstLogLine = 193,  // The fields from `Function` to `lMemBlockSize`, each with one
    LastLogLine = 238,   // conversion for its value; the diagnostic flag has none.
};

// The library's results.
enum class ZipResult : int32_t {
    Success = 0,
    Busy = 1,           // A command is running already, in this process.
    UnexpectedEnd = 2,  // The archive ends inside its directory.
    BadStructure = 3,   // The archive is not one, or is damaged.
    OutOfMemory = 4,
    InternalError = 5,
    EntryTooLarge = 6,
    BadComment = 7,
    BadArchiveOrMemory = 8,
    Aborted = 9,
    TempFileError = 10,
    ReadError = 11,    // An item could not be read through.
    NothingToDo = 12,  // The item list names nothing.
    NoArchiveName = 13,
    WriteError = 14,  // The archive could not be written: the disk may be full.
    CannotCreate = 15,
    BadParameters = 16,  // A field that the library does not support is set.
    CannotFinish = 17,
    FileNotFound = 18,  // An item is missing, is a folder, or may not be read.
    MediaError = 19,
    BadMultiVolumeParameters = 20,
    BadMultiVolumeUse = 21,
};

extern "C" {
// The library's entry point. The archive holds all that it held before whenever the result is not
// ZipResult::Success.
using ZipEntryPoint = int32_t(ZIPCMDSTRUCT* command);
}
