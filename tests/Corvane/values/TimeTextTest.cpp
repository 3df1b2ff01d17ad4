/*
 * Checks how a time of day is written as text and read back from it, and how loosely supplied
 * fields become a time. The fixed-layout cases go both ways, formatting a value and then parsing
 * the result, while the free-form cases go through two entry points that must agree. The reading
 * targets start with nonzero fields, so a reader that left old contents behind would fail.
 */
#include <gtest/gtest.h>

#include "Corvane/time/TimeTesting.h"

// A French machine writes times as 13:45.
namespace {

using Kind = EDateTimeFormat::TimeKind;

TEST(TimeText, KindsWriteHoursAndMinutesWithOrWithoutSecondsAndSeparator) {
    const sTime time(13, 5, 9, 50);
    const struct {
        Kind kind;
        const char* text;
    } cases[] = {
        {Kind::HoursMinutes, "13:05"},
        {Kind::CompactHoursMinutes, "1305"},
        {Kind::WithSeconds, "13:05:09"},
        {Kind::CompactWithSeconds, "130509"},
    };
    for (const auto& [kind, text] : cases) {
        EXPECT_EQ(time.FormatKind(kind), text) << text;
        sTime read(1, 1, 1, 1);
        EXPECT_TRUE(read.Parse(text, kind)) << text;
        // The kinds without seconds drop 9 seconds and 50 hundredths, so 13:05 is read back; the
        // others lose only the hundredths.
        EXPECT_EQ(read, kind == Kind::HoursMinutes || kind == Kind::CompactHoursMinutes
                            ? sTime(13, 5)
                            : sTime(13, 5, 9))
            << text;
    }
}

TEST(TimeText, AKindThatCannotReadTheTextSaysSo) {
    sTime time(1, 1, 1, 1);
    EXPECT_FALSE(time.Parse("midi", Kind::HoursMinutes));
    // A failed parse resets the target instead of keeping its former value.
    EXPECT_EQ(time, sTime());
}

TEST(TimeText, FreeFormReadsBareHoursAndWhatItRecognises) {
    const struct {
        const char* text;
        sTime time;
        bool read;
    } cases[] = {
        {"7", sTime(7, 0), true},
        {" 23", sTime(23, 0), true},
        // Above 23 a bare number is no hour, and no other time either.
        {"24", sTime(), false},
        {"", sTime(), true},
        {"13:45", sTime(13, 45), true},
        {"13:45:30", sTime(13, 45, 30), true},
        {"1:30 PM", sTime(13, 30), true},
        // Noon and midnight are twelve on a twelve-hour clock.
        {"12:30 PM", sTime(12, 30), true},
        {"12:10 AM", sTime(0, 10), true},
        {"n'importe", sTime(), false},
    };
    for (const auto& [text, time, read] : cases) {
        sTime parsed(1, 1, 1, 1);
        EXPECT_EQ(parsed.ParseFreeForm(text), read) << text;
        EXPECT_EQ(parsed, time) << text;
        sTime viaParse(1, 1, 1, 1);
        EXPECT_EQ(viaParse.Parse(text, sTime::kFreeForm), read) << text;
        EXPECT_EQ(viaParse, time) << text;
    }
}

TEST(TimeText, LooseFieldsAreStoredUncheckedAndAbsentOnesAreZero) {
    sTime time(1, 1, 1, 1);
    // The last pair is scaled down by 10'000'000, so 990'000'000 is stored as 99 hundredths. Hour
    // 25 and minute 61 are kept as given, and only IsValid reports them.
    EXPECT_TRUE(time.SetFieldsLoose(FieldsOf({{8, 25}, {10, 61}, {12, 990'000'000}})));
    EXPECT_EQ(time, sTime(25, 61, 0, 99));
    EXPECT_FALSE(time.IsValid());

    // Here 3 with the marker 1 under key 13 gives 15, that is 3 + 12; without the marker the next
    // call keeps 3.
    EXPECT_TRUE(time.SetFieldsLoose(FieldsOf({{9, 3}, {13, 1}, {11, 7}})));
    EXPECT_EQ(time, sTime(15, 0, 7));
    EXPECT_TRUE(time.SetFieldsLoose(FieldsOf({{9, 3}})));
    EXPECT_EQ(time, sTime(3, 0));
    EXPECT_TRUE(time.SetFieldsLoose(FieldMap()));
    EXPECT_EQ(time, sTime());
}

}  // namespace
