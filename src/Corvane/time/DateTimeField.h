// The fields through which every date, time of day and time stamp meets text.
#pragma once

#include <cstdint>

#include "Corvane/containers/FSortedMap.h"

enum class DateTimeField : uint32_t {
    None,
    Day,
    Month,
    Year,  // Beside Week, the year that the week belongs to.
    Week,
    DayOfYear,
    Weekday,        // 1 is Monday.
    WeekdayNumber,  // 1 is the language's first weekday.
    Hour,
    Hour12,
    Minute,
    Second,
    Nanoseconds,
    Afternoon,
    Zone,        // The id of a built-in zone.
    ZoneOffset,  // Minutes east of UTC.
    Language,
};

// A value fills the fields that a map holds already, and builds itself from those it finds.
using FieldMap = FSortedMap<DateTimeField, int>;

inline void FillField(FieldMap& fields, DateTimeField field, int value) {
    const int index = fields.IndexOf(field);
    if (index != kNotFound) fields.GetAt(index).value = value;
}

inline int FieldOr(const FieldMap& fields, DateTimeField field, int absent) {
    const int* value = fields.Lookup(field);
    return value ? *value : absent;
}
