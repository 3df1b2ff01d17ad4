/*
 * Exercises the three fixed-point kinds through handlers attached to raw bytes. A test puts a raw
 * count into the field, or assigns a value through the handler, and then compares either the bytes
 * left behind or the amount read back. Reading goes through ECurrency, a count of ten-thousandths,
 * so the scale of the stored count and that of the amount differ for two of the kinds. The last
 * test reaches the same handlers through a variant.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Corvane/text/Chaine.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/EVariant.h"
#include "support/Texts.h"

// Currency, Decimal64 and Decimal32 fields, all read and written as amounts.
namespace {

// A field of an amount kind, at an odd address as in a packed record.
class Amount {
public:
    // bytes_ is zeroed before the body runs, and the handler is attached before a value is put in.
    // The raw count is narrowed for Decimal32, whose field is 4 bytes wide.
    Amount(TypeCode code, int64_t raw) : handler_(ETypeHandlerRegistry::CreateIndirect(code, -1)) {
        handler_->Attach(bytes_ + 1);
        if (code == TypeCode::Decimal32) {
            Set(static_cast<int32_t>(raw));
        } else {
            Set(raw);
        }
    }
    // The handler keeps the address of bytes_, so a copy or a move would leave it pointing into
    // the old object.
    Amount(const Amount&) = delete;
    Amount& operator=(const Amount&) = delete;

    template <class T>
    void Set(T raw) {
        // The size of T decides how many bytes are written, so T must have the width of the field.
        std::memcpy(bytes_ + 1, &raw, sizeof raw);
    }
    // The raw count of the field, of either width.
    int64_t Raw() const {
        if (handler_->GetTypeCode() == TypeCode::Decimal32) {
            int32_t raw = 0;
            std::memcpy(&raw, bytes_ + 1, sizeof raw);
            return raw;
        }
        int64_t raw = 0;
        std::memcpy(&raw, bytes_ + 1, sizeof raw);
        return raw;
    }

    ETypeHandler* operator->() const { return handler_.get(); }
    const ETypeHandler& operator*() const { return *handler_; }

private:
    alignas(8) unsigned char bytes_[1 + sizeof(int64_t)] = {};
    std::unique_ptr<ETypeHandler> handler_;
};

int64_t RawOf(const ETypeHandler& handler) {
    ECurrency amount;
    return handler.ToCurrency(amount).GetRaw();
}

Chaine TextOf(const ETypeHandler& handler) {
    Chaine text;
    return handler.ToChaine(text);
}

TEST(DecimalHandlers, EachKindReportsItsSizeAndTheRootOfAmounts) {
    for (const auto& [code, size] :
         {std::pair{TypeCode::Currency, 8}, {TypeCode::Decimal64, 8}, {TypeCode::Decimal32, 4}}) {
        const Amount field(code, 0);
        EXPECT_EQ(field->GetTypeCode(), code);
        EXPECT_EQ(field->GetSize(), size);
        EXPECT_EQ(field->GetRootType(), TypeCode::Currency);
        EXPECT_EQ(field->GetCategory(), TypeCategory::Number);
        EXPECT_TRUE(field->IsNull());
        EXPECT_TRUE(field->IsValid());
    }
}

// Decimal32 counts thousandths and Decimal64 ten-millionths. 12'345'678 is 1.2345678 and reads as
// 1.2345, so digits past the fourth are cut. 999 is 0.0000999 and reads as zero, which makes the
// field null with an empty text though its bytes are not zero.
TEST(DecimalHandlers, EveryKindReadsAsAnAmountWithFourDecimals) {
    const struct {
        TypeCode code;
        int64_t raw;
        int64_t amount;
        const char* text;
        int64_t integer;
    } cases[] = {
        {TypeCode::Decimal32, 1'500, 15'000, "1.5000", 1},
        {TypeCode::Decimal32, -2'750, -27'500, "-2.7500", -2},
        {TypeCode::Decimal64, 12'345'678, 12'345, "1.2345", 1},
        {TypeCode::Decimal64, -12'345'678, -12'345, "-1.2345", -1},
        {TypeCode::Decimal64, 999, 0, "", 0},
        {TypeCode::Currency, 27'500, 27'500, "2.7500", 2},
        {TypeCode::Currency, 5'000, 5'000, "0.5000", 0},
        {TypeCode::Currency, 0, 0, "", 0},
        {TypeCode::Currency, INT64_MIN, INT64_MIN, "-922337203685477.5808", -922'337'203'685'477},
    };
    for (const auto& [code, raw, amount, text, integer] : cases) {
        const Amount field(code, raw);
        EXPECT_EQ(RawOf(*field), amount) << raw;
        EXPECT_EQ(TextOf(*field), text) << raw;
        int64_t whole = 0;
        EXPECT_EQ(field->ToInt64(whole), integer) << raw;
        // Truth follows the whole part and null follows the amount: 0.5000 is false and still not
        // null.
        bool truth = true;
        EXPECT_EQ(field->ToBool(truth), integer != 0) << raw;
        EXPECT_EQ(field->IsNull(), amount == 0) << raw;
        double value = 0;
        EXPECT_DOUBLE_EQ(field->ToDouble(value), static_cast<double>(amount) / 10'000) << raw;
    }
}

TEST(DecimalHandlers, LimitsAreThoseOfEachKind) {
    const struct {
        TypeCode code;
        Limit which;
        int64_t raw;
    } cases[] = {
        {TypeCode::Decimal32, Limit::Largest, 1'999'999'999},
        {TypeCode::Decimal32, Limit::Smallest, -1'999'999'999},
        {TypeCode::Decimal64, Limit::Largest, 1'000'000'000'000'000'000},
        {TypeCode::Decimal64, Limit::Smallest, -1'000'000'000'000'000'000},
        {TypeCode::Currency, Limit::Largest, INT64_MAX},
        {TypeCode::Currency, Limit::Smallest, INT64_MIN},
        {TypeCode::Currency, Limit::Zero, 0},
        {TypeCode::Currency, static_cast<Limit>(3), 123},
    };
    for (const auto& [code, which, raw] : cases) {
        // Starts from a count that is none of the limits, so the unknown limit 3 is seen to leave
        // it alone.
        Amount field(code, 123);
        field->SetLimit(which);
        EXPECT_EQ(field.Raw(), raw) << ToNumber(code);
    }
}

// A value becomes an amount first and is then brought to the kind's scale. 1.23456 rounds to
// 1.2346, which Decimal32 stores as 1'234 thousandths and Decimal64 as 12'346'000. A count beyond
// the stored width gives 0: 300 million would need 3 * 10^11 thousandths.
TEST(DecimalHandlers, StoringCutsToTheKindsDecimalsAndGivesZeroOutOfRange) {
    const struct {
        TypeCode code;
        EVariant value;
        int64_t raw;
    } cases[] = {
        {TypeCode::Currency, EVariant(1.23456), 12'346},
        {TypeCode::Currency, EVariant(int32_t{-3}), -30'000},
        {TypeCode::Currency, EVariant(1e14), 0},
        {TypeCode::Decimal32, EVariant(1.23456), 1'234},
        {TypeCode::Decimal32, EVariant(-1.23456), -1'234},
        {TypeCode::Decimal32, EVariant(300'000'000.0), 0},
        {TypeCode::Decimal64, EVariant(1.23456), 12'346'000},
        {TypeCode::Decimal64, EVariant(int32_t{INT32_MIN}), int64_t{INT32_MIN} * 10'000'000},
        {TypeCode::Decimal64, EVariant(true), 10'000'000},
        {TypeCode::Currency, EVariant(Chaine(" -2 345.5")), -23'455'000},
    };
    for (const auto& [code, value, raw] : cases) {
        Amount field(code, 77);
        field->Assign(*value.GetHandler());
        EXPECT_EQ(field.Raw(), raw) << ToNumber(code) << " " << TextOf(*value.GetHandler()).c_str();
    }

    // The whole range of a Currency does not fit seven decimals.
    Amount wide(TypeCode::Decimal64, 77);
    // INT64_MIN ten-thousandths would need a count a thousand times larger, so the field gets 0 in
    // place of the 77.
    wide->Assign(*Amount(TypeCode::Currency, INT64_MIN));
    EXPECT_EQ(wide.Raw(), 0);
}

TEST(DecimalHandlers, ArithmeticGivesACurrency) {
    const Amount one(TypeCode::Currency, 10'000);
    const Amount three(TypeCode::Decimal32, 3'000);
    const Amount half(TypeCode::Decimal64, 5'000'000);
    const Amount zero(TypeCode::Currency, 0);
    const Amount smallest(TypeCode::Currency, INT64_MIN);
    const EVariant minusOne(int32_t{-1});
    const struct {
        std::unique_ptr<ETypeHandler> result;
        int64_t raw;
    } cases[] = {
        {one->Divide(*three), 3'333},
        {three->Divide(*one), 30'000},
        {one->Divide(*zero), 0},
        {one->Add(*three), 40'000},
        {one->Subtract(*three), -20'000},
        {half->Multiply(*three), 15'000},
        {Amount(TypeCode::Currency, 1)->Multiply(*half), 1},
        {one->Add(*EVariant(2.5).GetHandler()), 35'000},
        // The smallest amount, divided by -1 or times -1, does not fit.
        {smallest->Divide(*minusOne.GetHandler()), 0},
        {smallest->Multiply(*minusOne.GetHandler()), 0},
        {smallest->Subtract(*one), INT64_MAX - 9'999},
    };
    for (const auto& [result, raw] : cases) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Currency);
        EXPECT_EQ(RawOf(*result), raw);
    }
}

// The other operand is rounded to four decimals before the comparison, so 1.50004 equals 1.5, and
// 1.50006, read as 1.5001, is greater. A text compares by its number even though the result type
// for it is Plain.
TEST(DecimalHandlers, ResultTypesAndComparisonsReadTheOtherAsAnAmount) {
    const Amount price(TypeCode::Decimal32, 1'500);
    const struct {
        EVariant other;
        TypeCode result;
        bool equal;
        bool less;
    } cases[] = {
        {EVariant(1.5), TypeCode::Double, true, false},
        {EVariant(1.50004), TypeCode::Double, true, false},
        {EVariant(1.50006), TypeCode::Double, false, true},
        {EVariant(int32_t{1}), TypeCode::Double, false, false},
        {EVariant(true), TypeCode::Plain, false, false},
        {EVariant(Chaine("1.5")), TypeCode::Plain, true, false},
    };
    for (const auto& [other, result, equal, less] : cases) {
        const ETypeHandler& handler = *other.GetHandler();
        const Chaine text = TextOf(handler);
        EXPECT_EQ(price->GetResultType('*', handler), result) << text.c_str();
        EXPECT_EQ(price->IsEqual(handler), equal) << text.c_str();
        EXPECT_EQ(price->IsLess(handler), less) << text.c_str();
        EXPECT_EQ(price->IsGreater(handler), !equal && !less) << text.c_str();
    }
    EXPECT_EQ(price->GetResultType('+', *Amount(TypeCode::Currency, 0)), TypeCode::Currency);
    EXPECT_EQ(price->GetResultType('-', *Amount(TypeCode::Decimal64, 0)), TypeCode::Currency);
}

// A unit is 1'000 in thousandths but 10'000 in a Currency, so the step depends on the scale of the
// kind.
TEST(DecimalHandlers, StepsAreOneUnit) {
    Amount price(TypeCode::Decimal32, 1'500);
    price->Increment();
    EXPECT_EQ(price.Raw(), 2'500);
    price->Decrement();
    price->Decrement();
    EXPECT_EQ(price.Raw(), 500);

    // Sums wrap round, as the amount's own do.
    Amount smallest(TypeCode::Currency, INT64_MIN);
    smallest->Decrement();
    EXPECT_EQ(smallest.Raw(), INT64_MAX - 9'999);
}

TEST(DecimalHandlers, AVariantBoundToAnAmountOfItsOwnStartsAtZero) {
    EVariant price;
    // With a null address the variant provides the storage itself.
    ASSERT_TRUE(price.Bind(TypeCode::Currency, sizeof(ECurrency), nullptr));
    EXPECT_TRUE(price.IsNull());
    EXPECT_EQ(price.ToChaine(), "");

    // The copy is made before the assignment and still shows 19.99 afterwards, so a copy of this
    // bound variant shares its storage.
    const EVariant copy = price;
    price.AssignValue(EVariant(Chaine("19,99")));
    EXPECT_EQ(copy.ToChaine(), "19.9900");
    EXPECT_EQ(copy.ToInt64(), 19);
}

}  // namespace
