// Classes of characters that no locale changes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::string_view kDigits = "0123456789";

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Of nine digits at most; 0 for none.
constexpr int ValueOfDigits(std::string_view digits) {
    int value = 0;
    for (const char digit : digits) value = value * 10 + (digit - '0');
    return value;
}

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A predicate that costs one look-up, however many members it has.
class CharSet {
public:
    explicit constexpr CharSet(std::string_view members) {
        for (const char c : members) has_[static_cast<uint8_t>(c)] = true;
    }

    constexpr bool operator()(char c) const { return has_[static_cast<uint8_t>(c)]; }

private:
    std::array<bool, 256> has_{};
};
