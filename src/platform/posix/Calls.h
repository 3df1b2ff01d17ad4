// What the POSIX side's files share.
#pragma once

#include <algorithm>
#include <ctime>
#include <string>

#include "platform/Clock.h"

namespace platform {

// A path text as the kernel wants it.
inline std::string SystemPath(std::string path) {
    std::ranges::replace(path, '\\', '/');
    return path;
}

// Empty when the file cannot be read.
std::string ReadWholeFile(const std::string& path);

CalendarTime ToLocalTime(const timespec& instant);

}  // namespace platform
