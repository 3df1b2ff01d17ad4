#include "xml/EXMLDecodeFIStream.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "inet/EInetException.h"

namespace {

using namespace std::string_view_literals;

constexpr uint32_t kSignatureLength = 4;
constexpr std::string_view kDeclarationStart = "<?xml"sv;
// "<?xml>": a document with fewer characters may still be too short to tell anything.
constexpr uint32_t kShortestDeclaration = kDeclarationStart.size() + 1;
// The bytes of the longest UTF-8 sequence, lead byte included.
constexpr uint32_t kLongestCharacter = 6;
constexpr std::string_view kDeclarationSpaces = " \t\r\n"sv;
constexpr std::string_view kEncoding = "encoding"sv;

struct Signature {
    std::array<uint8_t, kSignatureLength> bytes;
    Charset charset;
};

// What the first four bytes of "<?xml" look like in each width; anything else is read as UTF-8
// until the declaration says otherwise.
constexpr std::array kSignatures{
    Signature{{0x00, 0x00, 0x00, 0x3C}, Charset::Unsupported},
    Signature{{0x3C, 0x00, 0x00, 0x00}, Charset::Unsupported},
    Signature{{0x00, 0x00, 0x3C, 0x00}, Charset::Unsupported},
    Signature{{0x00, 0x3C, 0x00, 0x00}, Charset::Unsupported},
    Signature{{0x00, 0x3C, 0x00, 0x3F}, Charset::Utf16BigEndian},
    Signature{{0x3C, 0x00, 0x3F, 0x00}, Charset::Utf16LittleEndian},
    Signature{{0x4C, 0x6F, 0xA7, 0x94}, Charset::Unsupported},
};

Charset ProvisionalCharset(std::span<const uint8_t, kSignatureLength> first) {
    for (const Signature& signature : kSignatures) {
        if (std::ranges::equal(signature.bytes, first)) return signature.charset;
    }
    return Charset::Utf8;
}

bool IsDeclarationSpace(char c) {
    return kDeclarationSpaces.find(c) != std::string_view::npos;
}

// At most `most` characters of the `size` bytes in `charset`; an incomplete last one is left out.
// Only the bytes of those characters are decoded.
Chaine Decoded(const uint8_t* bytes, uint32_t size, Charset charset, uint32_t most) {
    EInetEncodedBuffer buffer(charset);
    std::copy_n(bytes, size, buffer.GetBuffer(size));
    buffer.ReleaseBuffer(static_cast<int32_t>(size));
    Chaine decoded('\0', most);
    return decoded.Left(static_cast<int>(buffer.Decode(decoded.MakeWritable(), most)));
}

// Whether the document's first characters, white space skipped, show that it does not begin
// with the declaration. Characters are units of `width` bytes, the ASCII byte at `low`, until
// the white space ends; what follows is decoded in `charset`.
bool BeginsOtherwise(const uint8_t* bytes, uint32_t size, Charset charset, uint32_t width,
                     uint32_t low) {
    uint32_t spaces = 0;
    for (; (spaces + 1) * width <= size; ++spaces) {
        const uint8_t* unit = bytes + spaces * width;
        if (!IsDeclarationSpace(static_cast<char>(unit[low])) ||
            (width == 2 && unit[1 - low] != 0)) {
            break;
        }
    }
    const uint32_t skipped = spaces * width;
    const uint32_t available = std::min(size - skipped, kShortestDeclaration * kLongestCharacter);
    const Chaine first = Decoded(bytes + skipped, available, charset, kShortestDeclaration);
    if (spaces + first.GetLength() < kShortestDeclaration) return false;
    const std::string_view start = first.View().substr(0, kDeclarationStart.size());
    return !kDeclarationStart.starts_with(start);
}

// The declaration's pseudo-attributes cut into names, '=' and quoted values; false when the
// text ends before the declaration does.
bool CutDeclaration(std::string_view text, std::vector<std::string_view>& tokens) {
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '>' || c == '?') return true;
        if (IsDeclarationSpace(c)) {
            ++at;
        } else if (c == '=') {
            tokens.push_back(text.substr(at, 1));
            ++at;
        } else if (c == '"' || c == '\'') {
            const size_t close = text.find(c, at + 1);
            if (close == std::string_view::npos) return false;
            // An empty value makes no token.
            if (close > at + 1) tokens.push_back(text.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const size_t end = text.find_first_of(" \t\r\n=\"'>?"sv, at);
            if (end == std::string_view::npos) return false;
            tokens.push_back(text.substr(at, end - at));
            at = end;
        }
    }
    return false;
}

// The declaration read as triples of name, '=' and value; an incomplete last one is ignored.
Charset NamedCharset(const std::vector<std::string_view>& tokens, Charset provisional) {
    const auto isEquals = [&](size_t i) { return tokens[i] == "="sv; };
    for (size_t i = 0; i < tokens.size(); i += 3) {
        if (isEquals(i)) throw EInetException(Message::XmlDeclarationBadCharacter);
        if (i + 1 == tokens.size()) break;
        if (!isEquals(i + 1)) throw EInetException(Message::XmlDeclarationEqualsExpected);
        if (i + 2 == tokens.size()) break;
        if (isEquals(i + 2)) throw EInetException(Message::XmlDeclarationBadCharacter);
        if (tokens[i] != kEncoding) continue;
        const Charset named = GetCharsetCode(Chaine(tokens[i + 2]));
        // "UTF-16" does not say which byte order: the first bytes did.
        const bool bothUtf16 =
            (named == Charset::Utf16LittleEndian || named == Charset::Utf16BigEndian) &&
            (provisional == Charset::Utf16LittleEndian || provisional == Charset::Utf16BigEndian);
        return bothUtf16 ? provisional : named;
    }
    return provisional;
}

}  // namespace

Charset EXMLEncodedBuffer::DetectCharset(const uint8_t* bytes, uint32_t size) {
    if (size < kSignatureLength) return Charset::Undecided;
    const Charset provisional =
        ProvisionalCharset(std::span<const uint8_t, kSignatureLength>(bytes, kSignatureLength));
    if (provisional == Charset::Unsupported) return provisional;

    const uint32_t width = provisional == Charset::Utf8 ? 1 : 2;
    const uint32_t low = provisional == Charset::Utf16BigEndian ? 1 : 0;
    // A text that is not XML at all, a server's plain error page say, is refused at once rather
    // than read until the detection gives up.
    if (BeginsOtherwise(bytes, size, provisional, width, low)) {
        throw EInetException(Message::XmlDeclarationMissing);
    }

    // Only the declaration is decoded: the bytes after it are in the charset that it names.
    // Each '>' or '?' may end it; one inside a quoted value does not.
    for (uint32_t at = 0; at + width <= size; at += width) {
        const uint8_t unit = bytes[at + low];
        if ((unit != '>' && unit != '?') || (width == 2 && bytes[at + 1 - low] != 0)) continue;

        const uint32_t length = at + width;
        const Chaine decoded = Decoded(bytes, length, provisional, length);
        std::string_view text = decoded.View();
        text.remove_prefix(std::min(text.size(), text.find_first_not_of(kDeclarationSpaces)));
        if (!text.starts_with(kDeclarationStart)) {
            if (!kDeclarationStart.starts_with(text)) {
                throw EInetException(Message::XmlDeclarationMissing);
            }
            continue;
        }
        text.remove_prefix(kDeclarationStart.size());
        std::vector<std::string_view> tokens;
        if (CutDeclaration(text, tokens)) return NamedCharset(tokens, provisional);
    }
    return Charset::Undecided;
}
