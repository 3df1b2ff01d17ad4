/*
 * Checks the data kept for each language (names of days and months, date and number formats,
 * captions, words for yes and no) and the one language that the process runs in. Most tests reach
 * a shared LanguageCache through CacheOf, call a Load method and then read the fields it fills.
 * What one test loads stays loaded for the next, so tests that need an unread cache take a region
 * of their own or build a cache themselves. The tests at the end each expect another current
 * language, so a single process can't pass them all.
 */
#include <gtest/gtest.h>

#include "Corvane/files/EDllModule.h"
#include "Corvane/language/CurrencyWords.h"
#include "Corvane/language/ELoc.h"
#include "Corvane/process/EProcessSingleton.h"
#include "platform/StringBlocks.h"
#include "support/Faults.h"
#include "support/Texts.h"

namespace {

using platform::Lcid;
using platform::LocaleValue;
using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr Lcid kFrench = platform::kFrenchFrance;
constexpr Lcid kGerman = platform::kGermanGermany;
constexpr Lcid kAmerican = platform::kEnglishUnitedStates;
constexpr Lcid kBritish = 2057;
constexpr Lcid kSpanish = 3082;
// A language of nobody's, which the system knows nothing of.
constexpr Lcid kPrivate = 0x13FF;

// The ELanguageInfos is a temporary, and the tests rely on the cache living on after it.
LanguageCache& CacheOf(Lcid lcid) {
    return *ELanguageInfos(static_cast<LanguageId>(lcid));
}

// Addresses are compared, not contents: two caches with equal values would each have to be loaded
// and could drift apart.
TEST(Language, OneLanguageHasOneCacheWhateverItIsCalled) {
    EXPECT_EQ(&CacheOf(kFrench), &CacheOf(kFrench));
    EXPECT_EQ(&CacheOf(platform::kUserDefaultLcid),
              &CacheOf(platform::ResolveLcid(platform::kUserDefaultLcid)));
    EXPECT_EQ(&*ELanguageInfos(kCurrentLanguage), &*ELoc::GetCurrentLanguage());
    EXPECT_EQ(ELanguageInfos(kCurrentLanguage).GetLCID(), ELoc::GetCurrentLCID());
    // A language without its region stands for its first.
    EXPECT_EQ(ELanguageInfos(static_cast<LanguageId>(platform::PrimaryLanguage::French)).GetLCID(),
              kFrench);
    EXPECT_NE(&CacheOf(kFrench), &CacheOf(kGerman));
    EXPECT_EQ(CacheOf(kGerman).lcid, kGerman);
}

TEST(Language, TheTechnicalLanguageIsAmericanWithTheYearFirst) {
    const ELanguageInfos technical(kTechnicalLanguage);
    // The technical language keeps its own id, although most of its values are the American ones.
    EXPECT_EQ(technical.GetLCID(), static_cast<Lcid>(kTechnicalLanguage));
    technical->LoadDateSettings();
    EXPECT_EQ(technical->dateOrder, DateOrder::YearMonthDay);
    // Else every year would be written with two digits, and read back in the wrong century.
    CacheOf(kAmerican).LoadDateSettings();
    EXPECT_EQ(technical->twoDigitYearMax, CacheOf(kAmerican).twoDigitYearMax);
    // The comparison above would also hold if both were zero.
    EXPECT_NE(technical->twoDigitYearMax, 0);
    EXPECT_EQ(technical->shortDateFormat.GetItems().Count(), 3u);
    // Without separators the leading zeros are what keeps the date readable: 7 March 2007 is
    // 20070307, whereas 200737 could be cut in several ways.
    EXPECT_EQ(technical.GetLocaleText(LocaleValue::ShortDatePattern), "yyyyMMdd");
    EXPECT_EQ(technical.GetLocaleText(LocaleValue::DayHasLeadingZero), "1");
    EXPECT_EQ(technical.GetLocaleText(LocaleValue::MonthHasLeadingZero), "1");
    // The long pattern and the names aren't replaced, so they must be exactly the American ones.
    EXPECT_EQ(technical.GetLocaleText(LocaleValue::LongDatePattern),
              GetLocaleInfoText(kAmerican, LocaleValue::LongDatePattern));
    EXPECT_EQ(Items(technical->GetDayNames(NameForm::Full)),
              Items(CacheOf(kAmerican).GetDayNames(NameForm::Full)));
    EXPECT_EQ(technical->GetDayNames(NameForm::Full)[0], "Monday");
}

TEST(Language, AnotherPrivateLanguageHasNoValues) {
    // An unknown language still gets a cache. Its texts are empty, and the date order and the
    // calendar fall back to fixed values.
    LanguageCache& none = CacheOf(kPrivate);
    EXPECT_EQ(none.lcid, kPrivate);
    EXPECT_EQ(none.GetLocaleText(LocaleValue::DecimalSeparator), "");
    EXPECT_THAT(Items(none.GetMonthNames(NameForm::Abbreviated)), Each(""));
    none.LoadNumberSettings();
    EXPECT_EQ(none.decimalSeparator, "");
    EXPECT_EQ(none.currencyName, "");
    none.LoadDateSettings();
    EXPECT_EQ(none.dateOrder, DateOrder::MonthDayYear);
    EXPECT_EQ(none.calendarId, 1);  // The Gregorian calendar, when the system names none.
}

// Positions count from 1, with Monday first, and 0 means not found. The lists count from 0, so
// Monday is 1 here but GetDayNames(NameForm::Full)[0]. The form must fit as well: "Sat" isn't
// found among the full names.
TEST(Language, NamesAreFoundInAnyLetterCase) {
    const ELanguageInfos english(kAmerican);
    const ELanguageInfos french(kFrench);
    const struct {
        const ELanguageInfos& language;
        int (ELanguageInfos::*find)(std::string_view, NameForm) const;
        const char* word;
        NameForm form;
        int position;
    } cases[] = {
        {english, &ELanguageInfos::FindDayName, "monday", NameForm::Full, 1},
        {english, &ELanguageInfos::FindDayName, "Sunday", NameForm::Full, 7},
        {english, &ELanguageInfos::FindDayName, "SAT", NameForm::Abbreviated, 6},
        {english, &ELanguageInfos::FindDayName, "Sat", NameForm::Full, 0},
        {english, &ELanguageInfos::FindDayName, "Mondays", NameForm::Full, 0},
        {english, &ELanguageInfos::FindDayName, "", NameForm::Full, 0},
        {english, &ELanguageInfos::FindMonthName, "DECEMBER", NameForm::Full, 12},
        {english, &ELanguageInfos::FindMonthName, "jan", NameForm::Abbreviated, 1},
        {french, &ELanguageInfos::FindMonthName, u"AOÛT"_ansi, NameForm::Full, 8},
        {french, &ELanguageInfos::FindMonthName, "march", NameForm::Full, 0},
        {french, &ELanguageInfos::FindDayName, "dimanche", NameForm::Full, 7},
    };
    for (const auto& [language, find, word, form, position] : cases) {
        // The parentheses are needed, as a call binds tighter than the member pointer.
        EXPECT_EQ((language.*find)(word, form), position) << word;
    }
}

// The word comes back as the text spells it, so "LUNDI" stays in capitals, and an empty result
// means no match. It must stand at the start of the text, which rules out "10 mars". A digit ends
// a word as a separator does, and a dot that belongs to the name is kept, as in the French
// abbreviation for December.
TEST(Language, ADateWordMustBeAllTheTextOrBeFollowedBySeparator) {
    const ELanguageInfos french(kFrench);
    const ELanguageInfos english(kAmerican);
    const struct {
        const ELanguageInfos& language;
        const char* text;
        const char* word;
    } cases[] = {
        {french, "janvier 2007", "janvier"},
        {french, "mars.", "mars"},
        {french, "marsupial", ""},
        // The last character of the text counts as the end of the word.
        {french, "marsupial.", "mars"},
        {french, "LUNDI", "LUNDI"},
        {french, u"déc.2007"_ansi, u"déc."_ansi},
        {french, "mar", ""},
        {french, "mars2007", "mars"},
        {french, "10 mars", ""},
        {french, "", ""},
        {english, "pm", "pm"},
        {english, "AM:", "AM"},
        {english, "Tuesday,3", "Tuesday"},
        {english, "Juneteenth", ""},
    };
    for (const auto& [language, text, word] : cases) {
        EXPECT_EQ(language.GetDateWords(text), word) << text;
    }
}

// In "abc" the word "ab" is followed by a letter, so the search goes on to "abc". In "abcd)" the
// closing sign at the end of the text is enough for "ab", which stands before "abc" in the list.
// The empty word must be passed over, or it would fit there first.
TEST(Language, MatchingALeadingWordTakesTheFirstThatFits) {
    const PTableau<Chaine> words = {"", "ab", "abc", "b"};
    for (const auto& [text, word] : {std::pair{"abc", "abc"},
                                     {"ab-c", "ab"},
                                     {"abcd", ""},
                                     {"abcd)", "ab"},
                                     {"ABC", "ABC"},
                                     {"b", "b"},
                                     {"a", ""}}) {
        EXPECT_EQ(MatchLeadingWord(text, words), word) << text;
    }
}

// Spaces around the word are ignored, and the first letter alone is enough, in French or in
// English.
TEST(Language, YesAndNoAreReadInTheLanguageAndInEnglish) {
    const ELanguageInfos french(kFrench);
    for (const auto& [text, meaning] : {std::pair{"Oui", true},
                                        {" vrai ", true},
                                        {"yes", true},
                                        {"TRUE", true},
                                        {"1", true},
                                        {"o", true},
                                        {"V", true},
                                        {"y", true},
                                        {"Non", false},
                                        {"faux", false},
                                        {"no", false},
                                        {"0", false},
                                        {"n", false},
                                        {"f", false},
                                        {"FALSE", false}}) {
        // Starts as the opposite, so a call that returns true without writing the value is caught.
        bool value = !meaning;
        EXPECT_TRUE(french.ParseBool(text, value)) << text;
        EXPECT_EQ(value, meaning) << text;
    }
    // A text that isn't understood leaves the caller's value as it was, so a default set
    // beforehand survives.
    for (const char* text : {u"peut-être"_ansi, "", "   ", "x", "oui non", "2"}) {
        bool value = true;
        EXPECT_FALSE(french.ParseBool(text, value)) << text;
        EXPECT_TRUE(value) << text;
    }
    // The same variable goes from false to true and back, so each call has to write it.
    bool value = false;
    EXPECT_TRUE(ELanguageInfos(kGerman).ParseBool("Ja", value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(ELanguageInfos(kGerman).ParseBool("falsch", value));
    EXPECT_FALSE(value);
}

// GetCaptions reads the table by itself, with no Load call before it. A full list has 27 entries.
TEST(Language, CaptionsComeFromTheStringTable) {
    LanguageCache& french = CacheOf(kFrench);
    ASSERT_EQ(french.GetCaptions().Count(), 27u);
    EXPECT_EQ(french.GetCaptions()[Caption::Cancel], "Annuler");
    EXPECT_EQ(french.GetCaptions()[Caption::Database], "Dossier");
    EXPECT_EQ(french.GetCaptions()[Caption::Description], "Description");
    EXPECT_EQ(CacheOf(kSpanish).GetCaptions()[Caption::Yes], u"Sí"_ansi);
    EXPECT_EQ(CacheOf(kGerman).GetCaptions()[Caption::Finish], "Fertig stellen");
}

// The module's tables have a short list in French and a long one in German.
TEST(Language, MissingCaptionsAreEnglishAndExtraOnesStay) {
    EDllModule library("odd_captions.dll", EDllModule::Location::AsNamed);
    ASSERT_NE(library.Load(), nullptr);
    // A reference to the module that captions are read from. Changing it changes the source for
    // the whole program until it is put back.
    platform::Module& resources = GetResourceModule();
    const platform::Module ours = std::exchange(resources, library.Load());
    // Regions that no other test asks for, so that their captions are read from this module.
    LanguageCache& canadian = CacheOf(3084);
    LanguageCache& austrian = CacheOf(3079);
    // The words for yes and no are made from the captions, so this load reads the captions too.
    canadian.LoadBoolWords();
    // Called for its effect: the captions must be read while the other module is in place.
    austrian.GetCaptions();
    // Put back before the first assertion that could end the test, or later tests would read their
    // captions from the odd module.
    resources = ours;

    // The gaps are filled one by one: "Abandonner" stays although the caption before it is missing
    // and becomes "Cancel".
    const PTableau<Chaine>& few = canadian.GetCaptions();
    ASSERT_EQ(few.Count(), 27u);
    EXPECT_EQ(few[Caption::Ok], "D'accord");
    EXPECT_EQ(few[Caption::Cancel], "Cancel");
    EXPECT_EQ(few[Caption::Abort], "Abandonner");
    EXPECT_EQ(few[Caption::Yes], "Yes");
    EXPECT_EQ(few[Caption::Description], "Description");
    EXPECT_THAT(Items(canadian.trueWords), ElementsAre("Yes", "True", "yes", "true", "1"));

    const PTableau<Chaine>& many = austrian.GetCaptions();
    // The 27 known captions and two more, which have no Caption of their own and are reached by
    // number.
    ASSERT_EQ(many.Count(), 29u);
    EXPECT_EQ(many[Caption::Yes], "Jo");
    EXPECT_EQ(many[27], "Extra");
    EXPECT_EQ(many[28], "Mehr");
}

TEST(Language, AFailedLoadIsDoneAgainInFull) {
    // A cache of its own, since other tests may have loaded the shared French one, which would
    // then have nothing left to allocate.
    LanguageCache cache(kFrench);
    support::RefuseEachAllocation(
        [&] {
            cache.LoadBoolWords();
            cache.LoadTimeStampFormat();
            cache.LoadNumberSettings();
            cache.GetMonthNames(NameForm::Full);
        },
        [] {});
    // Exactly five words: a load that broke off must neither count as done nor leave words behind
    // for the next try to add to.
    EXPECT_THAT(Items(cache.falseWords), ElementsAre("Non", "Faux", "no", "false", "0"));
    EXPECT_EQ(cache.GetCaptions().Count(), 27u);
    // The shared cache is the model: after the failures, the format must have the same parts as
    // one loaded undisturbed.
    CacheOf(kFrench).LoadTimeStampFormat();
    EXPECT_EQ(Items(cache.shortDateTimeFormat.GetItems()),
              Items(CacheOf(kFrench).shortDateTimeFormat.GetItems()));
    EXPECT_EQ(cache.currencySubUnitName, "centime");
    EXPECT_EQ(cache.GetMonthNames(NameForm::Full).Count(), 12u);
    EXPECT_EQ(cache.GetMonthNames(NameForm::Abbreviated)[11], u"déc."_ansi);
}

TEST(Language, ATwelveHourClockHasOneLetterForTheHoursAndTheMinutes) {
    LanguageCache& american = CacheOf(kAmerican);
    american.LoadTimeFormats();
    EXPECT_EQ(american.shortTimePattern, "h:m tt");
    EXPECT_EQ(american.amText, "AM");
    EXPECT_EQ(american.pmText, "PM");
    // The parts are counted without the separators: hours, minutes and the AM or PM mark.
    EXPECT_EQ(american.shortTimeFormat.GetItems().Count(), 3u);

    LanguageCache& french = CacheOf(kFrench);
    french.LoadTimeFormats();
    EXPECT_EQ(french.shortTimePattern, "HH:mm");
    EXPECT_EQ(french.timeFormat.GetItems().Count(), 3u);
}

TEST(Language, DatesAndWeeksFollowTheLanguage) {
    LanguageCache& french = CacheOf(kFrench);
    french.LoadTimeStampFormat();
    EXPECT_EQ(french.dateOrder, DateOrder::DayMonthYear);
    // Weekdays count from 0 with Monday first, like the list of day names, so the American Sunday
    // below is 6. FindDayName would say 7.
    EXPECT_EQ(french.firstWeekday, 0);
    EXPECT_EQ(french.firstWeekRule, FirstWeekRule::FirstFourDays);
    EXPECT_EQ(french.calendarId, 1);
    // A lower bound, as the system may set a later year.
    EXPECT_GE(french.twoDigitYearMax, 2029);
    // A calendar value that has no answer gives an empty text instead of failing.
    EXPECT_EQ(french.GetCalendarText(CalendarValue{0x7F}), "");
    EXPECT_EQ(french.shortDateFormat.GetItems().Count(), 3u);
    // The three parts of the date and three of the time.
    EXPECT_EQ(french.shortDateTimeFormat.GetItems().Count(), 6u);
    EXPECT_EQ(french.GetDayNames(NameForm::Full)[2], "mercredi");

    LanguageCache& american = CacheOf(kAmerican);
    american.LoadDateSettings();
    EXPECT_EQ(american.dateOrder, DateOrder::MonthDayYear);
    EXPECT_EQ(american.firstWeekday, 6);
    EXPECT_EQ(american.firstWeekRule, FirstWeekRule::FirstDay);
}

// The name follows from the symbol and the language together: the part of a euro is a centime in
// French and a cent in German. Spanish has no words here, so the symbol serves as the name and the
// sub-unit stays empty.
TEST(Language, TheCurrencyIsNamedInWords) {
    const struct {
        Lcid lcid;
        const char* symbol;
        const char* name;
        const char* subUnitSymbol;
        const char* subUnitName;
    } cases[] = {
        {kFrench, u"€"_ansi, "euro", "c", "centime"}, {kGerman, u"€"_ansi, "euro", "c", "cent"},
        {kAmerican, "$", "dollar", "c", "cent"},      {kBritish, u"£"_ansi, "pound", "", ""},
        {kSpanish, u"€"_ansi, u"€"_ansi, "", ""},
    };
    for (const auto& [lcid, symbol, name, subUnitSymbol, subUnitName] : cases) {
        LanguageCache& language = CacheOf(lcid);
        language.LoadNumberSettings();
        EXPECT_EQ(language.currencySymbol, symbol) << lcid;
        EXPECT_EQ(language.currencyName, name) << lcid;
        EXPECT_EQ(language.currencySubUnitSymbol, subUnitSymbol) << lcid;
        EXPECT_EQ(language.currencySubUnitName, subUnitName) << lcid;
    }
    // The loop above has already loaded the French and American settings, so these fields can be
    // read at once.
    LanguageCache& french = CacheOf(kFrench);
    EXPECT_EQ(french.decimalSeparator, ",");
    EXPECT_EQ(french.monetaryDecimalSeparator, ",");
    EXPECT_EQ(french.listSeparator, ";");
    EXPECT_EQ(CacheOf(kAmerican).thousandSeparator, ",");
    // Numbers come as texts, even when they are asked for as numbers.
    constexpr uint32_t kAsNumber = 0x20000000;
    // Gives "0", the same first weekday as in the loaded French settings, but as text.
    EXPECT_EQ(
        GetLocaleInfoText(
            kFrench, LocaleValue{kAsNumber | static_cast<uint32_t>(LocaleValue::FirstWeekday)}),
        "0");
}

TEST(CurrencyWords, OnlyASymbolOfOneCharacterIsRecognised) {
    using Words = CurrencyWords (*)(const Chaine&);
    // The three functions have one signature, so a single table can hold them.
    const Words german = GetCurrencyWordsGerman;
    const Words english = GetCurrencyWordsEnglish;
    const Words french = GetCurrencyWordsFrench;
    // A symbol that isn't recognised becomes its own name, with no sub-unit. "F" is a franc in
    // French but stays "F" in German and English, and "FF" is unknown even in French. An empty
    // symbol gives empty words.
    const struct {
        Words words;
        const char* symbol;
        const char* subUnitSymbol;
        const char* name;
        const char* subUnitName;
    } cases[] = {
        {german, u"€"_ansi, "c", "euro", "cent"},
        {german, "$", "c", "dollar", "cent"},
        {german, u"£"_ansi, "", u"£"_ansi, ""},
        {german, "F", "", "F", ""},
        {english, u"€"_ansi, "c", "euro", "cent"},
        {english, u"£"_ansi, "", "pound", ""},
        {english, "F", "", "F", ""},
        {french, u"€"_ansi, "c", "euro", "centime"},
        {french, "$", "c", "dollar", "cent"},
        {french, u"£"_ansi, "", "livre", ""},
        {french, "F", "c", "franc", "centime"},
        {french, "FF", "", "FF", ""},
        {french, u"€€"_ansi, "", u"€€"_ansi, ""},
        {english, "EUR", "", "EUR", ""},
        {english, "", "", "", ""},
    };
    for (const auto& [words, symbol, subUnitSymbol, name, subUnitName] : cases) {
        const CurrencyWords currency = words(symbol);
        EXPECT_EQ(currency.subUnitSymbol, subUnitSymbol) << symbol;
        EXPECT_EQ(currency.name, name) << symbol;
        EXPECT_EQ(currency.subUnitName, subUnitName) << symbol;
    }
}

// The result tells the state before the call. Bit numbers wrap at 32: 33 sets bit 1, which with
// bit 3 makes 0b1010.
TEST(Language, SettingABitTellsWhetherItWasSet) {
    uint32_t flags = 0;
    EXPECT_FALSE(SetBit(flags, 3));
    EXPECT_TRUE(SetBit(flags, 3));
    EXPECT_FALSE(SetBit(flags, 33));
    EXPECT_EQ(flags, 0b1010u);
}

TEST(ProcessLanguage, IsOneObjectThatEveryModuleReachesByName) {
    const EProcessSingletonT<ELoc> another("ELoc");
    // Compares addresses: a second ELoc made under the same name would hold a threadLanguage of
    // its own.
    EXPECT_EQ(&another->threadLanguage, &ELoc::GetCurrentLanguage());
    EXPECT_EQ(another->threadLcid, platform::ThreadLcid());
    EXPECT_EQ(another->text, "");
}

// This program carries its title without a language and in the languages of the string tables: the
// neutral table is left out, the others are kept in the order that the system gives them.
TEST(ProcessLanguage, KnowsTheLanguagesOfTheProgramsTitle) {
    // These are the ids of the tables, which may name another region than the languages tested
    // above: Spanish is 1034 here, while kSpanish is 3082.
    constexpr uint16_t kFrenchTable = 1036;
    constexpr uint16_t kSpanishTable = 1034;
    constexpr uint16_t kGermanTable = 2055;
    const auto titles = platform::FindStringBlocks(
        nullptr, platform::StringBlockOf(static_cast<uint32_t>(kApplicationTitle)));
    std::vector<uint16_t> languages;
    for (const auto& title : titles) {
        if (platform::PrimaryLanguageOf(title.language) != platform::PrimaryLanguage::Neutral) {
            languages.push_back(title.language);
        }
    }
    // The neutral table and the three with a language.
    ASSERT_EQ(titles.size(), 4u);
    // The order is left open here, as the system decides it. The comparison at the end then asks
    // for that same order in the list that ELoc keeps.
    EXPECT_THAT(languages, UnorderedElementsAre(kFrenchTable, kSpanishTable, kGermanTable));

    const PTableau<uint16_t>& resourceLanguages =
        EProcessSingletonT<ELoc>("ELoc")->resourceLanguages;
    EXPECT_EQ(std::vector<uint16_t>(resourceLanguages.begin(), resourceLanguages.end()), languages);
}

// What a process running in one language must answer. The tests fill it by position, so a new
// field belongs at the end.
struct Machine {
    Lcid lcid;
    const char* yes;
    const char* no;
    const char* decimalSeparator;
    const char* cancel;
};

void ExpectMachine(const Machine& machine) {
    EXPECT_EQ(ELoc::GetCurrentLCID(), machine.lcid);
    // The language id is the low 16 bits of the locale id.
    EXPECT_EQ(ELoc::GetLangID(), static_cast<uint16_t>(machine.lcid));
    EXPECT_EQ(ELoc::GetCurrentLanguage().GetLCID(), machine.lcid);
    // Each value starts as the opposite of what is expected, so a parse that writes nothing fails.
    for (const auto& [word, meaning] : {std::pair{machine.yes, true}, {machine.no, false}}) {
        bool value = !meaning;
        EXPECT_TRUE(ELoc::ParseBool(word, value)) << word;
        EXPECT_EQ(value, meaning) << word;
    }
    LanguageCache& current = *ELoc::GetCurrentLanguage();
    // The separator is empty or stale until this load, whereas the captions load themselves.
    current.LoadNumberSettings();
    EXPECT_EQ(current.decimalSeparator, machine.decimalSeparator);
    EXPECT_EQ(current.GetCaptions()[Caption::Cancel], machine.cancel);
}

TEST(ProcessLanguage, IsTheMachinesLanguage) {
    ExpectMachine({kFrench, "oui", "NON", ",", "Annuler"});
}

TEST(InAGermanMachine, TheProcessSpeaksGerman) {
    ExpectMachine({kGerman, "ja", "Nein", ",", "Abbrechen"});
}

TEST(InASpanishMachine, TheProcessSpeaksSpanish) {
    ExpectMachine({kSpanish, u"sí"_ansi, "no", ",", "Cancelar"});
}

// There is no English table, so the captions are French.
TEST(InAnAmericanMachine, TheProcessSpeaksEnglish) {
    // "yes" and "false" are understood because the English words are accepted in every language
    // tested here, whatever table the captions come from. The decimal point comes from the system
    // and not from a table.
    ExpectMachine({kAmerican, "yes", "false", ".", "Annuler"});
}

}  // namespace
