#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Handle.h"

namespace platform {

// An open file. Reads and writes name their position and are whole unless the file ends.
class File {
public:
    enum class Access { Read, Write, ReadWrite };
    // What other openers may do meanwhile. On Linux it binds only those who use flock, as we do.
    enum class Share { None, Read, ReadWrite };
    enum class Creation { OpenExisting, OpenOrCreate, CreateOrTruncate, CreateNew };

    [[nodiscard]] Error Open(const char* path, Access access, Share share, Creation creation);
    bool IsOpen() const { return static_cast<bool>(handle_); }

    // Reports the writes that failed late, which the destructor cannot.
    [[nodiscard]] Error Close();

    [[nodiscard]] Error GetSize(uint64_t& size) const;
    // On the local clock.
    [[nodiscard]] Error GetWriteTime(CalendarTime& time) const;
    [[nodiscard]] Error SetSize(uint64_t size);
    [[nodiscard]] Error ReadAt(uint64_t position, std::span<char> buffer, size_t& count) const;
    [[nodiscard]] Error WriteAt(uint64_t position, std::span<const char> bytes);

private:
    struct Traits {
        using Type = intptr_t;
        static constexpr Type kNone = -1;
        static void Close(Type file);
    };

    Handle<Traits> handle_;
};

struct FileStatus {
    bool isFolder;
    uint64_t size;
};

// What the path names; nothing when it names nothing.
std::optional<FileStatus> FindFile(const char* path);

Error RemoveFile(const char* path);

// Creates an empty file named by up to three letters of `prefix`, a number and ".tmp", and returns
// its path; empty on failure.
std::string CreateTempFile(const char* folder, const char* prefix);

}  // namespace platform
