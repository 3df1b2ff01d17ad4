/*
 * Tests the decoding of bitmaps, bare DIBs and whole BMP files, against blocks that the tests
 * encode themselves. A DibShape describes a variant; EncodeDib writes its header, colour table and
 * rows, and RleDib puts given runs in place of the rows. The encoded picture follows from IndexAt,
 * from which ExpectedPicture also derives the expected pixels, so a change there moves both sides
 * together. Refusals are tested by patching single header bytes at fixed offsets, which hold for
 * the 40-byte header, or by cutting the block short.
 */
#include <gtest/gtest.h>

#include "imaging/Picture.h"
#include "imaging/PictureBytes.h"
#include "support/Faults.h"

namespace {

using imaging::Bitmap;
using imaging::DecodeDib;
using imaging::DecodePicture;
using test::ByteWriter;
using test::Pixels;
using test::Rgb;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };
// A DIB opens with the size of its header, and that number is what tells the versions apart.
enum HeaderSize : uint32_t {
    kCore = 12,
    kShortOs2 = 16,
    kInfo = 40,
    kV2 = 52,
    kV3 = 56,
    kLongOs2 = 64,
    kV4 = 108,
    kV5 = 124,
};

using Masks = std::array<uint32_t, 4>;  // red, green, blue, alpha

// The tests fill this by position, so the order of the fields is part of how their cases read.
struct DibShape {
    uint32_t headerSize = kInfo;
    uint32_t bitCount = 24;
    uint32_t compression = kRgb;
    Masks masks{};
    bool topDown = false;
    // 0 means the full table of the depth. WriteHeader stores this field only in headers longer
    // than kShortOs2, so shapes with the two shorter ones must leave it at 0, or the table would
    // not match the header.
    uint32_t coloursUsed = 0;
};

// Every case encodes this picture of 5 x 3: odd, so that rows are padded.
constexpr int32_t kWidth = 5;
constexpr int32_t kHeight = 3;
constexpr std::array<Rgb, 4> kColours{test::kRed, test::kGreen, test::kBlue, test::kWhite};

// One bit can name two colours, so min(4, 2) gives 2; 2, 4 and 8 bits give 4. Deeper pixels skip
// the shift, which would be undefined at 32.
uint32_t ColourCount(uint32_t bitCount) {
    return bitCount <= 8 ? std::min(4U, 1U << bitCount) : 4;
}

// At x = 3, y = 1 the sum is 5: index 1 with four colours, and also 1 with two.
uint32_t IndexAt(int32_t x, int32_t y, uint32_t bitCount) {
    return (x + 2 * y) % ColourCount(bitCount);
}

Pixels ExpectedPicture(uint32_t bitCount) {
    Pixels rows(kHeight);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) rows[y].push_back(kColours[IndexAt(x, y, bitCount)]);
    }
    return rows;
}

// The layouts that hold when no masks are given: five bits a channel at 16 bits, eight at 32.
// Neither has alpha.
Masks DefaultMasks(uint32_t bitCount) {
    return bitCount == 16 ? Masks{0x7C00, 0x03E0, 0x001F, 0}
                          : Masks{0xFF0000, 0x00FF00, 0x0000FF, 0};
}

// Full channels only, so that a mask of any width gives the colour back exactly.
uint32_t Packed(const Rgb& colour, const Masks& masks) {
    // Starts with every alpha bit set, so the pixel is opaque wherever a mask names alpha. With
    // 5-6-5 masks, red becomes 0xF800 and white 0xFFFF.
    uint32_t pixel = masks[3];
    for (int c = 0; c < 3; ++c) pixel |= colour[c] == 255 ? masks[c] : 0;
    return pixel;
}

