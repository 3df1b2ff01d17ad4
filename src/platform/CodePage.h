// Windows-1252 ("ANSI"), the character set of every text in memory, and code page 850 ("OEM").
// Both come from tables on both builds, so that a document does not depend on the machine.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Stands for a character that the target character set lacks.
inline constexpr char kReplacementChar = '?';

// Bytes 0x80 to 0x9F; every other byte is its own code point, as the five unassigned ones are.
inline constexpr std::u16string_view kAnsiSpecials =
    u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
inline constexpr uint8_t kFirstNonAscii = 0x80;

constexpr char16_t AnsiToUnicode(char c) {
    const auto byte = static_cast<uint8_t>(c);
    const size_t special = byte - kFirstNonAscii;
    return special < kAnsiSpecials.size() ? kAnsiSpecials[special] : byte;
}

constexpr std::optional<char> UnicodeToAnsi(char32_t c) {
    if (c <= UINT8_MAX && AnsiToUnicode(static_cast<char>(c)) == c) return static_cast<char>(c);
    for (size_t i = 0; i < kAnsiSpecials.size(); ++i) {
        if (kAnsiSpecials[i] == c) return static_cast<char>(kFirstNonAscii + i);
    }
    return std::nullopt;
}

// A byte-for-byte translation.
class ByteTable {
public:
    // Leaves every byte as it is.
    constexpr ByteTable() {
        for (size_t i = 0; i < to_.size(); ++i) to_[i] = static_cast<char>(i);
    }

    // Turns each character of `from` into the one at the same place in `to`.
    constexpr ByteTable(std::u16string_view from, std::u16string_view to) : ByteTable() {
        for (size_t i = 0; i < from.size(); ++i) {
            Set(UnicodeToAnsi(from[i]).value(), UnicodeToAnsi(to.at(i)).value());
        }
    }

    constexpr void Set(char from, char to) { to_[static_cast<uint8_t>(from)] = to; }
    constexpr char operator()(char c) const { return to_[static_cast<uint8_t>(c)]; }

private:
    std::array<char, 256> to_{};
};

// The library's own idea of case, which no locale changes. Sorted dictionaries that modules share
// depend on it: ð, þ, ÿ, š, œ and ž have no capital here.
extern const ByteTable kUpperCase;
extern const ByteTable kLowerCase;
extern const ByteTable kWithoutAccents;

extern const ByteTable kAnsiToOem;
extern const ByteTable kOemToAnsi;

// A string literal of the sources, which are UTF-8, in Windows-1252.
template <size_t Size>
struct AnsiLiteral {
    consteval AnsiLiteral(const char16_t (&literal)[Size]) {
        std::ranges::transform(literal, text, [](char16_t c) { return UnicodeToAnsi(c).value(); });
    }

    char text[Size]{};
};

}  // namespace platform

// u"Réponse"_ansi. A character that Windows-1252 lacks does not compile.
template <platform::AnsiLiteral Literal>
constexpr const char* operator""_ansi() {
    return Literal.text;
}
