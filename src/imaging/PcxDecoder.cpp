// Paintbrush files: run-length coded planes of 1 to 8 bits, with a palette in the header or at
// the end of the file.

#include <array>
#include <vector>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"

namespace imaging::detail {
namespace {

constexpr uint8_t kManufacturer = 0x0A;
constexpr uint8_t kRunLengthEncoding = 1;
constexpr size_t kHeaderSize = 128;
constexpr size_t kHeaderPaletteOffset = 16;
constexpr uint32_t kHeaderPaletteEntries = 16;
constexpr uint8_t kTrailingPaletteMark = 0x0C;
constexpr uint32_t kTrailingPaletteEntries = 256;
constexpr uint8_t kRunMark = 0xC0;
constexpr uint8_t kRunCount = 0x3F;
constexpr uint32_t kRgbPlanes = 3;
constexpr uint32_t kRgbaPlanes = 4;

using Rgb = std::array<uint8_t, Bitmap::kBytesPerPixel>;

bool IsVersion(uint8_t version) {
    return version == 0 || (version >= 2 && version <= 5);
}

bool IsDepth(uint8_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

struct Header {
    uint32_t bits = 0;
    uint32_t planes = 0;
    uint32_t bytesPerLine = 0;
    int64_t width = 0;
    int64_t height = 0;
};

// How the planes' values make a pixel.
enum class Layout {
    BlackAndWhite,    // one plane of 1 bit
    HeaderPalette,    // up to 4 bits in all, an index into the 16 colours of the header
    TrailingPalette,  // one plane of 8 bits, an index into the 256 colours after the runs
    Direct,           // red, green, blue and perhaps alpha planes of 8 bits
};

std::optional<Layout> LayoutOf(const Header& header) {
    // Lines without a plane need no byte, and would make a picture of any size out of nothing.
    if (header.planes == 0) return std::nullopt;
    if (header.bits == 1 && header.planes == 1) return Layout::BlackAndWhite;
    if (header.bits * header.planes <= 4) return Layout::HeaderPalette;
    if (header.bits == 8 && header.planes == 1) return Layout::TrailingPalette;
    if (header.bits == 8 && (header.planes == kRgbPlanes || header.planes == kRgbaPlanes)) {
        return Layout::Direct;
    }
    return std::nullopt;
}

std::vector<Rgb> ReadPalette(Bytes colours) {
    std::vector<Rgb> palette(colours.size() / Bitmap::kBytesPerPixel);
    for (size_t i = 0; i < palette.size(); ++i) {
        const uint8_t* entry = &colours[i * Bitmap::kBytesPerPixel];
        palette[i] = {entry[0], entry[1], entry[2]};
    }
    return palette;
}

constexpr size_t kTrailingPaletteSize = kTrailingPaletteEntries * Bitmap::kBytesPerPixel + 1;

bool HasTrailingPalette(Bytes file, Layout layout) {
    return layout == Layout::TrailingPalette && file.size() >= kHeaderSize + kTrailingPaletteSize &&
           file[file.size() - kTrailingPaletteSize] == kTrailingPaletteMark;
}

std::vector<Rgb> PaletteFor(Bytes file, Layout layout) {
    switch (layout) {
        case Layout::BlackAndWhite: return {{0, 0, 0}, {255, 255, 255}};
        case Layout::HeaderPalette:
            return ReadPalette(
                file.subspan(kHeaderPaletteOffset, kHeaderPaletteEntries * Bitmap::kBytesPerPixel));
        case Layout::TrailingPalette:
            return HasTrailingPalette(file, layout)
                       ? ReadPalette(file.last(kTrailingPaletteSize - 1))
                       : std::vector<Rgb>{};
        case Layout::Direct: break;
    }
    return {};
}

// Unpacks the next scan line, all planes of it; false when the runs end first. A run may go on
// into the next line, so what passes this line's end is kept for it.
class RunReader {
public:
    explicit RunReader(Bytes runs) : reader_(runs) {}

    bool Line(std::span<uint8_t> line) {
        for (size_t at = 0; at < line.size();) {
            if (pending_ == 0) {
                const uint8_t byte = reader_.U8();
                if ((byte & kRunMark) == kRunMark) {
                    pending_ = byte & kRunCount;
                    value_ = reader_.U8();
                } else {
                    pending_ = 1;
                    value_ = byte;
                }
                if (reader_.Failed()) return false;
            }
            for (; pending_ > 0 && at < line.size(); --pending_) line[at++] = value_;
        }
        return true;
    }

private:
    ByteReader reader_;
    uint32_t pending_ = 0;
    uint8_t value_ = 0;
};

}  // namespace

bool SniffPcx(Bytes file) {
    return file.size() >= kHeaderSize && file[0] == kManufacturer && IsVersion(file[1]) &&
           file[2] == kRunLengthEncoding && IsDepth(file[3]);
}

std::optional<Picture> DecodePcx(Bytes file, Size /*fitBox*/) {
    if (!SniffPcx(file)) return std::nullopt;
    ByteReader reader(file, 3);
    Header header;
    header.bits = reader.U8();
    const int64_t left = reader.U16Le();
    const int64_t top = reader.U16Le();
    header.width = reader.U16Le() - left + 1;
    header.height = reader.U16Le() - top + 1;
    reader = ByteReader(file, 65);
    header.planes = reader.U8();
    header.bytesPerLine = reader.U16Le();

    const std::optional<Layout> layout = LayoutOf(header);
    if (!layout || !IsAllowedSize(header.width, header.height) ||
        uint64_t{header.bytesPerLine} * 8 < static_cast<uint64_t>(header.width) * header.bits) {
        return std::nullopt;
    }
    const std::vector<Rgb> palette = PaletteFor(file, *layout);
    if (*layout == Layout::TrailingPalette && palette.empty()) return std::nullopt;

    std::optional<Bitmap> bitmap =
        Bitmap::Create({static_cast<int32_t>(header.width), static_cast<int32_t>(header.height)});
    if (!bitmap) return std::nullopt;
    std::vector<uint8_t> line(size_t{header.planes} * header.bytesPerLine);
    // Runs that reach into the trailing palette are cut short, not read as pixels.
    Bytes coded = file.subspan(kHeaderSize);
    if (HasTrailingPalette(file, *layout)) coded = coded.first(coded.size() - kTrailingPaletteSize);
    RunReader runs(coded);
    const uint32_t valueMask = (1U << header.bits) - 1;
    for (int32_t y = 0; y < bitmap->Height(); ++y) {
        if (!runs.Line(line)) return std::nullopt;
        uint8_t* pixel = bitmap->Row(y);
        for (int64_t x = 0; x < header.width; ++x, pixel += Bitmap::kBytesPerPixel) {
            if (*layout == Layout::Direct) {
                const uint8_t* sample = &line[x];
                const uint8_t alpha =
                    header.planes == kRgbaPlanes ? sample[3 * header.bytesPerLine] : 255;
                for (uint32_t c = 0; c < kRgbPlanes; ++c) {
                    pixel[c] = OnWhite(sample[c * header.bytesPerLine], alpha);
                }
                continue;
            }
            // The first plane holds the lowest bits of the index.
            const uint64_t bit = static_cast<uint64_t>(x) * header.bits;
            const uint32_t shift = 8 - header.bits - bit % 8;
            uint32_t index = 0;
            for (uint32_t p = 0; p < header.planes; ++p) {
                const uint32_t value =
                    (line[p * header.bytesPerLine + bit / 8] >> shift) & valueMask;
                index |= value << (p * header.bits);
            }
            const Rgb colour = index < palette.size() ? palette[index] : Rgb{};
            for (uint32_t c = 0; c < Bitmap::kBytesPerPixel; ++c) pixel[c] = colour[c];
        }
    }
    return WholePicture(std::move(bitmap), FileFormat::Pcx);
}

}  // namespace imaging::detail
