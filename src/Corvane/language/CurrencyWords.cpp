/*
 * Looks up the words for a currency symbol in a small table per language: the public functions
 * pick the table and WordsFor searches it.
 */
#include "Corvane/language/CurrencyWords.h"

#include <span>

#include "platform/CodePage.h"

namespace {

struct Currency {
    const char* symbol;
    const char* name;
    const char* subUnitName;
};

constexpr const char* kEuro = u"€"_ansi;
constexpr const char* kPound = u"£"_ansi;

constexpr Currency kGerman[] = {{kEuro, "euro", "cent"}, {"$", "dollar", "cent"}};
constexpr Currency kEnglish[] = {
    {kEuro, "euro", "cent"}, {"$", "dollar", "cent"}, {kPound, "pound", ""}};
constexpr Currency kFrench[] = {{kEuro, "euro", "centime"},
                                {"$", "dollar", "cent"},
                                {kPound, "livre", ""},
                                {"F", "franc", "centime"}};

// An empty sub-unit name, as for the pound, also leaves the sub-unit symbol empty; the others get
// "c". In French "F" gives "c", "franc" and "centime", while an unlisted "CHF" gives just the name
// "CHF".
CurrencyWords WordsFor(const Chaine& symbol, std::span<const Currency> known) {
    for (const Currency& currency : known) {
        if (symbol == currency.symbol) {
            return {*currency.subUnitName ? "c" : "", currency.name, currency.subUnitName};
        }
    }
    return {{}, symbol, {}};
}

}  // namespace

CurrencyWords GetCurrencyWordsGerman(const Chaine& symbol) {
    return WordsFor(symbol, kGerman);
}

CurrencyWords GetCurrencyWordsEnglish(const Chaine& symbol) {
    return WordsFor(symbol, kEnglish);
}

CurrencyWords GetCurrencyWordsFrench(const Chaine& symbol) {
    return WordsFor(symbol, kFrench);
}
