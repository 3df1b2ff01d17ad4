/*
 * Checks the date, time and time-stamp handlers, both as views attached to a field of the caller
 * and as holders with a value of their own. Small builders make the two forms, and small readers
 * turn a handler back into a plain value that can be compared. A test then acts through the
 * handler and looks at the bound field, or changes the field and asks the handler. Instants are
 * written in UTC and read back as local dates and times, so many expected values lie one or two
 * hours away from the ones put in.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Corvane/time/TimeTesting.h"
#include "Corvane/values/DateTimeHandlers.h"
#include "Corvane/values/ETypeHandlerRegistry.h"
#include "Corvane/values/TypeHandlerFactories.h"
#include "Corvane/values/ValuesPrinting.h"

// A French machine in Paris: dates are written 31/12/1999, and the clocks show UTC + 1 in winter
// and UTC + 2 in summer.
namespace {

constexpr int64_t kSecondsFrom1970To2040 = 2'208'988'800;
constexpr int64_t kWinterOffset = 3600;

// An operand of another kind: a number with the given root.
class Number final : public ETypeHandler {
public:
    // The root can be set apart from the value, so a test can pose the same integer as a Double, a
    // Currency or a text when it asks for a result type.
    explicit Number(int64_t value, TypeCode root = TypeCode::Int64) : value_(value), root_(root) {}

    TypeCode GetRootType() const override { return root_; }
    int64_t& ToInt64(int64_t& out) const override { return out = value_; }

private:
    int64_t value_;
    TypeCode root_;
};

// A view of the code on the caller's field.
template <TypeCode N, class T>
std::unique_ptr<ETypeHandler> ViewOn(T& field) {
    // A new view has no field until Attach gives it an address. The handler does not own that
    // field, which must therefore outlive it.
    std::unique_ptr<ETypeHandler> handler = CreateIndirectHandler<N>(0);
    handler->Attach(&field);
    return handler;
}

// Makes a handler with its own storage and writes the value straight into it. T must be the type
// that a handler of code N stores, since the cast from GetData cannot check it; the overloads
// below fix the pairs.
template <TypeCode N, class T>
std::unique_ptr<ETypeHandler> Holding(const T& value) {
    std::unique_ptr<ETypeHandler> handler = CreateDirectHandler<N>(-1);
    *static_cast<T*>(handler->GetData()) = value;
    return handler;
}

std::unique_ptr<ETypeHandler> Holding(const sDate& date) {
    return Holding<TypeCode::Date>(date);
}
std::unique_ptr<ETypeHandler> Holding(const sTime& time) {
    return Holding<TypeCode::Time>(time);
}
std::unique_ptr<ETypeHandler> Holding(const ETimeStamp& stamp) {
    return Holding<TypeCode::TimeStamp>(stamp);
}

// Returns by value, so the result is a copy that outlives the local which the conversion writes
// to. The readers below do the same.
sDate DateOf(const ETypeHandler& handler) {
    sDate date;
    return handler.ToDate(date);
}

sTime TimeOf(const ETypeHandler& handler) {
    sTime time;
    return handler.ToTime(time);
}

ETimeStamp StampOf(const ETypeHandler& handler) {
    ETimeStamp stamp;
    return handler.ToTimeStamp(stamp);
}

int64_t Int64Of(const ETypeHandler& handler) {
    int64_t value = 0;
    return handler.ToInt64(value);
}

std::string TextOf(const ETypeHandler& handler) {
    Chaine text;
    return std::string(handler.ToChaine(text).View());
}

TEST(DateHandlers, EachKindDescribesItselfInBothStorageForms) {
    const struct {
        TypeCode code;
        TypeCategory category;
        TypeCode storage;
        uint16_t size;
    } cases[] = {
        {TypeCode::Date, TypeCategory::DateOrTimeStamp, TypeCode::Int64, 4},
        {TypeCode::Time, TypeCategory::TimeOfDay, TypeCode::Int64, 4},
        {TypeCode::TimeStamp, TypeCategory::DateOrTimeStamp, TypeCode::Plain, 8},
    };
    for (const auto& [code, category, storage, size] : cases) {
        // The view is left without a field here, so these descriptions have to come from the kind
        // alone and may not read a value.
        const std::unique_ptr<ETypeHandler> handlers[] = {
            ETypeHandlerRegistry::CreateIndirect(code, 0),
            ETypeHandlerRegistry::CreateDirect(code, -1)};
        for (const auto& handler : handlers) {
            EXPECT_EQ(handler->GetTypeCode(), code);
            EXPECT_EQ(handler->GetRootType(), code);
            EXPECT_EQ(handler->GetCategory(), category);
            EXPECT_EQ(handler->GetStorageType(), storage);
            EXPECT_EQ(handler->GetSize(), size);
        }
    }
}

// Takes a date, a time and a time stamp through reading, stepping, assigning and limits, then
// compares the whole record. The order matters at the end, because the last check relies on the
// field having been set to zero just before.
TEST(DateHandlers, EachKindReadsAndWritesAFieldAtAnOddAddressOfAPackedRecord) {
    struct Case {
        TypeCode code;
        std::unique_ptr<ETypeHandler> value;
        const char* text;
        std::unique_ptr<ETypeHandler> assigned;
    };
    const Case cases[] = {
        {TypeCode::Date, Holding(sDate(1999, 12, 31)), "31/12/1999", Holding(sDate(2004, 2, 29))},
        {TypeCode::Time, Holding(sTime(13, 45, 30, 50)), "13:45", Holding(sTime(23, 59))},
        {TypeCode::TimeStamp, Holding(Utc(2007, 7, 1, 22, 30)), "02/07/2007 00:30:00",
         Holding(Utc(2001, 5, 6, 7, 8, 9))},
    };
    // The record starts at a multiple of 8, so offset 11 gives an odd address. An 8-byte field
    // ends at byte 19 of 32, which leaves bytes on both sides to catch a stray write.
    constexpr size_t kOffset = 11;
    for (const auto& [code, value, text, assigned] : cases) {
        SCOPED_TRACE(testing::PrintToString(code));
        alignas(8) unsigned char record[32] = {};
        unsigned char* field = record + kOffset;
        const uint16_t size = value->GetSize();
        std::memcpy(field, value->GetData(), size);
        const std::unique_ptr<ETypeHandler> view = ETypeHandlerRegistry::CreateIndirect(code, 0);
        view->Attach(field);

        EXPECT_EQ(TextOf(*view), text);
        EXPECT_FALSE(view->IsNull());
        EXPECT_TRUE(view->IsValid());
        EXPECT_TRUE(view->IsEqual(*value));
        EXPECT_FALSE(view->IsLess(*value));
        view->Increment();
        view->Decrement();
        EXPECT_TRUE(view->IsEqual(*value)) << "a step there and back";

        view->Assign(*assigned);
        EXPECT_EQ(std::memcmp(field, assigned->GetData(), size), 0);
        view->SetLimit(Limit::Largest);
        EXPECT_FALSE(view->IsNull());
        view->SetLimit(Limit::Zero);
        EXPECT_TRUE(view->IsNull());

        // The record was zeroed at the start, and null is stored as zero bytes in these three
        // kinds. Once the field is null again, a byte other than zero must come from a write
        // outside it.
        unsigned char untouched[sizeof record] = {};
        EXPECT_EQ(std::memcmp(record, untouched, sizeof record), 0) << "nothing outside the field";
    }
}

TEST(DateHandlers, ABoundDateReadsAndWritesTheCallersField) {
    sDate field(1999, 12, 31);
    const auto date = ViewOn<TypeCode::Date>(field);
    EXPECT_EQ(TextOf(*date), "31/12/1999");
    // 1999 years make 729635 days and 484 leap days, so 1 January 2000 is day 730119 when 1
    // January of year 1 is day 0, and the day before it is 730118.
    EXPECT_EQ(Int64Of(*date), 730'118) << "days since 0001-01-01";

    date->Assign(*Holding(Utc(2000, 1, 1, 23, 30)));
    EXPECT_EQ(field, sDate(2000, 1, 2)) << "the local date of the instant";
}

// Null and valid do not exclude each other: the default date counts as empty, yet passes the
// validity check. It reads as 0, as 1 January of year 1 does, so the number cannot tell the two
// apart.
TEST(DateHandlers, TheNullDateIsNullValidEmptyAndDayZero) {
    sDate field;
    const auto date = ViewOn<TypeCode::Date>(field);
    EXPECT_TRUE(date->IsNull());
    EXPECT_TRUE(date->IsValid());
    EXPECT_EQ(TextOf(*date), "");
    EXPECT_EQ(Int64Of(*date), 0);
    bool value = true;
    EXPECT_FALSE(date->ToBool(value));
}

TEST(DateHandlers, ValidDatesLieInTheCalendar) {
    const struct {
        sDate date;
        bool valid;
    } cases[] = {
        {sDate(2000, 2, 29), true}, {sDate(2001, 2, 29), false}, {sDate(-9999, 1, 1), true},
        {sDate(0, 1, 1), false},    {sDate(2000, 13, 1), false}, {sDate(2000, 4, 31), false},
    };
    for (const auto& [value, valid] : cases) {
        sDate field = value;
        EXPECT_EQ(ViewOn<TypeCode::Date>(field)->IsValid(), valid) << testing::PrintToString(value);
    }
}

// Years and months are applied first, then the day is cut to the length of the month reached, and
// the days are counted last. From 31 January 2007 with one year, one month and -31 days: February
// 2008 has 29 days, so the date becomes 29 February, and 31 days back is 29 January. Counting the
// days first would give 31 January 2008.
TEST(DateSteps, YearsMonthsAndDaysMoveAsACalendarCounts) {
    const struct {
        sDate from;
        int days;
        int months;
        int years;
        sDate to;
    } cases[] = {
        {sDate(1999, 12, 31), 1, 0, 0, sDate(2000, 1, 1)},
        {sDate(2004, 3, 1), -1, 0, 0, sDate(2004, 2, 29)},
        {sDate(2004, 1, 31), 0, 1, 0, sDate(2004, 2, 29)},
        {sDate(2000, 2, 29), 0, 0, 1, sDate(2001, 2, 28)},
        {sDate(2007, 1, 15), 0, -13, 0, sDate(2005, 12, 15)},
        {sDate(2007, 11, 30), 2, 3, 0, sDate(2008, 3, 2)},
        {sDate(2007, 1, 31), -31, 1, 1, sDate(2008, 1, 29)},
        // There is no year 0.
        {sDate(1, 1, 1), -1, 0, 0, sDate(-1, 12, 31)},
        {sDate(1, 6, 15), 0, 0, -1, sDate(-1, 6, 15)},
        {sDate(1, 2, 10), 0, -2, 0, sDate(-1, 12, 10)},
        {sDate(), 1, 0, 0, sDate(1, 1, 2)},
    };
    for (const auto& [from, days, months, years, to] : cases) {
        sDate date = from;
        EXPECT_TRUE(date.AddDaysMonthsYears(days, months, years));
        EXPECT_EQ(date, to) << testing::PrintToString(from) << " " << days << " " << months << " "
                            << years;
    }
}

TEST(DateSteps, LeavingTheCalendarIsInvalid) {
    sDate date(9999, 12, 31);
    EXPECT_FALSE(date.AddDaysMonthsYears(1, 0, 0));
    date = sDate(9999, 12, 1);
    EXPECT_FALSE(date.AddDaysMonthsYears(0, 1, 0));
    date = sDate(2000, 1, 1);
    // The year sum itself, 2000 + 2147483647, does not fit 32 bits, so the range has to be checked
    // without computing it in an int.
    EXPECT_FALSE(date.AddDaysMonthsYears(0, 0, INT32_MAX));
}

TEST(DateHandlers, DatesStepByDaysAndLimitsAreTheNullDateAndTheLastDay) {
    sDate field(1999, 12, 31);
    const auto date = ViewOn<TypeCode::Date>(field);
    date->Increment();
    EXPECT_EQ(field, sDate(2000, 1, 1));
    field = sDate(2004, 3, 1);
    date->Decrement();
    EXPECT_EQ(field, sDate(2004, 2, 29));

    date->SetLimit(Limit::Largest);
    EXPECT_EQ(field, sDate(9999, 12, 31));
    // 7 matches none of the limits used here and leaves the field as it was.
    date->SetLimit(static_cast<Limit>(7));
    EXPECT_EQ(field, sDate(9999, 12, 31));
    // The smallest date is the null date, although dates before year 1 are valid too.
    date->SetLimit(Limit::Smallest);
    EXPECT_TRUE(field.IsNull());
    field = sDate(2000, 1, 1);
    date->SetLimit(Limit::Zero);
    EXPECT_TRUE(field.IsNull());
}

// The operand decides what subtraction means: with a number the result is a date that many days
// earlier, with another date it is an Int64 count of days.
TEST(DateHandlers, DatesMoveByDaysAndTwoDatesGiveTheDaysBetween) {
    const auto date = Holding(sDate(2000, 3, 1));

    const auto later = date->Add(Number(1));
    EXPECT_EQ(later->GetTypeCode(), TypeCode::Date);
    EXPECT_EQ(DateOf(*later), sDate(2000, 3, 2));
    EXPECT_EQ(DateOf(*date->Subtract(Number(1))), sDate(2000, 2, 29));
    // INT64_MIN has no positive counterpart in 64 bits, so negating the operand and adding would
    // overflow. The result is an invalid date instead.
    EXPECT_FALSE(date->Subtract(Number(INT64_MIN))->IsValid()) << "beyond the calendar";

    const auto between = date->Subtract(*Holding(sDate(1999, 3, 1)));
    EXPECT_EQ(between->GetTypeCode(), TypeCode::Int64);
    EXPECT_EQ(Int64Of(*between), 366);

    EXPECT_EQ(date->Multiply(Number(2))->GetTypeCode(), TypeCode::Plain);
    EXPECT_EQ(date->Divide(Number(2))->GetTypeCode(), TypeCode::Plain);
}

// GetResultType looks at the operator and at the other's root, so one small integer class can
// stand in for several kinds. A time less a time is a Time, whereas a date less a date is an
// Int64; both sums are Plain.
TEST(DateHandlers, ResultTypesFollowTheOperatorAndTheOthersKind) {
    const auto date = Holding(sDate(2000, 3, 1));
    const auto time = Holding(sTime(10, 0));
    const auto stamp = Holding(ETimeStamp());
    const Number integer(1);
    const Number floating(1, TypeCode::Double);
    const Number amount(1, TypeCode::Currency);
    const Number text(1, TypeCode::Chaine);
    const struct {
        const ETypeHandler* handler;
        const ETypeHandler* other;
        char op;
        TypeCode result;
    } cases[] = {
        {date.get(), &integer, '+', TypeCode::Date},
        {date.get(), &floating, '-', TypeCode::Date},
        {date.get(), date.get(), '-', TypeCode::Int64},
        {date.get(), date.get(), '+', TypeCode::Plain},
        {date.get(), &integer, '*', TypeCode::Plain},
        {date.get(), &text, '-', TypeCode::Plain},
        {time.get(), &integer, '+', TypeCode::Time},
        {time.get(), &amount, '-', TypeCode::Time},
        {time.get(), time.get(), '-', TypeCode::Time},
        {time.get(), time.get(), '+', TypeCode::Plain},
        {time.get(), &integer, '/', TypeCode::Plain},
        {stamp.get(), &integer, '+', TypeCode::Plain},
        {stamp.get(), stamp.get(), '-', TypeCode::Plain},
    };
    for (const auto& [handler, other, op, result] : cases) {
        EXPECT_EQ(handler->GetResultType(op, *other), result)
            << ToNumber(handler->GetTypeCode()) << op << ToNumber(other->GetRootType());
    }
}

TEST(DateHandlers, DatesOrderByYearMonthAndDayWithTheNullDateFirst) {
    const auto date = Holding(sDate(2000, 3, 1));
    EXPECT_TRUE(date->IsEqual(*Holding(sDate(2000, 3, 1))));
    EXPECT_TRUE(date->IsLess(*Holding(sDate(2000, 3, 2))));
    EXPECT_TRUE(date->IsGreater(*Holding(sDate(1999, 12, 31))));
    EXPECT_TRUE(date->IsGreater(*Holding(sDate())));
    EXPECT_FALSE(date->IsLess(*Holding(sDate())));
    // The other read as a date: an instant by its local date.
    EXPECT_TRUE(date->IsEqual(*Holding(Utc(2000, 2, 29, 23, 30))));
}

// Midnight in Paris is 23:00 UTC of the day before in winter and 22:00 in summer, so the offset
// must be that of the date converted and not a fixed one.
TEST(DateHandlers, ADateIsLocalMidnightAsATimeStamp) {
    EXPECT_EQ(StampOf(*Holding(sDate(2000, 1, 1))), Utc(1999, 12, 31, 23));
    EXPECT_EQ(StampOf(*Holding(sDate(2007, 7, 1))), Utc(2007, 6, 30, 22));
}

TEST(TimeHandlers, ABoundTimeReadsAndWritesTheCallersField) {
    sTime field(13, 45, 30, 50);
    const auto time = ViewOn<TypeCode::Time>(field);
    EXPECT_EQ(TextOf(*time), "13:45") << "no seconds";
    // 49530 seconds: the 50 hundredths of the field are dropped and not rounded up.
    EXPECT_EQ(Int64Of(*time), 13 * 3600 + 45 * 60 + 30);
    EXPECT_FALSE(time->IsNull());

    time->Assign(*Holding(Utc(2007, 7, 1, 22, 30)));
    EXPECT_EQ(field, sTime(0, 30)) << "the local time of the instant";
    time->Assign(Number(90061));
    EXPECT_EQ(field, sTime(1, 1, 1)) << "seconds, round the clock";
}

TEST(TimeHandlers, ValidTimesEndAtTheLastHundredthOfTheDay) {
    const struct {
        sTime time;
        bool valid;
    } cases[] = {
        {sTime(23, 59, 59, 99), true}, {sTime(), true},           {sTime(24, 0), false},
        {sTime(12, 60), false},        {sTime(12, 0, 60), false}, {sTime(12, 0, 0, 100), false},
    };
    for (const auto& [value, valid] : cases) {
        sTime field = value;
        EXPECT_EQ(ViewOn<TypeCode::Time>(field)->IsValid(), valid) << testing::PrintToString(value);
    }
}

TEST(TimeHandlers, LimitsAreMidnightWhichIsNullAndTheLastHundredth) {
    sTime field(12, 0);
    const auto time = ViewOn<TypeCode::Time>(field);
    time->SetLimit(Limit::Largest);
    EXPECT_EQ(field, sTime(23, 59, 59, 99));
    time->SetLimit(Limit::Smallest);
    EXPECT_EQ(field, sTime());
    EXPECT_TRUE(time->IsNull());
}

// The move is computed on the seconds of the day, taken modulo 86400, and the hundredths are
// passed through. 00:10 less 1200 seconds is -600, which becomes 85800 or 23:50.
TEST(TimeHandlers, TimesMoveBySecondsRoundTheClockKeepingTheHundredths) {
    const struct {
        sTime time;
        char op;
        int64_t seconds;
        sTime result;
    } cases[] = {
        {sTime(23, 30), '+', 3600, sTime(0, 30)},
        {sTime(0, 10), '-', 1200, sTime(23, 50)},
        {sTime(12, 0, 0, 37), '+', -90, sTime(11, 58, 30, 37)},
        {sTime(12, 0, 0, 37), '-', -90, sTime(12, 1, 30, 37)},
        {sTime(12, 0), '+', 3 * 86400 + 61, sTime(12, 1, 1)},
        // 2^63 seconds are 55808 more than whole days.
        {sTime(12, 0), '-', INT64_MIN, sTime(3, 30, 8)},
        {sTime(0, 0, 59), '+', 1, sTime(0, 1)},
    };
    // Subtracting INT64_MIN means adding 2^63 seconds. Noon is 43200, plus the remainder 55808
    // gives 99008, less one day 12608, which is 03:30:08.
    for (const auto& [time, op, seconds, result] : cases) {
        const auto handler = Holding(time);
        const auto moved =
            op == '+' ? handler->Add(Number(seconds)) : handler->Subtract(Number(seconds));
        EXPECT_EQ(moved->GetTypeCode(), TypeCode::Time);
        EXPECT_EQ(TimeOf(*moved), result) << op << seconds;
    }
    // A time is read as its seconds of the day.
    EXPECT_EQ(TimeOf(*Holding(sTime(13, 0))->Subtract(*Holding(sTime(1, 30)))), sTime(11, 30));
    EXPECT_EQ(Holding(sTime(13, 0))->Multiply(Number(2))->GetTypeCode(), TypeCode::Plain);
}

TEST(TimeHandlers, TimesStepBySecondsOverMidnight) {
    sTime field(23, 59, 59);
    const auto time = ViewOn<TypeCode::Time>(field);
    time->Increment();
    EXPECT_EQ(field, sTime());
    time->Decrement();
    EXPECT_EQ(field, sTime(23, 59, 59));
}

TEST(TimeHandlers, TimesOrderByHourMinuteSecondAndHundredth) {
    const auto time = Holding(sTime(10, 0, 0, 50));
    EXPECT_TRUE(time->IsEqual(*Holding(sTime(10, 0, 0, 50))));
    EXPECT_TRUE(time->IsGreater(*Holding(sTime(10, 0, 0, 49))));
    EXPECT_TRUE(time->IsLess(*Holding(sTime(10, 0, 1))));
    EXPECT_TRUE(time->IsGreater(*Holding(sTime(9, 59, 59, 99))));
    // Both times read as 36000 seconds, so the comparison must use the hundredths and cannot go
    // through ToInt64.
    EXPECT_FALSE(time->IsEqual(*Holding(sTime(10, 0))));
}

TEST(TimeStampHandlers, UnixSecondsKeepAll64Bits) {
    ETimeStamp field = Utc(2040, 1, 1);
    const auto stamp = ViewOn<TypeCode::TimeStamp>(field);
    // The expected number is the UTC count with the winter hour added, 2208992400. It is above
    // 2147483647, so a reading cut to 32 signed bits would fail.
    EXPECT_EQ(Int64Of(*stamp), kSecondsFrom1970To2040 + kWinterOffset);
    EXPECT_EQ(Int64Of(*stamp), field.ToUnixTime());
    uint64_t unsignedValue = 0;
    EXPECT_EQ(stamp->ToUInt64(unsignedValue), uint64_t{kSecondsFrom1970To2040 + kWinterOffset});
    double floating = 0;
    EXPECT_EQ(stamp->ToDouble(floating),
              static_cast<double>(kSecondsFrom1970To2040 + kWinterOffset));

    field = Utc(1970, 1, 1, 0, 0, 10);
    EXPECT_EQ(Int64Of(*stamp), field.ToUnixTime());
}

TEST(TimeStampHandlers, DateTimeAndTextAreThoseOfTheLocalClock) {
    ETimeStamp field = Utc(2007, 7, 1, 22, 30);
    const auto stamp = ViewOn<TypeCode::TimeStamp>(field);
    EXPECT_EQ(DateOf(*stamp), sDate(2007, 7, 2));
    EXPECT_EQ(TimeOf(*stamp), sTime(0, 30));
    EXPECT_EQ(TextOf(*stamp), "02/07/2007 00:30:00");
    EXPECT_FALSE(stamp->IsNull());
    EXPECT_TRUE(stamp->IsValid());

    field = ETimeStamp();
    EXPECT_TRUE(stamp->IsNull());
    EXPECT_EQ(TextOf(*stamp), "");
}

TEST(TimeStampHandlers, AssigningReadsTheOtherAsAnInstant) {
    ETimeStamp field = Utc(2007, 7, 1);
    const auto stamp = ViewOn<TypeCode::TimeStamp>(field);
    stamp->Assign(*Holding(sDate(2000, 1, 1)));
    EXPECT_EQ(field, Utc(1999, 12, 31, 23));
    stamp->Assign(*Holding(Utc(2001, 5, 6, 7, 8, 9)));
    EXPECT_EQ(field, Utc(2001, 5, 6, 7, 8, 9));
}

// Read as a signed number, a count with 64 set bits would be -1 and sort first. It has to come
// after the year 9999, so the order must treat it as unsigned.
TEST(TimeStampHandlers, TheLargestHasEveryBitSetAndComesLast) {
    ETimeStamp field = Utc(2007, 7, 1);
    const auto stamp = ViewOn<TypeCode::TimeStamp>(field);
    stamp->SetLimit(Limit::Largest);
    EXPECT_EQ(static_cast<uint64_t>(field.GetTicks()), ~uint64_t{0});
    EXPECT_TRUE(stamp->IsGreater(*Holding(Utc(9999, 12, 31, 23, 59, 59))));
    EXPECT_FALSE(stamp->IsLess(*Holding(Utc(9999, 12, 31))));

    stamp->SetLimit(Limit::Smallest);
    EXPECT_TRUE(field.IsNull());
    field = Utc(2007, 7, 1);
    stamp->SetLimit(Limit::Zero);
    EXPECT_TRUE(field.IsNull());
}

TEST(TimeStampHandlers, InstantsOrderByTicksAndHaveNoArithmetic) {
    ETimeStamp field = Utc(2007, 7, 1, 12);
    const auto stamp = ViewOn<TypeCode::TimeStamp>(field);
    EXPECT_TRUE(stamp->IsEqual(*Holding(Utc(2007, 7, 1, 12))));
    EXPECT_TRUE(stamp->IsLess(*Holding(Utc(2007, 7, 1, 12, 0, 1))));
    // Local midnight of 1 July is 22:00 UTC on 30 June, which lies before noon UTC.
    EXPECT_TRUE(stamp->IsGreater(*Holding(sDate(2007, 7, 1))));

    const std::unique_ptr<ETypeHandler> results[] = {
        stamp->Add(Number(1)), stamp->Subtract(Number(1)), stamp->Multiply(Number(1)),
        stamp->Divide(Number(1))};
    for (const auto& result : results) {
        EXPECT_EQ(result->GetTypeCode(), TypeCode::Plain);
    }
    // Just the pair of steps is checked, so the test does not say what a single step does to an
    // instant.
    stamp->Increment();
    stamp->Decrement();
    EXPECT_EQ(field, Utc(2007, 7, 1, 12));
}

}  // namespace
