/*
 * Makes a bitmap of a given size with every byte white, or gives nothing when a side is below 1,
 * the area passes kMaxPixels or memory runs out.
 */
#include <new>

#include "imaging/Picture.h"

namespace imaging {

namespace {

constexpr uint8_t kWhite = 255;

}  // namespace

std::optional<Bitmap> Bitmap::Create(Size size) {
    if (size.width < 1 || size.height < 1) return std::nullopt;
    // Widened first, so that the product cannot overflow.
    const uint64_t pixels = static_cast<uint64_t>(size.width) * static_cast<uint64_t>(size.height);
    if (pixels > kMaxPixels) return std::nullopt;

    Bitmap bitmap;
    try {
        bitmap.pixels_.assign(static_cast<size_t>(pixels) * kBytesPerPixel, kWhite);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    bitmap.size_ = size;
    return bitmap;
}

}  // namespace imaging
