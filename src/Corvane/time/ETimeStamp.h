#pragma once

#include <compare>
#include <cstdint>

#include "Corvane/time/EDateTimeFormat.h"
#include "Corvane/time/sDate.h"
#include "Corvane/time/sTime.h"

class ETimeZone;

// A year has 365 days here, and a century 36,524.
enum class TimeUnit {
    Nanosecond,
    Tick,
    Millisecond,
    Hundredth,
    Second,
    Minute,
    Hour,
    Day,
    Year,
    Century
};

// Truncated toward zero.
int64_t ConvertUnits(int64_t value, TimeUnit from, TimeUnit to);

// What a zone's clocks show.
struct TimeStampParts {
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint32_t nanoseconds = 0;
};

// An instant, in ticks of 100 ns since 0001-01-01 00:00 UTC, 0 meaning no value; or a duration.
// Arithmetic stops at the limits of 64 bits.
class ETimeStamp {
public:
    enum class Wanted { Date, Time, DateAndTime };

    ETimeStamp() = default;
    explicit constexpr ETimeStamp(int64_t ticks) : ticks_(ticks) {}
    ETimeStamp(const sDate& date, const sTime& time, const ETimeZone& zone);

    int64_t GetTicks() const { return ticks_; }
    bool IsNull() const { return ticks_ == 0; }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads a defaulted <=>.
    auto operator<=>(const ETimeStamp&) const = default;

    friend ETimeStamp operator+(ETimeStamp a, ETimeStamp b);
    friend ETimeStamp operator-(ETimeStamp a, ETimeStamp b);

    // ---- Units

    // Truncated to whole ticks.
    ETimeStamp& FromUnits(TimeUnit unit, int32_t count);
    ETimeStamp& FromUnits(TimeUnit unit, double count);
    ETimeStamp& AddUnits(TimeUnit unit, int32_t count);
    // Rounded to two decimals, then to the nearest integer.
    int64_t ToUnits(TimeUnit unit) const;
    // Whole units from `from` down to `to`, with one part at most below the second. Only the first
    // part has the sign.
    PTableau<int> Split(TimeUnit from, TimeUnit to) const;

    // ---- Calendar. These setters are always true: a part out of range counts on into the next.

    bool SetParts(const TimeStampParts& parts, const ETimeZone& zone);
    // The parts that are not wanted are 0.
    TimeStampParts GetParts(const ETimeZone& zone, Wanted wanted = Wanted::DateAndTime) const;
    // Midnight UTC.
    bool SetDate(int16_t year, uint16_t month, uint16_t day);
    sDate GetDate(const ETimeZone& zone) const;
    sTime GetTime(const ETimeZone& zone) const;
    // Days begin and end on the local clock.
    bool SetSpecial(SpecialValue special);
    // Seconds from 1970 to the local clock's reading, not to the instant.
    int64_t ToUnixTime() const;

    // ---- Texts. The null time stamp is the empty text.

    // Always true.
    bool GetFields(FieldMap& fields, const ETimeZone& zone) const;
    // In the fields' zone, or else the local one. Null and false for no field or an unknown zone.
    bool SetFields(const FieldMap& fields);

    Chaine Format(const EDateTimeFormat& format, const ETimeZone& zone) const;
    // As the current language writes a date and a time.
    Chaine FormatShortDateTime(const ETimeZone& zone) const;
    Chaine ToIso8601(const ETimeZone& zone) const;

    // Both are false also when text is left over.
    bool ParseWithFormat(const Chaine& text, const EDateTimeFormat& format);
    bool ParseFreeForm(const Chaine& text);
    // As FormatShortDateTime writes it, or else free form.
    ETimeStamp& Parse(const Chaine& text);

private:
    int64_t ticks_ = 0;
};
