// Named objects through which the modules of one process find each other. An object lives while
// some module holds it open. On Windows other processes see the name too, so put ProcessId in it.
//
// A refusal throws std::system_error or std::bad_alloc. Closing never fails.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Handle.h"

namespace platform {

uint32_t ProcessId();

// Holds the recursive mutex of that name for as long as it lives.
class ProcessMutexLock {
public:
    explicit ProcessMutexLock(const char* name);
    ~ProcessMutexLock();
    ProcessMutexLock(const ProcessMutexLock&) = delete;
    ProcessMutexLock& operator=(const ProcessMutexLock&) = delete;

private:
    void* handle_;
};

// The memory of that name, all zero when nobody had it open.
class ProcessMapping {
public:
    // Gives the memory an address for as long as it lives.
    class View {
    public:
        explicit View(const ProcessMapping& mapping);
        ~View();
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        void* Data() const { return data_; }

    private:
        void* data_;
    };

    ProcessMapping() = default;
    ProcessMapping(const char* name, size_t size);

private:
    struct Traits {
        using Type = void*;
        static constexpr Type kNone = nullptr;
        static void Close(Type mapping);
    };

    Handle<Traits> handle_;
};

}  // namespace platform
