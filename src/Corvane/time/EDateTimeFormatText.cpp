// Reading and writing texts with a format.
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "Corvane/language/ELanguageInfos.h"
#include "Corvane/text/Characters.h"
#include "Corvane/time/EDateTimeFormat.h"
#include "Corvane/time/ETimeZone.h"
#include "platform/Scanning.h"

using Field = DateTimeField;
using Item = EDateTimeFormat::Item;
using Width = EDateTimeFormat::Width;

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kYearsPerCentury = 100;
constexpr size_t kNanosecondDigits = 9;

size_t FractionDigits(Width width) {
    switch (width) {
        case Width::Shortest: return 2;
        case Width::Two: return 3;
        case Width::Three: return 6;
        default: return kNanosecondDigits;
    }
}

// The year that ends the window of two-digit years, itself outside; 0 when the language has none.
int WindowEnd(LanguageId id) {
    const ELanguageInfos language(id);
    language->LoadDateSettings();
    return language->twoDigitYearMax;
}

int WidenYear(int year, LanguageId language) {
    int end = WindowEnd(language);
    if (end == 0) end = LanguageCache::kDefaultTwoDigitYearMax;
    const int century = end - end % kYearsPerCentury;
    return century + year - (century + year >= end ? kYearsPerCentury : 0);
}

// The names of a weekday or a month. They last as long as the module.
const PTableau<Chaine>& NamesOf(const Item& item, LanguageId id) {
    const ELanguageInfos language(id);
    const NameForm form = item.width == Width::Abbreviated ? NameForm::Abbreviated : NameForm::Full;
    return item.field == Field::Month ? language->GetMonthNames(form) : language->GetDayNames(form);
}

const Chaine& HalfDayWord(bool afternoon, LanguageId id) {
    const ELanguageInfos language(id);
    language->LoadTimeFormats();
    return afternoon ? language->pmText : language->amText;
}

int ReadOffset(Width width, std::string_view& text) {
    if (Skip(text, "Z")) return 0;
    const bool negative = Skip(text, "-");
    const bool hasSign = negative || Skip(text, "+");

    std::string_view hours;
    std::string_view minutes;
    if (width == Width::Two) {
        minutes = TakeWhile(text, IsDigit, sizeof "hhmm" - 1);
        if (hasSign) {
            hours = Take(minutes, minutes.size() > 2 ? minutes.size() - 2 : 2);
        } else if (minutes.size() == 4) {
            hours = Take(minutes, 2);
        } else if (minutes.size() == 1) {
            minutes = {};
        }
    } else if (width == Width::Four) {
        auto offset = TakeWhile(
            text, [](char c) { return IsDigit(c) || c == ':'; }, sizeof "hh:mm" - 1);
        hours = TakeField(offset, ':');
        minutes = TakeField(offset, ':');
    }
    const int offset = ValueOfDigits(hours) * kMinutesPerHour + ValueOfDigits(minutes);
    return negative ? -offset : offset;
}

bool SkipWord(std::string_view& text, const Chaine& word) {
    if (!word.EqualsNoCase(text.substr(0, word.GetLength()))) return false;
    text.remove_prefix(word.GetLength());
    return true;
}

std::optional<int> ReadName(const Item& item, std::string_view& text, LanguageId language) {
    if (item.field == Field::Afternoon) {
        for (const bool afternoon : {false, true}) {
            if (SkipWord(text, HalfDayWord(afternoon, language))) return afternoon ? 1 : 0;
        }
    } else if (item.field == Field::Weekday || item.field == Field::Month) {
        const PTableau<Chaine>& names = NamesOf(item, language);
        for (uint32_t i = 0; i < names.Count(); ++i) {
            if (SkipWord(text, names[i])) return i + 1;
        }
    }
    return std::nullopt;
}

size_t MostDigits(const Item& item) {
    // With nothing to end it, a short number would swallow the next field. A short fraction is
    // written with two digits, so it reads two whatever follows.
    if (item.width == Width::Shortest && item.field != Field::Nanoseconds)
        return item.field == Field::Year || item.literal.IsEmpty() ? 1 : 2;
    return item.field == Field::Nanoseconds ? FractionDigits(item.width)
                                            : static_cast<size_t>(item.width);
}

std::optional<int> ReadNumber(const Item& item, std::string_view& text, LanguageId language) {
    if (item.field == Field::Week && item.width == Width::Two) Skip(text, "W");
    const std::string_view digits = TakeWhile(text, IsDigit, MostDigits(item));
    const bool isWholeYear = item.field == Field::Year && item.width == Width::Four;
    if (digits.size() < (isWholeYear ? 3 : 1)) return std::nullopt;

    int value = ValueOfDigits(digits);
    if (item.field == Field::Nanoseconds) {
        for (size_t i = digits.size(); i < kNanosecondDigits; ++i) value *= 10;
    }
    return item.field == Field::Year && !isWholeYear ? WidenYear(value, language) : value;
}

