/*
 * Checks that a date pattern is cut into items, that the items read text into a map of numbered
 * fields, and that they write such a map back as text. An item holds a field, a width and the
 * literal text that follows it; field 0 marks an item of text alone. Reading eats what it matches,
 * so the reading tables also state what is left over. Tests on kTechnicalLanguage expect fixed
 * English names, while those on kCurrentLanguage or a language preset take their expectations from
 * the language cache and follow the machine's settings.
 */
#include <gtest/gtest.h>

#include "Corvane/language/ELanguageInfos.h"
#include "TimeTesting.h"

namespace {

using testing::ElementsAreArray;
using Letters = EDateTimeFormat::Letters;
using Preset = EDateTimeFormat::Preset;

// The technical language gives names such as March and Sunday, so the expected texts don't depend
// on the machine's language. The result of SetPattern is dropped; a caller sees only the items.
EDateTimeFormat Compiled(std::string_view pattern, Letters letters = Letters::Full) {
    EDateTimeFormat format;
    format.SetPattern(pattern, kTechnicalLanguage, letters);
    return format;
}

TEST(DateTimeFormat, PatternsCompileIntoItems) {
    // Items are given as field, width, following text. A run of one letter makes one item, and the
    // run's length picks the width, up to a longest one: yyyyy gives the same item as yyyy. Length
    // can also change the field, as d and dd are the day (1) but ddd and dddd the weekday (6).
    // Inside quotes, two quote marks stand for one; outside, they are an empty text. An unclosed
    // quote runs to the end. With Letters::Restricted, letters such as w, Z, W, D and n stay
    // literal text.
    const struct {
        const char* pattern;
        Letters letters;
        std::vector<EDateTimeFormat::Item> items;
    } cases[] = {
        {"dd/MM/yyyy", Letters::Full, ItemsOf({{1, 2, "/"}, {2, 2, "/"}, {3, 4}})},
        {"'Le 'd MMMM", Letters::Full, ItemsOf({{0, 0, "Le "}, {1, 1, " "}, {2, 6}})},
        {"'o''clock' H", Letters::Full, ItemsOf({{0, 0, "o'clock "}, {8, 1}})},
        {"h''mm", Letters::Full, ItemsOf({{8, 1}, {10, 2}})},
        {"yyyy-ww", Letters::Restricted, ItemsOf({{3, 4, "-ww"}})},
        {"yyyy-ww", Letters::Full, ItemsOf({{3, 4, "-"}, {4, 1}})},
        {"yyyyy MMMMMM nnnnnnnnnn", Letters::Full, ItemsOf({{3, 4, " "}, {2, 6, " "}, {12, 4}})},
        {"h:mm tt", Letters::Full, ItemsOf({{8, 1, ":"}, {10, 2, " "}, {13, 6}})},
        {"d dd ddd dddd M MMM y yy t", Letters::Full,
         ItemsOf({{1, 1, " "},
                  {1, 2, " "},
                  {6, 5, " "},
                  {6, 6, " "},
                  {2, 1, " "},
                  {2, 5, " "},
                  {3, 1, " "},
                  {3, 2, " "},
                  {13, 5}})},
        {"D DD DDD W WW z zz Z n nnn nnnn", Letters::Full,
         ItemsOf({{5, 1, " "},
                  {5, 2, " "},
                  {5, 3, " "},
                  {7, 1, " "},
                  {7, 2, " "},
                  {15, 2, " "},
                  {15, 4, " "},
                  {14, 5, " "},
                  {12, 1, " "},
                  {12, 2, " "},
                  {12, 3}})},
        {"ddd MMM  d  hh:mm:ss yyyy", Letters::Full,
         ItemsOf({{6, 5, " "},
                  {2, 5, "  "},
                  {1, 1, "  "},
                  {8, 2, ":"},
                  {10, 2, ":"},
                  {11, 2, " "},
                  {3, 4}})},
        {"'it''s", Letters::Full, ItemsOf({{0, 0, "it's"}})},
        {"Z W D n", Letters::Restricted, ItemsOf({{0, 0, "Z W D n"}})},
        {"HH'h'mm", Letters::Restricted, ItemsOf({{8, 2, "h"}, {10, 2}})},
    };
    for (const auto& [pattern, letters, items] : cases) {
        EXPECT_THAT(Items(Compiled(pattern, letters).GetItems()), ElementsAreArray(items))
            << pattern;
    }

    EDateTimeFormat empty;
    // An empty pattern is reported as a failure, yet the language is taken over and one blank item
    // is left, unlike the empty list of an unknown preset. The same object can then take a real
    // pattern.
    EXPECT_FALSE(empty.SetPattern("", 1036, Letters::Full));
    EXPECT_THAT(Items(empty.GetItems()), ElementsAreArray(ItemsOf({{0, 0}})));
    EXPECT_EQ(empty.GetLanguageId(), 1036);
    EXPECT_TRUE(empty.SetPattern("text", 1036, Letters::Full));
}

TEST(DateTimeFormat, PresetsAndTimeFormats) {
    EXPECT_THAT(Items(EDateTimeFormat(Preset::Rfc1123).GetItems()),
                ElementsAreArray(ItemsOf({{6, 5, ", "},
                                          {1, 2, " "},
                                          {2, 5, " "},
                                          {3, 4, " "},
                                          {8, 2, ":"},
                                          {10, 2, ":"},
                                          {11, 2, " "},
                                          {14, 5}})));
    // Only the T separates anything here, so reading this form relies on the fixed widths of the
    // items. The last item is the offset in its form without a colon.
    EXPECT_THAT(Items(EDateTimeFormat(Preset::Iso8601Basic).GetItems()),
                ElementsAreArray(
                    ItemsOf({{3, 4}, {2, 2}, {1, 2, "T"}, {8, 2}, {10, 2}, {11, 2}, {15, 2}})));
    EXPECT_EQ(EDateTimeFormat(Preset::Iso8601).GetLanguageId(), kTechnicalLanguage);
    // A value outside the presets gives a format without items.
    EXPECT_TRUE(EDateTimeFormat(static_cast<Preset>(9)).GetItems().IsEmpty());

    // The reference is used after the temporary ELanguageInfos is gone, so the cache entry has to
    // outlive that handle.
    const LanguageCache& french = *ELanguageInfos(kCurrentLanguage);
    const EDateTimeFormat shortDate(Preset::ShortDate);
    EXPECT_EQ(shortDate.GetLanguageId(), static_cast<LanguageId>(french.lcid));
    // The preset must give the language's own short date, so the expected items come from the
    // cache and not from a fixed pattern.
    EXPECT_THAT(Items(shortDate.GetItems()),
                ElementsAreArray(Items(french.shortDateFormat.GetItems())));
    EXPECT_FALSE(EDateTimeFormat(Preset::ShortDateTime).GetItems().IsEmpty());
    EXPECT_FALSE(EDateTimeFormat(Preset::Time).GetItems().IsEmpty());
    EXPECT_FALSE(EDateTimeFormat(Preset::LongDate).GetItems().IsEmpty());

    using Kind = EDateTimeFormat::TimeKind;
    const struct {
        Kind kind;
        std::vector<EDateTimeFormat::Item> items;
    } kinds[] = {
        {Kind::HoursMinutes, ItemsOf({{8, 2, ":"}, {10, 2}})},
        {Kind::CompactHoursMinutes, ItemsOf({{8, 2}, {10, 2}})},
        {Kind::WithSeconds, ItemsOf({{8, 2, ":"}, {10, 2, ":"}, {11, 2}})},
        {Kind::CompactWithSeconds, ItemsOf({{8, 2}, {10, 2}, {11, 2}})},
        {Kind{0}, {}},
    };
    // The last case, kind 0, names no time form and must give no items.
    for (const auto& [kind, items] : kinds) {
        EXPECT_THAT(Items(EDateTimeFormat::TimeFormat(kind).GetItems()), ElementsAreArray(items))
            << static_cast<int>(kind);
    }
}

TEST(DateTimeFormat, TheFieldsOfAFormatAreEachThereOnce) {
    // The day occurs twice, as dd and as d, but is listed once, and the quoted x adds nothing.
    // Each field starts with the value 0, ready to be filled in.
    EXPECT_THAT(PairsOf(Compiled("dd.MM.yy HH:mm 'x' d").GetFields()),
                ElementsAreArray({std::pair(1, 0), {2, 0}, {3, 0}, {8, 0}, {10, 0}}));
    EXPECT_TRUE(EDateTimeFormat().GetFields().IsEmpty());
}

// One reading: the fields that must come out, as pairs of field and value, and the text that must
// be left. A failed reading has no fields and leaves the whole text.
struct Reading {
    const char* pattern;
    const char* text;
    std::vector<std::pair<int, int>> fields;  // Without the language.
    const char* rest;
};

void ExpectReadings(std::initializer_list<Reading> readings) {
    for (const auto& [pattern, text, fields, rest] : readings) {
        Chaine read = text;
        // Parse takes its text by reference and removes what it has read, so it works on a copy
        // and that copy is compared with rest.
        const FieldMap got = Compiled(pattern).Parse(read);
        auto expected = fields;
        // A successful reading also reports the language of the format as field 16, at the end of
        // the list. A failed one reports nothing, not even that.
        if (!expected.empty()) expected.emplace_back(16, kTechnicalLanguage);
        EXPECT_THAT(PairsOf(got), ElementsAreArray(expected)) << pattern << " on " << text;
        EXPECT_EQ(read, rest) << pattern << " on " << text;
    }
}

TEST(DateTimeFormat, ReadingNumbers) {
    // A lone letter takes a second digit only when literal text follows it in the pattern: d on 45
    // reads 4 and leaves 5, while d/ on 45/ reads 45. So dM on 123 gives day 1, month 2 and a
    // left-over 3. Two letters accept a single digit, but yyyy needs all four: 0207 is the year
    // 207 and 07 is refused. Literal text must match in case too.
    ExpectReadings({
        {"dd/MM/yyyy", "05/03/2007", {{1, 5}, {2, 3}, {3, 2007}}, ""},
        {"dd/MM/yyyy", "05/03/2007 x", {{1, 5}, {2, 3}, {3, 2007}}, " x"},
        {"dd/MM/yyyy", "05/03", {}, "05/03"},
        {"dd/MM/yyyy", "", {}, ""},
        {"yyyy", "07", {}, "07"},
        {"yyyy", "0207", {{3, 207}}, ""},
        {"dM", "123", {{1, 1}, {2, 2}}, "3"},
        {"d.M", "12.3", {{1, 12}, {2, 3}}, ""},
        {"'Le 'd", "Le 5", {{1, 5}}, ""},
        {"'Le 'd", "le 5", {}, "le 5"},
        {"ss", "7", {{11, 7}}, ""},
        {"DDD", "064", {{5, 64}}, ""},
        {"yyyy-w", "2007-5", {{3, 2007}, {4, 5}}, ""},
        {"d", "45", {{1, 4}}, "5"},
        {"d/", "45/", {{1, 45}}, ""},
    });
}

// The window is the system's for the language; without one, it ends at 2029.
TEST(DateTimeFormat, TwoDigitYearsReadInTheCenturyBeforeTheLanguagesLimit) {
    const ELanguageInfos technical(kTechnicalLanguage);
    // The limit is read straight from the cache entry below, so its date settings are loaded
    // first.
    technical->LoadDateSettings();
    const int limit = technical->twoDigitYearMax;
    // Keeps the earliest year tried, limit - 100, above zero.
    ASSERT_GT(limit, 100);
    // With a limit of 2029 these are 1929, 1979, 2007 and 2028. So 29 reads as 1929, not 2029: the
    // limit year itself is outside the window when reading.
    for (const int year : {limit - 100, limit - 50, limit - 22, limit - 1}) {
        const int twoDigits = year % 100;
        Chaine text = Chaine().Format("5/3/%02d", twoDigits);
        EXPECT_EQ(
            PairsOf(Compiled("d/M/yy").Parse(text)),
            (std::vector<std::pair<int, int>>{{1, 5}, {2, 3}, {3, year}, {16, kTechnicalLanguage}}))
            << text.c_str() << " with the limit " << limit;
        // Only years ending in 00 to 09 can be written with one digit. With the limit 2029 that is
        // 2007, so 7 must read like 07.
        if (twoDigits < 10) {
            text = Chaine().Format("5/3/%d", twoDigits);
            EXPECT_EQ(PairsOf(Compiled("d/M/y").Parse(text))[2], std::pair(3, year))
                << text.c_str();
        }
    }
}

TEST(DateTimeFormat, ReadingWeeksFractionsAndNames) {
    // The pattern ww compiles to the shortest width, so the item for the W05 form is built by
    // hand.
    EDateTimeFormat::Item item{DateTimeField::Week, EDateTimeFormat::Width::Two, {}};
    std::string_view text = "W05";
    int value = 0;
    EXPECT_TRUE(EDateTimeFormat::ReadField(item, text, value, kTechnicalLanguage));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(text, "");

    // Fraction digits count from the decimal point and are stored as nanoseconds: 5 is 500,000,000
    // but 050 is 50,000,000. A single n takes at most two digits, so 123 gives 120,000,000 and
    // leaves 3. Month names and the AM and PM marks match in either case, zone names only as
    // written. Weekdays run from Monday as 1 to Sunday as 7.
    ExpectReadings({
        {"nnn", "5", {{12, 500'000'000}}, ""},
        {"nnn", "050", {{12, 50'000'000}}, ""},
        {"nnnnnnn", "123456789", {{12, 123'456'789}}, ""},
        {"n", "123", {{12, 120'000'000}}, "3"},
        {"n", "5", {{12, 500'000'000}}, ""},
        {"nnz", "25+01", {{12, 250'000'000}, {15, 60}}, ""},
        {"hh:mm:ss.nn", "10:30:15.25", {{8, 10}, {10, 30}, {11, 15}, {12, 250'000'000}}, ""},
        {"MMM", "Mar", {{2, 3}}, ""},
        {"MMM", "mar", {{2, 3}}, ""},
        {"MMMM", "Marchx", {{2, 3}}, "x"},
        {"dddd", "Sunday", {{6, 7}}, ""},
        {"ddd", "Sun", {{6, 7}}, ""},
        {"MMM", "Foo", {}, "Foo"},
        {"tt", "PM", {{13, 1}}, ""},
        {"tt", "am", {{13, 0}}, ""},
        {"Z", "UTC+5", {{14, 3}}, "+5"},
        {"Z", "utc", {}, "utc"},
    });
}

TEST(DateTimeFormat, ReadingOffsets) {
    // Offsets are stored in minutes. Four digits are hours and minutes, so 0530 is 5 * 60 + 30 =
    // 330. For z, three digits work the same way, +053 being 0 hours and 53 minutes, and two
    // digits without a sign are minutes; for zz they are hours. The letter z accepts text without
    // an offset as 0 and leaves it unread.
    ExpectReadings({
        {"z", "+0530", {{15, 330}}, ""},
        {"z", "-0530", {{15, -330}}, ""},
        {"z", "0530", {{15, 330}}, ""},
        // A sign and two digits are hours.
        {"z", "+05", {{15, 300}}, ""},
        {"z", "-01", {{15, -60}}, ""},
        {"z", "+053", {{15, 53}}, ""},
        {"z", "05", {{15, 5}}, ""},
        {"z", "Z", {{15, 0}}, ""},
        {"z", "Zulu", {{15, 0}}, "ulu"},
        {"z", "x", {{15, 0}}, "x"},
        {"zz", "+05:30", {{15, 330}}, ""},
        {"zz", "-05:30", {{15, -330}}, ""},
        {"zz", "05", {{15, 300}}, ""},
        {"zz", "+1:00 x", {{15, 60}}, " x"},
    });
}

TEST(DateTimeFormat, WritingFields) {
    using Width = EDateTimeFormat::Width;
    // A width that a field has no form for, or a value without a name such as month 13, gives an
    // empty text. Fractions are cut, not rounded: 5,000,000 nanoseconds are 0.005 seconds, written
    // 00, 005, 005000 or 005000000 by width. The digits are a minimum, so a value above one second
    // comes out with ten.
    const struct {
        int field;
        Width width;
        int value;
        const char* text;
    } cases[] = {
        {1, Width::Shortest, 5, "5"},
        {1, Width::Two, 5, "05"},
        {1, Width::Four, 5, ""},
        {2, Width::Two, 3, "03"},
        {2, Width::Abbreviated, 3, "Mar"},
        {2, Width::FullName, 3, "March"},
        {2, Width::Three, 3, "March"},
        {2, Width::FullName, 13, ""},
        {2, Width::FullName, 0, ""},
        {3, Width::Shortest, 2007, "7"},
        {3, Width::Two, 7, "07"},
        {3, Width::Four, 207, "0207"},
        {3, Width::Three, 2007, ""},
        {4, Width::Two, 5, "W05"},
        {4, Width::Shortest, 5, ""},
        {5, Width::Three, 64, "064"},
        {5, Width::Two, 64, ""},
        {6, Width::Abbreviated, 7, "Sun"},
        {6, Width::FullName, 1, "Monday"},
        {6, Width::Two, 1, ""},
        {7, Width::Shortest, 3, "3"},
        {7, Width::Two, 3, ""},
        {8, Width::Shortest, 9, "9"},
        {8, Width::Two, 9, "09"},
        {10, Width::Four, 7, "07"},
        {11, Width::Two, 59, "59"},
        {12, Width::Shortest, 5'000'000, "00"},
        {12, Width::Two, 5'000'000, "005"},
        {12, Width::Three, 5'000'000, "005000"},
        {12, Width::Four, 5'000'000, "005000000"},
        {12, Width::Four, 1'234'567'890, "1234567890"},
        {13, Width::Abbreviated, 1, "PM"},
        {13, Width::Abbreviated, 0, "AM"},
        {13, Width::FullName, 1, ""},
        {14, Width::Abbreviated, 2, "GMT"},
        {14, Width::Abbreviated, 25, "IST"},
        {14, Width::Abbreviated, 99, ""},
        {15, Width::Two, 0, "Z"},
        {15, Width::Four, 0, "Z"},
        {15, Width::Two, -330, "-0530"},
        {15, Width::Four, 90, "+01:30"},
        {16, Width::Two, 1036, ""},
    };
    for (const auto& [field, width, value, text] : cases) {
        // The item carries a slash that none of the expected texts contain: WriteField writes the
        // field alone and leaves the following text to its caller.
        const EDateTimeFormat::Item item{static_cast<DateTimeField>(field), width, "/"};
        EXPECT_EQ(EDateTimeFormat::WriteField(item, value, kTechnicalLanguage), text)
            << field << ' ' << static_cast<int>(width) << ' ' << value;
    }
}

// The window ends with 2029 here, with 2049 under Wine.
TEST(DateTimeFormat, YearsOfTwoDigitsAreWrittenOnlyInsideTheWindow) {
    EDateTimeFormat format;
    format.SetPattern("yy", kCurrentLanguage, Letters::Full);
    const int end = ELanguageInfos(kCurrentLanguage)->twoDigitYearMax;
    // The cases below count back from the limit, so a limit of 0 would give them years before the
    // year 1.
    ASSERT_NE(end, 0);
    const auto twoDigits = [](int year) { return Chaine().Format("%02d", year % 100); };
    // With a limit of 2029, 1930 to 2028 are written with two digits, 1929 and 2029 in full.
    // Reading would take 29 as 1929, so writing 2029 as 29 would change the year.
    const struct {
        int year;
        Chaine text;
    } cases[] = {
        {end - 100, Chaine().SetInt(end - 100)}, {end - 99, twoDigits(end - 99)}, {2007, "07"},
        {end - 1, twoDigits(end - 1)},           {end, Chaine().SetInt(end)},
    };
    for (const auto& [year, text] : cases) {
        const Chaine written = format.Format(FieldsOf({{3, year}}));
        EXPECT_EQ(written, text) << year;
        // What is written with two digits reads back.
        Chaine read = written;
        // Years outside the window come out in full and are not read back here.
        if (written.GetLength() == 2) {
            EXPECT_EQ(format.Parse(read).Get(DateTimeField::Year), year);
        }
    }
}

TEST(DateTimeFormat, WritingAMapNeedsEveryFieldOfTheFormat) {
    const EDateTimeFormat format = Compiled("'On 'dd/MM/yyyy' at 'hh:mm");
    EXPECT_EQ(format.Format(FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {8, 10}, {10, 30}})),
              "On 05/03/2007 at 10:30");
    // Field 10, the minutes, is missing, so the result is empty and even the literal text is held
    // back.
    EXPECT_EQ(format.Format(FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {8, 10}})), "");
    EXPECT_EQ(format.Format({}), "");
    // A format of text alone asks for no field, and the unused day in the map does not matter.
    EXPECT_EQ(Compiled("'only text'").Format(FieldsOf({{1, 5}})), "only text");
}

