/*
 * Checks EVariant in its three states: empty, holding a value of its own, and bound to memory that
 * belongs to the caller. AssignValue converts the source to the target's present kind and writes
 * it in place, whereas the assignment operator and Rebind replace the kind or the field itself.
 * Copies of a value variant are independent, while copies of a bound one keep viewing the same
 * memory. Bound fields must outlive their variants, which store only the address. The closing
 * tests count and refuse allocations, to fix when a handler may be created.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/EVariant.h"
#include "Corvane/values/ValuesPrinting.h"
#include "support/Faults.h"
#include "support/Texts.h"

namespace {

TEST(EmptyVariant, HasNoKindAndEmptiesWhatItIsCopiedOver) {
    const EVariant empty;
    EXPECT_EQ(empty.GetTypeCode(), TypeCode::Undefined);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.GetHandler(), nullptr);
    EXPECT_EQ(empty.ToInt64(), 0);
    EXPECT_FALSE(empty.ToBool());
    EXPECT_EQ(empty.ToChaine(), "");

    EVariant copy(empty);
    EXPECT_EQ(copy.GetTypeCode(), TypeCode::Undefined);
    // Unlike AssignValue, the operator gives an empty variant the kind of its source.
    copy = EVariant{int32_t{4}};
    EXPECT_EQ(copy.ToInt64(), 4);

    EVariant value{int32_t{4}};
    value = empty;
    EXPECT_EQ(value.GetTypeCode(), TypeCode::Undefined);

    // Writing into an empty variant, or from one, changes nothing.
    EVariant target;
    // AssignValue needs a kind to convert to; an empty target has none and stays empty.
    target.AssignValue(EVariant{int32_t{1}});
    EXPECT_EQ(target.GetTypeCode(), TypeCode::Undefined);
    int32_t field = 9;
    EVariant bound;
    ASSERT_TRUE(bound.Bind(TypeCode::Long, sizeof(field), &field));
    // The field goes from 9 to 0, matching the zero that an empty variant converts to.
    bound.AssignValue(empty);
    EXPECT_EQ(field, 0);
}

TEST(ValueVariants, HoldTheirKind) {
    const ETimeStamp stamp(638'000'000'000'000'000);
    struct Case {
        EVariant variant;
        TypeCode code;
        int64_t integer;
        const char* text;
    };
    // The integers show the conversions: 2.5 loses its fraction and gives 2, and the text 42 is
    // parsed. 4'000'000'000 is above the largest int32_t, so it would turn negative if it passed
    // through a signed 32-bit value.
    const Case cases[] = {
        {EVariant{int32_t{-12}}, TypeCode::Long, -12, "-12"},
        {EVariant{uint32_t{4'000'000'000}}, TypeCode::UInt32, 4'000'000'000, "4000000000"},
        {EVariant{2.5}, TypeCode::Double, 2, "2.5"},
        {EVariant{true}, TypeCode::Bool, 1, "1"},
        {EVariant{Chaine("42")}, TypeCode::Chaine, 42, "42"},
    };
    for (const auto& [variant, code, integer, text] : cases) {
        EXPECT_EQ(variant.GetTypeCode(), code) << text;
        EXPECT_EQ(variant.ToInt64(), integer) << text;
        EXPECT_EQ(variant.ToChaine(), text);
    }

    const EVariant time(stamp);
    EXPECT_EQ(time.GetTypeCode(), TypeCode::TimeStamp);
    EXPECT_EQ(static_cast<ETimeStamp*>(time.GetHandler()->GetData())->GetTicks(), stamp.GetTicks());
}

TEST(ValueVariants, ShareTheTextButCopyTheValue) {
    const Chaine text = "partag\xE9";
    EVariant first(text);
    // Equal addresses mean that the characters are shared with the source, not copied.
    EXPECT_EQ(static_cast<Chaine*>(first.GetHandler()->GetData())->c_str(), text.c_str());

    EVariant second(first);
    // The variant keeps its text kind, so the 3 arrives as "3". Only the second holder's value is
    // replaced; the first still refers to the old characters.
    second.AssignValue(EVariant{int32_t{3}});
    EXPECT_EQ(first.ToChaine(), text);
    EXPECT_EQ(second.ToChaine(), "3");

    // Assigning a variant to itself keeps its handler.
    const ETypeHandler* handler = first.GetHandler();
    auto& self = first;
    first = self;
    // The handler's address must not change. Destroying the old handler before cloning the source
    // would read freed memory when both are the same variant.
    EXPECT_EQ(first.GetHandler(), handler);
}

struct Record {
    int32_t quantity = 0;
    char name[20] = {};
};

TEST(BoundVariants, ReadAndWriteTheCallersField) {
    Record record;
    std::strcpy(record.name, "Rene");
    EVariant name;
    // The description gives the address, the kind and the capacity; the terminator counts towards
    // the 20 bytes.
    ASSERT_TRUE(name.BindField({record.name, TypeCode::ZString, sizeof(record.name)}));
    EXPECT_EQ(name.GetTypeCode(), TypeCode::ZString);
    EXPECT_EQ(name.ToChaine(), "Rene");

    name.AssignValue(EVariant{Chaine("Ren\xE9")});
    EXPECT_STREQ(record.name, "Ren\xE9");

    // Text into a number: converted, and the variant keeps its kind.
    EVariant quantity;
    ASSERT_TRUE(quantity.BindField({&record.quantity, TypeCode::Long, sizeof(record.quantity)}));
    quantity.AssignValue(EVariant{Chaine("12")});
    EXPECT_EQ(record.quantity, 12);
    EXPECT_EQ(quantity.GetTypeCode(), TypeCode::Long);
}

TEST(BoundVariants, TheRecordKindsDescribeTheirFieldsByName) {
    struct {
        double price = 0;
        uint16_t internal = 0;
        uint32_t id = 0;
        ETimeStamp date;
        Chaine code;
    } record;
    const struct {
        // Each setter takes the field by reference and derives the address, the code and the size
        // from it, which the loop checks one by one.
        sFieldDesc desc;
        const void* field;
        TypeCode code;
        size_t size;
        const char* text;
    } cases[] = {
        {sFieldDesc().SetDouble(record.price), &record.price, TypeCode::Double, 8, "2.5"},
        {sFieldDesc().SetUShort(record.internal), &record.internal, TypeCode::UInt16, 2, "7"},
        {sFieldDesc().SetULong(record.id), &record.id, TypeCode::UInt32, 4, "4000000000"},
        {sFieldDesc().SetTimeStamp(record.date), &record.date, TypeCode::TimeStamp, 8,
         "01/07/2007 12:30:00"},
        {sFieldDesc().SetChaine(record.code), &record.code, TypeCode::Chaine, sizeof(Chaine),
         "C12"},
    };
    for (const auto& [desc, field, code, size, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(desc.data, field);
        EXPECT_EQ(desc.typeCode, code);
        EXPECT_EQ(desc.size, size);

        EVariant bound;
        ASSERT_TRUE(bound.BindField(desc));
        // The value goes in as text whatever the field's kind, so each case covers a conversion
        // into the field and another back out of it.
        bound.AssignValue(EVariant{Chaine(text)});
        EXPECT_EQ(bound.GetTypeCode(), code);
        EXPECT_EQ(bound.ToChaine(), text) << "read back from the field";
    }
    // Read directly from the record, to show that the writes reached the fields and not a buffer
    // inside the variant.
    EXPECT_EQ(record.price, 2.5);
    EXPECT_EQ(record.internal, 7);
    EXPECT_EQ(record.id, 4'000'000'000u);
    EXPECT_FALSE(record.date.IsNull());
    EXPECT_EQ(record.code, "C12");
}

TEST(BoundVariants, CopiesViewTheSameFieldUntilRebound) {
    Record record;
    EVariant first;
    ASSERT_TRUE(first.BindField({&record.quantity, TypeCode::Long, sizeof(record.quantity)}));
    // Copying duplicates the view, not the field, so a write through the copy is seen through the
    // original.
    EVariant copy(first);
    copy.AssignValue(EVariant{int32_t{7}});
    EXPECT_EQ(record.quantity, 7);
    EXPECT_EQ(first.ToInt64(), 7);

    int32_t other = 0;
    // Rebinding moves this variant alone: 8 goes to the new field, while the copy still reads 7
    // from the record.
    first.Rebind(TypeCode::Long, sizeof(other), &other);
    first.AssignValue(EVariant{int32_t{8}});
    EXPECT_EQ(other, 8);
    EXPECT_EQ(record.quantity, 7);
    EXPECT_EQ(copy.ToInt64(), 7);
}

TEST(BoundVariants, WithoutAFieldShareABufferOfTheirOwn) {
    EVariant amount;
    // With a null address the variant makes a zeroed buffer, and the size of 0 does not matter for
    // a kind of fixed size.
    ASSERT_TRUE(amount.Bind(TypeCode::Currency, 0, nullptr));
    EXPECT_TRUE(amount.IsNull());
    EXPECT_EQ(static_cast<ECurrency*>(amount.GetHandler()->GetData())->GetRaw(), 0);

    // The copy is on the heap so that it can be destroyed before the last check; the shared buffer
    // has to outlast it.
    auto copy = std::make_unique<EVariant>(amount);
    copy->AssignValue(EVariant{int32_t{5}});
    EXPECT_EQ(amount.ToInt64(), 5);
    copy.reset();
    EXPECT_EQ(amount.ToInt64(), 5);

    EVariant text;
    ASSERT_TRUE(text.Bind(TypeCode::ZString, 8, nullptr));
    EXPECT_EQ(text.ToChaine(), "");
}

TEST(BoundVariants, ACodeWithoutFactoryBindsAPlainHandler) {
    int32_t field = 3;
    EVariant variant;
    // Binding an unknown code still succeeds, so the return value does not reveal it; the Plain
    // code does. Such a variant reads as 0 and writes nothing, which leaves the field at 3.
    EXPECT_TRUE(variant.Bind(static_cast<TypeCode>(200), sizeof(field), &field));
    EXPECT_EQ(variant.GetTypeCode(), TypeCode::Plain);
    EXPECT_EQ(variant.ToInt64(), 0);
    variant.AssignValue(EVariant{int32_t{1}});
    EXPECT_EQ(field, 3);
}

TEST(BoundVariants, AssigningOrClearingCreatesNoHandler) {
    int32_t field = 0;
    EVariant bound;
    ASSERT_TRUE(bound.Bind(TypeCode::Long, sizeof(field), &field));
    // Made outside the counted calls, because a value variant needs a handler of its own.
    const EVariant value{int32_t{21}};
    EXPECT_EQ(support::CountAllocations([&] { bound.AssignValue(value); }), 0U);
    EXPECT_EQ(field, 21);
    // Binding makes the view, and copies nothing of the field.
    EXPECT_EQ(support::CountAllocations([&] { bound.Rebind(TypeCode::Long, 4, &field); }), 1U);
    // Clearing drops the view without writing to the field, which keeps its 21.
    EXPECT_EQ(support::CountAllocations([&] { bound.Clear(); }), 0U);
    EXPECT_EQ(field, 21);
}

TEST(BoundVariants, ABindThatCannotAllocateThrowsAndLeavesTheVariantEmpty) {
    int32_t field = 0;
    EVariant bound;
    // The second callback expects an empty variant after a refusal, not one half bound. The check
    // that follows needs a final run in which the allocation is granted.
    support::RefuseEachAllocation([&] { bound.Rebind(TypeCode::Long, 4, &field); },
                                  [&] { EXPECT_EQ(bound.GetTypeCode(), TypeCode::Undefined); });
    EXPECT_EQ(bound.GetTypeCode(), TypeCode::Long);
}

}  // namespace
