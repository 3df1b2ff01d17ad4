// The values come from a table, so that no locale need be installed.
#include "platform/Locale.h"

#include <algorithm>
#include <compare>
#include <cstdlib>

#include "platform/CodePage.h"

namespace platform {
namespace {

constexpr Lcid kEnglishBritain = 2057;

struct Region {
    std::string_view name;
    Lcid lcid;
};

// The first of a language stands for its regions that are not listed.
constexpr Region kRegions[] = {
    {"fr_FR", kFrenchFrance},
    {"fr_BE", 2060},
    {"fr_CA", 3084},
    {"fr_CH", 4108},
    {"fr_LU", 5132},
    {"es_ES", 3082},
    {"es_MX", 2058},
    {"es_AR", 11274},
    {"de_DE", kGermanGermany},
    {"de_CH", 2055},
    {"de_AT", 3079},
    {"de_LU", 4103},
    {"en_US", kEnglishUnitedStates},
    {"en_GB", kEnglishBritain},
};

struct Conventions {
    std::u16string_view names;
    std::u16string_view list, decimal, thousand, currency;
    std::u16string_view shortDate, longDate, dateOrder, firstWeekday, firstWeekRule;
    std::u16string_view time, am, pm;
};

// Seven days, their abbreviations, twelve months, their abbreviations: the order of LocaleValue.
constexpr std::u16string_view kFrenchNames =
    u"lundi;mardi;mercredi;jeudi;vendredi;samedi;dimanche;lun.;mar.;mer.;jeu.;ven.;sam.;dim.;"
    u"janvier;février;mars;avril;mai;juin;juillet;août;septembre;octobre;novembre;décembre;"
    u"janv.;févr.;mars;avr.;mai;juin;juil.;août;sept.;oct.;nov.;déc.";
constexpr std::u16string_view kSpanishNames =
    u"lunes;martes;miércoles;jueves;viernes;sábado;domingo;lun;mar;mié;jue;vie;sáb;dom;"
    u"enero;febrero;marzo;abril;mayo;junio;julio;agosto;septiembre;octubre;noviembre;diciembre;"
    u"ene;feb;mar;abr;may;jun;jul;ago;sep;oct;nov;dic";
constexpr std::u16string_view kGermanNames =
    u"Montag;Dienstag;Mittwoch;Donnerstag;Freitag;Samstag;Sonntag;Mo;Di;Mi;Do;Fr;Sa;So;"
    u"Januar;Februar;März;April;Mai;Juni;Juli;August;September;Oktober;November;Dezember;"
    u"Jan;Feb;Mrz;Apr;Mai;Jun;Jul;Aug;Sep;Okt;Nov;Dez";
constexpr std::u16string_view kEnglishNames =
    u"Monday;Tuesday;Wednesday;Thursday;Friday;Saturday;Sunday;Mon;Tue;Wed;Thu;Fri;Sat;Sun;"
    u"January;February;March;April;May;June;July;August;September;October;November;December;"
    u"Jan;Feb;Mar;Apr;May;Jun;Jul;Aug;Sep;Oct;Nov;Dec";

// clang-format off
constexpr Conventions kFrench = {kFrenchNames, u";", u",", u"\u00A0", u"€",
    u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"1", u"0", u"2", u"HH:mm:ss", u"", u""};
constexpr Conventions kSpanish = {kSpanishNames, u";", u",", u".", u"€",
    u"dd/MM/yyyy", u"dddd, d' de 'MMMM' de 'yyyy", u"1", u"0", u"2", u"H:mm:ss", u"", u""};
constexpr Conventions kGerman = {kGermanNames, u";", u",", u".", u"€",
    u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"1", u"0", u"2", u"HH:mm:ss", u"", u""};
constexpr Conventions kBritish = {kEnglishNames, u",", u".", u",", u"£",
    u"dd/MM/yyyy", u"dd MMMM yyyy", u"1", u"0", u"2", u"HH:mm:ss", u"AM", u"PM"};
constexpr Conventions kAmerican = {kEnglishNames, u",", u".", u",", u"$",
    u"M/d/yyyy", u"dddd, MMMM d, yyyy", u"0", u"6", u"0", u"h:mm:ss tt", u"AM", u"PM"};
// clang-format on

const Conventions* ConventionsOf(Lcid lcid) {
    switch (PrimaryLanguageOf(lcid)) {
        case PrimaryLanguage::French: return &kFrench;
        case PrimaryLanguage::Spanish: return &kSpanish;
        case PrimaryLanguage::German: return &kGerman;
        case PrimaryLanguage::English: return lcid == kEnglishBritain ? &kBritish : &kAmerican;
        default: return nullptr;
    }
}

// Empty when the value is not the name of a day or a month.
std::u16string_view NameOf(std::u16string_view names, LocaleValue value) {
    if (value < LocaleValue::FirstDayName) return {};
    for (auto at = LocaleValue::FirstDayName; at != value; at = at + 1) {
        const size_t end = names.find(u';');
        if (end == names.npos) return {};
        names.remove_prefix(end + 1);
    }
    return names.substr(0, names.find(u';'));
}

std::u16string_view ValueOf(const Conventions& locale, LocaleValue value) {
    const auto has = [](std::u16string_view pattern, std::u16string_view part) {
        return pattern.find(part) != pattern.npos ? u"1" : u"0";
    };
    switch (value) {
        case LocaleValue::ListSeparator: return locale.list;
        case LocaleValue::DecimalSeparator:
        case LocaleValue::MonetaryDecimalSeparator: return locale.decimal;
        case LocaleValue::ThousandSeparator:
        case LocaleValue::MonetaryThousandSeparator: return locale.thousand;
        case LocaleValue::CurrencySymbol: return locale.currency;
        case LocaleValue::ShortDatePattern: return locale.shortDate;
        case LocaleValue::LongDatePattern: return locale.longDate;
        case LocaleValue::DateOrder: return locale.dateOrder;
        case LocaleValue::DayHasLeadingZero: return has(locale.shortDate, u"dd");
        case LocaleValue::MonthHasLeadingZero: return has(locale.shortDate, u"MM");
        case LocaleValue::FirstWeekday: return locale.firstWeekday;
        case LocaleValue::FirstWeekRule: return locale.firstWeekRule;
        case LocaleValue::CalendarType: return u"1";  // Gregorian.
        case LocaleValue::OptionalCalendar:
        case LocaleValue::TimeMarkerLeads: return u"0";
        case LocaleValue::TimePattern: return locale.time;
        case LocaleValue::TimeSeparator: return u":";
        case LocaleValue::Uses24Hours: return has(locale.time, u"H");
        case LocaleValue::AmText: return locale.am;
        case LocaleValue::PmText: return locale.pm;
        default: return NameOf(locale.names, value);
    }
}

template <class Key>
std::strong_ordering CompareBy(std::string_view a, std::string_view b, Key key) {
    return std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return static_cast<uint8_t>(key(x)) <=> static_cast<uint8_t>(key(y));
        });
}

}  // namespace

