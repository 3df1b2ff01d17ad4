#include "connector/orders/CMibOrderFields.h"

#include <cstring>
#include <string_view>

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

void Bind(EXMLElement& element, std::span<const Text> texts, std::span<Chaine> buffers) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& text = texts[i];
        if (text.source == Source::Attribute) {
            BindSiteText(element, text.name, buffers[i], text.limit);
        } else {
            BindValueText(element.GetOrAddChild(text.name), buffers[i], text.limit);
        }
    }
}

Chaine TextOf(const Chaine& buffer) {
    return Chaine(std::string_view(buffer.c_str(), strnlen(buffer.c_str(), buffer.GetLength())));
}

void Take(std::span<const Text> texts, std::span<const Chaine> buffers) {
    for (size_t i = 0; i < texts.size(); ++i) *texts[i].field = TextOf(buffers[i]);
}

void Clear(std::span<const Text> texts) {
    for (const Text& text : texts) *text.field = Chaine();
}

}  // namespace orderfields
