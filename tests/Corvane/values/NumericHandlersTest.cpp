/*
 * Runs the integer, floating and boolean kinds through reading, storing, limits, comparison,
 * arithmetic and steps. The operand under test is usually a view on bytes inside a small helper
 * object, so a test can set the bytes, act through the handler and look at the bytes again. The
 * other operand may be of a different kind: the left one converts it to its own root type, and the
 * left one's family settles how the result is computed. Many expected values therefore depend on
 * which operand comes first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/sTime.h"
#include "Corvane/values/ECurrency.h"
#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/EVariant.h"
#include "support/Texts.h"

// The number kinds seen as a caller sees them: views on fields made by the registry, and the
// holders that the variants and the arithmetic make.
namespace {

// A record field of any number kind, at an odd address as in a packed record.
class Field {
public:
    // The bytes start at zero, so a Field made without a value reads as null. Attaching once is
    // enough; later Set calls change what the view reads.
    explicit Field(TypeCode code) : handler_(ETypeHandlerRegistry::CreateIndirect(code, -1)) {
        handler_->Attach(bytes_ + 1);
    }
    // The view points into the object.
    Field(const Field&) = delete;
    // Tables can still hold Fields by value, since a Field written in a row is built in place and
    // not copied.
    Field& operator=(const Field&) = delete;

    template <class T>
    Field(TypeCode code, T value) : Field(code) {
        Set(value);
    }

    template <class T>
    void Set(T value) {
        // The caller picks T to match the width of the kind, such as int32_t for Long; nothing
        // here compares the two sizes. At most 8 bytes fit.
        std::memcpy(bytes_ + 1, &value, sizeof value);
    }
    // Copies the bytes out, since a T cannot be read in place at an odd address. It shows what is
    // stored, which the conversions of the handler may hide.
    template <class T>
    T Get() const {
        T value;
        std::memcpy(&value, bytes_ + 1, sizeof value);
        return value;
    }

    ETypeHandler* operator->() const { return handler_.get(); }
    const ETypeHandler& operator*() const { return *handler_; }

    int64_t Int64() const {
        int64_t value = 0;
        return handler_->ToInt64(value);
    }
    uint64_t UInt64() const {
        uint64_t value = 0;
        return handler_->ToUInt64(value);
    }
    double Double() const {
        double value = 0;
        return handler_->ToDouble(value);
    }
    Chaine Text() const {
        Chaine text;
        return handler_->ToChaine(text);
    }

private:
    alignas(8) unsigned char bytes_[1 + sizeof(int64_t)] = {};
    std::unique_ptr<ETypeHandler> handler_;
};

int64_t Int64Of(const ETypeHandler& handler) {
    int64_t value = 0;
    return handler.ToInt64(value);
}

uint64_t UInt64Of(const ETypeHandler& handler) {
    uint64_t value = 0;
    return handler.ToUInt64(value);
}

double DoubleOf(const ETypeHandler& handler) {
    double value = 0;
    return handler.ToDouble(value);
}

// OldBool has the category and root of Bool but takes 4 bytes, so size and root have to be asked
// for separately. Fresh zero bytes are null for the thirteen kinds listed.
TEST(NumericHandlers, EachMemberReportsItsKind) {
    const struct {
        TypeCode code;
        TypeCode root;
        TypeCategory category;
        uint16_t size;
    } cases[] = {
        {TypeCode::Int8, TypeCode::Int64, TypeCategory::Number, 1},
        {TypeCode::Int16, TypeCode::Int64, TypeCategory::Number, 2},
        {TypeCode::Long, TypeCode::Int64, TypeCategory::Number, 4},
        {TypeCode::Int, TypeCode::Int64, TypeCategory::Number, 4},
        {TypeCode::Int64, TypeCode::Int64, TypeCategory::Number, 8},
        {TypeCode::UInt8, TypeCode::UInt64, TypeCategory::Number, 1},
        {TypeCode::UInt16, TypeCode::UInt64, TypeCategory::Number, 2},
        {TypeCode::UInt32, TypeCode::UInt64, TypeCategory::Number, 4},
        {TypeCode::UInt64, TypeCode::UInt64, TypeCategory::Number, 8},
        {TypeCode::Float, TypeCode::Double, TypeCategory::Number, 4},
        {TypeCode::Double, TypeCode::Double, TypeCategory::Number, 8},
        {TypeCode::Bool, TypeCode::Bool, TypeCategory::Boolean, 1},
        {TypeCode::OldBool, TypeCode::Bool, TypeCategory::Boolean, 4},
    };
    for (const auto& [code, root, category, size] : cases) {
        const Field field(code);
        EXPECT_EQ(field->GetTypeCode(), code) << ToNumber(code);
        EXPECT_EQ(field->GetRootType(), root) << ToNumber(code);
        EXPECT_EQ(field->GetCategory(), category) << ToNumber(code);
        EXPECT_EQ(field->GetSize(), size) << ToNumber(code);
        EXPECT_TRUE(field->IsNull()) << ToNumber(code);
    }
}

// The number column is a double, which cannot hold 2^63 - 1 or 2^64 - 1; they round to 0x1p63 and
// 0x1p64, so the text column is what checks the last digit. The floating kinds have no text and
// rely on the double.
TEST(NumericHandlers, LimitsAreThoseOfEachMember) {
    constexpr double kFloatMax = 3.4028234663852886e38;
    constexpr double kDoubleMax = std::numeric_limits<double>::max();
    const struct {
        TypeCode code;
        Limit which;
        const char* text;  // Of the integers and booleans.
        double value;
    } cases[] = {
        {TypeCode::Int8, Limit::Smallest, "-128", -128},
        {TypeCode::Int8, Limit::Largest, "127", 127},
        {TypeCode::UInt8, Limit::Largest, "255", 255},
        {TypeCode::UInt8, Limit::Smallest, "0", 0},
        {TypeCode::Int16, Limit::Smallest, "-32768", -32768},
        {TypeCode::UInt16, Limit::Largest, "65535", 65535},
        {TypeCode::Long, Limit::Smallest, "-2147483648", -2147483648.0},
        {TypeCode::Int, Limit::Largest, "2147483647", 2147483647},
        {TypeCode::UInt32, Limit::Largest, "4294967295", 4294967295.0},
        {TypeCode::Int64, Limit::Smallest, "-9223372036854775808", -0x1p63},
        {TypeCode::Int64, Limit::Largest, "9223372036854775807", 0x1p63},
        {TypeCode::UInt64, Limit::Largest, "18446744073709551615", 0x1p64},
        {TypeCode::Float, Limit::Largest, nullptr, kFloatMax},
        {TypeCode::Float, Limit::Smallest, nullptr, -kFloatMax},
        {TypeCode::Double, Limit::Largest, nullptr, kDoubleMax},
        {TypeCode::Double, Limit::Smallest, nullptr, -kDoubleMax},
        {TypeCode::Bool, Limit::Largest, "1", 1},
        {TypeCode::Bool, Limit::Smallest, "0", 0},
        {TypeCode::OldBool, Limit::Largest, "1", 1},
    };
    for (const auto& [code, which, text, value] : cases) {
        Field field(code);
        // Fills the 8 bytes with ones first. A smallest limit of 0 must then really be written,
        // and a read wider than the field would pick up the ones next to it.
        field.Set(int64_t{-1});
        field->SetLimit(which);
        if (text) {
            EXPECT_EQ(field.Text(), text) << ToNumber(code);
        }
        EXPECT_EQ(field.Double(), value) << ToNumber(code);

        field->SetLimit(Limit::Zero);
        EXPECT_TRUE(field->IsNull()) << ToNumber(code);
        field->SetLimit(which);
        // 7 matches none of the limits above and has to leave the field at the value set just
        // before.
        field->SetLimit(static_cast<Limit>(7));
        EXPECT_EQ(field.Double(), value) << ToNumber(code);
    }
}

// An integer keeps its low bits: 300 is 0x12C, whose low byte 0x2C is 44. A double loses its
// fraction first, so 2.9 becomes 2, and 0.5 becomes 0 and is stored as false. The boolean kinds
// store 5 and -5 as 1.
TEST(NumericHandlers, StoringKeepsTheLowBitsOrTheNearestFloat) {
    const struct {
        TypeCode code;
        EVariant value;
        const char* stored;
    } cases[] = {
        {TypeCode::Int8, EVariant(int32_t{300}), "44"},
        {TypeCode::UInt16, EVariant(int32_t{-1}), "65535"},
        {TypeCode::UInt8, EVariant(int32_t{-1}), "255"},
        {TypeCode::Long, EVariant(2.9), "2"},
        {TypeCode::Long, EVariant(-2.9), "-2"},
        {TypeCode::Int16, EVariant(true), "1"},
        {TypeCode::UInt32, EVariant(uint32_t{4'000'000'000}), "4000000000"},
        {TypeCode::Int64, EVariant(uint32_t{4'000'000'000}), "4000000000"},
        {TypeCode::Double, EVariant(int32_t{-7}), "-7"},
        {TypeCode::Bool, EVariant(int32_t{5}), "1"},
        {TypeCode::OldBool, EVariant(int32_t{-5}), "1"},
        {TypeCode::OldBool, EVariant(0.5), "0"},
    };
    for (const auto& [code, value, stored] : cases) {
        Field field(code);
        field->Assign(*value.GetHandler());
        EXPECT_EQ(field.Text(), stored) << ToNumber(code);
        EXPECT_EQ(field->GetTypeCode(), code);
    }

    Field single(TypeCode::Float);
    single->Assign(*EVariant(0.1).GetHandler());
    EXPECT_EQ(single.Get<float>(), 0.1f);
    // The float has already lost digits, so the double read back is that of 0.1f and not 0.1.
    EXPECT_EQ(single.Double(), static_cast<double>(0.1f));
    // Beyond the largest float, the nearest is infinity.
    single->Assign(*EVariant(1e300).GetHandler());
    EXPECT_EQ(single.Get<float>(), std::numeric_limits<float>::infinity());
    EXPECT_FALSE(single->IsValid());

    Field old(TypeCode::OldBool);
    old->Assign(*EVariant(int32_t{-5}).GetHandler());
    // Looks at the bytes, because a stored -5 would also have the text 1.
    EXPECT_EQ(old.Get<int32_t>(), 1);
}

// Six decimals are a maximum: 0.1234567 rounds to 0.123457, and trailing zeros go, so 2.0 is 2.
// The limit also hides the float error of 0.1f, which is about 0.10000000149.
TEST(NumericHandlers, TextsAreDecimalAndFloatingOnesHaveSixDecimalsAtMost) {
    const struct {
        Field field;
        const char* text;
    } cases[] = {
        {Field(TypeCode::Long, int32_t{-12}), "-12"},
        {Field(TypeCode::Long, int32_t{0}), "0"},
        {Field(TypeCode::UInt32, uint32_t{4294967295}), "4294967295"},
        {Field(TypeCode::Int64, int64_t{5'000'000'000}), "5000000000"},
        {Field(TypeCode::UInt64, uint64_t{1} << 63), "9223372036854775808"},
        {Field(TypeCode::Double, 1.5), "1.5"},
        {Field(TypeCode::Double, 2.0), "2"},
        {Field(TypeCode::Double, -0.125), "-0.125"},
        {Field(TypeCode::Double, 0.1234567), "0.123457"},
        {Field(TypeCode::Float, 0.1f), "0.1"},
        {Field(TypeCode::Bool, uint8_t{1}), "1"},
        {Field(TypeCode::Bool, uint8_t{0}), "0"},
        {Field(TypeCode::OldBool, int32_t{-3}), "1"},
    };
    for (const auto& [field, text] : cases) {
        EXPECT_EQ(field.Text(), text);
    }
    EXPECT_EQ(Field(TypeCode::Int64, int64_t{5'000'000'000}).Double(), 5e9);
}

// Null is a comparison with zero and not with zero bytes, since -0.0 has its sign bit set and is
// null. NaN is unequal to zero, so it is neither null nor valid.
TEST(NumericHandlers, NullAndValidValues) {
    const struct {
        Field field;
        bool null;
        bool valid;
    } cases[] = {
        {Field(TypeCode::Double, 0.0), true, true},
        {Field(TypeCode::Double, -0.0), true, true},
        {Field(TypeCode::Double, std::numeric_limits<double>::quiet_NaN()), false, false},
        {Field(TypeCode::Float, std::numeric_limits<float>::infinity()), false, false},
        {Field(TypeCode::Int16, int16_t{0}), true, true},
        {Field(TypeCode::UInt64, uint64_t{1} << 63), false, true},
        {Field(TypeCode::Bool, uint8_t{0}), true, true},
        {Field(TypeCode::OldBool, int32_t{7}), false, true},
        // A bool field that holds 2 is not valid, yet true.
        {Field(TypeCode::Bool, uint8_t{2}), false, false},
    };
    for (const auto& [field, null, valid] : cases) {
        EXPECT_EQ(field->IsNull(), null) << field.Text().c_str();
        EXPECT_EQ(field->IsValid(), valid) << field.Text().c_str();
    }

    // The same byte gives three answers: the number is the stored 2, while text and truth treat it
    // as true.
    const Field two(TypeCode::Bool, uint8_t{2});
    EXPECT_EQ(two.Int64(), 2);
    EXPECT_EQ(two.Text(), "1");
    bool truth = false;
    EXPECT_TRUE(two->ToBool(truth));
}

// The signed reading stops at the limits of int64_t and turns NaN into 0. The unsigned one takes
// positive values up to 2^64 - 1 but sends negative ones through the signed range: -2.9 becomes
// -2, whose bits are 2^64 - 2, and -1e30 becomes INT64_MIN, whose bits are 2^63.
TEST(NumericHandlers, DoublesOutOfAnIntegersRangeStopAtItsLimits) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int64_t signedValue;
        uint64_t unsignedValue;
    } cases[] = {
        {2.9, 2, 2},
        {-2.9, -2, UINT64_MAX - 1},
        {1e19, INT64_MAX, 10'000'000'000'000'000'000u},
        {0x1p63, INT64_MAX, uint64_t{1} << 63},
        {1e30, INT64_MAX, UINT64_MAX},
        {-1e30, INT64_MIN, uint64_t{1} << 63},
        {kNaN, 0, 0},
    };
    for (const auto& [value, signedValue, unsignedValue] : cases) {
        const Field field(TypeCode::Double, value);
        EXPECT_EQ(field.Int64(), signedValue) << value;
        EXPECT_EQ(field.UInt64(), unsignedValue) << value;

        Field wide(TypeCode::UInt64);
        wide->Assign(*field);
        EXPECT_EQ(wide.Get<uint64_t>(), unsignedValue) << value;
    }
}

// The value sits one above 2^63, where neighbouring doubles are 2048 apart, so both conversions to
// double give 0x1p63. A detour through a signed integer would give a negative number.
TEST(NumericHandlers, UnsignedValuesFromTwoToThe63ConvertAsUnsigned) {
    const Field big(TypeCode::UInt64, (uint64_t{1} << 63) + 1);
    EXPECT_EQ(big.Double(), 0x1p63);
    // Starts at one raw unit, so the zero given for an amount out of range has to be written.
    ECurrency amount = ECurrency::FromRaw(1);
    EXPECT_EQ(big->ToCurrency(amount), ECurrency());
    EXPECT_EQ(big.Int64(), INT64_MIN + 1);
    EXPECT_EQ(big.UInt64(), (uint64_t{1} << 63) + 1);

    Field floating(TypeCode::Double);
    floating->Assign(*big);
    EXPECT_EQ(floating.Get<double>(), 0x1p63);

    // Compared as unsigned numbers, the signed -1 is the largest.
    EXPECT_TRUE(big->IsLess(*EVariant(int32_t{-1}).GetHandler()));
    EXPECT_TRUE(big->IsGreater(*EVariant(int32_t{1}).GetHandler()));
}

// The number is multiplied by 10'000 and has to fit a signed 64-bit count. 922'337'203'685'477
// gives 9'223'372'036'854'770'000, just below 2^63; the next integer would pass it and yields 0.
TEST(NumericHandlers, AmountsAreTenThousandthsWithinTheirRange) {
    const struct {
        Field field;
        int64_t raw;
    } cases[] = {
        {Field(TypeCode::Long, int32_t{-5}), -50'000},
        {Field(TypeCode::Int64, int64_t{922'337'203'685'477}), 9'223'372'036'854'770'000},
        {Field(TypeCode::Int64, int64_t{922'337'203'685'478}), 0},
        {Field(TypeCode::Int64, int64_t{INT64_MIN}), 0},
        {Field(TypeCode::UInt64, uint64_t{922'337'203'685'478}), 0},
        {Field(TypeCode::Double, 1.23456), 12'346},
        {Field(TypeCode::Double, 2.5), 25'000},
        {Field(TypeCode::Double, 1e14), 0},
        {Field(TypeCode::Bool, uint8_t{1}), 10'000},
    };
    for (const auto& [field, raw] : cases) {
        ECurrency amount;
        EXPECT_EQ(field->ToCurrency(amount).GetRaw(), raw) << field.Text().c_str();
    }
}

// Seconds are cut to their low 32 bits, read as unsigned, and then taken modulo a day. 2^32 + 61
// leaves 61, and -1 leaves 4294967295, which is 49710 days and 23295 seconds, or 06:28:15.
TEST(NumericHandlers, SecondsGiveATimeOfDay) {
    const struct {
        Field field;
        sTime time;
    } cases[] = {
        {Field(TypeCode::Long, int32_t{90'061}), sTime(1, 1, 1)},
        {Field(TypeCode::Int64, (int64_t{1} << 32) + 61), sTime(0, 1, 1)},
        // Read as the unsigned 4294967295 seconds.
        {Field(TypeCode::Int8, int8_t{-1}), sTime(6, 28, 15)},
        {Field(TypeCode::Double, 3'661.9), sTime(1, 1, 1)},
        {Field(TypeCode::Bool, uint8_t{1}), sTime(0, 0, 1)},
    };
    for (const auto& [field, time] : cases) {
        // Filled with nines, so a part that the conversion forgets shows up, the hundredths
        // included.
        sTime out(9, 9, 9, 9);
        EXPECT_EQ(field->ToTime(out), time) << field.Text().c_str();
    }
}

// The left operand reads the right one as its own root, so a comparison need not agree with its
// mirror image: 0.5 is greater than the integer 0, yet an integer 0 equals 0.5, because it reads
// it as 0.
TEST(NumericHandlers, ComparisonsReadTheOtherAsThisFamilysRoot) {
    const Field minusOne(TypeCode::Long, int32_t{-1});
    const Field half(TypeCode::Double, 0.5);
    const Field yes(TypeCode::Bool, uint8_t{1});
    const EVariant zero(int32_t{0});
    const EVariant one(int32_t{1});

    EXPECT_TRUE(minusOne->IsLess(*zero.GetHandler()));
    EXPECT_FALSE(minusOne->IsGreater(*zero.GetHandler()));
    EXPECT_TRUE(minusOne->IsEqual(*EVariant(-1.9).GetHandler()));
    // Against the unsigned member, -1 reads as 2^64 - 1.
    EXPECT_TRUE(Field(TypeCode::UInt32, uint32_t{7})->IsLess(*minusOne));
    // The double reads the integer; the integer reads the double cut to 0.
    EXPECT_TRUE(half->IsGreater(*zero.GetHandler()));
    EXPECT_TRUE(Field(TypeCode::Int8, int8_t{0})->IsEqual(*half));
    // False comes before true, and 0.5 is false.
    EXPECT_TRUE(yes->IsGreater(*half));
    EXPECT_TRUE(yes->IsEqual(*EVariant(2.0).GetHandler()));
    EXPECT_FALSE(yes->IsLess(*one.GetHandler()));
    EXPECT_TRUE(Field(TypeCode::OldBool, int32_t{0})->IsLess(*one.GetHandler()));
}

// The result has the root of the left operand, and the right one is converted to it first, so 3 *
// 2.9 in unsigned integers is 3 * 2. Signed quotients are cut toward zero, -7 / 2 being -3.
// Division by zero gives 0, and INT64_MIN / -1, which is undefined for plain C++ integers, gives
// INT64_MIN again.
TEST(NumericHandlers, IntegerArithmeticWrapsAndNeverFaults) {
    // The operator after its operands, so that nothing pads the rows.
    const struct {
        Field a;
        Field b;
        char op;
        TypeCode code;
        // Signed results are written as their 64-bit pattern, so that one column serves both
        // roots.
        uint64_t bits;
    } cases[] = {
        {Field(TypeCode::Long, int32_t{7}), Field(TypeCode::Int8, int8_t{5}), '+', TypeCode::Int64,
         12},
        {Field(TypeCode::Int16, int16_t{-7}), Field(TypeCode::Long, int32_t{2}), '/',
         TypeCode::Int64, static_cast<uint64_t>(-3)},
        {Field(TypeCode::Long, int32_t{7}), Field(TypeCode::Long, int32_t{9}), '-', TypeCode::Int64,
         static_cast<uint64_t>(-2)},
        {Field(TypeCode::Int64, int64_t{INT64_MAX}), Field(TypeCode::Int8, int8_t{1}), '+',
         TypeCode::Int64, uint64_t{1} << 63},
        {Field(TypeCode::Int64, int64_t{INT64_MIN}), Field(TypeCode::Int8, int8_t{-1}), '*',
         TypeCode::Int64, uint64_t{1} << 63},
        {Field(TypeCode::Int64, int64_t{INT64_MIN}), Field(TypeCode::Int8, int8_t{-1}), '/',
         TypeCode::Int64, uint64_t{1} << 63},
        {Field(TypeCode::Int64, int64_t{INT64_MIN}), Field(TypeCode::Int8, int8_t{1}), '/',
         TypeCode::Int64, uint64_t{1} << 63},
        {Field(TypeCode::Long, int32_t{7}), Field(TypeCode::Long, int32_t{0}), '/', TypeCode::Int64,
         0},
        {Field(TypeCode::UInt64, UINT64_MAX), Field(TypeCode::UInt8, uint8_t{1}), '+',
         TypeCode::UInt64, 0},
        {Field(TypeCode::UInt64, UINT64_MAX), Field(TypeCode::UInt8, uint8_t{2}), '/',
         TypeCode::UInt64, UINT64_MAX / 2},
        {Field(TypeCode::UInt8, uint8_t{7}), Field(TypeCode::UInt8, uint8_t{0}), '/',
         TypeCode::UInt64, 0},
        {Field(TypeCode::UInt16, uint16_t{3}), Field(TypeCode::Double, 2.9), '*', TypeCode::UInt64,
         6},
    };
    for (const auto& [a, b, op, code, bits] : cases) {
        const std::unique_ptr<ETypeHandler> result = op == '+'   ? a->Add(*b)
                                                     : op == '-' ? a->Subtract(*b)
                                                     : op == '*' ? a->Multiply(*b)
                                                                 : a->Divide(*b);
        EXPECT_EQ(result->GetTypeCode(), code) << a.Text().c_str() << op << b.Text().c_str();
        EXPECT_EQ(UInt64Of(*result), bits) << a.Text().c_str() << op << b.Text().c_str();
        // GetResultType announces Double when the roots differ, although the operation itself
        // returned a value of the left operand's root.
        EXPECT_EQ(a->GetResultType(op, *b),
                  a->GetRootType() == b->GetRootType() ? code : TypeCode::Double);
    }
}

// The operands and results are exact in binary, so they can be compared without a tolerance.
TEST(NumericHandlers, FloatingArithmeticGivesADouble) {
    const Field quarter(TypeCode::Float, 0.25f);
    const Field two(TypeCode::Long, int32_t{2});
    const struct {
        std::unique_ptr<ETypeHandler> result;
        double value;
    } cases[] = {
        {quarter->Add(*two), 2.25},
        {quarter->Subtract(*two), -1.75},
        {quarter->Multiply(*two), 0.5},
        {quarter->Divide(*two), 0.125},
        {Field(TypeCode::Double, 1.0)->Divide(*Field(TypeCode::Double, 4.0)), 0.25},
    };
    for (const auto& [result, value] : cases) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Double);
        EXPECT_EQ(DoubleOf(*result), value);
    }
}

// Subtraction, multiplication and division return a Plain handler and not an empty pointer. In the
// first sum the number 5 counts as true, so the result is 1.
TEST(NumericHandlers, BooleansOnlyAdd) {
    const Field no(TypeCode::Bool, uint8_t{0});
    const Field five(TypeCode::Long, int32_t{5});

    const std::unique_ptr<ETypeHandler> sum = no->Add(*five);
    EXPECT_EQ(sum->GetTypeCode(), TypeCode::Bool);
    EXPECT_EQ(Int64Of(*sum), 1);
    EXPECT_EQ(Int64Of(*Field(TypeCode::OldBool, int32_t{1})->Add(*no)), 0);
    for (const auto& result : {no->Subtract(*five), no->Multiply(*five), no->Divide(*five)}) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Plain);
    }
    EXPECT_EQ(no->GetResultType('+', *five), TypeCode::Bool);
    EXPECT_EQ(no->GetResultType('-', *five), TypeCode::Plain);
    EXPECT_EQ(no->GetResultType('+', *no), TypeCode::Plain);
}

// The root of the other is what counts: Int8 shares the Int64 root with Long, whereas UInt32 does
// not and makes the result a Double.
TEST(NumericHandlers, ResultTypesDependOnTheOtherOperandOnly) {
    const Field number(TypeCode::Long, int32_t{1});
    const Field floating(TypeCode::Float, 1.0f);
    const struct {
        TypeCode other;
        TypeCode ofLong;
        TypeCode ofFloat;
    } cases[] = {
        {TypeCode::Long, TypeCode::Int64, TypeCode::Double},
        {TypeCode::Int8, TypeCode::Int64, TypeCode::Double},
        {TypeCode::UInt32, TypeCode::Double, TypeCode::Double},
        {TypeCode::Double, TypeCode::Double, TypeCode::Double},
        {TypeCode::Currency, TypeCode::Double, TypeCode::Double},
        {TypeCode::Date, TypeCode::Plain, TypeCode::Plain},
        {TypeCode::Bool, TypeCode::Plain, TypeCode::Plain},
    };
    for (const auto& [code, ofLong, ofFloat] : cases) {
        // Its bytes are zero, but no division takes place; GetResultType is asked about types
        // alone.
        const Field other(code);
        for (const char op : {'+', '-', '*', '/'}) {
            EXPECT_EQ(number->GetResultType(op, *other), ofLong) << ToNumber(code);
            EXPECT_EQ(floating->GetResultType(op, *other), ofFloat) << ToNumber(code);
        }
    }
}

// An 8-bit 127 goes to -128 and an unsigned 0 to 255, so the carry out of the field is dropped.
TEST(NumericHandlers, StepsWrapAtTheMembersWidth) {
    Field small(TypeCode::Int8, int8_t{127});
    small->Increment();
    EXPECT_EQ(small.Int64(), -128);
    small->Decrement();
    EXPECT_EQ(small.Int64(), 127);

    Field unsignedByte(TypeCode::UInt8, uint8_t{0});
    unsignedByte->Decrement();
    EXPECT_EQ(unsignedByte.Int64(), 255);

    Field wide(TypeCode::Int64, int64_t{INT64_MAX});
    wide->Increment();
    EXPECT_EQ(wide.Int64(), INT64_MIN);

    Field floating(TypeCode::Double, 1.5);
    floating->Increment();
    EXPECT_EQ(floating.Get<double>(), 2.5);
    floating->Decrement();
    floating->Decrement();
    EXPECT_EQ(floating.Get<double>(), 0.5);

    // Increment sets a Bool to 1 and keeps it there, while Decrement flips it: 0 to 1, then back
    // to 0.
    Field truth(TypeCode::Bool, uint8_t{0});
    truth->Decrement();
    EXPECT_EQ(truth.Get<uint8_t>(), 1);
    truth->Decrement();
    EXPECT_EQ(truth.Get<uint8_t>(), 0);
    truth->Increment();
    truth->Increment();
    EXPECT_EQ(truth.Get<uint8_t>(), 1);
}

TEST(NumericHandlers, AVariantBoundToAnIntegerFieldTakesTheNumberOfAText) {
    int16_t field = 0;
    EVariant bound;
    // Binding reports success as a bool, and the lines after it make no sense without it, hence
    // ASSERT. The variant writes to the variable at the address given, which must stay alive while
    // it is bound.
    ASSERT_TRUE(bound.Bind(TypeCode::Int16, sizeof field, &field));
    bound.AssignValue(EVariant(Chaine("12")));
    EXPECT_EQ(field, 12);
    EXPECT_EQ(bound.GetTypeCode(), TypeCode::Int16);

    double price = 0;
    // Binding again moves the same variant to another field and kind.
    ASSERT_TRUE(bound.Bind(TypeCode::Double, sizeof price, &price));
    bound.AssignValue(EVariant(Chaine("1234.5")));
    EXPECT_EQ(price, 1234.5);
    EXPECT_EQ(bound.ToChaine(), "1234.5");
}

}  // namespace
