#pragma once

#include <cstdint>

#include "Corvane/time/Calendar.h"
#include "Corvane/time/EDateTimeFormat.h"

// A day of the years -9999 to 9999; all zero is the null date, which is valid.
// A setter stores what it computed, and returns whether that is valid.
struct sDate {
    sDate() = default;
    constexpr sDate(int inYear, int inMonth, int onDay)
        : day(onDay), month(inMonth), year(inYear) {}
    // From today's local date.
    explicit sDate(SpecialValue special);

    bool operator==(const sDate&) const = default;
    bool IsNull() const { return *this == sDate(); }
    bool IsValid() const;
    uint8_t DaysInMonth() const;

    // Moves within the date's own month, week or year. Always true.
    bool SetSpecial(SpecialValue special);

    // The null date counts as day 0.
    int32_t GetDayNumber() const { return DayNumberOf(year, month, day); }
    bool SetDayNumber(int32_t dayNumber);
    bool AddDays(int32_t days);
    // Years, then months, then days, as a calendar counts them: a day that the new month lacks
    // becomes its last. The null date counts as day 0.
    bool AddDaysMonthsYears(int32_t days, int32_t months, int32_t years);
    bool SetFromDayOfYear(int16_t inYear, uint16_t dayOfYear);

    // Weeks follow the language; weekday 1 is its first.
    bool SetFromWeek(int16_t weekYear, uint16_t week, uint16_t weekday, LanguageId language);
    uint16_t GetWeek(uint16_t* weekday = nullptr, int16_t* weekYear = nullptr) const;

    // A Week also adds its WeekdayNumber and its Year. Always true.
    bool GetFields(FieldMap& fields) const;
    // From the month, or else the week, or else the day of the year; null and false without those.
    bool SetFields(const FieldMap& fields);

    // Both are false also when text is left over. Free form, the empty text is the null date.
    bool Parse(const Chaine& text, const EDateTimeFormat& format);
    bool ParseFreeForm(const Chaine& text);
    // The null date is the empty text.
    Chaine Format(const EDateTimeFormat& format) const;

    uint8_t day = 0;
    uint8_t month = 0;
    int16_t year = 0;
};
