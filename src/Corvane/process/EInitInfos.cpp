#include "Corvane/process/EInitInfos.h"

#include <algorithm>
#include <cstdio>

EInitObjectID::EInitObjectID(std::string_view sourceFile, int line) {
    constexpr size_t kLineLength = sizeof "(000000)" - 1;
    const size_t room = sizeof name_ - 1 - (line != 0 ? kLineLength : 0);
    const size_t length = sourceFile.copy(name_, room);
    if (line != 0) std::snprintf(name_ + length, sizeof name_ - length, "(%.6d)", line);
}

std::weak_ordering EInitObjectID::operator<=>(const EInitObjectID& other) const {
    const auto folded = [](char c) {
        return static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    };
    return std::lexicographical_compare_three_way(
        std::begin(name_), std::end(name_), std::begin(other.name_), std::end(other.name_),
        [&](char a, char b) { return folded(a) <=> folded(b); });
}
