// Substrings, comparison and search.
#include <algorithm>
#include <functional>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/Characters.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

using platform::kUpperCase;

namespace {

bool SameNoCase(char a, char b) {
    return kUpperCase(a) == kUpperCase(b);
}

bool Same(char a, char b, Case letters) {
    return letters == Case::Ignore ? SameNoCase(a, b) : a == b;
}

int ToIndex(size_t position) {
    return position == std::string_view::npos ? kNotFound : static_cast<int>(position);
}

template <class Test>
int FindIf(std::string_view text, uint32_t start, Test test) {
    for (size_t i = start; i < text.size(); ++i) {
        if (test(text[i])) return ToIndex(i);
    }
    return kNotFound;
}

// The shorter text's terminator takes part, which matters where Byte is signed.
template <class Byte>
int CompareFolded(std::string_view a, std::string_view b) {
    if (a.data() == b.data() && a.size() == b.size()) return 0;
    const auto [x, y] = std::ranges::mismatch(a, b, SameNoCase);
    const auto left = static_cast<Byte>(x == a.end() ? '\0' : kUpperCase(*x));
    const auto right = static_cast<Byte>(y == b.end() ? '\0' : kUpperCase(*y));
    return left != right ? ThreeWay(left, right) : ThreeWay(a.size(), b.size());
}

// The text up to an index that a search gave; all of it if that found nothing.
Chaine UpTo(const Chaine& text, int index) {
    return index == kNotFound ? text : text.Left(index);
}

}  // namespace

Chaine Chaine::Right(int count) const {
    const int length = GetLength();
    return count <= 0 ? Empty : Mid(length - std::min(count, length));
}

Chaine Chaine::Left(int count) const {
    return count > static_cast<int>(GetLength()) ? *this : Mid(0, count);
}

Chaine Chaine::Mid(int start, int count) const {
    const int length = GetLength();
    if (start < 0 || start >= length || count <= 0) return Empty;
    return Chaine(View().substr(start, count));
}

Chaine Chaine::SpanIncluding(std::string_view set) const {
    return UpTo(*this, FindNotOneOf(set));
}

Chaine Chaine::SpanExcluding(std::string_view set) const {
    return UpTo(*this, FindOneOf(set));
}

Chaine Chaine::WordAt(int start) const {
    constexpr std::string_view kWordDelimiters = " ,.;-:!?()";
    const int end = FindOneOf(kWordDelimiters, start);
    return end == kNotFound ? Mid(start) : Mid(start, end - start);
}

Chaine Chaine::BeforeFirst(char c, Case letters) const {
    return UpTo(*this, Find(c, letters));
}

Chaine Chaine::AfterFirst(char c, Case letters) const {
    const int index = Find(c, letters);
    return index == kNotFound ? Empty : Mid(index + 1);
}

bool Chaine::operator==(const char* text) const {
    return IsMessageId(text) ? *this == Chaine(text) : View() == text;
}

bool Chaine::Equals(const Chaine& other) {
    if (*this != other) return false;
    *this = other;
    return true;
}

bool Chaine::EqualsNoCase(std::string_view other) const {
    return GetLength() == other.size() &&
           (text_ == other.data() || std::ranges::equal(View(), other, SameNoCase));
}

bool Chaine::EqualsNoCase(const char* text) const {
    return IsMessageId(text) ? EqualsNoCase(Chaine(text)) : EqualsNoCase(std::string_view(text));
}

int Chaine::Compare(std::string_view other) const {
    if (text_ == other.data() && GetLength() == other.size()) return 0;
    return ThreeWay(View().compare(other), 0);
}

int Chaine::CompareNoCase(std::string_view other) const {
    return CompareFolded<int8_t>(View(), other);
}

int Chaine::CompareNoCaseUnsigned(std::string_view other) const {
    return CompareFolded<uint8_t>(View(), other);
}

int Chaine::CompareLocale(std::string_view other, uint32_t flags, uint32_t locale) const {
    const int ordinal = Compare(other);
    return ordinal == 0 ? 0 : platform::CompareText(locale, flags, View(), other).value_or(ordinal);
}

int Chaine::Find(char c, Case letters, uint32_t start) const {
    if (letters == Case::Sensitive) return ToIndex(View().find(c, start));
    return FindIf(View(), start, [c](char found) { return SameNoCase(found, c); });
}

int Chaine::Find(std::string_view sub, Case letters, uint32_t start) const {
    if (letters == Case::Sensitive) return ToIndex(View().find(sub, start));
    for (uint64_t i = start; i + sub.size() <= GetLength(); ++i) {
        if (MatchAt(sub, sub.size(), letters, i)) return ToIndex(i);
    }
    return kNotFound;
}

int Chaine::ReverseFind(char c, Case letters, int start) const {
    const int last = static_cast<int>(GetLength()) - 1;
    int i = start < 0 || start > last ? last : start;
    while (i >= 0 && !Same(text_[i], c, letters)) --i;
    return i;
}

int Chaine::FindOneOf(std::string_view set, int start) const {
    return FindIf(View(), start, CharSet(set));
}

int Chaine::FindNotOneOf(std::string_view set, int start) const {
    return FindIf(View(), start, std::not_fn(CharSet(set)));
}

int Chaine::FindUnquoted(char separator, char quote, Case letters, uint32_t start) const {
    bool quoted = false;
    for (uint32_t i = start; i < GetLength(); ++i) {
        if (!quoted && Same(text_[i], separator, letters)) return ToIndex(i);
        // A doubled quote closes the run and opens it again.
        if (Same(text_[i], quote, letters)) quoted = !quoted;
    }
    return kNotFound;
}

bool Chaine::MatchAt(std::string_view other, uint32_t count, Case letters,
                     uint32_t position) const {
    return uint64_t{position} + count <= GetLength() &&
           std::ranges::equal(View().substr(position, count), other.substr(0, count),
                              [letters](char a, char b) { return Same(a, b, letters); });
}
