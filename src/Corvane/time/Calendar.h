// The proleptic Gregorian calendar. Day number 0 is Monday, 1 January of the year 1. There is no
// year 0: the year before 1 is -1.
#pragma once

#include <cstdint>

inline constexpr int kDaysPerWeek = 7;
inline constexpr int kMonthsPerYear = 12;

// Moments relative to the present, shared by sDate, sTime and ETimeStamp.
enum class SpecialValue : uint32_t {
    Null,
    Now,
    StartOfDay,
    EndOfDay,
    StartOfMonth,
    EndOfMonth,
    StartOfWeek,
    EndOfWeek,
    StartOfYear,
    EndOfYear,
};

struct CalendarDate {
    int year;
    int month;
    int day;
};

// Rounds down, so that the remainder is never negative.
template <class Integer>
constexpr Integer FloorDivide(Integer value, Integer divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

template <class Integer>
constexpr Integer FloorRemainder(Integer value, Integer divisor) {
    return (value % divisor + divisor) % divisor;
}

bool IsLeapYear(int year);
// `years` later or earlier, passing over the year 0.
int AddYears(int year, int years);

// Nothing is validated: day 0 is the day before the first, and a day or a month too many counts on.
// Year 0 gives 0.
int32_t DayNumberOf(int year, int month, int day);
CalendarDate DateOfDayNumber(int32_t dayNumber);

// 0 is Monday.
inline int WeekdayOf(int32_t dayNumber) {
    return FloorRemainder(dayNumber, kDaysPerWeek);
}

// The `week`-th such weekday of the month, 5 being the last. Here weekday 0 is Sunday.
int32_t TransitionDayNumber(int year, int month, int weekday, int week);
