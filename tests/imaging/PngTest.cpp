/*
 * Each picture is drawn from a formula for its raw samples and written to memory as PNG, then
 * decoded, and its pixels are compared with a second formula for the final RGB colours on white.
 * Cases() builds the list of such pairs, first plain and then interlaced, and one test walks
 * through it. The remaining tests start from a small RGBA file and spoil it by cutting it,
 * flipping bits or enlarging the size in its header. They require that the decoder prints nothing
 * to the standard error stream while it handles the spoilt bytes.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "imaging/Decoders.h"
#include "imaging/LibraryWriters.h"

namespace {

using imaging::DecodePicture;
using imaging::FileFormat;
using imaging::Size;
using imaging::detail::OnWhite;
using test::Interlacing;
using test::PngColours;
using test::PngLayout;
using test::Rgb;

// Nine pixels do not fill whole bytes at depths 1, 2 and 4 (9, 18 and 36 bits), so rows end in a
// partly used byte. The formulas below rely on coordinates of at most 8: y * 31 reaches 248, and a
// larger picture would soon pass 255.
constexpr Size kSize{9, 9};

uint8_t Byte(uint32_t value) {
    return static_cast<uint8_t>(value);
}
Rgb Grey(uint32_t value) {
    return {Byte(value), Byte(value), Byte(value)};
}
// Takes its rounding from the imaging code's own OnWhite, which lets expected colours be compared
// exactly. An error inside OnWhite itself would therefore not show up in these tests.
Rgb Blend(Rgb colour, uint32_t alpha) {
    return {OnWhite(colour[0], Byte(alpha)), OnWhite(colour[1], Byte(alpha)),
            OnWhite(colour[2], Byte(alpha))};
}

// The sample function in the layout works at the depth of the file, while `expected` gives the
// 8-bit colour after scaling and blending.
struct Case {
    const char* name;
    PngLayout layout;
    std::function<Rgb(int32_t x, int32_t y)> expected;
};

const std::vector<Rgb> kPalette{test::kRed, test::kGreen, test::kBlue, {10, 20, 30}};

std::vector<Case> Cases() {
    const auto layout = [](PngColours colours, int depth, test::SampleAt sample) {
        return PngLayout{
            .size = kSize, .colours = colours, .depth = depth, .sample = std::move(sample)};
    };
    // Expected greys scale the largest sample to 255: by 255 at 1 bit, 85 at 2 bits (3 * 85) and
    // 17 at 4 bits (15 * 17). The 16-bit samples are an 8-bit value times 257, which repeats it in
    // both bytes: 28 becomes 0x1C1C, and gives 28 again whether the decoder rounds or drops the
    // low byte.
    std::vector<Case> cases{
        {"grey 1",
         layout(PngColours::Grey, 1, [](int32_t x, int32_t y, int) { return (x + y) % 2; }),
         [](int32_t x, int32_t y) { return Grey((x + y) % 2 * 255); }},
        {"grey 2", layout(PngColours::Grey, 2, [](int32_t x, int32_t, int) { return x % 4; }),
         [](int32_t x, int32_t) { return Grey(x % 4 * 85); }},
        {"grey 4", layout(PngColours::Grey, 4, [](int32_t x, int32_t y, int) { return x + y % 7; }),
         [](int32_t x, int32_t y) { return Grey((x + y % 7) * 17); }},
        {"grey 8",
         layout(PngColours::Grey, 8, [](int32_t x, int32_t y, int) { return x * 28 + y; }),
         [](int32_t x, int32_t y) { return Grey(x * 28 + y); }},
        {"grey 16",
         layout(PngColours::Grey, 16, [](int32_t x, int32_t, int) { return x * 28 * 257; }),
         [](int32_t x, int32_t) { return Grey(x * 28); }},
        {"RGB 8",
         layout(PngColours::Rgb, 8,
                [](int32_t x, int32_t y, int c) { return (x * 20 + y * 9) ^ (c * 70); }),
         [](int32_t x, int32_t y) {
             // The channels differ by c * 70, that is 0, 70 and 140, so swapped channels would be
             // noticed.
             const uint32_t v = x * 20 + y * 9;
             return Rgb{Byte(v), Byte(v ^ 70), Byte(v ^ 140)};
         }},
        {"RGB 16",
         layout(PngColours::Rgb, 16,
                [](int32_t x, int32_t y, int c) { return (x * 20 + c * y) * 257; }),
         [](int32_t x, int32_t y) {
             return Rgb{Byte(x * 20), Byte(x * 20 + y), Byte(x * 20 + 2 * y)};
         }},
        {"grey and alpha 8",
         layout(PngColours::GreyAlpha, 8,
                [](int32_t x, int32_t y, int c) { return c == 0 ? x * 28 : y * 31; }),
         [](int32_t x, int32_t y) { return Blend(Grey(x * 28), y * 31); }},
        {"grey and alpha 16",
         layout(PngColours::GreyAlpha, 16,
                [](int32_t x, int32_t y, int c) { return (c == 0 ? x * 28 : y * 31) * 257; }),
         [](int32_t x, int32_t y) { return Blend(Grey(x * 28), y * 31); }},
        {"RGBA 8",
         layout(PngColours::Rgba, 8,
                [](int32_t x, int32_t y, int c) { return c == 3 ? y * 31 : (x * 20) ^ (c * 70); }),
         [](int32_t x, int32_t y) {
             const uint32_t v = x * 20;
             // Alpha depends on the row alone, from 0 at the top, where white is expected, to 248
             // at the bottom.
             return Blend({Byte(v), Byte(v ^ 70), Byte(v ^ 140)}, y * 31);
         }},
        {"RGBA 16",
         layout(PngColours::Rgba, 16,
                [](int32_t x, int32_t y, int c) { return (c == 3 ? y * 31 : x * 20 + c) * 257; }),
         [](int32_t x, int32_t y) {
             return Blend({Byte(x * 20), Byte(x * 20 + 1), Byte(x * 20 + 2)}, y * 31);
         }},
    };
    for (const int depth : {1, 2, 4, 8}) {
        // Two entries at depth 1 and four at the other depths; taking the index modulo this number
        // keeps it inside the table.
        const int entries = std::min(1 << depth, 4);
        PngLayout palette = layout(PngColours::Palette, depth,
                                   [=](int32_t x, int32_t y, int) { return (x + y) % entries; });
        // A table no longer than the depth can index.
        palette.palette.assign(kPalette.begin(), kPalette.begin() + entries);
        // Captured by value, because the function is called long after this turn of the loop has
        // ended.
        cases.push_back({"palette", palette,
                         [=](int32_t x, int32_t y) { return kPalette[(x + y) % entries]; }});
    }
    // Palette entries with alpha: the first opaque, the second clear, the third half.
    PngLayout palette =
        layout(PngColours::Palette, 8, [](int32_t x, int32_t, int) { return x % 4; });
    palette.palette = kPalette;
    // Three alphas for four entries: the last entry has none and is expected to stay opaque.
    palette.transparency = {255, 0, 128};
    cases.push_back({"palette and alpha", palette, [](int32_t x, int32_t) {
                         const int index = x % 4;
                         return index == 1   ? test::kWhite
                                : index == 2 ? Blend(test::kBlue, 128)
                                             : kPalette[index];
                     }});
    PngLayout greyKey = layout(PngColours::Grey, 8, [](int32_t x, int32_t, int) { return x * 10; });
    // Only column 3 has the sample 30, so one column turns white and its neighbours, 20 and 40,
    // must not.
    greyKey.transparency = {30};
    cases.push_back({"grey colour key", greyKey,
                     [](int32_t x, int32_t) { return x == 3 ? test::kWhite : Grey(x * 10); }});
    PngLayout rgbKey =
        layout(PngColours::Rgb, 8, [](int32_t x, int32_t, int c) { return x * 10 + c; });
    // The key has to match in all three channels, which happens in column 4 alone: 40, 41, 42.
    rgbKey.transparency = {40, 41, 42};
    cases.push_back(
        {"RGB colour key", rgbKey, [](int32_t x, int32_t) {
             return x == 4 ? test::kWhite : Rgb{Byte(x * 10), Byte(x * 10 + 1), Byte(x * 10 + 2)};
         }});

    // Interlaced, each pass adding to the rows of the one before.
    for (size_t i = 0, count = cases.size(); i < count; ++i) {
        // A copy, so that the plain case stays in the list beside its interlaced twin. The loop's
        // bound was taken before anything was appended; otherwise the list would grow ahead of the
        // index without end.
        Case interlaced = cases[i];
        interlaced.layout.interlacing = Interlacing::Interlaced;
        cases.push_back(interlaced);
    }
    return cases;
}

TEST(PngDecoding, EveryColourTypeAndDepthComesOutAsRgbOnWhite) {
    for (const Case& c : Cases()) {
        const bool interlaced = c.layout.interlacing == Interlacing::Interlaced;
        // The depth is part of the trace because the four plain palette cases share one name.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.layout.depth) +
                     (interlaced ? " interlaced" : ""));
        const auto picture = DecodePicture(test::WritePng(c.layout));
        // Stops the whole test here, since the lines below dereference the picture.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->format, FileFormat::Png);
        EXPECT_EQ(picture->fullSize, kSize);
        test::Pixels expected(kSize.height);
        for (int32_t y = 0; y < kSize.height; ++y) {
            for (int32_t x = 0; x < kSize.width; ++x) expected[y].push_back(c.expected(x, y));
        }
        EXPECT_EQ(test::PixelsOf(picture->bitmap), expected);
    }
}

// The factor c gives each channel its own slope down the rows, and the remainder keeps samples
// within 8 bits. Alpha varies too, so blending is exercised.
std::vector<uint8_t> SmallPng(Interlacing interlacing) {
    return test::WritePng({
        .size = {12, 10},
        .colours = PngColours::Rgba,
        .depth = 8,
        .sample = [](int32_t x, int32_t y, int c) { return (x * 21 + y * 13 * c) % 256; },
        .interlacing = interlacing,
    });
}

TEST(PngDecoding, DamagedFilesGiveNothingAndSayNothing) {
    for (const Interlacing interlacing : {Interlacing::None, Interlacing::Interlaced}) {
        const auto file = SmallPng(interlacing);
        // The intact file has to decode first, or the refusals below would prove nothing.
        ASSERT_TRUE(test::DecodeBitmap(file));
        test::ExpectSilent([&] {
            test::ExpectEveryCutRefused(file, test::DecodeBitmap);
            // Flipped files may decode or not; what is checked is the size of any result, and the
            // silence.
            test::DecodeWithRandomFlips(file, test::DecodeBitmap);
        });
    }
}

TEST(PngDecoding, AHeaderClaimingTooManyPixelsGivesNothing) {
    auto file = SmallPng(Interlacing::None);
    // The signature, then the header chunk's length and type, its width and height, and its
    // checksum, which covers the type and the data.
    constexpr size_t kType = 12;
    constexpr size_t kData = 16;
    // Four bytes each for width and height, then five fields of one byte.
    constexpr size_t kDataSize = 13;
    // Both sides become 20000, written high byte first as 0x4E, 0x20. That claims 400 million
    // pixels for a file that holds 120.
    for (const size_t side : {kData, kData + 4}) {
        file[side] = 0;
        file[side + 1] = 0;
        file[side + 2] = 20000 >> 8;
        file[side + 3] = 20000 & 0xFF;
    }
    // Without a matching checksum the file could be refused as damaged, and the size limit would
    // go untested. It covers 17 bytes: 4 of type and 13 of data.
    const auto checksum = static_cast<uint32_t>(crc32(0, file.data() + kType, 4 + kDataSize));
    // The checksum follows the data, at bytes 29 to 32, high byte first.
    for (int i = 0; i < 4; ++i) file[kData + kDataSize + i] = Byte(checksum >> (24 - 8 * i));
    test::ExpectSilent([&] { EXPECT_FALSE(DecodePicture(file)); });
}

}  // namespace
