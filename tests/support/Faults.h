// Counting and refusing the allocations of the test program, from the heap and in pages.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>

namespace support {

// Counts the allocations of the thread that made it while it lives, and refuses the n-th of them
// unless n is 0. Other threads, such as a scripted server's, allocate unwatched.
class AllocationWatch {
public:
    explicit AllocationWatch(uint32_t refuseNth = 0);
    ~AllocationWatch();

    uint32_t Count() const;
};

// The blocks that operator new has given out, in any thread, and that are not yet deleted.
int64_t LiveAllocations();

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
