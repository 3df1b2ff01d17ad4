/*
 * Pins down the rounding helpers and the conversions between doubles and text in both directions.
 * Many tests run a table of cases through one or two calls, so a new case is a new row, and the
 * value streamed after a check tells which row failed. Rounding and writing have to agree: 2.675
 * at two decimals is 2.68 as a number and as text. The last tests convert similar texts in suites
 * whose expected results depend on the regional settings of the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Corvane/language/NumberText.h"
#include "Corvane/language/Rounding.h"
#include "support/Texts.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(Rounding, HalvesGoAwayFromZeroEvenAHairBelow) {
    for (const auto& [value, rounded] : {std::pair{2.5, 3},
                                         {-2.5, -3},
                                         {2.4, 2},
                                         {-2.4, -2},
                                         {2.4999999999999996, 3},
                                         {0.0, 0},
                                         {-0.5, -1}}) {
        EXPECT_EQ(RoundToInteger(value), rounded) << value;
    }
    // 2.675 and 1.005 are stored a little below their decimal spelling, so rounding the exact
    // stored value would give 2.67 and 1.0. The expected results need a tolerance just under the
    // half.
    EXPECT_EQ(RoundToDecimals(2.675, 2), 2.68);
    EXPECT_EQ(RoundToDecimals(-2.675, 2), -2.68);
    EXPECT_EQ(RoundToDecimals(1.005, 2), 1.01);
    EXPECT_EQ(RoundToDecimals(19.99, 2), 19.99);
    // That tolerance has to stay tiny: 19.994999 is a millionth short of the half and still goes
    // down.
    EXPECT_EQ(RoundToDecimals(19.994999, 2), 19.99);
    EXPECT_EQ(RoundToDecimals(7.5, 0), 8.0);
    EXPECT_EQ(RoundToDecimals(-0.25, 1), -0.3);
    EXPECT_EQ(TruncateToDecimals(-1.239, 2), -1.23);
    EXPECT_EQ(TruncateToDecimals(1.999, 0), 1.0);
    // Truncating needs a tolerance too. In doubles 0.3 / 0.1 is 2.9999999999999996, and dropping
    // the fraction of that quotient would turn 0.3 into 0.2.
    EXPECT_EQ(TruncateToDecimals(0.7, 1), 0.7);
    EXPECT_EQ(TruncateToDecimals(0.3, 1), 0.3);
    EXPECT_EQ(TruncateToDecimals(0.29, 2), 0.29);
}

TEST(Rounding, AStepFinerThanTheValueLeavesItAlone) {
    // Doubles near 1e20 lie 16384 apart, so a step of 0.01 cannot move the value, which has to
    // come back bit for bit.
    EXPECT_EQ(RoundToDecimals(1e20, 2), 1e20);
    // A step of zero means no rounding; dividing by it would yield infinity.
    EXPECT_EQ(RoundToStep(2.5, 0, Rounding::HalfAwayFromZero), 2.5);
    // 7 is 1.4 steps of 5 and goes to one step, while 7.5 is exactly 1.5 steps and goes to two.
    // Towards zero, -1.5 steps become -1.
    EXPECT_EQ(RoundToStep(7.0, 5, Rounding::HalfAwayFromZero), 5.0);
    EXPECT_EQ(RoundToStep(7.5, 5, Rounding::HalfAwayFromZero), 10.0);
    EXPECT_EQ(RoundToStep(-7.5, 5, Rounding::TowardsZero), -5.0);
    // Doubles near 1e17 lie 16 apart, so a tolerance that moved this value at all would show in
    // the integer.
    EXPECT_EQ(RoundToInteger(1e17 + 16), static_cast<int64_t>(1e17 + 16));
}

TEST(Rounding, DecimalStepsAreTenthsOfTenths) {
    EXPECT_EQ(DecimalStep(0), 1.0);
    EXPECT_EQ(DecimalStep(2), 0.01);
    EXPECT_EQ(DecimalStep(7), 1e-07);
    // From here on the step may differ from the literal by a few units in the last place, which
    // this comparison allows.
    EXPECT_DOUBLE_EQ(DecimalStep(8), 1e-08);
    EXPECT_DOUBLE_EQ(DecimalStep(19), 1e-19);
    // 1e-400 lies below the smallest double, about 4.9e-324, and becomes zero, the step that
    // leaves a value alone.
    EXPECT_EQ(DecimalStep(400), 0.0);
    EXPECT_EQ(DecimalStep(UINT32_MAX), 0.0);
}

// Converting such a value to an integer would be undefined.
TEST(Rounding, AnIntegerOutOfRangeIsTheNearestLimit) {
    // 2^63 is the first double past the upper end, since INT64_MAX, which is 2^63 - 1, has no
    // exact double. NaN has no nearest limit and gives 0.
    for (const auto& [value, limit] : {std::pair{1e300, INT64_MAX},
                                       {-1e300, INT64_MIN},
                                       {kInfinity, INT64_MAX},
                                       {-kInfinity, INT64_MIN},
                                       {0x1p63, INT64_MAX},
                                       {kNan, int64_t{0}}}) {
        EXPECT_EQ(RoundToInteger(value), limit) << value;
    }
    // -2^63 is exactly INT64_MIN, so the lower limit itself is still in range.
    EXPECT_EQ(RoundToInteger(-0x1p63), INT64_MIN);
    EXPECT_TRUE(std::isnan(RoundToDecimals(kNan, 2)));
    EXPECT_EQ(TruncateToDecimals(-kInfinity, 2), -kInfinity);
}

// A fixed count pads with zeros, so 1234.5 at two decimals is "1234.50", while the automatic count
// drops them. 1.2e-7 would round to zero at six decimals and so takes an exponent, but 0.001 with
// two decimals asked for is simply "0.00". A negative zero loses its sign.
TEST(NumberText, DecimalsAreKeptOrElseUpToSixWithoutTrailingZeros) {
    for (const auto& [value, decimals, text] : {
             std::tuple{1234.5, 2, "1234.50"},
             {1234.5, kAutomaticDecimals, "1234.5"},
             {-0.5, kAutomaticDecimals, "-0.5"},
             {0.0000012, kAutomaticDecimals, "0.000001"},
             {0.1234567, kAutomaticDecimals, "0.123457"},
             {2.0, kAutomaticDecimals, "2"},
             {0.0, kAutomaticDecimals, "0"},
             {-0.0, 2, "0.00"},
             {0.0, 0, "0"},
             {-2.675, 2, "-2.68"},
             {123456789012.0, 0, "123456789012"},
             // A negative count gives as many decimals, without the nudge.
             {2.675, 2, "2.68"},
             {2.675, -2, "2.67"},
             // Digits all below the sixth decimal keep six in the exponent form.
             {1.2e-7, kAutomaticDecimals, "1.200000E-7"},
             {-1.2345678e-12, kAutomaticDecimals, "-1.234568E-12"},
             {0.001, 2, "0.00"},
         }) {
        EXPECT_EQ(Chaine().SetDouble(value, decimals), text) << value << " " << decimals;
    }
}

// Decimals that do not fit are cut, not rounded: "1234,57" becomes "1234,5" at width 6, and at
// width 5 the bare separator goes too. When the integer part does not fit, the exponent is
// reserved first and the mantissa gets the rest: 12345.5 at width 4 keeps two characters before
// "E4", hence "1,E4". With no room left for a digit the text is "+++".
TEST(NumberText, WhatDoesNotFitIsCutOrTakesAnExponent) {
    const struct {
        double value;
        int decimals;
        // Counts the sign, the separator and the exponent as well as the digits.
        uint32_t maxWidth;
        const char* text;
    } cases[] = {
        {1.5e22, 0, 10, "1,5E22"},
        // The separator stays when every digit after it was a zero.
        {1e22, 0, 10, "1,E22"},
        {1e22, 0, 3, "+++"},
        {-1.5e22, 0, 10, "-1,5E22"},
        {-1.5e22, 0, 4, "+++"},
        {1.5e22, 0, 4, "1E22"},
        {12345.5, 0, 4, "1,E4"},
        {1234.5678, 2, 6, "1234,5"},
        {1234.5678, 2, 5, "1234"},
        {1234.5, 2, 4, "1234"},
        {0.5, 2, 32, "0,50"},
        {1234.5, 2, UINT32_MAX, "1234,50"},
        {0.5, INT32_MAX, 8, "0,500000"},
        {-0.5, INT32_MIN, 8, "-0,50000"},
        // The exponent of a small number is kept whole.
        {1.2e-7, kAutomaticDecimals, 6, "1,2E-7"},
        {1.2e-7, kAutomaticDecimals, 4, "1E-7"},
        {1.2e-7, kAutomaticDecimals, 3, "+++"},
    };
    for (const auto& [value, decimals, maxWidth, text] : cases) {
        EXPECT_EQ(FormatDouble(value, decimals, maxWidth, ","), text) << value << " " << maxWidth;
    }
}

TEST(NumberText, ZeroCanBeTheEmptyText) {
    const auto blankZero = [](double value, int decimals, uint32_t maxWidth) {
        return FormatDouble(value, decimals, maxWidth, ".", ZeroAs::EmptyText);
    };
    EXPECT_EQ(blankZero(0, 2, 32), "");
    // What counts is the value as written: 0.001 rounds to zero at two decimals and so is blank as
    // well.
    EXPECT_EQ(blankZero(0.001, 2, 32), "");
    // With this option a number that does not fit gives the empty text instead of "+++".
    EXPECT_EQ(blankZero(1e22, 0, 3), "");
    EXPECT_EQ(blankZero(-0.5, 2, 32), "-0.50");
    EXPECT_EQ(blankZero(10, 0, 32), "10");
}

TEST(NumberText, ANumberThatIsNotFiniteIsNamed) {
    for (const auto& [value, text] :
         {std::pair{kInfinity, "inf"}, {-kInfinity, "-inf"}, {kNan, "nan"}}) {
        EXPECT_EQ(Chaine().SetDouble(value, 2), text);
        // The name is written whole although the width is 1, and the option for zero does not
        // touch it.
        EXPECT_EQ(FormatDouble(value, kAutomaticDecimals, 1, ".", ZeroAs::EmptyText), text);
    }
}

// One blank between digits of the integer part groups thousands; a second blank, or one after the
// decimals have begun, ends the number. A lone sign or an "e" without digits is still consumed, so
// "3e" leaves nothing, whereas "abc" is left whole.
TEST(NumberText, ReadingStopsAtTheFirstCharacterThatIsNotPartOfTheNumber) {
    const struct {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {
        {"12,5", 12.5, ""},
        {"12.5", 12.5, ""},
        {" -1 234,5", -1234.5, ""},
        // A comma separates the decimals before it could separate thousands.
        {"1,234.5", 1.234, ".5"},
        {"1.5e3", 1500, ""},
        {"1.5E-3", 0.0015, ""},
        {"2e+2 m", 200, " m"},
        {"+7", 7, ""},
        {".25", 0.25, ""},
        {"1 000 000", 1e6, ""},
        {"1  2", 1, "  2"},
        {"12,5 6", 12.5, " 6"},
        {"5 eggs", 5, " eggs"},
        {"7,", 7, ""},
        {"3e", 3, ""},
        {"abc", 0, "abc"},
        {"-", 0, ""},
        {"", 0, ""},
    };
    for (const auto& [text, value, rest] : cases) {
        // Starts as null, so a reader that forgot to set it would fail the comparison with the
        // rest below.
        const char* end = nullptr;
        EXPECT_EQ(TextToDouble(text, &end), value) << text;
        EXPECT_STREQ(end, rest) << text;
        EXPECT_EQ(Chaine(text).ToDouble(), value) << text;
    }
    // The separators passed in replace the usual ones: with ";" alone, the point ends the number
    // after 1.
    EXPECT_EQ(ParseDouble("1;5", ";", nullptr), 1.5);
    EXPECT_EQ(ParseDouble("1.5", ";", nullptr), 1);
}

// The digits and the exponent must be combined before the range is judged. A 1 with 400 zeros is
// infinite by itself and 1e-400 is zero by itself, yet together they make 1. Likewise zero digits
// with a huge exponent stay 0 instead of becoming NaN.
TEST(NumberText, HugeExponentsAndDigitRunsAreReadInOnePass) {
    const std::string manyNines(1'000'000, '9');
    const std::string tinyFraction = "0." + std::string(1'000'000, '0') + "1";
    const std::string zerosThenBack = "1" + std::string(400, '0') + "e-400";
    const std::string smallThenBack = "0." + std::string(400, '0') + "1e400";
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"1e99999999999999999999999999", kInfinity},
        {"-1e99999999999999999999999999", -kInfinity},
        {"1e-99999999999999999999999999", 0},
        {"0e99999999999", 0},
        {"1e309", kInfinity},
        {"4.9e-324", 4.9e-324},
        {manyNines, kInfinity},
        {tinyFraction, 0},
        {zerosThenBack, 1},
        {smallThenBack, 0.1},
        {"123456789012345678901234567890123456789012345678901234567890", 1.2345678901234568e59},
    };
    for (const auto& [text, value] : cases) {
        const char* end = nullptr;
        // Cut to 40 characters, as some of these texts are a million characters long.
        EXPECT_EQ(TextToDouble(text.c_str(), &end), value) << text.substr(0, 40);
        EXPECT_EQ(end, text.c_str() + text.size());
    }
}

TEST(NumberText, TheFrenchThousandsSeparatorIsANoBreakSpace) {
    EXPECT_EQ(Chaine(u"1\u00A0234\u00A0567,5"_ansi).ToDouble(), 1234567.5);
}

// The body sets no region itself, so it holds only in a process that already runs with American
// settings. There the no-break space ends the number after 1.
TEST(InAnAmericanMachine, OnlyABlankSeparatesThousands) {
    EXPECT_EQ(Chaine(u"1\u00A0234"_ansi).ToDouble(), 1);
    EXPECT_EQ(Chaine("1 234.5").ToDouble(), 1234.5);
    EXPECT_EQ(Chaine().SetDouble(1234.5, 2), "1234.50");
}

TEST(InAGermanMachine, NumbersAreWrittenWithAPoint) {
    EXPECT_EQ(Chaine().SetDouble(-1234.5, kAutomaticDecimals), "-1234.5");
    // Even with German settings the point starts the decimals, so the comma ends the number at
    // 1.234 rather than giving 1234.5.
    EXPECT_EQ(Chaine("1.234,5").ToDouble(), 1.234);
}

}  // namespace
