#pragma once

#include <cstdint>

#include "Corvane/time/Calendar.h"
#include "Corvane/time/DateTimeField.h"
#include "Corvane/time/EDateTimeFormat.h"

// A time of day, from 00:00:00.00 to 24:00:00.00.
struct sTime {
    static constexpr int kNanosecondsPerHundredth = 10'000'000;

    sTime() = default;
    constexpr sTime(int hours, int minutes, int seconds = 0, int fraction = 0)
        : hundredths(fraction), second(seconds), minute(minutes), hour(hours) {}
    // The local time now, 00:00:00.00 for a start, or 23:59:59.99 for an end.
    explicit sTime(SpecialValue special);

    bool operator==(const sTime&) const = default;
    bool IsValid() const;

    // Always true.
    bool GetFields(FieldMap& fields) const;
    // Absent fields are 0. Stores what it computed, and returns whether that is valid.
    bool SetFields(const FieldMap& fields);
    // As SetFields, but checks no range and is always true.
    bool SetFieldsLoose(const FieldMap& fields);

    // The fields that the format uses, written by it.
    Chaine Format(const EDateTimeFormat& format) const;
    Chaine FormatKind(EDateTimeFormat::TimeKind kind) const;

    // Parse with kFreeForm is ParseFreeForm. Otherwise the front of the text is read with the
    // kind's format; 00:00:00.00 and false when that format cannot read it.
    static constexpr auto kFreeForm = static_cast<EDateTimeFormat::TimeKind>(-1);
    bool Parse(const Chaine& text, EDateTimeFormat::TimeKind kind);
    // A bare number up to 23 is an hour; anything else is read in the format that it is written
    // in. 00:00:00.00 when there is none, and then true only for the empty text.
    bool ParseFreeForm(const Chaine& text);

    uint8_t hundredths = 0;
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
};
