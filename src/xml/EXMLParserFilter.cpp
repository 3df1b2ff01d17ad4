/*
 * Tests events against the masks that SetEvents stores per path; the first matching path decides,
 * even against later ones.
 */
#include "xml/EXMLParserFilter.h"

#include "xml/EXMLParser.h"

bool EXMLParserFilter::Accept(uint32_t event, const ElementStack& stack) {
    if (event == EXMLParser::kEndOfDocument) return false;
    const uint32_t bit = EventBit(event);
    // An event of 32 or more has no bit, so it fires here.
    if ((defaultMask_ & bit) == 0) return true;

    for (const auto& [path, mask] : paths_) {
        if (path.Match(stack, 0, 0)) return (mask & bit) != 0;
    }
    return false;
}

void EXMLParserFilter::SetEvents(const EXMLParserTemplateStack& path, uint32_t mask) {
    if (mask == 0) {
        const int index = paths_.IndexOf(path);
        if (index != kNotFound) paths_.Remove(index);
        return;
    }
    const uint32_t count = paths_.Count();
    const int index = paths_.Find(path, FindMode::FindOrInsert);
    // The count grows only on insertion, which tells a new path from one found.
    if (paths_.Count() != count) paths_.GetAt(index).value = mask;
}
