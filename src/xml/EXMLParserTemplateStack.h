// Where in a document the elements that a reader wants stand.
#pragma once

#include <cstdint>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "xml/EXMLParserWildcard.h"

class EXMLParserData;

// A template path: entries from the outermost element in, matched against the parser's stack of
// open elements. Copies share the entries. Paths are ordered by their number of entries, then by
// their text forms byte by byte, so that a map of paths tries the shorter ones first.
//
// A path is written in one of two forms, each after any number of leading "*" (one run of
// elements each) and surrounded by blanks or TABs:
// - tags: "<orders><order>", anchored at the root; a text "*" between tags is any run of
//   elements, "<*>" any one element. Reading ends at the first end tag, other text or error;
// - slashes: "/orders/order" is anchored at the root, "order" and "a//b" match at any depth,
//   "*" is any one element, and a last field that starts with '@' is left out.
class EXMLParserTemplateStack {
public:
    // The element stack that paths are matched against, outermost element first.
    using ElementStack = PTableau<EXMLParserData>;

    // No entries: a path that matches no element.
    EXMLParserTemplateStack() = default;
    EXMLParserTemplateStack(const Chaine& path) { Parse(path); }
    // `path` may be a message id, whose text is the path.
    EXMLParserTemplateStack(const char* path) { Parse(Chaine(path)); }
    EXMLParserTemplateStack(const EXMLParserTemplateStack&) = default;
    EXMLParserTemplateStack& operator=(const EXMLParserTemplateStack&) = default;
    virtual ~EXMLParserTemplateStack() = default;

    // Replaces the entries by those of the path text. Nothing is reported: a path in tag form
    // that cannot be read keeps the entries read before the fault.
    void Parse(const Chaine& path);

    // Whether the entries from `pathIndex` on cover the elements of `stack` from `stackIndex` on,
    // the top one included. Callers pass 0 and 0. Time grows with the path, not with the depth
    // of the stack, unless the path holds a run between two named entries.
    bool Match(const ElementStack& stack, uint32_t stackIndex, uint32_t pathIndex) const;

    // Whether there are entries from `index` on and all of them are runs of elements.
    bool IsAnySequenceFrom(uint32_t index) const;

    // The text form of the entries from `from` on, as "*<order><*>"; returns `out`.
    Chaine& GetText(Chaine& out, uint32_t from = 0) const;
    Chaine GetText() const {
        Chaine text;
        return GetText(text);
    }

    uint32_t GetCount() const { return entries_.Count(); }
    const EXMLParserWildcard& operator[](uint32_t index) const { return entries_[index]; }

    bool operator==(const EXMLParserTemplateStack& other) const;
    bool operator<(const EXMLParserTemplateStack& other) const;

private:
    // Parse's reading of the text into entries.
    void ParseEntries(const Chaine& path);
    void ParseTags(const Chaine& path);
    void ParseSlashes(const Chaine& path);
    // Two runs in a row match what one matches.
    void AddAnySequence();

    // Whether the entries [first, last) match the elements from `at`, one for one.
    bool MatchSegment(const ElementStack& stack, uint32_t at, uint32_t first, uint32_t last) const;

    PTableau<EXMLParserWildcard> entries_;
    // No run of elements comes before this index: the first run, or the number of entries when
    // there is none (0 while the entries are being read).
    uint32_t firstRun_ = 0;
};
