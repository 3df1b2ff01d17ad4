#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "Corvane/time/EDateTimeFormat.h"
#include "platform/CriticalSection.h"
#include "platform/Locale.h"

enum class NameForm { Full, Abbreviated };

enum class DateOrder : uint32_t { MonthDayYear, DayMonthYear, YearMonthDay };
// Week 1 is the one that holds 1 January, the first whole one, or the first with four days.
enum class FirstWeekRule : uint32_t { FirstDay, FirstFullWeek, FirstFourDays };

// The numbers are Windows'.
enum class CalendarValue : uint32_t { Identifier = 1, TwoDigitYearMax = 48 };

// The indexes of LanguageCache::GetCaptions.
struct Caption {
    enum : uint32_t {
        Ok,
        Cancel,
        Abort,
        Retry,
        Ignore,
        Yes,
        No,
        True,
        False,
        Close,
        Help,
        Previous,
        Next,
        Finish,
        Error,
        Warning,
        Info,
        Disk,
        Directory,
        Path,
        File,
        Finished,
        Application,
        Database,
        Status,
        Date,
        Description,
    };
};

// The system's value; empty when it has none.
Chaine GetLocaleInfoText(platform::Lcid lcid, platform::LocaleValue value);

// Sets bit `bit` (modulo 32) atomically, and tells whether it was set already.
bool SetBit(uint32_t& flags, int bit);

// All that depends on one language. Each group of fields is read from the system once, by its
// loader and under the object's lock: call the loader, then read the fields freely.
// Modules share these objects, so the order of the fields is fixed.
class LanguageCache : private platform::CriticalSection {
public:
    static constexpr uint16_t kDefaultTwoDigitYearMax = 2029;

    explicit LanguageCache(platform::Lcid locale);

    // These two ask the system each time.
    Chaine GetLocaleText(platform::LocaleValue value) const;
    Chaine GetCalendarText(CalendarValue value) const;

    // What the string table lacks is in English.
    const PTableau<Chaine>& GetCaptions();
    // From Monday, and from January.
    const PTableau<Chaine>& GetDayNames(NameForm form);
    const PTableau<Chaine>& GetMonthNames(NameForm form);

    void LoadNumberSettings();
    void LoadDateSettings();
    void LoadTimeFormats();
    void LoadTimeStampFormat();
    void LoadBoolWords();

    const platform::Lcid lcid;
    PTableau<Chaine> captions;

    // LoadNumberSettings
    Chaine decimalSeparator;
    Chaine thousandSeparator;
    Chaine listSeparator;
    Chaine currencySymbol;
    Chaine currencyName;
    Chaine currencySubUnitSymbol;
    Chaine currencySubUnitName;
    Chaine monetaryDecimalSeparator;
    Chaine monetaryThousandSeparator;

    PTableau<Chaine> dayNames;
    PTableau<Chaine> abbreviatedDayNames;
    PTableau<Chaine> monthNames;
    PTableau<Chaine> abbreviatedMonthNames;

    // LoadTimeFormats
    Chaine amText;
    Chaine pmText;
    // LoadDateSettings
    EDateTimeFormat shortDateFormat;
    EDateTimeFormat longDateFormat;
    // LoadTimeFormats
    EDateTimeFormat shortTimeFormat;
    EDateTimeFormat timeFormat;
    Chaine shortTimePattern;
    // LoadTimeStampFormat
    EDateTimeFormat shortDateTimeFormat;
    EDateTimeFormat longDateTimeFormat;

    // LoadDateSettings
    uint16_t calendarId = 0;
    uint16_t firstWeekday = 0;  // 0 is Monday.
    uint16_t twoDigitYearMax = 0;
    FirstWeekRule firstWeekRule = FirstWeekRule::FirstDay;
    DateOrder dateOrder = DateOrder::MonthDayYear;

    // LoadBoolWords
    PTableau<Chaine> trueWords;
    PTableau<Chaine> falseWords;

private:
    // The bits of `loaded_`.
    enum class Group {
        MonthNames = 1,
        DayNames = 2,
        DateSettings = 3,
        TimeFormats = 4,
        TimeStampFormats = 5,
        NumberSettings = 6,
        Captions = 7,
        BoolWords = 9,
    };

    template <class Loader>
    void LoadOnce(Group group, Loader load);

    PTableau<Chaine> ReadNames(platform::LocaleValue first, uint32_t count) const;
    Chaine HoursAndMinutesPattern() const;
    void Compile(EDateTimeFormat& format, const Chaine& pattern) const;

    uint32_t loaded_ = 0;
};
