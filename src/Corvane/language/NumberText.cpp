#include "Corvane/language/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "Corvane/language/ELoc.h"
#include "Corvane/language/Rounding.h"
#include "Corvane/text/Characters.h"

namespace {

constexpr int kDecimalsWhenAutomatic = 6;
// No double has a digit other than 0 beyond this.
constexpr int kMaxDecimals = 1074;
// The digits before the point of the largest double.
constexpr size_t kMaxWholeDigits = std::numeric_limits<double>::max_exponent10 + 1;
// The longest "%.*f" of a double: a sign, the whole digits, the point and the decimals.
constexpr size_t kMaxPrinted = 1 + kMaxWholeDigits + 1 + kMaxDecimals;

// The text of a number, in parts that point into a Printed buffer.
struct NumberParts {
    std::string_view whole;  // With its sign.
    std::string_view fraction;
    Chaine exponent;  // With its "E"; empty in the usual case.
};

// A finite value as printf writes it with "%.*f" or "%.*e", in a buffer of our own.
class Printed {
public:
    Printed(double value, std::chars_format format, int precision) {
        const auto result = std::to_chars(text_, std::end(text_), value, format, precision);
        length_ = static_cast<size_t>(result.ptr - text_);
    }
    std::string_view View() const { return {text_, length_}; }

private:
    char text_[kMaxPrinted];
    size_t length_;
};

bool HasSignificantDigit(std::string_view text) {
    return text.find_first_of("123456789") != std::string_view::npos;
}

Chaine ExponentText(int exponent) {
    return 'E' + Chaine().SetInt(exponent);
}

NumberParts SplitAtPoint(std::string_view digits) {
    const size_t point = digits.find('.');
    if (point == std::string_view::npos) return {digits, {}, {}};
    return {digits.substr(0, point), digits.substr(point + 1), {}};
}

// The first `count` characters, none for a negative count.
std::string_view Leftmost(std::string_view text, int count) {
    return text.substr(0, static_cast<size_t>(std::max(count, 0)));
}

// A negative count other than the automatic one stands for its opposite, without the nudge.
Printed PrintFixed(double value, int decimals) {
    if (decimals >= 0) value = RoundToDecimals(value, decimals);
    const int count =
        static_cast<int>(std::min<int64_t>(std::abs(int64_t{decimals}), kMaxDecimals));
    return {value == 0 ? 0 : value, std::chars_format::fixed, count};
}

NumberParts WithoutTrailingZeros(NumberParts parts) {
    parts.fraction = parts.fraction.substr(0, parts.fraction.find_last_not_of('0') + 1);
    return parts;
}

// "%e"'s mantissa, with our exponent.
NumberParts ScientificParts(const Printed& scientific) {
    const std::string_view text = scientific.View();
    const size_t e = text.find('e');
    NumberParts parts = SplitAtPoint(text.substr(0, e));
    parts.exponent = ExponentText(Chaine(text.substr(e + 1)).ToInt());
    return parts;
}

Chaine Fit(const NumberParts& parts, int maxWidth, const Chaine& separator) {
    const auto roomAfter = [&](size_t length) {
        return maxWidth - static_cast<int>(length + parts.exponent.GetLength());
    };
    if (roomAfter(parts.whole.size()) >= 0) {
        const std::string_view fraction =
            Leftmost(parts.fraction, roomAfter(parts.whole.size()) - 1);
        const std::string_view point = fraction.empty() ? std::string_view() : separator.View();
        // Sized once: the number is made in one buffer.
        Chaine text;
        char* out = text.GetBufferSetLength(static_cast<uint32_t>(
            parts.whole.size() + point.size() + fraction.size() + parts.exponent.GetLength()));
        for (const std::string_view part : {parts.whole, point, fraction, parts.exponent.View()}) {
            out = std::ranges::copy(part, out).out;
        }
        return text;
    }

    const int lead = parts.whole.starts_with('-') ? 2 : 1;
    const Chaine exponent = parts.exponent.IsEmpty()
                                ? ExponentText(static_cast<int>(parts.whole.size()) - lead)
                                : parts.exponent;
    const int room = maxWidth - static_cast<int>(exponent.GetLength());
    if (room < lead) return "+++";
    Chaine mantissa(Leftmost(parts.whole, lead));
    mantissa.Append(separator.View()).Append(parts.whole.substr(lead)).Append(parts.fraction);
    return mantissa.TrimRight('0').Left(room) + exponent;
}

// Gathers the digits of a number of any length, and rounds once.
class DecimalNumber {
public:
    void AddDigit(char digit) {
        if (count_ == kMaxDigits) {
            ++exponent_;
        } else if (count_ > 0 || digit != '0') {
            text_[count_++] = digit;
        }
    }

