#include "Corvane/text/ChaineW.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace {

// The second half of a character beyond U+FFFF, which gets one '?' in all.
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

ChaineW::ChaineW(std::u16string_view text) {
    std::ranges::copy(text, Allocate(text.size()));
}

ChaineW::ChaineW(const Chaine& text) {
    std::ranges::transform(text.View(), Allocate(text.GetLength()), platform::AnsiToUnicode);
}

char16_t* ChaineW::Allocate(size_t length) {
    if (length > INT32_MAX) throw std::bad_alloc();
    bytes_ = Chaine('\0', length * sizeof(char16_t) + 1);
    return reinterpret_cast<char16_t*>(bytes_.MakeWritable());
}

std::u16string_view ChaineW::View() const {
    return {reinterpret_cast<const char16_t*>(bytes_.c_str()),
            bytes_.GetLength() / sizeof(char16_t)};
}

Chaine ChaineW::Narrow(std::u16string_view text) {
    const size_t length = text.size() - std::ranges::count_if(text, IsLowSurrogate);
    if (length == 0) return {};

    Chaine result('\0', length);
    char* next = result.MakeWritable();
    for (const char16_t unit : text) {
        if (IsLowSurrogate(unit)) continue;
        *next++ = platform::UnicodeToAnsi(unit).value_or(platform::kReplacementChar);
    }
    return result;
}
