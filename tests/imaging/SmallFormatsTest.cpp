#include <gtest/gtest.h>

#include <string>

#include "imaging/Picture.h"
#include "imaging/PictureBytes.h"
#include "platform/Metafile.h"
#include "support/Faults.h"

namespace {

using imaging::Bitmap;
using imaging::DecodePicture;
using imaging::FileFormat;
using imaging::Picture;
using test::ByteWriter;
using test::Pixels;
using test::Rgb;

constexpr Rgb R = test::kRed, G = test::kGreen, B = test::kBlue, W = test::kWhite, K = test::kBlack;

std::vector<uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Join(std::string_view text, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> joined = BytesOf(text);
    joined.insert(joined.end(), bytes);
    return joined;
}

struct Decoded {
    std::vector<uint8_t> file;
    FileFormat format;
    Pixels expected;
};

void ExpectDecoded(const Decoded& decoded) {
    const std::optional<Picture> picture = DecodePicture(decoded.file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format, decoded.format);
    EXPECT_EQ(test::PixelsOf(picture->bitmap), decoded.expected);
    EXPECT_EQ(picture->fullSize, picture->bitmap.GetSize());
}

bool Decodes(std::span<const uint8_t> file) {
    return DecodePicture(file).has_value();
}

std::optional<Bitmap> BitmapOf(std::span<const uint8_t> file) {
    std::optional<Picture> picture = DecodePicture(file);
    if (!picture) return std::nullopt;
    return std::move(picture->bitmap);
}

// Refused, and before a pixel is allocated.
void ExpectRefusedCheaply(const std::vector<uint8_t>& file, const std::string& name) {
    const uint32_t allocations =
        support::CountAllocations([&] { EXPECT_FALSE(DecodePicture(file)) << name; });
    EXPECT_EQ(allocations, 0U) << name;
}

// --- portable grey and colour maps

TEST(Netpbm, ReadsPlainAndRawMapsWithCommentsAndAnyDepth) {
    constexpr Rgb kHalf{128, 128, 128};
    const Decoded cases[] = {
        {BytesOf("P2\n# a comment\n3 1 # another\n4\n0 2 4"), FileFormat::Pgm, {{K, kHalf, W}}},
        {Join("P5 3 1 255\n", {0, 128, 255}), FileFormat::Pgm, {{K, kHalf, W}}},
        {Join("P5\t3 1\r65535\n", {0, 0, 0x80, 0, 0xFF, 0xFF}), FileFormat::Pgm, {{K, kHalf, W}}},
        {BytesOf("P3\n2 1\n255\n255 0 0  0 0 255\n"), FileFormat::Ppm, {{R, B}}},
        {Join("P6 1 2 1\n", {1, 0, 0, 0, 1, 0}), FileFormat::Ppm, {{R}, {G}}},
        {Join("P6 1 1 1000\n", {0x03, 0xE8, 0, 0, 0x01, 0xF4}), FileFormat::Ppm, {{{255, 0, 128}}}},
    };
    for (const Decoded& decoded : cases) ExpectDecoded(decoded);
}

TEST(Netpbm, RefusesDamagedMaps) {
    const std::vector<uint8_t> refused[] = {
        BytesOf("P2 2 1 4\n0 5"),    // a sample above the largest
        Join("P5 2 1 4\n", {0, 5}),  //
        BytesOf("P2 1 1 0\n0"),      // a largest sample of 0
        BytesOf("P2 1 1 65536\n0"),  // or past 16 bits
        BytesOf("P2 1 x 4\n0"),      // a missing size
        Join("P5 1 1 255", {7}),     // no blank after the header
        BytesOf("P2 1 2 4\n0 x"),    // something else than a sample
    };
    for (const std::vector<uint8_t>& file : refused) {
        EXPECT_FALSE(DecodePicture(file)) << std::string(file.begin(), file.end());
    }
    ExpectRefusedCheaply(BytesOf("P5 100000 100000 255\n"), "above the largest picture");
    ExpectRefusedCheaply(BytesOf("P6 10000 10000 255\n\x01\x02"), "raw samples missing");
    ExpectRefusedCheaply(BytesOf("P3 10000 10000 255\n1 2 3"), "plain samples missing");

    test::ExpectEveryCutRefused(BytesOf("P2\n# a comment\n3 1\n4\n0 2 4"), Decodes);
    test::ExpectEveryCutRefused(Join("P6 1 1 65535\n", {1, 2, 3, 4, 5, 6}), Decodes);
}

// --- Paintbrush

struct PcxShape {
    uint8_t bits;
    uint8_t planes;
    // The index or the sample of (x, y) in `plane`.
    uint32_t (*sample)(int32_t x, int32_t y, uint32_t plane);
    std::vector<Rgb> headerPalette;
    std::vector<Rgb> trailingPalette;
};

constexpr int32_t kPcxWidth = 5;
constexpr int32_t kPcxHeight = 2;

// Runs over the whole of the scan lines, so that some go on from one line into the next.
void WriteRuns(ByteWriter& out, const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        size_t count = 1;
        while (at + count < bytes.size() && bytes[at + count] == bytes[at] && count < 63) ++count;
        if (count > 1 || bytes[at] >= 0xC0) out.U8(0xC0 | count);
        out.U8(bytes[at]);
        at += count;
    }
}

