// The local zone against the C library, which reads the same system zone its own way.
#include <gtest/gtest.h>

#include <time.h>

#include "TimeTesting.h"

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;

// Every 20 minutes around both changes of each year, and twice a month.
void ExpectTheCLibrarysOffsets(int firstYear, int lastYear) {
    const ETimeStamp epoch = Utc(1970, 1, 1);
    // In seconds, with whether daylight time is in force.
    const auto offsetOf = [&](ETimeStamp utc) {
        const time_t seconds = (utc - epoch).GetTicks() / kTicksPerSecond;
        tm parts{};
        localtime_r(&seconds, &parts);
        return std::pair(int64_t{parts.tm_gmtoff}, parts.tm_isdst > 0);
    };
    const auto expectAt = [&](ETimeStamp utc) {
        const ETimeZone& local = ETimeZone::Local();
        ASSERT_EQ(local.GetOffsetAtUtc(utc).ToUnits(TimeUnit::Second), offsetOf(utc).first)
            << ReadingOf(utc, ETimeZone::Utc());

        // Back from the reading: a reading that the clocks repeat is taken as daylight time.
        const ETimeStamp reading = utc + local.GetOffsetAtUtc(utc);
        const ETimeStamp back = reading + local.GetBiasAtLocal(reading);
        if (back == utc) return;
        const auto [offset, isDaylight] = offsetOf(back);
        ASSERT_EQ(back + ETimeStamp(offset * kTicksPerSecond), reading)
            << ReadingOf(utc, ETimeZone::Utc());
        ASSERT_TRUE(isDaylight) << ReadingOf(utc, ETimeZone::Utc());
    };

    for (int year = firstYear; year <= lastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            expectAt(Utc(year, month, 1, 12));
            expectAt(Utc(year, month, 15));
        }
        const ETimeZone::CacheYear changes = ETimeZone::Local().GetCacheYear(Utc(year, 6, 1));
        for (const ETimeStamp around :
             {changes.firstOnStandardClock, changes.secondOnDaylightClock}) {
            for (int minutes = -300; minutes <= 300; minutes += 20) {
                expectAt(around + ETimeStamp().FromUnits(TimeUnit::Minute, minutes));
            }
        }
    }
}

TEST(TimeZone, TheLocalZoneAgreesWithTheCLibrary) {
    // The rules of today have held in Paris since 1996.
    ExpectTheCLibrarysOffsets(1996, 2200);
}

TEST(InAnAmericanMachine, TheLocalZoneAgreesWithTheCLibrary) {
    ExpectTheCLibrarysOffsets(2007, 2200);
}

TEST(InAnAustralianMachine, TheLocalZoneAgreesWithTheCLibrary) {
    ExpectTheCLibrarysOffsets(2008, 2200);
}

}  // namespace
