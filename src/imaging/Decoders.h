// The decoders behind DecodePicture, one file each. Every Sniff looks only at the first bytes and
// never reads past the span; every Decode checks each size against the span before it reads,
// and gives nothing rather than a partial picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/Picture.h"

namespace imaging::detail {

using Bytes = std::span<const uint8_t>;

struct Decoder {
    FileFormat format;
    bool (*sniff)(Bytes file);
    std::optional<Picture> (*decode)(Bytes file, Size fitBox);
};

// In the order in which they are tried; formats without a signature come last.
std::span<const Decoder> AllDecoders();

bool SniffJpeg(Bytes file);
std::optional<Picture> DecodeJpeg(Bytes file, Size fitBox);
bool SniffPng(Bytes file);
std::optional<Picture> DecodePng(Bytes file, Size fitBox);
bool SniffTiff(Bytes file);
std::optional<Picture> DecodeTiff(Bytes file, Size fitBox);
bool SniffEps(Bytes file);
std::optional<Picture> DecodeEps(Bytes file, Size fitBox);
bool SniffGif(Bytes file);
std::optional<Picture> DecodeGif(Bytes file, Size fitBox);

bool SniffBmp(Bytes file);
std::optional<Picture> DecodeBmp(Bytes file, Size fitBox);
bool SniffPcx(Bytes file);
std::optional<Picture> DecodePcx(Bytes file, Size fitBox);
bool SniffPgm(Bytes file);
std::optional<Picture> DecodePgm(Bytes file, Size fitBox);
bool SniffPpm(Bytes file);
std::optional<Picture> DecodePpm(Bytes file, Size fitBox);
bool SniffPhotoshop(Bytes file);
std::optional<Picture> DecodePhotoshop(Bytes file, Size fitBox);
bool SniffMetafile(Bytes file);
std::optional<Picture> DecodeMetafile(Bytes file, Size fitBox);
bool SniffPict(Bytes file);
std::optional<Picture> DecodePict(Bytes file, Size fitBox);
bool SniffTarga(Bytes file);
std::optional<Picture> DecodeTarga(Bytes file, Size fitBox);

// The size of a packed DIB that DecodeDib would decode, found without decoding it: its header,
// table and bits are all inside the block. Nothing otherwise.
std::optional<Size> DibSize(Bytes packedDib);

// Lays a pixel with straight alpha on white.
inline uint8_t OnWhite(uint8_t channel, uint8_t alpha) {
    return static_cast<uint8_t>((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace imaging::detail
