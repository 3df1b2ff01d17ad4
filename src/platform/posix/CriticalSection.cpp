#include "platform/CriticalSection.h"

#include <pthread.h>

#include <new>

namespace platform {
namespace {

pthread_mutex_t* Native(std::byte* state) {
    return std::launder(reinterpret_cast<pthread_mutex_t*>(state));
}

}  // namespace

CriticalSection::CriticalSection() {
    static_assert(sizeof(pthread_mutex_t) <= sizeof state_);
    new (state_) pthread_mutex_t(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP);
}

CriticalSection::~CriticalSection() {
    pthread_mutex_destroy(Native(state_));
}

void CriticalSection::lock() noexcept {
    pthread_mutex_lock(Native(state_));
}

void CriticalSection::unlock() noexcept {
    pthread_mutex_unlock(Native(state_));
}

}  // namespace platform
