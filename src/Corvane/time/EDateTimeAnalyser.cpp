#include "Corvane/time/EDateTimeAnalyser.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <utility>

#include "Corvane/language/ELanguageInfos.h"
#include "Corvane/text/Characters.h"
#include "Corvane/time/ETimeZone.h"
#include "platform/Scanning.h"

namespace {

constexpr std::string_view kSeparators = " .,;:-+/()";
constexpr std::string_view kSeparatorsButSigns = " .,;:/()";
constexpr std::string_view kSeparatorsAndDigits = " .,;:-+/()0123456789";
constexpr std::string_view kOffsetCharacters = "0123456789:";

constexpr size_t kUsualTokenCount = 8;
constexpr size_t kMaxDateTokens = 4;
constexpr size_t kMaxTimeTokens = 5;

// Where the run of `members` from `start` ends.
size_t EndOfRun(std::string_view text, std::string_view members, size_t start = 0) {
    return std::min(text.find_first_not_of(members, start), text.size());
}

bool IsHourMark(std::string_view text) {
    return text == "h" || text == "H" || text == " h " || text == " H ";
}

bool IsOfDate(DateTimeField field) {
    return field >= DateTimeField::Day && field <= DateTimeField::WeekdayNumber;
}

bool IsOfTime(DateTimeField field) {
    return field >= DateTimeField::Hour && field <= DateTimeField::Afternoon;
}

bool IsOfZone(DateTimeField field) {
    return field == DateTimeField::Zone || field == DateTimeField::ZoneOffset;
}

EDateTimeFormat::Width WidthOfTime(DateTimeField field, size_t digits) {
    using Width = EDateTimeFormat::Width;
    if (field != DateTimeField::Nanoseconds) return digits == 1 ? Width::Shortest : Width::Two;
    if (digits <= 2) return Width::Shortest;
    if (digits == 3) return Width::Two;
    return digits <= 6 ? Width::Three : Width::Four;
}

}  // namespace

bool EDateTimeAnalyser::Token::Restrict(Field field) {
    if (!HasCandidate(field)) return false;
    candidates = BitOf(field);
    return true;
}

DateTimeField EDateTimeAnalyser::Token::AnyCandidate() const {
    return static_cast<Field>(std::countr_zero(candidates));
}

bool EDateTimeAnalyser::Analyse(std::string_view text) {
    if (AnalyseIn(kCurrentLanguage, text)) return true;
    // The machine's names differ from the protocols' in a few words ("Sept", or the German "Mo" at
    // the front of "Mon"), so one of them may settle a text that only the technical language reads.
    const bool settledInMachines = language_ != kCurrentLanguage && language_ != kTechnicalLanguage;
    return settledInMachines && AnalyseIn(kTechnicalLanguage, text);
}

bool EDateTimeAnalyser::AnalyseIn(LanguageId language, std::string_view text) {
    *this = EDateTimeAnalyser();
    language_ = language;
    tokens_.reserve(kUsualTokenCount);
    for (remaining_ = text; !remaining_.empty();) {
        if (!ReadNext()) return false;
        // What follows a zone is not examined.
        if (IsOfZone(tokens_.back().AnyCandidate())) break;
    }
    return Resolve();
}

PTableau<EDateTimeFormat::Item> EDateTimeAnalyser::GetItems() const {
    PTableau<EDateTimeFormat::Item> items;
    items.SetSize(tokens_.size());
    for (uint32_t i = 0; i < items.Count(); ++i) {
        items.SetAt(i, {tokens_[i].AnyCandidate(), tokens_[i].width, Chaine(tokens_[i].literal)});
    }
    return items;
}

// ---- Cutting the sample into tokens

bool EDateTimeAnalyser::ReadNext() {
    const char c = remaining_.front();
    if (IsDigit(c)) return ReadDigits();
    if (timeEnded_ && (c == '+' || c == '-')) {
        return ReadNumberToken(EndOfRun(remaining_, kOffsetCharacters, 1));
    }
    if (c == 'W' && remaining_.size() > 1 && IsDigit(remaining_[1])) {
        return ReadNumberToken(EndOfRun(remaining_, kDigits, 1));
    }
    const std::string_view word =
        remaining_.substr(0, remaining_.find_first_of(kSeparatorsAndDigits));
    if (!word.empty()) return ReadWord(word);
    // A sign that follows the time begins its offset, even after a blank: "10:30:00 +0100".
    TakeLiteral(EndOfRun(remaining_, timeEnded_ ? kSeparatorsButSigns : kSeparators));
    return true;
}

