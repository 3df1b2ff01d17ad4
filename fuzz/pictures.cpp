// Picture files of every format that the library reads, and the packed DIBs of the clipboard.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzInput.h"
#include "imaging/Picture.h"

namespace {

// The box of a small picture: a large JPEG is decoded at a reduced scale to fit it.
constexpr imaging::Size kThumbnailBox{64, 48};

void RequireSound(const imaging::Picture& picture) {
    const imaging::Bitmap& bitmap = picture.bitmap;
    fuzz::Require(bitmap.Width() >= 1 && bitmap.Height() >= 1);
    fuzz::Require(static_cast<uint64_t>(bitmap.Width()) * static_cast<uint64_t>(bitmap.Height()) <=
                  imaging::kMaxPixels);
    fuzz::Require(bitmap.Pixels().size() == static_cast<size_t>(bitmap.Width()) *
                                                static_cast<size_t>(bitmap.Height()) *
                                                imaging::Bitmap::kBytesPerPixel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const auto picture = imaging::DecodePicture(bytes, kThumbnailBox)) {
        RequireSound(*picture);
        // Only a JPEG comes out otherwise at full size.
        if (picture->format == imaging::FileFormat::Jpeg) {
            if (const auto whole = imaging::DecodePicture(bytes)) RequireSound(*whole);
        }
    }
    if (const auto dib = imaging::DecodeDib(bytes)) {
        fuzz::Require(!dib->IsEmpty());
    }
    return 0;
}
