// What the tests of dates and times share.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "support/Texts.h"

// GoogleTest finds PrintTo by argument-dependent lookup and calls it when a comparison fails. The
// int{} conversions make a byte-sized member print as a number rather than as a character.
inline void PrintTo(const sDate& date, std::ostream* out) {
    *out << date.year << '-' << int{date.month} << '-' << int{date.day};
}

inline void PrintTo(const sTime& time, std::ostream* out) {
    *out << int{time.hour} << ':' << int{time.minute} << ':' << int{time.second} << '.'
         << int{time.hundredths};
}

inline void PrintTo(const EDateTimeFormat::Item& item, std::ostream* out) {
    *out << '(' << static_cast<int>(item.field) << ", " << static_cast<int>(item.width) << ", \""
         << item.literal.View() << "\")";
}

// An item as the tests write it: field, width, literal.
struct ItemOf {
    int field;
    int width;
    const char* literal = "";

    // Being implicit, this conversion lets ItemsOf build a vector of real items straight from
    // iterators over ItemOf, so a test can write {1, 2} and leave the literal empty.
    operator EDateTimeFormat::Item() const {  // NOLINT(google-explicit-constructor)
        return {static_cast<DateTimeField>(field), static_cast<EDateTimeFormat::Width>(width),
                literal};
    }
};

inline std::vector<EDateTimeFormat::Item> ItemsOf(std::initializer_list<ItemOf> items) {
    return {items.begin(), items.end()};
}

// A map of {field, value} pairs.
inline FieldMap FieldsOf(std::initializer_list<std::pair<int, int>> pairs) {
    FieldMap fields;
    for (const auto& [field, value] : pairs) fields.Set(static_cast<DateTimeField>(field), value);
    return fields;
}

// The pairs come in the map's own iteration order, so an expected list has to follow that order.
inline std::vector<std::pair<int, int>> PairsOf(const FieldMap& fields) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& pair : fields) pairs.emplace_back(static_cast<int>(pair.key), pair.value);
    return pairs;
}

inline ETimeStamp Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    ETimeStamp stamp;
    // Braces forbid narrowing from int, hence the casts. They check nothing: a month of -1 would
    // arrive as 65535.
    stamp.SetParts(
        {static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
         static_cast<uint16_t>(hour), static_cast<uint16_t>(minute), static_cast<uint16_t>(second)},
        ETimeZone::Utc());
    return stamp;
}

// "yyyy-MM-dd hh:mm:ss" on the zone's clocks.
inline std::string ReadingOf(ETimeStamp stamp, const ETimeZone& zone) {
    EDateTimeFormat format;
    format.SetPattern("yyyy-MM-dd hh:mm:ss", kTechnicalLanguage, EDateTimeFormat::Letters::Full);
    // The text is copied into a string while the result of Format still lives, so callers can keep
    // it.
    return std::string(stamp.Format(format, zone).View());
}
