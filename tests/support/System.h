// What tests need of the system and the library does not.
#pragma once

#include <string>

namespace support {

// Called first by main.
void PrepareProcess();

void MakeReadOnly(const std::string& path);

// Ends the process with that status at once, running no clean-up: also when some of its threads
// are stuck inside the system's loader.
[[noreturn]] void EndProcessNow(int status);

// A symbolic link to a folder, while it lives.
class FolderLink {
public:
    FolderLink(const std::string& link, const std::string& target);
    ~FolderLink();

    // Wine lists links as Windows does, but asked to remove one it tries to remove the target.
    static bool SystemCanRemove();

private:
    std::string link_;
};

// Keeps a file from being deleted while it lives.
class FileInUse {
public:
    explicit FileInUse(const std::string& path);
    ~FileInUse();

private:
    void* handle_ = nullptr;
};

}  // namespace support
