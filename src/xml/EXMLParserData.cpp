/*
 * Refills one element record again and again as the parser reads, reusing the storage of a value
 * that already holds a text.
 */
#include "xml/EXMLParserData.h"

void EXMLParserData::Reset(const Chaine& name, const EInetStreamPosition& position,
                           const Chaine& text) {
    SetName(name);
    position_ = position;
    RemoveAttributes();
    // The parser resets its data at every tag and text: the value's handler serves them all.
    TakeText(GetValue(), text);
}

void EXMLParserData::TakeText(EVariant& value, const Chaine& text) {
    // A value of the Chaine type whose handler holds no data is replaced, like one of another
    // type.
    void* held = value.GetTypeCode() == TypeCode::Chaine ? value.GetHandler()->GetData() : nullptr;
    if (held != nullptr) {
        *static_cast<Chaine*>(held) = text;
    } else {
        value = EVariant(text);
    }
}

void EXMLParserData::Assign(const EXMLParserData& other) {
    // The reset empties the attributes and the value before other's are read, so other must be a
    // different object.
    Reset(other.GetName(), other.GetPosition());
    for (uint32_t i = 0; i < other.CountAttributes(); ++i) {
        Chaine name;
        other.GetAttributeName(name, static_cast<int32_t>(i));
        EVariant& value = GetAttribute(name);
        AssignValue(value, other.GetAttributeAt(i));
    }
    AssignValue(GetValue(), other.GetValue());
}
