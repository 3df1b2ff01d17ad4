// What a process holds of the system, read the same way at two moments to compare them.
#pragma once

#include <cstdint>

namespace cycles {

struct ProcessCounters {
    // The bytes in use in the heaps: on Linux the C library's (the sanitizers' under them), on
    // Windows every heap of the process, walked block by block.
    uint64_t heapBytes = 0;
    // Open file descriptors on Linux, kernel handles on Windows.
    uint32_t handles = 0;
};

ProcessCounters ReadProcessCounters();

}  // namespace cycles
