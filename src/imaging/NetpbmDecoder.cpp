// Grey and colour maps of the portable formats, in their plain (text) and raw forms.

#include <cstring>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"

namespace imaging::detail {
namespace {

// Decodes a picture whose text header gives width, height and largest sample value, and whose
// samples follow as decimal numbers or as bytes. The four public functions differ only in the pair
// of kinds and the format that they hand to the shared Sniff and Decode. Decode picks the kind by
// the second byte, and one Scanner walks the header. In the plain form that same Scanner goes on
// to the samples, while the raw form gives the rest to a ByteReader.
constexpr uint32_t kLargestMaxValue = 65535;
constexpr uint32_t kLargestByteSample = 255;

enum class Encoding { Plain, Raw };

struct Kind {
    // The digit after the 'P', which alone tells the kinds apart.
    uint8_t magic;
    Encoding encoding;
    uint32_t channels;
};

constexpr Kind kPlainGrey{'2', Encoding::Plain, 1};
constexpr Kind kRawGrey{'5', Encoding::Raw, 1};
constexpr Kind kPlainColour{'3', Encoding::Plain, 3};
constexpr Kind kRawColour{'6', Encoding::Raw, 3};

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// Reads the header's numbers and the plain form's samples, skipping blanks and comments.
class Scanner {
public:
    explicit Scanner(Bytes bytes, size_t position) : bytes_(bytes), position_(position) {}

    size_t Position() const { return position_; }

    // Nothing when no digit comes, or the number passes `largest`.
    std::optional<uint32_t> Number(uint32_t largest) {
        SkipBlanks();
        if (position_ >= bytes_.size() || !IsDigit(bytes_[position_])) return std::nullopt;
        uint64_t value = 0;
        for (; position_ < bytes_.size() && IsDigit(bytes_[position_]); ++position_) {
            // The limit is checked after each digit, so the 64-bit value stops growing long before
            // it could overflow. With a limit of 255, "256" fails at its third digit.
            value = value * 10 + (bytes_[position_] - '0');
            if (value > largest) return std::nullopt;
        }
        return static_cast<uint32_t>(value);
    }

    // The one blank that ends the header of the raw form.
    bool EndOfHeader() {
        // Takes exactly one byte, unlike SkipBlanks: the next one is already a sample and may
        // happen to equal a blank or '#'.
        if (position_ >= bytes_.size() || !IsSpace(bytes_[position_])) return false;
        ++position_;
        return true;
    }

private:
    void SkipBlanks() {
        while (position_ < bytes_.size()) {
            if (IsSpace(bytes_[position_])) {
                ++position_;
            } else if (bytes_[position_] == '#') {
                // Stops on the line's end, which the outer loop then skips as a blank.
                while (position_ < bytes_.size() && bytes_[position_] != '\n' &&
                       bytes_[position_] != '\r') {
                    ++position_;
                }
            } else {
                return;
            }
        }
    }

    Bytes bytes_;
    size_t position_;
};

bool Sniff(Bytes file, const Kind& plain, const Kind& raw) {
    return file.size() >= 3 && file[0] == 'P' && (file[1] == plain.magic || file[1] == raw.magic) &&
           IsSpace(file[2]);
}

// Maps 0..maxValue onto 0..255, rounded to nearest: 1 of 3 gives (255 + 1) / 3 = 85. With maxValue
// at most 65535 the product fits 32 bits, and a sample above maxValue would not fit the byte.
uint8_t Scaled(uint32_t sample, uint32_t maxValue) {
    return static_cast<uint8_t>((sample * kLargestByteSample + maxValue / 2) / maxValue);
}

std::optional<Picture> Decode(Bytes file, const Kind& plain, const Kind& raw, FileFormat format) {
    if (!Sniff(file, plain, raw)) return std::nullopt;
    // Sniff has let through only the two magics, so what is not raw is plain.
    const Kind& kind = file[1] == raw.magic ? raw : plain;
    Scanner scanner(file, 2);
    const std::optional<uint32_t> width = scanner.Number(UINT32_MAX);
    const std::optional<uint32_t> height = scanner.Number(UINT32_MAX);
    const std::optional<uint32_t> maxValue = scanner.Number(kLargestMaxValue);
    // A largest value of zero must stop here, since Scaled divides by it.
    if (!width || !height || !maxValue || *maxValue == 0 || !IsAllowedSize(*width, *height)) {
        return std::nullopt;
    }

    const uint64_t samples = uint64_t{*width} * *height * kind.channels;
    // One largest value sets the width of all raw samples: 255 still means one byte, 256 means
    // two, high byte first.
    const uint32_t sampleSize = *maxValue > kLargestByteSample ? 2 : 1;
    Bytes raster;
    if (kind.encoding == Encoding::Raw) {
        if (!scanner.EndOfHeader()) return std::nullopt;
        raster = ByteReader(file, scanner.Position()).Take(samples * sampleSize);
        // Checked before the bitmap is made, as is the plain form's length below.
        if (raster.empty()) return std::nullopt;
    } else if (file.size() - scanner.Position() < samples * 2 - 1) {
        // Each plain sample takes a digit and a blank, but the last one's.
        return std::nullopt;
    }

    std::optional<Bitmap> bitmap =
        Bitmap::Create({static_cast<int32_t>(*width), static_cast<int32_t>(*height)});
    if (!bitmap) return std::nullopt;
    const std::span<uint8_t> pixels = bitmap->Pixels();
    ByteReader reader(raster);
    for (uint64_t i = 0; i < samples; ++i) {
        std::optional<uint32_t> sample;
        if (kind.encoding == Encoding::Plain) {
            sample = scanner.Number(*maxValue);
        } else {
            sample = sampleSize == 2 ? reader.U16Be() : reader.U8();
            if (*sample > *maxValue) sample.reset();
        }
        if (!sample) return std::nullopt;
        const uint8_t value = Scaled(*sample, *maxValue);
        // A grey sample i fills all the bytes of pixel i. Colour samples come in the bitmap's own
        // byte order, so i is the byte's index too.
        if (kind.channels == 1) {
            std::memset(&pixels[i * Bitmap::kBytesPerPixel], value, Bitmap::kBytesPerPixel);
        } else {
            pixels[i] = value;
        }
    }
    return WholePicture(std::move(bitmap), format);
}

}  // namespace

bool SniffPgm(Bytes file) {
    return Sniff(file, kPlainGrey, kRawGrey);
}

std::optional<Picture> DecodePgm(Bytes file, Size /*fitBox*/) {
    return Decode(file, kPlainGrey, kRawGrey, FileFormat::Pgm);
}

bool SniffPpm(Bytes file) {
    return Sniff(file, kPlainColour, kRawColour);
}

std::optional<Picture> DecodePpm(Bytes file, Size /*fitBox*/) {
    return Decode(file, kPlainColour, kRawColour, FileFormat::Ppm);
}

}  // namespace imaging::detail
