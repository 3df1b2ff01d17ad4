#include "platform/Metafile.h"

#include <windows.h>

#include <climits>
#include <cstring>

namespace platform {
namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kWhite = 0xFF;

struct OwnedMetafile {
    HMETAFILE metafile;
    ~OwnedMetafile() { DeleteMetaFile(metafile); }
};

struct MemoryDc {
    HDC dc = CreateCompatibleDC(nullptr);
    ~MemoryDc() {
        if (dc) DeleteDC(dc);
    }
};

struct Selected {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    ~Selected() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
    }
};

}  // namespace

bool CanPlayMetafiles() {
    return true;
}

bool PlayMetafile(std::span<const uint8_t> metafile, const std::optional<MetafileFrame>& frame,
                  int32_t width, int32_t height, std::span<uint8_t> rows) {
    if (metafile.size() > UINT_MAX || width < 1 || height < 1 ||
        rows.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel) {
        return false;
    }
    const HMETAFILE played = SetMetaFileBitsEx(static_cast<UINT>(metafile.size()), metafile.data());
    if (!played) return false;
    const OwnedMetafile owned{played};

    const MemoryDc memory;
    if (!memory.dc) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBytesPerPixel * CHAR_BIT;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(memory.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section) return false;
    const Selected selected{memory.dc, section};

    const size_t stride = (static_cast<size_t>(width) * kBytesPerPixel + 3) / 4 * 4;
    auto* const pixels = static_cast<uint8_t*>(bits);
    std::memset(pixels, kWhite, stride * static_cast<size_t>(height));

    SetMapMode(memory.dc, MM_ANISOTROPIC);
    SetViewportExtEx(memory.dc, width, height, nullptr);
    if (frame) {
        SetWindowOrgEx(memory.dc, frame->left, frame->top, nullptr);
        SetWindowExtEx(memory.dc, frame->width, frame->height, nullptr);
    }
    if (!PlayMetaFile(memory.dc, played)) return false;
    GdiFlush();

    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source = pixels + static_cast<size_t>(y) * stride;
        uint8_t* target = rows.data() + static_cast<size_t>(y) * width * kBytesPerPixel;
        for (int32_t x = 0; x < width; ++x, source += kBytesPerPixel, target += kBytesPerPixel) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return true;
}

}  // namespace platform
