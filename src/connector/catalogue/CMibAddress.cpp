/*
 * Moves the five texts of a postal address between the host's fixed-width block, the tagged fields
 * held here and XML, with one table giving the offset, width and element name of each. Towards the
 * document the order is Read, then Write. Back from an answer it is Bind, the parser's run, FixUp,
 * then CopyTo.
 */
#include "connector/catalogue/CMibAddress.h"

#include <cstddef>

#include "NUVMbAPI.h"
#include "connector/catalogue/CMibFieldTable.h"
#include "connector/catalogue/CMibRecordReader.h"
#include "connector/orders/CMibOrderFields.h"
#include "connector/service/CMibSiteItems.h"
#include "xml/EXMLElement.h"

namespace {

struct AddressField {
    // Counted from the start of the NMAAddress; Read adds the position of the block within its
    // record.
    uint32_t offset;
    uint32_t width;
    const char* element;
};

// In the order of CMibAddress::Field, which is the order of the document.
constexpr std::array<AddressField, CMibAddress::kFieldCount> kFields{{
    {offsetof(NMAAddress, address), sizeof(NMAAddress::address), "address"},
    {offsetof(NMAAddress, city), sizeof(NMAAddress::city), "city"},
    {offsetof(NMAAddress, state), sizeof(NMAAddress::state), "state"},
    {offsetof(NMAAddress, zipCode), sizeof(NMAAddress::zipCode), "zipcode"},
    {offsetof(NMAAddress, country), sizeof(NMAAddress::country), "country"},
}};

// The country as a code, which the answer gives in place of the name on request.
constexpr const char* kCountryCode = "countrycode";
constexpr uint16_t kCountryCodeLimit = 3;
constexpr uint32_t kCountry = static_cast<uint32_t>(CMibAddress::Field::Country);

}  // namespace

void CMibAddress::Clear() {
    for (CMibTaggedChaine& field : fields_) field.Set(Chaine());
}

void CMibAddress::Reset() {
    fields_.fill(CMibTaggedChaine());
}

void CMibAddress::Read(const CMibRecordReader& reader, uint32_t offset, const Bits& bits) {
    for (uint32_t i = 0; i < kFieldCount; ++i) {
        Chaine text;
        // A field that fails either test keeps what it held before, so a reused address needs a
        // Reset first.
        if (reader.IsSetField(bits[i]) &&
            reader.Read(offset + kFields[i].offset, kFields[i].width, text)) {
            fields_[i].Set(text);
        }
    }
}

EXMLGenElement* CMibAddress::Write(EXMLGenElement* parent, const Chaine& prefix) const {
    for (uint32_t i = 0; i < kFieldCount; ++i) {
        WriteTaggedField(parent, prefix + kFields[i].element, fields_[i]);
    }
    return parent;
}

void CMibAddress::Bind(EXMLElement& parent, const Chaine& prefix, bool countryNames) {
    for (uint32_t i = 0; i < kFieldCount; ++i) {
        fields_[i].Set(Chaine());
        // With the prefix "bill" and countryNames set, index 4 binds "billcountrycode" with limit
        // 3; otherwise it binds "billcountry" with the host's width.
        const bool code = i == kCountry && countryNames;
        EXMLElement& child =
            parent.GetOrAddChild(prefix + (code ? kCountryCode : kFields[i].element));
        // The answer's limits are the widths of the host's fields.
        const auto limit = static_cast<uint16_t>(code ? kCountryCodeLimit : kFields[i].width);
        // The parser's target is read_, not fields_, so the fields stay empty until FixUp copies
        // the texts over.
        orderfields::BindValueText(child, read_[i], limit);
    }
}

void CMibAddress::FixUp() {
    for (uint32_t i = 0; i < kFieldCount; ++i) fields_[i].Set(orderfields::TextOf(read_[i]));
}

// The table's offsets are applied to the raw bytes, so `block` must be a complete NMAAddress.
void CMibAddress::CopyTo(NMAAddress* block) const {
    char* bytes = reinterpret_cast<char*>(block);
    for (uint32_t i = 0; i < kFieldCount; ++i) {
        fields_[i].Get().CopyToBuffer(bytes + kFields[i].offset, kFields[i].width, '\0');
    }
}
