#include "xml/EXMLData.h"

#include "Corvane/time/ETimeStamp.h"

EXMLData::EXMLData(const Chaine& name) : name_(name), value_(Chaine()) {}

EXMLData::~EXMLData() = default;

EVariant& EXMLData::GetAttribute(const Chaine& name) {
    const int index = attributes_.IndexOf(name);
    if (index != kNotFound) return attributes_.GetAt(index).value;
    attributes_.Add({name, EVariant(Chaine())});
    return attributes_.GetLast().value;
}

void EXMLData::GetAttributeName(Chaine& out, int32_t index) const {
    out = attributes_.GetKeyAt(index);
}

EXMLData& EXMLData::SetAttribute(const Chaine& name, const sFieldDesc& field) {
    GetAttribute(name).BindField(field);
    return *this;
}

EXMLData& EXMLData::SetAttributeText(const Chaine& name, char* text, int16_t size,
                                     Terminated terminated) {
    sFieldDesc field{text, TypeCode::Character, 1};
    if (size > 0) {
        field.typeCode = terminated == Terminated::Yes ? TypeCode::ZString : TypeCode::Str;
        field.size = static_cast<uint16_t>(size);
    }
    return SetAttribute(name, field);
}

void EXMLData::ClearValues() {
    const auto clear = [](EVariant& value) {
        if (ETypeHandler* handler = value.GetHandler()) handler->SetLimit(Limit::Zero);
    };
    clear(value_);
    for (uint32_t i = 0; i < attributes_.Count(); ++i) clear(attributes_.GetAt(i).value);
}

void EXMLData::AssignValue(EVariant& target, const EVariant& source) {
    if (target.GetTypeCode() != TypeCode::TimeStamp) {
        target.AssignValue(source);
        return;
    }
    // A text that no form fits leaves the null time stamp.
    ETimeStamp instant;
    instant.ParseFreeForm(source.ToChaine());
    target.AssignValue(EVariant(instant));
}

void EXMLData::Assign(const EXMLData& other, AddMissing addMissing) {
    // Clearing first would lose what is to be copied.
    if (&other == this) return;

    ClearValues();
    AssignValue(value_, other.value_);
    for (const auto& [name, value] : other.attributes_) {
        if (addMissing == AddMissing::No && !attributes_.Contains(name)) continue;
        AssignValue(GetAttribute(name), value);
    }
}
