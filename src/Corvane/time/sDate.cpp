/*
 * Does calendar arithmetic on a date of year, month and day, and converts it to and from fields
 * and texts. Steps by days and weeks go through a day number and come back through SetDayNumber,
 * while months and years are moved on the parts themselves. Week numbers depend on a language's
 * first weekday and first-week rule, which Weeks reads. Many setters store their result even when
 * they return false, so the return value tells whether the date is valid and not whether it
 * changed.
 */
#include "Corvane/time/sDate.h"

#include <algorithm>
#include <cstdlib>

#include "Corvane/language/ELanguageInfos.h"
#include "platform/Clock.h"

// A wider or additional member stops the build here.
static_assert(sizeof(sDate) == 4);

using Field = DateTimeField;

namespace {

// The limit holds on both sides of year 0, which is itself not valid.
constexpr int kMaxYear = 9999;

class Weeks {
public:
    explicit Weeks(LanguageId id) {
        const ELanguageInfos language(id);
        // The settings have to be loaded before the two lines below read them.
        language->LoadDateSettings();
        firstWeekday_ = language->firstWeekday;
        rule_ = language->firstWeekRule;
    }

    int32_t StartOfWeek(int32_t dayNumber) const {
        // The difference can be negative, and the floor remainder still counts back: weekday 0
        // with first weekday 1 gives -1, hence 6 days back.
        return dayNumber - FloorRemainder(WeekdayOf(dayNumber) - firstWeekday_, kDaysPerWeek);
    }

    int32_t StartOfYear(int year) const {
        // The week that holds this day of January is week 1. If it holds the 7th, it starts on the
        // 1st at the earliest and is full; if it holds the 4th, at least four of its days are in
        // January.
        const int dayInFirstWeek = rule_ == FirstWeekRule::FirstFullWeek   ? 7
                                   : rule_ == FirstWeekRule::FirstFourDays ? 4
                                                                           : 1;
        return StartOfWeek(DayNumberOf(year, 1, dayInFirstWeek));
    }

private:
    int firstWeekday_;
    FirstWeekRule rule_;
};

}  // namespace

sDate::sDate(SpecialValue special) {
    if (special == SpecialValue::Null) return;
    const platform::CalendarTime now = platform::LocalNow();
    *this = sDate(now.year, now.month, now.day);
    // Now matches no case in SetSpecial, so today's date stays as it is.
    SetSpecial(special);
}

bool sDate::IsValid() const {
    return IsNull() || (year != 0 && std::abs(year) <= kMaxYear && month >= 1 &&
                        month <= kMonthsPerYear && day >= 1 && day <= DaysInMonth());
}