std::vector<uint8_t> EncodePcx(const PcxShape& shape) {
    const uint32_t bytesPerLine = ((kPcxWidth * shape.bits + 7) / 8 + 1) / 2 * 2;
    ByteWriter out;
    out.U8(0x0A).U8(5).U8(1).U8(shape.bits);
    out.U16Le(10).U16Le(20).U16Le(10 + kPcxWidth - 1).U16Le(20 + kPcxHeight - 1);
    out.U16Le(72).U16Le(72);
    for (size_t i = 0; i < 16; ++i) {
        const Rgb colour = i < shape.headerPalette.size() ? shape.headerPalette[i] : Rgb{};
        out.U8(colour[0]).U8(colour[1]).U8(colour[2]);
    }
    out.U8(0).U8(shape.planes).U16Le(bytesPerLine).U16Le(1).PadTo(128);

    std::vector<uint8_t> lines;
    for (int32_t y = 0; y < kPcxHeight; ++y) {
        for (uint32_t plane = 0; plane < shape.planes; ++plane) {
            std::vector<uint8_t> line(bytesPerLine);
            for (int32_t x = 0; x < kPcxWidth; ++x) {
                const uint32_t bit = x * shape.bits;
                line[bit / 8] |= shape.sample(x, y, plane) << (8 - shape.bits - bit % 8);
            }
            lines.insert(lines.end(), line.begin(), line.end());
        }
    }
    WriteRuns(out, lines);
    if (!shape.trailingPalette.empty()) {
        out.U8(0x0C);
        for (size_t i = 0; i < 256; ++i) {
            const Rgb colour = i < shape.trailingPalette.size() ? shape.trailingPalette[i] : Rgb{};
            out.U8(colour[0]).U8(colour[1]).U8(colour[2]);
        }
    }
    return out.Bytes();
}

// The index of pixel (x, y) of the test pictures, split into planes of `bits` each.
template <uint32_t kColours, uint32_t kBits>
uint32_t IndexPlane(int32_t x, int32_t y, uint32_t plane) {
    return ((x + 3 * y) % kColours) >> (plane * kBits) & ((1U << kBits) - 1);
}

Pixels IndexedPicture(const std::vector<Rgb>& palette, uint32_t colours) {
    Pixels rows(kPcxHeight);
    for (int32_t y = 0; y < kPcxHeight; ++y) {
        for (int32_t x = 0; x < kPcxWidth; ++x) rows[y].push_back(palette[(x + 3 * y) % colours]);
    }
    return rows;
}

const std::vector<Rgb> kPalette{R,
                                G,
                                B,
                                W,
                                {1, 2, 3},
                                {4, 5, 6},
                                {7, 8, 9},
                                {10, 11, 12},
                                {13, 14, 15},
                                {16, 17, 18},
                                {19, 20, 21},
                                {22, 23, 24},
                                {25, 26, 27},
                                {28, 29, 30},
                                {31, 32, 33},
                                {34, 35, 36}};

// Red, green and blue planes of a picture whose pixels are all {x * 50, y * 100, 30}, and a
// fourth plane of alpha: 0 in the first column, else opaque.
uint32_t DirectPlane(int32_t x, int32_t y, uint32_t plane) {
    const uint32_t samples[] = {uint32_t(x * 50), uint32_t(y * 100), 30, x == 0 ? 0U : 255U};
    return samples[plane];
}

Pixels DirectPicture(bool alpha) {
    Pixels rows(kPcxHeight);
    for (int32_t y = 0; y < kPcxHeight; ++y) {
        for (int32_t x = 0; x < kPcxWidth; ++x) {
            rows[y].push_back(alpha && x == 0 ? W : Rgb{uint8_t(x * 50), uint8_t(y * 100), 30});
        }
    }
    return rows;
}

