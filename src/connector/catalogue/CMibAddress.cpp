#include "connector/catalogue/CMibAddress.h"

#include <cstddef>

#include "NUVMbAPI.h"
#include "connector/catalogue/CMibFieldTable.h"
#include "connector/catalogue/CMibRecordReader.h"

namespace {

struct AddressField {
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
