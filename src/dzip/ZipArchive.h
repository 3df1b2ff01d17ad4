// A zip archive that grows in place: new entries overwrite the old directory, and a new directory
// follows them. The entries already there are never read or moved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dzip/ZipCmdStruct.h"
#include "platform/File.h"

namespace zipping {

class ZipArchive {
public:
    ZipArchive() = default;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    // Without Commit, puts the archive back as Open found it.
    ~ZipArchive();

    // Opens the archive for this process alone, or creates it. An empty file counts as an empty
    // archive. Reads the directory only.
    [[nodiscard]] ZipResult Open(const char* path);

    // Streams the file in under `name` (Windows-1252), deflated at `level` (0 stores), replacing
    // any entry of that name once committed. Takes the size and time that the file has now.
    [[nodiscard]] ZipResult Add(const char* path, std::string_view name, int32_t level);

    // Writes the directory and closes the archive. On failure, as the destructor.
    [[nodiscard]] ZipResult Commit();

private:
    // An entry's record of the directory: a piece of records_, the stored name at its place in
    // the record.
    struct Entry {
        size_t offset;
        size_t length;
        size_t nameLength;
    };

    std::string_view RecordOf(const Entry& entry) const;
    std::string_view NameOf(const Entry& entry) const;
    // Appends the record to records_.
    void AddEntry(std::string_view record, size_t nameLength);

    ZipResult ReadDirectory(uint64_t size);
    ZipResult ParseDirectory(std::string_view directory, uint64_t count);
    ZipResult Write(std::string_view bytes);
    std::string DirectoryEnd(uint64_t directoryOffset, uint64_t directorySize) const;
    void Restore();

    std::string path_;
    platform::File file_;
    bool created_ = false;
    bool committed_ = false;
    bool written_ = false;
    uint64_t originalSize_ = 0;
    // Where the old directory began: what lies from there to the end comes back on failure.
    uint64_t directoryOffset_ = 0;
    std::string originalTail_;
    std::string comment_;
    // The directory's records, those of replaced entries included; entries_ says which count.
    std::string records_;
    std::vector<Entry> entries_;
    uint64_t end_ = 0;
};

}  // namespace zipping
