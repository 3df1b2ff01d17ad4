/*
 * Sums the busy blocks of each heap that can be locked and reads the handle count, which stays 0
 * on failure.
 */
#include "faults/ProcessCounters.h"

#include <windows.h>

#include <vector>

namespace cycles {

ProcessCounters ReadProcessCounters() {
    ProcessCounters counters;
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    for (HANDLE heap : heaps) {
        if (!HeapLock(heap)) continue;
        // Zeroed because a null lpData tells HeapWalk to start at the heap's first block.
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) counters.heapBytes += entry.cbData;
        }
        HeapUnlock(heap);
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &handles)) counters.handles = handles;
    return counters;
}

}  // namespace cycles
