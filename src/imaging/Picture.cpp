#include <array>
#include <new>

#include "imaging/Decoders.h"

namespace imaging {

namespace detail {

std::span<const Decoder> AllDecoders() {
    static constexpr std::array kDecoders{
        Decoder{FileFormat::Jpeg, SniffJpeg, DecodeJpeg},
        Decoder{FileFormat::Png, SniffPng, DecodePng},
        Decoder{FileFormat::Gif, SniffGif, DecodeGif},
        Decoder{FileFormat::Tiff, SniffTiff, DecodeTiff},
        Decoder{FileFormat::Eps, SniffEps, DecodeEps},
        // The smaller formats; Targa, which has no signature, comes last.
        Decoder{FileFormat::Bmp, SniffBmp, DecodeBmp},
        Decoder{FileFormat::Pcx, SniffPcx, DecodePcx},
        Decoder{FileFormat::Pgm, SniffPgm, DecodePgm},
        Decoder{FileFormat::Ppm, SniffPpm, DecodePpm},
        Decoder{FileFormat::Photoshop, SniffPhotoshop, DecodePhotoshop},
        Decoder{FileFormat::Metafile, SniffMetafile, DecodeMetafile},
        Decoder{FileFormat::Pict, SniffPict, DecodePict},
        Decoder{FileFormat::Targa, SniffTarga, DecodeTarga},
    };
    return kDecoders;
}

}  // namespace detail

std::optional<Picture> DecodePicture(std::span<const uint8_t> file, Size fitBox) {
    for (const detail::Decoder& decoder : detail::AllDecoders()) {
        if (!decoder.sniff(file)) continue;
        // The first format that claims the file decides: a damaged file of one format is not
        // tried as another.
        try {
            std::optional<Picture> picture = decoder.decode(file, fitBox);
            if (picture) picture->format = decoder.format;
            return picture;
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace imaging
