// Languages and their conventions, named by Windows locale identifiers on both builds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Lcid = uint32_t;

inline constexpr Lcid kUserDefaultLcid = 1024;
inline constexpr Lcid kSystemDefaultLcid = 2048;

inline constexpr Lcid kGermanGermany = 1031;
inline constexpr Lcid kEnglishUnitedStates = 1033;
inline constexpr Lcid kFrenchFrance = 1036;

// A language without its region.
enum class PrimaryLanguage : uint16_t {
    Neutral = 0,
    German = 7,
    English = 9,
    Spanish = 10,
    French = 12,
    Private = 0x3FF,  // No language of the system's.
};

constexpr PrimaryLanguage PrimaryLanguageOf(Lcid lcid) {
    return static_cast<PrimaryLanguage>(lcid & 0x3FF);
}

// On Linux the thread's, the user's and the system's locale are one: LC_ALL, or else LANG.
Lcid ThreadLcid();

// Turns the two default identifiers, and a language without a region, into a real locale.
Lcid ResolveLcid(Lcid lcid);

// The numbers are Windows'. The names of days, Monday first, and of months follow their first.
enum class LocaleValue : uint32_t {
    ListSeparator = 0x0C,
    DecimalSeparator = 0x0E,
    ThousandSeparator = 0x0F,
    CurrencySymbol = 0x14,
    MonetaryDecimalSeparator = 0x16,
    MonetaryThousandSeparator = 0x17,
    TimeSeparator = 0x1E,
    ShortDatePattern = 0x1F,
    LongDatePattern = 0x20,
    DateOrder = 0x21,
    Uses24Hours = 0x23,
    DayHasLeadingZero = 0x26,
    MonthHasLeadingZero = 0x27,
    AmText = 0x28,
    PmText = 0x29,
    FirstDayName = 0x2A,
    FirstAbbreviatedDayName = 0x31,
    FirstMonthName = 0x38,
    FirstAbbreviatedMonthName = 0x44,
    TimePattern = 0x1003,
    TimeMarkerLeads = 0x1005,
    CalendarType = 0x1009,
    OptionalCalendar = 0x100B,
    FirstWeekday = 0x100C,
    FirstWeekRule = 0x100D,
};

constexpr LocaleValue operator+(LocaleValue first, uint32_t offset) {
    return static_cast<LocaleValue>(static_cast<uint32_t>(first) + offset);
}

// The value as a Windows-1252 text, numbers in decimal; empty when the system has none.
std::string LocaleText(Lcid lcid, LocaleValue value);

// Flags for CompareText.
inline constexpr uint32_t kIgnoreCase = 1;
inline constexpr uint32_t kIgnoreAccents = 2;

// The order of two texts in a dictionary of that language: -1, 0 or 1. Nothing when the system
// refuses the locale or the flags.
std::optional<int> CompareText(Lcid lcid, uint32_t flags, std::string_view a, std::string_view b);

}  // namespace platform
