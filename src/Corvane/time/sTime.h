#pragma once

#include <cstdint>

#include "Corvane/time/Calendar.h"
#include "Corvane/time/DateTimeField.h"

// A time of day, from 00:00:00.00 to 24:00:00.00.
struct sTime {
    static constexpr int kNanosecondsPerHundredth = 10'000'000;

    sTime() = default;
    constexpr sTime(int hours, int minutes, int seconds = 0, int fraction = 0)
        : hundredths(fraction), second(seconds), minute(minutes), hour(hours) {}
    // The local time now, 00:00:00.00 for a start, or 23:59:59.99 for an end.
    explicit sTime(SpecialValue special);

    bool operator==(const sTime&) const = default;
    bool IsValid() const;

    // Always true.
    bool GetFields(FieldMap& fields) const;
    // Absent fields are 0. Stores what it computed, and returns whether that is valid.
    bool SetFields(const FieldMap& fields);

    uint8_t hundredths = 0;
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
};
