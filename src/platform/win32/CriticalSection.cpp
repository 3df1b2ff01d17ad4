#include "platform/CriticalSection.h"

#include <windows.h>

#include <new>

namespace platform {
namespace {

CRITICAL_SECTION* Native(std::byte* state) {
    return std::launder(reinterpret_cast<CRITICAL_SECTION*>(state));
}

}  // namespace

CriticalSection::CriticalSection() {
    static_assert(sizeof(CRITICAL_SECTION) == sizeof state_);
    if (!InitializeCriticalSectionAndSpinCount(new (state_) CRITICAL_SECTION, 0)) {
        throw std::bad_alloc();
    }
}

CriticalSection::~CriticalSection() {
    DeleteCriticalSection(Native(state_));
}

void CriticalSection::lock() noexcept {
    EnterCriticalSection(Native(state_));
}

void CriticalSection::unlock() noexcept {
    LeaveCriticalSection(Native(state_));
}

}  // namespace platform
