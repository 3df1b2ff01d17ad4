#include "support/System.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/posix/Calls.h"

namespace fs = std::filesystem;
using platform::SystemPath;

namespace {

std::string nameInUse;

}  // namespace

// Nothing stops root from deleting a file, so the refusal is played.
extern "C" int __real_unlinkat(int folder, const char* name, int flags);
extern "C" int __wrap_unlinkat(int folder, const char* name, int flags) {
    if (name != nameInUse) return __real_unlinkat(folder, name, flags);
    errno = EBUSY;
    return -1;
}

namespace support {

void PrepareProcess() {
    // CTest sets both; this serves a program that is started by hand.
    setenv("LC_ALL", "fr_FR.UTF-8", /*replace=*/0);
    setenv("TZ", "Europe/Paris", /*replace=*/0);
}

void MakeReadOnly(const std::string& path) {
    fs::permissions(SystemPath(path), fs::perms::owner_write, fs::perm_options::remove);
}

void EndProcessNow(int status) {
    _exit(status);
}

FolderLink::FolderLink(const std::string& link, const std::string& target)
    : link_(SystemPath(link)) {
    fs::create_directory_symlink(SystemPath(target), link_);
}

FolderLink::~FolderLink() {
    unlink(link_.c_str());
}

bool FolderLink::SystemCanRemove() {
    return true;
}

FileInUse::FileInUse(const std::string& path) : handle_(&nameInUse) {
    nameInUse = fs::path(SystemPath(path)).filename();
}

FileInUse::~FileInUse() {
    nameInUse.clear();
}

}  // namespace support
