#include "connector/orders/CMibOrderFields.h"

#include "connector/service/CMibSiteItems.h"

namespace orderfields {

void BindValueText(EXMLElement& element, Chaine& field, uint16_t limit) {
    // Two bytes more than the limit, the last one a NUL, so that the text always ends inside its
    // buffer whatever the handler writes.
    const uint32_t size = uint32_t{limit} + 2;
    field.Resize(size);
    char* buffer = field.MakeWritable();
    buffer[size - 1] = '\0';
    element.BindValue(buffer, static_cast<int16_t>(limit), EXMLData::Terminated::Yes);
}

void Bind(EXMLElement& element, std::span<const Text> texts) {
    for (const Text& text : texts) {
        if (text.source == Source::Attribute) {
            BindSiteText(element, text.name, *text.field, text.limit);
        } else {
            BindValueText(element.GetOrAddChild(text.name), *text.field, text.limit);
        }
    }
}

void Shrink(std::span<const Text> texts) {
    for (const Text& text : texts) FixUpSiteText(*text.field);
}

void Clear(std::span<const Text> texts) {
    for (const Text& text : texts) *text.field = Chaine();
}

void RemoveChildren(EXMLElement& element, std::span<const Text> texts) {
    for (const Text& text : texts) {
        if (text.source == Source::Child) {
            element.RemoveChild(text.name, static_cast<uint32_t>(EXMLElement::kLast));
        }
    }
}

}  // namespace orderfields
