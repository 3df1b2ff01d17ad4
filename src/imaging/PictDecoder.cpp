// The first bitmap of a Macintosh picture of version 2: its opcodes are walked until a bitmap
// opcode is found, and the drawing around it is left aside.

#include <algorithm>
#include <array>
#include <vector>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"

namespace imaging::detail {
namespace {

// Files may start with a header of this size that belongs to the file system, not the picture.
constexpr size_t kFileHeaderSize = 512;
// The picture's size and frame come before its version opcode.
constexpr size_t kVersionOffset = 10;
constexpr std::array<uint8_t, 4> kVersion2{0x00, 0x11, 0x02, 0xFF};

enum Opcode : uint16_t {
    kClip = 0x0001,
    kBitsRect = 0x0090,
    kBitsRgn = 0x0091,
    kPackBitsRect = 0x0098,
    kPackBitsRgn = 0x0099,
    kDirectBitsRect = 0x009A,
    kDirectBitsRgn = 0x009B,
    kShortComment = 0x00A0,
    kLongComment = 0x00A1,
    kEndOfPicture = 0x00FF,
};

// The data of an opcode that we do not decode, and how its length is known.
enum class Data {
    None,
    Fixed,        // so many bytes
    Region,       // a region or polygon, which starts with its own size
    LengthWord,   // a 16-bit length, then that many bytes
    LengthLong,   // a 32-bit length, then that many bytes
    Text,         // so many bytes, a count, then that many characters
    LongComment,  // a kind, a 16-bit length and that many bytes
    Unknown,
};

struct Skip {
    Data data;
    uint32_t bytes = 0;
};

// The opcodes below 0x30, which have no pattern to their lengths.
constexpr std::array<Skip, 0x30> kFirstOpcodes{{
    {Data::None},       {Data::Region},     {Data::Fixed, 8},   {Data::Fixed, 2},  // 0x00
    {Data::Fixed, 1},   {Data::Fixed, 2},   {Data::Fixed, 4},   {Data::Fixed, 4},
    {Data::Fixed, 2},   {Data::Fixed, 8},   {Data::Fixed, 8},   {Data::Fixed, 4},  // 0x08
    {Data::Fixed, 4},   {Data::Fixed, 2},   {Data::Fixed, 4},   {Data::Fixed, 4},
    {Data::Fixed, 8},   {Data::Fixed, 2},   {Data::Unknown},    {Data::Unknown},  // 0x10
    {Data::Unknown},    {Data::Fixed, 2},   {Data::Fixed, 2},   {Data::None},
    {Data::None},       {Data::None},       {Data::Fixed, 6},   {Data::Fixed, 6},  // 0x18
    {Data::None},       {Data::Fixed, 6},   {Data::None},       {Data::Fixed, 6},
    {Data::Fixed, 8},   {Data::Fixed, 4},   {Data::Fixed, 6},   {Data::Fixed, 2},  // 0x20
    {Data::LengthWord}, {Data::LengthWord}, {Data::LengthWord}, {Data::LengthWord},
    {Data::Text, 4},    {Data::Text, 1},    {Data::Text, 1},    {Data::Text, 2},  // 0x28
    {Data::LengthWord}, {Data::LengthWord}, {Data::LengthWord}, {Data::LengthWord},
}};

Skip SkipOf(uint16_t opcode) {
    if (opcode < kFirstOpcodes.size()) return kFirstOpcodes[opcode];
    if (opcode < 0x0080) {
        // Rectangles, rounded rectangles, ovals, arcs and polygons, in sixteens: five drawing
        // opcodes and three reserved ones with a shape each, then as many on the same shape.
        const bool same = (opcode & 0x0F) >= 0x08;
        if (opcode >= 0x0070) return same ? Skip{Data::None} : Skip{Data::Region};
        if (opcode >= 0x0060) return {Data::Fixed, same ? 4U : 12U};  // angles, after a shape
        return same ? Skip{Data::None} : Skip{Data::Fixed, 8};
    }
    if (opcode < 0x0090) return (opcode & 0x0F) >= 0x08 ? Skip{Data::None} : Skip{Data::Region};
    if (opcode < 0x00A0) return {Data::LengthWord};
    if (opcode == kShortComment) return {Data::Fixed, 2};
    if (opcode == kLongComment) return {Data::LongComment};
    if (opcode < 0x00B0) return {Data::LengthWord};
    if (opcode < 0x00D0) return {Data::None};
    if (opcode < 0x0100) return {Data::LengthLong};
    if (opcode < 0x8000) return {Data::Fixed, (opcode >> 8U) * 2U};
    if (opcode < 0x8100) return {Data::None};
    return {Data::LengthLong};
}

// False for an opcode whose length cannot be told.
bool SkipOpcode(ByteReader& reader, uint16_t opcode) {
    const Skip skip = SkipOf(opcode);
    switch (skip.data) {
        case Data::None: return true;
        case Data::Fixed: reader.Skip(skip.bytes); return true;
        case Data::Region: {
            const uint16_t size = reader.U16Be();
            if (size < sizeof(uint16_t)) return false;
            reader.Skip(size - sizeof(uint16_t));
            return true;
        }
        case Data::LengthWord: reader.Skip(reader.U16Be()); return true;
        case Data::LengthLong: reader.Skip(reader.U32Be()); return true;
        case Data::Text:
            reader.Skip(skip.bytes);
            reader.Skip(reader.U8());
            return true;
        case Data::LongComment:
            reader.Skip(sizeof(uint16_t));
            reader.Skip(reader.U16Be());
            return true;
        case Data::Unknown: break;
    }
    return false;
}

constexpr uint16_t kPixMapFlag = 0x8000;
constexpr uint16_t kRowBytesMask = 0x3FFF;
constexpr uint16_t kDeviceColoursFlag = 0x8000;
constexpr uint16_t kRowsPackedFrom = 8;
constexpr uint16_t kLongestByteCountedRow = 250;
constexpr uint32_t kMaxPaletteEntries = 256;
// Component size, plane bytes, colour table handle and a reserved word.
constexpr size_t kPixMapTail = 14;
constexpr uint32_t kLongestRun = 128;

enum class PackType : uint16_t {
    Default = 0,
    None = 1,
    PadByteRemoved = 2,
    Words = 3,      // PackBits over 16-bit units
    Components = 4  // each row split into one run of bytes per component, then PackBits
};

using Rgb = std::array<uint8_t, Bitmap::kBytesPerPixel>;

struct PixMap {
    uint32_t rowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    PackType packType = PackType::Default;
    uint32_t pixelSize = 1;
    uint32_t components = 1;
    std::vector<Rgb> palette;  // for indexes; black past its end
};

std::vector<Rgb> ReadColourTable(ByteReader& reader) {
    reader.Skip(sizeof(uint32_t));  // seed
    const bool device = (reader.U16Be() & kDeviceColoursFlag) != 0;
    const uint32_t count = reader.U16Be() + 1U;
    std::vector<Rgb> palette(kMaxPaletteEntries);
    for (uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const uint16_t value = reader.U16Be();
        Rgb colour;
        for (uint8_t& channel : colour) channel = static_cast<uint8_t>(reader.U16Be() >> 8U);
        const uint32_t index = device ? i : value;
        if (index < palette.size()) palette[index] = colour;
    }
    return palette;
}

// Reads the bitmap's description, up to its pixel data.
std::optional<PixMap> ReadPixMap(ByteReader& reader, uint16_t opcode) {
    const bool direct = opcode == kDirectBitsRect || opcode == kDirectBitsRgn;
    if (direct) reader.Skip(sizeof(uint32_t));  // the base address, always 0xFF
    const uint16_t rowBytes = reader.U16Be();
    const int32_t top = reader.I16Be();
    const int32_t left = reader.I16Be();
    const int32_t bottom = reader.I16Be();
    const int32_t right = reader.I16Be();

    PixMap map;
    map.rowBytes = rowBytes & kRowBytesMask;
    map.width = right - left;
    map.height = bottom - top;
    if ((rowBytes & kPixMapFlag) != 0) {
        reader.Skip(sizeof(uint16_t));  // version
        map.packType = static_cast<PackType>(reader.U16Be());
        reader.Skip(3 * sizeof(uint32_t));  // pack size and resolution
        reader.Skip(sizeof(uint16_t));      // pixel type
        map.pixelSize = reader.U16Be();
        map.components = reader.U16Be();
        reader.Skip(kPixMapTail);
        if (!direct) map.palette = ReadColourTable(reader);
    } else if (direct) {
        return std::nullopt;
    } else {
        map.palette = {{255, 255, 255}, {0, 0, 0}};
    }
    reader.Skip(2 * 4 * sizeof(uint16_t) + sizeof(uint16_t));  // source and target, transfer mode
    if (opcode == kBitsRgn || opcode == kPackBitsRgn || opcode == kDirectBitsRgn) {
        if (!SkipOpcode(reader, kClip)) return std::nullopt;  // a region, as a clip holds
    }
    if (reader.Failed() || !IsAllowedSize(map.width, map.height)) return std::nullopt;

    const bool packed = opcode != kBitsRect && opcode != kBitsRgn;
    if (!packed || map.rowBytes < kRowsPackedFrom) {
        map.packType = PackType::None;
    } else if (map.packType == PackType::Default && map.pixelSize == 16) {
        map.packType = PackType::Words;
    } else if (map.packType == PackType::Default && map.pixelSize == 32) {
        map.packType = PackType::Components;
    }
    return map;
}

// Bytes of one row after unpacking, before they become pixels.
uint64_t UnpackedRowSize(const PixMap& map) {
    const auto width = static_cast<uint64_t>(map.width);
    if (map.packType == PackType::Components) return width * map.components;
    if (map.packType == PackType::PadByteRemoved) return width * 3;
    return (width * map.pixelSize + 7) / 8;
}

bool IsRaw(const PixMap& map) {
    return map.packType == PackType::None || map.packType == PackType::PadByteRemoved;
}

// The fewest bytes that a row can take in the file.
uint64_t ShortestRow(const PixMap& map, uint64_t unpacked) {
    if (map.packType == PackType::None) return map.rowBytes;
    if (map.packType == PackType::PadByteRemoved) return unpacked;
    const uint64_t runBytes = kLongestRun * (map.packType == PackType::Words ? 2 : 1);
    const uint64_t countSize = map.rowBytes > kLongestByteCountedRow ? 2 : 1;
    return countSize + 2 * ((unpacked + runBytes - 1) / runBytes);
}

// Unpacks PackBits runs of `unit`-byte items into `row`, which must come out whole.
bool UnpackBits(Bytes packed, uint32_t unit, std::span<uint8_t> row) {
    ByteReader reader(packed);
    size_t at = 0;
    while (!reader.AtEnd()) {
        const int8_t header = reader.I8();
        if (header == INT8_MIN) continue;
        const bool repeat = header < 0;
        const uint32_t count = repeat ? 1U - header : header + 1U;
        const Bytes literal = reader.Take(repeat ? unit : uint64_t{count} * unit);
        if (reader.Failed()) return false;
        for (uint32_t i = 0; i < count; ++i) {
            for (uint32_t b = 0; b < unit; ++b) {
                if (at < row.size()) row[at] = literal[repeat ? b : i * unit + b];
                ++at;
            }
        }
    }
    return at >= row.size();
}

bool ReadRow(ByteReader& reader, const PixMap& map, std::span<uint8_t> row) {
    if (IsRaw(map)) {
        const Bytes bytes =
            reader.Take(map.packType == PackType::PadByteRemoved ? row.size() : map.rowBytes);
        if (reader.Failed()) return false;
        std::copy_n(bytes.begin(), std::min(bytes.size(), row.size()), row.begin());
        return true;
    }
    const uint32_t count = map.rowBytes > kLongestByteCountedRow ? reader.U16Be() : reader.U8();
    const Bytes bytes = reader.Take(count);
    const uint32_t unit = map.packType == PackType::Words ? 2 : 1;
    return !reader.Failed() && UnpackBits(bytes, unit, row);
}

uint8_t FiveBitsToEight(uint32_t value) {
    return static_cast<uint8_t>((value * 255 + 15) / 31);
}

void PutRow(const PixMap& map, std::span<const uint8_t> row, uint8_t* pixel) {
    const auto width = static_cast<size_t>(map.width);
    for (size_t x = 0; x < width; ++x, pixel += Bitmap::kBytesPerPixel) {
        Rgb colour{};
        switch (map.pixelSize) {
            case 16: {
                const uint32_t value = row[2 * x] << 8U | row[2 * x + 1];
                colour = {FiveBitsToEight(value >> 10U & 0x1F), FiveBitsToEight(value >> 5U & 0x1F),
                          FiveBitsToEight(value & 0x1F)};
                break;
            }
            case 32:
                if (map.packType == PackType::Components) {
                    // Planes of alpha (when there are four), red, green and blue.
                    const size_t red = (map.components == 4 ? width : 0) + x;
                    colour = {row[red], row[red + width], row[red + 2 * width]};
                } else if (map.packType == PackType::PadByteRemoved) {
                    colour = {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
                } else {
                    colour = {row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
                }
                break;
            default: {
                const uint64_t bit = x * map.pixelSize;
                const uint32_t shift = 8 - map.pixelSize - bit % 8;
                const uint32_t index = row[bit / 8] >> shift & ((1U << map.pixelSize) - 1);
                if (index < map.palette.size()) colour = map.palette[index];
            }
        }
        std::copy(colour.begin(), colour.end(), pixel);
    }
}

bool IsDecodedFormat(const PixMap& map, bool direct) {
    if (direct) {
        if (map.pixelSize == 16)
            return map.packType == PackType::None || map.packType == PackType::Words;
        return map.pixelSize == 32 && map.components >= 3 && map.components <= 4;
    }
    if (map.packType != PackType::None && map.packType != PackType::Default) return false;
    return map.pixelSize == 1 || map.pixelSize == 2 || map.pixelSize == 4 || map.pixelSize == 8;
}

std::optional<Bitmap> DecodeBitmapOpcode(ByteReader& reader, uint16_t opcode) {
    const std::optional<PixMap> map = ReadPixMap(reader, opcode);
    const bool direct = opcode == kDirectBitsRect || opcode == kDirectBitsRgn;
    if (!map || !IsDecodedFormat(*map, direct)) return std::nullopt;
    const uint64_t rowSize = UnpackedRowSize(*map);
    if (map->packType == PackType::None && map->rowBytes < rowSize) return std::nullopt;
    // A file too short for the rows it claims is refused before anything is allocated.
    if (reader.Remaining() / ShortestRow(*map, rowSize) < static_cast<uint64_t>(map->height)) {
        return std::nullopt;
    }
    std::vector<uint8_t> row(rowSize);

    std::optional<Bitmap> bitmap = Bitmap::Create({map->width, map->height});
    if (!bitmap) return std::nullopt;
    for (int32_t y = 0; y < map->height; ++y) {
        if (!ReadRow(reader, *map, row)) return std::nullopt;
        PutRow(*map, row, bitmap->Row(y));
    }
    return bitmap;
}

std::optional<size_t> PictureStart(Bytes file) {
    for (const size_t start : {size_t{0}, kFileHeaderSize}) {
        const Bytes version = ByteReader(file, start + kVersionOffset).Take(kVersion2.size());
        if (std::ranges::equal(version, kVersion2)) return start;
    }
    return std::nullopt;
}

}  // namespace

bool SniffPict(Bytes file) {
    return PictureStart(file).has_value();
}

std::optional<Picture> DecodePict(Bytes file, Size /*fitBox*/) {
    const std::optional<size_t> start = PictureStart(file);
    if (!start) return std::nullopt;
    ByteReader reader(file, *start + kVersionOffset + kVersion2.size());
    for (;;) {
        // Each opcode of version 2 starts on a word; the picture starts on one too.
        reader.AlignToWord();
        const uint16_t opcode = reader.U16Be();
        if (reader.Failed() || opcode == kEndOfPicture) return std::nullopt;
        switch (opcode) {
            case kBitsRect:
            case kBitsRgn:
            case kPackBitsRect:
            case kPackBitsRgn:
            case kDirectBitsRect:
            case kDirectBitsRgn:
                return WholePicture(DecodeBitmapOpcode(reader, opcode), FileFormat::Pict);
            default:
                if (!SkipOpcode(reader, opcode)) return std::nullopt;
        }
    }
}

}  // namespace imaging::detail
