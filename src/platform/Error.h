#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The outcome of a system call: a Win32 error code on Windows, an errno value on Linux, 0 for none.
struct Error {
    uint32_t code = 0;

    // The error of this thread's last failed call.
    static Error Last();

    explicit operator bool() const { return code != 0; }

    // The file is not there. On Windows its folder is.
    bool IsFileNotFound() const;
    // Another opener holds the file and does not share it.
    bool IsSharingViolation() const;

    // The system's own words for the error; empty when it has none.
    std::string Text() const;
};

}  // namespace platform
