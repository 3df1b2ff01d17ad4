#include <gtest/gtest.h>

#include "imaging/Decoders.h"
#include "imaging/LibraryWriters.h"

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

uint8_t Byte(uint32_t value) {
    return static_cast<uint8_t>(value);
}

// Every tenth of the way from clear to opaque, down the rows.
uint32_t AlphaOfRow(int32_t y) {
    return y == kSize.height - 1 ? 255 : y * 28;
}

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
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->format, FileFormat::Tiff);
        EXPECT_EQ(picture->fullSize, kSize);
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
    EXPECT_EQ(PixelAt(picture->bitmap, 4, 4), Expected(3, 4, 4));
}

// A DOS EPS header: the PostScript's place and length, the metafile's, the TIFF's, a checksum.
std::vector<uint8_t> EpsAround(const std::vector<uint8_t>& tiff, uint32_t claimedLength) {
    constexpr uint32_t kHeaderSize = 30;
    const std::string_view postScript = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 9\n";
    test::ByteWriter eps;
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

    for (const uint32_t claimed : {0U, length + 1, 0xFFFFFFFFU}) {
        EXPECT_FALSE(DecodePicture(EpsAround(tiff, claimed))) << claimed;
    }
}

TEST(TiffDecoding, DamagedFilesGiveNothingAndSayNothing) {
    for (const TiffCompression compression : {TiffCompression::None, TiffCompression::Deflate}) {
        TiffLayout layout = Layout(4, compression);
        layout.size = {6, 5};
        const auto file = test::WriteTiff(layout);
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
    const size_t directory = word(4) | word(6) << 16;
    constexpr uint32_t kImageWidth = 256;
    constexpr uint32_t kImageLength = 257;
    int patched = 0;
    for (size_t entry = directory + 2; entry + 12 <= file.size() && patched < 2; entry += 12) {
        const auto tag = static_cast<uint32_t>(word(entry));
        if (tag != kImageWidth && tag != kImageLength) continue;
        file[entry + 8] = 20000 & 0xFF;
        file[entry + 9] = 20000 >> 8;
        ++patched;
    }
    ASSERT_EQ(patched, 2);
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(file)); });
}

}  // namespace
