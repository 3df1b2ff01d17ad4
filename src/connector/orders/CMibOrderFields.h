// How the order records bind their fields to the elements that the orders reader fills, and what
// they do with them after an order.
#pragma once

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

// A text field with its limit, terminator included.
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

template <class T>
constexpr TypeCode kTypeCode = std::is_same_v<T, double>       ? TypeCode::Double
                               : std::is_same_v<T, uint32_t>   ? TypeCode::UInt32
                               : std::is_same_v<T, uint16_t>   ? TypeCode::UInt16
                               : std::is_same_v<T, ETimeStamp> ? TypeCode::TimeStamp
                                                               : TypeCode::Chaine;

// Gives `field` a writable buffer of more than `limit` bytes and binds the value of `element`
// to it, as BindSiteText binds an attribute: the field stays in place until it is shrunk.
void BindValueText(EXMLElement& element, Chaine& field, uint16_t limit);

// Each text bound to the attribute, or to the value of the last child of its name (added when
// there is none), of `element`.
void Bind(EXMLElement& element, std::span<const Text> texts);

template <class T>
void Bind(EXMLElement& element, std::span<const Value<T>> values) {
    for (const Value<T>& value : values) {
        element.GetOrAddChild(value.name)
            .GetValue()
            .BindField({value.field, kTypeCode<T>, static_cast<uint16_t>(sizeof(T))});
    }
}

// Each text up to its first NUL, in a buffer of its own size.
void Shrink(std::span<const Text> texts);

// Each text empty.
void Clear(std::span<const Text> texts);

template <class T>
void Clear(std::span<const Value<T>> values) {
    for (const Value<T>& value : values) *value.field = T{};
}

// The last child of each name that Bind read a value from, so that the next binding makes
// fresh ones.
void RemoveChildren(EXMLElement& element, std::span<const Text> texts);

template <class T>
void RemoveChildren(EXMLElement& element, std::span<const Value<T>> values) {
    for (const Value<T>& value : values) {
        element.RemoveChild(value.name, static_cast<uint32_t>(EXMLElement::kLast));
    }
}

}  // namespace orderfields
