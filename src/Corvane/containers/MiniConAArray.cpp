#include "Corvane/containers/MiniConAArray.h"

#include <algorithm>

namespace {

// Indexes must fit the int that a search returns.
constexpr uint64_t kMaxCapacity = INT32_MAX;

uint32_t GrowthStep(uint32_t count) {
    constexpr uint32_t kSmallest = 4;
    constexpr uint32_t kLargest = 1024;
    return std::clamp(count / 8, kSmallest, kLargest);
}

}  // namespace

MiniConAArray<>::MiniConAArray(uint32_t elementSize, uint32_t count, uint32_t capacity)
    : elementSize_(elementSize), count_(count) {
    capacity = std::max(capacity, count);
    if (capacity != 0) Grow(capacity);
}

void MiniConAArray<>::InsertSlots(uint32_t n, uint32_t at, uint32_t growBy) {
    const uint32_t spare = capacity_ - count_;
    if (n > spare) Grow(std::max(growBy != 0 ? growBy : GrowthStep(count_), n - spare));
    if (at < count_) std::rotate(slots_ + at, slots_ + count_, slots_ + count_ + n);
    count_ += n;
}

void MiniConAArray<>::RemoveSlots(uint32_t n, uint32_t at) noexcept {
    if (n == count_) {
        FreeStorage();
        return;
    }
    // A tail becomes the first spare slots. Slots from within go behind the spare ones, so that
    // the slots reused first are those that were spare the longest.
    std::rotate(slots_ + at, slots_ + at + n, slots_ + (at + n == count_ ? count_ : capacity_));
    count_ -= n;
}

bool MiniConAArray<>::MoveSlot(uint32_t from, uint32_t to) noexcept {
    if (from < to) {
        std::rotate(slots_ + from, slots_ + from + 1, slots_ + to + 1);
    } else {
        std::rotate(slots_ + to, slots_ + from, slots_ + from + 1);
    }
    return true;
}

void MiniConAArray<>::Grow(uint32_t step) {
    const uint64_t capacity = uint64_t{capacity_} + step;
    const uint64_t chunkSize = sizeof(Chunk) + uint64_t{elementSize_} * step;
    if (capacity > kMaxCapacity || chunkSize > PTRDIFF_MAX) throw std::bad_alloc();

    auto slots = std::make_unique_for_overwrite<void*[]>(capacity);
    chunks_ = new (::operator new(chunkSize)) Chunk{chunks_};

    std::copy_n(slots_, capacity_, slots.get());
    auto* slot = reinterpret_cast<std::byte*>(chunks_ + 1);
    for (; capacity_ < capacity; slot += elementSize_) slots[capacity_++] = slot;
    delete[] std::exchange(slots_, slots.release());
}

void MiniConAArray<>::FreeStorage() noexcept {
    while (chunks_) ::operator delete(std::exchange(chunks_, chunks_->next));
    delete[] std::exchange(slots_, nullptr);
    count_ = capacity_ = 0;
}
