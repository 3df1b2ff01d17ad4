#include "platform/Clock.h"

#include <windows.h>

#include <bit>

namespace platform {

CalendarTime UtcNow() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return std::bit_cast<CalendarTime>(now);
}

CalendarTime LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return std::bit_cast<CalendarTime>(now);
}

ZoneSettings SystemZone() {
    TIME_ZONE_INFORMATION zone;
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return {};
    return {zone.Bias, zone.StandardBias, zone.DaylightBias,
            std::bit_cast<CalendarTime>(zone.StandardDate),
            std::bit_cast<CalendarTime>(zone.DaylightDate)};
}

}  // namespace platform