bool EDateTimeAnalyser::ReadDigits() {
    constexpr size_t kDateDigits = 8;
    constexpr int kLastMonthAndDay = 1231;
    const auto read = [this](std::initializer_list<size_t> lengths) {
        return std::ranges::all_of(lengths, [this](size_t n) { return ReadNumberToken(n); });
    };

    const size_t run = EndOfRun(remaining_, kDigits);
    if (!tokens_.empty() && tokens_.back().IsOnly(Field::Second) && tokens_.back().literal == ".") {
        return ReadNumberToken(run);
    }
    switch (run == remaining_.size() ? run : std::min(run, kDateDigits)) {
        case 1:
        case 2:
        case 3:
        case 4: return ReadNumberToken(run);
        case 6: return read({2, 2, 2});
        case 7: return read({4, 3});
        case kDateDigits: {
            const bool yearFirst = ValueOfDigits(remaining_.substr(4, 4)) <= kLastMonthAndDay;
            return (yearFirst ? read({4, 2, 2}) : read({2, 2, 4})) && SetKind(Kind::CalendarDate);
        }
        default: return false;
    }
}

bool EDateTimeAnalyser::ReadWord(std::string_view word) {
    if (word == "Z") return CommitToken({Field::ZoneOffset, Width::Two});
    if (ETimeZone::MatchName(word) != ZoneId::None)
        return CommitToken({Field::Zone, Width::FullName});

    if (word != "T") {
        const bool isSettled = language_ != kCurrentLanguage;
        for (const LanguageId id : {language_, kTechnicalLanguage}) {
            const ELanguageInfos language(id);
            const Chaine found = language.GetDateWords(remaining_);
            if (!found.IsEmpty())
                return ReadDateWord(language, Take(remaining_, found.GetLength()));
            if (isSettled) break;
        }
    }
    TakeLiteral(word.size());
    return true;
}

bool EDateTimeAnalyser::ReadDateWord(const ELanguageInfos& language, std::string_view word) {
    language_ = static_cast<LanguageId>(language.GetLCID());
    for (const NameForm form : {NameForm::Full, NameForm::Abbreviated}) {
        const Width width = form == NameForm::Full ? Width::FullName : Width::Abbreviated;
        if (language.FindMonthName(word, form) != 0) {
            return CommitToken({Field::Month, width}) && SetKind(Kind::CalendarDate);
        }
        if (language.FindDayName(word, form) != 0) return CommitToken({Field::Weekday, width});
    }
    return CommitToken({Field::Afternoon, Width::Abbreviated});
}

bool EDateTimeAnalyser::ReadNumberToken(size_t n) {
    const std::string_view text = Take(remaining_, n);
    if (text.front() == '+' || text.front() == '-') {
        return CommitToken(
            {Field::ZoneOffset, text.find(':') != text.npos ? Width::Four : Width::Two});
    }
    if (text.front() == 'W')
        return CommitToken({Field::Week, n <= 2 ? Width::Shortest : Width::Two});

    Field field = Field::None;
    if (!ClassifyTime(remaining_.substr(0, remaining_.find_first_of(kDigits)), field)) return false;
    if (field != Field::None) return CommitToken({field, WidthOfTime(field, n)});
    Token token;
    return AddNumberToken(token, text) && CommitToken(token);
}

bool EDateTimeAnalyser::ClassifyTime(std::string_view suffix, Field& field) {
    const Token last = tokens_.empty() ? Token(Field::None, Width::None) : tokens_.back();
    const std::string_view prefix = last.literal;
    const bool continuesTime = prefix.empty() || prefix == ":";

    if (IsHourMark(suffix) || prefix == "T" || (suffix == ":" && prefix != ":")) {
        field = Field::Hour;
    } else if (last.IsOnly(Field::Hour)) {
        if (!continuesTime && !IsHourMark(prefix)) return false;
        field = Field::Minute;
        timeEnded_ |= !continuesTime || prefix != suffix;
    } else if (last.IsOnly(Field::Minute)) {
        if (continuesTime) field = Field::Second;
        timeEnded_ |= !continuesTime || prefix != suffix;
    } else if (last.IsOnly(Field::Second)) {
        if (prefix == ".") field = Field::Nanoseconds;
        timeEnded_ = true;
    }
    return true;
}

bool EDateTimeAnalyser::AddNumberToken(Token& token, std::string_view digits) {
    constexpr int kMaxDay = 31;
    constexpr int kMaxDayOfYear = 366;
    if (digits.size() > 4) return false;
    const int value = ValueOfDigits(digits);
    const auto upTo = [value](int most, Field field) {
        return value >= 1 && value <= most ? Token::BitOf(field) : 0;
    };

    token.width = static_cast<Width>(digits.size());
    token.candidates =
        digits.size() == 3 ? upTo(kMaxDayOfYear, Field::DayOfYear) : Token::BitOf(Field::Year);
    if (digits.size() <= 2)
        token.candidates |= upTo(kMonthsPerYear, Field::Month) | upTo(kMaxDay, Field::Day);
    if (digits.size() == 1) token.candidates |= upTo(kDaysPerWeek, Field::WeekdayNumber);
    return token.candidates != 0;
}

