/*
 * Multiplies and divides amounts as unsigned magnitudes and puts the sign back last, so the
 * smallest amount takes the same path as the others. Products and scaled dividends are held in 128
 * bits, divided, then narrowed; what does not fit becomes 0. Typed text passes character by
 * character through a small reader that keeps its state between calls. Doubles bound for the two
 * other decimal kinds are rounded by printing them and reading the digits back.
 */
#include "Corvane/values/ECurrency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "Corvane/text/Characters.h"

namespace {

// At four decimals 10^14 is 10^18 units, which still fits a signed 64-bit count.
constexpr double kLargestDouble = 1e14;
constexpr int kMaxWholeDigits = 14;
constexpr uint64_t kMagnitudeOfMin = uint64_t{1} << 63;

// Magnitudes are unsigned, so that the smallest amount has one.
uint64_t Magnitude(int64_t value) {
    // Negating in unsigned arithmetic wraps, so INT64_MIN gives 2^63; a plain -value would
    // overflow.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// The signed value of a magnitude, or nothing where it does not fit.
bool ApplySign(uint64_t magnitude, bool negative, int64_t& value) {
    // The negative side reaches one unit further: 2^63 is accepted with a minus and refused
    // without.
    if (magnitude > (negative ? kMagnitudeOfMin : uint64_t{INT64_MAX})) return false;
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

ECurrency AmountOf(uint64_t magnitude, bool negative) {
    int64_t raw = 0;
    return ApplySign(magnitude, negative, raw) ? ECurrency::FromRaw(raw) : ECurrency();
}

// A product of two magnitudes, which the 32-bit build has no type for.
struct Wide {
    uint64_t high;
    uint64_t low;

    static Wide Product(uint64_t a, uint64_t b) {
        constexpr uint64_t kHalf = 0xFFFF'FFFF;
        const uint64_t lowLow = (a & kHalf) * (b & kHalf);
        const uint64_t highLow = (a >> 32) * (b & kHalf);
        const uint64_t lowHigh = (a & kHalf) * (b >> 32);
        // Three terms below 2^32 cannot overflow 64 bits; the upper half of the sum is the carry
        // into `high`.
        const uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
        return {(a >> 32) * (b >> 32) + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & kHalf)};
    }

    // Divides in place and returns the remainder. The divisor is not 0.
    uint64_t DivideBy(uint64_t divisor) {
        if (high == 0) {
            const uint64_t remainder = low % divisor;
            low /= divisor;
            return remainder;
        }
        // Binary long division from the top bit down. Each quotient bit overwrites the dividend
        // bit just consumed, so no second pair is needed.
        uint64_t remainder = 0;
        for (int bit = 127; bit >= 0; --bit) {
            // The bit that the shift pushes out. With it the true remainder exceeds any 64-bit
            // divisor, and the wrapping subtraction still leaves the right value.
            const bool carry = (remainder >> 63) != 0;
            remainder = (remainder << 1) | (Bit(bit) ? 1 : 0);
            if (carry || remainder >= divisor) {
                remainder -= divisor;
                SetBit(bit);
            } else {
                ClearBit(bit);
            }
        }
        return remainder;
    }

    bool Bit(int bit) const { return ((bit >= 64 ? high : low) >> (bit % 64) & 1) != 0; }
    void SetBit(int bit) { (bit >= 64 ? high : low) |= uint64_t{1} << (bit % 64); }
    void ClearBit(int bit) { (bit >= 64 ? high : low) &= ~(uint64_t{1} << (bit % 64)); }
};

// The digits of the magnitude printed with that many decimals, exactly rounded, read as one count.
// False where they do not fit 64 bits.
bool ScaledDigits(double magnitude, int decimals, uint64_t& count) {
    // Sized for the widest call, 10^12 at seven decimals; to_chars writes no NUL.
    char printed[sizeof "1000000000000.0000000"];
    const auto [end, error] = std::to_chars(std::begin(printed), std::end(printed), magnitude,
                                            std::chars_format::fixed, decimals);
    if (error != std::errc()) return false;

    char digits[std::size(printed)];
    char* last = digits;
    for (const char* c = printed; c != end; ++c) {
        // Without the point, "2.5000000" reads as 25000000 ten-millionths.
        if (*c != '.') *last++ = *c;
    }
    return std::from_chars(digits, last, count).ec == std::errc();
}

// 0 outside the range, else the value at that many decimals as a signed count.
int64_t ScaledValue(double value, double range, int decimals) {
    uint64_t count = 0;
    int64_t raw = 0;
    // Written as a negated <= so that NaN fails too. 10^12 at seven decimals passes the first two
    // tests as 10^19, and ApplySign then refuses it.
    if (!(std::abs(value) <= range) || !ScaledDigits(std::abs(value), decimals, count) ||
        !ApplySign(count, value < 0, raw)) {
        return 0;
    }
    return raw;
}

// Reads an amount as a person types it; see ECurrency::Parse.
class AmountReader {
public:
    // False once the text has said all it will.
    bool Read(const char* c) {
        if (IsDigit(*c)) return ReadDigit(*c - '0');
        if (!started_) return ReadLead(*c);
        if (inFraction_) return false;
        if (*c == '.' || *c == ',') {
            inFraction_ = true;
            // From here on the count is of decimals, which Amount needs for scaling.
            digits_ = 0;
            return true;
        }
        // A blank goes on only before a digit: "1 234" is 1234, while "12 kg" ends after 12. At
        // worst c[1] is the closing NUL.
        return *c != ' ' || IsDigit(c[1]);
    }

    // Brings the digits read to four decimals: "12.5" holds 125 with one decimal, times 10^3 gives
    // 125000 units.
    ECurrency Amount() const {
        int64_t raw = value_;
        if (!inFraction_) {
            raw *= ECurrency::kScale;
        } else if (digits_ < ECurrency::kDecimals) {
            raw *= ECurrency::Pow10(ECurrency::kDecimals - digits_);
        }
        return ECurrency::FromRaw(negative_ ? -raw : raw);
    }

private:
    static constexpr int kHalfUp = 5;

    bool ReadDigit(int digit) {
        started_ = true;
        if (inFraction_ && digits_ == ECurrency::kDecimals) {
            // The fifth decimal only rounds, before the sign is applied: "-1.00005" gives -10001
            // units.
            if (digit >= kHalfUp) ++value_;
            return false;
        }
        // A fifteenth whole digit, leading zeros included, drops the value to 0 and ends the
        // reading. This bound also keeps the scaling in Amount from overflowing.
        if (!inFraction_ && digits_ == kMaxWholeDigits) {
            value_ = 0;
            return false;
        }
        value_ = value_ * 10 + digit;
        ++digits_;
        return true;
    }

    bool ReadLead(char c) {
        if (c == ' ' || c == '\t') return true;
        if (c != '+' && c != '-') return false;
        started_ = true;
        negative_ = c == '-';
        return true;
    }

    int64_t value_ = 0;
    int digits_ = 0;
    bool started_ = false;
    bool inFraction_ = false;
    bool negative_ = false;
};

}  // namespace

ECurrency::ECurrency(int64_t value)
    : raw_(value > kLargestWhole || value < -kLargestWhole ? 0 : value * kScale) {}

ECurrency::ECurrency(double value) {
    const double magnitude = std::abs(value);
    // NaN fails this test as well, and `raw_` keeps its initial 0.
    if (!(magnitude < kLargestDouble)) return;
    const double scaled = magnitude * ECurrency::kScale;
    auto units = static_cast<int64_t>(scaled);
    // Rounding the magnitude treats both signs alike: 0.03125 is 312.5 units and gives 312, its
    // negative -312.
    if (scaled - static_cast<double>(units) > 0.5) ++units;
    raw_ = value < 0 ? -units : units;
}

// Divides by 1000. The 32-bit unsigned power converts to int64_t here, so the division stays
// signed; a uint64_t power would spoil negative values.
ECurrency::ECurrency(const EDecimal64& value)
    : raw_(value.GetRaw() / Pow10(EDecimal64::kDecimals - kDecimals)) {}

uint32_t ECurrency::Pow10(uint32_t decimals) {
    constexpr uint32_t kPowers[] = {1, 10, 100, 1'000, 10'000};
    constexpr uint32_t kStep = std::size(kPowers) - 1;

    uint32_t power = 1;
    // Takes out four decimals at a time until the rest indexes the table: 7 gives 10^4 times 10^3.
    for (; decimals > kStep; decimals -= kStep) power *= kPowers[kStep];
    return power * kPowers[decimals];
}

ECurrency ECurrency::Parse(const char* text) {
    AmountReader reader;
    if (text) {
        for (const char* c = text; *c != '\0' && reader.Read(c); ++c) {
        }
    }
    return reader.Amount();
}

EDecimal64 ECurrency::ToDecimal64() const {
    const int64_t factor = Pow10(EDecimal64::kDecimals - kDecimals);
    // Tested by division beforehand, since the multiplication itself could overflow.
    const bool fits = raw_ <= INT64_MAX / factor && raw_ >= INT64_MIN / factor;
    return EDecimal64::FromRaw(fits ? raw_ * factor : 0);
}

Chaine& ECurrency::Format(Chaine& out, int decimals, int width, char separator) const {
    out.Clear();
    if (raw_ == 0) return out;

    const uint64_t magnitude = Magnitude(raw_);
    const auto scale = static_cast<uint64_t>(kScale);
    char text[sizeof "922337203685477.5808" + 64];
    char* end = std::to_chars(std::begin(text), std::end(text), magnitude / scale).ptr;
    if (decimals > 0) {
        if (separator != '\0') *end++ = separator;
        // One more digit in front, which gives the leading zeros and is then left out.
        char fraction[kDecimals + 1];
        // Adding the scale fixes the length at five digits: 0.25 has the fraction 2500, printed as
        // "12500" and copied as "2500".
        std::to_chars(std::begin(fraction), std::end(fraction), magnitude % scale + scale);
        const int fromAmount = std::min(decimals, kDecimals);
        end = std::copy_n(std::begin(fraction) + 1, fromAmount, end);
        // Padding stops at the end of the buffer, however many decimals are asked for.
        const int padding = std::min<int>(decimals - fromAmount, std::end(text) - end);
        end = std::fill_n(end, padding, '0');
    }
    const auto length = std::min<ptrdiff_t>(std::max(width, 0), end - text);
    if (raw_ < 0) out.Append('-');
    return out.Append(std::string_view(text, length));
}

ECurrency ECurrency::Multiply(ECurrency other, int decimals) const {
    if (raw_ == 0 || other.raw_ == 0) return {};
    decimals = std::clamp(decimals, 0, kDecimals);
    // Units per step of the wanted precision: 100 at two decimals. The clamp above keeps the
    // unsigned argument from wrapping.
    const uint64_t unit = Pow10(kDecimals - decimals);

    Wide product = Wide::Product(Magnitude(raw_), Magnitude(other.raw_));
    const uint64_t divisor = kScale * unit;
    // 1.5 times 0.3333 at two decimals: 49995000 over 10^6 is 49, remainder 995000, so 50, then
    // times 100 gives 5000 units.
    if (product.DivideBy(divisor) >= divisor / 2) {
        if (++product.low == 0) ++product.high;
    }
    if (product.high != 0 || product.low > UINT64_MAX / unit) return {};
    return AmountOf(product.low * unit, (raw_ < 0) != (other.raw_ < 0));
}

ECurrency ECurrency::Divide(ECurrency other) const {
    // DivideBy needs a divisor other than 0, so this return must come first.
    if (raw_ == 0 || other.raw_ == 0) return {};
    const uint64_t divisor = Magnitude(other.raw_);

    Wide quotient = Wide::Product(Magnitude(raw_), static_cast<uint64_t>(kScale));
    const uint64_t remainder = quotient.DivideBy(divisor);
    // Asks whether the remainder is over half the divisor without halving an odd one. 2 / 3 gives
    // 6666, remainder 20000 of 30000, so 6667; an exact half stays down, unlike in Multiply.
    if (remainder > divisor - remainder) {
        if (++quotient.low == 0) ++quotient.high;
    }
    if (quotient.high != 0) return {};
    return AmountOf(quotient.low, (raw_ < 0) != (other.raw_ < 0));
}

EDecimal64::EDecimal64(double value) : raw_(ScaledValue(value, 10 * kLimit, kDecimals)) {}

// Within this range the count is at most 2 * 10^9, so the cast to 32 bits loses nothing.
EDecimal32::EDecimal32(double value)
    : raw_(static_cast<int32_t>(ScaledValue(value, 2'000'000, kDecimals))) {}

EDecimal32::EDecimal32(ECurrency amount) {
    // Ten units make a thousandth: 1.2345 is 12345 units and gives 1234.
    const int64_t thousandths = amount.GetRaw() / (ECurrency::kScale / kScale);
    if (thousandths >= INT32_MIN && thousandths <= INT32_MAX) {
        raw_ = static_cast<int32_t>(thousandths);
    }
}
