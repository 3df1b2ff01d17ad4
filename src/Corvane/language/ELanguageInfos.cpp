/*
 * Gives the handles of one locale a common cache and searches its lists of names and words. The
 * constructor settles the locale and takes the cache from CacheOf; the searches then have the
 * cache load the lists they need and compare without regard to letter case.
 */
#include "Corvane/language/ELanguageInfos.h"

#include <algorithm>
#include <mutex>

#include "Corvane/containers/FSortedMap.h"
#include "Corvane/language/ELoc.h"
#include "Corvane/text/Characters.h"
#include "platform/Scanning.h"

namespace {

SharedHandle<LanguageCache> CacheOf(platform::Lcid lcid) {
    static platform::CriticalSection lock;
    static FSortedMap<platform::Lcid, SharedHandle<LanguageCache>> caches;

    // The lock covers both search and creation, so two threads that ask for one locale get the
    // same cache. If the creation throws, the handle stays empty and the next call tries again.
    const std::lock_guard guard(lock);
    SharedHandle<LanguageCache>& cache = caches.GetOrAdd(lcid);
    if (!cache.Get()) cache = SharedHandle<LanguageCache>(std::make_unique<LanguageCache>(lcid));
    return cache;
}

int PositionOf(std::string_view word, const PTableau<Chaine>& names) {
    for (uint32_t i = 0; i < names.Count(); ++i) {
        if (names[i].EqualsNoCase(word)) return i + 1;
    }
    return 0;
}

}  // namespace

ELanguageInfos::ELanguageInfos(LanguageId language) : lcid_(language) {
    if (language == kCurrentLanguage) {
        *this = ELoc::GetCurrentLanguage();
        return;
    }
    // The technical language is not resolved by the system: its own number is the key of its
    // cache.
    if (language != kTechnicalLanguage) lcid_ = platform::ResolveLcid(language);
    cache_ = CacheOf(lcid_);
}

int ELanguageInfos::FindDayName(std::string_view word, NameForm form) const {
    return PositionOf(word, (*this)->GetDayNames(form));
}

int ELanguageInfos::FindMonthName(std::string_view word, NameForm form) const {
    return PositionOf(word, (*this)->GetMonthNames(form));
}

Chaine ELanguageInfos::GetDateWords(std::string_view text) const {
    LanguageCache& cache = **this;
    // Full names must come first. In "March 5" the abbreviation "Mar" would match as well, because
    // the digit that ends the text is accepted as the end of a word.
    for (const NameForm form : {NameForm::Full, NameForm::Abbreviated}) {
        for (const auto* names : {&cache.GetMonthNames(form), &cache.GetDayNames(form)}) {
            if (Chaine word = MatchLeadingWord(text, *names); !word.IsEmpty()) return word;
        }
    }
    // The name getters load their lists themselves, but these two texts are read as plain fields
    // and need the load before.
    cache.LoadTimeFormats();
    return MatchLeadingWord(text, {cache.amText, cache.pmText});
}

bool ELanguageInfos::ParseBool(std::string_view text, bool& value) const {
    text = Trimmed(text, ' ');
    if (text.empty()) return false;
    const auto isMeant = [text](const Chaine& word) {
        // A single character is compared with the first letter of each word only, so "y" stands
        // for "yes".
        return text.size() == 1 ? word.MatchAt(text, 1, Case::Ignore, 0) : word.EqualsNoCase(text);
    };

    LanguageCache& cache = **this;
    cache.LoadBoolWords();
    // The true words are asked first, so an initial shared by a true and a false word means true.
    const bool isTrue = std::ranges::any_of(cache.trueWords, isMeant);
    if (!isTrue && std::ranges::none_of(cache.falseWords, isMeant)) return false;
    value = isTrue;
    return true;
}

Chaine MatchLeadingWord(std::string_view text, const PTableau<Chaine>& words) {
    static constexpr CharSet kEndsWord(" .,;:!?*=+-%/\\()[]0123456789");
    for (const Chaine& word : words) {
        // A text shorter than the word gives a shorter front, which cannot equal it.
        const std::string_view front = text.substr(0, word.GetLength());
        if (word.IsEmpty() || !word.EqualsNoCase(front)) continue;
        if (front.size() == text.size() || kEndsWord(text[front.size()]) ||
            kEndsWord(text.back())) {
            return Chaine(front);
        }
    }
    return {};
}
