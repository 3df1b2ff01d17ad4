/*
 * Pins down fixed-point arithmetic on amounts, which are 64-bit counts of ten-thousandths: 12.5 is
 * a raw 125,000. Each table gives inputs and the exact raw result, so rounding and overflow show
 * to the last unit. The operations round differently, and products, quotients and conversions that
 * don't fit give zero, while sums wrap around. The last tests cover two related decimal types with
 * seven and three decimals, which convert by way of the amount.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Corvane/values/ECurrency.h"

namespace {

// The smallest count has no positive counterpart in 64 bits, which is why the tables below treat
// it apart.
constexpr int64_t kMinRaw = INT64_MIN;
constexpr int64_t kMaxRaw = INT64_MAX;

// Takes the count as it is, without the scaling by 10,000 that the integer constructor applies.
ECurrency Raw(int64_t raw) {
    return ECurrency::FromRaw(raw);
}

TEST(ECurrency, ParsingReadsWhatAPersonTypes) {
    // The fifth decimal rounds, halves away from zero: -1.23455 gives -12,346. One stray character
    // between digits is passed over, so "1x2" reads as 12, but two end the number, as in "12 a3".
    // The first comma or point is the decimal separator, so "1,234.56" stops at 1.234. A number
    // has to start with a digit after any sign, and fifteen integer digits give zero.
    for (const auto& [text, raw] : std::initializer_list<std::pair<const char*, int64_t>>{
             {"12,5", 125'000},
             {"12.5", 125'000},
             {" -2 345.5", -23'455'000},
             {"\t+7", 70'000},
             {"1.23456", 12'346},
             {"1.23454", 12'345},
             {"-1.23455", -12'346},
             {"1,234.56", 12'340},
             {"12.", 120'000},
             {"12abc", 120'000},
             {"1x2", 120'000},
             {"12 ", 120'000},
             {"12 a3", 120'000},
             {"0.0001", 1},
             {"abc", 0},
             {".5", 0},
             {"", 0},
             {"-", 0},
             {"99999999999999.9999", 999'999'999'999'999'999},
             {"123456789012345", 0},
             {"-123456789012345.5", 0},
         }) {
        EXPECT_EQ(ECurrency::Parse(text).GetRaw(), raw) << '"' << text << '"';
    }
    // A null pointer is accepted and reads as zero.
    EXPECT_EQ(ECurrency::Parse(nullptr).GetRaw(), 0);
}

TEST(ECurrency, TextsHaveFourDecimalsAndZeroIsEmpty) {
    // Zero prints as an empty text, not as "0.0000". The sign is kept when the whole part is 0, as
    // in "-0.2500", and the smallest amount prints in full although it can't be negated.
    for (const auto& [raw, text] : std::initializer_list<std::pair<int64_t, const char*>>{
             {125'000, "12.5000"},
             {-2'500, "-0.2500"},
             {30'000, "3.0000"},
             {1, "0.0001"},
             {0, ""},
             {kMaxRaw, "922337203685477.5807"},
             {kMinRaw, "-922337203685477.5808"},
         }) {
        EXPECT_EQ(Raw(raw).Format(), text) << raw;
    }
}

TEST(ECurrency, OtherFormatsCutOrPadTheDecimals) {
    Chaine text = "old";
    // The decimals are cut, not rounded: -12.3456 becomes "-12,34". The text passed in is
    // overwritten and holds the same result.
    EXPECT_EQ(Raw(-123'456).Format(text, 2, ECurrency::kTextWidth, ','), "-12,34");
    EXPECT_EQ(text, "-12,34");
    // With no decimals the separator goes too.
    EXPECT_EQ(Raw(123'456).Format(text, 0, ECurrency::kTextWidth, '.'), "12");
    EXPECT_EQ(Raw(123'456).Format(text, 6, ECurrency::kTextWidth, '.'), "12.345600");
    // The width doesn't count the sign: four characters leave "12.3" and the minus comes on top.
    EXPECT_EQ(Raw(-123'456).Format(text, 4, 4, '.'), "-12.3");
    EXPECT_EQ(Raw(0).Format(text, 2, 10, ','), "");
}

TEST(ECurrency, IntegersAreExactUntilTheyDoNotFit) {
    EXPECT_EQ(ECurrency(int32_t{INT32_MIN}).GetRaw(), int64_t{INT32_MIN} * 10'000);
    // This is the largest whole amount whose count still fits 64 bits. One more gives zero instead
    // of a wrapped value.
    EXPECT_EQ(ECurrency(int64_t{922'337'203'685'477}).GetRaw(), 9'223'372'036'854'770'000);
    EXPECT_EQ(ECurrency(int64_t{-922'337'203'685'477}).GetRaw(), -9'223'372'036'854'770'000);
    EXPECT_EQ(ECurrency(int64_t{922'337'203'685'478}).GetRaw(), 0);
    EXPECT_EQ(ECurrency(int64_t{-922'337'203'685'478}).GetRaw(), 0);
    EXPECT_EQ(ECurrency(int64_t{INT64_MIN}).GetRaw(), 0);

    // Conversion to an integer cuts toward zero, so 2.75 gives 2 and -2.75 gives -2.
    EXPECT_EQ(Raw(27'500).ToInt64(), 2);
    EXPECT_EQ(Raw(-27'500).ToInt64(), -2);
    EXPECT_EQ(ECurrency::MinValue().ToInt64(), -922'337'203'685'477);
    EXPECT_DOUBLE_EQ(Raw(-12'345).ToDouble(), -1.2345);
}

TEST(ECurrency, DoublesRoundToTheNearestUnitAndAHalfDown) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // An exact half goes toward zero, unlike in Parse. Doubles near 10^18 lie 128 apart, hence the
    // 872 at the end of the largest case. From 10^14 on the result is zero, although the integer
    // constructor takes larger amounts.
    for (const auto& [value, raw] : std::initializer_list<std::pair<double, int64_t>>{
             {1.23456, 12'346},
             {-1.23456, -12'346},
             {2.5, 25'000},
             {0.00005, 0},
             {-0.00005, 0},
             {0.000051, 1},
             {99'999'999'999'999.98, 999'999'999'999'999'872},
             {1e14, 0},
             {-1e14, 0},
             {kInfinity, 0},
             {-kInfinity, 0},
             {kNaN, 0},
         }) {
        EXPECT_EQ(ECurrency(value).GetRaw(), raw) << value;
    }
}

TEST(ECurrency, MultiplyingRoundsHalfUpInMagnitude) {
    // The product of two counts is divided by 10,000: 1 x 5,000 gives 0.5, which rounds to 1, and
    // 1 x 4,999 rounds to 0. Negating the smallest amount would need 2^63, one more than fits, and
    // so gives zero.
    for (const auto& [a, b, product] : std::initializer_list<std::tuple<int64_t, int64_t, int64_t>>{
             {1, 5'000, 1},
             {-1, 5'000, -1},
             {1, 4'999, 0},
             {15'000, 15'000, 22'500},
             {-15'000, 15'000, -22'500},
             {-15'000, -15'000, 22'500},
             {0, kMinRaw, 0},
             // The exact product needs more than 64 bits before it is scaled back.
             {3'000'000'000'000'000'000, 20'000, 6'000'000'000'000'000'000},
             {kMinRaw, 10'000, kMinRaw},
             {kMinRaw, -10'000, 0},
             {kMaxRaw, -10'000, -kMaxRaw},
             {kMaxRaw, 20'000, 0},
             {kMinRaw, kMinRaw, 0},
         }) {
        EXPECT_EQ(Raw(a).Multiply(Raw(b)).GetRaw(), product) << a << " x " << b;
    }
    // The second argument is the number of decimals to keep: 12.3456 rounds to 12.35 and, below,
    // 12.3449 to 12.
    EXPECT_EQ(Raw(123'456).Multiply(Raw(10'000), 2).GetRaw(), 123'500);
    EXPECT_EQ(Raw(123'449).Multiply(Raw(10'000), 0).GetRaw(), 120'000);
}

TEST(ECurrency, DividingRoundsUpOnlyAboveAHalfAndByZeroGivesZero) {
    // The dividend is scaled by 10,000 first, so 3 / 20,000 is 1.5 and gives 1, and 5 / 20,000 is
    // 2.5 and gives 2. Halves go down here but up in Multiply. Halving the divisor of the largest
    // amount doubles the result past the range, which gives zero.
    for (const auto& [a, b, quotient] :
         std::initializer_list<std::tuple<int64_t, int64_t, int64_t>>{
             {10'000, 30'000, 3'333},
             {20'000, 30'000, 6'667},
             {-20'000, 30'000, -6'667},
             {1, 20'000, 0},
             {3, 20'000, 1},
             {5, 20'000, 2},
             {10'000, 0, 0},
             {0, 30'000, 0},
             {kMinRaw, 0, 0},
             {kMinRaw, 10'000, kMinRaw},
             {kMinRaw, -10'000, 0},
             {kMaxRaw, 10'000, kMaxRaw},
             {kMaxRaw, 5'000, 0},
             {kMaxRaw, kMinRaw, -10'000},
             {kMinRaw, kMinRaw, 10'000},
             // Large dividends and divisors need the wide quotient.
             {9'000'000'000'000'000'000, 9'000'000'000'000'000'001, 10'000},
             {9'000'000'000'000'000'000, 3'000'000'000'000'000'000, 30'000},
         }) {
        EXPECT_EQ(Raw(a).Divide(Raw(b)).GetRaw(), quotient) << a << " / " << b;
    }
}

TEST(ECurrency, SumsWrapAroundAndAmountsCompareAsTheirCounts) {
    // Addition and subtraction have no overflow result of their own: one unit past the largest
    // amount is the smallest.
    EXPECT_EQ((ECurrency::MaxValue() + Raw(1)).GetRaw(), kMinRaw);
    EXPECT_EQ((ECurrency::MinValue() - Raw(1)).GetRaw(), kMaxRaw);
    ECurrency amount = Raw(5);
    amount += Raw(7);
    amount -= Raw(2);
    EXPECT_EQ(amount, Raw(10));
    EXPECT_LT(ECurrency::MinValue(), Raw(-1));
    EXPECT_GT(Raw(1), Raw(0));
}

TEST(ECurrency, PowersOfTenComeInStepsOfFourDecades) {
    EXPECT_EQ(ECurrency::Pow10(0), 1u);
    EXPECT_EQ(ECurrency::Pow10(4), 10'000u);
    EXPECT_EQ(ECurrency::Pow10(7), 10'000'000u);
    EXPECT_EQ(ECurrency::Pow10(9), 1'000'000'000u);
}

TEST(EDecimals, ConvertThroughTheAmountCuttingTowardZero) {
    // The 64-bit decimal has seven decimals, so three digits are dropped: 1.2345678 becomes
    // 1.2345, and 999 units vanish.
    EXPECT_EQ(ECurrency(EDecimal64::FromRaw(12'345'678)).GetRaw(), 12'345);
    EXPECT_EQ(ECurrency(EDecimal64::FromRaw(-12'345'678)).GetRaw(), -12'345);
    EXPECT_EQ(ECurrency(EDecimal64::FromRaw(999)).GetRaw(), 0);
    EXPECT_EQ(Raw(12'345).ToDecimal64().GetRaw(), 12'345'000);
    // Going back multiplies by 1,000. This is the largest count for which that fits, and one more
    // gives zero.
    EXPECT_EQ(Raw(kMaxRaw / 1'000).ToDecimal64().GetRaw(), kMaxRaw / 1'000 * 1'000);
    EXPECT_EQ(Raw(kMaxRaw / 1'000 + 1).ToDecimal64().GetRaw(), 0);
    EXPECT_EQ(ECurrency::MinValue().ToDecimal64().GetRaw(), 0);

    EXPECT_EQ(EDecimal32(Raw(15'009)).GetRaw(), 1'500);
    EXPECT_EQ(EDecimal32(Raw(-15'009)).GetRaw(), -1'500);
    // The 32-bit decimal has three decimals, so the last digit is cut before the range is checked.
    // A trailing 9 still fits, while 10 adds a whole unit and gives zero.
    EXPECT_EQ(EDecimal32(Raw(int64_t{INT32_MAX} * 10 + 9)).GetRaw(), INT32_MAX);
    EXPECT_EQ(EDecimal32(Raw(int64_t{INT32_MAX} * 10 + 10)).GetRaw(), 0);
    EXPECT_EQ(EDecimal32(ECurrency::MinValue()).GetRaw(), 0);
    EXPECT_EQ(EDecimal32::FromRaw(INT32_MIN).ToCurrency().GetRaw(), int64_t{INT32_MIN} * 10);
}

TEST(EDecimals, DoublesRoundAsExactPrintingDoesWithinTheirRange) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Values past 2,000,000 are refused although a count of 2,000,000,001 would fit 32 bits, so
    // the limit is tighter than the storage.
    for (const auto& [value, raw] : std::initializer_list<std::pair<double, int64_t>>{
             {1.5, 1'500},
             {-1.5, -1'500},
             {0.0015, 2},      // 0.00150000000000000003...
             {1.0005, 1'000},  // 1.00049999999999994...
             {1'999'999.999, 1'999'999'999},
             {-2'000'000, -2'000'000'000},
             {2'000'000.001, 0},
             {kNaN, 0},
         }) {
        EXPECT_EQ(EDecimal32(value).GetRaw(), raw) << value;
    }
    // Seven decimals scale the value by 10^7: 950,000,000,000 would need 9.5 x 10^18, above the
    // 64-bit limit of about 9.22 x 10^18.
    for (const auto& [value, raw] : std::initializer_list<std::pair<double, int64_t>>{
             {1.2345678, 12'345'678},
             {-1.23456785, -12'345'678},
             {100'000'000'000.0, 1'000'000'000'000'000'000},
             {-100'000'000'000.0, -1'000'000'000'000'000'000},
             // Inside the range, but the count would not fit 64 bits.
             {950'000'000'000.0, 0},
             {1e12, 0},
             {kNaN, 0},
         }) {
        EXPECT_EQ(EDecimal64(value).GetRaw(), raw) << value;
    }
}

}  // namespace
