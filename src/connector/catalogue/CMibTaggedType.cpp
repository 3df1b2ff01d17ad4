#include "connector/catalogue/CMibTaggedType.h"

#include "Corvane/values/EVariant.h"
#include "connector/pictures/CMibLocalImageRef.h"
#include "xml/EXMLGenElement.h"

namespace {

// The child `name` takes the value as text; nothing for a value that is not set.
template <class Tagged, class Convert>
void WriteIfSet(EXMLGenElement* element, const Chaine& name, const Tagged& value, Convert convert) {
    if (!value.IsSet()) return;
    element->GetChild(name)->GetValue().AssignValue(EVariant(convert(value.Get())));
}

}  // namespace

const CMibLocalImageRef& CMibImageRefDefault::Get() {
    static const CMibLocalImageRef empty;
    return empty;
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedChaine& value) {
    WriteIfSet(element, name, value, [](const Chaine& text) { return text; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedLong& value) {
    WriteIfSet(element, name, value, [](int32_t number) { return number; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedULong& value) {
    WriteIfSet(element, name, value, [](uint32_t number) { return number; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedDouble& value) {
    WriteIfSet(element, name, value, [](double number) { return number; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedBool& value) {
    WriteIfSet(element, name, value, [](bool flag) { return flag; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedByte& value) {
    WriteIfSet(element, name, value, [](uint8_t number) { return static_cast<int32_t>(number); });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name,
                      const CMibTaggedGridType& value) {
    WriteIfSet(element, name, value, [](int32_t number) { return number; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedLangID& value) {
    WriteIfSet(element, name, value, [](int32_t number) { return number; });
}

void WriteTaggedField(EXMLGenElement* element, const Chaine& name,
                      const CMibTaggedImageRef& value) {
    if (!value.IsSet()) return;
    const uint64_t size = value.Get().GetSize();
    if (size == 0 || size == CMibLocalFile::kSizeUnknown) return;
    WriteIfSet(element, name, value,
               [](const CMibLocalImageRef& picture) { return picture.GetName(); });
}
