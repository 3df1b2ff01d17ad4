#include "platform/Memory.h"

#include <windows.h>

#include <new>

namespace platform {

void* AllocatePages(uint32_t size, Placement placement) {
    const DWORD where = placement == Placement::TopDown ? MEM_TOP_DOWN : 0;
    void* pages = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE | where, PAGE_READWRITE);
    if (!pages) throw std::bad_alloc();
    return pages;
}

void FreePages(void* pages, uint32_t /*size*/) noexcept {
    VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace platform
