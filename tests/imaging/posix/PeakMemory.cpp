#include "imaging/PeakMemory.h"

#include <sys/resource.h>

namespace test {

uint64_t PeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr uint64_t kBytesPerUnit = 1024;  // Linux counts in kilobytes
    return static_cast<uint64_t>(usage.ru_maxrss) * kBytesPerUnit;
}

}  // namespace test
