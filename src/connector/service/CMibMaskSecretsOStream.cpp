#include "connector/service/CMibMaskSecretsOStream.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "inet/EInetException.h"
#include "xml/EXMLParserToken.h"
#include "xml/XMLEntities.h"

namespace {

using namespace std::string_view_literals;

// A character of a document: a byte, or a UTF-16 code unit.
using Unit = uint32_t;

constexpr std::array kSecretAttributes = {"sitepw"sv, "pw"sv};
constexpr std::array kSecretElements = {"ccnumber"sv, "cccvv2"sv};

constexpr size_t LongestOf(std::initializer_list<std::string_view> names) {
    size_t longest = 0;
    for (const std::string_view name : names) longest = std::max(longest, name.size());
    return longest;
}
// Longer names are none of the secrets, and are not kept.
constexpr size_t kLongestSecretName =
    LongestOf({kSecretAttributes[0], kSecretAttributes[1], kSecretElements[0], kSecretElements[1]});

constexpr Unit kLastAscii = 0x7F;
// What follows "<!" in a CDATA section's opening.
constexpr std::string_view kCdataOpening = EXMLParserToken::kCDataOpen.substr(2);
constexpr std::string_view kCdataClose = EXMLParserToken::kCDataClose;
// The start of an end tag inside a secret that is held back: "</", blanks and the name as
// written, quotes and character references included.
constexpr size_t kHeldEndTag = 64;
// What stands between the ampersand and the ';' of a character's reference, leading zeros but one
// left out: "#x" or "#", a zero and seven digits at most.
constexpr size_t kLongestReference = 12;
// The bytes gathered for one write of the inner.
constexpr size_t kOutputRun = 4096;
// How much of the framing that cuts a UTF-16 unit waits for the unit's second byte.
constexpr size_t kInterposedLimit = 64;
// What is kept of a head line or a chunk line: enough for the lines that frame a body.
constexpr size_t kKeptLine = 128;

constexpr std::array<uint8_t, 2> kBigEndianMark = {0xFE, 0xFF};
constexpr std::array<uint8_t, 2> kLittleEndianMark = {0xFF, 0xFE};
constexpr uint32_t kBitsPerByte = 8;

constexpr std::string_view kHttpVersionPrefix = "HTTP/"sv;
constexpr std::string_view kContentLength = "Content-Length"sv;
constexpr std::string_view kTransferEncoding = "Transfer-Encoding"sv;
constexpr std::string_view kChunked = "chunked"sv;
constexpr int32_t kNoStatus = -1;
constexpr int32_t kFirstInformational = 100;
constexpr int32_t kFirstSuccess = 200;
constexpr int32_t kNoContent = 204;
constexpr int32_t kNotModified = 304;
constexpr uint32_t kStatusDigits = 3;
constexpr uint32_t kDecimal = 10;
constexpr uint32_t kHexadecimal = 16;

using AsciiSet = std::array<bool, kLastAscii + 1>;

constexpr AsciiSet MakeSet(std::string_view members) {
    AsciiSet set{};
    for (const char c : members) set[static_cast<uint8_t>(c)] = true;
    return set;
}

// The parser's own sets.
constexpr AsciiSet kBlanks = MakeSet(EXMLParserToken::kSpaces);
constexpr AsciiSet kTagDelimiters = MakeSet(EXMLParserToken::kTagDelimiters);

bool IsIn(const AsciiSet& set, Unit unit) {
    return unit <= kLastAscii && set[unit];
}

bool IsBlank(Unit unit) {
    return IsIn(kBlanks, unit);
}

bool IsQuote(Unit unit) {
    return unit == '"' || unit == '\'';
}

// What ends a name or an unquoted value in a tag.
bool IsTagDelimiter(Unit unit) {
    return IsIn(kTagDelimiters, unit);
}

uint8_t Byte(char c) {
    return static_cast<uint8_t>(c);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view text, std::string_view other) {
    return std::ranges::equal(text, other, {}, LowerAscii, LowerAscii);
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<uint32_t> DigitValue(char c, uint32_t base) {
    const char lower = LowerAscii(c);
    uint32_t value = base;
    if (c >= '0' && c <= '9') {
        value = static_cast<uint32_t>(c - '0');
    } else if (lower >= 'a' && lower <= 'f') {
        value = static_cast<uint32_t>(lower - 'a') + kDecimal;
    }
    return value < base ? std::optional<uint32_t>(value) : std::nullopt;
}

// The number that the digits at the start of `text` write, and how many they are; nothing when
// it does not fit in 64 bits.
std::optional<uint64_t> LeadingNumber(std::string_view text, uint32_t base, size_t& digits) {
    uint64_t number = 0;
    for (digits = 0; digits < text.size(); ++digits) {
        const std::optional<uint32_t> digit = DigitValue(text[digits], base);
        if (!digit) break;
        if (number > (UINT64_MAX - *digit) / base) return std::nullopt;
        number = number * base + *digit;
    }
    return number;
}

// What the parser makes of a token's text (a name, a value), as far as it can be a secret's
// name: the text without the quotes at either end, its character references decoded. Only the
// first characters are kept, enough to tell whether it is a secret's.
class TokenValue {
public:
    void Begin() { *this = TokenValue(); }

    // The next unit of the token's text, its quotes included.
    void Add(Unit unit) {
        if (unlike_) return;
        if (!begun_) {
            begun_ = true;
            // Text in apostrophes loses its apostrophes, any other its double quotes.
            stripped_ = unit == '\'' ? Unit{'\''} : Unit{'"'};
        }
        if (unit == stripped_) {
            // Those that lead are dropped, and those that end the text.
            if (inside_) ++trailing_;
            return;
        }
        inside_ = true;
        // A quote inside: no secret's name holds one.
        if (trailing_ != 0) unlike_ = true;
        Decode(unit);
    }

    // Whether the token's text, now whole, reads as `name`.
    bool Is(std::string_view name) const { return !unlike_ && !inReference_ && View() == name; }

    // The name of `names` that the token reads as, or the empty name.
    template <size_t Count>
    std::string_view FindIn(const std::array<std::string_view, Count>& names) const {
        const auto found = std::ranges::find_if(names, [&](std::string_view n) { return Is(n); });
        return found == names.end() ? std::string_view() : *found;
    }

private:
    void Decode(Unit unit) {
        if (!inReference_) {
            if (unit == '&') {
                inReference_ = true;
                referenceLength_ = 0;
            } else {
                Put(unit);
            }
            return;
        }
        if (unit == ';') {
            inReference_ = false;
            const std::optional<char> decoded = DecodeXMLReference(Reference());
            // A reference that stands for nothing stays as written, ampersand and all.
            if (decoded) {
                Put(Byte(*decoded));
            } else {
                unlike_ = true;
            }
            return;
        }
        if (unit > kLastAscii || !IsXMLReferenceCharacter(static_cast<char>(unit))) {
            unlike_ = true;
            return;
        }
        // Leading zeros change no number: one is kept, so that "#0x70" stays no number.
        const std::string_view reference = Reference();
        const size_t digits = reference.starts_with("#x") || reference.starts_with("#X") ? 2 : 1;
        if (unit == '0' && reference.starts_with('#') && reference.substr(digits) == "0") return;
        if (referenceLength_ == reference_.size()) {
            // Longer than any character's reference.
            unlike_ = true;
            return;
        }
        reference_[referenceLength_++] = static_cast<char>(unit);
    }

    void Put(Unit unit) {
        if (length_ == chars_.size() || unit > kLastAscii) {
            unlike_ = true;
            return;
        }
        chars_[length_++] = static_cast<char>(unit);
    }

    std::string_view View() const { return {chars_.data(), length_}; }
    std::string_view Reference() const { return {reference_.data(), referenceLength_}; }

    std::array<char, kLongestSecretName> chars_{};
    size_t length_ = 0;
    // Longer than any secret's name, not ASCII, or holding what none of them holds.
    bool unlike_ = false;
    bool begun_ = false;
    // The quote that is stripped, and whether anything else has come.
    Unit stripped_ = '"';
    bool inside_ = false;
    // The quotes that came last, which end the text unless more follows.
    uint32_t trailing_ = 0;
    // The reference after an ampersand, as far as it has come.
    bool inReference_ = false;
    std::array<char, kLongestReference> reference_{};
    size_t referenceLength_ = 0;
};

}  // namespace

// ---- Output

class CMibMaskSecretsOStream::Output {
public:
    explicit Output(EInetOStream* inner) : inner_(inner) {}

