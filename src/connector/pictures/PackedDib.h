// The packed DIBs that hosts hand over: a header of any version, its colour table and the pixel
// bits, as the clipboard holds them. What the picture handles need to know of one before the
// imaging library decodes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dib {

// A header of 12 bytes is the core one, with 3-byte colour entries and no colour count; every
// longer one is of the info kind, with 4-byte entries, whatever its version.
inline constexpr uint32_t kCoreHeaderSize = 12;

// The colour-table entries that the header calls for: its used-colour count when it has one, else
// the full table of a depth of 8 bits or less, else none. Nothing when the block is shorter than
// the header or the header is not one of a DIB.
std::optional<uint32_t> GetDIBColorCount(std::span<const uint8_t> packedDib);

// The bytes that the DIB at `start` takes up, worked out from its header, masks, colour table and
// bits, reading only the header and within `blockSize` when that is known. Compressed bits
// without their size in the header reach the end of the block; where the block's size is unknown
// they make the DIB unmeasurable. Nothing for a header that is not one of a DIB, one that claims
// more than the imaging library's limit of pixels, or parts that do not fit in the block.
std::optional<uint64_t> MeasurePackedDib(const uint8_t* start, std::optional<uint64_t> blockSize);

// A copy of a DIB of 8 bits or less whose used-colour count is below the full table of its depth:
// the header with the full count, the used colours, black entries up to the full count, then the
// bits. Nothing when the DIB has no count, is complete already or is shorter than its table.
std::optional<std::vector<uint8_t>> CompleteColorTable(std::span<const uint8_t> packedDib);

}  // namespace dib
