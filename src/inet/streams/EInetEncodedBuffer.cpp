/*
 * Holds a document's raw bytes with a read position and converts them from and to Windows-1252.
 * Decoding runs from GetBuffer and ReleaseBuffer, through DetectBOM while the set is undecided, to
 * Decode, which calls DecodeRaw and then consumes what that used. Encoding appends behind the
 * bytes still unread; the caller takes them with GetUnread and then calls Consume. The free
 * functions do the work of each set: decoders report both the bytes used and the characters
 * written, so an incomplete character can wait for more input. Pointers from GetUnread must not be
 * kept across calls that change the buffer.
 */
#include "inet/streams/EInetEncodedBuffer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <span>
#include <string_view>

#include "inet/EInetException.h"
#include "platform/CodePage.h"

namespace {

using namespace std::string_view_literals;

// The longest mark in kMarks; with fewer bytes, FF FE could still turn out to be FF FE 00 00.
constexpr uint32_t kBomLookAhead = 4;

struct ByteOrderMark {
    std::string_view bytes;
    Charset charset;
};

// In the order they are tried: FF FE 00 00 before FF FE, so a little-endian document that begins
// with U+0000 counts as 32-bit.
constexpr std::array kMarks = {
    ByteOrderMark{"\x00\x00\xFE\xFF"sv, Charset::Unsupported},
    ByteOrderMark{"\xFF\xFE\x00\x00"sv, Charset::Unsupported},
    ByteOrderMark{"\x00\x00\xFF\xFE"sv, Charset::Unsupported},
    ByteOrderMark{"\xFE\xFF\x00\x00"sv, Charset::Unsupported},
    ByteOrderMark{"\xFE\xFF"sv, Charset::Utf16BigEndian},
    ByteOrderMark{"\xFF\xFE"sv, Charset::Utf16LittleEndian},
    ByteOrderMark{"\xEF\xBB\xBF"sv, Charset::Utf8},
};

// DecodeUtf8 skips the mark itself, since a set that was told from elsewhere never passes through
// DetectBOM.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

constexpr uint8_t Byte(char c) {
    return static_cast<uint8_t>(c);
}

// Relies on the numeric order of the codes: 1 to 7 can be converted, 0 and 8 cannot.
bool IsConvertible(Charset charset) {
    return charset >= Charset::Utf8 && charset < Charset::Unsupported;
}

void RequireConvertible(Charset charset) {
    if (!IsConvertible(charset)) throw EInetException(Message::InetCharsetNotImplemented);
}

char ToAnsi(char32_t unit) {
    return platform::UnicodeToAnsi(unit).value_or(platform::kReplacementChar);
}

// ---- UTF-8

constexpr uint8_t kContinuationMask = 0xC0;
// Also the first value that is not ASCII, and used below as that limit too.
constexpr uint8_t kContinuation = 0x80;
constexpr uint32_t kContinuationBits = 6;
constexpr uint32_t kLongestSequence = 5;
// The smallest code point of a sequence of n continuation bytes; below it the form is over-long.
constexpr std::array<char32_t, kLongestSequence + 1> kShortestForm = {0,       0x80,     0x800,
                                                                      0x10000, 0x200000, 0x4000000};

// The continuation bytes that a lead byte announces: its 1 bits after the top one.
uint32_t ContinuationCount(uint8_t lead) {
    // E2 is 1110 0010: two 1 bits follow the top one, so the count is 2. A stray continuation byte
    // such as 82 gives 0, FE gives 6 and FF gives 7, where the shifted bit runs out and ends the
    // loop.
    uint32_t count = 0;
    for (uint8_t bit = 0x40; (lead & bit) != 0; bit >>= 1) ++count;
    return count;
}

// The count of bytes below 0x80 that begin `text`, looked at eight at a time.
size_t AsciiPrefix(std::string_view text) {
    // One high bit per byte: a word that has none of them set is eight ASCII bytes.
    constexpr uint64_t kHighBits = 0x8080808080808080;
    size_t at = 0;
    for (uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        const uint64_t high = word & kHighBits;
        if (high == 0) continue;
        if constexpr (std::endian::native == std::endian::little) {
            // The lowest set bit belongs to the first such byte in memory: for "abc" followed by
            // E9 it is bit 31, and 31 / 8 gives offset 3.
            return at + static_cast<size_t>(std::countr_zero(high)) / CHAR_BIT;
        }
        // On other byte orders the loop below finds the byte within this word.
        break;
    }
    while (at < text.size() && Byte(text[at]) < kContinuation) ++at;
    return at;
}

// Stops when the input or the room runs out and returns the bytes used, a leading mark included
// although it writes nothing. A malformed sequence throws even when good characters precede it in
// the same call; Decode has then consumed nothing.
uint32_t DecodeUtf8(std::string_view raw, std::span<char> dest, uint32_t& written) {
    size_t used = raw.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
    written = 0;
    while (used < raw.size() && written < dest.size()) {
        const uint8_t lead = Byte(raw[used]);
        if (lead < kContinuation) {
            // A run of ASCII is copied whole.
            const size_t run = AsciiPrefix(raw.substr(used, dest.size() - written));
            // The run is limited by both the input and the room, and is at least 1 because the
            // lead byte is ASCII, so the loop advances.
            std::memcpy(dest.data() + written, raw.data() + used, run);
            written += static_cast<uint32_t>(run);
            used += run;
            continue;
        }
        const uint32_t count = ContinuationCount(lead);
        if (count == 0) throw EInetException(Message::InetUtf8EmptySequence);
        // FE and FF begin no sequence at all: they stand for one unknown character.
        if (count > kLongestSequence) {
            dest[written++] = platform::kReplacementChar;
            ++used;
            continue;
        }
        // The last continuation byte is at used + count, so it must lie inside the input. With E2
        // 82 alone, 0 + 2 >= 2 leaves both bytes unread until AC arrives.
        if (used + count >= raw.size()) break;

        // The lead keeps 6 - count payload bits. For E2 82 AC that is 2; adding six bits from each
        // of 82 and AC gives 0x82 and then 0x20AC, the euro sign.
        char32_t point = lead & ((1u << (kContinuationBits - count)) - 1);
        for (uint32_t i = 1; i <= count; ++i) {
            const uint8_t next = Byte(raw[used + i]);
            if ((next & kContinuationMask) != kContinuation) {
                throw EInetException(Message::InetUtf8BadSequenceStart);
            }
            point = point << kContinuationBits | (next & ~kContinuationMask);
        }
        // C0 80 would give 0, which is below 0x80 for one continuation byte, so it is refused.
        if (point < kShortestForm[count]) throw EInetException(Message::InetUtf8SequenceTooLong);
        dest[written++] = ToAnsi(point);
        used += count + 1;
    }
    return static_cast<uint32_t>(used);
}

// The UTF-8 form of each Windows-1252 byte.
struct Utf8Form {
    uint8_t length;
    std::array<char, 3> bytes;
};

// Built at compile time. Byte E9 is U+00E9 and becomes C3 A9; byte 80 is U+20AC and becomes E2 82
// AC. Three bytes are enough for any 16-bit unit.
constexpr std::array<Utf8Form, 256> kUtf8Forms = [] {
    constexpr char32_t kTwoByteLimit = 0x800;
    std::array<Utf8Form, 256> forms{};
    for (uint32_t byte = 0; byte < forms.size(); ++byte) {
        const char32_t unit = platform::AnsiToUnicode(static_cast<char>(byte));
        Utf8Form& form = forms[byte];
        if (unit < kContinuation) {
            form = {1, {static_cast<char>(unit)}};
        } else if (unit < kTwoByteLimit) {
            form = {2,
                    {static_cast<char>(0xC0 | unit >> kContinuationBits),
                     static_cast<char>(kContinuation | (unit & 0x3F))}};
        } else {
            form = {3,
                    {static_cast<char>(0xE0 | unit >> (2 * kContinuationBits)),
                     static_cast<char>(kContinuation | ((unit >> kContinuationBits) & 0x3F)),
                     static_cast<char>(kContinuation | (unit & 0x3F))}};
        }
    }
    return forms;
}();

void AppendUtf8(Chaine& raw, std::string_view text) {
    // Sized first, so that the text grows once; runs of ASCII are copied as they are.
    uint64_t length = text.size();
    // Visits just the bytes that are not ASCII. For the bytes 61 E9 80 the length grows from 3 by
    // 1 and by 2 to 6.
    for (size_t at = AsciiPrefix(text); at < text.size();
         at += 1 + AsciiPrefix(text.substr(at + 1))) {
        length += kUtf8Forms[Byte(text[at])].length - 1;
    }
    // Any byte that is not ASCII adds at least one, so an equal length means that all of the text
    // is ASCII.
    if (length == text.size()) {
        raw.Append(text);
        return;
    }
    const uint32_t start = raw.GetLength();
    // The sum is taken in 64 bits, so it cannot wrap before this test; the cast below depends on
    // that.
    if (start + length >= UINT32_MAX) throw std::bad_alloc();
    // The pointer is taken after the growth, which may move the bytes, and starts behind those
    // already held.
    char* out = raw.GetBufferSetLength(static_cast<uint32_t>(start + length)) + start;
    while (!text.empty()) {
        const size_t ascii = AsciiPrefix(text);
        out = std::copy_n(text.data(), ascii, out);
        if (ascii == text.size()) break;
        const Utf8Form& form = kUtf8Forms[Byte(text[ascii])];
        out = std::copy_n(form.bytes.data(), form.length, out);
        text.remove_prefix(ascii + 1);
    }
}

// ---- UTF-16

enum class Endian { Big, Little };

// Each 16-bit unit becomes one character, so the two halves of a surrogate pair are converted
// separately. An odd last byte stays unread: 5 bytes give 2 characters and 4 bytes used.
uint32_t DecodeUtf16(std::string_view raw, std::span<char> dest, uint32_t& written, Endian endian) {
    const size_t units = std::min(raw.size() / 2, dest.size());
    for (size_t i = 0; i < units; ++i) {
        const uint8_t first = Byte(raw[2 * i]);
        const uint8_t second = Byte(raw[2 * i + 1]);
        const auto unit = static_cast<char32_t>(endian == Endian::Little ? second << 8 | first
                                                                         : first << 8 | second);
        dest[i] = ToAnsi(unit);
    }
    written = static_cast<uint32_t>(units);
    return static_cast<uint32_t>(2 * units);
}

// Byte 80 is U+20AC, written as AC 20 in little-endian order and as 20 AC in big-endian order.
void AppendUtf16(Chaine& raw, std::string_view text, Endian endian) {
    std::string encoded(2 * text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = platform::AnsiToUnicode(text[i]);
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        encoded[2 * i] = endian == Endian::Little ? low : high;
        encoded[2 * i + 1] = endian == Endian::Little ? high : low;
    }
    raw.Append(encoded);
}

// ---- Single bytes

uint32_t Translate(std::string_view raw, std::span<char> dest, uint32_t& written,
                   const platform::ByteTable* table) {
    const size_t count = std::min(raw.size(), dest.size());
    // Without a table the bytes are copied as they are; US-ASCII input takes this way too, so its
    // bytes above 0x7F are not refused.
    if (table) {
        std::transform(raw.begin(), raw.begin() + count, dest.begin(),
                       [table](char c) { return (*table)(c); });
    } else {
        std::copy_n(raw.begin(), count, dest.begin());
    }
    written = static_cast<uint32_t>(count);
    return written;
}

// Latin-1 has no place for DEL, and none for what Windows-1252 adds at 0x80 to 0x9F.
void AppendLatin1(Chaine& raw, std::string_view text) {
    constexpr uint8_t kDelete = 0x7F;
    constexpr uint8_t kLastAddition = 0x9F;
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Dropped rather than replaced, so the result can be shorter than the text: 61 7F 80 E9
        // becomes 61 20 E9.
        if (Byte(c) == kDelete) continue;
        // Folding to ASCII makes a blank of each of these.
        const bool added = Byte(c) > kDelete && Byte(c) <= kLastAddition;
        encoded += added ? ' ' : c;
    }
    raw.Append(encoded);
}

}  // namespace