TEST(Pcx, ReadsEachDepthAndPlaneCount) {
    const Decoded cases[] = {
        {EncodePcx({1, 1, IndexPlane<2, 1>, {R, G}, {}}), FileFormat::Pcx,
         IndexedPicture({K, W}, 2)},
        {EncodePcx({1, 2, IndexPlane<4, 1>, kPalette, {}}), FileFormat::Pcx,
         IndexedPicture(kPalette, 4)},
        {EncodePcx({1, 4, IndexPlane<16, 1>, kPalette, {}}), FileFormat::Pcx,
         IndexedPicture(kPalette, 16)},
        {EncodePcx({2, 1, IndexPlane<4, 2>, kPalette, {}}), FileFormat::Pcx,
         IndexedPicture(kPalette, 4)},
        {EncodePcx({2, 2, IndexPlane<16, 2>, kPalette, {}}), FileFormat::Pcx,
         IndexedPicture(kPalette, 16)},
        {EncodePcx({4, 1, IndexPlane<16, 4>, kPalette, {}}), FileFormat::Pcx,
         IndexedPicture(kPalette, 16)},
        {EncodePcx({8, 1, IndexPlane<16, 8>, {}, kPalette}), FileFormat::Pcx,
         IndexedPicture(kPalette, 16)},
        {EncodePcx({8, 3, DirectPlane, {}, {}}), FileFormat::Pcx, DirectPicture(false)},
        {EncodePcx({8, 4, DirectPlane, {}, {}}), FileFormat::Pcx, DirectPicture(true)},
    };
    for (const Decoded& decoded : cases) ExpectDecoded(decoded);
}

TEST(Pcx, RefusesDamagedFiles) {
    std::vector<uint8_t> noPalette = EncodePcx({8, 1, IndexPlane<16, 8>, {}, {}});
    std::vector<uint8_t> huge = EncodePcx({8, 3, DirectPlane, {}, {}});
    huge[8] = huge[9] = huge[10] = huge[11] = 0xFF;  // 65526 x 65516
    std::vector<uint8_t> shortLines = EncodePcx({8, 3, DirectPlane, {}, {}});
    shortLines[66] = 2;  // bytes per line, fewer than the width needs
    std::vector<uint8_t> backwards = EncodePcx({8, 3, DirectPlane, {}, {}});
    backwards[8] = 0;  // the right edge left of the left one
    std::vector<uint8_t> twoPlanesOf8 = EncodePcx({8, 3, DirectPlane, {}, {}});
    twoPlanesOf8[65] = 2;
    std::vector<uint8_t> noPlane = EncodePcx({1, 4, IndexPlane<16, 1>, kPalette, {}});
    noPlane[65] = 0;  // lines of no byte, which no run is needed for
    ExpectRefusedCheaply(noPalette, "no palette");
    ExpectRefusedCheaply(huge, "huge");
    ExpectRefusedCheaply(shortLines, "short lines");
    ExpectRefusedCheaply(backwards, "backwards");
    ExpectRefusedCheaply(twoPlanesOf8, "two planes of 8 bits");
    ExpectRefusedCheaply(noPlane, "no plane");

    test::ExpectEveryCutRefused(EncodePcx({8, 1, IndexPlane<16, 8>, {}, kPalette}), Decodes);
    test::ExpectEveryCutRefused(EncodePcx({8, 4, DirectPlane, {}, {}}), Decodes);
    test::DecodeWithRandomFlips(EncodePcx({1, 4, IndexPlane<16, 1>, kPalette, {}}), BitmapOf);
}

// --- Targa and Photoshop

