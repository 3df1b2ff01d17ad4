// Exact decimal amounts held as scaled integers: money with four decimals, and two decimal kinds
// that convert through it.
#pragma once

#include <compare>
#include <cstdint>

#include "Corvane/text/Chaine.h"

class EDecimal64;
class EDecimal32;

// An amount of money: a signed 64-bit count of ten-thousandths, over the whole 64-bit range. All
// arithmetic, comparison and text work on amounts is done here. Nothing throws, and nothing is
// undefined: what falls outside the range is the amount 0, and so is a division by zero.
class ECurrency {
public:
    static constexpr int kDecimals = 4;
    static constexpr int64_t kScale = 10'000;
    // The largest integer whose amount fits, either way.
    static constexpr int64_t kLargestWhole = INT64_MAX / kScale;
    // What the system shows: four decimals after a point, in at most 34 characters.
    static constexpr int kTextWidth = 34;
    static constexpr char kSeparator = '.';

    constexpr ECurrency() = default;
    // Exact.
    explicit constexpr ECurrency(int32_t value) : raw_(int64_t{value} * kScale) {}
    // 0 beyond kLargestWhole either way.
    explicit ECurrency(int64_t value);
    // Rounded to the nearest unit, an exact half toward zero; 0 from a magnitude of 10^14 on, and
    // for what is not a number.
    explicit ECurrency(double value);
    // Cut toward zero to four decimals.
    explicit ECurrency(const EDecimal64& value);

    static constexpr ECurrency FromRaw(int64_t raw) {
        ECurrency amount;
        amount.raw_ = raw;
        return amount;
    }
    static constexpr ECurrency MinValue() { return FromRaw(INT64_MIN); }
    static constexpr ECurrency MaxValue() { return FromRaw(INT64_MAX); }

    // 10 to that power, as a 32-bit number: exact up to 9.
    static uint32_t Pow10(uint32_t decimals);

    // Reads the amount at the start of the text, which ends at its NUL: blanks and a sign, then
    // digits in which ',' or '.' opens at most four decimals (a fifth rounds half up); a blank
    // between digits is skipped, and so is any other character before the decimals. Anything
    // else ends it. More than 14 digits before the decimals give 0, and so does null.
    static ECurrency Parse(const char* text);

    constexpr int64_t GetRaw() const { return raw_; }
    constexpr bool IsZero() const { return raw_ == 0; }

    double ToDouble() const { return static_cast<double>(raw_) / kScale; }
    // Cut toward zero: 2.75 gives 2, -2.75 gives -2.
    constexpr int64_t ToInt64() const { return raw_ / kScale; }
    // 0 where seven decimals do not fit 64 bits.
    EDecimal64 ToDecimal64() const;

    // The amount 0 is the empty text. Else an optional '-', the whole part and, unless `decimals`
    // is 0 or less, the separator and that many decimals (cut, or padded with zeros beyond four);
    // all but the sign cut to `width` characters. Replaces `out` and returns it.
    Chaine& Format(Chaine& out, int decimals = kDecimals, int width = kTextWidth,
                   char separator = kSeparator) const;
    Chaine Format() const {
        Chaine text;
        return Format(text);
    }

    // Sums and differences wrap modulo 2^64.
    friend constexpr ECurrency operator+(ECurrency a, ECurrency b) {
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(a.raw_) + b.raw_));
    }
    friend constexpr ECurrency operator-(ECurrency a, ECurrency b) {
        return FromRaw(static_cast<int64_t>(static_cast<uint64_t>(a.raw_) - b.raw_));
    }
    ECurrency& operator+=(ECurrency other) { return *this = *this + other; }
    ECurrency& operator-=(ECurrency other) { return *this = *this - other; }

    // The product rounded half up, in magnitude, to `decimals` (0 to 4) decimals; 0 where it does
    // not fit.
    ECurrency Multiply(ECurrency other, int decimals = kDecimals) const;
    // The quotient at four decimals; a remainder rounds up only above half the divisor. 0 where it
    // does not fit, and for a division by zero.
    ECurrency Divide(ECurrency other) const;

    friend constexpr bool operator==(ECurrency, ECurrency) = default;
    friend constexpr std::strong_ordering operator<=>(ECurrency a, ECurrency b) {
        return a.raw_ <=> b.raw_;
    }

private:
    int64_t raw_ = 0;
};

// Seven decimals: a signed 64-bit count of ten-millionths.
class EDecimal64 {
public:
    static constexpr int kDecimals = 7;
    // What a handler sets as its largest value, and minus it as its smallest.
    static constexpr double kLimit = 100'000'000'000.0;

    constexpr EDecimal64() = default;
    // Rounded to seven decimals as exact decimal printing rounds; 0 beyond 10^12 either way, where
    // the count does not fit, and for what is not a number.
    explicit EDecimal64(double value);

    static constexpr EDecimal64 FromRaw(int64_t raw) {
        EDecimal64 value;
        value.raw_ = raw;
        return value;
    }
    constexpr int64_t GetRaw() const { return raw_; }
    ECurrency ToCurrency() const { return ECurrency(*this); }

    friend constexpr bool operator==(EDecimal64, EDecimal64) = default;

private:
    int64_t raw_ = 0;
};

// Three decimals: a signed 32-bit count of thousandths.
class EDecimal32 {
public:
    static constexpr int kDecimals = 3;
    static constexpr double kLimit = 1'999'999.999;

    constexpr EDecimal32() = default;
    // Rounded to three decimals as exact decimal printing rounds; 0 beyond 2000000 either way, and
    // for what is not a number.
    explicit EDecimal32(double value);
    // Cut toward zero to three decimals; 0 where that does not fit 32 bits.
    explicit EDecimal32(ECurrency amount);

    static constexpr EDecimal32 FromRaw(int32_t raw) {
        EDecimal32 value;
        value.raw_ = raw;
        return value;
    }
    constexpr int32_t GetRaw() const { return raw_; }
    // Exact.
    constexpr ECurrency ToCurrency() const {
        return ECurrency::FromRaw(int64_t{raw_} * (ECurrency::kScale / kScale));
    }

    friend constexpr bool operator==(EDecimal32, EDecimal32) = default;

private:
    static constexpr int64_t kScale = 1'000;

    int32_t raw_ = 0;
};

static_assert(sizeof(ECurrency) == 8 && sizeof(EDecimal64) == 8 && sizeof(EDecimal32) == 4);
