#include "support/FailingWrite.h"

#include <span>

#include "platform/Error.h"
#include "platform/File.h"

namespace {

uint32_t failingWrite = 0;
uint32_t writesSeen = 0;
bool writeFailed = false;
// ENOSPC on Linux, ERROR_DISK_FULL on Windows: both say that the disk is full.
constexpr uint32_t kDiskFull = NUV_DISK_FULL;

}  // namespace

// The linker gives these names to the calls that it reroutes.
// NOLINTBEGIN(bugprone-reserved-identifier,clang-diagnostic-return-type-c-linkage)
extern "C" NUV_MEMBER_CALL platform::Error NUV_REAL_WRITE_AT(platform::File* file,
                                                             uint64_t position,
                                                             std::span<const char> bytes);
extern "C" NUV_MEMBER_CALL platform::Error NUV_WRAP_WRITE_AT(platform::File* file,
                                                             uint64_t position,
                                                             std::span<const char> bytes) {
    ++writesSeen;
    if (failingWrite != 0 && writesSeen == failingWrite) {
        writeFailed = true;
        return platform::Error{kDiskFull};
    }
    return NUV_REAL_WRITE_AT(file, position, bytes);
}
// NOLINTEND(bugprone-reserved-identifier,clang-diagnostic-return-type-c-linkage)

namespace support {

FailingWrite::FailingWrite(uint32_t nth) {
    failingWrite = nth;
    writesSeen = 0;
    writeFailed = false;
}

FailingWrite::~FailingWrite() {
    failingWrite = 0;
}

bool FailingWrite::Happened() const {
    return writeFailed;
}

uint32_t FailingWrite::Count() const {
    return writesSeen;
}

}  // namespace support
