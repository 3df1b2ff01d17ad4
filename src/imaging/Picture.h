// Pictures in memory: decoding files of the common formats and packed DIBs, resizing, and writing
// JPEG. Works on bytes only; reading and writing files is the caller's business. Nothing here
// throws, prints or keeps state between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace imaging {

struct Size {
    int32_t width = 0;
    int32_t height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// The largest picture that is decoded or created, in pixels. A header that claims more is
// refused before anything is allocated for it.
inline constexpr uint64_t kMaxPixels = 100'000'000;

// An opaque RGB picture: rows from the top, 3 bytes per pixel in the order red, green, blue, with
// no padding between rows.
class Bitmap {
public:
    static constexpr uint32_t kBytesPerPixel = 3;

    // Empty: both sides 0.
    Bitmap() = default;
    // A white picture; nothing when a side is below 1, the picture is above kMaxPixels or the
    // memory cannot be had.
    static std::optional<Bitmap> Create(Size size);

    Size GetSize() const { return size_; }
    int32_t Width() const { return size_.width; }
    int32_t Height() const { return size_.height; }
    bool IsEmpty() const { return pixels_.empty(); }

    uint8_t* Row(int32_t y) { return pixels_.data() + RowOffset(y); }
    const uint8_t* Row(int32_t y) const { return pixels_.data() + RowOffset(y); }
    std::span<uint8_t> Pixels() { return pixels_; }
    std::span<const uint8_t> Pixels() const { return pixels_; }

private:
    size_t RowOffset(int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(size_.width) * kBytesPerPixel;
    }

    Size size_;
    std::vector<uint8_t> pixels_;
};

// The formats that DecodePicture tells apart, by content and never by file name.
enum class FileFormat : uint8_t {
    Unknown,
    Bmp,
    Pict,
    Targa,
    Tiff,
    Eps,  // a TIFF preview inside an EPS file
    Jpeg,
    Png,
    Metafile,
    Pcx,
    Pgm,
    Gif,
    Ppm,
    Photoshop,
};

struct Picture {
    Bitmap bitmap;
    FileFormat format = FileFormat::Unknown;
    // The size that the file declares; the bitmap may be smaller (see DecodePicture).
    Size fullSize;
};

// Decodes a picture file's bytes: the first frame or page, transparent pixels laid on white.
// Nothing for a damaged or unknown file or one above kMaxPixels.
//
// `fitBox`, when both its sides are above 0, is the box that the caller will fit the picture
// into: a JPEG larger than it may then be decoded at a reduced scale, never below what fitting
// it into the box needs. Other formats come out whole.
std::optional<Picture> DecodePicture(std::span<const uint8_t> file, Size fitBox = {});

// Decodes a packed DIB, as the clipboard holds it: a header of any version, the colour table and
// the pixel bits. Nothing when the block is shorter than its header, table or bits claim.
std::optional<Bitmap> DecodeDib(std::span<const uint8_t> packedDib);

// A copy of `source` at `size`, through a triangle filter that widens with the reduction so
// that a shrunk photograph does not alias. Nothing when a side of `size` is below 1, the result
// is above kMaxPixels or the memory cannot be had.
std::optional<Bitmap> Resize(const Bitmap& source, Size size);

// A JPEG file of the picture, at the encoder's default quality. Empty when it cannot be made.
std::vector<uint8_t> EncodeJpeg(const Bitmap& bitmap);

}  // namespace imaging
