/*
 * Resampling is judged here by what it does to simple drawn bitmaps: a flat colour, fine stripes,
 * one sharp edge and a pattern that varies both ways. Exact equality is required where the answer
 * is certain, and ranges or a tolerance are used where the filter's shape or rounding may matter.
 * The closing tests cover the sizes that Resize and Bitmap::Create must refuse, the white start of
 * a new bitmap, and input of no known format.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/LibraryWriters.h"

namespace {

using imaging::Bitmap;
using imaging::Resize;
using imaging::Size;
using test::PixelAt;
using test::Rgb;

Rgb Grey(int value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value), static_cast<uint8_t>(value)};
}

TEST(Resize, AFlatPictureStaysFlatAtAnySize) {
    const Rgb colour{200, 100, 7};
    const Bitmap source = test::MakeBitmap({7, 5}, [&](int32_t, int32_t) { return colour; });
    // These shrink both ways, go down to one pixel, grow both ways, change the height alone, and
    // shrink one way while growing the other. Filter weights that did not add up to one would
    // shift the colour.
    for (const Size size : {Size{3, 2}, Size{1, 1}, Size{20, 13}, Size{7, 1}, Size{2, 50}}) {
        const auto resized = Resize(source, size);
        ASSERT_TRUE(resized);
        ASSERT_EQ(resized->GetSize(), size);
        const test::Pixels expected(size.height, std::vector<Rgb>(size.width, colour));
        EXPECT_EQ(test::PixelsOf(*resized), expected) << size.width << " x " << size.height;
    }
}

TEST(Resize, ShrinkingAveragesFineDetailInsteadOfAliasing) {
    // Stripes black, white, white, black: a filter that looked only at the two source pixels
    // nearest each output pixel would see white alone at a quarter of the size.
    const Bitmap stripes = test::MakeBitmap({128, 16}, [](int32_t x, int32_t) {
        return x % 4 == 1 || x % 4 == 2 ? test::kWhite : test::kBlack;
    });
    const auto resized = Resize(stripes, {32, 4});
    ASSERT_TRUE(resized);
    // Each starts at the opposite extreme, so the first pixel read replaces both.
    uint8_t darkest = 255;
    uint8_t lightest = 0;
    for (int32_t y = 0; y < 4; ++y) {
        // The outermost columns lack half of their neighbours.
        for (int32_t x = 1; x < 31; ++x) {
            darkest = std::min(darkest, PixelAt(*resized, x, y)[0]);
            lightest = std::max(lightest, PixelAt(*resized, x, y)[0]);
        }
    }
    // Four source columns, two black and two white, go into one output column, so the mean is
    // 127.5; the limits lie about 27 to either side.
    EXPECT_GE(darkest, 100);
    EXPECT_LE(lightest, 155);
    // The ratio is exactly four, so every inner column sees the same stripes and should come out
    // almost equal.
    EXPECT_LE(lightest - darkest, 2);
}

TEST(Resize, GrowingKeepsEdgesSharp) {
    const Bitmap halves = test::MakeBitmap(
        {8, 8}, [](int32_t x, int32_t) { return x < 4 ? test::kBlack : test::kWhite; });
    const auto resized = Resize(halves, {32, 32});
    ASSERT_TRUE(resized);
    // Only the output pixels whose centres fall between the two middle source pixels blend.
    for (int32_t y = 0; y < 32; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const uint8_t value = PixelAt(*resized, x, y)[0];
            // The centre of output pixel x lies at (x + 0.5) / 4 - 0.5 in the source. For 13 that
            // is 2.875, still before the last black pixel at 3; for 18 it is 4.125, past the first
            // white one at 4. Only 14 to 17 lie between.
            if (x <= 13) {
                EXPECT_EQ(value, 0) << x;
            } else if (x >= 18) {
                EXPECT_EQ(value, 255) << x;
            } else {
                // The blend must rise at each step; at 14 the neighbour on the left is pure black.
                EXPECT_GT(value, PixelAt(*resized, x - 1, y)[0]) << x;
                EXPECT_LT(value, 255) << x;
            }
        }
    }
}

TEST(Resize, BothDirectionsAtOnceMatchEachInTurn) {
    const Bitmap source = test::MakeBitmap({31, 17}, [](int32_t x, int32_t y) {
        return Rgb{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 15),
                   static_cast<uint8_t>((x * y) % 256)};
    });
    // One size shrinks the width and grows the height, the other does the reverse.
    for (const Size size : {Size{10, 40}, Size{60, 5}}) {
        const auto direct = Resize(source, size);
        // Keeps the height, so that this step resamples rows only and the next one columns only.
        const auto across = Resize(source, {size.width, source.Height()});
        ASSERT_TRUE(direct && across);
        const auto inTurn = Resize(*across, size);
        ASSERT_TRUE(inTurn);
        // The order of the two passes may differ, and each rounds to bytes.
        for (int32_t y = 0; y < size.height; ++y) {
            for (int32_t x = 0; x < size.width; ++x) {
                EXPECT_TRUE(test::Near(PixelAt(*direct, x, y), PixelAt(*inTurn, x, y), 1));
            }
        }
    }
}

TEST(Resize, RefusesSizesThatCannotBeMade) {
    const Bitmap source = test::MakeBitmap({4, 4}, [](int32_t, int32_t) { return Grey(9); });
    // The last size has positive sides but 100,100,000 pixels in all.
    for (const Size size : {Size{0, 4}, Size{4, 0}, Size{-1, 5}, Size{100'000, 1'001}}) {
        EXPECT_FALSE(Resize(source, size)) << size.width << " x " << size.height;
    }
    EXPECT_FALSE(Resize(Bitmap(), {4, 4}));
    const auto same = Resize(source, {4, 4});
    ASSERT_TRUE(same);
    // Resizing to the same size must change no byte, so the filter may not blur here.
    EXPECT_EQ(test::PixelsOf(*same), test::PixelsOf(source));
}

TEST(Bitmap, IsCreatedWhiteWithinItsLimits) {
    const auto bitmap = Bitmap::Create({3, 2});
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(test::PixelsOf(*bitmap), test::Pixels(2, std::vector<Rgb>(3, test::kWhite)));
    // The last of these is 100,010,000 pixels, refused for its area and not for either side.
    for (const Size size : {Size{0, 1}, Size{1, -1}, Size{10'001, 10'000}}) {
        EXPECT_FALSE(Bitmap::Create(size)) << size.width << " x " << size.height;
    }
}

TEST(DecodePicture, TellsNoFormatFromUnknownBytes) {
    const std::vector<uint8_t> unknown{'h', 'e', 'l', 'l', 'o', 0, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(imaging::DecodePicture(unknown));
    // Empty input must be refused as well, with no first byte to look at.
    EXPECT_FALSE(imaging::DecodePicture({}));
}

}  // namespace
