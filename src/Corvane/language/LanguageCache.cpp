/*
 * Reads the settings of one locale in groups, each at its first use, and keeps them. The getters
 * and Load methods go through LoadOnce, which runs the loader of a group under the object's own
 * lock and then marks the group as loaded. Some loaders call other load methods, so the same
 * thread must be able to take the lock again. Texts come through GetLocaleText, which answers for
 * the technical language itself. Fields of a group have their values only after its load method
 * has run.
 */
#include "Corvane/language/LanguageCache.h"

#include <atomic>
#include <mutex>

#include "Corvane/files/EDllModule.h"
#include "Corvane/language/CurrencyWords.h"
#include "Corvane/process/EInitInfos.h"
#include "Corvane/time/Calendar.h"
#include "messages/Message.h"

using platform::LocaleValue;
using platform::PrimaryLanguage;

namespace {

uint32_t MaskOf(int bit) {
    // The mask keeps the shift below the width of the type; bit 32 would be bit 0 again.
    return 1U << (bit & 31);
}

const PTableau<Chaine>& EnglishCaptions() {
    constexpr int kCleanUpNumber = 59;
    constexpr char kCaptions[] =
        "OK;Cancel;Abort;Retry;Ignore;Yes;No;True;False;Close;Help;Previous;Next;Finish;Error;"
        "Warning;"
        "Info;Disk;Directory;Path;File;Finished;Application;DB;Status;Date;Description";
    // The position of a caption is its meaning: "Yes" is at 5, counted from 0, and fills a gap at
    // 5 in a translated list. An entry inserted in the middle would shift all that follow.
    static const auto& captions =
        KeepUntilExit(std::make_unique<PTableau<Chaine>>(Chaine(kCaptions).SplitFields(';')),
                      DeleteOnExit<PTableau<Chaine>>, "ELanguageInfos", kCleanUpNumber);
    return captions;
}

// Dates are written as year, month and day without separators, so 5 March 2024 is 20240305; the
// order "2" says the same as a number. Values without a case here are those of the United States.
Chaine TechnicalText(LocaleValue value) {
    switch (value) {
        case LocaleValue::ShortDatePattern: return "yyyyMMdd";
        case LocaleValue::DateOrder: return "2";
        case LocaleValue::DayHasLeadingZero:
        case LocaleValue::MonthHasLeadingZero: return "1";
        default: return GetLocaleInfoText(platform::kEnglishUnitedStates, value);
    }
}

CurrencyWords CurrencyWordsOf(platform::Lcid lcid, const Chaine& symbol) {
    // Only the primary language counts, so Austrian and Swiss German share one table. In other
    // languages the symbol serves as the name.
    switch (platform::PrimaryLanguageOf(lcid)) {
        case PrimaryLanguage::German: return GetCurrencyWordsGerman(symbol);
        case PrimaryLanguage::English: return GetCurrencyWordsEnglish(symbol);
        case PrimaryLanguage::French: return GetCurrencyWordsFrench(symbol);
        default: return {{}, symbol, {}};
    }
}

}  // namespace

Chaine GetLocaleInfoText(platform::Lcid lcid, LocaleValue value) {
    // With this flag the system would write a binary number into the buffer instead of digits. It
    // is cleared so that callers get a text, which they convert with ToInt or ToUInt.
    constexpr uint32_t kAsBinaryNumber = 0x20000000;
    return Chaine(
        platform::LocaleText(lcid, LocaleValue{static_cast<uint32_t>(value) & ~kAsBinaryNumber}));
}

// Tells whether the bit was already set. The atomic operation keeps bits that other threads set at
// the same moment, and makes what was written before it visible to a thread that then reads the
// bit with acquire.
bool SetBit(uint32_t& flags, int bit) {
    return (std::atomic_ref(flags).fetch_or(MaskOf(bit)) & MaskOf(bit)) != 0;
}

// The calendar is read through GetLocaleText, which uses lcid, so lcid must be declared, and
// thereby initialised, before calendarId.
LanguageCache::LanguageCache(platform::Lcid locale)
    : lcid(locale), calendarId(GetLocaleText(LocaleValue::CalendarType).ToInt()) {}

Chaine LanguageCache::GetLocaleText(LocaleValue value) const {
    if (platform::PrimaryLanguageOf(lcid) != PrimaryLanguage::Private)
        return GetLocaleInfoText(lcid, value);
    // A private language is unknown to the system; of these only the technical one has values, and
    // another gives empty texts.
    return lcid == kTechnicalLanguage ? TechnicalText(value) : Chaine::Empty;
}

