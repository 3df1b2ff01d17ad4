// One entry of a template path.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "xml/EXMLData.h"

// An element's name, any one element or any run of elements. Of its data only the name takes
// part in matching; the attributes and the value are kept as the path's text gave them.
class EXMLParserWildcard : public EXMLData {
public:
    // The kinds are compared as bits: any kind with bit 0 matches any one element.
    static constexpr uint32_t kExactName = 0;
    static constexpr uint32_t kAnyOne = 1;
    static constexpr uint32_t kAnySequence = 255;

    // The name "*" always stands for any one element.
    explicit EXMLParserWildcard(uint32_t kind = kExactName, const Chaine& name = Chaine::Empty);
    // From an element of a path in tag form: "*" as its name is any one element, and an unnamed
    // element whose value is "*" any run of elements.
    explicit EXMLParserWildcard(const EXMLData& data);

    uint32_t GetKind() const { return kind_; }
    bool IsAnySequence() const { return kind_ == kAnySequence; }
    // Whether this entry stands for `element` in a stack of open elements: any element for the
    // two wildcards, else one of the same name, byte for byte.
    bool Matches(const EXMLData& element) const {
        return (kind_ & kAnyOne) != 0 || GetName() == element.GetName();
    }

    // Appends "*" for any run, else the name in angle brackets ("<*>" for any one element).
    void AppendText(Chaine& out) const;

private:
    uint32_t kind_;
};
