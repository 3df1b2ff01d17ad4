// Tagged values: a value and whether the host set it. A field that is not set is never written.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "connector/pictures/CMibLocalImageRef.h"

class EXMLGenElement;

// The value that a tagged value gives while it is not set.
template <class T>
struct CMibZeroDefault {
    static const T& Get() {
        static const T value{};
        return value;
    }
};

struct CMibLangIDDefault {
    static const int32_t& Get() {
        static const int32_t value = -1;
        return value;
    }
};

// The empty picture reference, whose delete-after flag is set. Built on first use.
struct CMibImageRefDefault {
    static const CMibLocalImageRef& Get();
};

template <class T, class Default = CMibZeroDefault<T>>
class CMibTaggedType {
public:
    // Not set; the value is not read before it is set.
    CMibTaggedType() = default;
    // Set.
    explicit CMibTaggedType(const T& value) : value_(value), set_(true) {}

    void Set(const T& value) {
        value_ = value;
        set_ = true;
    }
    // The value when set, else the default.
    const T& Get() const { return set_ ? value_ : GetDefault(); }
    bool IsSet() const { return set_; }
    static const T& GetDefault() { return Default::Get(); }

private:
    T value_{};
    bool set_ = false;
};

// The kinds of value that the records hold. Distinct types, so that each writes in its own form.
using CMibTaggedChaine = CMibTaggedType<Chaine>;
using CMibTaggedLong = CMibTaggedType<int32_t>;
using CMibTaggedULong = CMibTaggedType<uint32_t>;
using CMibTaggedDouble = CMibTaggedType<double>;
using CMibTaggedBool = CMibTaggedType<bool>;
using CMibTaggedByte = CMibTaggedType<uint8_t>;
struct CMibGridTypeDefault : CMibZeroDefault<int32_t> {};
using CMibTaggedGridType = CMibTaggedType<int32_t, CMibGridTypeDefault>;
using CMibTaggedLangID = CMibTaggedType<int32_t, CMibLangIDDefault>;
using CMibTaggedImageRef = CMibTaggedType<CMibLocalImageRef, CMibImageRefDefault>;

// When the value is set, the child `name` of `element` (the open one of that name, else a new
// one) takes it as text: the text itself, decimals with '-' when negative, a double with '.' and
// at most six decimals, "1" or "0", a picture's file name. A picture is written only when its
// file has a known size above 0. Throws what the writer throws.
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedChaine& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedLong& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedULong& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedDouble& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedBool& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedByte& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedGridType& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedLangID& value);
void WriteTaggedField(EXMLGenElement* element, const Chaine& name, const CMibTaggedImageRef& value);