    void Put(char c) {
        if (length_ == buffer_.size()) Flush();
        buffer_[length_++] = c;
    }

    void Put(std::string_view bytes) {
        if (bytes.size() > buffer_.size() - length_) {
            Flush();
            if (bytes.size() >= buffer_.size()) {
                Write(bytes);
                return;
            }
        }
        std::ranges::copy(bytes, buffer_.begin() + static_cast<ptrdiff_t>(length_));
        length_ += bytes.size();
    }

    // Writes what is gathered. False once a write of the inner has failed: nothing is written
    // after that.
    bool Flush() {
        const std::string_view gathered(buffer_.data(), length_);
        length_ = 0;
        Write(gathered);
        return !failed_;
    }

private:
    void Write(std::string_view bytes) {
        if (failed_ || bytes.empty()) return;
        failed_ = !inner_->WriteRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    EInetOStream* inner_;
    std::array<char, kOutputRun> buffer_{};
    size_t length_ = 0;
    bool failed_ = false;
};

// ---- Tokens

// Follows the document as the parser cuts it: in content, the markup that a '<' opens; inside a
// tag, its tokens, with the comments, processing instructions and declarations that the parser
// skips between them. A name or a value is what the parser reads: a word, a quoted string or a
// CDATA section, without its quotes and with its references decoded. So a "</x>" in a comment or
// a CDATA section ends nothing, and only what the parser takes for a secret's name opens a mask.
// The elements opened inside a secret one are counted, so that only its own end tag ends the
// mask. Malformed markup is never an error: at worst more is masked.
class CMibMaskSecretsOStream::Tokens {
public:
    // What the copy shows in the place of a character, in this order.
    struct Shown {
        // Characters held back until it was clear that they show: Released().
        bool released = false;
        bool unit = true;
        bool mask = false;
    };
    // Whether the next character shows whatever it is.
    enum class Fate : uint8_t { Shown, Hidden, ByValue };

