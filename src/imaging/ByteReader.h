// Numbers out of a file's bytes, never read past them: what the small decoders share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "imaging/Decoders.h"

namespace imaging::detail {

// A position in a span of bytes. A read or skip that would pass the end reads nothing, gives 0
// and leaves the reader failed, so that a decoder may read a whole header and check once.
class ByteReader {
public:
    explicit ByteReader(Bytes bytes, size_t position = 0)
        : bytes_(bytes), position_(position), failed_(position > bytes.size()) {}

    bool Failed() const { return failed_; }
    // Also once failed, so that a loop until the end cannot outlast a read past it.
    bool AtEnd() const { return failed_ || position_ >= bytes_.size(); }
    size_t Position() const { return position_; }
    size_t Remaining() const { return failed_ ? 0 : bytes_.size() - position_; }

    void Skip(uint64_t count) { static_cast<void>(Take(count)); }
    // The next `count` bytes; empty, and the reader failed, when fewer are left.
    Bytes Take(uint64_t count) {
        if (failed_ || count > bytes_.size() - position_) {
            failed_ = true;
            return {};
        }
        const Bytes taken = bytes_.subspan(position_, static_cast<size_t>(count));
        position_ += static_cast<size_t>(count);
        return taken;
    }
    // Moves to the next even position, as formats of 16-bit words align their records.
    void AlignToWord() {
        if (position_ % 2 != 0) Skip(1);
    }

    uint8_t U8() { return static_cast<uint8_t>(Read(1, Order::Little)); }
    uint16_t U16Le() { return static_cast<uint16_t>(Read(2, Order::Little)); }
    uint32_t U32Le() { return static_cast<uint32_t>(Read(4, Order::Little)); }
    int16_t I16Le() { return static_cast<int16_t>(U16Le()); }
    int32_t I32Le() { return static_cast<int32_t>(U32Le()); }
    uint16_t U16Be() { return static_cast<uint16_t>(Read(2, Order::Big)); }
    uint32_t U32Be() { return static_cast<uint32_t>(Read(4, Order::Big)); }
    int16_t I16Be() { return static_cast<int16_t>(U16Be()); }
    int8_t I8() { return static_cast<int8_t>(U8()); }

private:
    enum class Order { Little, Big };

    uint64_t Read(size_t width, Order order) {
        const Bytes taken = Take(width);
        uint64_t value = 0;
        for (size_t i = 0; i < taken.size(); ++i) {
            const size_t at = order == Order::Little ? taken.size() - 1 - i : i;
            value = value << 8U | taken[at];
        }
        return value;
    }

    Bytes bytes_;
    size_t position_;
    bool failed_;
};

// The number that starts at `at`, or 0 when the span is too short for it.
inline uint16_t ReadU16Le(Bytes bytes, size_t at) {
    return ByteReader(bytes, at).U16Le();
}
inline uint32_t ReadU32Le(Bytes bytes, size_t at) {
    return ByteReader(bytes, at).U32Le();
}
inline uint16_t ReadU16Be(Bytes bytes, size_t at) {
    return ByteReader(bytes, at).U16Be();
}
inline uint32_t ReadU32Be(Bytes bytes, size_t at) {
    return ByteReader(bytes, at).U32Be();
}

// A picture of `width` x `height` within kMaxPixels; both sides at least 1.
inline bool IsAllowedSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && static_cast<uint64_t>(width) <= kMaxPixels &&
           static_cast<uint64_t>(height) <= kMaxPixels / static_cast<uint64_t>(width);
}

// A decoded bitmap as a picture of `format`, whose full size is its own.
inline std::optional<Picture> WholePicture(std::optional<Bitmap> bitmap, FileFormat format) {
    if (!bitmap) return std::nullopt;
    const Size size = bitmap->GetSize();
    return Picture{std::move(*bitmap), format, size};
}

}  // namespace imaging::detail
