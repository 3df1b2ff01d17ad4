#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "Corvane/containers/MiniConAArray.h"

// The everyday operations, on top of an array's few primitives.
//
// Values are taken by value: one may then be an element of the table, or hold the table itself.
template <class Array>
class TableauEx : public Array {
public:
    using Element = typename Array::Element;
    using Array::Count;
    using Array::GetAt;

    bool IsEmpty() const { return Count() == 0; }

    // A default element for an index past the end.
    Element GetCopy(uint32_t index) const { return index < Count() ? GetAt(index) : Element(); }

    // Grows the table with default elements to reach the index.
    Element& GetAtGrow(uint32_t index) {
        if (index >= Count()) SetSize(std::max(index, index + 1));
        return GetAt(index);
    }

    const Element& GetLast() const { return GetAt(Count() - 1); }
    Element& GetLast() { return GetAt(Count() - 1); }
    Element& GetLastOrAdd() { return IsEmpty() ? GetAtGrow(0) : GetLast(); }

    // Destroys the element at `index` and builds `value` in its place. `value` is a copy made
    // before anything changes; an element that may throw while it is moved goes into a new slot
    // first and the old one is removed after, so that a throw leaves the table as it was.
    void SetAt(uint32_t index, Element value) {
        if constexpr (std::is_nothrow_move_constructible_v<Element>) {
            Element& element = GetAt(index);
            DestructElement(&element);
            ConstructElement(&element, std::move(value));
        } else {
            Insert(index + 1, std::move(value));
            this->RemoveRange(1, index);
        }
    }

    // Both return the count before the call.
    uint32_t Add(Element value) {
        const uint32_t at = Count();
        Insert(at, std::move(value));
        return at;
    }
    uint32_t Add(TableauEx other) {
        const uint32_t at = Count();
        this->InsertWith(other.Count(), at,
                         [&](Element* place, uint32_t i) { ConstructElement(place, other[i]); });
        return at;
    }

    // Inserts `n` copies at `at`. Past the end, further copies fill the gap.
    void Insert(uint32_t at, Element value, uint32_t n = 1) {
        if (at > Count()) n += at - Count();
        this->InsertWith(n, at, [&](Element* place, uint32_t i) {
            if (i + 1 < n) {
                ConstructElement(place, value);
            } else {
                ConstructElement(place, std::move(value));
            }
        });
    }

    // The second argument is not used.
    void SetSize(uint32_t count, int32_t /*reserved*/ = -1) {
        if (count > Count()) {
            this->InsertDefault(count - Count(), Count());
        } else {
            this->RemoveRange(Count() - count, count);
        }
    }

    // Removes those of the `n` elements from `at` that exist.
    void Remove(uint32_t at, uint32_t n = 1) {
        if (at < Count()) this->RemoveRange(std::min(n, Count() - at), at);
    }

    void RemoveAll() { this->RemoveRange(Count(), 0); }
};

// The dynamic array: one pointer, shared on copy. A table and its copies serve one thread at a
// time.
template <class T>
class PTableau : public TableauEx<MiniConAArray<T>> {
public:
    PTableau() = default;
    PTableau(std::initializer_list<T> values) {
        this->InsertWith(values.size(), 0,
                         [&](T* place, uint32_t i) { ConstructElement(place, values.begin()[i]); });
    }

    PTableau& Append(T value) {
        this->Add(std::move(value));
        return *this;
    }
};
