#include "support/Faults.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Memory.h"

namespace {

bool watching = false;
uint32_t allocations = 0;
uint32_t refused = 0;
std::function<bool(const std::string&)> user;

void CountAllocation() {
    if (watching && ++allocations == refused) throw std::bad_alloc();
}

}  // namespace

namespace support {

AllocationWatch::AllocationWatch(uint32_t refuseNth) {
    allocations = 0;
    refused = refuseNth;
    watching = true;
}

AllocationWatch::~AllocationWatch() {
    watching = false;
}

uint32_t AllocationWatch::Count() const {
    return allocations;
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
    void* memory = std::malloc(size != 0 ? size : 1);
    if (!memory) throw std::bad_alloc();
    return memory;
}

void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](size_t size) {
    return operator new(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t /*size*/) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, size_t /*size*/) noexcept {
    std::free(memory);
}
