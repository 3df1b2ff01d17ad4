#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <tiffio.h>

#include "imaging/Decoders.h"

namespace imaging::detail {

namespace {

constexpr uint8_t kIntelOrder[] = {'I', 'I', 42, 0};
constexpr uint8_t kMotorolaOrder[] = {'M', 'M', 0, 42};

// A DOS EPS file starts with a header of little-endian words: the PostScript's place and length,
// the metafile's, then the TIFF's.
constexpr uint8_t kEpsSignature[] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t kEpsTiffOffsetAt = 20;
constexpr size_t kEpsTiffLengthAt = 24;
constexpr size_t kEpsHeaderSize = 30;

// libtiff reads a picture a strip or a tile at a time, into a buffer that the header's fields
// size. A sound file's buffer holds at most kMostBytesPerPixel for each pixel of the picture, or
// of kLeastBufferPixels for a small picture whose tiles reach past its edges; and no single
// allocation of libtiff's is larger than the raster of the largest picture.
constexpr uint64_t kMostBytesPerPixel = 16;  // eight samples of 16 bits
constexpr uint64_t kLeastBufferPixels = 1024 * 1024;
constexpr uint64_t kLargestAllocation = kMaxPixels * sizeof(uint32_t);
// Separate planes are read into one buffer, a plane for each colour and one for alpha.
constexpr uint16_t kMostPlanesRead = 4;

struct Source {
    Bytes file;
    toff_t at = 0;
    // libtiff carries on after some errors; any error at all means a damaged file here.
    bool failed = false;
};

Source& SourceOf(thandle_t handle) {
    return *static_cast<Source*>(handle);
}

tmsize_t Read(thandle_t handle, void* data, tmsize_t length) {
    Source& source = SourceOf(handle);
    if (length < 0 || source.at >= source.file.size()) return 0;
    const size_t count =
        std::min(static_cast<size_t>(length), static_cast<size_t>(source.file.size() - source.at));
    std::memcpy(data, source.file.data() + source.at, count);
    source.at += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t Write(thandle_t /*handle*/, void* /*data*/, tmsize_t /*length*/) {
    return 0;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    Source& source = SourceOf(handle);
    const auto signedOffset = static_cast<int64_t>(offset);
    int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<int64_t>(source.at);
    if (whence == SEEK_END) base = static_cast<int64_t>(source.file.size());
    if (signedOffset < -base) return static_cast<toff_t>(-1);
    // A place past the end is allowed, as for a file; reading there gives nothing.
    source.at = static_cast<toff_t>(base + signedOffset);
    return source.at;
}

int Close(thandle_t /*handle*/) {
    return 0;
}
toff_t SizeOf(thandle_t handle) {
    return SourceOf(handle).file.size();
}
int Map(thandle_t /*handle*/, void** /*base*/, toff_t* /*size*/) {
    return 0;
}
void Unmap(thandle_t /*handle*/, void* /*base*/, toff_t /*size*/) {}

int OnError(TIFF* /*tiff*/, void* source, const char* /*module*/, const char* /*format*/,
            va_list /*arguments*/) {
    static_cast<Source*>(source)->failed = true;
    return 1;
}

int OnWarning(TIFF* /*tiff*/, void* /*source*/, const char* /*module*/, const char* /*format*/,
              va_list /*arguments*/) {
    return 1;
}

struct CloseTiff {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct FreeOptions {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

std::unique_ptr<TIFF, CloseTiff> Open(Source& source) {
    const std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &source);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kLargestAllocation));
    // "m": never map the file, so that libtiff only reads through Read.
    return std::unique_ptr<TIFF, CloseTiff>(TIFFClientOpenExt(
        "picture", "rm", &source, Read, Write, Seek, Close, SizeOf, Map, Unmap, options.get()));
}

// libtiff gives premultiplied alpha whatever the file holds, so white shows through as 255 - a.
void LayOnWhite(const std::vector<uint32_t>& raster, Bitmap& bitmap) {
    uint8_t* out = bitmap.Pixels().data();
    for (const uint32_t pixel : raster) {
        const uint32_t white = 255 - TIFFGetA(pixel);
        out[0] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetR(pixel) + white));
        out[1] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetG(pixel) + white));
        out[2] = static_cast<uint8_t>(std::min<uint32_t>(255, TIFFGetB(pixel) + white));
        out += Bitmap::kBytesPerPixel;
    }
}

// Whether the buffer that libtiff will read the picture's strips or tiles into is one that a
// picture of `pixels` needs: the samples of a pixel, their bits, the rows of a strip and the size
// of a tile are all in it. Asked before anything is read.
bool BufferFits(TIFF* tiff, uint64_t pixels) {
    uint16_t planes = PLANARCONFIG_CONTIG;
    uint16_t samples = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planes);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    uint64_t buffer = TIFFIsTiled(tiff) != 0 ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    if (planes == PLANARCONFIG_SEPARATE) buffer *= std::min(samples, kMostPlanesRead);
    const uint64_t allowed =
        std::min(std::max(pixels, kLeastBufferPixels) * kMostBytesPerPixel, kLargestAllocation);
    return buffer != 0 && buffer <= allowed;
}

uint32_t ReadWord(Bytes file, size_t at) {
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

}  // namespace

bool SniffTiff(Bytes file) {
    return file.size() >= 4 && (std::ranges::equal(file.first(4), kIntelOrder) ||
                                std::ranges::equal(file.first(4), kMotorolaOrder));
}

std::optional<Picture> DecodeTiff(Bytes file, Size /*fitBox*/) {
    Source source{file};
    const auto tiff = Open(source);
    if (!tiff || source.failed) return std::nullopt;

    uint32_t width = 0;
    uint32_t height = 0;
    if (TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) != 1 ||
        TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) != 1 ||
        static_cast<uint64_t>(width) * height > kMaxPixels ||
        !BufferFits(tiff.get(), static_cast<uint64_t>(width) * height)) {
        return std::nullopt;
    }
    const Size size{static_cast<int32_t>(width), static_cast<int32_t>(height)};
    std::optional<Bitmap> bitmap = Bitmap::Create(size);
    if (!bitmap) return std::nullopt;

    std::vector<uint32_t> raster(static_cast<size_t>(width) * height);
    constexpr int kStopOnError = 1;
    if (TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT,
                                  kStopOnError) != 1 ||
        source.failed) {
        return std::nullopt;
    }
    LayOnWhite(raster, *bitmap);
    return Picture{std::move(*bitmap), FileFormat::Tiff, size};
}

bool SniffEps(Bytes file) {
    return file.size() >= sizeof kEpsSignature &&
           std::ranges::equal(file.first(sizeof kEpsSignature), kEpsSignature);
}

std::optional<Picture> DecodeEps(Bytes file, Size fitBox) {
    if (file.size() < kEpsHeaderSize) return std::nullopt;
    const uint64_t offset = ReadWord(file, kEpsTiffOffsetAt);
    const uint64_t length = ReadWord(file, kEpsTiffLengthAt);
    // Without a TIFF preview there is nothing here to show: PostScript is not rendered.
    if (length == 0 || offset + length > file.size()) return std::nullopt;
    const Bytes preview = file.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    if (!SniffTiff(preview)) return std::nullopt;
    return DecodeTiff(preview, fitBox);
}

}  // namespace imaging::detail
