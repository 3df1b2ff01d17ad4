// Playing Windows metafiles, on a system that has a player for them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Whether PlayMetafile can play anything on this system.
bool CanPlayMetafiles();

// The part of a metafile's own space that is drawn onto the whole picture.
struct MetafileFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Plays `metafile` (its header and records, without a placeable header in front) onto `rows`, a
// white picture of `width` x `height` pixels: rows from the top, 3 bytes per pixel in the order
// red, green, blue, with no padding between rows. Without `frame` the metafile's own window is
// drawn onto the picture. False when it cannot be played; `rows` then holds anything.
bool PlayMetafile(std::span<const uint8_t> metafile, const std::optional<MetafileFrame>& frame,
                  int32_t width, int32_t height, std::span<uint8_t> rows);

}  // namespace platform
