// Floating-point numbers as texts.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

// Up to six decimals without trailing zeros; what would show as nothing gets an exponent.
inline constexpr int kAutomaticDecimals = -1;

enum class ZeroAs { Digits, EmptyText };

// Rounded to that many decimals and without grouping; a negative count other than the automatic one
// gives as many decimals, unrounded. Decimals that do not fit `maxWidth` are dropped, but never an
// exponent. An integer part that does not fit gets one ("1.5E22"), and where that leaves no room
// for a digit the text is "+++". A value that is not finite is written as printf's "%f" does.
Chaine FormatDouble(double value, int decimals, uint32_t maxWidth, const Chaine& decimalSeparator,
                    ZeroAs zero = ZeroAs::Digits);

// Reads the number at the start of the text: 0 when there is none, an infinity when it is too
// large. Any of `decimalChars` starts the decimals; before that, a blank or the current language's
// thousands separator may precede a digit. `end`, unless null, is told where the reading stopped.
double ParseDouble(const char* text, const char* decimalChars, const char** end);

inline double TextToDouble(const char* text, const char** end = nullptr) {
    return ParseDouble(text, ".,", end);
}
