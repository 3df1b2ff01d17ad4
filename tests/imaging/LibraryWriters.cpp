/*
 * Turns picture descriptions into JPEG, PNG, TIFF and GIF files held in memory, using each
 * format's own library, so tests can decode files that the code under test did not write. Each
 * writer asks a callback for its samples or indices, passes rows to the library and collects the
 * output in a byte vector. A failed write is reported as a test failure and normally gives an
 * empty vector. libjpeg and libpng report errors by a long jump, so the objects their writers must
 * clean up live outside the code that is jumped over.
 */
#include "imaging/LibraryWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace test {

namespace {

// ---- JPEG

struct JpegFailure {
    // Must stay the first member: libjpeg keeps a pointer to the manager alone, and JpegFailed
    // casts it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Takes the place of libjpeg's own error_exit, which ends the process. libjpeg does not expect
// this handler to return, so it jumps back to the setjmp in Compress, which has to be still
// running.
[[noreturn]] void JpegFailed(j_common_ptr codec) {
    std::longjmp(reinterpret_cast<JpegFailure*>(codec->err)->jump, 1);
}

// Samples per pixel in the input, not in the file. The counts must agree with the in_color_space
// that Compress chooses: both CMYK and YCCK take four.
int InputComponents(JpegColours colours) {
    switch (colours) {
        case JpegColours::Rgb: return 3;
        case JpegColours::Grey: return 1;
        default: return 4;
    }
}

// Lives in WriteJpeg's frame, not in Compress, so the codec can still be destroyed after a jump
// out of Compress. The zeroed info matters too: jpeg_destroy_compress checks for a null memory
// manager, which covers a failure early in jpeg_create_compress.
struct JpegCompression {
    jpeg_compress_struct info{};
    JpegFailure failure{};
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
};

// Returns false if libjpeg reports an error at any step. Keep objects with destructors out of this
// function: a longjmp would skip them, which is undefined behaviour.
bool Compress(JpegCompression& c, const JpegLayout& layout, int components,
              const std::vector<uint8_t>& samples) {
    jpeg_compress_struct& info = c.info;
    // Comes before the first libjpeg call, because jpeg_create_compress can itself fail and jump.
    if (setjmp(c.failure.jump) != 0) return false;
    jpeg_create_compress(&info);
    // With a null buffer and size 0, libjpeg allocates the output itself and sets both variables
    // to the finished file in jpeg_finish_compress.
    jpeg_mem_dest(&info, &c.output, &c.outputSize);
    info.image_width = layout.size.width;
    info.image_height = layout.size.height;
    info.input_components = components;
    info.in_color_space = layout.colours == JpegColours::Rgb    ? JCS_RGB
                          : layout.colours == JpegColours::Grey ? JCS_GRAYSCALE
                                                                : JCS_CMYK;
    // Reads in_color_space to choose the file's colour space and resets the other parameters, so
    // the input space must be set before it and each adjustment after it.
    jpeg_set_defaults(&info);
    if (layout.colours == JpegColours::Ycck) jpeg_set_colorspace(&info, JCS_YCCK);
    // Has to follow jpeg_set_colorspace, which sets this flag again to suit the colour space.
    if (layout.adobe == JpegAdobeMarker::Left) info.write_Adobe_marker = FALSE;
    // TRUE keeps the quantisation values within 8 bits, as baseline JPEG requires.
    jpeg_set_quality(&info, layout.quality, TRUE);
    // The scan script depends on the number of components and the colour space, so both must be
    // settled by now.
    if (layout.scans == JpegScans::Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    const size_t rowSize = static_cast<size_t>(layout.size.width) * components;
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but the samples are only read. jpeg_write_scanlines
        // advances next_scanline, which moves the loop on.
        auto row = const_cast<JSAMPROW>(samples.data() + info.next_scanline * rowSize);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> WriteJpeg(const JpegLayout& layout) {
    const int components = InputComponents(layout.colours);
    const auto width = static_cast<size_t>(layout.size.width);
    std::vector<uint8_t> samples(width * layout.size.height * components);
    for (int32_t y = 0; y < layout.size.height; ++y) {
        for (int32_t x = 0; x < layout.size.width; ++x) {
            for (int c = 0; c < components; ++c) {
                // Samples are interleaved without padding: at width 16 with 3 components,
                // component 2 of pixel (3, 1) is at (16 + 3) * 3 + 2 = 59.
                samples[(y * width + x) * components + c] =
                    static_cast<uint8_t>(layout.sample(x, y, c));
            }
        }
    }

    JpegCompression c;
    c.info.err = jpeg_std_error(&c.failure.manager);
    // Must follow jpeg_std_error, which fills in all the handlers, this one included.
    c.failure.manager.error_exit = JpegFailed;
    std::vector<uint8_t> file;
    if (Compress(c, layout, components, samples)) {
        // Copies the file out before libjpeg's buffer is freed below; jpeg_destroy_compress does
        // not release that buffer.
        file.assign(c.output, c.output + c.outputSize);
    } else {
        ADD_FAILURE() << "libjpeg could not write the picture";
    }
    jpeg_destroy_compress(&c.info);
    std::free(c.output);
    return file;
}

// ---- PNG

namespace {

// Serves libpng as both error pointer and output pointer, so PngFailed finds the jump buffer and
// PngWrite the bytes in the same object.
struct PngSink {
    std::vector<uint8_t> bytes;
    std::jmp_buf jump;
};

// Records the message before jumping, since it is not passed on. libpng requires that an error
// handler does not return.
[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    ADD_FAILURE() << "libpng: " << message;
    std::longjmp(static_cast<PngSink*>(png_get_error_ptr(png))->jump, 1);
}

// Replaces libpng's default handler, which would print the warning to stderr.
void PngWarned(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng calls this many times for one file, so each piece is appended.
void PngWrite(png_structp png, png_bytep data, size_t length) {
    auto& sink = *static_cast<PngSink*>(png_get_io_ptr(png));
    sink.bytes.insert(sink.bytes.end(), data, data + length);
}

void PngFlush(png_structp /*png*/) {}

// Palette pictures have one channel because a pixel holds a single index into the table.
int Channels(PngColours colours) {
    switch (colours) {
        case PngColours::Grey:
        case PngColours::Palette: return 1;
        case PngColours::GreyAlpha: return 2;
        case PngColours::Rgb: return 3;
        case PngColours::Rgba: return 4;
    }
    return 0;
}

// One row at the picture's depth: samples below 8 bits packed from the high bits, 16-bit ones
// big-endian.
std::vector<uint8_t> PackRow(const PngLayout& layout, int32_t y) {
    const int channels = Channels(layout.colours);
    const size_t bits = static_cast<size_t>(layout.size.width) * channels * layout.depth;
    // Rounds up to whole bytes: 5 grey pixels at depth 2 take 10 bits, so 2 bytes. The bytes start
    // at zero, which the OR below relies on.
    std::vector<uint8_t> row((bits + 7) / 8);
    // Counts bits, not bytes.
    size_t at = 0;
    for (int32_t x = 0; x < layout.size.width; ++x) {
        for (int c = 0; c < channels; ++c, at += layout.depth) {
            const uint32_t sample = layout.sample(x, y, c);
            if (layout.depth == 16) {
                row[at / 8] = static_cast<uint8_t>(sample >> 8);
                row[at / 8 + 1] = static_cast<uint8_t>(sample);
            } else {
                // At depth 2 with at = 4, the shift is 8 - 2 - 4 = 2, so sample 3 becomes 0x0C. A
                // sample must fit its depth, or its extra bits would spill into the neighbour's.
                // At depth 8 the shift is 0.
                row[at / 8] |= static_cast<uint8_t>(sample << (8 - layout.depth - at % 8));
            }
        }
    }
    return row;
}

}  // namespace

std::vector<uint8_t> WritePng(const PngLayout& layout) {
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t y = 0; y < layout.size.height; ++y) rows.push_back(PackRow(layout, y));
    std::vector<png_bytep> rowPointers;
    // libpng stores these pointers without copying the rows, so the rows must stay alive and in
    // place until png_write_png returns.
    for (auto& row : rows) rowPointers.push_back(row.data());
    std::vector<png_color> palette;
    for (const Rgb& colour : layout.palette) palette.push_back({colour[0], colour[1], colour[2]});
    std::vector<png_byte> alphas(layout.transparency.begin(), layout.transparency.end());

    PngSink sink;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, PngFailed, PngWarned);
    png_infop info = png_create_info_struct(png);
    // The vectors above are built before this point, so a jump back here skips no destructor.
    if (setjmp(sink.jump) == 0) {
        png_set_write_fn(png, &sink, PngWrite, PngFlush);
        png_set_IHDR(png, info, layout.size.width, layout.size.height, layout.depth,
                     static_cast<int>(layout.colours),
                     layout.interlacing == Interlacing::Interlaced ? PNG_INTERLACE_ADAM7
                                                                   : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!palette.empty())
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        // Transparency has two meanings. A palette picture has one alpha per table entry; any
        // other has a single key colour, given as one grey value or three RGB values, whose pixels
        // count as transparent.
        if (layout.colours == PngColours::Palette && !alphas.empty()) {
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        } else if (!layout.transparency.empty()) {
            png_color_16 key{};
            key.gray = layout.transparency[0];
            if (layout.transparency.size() == 3) {
                key.red = layout.transparency[0];
                key.green = layout.transparency[1];
                key.blue = layout.transparency[2];
            }
            png_set_tRNS(png, info, nullptr, 0, &key);
        }
        png_set_rows(png, info, rowPointers.data());
        // Writes the header, the chunks set above, the rows and the end in one call. No transform
        // is needed because PackRow has already packed the samples; for Adam7 libpng picks each
        // pass's pixels out of the full rows.
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    } else {
        // Drops whatever was written before the error, so the caller gets an empty vector.
        sink.bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return sink.bytes;
}

// ---- TIFF

namespace {

// A growing file in memory with one position shared by reads and writes. The position may lie past
// the end.
struct TiffSink {
    std::vector<uint8_t> bytes;
    toff_t at = 0;
};

TiffSink& SinkOf(thandle_t handle) {
    return *static_cast<TiffSink*>(handle);
}

tmsize_t TiffRead(thandle_t handle, void* data, tmsize_t length) {
    TiffSink& sink = SinkOf(handle);
    // Cuts the read at the end of the data: with 10 bytes and the position at 8, a request for 4
    // returns 2. From the end on it returns 0.
    const size_t count =
        sink.at >= sink.bytes.size() ? 0 : std::min<size_t>(length, sink.bytes.size() - sink.at);
    std::memcpy(data, sink.bytes.data() + sink.at, count);
    sink.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t TiffWrite(thandle_t handle, void* data, tmsize_t length) {
    TiffSink& sink = SinkOf(handle);
    // Grows only when the write passes the end, so libtiff can go back and patch offsets in place.
    // A gap is filled with zeros: 4 bytes written at 20 into 8 bytes give 24, with 8 to 19 zero.
    if (sink.bytes.size() < sink.at + length) sink.bytes.resize(sink.at + length);
    std::memcpy(sink.bytes.data() + sink.at, data, length);
    sink.at += length;
    return length;
}

// Moves the position without growing the data; a later write does that. SEEK_SET uses the offset
// as it is.
toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    TiffSink& sink = SinkOf(handle);
    if (whence == SEEK_CUR) offset += sink.at;
    if (whence == SEEK_END) offset += sink.bytes.size();
    sink.at = offset;
    return offset;
}

// Nothing to release: the sink belongs to WriteTiff, which still needs the bytes after the close.
int TiffClose(thandle_t /*handle*/) {
    return 0;
}
toff_t TiffSize(thandle_t handle) {
    return SinkOf(handle).bytes.size();
}
// Returning 0 says that mapping is not available, so libtiff uses the read callback.
int TiffMap(thandle_t /*handle*/, void** /*base*/, toff_t* /*size*/) {
    return 0;
}
void TiffUnmap(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

// Sets the tags anew for each page, because TIFFWriteDirectory leaves an empty directory behind.
// The tags must be in place before the first scanline.
bool WriteTiffPage(TIFF* tiff, const TiffLayout& layout, const SampleAt& sample) {
    const int channels = layout.channels;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(layout.size.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(layout.size.height));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(layout.rowsPerStrip));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                 channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    // RGB accounts for three samples, so the fourth has to be declared: here as alpha that is not
    // multiplied into the colours.
    if (channels == 4) {
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    switch (layout.compression) {
        case TiffCompression::None:
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
            break;
        case TiffCompression::Deflate:
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
            break;
        case TiffCompression::Jpeg:
            TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
            // This tag belongs to the JPEG codec and is known only once the compression is set.
            // With JPEG, strips shorter than the picture need a multiple of 8 rows.
            TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
            break;
    }
    std::vector<uint8_t> row(static_cast<size_t>(layout.size.width) * channels);
    for (int32_t y = 0; y < layout.size.height; ++y) {
        for (int32_t x = 0; x < layout.size.width; ++x) {
            for (int c = 0; c < channels; ++c) {
                row[x * channels + c] = static_cast<uint8_t>(sample(x, y, c));
            }
        }
        // Rows go in from the top down, as compressed strips cannot be filled out of order.
        if (TIFFWriteScanline(tiff, row.data(), y, 0) != 1) return false;
    }
    return TIFFWriteDirectory(tiff) == 1;
}

int TiffComplained(TIFF* /*tiff*/, void* /*user*/, const char* module, const char* format,
                   va_list arguments) {
    // Longer messages are cut to 511 characters and a terminator.
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    ADD_FAILURE() << "libtiff, " << module << ": " << message;
    // Nonzero marks the error as handled, which keeps libtiff from passing it on to its global
    // handler.
    return 1;
}

}  // namespace

std::vector<uint8_t> WriteTiff(const TiffLayout& layout) {
    TiffSink sink;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffComplained, nullptr);
    // In the mode, w starts a new file and m turns memory mapping off.
    TIFF* tiff = TIFFClientOpenExt("test", "wm", &sink, TiffRead, TiffWrite, TiffSeek, TiffClose,
                                   TiffSize, TiffMap, TiffUnmap, options);
    // The options are needed only for the opening, so they are freed here, ahead of the null
    // check, on both paths.
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        ADD_FAILURE() << "libtiff could not start a file";
        return {};
    }
    bool written = WriteTiffPage(tiff, layout, layout.sample);
    if (written && layout.secondPage) {
        // The second page is all zeros, so a reader that took it instead of the first would show
        // different pixels.
        written = WriteTiffPage(tiff, layout, [](int32_t, int32_t, int) { return 0U; });
    }
    // Closing flushes what libtiff still holds, so the bytes are complete only after it.
    TIFFClose(tiff);
    if (!written) ADD_FAILURE() << "libtiff could not write the picture";
    return written ? sink.bytes : std::vector<uint8_t>();
}

// ---- GIF

namespace {

// giflib takes any count other than the full length as a failed write.
int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    auto& bytes = *static_cast<std::vector<uint8_t>*>(gif->UserData);
    bytes.insert(bytes.end(), data, data + length);
    return length;
}

bool WriteFrame(GifFileType* gif, const GifLayout& layout,
                const std::function<uint8_t(int32_t, int32_t)>& index) {
    if (layout.transparent >= 0) {
        // The flag 0x01 says that a transparent index is given; two bytes of delay follow, then
        // the index. The extension applies to the next image, so it must come before the image
        // descriptor.
        const GifByteType control[] = {0x01, 0, 0, static_cast<GifByteType>(layout.transparent)};
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof control, control) == GIF_ERROR) {
            return false;
        }
    }
    // A null colour map makes the frame use the screen's table.
    if (EGifPutImageDesc(gif, layout.left, layout.top, layout.frame.width, layout.frame.height,
                         layout.interlacing == Interlacing::Interlaced, nullptr) == GIF_ERROR) {
        return false;
    }
    // An interlaced frame's rows are given in the order in which the file holds them.
    std::vector<int32_t> order;
    if (layout.interlacing == Interlacing::Interlaced) {
        // giflib sets the interlace flag but does not reorder rows. For 11 rows the passes give 0,
        // 8, then 4, then 2, 6, 10, then 1, 3, 5, 7, 9.
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int32_t y = first; y < layout.frame.height; y += step) order.push_back(y);
        }
    } else {
        for (int32_t y = 0; y < layout.frame.height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(layout.frame.width);
    for (const int32_t y : order) {
        for (int32_t x = 0; x < layout.frame.width; ++x) line[x] = index(x, y);
        if (EGifPutLine(gif, line.data(), layout.frame.width) == GIF_ERROR) return false;
    }
    return true;
}

}  // namespace