EInetEncodedBuffer::EInetEncodedBuffer(Charset charset) : charset_(charset) {}

Charset EInetEncodedBuffer::DetectCharset(const uint8_t* /*bytes*/, uint32_t /*size*/) {
    return Charset::Undecided;
}

// The length counts from the start of the raw bytes, consumed ones included. If nothing unread
// remains within it, both the bytes and the position are reset.
void EInetEncodedBuffer::ReleaseBuffer(int32_t length) {
    raw_.ReleaseBuffer(length);
    if (readPosition_ >= raw_.GetLength()) {
        raw_.Clear();
        readPosition_ = 0;
    }
}

void EInetEncodedBuffer::Consume(uint32_t count) {
    // A count beyond the unread bytes is cut down to them, so the position never passes the end
    // here.
    readPosition_ += std::min(count, GetUnreadCount());
    if (readPosition_ == raw_.GetLength()) {
        // Emptied in place: the next bytes reuse the buffer.
        if (!raw_.IsEmpty()) raw_.GetBufferSetLength(0);
        readPosition_ = 0;
    }
}

// Copies the unread rest to a new start: 10 bytes with 4 consumed become 6 at position 0.
void EInetEncodedBuffer::DropConsumed() {
    if (readPosition_ == 0) return;
    raw_ = raw_.Mid(static_cast<int>(readPosition_));
    readPosition_ = 0;
}

