#pragma once

#include <cstdint>
#include <utility>

// A run of bytes that copies share until one of them writes. The reference count is not atomic.
// Where memory is refused, std::bad_alloc is thrown and nothing has changed.
class EBlobBuffer {
public:
    // The bytes follow.
    struct Block {
        uint32_t references;
        uint32_t length;    // Never 0.
        uint32_t capacity;  // Of the whole block, this header included.
    };

    EBlobBuffer() = default;
    EBlobBuffer(const EBlobBuffer& other) noexcept : block_(other.block_) {
        if (block_) ++block_->references;
    }
    EBlobBuffer& operator=(EBlobBuffer other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~EBlobBuffer() {
        if (block_ && --block_->references == 0) FreeBlock(block_);
    }

    EBlobBuffer& Assign(const EBlobBuffer& other) { return *this = other; }

    // All three are null when the buffer is empty.
    const Block* GetBlock() const { return block_; }
    const uint8_t* GetData() const { return Bytes(); }
    uint8_t* GetWritableData();

    // Both leave the buffer private. Resize keeps the bytes that fit; after Prepare all are
    // undefined.
    void Resize(uint32_t length);
    void Prepare(uint32_t length);

    static void FreeBlock(Block* block) noexcept;

private:
    uint8_t* Bytes() const { return block_ ? reinterpret_cast<uint8_t*>(block_ + 1) : nullptr; }
    void SetLength(uint32_t length, uint32_t kept);

    Block* block_ = nullptr;
};
