#include "platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/posix/Calls.h"

namespace platform {
namespace {

constexpr mode_t kNewFileMode = 0666;  // Less the umask.

Error Outcome(long result) {
    return result < 0 ? Error::Last() : Error{};
}

int OpenFlags(File::Access access, File::Creation creation) {
    int flags = access == File::Access::Read    ? O_RDONLY
                : access == File::Access::Write ? O_WRONLY
                                                : O_RDWR;
    if (creation != File::Creation::OpenExisting) flags |= O_CREAT;
    if (creation == File::Creation::CreateNew) flags |= O_EXCL;
    return flags | O_CLOEXEC;
}

Error Lock(int file, File::Access access, File::Share share) {
    if (share == File::Share::ReadWrite) return {};
    const bool shared = access == File::Access::Read && share == File::Share::Read;
    const Error error = Outcome(flock(file, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB));
    // A file system without locks still holds files.
    return error.IsSharingViolation() ? error : Error{};
}

}  // namespace

Error File::Open(const char* path, Access access, Share share, Creation creation) {
    const std::string name = SystemPath(path);
    // Opening a pipe would wait for its other end: a path check must never hang.
    const int file = TEMP_FAILURE_RETRY(
        open(name.c_str(), OpenFlags(access, creation) | O_NONBLOCK, kNewFileMode));
    if (file < 0) return Error::Last();
    Handle<Traits> opened(file);
    if (fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK) < 0) return Error::Last();

    struct stat status {};
    if (fstat(file, &status) < 0) return Error::Last();
    if (S_ISDIR(status.st_mode)) return {EISDIR};
    // The lock comes first, so that a file which somebody holds is not emptied under them.
    if (const Error error = Lock(file, access, share)) return error;
    if (creation == Creation::CreateOrTruncate && status.st_size != 0 && ftruncate(file, 0) < 0) {
        return Error::Last();
    }
    handle_ = std::move(opened);
    return {};
}

Error File::Close() {
    return IsOpen() ? Outcome(close(handle_.Release())) : Error{};
}

void File::Traits::Close(intptr_t file) {
    close(file);
}

Error File::GetSize(uint64_t& size) const {
    struct stat status {};
    if (fstat(handle_.Get(), &status) < 0) return Error::Last();
    size = status.st_size;
    return {};
}

Error File::GetWriteTime(CalendarTime& time) const {
    struct stat status {};
    if (fstat(handle_.Get(), &status) < 0) return Error::Last();
    time = ToLocalTime(status.st_mtim);
    return {};
}

Error File::SetSize(uint64_t size) {
    return Outcome(TEMP_FAILURE_RETRY(ftruncate(handle_.Get(), size)));
}

Error File::ReadAt(uint64_t position, std::span<char> buffer, size_t& count) const {
    for (count = 0; count < buffer.size();) {
        const ssize_t done = TEMP_FAILURE_RETRY(
            pread(handle_.Get(), &buffer[count], buffer.size() - count, position + count));
        if (done <= 0) return Outcome(done);
        count += done;
    }
    return {};
}

Error File::WriteAt(uint64_t position, std::span<const char> bytes) {
    for (size_t count = 0; count < bytes.size();) {
        const ssize_t done = TEMP_FAILURE_RETRY(
            pwrite(handle_.Get(), &bytes[count], bytes.size() - count, position + count));
        if (done <= 0) return done < 0 ? Error::Last() : Error{ENOSPC};
        count += done;
    }
    return {};
}

std::string ReadWholeFile(const std::string& path) {
    File file;
    uint64_t size = 0;
    if (file.Open(path.c_str(), File::Access::Read, File::Share::ReadWrite,
                  File::Creation::OpenExisting) ||
        file.GetSize(size)) {
        return {};
    }
    std::string content(size, '\0');
    size_t count = 0;
    content.resize(file.ReadAt(0, content, count) ? 0 : count);
    return content;
}

std::optional<FileStatus> FindFile(const char* path) {
    struct stat status {};
    if (stat(SystemPath(path).c_str(), &status) < 0) return std::nullopt;
    const bool isFolder = S_ISDIR(status.st_mode);
    return FileStatus{isFolder, isFolder ? 0 : static_cast<uint64_t>(status.st_size)};
}

Error RemoveFile(const char* path) {
    const std::string name = SystemPath(path);
    return Outcome(unlink(name.c_str()));
}

std::string CreateTempFile(const char* folder, const char* prefix) {
    constexpr size_t kPrefixLength = 3;
    constexpr std::string_view kEnding = ".tmp";

    std::string path = SystemPath(folder);
    if (path.empty()) return {};
    if (path.back() != '/') path += '/';
    path.append(std::string_view(prefix).substr(0, kPrefixLength)).append("XXXXXX").append(kEnding);

    const int file = mkostemps(path.data(), kEnding.size(), O_CLOEXEC);
    if (file < 0) return {};
    close(file);
    return path;
}

}  // namespace platform
