// Windows bitmaps: packed DIBs of every header version, and the files that hold one.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"

namespace imaging {
namespace {

using detail::ByteReader;
using detail::Bytes;

enum class Compression : uint32_t {
    Rgb = 0,
    Rle8 = 1,
    Rle4 = 2,
    BitFields = 3,  // Huffman coding in an OS/2 header, which we do not decode
    Rle24 = 4,      // in an OS/2 header; JPEG in the others
    Png = 5,
    AlphaBitFields = 6,
};

// The header versions, told apart by their size field.
enum HeaderSize : uint32_t {
    kCoreHeader = 12,
    kOs2ShortestHeader = 16,
    kInfoHeader = 40,
    kV2Header = 52,  // adds the colour masks
    kV3Header = 56,  // adds the alpha mask
    kOs2LongestHeader = 64,
    kV4Header = 108,
    kV5Header = 124,
};

constexpr uint32_t kCoreEntrySize = 3;
constexpr uint32_t kInfoEntrySize = 4;
constexpr uint32_t kMaskSize = 4;
constexpr uint32_t kColourMaskCount = 3;
constexpr uint32_t kMaxPaletteEntries = 256;
constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBitsOffsetField = 10;

// The bits of a packed pixel that belong to each channel. With a mask of 0, a colour channel reads
// as 0, while a missing alpha leaves the pixel opaque.
struct Masks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    uint32_t alpha = 0;
};

constexpr Masks kDefault16BitMasks{0x7C00, 0x03E0, 0x001F, 0};
constexpr Masks kDefault32BitMasks{0x00FF'0000, 0x0000'FF00, 0x0000'00FF, 0};

// What ReadHeader makes of any header version, so that the later steps need not tell the versions
// apart to find the table and the bits.
struct DibHeader {
    int64_t width = 0;
    int64_t height = 0;  // always positive; see topDown
    bool topDown = false;
    uint16_t bitCount = 0;
    Compression compression = Compression::Rgb;
    uint32_t imageSize = 0;
    uint64_t colourCount = 0;
    uint32_t entrySize = kInfoEntrySize;
    Masks masks;
    uint64_t tableOffset = 0;  // past the header and the masks that follow it
};

bool IsDepth(uint16_t bitCount) {
    constexpr std::array kDepths{1, 2, 4, 8, 16, 24, 32};
    return std::ranges::find(kDepths, bitCount) != kDepths.end();
}

bool IsOs2Header(uint32_t size) {
    return size >= kOs2ShortestHeader && size <= kOs2LongestHeader && size != kInfoHeader &&
           size != kV2Header && size != kV3Header;
}

// Sizes below 12, from 13 to 15 and from 65 to 107 are refused. There is no upper limit:
// ReadHeader ignores fields past 124 bytes but still counts them in the table's offset.
bool IsKnownHeaderSize(uint32_t size) {
    return size == kCoreHeader || (size >= kOs2ShortestHeader && size <= kOs2LongestHeader) ||
           size >= kV4Header;
}

// Reads the header by the version that its size names; the fields that a shorter version lacks
// are 0. Nothing for a header that does not fit the block or describes what we do not decode.
std::optional<DibHeader> ReadHeader(Bytes dib) {
    const uint32_t size = detail::ReadU32Le(dib, 0);
    if (!IsKnownHeaderSize(size) || size > dib.size()) return std::nullopt;

    // The copy into a zeroed array is what makes the missing fields 0: a 16-byte header has only
    // its sides, planes and depth, and so comes out uncompressed with no stated colour count. The
    // reader cannot run past the array, so it needs no check.
    std::array<uint8_t, kV5Header> fields{};
    std::memcpy(fields.data(), dib.data(), std::min<size_t>(size, fields.size()));
    ByteReader reader(fields, sizeof(uint32_t));

    DibHeader header;
    uint32_t coloursUsed = 0;
    if (size == kCoreHeader) {
        header.width = reader.U16Le();
        header.height = reader.U16Le();
        reader.Skip(sizeof(uint16_t));  // planes
        header.bitCount = reader.U16Le();
        header.entrySize = kCoreEntrySize;
        if (header.bitCount > 8 && header.bitCount != 24) return std::nullopt;
    } else {
        header.width = reader.I32Le();
        // Widened to 64 bits before the sign is dropped, since the lowest 32-bit value has no
        // positive counterpart in 32 bits. A negative width is not turned round; IsAllowedSize
        // refuses it.
        const int64_t height = reader.I32Le();
        header.topDown = height < 0;
        header.height = height < 0 ? -height : height;
        reader.Skip(sizeof(uint16_t));  // planes
        header.bitCount = reader.U16Le();
        header.compression = static_cast<Compression>(reader.U32Le());
        header.imageSize = reader.U32Le();
        reader.Skip(2 * sizeof(uint32_t));  // resolution
        coloursUsed = reader.U32Le();
        reader.Skip(sizeof(uint32_t));  // important colours
        if (size >= kV2Header) {
            header.masks.red = reader.U32Le();
            header.masks.green = reader.U32Le();
            header.masks.blue = reader.U32Le();
        }
        if (size >= kV3Header) header.masks.alpha = reader.U32Le();
    }

    header.tableOffset = size;
    const bool os2 = IsOs2Header(size);
    switch (header.compression) {
        case Compression::Rgb: break;
        case Compression::Rle8:
            if (header.bitCount != 8 || header.topDown) return std::nullopt;
            break;
        case Compression::Rle4:
            if (header.bitCount != 4 || header.topDown) return std::nullopt;
            break;
        case Compression::BitFields:
        case Compression::AlphaBitFields: {
            if (os2 || (header.bitCount != 16 && header.bitCount != 32)) return std::nullopt;
            if (size >= kV2Header) break;
            // An info header keeps its masks between itself and the colour table.
            const bool alpha = header.compression == Compression::AlphaBitFields;
            // Only the 40-byte header gets here. Its masks are read from the block, since `fields`
            // holds nothing but zeros past the header. With three masks the table starts at 40 + 3
            // * 4 = 52, with alpha at 56.
            ByteReader masks(dib, size);
            header.masks.red = masks.U32Le();
            header.masks.green = masks.U32Le();
            header.masks.blue = masks.U32Le();
            if (alpha) header.masks.alpha = masks.U32Le();
            if (masks.Failed()) return std::nullopt;
            header.tableOffset += (kColourMaskCount + (alpha ? 1 : 0)) * kMaskSize;
            break;
        }
        default: return std::nullopt;
    }
    if (header.compression == Compression::Rgb &&
        (header.bitCount == 16 || header.bitCount == 32)) {
        // The defaults replace the colour masks, but the header's alpha mask is kept. 24-bit
        // pixels need no masks, as DecodeDirect copies their bytes.
        const uint32_t alpha = header.masks.alpha;
        header.masks = header.bitCount == 16 ? kDefault16BitMasks : kDefault32BitMasks;
        header.masks.alpha = alpha;
    }

    if (!IsDepth(header.bitCount) || !detail::IsAllowedSize(header.width, header.height)) {
        return std::nullopt;
    }
    // The depth must be checked before this shift. A count stated for a direct-colour bitmap is
    // kept too: no pixel uses that table, but Check must step over it to find the bits. Without a
    // stated count, 4 bits give 16 entries and 24 bits none.
    header.colourCount =
        coloursUsed != 0 ? coloursUsed : (header.bitCount <= 8 ? 1U << header.bitCount : 0);
    return header;
}

using Rgb = std::array<uint8_t, Bitmap::kBytesPerPixel>;
// Entries past the table are black.
using Palette = std::array<Rgb, kMaxPaletteEntries>;

// An entry is stored blue, green, red, with a fourth byte unused in the 4-byte form. A table
// longer than 256 entries is cut, as no index of 8 bits or less reaches the rest.
Palette ReadPalette(Bytes table, uint32_t entrySize) {
    Palette palette{};
    const size_t count = std::min<size_t>(table.size() / entrySize, palette.size());
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = &table[i * entrySize];
        palette[i] = {entry[2], entry[1], entry[0]};
    }
    return palette;
}

// One channel of a packed pixel, brought to 8 bits whatever the width of its mask.
class Channel {
public:
    explicit Channel(uint32_t mask)
        : mask_(mask),
          shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          max_(mask == 0 ? 0 : mask >> shift_) {}

