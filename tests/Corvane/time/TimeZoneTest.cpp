/*
 * Checks the conversion between UTC instants and clock readings, for built-in zones and for the
 * machine's own zone. An instant goes out through ReadingOf and comes back through the ETimeStamp
 * constructor that takes a zone; both ways are compared with values written by hand. The hard
 * cases sit around the two clock changes of a year, north and south. The tests of the local zone
 * depend on the system zone of the process, so each needs a machine set to the rules it expects.
 */
#include <gtest/gtest.h>

#include "Corvane/time/Calendar.h"
#include "TimeTesting.h"

namespace {

// The cases below fix what these ids stand for: 9 is one hour ahead of UTC in January and two in
// July, 5 is five hours behind in January, and 21 is ten hours ahead in July, its winter.
constexpr ZoneId kEct{9};
constexpr ZoneId kEst{5};
constexpr ZoneId kAet{21};

// The reading is taken on the zone's clocks, but the stamp that results is an instant, so it can
// be compared directly with one from Utc.
ETimeStamp Local(const ETimeZone& zone, int year, int month, int day, int hour, int minute) {
    return ETimeStamp(sDate(year, month, day), sTime(hour, minute), zone);
}

TEST(TimeZone, BuiltInZonesByIdAndByName) {
    const struct {
        uint32_t id;
        const char* name;
        int biasMinutes;
    } cases[] = {
        {2, "GMT", 0},     {3, "UTC", 0},   {7, "PST", 480},   {16, "HST", 600},
        {25, "IST", -330}, {33, "CAT", 60}, {20, "ACT", -570},
    };
    for (const auto& [id, name, biasMinutes] : cases) {
        const ETimeZone zone{ZoneId{id}};
        EXPECT_EQ(zone.GetId(), ZoneId{id});
        EXPECT_EQ(zone.GetName(), name);
        // A bias is what must be added to local time to get UTC, so its sign is opposite to that
        // of an offset: PST, eight hours behind, has 480, and IST, five and a half ahead, has
        // -330.
        EXPECT_EQ(zone.GetBiasAtLocal(Utc(2007, 1, 15)).ToUnits(TimeUnit::Minute), biasMinutes)
            << name;
        EXPECT_EQ(ETimeZone::MatchName(name), ZoneId{id});
    }

    // An id without a zone gives an empty name and no offset, the default stamp serving as a zero
    // span.
    const ETimeZone unknown{ZoneId{99}};
    EXPECT_EQ(unknown.GetName(), "");
    EXPECT_EQ(unknown.GetOffsetAtUtc(Utc(2007, 7, 1)), ETimeStamp());
    ETimeZone zone{ZoneId::Gmt};
    // A refused id leaves the zone as it was, so the name is still GMT.
    EXPECT_FALSE(zone.SetFromId(ZoneId{0}));
    EXPECT_EQ(zone.GetName(), "GMT");
    EXPECT_TRUE(zone.SetFromId(ZoneId{16}));
    EXPECT_EQ(zone.GetName(), "HST");
}

TEST(TimeZone, NamesAreFoundAtTheFrontOfATextInTheirCase) {
    const struct {
        const char* text;
        ZoneId stripped;
        const char* rest;
        ZoneId matched;
    } cases[] = {
        {"UTC+5", ZoneId::Utc, "+5", ZoneId::None}, {"utc+5", ZoneId::None, "utc+5", ZoneId::None},
        {"GMT ", ZoneId::Gmt, " ", ZoneId::None},   {"GMT", ZoneId::Gmt, "", ZoneId::Gmt},
        {"IST", ZoneId{25}, "", ZoneId{25}},        {"GM", ZoneId::None, "GM", ZoneId::None},
        {"", ZoneId::None, "", ZoneId::None},
    };
    // StripName removes a name from the front and moves the view past it, while MatchName wants
    // the whole text to be the name. "GMT " is therefore stripped to " " but not matched. Without
    // a hit the view stays untouched.
    for (const auto& [text, stripped, rest, matched] : cases) {
        std::string_view view = text;
        EXPECT_EQ(ETimeZone::StripName(view), stripped) << text;
        EXPECT_EQ(view, rest);
        EXPECT_EQ(ETimeZone::MatchName(text), matched) << text;
    }
}

TEST(TimeZone, TransitionDays) {
    // The arguments are year, month, weekday counted from Sunday as 0, and occurrence, where 5
    // means the last one. October 2007 has four Sundays, so 5 gives the 28th; February 2008 does
    // have a fifth Friday, the 29th.
    EXPECT_EQ(TransitionDayNumber(2007, 10, 0, 5), sDate(2007, 10, 28).GetDayNumber());
    EXPECT_EQ(TransitionDayNumber(2007, 4, 0, 1), sDate(2007, 4, 1).GetDayNumber());
    EXPECT_EQ(TransitionDayNumber(2008, 2, 5, 5), sDate(2008, 2, 29).GetDayNumber());
    EXPECT_EQ(TransitionDayNumber(2007, 12, 1, 5), sDate(2007, 12, 31).GetDayNumber());
    EXPECT_EQ(TransitionDayNumber(2007, 3, 3, 2), sDate(2007, 3, 14).GetDayNumber());
    // Day 0 of a month is the day before its first, here crossing into the previous year.
    EXPECT_EQ(DayNumberOf(2008, 1, 0), sDate(2007, 12, 31).GetDayNumber());
}

TEST(TimeZone, ClocksChangeInTheNorth) {
    const ETimeZone ect(kEct);
    const struct {
        ETimeStamp utc;
        const char* reading;
    } cases[] = {
        {Utc(2007, 3, 25, 0, 59), "2007-03-25 01:59:00"},
        {Utc(2007, 3, 25, 1, 0), "2007-03-25 03:00:00"},
        {Utc(2007, 10, 28, 0, 59), "2007-10-28 02:59:00"},
        {Utc(2007, 10, 28, 1, 0), "2007-10-28 02:00:00"},
        {Utc(2007, 12, 31, 23, 30), "2008-01-01 00:30:00"},
    };
    // Both changes happen at 01:00 UTC. In March the reading jumps from 01:59 to 03:00; in October
    // it falls from 02:59 back to 02:00. The last case has a local year that differs from the UTC
    // year.
    for (const auto& [utc, reading] : cases) EXPECT_EQ(ReadingOf(utc, ect), reading);
}

TEST(TimeZone, ReadingsThatTheClocksSkipAreStandardAndThoseTheyRepeatDaylight) {
    const ETimeZone ect(kEct);
    const ETimeZone aet(kAet);
    const struct {
        // The references need ect and aet to outlive the table, which they do as locals declared
        // before it.
        const ETimeZone& zone;
        ETimeStamp local;
        ETimeStamp utc;
    } cases[] = {
        {ect, Local(ect, 2007, 3, 25, 1, 59), Utc(2007, 3, 25, 0, 59)},
        {ect, Local(ect, 2007, 3, 25, 2, 30), Utc(2007, 3, 25, 1, 30)},
        {ect, Local(ect, 2007, 3, 25, 3, 0), Utc(2007, 3, 25, 1, 0)},
        {ect, Local(ect, 2007, 10, 28, 2, 30), Utc(2007, 10, 28, 0, 30)},
        // The first reading after the repeated hour is standard time again.
        {ect, Local(ect, 2007, 10, 28, 3, 0), Utc(2007, 10, 28, 2, 0)},
        {aet, Local(aet, 2007, 3, 25, 1, 30), Utc(2007, 3, 24, 14, 30)},
        {aet, Local(aet, 2007, 3, 25, 2, 0), Utc(2007, 3, 24, 16, 0)},
        {aet, Local(aet, 2007, 10, 28, 2, 30), Utc(2007, 10, 27, 16, 30)},
        // The first reading after the skipped hour is daylight time.
        {aet, Local(aet, 2007, 10, 28, 3, 0), Utc(2007, 10, 27, 16, 0)},
    };
    // A skipped 02:30 in March counts as standard time, so one hour is taken off and 01:30 UTC
    // results. A repeated 02:30 in October counts as daylight time, so two hours come off and
    // 00:30 UTC results.
    for (const auto& [zone, local, utc] : cases) EXPECT_EQ(local, utc) << ReadingOf(utc, zone);
}

TEST(TimeZone, ClocksChangeInTheSouth) {
    // Daylight time here ends in March and starts in October, so July shows the standard offset of
    // ten hours.
    const ETimeZone aet(kAet);
    EXPECT_EQ(ReadingOf(Utc(2007, 10, 27, 15, 59), aet), "2007-10-28 01:59:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 10, 27, 16, 0), aet), "2007-10-28 03:00:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 3, 24, 14, 59), aet), "2007-03-25 01:59:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 3, 24, 15, 0), aet), "2007-03-25 01:00:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 7, 1), aet), "2007-07-01 10:00:00");
}

