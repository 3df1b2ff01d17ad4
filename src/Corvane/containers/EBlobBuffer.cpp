#include "Corvane/containers/EBlobBuffer.h"

#include <algorithm>
#include <new>

#include "platform/Memory.h"

namespace {

using Block = EBlobBuffer::Block;

constexpr uint32_t kHeapGrain = 256;
constexpr uint32_t kPageSize = 4096;

// Large values take pages of their own and leave the heap to the small ones.
bool IsOnHeap(uint32_t size) {
    return size <= kPageSize;
}

Block* NewBlock(uint32_t length) {
    if (length > UINT32_MAX - sizeof(Block) - kPageSize) throw std::bad_alloc();
    const uint32_t size = sizeof(Block) + length;
    const uint32_t grain = IsOnHeap(size) ? kHeapGrain : kPageSize;
    const uint32_t capacity = (size + grain - 1) / grain * grain;
    void* memory =
        IsOnHeap(capacity) ? ::operator new(capacity) : platform::AllocatePages(capacity);
    return new (memory) Block{1, length, capacity};
}

// A block is kept while no more than half of its room is wasted.
bool CanKeep(const Block& block, uint32_t length) {
    const uint32_t room = block.capacity - sizeof(Block);
    return block.references == 1 && length <= room && room - length <= length;
}

}  // namespace

uint8_t* EBlobBuffer::GetWritableData() {
    if (block_ && block_->references != 1) Resize(block_->length);
    return Bytes();
}

void EBlobBuffer::Resize(uint32_t length) {
    SetLength(length, block_ ? std::min(length, block_->length) : 0);
}

void EBlobBuffer::Prepare(uint32_t length) {
    SetLength(length, 0);
}

void EBlobBuffer::SetLength(uint32_t length, uint32_t kept) {
    if (block_ && CanKeep(*block_, length)) {
        block_->length = length;
        return;
    }
    EBlobBuffer fresh;
    if (length != 0) {
        fresh.block_ = NewBlock(length);
        std::copy_n(Bytes(), kept, fresh.Bytes());
    }
    std::swap(block_, fresh.block_);
}

void EBlobBuffer::FreeBlock(Block* block) noexcept {
    if (IsOnHeap(block->capacity)) {
        ::operator delete(block);
    } else {
        platform::FreePages(block, block->capacity);
    }
}
