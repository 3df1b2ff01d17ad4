/*
 * Reads the header of a packed DIB by byte offset and works out from it where the colour table
 * ends and the pixel bits begin. ReadHeader comes first in each public function: it turns core and
 * info headers into one Header and refuses sizes, depths and dimensions out of range, so that the
 * later arithmetic can rely on them. Nothing is kept between calls. A refusal at any stage comes
 * back as an empty optional, and the caller's bytes are never changed.
 */
#include "connector/pictures/PackedDib.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/Picture.h"

namespace dib {
namespace {

// The header versions that a DIB may have, by their size: the core one, those of OS/2 and the
// info header with its extensions, then the fourth and fifth versions and any later one.
enum HeaderSize : uint32_t {
    kOs2ShortestHeader = 16,
    kInfoHeader = 40,
    kOs2LongestHeader = 64,
    kV4Header = 108,
};

// Where the fields lie in an info-kind header; a shorter header lacks those past its end.
enum InfoField : uint32_t {
    kInfoWidth = 4,
    kInfoHeight = 8,
    kInfoBitCount = 14,
    kInfoCompression = 16,
    kInfoImageSize = 20,
    kInfoColorsUsed = 32,
};
enum CoreField : uint32_t { kCoreWidth = 4, kCoreHeight = 6, kCoreBitCount = 10 };

enum class Compression : uint32_t { Rgb = 0, BitFields = 3, AlphaBitFields = 6 };

constexpr uint32_t kCoreEntrySize = 3;
constexpr uint32_t kInfoEntrySize = 4;
constexpr uint32_t kMaskSize = 4;
constexpr uint32_t kColourMasks = 3;
constexpr uint32_t kMaxIndexedDepth = 8;
constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kRowAlignment = 4;

struct Header {
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  // rows, whichever way they run
    uint32_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;

    bool IsCore() const { return size == kCoreHeaderSize; }
    uint32_t EntrySize() const { return IsCore() ? kCoreEntrySize : kInfoEntrySize; }
    bool IsIndexed() const { return bitCount <= kMaxIndexedDepth; }
    // A depth of 4 gives 16 entries and a depth of 8 gives 256; above 8 the pixels hold colours
    // themselves and no table is implied.
    uint32_t FullTable() const { return IsIndexed() ? 1U << bitCount : 0; }
    bool HasUncompressedBits() const {
        const auto kind = static_cast<Compression>(compression);
        return kind == Compression::Rgb || kind == Compression::BitFields ||
               kind == Compression::AlphaBitFields;
    }
};

// Sizes 13 to 15 and 65 to 107 are refused. The info headers of 52 and 56 bytes pass through the
// range that ends at 64.
bool IsKnownHeaderSize(uint32_t size) {
    return size == kCoreHeaderSize || (size >= kOs2ShortestHeader && size <= kOs2LongestHeader) ||
           size >= kV4Header;
}

bool IsDepth(uint32_t bitCount) {
    constexpr std::array<uint32_t, 7> kDepths{1, 2, 4, 8, 16, 24, 32};
    return std::ranges::find(kDepths, bitCount) != kDepths.end();
}

// Putting the value together byte by byte reads little-endian fields at any address, so the block
// needs no alignment.
uint32_t ReadU16(const uint8_t* at) {
    return at[0] | static_cast<uint32_t>(at[1]) << 8U;
}
uint32_t ReadU32(const uint8_t* at) {
    return ReadU16(at) | ReadU16(at + 2) << 16U;
}

// Reads the header's size, then no more of the header than it says it has.
std::optional<Header> ReadHeader(const uint8_t* start, std::optional<uint64_t> blockSize) {
    if (start == nullptr || (blockSize && *blockSize < sizeof(uint32_t))) return std::nullopt;
    Header header;
    header.size = ReadU32(start);
    if (!IsKnownHeaderSize(header.size) || (blockSize && header.size > *blockSize)) {
        return std::nullopt;
    }

    // The zero fill stands in for the fields that a short header lacks: one of 16 bytes ends
    // before its compression field, so compression, image size and colour count all read as 0,
    // meaning plain RGB with no stated count.
    std::array<uint8_t, kInfoHeader> fields{};
    std::memcpy(fields.data(), start, std::min<size_t>(header.size, fields.size()));
    if (header.IsCore()) {
        header.width = ReadU16(&fields[kCoreWidth]);
        header.height = ReadU16(&fields[kCoreHeight]);
        header.bitCount = ReadU16(&fields[kCoreBitCount]);
    } else {
        // The cast to int32_t brings back the sign: a negative height marks rows that run from the
        // top down. Held in 64 bits, even the lowest 32-bit value can be negated without overflow.
        header.width = static_cast<int32_t>(ReadU32(&fields[kInfoWidth]));
        header.height = static_cast<int32_t>(ReadU32(&fields[kInfoHeight]));
        if (header.height < 0) header.height = -header.height;
        header.bitCount = ReadU16(&fields[kInfoBitCount]);
        header.compression = ReadU32(&fields[kInfoCompression]);
        header.imageSize = ReadU32(&fields[kInfoImageSize]);
        header.colorsUsed = ReadU32(&fields[kInfoColorsUsed]);
    }
    // Both sides must be known to be positive before the casts to unsigned. Each is at most 2^31,
    // so their 64-bit product cannot wrap before it meets the limit.
    if (!IsDepth(header.bitCount) || header.width < 1 || header.height < 1 ||
        static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height) >
            imaging::kMaxPixels) {
        return std::nullopt;
    }
    return header;
}

// A stated count is taken as it is, even above the full table or at a depth of 24, where the
// entries still take up room before the bits.
uint32_t ColorCount(const Header& header) {
    return header.colorsUsed != 0 ? header.colorsUsed : header.FullTable();
}

// An info header of the first version keeps its masks between itself and the colour table; the
// later versions hold them.
uint64_t MasksSize(const Header& header) {
    // With a 40-byte header the masks add 12 bytes, or 16 with alpha.
    if (header.size != kInfoHeader) return 0;
    switch (static_cast<Compression>(header.compression)) {
        case Compression::BitFields: return kColourMasks * kMaskSize;
        case Compression::AlphaBitFields: return (kColourMasks + 1) * kMaskSize;
        default: return 0;
    }
}

}  // namespace

