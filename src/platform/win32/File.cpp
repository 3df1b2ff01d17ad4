#include "platform/File.h"

#include <bit>

#include "platform/win32/Calls.h"

namespace platform {
namespace {

HANDLE Native(intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

OVERLAPPED At(uint64_t position) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position);
    at.OffsetHigh = static_cast<DWORD>(position >> 32);
    return at;
}

}  // namespace

Error File::Open(const char* path, Access access, Share share, Creation creation) {
    constexpr DWORD kAccess[] = {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE};
    constexpr DWORD kShare[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE};
    constexpr DWORD kCreation[] = {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS, CREATE_NEW};

    const HANDLE file =
        CreateFileA(path, kAccess[static_cast<int>(access)], kShare[static_cast<int>(share)],
                    nullptr, kCreation[static_cast<int>(creation)],
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Error::Last();
    handle_ = Handle<Traits>(reinterpret_cast<intptr_t>(file));
    return {};
}

Error File::Close() {
    return IsOpen() ? Outcome(CloseHandle(Native(handle_.Release()))) : Error{};
}

void File::Traits::Close(intptr_t file) {
    CloseHandle(Native(file));
}

Error File::GetSize(uint64_t& size) const {
    LARGE_INTEGER found;
    if (!GetFileSizeEx(Native(handle_.Get()), &found)) return Error::Last();
    size = found.QuadPart;
    return {};
}

Error File::GetWriteTime(CalendarTime& time) const {
    FILETIME written;
    FILETIME local;
    SYSTEMTIME parts;
    if (!GetFileTime(Native(handle_.Get()), nullptr, nullptr, &written) ||
        !FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &parts)) {
        return Error::Last();
    }
    time = std::bit_cast<CalendarTime>(parts);
    return {};
}

Error File::SetSize(uint64_t size) {
    LARGE_INTEGER end;
    end.QuadPart = size;
    const HANDLE file = Native(handle_.Get());
    return Outcome(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
}

Error File::ReadAt(uint64_t position, std::span<char> buffer, size_t& count) const {
    for (count = 0; count < buffer.size();) {
        OVERLAPPED at = At(position + count);
        DWORD done = 0;
        if (!ReadFile(Native(handle_.Get()), &buffer[count], buffer.size() - count, &done, &at) &&
            GetLastError() != ERROR_HANDLE_EOF) {
            return Error::Last();
        }
        if (done == 0) break;
        count += done;
    }
    return {};
}

Error File::WriteAt(uint64_t position, std::span<const char> bytes) {
    for (size_t count = 0; count < bytes.size();) {
        OVERLAPPED at = At(position + count);
        DWORD done = 0;
        if (!WriteFile(Native(handle_.Get()), &bytes[count], bytes.size() - count, &done, &at)) {
            return Error::Last();
        }
        if (done == 0) return {ERROR_DISK_FULL};
        count += done;
    }
    return {};
}

std::optional<FileStatus> FindFile(const char* path) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return FileStatus{(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                      uint64_t{found.nFileSizeHigh} << 32 | found.nFileSizeLow};
}

Error RemoveFile(const char* path) {
    return Outcome(DeleteFileA(path));
}

std::string CreateTempFile(const char* folder, const char* prefix) {
    char path[MAX_PATH + 1];
    if (!*folder || !GetTempFileNameA(folder, prefix, 0, path)) return {};
    try {
        return path;
    } catch (...) {
        // Nobody would know the name of the new file.
        static_cast<void>(DeleteFileA(path));
        throw;
    }
}

}  // namespace platform
