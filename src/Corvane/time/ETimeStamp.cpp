/*
 * Turns calendar readings, unit counts and texts into a 64-bit count of ticks and back. Readings
 * come in through SetParts, which adds the zone's bias to reach UTC, and go out through GetParts,
 * which adds the zone's offset before it splits the count. Texts pass through a field map on the
 * way: parsed fields go to SetFields, and Format fills its map with GetFields. Sums and products
 * stop at a limit instead of wrapping round. Since zero means no value, SetParts and Format treat
 * it apart.
 */
#include "Corvane/time/ETimeStamp.h"

#include <algorithm>
#include <numeric>

#include "Corvane/language/ELoc.h"
#include "Corvane/language/Rounding.h"
#include "Corvane/time/ETimeZone.h"
#include "platform/Clock.h"

namespace {

constexpr int64_t kNanosecondsPerTick = 100;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// In nanoseconds, of which even a century has fewer than 2^63.
int64_t SizeOf(TimeUnit unit) {
    // The entries follow the order of TimeUnit from Tick on, so a new unit needs its entry at the
    // matching place.
    constexpr int64_t kTicks[] = {1,
                                  kTicksPerSecond / 1000,
                                  kTicksPerSecond / 100,
                                  kTicksPerSecond,
                                  kTicksPerMinute,
                                  kTicksPerHour,
                                  kTicksPerDay,
                                  365 * kTicksPerDay,
                                  36524 * kTicksPerDay};
    // Nanosecond has no entry, hence the 1 taken off: Millisecond is 2 in the enum and finds entry
    // 1, which is 10,000 ticks or 1,000,000 ns.
    return unit == TimeUnit::Nanosecond ? 1
                                        : kNanosecondsPerTick * kTicks[static_cast<int>(unit) - 1];
}

// For the tick and the larger units.
int64_t TicksPer(TimeUnit unit) {
    // For a nanosecond this would be 1 / 100 = 0, and a division by zero in ToUnits or Split, so
    // the callers branch on that unit first.
    return SizeOf(unit) / kNanosecondsPerTick;
}

int64_t SaturatedProduct(int64_t value, int64_t positiveFactor) {
    int64_t product = 0;
    if (!__builtin_mul_overflow(value, positiveFactor, &product)) return product;
    // The factor is positive, so the product overflows on the side of the value's own sign.
    return value < 0 ? INT64_MIN : INT64_MAX;
}

TimeStampParts PartsOf(const sDate& date, const sTime& time, uint32_t nanoseconds) {
    return {date.year, date.month, date.day, time.hour, time.minute, time.second, nanoseconds};
}

const EDateTimeFormat& ShortDateTimeFormat() {
    LanguageCache& language = *ELoc::GetCurrentLanguage();
    // Loading has to come before the format is read; the caller gets a reference into the
    // language's cache.
    language.LoadTimeStampFormat();
    return language.shortDateTimeFormat;
}

}  // namespace

// ETimeStamp serves here only for its saturating sum, since both numbers are counts of the target
// unit. For two centuries in years, the common size is one day, the factor 36,524 and the divisor
// 365: 2 / 365 gives 0, and 2 * 36,524 / 365 gives 200.
int64_t ConvertUnits(int64_t value, TimeUnit from, TimeUnit to) {
    const int64_t common = std::gcd(SizeOf(from), SizeOf(to));
    const int64_t factor = SizeOf(from) / common;
    const int64_t divisor = SizeOf(to) / common;
    // In two steps, since the product may overflow where the result does not.
    return (ETimeStamp(SaturatedProduct(value / divisor, factor)) +
            ETimeStamp(value % divisor * factor / divisor))
        .GetTicks();
}

ETimeStamp operator+(ETimeStamp a, ETimeStamp b) {
    int64_t sum = 0;
    // A sum overflows only if both operands have the same sign, so the sign of b is enough to pick
    // the limit.
    if (__builtin_add_overflow(a.ticks_, b.ticks_, &sum))
        sum = b.ticks_ < 0 ? INT64_MIN : INT64_MAX;
    return ETimeStamp(sum);
}

ETimeStamp operator-(ETimeStamp a, ETimeStamp b) {
    // INT64_MIN has no positive counterpart, so it is raised by one before it is negated.
    return a + ETimeStamp(-std::max(b.ticks_, -INT64_MAX));
}

ETimeStamp::ETimeStamp(const sDate& date, const sTime& time, const ETimeZone& zone) {
    SetParts(PartsOf(date, time, uint32_t{time.hundredths} * sTime::kNanosecondsPerHundredth),
             zone);
}