Chaine LanguageCache::GetCalendarText(CalendarValue value) const {
    using GetCalendarInfo = int NUV_WINAPI(platform::Lcid, uint32_t calendar, CalendarValue,
                                           char* buffer, int size, uint32_t* number);
    // The function is looked up at run time, so this module also loads where the system lacks it;
    // the switch below then answers for two values.
    const EDllFunction function("GetCalendarInfoA", FindLoadedModule("kernel32"));
    if (function.IsValid()) {
        // The system knows no technical language, whose values are those of the United States.
        const platform::Lcid asked =
            lcid == kTechnicalLanguage ? platform::kEnglishUnitedStates : lcid;
        const auto ask = [&](char* buffer, int size) {
            return function.As<GetCalendarInfo>()(asked, calendarId, value, buffer, size, nullptr);
        };
        // The first call, with size 0, only asks for the size needed, closing zero included; the
        // second fills a text of that size. A failure gives 0, so the text is empty and there is
        // no second call.
        Chaine text('\0', ask(nullptr, 0));
        if (!text.IsEmpty()) ask(text.MakeWritable(), text.GetLength());
        text.ReleaseBuffer();
        return text;
    }

    constexpr uint32_t kWithoutFlags = 0x0FFFFFFF;
    // The top four bits are cleared, so a value that carries flags there still meets its case.
    switch (CalendarValue{static_cast<uint32_t>(value) & kWithoutFlags}) {
        case CalendarValue::Identifier: return GetLocaleText(LocaleValue::OptionalCalendar);
        case CalendarValue::TwoDigitYearMax: return Chaine().SetInt(kDefaultTwoDigitYearMax);
    }
    return {};
}

// A loader that throws is run again at the next call.
template <class Loader>
void LanguageCache::LoadOnce(Group group, Loader load) {
    const int bit = static_cast<int>(group);
    const auto isLoaded = [&] {
        return (std::atomic_ref(loaded_).load(std::memory_order_acquire) & MaskOf(bit)) != 0;
    };
    // The first test spares loaded groups the lock. The second is needed because another thread
    // may have loaded the group while this one waited.
    if (isLoaded()) return;
    const std::lock_guard<CriticalSection> guard(*this);
    if (isLoaded()) return;
    // The bit follows the load, so a thread that sees it without the lock also sees the finished
    // fields. A loader must not ask for its own group: its bit is still clear, and it would start
    // itself again without end.
    load();
    SetBit(loaded_, bit);
}

const PTableau<Chaine>& LanguageCache::GetCaptions() {
    LoadOnce(Group::Captions, [this] {
        Chaine list;
        // The low 16 bits of the locale are its language. LoadString already falls back to the
        // default language; the neutral text is the last attempt.
        if (!list.LoadString(Message::Captions, GetResourceModule(), static_cast<uint16_t>(lcid))) {
            list.LoadStringNeutral(Message::Captions, GetResourceModule());
        }
        captions = list.SplitFields(';');
        for (uint32_t i = 0; i < EnglishCaptions().Count(); ++i) {
            // GetAtGrow lets the index pass the end of a short list. From "OK;;Abandon" the empty
            // entry 1 becomes "Cancel", and entries after the third come from the English list, so
            // each English position ends up with a text.
            if (captions.GetAtGrow(i).IsEmpty()) captions.SetAt(i, EnglishCaptions()[i]);
        }
    });
    return captions;
}

const PTableau<Chaine>& LanguageCache::GetDayNames(NameForm form) {
    // Both forms belong to one group, so asking for either loads both.
    LoadOnce(Group::DayNames, [this] {
        dayNames = ReadNames(LocaleValue::FirstDayName, kDaysPerWeek);
        abbreviatedDayNames = ReadNames(LocaleValue::FirstAbbreviatedDayName, kDaysPerWeek);
    });
    return form == NameForm::Full ? dayNames : abbreviatedDayNames;
}

const PTableau<Chaine>& LanguageCache::GetMonthNames(NameForm form) {
    LoadOnce(Group::MonthNames, [this] {
        monthNames = ReadNames(LocaleValue::FirstMonthName, kMonthsPerYear);
        abbreviatedMonthNames = ReadNames(LocaleValue::FirstAbbreviatedMonthName, kMonthsPerYear);
    });
    return form == NameForm::Full ? monthNames : abbreviatedMonthNames;
}

