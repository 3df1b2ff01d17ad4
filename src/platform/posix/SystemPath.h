#pragma once

#include <algorithm>
#include <string>

namespace platform {

// A path text as the kernel wants it.
inline std::string SystemPath(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

}  // namespace platform