// Writes the header up to where the colour table begins, including the masks that follow a 40-byte
// header. The size is taken on trust from the shape, so tests can claim dimensions whose bits they
// never write.
void WriteHeader(ByteWriter& out, const DibShape& shape, int32_t width, int32_t height,
                 uint32_t imageSize = 0) {
    out.U32Le(shape.headerSize);
    if (shape.headerSize == kCore) {
        // The core header has 16-bit dimensions and no field after the depth, so it cannot express
        // top-down rows, a compression or a count of colours.
        out.U16Le(width).U16Le(height).U16Le(1).U16Le(shape.bitCount);
        return;
    }
    const size_t start = out.Size();
    // A negative height marks rows stored from the top.
    out.U32Le(width).U32Le(shape.topDown ? -height : height).U16Le(1).U16Le(shape.bitCount);
    if (shape.headerSize > kShortOs2) {
        out.U32Le(shape.compression).U32Le(imageSize).U32Le(2835).U32Le(2835);
        out.U32Le(shape.coloursUsed).U32Le(0);
    }
    // These two versions hold the masks inside the header: three at 52 bytes, a fourth for alpha
    // at 56.
    if (shape.headerSize == kV2 || shape.headerSize == kV3) {
        for (int i = 0; i < (shape.headerSize >= kV3 ? 4 : 3); ++i) out.U32Le(shape.masks[i]);
    }
    if (shape.headerSize >= kV4) {
        for (uint32_t mask : shape.masks) out.U32Le(mask);
    }
    // `start` lies after the 4-byte size field, which the header size includes, hence the - 4. A
    // 124-byte header has 56 bytes written by now and is filled up to 124.
    out.PadTo(start + shape.headerSize - 4);
    // With the 40-byte header the masks come after it and are not part of its size, so they are
    // written after the padding.
    if (shape.headerSize == kInfo && shape.compression == kBitFields) {
        for (int i = 0; i < 3; ++i) out.U32Le(shape.masks[i]);
    }
    if (shape.headerSize == kInfo && shape.compression == kAlphaBitFields) {
        for (uint32_t mask : shape.masks) out.U32Le(mask);
    }
}

void WriteColourTable(ByteWriter& out, const DibShape& shape) {
    // An 8-bit shape without a count gets 256 entries, a 24-bit one none.
    const uint32_t entries = shape.coloursUsed != 0
                                 ? shape.coloursUsed
                                 : (shape.bitCount <= 8 ? 1U << shape.bitCount : 0);
    for (uint32_t i = 0; i < entries; ++i) {
        const Rgb colour = i < kColours.size() ? kColours[i] : test::kBlack;
        // Entries are stored blue, green, red. All but the core header add a fourth byte, so a
        // full 8-bit table takes 768 bytes there and 1024 elsewhere.
        out.U8(colour[2]).U8(colour[1]).U8(colour[0]);
        if (shape.headerSize != kCore) out.U8(0);
    }
}

// A packed DIB of the test picture, as `shape` says.
std::vector<uint8_t> EncodeDib(const DibShape& shape) {
    ByteWriter out;
    WriteHeader(out, shape, kWidth, kHeight);
    WriteColourTable(out, shape);
    Masks masks = shape.compression == kRgb ? DefaultMasks(shape.bitCount) : shape.masks;
    // From 56 bytes on, the header's alpha mask counts even when the compression is kRgb. Without
    // this, the case {kV3, 32, kRgb, kArgb} would write pixels of alpha 0 instead of opaque ones.
    if (shape.headerSize >= kV3) masks[3] = shape.masks[3];
    for (int32_t row = 0; row < kHeight; ++row) {
        // `y` counts from the top of the picture; a bottom-up block therefore starts with y = 2.
        const int32_t y = shape.topDown ? row : kHeight - 1 - row;
        const size_t start = out.Size();
        uint32_t bits = 0;
        uint32_t pending = 0;
        for (int32_t x = 0; x < kWidth; ++x) {
            const uint32_t index = IndexAt(x, y, shape.bitCount);
            const Rgb& colour = kColours[index];
            switch (shape.bitCount) {
                case 16: out.U16Le(Packed(colour, masks)); break;
                case 24: out.U8(colour[2]).U8(colour[1]).U8(colour[0]); break;
                case 32: out.U32Le(Packed(colour, masks)); break;
                default:
                    // The leftmost pixel ends up in the highest bits. The depths handled here
                    // divide 8, so `pending` meets 8 exactly and no index is split between bytes.
                    bits = bits << shape.bitCount | index;
                    pending += shape.bitCount;
                    if (pending == 8) {
                        out.U8(bits);
                        bits = pending = 0;
                    }
            }
        }
        // Moves a part-filled byte to its high end. At 1 bit, the five indexes 0 1 0 1 0 leave
        // `pending` at 5 and are shifted by 3, giving 0x50.
        if (pending > 0) out.U8(bits << (8 - pending));
        // Each row fills whole groups of four bytes, counted from its own start: 15 bytes at 24
        // bits become 16, and 10 at 16 bits become 12.
        out.PadTo(start + (out.Size() - start + 3) / 4 * 4);
    }
    return out.Bytes();
}

