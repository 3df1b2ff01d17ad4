// Our own printf. The C library's follows the host's locale, and differs between the two builds.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/ChaineW.h"
#include "Corvane/text/Characters.h"
#include "platform/CodePage.h"
#include "platform/Scanning.h"

namespace {

// For integers, Long reads the same 32 bits as Default. It makes a difference for characters and
// strings, where it means char16_t.
enum class Size { Short, Default, Long, LongLong };

// One parsed conversion. The flags are a view into the format, which must outlive it.
struct Conversion {
    bool Has(char flag) const { return flags.find(flag) != flags.npos; }
    bool IsCapital() const { return letter >= 'A' && letter <= 'Z'; }
    // "%S" and "%C" are wide by themselves, and "h" makes them narrow again.
    bool IsWide() const { return size == Size::Long || (IsCapital() && size != Size::Short); }

    // A minus wins over '+', and '+' over a blank.
    std::string_view Sign(bool negative) const {
        if (negative) return "-";
        return Has('+') ? "+" : Has(' ') ? " " : "";
    }

    std::string_view flags;
    int64_t width = 0;   // Negative to align left.
    int precision = -1;  // Negative when there is none.
    Size size = Size::Default;
    char letter = '\0';
};

std::string FloatDigits(double value, std::chars_format format, int precision) {
    // The largest double has 309 digits before the point, so this also leaves room for the point
    // or an exponent. The precision must not be negative.
    constexpr size_t kLongestWithoutDecimals = 320;
    std::string digits(kLongestWithoutDecimals + precision, '\0');
    char* first = digits.data();
    digits.resize(std::to_chars(first, first + digits.size(), value, format, precision).ptr -
                  first);
    return digits;
}

// "%#g": the form that "%g" would choose, with its trailing zeros.
std::string SignificantDigits(double value, int precision) {
    constexpr int kLeastFixedExponent = -4;
    const int decimals = std::max(precision, 1) - 1;
    std::string scientific = FloatDigits(value, std::chars_format::scientific, decimals);
    // The exponent is read after rounding, as that can raise it: 999.9 with precision 3 becomes
    // 1.00e+03 and stays scientific. 100 with precision 6 has exponent 2 and gets 5 - 2 = 3
    // decimals, "100.000". The value must be finite, since "inf" has no exponent to read.
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    if (exponent < kLeastFixedExponent || exponent > decimals) return scientific;
    return FloatDigits(value, std::chars_format::fixed, decimals - exponent);
}

// Reads the format once from left to right, taking arguments from its own copy of the list as the
// conversions call for them. A conversion that read the wrong type would put all later ones out of
// step.
class Formatter {
public:
    explicit Formatter(va_list arguments) { va_copy(arguments_, arguments); }
    ~Formatter() { va_end(arguments_); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    const char* Run(std::string_view format) {
        while (!format.empty()) {
            out_ += TakeField(format, '%');
            if (!format.empty()) Write(ReadConversion(format));
        }
        // The pointer is into `out_`, so it is valid only as long as the formatter.
        return out_.c_str();
    }

private:
    // T must be a type that survives promotion through an ellipsis: short and char arrive as int,
    // float as double.
    template <class T>
    T Next() {
        return va_arg(arguments_, T);
    }

    int ReadCount(std::string_view& format) {
        // Without digits the count is 0, so "%.f" means no decimals. A '*' uses up an argument,
        // ahead of the value to be written.
        return Skip(format, "*") ? Next<int>() : Chaine(TakeWhile(format, IsDigit)).ToInt();
    }

    Conversion ReadConversion(std::string_view& format) {
        static constexpr CharSet kFlags("-+ #0");
        static constexpr CharSet kSizesWithoutEffect("FNL");

        Conversion conversion;
        // Leading zeros are taken as flags, so "%08d" has the flag '0' and the width 8.
        conversion.flags = TakeWhile(format, kFlags);
        conversion.width = ReadCount(format);
        // A negative width from '*' already means left alignment; abs keeps '-' from turning it
        // round. In 64 bits even the least int has an absolute value.
        if (conversion.Has('-')) conversion.width = -std::abs(conversion.width);
        if (Skip(format, ".")) conversion.precision = ReadCount(format);

        // "ll" must be tried before "l", or "%lld" would leave an 'l' as its letter.
        if (Skip(format, "I64") || Skip(format, "ll")) {
            conversion.size = Size::LongLong;
        } else if (Skip(format, "l")) {
            conversion.size = Size::Long;
        } else if (Skip(format, "h")) {
            conversion.size = Size::Short;
        } else {
            TakeWhile(format, kSizesWithoutEffect, 1);
        }
        // A format that stops inside a conversion leaves the letter NUL. Write then appends that
        // NUL, where the finished text ends.
        if (!format.empty()) conversion.letter = Take(format, 1).front();
        return conversion;
    }

    void Write(const Conversion& conversion) {
        switch (conversion.letter) {
            case 'c':
            case 'C': return WriteCharacter(conversion);
            case 's':
            case 'S': return WriteString(conversion);
            case 'd':
            case 'i': return WriteSigned(conversion);
            case 'u': return WriteInteger(conversion, "", NextUnsigned(conversion.size), 10);
            case 'o': return WriteInteger(conversion, "", NextUnsigned(conversion.size), 8);
            case 'x':
            case 'X': return WriteHexadecimal(conversion);
            case 'e':
            case 'E': return WriteFloat(conversion, std::chars_format::scientific);
            case 'f': return WriteFloat(conversion, std::chars_format::fixed);
            case 'g':
            case 'G': return WriteFloat(conversion, std::chars_format::general);
            case 'p': return WritePointer(conversion);
            case 'n': *Next<int*>() = static_cast<int>(out_.size()); return;
            // Any other letter stands for itself and takes no argument; this is how "%%" gives a
            // percent sign.
            default: out_ += conversion.letter;
        }
    }

    void WriteCharacter(const Conversion& conversion) {
        const int code = Next<int>();
        const char c = conversion.IsWide()
                           ? platform::UnicodeToAnsi(code).value_or(platform::kReplacementChar)
                           : static_cast<char>(code);
        WritePadded(conversion, "", 0, {&c, 1});
    }

    void WriteString(const Conversion& conversion) {
        const size_t most = conversion.precision < 0 ? SIZE_MAX : conversion.precision;
        // With a precision, the text need not be terminated.
        const auto upToMost = [most](const auto* text) {
            // The limit is tested before the character is read, so nothing beyond the precision is
            // touched.
            size_t length = 0;
            while (length < most && text[length] != 0) ++length;
            return std::basic_string_view(text, length);
        };

        const void* text = Next<const void*>();
        if (!text) {
            // The precision cuts this too: "%.3s" gives "(nu".
            WritePadded(conversion, "", 0, upToMost("(null)"));
        } else if (conversion.IsWide()) {
            WritePadded(conversion, "", 0,
                        ChaineW::Narrow(upToMost(static_cast<const char16_t*>(text))));
        } else {
            WritePadded(conversion, "", 0, upToMost(static_cast<const char*>(text)));
        }
    }

    uint64_t NextUnsigned(Size size) {
        if (size == Size::LongLong) return Next<uint64_t>();
        const auto value = Next<uint32_t>();
        // The value came widened to 32 bits; "h" keeps the low 16, so 65537 is written as 1.
        return size == Size::Short ? static_cast<uint16_t>(value) : value;
    }

    int64_t NextSigned(Size size) {
        if (size == Size::LongLong) return Next<int64_t>();
        const auto value = Next<int32_t>();
        return size == Size::Short ? static_cast<int16_t>(value) : value;
    }

    void WriteSigned(const Conversion& conversion) {
        const int64_t value = NextSigned(conversion.size);
        const auto bits = static_cast<uint64_t>(value);
        // Negating as unsigned also works for the least int64_t, whose magnitude no int64_t can
        // hold.
        WriteInteger(conversion, conversion.Sign(value < 0), value < 0 ? 0 - bits : bits, 10);
    }

    void WriteHexadecimal(const Conversion& conversion) {
        const uint64_t value = NextUnsigned(conversion.size);
        // Zero gets no prefix. For 'X', WriteNumber turns the prefix into capitals along with the
        // digits.
        WriteInteger(conversion, conversion.Has('#') && value != 0 ? "0x" : "", value, 16);
    }

    void WritePointer(Conversion conversion) {
        conversion.letter = 'X';
        // Replaces any precision given, so a pointer has 8 or 16 digits, depending on the build.
        conversion.precision = 2 * sizeof(void*);
        WriteInteger(conversion, "", reinterpret_cast<uintptr_t>(Next<const void*>()), 16);
    }

    void WriteInteger(const Conversion& conversion, std::string_view prefix, uint64_t value,
                      int base) {
        // The longest case is 64 bits in octal, 22 digits.
        char buffer[24];
        std::string_view digits(buffer, std::to_chars(buffer, std::end(buffer), value, base).ptr);
        if (value == 0 && conversion.precision == 0) digits = {};

        // A precision overrides the '0' flag. Otherwise "%08d" with -42 gets 8 - 1 - 2 = 5 zeros,
        // "-0000042". The number may be negative, which WriteNumber turns into 0.
        int64_t zeros = conversion.precision >= 0 ? conversion.precision - std::ssize(digits)
                                                  : ZerosToWidth(conversion, prefix, digits);
        // '#' asks for a leading zero in octal, so 8 gives "010". A lone "0" already has it, but
        // the empty digits of a zero with precision 0 do not.
        if (base == 8 && conversion.Has('#') && digits != "0") zeros = std::max<int64_t>(zeros, 1);
        WriteNumber(conversion, prefix, zeros, digits);
    }

    void WriteFloat(const Conversion& conversion, std::chars_format format) {
        constexpr int kDefaultPrecision = 6;
        const auto value = Next<double>();
        const int precision = conversion.precision < 0 ? kDefaultPrecision : conversion.precision;
        const bool keepsPoint = conversion.Has('#') && std::isfinite(value);

        std::string digits = keepsPoint && format == std::chars_format::general
                                 ? SignificantDigits(std::abs(value), precision)
                                 : FloatDigits(std::abs(value), format, precision);
        // '#' keeps the point even without decimals: it goes before an exponent, as in "1.e+00",
        // or at the end, as in "3.".
        if (keepsPoint && digits.find('.') == digits.npos) {
            digits.insert(std::min(digits.find('e'), digits.size()), 1, '.');
        }
        // signbit also sees the minus of -0.0, which a comparison with 0 would miss.
        const std::string_view sign = conversion.Sign(std::signbit(value));
        WriteNumber(conversion, sign,
                    std::isfinite(value) ? ZerosToWidth(conversion, sign, digits) : 0, digits);
    }

    static int64_t ZerosToWidth(const Conversion& conversion, std::string_view prefix,
                                std::string_view digits) {
        // A left-aligned width is negative, so the result is too and no zeros are written: '-'
        // wins over '0'.
        return conversion.Has('0') ? conversion.width - std::ssize(prefix) - std::ssize(digits) : 0;
    }

    void WriteNumber(const Conversion& conversion, std::string_view prefix, int64_t zeros,
                     std::string_view digits) {
        // Capitals apply from here on, leaving what was written earlier alone.
        const size_t start = out_.size();
        WritePadded(conversion, prefix, std::max<int64_t>(zeros, 0), digits);
        if (!conversion.IsCapital()) return;
        for (size_t i = start; i < out_.size(); ++i) out_[i] = platform::kUpperCase(out_[i]);
    }

    void WritePadded(const Conversion& conversion, std::string_view prefix, int64_t zeros,
                     std::string_view body) {
        const int64_t length = std::ssize(prefix) + zeros + std::ssize(body);
        // The sign of the width chooses the side: 42 with width -6 is followed by four blanks,
        // with 6 preceded by them.
        const size_t blanks = std::max<int64_t>(std::abs(conversion.width) - length, 0);
        if (conversion.width > 0) out_.append(blanks, ' ');
        out_.append(prefix).append(zeros, '0').append(body);
        if (conversion.width < 0) out_.append(blanks, ' ');
    }

    va_list arguments_;
    std::string out_;
};

}  // namespace

Chaine& Chaine::FormatV(const char* format, va_list arguments) {
    // The loaded text lives until the inner call returns. Its pointer is a real one, even for a
    // null format, so this recurses just once.
    if (IsMessageId(format)) return FormatV(Chaine(format).c_str(), arguments);
    // The result is complete before the assignment, so the format and the arguments may point into
    // this text.
    return *this = Chaine(Formatter(arguments).Run(format));
}

// Format has already turned each Chaine into its character pointer, so only scalars pass through
// the ellipsis.
Chaine& Chaine::FormatArguments(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
    return *this;
}
