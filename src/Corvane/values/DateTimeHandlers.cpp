/*
 * Gives dates, times of day and time stamps their limits, arithmetic, text forms and comparisons.
 * Arithmetic loads a copy of the value, reads the other operand as a number or date, computes, and
 * returns the result in a new holder; increment and decrement store it back instead. A number
 * means days for a date and seconds for a time. Comparisons read the other operand as the same
 * kind and reduce both sides to one unsigned number through OrderOf.
 */
#include "Corvane/values/DateTimeHandlers.h"

#include <algorithm>

#include "Corvane/time/Calendar.h"
#include "Corvane/time/ETimeZone.h"
#include "Corvane/values/ETypeHandlerGeneric.h"
#include "Corvane/values/ETypeHandlerRegistry.h"

// Explicit instantiations, which place both factories for each of the three kinds in this object
// file.
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Date>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Date>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::Time>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::Time>(int16_t);
template std::unique_ptr<ETypeHandler> CreateIndirectHandler<TypeCode::TimeStamp>(int16_t);
template std::unique_ptr<ETypeHandler> CreateDirectHandler<TypeCode::TimeStamp>(int16_t);

namespace {

constexpr int16_t kAnySize = -1;
// Also serves as the number of minutes in an hour when Moved splits a reading.
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
constexpr int kLastSecond = 59;
constexpr int kLastHundredth = 99;
constexpr sDate kLastDate(9999, 12, 31);

// A holder of the result kind from the direct registry, holding the value. While the library
// unloads, the registry may answer with a plain handler, which is returned as it is.
template <TypeCode N, class T>
std::unique_ptr<ETypeHandler> NewHolder(const T& value) {
    std::unique_ptr<ETypeHandler> holder = ETypeHandlerRegistry::CreateDirect(N, kAnySize);
    // The type is checked before the write because the cast is right only for a holder of kind N;
    // a plain handler's data must not be treated as a T.
    if (holder->GetTypeCode() == N) *static_cast<T*>(holder->GetData()) = value;
    return holder;
}

// Year, then month, then day, as one unsigned number.
uint32_t OrderOf(const sDate& date) {
    // Each part has its own bits, so a month counts only between equal years and a day only
    // between equal months. 2024-03-15 gives 2024 * 65536 + 3 * 256 + 15 = 132645647.
    return uint32_t{static_cast<uint16_t>(date.year)} << 16 | uint32_t{date.month} << 8 | date.day;
}

// One byte per part, hour highest: 13:45:30.25 becomes 0x0D2D1E19.
uint32_t OrderOf(const sTime& time) {
    return uint32_t{time.hour} << 24 | uint32_t{time.minute} << 16 | uint32_t{time.second} << 8 |
           time.hundredths;
}

// Ticks are ordered as unsigned, which makes the all-ones stamp set by Limit::Largest the
// greatest.
uint64_t OrderOf(const ETimeStamp& stamp) {
    return static_cast<uint64_t>(stamp.GetTicks());
}

// A day count for sDate::AddDays, which has a negative.
int32_t DaysOf(int64_t days) {
    // The lower bound is -INT32_MAX, not INT32_MIN, because Subtract negates the result. A count
    // of 3000000000 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(days, -INT32_MAX, INT32_MAX));
}

int64_t ReadInt64(const ETypeHandler& other) {
    int64_t value = 0;
    return other.ToInt64(value);
}

// Whole seconds since midnight, without the hundredths: 13:45:30 gives 46800 + 2700 + 30 = 49530.
int64_t SecondsOfDay(const sTime& time) {
    return int64_t{time.hour} * kSecondsPerHour + int64_t{time.minute} * kSecondsPerMinute +
           time.second;
}

// The time `seconds` later (earlier when negative), round the clock; the hundredths stay.
sTime Moved(const sTime& time, int64_t seconds) {
    // The shift is reduced to 0 to 86399 before the addition, so even an extreme 64-bit value
    // cannot overflow the sum. 23:59:30 moved by 60 gives 86430, which wraps to 30, or 00:00:30;
    // midnight moved by -1 gives 86399, or 23:59:59.
    const int64_t reading = FloorRemainder(
        SecondsOfDay(time) + FloorRemainder(seconds, kSecondsPerDay), kSecondsPerDay);
    return sTime(static_cast<int>(reading / kSecondsPerHour),
                 static_cast<int>(reading / kSecondsPerMinute % kSecondsPerMinute),
                 static_cast<int>(reading % kSecondsPerMinute), time.hundredths);
}

}  // namespace

