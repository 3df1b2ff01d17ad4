#pragma once

#include <cstdint>

namespace platform {

enum class Placement {
    Anywhere,
    TopDown,  // Away from the heap's growth, where the address space is small enough to care.
};

// Whole zero-filled pages that belong to no module's heap. Throws std::bad_alloc.
void* AllocatePages(uint32_t size, Placement placement = Placement::Anywhere);

// `size` is the size that was asked of AllocatePages.
void FreePages(void* pages, uint32_t size) noexcept;

}  // namespace platform
