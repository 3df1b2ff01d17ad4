#include "platform/ProcessObjects.h"

#include <windows.h>

#include <system_error>

namespace platform {
namespace {

[[noreturn]] void Throw(DWORD error, const char* call) {
    throw std::system_error(static_cast<int>(error), std::system_category(), call);
}

}  // namespace

uint32_t ProcessId() {
    return GetCurrentProcessId();
}

ProcessMutexLock::ProcessMutexLock(const char* name) : handle_(CreateMutexA(nullptr, FALSE, name)) {
    if (!handle_) Throw(GetLastError(), "CreateMutex");
    // An abandoned mutex is acquired all the same.
    if (WaitForSingleObject(handle_, INFINITE) == WAIT_FAILED) {
        const DWORD error = GetLastError();
        CloseHandle(handle_);
        Throw(error, "WaitForSingleObject");
    }
}

ProcessMutexLock::~ProcessMutexLock() {
    ReleaseMutex(handle_);
    CloseHandle(handle_);
}

ProcessMapping::ProcessMapping(const char* name, size_t size)
    : handle_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE | SEC_COMMIT, 0,
                                 size, name)) {
    if (!handle_) Throw(GetLastError(), "CreateFileMapping");
}

void ProcessMapping::Traits::Close(void* mapping) {
    CloseHandle(mapping);
}

ProcessMapping::View::View(const ProcessMapping& mapping)
    : data_(MapViewOfFile(mapping.handle_.Get(), FILE_MAP_WRITE, 0, 0, 0)) {
    if (!data_) Throw(GetLastError(), "MapViewOfFile");
}

ProcessMapping::View::~View() {
    UnmapViewOfFile(data_);
}

}  // namespace platform
