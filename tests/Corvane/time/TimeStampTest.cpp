/*
 * Checks a time stamp kept as a signed count of 100-nanosecond ticks in UTC: its unit arithmetic,
 * its calendar parts in a zone, and its way to and from field maps and text. Zero ticks means no
 * value, so the first instant of the year 1 is held as tick 1. Zones come in only when parts,
 * fields or texts are made or read. Failure tests start from 42 ticks to show whether a refused
 * input clears the stamp. Some expected values need a machine set to Paris time and, for the short
 * form, to day, month, year order.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "TimeTesting.h"
#include "support/Faults.h"

namespace {

using testing::ElementsAre;

// One tick is 100 nanoseconds, so nanosecond values lose their last two digits when stored.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

TEST(TimeStamp, UnitsConvertAsTheirSizesSay) {
    EXPECT_EQ(ConvertUnits(7, TimeUnit::Hundredth, TimeUnit::Nanosecond), 70'000'000);
    // ConvertUnits cuts towards zero: 99.99999 hundredths become 99, and the negative value
    // becomes -99, not -100.
    EXPECT_EQ(ConvertUnits(999'999'900, TimeUnit::Nanosecond, TimeUnit::Hundredth), 99);
    EXPECT_EQ(ConvertUnits(-999'999'900, TimeUnit::Nanosecond, TimeUnit::Hundredth), -99);
    EXPECT_EQ(ConvertUnits(3, TimeUnit::Millisecond, TimeUnit::Nanosecond), 3'000'000);
    EXPECT_EQ(ConvertUnits(1, TimeUnit::Century, TimeUnit::Year), 100);
    // A century is 36,524 days here. In nanoseconds, two centuries still fit in 64 bits, but three
    // don't.
    EXPECT_EQ(ConvertUnits(1, TimeUnit::Century, TimeUnit::Nanosecond), 3'155'673'600'000'000'000);

    // FromUnits cuts as well, for whole and for floating values: 199 nanoseconds are one tick, and
    // 250.0 are two.
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Nanosecond, 199).GetTicks(), 1);
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Nanosecond, -199).GetTicks(), -1);
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Second, 1.99999999).GetTicks(), 19'999'999);
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Nanosecond, 250.0).GetTicks(), 2);
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Century, 1).GetTicks(), 36524 * kTicksPerDay);
    // A year as a unit is 365 days, with no leap days, so adding units is not calendar arithmetic.
    EXPECT_EQ(ETimeStamp().FromUnits(TimeUnit::Year, 1).AddUnits(TimeUnit::Day, -365).GetTicks(),
              0);

    // ToUnits rounds where ConvertUnits cuts, and the result fits rounding to hundredths first:
    // 1.495 seconds become 1.50 and then 2, while 1.494 become 1.49 and then 1. Negative values
    // mirror this.
    EXPECT_EQ(ETimeStamp(14'950'000).ToUnits(TimeUnit::Second), 2);
    EXPECT_EQ(ETimeStamp(14'940'000).ToUnits(TimeUnit::Second), 1);
    EXPECT_EQ(ETimeStamp(-14'950'000).ToUnits(TimeUnit::Second), -2);
    EXPECT_EQ(ETimeStamp(3).ToUnits(TimeUnit::Nanosecond), 300);
    EXPECT_EQ(ETimeStamp(kTicksPerDay * 3 / 2).ToUnits(TimeUnit::Hour), 36);
}

TEST(TimeStamp, SplittingCutsWholeUnitsAndRoundsTheLastBelowTheSecond) {
    const int64_t dayAndAHalf = kTicksPerDay * 3 / 2;
    // Only the first part carries the sign: minus one and a half days is -1 and 12, to be read as
    // -(1 day 12 hours).
    EXPECT_THAT(Items(ETimeStamp(-dayAndAHalf).Split(TimeUnit::Day, TimeUnit::Hour)),
                ElementsAre(-1, 12));
    // This is 1 day, 12 hours, 1 minute and 2.2345678 seconds. The first unit takes up everything
    // larger, so splitting from minutes gives 36 * 60 + 1 = 2161. As the last unit, milliseconds
    // round 234.5678 to 235, and hundredths give 23.
    const int64_t ticks = dayAndAHalf + 61 * kTicksPerSecond + 12'345'678;
    EXPECT_THAT(Items(ETimeStamp(ticks).Split(TimeUnit::Day, TimeUnit::Nanosecond)),
                ElementsAre(1, 12, 1, 2, 234'567'800));
    EXPECT_THAT(Items(ETimeStamp(ticks).Split(TimeUnit::Hour, TimeUnit::Hundredth)),
                ElementsAre(36, 1, 2, 23));
    EXPECT_THAT(Items(ETimeStamp(ticks).Split(TimeUnit::Minute, TimeUnit::Millisecond)),
                ElementsAre(2161, 2, 235));
}

TEST(TimeStamp, TheFirstInstantIsNotTakenForNoValue) {
    EXPECT_EQ(Utc(1, 1, 1).GetTicks(), 1);
    EXPECT_FALSE(Utc(1, 1, 1).IsNull());
    ETimeStamp stamp;
    stamp.SetParts({1, 1, 1, 0, 0, 0, 100}, ETimeZone::Utc());
    EXPECT_EQ(stamp.GetTicks(), 1);
    // 50 nanoseconds are less than one tick and would give 0, which means no value, so the stamp
    // is raised to 1.
    stamp.SetParts({1, 1, 1, 0, 0, 0, 50}, ETimeZone::Utc());
    EXPECT_EQ(stamp.GetTicks(), 1);
    // Parts left at their defaults are no date at all, so they give the null stamp and not the
    // first instant.
    stamp.SetParts({}, ETimeZone::Utc());
    EXPECT_TRUE(stamp.IsNull());
}

TEST(TimeStamp, CalendarPartsCountOnWhenOutOfRange) {
    // February 2007 has 28 days, so its 31st is three days past the end: 3 March. Hour 24 and
    // month 13 carry over in the same way.
    EXPECT_EQ(Utc(2007, 2, 31), Utc(2007, 3, 3));
    EXPECT_EQ(Utc(2007, 1, 1, 24), Utc(2007, 1, 2));
    EXPECT_EQ(Utc(2007, 13, 1), Utc(2008, 1, 1));
    ETimeStamp stamp;
    EXPECT_TRUE(stamp.SetDate(2000, 1, 1));
    // 1999 years lie before this day: 1999 * 365 + 484 leap days = 730,119. SetDate takes no zone,
    // and the result is a whole number of days.
    EXPECT_EQ(stamp.GetTicks(), 730119 * kTicksPerDay);
}

TEST(TimeStamp, PartsAreTheZonesClockReading) {
    const ETimeStamp stamp = Utc(2000, 12, 31, 23, 59, 59);
    const TimeStampParts parts = stamp.GetParts(ETimeZone::Utc());
    EXPECT_EQ(
        std::tuple(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second),
        std::tuple(2000, 12, 31, 23, 59, 59));

    // This zone is nine hours ahead of UTC, so the last second of the year is already 08:59:59 on
    // 1 January there. The same date and time in that zone must lead back to the stamp.
    const ETimeZone tokyo(ZoneId{19});
    EXPECT_EQ(stamp.GetDate(tokyo), sDate(2001, 1, 1));
    EXPECT_EQ(stamp.GetTime(tokyo), sTime(8, 59, 59));
    EXPECT_EQ(ETimeStamp(sDate(2001, 1, 1), sTime(8, 59, 59), tokyo), stamp);

    // Asking for the date alone leaves the hour at 0, though the clock there shows 8. The day is
    // still the zone's own.
    const TimeStampParts dateOnly = stamp.GetParts(tokyo, ETimeStamp::Wanted::Date);
    EXPECT_EQ(std::tuple(dateOnly.day, dateOnly.hour), std::tuple(1, 0));
    // 1,234,567 ticks are 123,456,700 nanoseconds. The parts keep all of it, while sTime keeps
    // only hundredths, cut to 12.
    const ETimeStamp fraction(stamp.GetTicks() + 1234567);
    EXPECT_EQ(fraction.GetParts(tokyo, ETimeStamp::Wanted::Time).nanoseconds, 123'456'700U);
    EXPECT_EQ(fraction.GetTime(tokyo).hundredths, 12);
}

TEST(TimeStamp, NowIsTheSystemsClock) {
    ETimeStamp now;
    EXPECT_TRUE(now.SetSpecial(SpecialValue::Now));
    const auto expected = std::chrono::system_clock::now();
    const int64_t unixSeconds = (now.GetTicks() - Utc(1970, 1, 1).GetTicks()) / kTicksPerSecond;
    const int64_t expectedSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(expected.time_since_epoch()).count();
    // The two clocks are read one after the other and cut to whole seconds, so a small difference
    // is allowed.
    EXPECT_LE(std::abs(unixSeconds - expectedSeconds), 2);
}

TEST(TimeStamp, SpecialInstantsAreLocalDaysAndPeriods) {
    const ETimeZone& local = ETimeZone::Local();
    const struct {
        SpecialValue code;
        sTime time;
    } cases[] = {
        {SpecialValue::StartOfDay, {0, 0}},
        {SpecialValue::EndOfDay, {23, 59, 59, 99}},
        {SpecialValue::StartOfMonth, {0, 0}},
        {SpecialValue::EndOfYear, {23, 59, 59, 99}},
    };
    // The expected date is sDate's own reading of the same code, so both types must agree on where
    // a period starts and ends in local time.
    for (const auto& [code, time] : cases) {
        ETimeStamp stamp;
        EXPECT_TRUE(stamp.SetSpecial(code));
        EXPECT_EQ(stamp.GetDate(local), sDate(code));
        EXPECT_EQ(stamp.GetTime(local), time);
    }
    ETimeStamp end;
    end.SetSpecial(SpecialValue::EndOfDay);
    // The end of a day is its last hundredth of a second, not its last tick, which matches what
    // sTime can hold.
    EXPECT_EQ(end.GetParts(local).nanoseconds, 990'000'000U);
    end.SetSpecial(SpecialValue::Null);
    EXPECT_TRUE(end.IsNull());
}

TEST(TimeStamp, FieldsCarryTheFullFractionAndTheZone) {
    const ETimeStamp stamp(Utc(2007, 3, 5, 10, 30, 15).GetTicks() + 1234567);
    // The map says which fields are wanted, and GetFields fills in just those. In zone 9, one hour
    // ahead in March, 10:30 UTC gives hour 11 and offset 60.
    FieldMap fields = FieldsOf({{1, 0}, {3, 0}, {8, 0}, {12, 0}, {14, 0}, {15, 0}});
    EXPECT_TRUE(stamp.GetFields(fields, ETimeZone(ZoneId{9})));
    EXPECT_THAT(PairsOf(fields),
                ElementsAre(std::pair(1, 5), std::pair(3, 2007), std::pair(8, 11),
                            std::pair(12, 123'456'700), std::pair(14, 9), std::pair(15, 60)));
}

TEST(TimeStamp, ATimeStampIsBuiltInTheZoneOfItsFields) {
    // An offset (15) is subtracted from the clock reading: 10:00 at +60 is 09:00 UTC. A zone
    // number (14) follows that zone's rules for the date, so zone 5 is five hours behind in March
    // and four in July. Fractions come in nanoseconds, 500 being 5 ticks.
    const struct {
        FieldMap fields;
        bool done;
        ETimeStamp stamp;
    } cases[] = {
        {FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {8, 10}, {15, 60}}), true, Utc(2007, 3, 5, 9)},
        {FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {8, 10}, {14, 5}}), true, Utc(2007, 3, 5, 15)},
        {FieldsOf({{1, 5}, {2, 7}, {3, 2007}, {8, 10}, {14, 5}}), true, Utc(2007, 7, 5, 14)},
        {FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {8, 10}, {14, 99}}), false, {}},
        {FieldsOf({{1, 5}, {2, 3}, {3, 2007}, {12, 500}, {15, 0}}), true,
         ETimeStamp(Utc(2007, 3, 5).GetTicks() + 5)},
        {FieldsOf({}), false, {}},
    };
    for (const auto& [fields, done, stamp] : cases) {
        // An unknown zone or an empty map must not leave the old 42 ticks in place; the stamp
        // becomes null.
        ETimeStamp set(42);
        EXPECT_EQ(set.SetFields(fields), done) << testing::PrintToString(PairsOf(fields));
        EXPECT_EQ(set, stamp) << testing::PrintToString(PairsOf(fields));
    }
}

TEST(TimeStamp, WithoutAZoneTheFieldsAreLocal) {
    ETimeStamp stamp;
    EXPECT_TRUE(stamp.SetFields(FieldsOf({{1, 5}, {2, 7}, {3, 2007}, {8, 10}})));
    EXPECT_EQ(stamp, ETimeStamp(sDate(2007, 7, 5), sTime(10, 0), ETimeZone::Local()));
    // A time alone counts from day 0.
    EXPECT_TRUE(stamp.SetFields(FieldsOf({{8, 10}, {15, 0}})));
    EXPECT_EQ(stamp.GetTicks(), 10 * 3600 * kTicksPerSecond);
}

TEST(TimeStamp, Texts) {
    const ETimeStamp stamp = Utc(1994, 11, 6, 8, 49, 37);
    EXPECT_EQ(stamp.ToIso8601(ETimeZone::Utc()), "1994-11-06T08:49:37Z");
    EXPECT_EQ(stamp.ToIso8601(ETimeZone(ZoneId{5})), "1994-11-06T03:49:37-05:00");
    EXPECT_EQ(
        stamp.Format(EDateTimeFormat(EDateTimeFormat::Preset::Rfc1123), ETimeZone(ZoneId::Gmt)),
        "Sun, 06 Nov 1994 08:49:37 GMT");
    // A null stamp has no text in any of these forms, rather than a date in the year 1.
    for (const auto preset : {EDateTimeFormat::Preset::Rfc1123, EDateTimeFormat::Preset::Iso8601,
                              EDateTimeFormat::Preset::ShortDateTime}) {
        EXPECT_EQ(ETimeStamp().Format(EDateTimeFormat(preset), ETimeZone::Utc()), "");
    }
}

TEST(TimeStamp, ReadingWithAFormat) {
    EDateTimeFormat format;
    format.SetPattern("dd/MM/yyyy hh:mm Z", kTechnicalLanguage, EDateTimeFormat::Letters::Full);
    ETimeStamp stamp;
    // The day is counted on to 3 March, and the stamp accepts it, unlike sDate.
    EXPECT_TRUE(stamp.ParseWithFormat("31/02/2007 10:30 UTC", format));
    EXPECT_EQ(stamp, Utc(2007, 3, 3, 10, 30));
    // Left-over text makes the call fail, yet the stamp still holds the instant.
    EXPECT_FALSE(stamp.ParseWithFormat("31/02/2007 10:30 UTC!", format));
    EXPECT_EQ(stamp, Utc(2007, 3, 3, 10, 30));
    // A zone name that can't be read fails the format as a whole, and the stamp is cleared.
    EXPECT_FALSE(stamp.ParseWithFormat("31/02/2007 10:30 XYZ", format));
    EXPECT_TRUE(stamp.IsNull());

    format.SetPattern("dd/MM/yyyy hh:mm ZZZ", kTechnicalLanguage, EDateTimeFormat::Letters::Full);
    ETimeStamp ist;
    EXPECT_TRUE(ist.ParseWithFormat("05/03/2007 10:30 IST", format));
    // IST is taken as five and a half hours ahead of UTC, so 10:30 becomes 05:00.
    EXPECT_EQ(ist, Utc(2007, 3, 5, 5, 0));
}

TEST(TimeStamp, ReadingFreeForm) {
    // The result and the stamp are checked apart, as they don't always go together. Empty text
    // succeeds with a null stamp, text without a date fails with one, and text after a full date
    // fails but keeps the instant. An offset is taken off the clock reading: 10:30 at -0530 is
    // 16:00 UTC.
    const struct {
        const char* text;
        bool done;
        ETimeStamp stamp;
    } cases[] = {
        {"2007-03-05T10:30:00Z", true, Utc(2007, 3, 5, 10, 30)},
        {"2007-03-05T10:30:00+01:00", true, Utc(2007, 3, 5, 9, 30)},
        {"2007-03-05T10:30:00+01", true, Utc(2007, 3, 5, 9, 30)},
        {"20070305T103000-0530", true, Utc(2007, 3, 5, 16)},
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, Utc(1994, 11, 6, 8, 49, 37)},
        {"Sunday, 06-Nov-94 08:49:37 GMT", true, Utc(1994, 11, 6, 8, 49, 37)},
        {"2007-03-05T10:30:15.250Z", true,
         ETimeStamp(Utc(2007, 3, 5, 10, 30, 15).GetTicks() + 2'500'000)},
        // Two digits of a fraction, whatever follows them.
        {"2007-03-05T10:30:15.25Z", true,
         ETimeStamp(Utc(2007, 3, 5, 10, 30, 15).GetTicks() + 2'500'000)},
        {"2007-03-05T10:30:15.25+01:00", true,
         ETimeStamp(Utc(2007, 3, 5, 9, 30, 15).GetTicks() + 2'500'000)},
        {"2007-03-05T10:30:15.5+01:00", true,
         ETimeStamp(Utc(2007, 3, 5, 9, 30, 15).GetTicks() + 5'000'000)},
        {"2007-03-05T10:30:00.000-05:00", true, Utc(2007, 3, 5, 15, 30)},
        {"", true, {}},
        {"no date", false, {}},
        {"2007-03-05T10:30:00Z trailing", false, Utc(2007, 3, 5, 10, 30)},
    };
    for (const auto& [text, done, stamp] : cases) {
        ETimeStamp read(42);
        EXPECT_EQ(read.ParseFreeForm(text), done) << text;
        EXPECT_EQ(read, stamp) << text;
    }
}

TEST(TimeStamp, TheLanguagesOwnFormReadsBack) {
    const ETimeStamp stamp = Utc(2007, 3, 5, 10, 30, 15);
    // The text carries no zone, so it must be written in local time to read back as the same
    // instant. The stamp has whole seconds because this form drops fractions.
    const Chaine text = stamp.FormatShortDateTime(ETimeZone::Local());
    EXPECT_FALSE(text.IsEmpty());
    ETimeStamp read;
    EXPECT_EQ(read.Parse(text), stamp) << text.View();
    EXPECT_EQ(read.Parse("2007-03-05T10:30:15Z"), stamp);
    // Parse returns the stamp itself, so unreadable text shows only as a null value.
    EXPECT_TRUE(read.Parse("rubbish").IsNull());
}

TEST(TimeStamp, ARefusedAllocationLeavesNothingBehind) {
    // The stamp is created inside the function, so nothing carries over from one run to the next.
    const auto readAndWrite = [] {
        ETimeStamp stamp;
        ASSERT_TRUE(stamp.ParseFreeForm("Sun, 06 Nov 1994 08:49:37 GMT"));
        EXPECT_EQ(
            stamp.Format(EDateTimeFormat(EDateTimeFormat::Preset::Rfc850), ETimeZone(ZoneId::Gmt)),
            "Sunday, 06-Nov-94 08:49:37 GMT");
        // Needs the Paris zone and day, month, year order: 08:49:37 GMT is 09:49:37 on the local
        // clock in November.
        EXPECT_EQ(stamp.FormatShortDateTime(ETimeZone::Local()), "06/11/1994 09:49:37");
    };
    // The count must be above zero, or there was no allocation to refuse and the test would show
    // nothing.
    EXPECT_GT(support::RefuseEachAllocation(readAndWrite, [] {}), 0U);
}

// Paris is one hour east of UTC in winter.
TEST(TimeStamp, UnixTimeCountsToTheLocalClock) {
    // Unix time is given here as the local clock shows it: one hour more than the UTC count in
    // winter, and 7,200 seconds more in July.
    EXPECT_EQ(Utc(1970, 1, 1).ToUnixTime(), 3600);
    EXPECT_EQ(Utc(2007, 7, 1).ToUnixTime(), 1183248000 + 7200);
}

}  // namespace