Lcid ThreadLcid() {
    const char* setting = std::getenv("LC_ALL");
    if (!setting || !*setting) setting = std::getenv("LANG");
    std::string_view name = setting ? setting : "";
    name = name.substr(0, name.find_first_of(".@"));

    const auto languageOf = [](std::string_view locale) {
        return locale.substr(0, locale.find('_'));
    };
    const Region* region = std::ranges::find(kRegions, name, &Region::name);
    if (region == std::end(kRegions)) {
        region = std::ranges::find(kRegions, languageOf(name),
                                   [&](const Region& known) { return languageOf(known.name); });
    }
    return region == std::end(kRegions) ? kEnglishUnitedStates : region->lcid;
}

Lcid ResolveLcid(Lcid lcid) {
    if (lcid == 0 || lcid == kUserDefaultLcid || lcid == kSystemDefaultLcid) return ThreadLcid();
    const Region* region = std::ranges::find(kRegions, lcid, [](const Region& known) {
        return static_cast<Lcid>(PrimaryLanguageOf(known.lcid));
    });
    return region == std::end(kRegions) ? lcid : region->lcid;
}

std::string LocaleText(Lcid lcid, LocaleValue value) {
    const Conventions* locale = ConventionsOf(ResolveLcid(lcid));
    std::string text;
    for (const char16_t c : locale ? ValueOf(*locale, value) : u"") {
        text += UnicodeToAnsi(c).value_or(kReplacementChar);
    }
    return text;
}

// The four languages agree on this much: letters first, then accents, then small before capital.
std::optional<int> CompareText(Lcid /*lcid*/, uint32_t flags, std::string_view a,
                               std::string_view b) {
    auto order = CompareBy(a, b, [](char c) { return kLowerCase(kWithoutAccents(c)); });
    if (std::is_eq(order) && !(flags & kIgnoreAccents)) order = CompareBy(a, b, kLowerCase);
    if (std::is_eq(order) && !(flags & kIgnoreCase)) {
        order = CompareBy(a, b, [](char c) { return kLowerCase(c) != c; });
    }
    return std::is_lt(order) ? -1 : std::is_gt(order) ? 1 : 0;
}

}  // namespace platform