    bool IsPresent() const { return mask_ != 0; }
    uint8_t Of(uint32_t pixel) const {
        if (max_ == 0) return 0;
        // Rounds to the nearest step. With the mask 0x7C00 the shift is 10 and the maximum 31, so
        // a stored 16 becomes (16 * 255 + 15) / 31 = 132. In 64 bits the product does not wrap,
        // even for a mask of all 32 bits.
        const uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<uint8_t>((value * 255 + max_ / 2) / max_);
    }

private:
    uint32_t mask_;
    int shift_;
    uint64_t max_;
};

class PixelWriter {
public:
    PixelWriter(Bitmap& bitmap, const DibHeader& header) : bitmap_(bitmap), header_(header) {}

    // The bitmap's row for the `stored`-th row of the bits.
    uint8_t* StoredRow(int64_t stored) {
        // Of 3 rows stored bottom-up, the first goes to row 2. The row is not checked here:
        // DecodeIndexed and DecodeDirect stay below the height, and Put checks before it calls.
        const int64_t y = header_.topDown ? stored : header_.height - 1 - stored;
        return bitmap_.Row(static_cast<int32_t>(y));
    }

    // DecodeRle moves its position without checking it against the sides, so pixels past the end
    // of the row or the picture are dropped here.
    void Put(int64_t x, int64_t stored, const Rgb& colour) {
        if (x < 0 || x >= header_.width || stored < 0 || stored >= header_.height) return;
        std::memcpy(StoredRow(stored) + x * Bitmap::kBytesPerPixel, colour.data(), colour.size());
    }

private:
    Bitmap& bitmap_;
    const DibHeader& header_;
};

// Rows are padded to whole 32-bit units: 10 pixels of 24 bits take 240 bits, which round up to 8
// units or 32 bytes.
uint64_t Stride(const DibHeader& header) {
    return (static_cast<uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
}

// Reads `height` rows of `stride` bytes without a check, which holds because Check refuses bits
// that are shorter. The palette has 256 entries whatever the file's table holds, so every index
// finds one.
void DecodeIndexed(Bytes bits, const DibHeader& header, const Palette& palette,
                   PixelWriter& writer) {
    const uint64_t stride = Stride(header);
    const uint32_t depth = header.bitCount;
    const uint32_t indexMask = (1U << depth) - 1;
    for (int64_t row = 0; row < header.height; ++row) {
        const uint8_t* source = &bits[row * stride];
        uint8_t* target = writer.StoredRow(row);
        for (int64_t x = 0; x < header.width; ++x) {
            const uint64_t bit = static_cast<uint64_t>(x) * depth;
            // The leftmost pixel is in the highest bits. At depth 4, pixel 3 starts at bit 12:
            // byte 1, with a shift of 8 - 4 - 4 = 0, so the low half.
            const uint32_t shift = 8 - depth - bit % 8;
            const Rgb& colour = palette[(source[bit / 8] >> shift) & indexMask];
            std::memcpy(target + x * Bitmap::kBytesPerPixel, colour.data(), colour.size());
        }
    }
}

void DecodeDirect(Bytes bits, const DibHeader& header, PixelWriter& writer) {
    const uint64_t stride = Stride(header);
    const uint32_t bytesPerPixel = header.bitCount / 8;
    const Channel red(header.masks.red);
    const Channel green(header.masks.green);
    const Channel blue(header.masks.blue);
    const Channel alpha(header.masks.alpha);
    for (int64_t row = 0; row < header.height; ++row) {
        const uint8_t* source = &bits[row * stride];
        uint8_t* target = writer.StoredRow(row);
        for (int64_t x = 0; x < header.width; ++x, source += bytesPerPixel) {
            uint8_t* pixel = target + x * Bitmap::kBytesPerPixel;
            if (header.bitCount == 24) {
                pixel[0] = source[2];
                pixel[1] = source[1];
                pixel[2] = source[0];
                continue;
            }
            uint32_t packed = 0;
            // Joins the bytes from last to first, as the lowest is stored first: 0x1F, 0x7C become
            // 0x7C1F, which is full red and blue under the default masks.
            for (uint32_t i = bytesPerPixel; i-- > 0;) packed = packed << 8U | source[i];
            pixel[0] = red.Of(packed);
            pixel[1] = green.Of(packed);
            pixel[2] = blue.Of(packed);
            if (alpha.IsPresent()) {
                const uint8_t opacity = alpha.Of(packed);
                for (int i = 0; i < 3; ++i) pixel[i] = detail::OnWhite(pixel[i], opacity);
            }
        }
    }
}

enum RleEscape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Pixels that the runs skip stay white, as transparent ones do elsewhere. False unless the runs
// reach their end-of-bitmap mark inside the bits. Without a writer, only checks that they do.
bool DecodeRle(Bytes bits, const DibHeader& header, const Palette& palette, PixelWriter* writer) {
    // The input comes in pairs of bytes: a count and a value for a run, or a 0 and an escape. Each
    // pass takes at least 2 bytes or fails, so the loop ends with the input.
    const bool nibbles = header.compression == Compression::Rle4;
    ByteReader reader(bits);
    int64_t x = 0;
    int64_t row = 0;
    for (;;) {
        const uint8_t count = reader.U8();
        const uint8_t value = reader.U8();
        if (reader.Failed()) return false;
        if (count > 0) {
            for (uint32_t i = 0; writer && i < count; ++i) {
                // With 4-bit pixels a run alternates between the two halves of the value: a count
                // of 3 with 0x5A gives 5, 10, 5.
                const uint8_t index = !nibbles ? value : (i % 2 == 0 ? value >> 4U : value & 0xFU);
                writer->Put(x + i, row, palette[index]);
            }
            x += count;
            continue;
        }
        switch (value) {
            case kEndOfLine:
                x = 0;
                ++row;
                break;
            case kEndOfBitmap: return true;
            // A delta cut off by the end needs no check of its own: the reader stays failed, and
            // the next pass returns false.
            case kDelta:
                x += reader.U8();
                row += reader.U8();
                break;
            default: {
                // A value of 3 or more counts the literal pixels that follow, padded to an even
                // position. Five 4-bit pixels take 3 bytes and one of padding; without the
                // alignment the next pair would be read one byte early.
                const Bytes run = reader.Take(nibbles ? (value + 1U) / 2 : value);
                reader.AlignToWord();
                if (reader.Failed()) return false;
                for (uint32_t i = 0; writer && i < value; ++i) {
                    const uint8_t byte = run[nibbles ? i / 2 : i];
                    const uint8_t index = !nibbles ? byte : (i % 2 == 0 ? byte >> 4U : byte & 0xFU);
                    writer->Put(x + i, row, palette[index]);
                }
                x += value;
            }
        }
    }
}

// A DIB whose header, table and bits were all found inside the block.
struct CheckedDib {
    DibHeader header;
    Palette palette;
    // A view into the caller's block, which must outlive it.
    Bytes bits;
    bool runs = false;
};

// `bitsOffset`, from the start of the DIB, is where a file header says the bits are; with 0 they
// follow the colour table. Runs are walked here, before a bitmap is allocated for them, so that
// damaged ones cost nothing.
std::optional<CheckedDib> Check(Bytes dib, uint64_t bitsOffset) {
    std::optional<DibHeader> header = ReadHeader(dib);
    if (!header) return std::nullopt;

    const uint64_t tableSize = header->colourCount * header->entrySize;
    const uint64_t tableEnd = header->tableOffset + tableSize;
    if (tableEnd > dib.size()) return std::nullopt;
    const uint64_t bitsStart = bitsOffset != 0 ? bitsOffset : tableEnd;
    // A stated offset may skip past the table or fall inside it, but not reach back into the
    // header or the masks.
    if (bitsStart < header->tableOffset || bitsStart > dib.size()) return std::nullopt;

    CheckedDib checked{*header, {}, dib.subspan(bitsStart)};
    checked.runs =
        header->compression == Compression::Rle8 || header->compression == Compression::Rle4;
    if (checked.runs && header->imageSize != 0) {
        if (header->imageSize > checked.bits.size()) return std::nullopt;
        checked.bits = checked.bits.first(header->imageSize);
    }
    if (!checked.runs && Stride(*header) * header->height > checked.bits.size()) {
        return std::nullopt;
    }
    checked.palette = ReadPalette(dib.subspan(header->tableOffset, static_cast<size_t>(tableSize)),
                                  header->entrySize);
    if (checked.runs && !DecodeRle(checked.bits, *header, checked.palette, nullptr)) {
        return std::nullopt;
    }
    return checked;
}

std::optional<Bitmap> DecodeDibBits(Bytes dib, uint64_t bitsOffset) {
    const std::optional<CheckedDib> checked = Check(dib, bitsOffset);
    if (!checked) return std::nullopt;
    const DibHeader& header = checked->header;
    std::optional<Bitmap> bitmap =
        Bitmap::Create({static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)});
    if (!bitmap) return std::nullopt;

    PixelWriter writer(*bitmap, header);
    if (checked->runs) {
        // The result needs no look: Check has walked the same runs to their end mark.
        DecodeRle(checked->bits, header, checked->palette, &writer);
    } else if (header.bitCount <= 8) {
        DecodeIndexed(checked->bits, header, checked->palette, writer);
    } else {
        DecodeDirect(checked->bits, header, writer);
    }
    return bitmap;
}

bool HasFileHeader(Bytes file) {
    return file.size() >= kBmpFileHeaderSize + sizeof(uint32_t) && file[0] == 'B' && file[1] == 'M';
}

}  // namespace

