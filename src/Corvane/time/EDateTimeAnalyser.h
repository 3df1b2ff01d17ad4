#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "Corvane/time/EDateTimeFormat.h"

class ELanguageInfos;
enum class DateOrder : uint32_t;

// Works out the format of a date, a time or both from one sample. It cuts the sample into tokens,
// each with the fields it may be, then settles them as [date] [time [year]] [zone].
// Each step returns false when the sample can be no date.
class EDateTimeAnalyser {
public:
    // The text must outlive the analyser.
    bool Analyse(std::string_view text);

    // After a successful analysis: one item a token, and the language of its words, if it has any.
    PTableau<EDateTimeFormat::Item> GetItems() const;
    LanguageId GetLanguageId() const { return language_; }

private:
    using Field = DateTimeField;
    using Width = EDateTimeFormat::Width;

    enum class Kind { Unknown, CalendarDate, WeekDate, OrdinalDate };

    struct Token {
        Token() = default;
        Token(Field only, Width seen) : candidates(BitOf(only)), width(seen) {}

        static uint32_t BitOf(Field field) { return 1U << static_cast<uint32_t>(field); }

        bool HasCandidate(Field field) const { return (candidates & BitOf(field)) != 0; }
        bool IsOnly(Field field) const { return candidates == BitOf(field); }
        // False, and nothing changed, when the field is no candidate.
        bool Restrict(Field field);
        // Only fields of a date are ever candidates together, so any of them classifies the token.
        Field AnyCandidate() const;

        uint32_t candidates = 0;
        Width width = Width::None;
        std::string_view literal;  // What follows it in the sample.
    };

    // Settled in that language from the start, unless it is the current one.
    bool AnalyseIn(LanguageId language, std::string_view text);
    bool ReadNext();
    bool ReadDigits();
    bool ReadWord(std::string_view word);
    bool ReadDateWord(const ELanguageInfos& language, std::string_view word);
    // One token of the next `n` characters: an offset, a week or a number.
    bool ReadNumberToken(size_t n);
    // The field of a time that a number between these texts is; Field::None when it is a date's.
    bool ClassifyTime(std::string_view suffix, Field& field);
    static bool AddNumberToken(Token& token, std::string_view digits);
    bool CommitToken(const Token& token);
    void TakeLiteral(size_t length);
    bool SetKind(Kind kind);

    bool Resolve();
    bool ResolveDate(std::span<Token*> date) const;
    DateOrder OrderTriedFirst() const;
    static bool MatchOrder(std::span<Token*> date, std::initializer_list<Field> order);
    static bool CheckTime(std::span<Token> time);

    std::vector<Token> tokens_;
    LanguageId language_ = kCurrentLanguage;  // Until a date word tells.
    std::string_view remaining_;
    Kind kind_ = Kind::Unknown;
    bool timeEnded_ = false;  // From then on a sign begins an offset.
};
