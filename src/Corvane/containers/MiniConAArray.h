// The storage under every container: a block that copies share until one of them writes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

template <class T = void>
class MiniConAArray;

// The untyped block. Its slots lie in chunks that never move, and a table of pointers orders them.
// It constructs and destroys no element. Its share count is not atomic.
template <>
class MiniConAArray<void> {
public:
    static constexpr size_t kSlotAlignment = 8;

    // A capacity of 0 means `count`.
    MiniConAArray(uint32_t elementSize, uint32_t count, uint32_t capacity);
    ~MiniConAArray() { FreeStorage(); }
    MiniConAArray(const MiniConAArray&) = delete;
    MiniConAArray& operator=(const MiniConAArray&) = delete;

    // These three accept null. Release is true for the last owner, who must delete the block.
    static void AddRef(MiniConAArray* block) {
        if (block) ++block->shares_;
    }
    static bool Release(MiniConAArray* block) { return block && block->shares_-- == 0; }
    static uint32_t Count(const MiniConAArray* block) { return block ? block->count_ : 0; }

    bool IsUnique() const { return shares_ == 0; }
    uint32_t Capacity() const { return capacity_; }
    void* GetAt(uint32_t index) const { return slots_[index]; }

    // Makes `n` empty slots appear at `at`, or at the end if that is past it. `growBy`, unless 0,
    // replaces the usual growth step. A refused allocation changes nothing.
    void InsertSlots(uint32_t n, uint32_t at, uint32_t growBy = 0);
    // Keeps the slots for reuse, unless no other is left.
    void RemoveSlots(uint32_t n, uint32_t at) noexcept;
    bool MoveSlot(uint32_t from, uint32_t to) noexcept;

private:
    struct alignas(kSlotAlignment) Chunk {
        Chunk* next;
    };

    void Grow(uint32_t step);
    void FreeStorage() noexcept;

    uint32_t elementSize_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    uint32_t shares_ = 0;  // Owners beyond the first.
    void** slots_ = nullptr;
    Chunk* chunks_ = nullptr;
};

template <class T, class... Source>
void ConstructElement(T* place, Source&&... source) {
    if (place) new (place) T(std::forward<Source>(source)...);
}

template <class T>
void DestructElement(T* element) {
    element->~T();
}

// A handle on a block of T, null while there is no element. No index is tested.
//
// Whatever can write first makes the block private; reading through a const handle or operator[]
// never does. An element keeps its address while it stays in its block. When an allocation or an
// element's constructor throws, the elements are as they were.
template <class T>
class MiniConAArray {
public:
    using Element = T;
    using Block = MiniConAArray<>;
    class Iterator;

    MiniConAArray() = default;
    MiniConAArray(const MiniConAArray& other) noexcept : block_(other.block_) {
        Block::AddRef(block_);
    }
    MiniConAArray(MiniConAArray&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    MiniConAArray& operator=(MiniConAArray other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~MiniConAArray() {
        if (!Block::Release(block_)) return;
        Destroy(Count(), 0);
        delete block_;
    }

    void Assign(const MiniConAArray& other) { *this = other; }

    uint32_t Count() const { return Block::Count(block_); }
    const Block* GetBlock() const { return block_; }

    const T& operator[](uint32_t index) const { return *Slot(index); }
    const T& GetAt(uint32_t index) const { return *Slot(index); }
    T& GetAt(uint32_t index) {
        MakeUnique();
        return *Slot(index);
    }

    Iterator begin() const { return {block_, 0}; }
    Iterator end() const { return {block_, Count()}; }

    void MakeUnique() {
        if (!block_ || block_->IsUnique()) return;
        MiniConAArray copy;
        copy.Construct(Count(), 0,
                       [&](T* place, uint32_t i) { ConstructElement(place, (*this)[i]); });
        *this = std::move(copy);
    }

    // Inserts `n` elements at `at`, copied from the sources in turn.
    void InsertCopies(uint32_t n, uint32_t at, const T* const* sources, uint32_t sourceCount) {
        InsertWith(n, at, [&](T* place, uint32_t i) {
            ConstructElement(place, *sources[i % sourceCount]);
        });
    }

    // Plain data starts as zero.
    void InsertDefault(uint32_t n, uint32_t at) {
        InsertWith(n, at, [](T* place, uint32_t /*i*/) { ConstructElement(place); });
    }

    // Removes `n` elements, all of which must exist. Removing the last frees the block.
    void RemoveRange(uint32_t n, uint32_t at) {
        if (!block_) return;
        if (n == Count()) {
            *this = MiniConAArray();
        } else if (n != 0) {
            MakeUnique();
            Destroy(n, at);
            block_->RemoveSlots(n, at);
        }
    }

protected:
    // Inserts `n` elements at `at`, the i-th built by `construct(place, i)`.
    template <class Constructor>
    void InsertWith(uint32_t n, uint32_t at, Constructor construct) {
        MakeUnique();
        Construct(n, std::min(at, Count()), construct);
    }

    void MoveElement(uint32_t from, uint32_t to) {
        MakeUnique();
        block_->MoveSlot(from, to);
    }

private:
    T* Slot(uint32_t index) const { return static_cast<T*>(block_->GetAt(index)); }

    template <class Constructor>
    void Construct(uint32_t n, uint32_t at, Constructor construct) {
        static_assert(alignof(T) <= Block::kSlotAlignment);
        if (block_) {
            block_->InsertSlots(n, at);
        } else {
            block_ = new Block(sizeof(T), n, 0);  // NOLINT(bugprone-sizeof-expression)
        }

        uint32_t built = 0;
        try {
            for (; built < n; ++built) construct(Slot(at + built), built);
        } catch (...) {
            Destroy(built, at);
            block_->RemoveSlots(n, at);
            throw;
        }
    }

    void Destroy(uint32_t n, uint32_t at) noexcept {
        for (uint32_t i = 0; i < n; ++i) DestructElement(Slot(at + i));
    }

    Block* block_ = nullptr;
};

template <class T>
class MiniConAArray<T>::Iterator {
public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(const Block* block, uint32_t index) : block_(block), index_(index) {}

    const T& operator*() const { return *operator->(); }
    const T* operator->() const { return static_cast<const T*>(block_->GetAt(index_)); }
    Iterator& operator++() {
        ++index_;
        return *this;
    }
    Iterator operator++(int) { return {block_, index_++}; }
    bool operator==(const Iterator&) const = default;

private:
    const Block* block_ = nullptr;
    uint32_t index_ = 0;
};