std::optional<Bitmap> DecodeDib(std::span<const uint8_t> packedDib) {
    return DecodeDibBits(packedDib, 0);
}

namespace detail {

// Makes the same check as DecodeDib, the walk through the runs included, so the two agree unless
// the bitmap cannot be allocated.
std::optional<Size> DibSize(Bytes packedDib) {
    const std::optional<CheckedDib> checked = Check(packedDib, 0);
    if (!checked) return std::nullopt;
    return Size{static_cast<int32_t>(checked->header.width),
                static_cast<int32_t>(checked->header.height)};
}

bool SniffBmp(Bytes file) {
    return HasFileHeader(file) && IsKnownHeaderSize(ReadU32Le(file, kBmpFileHeaderSize));
}

std::optional<Picture> DecodeBmp(Bytes file, Size /*fitBox*/) {
    if (!HasFileHeader(file)) return std::nullopt;
    // An offset of 0 leaves the bits after the table.
    const uint32_t bitsOffset = ReadU32Le(file, kBitsOffsetField);
    // The file counts the offset from its own start, the DIB from 14 bytes later: 1078 becomes
    // 1064, right after a 40-byte header and 256 entries of 4 bytes. An offset of exactly 14 is
    // refused too, as it would become 0 and read as not stated.
    if (bitsOffset != 0 && bitsOffset <= kBmpFileHeaderSize) return std::nullopt;
    const uint64_t dibBitsOffset = bitsOffset == 0 ? 0 : bitsOffset - kBmpFileHeaderSize;
    return WholePicture(DecodeDibBits(file.subspan(kBmpFileHeaderSize), dibBitsOffset),
                        FileFormat::Bmp);
}

}  // namespace detail
}  // namespace imaging
