#include "xml/XMLEntities.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/CodePage.h"

namespace {

struct Entity {
    char character;
    std::string_view name;
};

// Sorted by character.
constexpr std::array kEntities{
    Entity{'"', "quot"}, Entity{'&', "amp"}, Entity{'\'', "apos"},
    Entity{'<', "lt"},   Entity{'>', "gt"},
};

// What encoding does to each byte: kKeep, kBlank, or the index of its entity plus kFirstEntity.
enum : uint8_t { kKeep, kBlank, kFirstEntity };

constexpr std::array<uint8_t, 256> kEncoding = [] {
    std::array<uint8_t, 256> table{};
    constexpr uint8_t kFirstAllowed = 0x20;
    for (uint8_t c = 0; c < kFirstAllowed; ++c) {
        if (c != '\t' && c != '\r' && c != '\n') table[c] = kBlank;
    }
    for (size_t i = 0; i < kEntities.size(); ++i) {
        table[static_cast<uint8_t>(kEntities[i].character)] =
            static_cast<uint8_t>(kFirstEntity + i);
    }
    return table;
}();

uint8_t EncodingOf(char c) {
    return kEncoding[static_cast<uint8_t>(c)];
}

// The length of the entity reference that replaces c, including '&' and ';'.
uint32_t EncodedLength(uint8_t encoding) {
    return encoding < kFirstEntity ? 1 : kEntities[encoding - kFirstEntity].name.size() + 2;
}

bool IsDigit(char c, uint32_t base) {
    constexpr uint32_t kDecimal = 10;
    if (c >= '0' && c <= '9') return true;
    return base > kDecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

uint32_t DigitValue(char c) {
    constexpr uint32_t kTen = 10;
    if (c <= '9') return c - '0';
    return (c | ' ') - 'a' + kTen;
}

// The character of a numeric reference's digits ("233" or "xE9"), '?' for a code point that
// Windows-1252 lacks; none when they are not a number.
std::optional<char> DecodeNumber(std::string_view digits) {
    constexpr uint32_t kDecimal = 10;
    constexpr uint32_t kHexadecimal = 16;
    constexpr char32_t kLastCodePoint = 0x10FFFF;

    uint32_t base = kDecimal;
    if (!digits.empty() && (digits[0] == 'x' || digits[0] == 'X')) {
        base = kHexadecimal;
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;

    char32_t code = 0;
    for (const char c : digits) {
        if (!IsDigit(c, base)) return std::nullopt;
        // Stays above the last code point once past it, however many digits follow.
        code = std::min<char32_t>(code * base + DigitValue(c), kLastCodePoint + 1);
    }
    if (code == 0) return platform::kReplacementChar;
    return platform::UnicodeToAnsi(code).value_or(platform::kReplacementChar);
}

}  // namespace

std::optional<char> DecodeXMLReference(std::string_view name) {
    if (name.starts_with('#')) return DecodeNumber(name.substr(1));
    const auto* entity = std::ranges::find(kEntities, name, &Entity::name);
    if (entity == kEntities.end()) return std::nullopt;
    return entity->character;
}

bool IsXMLReferenceCharacter(char c) {
    return (c >= '0' && c <= '9') || ((c | ' ') >= 'a' && (c | ' ') <= 'z') || c == '#';
}

void EncodeXMLEntities(Chaine& text) {
    const std::string_view in = text.View();
    const auto first = std::ranges::find_if(in, [](char c) { return EncodingOf(c) != kKeep; });
    if (first == in.end()) return;

    uint64_t length = 0;
    for (const char c : in) length += EncodedLength(EncodingOf(c));

    Chaine result;
    char* out = result.GetBufferSetLength(static_cast<uint32_t>(length));
    out = std::ranges::copy(in.begin(), first, out).out;
    for (auto run = first; run != in.end();) {
        const uint8_t encoding = EncodingOf(*run);
        if (encoding == kBlank) {
            *out++ = ' ';
        } else {
            const std::string_view name = kEntities[encoding - kFirstEntity].name;
            *out++ = '&';
            out = std::ranges::copy(name, out).out;
            *out++ = ';';
        }
        // The plain run that follows goes in one copy.
        const auto next =
            std::find_if(run + 1, in.end(), [](char c) { return EncodingOf(c) != kKeep; });
        out = std::ranges::copy(run + 1, next, out).out;
        run = next;
    }
    text = std::move(result);
}

void DecodeXMLEntities(Chaine& text) {
    const std::string_view in = text.View();
    size_t ampersand = in.find('&');
    if (ampersand == std::string_view::npos) return;

    // A reference never decodes to more than one character.
    Chaine result;
    char* const start = result.GetBufferSetLength(text.GetLength());
    char* out = std::ranges::copy(in.substr(0, ampersand), start).out;
    size_t copied = ampersand;
    while (ampersand != std::string_view::npos) {
        // Names and numbers are letters, digits and '#', so no other ampersand is looked at twice.
        size_t end = ampersand + 1;
        while (end < in.size() && IsXMLReferenceCharacter(in[end])) ++end;
        std::optional<char> decoded;
        if (end < in.size() && in[end] == ';') {
            decoded = DecodeXMLReference(in.substr(ampersand + 1, end - ampersand - 1));
        }
        if (decoded) {
            out = std::ranges::copy(in.substr(copied, ampersand - copied), out).out;
            *out++ = *decoded;
            copied = end + 1;
        }
        ampersand = in.find('&', ampersand + 1);
    }
    out = std::ranges::copy(in.substr(copied), out).out;
    result.GetBufferSetLength(static_cast<uint32_t>(out - start));
    text = std::move(result);
}
