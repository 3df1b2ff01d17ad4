/*
 * Sorts names and parsed elements into kinds, and writes entries back as path text.
 */
#include "xml/EXMLParserWildcard.h"

namespace {

constexpr char kWildcardName = '*';

}  // namespace

// With the name "*", kExactName becomes 0 | 1 = 1, while kAnySequence stays 255.
EXMLParserWildcard::EXMLParserWildcard(uint32_t kind, const Chaine& name)
    : EXMLData(name), kind_(name.EqualsChar(kWildcardName) ? kind | kAnyOne : kind) {}

EXMLParserWildcard::EXMLParserWildcard(const EXMLData& data) : EXMLData(data), kind_(kExactName) {
    if (data.GetName().EqualsChar(kWildcardName)) {
        kind_ = kAnyOne;
    } else if (data.GetName().IsEmpty() && data.GetValue().ToChaine().EqualsChar(kWildcardName)) {
        kind_ = kAnySequence;
    }
}

void EXMLParserWildcard::AppendText(Chaine& out) const {
    // Runs are tested first: 255 has bit 0 set too and would come out below as any one element.
    if (IsAnySequence()) {
        out.Append(kWildcardName);
        return;
    }
    out.Append('<');
    if ((kind_ & kAnyOne) != 0) {
        out.Append(kWildcardName);
    } else {
        out.Append(GetName().View());
    }
    out.Append('>');
}
