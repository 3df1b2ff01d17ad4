/*
 * Decodes the first frame of a GIF through giflib and lays it on a white canvas. DecodeGif walks
 * the records in file order: ReadExtension keeps the transparent index for the frame that follows,
 * and the first image record goes to DecodeFrame, which reads the rows one at a time and has
 * PaintRow copy their colours. Later frames are not decoded. A failure at any step gives nothing,
 * even when some rows are already painted.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include <gif_lib.h>

#include "imaging/Decoders.h"

namespace imaging::detail {

namespace {

constexpr std::string_view kSignatures[] = {"GIF87a", "GIF89a"};
constexpr size_t kSignatureSize = 6;

// The graphic control extension: its flags, delay, then the transparent colour's index.
constexpr int kControlSize = 4;
constexpr uint8_t kHasTransparency = 0x01;
constexpr int kNoTransparency = -1;

struct Interlace {
    int32_t first;
    int32_t step;
};
// Of 8 rows, the passes give 0, then 4, then 2 and 6, then 1, 3, 5 and 7: each row once.
constexpr std::array<Interlace, 4> kInterlacePasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};

struct Source {
    Bytes file;
    size_t at = 0;
};

// giflib calls this for its input. `at` never passes the end, so the subtraction cannot wrap, and
// a count short of `length` tells giflib that the file has ended.
int Read(GifFileType* gif, GifByteType* data, int length) {
    auto& source = *static_cast<Source*>(gif->UserData);
    const size_t count = std::min(static_cast<size_t>(length), source.file.size() - source.at);
    std::memcpy(data, source.file.data() + source.at, count);
    source.at += count;
    return static_cast<int>(count);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, CloseGif>;

// The transparent index of a graphic control extension, or kNoTransparency; reads the whole
// extension, whatever its kind. False when the file breaks off inside it.
bool ReadExtension(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    // The block begins with its length, so the flags are at 1, the delay at 2 and 3, and the index
    // at 4. A later control extension replaces what an earlier one set, even when it has no
    // transparency.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= kControlSize) {
        transparent = (block[1] & kHasTransparency) != 0 ? block[4] : kNoTransparency;
    }
    // A null block marks the extension's end. Stopping sooner would leave the next record to be
    // read from the middle of it.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Lays one row of colour indexes onto the canvas row, cut to the canvas.
void PaintRow(const std::vector<GifByteType>& indexes, const ColorMapObject& colours,
              int transparent, int32_t left, uint8_t* row, int32_t canvasWidth) {
    // A row of 8 indexes at left 6 on a canvas 10 wide ends at 4, and fills columns 6 to 9. With
    // left at or past the width the loop does not run.
    const int32_t end = std::min<int32_t>(static_cast<int32_t>(indexes.size()), canvasWidth - left);
    for (int32_t x = std::max(0, -left); x < end; ++x) {
        const int index = indexes[x];
        // The canvas stays white here.
        if (index == transparent) continue;
        uint8_t* pixel = row + static_cast<size_t>(left + x) * Bitmap::kBytesPerPixel;
        // An index past the table is black, as in the common viewers.
        if (index >= colours.ColorCount) {
            std::fill_n(pixel, Bitmap::kBytesPerPixel, 0);
            continue;
        }
        const GifColorType& colour = colours.Colors[index];
        pixel[0] = colour.Red;
        pixel[1] = colour.Green;
        pixel[2] = colour.Blue;
    }
}

std::optional<Picture> DecodeFrame(GifFileType* gif, int transparent) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr || frame.Width < 1 || frame.Height < 1) return std::nullopt;
    // The frame may be larger than the screen, so its own area is checked before the row buffer is
    // allocated; Bitmap::Create checks the canvas.
    if (static_cast<uint64_t>(frame.Width) * static_cast<uint64_t>(frame.Height) > kMaxPixels) {
        return std::nullopt;
    }

    // Some writers leave the screen's size at 0: the frame then gives it.
    const Size canvas{gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width,
                      gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height};
    std::optional<Bitmap> bitmap = Bitmap::Create(canvas);
    if (!bitmap) return std::nullopt;

    std::vector<GifByteType> indexes(static_cast<size_t>(frame.Width));
    const auto paint = [&](int32_t y) {
        // Each row is read even when it falls below the canvas, since giflib hands out the rows in
        // order and a skipped read would shift those that follow.
        if (DGifGetLine(gif, indexes.data(), frame.Width) == GIF_ERROR) return false;
        const int32_t canvasY = frame.Top + y;
        if (canvasY < canvas.height) {
            PaintRow(indexes, *colours, transparent, frame.Left, bitmap->Row(canvasY),
                     canvas.width);
        }
        return true;
    };
    if (frame.Interlace) {
        for (const Interlace& pass : kInterlacePasses) {
            for (int32_t y = pass.first; y < frame.Height; y += pass.step) {
                if (!paint(y)) return std::nullopt;
            }
        }
    } else {
        for (int32_t y = 0; y < frame.Height; ++y) {
            if (!paint(y)) return std::nullopt;
        }
    }
    return Picture{std::move(*bitmap), FileFormat::Gif, canvas};
}

}  // namespace

bool SniffGif(Bytes file) {
    if (file.size() < kSignatureSize) return false;
    const std::string_view start(reinterpret_cast<const char*>(file.data()), kSignatureSize);
    return std::ranges::find(kSignatures, start) != std::end(kSignatures);
}

std::optional<Picture> DecodeGif(Bytes file, Size /*fitBox*/) {
    Source source{file};
    int error = 0;
    // The source is declared before the file that points to it, so it still exists when the file
    // closes.
    const GifFile gif(DGifOpen(&source, Read, &error));
    if (!gif) return std::nullopt;

    int transparent = kNoTransparency;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) return std::nullopt;
        switch (record) {
            case EXTENSION_RECORD_TYPE:
                if (!ReadExtension(gif.get(), transparent)) return std::nullopt;
                break;
            case IMAGE_DESC_RECORD_TYPE: {
                std::optional<Picture> picture = DecodeFrame(gif.get(), transparent);
                // A file whose first frame is followed by nothing at all was cut short.
                if (!picture || DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
                    return std::nullopt;
                }
                return picture;
            }
            default:
                // The end, before any frame.
                return std::nullopt;
        }
    }
}

}  // namespace imaging::detail
