// Windows metafiles: played where the system can play them, and elsewhere read for the first
// bitmap that their records draw.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "imaging/ByteReader.h"
#include "imaging/Decoders.h"
#include "platform/Metafile.h"

namespace imaging::detail {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderSize = 22;
constexpr size_t kMetaHeaderSize = 18;
constexpr uint16_t kMetaHeaderWords = kMetaHeaderSize / 2;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kDiskMetafile = 2;
constexpr uint16_t kVersion1 = 0x0100;
constexpr uint16_t kVersion3 = 0x0300;
// A record's size in words and its function.
constexpr uint32_t kRecordHeaderWords = 3;

// The pixels of a placeable metafile's frame at the screen's usual resolution; a plain metafile,
// which states no size, is played at kDefaultSize.
constexpr int32_t kScreenDotsPerInch = 96;
constexpr Size kDefaultSize{640, 480};

enum Function : uint16_t {
    kEndOfFile = 0x0000,
    kSetDibToDevice = 0x0D33,
    kDibBitBlt = 0x0940,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

constexpr uint16_t kRgbColours = 0;  // not indexes into the logical palette, which we lack

// The records that we know, and what each must hold. The system's player trusts the counts
// inside records, so a metafile is played only when each of its records is one of these and holds
// what its counts claim. For those that draw a DIB they also tell where it starts.
enum class Holds : uint8_t {
    Fixed,         // at least `bytes` of parameters
    Object,        // an index into the object table
    Points,        // a count of points, then the points
    PolyPolygon,   // a count of polygons, their counts of points, then the points
    Text,          // a count of characters, the text padded to a word, then a position
    ExtText,       // a position, a count, options, perhaps a rectangle, then the text
    Escape,        // a function and a count of bytes, then the bytes
    Palette,       // a version and a count, then the entries
    Font,          // a logical font, its face name ended inside the record
    PatternBrush,  // a brush of a DIB pattern: a style, a colour use, then the DIB
    Dib,           // `bytes` of parameters, then a DIB
    DibOrNone,     // the same, or a bit-block transfer of `bytes` + 2 without a DIB
    DibToDevice,   // the same as Dib, with scan lines that the DIB must hold
};

struct PlayedRecord {
    uint16_t function;
    Holds holds;
    uint16_t bytes = 0;
};

constexpr std::array kPlayedRecords{
    PlayedRecord{0x0035, Holds::Fixed, 0},   // realize palette
    PlayedRecord{0x001E, Holds::Fixed, 0},   // save DC
    PlayedRecord{0x0102, Holds::Fixed, 2},   // background mode
    PlayedRecord{0x0103, Holds::Fixed, 2},   // map mode
    PlayedRecord{0x0104, Holds::Fixed, 2},   // raster operation
    PlayedRecord{0x0105, Holds::Fixed, 2},   // relabs
    PlayedRecord{0x0106, Holds::Fixed, 2},   // polygon fill mode
    PlayedRecord{0x0107, Holds::Fixed, 2},   // stretch mode
    PlayedRecord{0x0108, Holds::Fixed, 2},   // character extra
    PlayedRecord{0x0127, Holds::Fixed, 2},   // restore DC
    PlayedRecord{0x012E, Holds::Fixed, 2},   // text align
    PlayedRecord{0x0201, Holds::Fixed, 4},   // background colour
    PlayedRecord{0x0209, Holds::Fixed, 4},   // text colour
    PlayedRecord{0x020A, Holds::Fixed, 4},   // text justification
    PlayedRecord{0x020B, Holds::Fixed, 4},   // window origin
    PlayedRecord{0x020C, Holds::Fixed, 4},   // window extent
    PlayedRecord{0x020D, Holds::Fixed, 4},   // viewport origin
    PlayedRecord{0x020E, Holds::Fixed, 4},   // viewport extent
    PlayedRecord{0x020F, Holds::Fixed, 4},   // offset window origin
    PlayedRecord{0x0211, Holds::Fixed, 4},   // offset viewport origin
    PlayedRecord{0x0213, Holds::Fixed, 4},   // line to
    PlayedRecord{0x0214, Holds::Fixed, 4},   // move to
    PlayedRecord{0x0220, Holds::Fixed, 4},   // offset clip region
    PlayedRecord{0x0231, Holds::Fixed, 4},   // mapper flags
    PlayedRecord{0x02FC, Holds::Fixed, 8},   // create brush
    PlayedRecord{0x02FA, Holds::Fixed, 10},  // create pen
    PlayedRecord{0x0410, Holds::Fixed, 8},   // scale window extent
    PlayedRecord{0x0412, Holds::Fixed, 8},   // scale viewport extent
    PlayedRecord{0x0415, Holds::Fixed, 8},   // exclude clip rectangle
    PlayedRecord{0x0416, Holds::Fixed, 8},   // intersect clip rectangle
    PlayedRecord{0x0418, Holds::Fixed, 8},   // ellipse
    PlayedRecord{0x0419, Holds::Fixed, 8},   // flood fill
    PlayedRecord{0x041B, Holds::Fixed, 8},   // rectangle
    PlayedRecord{0x041F, Holds::Fixed, 8},   // set pixel
    PlayedRecord{0x0548, Holds::Fixed, 10},  // extended flood fill
    PlayedRecord{0x061C, Holds::Fixed, 12},  // rounded rectangle
    PlayedRecord{0x061D, Holds::Fixed, 12},  // pattern block transfer
    PlayedRecord{0x0817, Holds::Fixed, 16},  // arc
    PlayedRecord{0x081A, Holds::Fixed, 16},  // pie
    PlayedRecord{0x0830, Holds::Fixed, 16},  // chord
    PlayedRecord{0x012D, Holds::Object},     // select object
    PlayedRecord{0x01F0, Holds::Object},     // delete object
    PlayedRecord{0x0234, Holds::Object},     // select palette
    PlayedRecord{0x0324, Holds::Points},     // polygon
    PlayedRecord{0x0325, Holds::Points},     // polyline
    PlayedRecord{0x0538, Holds::PolyPolygon},
    PlayedRecord{0x0521, Holds::Text},
    PlayedRecord{0x0A32, Holds::ExtText},
    PlayedRecord{0x0626, Holds::Escape},
    PlayedRecord{0x00F7, Holds::Palette},
    PlayedRecord{0x02FB, Holds::Font},
    PlayedRecord{0x0142, Holds::PatternBrush, 4},
    PlayedRecord{kStretchDib, Holds::Dib, 22},
    PlayedRecord{kDibBitBlt, Holds::DibOrNone, 16},
    PlayedRecord{kDibStretchBlt, Holds::DibOrNone, 20},
    PlayedRecord{kSetDibToDevice, Holds::DibToDevice, 18},
};

constexpr uint16_t kDibPatternBrush = 5;
constexpr uint16_t kClippedOrOpaque = 0x0002 | 0x0004;
constexpr size_t kLogicalFontSize = 18;
constexpr size_t kLongestFaceName = 32;
constexpr size_t kMetaSizeOffset = 6;  // in words, the header's own included
constexpr size_t kMetaHeaderObjectsOffset = 10;

bool IsMetaHeader(Bytes file, size_t at) {
    ByteReader reader(file, at);
    const uint16_t type = reader.U16Le();
    const uint16_t words = reader.U16Le();
    const uint16_t version = reader.U16Le();
    return !reader.Failed() && (type == kMemoryMetafile || type == kDiskMetafile) &&
           words == kMetaHeaderWords && (version == kVersion1 || version == kVersion3);
}

bool IsPlaceable(Bytes file) {
    return ReadU32Le(file, 0) == kPlaceableKey;
}

// The header and records, as long as the header says they are.
std::optional<Bytes> MetafileOf(Bytes file) {
    const size_t start = IsPlaceable(file) ? kPlaceableHeaderSize : 0;
    if (!IsMetaHeader(file, start)) return std::nullopt;
    const uint64_t size = uint64_t{ReadU32Le(file, start + kMetaSizeOffset)} * 2;
    if (size < kMetaHeaderSize || size > file.size() - start) return std::nullopt;
    return file.subspan(start, static_cast<size_t>(size));
}

bool DrawsDib(const PlayedRecord& record) {
    return record.holds == Holds::Dib || record.holds == Holds::DibOrNone ||
           record.holds == Holds::DibToDevice;
}

// A bit-block record without a bitmap is as long as the high byte of its function says.
bool LacksDib(const PlayedRecord& record, uint32_t words) {
    return record.holds == Holds::DibOrNone &&
           words == (record.function >> 8U) + kRecordHeaderWords;
}

// Where a record that draws a DIB says whose colours the DIB's table holds, when it says.
std::optional<size_t> ColourUseAt(uint16_t function) {
    constexpr size_t kAfterRasterOperation = 4;
    if (function == kStretchDib) return kAfterRasterOperation;
    if (function == kSetDibToDevice) return 0;
    return std::nullopt;
}

std::optional<Bitmap> FirstBitmap(Bytes metafile) {
    ByteReader reader(metafile, kMetaHeaderSize);
    while (!reader.AtEnd()) {
        const uint32_t words = reader.U32Le();
        const uint16_t function = reader.U16Le();
        if (reader.Failed() || words < kRecordHeaderWords || function == kEndOfFile) break;
        const Bytes parameters = reader.Take((uint64_t{words} - kRecordHeaderWords) * 2);
        if (reader.Failed()) break;

        const auto* record = std::ranges::find(kPlayedRecords, function, &PlayedRecord::function);
        if (record == kPlayedRecords.end() || !DrawsDib(*record) || LacksDib(*record, words) ||
            parameters.size() <= record->bytes) {
            continue;
        }
        const std::optional<size_t> colourUse = ColourUseAt(function);
        if (colourUse && ReadU16Le(parameters, *colourUse) != kRgbColours) continue;
        return DecodeDib(parameters.subspan(record->bytes));
    }
    return std::nullopt;
}

bool IsWhole(const PlayedRecord& record, uint32_t words, Bytes parameters, uint32_t objects) {
    ByteReader reader(parameters);
    switch (record.holds) {
        case Holds::Fixed: return parameters.size() >= record.bytes;
        case Holds::Object: return reader.U16Le() < objects && !reader.Failed();
        case Holds::Points: reader.Skip(uint64_t{reader.U16Le()} * 4); break;
        case Holds::PolyPolygon: {
            const uint16_t polygons = reader.U16Le();
            uint64_t points = 0;
            for (uint32_t i = 0; i < polygons && !reader.Failed(); ++i) points += reader.U16Le();
            reader.Skip(points * 4);
            break;
        }
        case Holds::Text:
            reader.Skip((reader.U16Le() + 1U) / 2 * 2);
            reader.Skip(2 * sizeof(uint16_t));
            break;
        case Holds::ExtText: {
            reader.Skip(2 * sizeof(uint16_t));
            const uint16_t count = reader.U16Le();
            if ((reader.U16Le() & kClippedOrOpaque) != 0) reader.Skip(4 * sizeof(uint16_t));
            reader.Skip(count);
            break;
        }
        case Holds::Escape:
            reader.Skip(sizeof(uint16_t));
            reader.Skip(reader.U16Le());
            break;
        case Holds::Palette:
            reader.Skip(sizeof(uint16_t));
            reader.Skip(uint64_t{reader.U16Le()} * 4);
            break;
        case Holds::Font: {
            if (parameters.size() < kLogicalFontSize) return false;
            const Bytes face = parameters.subspan(kLogicalFontSize);
            return face.size() >= kLongestFaceName || std::ranges::find(face, 0) != face.end();
        }
        case Holds::PatternBrush:
            return reader.U16Le() == kDibPatternBrush && parameters.size() > record.bytes &&
                   DibSize(parameters.subspan(record.bytes)).has_value();
        case Holds::DibOrNone:
            if (LacksDib(record, words))
                return parameters.size() >= record.bytes + sizeof(uint16_t);
            [[fallthrough]];
        case Holds::Dib:
        case Holds::DibToDevice: {
            if (parameters.size() <= record.bytes) return false;
            const std::optional<Size> size = DibSize(parameters.subspan(record.bytes));
            if (!size || record.holds != Holds::DibToDevice) return size.has_value();
            reader.Skip(sizeof(uint16_t));  // colour use
            const uint32_t lines = reader.U16Le();
            const uint32_t firstLine = reader.U16Le();
            return firstLine + lines <= static_cast<uint32_t>(size->height);
        }
    }
    return !reader.Failed();
}

bool IsSafeToPlay(Bytes metafile) {
    const uint32_t objects = ReadU16Le(metafile, kMetaHeaderObjectsOffset);
    ByteReader reader(metafile, kMetaHeaderSize);
    while (!reader.AtEnd()) {
        const uint32_t words = reader.U32Le();
        const uint16_t function = reader.U16Le();
        if (reader.Failed() || words < kRecordHeaderWords) return false;
        if (function == kEndOfFile) return true;
        const Bytes parameters = reader.Take((uint64_t{words} - kRecordHeaderWords) * 2);
        const auto* record = std::ranges::find(kPlayedRecords, function, &PlayedRecord::function);
        if (reader.Failed() || record == kPlayedRecords.end() ||
            !IsWhole(*record, words, parameters, objects)) {
            return false;
        }
    }
    return !reader.Failed();
}

std::optional<Bitmap> Played(Bytes file, Bytes metafile) {
    std::optional<platform::MetafileFrame> frame;
    Size size = kDefaultSize;
    if (IsPlaceable(file)) {
        ByteReader reader(file, 6);
        const int32_t left = reader.I16Le();
        const int32_t top = reader.I16Le();
        const int32_t right = reader.I16Le();
        const int32_t bottom = reader.I16Le();
        const uint16_t unitsPerInch = reader.U16Le();
        if (unitsPerInch == 0) return std::nullopt;
        frame = platform::MetafileFrame{left, top, right - left, bottom - top};
        const auto pixels = [&](int32_t units) {
            return static_cast<int32_t>(
                (int64_t{std::abs(units)} * kScreenDotsPerInch + unitsPerInch / 2) / unitsPerInch);
        };
        size = {pixels(frame->width), pixels(frame->height)};
    }
    if (!IsAllowedSize(size.width, size.height) || !IsSafeToPlay(metafile)) return std::nullopt;
    std::optional<Bitmap> bitmap = Bitmap::Create(size);
    if (!bitmap ||
        !platform::PlayMetafile(metafile, frame, size.width, size.height, bitmap->Pixels())) {
        return std::nullopt;
    }
    return bitmap;
}

}  // namespace

bool SniffMetafile(Bytes file) {
    return IsPlaceable(file) || IsMetaHeader(file, 0);
}

std::optional<Picture> DecodeMetafile(Bytes file, Size /*fitBox*/) {
    const std::optional<Bytes> metafile = MetafileOf(file);
    if (!metafile) return std::nullopt;
    return WholePicture(
        platform::CanPlayMetafiles() ? Played(file, *metafile) : FirstBitmap(*metafile),
        FileFormat::Metafile);
}

}  // namespace imaging::detail
