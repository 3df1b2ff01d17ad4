// Fields, lines and nested groups.
#include "Corvane/text/Chaine.h"

namespace {

// `findSeparator(start)` gives the index of the next separator.
template <class Finder>
PTableau<Chaine> SplitAt(const Chaine& text, Finder findSeparator) {
    // There is one field more than there are separators: "a;b;" gives "a", "b" and an empty one.
    PTableau<Chaine> fields;
    int start = 0;
    for (int end = findSeparator(start); end != kNotFound; end = findSeparator(start)) {
        fields.Add(text.Mid(start, end - start));
        start = end + 1;
    }
    fields.Add(text.Mid(start));
    return fields;
}

// Works on the line itself and strips whole runs of carriage returns, not just one.
Chaine& TrimLine(Chaine& line) {
    return line.TrimRight('\r').TrimLeft('\r');
}

}  // namespace

uint32_t Chaine::CountOccurrences(char c, Case letters) const {
    uint32_t count = 0;
    for (int i = Find(c, letters); i != kNotFound; i = Find(c, letters, i + 1)) ++count;
    return count;
}

uint32_t Chaine::CountFields(char separator, Case letters) const {
    return IsEmpty() ? 0 : CountOccurrences(separator, letters) + 1;
}

PTableau<Chaine> Chaine::SplitFields(char separator, Case letters) const {
    // SplitAt would give one empty field here, which would disagree with CountFields.
    if (IsEmpty()) return {};
    return SplitAt(*this, [&](int start) { return Find(separator, letters, start); });
}

PTableau<Chaine> Chaine::Split(char separator, char quote, Case letters) const {
    return SplitAt(*this,
                   [&](int start) { return FindUnquoted(separator, quote, letters, start); });
}

PTableau<Chaine> Chaine::SplitLines() const {
    if (!Contains('\n')) return {*this};
    PTableau<Chaine> lines = SplitFields('\n');
    for (uint32_t i = 0; i < lines.Count(); ++i) TrimLine(lines.GetAt(i));
    return lines;
}

Chaine Chaine::ExtractField(char separator, uint32_t index, Case letters) {
    int start = 0;
    for (; index > 0; --index) {
        const int found = Find(separator, letters, start);
        // With too few fields, the text is left as it was.
        if (found == kNotFound) return Empty;
        start = found + 1;
    }
    const int end = Find(separator, letters, start);
    Chaine field = end == kNotFound ? Mid(start) : Mid(start, end - start);
    // The field has its own copy by now. From "a;b;c", index 1 leaves "a;c"; index 2 leaves
    // "a;b;", as Delete cuts the count at the end and the separator before the field stays.
    Delete(start, field.GetLength() + 1);
    return field;
}

Chaine Chaine::ExtractLine(uint32_t index) {
    Chaine line = ExtractField('\n', index);
    return TrimLine(line);
}

Chaine Chaine::ExtractNested(char open, char close, uint32_t level, Case letters) const {
    if (level == 0) return BeforeFirst(open, letters);

    uint32_t depth = 0;
    uint32_t start = 0;
    for (uint32_t i = 0; i < GetLength(); ++i) {
        if (MatchAt({&open, 1}, 1, letters, i)) {
            // Only an outermost opening sets the start; inner groups just change the depth. In
            // "x(a(b))(c)", level 1 gives "a(b)" and level 2 gives "c".
            if (depth++ == 0) start = i + 1;
        } else if (depth > 0 && MatchAt({&close, 1}, 1, letters, i)) {
            if (--depth == 0 && --level == 0) return Mid(start, i - start);
        }
    }
    // Reached when there are fewer groups than asked for, or when the wanted one is never closed.
    return Empty;
}
