#include <cstring>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/Characters.h"

namespace {

constexpr char kEscape = '`';

void SkipEscape(const char*& pattern) {
    if (pattern[0] == kEscape && pattern[1] != '\0') ++pattern;
}

bool EndsSet(char c) {
    return c == ']' || c == '\0';
}

// Moves `pattern` from just after '[' to just after the set.
bool MatchSet(const char*& pattern, char c) {
    const bool negative = *pattern == '!';
    if (negative) ++pattern;
    const bool empty = EndsSet(*pattern);

    bool found = false;
    for (SkipEscape(pattern); !EndsSet(*pattern); SkipEscape(pattern)) {
        const auto low = static_cast<int8_t>(*pattern++);
        int8_t high = low;
        if (pattern[0] == '-' && !EndsSet(pattern[1])) {
            SkipEscape(++pattern);
            high = static_cast<int8_t>(*pattern++);
        }
        found |= low <= static_cast<int8_t>(c) && static_cast<int8_t>(c) <= high;
    }
    if (*pattern == ']') ++pattern;
    return empty || found != negative;
}

// Moves `pattern` past one item that is no star.
bool MatchItem(const char*& pattern, char c) {
    if (*pattern == '\0') return false;
    switch (const char item = *pattern++) {
        case '?': return true;
        case '#': return IsDigit(c);
        case '[': return MatchSet(pattern, c);
        case kEscape: return *pattern == '\0' || *pattern++ == c;
        default: return item == c;
    }
}

}  // namespace

bool Chaine::MatchWildcard(const Chaine& pattern, uint32_t start) const {
    return start < GetLength() && MatchWildcardAt(text_ + start, pattern.c_str()) != 0;
}

// Every other item takes exactly one character, so only the latest star ever needs to take more:
// the time is at most the product of the two lengths.
uint32_t Chaine::MatchWildcardAt(const char* text, const char* pattern) {
    const char* afterStar = nullptr;
    const char* starEnd = nullptr;
    const char* next = text;
    while (*next != '\0') {
        if (*pattern == '*') {
            afterStar = ++pattern;
            starEnd = next;
        } else if (MatchItem(pattern, *next)) {
            ++next;
        } else if (afterStar) {
            pattern = afterStar;
            next = ++starEnd;
        } else {
            return 0;
        }
    }
    return pattern[std::strspn(pattern, "*")] == '\0' ? next - text : 0;
}