TEST(TimeZone, FieldsGiveTheIdAndTheOffsetAtTheInstant) {
    const struct {
        ZoneId id;
        ETimeStamp utc;
        int offset;
    } cases[] = {
        {kEct, Utc(2007, 1, 15), 60},
        {kEct, Utc(2007, 7, 15), 120},
        {kEst, Utc(2007, 1, 15), -300},
        {ZoneId{25}, Utc(2007, 1, 15), 330},
    };
    for (const auto& [id, utc, offset] : cases) {
        // Field 14 is the zone id and 15 the offset in minutes. Both are put in the map with 0
        // beforehand, and GetFields replaces those values.
        FieldMap fields = FieldsOf({{14, 0}, {15, 0}});
        EXPECT_TRUE(ETimeZone(id).GetFields(fields, utc));
        EXPECT_EQ(fields.Get(DateTimeField::Zone), static_cast<int>(id));
        EXPECT_EQ(fields.Get(DateTimeField::ZoneOffset), offset);
    }
}

TEST(TimeZone, AZoneIsSetFromAnOffsetOrAnIdOrElseTheSystem) {
    ETimeZone zone(kEct);
    // The offset wins over the id whatever their order in the list. It gives a nameless zone, and
    // an offset of -90 becomes a bias of 90.
    EXPECT_TRUE(zone.SetFromFields(FieldsOf({{15, -90}, {14, 2}})));
    EXPECT_EQ(zone.GetId(), ZoneId::None);
    EXPECT_EQ(zone.GetName(), "");
    EXPECT_EQ(zone.GetBiasAtLocal(Utc(2007, 1, 15)).ToUnits(TimeUnit::Minute), 90);

    EXPECT_TRUE(zone.SetFromFields(FieldsOf({{14, 7}})));
    EXPECT_EQ(zone.GetName(), "PST");
    // Id 1 is refused and the earlier zone remains.
    EXPECT_FALSE(zone.SetFromFields(FieldsOf({{14, 1}})));
    EXPECT_EQ(zone.GetName(), "PST");

    // With neither an id nor an offset in the map, the zone becomes the local one.
    EXPECT_TRUE(zone.SetFromFields(FieldsOf({{1, 5}})));
    EXPECT_EQ(zone.GetId(), ZoneId::Local);
    EXPECT_EQ(zone.GetName(), "Local");
}

