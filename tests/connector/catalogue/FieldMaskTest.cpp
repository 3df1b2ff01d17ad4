/*
 * Checks the functions that set, clear and test bits in the field masks of the four record
 * families. Each test builds a record with a chosen byteCount, calls the functions and reads the
 * mask back. The count decides whether a record is touched at all, so it is tried just below, at
 * and just above its limits.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "NUVMbAPI.h"

namespace {

// Bits 0 and 63, neither of which belongs to the full mask of a product, user or sales rep. If
// they are gone afterwards, the mask was replaced and not merely added to.
constexpr NMAUInt64 kUntouched = 0x8000000000000001ULL;

// By value: the records are packed, so their masks cannot be bound to references.
template <class Record>
NMAUInt64 Mask(const Record& record) {
    return record.fieldMask;
}

template <class Record>
Record WithCount(uint32_t count, NMAUInt64 mask = kUntouched) {
    Record record{};
    record.byteCount = count;
    record.fieldMask = mask;
    return record;
}

TEST(FieldMasks, SetToAllGivesEachFamilysFields) {
    auto product = WithCount<NMAProduct>(sizeof(NMAProduct));
    auto user = WithCount<NMAUser>(sizeof(NMAUser));
    auto salesRep = WithCount<NMASalesRep>(sizeof(NMASalesRep));
    auto grid = WithCount<NMADiscountGrid>(sizeof(NMADiscountGrid));
    NMAProductsSetFieldToAll(&product);
    NMAUsersSetFieldToAll(&user);
    NMASalesRepsSetFieldToAll(&salesRep);
    NMADiscountGridsSetFieldToAll(&grid);
    // Products own bits 1 to 42, users 1 to 34 and sales reps 1 to 4. A grid has five columns of
    // ten bits, each with bits 0 to 4 and 9 set, and bits 62 and 63 on top.
    EXPECT_EQ(Mask(product), 0x000007FFFFFFFFFEULL);
    EXPECT_EQ(Mask(user), 0x00000007FFFFFFFEULL);
    EXPECT_EQ(Mask(salesRep), 0x000000000000001EULL);
    EXPECT_EQ(Mask(grid), 0xC0021F87E1F87E1FULL);
    // No column's bits 5 to 8, nothing from 50 to 61.
    for (uint32_t column = 0; column < 5; ++column) {
        // 0x1E0 is bits 5 to 8, moved up ten places per column; the widened type is needed because
        // column 4 reaches bit 48.
        EXPECT_EQ(Mask(grid) & (NMAUInt64{0x1E0} << (10 * column)), 0U) << column;
    }
    EXPECT_EQ(Mask(grid) & 0x3FFC000000000000ULL, 0U);
}

TEST(FieldMasks, ACountThatDoesNotCoverTheMaskOrPassesTheRecordChangesNothing) {
    struct Case {
        uint32_t count;
        bool used;
    };
    // 20 is the smallest count that takes in the whole mask and 8806 is the full size of a
    // product; one less or one more is refused.
    for (const auto& [count, used] : {
             Case{0, false},
             Case{19, false},
             Case{20, true},
             Case{8806, true},
             Case{8807, false},
         }) {
        auto product = WithCount<NMAProduct>(count, 0);
        NMAProductsSetFieldToAll(&product);
        EXPECT_EQ(Mask(product), used ? 0x000007FFFFFFFFFEULL : 0U) << count;
        NMAProductsRemSetField(&product, 1);
        NMAProductsSetSetField(&product, 0);
        EXPECT_EQ(NMAProductsIsSetField(&product, 0), used ? 1U : 0U) << count;
        EXPECT_EQ(NMAProductsIsSetField(&product, 1), 0U) << count;
        // Clearing bit 1 and setting bit 0 turns the last digit from E (1110) into D (1101).
        EXPECT_EQ(Mask(product), used ? 0x000007FFFFFFFFFDULL : 0U) << count;
    }
    // A null record is no record.
    NMAProductsSetFieldToAll(nullptr);
    NMAUsersSetSetField(nullptr, 1);
    NMASalesRepsRemSetField(nullptr, 1);
    EXPECT_EQ(NMADiscountGridsIsSetField(nullptr, 0), 0U);
}

TEST(FieldMasks, FieldsAreTakenModulo256AndFrom64OnNameNoBit) {
    struct Case {
        unsigned short field;
        NMAUInt64 bit;
    };
    // 300 modulo 256 is 44, so bit 44 is meant. 64 and 255 stay as they are and have no bit:
    // setting and clearing them change nothing, and they always test as not set.
    for (const auto& [field, bit] : {
             Case{0, NMAUInt64{1}},
             Case{63, NMAUInt64{1} << 63},
             Case{64, 0},
             Case{255, 0},
             Case{256, NMAUInt64{1}},
             Case{300, NMAUInt64{1} << 44},
         }) {
        auto user = WithCount<NMAUser>(sizeof(NMAUser), 0);
        NMAUsersSetSetField(&user, field);
        EXPECT_EQ(Mask(user), bit) << field;
        EXPECT_EQ(NMAUsersIsSetField(&user, field), bit != 0 ? 1U : 0U) << field;
        user.fieldMask = ~NMAUInt64{0};
        NMAUsersRemSetField(&user, field);
        EXPECT_EQ(Mask(user), ~bit) << field;
        EXPECT_EQ(NMAUsersIsSetField(&user, field), 0U) << field;
    }
}

TEST(FieldMasks, EachFamilyChecksItsOwnSize) {
    auto salesRep = WithCount<NMASalesRep>(sizeof(NMASalesRep) + 1, 0);
    auto grid = WithCount<NMADiscountGrid>(sizeof(NMADiscountGrid) + 1, 0);
    auto user = WithCount<NMAUser>(sizeof(NMAUser) + 1, 0);
    NMASalesRepsSetSetField(&salesRep, 1);
    NMADiscountGridsSetSetField(&grid, 1);
    NMAUsersSetSetField(&user, 1);
    // The three masks are joined, so a single bit set in any of them fails the check.
    EXPECT_EQ(Mask(salesRep) | Mask(grid) | Mask(user), 0U);
    salesRep.byteCount = sizeof(NMASalesRep);
    grid.byteCount = sizeof(NMADiscountGrid);
    NMASalesRepsSetSetField(&salesRep, 1);
    NMADiscountGridsSetSetField(&grid, 63);
    EXPECT_EQ(NMASalesRepsIsSetField(&salesRep, 1), 1U);
    EXPECT_EQ(NMADiscountGridsIsSetField(&grid, 63), 1U);
}

}  // namespace
