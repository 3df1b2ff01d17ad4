#pragma once

#include <cstdint>

// A locale identifier, the system's two defaults included, or one of the two below.
using LanguageId = int32_t;

// The language that ELoc recorded for the process.
inline constexpr LanguageId kCurrentLanguage = -1;
// The language of protocols: United States English, with the year first.
inline constexpr LanguageId kTechnicalLanguage = 2047;
