// Building formats.
#include "Corvane/time/EDateTimeFormat.h"

#include <algorithm>

#include "Corvane/language/ELoc.h"
#include "Corvane/time/EDateTimeAnalyser.h"
#include "platform/Scanning.h"

using Field = DateTimeField;
using Width = EDateTimeFormat::Width;

namespace {

constexpr char kQuote = '\'';

// A run of at least `count` times the letter.
struct Run {
    char letter;
    size_t count;
    Field field;
    Width width;
};

// The longer runs of a letter come first.
constexpr Run kRuns[] = {
    {'d', 4, Field::Weekday, Width::FullName},
    {'d', 3, Field::Weekday, Width::Abbreviated},
    {'d', 2, Field::Day, Width::Two},
    {'d', 1, Field::Day, Width::Shortest},
    {'M', 4, Field::Month, Width::FullName},
    {'M', 3, Field::Month, Width::Abbreviated},
    {'M', 2, Field::Month, Width::Two},
    {'M', 1, Field::Month, Width::Shortest},
    {'y', 3, Field::Year, Width::Four},
    {'y', 2, Field::Year, Width::Two},
    {'y', 1, Field::Year, Width::Shortest},
    {'h', 2, Field::Hour, Width::Two},
    {'h', 1, Field::Hour, Width::Shortest},
    {'H', 2, Field::Hour, Width::Two},
    {'H', 1, Field::Hour, Width::Shortest},
    {'m', 2, Field::Minute, Width::Two},
    {'m', 1, Field::Minute, Width::Shortest},
    {'s', 2, Field::Second, Width::Two},
    {'s', 1, Field::Second, Width::Shortest},
    {'t', 2, Field::Afternoon, Width::FullName},
    {'t', 1, Field::Afternoon, Width::Abbreviated},
    {'D', 3, Field::DayOfYear, Width::Three},
    {'D', 2, Field::DayOfYear, Width::Two},
    {'D', 1, Field::DayOfYear, Width::Shortest},
    {'w', 1, Field::Week, Width::Shortest},
    {'W', 2, Field::WeekdayNumber, Width::Two},
    {'W', 1, Field::WeekdayNumber, Width::Shortest},
    {'z', 2, Field::ZoneOffset, Width::Four},
    {'z', 1, Field::ZoneOffset, Width::Two},
    {'Z', 1, Field::Zone, Width::Abbreviated},
    {'n', 7, Field::Nanoseconds, Width::Four},
    {'n', 4, Field::Nanoseconds, Width::Three},
    {'n', 3, Field::Nanoseconds, Width::Two},
    {'n', 1, Field::Nanoseconds, Width::Shortest},
};

EDateTimeFormat::Item TakeRun(std::string_view& pattern) {
    const char letter = pattern.front();
    const size_t count = TakeWhile(pattern, [letter](char c) { return c == letter; }).size();
    const Run* run = std::ranges::find_if(
        kRuns, [&](const Run& known) { return known.letter == letter && known.count <= count; });
    return {run->field, run->width, {}};
}

// From after the opening quote. Two quotes in a row stand for one.
void TakeQuoted(std::string_view& pattern, Chaine& literal) {
    literal.Append(TakeField(pattern, kQuote));
    while (Skip(pattern, {&kQuote, 1})) literal.Append(kQuote).Append(TakeField(pattern, kQuote));
}

}  // namespace

EDateTimeFormat::EDateTimeFormat(Preset preset) {
    const auto cached = [](void (LanguageCache::*load)(), EDateTimeFormat LanguageCache::*format) {
        LanguageCache& language = *ELoc::GetCurrentLanguage();
        (language.*load)();
        return language.*format;
    };
    const auto compile = [this](std::string_view pattern) {
        SetPattern(pattern, kTechnicalLanguage, Letters::Full);
    };

    using Cache = LanguageCache;
    switch (preset) {
        case Preset::ShortDate:
            *this = cached(&Cache::LoadDateSettings, &Cache::shortDateFormat);
            break;
        case Preset::LongDate:
            *this = cached(&Cache::LoadDateSettings, &Cache::longDateFormat);
            break;
        case Preset::ShortDateTime:
            *this = cached(&Cache::LoadTimeStampFormat, &Cache::shortDateTimeFormat);
            break;
        case Preset::Time: *this = cached(&Cache::LoadTimeFormats, &Cache::timeFormat); break;
        case Preset::Rfc1123: compile("ddd, dd MMM yyyy hh:mm:ss Z"); break;
        case Preset::Rfc850: compile("dddd, dd-MMM-yy hh:mm:ss Z"); break;
        case Preset::Asctime: compile("ddd MMM  d  hh:mm:ss yyyy"); break;
        case Preset::Iso8601: compile("yyyy-MM-dd'T'hh:mm:sszz"); break;
        case Preset::Iso8601Basic: compile("yyyyMMdd'T'hhmmssz"); break;
    }
}

EDateTimeFormat EDateTimeFormat::TimeFormat(TimeKind kind) {
    EDateTimeFormat format;
    if (kind < TimeKind::HoursMinutes || kind > TimeKind::CompactWithSeconds) return format;
    const bool compact =
        kind == TimeKind::CompactHoursMinutes || kind == TimeKind::CompactWithSeconds;
    format.SetTimeItems(Width::Two, Width::Two,
                        kind >= TimeKind::WithSeconds ? Width::Two : Width::None,
                        compact ? Separator::None : Separator::OfLanguage, kCurrentLanguage);
    return format;
}

bool EDateTimeFormat::SetPattern(std::string_view pattern, LanguageId language, Letters letters) {
    const std::string_view special = letters == Letters::Full ? "'dMyhHmstDwWzZn" : "'dMyhHmst";
    items_ = {Item()};
    languageId_ = language;
    if (pattern.empty()) return false;

    while (!pattern.empty()) {
        Chaine& literal = items_.GetLast().literal;
        literal.Append(Take(pattern, pattern.find_first_of(special)));
        if (Skip(pattern, {&kQuote, 1})) {
            TakeQuoted(pattern, literal);
        } else if (!pattern.empty()) {
            items_.Add(TakeRun(pattern));
        }
    }
    if (items_[0].literal.IsEmpty()) items_.Remove(0);
    return !items_.IsEmpty();
}

bool EDateTimeFormat::SetTimeItems(Width hour, Width minute, Width second, Separator separator,
                                   LanguageId language) {
    const Chaine between =
        separator == Separator::None
            ? Chaine::Empty
            : ELanguageInfos(language).GetLocaleText(platform::LocaleValue::TimeSeparator);
    items_ = {{Field::Hour, hour, between}, {Field::Minute, minute, between}};
    if (second != Width::None) items_.Add(Item{Field::Second, second, {}});
    items_.GetLast().literal.Clear();
    languageId_ = language;
    return true;
}

bool EDateTimeFormat::SetFromSample(std::string_view sample) {
    EDateTimeAnalyser analyser;
    const bool understood = analyser.Analyse(sample);
    items_ = understood ? analyser.GetItems() : PTableau<Item>();
    languageId_ = understood ? analyser.GetLanguageId() : 0;
    return understood;
}

FieldMap EDateTimeFormat::GetFields() const {
    FieldMap fields;
    for (const Item& item : items_) {
        if (item.field != Field::None) fields.Find(item.field, FindMode::FindOrInsert);
    }
    return fields;
}
