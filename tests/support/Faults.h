// Counting and refusing the allocations of the test program, from the heap and in pages.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>

namespace support {

// Counts allocations while it lives, and refuses the n-th of them unless n is 0.
class AllocationWatch {
public:
    explicit AllocationWatch(uint32_t refuseNth = 0);
    ~AllocationWatch();

    uint32_t Count() const;
};

template <class Action>
uint32_t CountAllocations(Action action) {
    const AllocationWatch watch;
    action();
    return watch.Count();
}

// Runs `action` with its first allocation refused, then its second, and so on until it gets
// through; `check` runs after each std::bad_alloc. Returns how many there were.
template <class Action, class Check>
uint32_t RefuseEachAllocation(Action action, Check check) {
    for (uint32_t n = 1;; ++n) {
        try {
            const AllocationWatch watch(n);
            action();
            return n - 1;
        } catch (const std::bad_alloc&) {
            check();
        }
    }
}

// Answers platform::AskRetry in the user's place while it lives.
class ScriptedUser {
public:
    explicit ScriptedUser(std::function<bool(const std::string& warning)> answer);
    ~ScriptedUser();
};

}  // namespace support
