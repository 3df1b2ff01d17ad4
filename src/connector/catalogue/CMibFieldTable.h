// The plain fields of a catalogue record as a table: where each lies in the host's record, its
// mask bit, the tagged member that holds it and the element that carries it in the document.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <variant>

#include "Corvane/text/Chaine.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "connector/catalogue/CMibTaggedType.h"
#include "xml/EXMLGenElement.h"

// The place of a host record's member, for a row of a field table.
#define MIB_FIELD_PLACE(record, member) offsetof(record, member), sizeof(record::member)

// How a text goes into the document.
enum class MibTextForm : uint8_t {
    AsIs,
    // An RTF text goes as its plain text.
    RtfAsText,
};

template <class Record>
struct CMibFieldRow {
    using Member = std::variant<CMibTaggedChaine Record::*, CMibTaggedBool Record::*,
                                CMibTaggedLong Record::*, CMibTaggedULong Record::*,
                                CMibTaggedByte Record::*, CMibTaggedDouble Record::*,
                                CMibTaggedLangID Record::*, CMibTaggedGridType Record::*>;

    CMibFieldRow(uint16_t bit, uint32_t offset, uint32_t width, Member member, const char* element,
                 MibTextForm form = MibTextForm::AsIs)
        : offset(offset), width(width), bit(bit), form(form), member(member), element(element) {}

    uint32_t offset;
    uint32_t width;
    uint16_t bit;
    MibTextForm form;
    Member member;
    // Made once, with the table, rather than for every record written.
    Chaine element;
};

namespace mib_fields {

// A text: up to its NUL within its width.
inline void Read(const CMibRecordReader& reader, uint32_t offset, uint32_t width,
                 CMibTaggedChaine& field) {
    Chaine text;
    if (reader.Read(offset, width, text)) field.Set(text);
}

// A BOOL of the host: 32 bits, any value but 0 being true.
inline void Read(const CMibRecordReader& reader, uint32_t offset, uint32_t /*width*/,
                 CMibTaggedBool& field) {
    uint32_t value = 0;
    if (reader.Read(offset, value)) field.Set(value != 0);
}

// A number stored as the tagged value holds it (a language or a grid type as 32 bits).
template <class T, class Default>
void Read(const CMibRecordReader& reader, uint32_t offset, uint32_t /*width*/,
          CMibTaggedType<T, Default>& field) {
    T value{};
    if (reader.Read(offset, value)) field.Set(value);
}

}  // namespace mib_fields

// Sets every field of `rows` whose mask bit is set and which the byte count covers whole; the
// others are not read.
template <class Record>
void ReadFields(const CMibRecordReader& reader, std::span<const CMibFieldRow<Record>> rows,
                Record& record) {
    for (const CMibFieldRow<Record>& row : rows) {
        if (!reader.IsSetField(row.bit)) continue;
        std::visit(
            [&](auto member) { mib_fields::Read(reader, row.offset, row.width, record.*member); },
            row.member);
    }
}

// WriteTaggedField of every row in turn: the fields that are set, each as its element.
template <class Record>
void WriteFields(EXMLGenElement* element, std::span<const CMibFieldRow<Record>> rows,
                 const Record& record) {
    for (const CMibFieldRow<Record>& row : rows) {
        std::visit(
            [&](auto member) {
                const auto& field = record.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(field)>, CMibTaggedChaine>) {
                    if (row.form == MibTextForm::RtfAsText && field.Get().IsRtf()) {
                        // The record keeps the host's text; the document gets the plain one.
                        Chaine plain = field.Get();
                        WriteTaggedField(element, row.element, CMibTaggedChaine(plain.RtfToText()));
                        return;
                    }
                }
                WriteTaggedField(element, row.element, field);
            },
            row.member);
    }
}

// The element of a record under its list, with the attributes that every record element begins
// with: "command" (signed) and the key, also when it is empty.
inline EXMLGenElement* AddRecordElement(EXMLGenElement* list, const char* name, uint32_t command,
                                        const char* keyName, const Chaine& key) {
    EXMLGenElement* record = list->AddChild(name);
    record->GetAttribute("command") = EVariant(static_cast<int32_t>(command));
    record->GetAttribute(keyName) = EVariant(key);
    return record;
}
