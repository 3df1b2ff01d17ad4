/*
 * Moves a time of day between its four stored bytes, a map of named fields and text. Reading runs
 * from the text through a format into a field map and then through HourOf into the bytes; writing
 * takes the reverse path. Failure to read still overwrites the object, with 00:00:00.00.
 */
#include "Corvane/time/sTime.h"

#include "platform/Clock.h"

static_assert(sizeof(sTime) == 4);

using Field = DateTimeField;

namespace {

constexpr int kNoon = 12;
constexpr uint32_t kLastHour = 23;

// A 24-hour field wins over the 12-hour pair. Hour 12 counts as 0 before the afternoon's 12 is
// added, so 12 PM gives 0 + 12 = 12 and 3 PM gives 15. Without a half-day marker the 12-hour value
// is taken as it stands, and with no hour at all the result is 0.
int HourOf(const FieldMap& fields) {
    if (const int* hour = fields.Lookup(Field::Hour)) return *hour;
    const int* hour = fields.Lookup(Field::Hour12);
    const int* afternoon = fields.Lookup(Field::Afternoon);
    if (!hour || !afternoon) return hour ? *hour : 0;
    // 12:30 AM is just after midnight, and 12:30 PM just after noon.
    return (*hour == kNoon ? 0 : static_cast<uint8_t>(*hour)) + (*afternoon != 0 ? kNoon : 0);
}

}  // namespace

sTime::sTime(SpecialValue special) {
    switch (special) {
        case SpecialValue::Now: {
            const platform::CalendarTime now = platform::LocalNow();
            *this = sTime(now.hour, now.minute, now.second, now.millisecond / 10);
            break;
        }
        case SpecialValue::EndOfDay:
        case SpecialValue::EndOfMonth:
        case SpecialValue::EndOfWeek:
        case SpecialValue::EndOfYear: *this = sTime(23, 59, 59, 99); break;
        default: break;
    }
}

bool sTime::IsValid() const {
    // 24:00:00.00 is the one accepted reading with hour 24; 24:00:00.01 fails both tests.
    return *this == sTime(24, 0) || (hour < 24 && minute < 60 && second < 60 && hundredths < 100);
}

bool sTime::GetFields(FieldMap& fields) const {
    FillField(fields, Field::Hour, hour);
    // Noon becomes 0 here with Afternoon 1, which HourOf turns back into 12.
    FillField(fields, Field::Hour12, hour % kNoon);
    FillField(fields, Field::Minute, minute);
    FillField(fields, Field::Second, second);
    FillField(fields, Field::Nanoseconds,
              static_cast<int>(uint32_t{hundredths} * kNanosecondsPerHundredth));
    FillField(fields, Field::Afternoon, hour >= kNoon ? 1 : 0);
    return true;
}

bool sTime::SetFields(const FieldMap& fields) {
    *this =
        sTime(HourOf(fields), FieldOr(fields, Field::Minute, 0), FieldOr(fields, Field::Second, 0),
              FieldOr(fields, Field::Nanoseconds, 0) / kNanosecondsPerHundredth);
    return IsValid();
}

bool sTime::SetFieldsLoose(const FieldMap& fields) {
    *this =
        sTime(HourOf(fields), FieldOr(fields, Field::Minute, 0), FieldOr(fields, Field::Second, 0),
              FieldOr(fields, Field::Nanoseconds, 0) / kNanosecondsPerHundredth);
    return true;
}

Chaine sTime::Format(const EDateTimeFormat& format) const {
    FieldMap fields = format.GetFields();
    GetFields(fields);
    return format.Format(fields);
}

Chaine sTime::FormatKind(EDateTimeFormat::TimeKind kind) const {
    return Format(EDateTimeFormat::TimeFormat(kind));
}

bool sTime::Parse(const Chaine& text, EDateTimeFormat::TimeKind kind) {
    if (kind == kFreeForm) return ParseFreeForm(text);
    Chaine rest = text;
    const FieldMap fields = EDateTimeFormat::TimeFormat(kind).Parse(rest);
    SetFieldsLoose(fields);
    // Success means that at least one field was read, not that the values are in range.
    return !fields.IsEmpty();
}

bool sTime::ParseFreeForm(const Chaine& text) {
    // "7" becomes 07:00, while "24" goes on to the format detection below.
    if (text.IsUnsigned() && text.ToUInt() <= kLastHour) {
        *this = sTime(static_cast<int>(text.ToUInt()), 0);
        return true;
    }
    EDateTimeFormat format;
    if (format.SetFromSample(text.View())) {
        Chaine rest = text;
        const FieldMap fields = format.Parse(rest);
        SetFieldsLoose(fields);
        return !fields.IsEmpty();
    }
    *this = sTime();
    return text.IsEmpty();
}
