/*
 * Checks text built from printf-style formats, and integers read from and written to text in
 * decimal and hexadecimal. The expected strings are spelled out, so sizes, null strings and
 * malformed formats must give the same result on each platform the tests run on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/Texts.h"

namespace {

TEST(ChaineFormat, BothBuildsAgreeOnSizesAndStrings) {
    const char* null = nullptr;
    // With no terminator here, the precision of 2 must bound the read itself, not just the output.
    const char unterminated[] = {'a', 'b'};
    const std::pair<Chaine, const char*> cases[] = {
        {Chaine().Format("%I64d %I64x %s", INT64_MIN, UINT64_MAX, "next"),
         "-9223372036854775808 ffffffffffffffff next"},
        {Chaine().Format("%ld %lu %hd %#08lx", -1, UINT32_MAX, 0x1FFFF, 255),
         "-1 4294967295 -1 0x0000ff"},
        {Chaine().Format("%d-%s", 42, null), "42-(null)"},
        {Chaine().Format("[%5.2s][%-3c][%*s]", unterminated, 'c', -3, "x"), "[   ab][c  ][x  ]"},
        {Chaine().Format("%ls %S %C", u"é", u"€", u'œ'), u"é € œ"_ansi},
        {Chaine().Format("%f %05.1f", HUGE_VAL, -0.0), "inf -00.0"},
        {Chaine().Format("%.2f %e %g %+4.3d", 2.675, 1e5, 1e-5, 7), "2.67 1.000000e+05 1e-05 +007"},
        {Chaine().Format("100%% %y %"), "100% y "},
        {Chaine().Format("cut%chere", 0), "cut"},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// The lengths can be counted: 1 digit, a point, 500 decimals and "E+00" make 506; a sign, 309
// digits, a point and 6 decimals make 317.
TEST(ChaineFormat, NoResultIsTooLong) {
    EXPECT_EQ(Chaine().Format("%.500E", 1.0).GetLength(), 506u);
    EXPECT_EQ(Chaine().Format("%f", -1.7e308).GetLength(), 317u);
    EXPECT_EQ(Chaine().Format("%100000d", 1).GetLength(), 100000u);
}

// The sign counts towards a limit of ten characters, so "-1234567890" is refused although it fits
// 32 bits. Blanks may surround the number but not divide it, and a tab is no blank.
TEST(ChaineNumbers, IntegersAreRecognisedBetweenBlanks) {
    const struct {
        const char* text;
        bool isInteger, isUnsigned;
    } cases[] = {
        {" 42 ", true, true},       {"-123456789", true, false}, {"-1234567890", false, false},
        {"0000000001", true, true}, {"+", true, false},          {"12a", false, false},
        {"1 2", false, false},      {"  ", false, false},        {"\t1", false, false},
    };
    for (const auto& [text, isInteger, isUnsigned] : cases) {
        EXPECT_EQ(Chaine(text).IsInteger(), isInteger) << text;
        EXPECT_EQ(Chaine(text).IsUnsigned(), isUnsigned) << text;
    }
}

// Unlike the check above, reading skips blanks between digits: " +1 234x5" gives 1234 and stops at
// the x. Values out of range stop at the nearest limit of the signed types.
TEST(ChaineNumbers, ReadingIgnoresBlanksAndStopsAtTheLimits) {
    const struct {
        const char* text;
        int32_t asInt;
        uint32_t asUInt;
        int64_t asInt64;
    } cases[] = {
        {" +1 234x5", 1234, 1234, 1234},
        {"- 1", -1, UINT32_MAX, -1},
        {"x", 0, 0, 0},
        {"3000000000", INT32_MAX, 3000000000, 3000000000},
        {"-99999999999999999999999", INT32_MIN, UINT32_MAX, INT64_MIN},
    };
    for (const auto& [text, asInt, asUInt, asInt64] : cases) {
        EXPECT_EQ(Chaine(text).ToInt(), asInt);
        EXPECT_EQ(Chaine(text).ToUInt(), asUInt);
        EXPECT_EQ(Chaine(text).ToInt64(), asInt64);
    }
    // The magnitude of INT32_MIN doesn't fit an int32_t, so it can't simply be negated before its
    // digits are written.
    EXPECT_EQ(Chaine().SetInt(INT32_MIN), "-2147483648");
    EXPECT_EQ(Chaine().SetUInt(UINT32_MAX), "4294967295");

    Chaine text('x', 1000);
    // Writing a short number must leave a buffer of block capacity, not the one that held 1000
    // characters.
    EXPECT_EQ(text.SetInt(-7).GetData()->capacity, BlockStorage::kBlockCapacity);
}

// Reading takes at most eight digits and stops at the first character that isn't one, so "0x10"
// gives the 0 before the x.
TEST(ChaineNumbers, Hexadecimal) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(Chaine().SetHex(bytes, 3), "00AB7F");
    EXPECT_EQ(Chaine().SetHex8(0x1F), "0000001F");
    for (const auto& [text, value] :
         {std::pair{"1aF", 0x1AFu}, {"123456789", 0x12345678}, {"G1", 0}, {"0x10", 0}, {"-1", 0}}) {
        EXPECT_EQ(Chaine(text).HexToUInt(), value) << text;
    }
}

}  // namespace