Charset EInetEncodedBuffer::DetectBOM() {
    if (GetUnreadCount() < kBomLookAhead) return Charset::Undecided;
    // StartsWith looks from the first raw byte, so the consumed ones must go first.
    DropConsumed();
    for (const auto& [bytes, charset] : kMarks) {
        if (raw_.StartsWith(bytes)) {
            Consume(static_cast<uint32_t>(bytes.size()));
            return charset;
        }
    }
    // No mark matched, so nothing is consumed; a derived class may decide from the bytes
    // themselves.
    return DetectCharset(reinterpret_cast<const uint8_t*>(raw_.c_str()), raw_.GetLength());
}

uint32_t EInetEncodedBuffer::Decode(char* dest, uint32_t destSize) {
    // DecodeRaw replaces destSize, the room, with the count written. Consuming comes after it, so
    // an exception leaves the bytes unread.
    const uint32_t used = DecodeRaw(charset_, dest, destSize);
    Consume(used);
    return destSize;
}

uint32_t EInetEncodedBuffer::DecodeRaw(Charset charset, char* dest, uint32_t& destSize) const {
    const std::string_view raw(GetUnread(), GetUnreadCount());
    // The room must be taken before destSize is set to 0, which is also what the caller sees if a
    // conversion throws early.
    const std::span<char> room(dest, destSize);
    destSize = 0;
    // With nothing unread, the set is not looked at, so even one that cannot be converted raises
    // nothing here.
    if (raw.empty()) return 0;

    switch (charset) {
        case Charset::Latin1:
        case Charset::Windows1252:
        case Charset::UsAscii: return Translate(raw, room, destSize, nullptr);
        case Charset::Ibm850: return Translate(raw, room, destSize, &platform::kOemToAnsi);
        case Charset::Utf16LittleEndian: return DecodeUtf16(raw, room, destSize, Endian::Little);
        case Charset::Utf16BigEndian: return DecodeUtf16(raw, room, destSize, Endian::Big);
        case Charset::Utf8: return DecodeUtf8(raw, room, destSize);
        case Charset::Undecided:
        case Charset::Unsupported: break;
    }
    throw EInetException(Message::InetCharsetNotImplemented);
}