// A Targa file of 2 x 2: red and green on the bottom row, blue and a black that is wholly
// transparent when there is alpha.
std::vector<uint8_t> Targa(uint8_t imageType, uint8_t depth) {
    const bool mapped = (imageType & 7) == 1;
    ByteWriter out;
    out.U8(3).U8(mapped ? 1 : 0).U8(imageType);
    out.U16Le(0).U16Le(mapped ? 4 : 0).U8(mapped ? 24 : 0);
    out.U16Le(0).U16Le(0).U16Le(2).U16Le(2).U8(depth).U8(depth == 32 ? 8 : 0);
    out.Text("id!");
    if (mapped) out.Raw({0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0});
    const std::vector<std::vector<uint8_t>> pixels =
        mapped ? std::vector<std::vector<uint8_t>>{{0}, {1}, {2}, {3}}
               : std::vector<std::vector<uint8_t>>{
                     {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {0, 0, 0, 0}};
    const size_t size = mapped ? 1 : depth / 8;
    if ((imageType & 8) != 0) {
        // One raw packet of the first three, then a run of one.
        out.U8(2);
        for (int i = 0; i < 3; ++i) out.Raw(std::span(pixels[i]).first(size));
        out.U8(0x80);
        out.Raw(std::span(pixels[3]).first(size));
    } else {
        for (const std::vector<uint8_t>& pixel : pixels) out.Raw(std::span(pixel).first(size));
    }
    return out.Bytes();
}

// A Photoshop file of 2 x 1 in RGB, red and blue, its channels raw or run-length coded.
std::vector<uint8_t> Photoshop(bool runs) {
    ByteWriter out;
    out.Text("8BPS").U16Be(1).Zeros(6).U16Be(3).U32Be(1).U32Be(2).U16Be(8).U16Be(3);
    out.U32Be(0).U32Be(4).Text("abcd").U32Be(0);
    out.U16Be(runs ? 1 : 0);
    const uint8_t channels[3][2] = {{255, 0}, {0, 0}, {0, 255}};
    if (!runs) {
        for (const auto& channel : channels) out.U8(channel[0]).U8(channel[1]);
        return out.Bytes();
    }
    out.U16Be(3).U16Be(2).U16Be(3);
    out.Raw({1, 255, 0}).Raw({0xFF, 0}).Raw({1, 0, 255});
    return out.Bytes();
}

TEST(TargaAndPhotoshop, ReadThroughTheImageLibrary) {
    const Decoded cases[] = {
        {Targa(2, 24), FileFormat::Targa, {{B, K}, {R, G}}},
        {Targa(2, 32), FileFormat::Targa, {{B, W}, {R, G}}},
        {Targa(10, 24), FileFormat::Targa, {{B, K}, {R, G}}},
        {Targa(10, 32), FileFormat::Targa, {{B, W}, {R, G}}},
        {Targa(1, 8), FileFormat::Targa, {{B, K}, {R, G}}},
        {Targa(9, 8), FileFormat::Targa, {{B, K}, {R, G}}},
        {Photoshop(false), FileFormat::Photoshop, {{R, B}}},
        {Photoshop(true), FileFormat::Photoshop, {{R, B}}},
    };
    for (const Decoded& decoded : cases) ExpectDecoded(decoded);
}

TEST(TargaAndPhotoshop, RefuseWhatIsCutOrTooLarge) {
    for (const std::vector<uint8_t>& file :
         {Targa(2, 24), Targa(10, 32), Targa(9, 8), Photoshop(false), Photoshop(true)}) {
        test::ExpectEveryCutRefused(file, Decodes);
    }
    std::vector<uint8_t> hugeTarga = Targa(2, 24);
    hugeTarga[12] = hugeTarga[13] = hugeTarga[14] = hugeTarga[15] = 0xFF;
    std::vector<uint8_t> hugePhotoshop = Photoshop(false);
    hugePhotoshop[14] = hugePhotoshop[18] = 0x7F;
    ExpectRefusedCheaply(hugeTarga, "Targa of 65535 x 65535");
    std::vector<uint8_t> wider = Photoshop(true);
    wider[19] = 0x10;  // rows that unpack to 2 bytes, in a picture 1048578 wide
    ExpectRefusedCheaply(wider, "Photoshop rows shorter than the picture");
    // Without a channel there is no pixel, however large the picture claims to be.
    std::vector<uint8_t> noChannel = Photoshop(false);
    noChannel[13] = 0;
    ExpectRefusedCheaply(noChannel, "Photoshop without a channel");
    ExpectRefusedCheaply(hugePhotoshop, "Photoshop above the largest");

    // A Targa header must look like one: it has no signature.
    std::vector<uint8_t> notTarga = Targa(2, 24);
    for (const auto& [at, value] : {std::pair{1, 2}, {2, 4}, {16, 12}, {12, 0}}) {
        std::vector<uint8_t> changed = notTarga;
        changed[at] = value;
        changed[at + 1] = at >= 12 ? 0 : changed[at + 1];
        EXPECT_FALSE(DecodePicture(changed)) << at;
    }
    test::DecodeWithRandomFlips(Targa(10, 32), BitmapOf);
    test::DecodeWithRandomFlips(Photoshop(true), BitmapOf);
}

// --- Macintosh pictures

// PackBits with runs of two or more and literals between, as the format's writers make it.
std::vector<uint8_t> PackBits(const std::vector<uint8_t>& row, size_t unit = 1) {
    ByteWriter out;
    const size_t count = row.size() / unit;
    const auto same = [&](size_t a, size_t b) {
        return std::equal(row.begin() + a * unit, row.begin() + (a + 1) * unit,
                          row.begin() + b * unit);
    };
    for (size_t at = 0; at < count;) {
        size_t run = 1;
        while (at + run < count && same(at, at + run) && run < 128) ++run;
        if (run >= 2) {
            out.U8(257 - run).Raw(std::span(row).subspan(at * unit, unit));
        } else {
            size_t literal = 1;
            while (at + literal < count && literal < 128 &&
                   !(at + literal + 1 < count && same(at + literal, at + literal + 1))) {
                ++literal;
            }
            out.U8(literal - 1).Raw(std::span(row).subspan(at * unit, literal * unit));
            run = literal;
        }
        at += run;
    }
    return out.Bytes();
}

enum class PictHeader { None, FileSystem };

std::vector<uint8_t> EndsPicture(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 1; i < size; i += 2) bytes[i] = 0xFF;
    return bytes;
}

