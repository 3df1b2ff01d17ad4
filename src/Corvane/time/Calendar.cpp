#include "Corvane/time/Calendar.h"

#include <algorithm>

namespace {

constexpr int kDaysPerYear = 365;
constexpr int kDaysPer4Years = 4 * kDaysPerYear + 1;
constexpr int kDaysPerCentury = 25 * kDaysPer4Years - 1;
constexpr int kDaysPer400Years = 4 * kDaysPerCentury + 1;

// Whole years since day 0, negative before it.
int YearsBefore(int year) {
    return year > 0 ? year - 1 : year;
}

int YearAfter(int years) {
    return years >= 0 ? years + 1 : years;
}

int DaysBeforeMonth(int year, int month) {
    constexpr int kInCommonYear[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return kInCommonYear[month - 1] + (month > 2 && IsLeapYear(year) ? 1 : 0);
}

}  // namespace

bool IsLeapYear(int year) {
    if (year < 0) ++year;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int AddYears(int year, int years) {
    return YearAfter(YearsBefore(year) + years);
}

int32_t DayNumberOf(int year, int month, int day) {
    if (year == 0) return 0;
    const int monthsBefore = std::max(month, 1) - 1;
    year = AddYears(year, monthsBefore / kMonthsPerYear);

    const int years = YearsBefore(year);
    const int leapDays = FloorDivide(years, 4) - FloorDivide(years, 100) + FloorDivide(years, 400);
    return years * kDaysPerYear + leapDays +
           DaysBeforeMonth(year, monthsBefore % kMonthsPerYear + 1) + day - 1;
}

CalendarDate DateOfDayNumber(int32_t dayNumber) {
    int years = 400 * FloorDivide(dayNumber, kDaysPer400Years);
    int days = FloorRemainder(dayNumber, kDaysPer400Years);
    // The last day of a cycle is a leap day, which starts no further period.
    const auto takePeriods = [&](int yearsEach, int daysEach, int most) {
        const int periods = std::min(days / daysEach, most);
        years += periods * yearsEach;
        days -= periods * daysEach;
    };
    takePeriods(100, kDaysPerCentury, 3);
    takePeriods(4, kDaysPer4Years, 24);
    takePeriods(1, kDaysPerYear, 3);

    const int year = YearAfter(years);
    int month = kMonthsPerYear;
    while (days < DaysBeforeMonth(year, month)) --month;
    return {year, month, days - DaysBeforeMonth(year, month) + 1};
}

int32_t TransitionDayNumber(int year, int month, int weekday, int week) {
    constexpr int kLastWeek = 5;
    const int32_t earliest = week >= kLastWeek
                                 ? DayNumberOf(year, month + 1, 1) - kDaysPerWeek
                                 : DayNumberOf(year, month, 1) + kDaysPerWeek * (week - 1);
    return earliest + FloorRemainder(weekday - (WeekdayOf(earliest) + 1), kDaysPerWeek);
}
