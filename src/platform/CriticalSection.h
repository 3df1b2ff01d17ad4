#pragma once

#include <cstddef>

namespace platform {

// A recursive lock whose whole state lies in the object, so that modules can share one.
// Take it with std::lock_guard.
class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock() noexcept;
    void unlock() noexcept;

private:
    alignas(void*) std::byte state_[6 * sizeof(void*)];
};

}  // namespace platform