struct PictFile {
    std::vector<uint8_t> bytes;
    size_t bitmapEnd;
};

struct Pict {
    ByteWriter out;

    explicit Pict(int16_t width, int16_t height, PictHeader header = PictHeader::None) {
        if (header == PictHeader::FileSystem) out.Zeros(512);
        out.U16Be(0).U16Be(0).U16Be(0).U16Be(height).U16Be(width);
        out.U16Be(0x0011).U16Be(0x02FF).U16Be(0x0C00).U32Be(0xFFFE0000).Zeros(20);
        // Opcodes that are skipped: a default highlight, a clip region, comments, a text font.
        out.U16Be(0x001E).U16Be(0x0001).U16Be(10).U16Be(0).U16Be(0).U16Be(height).U16Be(width);
        out.U16Be(0x00A1).U16Be(100).U16Be(3).Text("abc").U8(0);
        out.U16Be(0x00A0).U16Be(7).U16Be(0x0003).U16Be(21);
        out.U16Be(0x0C01).Zeros(24);  // reserved, with a length in its number
        // An arc, another on its shape and a polygon; their data would end the picture if it
        // were read as opcodes.
        out.U16Be(0x0060).Raw(EndsPicture(12)).U16Be(0x0068).Raw(EndsPicture(4));
        out.U16Be(0x0070).U16Be(14).Raw(EndsPicture(12));
    }

    void Rects(int16_t width, int16_t height) {
        for (int i = 0; i < 2; ++i) out.U16Be(0).U16Be(0).U16Be(height).U16Be(width);
        out.U16Be(0);  // transfer mode
    }

    void PixMap(uint16_t rowBytes, int16_t width, int16_t height, uint16_t packType,
                uint16_t pixelSize, uint16_t components) {
        out.U16Be(rowBytes | 0x8000).U16Be(0).U16Be(0).U16Be(height).U16Be(width);
        out.U16Be(0).U16Be(packType).U32Be(0).U32Be(0x480000).U32Be(0x480000);
        out.U16Be(pixelSize > 8 ? 16 : 0).U16Be(pixelSize).U16Be(components);
        out.U16Be(pixelSize > 8 ? 8 : pixelSize).U32Be(0).U32Be(0).U32Be(0);
    }

    // The picture, and where its bitmap ends.
    PictFile End() {
        const size_t bitmapEnd = out.Size();
        if (out.Size() % 2 != 0) out.U8(0);
        out.U16Be(0x00FF);
        return {out.Bytes(), bitmapEnd};
    }
};

// The opcodes before the bitmap.
const size_t kPictPrefix = Pict(1, 1).out.Size();

// Each row's PackBits, after its byte count.
void PackedRows(Pict& pict, uint16_t rowBytes, const std::vector<std::vector<uint8_t>>& rows,
                size_t unit = 1) {
    for (const std::vector<uint8_t>& row : rows) {
        const std::vector<uint8_t> packed = PackBits(row, unit);
        if (rowBytes > 250) {
            pict.out.U16Be(packed.size());
        } else {
            pict.out.U8(packed.size());
        }
        pict.out.Raw(packed);
    }
}

using Rows = std::vector<std::vector<uint8_t>>;

const Rows kIndexedRows{{0, 0, 0, 7, 2, 0, 7, 7, 7, 0}, {2, 2, 2, 2, 2, 2, 2, 2, 9, 0}};

