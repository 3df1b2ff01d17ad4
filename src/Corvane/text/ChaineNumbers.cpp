// Integers, in decimal and in hexadecimal.
#include <algorithm>
#include <charconv>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/Characters.h"
#include "platform/Scanning.h"

namespace {

constexpr int kHexadecimal = 16;
constexpr int kHexDigitsOfUInt = 8;

struct Number {
    bool negative;
    uint64_t magnitude;  // Stops at the largest value.
};

Number ReadNumber(std::string_view text) {
    static constexpr CharSet kWhiteSpace(" \t\n\v\f\r");
    TakeWhile(text, kWhiteSpace);
    Number number{Skip(text, "-"), 0};
    if (!number.negative) Skip(text, "+");

    for (const char c : text) {
        if (c == ' ') continue;
        if (!IsDigit(c)) break;
        const unsigned digit = c - '0';
        if (number.magnitude > (UINT64_MAX - digit) / 10) return {number.negative, UINT64_MAX};
        number.magnitude = number.magnitude * 10 + digit;
    }
    return number;
}

bool Fits(std::string_view text, int max) {
    return !text.empty() && static_cast<int>(text.size()) <= max;
}

// In a buffer of its own size, whatever the text held before.
template <class Integer>
Chaine& SetDecimal(Chaine& text, Integer value) {
    char digits[sizeof "-2147483648"];
    return text =
               Chaine(std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr));
}

}  // namespace

bool Chaine::IsInteger(int max) const {
    const std::string_view number = Trimmed(View(), ' ');
    const bool hasSign = number.starts_with('-') || number.starts_with('+');
    return Fits(number, max) && std::ranges::all_of(number.substr(hasSign), IsDigit);
}

bool Chaine::IsUnsigned(int max) const {
    const std::string_view number = Trimmed(View(), ' ');
    return Fits(number, max) && std::ranges::all_of(number, IsDigit);
}

int32_t Chaine::ToInt() const {
    return std::clamp<int64_t>(ToInt64(), INT32_MIN, INT32_MAX);
}

int64_t Chaine::ToInt64() const {
    const auto [negative, magnitude] = ReadNumber(View());
    if (magnitude > INT64_MAX) return negative ? INT64_MIN : INT64_MAX;
    return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

uint32_t Chaine::ToUInt() const {
    const auto [negative, magnitude] = ReadNumber(View());
    if (magnitude > UINT32_MAX) return UINT32_MAX;
    return static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
}

Chaine& Chaine::SetInt(int32_t value) {
    return SetDecimal(*this, value);
}

Chaine& Chaine::SetUInt(uint32_t value) {
    return SetDecimal(*this, value);
}

uint32_t Chaine::HexToUInt() const {
    const std::string_view digits = View().substr(0, kHexDigitsOfUInt);
    uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, kHexadecimal);
    return value;
}

Chaine& Chaine::SetHex(const uint8_t* bytes, uint32_t count) {
    if (count > INT32_MAX) throw std::bad_alloc();
    Chaine hex('0', 2 * count);
    char* digit = hex.MakeWritable();
    for (uint32_t i = 0; i < count; ++i) {
        *digit++ = HexDigits[bytes[i] / kHexadecimal];
        *digit++ = HexDigits[bytes[i] % kHexadecimal];
    }
    return *this = hex;
}

Chaine& Chaine::SetHex8(uint32_t value) {
    return Format("%0*X", kHexDigitsOfUInt, value);
}
