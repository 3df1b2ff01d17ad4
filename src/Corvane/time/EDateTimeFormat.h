#pragma once

#include <cstdint>
#include <string_view>

#include "Corvane/language/LanguageId.h"
#include "Corvane/text/Chaine.h"
#include "Corvane/time/DateTimeField.h"

// A compiled pattern of a date and a time. It turns texts into field maps and back, and checks no
// range: the value types judge what is valid.
class EDateTimeFormat {
public:
    // A fraction of a second has 2, 3, 6 or 9 digits for the four numeric widths. An offset is
    // "+0100" for Two and "+01:00" for Four.
    enum class Width : uint32_t { None, Shortest, Two, Three, Four, Abbreviated, FullName };

    struct Item {
        bool operator==(const Item&) const = default;

        DateTimeField field =
            DateTimeField::None;  // None only for the text before the first field.
        Width width = Width::None;
        Chaine literal;  // What follows the field.
    };

    enum class Preset {
        // In the current language.
        ShortDate,
        LongDate,
        ShortDateTime,
        Time,
        // In the technical language.
        Rfc1123,
        Rfc850,
        Asctime,
        Iso8601,
        Iso8601Basic,
    };

    enum class TimeKind { HoursMinutes = 1, CompactHoursMinutes, WithSeconds, CompactWithSeconds };
    enum class Separator { None, OfLanguage };

    // Restricted: d M y h H m s t, as in Windows' patterns, except that h counts 24 hours too.
    // Full: also D day of the year, w week, W weekday number, z offset, Z zone, n fraction.
    enum class Letters { Restricted, Full };

    EDateTimeFormat() = default;
    // An unknown preset or kind gives a format without items.
    explicit EDateTimeFormat(Preset preset);
    static EDateTimeFormat TimeFormat(TimeKind kind);

    const PTableau<Item>& GetItems() const { return items_; }
    LanguageId GetLanguageId() const { return languageId_; }

    // Other characters, and any between single quotes, are literal. False for an empty pattern.
    bool SetPattern(std::string_view pattern, LanguageId language, Letters letters);
    // Width::None leaves the seconds out. Always true.
    bool SetTimeItems(Width hour, Width minute, Width second, Separator separator,
                      LanguageId language);
    // The format in which the sample is written. Otherwise false, no item and language 0.
    bool SetFromSample(std::string_view sample);

    // The fields that the items use, each 0.
    FieldMap GetFields() const;

    // Reads all the items from the front of the text and removes what it read. The map also holds
    // the language. On failure it is empty, and the text is unchanged.
    FieldMap Parse(Chaine& text) const;
    // Empty when a field is lacking.
    Chaine Format(const FieldMap& fields) const;

    // Reads one field and its literal from the front of the text.
    static bool ReadField(const Item& item, std::string_view& text, int& value,
                          LanguageId language);
    // Without the literal.
    static Chaine WriteField(const Item& item, int value, LanguageId language);

private:
    PTableau<Item> items_;
    LanguageId languageId_ = kCurrentLanguage;
    bool keepsYearsInWindow_ =
        true;  // A year that would not read back from two digits is written whole.
};
