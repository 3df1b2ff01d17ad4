// One object, shared by atomic reference count through handles of a single pointer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

template <class T>
class Shared {
public:
    explicit Shared(std::unique_ptr<T> object) : object_(std::move(object)) {}

    void AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }
    // The last reference deletes the object and this block.
    void Release() {
        if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    T* Get() const { return object_.get(); }

private:
    std::atomic<int32_t> references_ = 1;
    std::unique_ptr<T> object_;
};

template <class T, class Block = Shared<T>>
class SharedHandle {
public:
    SharedHandle() = default;
    explicit SharedHandle(std::unique_ptr<T> object) : block_(new Block(std::move(object))) {}
    SharedHandle(const SharedHandle& other) noexcept : block_(other.block_) {
        if (block_) block_->AddRef();
    }
    SharedHandle& operator=(SharedHandle other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedHandle() {
        if (block_) block_->Release();
    }

    // Null for an empty handle.
    T* Get() const { return block_ ? block_->Get() : nullptr; }

private:
    Block* block_ = nullptr;
};
