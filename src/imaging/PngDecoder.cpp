#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include "imaging/Decoders.h"

namespace imaging::detail {

namespace {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kRgba = 4;

struct Source {
    Bytes file;
    size_t at = 0;
    std::jmp_buf jump{};
};

[[noreturn]] void Fail(png_structp png, png_const_charp /*message*/) {
    std::longjmp(static_cast<Source*>(png_get_error_ptr(png))->jump, 1);
}

void Warn(png_structp /*png*/, png_const_charp /*message*/) {}

void Read(png_structp png, png_bytep data, size_t length) {
    auto& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (length > source.file.size() - source.at) png_error(png, "cut short");
    std::memcpy(data, source.file.data() + source.at, length);
    source.at += length;
}

void LayOnWhite(const uint8_t* rgba, uint8_t* rgb, int32_t width) {
    for (int32_t x = 0; x < width; ++x, rgba += kRgba, rgb += Bitmap::kBytesPerPixel) {
        for (uint32_t channel = 0; channel < Bitmap::kBytesPerPixel; ++channel) {
            rgb[channel] = OnWhite(rgba[channel], rgba[3]);
        }
    }
}

// Rows with alpha are read into `rgba` first: one row, or the whole picture when it is
// interlaced, since each pass adds to the rows of the one before.
bool Allocate(Picture& picture, std::vector<uint8_t>& rgba, Size size, size_t rowBytes, int passes,
              bool hasAlpha) {
    std::optional<Bitmap> bitmap = Bitmap::Create(size);
    if (!bitmap) return false;
    try {
        const size_t rows = passes > 1 ? static_cast<size_t>(size.height) : 1;
        if (hasAlpha) rgba.resize(rowBytes * rows);
    } catch (const std::bad_alloc&) {
        return false;
    }
    picture.bitmap = std::move(*bitmap);
    return true;
}

// libpng may jump back here from any of its calls, so this frame holds nothing that would need
// destroying: what it makes lives in the caller's `picture` and `rgba`.
bool Decode(png_structp png, png_infop info, Source& source, Picture& picture,
            std::vector<uint8_t>& rgba) {
    if (setjmp(source.jump) != 0) return false;
    png_set_read_fn(png, &source, Read);
    png_read_info(png, info);

    const Size size{static_cast<int32_t>(png_get_image_width(png, info)),
                    static_cast<int32_t>(png_get_image_height(png, info))};
    picture.fullSize = size;
    if (static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height) > kMaxPixels) {
        return false;
    }

    // Whatever the colour type and depth: 8-bit RGB, with alpha when the file has any.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const bool hasAlpha = png_get_channels(png, info) == kRgba;
    if (!Allocate(picture, rgba, size, rowBytes, passes, hasAlpha)) return false;

    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < size.height; ++y) {
            uint8_t* row = !hasAlpha    ? picture.bitmap.Row(y)
                           : passes > 1 ? rgba.data() + static_cast<size_t>(y) * rowBytes
                                        : rgba.data();
            png_read_row(png, row, nullptr);
            if (hasAlpha && passes == 1) LayOnWhite(row, picture.bitmap.Row(y), size.width);
        }
    }
    if (hasAlpha && passes > 1) {
        for (int32_t y = 0; y < size.height; ++y) {
            LayOnWhite(rgba.data() + static_cast<size_t>(y) * rowBytes, picture.bitmap.Row(y),
                       size.width);
        }
    }
    // Up to the end, so that a file cut after its pixels is found out too.
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool SniffPng(Bytes file) {
    return file.size() >= sizeof kSignature &&
           std::ranges::equal(file.first(sizeof kSignature), kSignature);
}

std::optional<Picture> DecodePng(Bytes file, Size /*fitBox*/) {
    Source source{file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, Fail, Warn);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    Picture picture;
    std::vector<uint8_t> rgba;
    const bool decoded = info != nullptr && Decode(png, info, source, picture, rgba);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return std::nullopt;
    return picture;
}

}  // namespace imaging::detail
