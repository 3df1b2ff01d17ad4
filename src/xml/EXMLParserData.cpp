#include "xml/EXMLParserData.h"

void EXMLParserData::Reset(const Chaine& name, const EInetStreamPosition& position) {
    SetName(name);
    position_ = position;
    RemoveAttributes();
    GetValue() = EVariant(Chaine());
}

void EXMLParserData::Assign(const EXMLParserData& other) {
    Reset(other.GetName(), other.GetPosition());
    for (uint32_t i = 0; i < other.CountAttributes(); ++i) {
        Chaine name;
        other.GetAttributeName(name, static_cast<int32_t>(i));
        EVariant& value = GetAttribute(name);
        AssignValue(value, other.GetAttributeAt(i));
    }
    AssignValue(GetValue(), other.GetValue());
}