TEST(TimeZone, YearsBeyondTheCacheStillConvert) {
    const ETimeZone ect(kEct);
    // The years are asked for in rising order, so the earliest ones take the places in the cache.
    // Noon UTC on 1 July is 14:00 on the daylight clock, which checks the way back as well.
    for (int year = 1950; year < 2050; ++year) {
        const ETimeStamp summer = Utc(year, 7, 1, 12);
        ASSERT_EQ(ect.GetOffsetAtUtc(summer).ToUnits(TimeUnit::Minute), 120) << year;
        ASSERT_EQ(ect.GetOffsetAtUtc(Utc(year, 1, 1, 12)).ToUnits(TimeUnit::Minute), 60) << year;
        ASSERT_EQ(ETimeStamp(sDate(year, 7, 1), sTime(14, 0), ect), summer) << year;
    }
    // The years that came first are still cached, and the later ones computed each time.
    EXPECT_EQ(ect.GetCacheYear(Utc(1950, 5, 1)).yearEnd, Utc(1950, 12, 31));
    EXPECT_EQ(ect.GetCacheYear(Utc(2049, 5, 1)).yearStart, Utc(2049, 1, 1));
    // This is one minute before the autumn change of a year that is computed afresh.
    EXPECT_EQ(ReadingOf(Utc(2049, 10, 31, 0, 59), ect), "2049-10-31 02:59:00");
}

TEST(TimeZone, AYearsTransitionsAreClockReadings) {
    const ETimeZone ect(kEct);
    const ETimeZone::CacheYear year = ect.GetCacheYear(Utc(2007, 6, 1));
    EXPECT_TRUE(year.daylightInside);
    EXPECT_EQ(year.yearStart, Utc(2007, 1, 1));
    // These stamps hold clock readings written as if they were UTC, not instants. The March change
    // at 01:00 UTC is 02:00 on the standard clock and 03:00 on the daylight clock.
    EXPECT_EQ(year.firstOnStandardClock, Utc(2007, 3, 25, 2));
    EXPECT_EQ(year.firstOnDaylightClock, Utc(2007, 3, 25, 3));
    EXPECT_EQ(year.secondOnStandardClock, Utc(2007, 10, 28, 2));
    EXPECT_EQ(year.secondOnDaylightClock, Utc(2007, 10, 28, 3));
    // The end is midnight at the start of the last day, not the end of that day.
    EXPECT_EQ(year.yearEnd, Utc(2007, 12, 31));

    // False in the south, where daylight time lies around the turn of the year instead of between
    // the two changes.
    EXPECT_FALSE(ETimeZone(kAet).GetCacheYear(Utc(2007, 6, 1)).daylightInside);
}