std::optional<uint32_t> GetDIBColorCount(std::span<const uint8_t> packedDib) {
    const std::optional<Header> header = ReadHeader(packedDib.data(), packedDib.size());
    if (!header) return std::nullopt;
    return ColorCount(*header);
}

std::optional<uint64_t> MeasurePackedDib(const uint8_t* start, std::optional<uint64_t> blockSize) {
    const std::optional<Header> header = ReadHeader(start, blockSize);
    if (!header) return std::nullopt;

    // The 64-bit cast keeps a huge colour count from wrapping. A 40-byte header at 8 bits with no
    // count gives 40 + 256 * 4 = 1064.
    const uint64_t bitsStart = header->size + MasksSize(*header) +
                               static_cast<uint64_t>(ColorCount(*header)) * header->EntrySize();
    if (blockSize && bitsStart > *blockSize) return std::nullopt;
    uint64_t bitsSize = 0;
    if (header->HasUncompressedBits()) {
        constexpr uint64_t kRowBits = kRowAlignment * kBitsPerByte;
        const uint64_t rowBits = static_cast<uint64_t>(header->width) * header->bitCount;
        // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31)
        // / 32 = 3 after whole-number division is not reached but 4, so the row takes 16 bytes.
        const uint64_t stride = (rowBits + kRowBits - 1) / kRowBits * kRowAlignment;
        bitsSize = stride * static_cast<uint64_t>(header->height);
    } else if (header->imageSize != 0) {
        bitsSize = header->imageSize;
    } else if (blockSize) {
        // This cannot go below zero, because bitsStart was checked against the block above.
        bitsSize = *blockSize - bitsStart;
    } else {
        return std::nullopt;
    }
    const uint64_t size = bitsStart + bitsSize;
    if (blockSize && size > *blockSize) return std::nullopt;
    return size;
}

std::optional<std::vector<uint8_t>> CompleteColorTable(std::span<const uint8_t> packedDib) {
    const std::optional<Header> header = ReadHeader(packedDib.data(), packedDib.size());
    // A header too short to hold the whole count cannot be given the full one.
    if (!header || header->size < kInfoColorsUsed + sizeof(uint32_t) || !header->IsIndexed()) {
        return std::nullopt;
    }
    const uint32_t used = header->colorsUsed;
    const uint32_t full = header->FullTable();
    if (used == 0 || used >= full) return std::nullopt;
    // Entries are 4 bytes here, since the core header is too short to pass the check above.
    const uint64_t usedEnd = header->size + static_cast<uint64_t>(used) * kInfoEntrySize;
    if (usedEnd > packedDib.size()) return std::nullopt;

    std::vector<uint8_t> completed;
    completed.reserve(packedDib.size() + (full - used) * kInfoEntrySize);
    completed.insert(completed.end(), packedDib.begin(), packedDib.begin() + usedEnd);
    // The new entries are zero bytes, hence black. With 10 of 16 colours after a 40-byte header,
    // usedEnd is 80, 24 bytes go in and the bits move from 80 to 104.
    completed.resize(completed.size() + (full - used) * kInfoEntrySize);
    completed.insert(completed.end(), packedDib.begin() + usedEnd, packedDib.end());
    // The count must match the longer table, or a reader would look for the bits too early. It is
    // written low byte first: 256 becomes 0, 1, 0, 0.
    for (uint32_t i = 0; i < sizeof(uint32_t); ++i) {
        completed[kInfoColorsUsed + i] = static_cast<uint8_t>(full >> (kBitsPerByte * i));
    }
    return completed;
}

}  // namespace dib
