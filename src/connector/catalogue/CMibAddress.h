// A postal address, as the shop's customer accounts and orders carry it.
#pragma once

#include <array>
#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "connector/catalogue/CMibTaggedType.h"
#include "connector/orders/CMibOrderFields.h"

class CMibRecordReader;
class EXMLGenElement;
struct NMAAddress;

// Five texts, each written only when it is set.
class CMibAddress {
public:
    enum class Field : uint8_t { Address, City, State, ZipCode, Country };
    static constexpr uint32_t kFieldCount = 5;
    // The mask bit of each field, in the order of Field.
    using Bits = std::array<uint16_t, kFieldCount>;

    // Five empty fields, not set.
    CMibAddress() = default;

    // Five empty fields, each set: written as empty elements.
    void Clear();
    // Five empty fields, not set.
    void Reset();

    const CMibTaggedChaine& Get(Field field) const { return fields_[Index(field)]; }

    // Sets the fields of the host's address block at `offset` (an NMAAddress) whose bits are set
    // and which the byte count covers whole.
    void Read(const CMibRecordReader& reader, uint32_t offset, const Bits& bits);

    // The set fields as children of `parent`, each named by `prefix` and the field's name
    // ("address", "city", "state", "zipcode", "country"), in that order. Returns `parent`.
    // Throws what the writer throws.
    EXMLGenElement* Write(EXMLGenElement* parent, const Chaine& prefix) const;

    // Marks the five fields set and binds each to the value of the child of `parent` named by
    // `prefix` and the field's name; the country is read from "country", or from "countrycode"
    // when `countryNames` is set (the names are then read apart, by the order). The texts are read
    // into buffers of this address, which stays in place while it is bound.
    void Bind(EXMLElement& parent, const Chaine& prefix, bool countryNames);
    // Takes the texts that the parser wrote since the last FixUp; the buffers stay bound.
    void FixUp();
    // Each field of `block`: the value when set, else empty.
    void CopyTo(NMAAddress* block) const;

private:
    static constexpr uint32_t Index(Field field) { return static_cast<uint32_t>(field); }

    std::array<CMibTaggedChaine, kFieldCount> fields_;
    // What the parser writes; a copy of the address has buffers of its own, bound to nothing.
    orderfields::ReadBuffers<kFieldCount> read_;
};