std::vector<uint8_t> WriteGif(const GifLayout& layout) {
    std::vector<uint8_t> bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, GifWrite, &error);
    if (gif == nullptr) {
        ADD_FAILURE() << "giflib could not start a file: " << error;
        return {};
    }
    // giflib wants a table of a power of two entries.
    int entries = 2;
    while (entries < static_cast<int>(layout.colours.size())) entries *= 2;
    // Unused entries are black: three colours make a table of four with the last one all zeros.
    std::vector<GifColorType> colours(entries);
    for (size_t i = 0; i < layout.colours.size(); ++i) {
        colours[i] = {layout.colours[i][0], layout.colours[i][1], layout.colours[i][2]};
    }
    ColorMapObject* map = GifMakeMapObject(entries, colours.data());
    // Must come before the screen descriptor, which writes the signature. True selects GIF89a, the
    // version that has the transparency extension.
    EGifSetGifVersion(gif, true);
    bool written =
        EGifPutScreenDesc(gif, layout.screen.width, layout.screen.height, 8, 0, map) != GIF_ERROR &&
        WriteFrame(gif, layout, layout.index);
    if (written && layout.secondFrame) {
        // Index 0 throughout, so a decoder that painted this frame as well would change the
        // picture.
        written = WriteFrame(gif, layout, [](int32_t, int32_t) -> uint8_t { return 0; });
    }
    // giflib made its own copy of the map for the screen, so this one is freed here.
    GifFreeMapObject(map);
    // Writes the trailer and frees gif, so it is called even after a failed write, and the bytes
    // are taken only afterwards.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) written = false;
    if (!written) ADD_FAILURE() << "giflib could not write the picture";
    return written ? bytes : std::vector<uint8_t>();
}

imaging::Bitmap MakeBitmap(imaging::Size size, const std::function<Rgb(int32_t, int32_t)>& colour) {
    imaging::Bitmap bitmap = imaging::Bitmap::Create(size).value();
    for (int32_t y = 0; y < size.height; ++y) {
        uint8_t* row = bitmap.Row(y);
        for (int32_t x = 0; x < size.width; ++x) {
            const Rgb pixel = colour(x, y);
            // Copies the components in Rgb's own order, so the first lands at the pixel's lowest
            // address.
            std::copy(pixel.begin(), pixel.end(), row + x * imaging::Bitmap::kBytesPerPixel);
        }
    }
    return bitmap;
}

}  // namespace test
