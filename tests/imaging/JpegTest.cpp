/*
 * Checks JPEG decoding and encoding against files that libjpeg writes in memory from a sample
 * function. The decoding tests cover colour spaces, reduced-size decoding, damaged data and an
 * oversized header; pixels are compared within a tolerance because the format is lossy. The
 * encoding tests compare the encoder's bytes with a reference file, then decode them again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "imaging/LibraryWriters.h"

namespace {

using imaging::DecodePicture;
using imaging::FileFormat;
using imaging::Size;
using test::JpegAdobeMarker;
using test::JpegColours;
using test::JpegScans;
using test::Near;
using test::PixelAt;
using test::Rgb;

// The tolerance given to Near for flat areas; the round trip of a gradient doubles it.
constexpr int kLossy = 8;

// Red on the left half, blue on the right, in each colour space's own terms. CMYK written with
// Adobe's marker is stored inverted, as Adobe's programs write it.
uint32_t SampleOf(JpegColours colours, JpegAdobeMarker adobe, int32_t x, int c) {
    // The split belongs to a picture 16 pixels wide: columns 0 to 7 are left, 8 to 15 right.
    const bool left = x < 8;
    switch (colours) {
        case JpegColours::Rgb: return (left ? test::kRed : test::kBlue)[c];
        case JpegColours::Grey: return left ? 40 : 200;
        // CMYK and YCCK share this branch because the writer is fed CMYK samples for both; libjpeg
        // does the conversion to YCCK.
        default: {
            // Inks in the order cyan, magenta, yellow, black: red is full magenta and yellow, blue
            // is full cyan and magenta.
            constexpr uint8_t kRedInk[] = {0, 255, 255, 0};
            constexpr uint8_t kBlueInk[] = {255, 255, 0, 0};
            const uint8_t ink = left ? kRedInk[c] : kBlueInk[c];
            // With the marker, red's inks 0, 255, 255, 0 are stored as 255, 0, 0, 255. The two
            // CMYK cases hold opposite samples for the same picture, so a decoder that ignored the
            // marker would fail one of them.
            return adobe == JpegAdobeMarker::Written ? 255 - ink : ink;
        }
    }
}

TEST(JpegDecoding, EveryColourSpaceComesOutAsRgb) {
    struct Case {
        const char* name;
        JpegColours colours;
        JpegAdobeMarker adobe;
        JpegScans scans;
        Rgb left;
        Rgb right;
    };
    const Case cases[] = {
        {"RGB", JpegColours::Rgb, JpegAdobeMarker::Written, JpegScans::Sequential, test::kRed,
         test::kBlue},
        {"progressive", JpegColours::Rgb, JpegAdobeMarker::Written, JpegScans::Progressive,
         test::kRed, test::kBlue},
        {"grey",
         JpegColours::Grey,
         JpegAdobeMarker::Written,
         JpegScans::Sequential,
         {40, 40, 40},
         {200, 200, 200}},
        {"Adobe CMYK", JpegColours::Cmyk, JpegAdobeMarker::Written, JpegScans::Sequential,
         test::kRed, test::kBlue},
        {"plain CMYK", JpegColours::Cmyk, JpegAdobeMarker::Left, JpegScans::Sequential, test::kRed,
         test::kBlue},
        {"YCCK", JpegColours::Ycck, JpegAdobeMarker::Written, JpegScans::Progressive, test::kRed,
         test::kBlue},
    };
    for (const Case& c : cases) {
        const auto file = test::WriteJpeg({
            .size = {16, 8},
            .colours = c.colours,
            .sample = [&](int32_t x, int32_t,
                          int channel) { return SampleOf(c.colours, c.adobe, x, channel); },
            .scans = c.scans,
            .adobe = c.adobe,
        });
        const auto picture = DecodePicture(file);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->format, FileFormat::Jpeg) << c.name;
        EXPECT_EQ(picture->fullSize, (Size{16, 8})) << c.name;
        EXPECT_EQ(picture->bitmap.GetSize(), (Size{16, 8})) << c.name;
        // Columns 2 and 13 lie well away from the edge at column 8, where compression can blend
        // the two colours.
        EXPECT_TRUE(Near(PixelAt(picture->bitmap, 2, 4), c.left, kLossy)) << c.name;
        EXPECT_TRUE(Near(PixelAt(picture->bitmap, 13, 4), c.right, kLossy)) << c.name;
    }
}

TEST(JpegDecoding, ScalesDownNoFurtherThanTheFitNeeds) {
    struct Case {
        Size full;
        Size box;
        Size decoded;
    };
    // The decoder reduces in eighths and must pick the smallest step that still covers the fitted
    // size, leaving any last reduction undone. For 800 x 600 in 301 x 300 the width decides:
    // 301/800 is just over 3/8, so 4/8 is taken. In the last two rows one side is below 1 and the
    // other is 100, yet the full size comes back: one such side switches off the whole limit.
    const Case cases[] = {
        {{800, 600}, {100, 100}, {100, 75}},   // 1/8 gives the fitted size exactly
        {{801, 601}, {100, 100}, {101, 76}},   // libjpeg rounds up
        {{800, 600}, {300, 300}, {300, 225}},  // 3/8
        {{800, 600}, {301, 300}, {400, 300}},  // 3/8 would give 300 x 225 < 301 x 226
        {{600, 800}, {1000, 100}, {75, 100}},  // the height is the tighter side
        {{800, 600}, {800, 600}, {800, 600}},  // it fits already
        {{800, 600}, {0, 100}, {800, 600}},    // a box side below 1 sets no limit
        {{800, 600}, {100, -1}, {800, 600}},
    };
    for (const auto& [full, box, decoded] : cases) {
        // Only sizes are checked here, so the pattern and the low quality do not matter.
        const auto file = test::WriteJpeg({
            .size = full,
            .sample = [](int32_t x, int32_t y, int c) { return (x + y * c) % 256; },
            .quality = 50,
        });
        const auto picture = DecodePicture(file, box);
        ASSERT_TRUE(picture);
        // The full size reports the file's own dimensions even when the bitmap is smaller.
        EXPECT_EQ(picture->fullSize, full);
        EXPECT_EQ(picture->bitmap.GetSize(), decoded) << box.width << " x " << box.height;
    }
}

TEST(JpegDecoding, ScaledPixelsKeepTheirColour) {
    const auto file = test::WriteJpeg({
        .size = {320, 160},
        .sample = [](int32_t x, int32_t, int c) { return (x < 160 ? test::kRed : test::kBlue)[c]; },
    });
    // 320 x 160 fits a 40 x 40 box at 1/8, giving 40 x 20. The colour edge moves from column 160
    // to 20, so columns 5 and 35 are inside flat areas.
    const auto picture = DecodePicture(file, {40, 40});
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->bitmap.GetSize(), (Size{40, 20}));
    EXPECT_TRUE(Near(PixelAt(picture->bitmap, 5, 10), test::kRed, kLossy));
    EXPECT_TRUE(Near(PixelAt(picture->bitmap, 35, 10), test::kBlue, kLossy));
}

std::vector<uint8_t> SmallJpeg(JpegScans scans) {
    return test::WriteJpeg({
        .size = {24, 16},
        .sample = [](int32_t x, int32_t y, int c) { return (x * 10 + y * 7 * c) % 256; },
        .scans = scans,
    });
}

TEST(JpegDecoding, DamagedFilesGiveNothingAndSayNothing) {
    for (const JpegScans scans : {JpegScans::Sequential, JpegScans::Progressive}) {
        const auto file = SmallJpeg(scans);
        ASSERT_TRUE(test::DecodeBitmap(file));
        test::ExpectSilent([&] {
            test::ExpectEveryCutRefused(file, test::DecodeBitmap);
            test::DecodeWithRandomFlips(file, test::DecodeBitmap);
        });
    }
}

TEST(JpegDecoding, AHeaderClaimingTooManyPixelsGivesNothing) {
    // The file has to be sequential: a progressive one marks its frame header FF C2, and the
    // search below would find nothing.
    auto file = SmallJpeg(JpegScans::Sequential);
    // The frame header: FF C0, its length, the precision, then the height and the width.
    const auto frame = std::ranges::search(file, std::array<uint8_t, 2>{0xFF, 0xC0});
    // An empty result would put the writes below past the end of the file.
    ASSERT_FALSE(frame.empty());
    const size_t at = static_cast<size_t>(frame.begin() - file.begin());
    // Counted from FF: marker at 0, length at 2, precision at 4, height at 5, width at 7. Each
    // side is two bytes, high byte first, so 20000 is written as 0x4E, 0x20.
    for (const size_t side : {at + 5, at + 7}) {
        file[side] = 20000 >> 8;
        file[side + 1] = 20000 & 0xFF;
    }
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(file)); });
}

TEST(JpegEncoding, WritesAtTheEncodersDefaultsAndDecodesBack) {
    // Neither side is a multiple of 8, so the right and bottom blocks are only partly filled. The
    // gradients stay within a byte: 36 * 6 is 216 and 20 * 12 is 240.
    const auto bitmap = test::MakeBitmap({37, 21}, [](int32_t x, int32_t y) {
        return Rgb{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 12), 128};
    });
    const auto file = imaging::EncodeJpeg(bitmap);

    // libjpeg's defaults are quality 75, which is what it writes when told nothing.
    const auto expected = test::WriteJpeg({
        .size = bitmap.GetSize(),
        .sample = [&](int32_t x, int32_t y, int c) { return PixelAt(bitmap, x, y)[c]; },
        .quality = 75,
    });
    // The comparison is byte for byte, so a change to the encoder's quality, subsampling or
    // markers shows up here even if the picture still looks the same.
    EXPECT_EQ(file, expected);

    const auto picture = DecodePicture(file);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->bitmap.GetSize(), bitmap.GetSize());
    for (const auto& [x, y] : {std::pair{3, 3}, {18, 10}, {33, 17}}) {
        EXPECT_TRUE(Near(PixelAt(picture->bitmap, x, y), PixelAt(bitmap, x, y), 2 * kLossy));
    }
}

TEST(JpegEncoding, AnEmptyBitmapGivesNoFile) {
    // A default-constructed bitmap must yield an empty vector, not a file without pixels.
    EXPECT_TRUE(imaging::EncodeJpeg(imaging::Bitmap()).empty());
}

}  // namespace