// ---- Date

void ETypeHandlerSpecialized<TypeCode::Date>::SetLimit(Limit which) {
    // Zero and Smallest are both the null date. A limit not listed leaves the value as it was.
    switch (which) {
        case Limit::Zero:
        case Limit::Smallest: StoreValue(sDate()); break;
        case Limit::Largest: StoreValue(kLastDate); break;
        default: break;
    }
}

// The null date comes out as the empty text.
Chaine& ETypeHandlerSpecialized<TypeCode::Date>::ToChaine(Chaine& out) const {
    return out = LoadValue().Format(EDateTimeFormat(EDateTimeFormat::Preset::ShortDate));
}

std::unique_ptr<ETypeHandler> ETypeHandlerSpecialized<TypeCode::Date>::Add(
    const ETypeHandler& other) const {
    sDate date = LoadValue();
    // The validity that AddDays returns is not passed on: the holder receives whatever date was
    // computed.
    date.AddDays(DaysOf(ReadInt64(other)));
    return NewHolder<TypeCode::Date>(date);
}

std::unique_ptr<ETypeHandler> ETypeHandlerSpecialized<TypeCode::Date>::Subtract(
    const ETypeHandler& other) const {
    // Date minus date is a count of days, so 2024-03-01 minus 2024-02-28 gives 2. A null date
    // takes part as day 0. The left side is widened to 64 bits first, so the difference cannot
    // overflow.
    if (other.GetRootType() == TypeCode::Date) {
        sDate earlier;
        other.ToDate(earlier);
        return NewHolder<TypeCode::Int64>(int64_t{LoadValue().GetDayNumber()} -
                                          earlier.GetDayNumber());
    }
    sDate date = LoadValue();
    date.AddDays(-DaysOf(ReadInt64(other)));
    return NewHolder<TypeCode::Date>(date);
}

void ETypeHandlerSpecialized<TypeCode::Date>::Increment() {
    sDate date = LoadValue();
    // Days are the first argument, so this is one day later, and 31 January becomes 1 February.
    date.AddDaysMonthsYears(1, 0, 0);
    StoreValue(date);
}

void ETypeHandlerSpecialized<TypeCode::Date>::Decrement() {
    sDate date = LoadValue();
    date.AddDaysMonthsYears(-1, 0, 0);
    StoreValue(date);
}

// Announces the kind of a result without computing it. Add and Subtract do not consult it: they
// read whatever operand they are given.
TypeCode ETypeHandlerSpecialized<TypeCode::Date>::GetResultType(char op,
                                                                const ETypeHandler& other) const {
    const bool byNumber = other.GetStorageType() == TypeCode::Double;
    if ((op == '+' || op == '-') && byNumber) return TypeCode::Date;
    if (op == '-' && other.GetRootType() == TypeCode::Date) return TypeCode::Int64;
    return TypeCode::Plain;
}

bool ETypeHandlerSpecialized<TypeCode::Date>::IsEqual(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) == OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::Date>::IsLess(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) < OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::Date>::IsGreater(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) > OrderOf(ReadRoot(other));
}

// ---- Time of day

bool ETypeHandlerSpecialized<TypeCode::Time>::IsValid() const {
    // Stricter than sTime::IsValid, which also accepts 24:00:00.00; here hour 24 is refused.
    const sTime time = LoadValue();
    return time.hundredths <= kLastHundredth && time.second <= kLastSecond &&
           time.minute <= kLastMinute && time.hour <= kLastHour;
}

void ETypeHandlerSpecialized<TypeCode::Time>::SetLimit(Limit which) {
    switch (which) {
        case Limit::Zero:
        case Limit::Smallest: StoreValue(sTime()); break;
        case Limit::Largest:
            // 23:59:59.99 rather than 24:00, which this handler's IsValid would refuse.
            StoreValue(sTime(kLastHour, kLastMinute, kLastSecond, kLastHundredth));
            break;
        default: break;
    }
}

