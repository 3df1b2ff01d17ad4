#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/CriticalSection.h"

// What stands before the characters of every text.
struct TextHeader {
    int32_t references;  // Changed atomically. Negative in a static text, which is never released.
    uint32_t size;       // Bytes in use, the terminator included.
    uint32_t capacity;   // Bytes after the header: even in a pool block, odd on the heap.

    char* Text() { return reinterpret_cast<char*>(this) + sizeof(TextHeader); }
};

// The process's pool of short text buffers: any module and any thread may free what another
// allocated. Where memory is refused, std::bad_alloc is thrown and nothing has changed.
class BlockStorage {
public:
    static constexpr uint32_t kBlockCapacity = 64;
    static constexpr uint32_t kBlocksPerChunk = 512;

    static BlockStorage& Get();

    BlockStorage();
    ~BlockStorage();

    // A buffer of at least `size` bytes, of whose header only the capacity is set.
    TextHeader* Alloc(uint32_t size);
    static TextHeader* AllocHeap(uint32_t size);
    void Free(TextHeader* buffer) noexcept;

    // Adds `count` blocks to the free list; 0 means kBlocksPerChunk.
    void AddChunk(uint32_t count);

    // The pool outlives the module that creates it, and lies in no module's heap.
    static void* operator new(size_t size);
    static void operator delete(void* pool, size_t size);

private:
    struct Chunk;

    // Returns the chunk's first block. Its last links to `tail`.
    TextHeader* AppendChunk(uint32_t count, TextHeader* tail);

    platform::CriticalSection lock_;
    uint32_t blockCapacity_ = kBlockCapacity;
    uint32_t blocksPerChunk_ = kBlocksPerChunk;
    [[maybe_unused]] uint32_t reserved_[4] = {0, 1, 1, 0};
    Chunk* firstChunk_ = nullptr;
    TextHeader* freeList_ = nullptr;  // Never empty.
};
