/*
 * Decodes TIFFs built in memory and checks the pixels, the size and format reported, and the
 * refusal of broken or oversized input. Layout describes a picture by a formula and Expected
 * repeats that formula after blending on white, so a decoded pixel can be checked without stored
 * images. WriteTiff turns a layout into file bytes, which tests pass on intact, wrapped in an EPS
 * header, damaged or patched. WriteByHand instead assembles the bytes itself, for headers whose
 * claims the data does not back. Changing the formula in Layout means changing Expected with it.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "imaging/Decoders.h"
#include "imaging/LibraryWriters.h"
#include "imaging/PeakMemory.h"

namespace {

using imaging::DecodePicture;
using imaging::FileFormat;
using imaging::Size;
using test::Near;
using test::PixelAt;
using test::Rgb;
using test::TiffCompression;
using test::TiffLayout;

constexpr Size kSize{10, 9};

// Keeps the low 8 bits, so a sum above 255 wraps just as the % 256 in Layout does: 9 * 25 + 40 =
// 265 becomes 9 in both.
uint8_t Byte(uint32_t value) {
    return static_cast<uint8_t>(value);
}

// Every tenth of the way from clear to opaque, down the rows.
uint32_t AlphaOfRow(int32_t y) {
    return y == kSize.height - 1 ? 255 : y * 28;
}

// The lambda captures by value because it outlives this call inside the returned layout. Alpha
// follows kSize, not the layout's own size, so a test that shrinks the size still gets alpha steps
// of 28. Four rows a strip split the 9 rows into 4, 4 and 1, so a short last strip is decoded too;
// with JPEG the split is 8 and 1.
TiffLayout Layout(int channels, TiffCompression compression) {
    return {
        .size = kSize,
        .channels = channels,
        .sample = [=](int32_t x, int32_t y, int c) -> uint32_t {
            if (c == 3) return AlphaOfRow(y);
            return channels == 1 ? x * 25 : (x * 25 + c * 40) % 256;
        },
        .compression = compression,
        // libtiff's JPEG strips hold whole blocks of 8 rows.
        .rowsPerStrip = compression == TiffCompression::Jpeg ? 8 : 4,
    };
}

// Blends with the decoder's own OnWhite, so a mistake inside that function would not show up here;
// what is checked is that the right colour and alpha reach it. Grey needs no wrapping, since 9 *
// 25 = 225 still fits a byte.
Rgb Expected(int channels, int32_t x, int32_t y) {
    if (channels == 1) return {Byte(x * 25), Byte(x * 25), Byte(x * 25)};
    const Rgb colour{Byte(x * 25), Byte(x * 25 + 40), Byte((x * 25 + 80) % 256)};
    if (channels == 3) return colour;
    const auto alpha = Byte(AlphaOfRow(y));
    using imaging::detail::OnWhite;
    return {OnWhite(colour[0], alpha), OnWhite(colour[1], alpha), OnWhite(colour[2], alpha)};
}

TEST(TiffDecoding, GreyRgbAndAlphaComeOutAsRgbOnWhite) {
    struct Case {
        int channels;
        TiffCompression compression;
        // libtiff premultiplies alpha, which costs a step of rounding; JPEG is lossy.
        int tolerance;
    };
    const Case cases[] = {
        {1, TiffCompression::None, 0},    {3, TiffCompression::None, 0},
        {4, TiffCompression::None, 1},    {3, TiffCompression::Deflate, 0},
        {4, TiffCompression::Deflate, 1}, {3, TiffCompression::Jpeg, 12},
    };
    for (const auto& [channels, compression, tolerance] : cases) {
        SCOPED_TRACE(std::to_string(channels) + " channels, compression " +
                     std::to_string(static_cast<int>(compression)));
        const auto picture = DecodePicture(test::WriteTiff(Layout(channels, compression)));
        // Stops the test here, as the lines below dereference the picture.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->format, FileFormat::Tiff);
        EXPECT_EQ(picture->fullSize, kSize);
        // Must hold before the loops, which address pixels by kSize and not by the bitmap's own
        // size.
        ASSERT_EQ(picture->bitmap.GetSize(), kSize);
        for (int32_t y = 0; y < kSize.height; ++y) {
            for (int32_t x = 0; x < kSize.width; ++x) {
                EXPECT_TRUE(
                    Near(PixelAt(picture->bitmap, x, y), Expected(channels, x, y), tolerance))
                    << x << ", " << y;
            }
        }
    }
}

TEST(TiffDecoding, OnlyTheFirstPageIsRead) {
    TiffLayout layout = Layout(3, TiffCompression::None);
    layout.secondPage = true;
    const auto picture = DecodePicture(test::WriteTiff(layout));
    ASSERT_TRUE(picture);
    // At 4, 4 the formula gives 100, 140, 180.
    EXPECT_EQ(PixelAt(picture->bitmap, 4, 4), Expected(3, 4, 4));
}

// A DOS EPS header: the PostScript's place and length, the metafile's, the TIFF's, a checksum.
std::vector<uint8_t> EpsAround(const std::vector<uint8_t>& tiff, uint32_t claimedLength) {
    constexpr uint32_t kHeaderSize = 30;
    const std::string_view postScript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 9\n";
    test::ByteWriter eps;
    // Four bytes of signature, six 32-bit fields and a 16-bit one make the 30 of kHeaderSize. The
    // PostScript is 48 bytes long, so the TIFF starts at 78, and that offset stays true whatever
    // length is claimed.
    eps.Raw({0xC5, 0xD0, 0xD3, 0xC6})
        .U32Le(kHeaderSize)
        .U32Le(static_cast<uint32_t>(postScript.size()))
        .U32Le(0)
        .U32Le(0)
        .U32Le(kHeaderSize + static_cast<uint32_t>(postScript.size()))
        .U32Le(claimedLength)
        .U16Le(0xFFFF)
        .Text(postScript)
        .Raw(tiff);
    return eps.Bytes();
}

TEST(TiffDecoding, ThePreviewOfAnEpsFileIsItsPicture) {
    const auto tiff = test::WriteTiff(Layout(3, TiffCompression::Deflate));
    const auto length = static_cast<uint32_t>(tiff.size());

    const auto picture = DecodePicture(EpsAround(tiff, length));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->format, FileFormat::Eps);
    EXPECT_EQ(picture->fullSize, kSize);
    EXPECT_EQ(PixelAt(picture->bitmap, 7, 2), Expected(3, 7, 2));

    // No TIFF at all, one byte past the end of the file, and a length that wraps: 78 + 0xFFFFFFFF
    // is 77 in 32 bits, which would pass a bounds check done in that width.
    for (const uint32_t claimed : {0U, length + 1, 0xFFFFFFFFU}) {
        EXPECT_FALSE(DecodePicture(EpsAround(tiff, claimed))) << claimed;
    }
}

TEST(TiffDecoding, DamagedFilesGiveNothingAndSayNothing) {
    for (const TiffCompression compression : {TiffCompression::None, TiffCompression::Deflate}) {
        TiffLayout layout = Layout(4, compression);
        layout.size = {6, 5};
        const auto file = test::WriteTiff(layout);
        // The intact file has to decode first, or the refusals of its cut copies would prove
        // nothing.
        ASSERT_TRUE(test::DecodeBitmap(file));
        test::ExpectSilent([&] {
            test::ExpectEveryCutRefused(file, test::DecodeBitmap);
            test::DecodeWithRandomFlips(file, test::DecodeBitmap);
        });
    }
}

TEST(TiffDecoding, AHeaderClaimingTooManyPixelsGivesNothing) {
    auto file = test::WriteTiff(Layout(3, TiffCompression::None));
    // libtiff writes little-endian: the directory's place, then 12-byte entries after a count.
    const auto word = [&](size_t at) { return file[at] | file[at + 1] << 8; };
    // The directory's offset is the 32-bit value at byte 4, put together from two 16-bit halves.
    const size_t directory = word(4) | word(6) << 16;
    constexpr uint32_t kImageWidth = 256;
    constexpr uint32_t kImageLength = 257;
    int patched = 0;
    // Starts past the 2-byte entry count. The bound keeps a whole entry inside the file, and the
    // loop ends once both dimensions are patched.
    for (size_t entry = directory + 2; entry + 12 <= file.size() && patched < 2; entry += 12) {
        const auto tag = static_cast<uint32_t>(word(entry));
        if (tag != kImageWidth && tag != kImageLength) continue;
        // An entry's value begins at its byte 8. Writing the low two bytes is enough for a 16-bit
        // or a 32-bit field, because the upper half is already zero for sizes of 10 and 9. Both
        // sides become 20000, a claim of 400 million pixels.
        file[entry + 8] = 20000 & 0xFF;
        file[entry + 9] = 20000 >> 8;
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(file)); });
}

// A deflate TIFF of black grey samples written by hand, for headers that libtiff's writer would
// turn into gigabytes: one strip of the whole picture, or one tile when `tile` is set.
struct HandMadeTiff {
    Size size;
    uint32_t samples = 1;
    uint32_t bits = 8;
    // A width of zero selects the strip form.
    Size tile{};
};

std::vector<uint8_t> WriteByHand(const HandMadeTiff& tiff) {
    const bool tiled = tiff.tile.width > 0;
    const Size block = tiled ? tiff.tile : tiff.size;
    // The zeros of the whole block when it is small; when it is not, as many as pack into the 94
    // bytes of the first file below, which is kept among the fuzzing regressions.
    constexpr uint64_t kMostZeros = 72900;
    // The product is taken in 64 bits because it can pass 32: 8000 samples * 65535 * 9 is
    // 4,718,520,000 bytes. The cases that must decode stay under the cap and get their full data,
    // the larger being 128 * 128 * 4 = 65,536 bytes.
    const std::vector<uint8_t> zeros(std::min<uint64_t>(
        uint64_t{tiff.samples} * tiff.bits / 8 * block.width * block.height, kMostZeros));
    uLongf packedSize = compressBound(zeros.size());
    std::vector<uint8_t> packed(packedSize);
    // On entry packedSize is the room available, on return the length really used, hence the
    // resize after it.
    compress2(packed.data(), &packedSize, zeros.data(), zeros.size(), Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    // The fields of a directory that these files use, in the ascending order that it needs.
    enum Tag : uint16_t {
        kImageWidth = 256,
        kImageLength = 257,
        kBitsPerSample = 258,
        kCompression = 259,
        kPhotometric = 262,
        kStripOffsets = 273,
        kSamplesPerPixel = 277,
        kRowsPerStrip = 278,
        kStripByteCounts = 279,
        kTileWidth = 322,
        kTileLength = 323,
        kTileOffsets = 324,
        kTileByteCounts = 325,
    };
    enum Type : uint16_t { kShort = 3, kLong = 4 };
    struct Entry {
        Tag tag;
        Type type;
        uint32_t value;
    };
    constexpr uint16_t kLittleEndianMagic = 42;
    constexpr uint32_t kDeflate = 8;
    constexpr uint32_t kMinIsBlack = 1;
    constexpr uint32_t kOneValue = 1;
    // The header, then the directory: its count, its entries and the place of the next one.
    constexpr uint32_t kDirectoryAt = 8;
    constexpr uint32_t kCountSize = 2;
    constexpr uint32_t kEntrySize = 12;
    constexpr uint32_t kNextDirectorySize = 4;

    const auto length = static_cast<uint32_t>(packed.size());
    std::vector<Entry> entries = {
        {kImageWidth, kLong, static_cast<uint32_t>(tiff.size.width)},
        {kImageLength, kLong, static_cast<uint32_t>(tiff.size.height)},
        {kBitsPerSample, kShort, tiff.bits},
        {kCompression, kShort, kDeflate},
        {kPhotometric, kShort, kMinIsBlack},
    };
    // The samples entry comes before the tile tags but between two strip tags, so each form lists
    // it in its own place to keep the tags ascending.
    if (tiled) {
        entries.insert(entries.end(),
                       {{kSamplesPerPixel, kShort, tiff.samples},
                        {kTileWidth, kLong, static_cast<uint32_t>(tiff.tile.width)},
                        {kTileLength, kLong, static_cast<uint32_t>(tiff.tile.height)},
                        {kTileOffsets, kLong, 0},
                        {kTileByteCounts, kLong, length}});
    } else {
        entries.insert(entries.end(),
                       {{kStripOffsets, kLong, 0},
                        {kSamplesPerPixel, kShort, tiff.samples},
                        {kRowsPerStrip, kLong, static_cast<uint32_t>(tiff.size.height)},
                        {kStripByteCounts, kLong, length}});
    }
    // The data follows the directory.
    const auto entryCount = static_cast<uint16_t>(entries.size());
    // The offset depends on the number of entries, so it is filled in once the list is complete.
    // Nine entries for a strip give 8 + 2 + 108 + 4 = 122; ten for a tile give 134.
    for (Entry& entry : entries) {
        if (entry.tag == kStripOffsets || entry.tag == kTileOffsets) {
            entry.value = kDirectoryAt + kCountSize + kEntrySize * entryCount + kNextDirectorySize;
        }
    }

    test::ByteWriter file;
    file.Text("II").U16Le(kLittleEndianMagic).U32Le(kDirectoryAt).U16Le(entryCount);
    for (const auto& [tag, type, value] : entries) {
        file.U16Le(tag).U16Le(type).U32Le(kOneValue);
        // The value field is 4 bytes wide whatever the type; a short takes the first two and zeros
        // pad the rest.
        if (type == kShort) {
            file.U16Le(value).U16Le(0);
        } else {
            file.U32Le(value);
        }
    }
    // A zero offset for the next directory ends the chain. The packed data has to follow at once,
    // where the offset computed above points.
    file.U32Le(0).Raw(packed);
    return file.Bytes();
}

TEST(TiffDecoding, FieldsThatSizeBuffersBeyondThePictureAreRefusedBeforeAnythingIsRead) {
    struct Case {
        const char* what;
        HandMadeTiff tiff;
        bool decodes;
    };
    const Case cases[] = {
        // A strip of 4.7 GB in 216 bytes.
        {"8000 samples a pixel", {.size = {65535, 9}, .samples = 8000}, false},
        {"65281 samples a pixel", {.size = {65535, 9}, .samples = 65281}, false},
        // Within what libtiff may ever allocate, but far beyond what the picture needs.
        {"600 samples a pixel", {.size = {65535, 9}, .samples = 600}, false},
        // libtiff refuses a tile above 100 MB only when its data is scarce.
        {"a tile of 99 MB", {.size = {16, 16}, .samples = 4, .tile = {4992, 4992}}, false},
        {"16-bit samples", {.size = {40, 30}, .samples = 4, .bits = 16}, true},
        {"a small picture in a larger tile",
         {.size = {20, 10}, .samples = 4, .tile = {128, 128}},
         true},
    };
    // 64 MiB, below the 99,680,256 bytes of the large tile and the 354 MB of the strip with 600
    // samples, so allocating either block in full would exceed it.
    constexpr uint64_t kMostMemory = 64 << 20;
    for (const auto& [what, tiff, decodes] : cases) {
        SCOPED_TRACE(what);
        const std::vector<uint8_t> file = WriteByHand(tiff);
        // Read after the file is built, so that the memory used for packing is not charged to the
        // decoder.
        const uint64_t before = test::PeakMemory();
        test::ExpectSilent([&] {
            const auto picture = DecodePicture(file);
            // A failure leaves only the lambda, before an empty picture can be dereferenced; the
            // memory check below still runs.
            ASSERT_EQ(picture.has_value(), decodes);
            if (decodes) {
                // For the tiled case this means 20 by 10, not the 128 by 128 of the tile.
                EXPECT_EQ(picture->bitmap.GetSize(), tiff.size);
            }
        });
        EXPECT_LT(test::PeakMemory() - before, kMostMemory);
    }
}

}  // namespace
