/*
 * Checks calendar arithmetic: day numbers, weeks, days of the year, named moments such as the end
 * of the month, and the exchange of dates and times with numbered fields. Day numbers and weeks
 * are compared with std::chrono day by day over long ranges, and tables cover the edges. The week
 * rules come from the machine's language, so the Calendar tests need French settings and the last
 * test American ones. Setters report validity through their result, and the tables also pin down
 * what remains in the object after a failure.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "Corvane/language/ELoc.h"
#include "TimeTesting.h"

namespace {

using namespace std::chrono;
using testing::ElementsAreArray;

// Day numbers count from 1 January of year 1 as day 0, whereas sys_days counts from 1970.
// Subtracting this converts one to the other.
constexpr int kDayNumberOf1970 = 719162;

// Holds for years from 1 on. std::chrono has a year 0 and these dates don't, so earlier years
// would be one off.
sys_days DaysOf(const sDate& date) {
    return sys_days(year(date.year) / date.month / date.day);
}

TEST(Calendar, DayNumbersAgreeWithTheStandardCalendarOverTheWholeRange) {
    // The last valid day is number 3652058, so the loop makes over three and a half million
    // rounds. The assertions stop at the first mismatch instead of reporting each day after it.
    const int32_t last = sDate(9999, 12, 31).GetDayNumber();
    for (int32_t number = 0; number <= last; ++number) {
        sDate date;
        ASSERT_TRUE(date.SetDayNumber(number)) << number;
        const year_month_day expected(sys_days(days(number - kDayNumberOf1970)));
        ASSERT_EQ(date,
                  sDate(int{expected.year()}, unsigned{expected.month()}, unsigned{expected.day()}))
            << number;
        ASSERT_EQ(date.GetDayNumber(), number);
        ASSERT_EQ(IsLeapYear(date.year), expected.year().is_leap());
    }
}

// 400 years have 146097 days, and 730485 is five times that, so 31 December 2000 is the last day
// of a cycle. Dividing its place in the cycle, 146096, by the 36524 days of a century gives 4, one
// century too many, which makes this day a good test. Past the year 9999 the result is false, but
// the date is still computed.
TEST(Calendar, DayNumbersAtTheEdges) {
    const struct {
        int32_t number;
        sDate date;
        bool valid;
    } cases[] = {
        {0, {1, 1, 1}, true},
        {730119, {2000, 1, 1}, true},
        {730484, {2000, 12, 31}, true},
        {730485, {2001, 1, 1}, true},
        {732676, {2007, 1, 1}, true},
        {3652058, {9999, 12, 31}, true},
        {3652059, {10000, 1, 1}, false},
    };
    for (const auto& [number, date, valid] : cases) {
        sDate set;
        EXPECT_EQ(set.SetDayNumber(number), valid) << number;
        EXPECT_EQ(set, date);
        EXPECT_EQ(date.GetDayNumber(), number);
    }
}

// Year -1 comes directly before year 1, so the leap years here are -1, -5 and so on to -401, one
// off the multiples of four.
TEST(Calendar, DatesBeforeTheYearOneCountBackConsistently) {
    for (const sDate date : {sDate(-1, 12, 31), sDate(-1, 1, 1), sDate(-5, 2, 29),
                             sDate(-401, 3, 1), sDate(-1, 2, 29)}) {
        sDate back;
        EXPECT_TRUE(back.SetDayNumber(date.GetDayNumber()));
        EXPECT_EQ(back, date);
    }
    EXPECT_EQ(sDate(-1, 12, 31).GetDayNumber(), -1);
}

// The constructor stores what it is given without correcting it, and validity is a separate
// question. The null date counts as valid, but year 0 doesn't exist.
TEST(Calendar, ValidityIsReportedAndWhatWasComputedIsKept) {
    EXPECT_TRUE(sDate().IsValid());
    EXPECT_TRUE(sDate(2000, 2, 29).IsValid());
    EXPECT_FALSE(sDate(1900, 2, 29).IsValid());
    EXPECT_FALSE(sDate(0, 1, 1).IsValid());
    EXPECT_FALSE(sDate(2007, 13, 1).IsValid());
    EXPECT_FALSE(sDate(2007, 4, 31).IsValid());
    EXPECT_EQ(sDate(2004, 2, 1).DaysInMonth(), 29);
    EXPECT_EQ(sDate(2100, 2, 1).DaysInMonth(), 28);
}

// The null date has the same number as 1 January of year 1, but formats as an empty text. Adding a
// day and taking it away again therefore ends on that 1 January: the number alone can't bring the
// null date back.
TEST(Calendar, TheNullDateIsDayZero) {
    sDate date;
    EXPECT_EQ(date.GetDayNumber(), 0);
    EXPECT_EQ(date.Format(EDateTimeFormat(EDateTimeFormat::Preset::ShortDate)), "");
    EXPECT_TRUE(date.AddDays(1));
    EXPECT_EQ(date, sDate(1, 1, 2));
    EXPECT_TRUE(date.AddDays(-1));
    EXPECT_EQ(date, sDate(1, 1, 1));
}

// Day 60 is 29 February in a leap year (31 + 29) and 1 March otherwise (31 + 28 + 1).
TEST(Calendar, DaysOfTheYear) {
    const struct {
        int year;
        int dayOfYear;
        bool valid;
        sDate date;
    } cases[] = {
        {2004, 366, true, {2004, 12, 31}},
        {2004, 60, true, {2004, 2, 29}},
        {2005, 60, true, {2005, 3, 1}},
        {2005, 1, true, {2005, 1, 1}},
        {2005, 366, false, {}},
        {2005, 0, false, {}},
    };
    for (const auto& [inYear, dayOfYear, valid, date] : cases) {
        sDate set;
        EXPECT_EQ(set.SetFromDayOfYear(inYear, dayOfYear), valid) << inYear << ' ' << dayOfYear;
        // After a refusal the content of the date is left unchecked, so callers can't rely on it.
        if (valid) {
            EXPECT_EQ(set, date);
        }
    }
}

// Under Monday and the first week with four days, which is how France counts.
TEST(Calendar, IsoWeeksAgreeWithTheirDefinitionOverFourCenturies) {
    // GetWeek takes its rules from the current language, so under other settings the comparison
    // below would fail for the wrong reason.
    ASSERT_EQ(ELoc::GetCurrentLCID(), platform::kFrenchFrance);
    // The range is longer than 400 years, after which the calendar repeats with the same weekdays.
    for (int32_t number = sDate(1900, 1, 1).GetDayNumber();
         number <= sDate(2300, 12, 31).GetDayNumber(); ++number) {
        sDate date;
        date.SetDayNumber(number);
        // The week belongs to the year of its Thursday.
        const sys_days day = DaysOf(date);
        // Subtracting weekdays gives 0 to 6 days, never a negative count, so this goes back to
        // Monday and then on to Thursday. For Monday 31 December 2007 the Thursday is 3 January
        // 2008, and 2 / 7 + 1 makes it week 1 of 2008.
        const sys_days thursday = day - (weekday(day) - Monday) + days(3);
        const year_month_day ofThursday(thursday);
        const auto week = (thursday - sys_days(ofThursday.year() / January / 1)).count() / 7 + 1;

        // From here on this variable hides the std::chrono type of the same name, which is why
        // that type is written in full below.
        uint16_t weekday = 0;
        int16_t weekYear = 0;
        ASSERT_EQ(date.GetWeek(&weekday, &weekYear), week) << number;
        ASSERT_EQ(weekYear, int{ofThursday.year()});
        ASSERT_EQ(weekday, (std::chrono::weekday(day) - Monday).count() + 1);

        sDate back;
        ASSERT_TRUE(back.SetFromWeek(weekYear, week, weekday, kCurrentLanguage));
        ASSERT_EQ(back, date);
    }
}

// The year of the week can differ from that of the date either way: 31 December 2007 already
// belongs to 2008, and 1 January 2005 still to 2004.
TEST(Calendar, WeeksAtTheTurnOfTheYear) {
    const struct {
        sDate date;
        uint16_t week, weekday;
        int16_t weekYear;
    } cases[] = {
        {{2007, 1, 1}, 1, 1, 2007},
        {{2007, 12, 31}, 1, 1, 2008},
        {{2005, 1, 1}, 53, 6, 2004},
    };
    for (const auto& [date, week, weekday, weekYear] : cases) {
        uint16_t gotWeekday = 0;
        int16_t gotYear = 0;
        EXPECT_EQ(date.GetWeek(&gotWeekday, &gotYear), week);
        EXPECT_EQ(gotWeekday, weekday);
        EXPECT_EQ(gotYear, weekYear);
    }
    sDate date;
    EXPECT_TRUE(date.SetFromWeek(2007, 1, 1, kCurrentLanguage));
    EXPECT_EQ(date, sDate(2007, 1, 1));
}

// The map says which fields are wanted, and their values are filled in. When the week is among
// them, the year is that of the week: 29 December 2008 gives 2009, week 1, though its day of the
// year, 364, is counted in 2008. Field 7, the day within the week, is then added unasked. Fields
// that aren't part of a date keep their value.
TEST(Calendar, FieldsOfADate) {
    FieldMap fields = FieldsOf({{3, 0}, {4, 0}, {5, 0}, {6, 0}});
    EXPECT_TRUE(sDate(2008, 12, 29).GetFields(fields));
    EXPECT_THAT(PairsOf(fields),
                ElementsAreArray({std::pair(3, 2009), {4, 1}, {5, 364}, {6, 1}, {7, 1}}));

    fields = FieldsOf({{1, 0}, {2, 0}, {3, 0}, {12, 7}});
    sDate(-44, 3, 15).GetFields(fields);
    EXPECT_THAT(PairsOf(fields), ElementsAreArray({std::pair(1, 15), {2, 3}, {3, -44}, {12, 7}}));
}

// Day, month and year must all be present; otherwise the year with a day of the year will do, or
// the year with a week. A week also needs field 16, the language, since its rules decide where
// weeks begin; without a weekday its first day is taken. Three zeros give the null date and count
// as valid. An incomplete set clears the date, but an impossible day such as 31 February is kept.
TEST(Calendar, ADateIsBuiltFromTheFirstCombinationOfFieldsThatIsThere) {
    const struct {
        FieldMap fields;
        bool valid;
        sDate date;
    } cases[] = {
        {FieldsOf({{1, 5}, {2, 3}, {3, 2007}}), true, {2007, 3, 5}},
        {FieldsOf({{1, 0}, {2, 0}, {3, 0}}), true, {}},
        {FieldsOf({{1, 31}, {2, 2}, {3, 2007}}), false, {2007, 2, 31}},
        {FieldsOf({{1, 5}, {2, 3}}), false, {}},
        {FieldsOf({{2, 3}, {3, 2007}}), false, {}},
        {FieldsOf({{3, 2005}, {5, 60}}), true, {2005, 3, 1}},
        {FieldsOf({{3, 2004}, {5, 60}}), true, {2004, 2, 29}},
        {FieldsOf({{3, 2007}, {4, 1}, {16, kCurrentLanguage}}), true, {2007, 1, 1}},
        {FieldsOf({{3, 2007}, {4, 2}, {7, 3}, {16, kCurrentLanguage}}), true, {2007, 1, 10}},
        {FieldsOf({{3, 2007}, {4, 1}}), false, {}},
        {FieldsOf({{1, 5}, {3, 2007}}), false, {}},
        {FieldsOf({}), false, {}},
    };
    for (const auto& [fields, valid, date] : cases) {
        sDate set(2000, 1, 1);
        EXPECT_EQ(set.SetFields(fields), valid) << testing::PrintToString(PairsOf(fields));
        EXPECT_EQ(set, date) << testing::PrintToString(PairsOf(fields));
    }
}

// The codes move the date already held, not today's, so Now leaves it alone. The week runs from
// Monday 12 to Sunday 18 March under the French rules.
TEST(Calendar, SpecialDatesMoveWithinTheirPeriod) {
    const sDate wednesday(2007, 3, 14);
    const struct {
        SpecialValue code;
        sDate date;
    } cases[] = {
        {SpecialValue::Null, {}},
        {SpecialValue::Now, wednesday},
        {SpecialValue::StartOfMonth, {2007, 3, 1}},
        {SpecialValue::EndOfMonth, {2007, 3, 31}},
        {SpecialValue::StartOfWeek, {2007, 3, 12}},
        {SpecialValue::EndOfWeek, {2007, 3, 18}},
        {SpecialValue::StartOfYear, {2007, 1, 1}},
        {SpecialValue::EndOfYear, {2007, 12, 31}},
    };
    for (const auto& [code, date] : cases) {
        sDate moved = wednesday;
        EXPECT_TRUE(moved.SetSpecial(code));
        EXPECT_EQ(moved, date) << static_cast<int>(code);
    }
}

// A date built directly from a code starts from today. The system clock counts days in UTC, so the
// tolerance of one day also covers the hours in which the local date is another.
TEST(Calendar, TodayIsTheLocalDate) {
    const auto localDays = floor<days>(system_clock::now());
    const sDate today(SpecialValue::StartOfDay);
    const sDate endOfYear(SpecialValue::EndOfYear);
    // Unless midnight passes between the two readings.
    EXPECT_LE(std::chrono::abs(DaysOf(today) - localDays), days(1));
    EXPECT_EQ(endOfYear, sDate(today.year, 12, 31));
    EXPECT_EQ(sDate(SpecialValue::Null), sDate());
}

// On the twelve-hour clock noon is written as hour 0 with field 13 set to 1, not as 12. The time
// holds hundredths, so 99 of them become 990,000,000 nanoseconds.
TEST(Calendar, FieldsOfATimeOfDay) {
    FieldMap fields = FieldsOf({{8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}});
    EXPECT_TRUE(sTime(12, 30).GetFields(fields));
    EXPECT_THAT(PairsOf(fields),
                ElementsAreArray({std::pair(8, 12), {9, 0}, {10, 30}, {11, 0}, {12, 0}, {13, 1}}));
    sTime(23, 59, 59, 99).GetFields(fields);
    EXPECT_EQ(fields.Get(DateTimeField::Nanoseconds), 990'000'000);
    EXPECT_EQ(fields.Get(DateTimeField::Hour12), 11);
}

// The 24-hour field wins when both hours are present: 14 stands against 3 with field 13 at 0.
// Without field 13, the twelve-hour value is taken as a morning hour. 24:00 is valid as the end of
// the day, but a hundredth more isn't. Values out of range are kept while the result is false, and
// no fields at all give a valid midnight.
TEST(Calendar, ATimeOfDayIsBuiltFromItsFields) {
    const struct {
        FieldMap fields;
        bool valid;
        sTime time;
    } cases[] = {
        {FieldsOf({{8, 10}, {10, 30}, {11, 15}, {12, 250'000'000}}), true, {10, 30, 15, 25}},
        {FieldsOf({{9, 3}, {13, 1}}), true, {15, 0}},
        {FieldsOf({{9, 0}, {13, 1}}), true, {12, 0}},
        {FieldsOf({{9, 3}}), true, {3, 0}},
        // 12 on the twelve-hour clock is midnight or noon.
        {FieldsOf({{9, 12}, {10, 30}, {13, 0}}), true, {0, 30}},
        {FieldsOf({{9, 12}, {10, 30}, {13, 1}}), true, {12, 30}},
        {FieldsOf({{8, 14}, {9, 3}, {13, 0}}), true, {14, 0}},
        {FieldsOf({{8, 24}}), true, {24, 0}},
        {FieldsOf({{8, 24}, {12, 10'000'000}}), false, {24, 0, 0, 1}},
        {FieldsOf({{8, 25}}), false, {25, 0}},
        {FieldsOf({{8, 10}, {10, 60}}), false, {10, 60}},
        {FieldsOf({}), true, {}},
    };
    for (const auto& [fields, valid, time] : cases) {
        sTime set;
        EXPECT_EQ(set.SetFields(fields), valid) << testing::PrintToString(PairsOf(fields));
        EXPECT_EQ(set, time) << testing::PrintToString(PairsOf(fields));
    }
}

// A time has no date to move, so the end of any period is the last hundredth of a day, and the
// start of one is midnight.
TEST(Calendar, SpecialTimesOfDay) {
    EXPECT_EQ(sTime(SpecialValue::Null), sTime());
    EXPECT_EQ(sTime(SpecialValue::StartOfWeek), sTime());
    for (const auto code : {SpecialValue::EndOfDay, SpecialValue::EndOfMonth,
                            SpecialValue::EndOfWeek, SpecialValue::EndOfYear}) {
        EXPECT_EQ(sTime(code), sTime(23, 59, 59, 99));
    }
    EXPECT_TRUE(sTime(SpecialValue::Now).IsValid());
}

// Sunday and the week of 1 January.
TEST(InAnAmericanMachine, WeeksBeginOnSunday) {
    ASSERT_EQ(ELoc::GetCurrentLCID(), platform::kEnglishUnitedStates);
    uint16_t weekday = 0;
    int16_t weekYear = 0;
    EXPECT_EQ(sDate(2007, 1, 1).GetWeek(&weekday, &weekYear), 1);
    EXPECT_EQ(weekday, 2);
    EXPECT_EQ(weekYear, 2007);
    EXPECT_EQ(sDate(2007, 12, 30).GetWeek(&weekday, &weekYear), 1);
    EXPECT_EQ(weekYear, 2008);

    // This field doesn't depend on where the week begins: a Monday is 1 here too, although GetWeek
    // calls it day 2.
    FieldMap fields = FieldsOf({{6, 0}});
    sDate(2008, 12, 29).GetFields(fields);
    EXPECT_EQ(fields.Get(DateTimeField::Weekday), 1);

    // The same Wednesday ends its week on Saturday 17 March, one day earlier than under the French
    // rules.
    sDate wednesday(2007, 3, 14);
    wednesday.SetSpecial(SpecialValue::EndOfWeek);
    EXPECT_EQ(wednesday, sDate(2007, 3, 17));
}

}  // namespace
