#pragma once

#include <string_view>

#include "Corvane/containers/SharedHandle.h"
#include "Corvane/language/LanguageCache.h"
#include "Corvane/language/LanguageId.h"

// A handle on the cache of one language, which is created once and kept until the module unloads.
class ELanguageInfos {
public:
    explicit ELanguageInfos(LanguageId language);

    platform::Lcid GetLCID() const { return lcid_; }
    LanguageCache& operator*() const { return *cache_.Get(); }
    LanguageCache* operator->() const { return cache_.Get(); }

    Chaine GetLocaleText(platform::LocaleValue value) const {
        return (*this)->GetLocaleText(value);
    }

    // From 1 for Monday and for January, in any letter case; 0 when the word is no such name.
    int FindDayName(std::string_view word, NameForm form) const;
    int FindMonthName(std::string_view word, NameForm form) const;

    // The name of a month or a day, or the AM or PM word, that begins the text; otherwise empty.
    Chaine GetDateWords(std::string_view text) const;

    // Recognises the words for yes, no, true and false, theirs and English, their initials, 1 and
    // 0. Otherwise false, and `value` stays.
    bool ParseBool(std::string_view text, bool& value) const;

private:
    platform::Lcid lcid_;
    SharedHandle<LanguageCache> cache_;
};

// The first of the words that begins the text, as the text spells it; otherwise empty. The word
// must be all of the text, or a separator or digit must follow it or end the text. An empty word
// begins no text.
Chaine MatchLeadingWord(std::string_view text, const PTableau<Chaine>& words);
