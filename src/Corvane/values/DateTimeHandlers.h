// The handlers of the calendar kinds: the date, the time of day and the instant. They meet the
// other kinds through the day number (a date), the seconds of the day (a time) and the Unix
// seconds (a time stamp); they meet text in the current language's formats, the time stamp on
// the local zone's clock.
#pragma once

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/values/ETypeHandlerRoot.h"

// A date. Dates order as one number of year, month and day, so the null date comes first.
template <>
class ETypeHandlerSpecialized<TypeCode::Date> : public TypeCategorieHandler<TypeCode::Date> {
public:
    TypeCode GetTypeCode() const override { return TypeCode::Date; }
    TypeCode GetRootType() const override { return TypeCode::Date; }
    TypeCategory GetCategory() const override { return TypeCategory::DateOrTimeStamp; }

    sDate GetRoot() const override { return LoadValue(); }
    void SetRoot(const sDate& value) override { StoreValue(value); }

    bool IsNull() const override { return LoadValue().IsNull(); }
    // The null date is valid; any other needs a day of the years -9999 to 9999.
    bool IsValid() const override { return LoadValue().IsValid(); }
    // The null date, or 31 December 9999.
    void SetLimit(Limit which) override;

    sDate& ToDate(sDate& out) const override { return out = LoadValue(); }
    // The day number: 0001-01-01 is day 0, and so is the null date.
    int64_t& ToInt64(int64_t& out) const override { return out = LoadValue().GetDayNumber(); }
    // In the current language's short date format; the null date is the empty text.
    Chaine& ToChaine(Chaine& out) const override;

    // The date moved by the other's ToInt64 days.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override;
    // The date moved back by the other's ToInt64 days; from another date, the days between the
    // two, as GetResultType announces.
    std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const override;
    // The next or the previous day.
    void Increment() override;
    void Decrement() override;
    // Date + number and date - number are dates, date - date a count of days.
    TypeCode GetResultType(char op, const ETypeHandler& other) const override;

    bool IsEqual(const ETypeHandler& other) const override;
    bool IsLess(const ETypeHandler& other) const override;
    bool IsGreater(const ETypeHandler& other) const override;

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;
};

// A time of day. Its arithmetic is in seconds, over midnight either way; the hundredths stay.
template <>
class ETypeHandlerSpecialized<TypeCode::Time> : public TypeCategorieHandler<TypeCode::Time> {
public:
    TypeCode GetTypeCode() const override { return TypeCode::Time; }
    TypeCode GetRootType() const override { return TypeCode::Time; }
    TypeCategory GetCategory() const override { return TypeCategory::TimeOfDay; }

    sTime GetRoot() const override { return LoadValue(); }
    void SetRoot(const sTime& value) override { StoreValue(value); }

    // 00:00:00.00.
    bool IsNull() const override { return LoadValue() == sTime(); }
    // Up to 23:59:59.99.
    bool IsValid() const override;
    // 00:00:00.00, or 23:59:59.99.
    void SetLimit(Limit which) override;

    sTime& ToTime(sTime& out) const override { return out = LoadValue(); }
    // The seconds of the day, without the hundredths.
    int64_t& ToInt64(int64_t& out) const override;
    // Hours and minutes, with the language's separator.
    Chaine& ToChaine(Chaine& out) const override;

    // The time moved by the other's ToInt64 seconds: a time's are its seconds of the day.
    std::unique_ptr<ETypeHandler> Add(const ETypeHandler& other) const override;
    std::unique_ptr<ETypeHandler> Subtract(const ETypeHandler& other) const override;
    // One second later or earlier.
    void Increment() override;
    void Decrement() override;
    // Time +- number and time - time are times.
    TypeCode GetResultType(char op, const ETypeHandler& other) const override;

    bool IsEqual(const ETypeHandler& other) const override;
    bool IsLess(const ETypeHandler& other) const override;
    bool IsGreater(const ETypeHandler& other) const override;

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;
};

// An instant. It has no arithmetic. Instants order by their ticks read unsigned, so the largest
// (every bit set) comes after all others.
template <>
class ETypeHandlerSpecialized<TypeCode::TimeStamp>
    : public TypeCategorieHandler<TypeCode::TimeStamp> {
public:
    TypeCode GetTypeCode() const override { return TypeCode::TimeStamp; }
    TypeCode GetRootType() const override { return TypeCode::TimeStamp; }
    TypeCategory GetCategory() const override { return TypeCategory::DateOrTimeStamp; }

    ETimeStamp GetRoot() const override { return LoadValue(); }
    void SetRoot(const ETimeStamp& value) override { StoreValue(value); }

    bool IsNull() const override { return LoadValue().IsNull(); }
    bool IsValid() const override { return true; }
    // The null time stamp, or every bit set.
    void SetLimit(Limit which) override;

    ETimeStamp& ToTimeStamp(ETimeStamp& out) const override { return out = LoadValue(); }
    // ETimeStamp::ToUnixTime, all 64 bits of it.
    int64_t& ToInt64(int64_t& out) const override { return out = LoadValue().ToUnixTime(); }
    // The date and the time of day on the local clock.
    sDate& ToDate(sDate& out) const override;
    sTime& ToTime(sTime& out) const override;
    // The current language's short date and time on the local clock; the null time stamp is the
    // empty text.
    Chaine& ToChaine(Chaine& out) const override;

    bool IsEqual(const ETypeHandler& other) const override;
    bool IsLess(const ETypeHandler& other) const override;
    bool IsGreater(const ETypeHandler& other) const override;

protected:
    ETypeHandlerSpecialized() = default;
    ETypeHandlerSpecialized(const ETypeHandlerSpecialized&) = default;
};
