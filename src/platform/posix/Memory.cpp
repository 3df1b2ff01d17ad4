#include "platform/Memory.h"

#include <sys/mman.h>

#include <new>

namespace platform {

void* AllocatePages(uint32_t size, Placement /*placement*/) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    return pages;
}

void FreePages(void* pages, uint32_t size) noexcept {
    munmap(pages, size);
}

}  // namespace platform
