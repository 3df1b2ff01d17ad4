#include "Corvane/process/BlockStorage.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

#include "Corvane/process/EProcessSingleton.h"
#include "Corvane/process/ModuleLife.h"
#include "platform/Memory.h"

// Under AddressSanitizer a free block is out of bounds, as freed heap memory is.
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) static_cast<void>(0)
#define ASAN_UNPOISON_MEMORY_REGION(address, size) static_cast<void>(0)
#endif

static_assert(sizeof(TextHeader) == 12);
static_assert(!kIs32Bit || sizeof(BlockStorage) == 56);

namespace {

constexpr uint32_t kHeapBit = 1;
constexpr uint32_t kStride = sizeof(TextHeader) + BlockStorage::kBlockCapacity;
static_assert((BlockStorage::kBlockCapacity & kHeapBit) == 0);

// A free block holds the address of the next in its first text bytes, which may be unaligned.
TextHeader* NextFree(TextHeader* block) {
    void* next = nullptr;
    std::memcpy(&next, block->Text(), sizeof next);
    return static_cast<TextHeader*>(next);
}

void SetNextFree(TextHeader* block, void* next) {
    std::memcpy(block->Text(), &next, sizeof next);
}

// Attaches as the module starts, so that the pool outlives all else that the module shares.
struct PoolAttachment : ModuleAttachment<BlockStorage> {
    PoolAttachment() noexcept : ModuleAttachment("BlockStorage V2") {
        try {
            Get();
        } catch (const std::exception&) {
            // Nobody can be told yet. The first allocation tries again.
        }
    }
};

[[gnu::init_priority(kBlockStoragePriority)]] PoolAttachment attachment;

}  // namespace

struct BlockStorage::Chunk {
    Chunk(uint32_t blockCount, TextHeader* tail)
        : blocks(static_cast<char*>(
              platform::AllocatePages(kStride * blockCount, platform::Placement::TopDown))),
          count(blockCount) {
        for (uint32_t i = count; i-- > 0;) {
            auto* block = new (blocks + i * stride) TextHeader{0, 0, blockCapacity};
            SetNextFree(block, std::exchange(tail, block));
        }
        ASAN_POISON_MEMORY_REGION(blocks, stride * count);
    }

    ~Chunk() {
        ASAN_UNPOISON_MEMORY_REGION(blocks, stride * count);
        platform::FreePages(blocks, stride * count);
    }

    static void* operator new(size_t size) { return platform::AllocatePages(size); }
    static void operator delete(void* chunk, size_t size) { platform::FreePages(chunk, size); }

    char* blocks;
    uint32_t blockCapacity = kBlockCapacity;
    uint32_t stride = kStride;
    uint32_t count;
    Chunk* next = nullptr;
};

BlockStorage& BlockStorage::Get() {
    return attachment.Get();
}

BlockStorage::BlockStorage() {
    static_assert(!kIs32Bit || sizeof(Chunk) == 20);
    AddChunk(blocksPerChunk_);
}

BlockStorage::~BlockStorage() {
    while (firstChunk_) delete std::exchange(firstChunk_, firstChunk_->next);
}

void* BlockStorage::operator new(size_t size) {
    return platform::AllocatePages(size);
}

void BlockStorage::operator delete(void* pool, size_t size) {
    platform::FreePages(pool, size);
}

TextHeader* BlockStorage::Alloc(uint32_t size) {
    if (size > blockCapacity_) return AllocHeap(size);

    const std::lock_guard guard(lock_);
    TextHeader* block = freeList_;
    ASAN_UNPOISON_MEMORY_REGION(block, kStride);
    TextHeader* next = NextFree(block);
    freeList_ = next ? next : AppendChunk(blocksPerChunk_, nullptr);
    return block;
}

TextHeader* BlockStorage::AllocHeap(uint32_t size) {
    const uint32_t capacity = size | kHeapBit;
    if (capacity > UINT32_MAX - sizeof(TextHeader)) throw std::bad_alloc();
    return new (::operator new(sizeof(TextHeader) + capacity)) TextHeader{0, 0, capacity};
}

void BlockStorage::Free(TextHeader* buffer) noexcept {
    if (buffer->capacity & kHeapBit) {
        ::operator delete(buffer);
        return;
    }
    const std::lock_guard guard(lock_);
    buffer->references = 0;
    SetNextFree(buffer, std::exchange(freeList_, buffer));
    ASAN_POISON_MEMORY_REGION(buffer, kStride);
}

void BlockStorage::AddChunk(uint32_t count) {
    const std::lock_guard guard(lock_);
    freeList_ = AppendChunk(count != 0 ? count : blocksPerChunk_, freeList_);
}

TextHeader* BlockStorage::AppendChunk(uint32_t count, TextHeader* tail) {
    if (count > UINT32_MAX / kStride) throw std::bad_alloc();
    Chunk** end = &firstChunk_;
    while (*end) end = &(*end)->next;
    *end = new Chunk(count, tail);
    return reinterpret_cast<TextHeader*>((*end)->blocks);
}
