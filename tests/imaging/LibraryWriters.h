// Test pictures written by the same libraries that read them, so that they can be made on both
// builds. Each writer fails the test, and gives nothing, when its library refuses.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "imaging/Picture.h"
#include "imaging/PictureBytes.h"

namespace test {

// A sample of channel `c` of pixel (x, y), at the depth of the picture.
using SampleAt = std::function<uint32_t(int32_t x, int32_t y, int c)>;

enum class JpegColours : uint8_t { Rgb, Grey, Cmyk, Ycck };
enum class JpegAdobeMarker : uint8_t { Written, Left };
enum class JpegScans : uint8_t { Sequential, Progressive };

struct JpegLayout {
    imaging::Size size;
    JpegColours colours = JpegColours::Rgb;
    // 8-bit samples, in the input colour space: RGB, grey, or CMYK for both Cmyk and Ycck.
    SampleAt sample{};
    JpegScans scans = JpegScans::Sequential;
    JpegAdobeMarker adobe = JpegAdobeMarker::Written;
    int quality = 95;
};
std::vector<uint8_t> WriteJpeg(const JpegLayout& layout);

// libpng's colour types.
enum class PngColours : uint8_t { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };
enum class Interlacing : uint8_t { None, Interlaced };

struct PngLayout {
    imaging::Size size;
    PngColours colours = PngColours::Rgb;
    int depth = 8;
    SampleAt sample{};
    Interlacing interlacing = Interlacing::None;
    std::vector<Rgb> palette{};
    // For a palette, the alpha of its first entries; otherwise, when not empty, the colour key
    // (one grey sample, or red, green and blue) that stands for transparency.
    std::vector<uint16_t> transparency{};
};
std::vector<uint8_t> WritePng(const PngLayout& layout);

enum class TiffCompression : uint8_t { None, Deflate, Jpeg };

struct TiffLayout {
    imaging::Size size;
    // 1 (grey), 3 (RGB) or 4 (RGB and unassociated alpha), 8 bits each.
    int channels = 3;
    SampleAt sample{};
    TiffCompression compression = TiffCompression::None;
    int rowsPerStrip = 4;
    // A second page, of another colour, follows when set.
    bool secondPage = false;
};
std::vector<uint8_t> WriteTiff(const TiffLayout& layout);

struct GifLayout {
    imaging::Size screen;
    imaging::Size frame;
    int32_t left = 0;
    int32_t top = 0;
    std::vector<Rgb> colours{};
    // The colour index of each pixel of the frame.
    std::function<uint8_t(int32_t x, int32_t y)> index{};
    int transparent = -1;
    Interlacing interlacing = Interlacing::None;
    // A second frame, of colour 0 all over, follows when set.
    bool secondFrame = false;
};
std::vector<uint8_t> WriteGif(const GifLayout& layout);

// The bitmap that DecodePicture makes of `file`, for the checks of PictureBytes.h.
inline std::optional<imaging::Bitmap> DecodeBitmap(std::span<const uint8_t> file) {
    std::optional<imaging::Picture> picture = imaging::DecodePicture(file);
    if (!picture) return std::nullopt;
    return std::move(picture->bitmap);
}

// Runs `action`, and fails the test when anything reaches the standard error stream meanwhile.
template <class Action>
void ExpectSilent(Action action) {
    testing::internal::CaptureStderr();
    action();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each channel within `tolerance` of the expected one.
inline testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
    for (size_t c = 0; c < actual.size(); ++c) {
        if (std::abs(actual[c] - expected[c]) > tolerance) {
            return testing::AssertionFailure()
                   << "(" << +actual[0] << ", " << +actual[1] << ", " << +actual[2] << ") is not ("
                   << +expected[0] << ", " << +expected[1] << ", " << +expected[2] << ")";
        }
    }
    return testing::AssertionSuccess();
}

// The bitmap of a picture whose pixel (x, y) is `colour(x, y)`.
imaging::Bitmap MakeBitmap(imaging::Size size,
                           const std::function<Rgb(int32_t x, int32_t y)>& colour);

}  // namespace test
