#include "Corvane/text/ChaineW.h"

#include <algorithm>
#include <string>

#include "platform/CodePage.h"

namespace {

// The second half of a character beyond U+FFFF, which gets one '?' in all.
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The letters of Windows-1252 that a combining accent makes of a plain one.
struct Accent {
    char16_t mark;
    std::u16string_view letters;
    std::u16string_view accented;
};

constexpr Accent kAccents[] = {
    {u'\u0300', u"AEIOUaeiou", u"ÀÈÌÒÙàèìòù"},
    {u'\u0301', u"AEIOUYaeiouy", u"ÁÉÍÓÚÝáéíóúý"},
    {u'\u0302', u"AEIOUaeiou", u"ÂÊÎÔÛâêîôû"},
    {u'\u0303', u"ANOano", u"ÃÑÕãñõ"},
    {u'\u0308', u"AEIOUYaeiouy", u"ÄËÏÖÜŸäëïöüÿ"},
    {u'\u030A', u"Aa", u"Åå"},
    {u'\u030C', u"SZsz", u"ŠŽšž"},
    {u'\u0327', u"Cc", u"Çç"},
};

// Zero when the pair has no single character.
char16_t Composed(char16_t letter, char16_t mark) {
    for (const auto& [accent, letters, accented] : kAccents) {
        const size_t found = accent == mark ? letters.find(letter) : letters.npos;
        if (found != letters.npos) return accented[found];
    }
    return 0;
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

Chaine ChaineW::ToChaine() const {
    std::u16string composed(View());
    size_t kept = 0;
    for (size_t i = 0; i < composed.size(); ++i) {
        const char16_t pair = kept > 0 ? Composed(composed[kept - 1], composed[i]) : 0;
        if (pair != 0) {
            composed[kept - 1] = pair;
        } else {
            composed[kept++] = composed[i];
        }
    }
    composed.resize(kept);
    return Narrow(composed);
}