ETimeStamp& ETimeStamp::FromUnits(TimeUnit unit, int32_t count) {
    // The division drops what is less than a tick, toward zero: 250 ns become 2 ticks, and -250 ns
    // become -2.
    ticks_ = unit == TimeUnit::Nanosecond ? count / kNanosecondsPerTick
                                          : SaturatedProduct(count, TicksPer(unit));
    return *this;
}

ETimeStamp& ETimeStamp::FromUnits(TimeUnit unit, double count) {
    // The product is formed in floating point, so that fractions of a unit count: 1.5 seconds are
    // 15,000,000 ticks.
    ticks_ = SaturateToInteger(unit == TimeUnit::Nanosecond ? count / kNanosecondsPerTick
                                                            : count * TicksPer(unit));
    return *this;
}

ETimeStamp& ETimeStamp::AddUnits(TimeUnit unit, int32_t count) {
    // The count becomes whole ticks before it is added, so adding 50 ns twice adds nothing.
    return *this = *this + ETimeStamp().FromUnits(unit, count);
}

int64_t ETimeStamp::ToUnits(TimeUnit unit) const {
    const auto ticks = static_cast<double>(ticks_);
    const double count =
        unit == TimeUnit::Nanosecond ? ticks * kNanosecondsPerTick : ticks / TicksPer(unit);
    // The first rounding can decide the second: 2.496 becomes 2.50 and is then rounded as a half.
    return RoundToInteger(RoundToDecimals(count, 2));
}

PTableau<int> ETimeStamp::Split(TimeUnit from, TimeUnit to) const {
    // The magnitude is taken in unsigned arithmetic because that of INT64_MIN does not fit in
    // int64_t.
    uint64_t rest = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : ticks_;
    PTableau<int> parts;
    // Each turn leaves the remainder for the next smaller unit and stops at the second: 3,661.5
    // seconds from Hour to Millisecond give 1, 1, 1 and then 500 from the step below.
    for (TimeUnit unit = from; unit >= std::max(to, TimeUnit::Second);
         unit = TimeUnit{static_cast<int>(unit) - 1}) {
        parts.Add(static_cast<int>(rest / TicksPer(unit)));
        rest %= TicksPer(unit);
    }
    if (to < TimeUnit::Second) {
        parts.Add(static_cast<int>(to == TimeUnit::Nanosecond
                                       ? rest * kNanosecondsPerTick
                                       : (rest + TicksPer(to) / 2) / TicksPer(to)));
    }
    // The negation is done in 64 bits, where that of the lowest int does not overflow.
    if (ticks_ < 0 && !parts.IsEmpty()) parts.SetAt(0, static_cast<int>(-int64_t{parts[0]}));
    return parts;
}

bool ETimeStamp::SetParts(const TimeStampParts& parts, const ETimeZone& zone) {
    // This overwrites the old value; the days are added to it afterwards. No part is checked, so
    // hour 25 simply adds 25 hours.
    ticks_ = parts.hour * kTicksPerHour + parts.minute * kTicksPerMinute +
             parts.second * kTicksPerSecond + parts.nanoseconds / kNanosecondsPerTick;
    AddUnits(TimeUnit::Day, DayNumberOf(parts.year, parts.month, parts.day));
    // The very first instant must not pass for no value.
    if (IsNull() && parts.year != 0) ticks_ = 1;
    // The sum so far is a clock reading, and the bias makes it UTC: noon in a zone with a bias of
    // 300 minutes becomes 17:00. Null is left alone, or the bias would turn it into a value.
    if (!IsNull()) *this = *this + zone.GetBiasAtLocal(*this);
    return true;
}

TimeStampParts ETimeStamp::GetParts(const ETimeZone& zone, Wanted wanted) const {
    const int64_t reading = (*this + zone.GetOffsetAtUtc(*this)).ticks_;
    TimeStampParts parts;
    if (wanted != Wanted::Time) {
        // Rounding down puts a reading before day 0 on the right day: -1 tick is in day -1, and
        // the matching remainder below is its last tick, not a negative time.
        const CalendarDate date = DateOfDayNumber(FloorDivide(reading, kTicksPerDay));
        parts.year = date.year;
        parts.month = date.month;
        parts.day = date.day;
    }
    if (wanted != Wanted::Date) {
        const int64_t time = FloorRemainder(reading, kTicksPerDay);
        parts.hour = time / kTicksPerHour;
        parts.minute = time % kTicksPerHour / kTicksPerMinute;
        parts.second = time % kTicksPerMinute / kTicksPerSecond;
        parts.nanoseconds = time % kTicksPerSecond * kNanosecondsPerTick;
    }
    return parts;
}

bool ETimeStamp::SetDate(int16_t year, uint16_t month, uint16_t day) {
    return SetParts({year, month, day}, ETimeZone::Utc());
}

