/*
 * Checks that a date or time format can be worked out from one sample text. Each sample is
 * analysed into a list of items, compared with the expected list, and then parsed with the
 * resulting format to prove that the two agree. Further tests read dates, times and time stamps
 * directly from free text, and write new values in the form of a sample. Results depend on the
 * machine's language and time zone: the Analyser tests expect French settings, and those at the
 * end cover any language and an American machine.
 */
#include <gtest/gtest.h>

#include "Corvane/language/ELoc.h"
#include "TimeTesting.h"

namespace {

using testing::ElementsAreArray;

// An item is a field number, a style and the text that follows it: {3, 4, "-"} is a year in four
// digits and then a dash. An empty list means that the sample must be refused.
struct Sample {
    const char* text;
    std::vector<EDateTimeFormat::Item> items;
};

void ExpectFormats(std::initializer_list<Sample> samples) {
    for (const auto& [text, items] : samples) {
        EDateTimeFormat format;
        EXPECT_EQ(format.SetFromSample(text), !items.empty()) << text;
        EXPECT_THAT(Items(format.GetItems()), ElementsAreArray(items)) << text;
        if (items.empty()) continue;

        // The format reads the whole sample back.
        Chaine rest = text;
        // Parse takes what it reads off the front of its argument. A format that covered only part
        // of the sample would leave the remainder there.
        EXPECT_FALSE(format.Parse(rest).IsEmpty()) << text;
        EXPECT_EQ(rest, "") << text;
    }
}

// The day comes first here, unless the numbers forbid it: 13 can't be a month, so "03/13/2007" is
// read month first. Unseparated digits go by their count: six or eight make day, month and year,
// or year first as in "20070305", while seven make a year and a day of the year. Field 0 holds
// text that stands before the first real field, such as "le ". The W of a week belongs to its item
// and isn't kept as separator text.
TEST(Analyser, DatesInTheLanguagesOrderOrElseTheFirstThatFits) {
    ExpectFormats({
        {"2007-03-05", ItemsOf({{3, 4, "-"}, {2, 2, "-"}, {1, 2}})},
        {"05/03/2007", ItemsOf({{1, 2, "/"}, {2, 2, "/"}, {3, 4}})},
        {"13/03/2007", ItemsOf({{1, 2, "/"}, {2, 2, "/"}, {3, 4}})},
        {"03/13/2007", ItemsOf({{2, 2, "/"}, {1, 2, "/"}, {3, 4}})},
        {"5.3.07", ItemsOf({{1, 1, "."}, {2, 1, "."}, {3, 2}})},
        {"20070305", ItemsOf({{3, 4}, {2, 2}, {1, 2}})},
        {"05032007", ItemsOf({{1, 2}, {2, 2}, {3, 4}})},
        {"070305", ItemsOf({{1, 2}, {2, 2}, {3, 2}})},
        {"2007064", ItemsOf({{3, 4}, {5, 3}})},
        {"2007-064", ItemsOf({{3, 4, "-"}, {5, 3}})},
        {"2007-W05-3", ItemsOf({{3, 4, "-"}, {4, 2, "-"}, {7, 1}})},
        {"2007-W05", ItemsOf({{3, 4, "-"}, {4, 2}})},
        {"5 mars 2007", ItemsOf({{1, 1, " "}, {2, 6, " "}, {3, 4}})},
        {"le 5 mars 2007", ItemsOf({{0, 0, "le "}, {1, 1, " "}, {2, 6, " "}, {3, 4}})},
        {"lundi 5 mars 2007", ItemsOf({{6, 6, " "}, {1, 1, " "}, {2, 6, " "}, {3, 4}})},
    });
}

// A PM anywhere in the sample turns the hour into field 9, the twelve-hour one, even when it comes
// after the minutes. The hour can therefore be settled only once the whole sample is known.
// Fractions of one, three and seven digits get styles 1, 2 and 4.
TEST(Analyser, TimesOfDay) {
    ExpectFormats({
        {"10:30", ItemsOf({{8, 2, ":"}, {10, 2}})},
        {"8h30", ItemsOf({{8, 1, "h"}, {10, 2}})},
        {"8 h 30", ItemsOf({{8, 1, " h "}, {10, 2}})},
        {"10:30:15.250", ItemsOf({{8, 2, ":"}, {10, 2, ":"}, {11, 2, "."}, {12, 2}})},
        {"10:30:15.2", ItemsOf({{8, 2, ":"}, {10, 2, ":"}, {11, 2, "."}, {12, 1}})},
        {"10:30:15.1234567", ItemsOf({{8, 2, ":"}, {10, 2, ":"}, {11, 2, "."}, {12, 4}})},
        {"10:30 PM", ItemsOf({{9, 2, ":"}, {10, 2, " "}, {13, 5}})},
        {"PM 10:30", ItemsOf({{13, 5, " "}, {9, 2, ":"}, {10, 2}})},
    });
}

// "Z" and "+0100" share style 2 of the offset field, and the colon in "+01:00" calls for style 4.
// A zone name is a field of its own, and is enough for a sample by itself. Separators are kept
// exactly, including the two blanks in "Nov  6".
TEST(Analyser, TimeStampsAndZones) {
    ExpectFormats({
        {"2007-03-05T10:30:00Z",
         ItemsOf(
             {{3, 4, "-"}, {2, 2, "-"}, {1, 2, "T"}, {8, 2, ":"}, {10, 2, ":"}, {11, 2}, {15, 2}})},
        {"2007-03-05T10:30:00+01:00",
         ItemsOf(
             {{3, 4, "-"}, {2, 2, "-"}, {1, 2, "T"}, {8, 2, ":"}, {10, 2, ":"}, {11, 2}, {15, 4}})},
        {"2007-03-05 10:30:00 +0100", ItemsOf({{3, 4, "-"},
                                               {2, 2, "-"},
                                               {1, 2, " "},
                                               {8, 2, ":"},
                                               {10, 2, ":"},
                                               {11, 2, " "},
                                               {15, 2}})},
        {"Sun, 06 Nov 1994 08:49:37 GMT", ItemsOf({{6, 5, ", "},
                                                   {1, 2, " "},
                                                   {2, 5, " "},
                                                   {3, 4, " "},
                                                   {8, 2, ":"},
                                                   {10, 2, ":"},
                                                   {11, 2, " "},
                                                   {14, 6}})},
        {"Sun Nov  6 08:49:37 1994", ItemsOf({{6, 5, " "},
                                              {2, 5, "  "},
                                              {1, 1, " "},
                                              {8, 2, ":"},
                                              {10, 2, ":"},
                                              {11, 2, " "},
                                              {3, 4}})},
        {"05/03/2007 10:30",
         ItemsOf({{1, 2, "/"}, {2, 2, "/"}, {3, 4, " "}, {8, 2, ":"}, {10, 2}})},
        {"GMT", ItemsOf({{14, 6}})},
    });
}

// Some of these hold too little, such as a lone year; others contradict themselves, such as a week
// together with a day of the year, or go out of range, such as day 400. Runs of five or nine
// digits fit no layout. A refusal must leave no items and no language behind.
TEST(Analyser, SamplesThatAreNoDate) {
    for (const char* text :
         {"", "2007", "12/2007", "12345", "123456789", "2007 2008", "hello", "10",
          "10:30:15:20:10:5", "2007-W05-064", "10 PM", "2007-400", "5 mars W05"}) {
        EDateTimeFormat format;
        EXPECT_FALSE(format.SetFromSample(text)) << text;
        EXPECT_TRUE(format.GetItems().IsEmpty()) << text;
        EXPECT_EQ(format.GetLanguageId(), 0) << text;
    }
}

// Digits alone name no language, so the current one is kept. English names in a protocol date give
// the technical language, not that of a country.
TEST(Analyser, TheLanguageIsThatOfTheFirstDateWord) {
    const struct {
        const char* text;
        LanguageId language;
    } cases[] = {
        {"2007-03-05", kCurrentLanguage},
        {"5 mars 2007", static_cast<LanguageId>(platform::kFrenchFrance)},
        {"Sun, 06 Nov 1994 08:49:37 GMT", kTechnicalLanguage},
    };
    for (const auto& [text, language] : cases) {
        EDateTimeFormat format;
        EXPECT_TRUE(format.SetFromSample(text)) << text;
        EXPECT_EQ(format.GetLanguageId(), language) << text;
    }
}

TEST(Analyser, DatesAndTimeStampsReadFreeForm) {
    const struct {
        const char* text;
        bool valid;
        sDate date;
    } dates[] = {
        {"5 mars 2007", true, {2007, 3, 5}},
        {"2007-W05-3", true, {2007, 1, 31}},
        {"2007-064", true, {2007, 3, 5}},
        {"31/02/2007", false, {2007, 2, 31}},
        {"", true, {}},
        {"garbage", false, {}},
    };
    // Starting from another date shows what a failure leaves: 31 February is kept as read but
    // reported invalid, while "garbage" clears the date. An empty text is accepted as the null
    // date.
    for (const auto& [text, valid, date] : dates) {
        sDate read(1999, 1, 1);
        EXPECT_EQ(read.ParseFreeForm(text), valid) << text;
        EXPECT_EQ(read, date) << text;
    }

    // Local time in March is one hour ahead of UTC, so 12:00 read from the text is 11:00 here.
    const ETimeStamp noon = Utc(2007, 3, 5, 11);
    ETimeStamp read;
    EXPECT_TRUE(read.ParseFreeForm("05/03/2007 12:00"));
    EXPECT_EQ(read, noon);
    // With no date in the text, just the time of day is compared. On the twelve-hour clock 12:30
    // AM is half past midnight and 12:30 PM half past noon.
    EXPECT_TRUE(read.ParseFreeForm("12:30 AM"));
    EXPECT_EQ(read.GetTime(ETimeZone::Local()), sTime(0, 30));
    EXPECT_TRUE(read.ParseFreeForm("12:30 PM"));
    EXPECT_EQ(read.GetTime(ETimeZone::Local()), sTime(12, 30));

    sTime time;
    EXPECT_TRUE(time.ParseFreeForm("10:30:15.25"));
    EXPECT_EQ(time, sTime(10, 30, 15, 25));
}

// 5 March 2007 is a Monday and the 64th day of a year that began on a Monday: 63 / 7 + 1 gives
// week 10, day 1.
TEST(Analyser, AFormatFromASampleWritesOtherValuesTheSameWay) {
    EDateTimeFormat format;
    ASSERT_TRUE(format.SetFromSample("2007-W05-3"));
    EXPECT_EQ(sDate(2007, 3, 5).Format(format), "2007-W10-1");
    ASSERT_TRUE(format.SetFromSample("Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_EQ(Utc(2007, 3, 5, 10, 30).Format(format, ETimeZone(ZoneId::Gmt)),
              "Mon, 05 Mar 2007 10:30:00 GMT");
}

// Peers write their dates with English names whatever the machine's language. Each form reads back
// to the instant written, over a century of two-digit years.
TEST(InEveryLanguage, ProtocolDatesReadBackFreeForm) {
    using enum EDateTimeFormat::Preset;
    const ETimeZone& local = ETimeZone::Local();
    const ETimeZone gmt(ZoneId::Gmt);
    // The zone given for writing must be one the text can convey. The Asctime form names none, so
    // it can only be read back as local time.
    const struct {
        EDateTimeFormat::Preset preset;
        const ETimeZone& zone;
    } forms[] = {
        {Rfc1123, gmt}, {Rfc850, gmt}, {Asctime, local}, {Iso8601, local}, {Iso8601Basic, local},
    };
    // The century is 1930 to 2029 because a two-digit 30 is read as 1930 and 29 as 2029; one year
    // beyond either end would come back a century off. The remainders vary all parts of the date
    // and time without randomness. For 1930 they give 27 November, 09:10:50. Days stop at 28, so
    // each is valid in any month.
    for (int year = 1930; year <= 2029; ++year) {
        // Local hours from 5 to 22 are never skipped or repeated when the clocks change.
        const ETimeStamp stamp(sDate(year, 1 + year % 12, 1 + year % 28),
                               sTime(5 + year % 18, year * 13 % 60, year * 17 % 60), local);
        for (const auto& [preset, zone] : forms) {
            const Chaine text = stamp.Format(EDateTimeFormat(preset), zone);
            ETimeStamp read;
            EXPECT_TRUE(read.ParseFreeForm(text)) << text.View();
            EXPECT_EQ(read, stamp) << text.View();
        }
    }

    // With a month name present, the day may stand on either side of it, and the last number is
    // the year.
    const struct {
        const char* text;
        sDate date;
    } dates[] = {
        {"06 Nov 07", {2007, 11, 6}},
        {"06-Dec-07", {2007, 12, 6}},
        {"Tuesday, 06-Nov-07", {2007, 11, 6}},
        {"Nov 06 07", {2007, 11, 6}},
    };
    for (const auto& [text, date] : dates) {
        sDate read;
        EXPECT_TRUE(read.ParseFreeForm(text)) << text;
        EXPECT_EQ(read, date) << text;
    }
}

// Only the preference changes: "05/03/2007" now starts with the month, but 13 can't be one, so
// "13/03/2007" still starts with the day. English names are now the machine's own language, so
// "March" gives that language and not the technical one.
TEST(InAnAmericanMachine, DatesAreReadMonthFirst) {
    ExpectFormats({
        {"05/03/2007", ItemsOf({{2, 2, "/"}, {1, 2, "/"}, {3, 4}})},
        {"13/03/2007", ItemsOf({{1, 2, "/"}, {2, 2, "/"}, {3, 4}})},
        {"05032007", ItemsOf({{2, 2}, {1, 2}, {3, 4}})},
        {"10:30 PM", ItemsOf({{9, 2, ":"}, {10, 2, " "}, {13, 5}})},
    });
    EDateTimeFormat format;
    ASSERT_TRUE(format.SetFromSample("March 5, 2007"));
    EXPECT_EQ(format.GetLanguageId(), static_cast<LanguageId>(platform::kEnglishUnitedStates));
}

}  // namespace
