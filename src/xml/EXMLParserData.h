// An element or a text as the XML parser found it.
#pragma once

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetStreamPosition.h"
#include "xml/EXMLData.h"

// The element data of a tag or a text, with the position where it was found.
class EXMLParserData : public EXMLData {
public:
    // Position (0, 0).
    explicit EXMLParserData(const Chaine& name = Chaine()) : EXMLData(name) {}

    const EInetStreamPosition& GetPosition() const { return position_; }

    // The name and position given, no attributes, and `text` as value (TakeText).
    void Reset(const Chaine& name, const EInetStreamPosition& position, const Chaine& text = {});
    // Gives `value` the text: in place, sharing the text's buffer, when it is a Chaine already;
    // else it is replaced by a Chaine.
    static void TakeText(EVariant& value, const Chaine& text);
    // The same reset, then other's name, attributes (as texts holding other's values), value and
    // position.
    void Assign(const EXMLParserData& other);
    using EXMLData::Assign;

private:
    EInetStreamPosition position_{0, 0};
};