void LanguageCache::LoadNumberSettings() {
    LoadOnce(Group::NumberSettings, [this] {
        decimalSeparator = GetLocaleText(LocaleValue::DecimalSeparator);
        listSeparator = GetLocaleText(LocaleValue::ListSeparator);
        thousandSeparator = GetLocaleText(LocaleValue::ThousandSeparator);
        monetaryDecimalSeparator = GetLocaleText(LocaleValue::MonetaryDecimalSeparator);
        monetaryThousandSeparator = GetLocaleText(LocaleValue::MonetaryThousandSeparator);

        currencySymbol = GetLocaleText(LocaleValue::CurrencySymbol);
        // The words follow from the symbol, so the symbol must be read first.
        const CurrencyWords words = CurrencyWordsOf(lcid, currencySymbol);
        currencyName = words.name;
        currencySubUnitSymbol = words.subUnitSymbol;
        currencySubUnitName = words.subUnitName;
    });
}

void LanguageCache::LoadDateSettings() {
    LoadOnce(Group::DateSettings, [this] {
        constexpr uint16_t kGregorian = 1;
        dateOrder = DateOrder{GetLocaleText(LocaleValue::DateOrder).ToUInt()};
        twoDigitYearMax = GetCalendarText(CalendarValue::TwoDigitYearMax).ToInt();
        if (calendarId == 0) calendarId = kGregorian;
        Compile(shortDateFormat, GetLocaleText(LocaleValue::ShortDatePattern));
        Compile(longDateFormat, GetLocaleText(LocaleValue::LongDatePattern));
        firstWeekday = GetLocaleText(LocaleValue::FirstWeekday).ToInt();
        firstWeekRule = FirstWeekRule{GetLocaleText(LocaleValue::FirstWeekRule).ToUInt()};
    });
}

void LanguageCache::LoadTimeFormats() {
    LoadOnce(Group::TimeFormats, [this] {
        amText = GetLocaleText(LocaleValue::AmText);
        pmText = GetLocaleText(LocaleValue::PmText);
        const Chaine pattern = GetLocaleText(LocaleValue::TimePattern);
        Compile(timeFormat, pattern);
        // A pattern with seconds is replaced by one built from the separator: "HH:mm:ss" becomes
        // "HH:mm". One without seconds is kept as it is.
        shortTimePattern = pattern.Contains('s') ? HoursAndMinutesPattern() : pattern;
        Compile(shortTimeFormat, shortTimePattern);
    });
}

void LanguageCache::LoadTimeStampFormat() {
    LoadOnce(Group::TimeStampFormats, [this] {
        LoadDateSettings();
        LoadTimeFormats();
        // The full time pattern is used here, not the short one: "dd/MM/yyyy" and "HH:mm:ss" give
        // "dd/MM/yyyy HH:mm:ss".
        const Chaine time = ' ' + GetLocaleText(LocaleValue::TimePattern);
        Compile(longDateTimeFormat, GetLocaleText(LocaleValue::LongDatePattern) + time);
        Compile(shortDateTimeFormat, GetLocaleText(LocaleValue::ShortDatePattern) + time);
    });
}

void LanguageCache::LoadBoolWords() {
    LoadOnce(Group::BoolWords, [this] {
        // GetCaptions has filled its gaps, so the translated words are present. The English words
        // and digits are added for every language; in English they repeat, which does not change
        // the result of a search.
        const PTableau<Chaine>& words = GetCaptions();
        trueWords = {words[Caption::Yes], words[Caption::True], "yes", "true", "1"};
        falseWords = {words[Caption::No], words[Caption::False], "no", "false", "0"};
    });
}

PTableau<Chaine> LanguageCache::ReadNames(LocaleValue first, uint32_t count) const {
    PTableau<Chaine> names;
    // The system numbers these values in sequence, so the first month plus 11 is December.
    for (uint32_t i = 0; i < count; ++i) names.Add(GetLocaleText(first + i));
    return names;
}

Chaine LanguageCache::HoursAndMinutesPattern() const {
    const Chaine separator = GetLocaleText(LocaleValue::TimeSeparator);
    // A 24-hour locale needs no AM or PM marker; otherwise the locale decides whether it leads or
    // follows.
    if (GetLocaleText(LocaleValue::Uses24Hours).ToInt() != 0) return "HH" + separator + "mm";
    const Chaine time = 'h' + separator + 'm';
    return GetLocaleText(LocaleValue::TimeMarkerLeads).ToInt() != 0 ? "tt " + time : time + " tt";
}

void LanguageCache::Compile(EDateTimeFormat& format, const Chaine& pattern) const {
    // The format is given the language of this cache, not that of the calling thread.
    format.SetPattern(pattern, static_cast<LanguageId>(lcid), EDateTimeFormat::Letters::Restricted);
}
