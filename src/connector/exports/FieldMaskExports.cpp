// The field masks of the catalogue records: which fields the host filled in.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "NUVMbAPI.h"

namespace {

// Where the mask lies in every record: a count that does not cover it leaves it alone.
constexpr uint32_t kMaskOffset = 12;
constexpr uint32_t kMaskEnd = kMaskOffset + sizeof(NMAUInt64);
static_assert(offsetof(NMAProduct, fieldMask) == kMaskOffset &&
              offsetof(NMAUser, fieldMask) == kMaskOffset &&
              offsetof(NMASalesRep, fieldMask) == kMaskOffset &&
              offsetof(NMADiscountGrid, fieldMask) == kMaskOffset);
// The field number is taken modulo 256; from 64 on it names no bit.
constexpr uint32_t kFieldNumberBits = 0xFF;
constexpr uint32_t kMaskBits = 64;

constexpr NMAUInt64 kProductFields = 0x000007FFFFFFFFFEULL;
constexpr NMAUInt64 kUserFields = 0x00000007FFFFFFFEULL;
constexpr NMAUInt64 kSalesRepFields = 0x000000000000001EULL;

// A discount grid: five columns of ten bits, each with five values and a lower step, then the
// type and the name.
constexpr uint32_t kDiscountColumns = 5;
constexpr uint32_t kDiscountColumnBits = 10;
constexpr NMAUInt64 kDiscountColumnFields = 0x21F;

constexpr NMAUInt64 DiscountGridFields() {
    NMAUInt64 fields = NMAUInt64{1} << NMA_DISCOUNTGRID_TYPE | NMAUInt64{1}
                                                                   << NMA_DISCOUNTGRID_NAME;
    for (uint32_t column = 0; column < kDiscountColumns; ++column) {
        fields |= kDiscountColumnFields << (kDiscountColumnBits * column);
    }
    return fields;
}
constexpr NMAUInt64 kDiscountGridFields = DiscountGridFields();
static_assert(kDiscountGridFields == 0xC0021F87E1F87E1FULL);

// The mask of a record that is there and whose count covers the mask but not more than the
// record. The records are packed, so the mask is copied rather than read in place.
class Mask {
public:
    template <class Record>
    explicit Mask(const Record* record)
        : valid_(record != nullptr && record->byteCount >= kMaskEnd &&
                 record->byteCount <= sizeof(Record)) {
        if (valid_) {
            std::memcpy(&value_, reinterpret_cast<const unsigned char*>(record) + kMaskOffset,
                        sizeof(value_));
        }
    }

    bool IsValid() const { return valid_; }
    NMAUInt64 Get() const { return value_; }

    template <class Record>
    void Store(Record* record, NMAUInt64 value) const {
        if (!valid_) return;
        std::memcpy(reinterpret_cast<unsigned char*>(record) + kMaskOffset, &value, sizeof(value));
    }

private:
    bool valid_;
    NMAUInt64 value_ = 0;
};

NMAUInt64 BitOf(unsigned short field) {
    const uint32_t shift = field & kFieldNumberBits;
    return shift < kMaskBits ? NMAUInt64{1} << shift : 0;
}

template <class Record>
void SetToAll(Record* record, NMAUInt64 fields) {
    Mask(record).Store(record, fields);
}

template <class Record>
void SetField(Record* record, unsigned short field) {
    const Mask mask(record);
    mask.Store(record, mask.Get() | BitOf(field));
}

template <class Record>
void RemoveField(Record* record, unsigned short field) {
    const Mask mask(record);
    mask.Store(record, mask.Get() & ~BitOf(field));
}

template <class Record>
unsigned int IsSet(const Record* record, unsigned short field) {
    const Mask mask(record);
    return mask.IsValid() && (mask.Get() & BitOf(field)) != 0 ? 1 : 0;
}

}  // namespace

void NMA_CALL NMAProductsSetFieldToAll(NMAProduct* product) {
    SetToAll(product, kProductFields);
}

void NMA_CALL NMAProductsSetSetField(NMAProduct* product, unsigned short field) {
    SetField(product, field);
}

void NMA_CALL NMAProductsRemSetField(NMAProduct* product, unsigned short field) {
    RemoveField(product, field);
}

unsigned int NMA_CALL NMAProductsIsSetField(const NMAProduct* product, unsigned short field) {
    return IsSet(product, field);
}

void NMA_CALL NMAUsersSetFieldToAll(NMAUser* user) {
    SetToAll(user, kUserFields);
}

void NMA_CALL NMAUsersSetSetField(NMAUser* user, unsigned short field) {
    SetField(user, field);
}

void NMA_CALL NMAUsersRemSetField(NMAUser* user, unsigned short field) {
    RemoveField(user, field);
}

unsigned int NMA_CALL NMAUsersIsSetField(const NMAUser* user, unsigned short field) {
    return IsSet(user, field);
}

void NMA_CALL NMASalesRepsSetFieldToAll(NMASalesRep* salesRep) {
    SetToAll(salesRep, kSalesRepFields);
}

void NMA_CALL NMASalesRepsSetSetField(NMASalesRep* salesRep, unsigned short field) {
    SetField(salesRep, field);
}

void NMA_CALL NMASalesRepsRemSetField(NMASalesRep* salesRep, unsigned short field) {
    RemoveField(salesRep, field);
}

unsigned int NMA_CALL NMASalesRepsIsSetField(const NMASalesRep* salesRep, unsigned short field) {
    return IsSet(salesRep, field);
}

void NMA_CALL NMADiscountGridsSetFieldToAll(NMADiscountGrid* grid) {
    SetToAll(grid, kDiscountGridFields);
}

void NMA_CALL NMADiscountGridsSetSetField(NMADiscountGrid* grid, unsigned short field) {
    SetField(grid, field);
}

void NMA_CALL NMADiscountGridsRemSetField(NMADiscountGrid* grid, unsigned short field) {
    RemoveField(grid, field);
}

unsigned int NMA_CALL NMADiscountGridsIsSetField(const NMADiscountGrid* grid,
                                                 unsigned short field) {
    return IsSet(grid, field);
}