// A file around a packed DIB: the file header puts the bits at `bitsOffset` when it is not 0.
std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& dib, uint32_t bitsOffset = 0) {
    ByteWriter header;
    // These fields make up the 14 bytes before the DIB, so offsets within the DIB are 14 higher in
    // the file.
    header.U8('B').U8('M').U32Le(14 + dib.size()).U32Le(0).U32Le(bitsOffset);
    std::vector<uint8_t> file = header.Bytes();
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

TEST(DibDecoder, ReadsEveryHeaderVersionAndDepth) {
    const Masks k565{0xF800, 0x07E0, 0x001F, 0};
    const Masks kTenBits{0x3FF0'0000, 0x000F'FC00, 0x0000'03FF, 0};
    const Masks kArgb{0x00FF'0000, 0x0000'FF00, 0x0000'00FF, 0xFF00'0000};
    const DibShape cases[] = {
        {kCore, 1},
        {kCore, 2},
        {kCore, 4},
        {kCore, 8},
        {kCore, 24},
        {kShortOs2, 8},
        {kLongOs2, 4},
        {kInfo, 1},
        {kInfo, 2},
        {kInfo, 4},
        {kInfo, 8},
        {kInfo, 16},
        {kInfo, 24},
        {kInfo, 32},
        {kInfo, 16, kBitFields, k565},
        {kInfo, 32, kBitFields, kTenBits},
        {kInfo, 16, kAlphaBitFields, {0x0F00, 0x00F0, 0x000F, 0xF000}},
        {kV2, 32, kBitFields, kTenBits},
        {kV3, 16, kBitFields, k565},
        {kV3, 32, kRgb, kArgb},
        {kV4, 32, kBitFields, kArgb},
        {kV4, 24},
        {kV5, 8},
        {kV5, 32, kBitFields, {0xFF, 0xFF00, 0xFF0000, 0}},
        {kInfo, 24, kRgb, {}, true},
        {kV5, 4, kRgb, {}, true},
        {kInfo, 8, kRgb, {}, false, 4},
    };
    for (const DibShape& shape : cases) {
        SCOPED_TRACE(testing::Message() << "header " << shape.headerSize << ", " << shape.bitCount
                                        << " bits, compression " << shape.compression
                                        << (shape.topDown ? ", top-down" : ""));
        const std::optional<Bitmap> bitmap = DecodeDib(EncodeDib(shape));
        // An ASSERT leaves the test, so the first refused shape ends it; SCOPED_TRACE names that
        // shape.
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(test::PixelsOf(*bitmap), ExpectedPicture(shape.bitCount));
    }
}

// A 1 x 1 DIB of 32 bits: blue 0x40, green 0x80, red 0xC0 and a fourth byte of 0x80.
std::vector<uint8_t> HalfTransparentPixel(uint32_t headerSize, uint32_t compression,
                                          uint32_t alphaMask) {
    const DibShape shape{headerSize, 32, compression, {0xFF0000, 0xFF00, 0xFF, alphaMask}};
    ByteWriter out;
    WriteHeader(out, shape, 1, 1);
    // Read as a little-endian number this is 0x80C08040, which the masks split into red 0xC0,
    // green 0x80, blue 0x40 and alpha 0x80. Four bytes fill the row without padding.
    out.Raw({0x40, 0x80, 0xC0, 0x80});
    return out.Bytes();
}

TEST(DibDecoder, LaysAlphaOnWhiteOnlyWhereAMaskNamesIt) {
    constexpr Rgb kOpaque{0xC0, 0x80, 0x40};
    // Each channel is laid on 255 with an alpha of 128/255. For red, (192 * 128 + 255 * 127) / 255
    // is about 223, or 0xDF.
    constexpr Rgb kOnWhite{0xDF, 0xBF, 0x9F};
    const struct {
        uint32_t headerSize;
        uint32_t compression;
        uint32_t alphaMask;
        Rgb expected;
    } cases[] = {
        {kInfo, kRgb, 0, kOpaque},
        {kInfo, kAlphaBitFields, 0xFF00'0000, kOnWhite},
        {kV3, kRgb, 0xFF00'0000, kOnWhite},
        {kV3, kRgb, 0, kOpaque},
        {kV5, kBitFields, 0xFF00'0000, kOnWhite},
    };
    for (const auto& [headerSize, compression, alphaMask, expected] : cases) {
        const std::optional<Bitmap> bitmap =
            DecodeDib(HalfTransparentPixel(headerSize, compression, alphaMask));
        ASSERT_TRUE(bitmap) << headerSize;
        EXPECT_EQ(test::PixelAt(*bitmap, 0, 0), expected) << headerSize << " " << compression;
    }
}

// A missing table entry must not fail the decoding: the top row has the indexes 0, 1, 2, 3, 0, and
// those that the table lacks come out black.
TEST(DibDecoder, IndexesPastTheUsedColoursAreBlack) {
    // Two colours used of an 8-bit table: red and green; the picture also uses blue and white.
    const std::optional<Bitmap> bitmap = DecodeDib(EncodeDib({kInfo, 8, kRgb, {}, false, 2}));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(test::PixelAt(*bitmap, 0, 0), test::kRed);
    EXPECT_EQ(test::PixelAt(*bitmap, 1, 0), test::kGreen);
    EXPECT_EQ(test::PixelAt(*bitmap, 2, 0), test::kBlack);
    EXPECT_EQ(test::PixelAt(*bitmap, 3, 0), test::kBlack);

    // A 1-bit DIB with indexes 0 and 1 but a table of one entry.
    std::vector<uint8_t> oneEntry = EncodeDib({kInfo, 1, kRgb, {}, false, 1});
    const std::optional<Bitmap> mono = DecodeDib(oneEntry);
    ASSERT_TRUE(mono);
    EXPECT_EQ(test::PixelAt(*mono, 0, 0), test::kRed);
    EXPECT_EQ(test::PixelAt(*mono, 1, 0), test::kBlack);
}

// Writes a 6 x 4 header, the full table of 256 or 16 entries, and then `runs` unchanged.
// `imageSize` is what the header claims for the runs, whatever their real length.
std::vector<uint8_t> RleDib(uint32_t compression, const std::vector<uint8_t>& runs,
                            uint32_t imageSize = 0) {
    const DibShape shape{kInfo, compression == kRle8 ? 8U : 4U, compression};
    ByteWriter out;
    WriteHeader(out, shape, 6, 4, imageSize);
    WriteColourTable(out, shape);
    out.Raw(runs);
    return out.Bytes();
}

// Pictures of 6 x 4 with each kind of run; what they hold is in the test below.
const std::vector<uint8_t> kRle8Runs{
    3, 0, 1, 1, 1, 2, 0, 0,  // three red, one green, one blue; end of line
    0, 2, 2, 1, 1, 2, 0, 0,  // move right 2 and up 1, one blue; end of line
    0, 3, 2, 1, 0, 0,        // absolute: blue green red, padded to a word
    7, 1,                    // seven green, cut at the row's end
    0, 1,                    // end of bitmap
};
// Each byte holds two indexes, the high half first, and a run alternates between them: 5, 0x01
// gives 0 1 0 1 0. The absolute run of three leaves its last half byte unused.
const std::vector<uint8_t> kRle4Runs{
    5, 0x01, 0,    0,           // red green red green red; end of line
    0, 3,    0x23, 0x10, 0, 0,  // absolute: blue white green; end of line
    0, 2,    4,    1,    1, 0x55,
    0, 1,  // move right 4 and up 1, one index 5 (black); end of bitmap
};

// In the 8-bit case the second line begins in row 1 from the bottom, and the delta goes on to
// column 2 of row 2. Row 1 is never written and must be all white, as must what follows an early
// end of line.
TEST(DibDecoder, RunsWithDeltasLeaveWhatTheySkipWhite) {
    constexpr Rgb R = test::kRed, G = test::kGreen, B = test::kBlue, W = test::kWhite, K = {};
    const struct {
        std::vector<uint8_t> dib;
        Pixels expected;  // from the top; the runs start at the bottom row
    } cases[] = {
        {RleDib(kRle8, kRle8Runs),
         {{B, G, R, G, G, G}, {W, W, B, W, W, W}, {W, W, W, W, W, W}, {R, R, R, G, B, W}}},
        {RleDib(kRle4, kRle4Runs),
         {{W, W, W, W, K, W}, {W, W, W, W, W, W}, {B, W, G, W, W, W}, {R, G, R, G, R, W}}},
    };
    for (const auto& [dib, expected] : cases) {
        const std::optional<Bitmap> bitmap = DecodeDib(dib);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(test::PixelsOf(*bitmap), expected);
    }
}

// All of them before anything is allocated.
TEST(DibDecoder, RefusesHeadersThatClaimWhatTheBlockLacks) {
    // Sizes whose product, and even the length of one row, do not fit in 32 bits.
    ByteWriter huge;
    WriteHeader(huge, {kInfo, 24}, 0x7FFF'FFFF, 0x7FFF'FFFF);
    ByteWriter overMax;
    WriteHeader(overMax, {kInfo, 8}, 20'000, 10'000);
    ByteWriter atMax;  // allowed, but its bits are missing
    WriteHeader(atMax, {kInfo, 24}, 10'000, 10'000);
    // INT32_MIN has no positive counterpart in 32 bits, so its sign cannot simply be turned.
    ByteWriter lowest;
    WriteHeader(lowest, {kInfo, 24}, 1, INT32_MIN);
    std::vector<uint8_t> tableTooLong = EncodeDib({kInfo, 8, kRgb, {}, false, 4});
    // Offset 32 is the lowest byte of the count of colours. 255 entries need 1020 bytes, but only
    // 40 follow the header.
    tableTooLong[32] = 0xFF;  // colours used: 255
    std::vector<uint8_t> allColours = EncodeDib({kInfo, 8});
    allColours[32] = 0xFF;
    // The count becomes 0xFFFFFFFF, which overflows 32 bits when multiplied by the 4 bytes of an
    // entry.
    allColours[33] = allColours[34] = allColours[35] = 0xFF;
    std::vector<uint8_t> longerHeader = EncodeDib({kV5, 24});
    longerHeader[0] = 250;  // longer than the whole block
    // The header claims 100 bytes of runs where two follow.
    std::vector<uint8_t> runsPastBlock = RleDib(kRle8, {0, 1}, 100);
    std::vector<uint8_t> topDownRuns = RleDib(kRle8, {0, 1});
    // Bytes 8 to 11 hold the height: 4 turns into -4, a top-down picture, which runs cannot have.
    topDownRuns[8] = 0xFC, topDownRuns[9] = topDownRuns[10] = topDownRuns[11] = 0xFF;
    std::vector<uint8_t> wrongDepthRuns = RleDib(kRle4, {0, 1});
    // Offset 14 is the depth: here 8 bits with the 4-bit run coding, and below a depth of 12,
    // which no DIB has.
    wrongDepthRuns[14] = 8;
    std::vector<uint8_t> noDepth = EncodeDib({kInfo, 8});
    noDepth[14] = 12;

    const std::vector<uint8_t>* cases[] = {
        &huge.Bytes(), &overMax.Bytes(), &atMax.Bytes(), &lowest.Bytes(),
        &tableTooLong, &allColours,      &longerHeader,  &runsPastBlock,
        &topDownRuns,  &wrongDepthRuns,  &noDepth,
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The count covers the decoding alone, since the blocks were built beforehand.
        const uint32_t allocations =
            support::CountAllocations([&] { EXPECT_FALSE(DecodeDib(*cases[i])) << "case " << i; });
        EXPECT_EQ(allocations, 0U) << "case " << i;
    }
}

TEST(DibDecoder, EveryCutOfTheBlockIsRefused) {
    const std::vector<uint8_t> dibs[] = {
        EncodeDib({kCore, 4}),
        EncodeDib({kInfo, 24}),
        EncodeDib({kInfo, 16, kBitFields, {0xF800, 0x07E0, 0x001F, 0}}),
        EncodeDib({kV5, 1}),
        RleDib(kRle8, kRle8Runs),
        RleDib(kRle4, kRle4Runs),
    };
    for (const std::vector<uint8_t>& dib : dibs) {
        // The whole block has to decode first; otherwise the refusal of its cuts would prove
        // nothing.
        ASSERT_TRUE(DecodeDib(dib));
        test::ExpectEveryCutRefused(dib,
                                    [](std::span<const uint8_t> cut) { return DecodeDib(cut); });
    }
}

TEST(DibDecoder, SurvivesRandomDamage) {
    const std::vector<uint8_t> dibs[] = {
        EncodeDib({kCore, 8}),
        EncodeDib({kV5, 32, kBitFields, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}}),
        EncodeDib({kInfo, 4, kRgb, {}, true}),
        RleDib(kRle8, kRle8Runs),
        RleDib(kRle4, kRle4Runs),
    };
    for (const std::vector<uint8_t>& dib : dibs) {
        test::DecodeWithRandomFlips(
            dib, [](std::span<const uint8_t> bytes) { return DecodeDib(bytes); });
    }
}

TEST(BmpFile, HonoursTheOffsetOfItsBits) {
    const DibShape shape{kInfo, 8, kRgb, {}, false, 4};
    const std::vector<uint8_t> dib = EncodeDib(shape);
    // 14 bytes of file header, 40 of DIB header and four entries of 4 bytes put the bits at 70.
    const size_t bitsAt = 14 + kInfo + 4 * 4;

    const std::optional<imaging::Picture> plain = DecodePicture(BmpFile(dib));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->format, imaging::FileFormat::Bmp);
    EXPECT_EQ(plain->fullSize, (imaging::Size{kWidth, kHeight}));
    EXPECT_EQ(test::PixelsOf(plain->bitmap), ExpectedPicture(8));

    // Eight bytes of something else between the table and the bits.
    std::vector<uint8_t> gap(dib.begin(), dib.begin() + (bitsAt - 14));
    // The filler moves the bits from 70 to 78, where only the file header's offset can find them.
    gap.insert(gap.end(), 8, 0xEE);
    gap.insert(gap.end(), dib.begin() + (bitsAt - 14), dib.end());
    const std::optional<imaging::Picture> spaced = DecodePicture(BmpFile(gap, bitsAt + 8));
    ASSERT_TRUE(spaced);
    EXPECT_EQ(test::PixelsOf(spaced->bitmap), ExpectedPicture(8));

    // A table longer than the block, though the bits are where the file header says.
    std::vector<uint8_t> lying = dib;
    lying[32] = 0xFF;
    EXPECT_FALSE(DecodePicture(BmpFile(lying, bitsAt)));

    // 4 falls inside the file header, 34 inside the DIB header, and 95 is one past the file's 94
    // bytes.
    for (const uint32_t wrongOffset :
         {uint32_t{4}, uint32_t{14 + 20}, uint32_t(14 + dib.size() + 1)}) {
        EXPECT_FALSE(DecodePicture(BmpFile(dib, wrongOffset))) << wrongOffset;
    }
    test::ExpectEveryCutRefused(BmpFile(dib, bitsAt), [](std::span<const uint8_t> cut) {
        return DecodePicture(cut).has_value();
    });
}

}  // namespace
