#pragma once

#include "Corvane/text/Chaine.h"

struct CurrencyWords {
    Chaine subUnitSymbol;
    Chaine name;
    Chaine subUnitName;
};

// A symbol that the language has no word for is its own name, and has no sub-unit.
CurrencyWords GetCurrencyWordsGerman(const Chaine& symbol);
CurrencyWords GetCurrencyWordsEnglish(const Chaine& symbol);
CurrencyWords GetCurrencyWordsFrench(const Chaine& symbol);