std::optional<int> ReadValue(const Item& item, std::string_view& text, LanguageId language) {
    if (item.field == Field::None) return 0;
    if (item.field == Field::ZoneOffset) return ReadOffset(item.width, text);
    if (item.field == Field::Zone) {
        const ZoneId id = ETimeZone::StripName(text);
        return id == ZoneId::None ? std::nullopt : std::optional(static_cast<int>(id));
    }
    if (item.width == Width::Abbreviated || item.width == Width::FullName) {
        return ReadName(item, text, language);
    }
    return item.width >= Width::Shortest && item.width <= Width::Four
               ? ReadNumber(item, text, language)
               : 0;
}

// With as many digits as the width says, at least, and none for a zero of no width: the sign,
// then the magnitude padded with zeros.
Chaine Digits(int value, Width width) {
    const size_t least = static_cast<size_t>(width);
    const unsigned magnitude =
        value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    std::array<char, std::numeric_limits<unsigned>::digits10 + 1> digits{};
    const size_t count =
        magnitude == 0 && least == 0
            ? 0
            : static_cast<size_t>(std::to_chars(digits.begin(), digits.end(), magnitude).ptr -
                                  digits.begin());
    std::string text(value < 0 ? 1 : 0, '-');
    text.append(least > count ? least - count : 0, '0');
    text.append(digits.data(), count);
    return Chaine(std::string_view(text));
}

Chaine WriteOffset(int offset, Width width) {
    if (offset == 0) return "Z";
    return Chaine().Format(width == Width::Two ? "%c%02d%02d" : "%c%02d:%02d",
                           offset < 0 ? '-' : '+', std::abs(offset / kMinutesPerHour),
                           std::abs(offset % kMinutesPerHour));
}

Chaine WriteFraction(int nanoseconds, Width width) {
    Chaine digits = Chaine().SetInt(nanoseconds).PadLeft(kNanosecondDigits, '0');
    return FractionDigits(width) < kNanosecondDigits ? digits.Left(FractionDigits(width)) : digits;
}

}  // namespace

bool EDateTimeFormat::ReadField(const Item& item, std::string_view& text, int& value,
                                LanguageId language) {
    if (text.empty()) return item.field == Field::None;
    const std::optional<int> read = ReadValue(item, text, language);
    if (read) value = *read;
    return read && Skip(text, item.literal);
}

Chaine EDateTimeFormat::WriteField(const Item& item, int value, LanguageId language) {
    const Width width = item.width;
    const bool isShort = width == Width::Shortest || width == Width::Two;
    const auto name = [&] {
        return NamesOf(item, language).GetCopy(static_cast<uint32_t>(value) - 1);
    };
    const auto digitsIf = [&](bool written) {
        return written ? Digits(value, width) : Chaine::Empty;
    };

    switch (item.field) {
        case Field::Day: return digitsIf(isShort);
        case Field::Month: return isShort ? Digits(value, width) : name();
        case Field::Year:
            if (width == Width::Shortest) return Digits(value % 10, width);
            return digitsIf(width == Width::Two || width == Width::Four);
        case Field::Week: return width == Width::Two ? 'W' + Digits(value, width) : Chaine::Empty;
        case Field::DayOfYear: return digitsIf(width == Width::Three);
        case Field::Weekday:
            return width == Width::Abbreviated || width == Width::FullName ? name() : Chaine::Empty;
        case Field::WeekdayNumber: return digitsIf(width == Width::Shortest);
        case Field::Hour:
        case Field::Hour12:
        case Field::Minute:
        case Field::Second: return Digits(value, isShort ? width : Width::Two);
        case Field::Nanoseconds: return WriteFraction(value, width);
        case Field::Afternoon:
            return width == Width::Abbreviated ? HalfDayWord(value != 0, language) : Chaine::Empty;
        case Field::Zone: return ETimeZone(static_cast<ZoneId>(value)).GetName();
        case Field::ZoneOffset: return WriteOffset(value, width);
        default: return {};
    }
}

FieldMap EDateTimeFormat::Parse(Chaine& text) const {
    if (items_.IsEmpty()) return {};
    FieldMap fields;
    std::string_view rest = text;
    for (const Item& item : items_) {
        int value = 0;
        if (!ReadField(item, rest, value, languageId_)) return {};
        if (item.field != Field::None) fields.Set(item.field, value);
    }
    fields.Set(Field::Language, languageId_);
    text = text.Right(rest.size());
    return fields;
}

Chaine EDateTimeFormat::Format(const FieldMap& fields) const {
    const auto shortYear = [this](int year) {
        const int end = keepsYearsInWindow_ ? WindowEnd(languageId_) : 0;
        return end == 0 || (end - kYearsPerCentury < year && year < end) ? year % kYearsPerCentury
                                                                         : year;
    };

    Chaine text;
    if (fields.IsEmpty()) return text;
    for (const Item& item : items_) {
        if (item.field != Field::None) {
            const int* value = fields.Lookup(item.field);
            if (!value) return {};
            const bool isShortYear = item.field == Field::Year && item.width == Width::Two;
            text.Append(WriteField(item, isShortYear ? shortYear(*value) : *value, languageId_));
        }
        text.Append(item.literal);
    }
    return text;
}
