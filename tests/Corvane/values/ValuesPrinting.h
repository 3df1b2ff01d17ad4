// How the tests show type codes and categories: as their numbers.
#pragma once

#include <ostream>

#include "Corvane/values/TypeCode.h"

inline void PrintTo(TypeCode code, std::ostream* out) {
    *out << ToNumber(code);
}
inline void PrintTo(TypeCategory category, std::ostream* out) {
    *out << static_cast<int32_t>(category);
}
