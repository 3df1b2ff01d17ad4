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

namespace {

// A text field of `size` bytes, or a single character when there is no size.
sFieldDesc TextField(char* text, int16_t size, EXMLData::Terminated terminated) {
    if (size <= 0) return {text, TypeCode::Character, 1};
    return {text, static_cast<uint16_t>(size), terminated};
}

}  // namespace

EXMLData& EXMLData::SetAttributeText(const Chaine& name, char* text, int16_t size,
                                     Terminated terminated) {
    return SetAttribute(name, TextField(text, size, terminated));
}

EVariant& EXMLData::BindValue(char* text, int16_t size, Terminated terminated) {
    value_.BindField(TextField(text, size, terminated));
    return value_;
}

void EXMLData::ClearValue(EVariant& value) {
    if (ETypeHandler* handler = value.GetHandler()) handler->SetLimit(Limit::Zero);
}

void EXMLData::ClearValues() {
    ClearValue(value_);
    for (uint32_t i = 0; i < attributes_.Count(); ++i) ClearValue(attributes_.GetAt(i).value);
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

    // The value is written whole by its assignment; only the attributes need clearing first.
    for (uint32_t i = 0; i < attributes_.Count(); ++i) ClearValue(attributes_.GetAt(i).value);
    AssignValue(value_, other.value_);
    for (const auto& [name, value] : other.attributes_) {
        const int index = attributes_.IndexOf(name);
        if (index != kNotFound) {
            AssignValue(attributes_.GetAt(index).value, value);
        } else if (addMissing == AddMissing::Yes) {
            AssignValue(GetAttribute(name), value);
        }
    }
}
