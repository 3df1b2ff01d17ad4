#pragma once

#include <cstdint>

namespace platform {

// A reading of a clock, or a yearly rule: then `day` counts the occurrences of `weekday` in the
// month, 5 being the last, and `hour` may reach into the days around.
struct CalendarTime {
    int16_t year = 0;
    int16_t month = 0;
    int16_t weekday = 0;  // 0 is Sunday.
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t second = 0;
    int16_t millisecond = 0;
};

// Biases are minutes to add to the local time to get UTC. Each rule tells when its time begins, on
// the clock in force until then; without daylight saving both are all zero.
struct ZoneSettings {
    int32_t bias = 0;
    int32_t standardBias = 0;
    int32_t daylightBias = 0;
    CalendarTime standardRule;
    CalendarTime daylightRule;
};

CalendarTime UtcNow();
CalendarTime LocalNow();

// The rules in force today. On Linux, those of TZ or else of the system's zone.
ZoneSettings SystemZone();

}  // namespace platform
