#include "xml/EXMLParserTemplateStack.h"

#include <algorithm>

#include "inet/EInetException.h"
#include "inet/streams/EInetChaineIStream.h"
#include "xml/EXMLParser.h"

namespace {

constexpr char kAnySequenceMark = '*';
constexpr char kSeparator = '/';
constexpr char kAttributeMark = '@';
constexpr std::string_view kDeclarationStart = "<?xml";
// What a path in tag form is read as when it brings no declaration of its own.
constexpr const char* kDeclaration = R"(<?xml version="1.0" encoding="WINDOWS-1252"?>)";

}  // namespace

void EXMLParserTemplateStack::Parse(const Chaine& path) {
    // 0 is right for any entries, should the reading fail half-way.
    firstRun_ = 0;
    ParseEntries(path);
    while (firstRun_ < entries_.Count() && !entries_[firstRun_].IsAnySequence()) ++firstRun_;
}

void EXMLParserTemplateStack::ParseEntries(const Chaine& path) {
    entries_.RemoveAll();

    uint32_t stars = 0;
    while (path[stars] == kAnySequenceMark) {
        entries_.Add(EXMLParserWildcard(EXMLParserWildcard::kAnySequence));
        ++stars;
    }
    Chaine text = path.Mid(static_cast<int>(stars));
    // Blanks first, then TABs: a blank that a TAB hides from the first pass stays.
    text.TrimLeft(' ').TrimRight(' ').TrimLeft('\t').TrimRight('\t');
    if (text.IsEmpty()) return;

    if (text[0] == '<') {
        ParseTags(text);
    } else {
        ParseSlashes(text);
    }
}

void EXMLParserTemplateStack::ParseTags(const Chaine& path) {
    const Chaine document = path.StartsWith(kDeclarationStart) ? path : kDeclaration + path;
    EInetChaineIStream in(document);
    try {
        EXMLParser parser(&in, CodeOf(Charset::Undecided));
        for (;;) {
            const uint32_t event = parser.Next();
            if (event == EXMLParser::kStartOfElement) {
                entries_.Add(EXMLParserWildcard(parser.Top()));
            } else if (event == EXMLParser::kText &&
                       parser.Top().GetValue().ToChaine().EqualsChar(kAnySequenceMark)) {
                AddAnySequence();
            } else {
                return;
            }
        }
    } catch (const EInetException&) {
        // Paths are usually written with their tags left open, which ends the document early:
        // what was read before the fault is the path.
    }
}

void EXMLParserTemplateStack::ParseSlashes(const Chaine& path) {
    // Without a leading slash the path matches at any depth, as after an empty first field.
    const Chaine text = path[0] == kSeparator ? path.Mid(1) : kSeparator + path;
    const PTableau<Chaine> fields = text.SplitFields(kSeparator);
    for (uint32_t i = 0; i < fields.Count(); ++i) {
        const Chaine& field = fields[i];
        const bool isLast = i + 1 == fields.Count();
        if (field.IsEmpty()) {
            AddAnySequence();
        } else if (field[0] == kAttributeMark) {
            // An attribute names no element: the path stands for the element that holds it.
            if (!isLast) AddAnySequence();
        } else {
            entries_.Add(EXMLParserWildcard(EXMLParserWildcard::kExactName, field));
        }
    }
}

void EXMLParserTemplateStack::AddAnySequence() {
    if (entries_.IsEmpty() || !entries_.GetLast().IsAnySequence()) {
        entries_.Add(EXMLParserWildcard(EXMLParserWildcard::kAnySequence));
    }
}

bool EXMLParserTemplateStack::MatchSegment(const ElementStack& stack, uint32_t at, uint32_t first,
                                           uint32_t last) const {
    // From the innermost element out: the outer elements of a document are the ones that most
    // paths share.
    for (uint32_t i = last; i-- > first;) {
        if (!entries_[i].Matches(stack[at + i - first])) return false;
    }
    return true;
}

// The path is cut at its runs into segments of entries that each match one element: the first
// segment must match the bottom of the stack and the last one its top, so that the usual paths
// ("*<order>", "<orders><order>") look at no more elements than they name, however deep the
// document. A segment between two runs is matched at the first place where it fits, which
// leaves the most room to the segments after it.
bool EXMLParserTemplateStack::Match(const ElementStack& stack, uint32_t stackIndex,
                                    uint32_t pathIndex) const {
    const uint32_t pathEnd = entries_.Count();
    const uint32_t stackEnd = stack.Count();
    if (pathIndex > pathEnd || stackIndex > stackEnd) return false;

    // No entry before firstRun_ is a run.
    uint32_t firstRun = std::max(pathIndex, firstRun_);
    while (firstRun < pathEnd && !entries_[firstRun].IsAnySequence()) ++firstRun;
    const uint32_t headLength = firstRun - pathIndex;
    if (firstRun == pathEnd) {
        return headLength == stackEnd - stackIndex &&
               MatchSegment(stack, stackIndex, pathIndex, pathEnd);
    }
    if (headLength > stackEnd - stackIndex || !MatchSegment(stack, stackIndex, pathIndex, firstRun))
        return false;

    // The tail follows the last run.
    uint32_t tailStart = pathEnd;
    while (!entries_[tailStart - 1].IsAnySequence()) --tailStart;
    uint32_t low = stackIndex + headLength;
    const uint32_t tailLength = pathEnd - tailStart;
    if (tailLength > stackEnd - low) return false;
    const uint32_t high = stackEnd - tailLength;
    if (!MatchSegment(stack, high, tailStart, pathEnd)) return false;

    for (uint32_t first = firstRun; first < tailStart;) {
        if (entries_[first].IsAnySequence()) {
            ++first;
            continue;
        }
        uint32_t last = first;
        while (!entries_[last].IsAnySequence()) ++last;
        const uint32_t length = last - first;
        while (low + length <= high && !MatchSegment(stack, low, first, last)) ++low;
        if (low + length > high) return false;
        low += length;
        first = last;
    }
    return true;
}

bool EXMLParserTemplateStack::IsAnySequenceFrom(uint32_t index) const {
    if (index >= entries_.Count()) return false;
    for (uint32_t i = index; i < entries_.Count(); ++i) {
        if (!entries_[i].IsAnySequence()) return false;
    }
    return true;
}

Chaine& EXMLParserTemplateStack::GetText(Chaine& out, uint32_t from) const {
    Chaine text;
    for (uint32_t i = from; i < entries_.Count(); ++i) entries_[i].AppendText(text);
    return out = text;
}

bool EXMLParserTemplateStack::operator==(const EXMLParserTemplateStack& other) const {
    return GetCount() == other.GetCount() && GetText() == other.GetText();
}

bool EXMLParserTemplateStack::operator<(const EXMLParserTemplateStack& other) const {
    if (GetCount() != other.GetCount()) return GetCount() < other.GetCount();
    // string_view compares bytes as unsigned values.
    return GetText().View() < other.GetText().View();
}