    Fate NextFate() const;
    Shown Take(Unit unit);
    // With Shown::released: the start of the masked element's end tag ("</", blanks, the name as
    // written), or the "]]" that ends a masked CDATA value; in ASCII.
    std::string_view Released() const { return released_; }

private:
    enum class State : uint8_t {
        Text,
        MarkupOpen,     // after '<'
        BetweenTokens,  // inside a tag, where the parser skips white space
        Word,           // a name or an unquoted value
        Quoted,         // a quoted name or value, up to its closing quote
        EmptyTagSlash,  // a '/' in a start tag: with '>' next, the element is empty
        Bang,           // after "<!"
        BangDash,       // after "<!-"
        CdataOpening,   // within "<![CDATA["
        Comment,        // up to "-->"
        Cdata,          // up to "]]>"
        Instruction,    // up to "?>"
        Declaration,    // up to the '>' that balances its '<'
    };
    // The token that the parser expects next inside a tag.
    enum class Expect : uint8_t { StartName, Attribute, Equals, Value, EndName, EndClose };

    bool Masking() const { return !masked_.empty(); }
    // In a secret, everything is hidden.
    Shown Ordinary() const { return {.unit = !Masking()}; }
    // What shows of a unit of the token being read.
    Shown OfToken() const { return {.unit = !Masking() && !maskingValue_}; }

    void OpenMarkup();
    Shown TakeMarkupOpen(Unit unit);
    Shown TakeBetweenTokens(Unit unit);
    Shown TakeCdataToken(Unit unit);
    Shown BeginToken(State state, Unit unit);
    void AddToToken(Unit unit);
    // Whether the token was the name of the masked element's end tag: the mask has ended.
    bool EndToken();
    Shown CloseTag();
    void EndConstruct() { state_ = inTag_ ? State::BetweenTokens : State::Text; }
    void Hold(Unit unit);

    State state_ = State::Text;
    // The markup being read stands inside a tag, where the parser goes on after it.
    bool inTag_ = false;
    Expect expect_ = Expect::StartName;
    TokenValue value_;
    Unit quote_ = 0;
    // The secret element whose start tag is being read; empty for any other.
    std::string_view opening_;
    // The last attribute name was a secret's, and the value that follows it is hidden.
    bool secretName_ = false;
    bool maskingValue_ = false;
    // The progress of the construct: the '-' or ']' just seen, whether a '?' was last, the depth
    // of a declaration's '<', the characters of "[CDATA[" matched.
    size_t count_ = 0;

