#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/posix/Calls.h"

namespace platform {
namespace {

constexpr mode_t kNewFolderMode = 0777;  // Less the umask.

Error Classify(int folder, Folder::Entry& entry) {
    struct stat status {};
    if (fstatat(folder, entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) < 0) return Error::Last();
    entry.kind = S_ISLNK(status.st_mode)   ? Folder::Kind::Link
                 : S_ISDIR(status.st_mode) ? Folder::Kind::Folder
                                           : Folder::Kind::File;
    return {};
}

bool MakePrivateFolder(const std::string& path) {
    mkdir(path.c_str(), S_IRWXU);
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & ACCESSPERMS) == S_IRWXU;
}

}  // namespace

Error CreateFolder(const char* path, const SecurityAttributes* security) {
    const mode_t mode = security ? *reinterpret_cast<const mode_t*>(security) : kNewFolderMode;
    const std::string name = SystemPath(path);
    return mkdir(name.c_str(), mode) < 0 ? Error::Last() : Error{};
}

bool VolumeExists(const char* root) {
    return SystemPath(root) == "/";
}

std::string TempFolder() {
    // Anybody can take a name in /tmp before we do; then another one serves.
    constexpr int kMaxNames = 100;

    const char* base = std::getenv("TMPDIR");
    const std::string stem =
        std::string(base && *base ? base : "/tmp") + "/nuv-" + std::to_string(geteuid());
    for (int i = 0; i < kMaxNames; ++i) {
        const std::string path = i == 0 ? stem : stem + '-' + std::to_string(i);
        if (MakePrivateFolder(path)) return path + '/';
    }
    return {};
}

struct Folder::State {
    ~State() {
        if (stream) closedir(stream);
    }

    int Descriptor() const { return stream ? dirfd(stream) : AT_FDCWD; }

    DIR* stream = nullptr;
};

Folder::Folder() : state_(std::make_unique<State>()) {}

Folder::~Folder() = default;

Error Folder::Locate(const char* path, Entry& entry) {
    entry.name = SystemPath(path);
    return Classify(AT_FDCWD, entry);
}

Error Folder::Open(const Folder& parent, const Entry& entry) {
    auto state = std::make_unique<State>();
    const int folder = openat(parent.state_->Descriptor(), entry.name.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return Error::Last();
    state->stream = fdopendir(folder);
    if (!state->stream) {
        const Error error = Error::Last();
        close(folder);
        return error;
    }
    state_ = std::move(state);
    return {};
}

Error Folder::List(std::vector<Entry>& entries) const {
    if (!state_->stream) return {EBADF};
    rewinddir(state_->stream);
    for (;;) {
        errno = 0;
        const dirent* found = readdir(state_->stream);
        if (!found) return Error::Last();
        const std::string_view name = found->d_name;
        if (name == "." || name == "..") continue;

        Entry entry{std::string(name), Kind::File};
        const Error error = Classify(state_->Descriptor(), entry);
        if (error.IsFileNotFound()) continue;
        if (error) return error;
        entries.push_back(std::move(entry));
    }
}

Error Folder::Remove(const Entry& entry) const {
    const int folder = state_->Descriptor();
    const auto remove = [&] {
        const int flags = entry.kind == Kind::Folder ? AT_REMOVEDIR : 0;
        return unlinkat(folder, entry.name.c_str(), flags) < 0 ? Error::Last() : Error{};
    };

    // Here it is the folder's permission that protects an entry, not the entry's own.
    const Error error = remove();
    struct stat status {};
    if (error.code == EACCES && fstat(folder, &status) == 0 &&
        fchmod(folder, status.st_mode | S_IWUSR) == 0) {
        return remove();
    }
    return error;
}

}  // namespace platform
