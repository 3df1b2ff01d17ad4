#include "Corvane/language/Rounding.h"

#include <cmath>
#include <iterator>

namespace {

constexpr double kLargestExactCount = 0x1p53;

// Subtracting the remainder can land a unit in the last place beside the multiple: 19.99 rounded
// to cents would be 19.990000000000002. Where the step is a fraction of one, the multiple is its
// count of steps divided by their number per unit, and that division rounds to the nearest double.
double NearestMultiple(double value, double step) {
    constexpr double kTolerance = 1e-12;
    const double perUnit = std::round(1 / step);
    if (step >= 1 || perUnit > kLargestExactCount || std::abs(perUnit * step - 1) > kTolerance) {
        return value;
    }
    const double count = std::round(value * perUnit);
    return std::abs(count) < kLargestExactCount ? count / perUnit : value;
}

}  // namespace

double DecimalStep(uint32_t decimals) {
    constexpr double kSteps[] = {1, 1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7};
    constexpr double kNextRound = 1e-8;

    double step = kSteps[decimals % std::size(kSteps)];
    for (uint32_t rounds = decimals / std::size(kSteps); rounds > 0 && step != 0; --rounds) {
        step *= kNextRound;
    }
    return step;
}

double RoundToStep(double value, double step, Rounding rounding) {
    if (step == 0 || !std::isfinite(value)) return value;
    const double nudged = std::nextafter(value, value + value);
    if (std::abs(nudged - value) > step) return value;

    const double rest = std::fmod(nudged, step);
    if (rounding == Rounding::TowardsZero || 2 * std::abs(rest) < step) {
        return NearestMultiple(nudged - rest, step);
    }
    return NearestMultiple(rest > 0 ? nudged - rest + step : nudged - (rest + step), step);
}

int64_t RoundToInteger(double value) {
    return SaturateToInteger(RoundToStep(value, 1, Rounding::HalfAwayFromZero));
}

int64_t SaturateToInteger(double value) {
    constexpr double kLimit = 0x1p63;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return INT64_MAX;
    return value <= -kLimit ? INT64_MIN : static_cast<int64_t>(value);
}