TEST(TimeZone, TheSharedZonesLastAndUtcHasNoBias) {
    // Equal addresses show that each call returns the same object, so a reference to it may be
    // kept.
    EXPECT_EQ(&ETimeZone::Local(), &ETimeZone::Local());
    EXPECT_EQ(ETimeZone::Local().GetId(), ZoneId::Local);
    EXPECT_EQ(ETimeZone::Local().GetName(), "Local");
    EXPECT_EQ(ETimeZone::Utc().GetName(), "");
    EXPECT_EQ(ETimeZone::Utc().GetOffsetAtUtc(Utc(2007, 7, 1)), ETimeStamp());
}

// In Paris the system's rules are those of the built-in ECT.
TEST(TimeZone, TheLocalZoneIsTheSystemsOverManyYears) {
    const ETimeZone& local = ETimeZone::Local();
    const ETimeZone ect(kEct);
    for (int year = 1996; year <= 2100; ++year) {
        const ETimeZone::CacheYear transitions = ect.GetCacheYear(Utc(year, 6, 1));
        for (const ETimeStamp around :
             {transitions.firstOnStandardClock, transitions.secondOnDaylightClock}) {
            // The centre is a clock reading used as an instant, one or two hours past the real
            // change at 01:00 UTC. A reach of 150 minutes to each side still covers that change
            // and the skipped or repeated hour.
            for (int minutes = -150; minutes <= 150; minutes += 30) {
                const ETimeStamp utc = around + ETimeStamp().FromUnits(TimeUnit::Minute, minutes);
                ASSERT_EQ(local.GetOffsetAtUtc(utc), ect.GetOffsetAtUtc(utc))
                    << ReadingOf(utc, ect);
                ASSERT_EQ(local.GetBiasAtLocal(utc), ect.GetBiasAtLocal(utc))
                    << ReadingOf(utc, ect);
            }
        }
    }
}

TEST(InAnAmericanMachine, TheLocalZoneFollowsTheAmericanRules) {
    const ETimeZone& local = ETimeZone::Local();
    // These readings need a system zone five hours behind UTC in winter, with changes at 02:00 on
    // the second Sunday of March and the first Sunday of November.
    EXPECT_EQ(ReadingOf(Utc(2007, 3, 11, 6, 59), local), "2007-03-11 01:59:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 3, 11, 7, 0), local), "2007-03-11 03:00:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 11, 4, 5, 59), local), "2007-11-04 01:59:00");
    EXPECT_EQ(ReadingOf(Utc(2007, 11, 4, 6, 0), local), "2007-11-04 01:00:00");
    // The result depends on the local zone: midnight UTC on the first day of 1970 gives minus five
    // hours, -5 x 3600, rather than 0.
    EXPECT_EQ(Utc(1970, 1, 1).ToUnixTime(), -18000);
}

// Sydney's daylight time spans the turn of the year.
TEST(InAnAustralianMachine, TheLocalZoneFollowsTheSouthernRules) {
    const ETimeZone& local = ETimeZone::Local();
    EXPECT_EQ(ReadingOf(Utc(2024, 4, 6, 15, 59), local), "2024-04-07 02:59:00");
    EXPECT_EQ(ReadingOf(Utc(2024, 4, 6, 16, 0), local), "2024-04-07 02:00:00");
    EXPECT_EQ(ReadingOf(Utc(2024, 10, 5, 15, 59), local), "2024-10-06 01:59:00");
    EXPECT_EQ(ReadingOf(Utc(2024, 10, 5, 16, 0), local), "2024-10-06 03:00:00");
    // The same reading, 02:30, is skipped in October and repeated in April. Skipped, it counts as
    // standard time, ten hours ahead, giving 16:30 UTC; repeated, it counts as daylight time,
    // eleven ahead, giving 15:30.
    EXPECT_EQ(ETimeStamp(sDate(2024, 10, 6), sTime(2, 30), local), Utc(2024, 10, 5, 16, 30));
    EXPECT_EQ(ETimeStamp(sDate(2024, 4, 7), sTime(2, 30), local), Utc(2024, 4, 6, 15, 30));
}

}  // namespace
