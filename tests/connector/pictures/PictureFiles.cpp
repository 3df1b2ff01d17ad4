/*
 * Makes pictures in memory for the tests and reads finished files back. JpegOf and PngOf encode a
 * bitmap of one colour, while MakeDib writes a packed DIB byte by byte: header, colour table, then
 * the rows. ReadPicture decodes what ReadFile returns, and PixelAt and IsNear compare its colours
 * with room for the loss of JPEG encoding.
 */
#include "connector/pictures/PictureFiles.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>

#include "Corvane/text/Chaine.h"
#include "platform/File.h"

namespace test {
namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kFullTable = 256;
// The largest difference allowed in one channel: 231 still passes for 255, 230 does not.
constexpr int kJpegTolerance = 24;

class Bytes {
public:
    Bytes& U16(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        bytes_.push_back(static_cast<uint8_t>(value >> 8U));
        return *this;
    }
    // The low half goes first and U16 drops the upper bits, so 0x01020304 is stored as 04 03 02
    // 01.
    Bytes& U32(uint32_t value) { return U16(value).U16(value >> 16U); }
    Bytes& U8(uint32_t value) {
        bytes_.push_back(static_cast<uint8_t>(value));
        return *this;
    }
    // Only ever grows, with zero bytes; a size already passed leaves the content uncut.
    Bytes& PadTo(size_t size) {
        bytes_.resize(std::max(size, bytes_.size()));
        return *this;
    }
    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

imaging::Bitmap Filled(imaging::Size size, Rgb colour) {
    imaging::Bitmap bitmap = imaging::Bitmap::Create(size).value();
    // Gives one even colour only if rows of 3-byte pixels follow each other without padding, which
    // the row stride of 0 in PngOf relies on too.
    for (size_t i = 0; i < bitmap.Pixels().size(); ++i) bitmap.Pixels()[i] = colour[i % 3];
    return bitmap;
}

}  // namespace

std::vector<uint8_t> JpegOf(imaging::Size size, Rgb colour) {
    return imaging::EncodeJpeg(Filled(size, colour));
}

std::vector<uint8_t> PngOf(imaging::Size size, Rgb colour) {
    const imaging::Bitmap bitmap = Filled(size, colour);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size.width);
    image.height = static_cast<png_uint_32>(size.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    // With no buffer the call only reports the length needed; the second call writes the picture.
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, bitmap.Pixels().data(), 0,
                                   nullptr)) {
        return {};
    }
    std::vector<uint8_t> png(length);
    if (!png_image_write_to_memory(&image, png.data(), &length, 0, bitmap.Pixels().data(), 0,
                                   nullptr)) {
        return {};
    }
    png.resize(length);
    return png;
}

std::vector<uint8_t> MakeDib(const DibShape& shape) {
    const bool core = shape.headerSize == kCoreHeaderSize;
    Bytes dib;
    dib.U32(shape.headerSize);
    if (core) {
        dib.U16(shape.size.width).U16(shape.size.height).U16(1).U16(8);
    } else {
        dib.U32(shape.size.width).U32(shape.size.height).U16(1).U16(8);
        // Compression, image size and both resolutions stay 0, then comes the colour count.
        dib.U32(0).U32(0).U32(0).U32(0).U32(shape.colorsUsed).U32(0);
    }
    // Fills a longer header, such as one of 124 bytes, with zeros, so that the table starts where
    // the header's size says.
    dib.PadTo(shape.headerSize);

    // A core header cannot store the count, so a shape with one must leave colorsUsed at 0 for
    // table and header to agree.
    const uint32_t entries = shape.colorsUsed != 0 ? shape.colorsUsed : kFullTable;
    for (uint32_t i = 0; i < entries; ++i) {
        const Rgb colour = i < shape.palette.size() ? shape.palette[i] : kBlack;
        // A table entry runs blue, green, red. The fourth byte is missing after a core header,
        // whose entries are 3 bytes long.
        dib.U8(colour[2]).U8(colour[1]).U8(colour[0]);
        if (!core) dib.U8(0);
    }

    // Rounds the row up to a multiple of 4: a width of 5 gives 8, a width of 4 stays 4.
    const size_t stride = (static_cast<size_t>(shape.size.width) + 3) / 4 * 4;
    for (int32_t row = shape.size.height; row-- > 0;) {  // bottom-up
        const size_t start = dib.Size();
        for (int32_t x = 0; x < shape.size.width; ++x) dib.U8(shape.index(x, row));
        dib.PadTo(start + stride);
    }
    return dib.Take();
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::optional<std::string> ReadFile(const char* path) {
    platform::File file;
    Chaine content;
    // A true result from Open means failure here, so the content is read only from an open file.
    if (file.Open(path, platform::File::Access::Read, platform::File::Share::Read,
                  platform::File::Creation::OpenExisting) ||
        !content.ReadFromHandle(file)) {
        return std::nullopt;
    }
    return std::string(content.View());
}

std::optional<imaging::Picture> ReadPicture(const char* path) {
    const std::optional<std::string> content = ReadFile(path);
    if (!content) return std::nullopt;
    return imaging::DecodePicture(
        {reinterpret_cast<const uint8_t*>(content->data()), content->size()});
}

bool IsNear(Rgb a, Rgb b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > kJpegTolerance) return false;
    }
    return true;
}

// Checks no bounds, so x and y must lie inside the bitmap; callers check its size first.
Rgb PixelAt(const imaging::Bitmap& bitmap, int32_t x, int32_t y) {
    const uint8_t* pixel = bitmap.Row(y) + static_cast<size_t>(x) * imaging::Bitmap::kBytesPerPixel;
    return {pixel[0], pixel[1], pixel[2]};
}

}  // namespace test