// 9 x 2 of 8 bits unless other rows are given: rows of 8 or more bytes are packed.
PictFile IndexedPict(PictHeader header, uint16_t opcode = 0x0098, int16_t width = 9,
                     const Rows& rows = kIndexedRows) {
    const auto height = static_cast<int16_t>(rows.size());
    const auto rowBytes = static_cast<uint16_t>((width + 1) / 2 * 2);
    Pict pict(width, height, header);
    pict.out.U16Be(opcode);
    pict.PixMap(rowBytes, width, height, 0, 8, 1);
    pict.out.U32Be(0).U16Be(0).U16Be(2);  // three colours, by value
    pict.out.U16Be(0).U16Be(0xFFFF).U16Be(0).U16Be(0);
    pict.out.U16Be(7).U16Be(0).U16Be(0xFFFF).U16Be(0);
    pict.out.U16Be(2).U16Be(0).U16Be(0).U16Be(0xFFFF);
    pict.Rects(width, height);
    if (opcode == 0x0099) pict.out.U16Be(10).U16Be(0).U16Be(0).U16Be(height).U16Be(width);
    PackedRows(pict, rowBytes, rows);
    return pict.End();
}

const Pixels kIndexedPict{{R, R, R, G, B, R, G, G, G}, {B, B, B, B, B, B, B, B, K}};

PictFile MonochromePict() {
    Pict pict(10, 2);
    pict.out.U16Be(0x0090).U16Be(2).U16Be(0).U16Be(0).U16Be(2).U16Be(10);
    pict.Rects(10, 2);
    pict.out.Raw({0b1010'0000, 0b0100'0000, 0b0000'0000, 0b1111'1111});
    return pict.End();
}

