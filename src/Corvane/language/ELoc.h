#pragma once

#include <cstdint>

#include "Corvane/language/ELanguageInfos.h"

// The languages of the process, as they were when its first module asked. Modules share this
// object, so the order of the fields is fixed.
struct ELoc {
    // The language of dates and numbers: that of the thread which asked first.
    static const ELanguageInfos& GetCurrentLanguage();
    static platform::Lcid GetCurrentLCID();

    // The language of messages and of yes and no: the system's.
    static uint16_t GetLangID();
    static bool ParseBool(std::string_view text, bool& value);

    ELoc();

    platform::Lcid threadLcid;
    ELanguageInfos threadLanguage;
    platform::Lcid systemLcid;
    ELanguageInfos systemLanguage;
    PTableau<uint16_t> resourceLanguages;  // Those in which the program has its title.
    Chaine text;                           // Always empty.
};

// The program's title, in its own string tables.
inline constexpr Message kApplicationTitle{57344};
