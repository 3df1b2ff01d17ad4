#include <algorithm>
#include <new>
#include <vector>

#include "imaging/Decoders.h"
#include "imaging/JpegErrors.h"

namespace imaging::detail {

namespace {

constexpr uint8_t kStartOfImage[] = {0xFF, 0xD8, 0xFF};

// libjpeg scales by n/8 while it decodes.
constexpr unsigned int kScaleDenominator = 8;

struct Decompression {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
};

// The smallest scale whose output still covers the picture fitted into `box`: its sides shrunk
// by the ratio of the tighter side, rounded up.
void ChooseScale(jpeg_decompress_struct& info, Size box) {
    const uint64_t width = info.image_width;
    const uint64_t height = info.image_height;
    const uint64_t boxWidth = static_cast<uint64_t>(box.width);
    const uint64_t boxHeight = static_cast<uint64_t>(box.height);
    if (width <= boxWidth && height <= boxHeight) return;
    // The width is the tighter side when boxWidth / width <= boxHeight / height.
    const bool byWidth = boxWidth * height <= boxHeight * width;
    const uint64_t neededWidth = byWidth ? boxWidth : (width * boxHeight + height - 1) / height;
    const uint64_t neededHeight = byWidth ? (height * boxWidth + width - 1) / width : boxHeight;

    info.scale_denom = kScaleDenominator;
    for (info.scale_num = 1; info.scale_num < kScaleDenominator; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (info.output_width >= neededWidth && info.output_height >= neededHeight) return;
    }
}

constexpr uint32_t kCmykChannels = 4;
constexpr uint32_t kBlack = 3;

// The light that a colour's ink and the black let through, each given as 255 less the ink.
uint8_t Light(uint8_t colourClear, uint8_t blackClear) {
    return static_cast<uint8_t>((colourClear * blackClear + 127) / 255);
}

// Adobe's programs write CMYK inverted, 255 meaning no ink; others write it plain.
void CmykToRgb(const uint8_t* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += kCmykChannels, rgb += Bitmap::kBytesPerPixel) {
        for (uint32_t c = 0; c < Bitmap::kBytesPerPixel; ++c) {
            rgb[c] =
                inverted ? Light(cmyk[c], cmyk[kBlack]) : Light(255 - cmyk[c], 255 - cmyk[kBlack]);
        }
    }
}

bool Allocate(Picture& picture, std::vector<uint8_t>& cmyk, const jpeg_decompress_struct& info,
              bool isCmyk) {
    std::optional<Bitmap> bitmap = Bitmap::Create(
        {static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height)});
    if (!bitmap) return false;
    try {
        if (isCmyk) cmyk.resize(static_cast<size_t>(info.output_width) * kCmykChannels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    picture.bitmap = std::move(*bitmap);
    return true;
}

// The decoding itself. libjpeg may jump back here from any of its calls, so this frame holds
// nothing that would need destroying: what it makes lives in the caller's `picture` and `cmyk`.
bool Decode(Decompression& d, Bytes file, Size fitBox, Picture& picture,
            std::vector<uint8_t>& cmyk) {
    jpeg_decompress_struct& info = d.info;
    if (setjmp(d.errors.jump) != 0) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);

    picture.fullSize = {static_cast<int32_t>(info.image_width),
                        static_cast<int32_t>(info.image_height)};
    if (static_cast<uint64_t>(info.image_width) * info.image_height > kMaxPixels) return false;

    const bool isCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = isCmyk ? JCS_CMYK : JCS_RGB;
    if (fitBox.width > 0 && fitBox.height > 0) ChooseScale(info, fitBox);

    jpeg_start_decompress(&info);
    if (!Allocate(picture, cmyk, info, isCmyk)) return false;

    while (info.output_scanline < info.output_height) {
        uint8_t* row = picture.bitmap.Row(static_cast<int32_t>(info.output_scanline));
        JSAMPROW rows[] = {isCmyk ? cmyk.data() : row};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
        if (isCmyk) CmykToRgb(cmyk.data(), row, info.output_width, info.saw_Adobe_marker != 0);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

bool SniffJpeg(Bytes file) {
    return file.size() >= sizeof kStartOfImage &&
           std::ranges::equal(file.first(sizeof kStartOfImage), kStartOfImage);
}

std::optional<Picture> DecodeJpeg(Bytes file, Size fitBox) {
    Decompression d;
    d.info.err = SilentJpegErrors(d.errors);
    Picture picture;
    std::vector<uint8_t> cmyk;
    const bool decoded = Decode(d, file, fitBox, picture, cmyk);
    jpeg_destroy_decompress(&d.info);
    if (!decoded) return std::nullopt;
    return picture;
}

}  // namespace imaging::detail