// 3 x 2 of 32 bits, rows split into components; with four, alpha comes first and is left aside.
PictFile DirectPict(uint16_t components) {
    Pict pict(3, 2);
    pict.out.U16Be(0x009A).U32Be(0xFF);
    pict.PixMap(12, 3, 2, 4, 32, components);
    pict.Rects(3, 2);
    std::vector<std::vector<uint8_t>> rows{{255, 0, 10, 0, 255, 20, 0, 0, 30},
                                           {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    if (components == 4) {
        for (auto& row : rows) row.insert(row.begin(), {0, 0, 0});
    }
    PackedRows(pict, 12, rows);
    return pict.End();
}

const Pixels kDirectPict{{{255, 0, 0}, {0, 255, 0}, {10, 20, 30}},
                         {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}}};

// 4 x 1 of 16 bits, packed by words.
PictFile ThousandsPict() {
    Pict pict(4, 1);
    pict.out.U16Be(0x009B).U32Be(0xFF);
    pict.PixMap(8, 4, 1, 3, 16, 3);
    pict.Rects(4, 1);
    pict.out.U16Be(10).U16Be(0).U16Be(0).U16Be(1).U16Be(4);  // the region
    PackedRows(pict, 8, {{0x7C, 0x00, 0x7C, 0x00, 0x03, 0xE0, 0x40, 0x1F}}, 2);
    return pict.End();
}

// 1 x 1 of 32 bits: rows below 8 bytes are never packed, and keep their pad byte.
PictFile NarrowDirectPict() {
    Pict pict(1, 1);
    pict.out.U16Be(0x009A).U32Be(0xFF);
    pict.PixMap(4, 1, 1, 4, 32, 3);
    pict.Rects(1, 1);
    pict.out.Raw({0, 40, 50, 60});
    return pict.End();
}

TEST(Pict, DecodesTheFirstBitmapOfEachKind) {
    const Decoded cases[] = {
        {IndexedPict(PictHeader::None).bytes, FileFormat::Pict, kIndexedPict},
        {IndexedPict(PictHeader::FileSystem).bytes, FileFormat::Pict, kIndexedPict},
        {IndexedPict(PictHeader::None, 0x0099).bytes, FileFormat::Pict, kIndexedPict},
        {MonochromePict().bytes,
         FileFormat::Pict,
         {{K, W, K, W, W, W, W, W, W, K}, {W, W, W, W, W, W, W, W, K, K}}},
        {DirectPict(3).bytes, FileFormat::Pict, kDirectPict},
        {DirectPict(4).bytes, FileFormat::Pict, kDirectPict},
        {ThousandsPict().bytes, FileFormat::Pict, {{R, R, G, {132, 0, 255}}}},
        {NarrowDirectPict().bytes, FileFormat::Pict, {{{40, 50, 60}}}},
        // Rows longer than 250 bytes count their packed bytes in a word.
        {IndexedPict(PictHeader::None, 0x0098, 300, {Rows::value_type(300, 7)}).bytes,
         FileFormat::Pict,
         {Pixels::value_type(300, G)}},
    };
    for (const Decoded& decoded : cases) ExpectDecoded(decoded);
}

TEST(Pict, RefusesPicturesWithoutAWholeBitmap) {
    Pict drawing(10, 10);
    drawing.out.U16Be(0x0030).U16Be(0).U16Be(0).U16Be(5).U16Be(5);  // a frame, and no bitmap
    Pict pattern(10, 10);
    pattern.out.U16Be(0x0012).U16Be(2).Zeros(14);  // a pixel pattern, of no length that we know
    const std::vector<uint8_t> bitmap = IndexedPict(PictHeader::None).bytes;
    pattern.out.Raw(std::span(bitmap).subspan(kPictPrefix));
    EXPECT_FALSE(DecodePicture(drawing.End().bytes));
    EXPECT_FALSE(DecodePicture(pattern.End().bytes));
    // A row that unpacks to fewer bytes than the bitmap is wide.
    EXPECT_FALSE(DecodePicture(IndexedPict(PictHeader::None, 0x0098, 9, {{0, 7, 2}}).bytes));

    // The bounds' bottom and right, after the opcode, the base address, rowBytes, top and left.
    const size_t bottom = kPictPrefix + 2 + 4 + 2 + 4;
    std::vector<uint8_t> huge = DirectPict(3).bytes;
    huge[bottom] = huge[bottom + 2] = 0x7F;
    ExpectRefusedCheaply(huge, "32515 x 32515");
    std::vector<uint8_t> rowsMissing = DirectPict(3).bytes;
    for (const size_t at : {bottom, bottom + 2}) rowsMissing[at] = 0x23, rowsMissing[at + 1] = 0x28;
    ExpectRefusedCheaply(rowsMissing, "9000 x 9000 in a few bytes");

    for (const PictFile& file : {IndexedPict(PictHeader::FileSystem), MonochromePict(),
                                 DirectPict(4), ThousandsPict(), NarrowDirectPict()}) {
        // The end-of-picture opcode is not needed once the bitmap is read.
        ASSERT_TRUE(Decodes(std::span(file.bytes).first(file.bitmapEnd)));
        test::ExpectEveryCutRefused(
            std::vector<uint8_t>(file.bytes.begin(), file.bytes.begin() + file.bitmapEnd), Decodes);
        test::DecodeWithRandomFlips(file.bytes, BitmapOf);
    }
}

// --- Windows metafiles

// A metafile of `records` after its header, with a placeable header of 4 x 4 units at 96 to the
// inch in front when asked.
std::vector<uint8_t> Metafile(const std::vector<uint8_t>& records, bool placeable) {
    ByteWriter out;
    if (placeable) {
        ByteWriter header;
        header.U32Le(0x9AC6CDD7).U16Le(0).U16Le(0).U16Le(0).U16Le(4).U16Le(4).U16Le(96).U32Le(0);
        uint16_t checksum = 0;
        for (size_t i = 0; i < header.Size(); i += 2) {
            checksum ^= header.Bytes()[i] | header.Bytes()[i + 1] << 8;
        }
        out.Raw(header.Bytes()).U16Le(checksum);
    }
    const size_t words = (18 + records.size() + 6) / 2;
    out.U16Le(1).U16Le(9).U16Le(0x0300).U32Le(words).U16Le(0).U32Le(0).U16Le(0);
    out.Raw(records);
    out.U32Le(3).U16Le(0);  // end of file
    return out.Bytes();
}

void Record(ByteWriter& out, uint16_t function, const std::vector<uint8_t>& parameters) {
    out.U32Le(3 + parameters.size() / 2).U16Le(function).Raw(parameters);
}

// A DIB of 2 x 2: red, green above blue, white.
std::vector<uint8_t> TwoByTwoDib() {
    ByteWriter dib;
    dib.U32Le(40).U32Le(2).U32Le(2).U16Le(1).U16Le(24).U32Le(0).U32Le(0).Zeros(16);
    dib.Raw({255, 0, 0, 255, 255, 255, 0, 0}).Raw({0, 0, 255, 0, 255, 0, 0, 0});
    return dib.Bytes();
}

std::vector<uint8_t> Records(bool withDib) {
    ByteWriter records;
    Record(records, 0x020B, ByteWriter().U16Le(0).U16Le(0).Bytes());  // window origin
    Record(records, 0x020C, ByteWriter().U16Le(4).U16Le(4).Bytes());  // window extent
    // A bit-block record without a bitmap, which draws nothing.
    Record(records, 0x0940, ByteWriter().U32Le(0x00F00021).Zeros(14).Bytes());
    if (withDib) {
        ByteWriter stretch;
        stretch.U32Le(0x00CC0020).U16Le(0);  // copy, with colours of its own
        stretch.U16Le(2).U16Le(2).U16Le(0).U16Le(0).U16Le(4).U16Le(4).U16Le(0).U16Le(0);
        stretch.Raw(TwoByTwoDib());
        Record(records, 0x0F43, stretch.Bytes());
    }
    return records.Bytes();
}

TEST(Metafile, GivesThePlayedPictureOrElseItsBitmap) {
    for (const bool placeable : {true, false}) {
        const std::optional<Picture> picture = DecodePicture(Metafile(Records(true), placeable));
        ASSERT_TRUE(picture) << placeable;
        EXPECT_EQ(picture->format, FileFormat::Metafile);
        if (platform::CanPlayMetafiles()) {
            // Played at 96 dots to the inch, or at a default size, with the DIB stretched over it.
            if (placeable) {
                EXPECT_EQ(picture->fullSize, (imaging::Size{4, 4}));
            }
            const Bitmap& played = picture->bitmap;
            const int32_t halfWidth = played.Width() / 2;
            const int32_t halfHeight = played.Height() / 2;
            EXPECT_EQ(test::PixelAt(played, 0, 0), R);
            EXPECT_EQ(test::PixelAt(played, halfWidth, halfHeight - 1), G);
            EXPECT_EQ(test::PixelAt(played, halfWidth - 1, halfHeight), B);
            EXPECT_EQ(test::PixelAt(played, played.Width() - 1, played.Height() - 1), W);
        } else {
            EXPECT_EQ(test::PixelsOf(picture->bitmap), (Pixels{{R, G}, {B, W}}));
        }
    }

    const std::optional<Picture> drawing = DecodePicture(Metafile(Records(false), true));
    EXPECT_EQ(drawing.has_value(), platform::CanPlayMetafiles());
}

TEST(Metafile, RefusesWhatIsCutOrLies) {
    for (const bool placeable : {true, false}) {
        test::ExpectEveryCutRefused(Metafile(Records(true), placeable), Decodes);
    }
    std::vector<uint8_t> longer = Metafile(Records(true), false);
    longer[6] += 1;  // one word more than the file holds
    EXPECT_FALSE(DecodePicture(longer));
    std::vector<uint8_t> noInch = Metafile(Records(true), true);
    noInch[14] = 0;
    EXPECT_EQ(DecodePicture(noInch).has_value(), !platform::CanPlayMetafiles());
    test::DecodeWithRandomFlips(Metafile(Records(true), false), BitmapOf);

    // A DIB whose table holds indexes into a palette that only a player has.
    std::vector<uint8_t> paletteIndexes = Records(true);
    paletteIndexes[paletteIndexes.size() - TwoByTwoDib().size() - 18] = 1;
    EXPECT_EQ(DecodePicture(Metafile(paletteIndexes, true)).has_value(),
              platform::CanPlayMetafiles());
}

TEST(Metafile, IsPlayedOnlyWhenEachRecordHoldsWhatItsCountsClaim) {
    const auto before = [](uint16_t function, const std::vector<uint8_t>& parameters) {
        ByteWriter records;
        Record(records, function, parameters);
        records.Raw(Records(true));
        return Metafile(records.Bytes(), true);
    };
    const std::vector<uint8_t> refused[] = {
        before(0x0324, ByteWriter().U16Le(100).U16Le(0).U16Le(0).Bytes()),  // 100 points, of 1
        before(0x012D, ByteWriter().U16Le(0).Bytes()),  // an object, in a table of none
        before(0x0626, ByteWriter().U16Le(15).U16Le(40).U32Le(0).Bytes()),  // an escape too long
        before(0x0922, ByteWriter().Zeros(18).Bytes()),  // a record that we do not know
        before(0x0D33,
               ByteWriter().U16Le(0).U16Le(3).U16Le(0).Zeros(12).Raw(TwoByTwoDib()).Bytes()),
    };
    for (const std::vector<uint8_t>& file : refused) {
        const std::optional<Picture> picture = DecodePicture(file);
        if (platform::CanPlayMetafiles()) {
            EXPECT_FALSE(picture);
        } else {
            ASSERT_TRUE(picture);
            EXPECT_EQ(test::PixelsOf(picture->bitmap), (Pixels{{R, G}, {B, W}}));
        }
    }
    // The same records with what they claim are played.
    EXPECT_TRUE(DecodePicture(before(0x0324, ByteWriter().U16Le(1).U16Le(0).U16Le(0).Bytes())));
    EXPECT_TRUE(DecodePicture(before(
        0x0D33, ByteWriter().U16Le(0).U16Le(2).U16Le(0).Zeros(12).Raw(TwoByTwoDib()).Bytes())));
}

}  // namespace
