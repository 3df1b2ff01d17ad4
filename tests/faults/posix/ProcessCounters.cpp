#include "faults/ProcessCounters.h"

#include <cstddef>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count of what its heap has given out and not taken back.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace cycles {

ProcessCounters ReadProcessCounters() {
    ProcessCounters counters;
#if defined(__SANITIZE_ADDRESS__)
    counters.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    counters.heapBytes = heap.uordblks + heap.hblkhd;
#endif
    // The listing's own descriptor is counted every time alike.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++counters.handles;
    }
    return counters;
}

}  // namespace cycles