sDate ETimeStamp::GetDate(const ETimeZone& zone) const {
    const TimeStampParts parts = GetParts(zone, Wanted::Date);
    return {parts.year, parts.month, parts.day};
}

// What is finer than a hundredth is cut off, not rounded, so the last moment of a day does not
// become 24:00.
sTime ETimeStamp::GetTime(const ETimeZone& zone) const {
    const TimeStampParts parts = GetParts(zone, Wanted::Time);
    return {parts.hour, parts.minute, parts.second,
            static_cast<int>(parts.nanoseconds / sTime::kNanosecondsPerHundredth)};
}

bool ETimeStamp::SetSpecial(SpecialValue special) {
    if (special == SpecialValue::Now) {
        const platform::CalendarTime now = platform::UtcNow();
        *this = ETimeStamp(sDate(now.year, now.month, now.day),
                           sTime(now.hour, now.minute, now.second), ETimeZone::Utc());
        // The sTime above is built without the milliseconds, so they are added to the finished
        // instant.
        AddUnits(TimeUnit::Millisecond, now.millisecond);
    } else {
        *this = ETimeStamp(sDate(special), sTime(special), ETimeZone::Local());
    }
    return true;
}

int64_t ETimeStamp::ToUnixTime() const {
    static const ETimeStamp epoch = [] {
        ETimeStamp start;
        start.SetDate(1970, 1, 1);
        return start;
    }();
    // In a zone one hour ahead of UTC, the instant 1970-01-01 00:00 UTC gives 3600. ToUnits
    // rounds, so 0.6 seconds count as 1.
    return (*this + ETimeZone::Local().GetOffsetAtUtc(*this) - epoch).ToUnits(TimeUnit::Second);
}

bool ETimeStamp::GetFields(FieldMap& fields, const ETimeZone& zone) const {
    const TimeStampParts parts = GetParts(zone);
    sTime(parts.hour, parts.minute, parts.second).GetFields(fields);
    sDate(parts.year, parts.month, parts.day).GetFields(fields);
    zone.GetFields(fields, *this);
    FillField(fields, DateTimeField::Nanoseconds, parts.nanoseconds);
    return true;
}

bool ETimeStamp::SetFields(const FieldMap& fields) {
    // Cleared first, so that each failure below leaves null.
    ticks_ = 0;
    if (fields.IsEmpty()) return false;

    sDate date;
    sTime time;
    // The result is not used: for 30 February it is false, but the date keeps its fields and
    // SetParts counts them on into March.
    date.SetFields(fields);
    time.SetFields(fields);
    const TimeStampParts parts =
        PartsOf(date, time, FieldOr(fields, DateTimeField::Nanoseconds, 0));

    // Every order has a date: the system is not asked for its zone each time.
    if (!fields.Contains(DateTimeField::ZoneOffset) && !fields.Contains(DateTimeField::Zone)) {
        return SetParts(parts, ETimeZone::Local());
    }
    // Starting from a copy of Utc() avoids the default constructor, which asks the system. An
    // unknown zone ends the line below before SetParts, and the value stays null.
    ETimeZone zone = ETimeZone::Utc();
    return zone.SetFromFields(fields) && SetParts(parts, zone);
}

Chaine ETimeStamp::Format(const EDateTimeFormat& format, const ETimeZone& zone) const {
    if (IsNull()) return {};
    // The map has to come from the format first, because the GetFields methods look into it to see
    // whether a week or an offset is wanted.
    FieldMap fields = format.GetFields();
    GetFields(fields, zone);
    return format.Format(fields);
}

Chaine ETimeStamp::FormatShortDateTime(const ETimeZone& zone) const {
    return Format(ShortDateTimeFormat(), zone);
}

Chaine ETimeStamp::ToIso8601(const ETimeZone& zone) const {
    return Format(EDateTimeFormat(EDateTimeFormat::Preset::Iso8601), zone);
}

bool ETimeStamp::ParseWithFormat(const Chaine& text, const EDateTimeFormat& format) {
    Chaine rest = text;
    // Parse has to run before the rest is tested. If only that test fails, the result is false but
    // the parsed value stays.
    return SetFields(format.Parse(rest)) && rest.IsEmpty();
}

bool ETimeStamp::ParseFreeForm(const Chaine& text) {
    EDateTimeFormat format;
    if (format.SetFromSample(text)) return ParseWithFormat(text, format);
    ticks_ = 0;
    return text.IsEmpty();
}

ETimeStamp& ETimeStamp::Parse(const Chaine& text) {
    // A value left by the failed first attempt does not survive, since ParseFreeForm sets the
    // ticks on either of its paths.
    if (!ParseWithFormat(text, ShortDateTimeFormat())) ParseFreeForm(text);
    return *this;
}
