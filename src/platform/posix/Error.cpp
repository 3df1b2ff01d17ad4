#include "platform/Error.h"

#include <cerrno>
#include <cstring>

namespace platform {

Error Error::Last() {
    return {static_cast<uint32_t>(errno)};
}

bool Error::IsFileNotFound() const {
    return code == ENOENT;
}

bool Error::IsSharingViolation() const {
    return code == EWOULDBLOCK;
}

std::string Error::Text() const {
    // Unlike strerror's, these texts are ASCII whatever locale the host has set.
    const char* text = strerrordesc_np(static_cast<int>(code));
    return text ? text : "";
}

}  // namespace platform