    // The secret element whose content is masked; empty outside one.
    std::string_view masked_;
    // The elements open inside it.
    uint32_t depth_ = 0;
    // While an end tag may be the masked element's own: what the copy will show of its start.
    std::array<char, kHeldEndTag> held_{};
    size_t heldLength_ = 0;
    bool holding_ = false;
    std::string_view released_;
};

CMibMaskSecretsOStream::Tokens::Fate CMibMaskSecretsOStream::Tokens::NextFate() const {
    const bool inToken = state_ == State::Word || state_ == State::Quoted;
    if (Masking()) {
        // Only the character that ends the masked element's own end-tag name shows.
        const bool nameEnds = holding_ && depth_ == 0 && expect_ == Expect::EndName && inToken;
        return nameEnds ? Fate::ByValue : Fate::Hidden;
    }
    const bool beforeValue =
        secretName_ && expect_ == Expect::Value && state_ == State::BetweenTokens;
    return maskingValue_ || beforeValue ? Fate::ByValue : Fate::Shown;
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::Take(Unit unit) {
    const Shown content = Ordinary();
    switch (state_) {
        case State::Text:
            if (unit == '<') OpenMarkup();
            return content;
        case State::MarkupOpen: return TakeMarkupOpen(unit);
        case State::BetweenTokens: return TakeBetweenTokens(unit);
        case State::Word:
            if (IsTagDelimiter(unit)) {
                const bool released = EndToken();
                state_ = State::BetweenTokens;
                Shown shown = Take(unit);
                shown.released = released;
                return shown;
            }
            AddToToken(unit);
            return OfToken();
        case State::Quoted:
            if (unit == quote_) {
                value_.Add(unit);
                const bool released = EndToken();
                state_ = State::BetweenTokens;
                return {.released = released, .unit = Ordinary().unit};
            }
            AddToToken(unit);
            return OfToken();
        case State::EmptyTagSlash:
            if (unit == '>') {
                // An empty element: nothing to mask, nothing opened.
                state_ = State::Text;
                inTag_ = false;
                return content;
            }
            state_ = State::BetweenTokens;
            expect_ = Expect::Attribute;
            return Take(unit);
        case State::Bang:
            if (unit == '-') {
                state_ = State::BangDash;
                return content;
            }
            if (unit == static_cast<Unit>(kCdataOpening.front())) {
                count_ = 1;
                state_ = State::CdataOpening;
                return content;
            }
            count_ = 1;
            state_ = State::Declaration;
            return Take(unit);
        case State::BangDash:
            if (unit == '-') {
                count_ = 0;
                state_ = State::Comment;
                return content;
            }
            count_ = 1;
            state_ = State::Declaration;
            return Take(unit);
        case State::CdataOpening:
            if (unit == static_cast<Unit>(kCdataOpening[count_])) {
                if (++count_ == kCdataOpening.size()) {
                    count_ = 0;
                    state_ = State::Cdata;
                    // Inside a tag, the section's content is a token.
                    if (inTag_) return BeginToken(State::Cdata, unit);
                }
                return content;
            }
            count_ = 1;
            state_ = State::Declaration;
            return Take(unit);
        case State::Cdata:
            if (inTag_) return TakeCdataToken(unit);
            [[fallthrough]];
        case State::Comment: {
            const Unit closing = state_ == State::Comment ? Unit{'-'} : Unit{']'};
            if (unit == closing) {
                count_ = std::min<size_t>(count_ + 1, 2);
            } else {
                if (unit == '>' && count_ == 2) EndConstruct();
                count_ = 0;
            }
            return content;
        }
        case State::Instruction:
            if (unit == '>' && count_ == 1) EndConstruct();
            count_ = unit == '?' ? 1 : 0;
            return content;
        case State::Declaration:
            if (unit == '<') {
                ++count_;
            } else if (unit == '>' && --count_ == 0) {
                EndConstruct();
            }
            return content;
    }
    return content;
}

void CMibMaskSecretsOStream::Tokens::OpenMarkup() {
    state_ = State::MarkupOpen;
    inTag_ = false;
    heldLength_ = 0;
    holding_ = Masking() && depth_ == 0;
    Hold('<');
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::TakeMarkupOpen(Unit unit) {
    const Shown content = Ordinary();
    if (unit == '?') {
        count_ = 0;
        state_ = State::Instruction;
        return content;
    }
    if (unit == '!') {
        state_ = State::Bang;
        return content;
    }
    if (inTag_) {
        // A tag within a tag, where the parser gives up: the copy follows the markup that it
        // starts.
        OpenMarkup();
        return Take(unit);
    }
    inTag_ = true;
    state_ = State::BetweenTokens;
    secretName_ = false;
    if (unit == '/') {
        Hold('/');
        expect_ = Expect::EndName;
        return content;
    }
    holding_ = false;
    opening_ = {};
    expect_ = Expect::StartName;
    return Take(unit);
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::TakeBetweenTokens(Unit unit) {
    const Shown content = Ordinary();
    if (IsBlank(unit)) {
        if (expect_ == Expect::EndName) Hold(unit);
        return content;
    }
    if (unit == '<') {
        // Markup before an end tag's name: no end tag that the mask could stop at.
        holding_ = false;
        state_ = State::MarkupOpen;
        return content;
    }
    if (unit == '>') return CloseTag();
    // Up to the '>' of an end tag, nothing counts.
    if (expect_ == Expect::EndClose) return content;
    if (unit == '/' || unit == '=') {
        if (expect_ == Expect::EndName) {
            // No name: no end tag that the mask could stop at.
            holding_ = false;
            expect_ = Expect::EndClose;
        } else if (unit == '/') {
            state_ = State::EmptyTagSlash;
        } else {
            if (expect_ != Expect::Equals) secretName_ = false;
            expect_ = Expect::Value;
        }
        return content;
    }
    if (IsQuote(unit)) {
        quote_ = unit;
        return BeginToken(State::Quoted, unit);
    }
    return BeginToken(State::Word, unit);
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::TakeCdataToken(Unit unit) {
    const Shown inside = OfToken();
    if (unit == ']') {
        // Up to two may be the end of the section; a third is the token's.
        count_ = std::min<size_t>(count_ + 1, 3);
        return inside;
    }
    if (unit == '>' && count_ >= 2) {
        if (count_ > 2) value_.Add(']');
        count_ = 0;
        const bool masked = maskingValue_;
        EndToken();
        state_ = State::BetweenTokens;
        if (!masked) return Ordinary();
        released_ = kCdataClose.substr(0, 2);
        return {.released = true, .unit = Ordinary().unit};
    }
    for (; count_ > 0; --count_) value_.Add(']');
    value_.Add(unit);
    return inside;
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::BeginToken(State state,
                                                                                 Unit unit) {
    state_ = state;
    value_.Begin();
    maskingValue_ = !Masking() && expect_ == Expect::Value && secretName_;
    if (state == State::Cdata) return {.unit = Ordinary().unit, .mask = maskingValue_};
    AddToToken(unit);
    // A quote shows before the mask; a word's first character is hidden behind it.
    const bool shows = state == State::Quoted ? Ordinary().unit : OfToken().unit;
    return {.unit = shows, .mask = maskingValue_};
}

void CMibMaskSecretsOStream::Tokens::AddToToken(Unit unit) {
    value_.Add(unit);
    if (expect_ == Expect::EndName) Hold(unit);
}

bool CMibMaskSecretsOStream::Tokens::EndToken() {
    maskingValue_ = false;
    switch (expect_) {
        case Expect::StartName:
            if (!Masking()) opening_ = value_.FindIn(kSecretElements);
            expect_ = Expect::Attribute;
            return false;
        case Expect::Attribute:
        case Expect::Equals:
            // Where the parser wants '=' it gives up; the copy takes the token for a new name.
            secretName_ = !Masking() && !value_.FindIn(kSecretAttributes).empty();
            expect_ = Expect::Equals;
            return false;
        case Expect::Value:
            secretName_ = false;
            expect_ = Expect::Attribute;
            return false;
        case Expect::EndName: break;
        case Expect::EndClose: return false;
    }
    expect_ = Expect::EndClose;
    if (!Masking()) return false;
    if (depth_ > 0) {
        // Another element's end tag is part of what is masked.
        --depth_;
        return false;
    }
    if (!holding_ || !value_.Is(masked_)) return false;
    holding_ = false;
    masked_ = {};
    released_ = {held_.data(), heldLength_};
    return true;
}

CMibMaskSecretsOStream::Tokens::Shown CMibMaskSecretsOStream::Tokens::CloseTag() {
    state_ = State::Text;
    inTag_ = false;
    if (expect_ == Expect::EndName || expect_ == Expect::EndClose) return Ordinary();
    if (Masking()) {
        ++depth_;
        return Ordinary();
    }
    if (opening_.empty()) return Ordinary();
    masked_ = opening_;
    depth_ = 0;
    return {.unit = true, .mask = true};
}

void CMibMaskSecretsOStream::Tokens::Hold(Unit unit) {
    if (!holding_) return;
    if (heldLength_ == held_.size() || unit > kLastAscii) {
        // So long a start, or one that is not ASCII, makes no end tag that the mask stops at:
        // the mask goes on.
        holding_ = false;
        return;
    }
    held_[heldLength_++] = static_cast<char>(unit);
}

// ---- A document

class CMibMaskSecretsOStream::DocumentMask {
public:
    explicit DocumentMask(Output& out) : out_(&out) {}

    // A new document begins.
    void Reset() { *this = DocumentMask(*out_); }
    void Take(std::string_view bytes);
    // Bytes that stand between two pieces of the document, a chunk line, in their place.
    void Interpose(std::string_view bytes);
    // The document has ended: what waited goes out. Half a UTF-16 unit at the end has gone out
    // already where it shows, and is left out where it is hidden.
    void End() { ReleaseInterposed(); }

private:
    enum class Width : uint8_t { Undecided, Byte, LittleEndian, BigEndian };
    // Whether the first byte of a character has gone out already.
    enum class FirstByte : bool { Waiting, Out };

    static Width WidthOf(char first, char second);
    void TakeFirstBytes(char c);
    void TakeHalf(char c);
    void Show(Unit unit, std::string_view bytes, FirstByte first);
    void PutAscii(std::string_view text);
    void ReleaseInterposed();

    Output* out_;
    Width width_ = Width::Undecided;
    Tokens tokens_;
    // The document's first byte while its width is undecided; then the first byte of a UTF-16
    // unit whose second has not come.
    char first_ = 0;
    bool haveFirst_ = false;
    FirstByte firstOut_ = FirstByte::Waiting;
    // What came between the two bytes of a unit whose second byte decides whether it shows.
    std::array<char, kInterposedLimit> interposed_{};
    size_t interposedLength_ = 0;
    bool interposing_ = false;
};

CMibMaskSecretsOStream::DocumentMask::Width CMibMaskSecretsOStream::DocumentMask::WidthOf(
    char first, char second) {
    const std::array<uint8_t, 2> bytes = {Byte(first), Byte(second)};
    if (bytes == kBigEndianMark) return Width::BigEndian;
    if (bytes == kLittleEndianMark) return Width::LittleEndian;
    // The first character is ASCII: '<', or a blank before it.
    if (bytes[0] != 0 && bytes[1] == 0) return Width::LittleEndian;
    if (bytes[0] == 0 && bytes[1] != 0) return Width::BigEndian;
    return Width::Byte;
}

void CMibMaskSecretsOStream::DocumentMask::Take(std::string_view bytes) {
    for (const char& c : bytes) {
        switch (width_) {
            case Width::Undecided: TakeFirstBytes(c); break;
            case Width::Byte: Show(Byte(c), {&c, 1}, FirstByte::Waiting); break;
            case Width::LittleEndian:
            case Width::BigEndian: TakeHalf(c); break;
        }
    }
}

void CMibMaskSecretsOStream::DocumentMask::TakeFirstBytes(char c) {
    if (!haveFirst_) {
        // A document starts with text, which shows whatever it is.
        first_ = c;
        haveFirst_ = true;
        out_->Put(c);
        return;
    }
    width_ = WidthOf(first_, c);
    if (width_ == Width::Byte) {
        haveFirst_ = false;
        Show(Byte(first_), {&first_, 1}, FirstByte::Out);
        Show(Byte(c), {&c, 1}, FirstByte::Waiting);
        return;
    }
    firstOut_ = FirstByte::Out;
    TakeHalf(c);
}

void CMibMaskSecretsOStream::DocumentMask::TakeHalf(char c) {
    if (!haveFirst_) {
        first_ = c;
        haveFirst_ = true;
        const Tokens::Fate fate = tokens_.NextFate();
        firstOut_ = fate == Tokens::Fate::Shown ? FirstByte::Out : FirstByte::Waiting;
        if (firstOut_ == FirstByte::Out) out_->Put(c);
        interposing_ = fate == Tokens::Fate::ByValue;
        return;
    }
    haveFirst_ = false;
    const Unit high = width_ == Width::BigEndian ? Byte(first_) : Byte(c);
    const Unit low = width_ == Width::BigEndian ? Byte(c) : Byte(first_);
    const std::array<char, 2> bytes = {first_, c};
    Show(high << kBitsPerByte | low, {bytes.data(), bytes.size()}, firstOut_);
}

void CMibMaskSecretsOStream::DocumentMask::Show(Unit unit, std::string_view bytes,
                                                FirstByte first) {
    const Tokens::Shown shown = tokens_.Take(unit);
    if (shown.released) PutAscii(tokens_.Released());
    if (shown.unit && first == FirstByte::Waiting) out_->Put(bytes.front());
    ReleaseInterposed();
    if (shown.unit) out_->Put(bytes.substr(1));
    if (shown.mask) PutAscii(kMask);
}

void CMibMaskSecretsOStream::DocumentMask::Interpose(std::string_view bytes) {
    if (interposing_ && bytes.size() <= interposed_.size() - interposedLength_) {
        std::ranges::copy(bytes, interposed_.begin() + static_cast<ptrdiff_t>(interposedLength_));
        interposedLength_ += bytes.size();
        return;
    }
    // Too long to wait for: the unit that it cuts will follow it.
    ReleaseInterposed();
    out_->Put(bytes);
}

void CMibMaskSecretsOStream::DocumentMask::ReleaseInterposed() {
    if (!interposing_) return;
    interposing_ = false;
    out_->Put({interposed_.data(), interposedLength_});
    interposedLength_ = 0;
}

void CMibMaskSecretsOStream::DocumentMask::PutAscii(std::string_view text) {
    for (const char c : text) {
        if (width_ == Width::BigEndian) out_->Put('\0');
        out_->Put(c);
        if (width_ == Width::LittleEndian) out_->Put('\0');
    }
}

// ---- HTTP messages

class CMibMaskSecretsOStream::Messages {
public:
    explicit Messages(DocumentMask& document) : document_(&document) {}

    void Take(std::string_view bytes);

private:
    enum class Part : uint8_t {
        StartLine,
        HeaderLine,
        // Also the line end after a chunk's data.
        ChunkSize,
        Trailer,
        Body,
        ChunkData,
        BodyToEnd,
    };

    void TakeLine(std::string_view& bytes);
    void EndLine();
    void ReadStartLine(std::string_view line);
    void ReadHeaderLine(std::string_view line, bool cut);
    void EndHead();
    // What follows the head: StartLine for no body.
    Part BodyAfterHead() const;
    void ReadChunkSize(std::string_view line, bool cut);
    void BeginBody(Part part, uint64_t length);
    void EndMessage();

    DocumentMask* document_;
    Part part_ = Part::StartLine;
    // What is still to come of the body or of the chunk.
    uint64_t left_ = 0;
    // The line being read, as far as it is kept.
    std::array<char, kKeptLine> line_{};
    size_t lineLength_ = 0;
    bool lineCut_ = false;
    // What the head says of its body.
    bool response_ = false;
    int32_t status_ = kNoStatus;
    bool transferCoded_ = false;
    bool chunked_ = false;
    std::optional<uint64_t> length_;
    bool lengthUnreadable_ = false;
};

void CMibMaskSecretsOStream::Messages::Take(std::string_view bytes) {
    while (!bytes.empty()) {
        switch (part_) {
            case Part::Body:
            case Part::ChunkData: {
                const auto count = static_cast<size_t>(std::min<uint64_t>(left_, bytes.size()));
                document_->Take(bytes.substr(0, count));
                bytes.remove_prefix(count);
                left_ -= count;
                if (left_ != 0) break;
                if (part_ == Part::Body) {
                    EndMessage();
                } else {
                    part_ = Part::ChunkSize;
                }
                break;
            }
            case Part::BodyToEnd: document_->Take(bytes); return;
            case Part::StartLine: {
                // A head starts with a method or "HTTP/", after empty lines; anything else is an
                // answer without a head, all body.
                const char c = bytes.front();
                const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                if (lineLength_ == 0 && !lineCut_ && !letter && c != '\r' && c != '\n') {
                    BeginBody(Part::BodyToEnd, 0);
                    break;
                }
                TakeLine(bytes);
                break;
            }
            case Part::HeaderLine:
            case Part::ChunkSize:
            case Part::Trailer: TakeLine(bytes); break;
        }
    }
}

void CMibMaskSecretsOStream::Messages::TakeLine(std::string_view& bytes) {
    const size_t lineFeed = bytes.find('\n');
    const size_t count = lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
    document_->Interpose(bytes.substr(0, count));

    const std::string_view text =
        bytes.substr(0, lineFeed == std::string_view::npos ? count : lineFeed);
    const size_t kept = std::min(text.size(), line_.size() - lineLength_);
    std::ranges::copy(text.substr(0, kept), line_.begin() + static_cast<ptrdiff_t>(lineLength_));
    lineLength_ += kept;
    if (kept < text.size()) lineCut_ = true;

    bytes.remove_prefix(count);
    if (lineFeed != std::string_view::npos) EndLine();
}

void CMibMaskSecretsOStream::Messages::EndLine() {
    std::string_view line(line_.data(), lineLength_);
    const bool cut = lineCut_;
    if (!cut && line.ends_with('\r')) line.remove_suffix(1);
    const bool empty = line.empty() && !cut;
    lineLength_ = 0;
    lineCut_ = false;

    switch (part_) {
        case Part::StartLine:
            if (empty) return;
            ReadStartLine(line);
            part_ = Part::HeaderLine;
            return;
        case Part::HeaderLine:
            if (empty) {
                EndHead();
            } else {
                ReadHeaderLine(line, cut);
            }
            return;
        case Part::ChunkSize:
            if (!empty) ReadChunkSize(line, cut);
            return;
        case Part::Trailer:
            if (empty) EndMessage();
            return;
        case Part::Body:
        case Part::ChunkData:
        case Part::BodyToEnd: return;
    }
}

void CMibMaskSecretsOStream::Messages::ReadStartLine(std::string_view line) {
    response_ = line.size() >= kHttpVersionPrefix.size() &&
                EqualsNoCase(line.substr(0, kHttpVersionPrefix.size()), kHttpVersionPrefix);
    status_ = kNoStatus;
    transferCoded_ = false;
    chunked_ = false;
    length_.reset();
    lengthUnreadable_ = false;
    if (!response_) return;

    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    const std::string_view code = TrimBlanks(line.substr(blank));
    size_t digits = 0;
    const std::optional<uint64_t> status = LeadingNumber(code, kDecimal, digits);
    if (status && digits == kStatusDigits) status_ = static_cast<int32_t>(*status);
}

void CMibMaskSecretsOStream::Messages::ReadHeaderLine(std::string_view line, bool cut) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = TrimBlanks(line.substr(0, colon));
    const std::string_view value = TrimBlanks(line.substr(colon + 1));

    if (EqualsNoCase(name, kContentLength)) {
        size_t digits = 0;
        const std::optional<uint64_t> length = LeadingNumber(value, kDecimal, digits);
        // A length that cannot be read, or two that differ: the body runs to the end.
        if (cut || !length || digits == 0 || digits != value.size() ||
            (length_ && *length_ != *length)) {
            lengthUnreadable_ = true;
        } else {
            length_ = length;
        }
    } else if (EqualsNoCase(name, kTransferEncoding)) {
        // Only a last coding of "chunked" frames the body in chunks.
        transferCoded_ = true;
        const size_t comma = value.rfind(',');
        const std::string_view last =
            TrimBlanks(comma == std::string_view::npos ? value : value.substr(comma + 1));
        chunked_ = !cut && EqualsNoCase(last, kChunked);
    }
}

void CMibMaskSecretsOStream::Messages::EndHead() {
    const Part body = BodyAfterHead();
    if (body == Part::StartLine) {
        EndMessage();
    } else {
        BeginBody(body, body == Part::Body ? *length_ : 0);
    }
}

CMibMaskSecretsOStream::Messages::Part CMibMaskSecretsOStream::Messages::BodyAfterHead() const {
    const bool noBody = response_ && ((status_ >= kFirstInformational && status_ < kFirstSuccess) ||
                                      status_ == kNoContent || status_ == kNotModified);
    if (noBody) return Part::StartLine;
    if (chunked_) return Part::ChunkSize;
    if (transferCoded_ || lengthUnreadable_) return Part::BodyToEnd;
    if (length_) return *length_ == 0 ? Part::StartLine : Part::Body;
    // Without a length an answer runs to the end of the connection, and a request has no body.
    return response_ ? Part::BodyToEnd : Part::StartLine;
}

void CMibMaskSecretsOStream::Messages::ReadChunkSize(std::string_view line, bool cut) {
    size_t digits = 0;
    const std::optional<uint64_t> size = LeadingNumber(line, kHexadecimal, digits);
    const bool whole =
        digits < line.size() ? line[digits] == ';' || IsBlank(Byte(line[digits])) : !cut;
    if (!size || digits == 0 || !whole) {
        // Not a chunk line: the rest of the connection is taken for the document.
        part_ = Part::BodyToEnd;
        return;
    }
    if (*size == 0) {
        document_->End();
        part_ = Part::Trailer;
        return;
    }
    part_ = Part::ChunkData;
    left_ = *size;
}

void CMibMaskSecretsOStream::Messages::BeginBody(Part part, uint64_t length) {
    document_->Reset();
    part_ = part;
    left_ = length;
}

void CMibMaskSecretsOStream::Messages::EndMessage() {
    document_->End();
    part_ = Part::StartLine;
}

// ---- The filter

CMibMaskSecretsOStream::CMibMaskSecretsOStream(EInetOStream* inner, Content content)
    : EInetFilterOStream(inner),
      output_(std::make_unique<Output>(inner)),
      document_(std::make_unique<DocumentMask>(*output_)),
      messages_(content == Content::HttpMessages ? std::make_unique<Messages>(*document_)
                                                 : nullptr) {}

CMibMaskSecretsOStream::~CMibMaskSecretsOStream() = default;

bool CMibMaskSecretsOStream::WriteRaw(const void* data, uint32_t size) {
    const std::string_view bytes(static_cast<const char*>(data), size);
    if (messages_) {
        messages_->Take(bytes);
    } else {
        document_->Take(bytes);
    }
    return output_->Flush();
}

void CMibMaskSecretsOStream::Close() {
    document_->End();
    const bool written = output_->Flush();
    EInetFilterOStream::Close();
    if (!written) throw EInetException(Message::InetWriteFailed);
}
