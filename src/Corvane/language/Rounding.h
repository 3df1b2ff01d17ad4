// Decimal rounding. A value is first moved to the next double away from zero, so that one stored a
// hair below a half, as 2.675 is, rounds as it is written.
#pragma once

#include <cstdint>

enum class Rounding { HalfAwayFromZero, TowardsZero };

// 10 to the power of minus `decimals`.
double DecimalStep(uint32_t decimals);

// A step of 0, or one finer than the value's precision, leaves the value as it is. Otherwise the
// result is the double nearest to the multiple: 19.99 for 19.99 in cents.
double RoundToStep(double value, double step, Rounding rounding);

inline double RoundToDecimals(double value, uint32_t decimals) {
    return RoundToStep(value, DecimalStep(decimals), Rounding::HalfAwayFromZero);
}

inline double TruncateToDecimals(double value, uint32_t decimals) {
    return RoundToStep(value, DecimalStep(decimals), Rounding::TowardsZero);
}

// Both give the nearest limit for a value out of range, and 0 for one that is not a number.
// The second only drops the fraction.
int64_t RoundToInteger(double value);
int64_t SaturateToInteger(double value);
