// The pictures that the tests hand over, and reading back what the library made of them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imaging/Picture.h"

namespace test {

using Rgb = std::array<uint8_t, 3>;

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kBlack{0, 0, 0};

// Files of one colour all over.
std::vector<uint8_t> JpegOf(imaging::Size size, Rgb colour = kRed);
std::vector<uint8_t> PngOf(imaging::Size size, Rgb colour = kGreen);

// A packed DIB of 8 bits per pixel whose pixel (x, y), counted from the top, has the colour index
// `index(x, y)`. The header is of `headerSize` bytes (12 for the core one, with 3-byte entries);
// `colorsUsed` goes into an info header's count, and the table holds that many entries of
// `palette` (black past its end), or the full 256 for a count of 0.
struct DibShape {
    uint32_t headerSize = 40;
    imaging::Size size;
    uint32_t colorsUsed = 0;
    std::vector<Rgb> palette = {};
    std::function<uint8_t(int32_t x, int32_t y)> index = {};
};
std::vector<uint8_t> MakeDib(const DibShape& shape);

std::string AsText(const std::vector<uint8_t>& bytes);

// The bytes of a file that the library names; nothing when it cannot be read.
std::optional<std::string> ReadFile(const char* path);
// The picture in a file; nothing when it cannot be read or decoded.
std::optional<imaging::Picture> ReadPicture(const char* path);

// Whether two colours differ by no more than a JPEG's loss in any channel.
bool IsNear(Rgb a, Rgb b);
Rgb PixelAt(const imaging::Bitmap& bitmap, int32_t x, int32_t y);

}  // namespace test
