#include "support/Faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "platform/Memory.h"

namespace {

// The watcher is set before `watching`, and read after it.
std::atomic<bool> watching = false;
std::thread::id watcher;
uint32_t allocations = 0;
uint32_t refused = 0;
std::atomic<int64_t> live = 0;
std::function<bool(const std::string&)> user;

void CountAllocation() {
    if (watching && std::this_thread::get_id() == watcher && ++allocations == refused) {
        throw std::bad_alloc();
    }
}

void* Allocate(size_t size) noexcept {
    void* memory = std::malloc(size != 0 ? size : 1);
    if (memory) ++live;
    return memory;
}

void Free(void* memory) noexcept {
    if (memory) --live;
    std::free(memory);
}

}  // namespace

namespace support {

AllocationWatch::AllocationWatch(uint32_t refuseNth) {
    allocations = 0;
    refused = refuseNth;
    watcher = std::this_thread::get_id();
    watching = true;
}

AllocationWatch::~AllocationWatch() {
    watching = false;
}

uint32_t AllocationWatch::Count() const {
    return allocations;
}

int64_t LiveAllocations() {
    return live;
}

ScriptedUser::ScriptedUser(std::function<bool(const std::string&)> answer) {
    user = std::move(answer);
}

ScriptedUser::~ScriptedUser() {
    user = nullptr;
}

}  // namespace support

extern "C" {

void* __real__ZN8platform13AllocatePagesEjNS_9PlacementE(uint32_t, platform::Placement);

void* __wrap__ZN8platform13AllocatePagesEjNS_9PlacementE(uint32_t size, platform::Placement where) {
    CountAllocation();
    return __real__ZN8platform13AllocatePagesEjNS_9PlacementE(size, where);
}

bool __wrap__ZN8platform8AskRetryEPKc(const char* warning) {
    if (user) return user(warning);
    ADD_FAILURE() << "The user was asked: " << warning;
    return false;
}
}

void* operator new(size_t size) {
    CountAllocation();
    void* memory = Allocate(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](size_t size) {
    return operator new(size);
}

void operator delete(void* memory) noexcept {
    Free(memory);
}

void operator delete(void* memory, size_t /*size*/) noexcept {
    Free(memory);
}

void operator delete[](void* memory) noexcept {
    Free(memory);
}

void operator delete[](void* memory, size_t /*size*/) noexcept {
    Free(memory);
}