// The same unit that Add and Subtract expect, so a time can itself serve as their operand. The
// hundredths are lost.
int64_t& ETypeHandlerSpecialized<TypeCode::Time>::ToInt64(int64_t& out) const {
    return out = SecondsOfDay(LoadValue());
}

Chaine& ETypeHandlerSpecialized<TypeCode::Time>::ToChaine(Chaine& out) const {
    return out = LoadValue().FormatKind(EDateTimeFormat::TimeKind::HoursMinutes);
}

std::unique_ptr<ETypeHandler> ETypeHandlerSpecialized<TypeCode::Time>::Add(
    const ETypeHandler& other) const {
    // Passing midnight wraps without carrying a day: 22:00 plus 7200 is 00:00.
    return NewHolder<TypeCode::Time>(Moved(LoadValue(), ReadInt64(other)));
}

// A time as the other operand is read as its seconds of the day, so 10:00 minus 01:30 is 36000 -
// 5400 = 30600, or 08:30. The hundredths of the left side stay.
std::unique_ptr<ETypeHandler> ETypeHandlerSpecialized<TypeCode::Time>::Subtract(
    const ETypeHandler& other) const {
    // Reduced first, so that the smallest 64-bit number has a negative.
    return NewHolder<TypeCode::Time>(
        Moved(LoadValue(), -FloorRemainder(ReadInt64(other), kSecondsPerDay)));
}

void ETypeHandlerSpecialized<TypeCode::Time>::Increment() {
    // The step is one second, where a date moves by one day.
    StoreValue(Moved(LoadValue(), 1));
}

void ETypeHandlerSpecialized<TypeCode::Time>::Decrement() {
    StoreValue(Moved(LoadValue(), -1));
}

TypeCode ETypeHandlerSpecialized<TypeCode::Time>::GetResultType(char op,
                                                                const ETypeHandler& other) const {
    const bool byNumber = other.GetStorageType() == TypeCode::Double;
    if ((op == '+' || op == '-') && byNumber) return TypeCode::Time;
    // Unlike date minus date, which gives a number, the difference of two times is again a time.
    if (op == '-' && other.GetRootType() == TypeCode::Time) return TypeCode::Time;
    return TypeCode::Plain;
}

bool ETypeHandlerSpecialized<TypeCode::Time>::IsEqual(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) == OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::Time>::IsLess(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) < OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::Time>::IsGreater(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) > OrderOf(ReadRoot(other));
}

// ---- Time stamp

void ETypeHandlerSpecialized<TypeCode::TimeStamp>::SetLimit(Limit which) {
    switch (which) {
        case Limit::Zero:
        case Limit::Smallest: StoreValue(ETimeStamp()); break;
        // All 64 bits set, which is -1 as signed ticks but the greatest value in the unsigned
        // order used by the comparisons.
        case Limit::Largest: StoreValue(ETimeStamp(static_cast<int64_t>(~uint64_t{0}))); break;
        default: break;
    }
}

sDate& ETypeHandlerSpecialized<TypeCode::TimeStamp>::ToDate(sDate& out) const {
    // Date, time and text are all taken in the local time zone, so one stamp may read as different
    // days on machines in different zones.
    return out = LoadValue().GetDate(ETimeZone::Local());
}

sTime& ETypeHandlerSpecialized<TypeCode::TimeStamp>::ToTime(sTime& out) const {
    return out = LoadValue().GetTime(ETimeZone::Local());
}

Chaine& ETypeHandlerSpecialized<TypeCode::TimeStamp>::ToChaine(Chaine& out) const {
    return out = LoadValue().FormatShortDateTime(ETimeZone::Local());
}

bool ETypeHandlerSpecialized<TypeCode::TimeStamp>::IsEqual(const ETypeHandler& other) const {
    // Compares the ticks themselves, with no zone applied to the loaded value.
    return OrderOf(LoadValue()) == OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::TimeStamp>::IsLess(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) < OrderOf(ReadRoot(other));
}

bool ETypeHandlerSpecialized<TypeCode::TimeStamp>::IsGreater(const ETypeHandler& other) const {
    return OrderOf(LoadValue()) > OrderOf(ReadRoot(other));
}
