// An element of an XML document: its name, its attributes and its value, all typed values that
// may be bound to the fields of a caller's record.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"
#include "Corvane/values/EVariant.h"

// A value: copies share the name and the attribute table until one of them changes it, and each
// has its own copy of the value (a bound value stays bound to the same field in every copy).
class EXMLData {
public:
    // Whether Assign appends the attributes that this data lacks.
    enum class AddMissing : bool { No, Yes };
    // How SetAttributeText and BindValue bind a text field.
    using Terminated = sFieldDesc::Terminated;

    // No attributes; the value is an empty text.
    explicit EXMLData(const Chaine& name = Chaine());
    EXMLData(const EXMLData& other) = default;
    EXMLData(EXMLData&& other) noexcept = default;
    EXMLData& operator=(const EXMLData& other) = default;
    EXMLData& operator=(EXMLData&& other) noexcept = default;
    virtual ~EXMLData();

    const Chaine& GetName() const { return name_; }
    void SetName(const Chaine& name) { name_ = name; }
    EVariant& GetValue() { return value_; }
    const EVariant& GetValue() const { return value_; }

    // The attribute's value, appended with an empty text when the name (letter case counts) is
    // new. The reference is valid until the attributes change.
    EVariant& GetAttribute(const Chaine& name);
    // Null when there is no such attribute; changes nothing.
    const EVariant* FindAttribute(const Chaine& name) const { return attributes_.Lookup(name); }
    uint32_t CountAttributes() const { return attributes_.Count(); }
    // The name of the index-th attribute in insertion order; the index must exist.
    void GetAttributeName(Chaine& out, int32_t index) const;
    // The value of the index-th attribute in insertion order; the index must exist.
    const EVariant& GetAttributeAt(uint32_t index) const { return attributes_[index].value; }

    // From now on the attribute reads and writes the caller's field, in the field's type. The
    // field must outlive this data and its copies.
    EXMLData& SetAttribute(const Chaine& name, const sFieldDesc& field);
    // Binds the attribute to a text field of `size` bytes: a NUL-terminated or a fixed-length
    // one; with no size (0 or below) a single character. Values read from a document are written
    // into `text`.
    EXMLData& SetAttributeText(const Chaine& name, char* text, int16_t size, Terminated terminated);
    // Binds the value to a text field in the same way; returns the value.
    EVariant& BindValue(char* text, int16_t size, Terminated terminated);

    // The value and every attribute value become their type's zero or empty value; names and
    // bindings stay.
    void ClearValues();

    // The target keeps its type (and its binding) and takes the source's value converted to it; a
    // time stamp reads the source's text in any of the forms that ETimeStamp::ParseFreeForm
    // knows. Conversions may raise what EVariant raises.
    static void AssignValue(EVariant& target, const EVariant& source);

    // Clears the values, then takes other's value and the values of other's attributes, in
    // other's order; an attribute that this data lacks is appended only with AddMissing::Yes.
    // This data's other attributes keep their cleared value.
    void Assign(const EXMLData& other, AddMissing addMissing);

protected:
    // Leaves no attribute at all.
    void RemoveAttributes() { attributes_.RemoveAll(); }

private:
    // The value becomes its type's zero or empty value.
    static void ClearValue(EVariant& value);

    Chaine name_;
    FNamedArray<EVariant> attributes_;
    EVariant value_;
};