TEST(DateTimeFormat, DatesReadAndWriteInTheLanguagesForms) {
    const EDateTimeFormat shortDate(Preset::ShortDate);
    sDate date;
    EXPECT_TRUE(date.Parse(sDate(2007, 3, 5).Format(shortDate), shortDate));
    EXPECT_EQ(date, sDate(2007, 3, 5));
    // A day that the month lacks makes Parse fail, but the date keeps the parts as read. A time
    // stamp counts such a day on into March instead.
    EXPECT_FALSE(date.Parse("31/02/2007", Compiled("dd/MM/yyyy")));
    EXPECT_EQ(date, sDate(2007, 2, 31));
    // The date itself is readable; the text left after it is what makes this fail.
    EXPECT_FALSE(date.Parse("05/03/2007 x", Compiled("dd/MM/yyyy")));

    // The week ends up blank because w compiles to a width that writes nothing for it. The field
    // is still supplied, as a missing one would empty the whole text.
    EXPECT_EQ(sDate(2007, 3, 5).Format(Compiled("dddd d MMMM yyyy, 'week' w")),
              "Monday 5 March 2007, week ");
    // 5 March is day 31 + 28 + 5 = 64 of 2007.
    EXPECT_EQ(sDate(2007, 3, 5).Format(Compiled("yyyy-DDD")), "2007-064");
}

}  // namespace
