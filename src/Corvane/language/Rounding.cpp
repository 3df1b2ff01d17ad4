#include "Corvane/language/Rounding.h"

#include <cmath>
#include <iterator>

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
    if (rounding == Rounding::TowardsZero || 2 * std::abs(rest) < step) return nudged - rest;
    return rest > 0 ? nudged - rest + step : nudged - (rest + step);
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