uint8_t sDate::DaysInMonth() const {
    constexpr uint8_t kInCommonYear[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Protects the table from a month out of range. IsValid and the cut in AddDaysMonthsYears use
    // the result as the highest day.
    if (month < 1 || month > kMonthsPerYear) return 0;
    return kInCommonYear[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool sDate::SetSpecial(SpecialValue special) {
    // A lambda, so that the language's settings are read only in the two cases that need them.
    const auto startOfWeek = [this] { return Weeks(kCurrentLanguage).StartOfWeek(GetDayNumber()); };
    switch (special) {
        case SpecialValue::Null: *this = sDate(); break;
        case SpecialValue::StartOfMonth: day = 1; break;
        case SpecialValue::EndOfMonth: day = DaysInMonth(); break;
        case SpecialValue::StartOfWeek: SetDayNumber(startOfWeek()); break;
        case SpecialValue::EndOfWeek: SetDayNumber(startOfWeek() + kDaysPerWeek - 1); break;
        case SpecialValue::StartOfYear: *this = sDate(year, 1, 1); break;
        case SpecialValue::EndOfYear: *this = sDate(year, 12, 31); break;
        default: break;
    }
    return true;
}

bool sDate::SetDayNumber(int32_t dayNumber) {
    const CalendarDate date = DateOfDayNumber(dayNumber);
    // A year that wrapped round could pass for a valid one.
    *this = sDate(std::clamp<int>(date.year, INT16_MIN, INT16_MAX), date.month, date.day);
    // A date beyond the year limit is stored all the same, and only the result tells.
    return IsValid();
}

bool sDate::AddDays(int32_t days) {
    // The sum is formed in 64 bits, so that it can be clamped before it would overflow.
    return SetDayNumber(std::clamp<int64_t>(int64_t{GetDayNumber()} + days, INT32_MIN, INT32_MAX));
}

bool sDate::AddDaysMonthsYears(int32_t days, int32_t months, int32_t years) {
    if (IsNull()) SetDayNumber(0);
    // Counted from 0 so that division carries the years: January minus one month is -1, which
    // gives year shift -1 and remainder 11, December.
    const int64_t monthIndex = int64_t{month} - 1 + months;
    const int64_t yearShift = int64_t{years} + FloorDivide<int64_t>(monthIndex, kMonthsPerYear);
    // A shift of twice the limit already takes a year from -9999 to 9999 to the edge of that range
    // or past it, so clamping loses nothing there and keeps the value within int.
    const int movedYear = AddYears(
        year, static_cast<int>(std::clamp<int64_t>(yearShift, -2 * kMaxYear, 2 * kMaxYear)));
    *this = sDate(std::clamp<int>(movedYear, INT16_MIN, INT16_MAX),
                  static_cast<int>(FloorRemainder<int64_t>(monthIndex, kMonthsPerYear)) + 1, day);
    // The day is cut before the days are added: 31 January 2023 plus one month and one day is 28
    // February, then 1 March.
    day = std::min(day, DaysInMonth());
    return days == 0 ? IsValid() : AddDays(days);
}

bool sDate::SetFromDayOfYear(int16_t inYear, uint16_t dayOfYear) {
    // Day 366 of 2023 becomes 1 January 2024; the year no longer matches, so the result is false.
    return SetDayNumber(DayNumberOf(inYear, 1, dayOfYear)) && year == inYear;
}

bool sDate::SetFromWeek(int16_t weekYear, uint16_t week, uint16_t weekday, LanguageId language) {
    const int32_t start = Weeks(language).StartOfYear(weekYear);
    // Week and weekday count from 1: week 2, weekday 3 is 7 + 2 = 9 days after the start.
    return SetDayNumber(start + kDaysPerWeek * (week - 1) + weekday - 1) && weekYear != 0;
}

uint16_t sDate::GetWeek(uint16_t* weekday, int16_t* weekYear) const {
    const Weeks weeks(kCurrentLanguage);
    const int32_t dayNumber = GetDayNumber();
    // The search starts a year ahead because late December can belong to the next year's week 1.
    // With weeks from Monday and the four-day rule, 30 December 2024 is in week 1 of 2025, and 1
    // January 2023 goes back to week 52 of 2022.
    int inYear = AddYears(DateOfDayNumber(dayNumber).year, 1);
    while (dayNumber < weeks.StartOfYear(inYear)) inYear = AddYears(inYear, -1);

    if (weekday) *weekday = dayNumber - weeks.StartOfWeek(dayNumber) + 1;
    if (weekYear) *weekYear = inYear;
    return (dayNumber - weeks.StartOfYear(inYear)) / kDaysPerWeek + 1;
}

bool sDate::GetFields(FieldMap& fields) const {
    FillField(fields, Field::Day, day);
    FillField(fields, Field::Month, month);
    FillField(fields, Field::Year, year);
    if (fields.Contains(Field::Week)) {
        uint16_t weekday = 0;
        int16_t weekYear = 0;
        fields.Set(Field::Week, GetWeek(&weekday, &weekYear));
        fields.Set(Field::WeekdayNumber, weekday);
        // This has to follow the filling of Year above, since a week number goes with the year of
        // its week.
        fields.Set(Field::Year, weekYear);
    }
    // Day 0 of January is the day before the year, so 1 January counts as 1.
    FillField(fields, Field::DayOfYear, GetDayNumber() - DayNumberOf(year, 1, 0));
    FillField(fields, Field::Weekday, WeekdayOf(GetDayNumber()) + 1);
    return true;
}

bool sDate::SetFields(const FieldMap& fields) {
    *this = sDate();
    const int* inYear = fields.Lookup(Field::Year);
    if (!inYear) return false;

    if (const int* inMonth = fields.Lookup(Field::Month)) {
        const int* onDay = fields.Lookup(Field::Day);
        if (onDay) *this = sDate(*inYear, *inMonth, *onDay);
        // A month without a day fails here, and the week and the day of the year are not tried. An
        // invalid date stays stored.
        return onDay && IsValid();
    }
    if (const int* week = fields.Lookup(Field::Week)) {
        const int* language = fields.Lookup(Field::Language);
        // A week cannot be placed without a language, because its first day and the first week
        // depend on it.
        return language &&
               SetFromWeek(*inYear, *week, FieldOr(fields, Field::WeekdayNumber, 1), *language);
    }
    const int* dayOfYear = fields.Lookup(Field::DayOfYear);
    return dayOfYear && SetFromDayOfYear(*inYear, *dayOfYear);
}

bool sDate::Parse(const Chaine& text, const EDateTimeFormat& format) {
    Chaine rest = text;
    // Text left over makes the result false, but the date read before it stays.
    return SetFields(format.Parse(rest)) && rest.IsEmpty();
}

bool sDate::ParseFreeForm(const Chaine& text) {
    EDateTimeFormat format;
    if (format.SetFromSample(text)) return Parse(text, format);
    *this = sDate();
    return text.IsEmpty();
}

Chaine sDate::Format(const EDateTimeFormat& format) const {
    if (IsNull()) return {};
    FieldMap fields = format.GetFields();
    GetFields(fields);
    return format.Format(fields);
}
