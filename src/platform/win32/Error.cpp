#include "platform/Error.h"

#include <windows.h>

#include <memory>

namespace platform {

Error Error::Last() {
    return {GetLastError()};
}

bool Error::IsFileNotFound() const {
    return code == ERROR_FILE_NOT_FOUND;
}

bool Error::IsSharingViolation() const {
    return code == ERROR_SHARING_VIOLATION;
}

std::string Error::Text() const {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    const std::unique_ptr<char, decltype(&LocalFree)> owner(text, &LocalFree);
    return text ? text : "";
}

}  // namespace platform
