// Targa and Photoshop files, through the single-header image library.

#include <algorithm>
#include <climits>
#include <memory>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"

// Its only formats; it reads memory only, keeps no failure texts (which would be shared state)
// and refuses a side longer than any picture we accept, before the area is checked below.
#define STBI_ONLY_TGA
#define STBI_ONLY_PSD
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS static_cast<int>(::imaging::kMaxPixels)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace imaging::detail {
namespace {

constexpr int kRgbaChannels = 4;
constexpr size_t kPhotoshopHeaderSize = 26;
constexpr uint16_t kPhotoshopVersion = 1;

enum TargaField : size_t {
    kIdLength = 0,
    kColourMapType = 1,
    kImageType = 2,
    kColourMapLength = 5,
    kColourMapEntryBits = 7,
    kWidth = 12,
    kHeight = 14,
    kDepth = 16,
    kTargaHeaderSize = 18,
};

constexpr uint8_t kTargaRunLength = 8;
constexpr uint8_t kRunPacket = 0x80;
constexpr uint8_t kPacketCount = 0x7F;

constexpr uint64_t kLargestPhotoshopChannels = 56;
constexpr uint64_t kLargestPhotoshopDepth = 32;

enum class PhotoshopCompression : uint16_t { Raw = 0, RunLength = 1 };

struct Freer {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::optional<Picture> Decode(Bytes file, FileFormat format) {
    if (file.size() > INT_MAX) return std::nullopt;
    const int size = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(file.data(), size, &width, &height, &channels) == 0 ||
        !IsAllowedSize(width, height)) {
        return std::nullopt;
    }
    const std::unique_ptr<stbi_uc, Freer> rgba(
        stbi_load_from_memory(file.data(), size, &width, &height, &channels, kRgbaChannels));
    if (!rgba || !IsAllowedSize(width, height)) return std::nullopt;

    std::optional<Bitmap> bitmap = Bitmap::Create({width, height});
    if (!bitmap) return std::nullopt;
    const std::span<uint8_t> pixels = bitmap->Pixels();
    const stbi_uc* source = rgba.get();
    for (size_t at = 0; at < pixels.size(); at += Bitmap::kBytesPerPixel, source += kRgbaChannels) {
        for (uint32_t c = 0; c < Bitmap::kBytesPerPixel; ++c) {
            pixels[at + c] = OnWhite(source[c], source[3]);
        }
    }
    return WholePicture(std::move(bitmap), format);
}

bool IsTargaImageType(uint8_t type) {
    const uint8_t plain = type & ~kTargaRunLength;
    return plain >= 1 && plain <= 3;
}

uint64_t BytesFor(uint64_t bits) {
    return (bits + 7) / 8;
}

// The library reads zeros past the end of its input, so a file cut short would come out as a
// picture; the checks below see first that the pixels are all there.
bool IsWholeTarga(Bytes file) {
    ByteReader reader(file, kTargaHeaderSize);
    reader.Skip(file[kIdLength]);
    if (file[kColourMapType] != 0) {
        reader.Skip(uint64_t{ReadU16Le(file, kColourMapLength)} *
                    BytesFor(file[kColourMapEntryBits]));
    }
    const uint64_t pixelSize = BytesFor(file[kDepth]);
    uint64_t pixels = uint64_t{ReadU16Le(file, kWidth)} * ReadU16Le(file, kHeight);
    if ((file[kImageType] & kTargaRunLength) == 0) {
        reader.Skip(pixels * pixelSize);
        return !reader.Failed();
    }
    while (pixels > 0 && !reader.Failed()) {
        const uint8_t packet = reader.U8();
        const uint64_t count = std::min<uint64_t>((packet & kPacketCount) + 1U, pixels);
        reader.Skip((packet & kRunPacket) != 0 ? pixelSize : count * pixelSize);
        pixels -= count;
    }
    return !reader.Failed();
}

// The bytes that PackBits runs unpack to; 0 when they are cut short.
uint64_t UnpackedSize(Bytes runs) {
    ByteReader reader(runs);
    uint64_t size = 0;
    while (!reader.AtEnd()) {
        const int8_t header = reader.I8();
        if (header == INT8_MIN) continue;
        size += header < 0 ? 1 - header : header + 1;
        reader.Skip(header < 0 ? 1 : header + 1);
    }
    return reader.Failed() ? 0 : size;
}

bool IsWholePhotoshop(Bytes file) {
    ByteReader reader(file, 12);
    const uint64_t channels = reader.U16Be();
    const uint64_t height = reader.U32Be();
    const uint64_t width = reader.U32Be();
    const uint64_t depth = reader.U16Be();
    reader.Skip(sizeof(uint16_t));  // colour mode
    // A file without a channel has no pixel to read, and the library would make up a white
    // picture of whatever size the header claims.
    if (!IsAllowedSize(width, height) || channels == 0 || channels > kLargestPhotoshopChannels ||
        depth > kLargestPhotoshopDepth) {
        return false;
    }
    // The colour mode data, the image resources and the layers, each after its length.
    for (int section = 0; section < 3; ++section) reader.Skip(reader.U32Be());
    const auto compression = static_cast<PhotoshopCompression>(reader.U16Be());
    const uint64_t rows = channels * height;
    if (compression == PhotoshopCompression::Raw) {
        reader.Skip(rows * BytesFor(width * depth));
    } else if (compression == PhotoshopCompression::RunLength) {
        const uint64_t rowSize = BytesFor(width * depth);
        const Bytes counts = reader.Take(rows * sizeof(uint16_t));
        for (size_t row = 0; row < counts.size(); row += sizeof(uint16_t)) {
            if (UnpackedSize(reader.Take(ReadU16Be(counts, row))) != rowSize) return false;
        }
    } else {
        return false;
    }
    return !reader.Failed();
}

bool IsTargaDepth(uint8_t depth) {
    return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

bool SniffPhotoshop(Bytes file) {
    return file.size() >= kPhotoshopHeaderSize && file[0] == '8' && file[1] == 'B' &&
           file[2] == 'P' && file[3] == 'S' && ReadU16Be(file, 4) == kPhotoshopVersion;
}

std::optional<Picture> DecodePhotoshop(Bytes file, Size /*fitBox*/) {
    if (!SniffPhotoshop(file) || !IsWholePhotoshop(file)) return std::nullopt;
    return Decode(file, FileFormat::Photoshop);
}

// Targa files carry no signature, so the header must look like one.
bool SniffTarga(Bytes file) {
    if (file.size() < kTargaHeaderSize) return false;
    return file[kColourMapType] <= 1 && IsTargaImageType(file[kImageType]) &&
           IsTargaDepth(file[kDepth]) && ReadU16Le(file, kWidth) > 0 &&
           ReadU16Le(file, kHeight) > 0;
}

std::optional<Picture> DecodeTarga(Bytes file, Size /*fitBox*/) {
    if (!SniffTarga(file) || !IsWholeTarga(file)) return std::nullopt;
    return Decode(file, FileFormat::Targa);
}

}  // namespace imaging::detail
