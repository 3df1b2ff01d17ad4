#include <cstdlib>
#include <new>
#include <vector>

#include "imaging/JpegErrors.h"
#include "imaging/Picture.h"

namespace imaging {

namespace {

struct Compression {
    jpeg_compress_struct info{};
    detail::JpegErrors errors{};
    // libjpeg's own buffer, grown with malloc; freed by the caller whatever happens.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
};

// libjpeg may jump back here from any of its calls: this frame holds nothing to destroy.
bool Encode(Compression& c, const Bitmap& bitmap) {
    jpeg_compress_struct& info = c.info;
    if (setjmp(c.errors.jump) != 0) return false;
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &c.output, &c.outputSize);
    info.image_width = static_cast<JDIMENSION>(bitmap.Width());
    info.image_height = static_cast<JDIMENSION>(bitmap.Height());
    info.input_components = static_cast<int>(Bitmap::kBytesPerPixel);
    info.in_color_space = JCS_RGB;
    // The encoder's defaults, its quality among them.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg only reads the rows that it is given.
        JSAMPROW rows[] = {
            const_cast<uint8_t*>(bitmap.Row(static_cast<int32_t>(info.next_scanline)))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap) {
    if (bitmap.IsEmpty()) return {};
    Compression c;
    c.info.err = detail::SilentJpegErrors(c.errors);
    const bool encoded = Encode(c, bitmap);
    jpeg_destroy_compress(&c.info);

    std::vector<uint8_t> file;
    if (encoded) {
        try {
            file.assign(c.output, c.output + c.outputSize);
        } catch (const std::bad_alloc&) {
            file.clear();
        }
    }
    std::free(c.output);
    return file;
}

}  // namespace imaging