    void Scale(int64_t powerOfTen) { exponent_ += powerOfTen; }

    double Value() {
        if (count_ == 0) return 0;
        text_[count_] = 'e';
        const char* end = std::to_chars(text_ + count_ + 1, std::end(text_), exponent_).ptr;
        double value = 0;
        if (std::from_chars(text_, end, value).ec == std::errc()) return value;
        return exponent_ > 0 ? HUGE_VAL : 0;
    }

private:
    static constexpr int kMaxDigits = 40;

    char text_[kMaxDigits + sizeof "e-9223372036854775808"] = {};
    int count_ = 0;
    int64_t exponent_ = 0;
};

// True for a minus.
bool ReadSign(const char*& text) {
    return (*text == '+' || *text == '-') && *text++ == '-';
}

int64_t ReadExponent(const char*& text) {
    const bool negative = ReadSign(text);
    int64_t exponent = 0;
    for (; IsDigit(*text); ++text)
        exponent = std::min<int64_t>(exponent * 10 + (*text - '0'), UINT32_MAX);
    return negative ? -exponent : exponent;
}

bool SeparatesThousands(char c) {
    if (c == ' ') return true;
    LanguageCache& language = *ELoc::GetCurrentLanguage();
    language.LoadNumberSettings();
    return c == language.thousandSeparator[0];
}

}  // namespace

Chaine FormatDouble(double value, int decimals, uint32_t maxWidth, const Chaine& decimalSeparator,
                    ZeroAs zero) {
    if (!std::isfinite(value)) return Chaine().Format("%f", value);
    const int width = static_cast<int>(std::min<uint32_t>(maxWidth, INT32_MAX));
    Chaine text;
    if (decimals != kAutomaticDecimals) {
        text = Fit(SplitAtPoint(PrintFixed(value, decimals).View()), width, decimalSeparator);
    } else if (const Printed fixed(value == 0 ? 0 : value, std::chars_format::fixed,
                                   kDecimalsWhenAutomatic);
               value == 0 || HasSignificantDigit(fixed.View())) {
        text = Fit(WithoutTrailingZeros(SplitAtPoint(fixed.View())), width, decimalSeparator);
    } else {
        // What shows as nothing in six decimals.
        const Printed scientific(value, std::chars_format::scientific, kDecimalsWhenAutomatic);
        text = Fit(ScientificParts(scientific), width, decimalSeparator);
    }
    if (zero == ZeroAs::EmptyText && !HasSignificantDigit(text)) text.Clear();
    return text;
}

double ParseDouble(const char* text, const char* decimalChars, const char** end) {
    text += std::strspn(text, " ");
    const bool negative = ReadSign(text);

    DecimalNumber number;
    for (bool inDecimals = false; *text != '\0'; ++text) {
        if (IsDigit(*text)) {
            number.AddDigit(*text);
            if (inDecimals) number.Scale(-1);
        } else if (!inDecimals && std::strchr(decimalChars, *text)) {
            inDecimals = true;
        } else if (inDecimals || !IsDigit(text[1]) || !SeparatesThousands(*text)) {
            break;
        }
    }
    if (*text == 'e' || *text == 'E') number.Scale(ReadExponent(++text));

    if (end) *end = text;
    return negative ? -number.Value() : number.Value();
}

double Chaine::ToDouble() const {
    return TextToDouble(c_str());
}

Chaine& Chaine::SetDouble(double value, int decimals) {
    constexpr uint32_t kMaxWidth = 32;
    return *this = FormatDouble(value, decimals, kMaxWidth, ".");
}
