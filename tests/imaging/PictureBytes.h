// Writing the bytes of test pictures, and reading their pixels back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "imaging/Picture.h"

namespace test {

using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};

// Bytes appended in the order that a format needs.
class ByteWriter {
public:
    ByteWriter& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    ByteWriter& U16Le(uint32_t value) { return U8(value).U8(value >> 8U); }
    ByteWriter& U32Le(uint32_t value) { return U16Le(value).U16Le(value >> 16U); }
    ByteWriter& U16Be(uint32_t value) { return U8(value >> 8U).U8(value); }
    ByteWriter& U32Be(uint32_t value) { return U16Be(value >> 16U).U16Be(value); }
    ByteWriter& Text(std::string_view text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& Raw(std::span<const uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteWriter& Raw(std::initializer_list<uint8_t> bytes) { return Raw(std::span(bytes)); }
    ByteWriter& Zeros(size_t count) {
        bytes_.resize(bytes_.size() + count);
        return *this;
    }
    ByteWriter& PadTo(size_t size) {
        return Zeros(size > bytes_.size() ? size - bytes_.size() : 0);
    }

    size_t Size() const { return bytes_.size(); }
    // For fields whose value is known only later.
    void PatchU32Le(size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    void PatchU16Be(size_t at, uint32_t value) {
        bytes_[at] = static_cast<uint8_t>(value >> 8U);
        bytes_[at + 1] = static_cast<uint8_t>(value);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline Rgb PixelAt(const imaging::Bitmap& bitmap, int32_t x, int32_t y) {
    const uint8_t* pixel = bitmap.Row(y) + x * imaging::Bitmap::kBytesPerPixel;
    return {pixel[0], pixel[1], pixel[2]};
}

// A picture given row by row from the top.
using Pixels = std::vector<std::vector<Rgb>>;

inline Pixels PixelsOf(const imaging::Bitmap& bitmap) {
    Pixels rows(bitmap.Height());
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x) rows[y].push_back(PixelAt(bitmap, x, y));
    }
    return rows;
}

// Every shorter prefix of `file` gives nothing.
template <class Decode>
void ExpectEveryCutRefused(const std::vector<uint8_t>& file, Decode decode) {
    for (size_t size = 0; size < file.size(); ++size) {
        EXPECT_FALSE(decode(std::span(file).first(size))) << "cut at " << size;
    }
}

// Decodes copies of `file` with a few bytes changed at random, from a fixed seed: whatever comes
// out, nothing is read outside the bytes (which the sanitizers watch) and nothing is too large.
template <class Decode>
void DecodeWithRandomFlips(const std::vector<uint8_t>& file, Decode decode) {
    std::mt19937 random(20261229);
    for (int round = 0; round < 1000; ++round) {
        std::vector<uint8_t> changed = file;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            changed[random() % changed.size()] ^= static_cast<uint8_t>(1U << (random() % 8));
        }
        const auto decoded = decode(std::span<const uint8_t>(changed));
        if (decoded) {
            const imaging::Size size = decoded->GetSize();
            EXPECT_LE(uint64_t(size.width) * size.height, imaging::kMaxPixels);
        }
    }
}

}  // namespace test
