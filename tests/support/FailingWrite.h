// A seam in front of platform::File::WriteAt, for the programs that link test_failing_write.
#pragma once

#include <cstdint>

namespace support {

// The n-th write to a file fails while it lives (n from 1), with a full disk; 0 fails none. Only
// the writes of code linked into the program are seen: a library loaded at run time writes
// through its own copy of the platform layer.
class FailingWrite {
public:
    explicit FailingWrite(uint32_t nth);
    ~FailingWrite();
    FailingWrite(const FailingWrite&) = delete;
    FailingWrite& operator=(const FailingWrite&) = delete;

    // Whether the failure happened.
    bool Happened() const;
    // How many writes were seen so far.
    uint32_t Count() const;
};

}  // namespace support
