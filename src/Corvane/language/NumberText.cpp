#include "Corvane/language/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "Corvane/language/ELoc.h"
#include "Corvane/language/Rounding.h"
#include "Corvane/text/Characters.h"

namespace {

constexpr int kDecimalsWhenAutomatic = 6;
// No double has a digit other than 0 beyond this.
constexpr int kMaxDecimals = 1074;

struct NumberParts {
    Chaine whole;  // With its sign.
    Chaine fraction;
    Chaine exponent;  // With its "E".
};

bool HasSignificantDigit(const Chaine& text) {
    return text.FindOneOf("123456789") != kNotFound;
}

Chaine ExponentText(int exponent) {
    return 'E' + Chaine().SetInt(exponent);
}

NumberParts SplitAtPoint(const Chaine& digits) {
    return {digits.BeforeFirst('.'), digits.AfterFirst('.'), {}};
}

NumberParts FixedParts(double value, int decimals) {
    // A negative count other than the automatic one stands for its opposite, without the nudge.
    if (decimals >= 0) value = RoundToDecimals(value, decimals);
    const int count = std::min<int64_t>(std::abs(int64_t{decimals}), kMaxDecimals);
    return SplitAtPoint(Chaine().Format("%.*f", count, value == 0 ? 0 : value));
}

NumberParts AutomaticParts(double value) {
    const Chaine fixed = Chaine().Format("%.*f", kDecimalsWhenAutomatic, value == 0 ? 0 : value);
    if (value == 0 || HasSignificantDigit(fixed)) {
        NumberParts parts = SplitAtPoint(fixed);
        parts.fraction.TrimRight('0');
        return parts;
    }
    const Chaine scientific = Chaine().Format("%.*e", kDecimalsWhenAutomatic, value);
    NumberParts parts = SplitAtPoint(scientific.BeforeFirst('e'));
    parts.exponent = ExponentText(scientific.AfterFirst('e').ToInt());
    return parts;
}

Chaine Fit(NumberParts parts, int maxWidth, const Chaine& separator) {
    const auto roomAfter = [&](const Chaine& text) {
        return maxWidth - static_cast<int>(text.GetLength() + parts.exponent.GetLength());
    };
    if (roomAfter(parts.whole) >= 0) {
        const Chaine fraction = parts.fraction.Left(roomAfter(parts.whole) - 1);
        if (!fraction.IsEmpty()) parts.whole.Append(separator).Append(fraction);
        return parts.whole.Append(parts.exponent);
    }

    const int lead = parts.whole.StartsWith("-") ? 2 : 1;
    if (parts.exponent.IsEmpty()) parts.exponent = ExponentText(parts.whole.GetLength() - lead);
    const int room = roomAfter(Chaine::Empty);
    if (room < lead) return "+++";
    Chaine mantissa = parts.whole.Left(lead) + separator + parts.whole.Mid(lead) + parts.fraction;
    return mantissa.TrimRight('0').Left(room) + parts.exponent;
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
    Chaine text =
        Fit(decimals == kAutomaticDecimals ? AutomaticParts(value) : FixedParts(value, decimals),
            std::min<uint32_t>(maxWidth, INT32_MAX), decimalSeparator);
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
