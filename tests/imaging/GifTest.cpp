/*
 * Builds small GIF files in memory from a layout and checks what the decoder makes of them. A test
 * starts from the base layout and changes the fields it is about; in the first test the same
 * layout then feeds both the file writer and a plain model of the right pixels. The later tests
 * damage the bytes or claim huge sizes, under a check for silence.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "imaging/LibraryWriters.h"

namespace {

using imaging::DecodePicture;
using imaging::FileFormat;
using imaging::Size;
using test::GifLayout;
using test::Interlacing;
using test::Rgb;

const std::vector<Rgb> kColours{test::kRed, test::kGreen, test::kBlue, {10, 20, 30}};

// A 4 x 3 frame at (2, 1) on an 8 x 6 screen, index (x + y) % 4.
GifLayout Layout() {
    return {
        .screen = {8, 6},
        .frame = {4, 3},
        .left = 2,
        .top = 1,
        .colours = kColours,
        .index = [](int32_t x, int32_t y) { return static_cast<uint8_t>((x + y) % 4); },
    };
}

// Starts all white, so whatever the frame does not cover stays white. The loop bounds clip the
// frame: 4 x 3 at (6, 4) on an 8 x 6 screen paints only columns 6 and 7 of rows 4 and 5.
test::Pixels Expected(const GifLayout& layout) {
    test::Pixels rows(layout.screen.height, std::vector<Rgb>(layout.screen.width, test::kWhite));
    for (int32_t y = 0; y < layout.frame.height && layout.top + y < layout.screen.height; ++y) {
        for (int32_t x = 0; x < layout.frame.width && layout.left + x < layout.screen.width; ++x) {
            const int index = layout.index(x, y);
            // A negative transparent index, which makes WriteGif leave the transparency out,
            // matches no index here.
            if (index != layout.transparent)
                rows[layout.top + y][layout.left + x] = kColours[index];
        }
    }
    return rows;
}

TEST(GifDecoding, TheFirstFrameIsLaidOnAWhiteScreen) {
    struct Case {
        const char* name;
        void (*change)(GifLayout&);
    };
    const Case cases[] = {
        {"plain", [](GifLayout&) {}},
        {"transparent index", [](GifLayout& s) { s.transparent = 2; }},
        {"interlaced",
         [](GifLayout& s) {
             // Eleven rows give each of the four interlace passes something to hold: 0 and 8, then
             // 4, then 2, 6 and 10, then the odd ones.
             s.screen = {5, 11};
             s.frame = {5, 11};
             s.left = s.top = 0;
             s.interlacing = Interlacing::Interlaced;
         }},
        {"a second frame", [](GifLayout& s) { s.secondFrame = true; }},
        {"a frame past the screen's edge",
         [](GifLayout& s) {
             s.left = 6;
             s.top = 4;
         }},
    };
    for (const Case& c : cases) {
        GifLayout layout = Layout();
        c.change(layout);
        const auto picture = DecodePicture(test::WriteGif(layout));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->format, FileFormat::Gif) << c.name;
        EXPECT_EQ(picture->fullSize, layout.screen) << c.name;
        EXPECT_EQ(test::PixelsOf(picture->bitmap), Expected(layout)) << c.name;
    }
}

TEST(GifDecoding, DamagedFilesGiveNothingAndSayNothing) {
    for (const Interlacing interlacing : {Interlacing::None, Interlacing::Interlaced}) {
        GifLayout layout = Layout();
        layout.interlacing = interlacing;
        layout.transparent = 1;
        const auto file = test::WriteGif(layout);
        // The intact file must decode, or the refusals below would prove nothing.
        ASSERT_TRUE(test::DecodeBitmap(file));
        test::ExpectSilent([&] {
            test::ExpectEveryCutRefused(file, test::DecodeBitmap);
            test::DecodeWithRandomFlips(file, test::DecodeBitmap);
        });
    }
}

TEST(GifDecoding, ASizeClaimingTooManyPixelsGivesNothing) {
    // The screen's width and height follow the signature; the frame's, its place.
    GifLayout layout = Layout();
    layout.screen = layout.frame = {20000, 20000};
    layout.left = layout.top = 0;
    // Only the screen keeps its 400 million pixels; the small frame keeps the file short.
    layout.frame = {2, 2};
    auto huge = test::WriteGif(layout);
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(huge)); });

    layout.screen = {2, 2};
    auto file = test::WriteGif(layout);
    // Starts at byte 25, past the 13-byte header and four 3-byte colours, so that a colour byte
    // equal to ',' is not taken for the image separator.
    const auto descriptor = std::find(file.begin() + 13 + 3 * 4, file.end(), ',');
    ASSERT_NE(descriptor, file.end());
    for (const ptrdiff_t side : {5, 7}) {
        // Low byte first: 20000 is 0x4E20, so 0x20 precedes 0x4E.
        descriptor[side] = 20000 & 0xFF;
        descriptor[side + 1] = 20000 >> 8;
    }
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(file)); });
}

}  // namespace
