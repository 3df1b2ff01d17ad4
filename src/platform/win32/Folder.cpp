#include "platform/Folder.h"

#include <string_view>

#include "platform/win32/Calls.h"

namespace platform {
namespace {

Folder::Kind KindOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Folder::Kind::Link;
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? Folder::Kind::Folder : Folder::Kind::File;
}

}  // namespace

Error CreateFolder(const char* path, const SecurityAttributes* security) {
    auto* attributes =
        reinterpret_cast<SECURITY_ATTRIBUTES*>(const_cast<SecurityAttributes*>(security));
    return Outcome(CreateDirectoryA(path, attributes));
}

bool VolumeExists(const char* root) {
    // An empty drive must not make the system ask the user for a disk.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL found =
        GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0);
    SetErrorMode(mode);
    return found;
}

std::string TempFolder() {
    return QueryText([](char* buffer, DWORD size) { return GetTempPathA(size, buffer); });
}

struct Folder::State {
    std::string prefix;
};

Folder::Folder() : state_(std::make_unique<State>()) {}

Folder::~Folder() = default;

Error Folder::Locate(const char* path, Entry& entry) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return Error::Last();
    entry = {path, KindOf(attributes)};
    return {};
}

Error Folder::Open(const Folder& parent, const Entry& entry) {
    std::string prefix = parent.state_->prefix + entry.name;
    if (prefix.empty() || entry.kind != Kind::Folder) return {ERROR_DIRECTORY};
    if (prefix.find_last_of("\\/:") != prefix.size() - 1) prefix += '\\';
    state_->prefix = std::move(prefix);
    return {};
}

Error Folder::List(std::vector<Entry>& entries) const {
    WIN32_FIND_DATAA found;
    const std::string pattern = state_->prefix + '*';
    const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const Error error = Error::Last();
        return error.IsFileNotFound() ? Error{} : error;
    }

    const std::unique_ptr<void, decltype(&FindClose)> closer(search, &FindClose);
    do {
        const std::string_view name = found.cFileName;
        if (name != "." && name != "..") {
            entries.push_back({std::string(name), KindOf(found.dwFileAttributes)});
        }
    } while (FindNextFileA(search, &found));
    return Outcome(GetLastError() == ERROR_NO_MORE_FILES);
}

Error Folder::Remove(const Entry& entry) const {
    const std::string path = state_->prefix + entry.name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Error::Last();
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    // Given a junction or a link, either call removes just that.
    return Outcome(attributes & FILE_ATTRIBUTE_DIRECTORY ? RemoveDirectoryA(path.c_str())
                                                         : DeleteFileA(path.c_str()));
}

}  // namespace platform