void EInetEncodedBuffer::PeekDecoded(Chaine& out, Charset charset, uint32_t maxBytes) const {
    uint32_t count = std::min(maxBytes, GetUnreadCount() + 1);
    // No decoder writes more characters than it uses bytes, so the unread count bounds the room
    // needed. DecodeRaw then lowers count to what was written, and Left cuts off the unused NULs.
    Chaine decoded('\0', count);
    DecodeRaw(charset, decoded.MakeWritable(), count);
    out = decoded.Left(static_cast<int>(count));
}

// Does not check whether the mark was written before; the caller must call this once, ahead of the
// first text.
EInetEncodedBuffer& EInetEncodedBuffer::WriteBOM() {
    if (charset_ == Charset::Utf16BigEndian) raw_.Append("\xFE\xFF"sv);
    if (charset_ == Charset::Utf16LittleEndian) raw_.Append("\xFF\xFE"sv);
    return *this;
}

EInetEncodedBuffer& EInetEncodedBuffer::Encode(const char* text, uint32_t length) {
    // Checked before the consumed bytes are dropped, so a refused set leaves the buffer untouched.
    RequireConvertible(charset_);
    DropConsumed();
    return EncodeRaw(charset_, text, length);
}

EInetEncodedBuffer& EInetEncodedBuffer::EncodeText(Charset charset, const Chaine& text) {
    // This set and US-ASCII are handled here because the text is already a Chaine; EncodeRaw would
    // give the same bytes, but has to build a new Chaine for US-ASCII.
    if (charset == Charset::Windows1252) {
        raw_.Append(text.View());
        return *this;
    }
    if (charset == Charset::UsAscii) {
        raw_.Append(FoldToAscii(text).View());
        return *this;
    }
    return EncodeRaw(charset, text.c_str(), text.GetLength());
}

EInetEncodedBuffer& EInetEncodedBuffer::EncodeRaw(Charset charset, const char* text,
                                                  uint32_t length) {
    // Repeated for callers that do not come through Encode; it throws before anything is appended.
    RequireConvertible(charset);
    const std::string_view view(text, length);
    switch (charset) {
        case Charset::Windows1252: raw_.Append(view); break;
        case Charset::UsAscii: raw_.Append(FoldToAscii(Chaine(view)).View()); break;
        case Charset::Latin1: AppendLatin1(raw_, view); break;
        case Charset::Ibm850: {
            // AnsiToOem is a method of Chaine, so the characters are first copied into one.
            Chaine oem(view);
            raw_.Append(oem.AnsiToOem().View());
            break;
        }
        case Charset::Utf16LittleEndian: AppendUtf16(raw_, view, Endian::Little); break;
        case Charset::Utf16BigEndian: AppendUtf16(raw_, view, Endian::Big); break;
        case Charset::Utf8: AppendUtf8(raw_, view); break;
        // RequireConvertible has already thrown for these two.
        case Charset::Undecided:
        case Charset::Unsupported: break;
    }
    return *this;
}