bool EDateTimeAnalyser::CommitToken(const Token& token) {
    if (std::has_single_bit(token.candidates)) {
        for (Token& earlier : tokens_) {
            earlier.candidates &= ~token.candidates;
            if (earlier.candidates == 0) return false;
        }
    }
    tokens_.push_back(token);
    if (token.HasCandidate(Field::DayOfYear)) return SetKind(Kind::OrdinalDate);
    return !token.HasCandidate(Field::Week) || SetKind(Kind::WeekDate);
}

// The pieces of a literal follow each other in the sample.
void EDateTimeAnalyser::TakeLiteral(size_t length) {
    if (tokens_.empty()) tokens_.emplace_back(Field::None, Width::None);
    std::string_view& literal = tokens_.back().literal;
    const std::string_view piece = Take(remaining_, length);
    literal = {piece.data() - literal.size(), literal.size() + piece.size()};
}

bool EDateTimeAnalyser::SetKind(Kind kind) {
    const Kind before = std::exchange(kind_, kind);
    return before == Kind::Unknown || before == kind;
}

// ---- Settling the tokens

bool EDateTimeAnalyser::Resolve() {
    std::span<Token> rest = tokens_;
    if (!rest.empty() && rest.front().IsOnly(Field::None)) rest = rest.subspan(1);
    if (rest.empty()) return false;
    if (IsOfZone(rest.back().AnyCandidate())) rest = rest.first(rest.size() - 1);

    const auto takeWhile = [&rest](bool (*belongs)(Field)) {
        size_t count = 0;
        while (count < rest.size() && belongs(rest[count].AnyCandidate())) ++count;
        return std::exchange(rest, rest.subspan(count)).first(count);
    };
    const std::span<Token> beforeTime = takeWhile(IsOfDate);
    const std::span<Token> time = takeWhile(IsOfTime);
    const bool yearFollows = rest.size() == 1 && rest.front().IsOnly(Field::Year);
    if (!rest.empty() && !yearFollows) return false;

    const size_t dateCount = beforeTime.size() + rest.size();
    if (dateCount == 1 || dateCount > kMaxDateTokens) return false;
    if (time.size() == 1 || time.size() > kMaxTimeTokens) return false;

    Token* date[kMaxDateTokens];
    for (size_t i = 0; i < dateCount; ++i)
        date[i] = i < beforeTime.size() ? &beforeTime[i] : &rest.front();
    return (dateCount == 0 || ResolveDate({date, dateCount})) && (time.empty() || CheckTime(time));
}

bool EDateTimeAnalyser::ResolveDate(std::span<Token*> date) const {
    using enum DateTimeField;
    if (kind_ == Kind::WeekDate) {
        return MatchOrder(date, {Year, Week}) || MatchOrder(date, {Year, Week, WeekdayNumber});
    }
    if (kind_ == Kind::OrdinalDate) return MatchOrder(date, {Year, DayOfYear});

    if (date.size() == kMaxDateTokens && date.front()->IsOnly(Weekday)) date = date.subspan(1);
    const auto fits = [date](DateOrder order) {
        switch (order) {
            case DateOrder::MonthDayYear: return MatchOrder(date, {Month, Day, Year});
            case DateOrder::DayMonthYear: return MatchOrder(date, {Day, Month, Year});
            case DateOrder::YearMonthDay: return MatchOrder(date, {Year, Month, Day});
        }
        return false;
    };
    return fits(OrderTriedFirst()) || fits(DateOrder::DayMonthYear) ||
           fits(DateOrder::MonthDayYear) || fits(DateOrder::YearMonthDay);
}

DateOrder EDateTimeAnalyser::OrderTriedFirst() const {
    // The technical language puts the year first in its dates of digits alone, but the texts that
    // carry its names are the protocols' dates, which put the day before the month: "06-Nov-07".
    if (language_ == kTechnicalLanguage) return DateOrder::DayMonthYear;
    const ELanguageInfos language(language_);
    language->LoadDateSettings();
    return language->dateOrder;
}

bool EDateTimeAnalyser::MatchOrder(std::span<Token*> date, std::initializer_list<Field> order) {
    return std::ranges::equal(date, order, std::mem_fn(&Token::HasCandidate)) &&
           std::ranges::equal(date, order, std::mem_fn(&Token::Restrict));
}

bool EDateTimeAnalyser::CheckTime(std::span<Token> time) {
    constexpr Field kOrder[] = {Field::Hour, Field::Minute, Field::Second, Field::Nanoseconds};
    const size_t withMarker = time.size();
    if (time.front().IsOnly(Field::Afternoon)) {
        time = time.subspan(1);
    } else if (time.back().IsOnly(Field::Afternoon)) {
        time = time.first(time.size() - 1);
    }

    for (size_t i = 0; i < std::min(time.size(), std::size(kOrder)); ++i) {
        if (!time[i].IsOnly(kOrder[i])) return false;
    }
    if (time.size() < withMarker) time.front().candidates = Token::BitOf(Field::Hour12);
    return true;
}
