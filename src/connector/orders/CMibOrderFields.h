// How the order records bind their fields to the elements that the orders reader fills, and what
// they do with them after an order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/ETimeStamp.h"
#include "Corvane/values/EVariant.h"
#include "xml/EXMLElement.h"

namespace orderfields {

// Where a text field's value comes from.
enum class Source : uint8_t { Attribute, Child };

// A text field with its limit, terminator included. The parser writes it into a read buffer of
// its own (ReadBuffers), from which Take copies it.
struct Text {
    const char* name;
    Source source;
    Chaine* field;
    uint16_t limit;
};

// A field of a fixed type, read from the value of a child: a number, a time stamp or a text that
// takes the element's value as it stands.
template <class T>
struct Value {
    const char* name;
    T* field;
};

// The descriptor of a value field, by its type.
template <class T>
sFieldDesc Describe(T& field) {
    sFieldDesc desc;
    if constexpr (std::is_same_v<T, double>) {
        return desc.SetDouble(field);
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        return desc.SetULong(field);
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return desc.SetUShort(field);
    } else if constexpr (std::is_same_v<T, ETimeStamp>) {
        return desc.SetTimeStamp(field);
    } else {
        static_assert(std::is_same_v<T, Chaine>);
        return desc.SetChaine(field);
    }
}

// The read buffers of `N` text fields: they belong to one binding, so that a copy of a record
// starts with empty buffers of its own, which nothing is bound to, and an assignment keeps the
// buffers that it has.
template <size_t N>
class ReadBuffers {
public:
    ReadBuffers() = default;
    ReadBuffers(const ReadBuffers& /*other*/) {}
    ReadBuffers& operator=(const ReadBuffers& /*other*/) { return *this; }
    ~ReadBuffers() = default;

    std::span<Chaine, N> Get() { return buffers_; }
    Chaine& operator[](size_t index) { return buffers_[index]; }

private:
    std::array<Chaine, N> buffers_;
};

// Gives `field` a writable buffer of more than `limit` bytes and binds the value of `element`
// to it, as BindSiteText binds an attribute: the field stays in place until it is shrunk.
void BindValueText(EXMLElement& element, Chaine& field, uint16_t limit);

// Each text's read buffer, `buffers[i]` for `texts[i]`, bound to the attribute, or to the value of
// the last child of its name (added when there is none), of `element`.
void Bind(EXMLElement& element, std::span<const Text> texts, std::span<Chaine> buffers);

template <class T>
void Bind(EXMLElement& element, std::span<const Value<T>> values) {
    for (const Value<T>& value : values) {
        element.GetOrAddChild(value.name).GetValue().BindField(Describe(*value.field));
    }
}

// The text that the parser wrote in a read buffer: up to its first NUL, in a buffer of its own.
Chaine TextOf(const Chaine& buffer);

// Each text takes what the parser wrote in its read buffer, up to its first NUL, in a buffer of
// its own size; the read buffers stay bound.
void Take(std::span<const Text> texts, std::span<const Chaine> buffers);

// Each text empty.
void Clear(std::span<const Text> texts);

template <class T>
void Clear(std::span<const Value<T>> values) {
    for (const Value<T>& value : values) *value.field = T{};
}

}  // namespace orderfields
