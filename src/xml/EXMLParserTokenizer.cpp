// The parser's lowest layer: cutting the decoded look-ahead into tokens. Each byte is looked at
// once: a token cut by the end of the look-ahead keeps what it has and resumes where it stopped.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "xml/EXMLParser.h"
#include "xml/EXMLParsingException.h"

namespace {

using namespace std::string_view_literals;
using Kind = EXMLParserToken::Kind;

constexpr uint32_t kByteValues = 256;
using DelimiterSet = std::array<bool, kByteValues>;

constexpr DelimiterSet MakeSet(std::string_view members) {
    DelimiterSet set{};
    for (const char c : members) set[static_cast<unsigned char>(c)] = true;
    return set;
}

constexpr DelimiterSet kContentDelimiters = MakeSet(EXMLParserToken::kContentDelimiters);
constexpr DelimiterSet kTagDelimiters = MakeSet(EXMLParserToken::kTagDelimiters);
constexpr DelimiterSet kSpaces = MakeSet(EXMLParserToken::kSpaces);
constexpr DelimiterSet kAngles = MakeSet("<>"sv);

constexpr std::string_view kCommentOpen = EXMLParserToken::kCommentOpen;
constexpr std::string_view kCommentClose = EXMLParserToken::kCommentClose;
constexpr std::string_view kCDataOpen = EXMLParserToken::kCDataOpen;
constexpr std::string_view kCDataClose = EXMLParserToken::kCDataClose;
constexpr std::string_view kInstructionClose = EXMLParserToken::kInstructionClose;
// A declaration's '>' signs are counted from its third character.
constexpr uint32_t kDeclarationBody = 2;
// A name's place in the cache depends on its length and on its first and last four bytes, which
// overlap in a short name; a name of fewer bytes is read whole.
constexpr size_t kNameEndBytes = sizeof(uint32_t);
constexpr size_t kNameHashFactor = 31;
// Spreads the bits of a hash over its high bits, which give the place.
constexpr uint64_t kNameHashMix = 0x9E3779B97F4A7C15;

size_t Byte(char c) {
    return static_cast<unsigned char>(c);
}

bool IsIn(const DelimiterSet& set, char c) {
    return set[static_cast<unsigned char>(c)];
}

// Every byte above CR is no line end, which one comparison tells.
bool IsLineEnd(char c) {
    return Byte(c) <= '\r' && (c == '\n' || c == '\r');
}

// The bytes of the look-ahead that are not taken yet.
std::string_view Untaken(const EInetIStream& in) {
    return {in.lookAhead.c_str() + in.readOffset, in.UntakenCount()};
}

// The place of a name among `places`, a power of two.
size_t NamePlace(std::string_view name, size_t places) {
    uint64_t hash = name.size();
    if (name.size() < kNameEndBytes) {
        for (const char c : name) hash = hash * kNameHashFactor + Byte(c);
    } else {
        uint32_t head = 0;
        uint32_t tail = 0;
        std::memcpy(&head, name.data(), sizeof(head));
        std::memcpy(&tail, name.data() + name.size() - sizeof(tail), sizeof(tail));
        hash = hash * kNameHashFactor + (uint64_t{head} << 32 | tail);
    }
    return static_cast<size_t>((hash * kNameHashMix) >> (64 - std::bit_width(places - 1)));
}

// The index of the first byte of `text` at or after `from` that is in `set`, or its length.
size_t FindIn(const DelimiterSet& set, std::string_view text, size_t from) {
    const auto found = std::find_if(text.begin() + static_cast<ptrdiff_t>(from), text.end(),
                                    [&](char c) { return IsIn(set, c); });
    return static_cast<size_t>(found - text.begin());
}

// The delimiters' texts, which are never released: the tokens of their kinds share them.
constinit Chaine::StaticText<2> tagOpenText = Chaine::MakeStaticText("<");
constinit Chaine::StaticText<3> endTagOpenText = Chaine::MakeStaticText("</");
constinit Chaine::StaticText<2> tagCloseText = Chaine::MakeStaticText(">");
constinit Chaine::StaticText<3> emptyTagCloseText = Chaine::MakeStaticText("/>");
constinit Chaine::StaticText<2> equalsText = Chaine::MakeStaticText("=");
// By kind; the first places are not delimiters.
constinit const std::array<Chaine, Kind::kEquals + 1> kDelimiterTexts = {
    Chaine(),
    Chaine(),
    Chaine(tagOpenText),
    Chaine(endTagOpenText),
    Chaine(tagCloseText),
    Chaine(emptyTagCloseText),
    Chaine(equalsText),
};

}  // namespace

bool EXMLParser::Tokenize(TokenMode mode, bool endOfInput, SpaceMode space) {
    switch (partial_) {
        case Partial::Word: return ContinueWord(partialMode_, endOfInput, space, 0);
        case Partial::Quoted: return ContinueQuoted(endOfInput);
        case Partial::Terminated: return ContinueTerminated(endOfInput, 0);
        case Partial::Balanced: return ContinueBalanced(endOfInput, 0);
        case Partial::None: break;
    }
    if (in_->UntakenCount() == 0) return false;
    // Most tokens follow the one before with no white space between.
    if (space == SpaceMode::Default && IsIn(kSpaces, in_->UntakenAt(0)) && !SkipSpaces()) {
        return false;
    }

    tokenStart_ = in_->position;
    const char c = in_->UntakenAt(0);
    const bool inTag = mode == TokenMode::Tag;
    switch (c) {
        case ' ':
        case '\t':
        case '\r':
        case '\n':
            // Only white space that is kept gets here; it runs to the next delimiter of content.
            BeginToken(Kind::kText, Partial::Word);
            partialMode_ = TokenMode::Content;
            return ContinueWord(TokenMode::Content, endOfInput, space, 1);
        case '"':
        case '\'':
            if (inTag) {
                quote_ = c;
                BeginToken(Kind::kText, Partial::Quoted);
                return ContinueQuoted(endOfInput);
            }
            break;
        case '/':
            if (!inTag) break;
            if (in_->UntakenCount() < 2) {
                if (endOfInput) Fail(Message::XmlTruncatedTag, in_->position);
                return false;
            }
            if (in_->UntakenAt(1) != '>') Fail(Message::XmlForbiddenCharacter, in_->position);
            MakeDelimiter(Kind::kEmptyTagClose, 2);
            return true;
        case '<': return OpenMarkup(endOfInput);
        case '=':
            if (!inTag) break;
            MakeDelimiter(Kind::kEquals, 1);
            return true;
        case '>':
            if (!inTag) break;
            MakeDelimiter(Kind::kTagClose, 1);
            return true;
        default: break;
    }
    // Text. A delimiter that stands first is part of it.
    BeginToken(Kind::kText, Partial::Word);
    partialMode_ = mode;
    return ContinueWord(mode, endOfInput, space, IsIn(kTagDelimiters, c) ? 1 : 0);
}

bool EXMLParser::SkipSpaces() {
    const std::string_view untaken = Untaken(*in_);
    const auto first = std::ranges::find_if(untaken, [](char c) { return !IsIn(kSpaces, c); });
    const auto count = static_cast<uint32_t>(first - untaken.begin());
    if (count != 0) {
        Advance(count);
        spaceSeen_ = true;
    }
    return first != untaken.end();
}

void EXMLParser::BeginToken(EXMLParserToken::Kind kind, Partial partial) {
    partialKind_ = kind;
    partial_ = partial;
    keptCarriageReturn_ = false;
    partialLiteral_ = false;
    kept_.clear();
}

bool EXMLParser::ContinueWord(TokenMode mode, bool endOfInput, SpaceMode space, uint32_t from) {
    const std::string_view untaken = Untaken(*in_);
    const DelimiterSet& set = mode == TokenMode::Tag ? kTagDelimiters : kContentDelimiters;
    const size_t end = FindIn(set, untaken, std::min<size_t>(from, untaken.size()));
    if (end < untaken.size() || endOfInput) {
        MakeToken(partialKind_, static_cast<uint32_t>(end), space);
        return true;
    }
    Keep(static_cast<uint32_t>(end), space);
    return false;
}

bool EXMLParser::ContinueQuoted(bool endOfInput) {
    const std::string_view untaken = Untaken(*in_);
    // The opening quote is the first byte of the token.
    const size_t from = kept_.empty() ? 1 : 0;
    const size_t close = from <= untaken.size() ? untaken.find(quote_, from) : untaken.npos;
    if (close != std::string_view::npos) {
        MakeToken(Kind::kText, static_cast<uint32_t>(close + 1), SpaceMode::Default);
        return true;
    }
    if (endOfInput) Fail(Message::XmlUnterminatedLiteral, in_->position);
    Keep(static_cast<uint32_t>(untaken.size()), SpaceMode::Default);
    return false;
}

bool EXMLParser::ContinueTerminated(bool endOfInput, uint32_t from) {
    const std::string_view untaken = Untaken(*in_);
    const std::string_view terminator(terminator_);
    const size_t at = untaken.find(terminator, from);
    if (at != std::string_view::npos) {
        if (partialLiteral_) {
            MakeToken(Kind::kText, static_cast<uint32_t>(at), SpaceMode::Preserve);
            Advance(static_cast<uint32_t>(terminator.size()));
        } else {
            MakeToken(partialKind_, static_cast<uint32_t>(at + terminator.size()),
                      SpaceMode::Preserve);
        }
        return true;
    }
    if (endOfInput) Fail(Message::XmlUnterminatedComment, in_->position);
    // The last bytes may be the start of the terminator; they are searched again with what
    // follows, and never those of the opening.
    const size_t overlap = terminator.size() - 1;
    const size_t keep =
        std::max<size_t>(from, untaken.size() > overlap ? untaken.size() - overlap : 0);
    Keep(static_cast<uint32_t>(std::min(keep, untaken.size())), SpaceMode::Preserve);
    return false;
}

bool EXMLParser::ContinueBalanced(bool endOfInput, uint32_t from) {
    const std::string_view untaken = Untaken(*in_);
    for (size_t at = FindIn(kAngles, untaken, from); at < untaken.size();
         at = FindIn(kAngles, untaken, at + 1)) {
        if (untaken[at] == '<') {
            ++depth_;
        } else if (--depth_ == 0) {
            MakeToken(partialKind_, static_cast<uint32_t>(at + 1), SpaceMode::Preserve);
            return true;
        }
    }
    if (endOfInput) Fail(Message::XmlUnterminatedComment, in_->position);
    Keep(static_cast<uint32_t>(untaken.size()), SpaceMode::Preserve);
    return false;
}

bool EXMLParser::OpenMarkup(bool endOfInput) {
    const std::string_view untaken = Untaken(*in_);
    if (untaken.size() < 2) {
        if (!endOfInput) return false;
        MakeDelimiter(Kind::kStartTagOpen, 1);
        return true;
    }
    switch (untaken[1]) {
        case '/': MakeDelimiter(Kind::kEndTagOpen, 2); return true;
        case '?':
            BeginToken(Kind::kConstruct, Partial::Terminated);
            terminator_ = kInstructionClose.data();
            return ContinueTerminated(endOfInput, 2);
        case '!': break;
        default: MakeDelimiter(Kind::kStartTagOpen, 1); return true;
    }
    if (untaken.starts_with(kCommentOpen)) {
        BeginToken(Kind::kConstruct, Partial::Terminated);
        terminator_ = kCommentClose.data();
        return ContinueTerminated(endOfInput, static_cast<uint32_t>(kCommentOpen.size()));
    }
    if (untaken.starts_with(kCDataOpen)) {
        // The content alone is the token, as text.
        Advance(static_cast<uint32_t>(kCDataOpen.size()));
        BeginToken(Kind::kText, Partial::Terminated);
        partialLiteral_ = true;
        terminator_ = kCDataClose.data();
        return ContinueTerminated(endOfInput, 0);
    }
    // Too short yet to tell a comment or a CDATA section from a declaration.
    if (!endOfInput && (kCommentOpen.starts_with(untaken) || kCDataOpen.starts_with(untaken))) {
        return false;
    }
    BeginToken(Kind::kConstruct, Partial::Balanced);
    depth_ = 1;
    return ContinueBalanced(endOfInput, kDeclarationBody);
}

void EXMLParser::Keep(uint32_t count, SpaceMode space) {
    const std::string_view piece = Untaken(*in_).substr(0, count);
    if (partial_ != Partial::Quoted || space == SpaceMode::Preserve) {
        kept_.append(piece);
    } else {
        // Each CR LF, lone CR and lone LF of a quoted string becomes one blank, also when the
        // look-ahead cut it.
        for (const char c : piece) {
            if (c == '\n' && keptCarriageReturn_) {
                keptCarriageReturn_ = false;
                continue;
            }
            keptCarriageReturn_ = c == '\r';
            kept_.push_back(c == '\r' || c == '\n' ? ' ' : c);
        }
    }
    Advance(count);
}

void EXMLParser::MakeToken(EXMLParserToken::Kind kind, uint32_t length, SpaceMode space) {
    const std::string_view piece = Untaken(*in_).substr(0, length);
    const bool normalise =
        partial_ == Partial::Quoted && space == SpaceMode::Default &&
        std::ranges::any_of(piece, [](char c) { return c == '\r' || c == '\n'; });
    if (kept_.empty() && !normalise) {
        token_.text = SharedText(piece);
        // A word taken whole ends before the first delimiter after its first byte, and line ends
        // are delimiters.
        if (partial_ == Partial::Word && (piece.empty() || !IsLineEnd(piece.front()))) {
            AdvanceOnLine(length);
        } else {
            Advance(length);
        }
    } else {
        Keep(length, space);
        token_.text = Chaine(std::string_view(kept_));
        kept_.clear();
    }
    EndToken(kind);
}

void EXMLParser::MakeDelimiter(EXMLParserToken::Kind kind, uint32_t length) {
    // The kind of a delimiter tells its bytes, which lie on one line.
    token_.text = kDelimiterTexts[kind];
    AdvanceOnLine(length);
    EndToken(kind);
}

void EXMLParser::EndToken(EXMLParserToken::Kind kind) {
    token_.kind = kind;
    token_.position = tokenStart_;
    token_.literal = partialLiteral_;
    token_.spaceBefore = spaceSeen_;
    // White space on both sides of a comment still separates the words around it.
    if (kind != Kind::kConstruct) spaceSeen_ = false;
    partial_ = Partial::None;
}

Chaine EXMLParser::SharedText(std::string_view piece) {
    if (piece.empty()) return Chaine();
    if (partial_ != Partial::Word || partialMode_ != TokenMode::Tag) {
        // Once nobody holds the last such text any more, its buffer serves again.
        return spareText_.Assign(piece);
    }
    // A name takes the place of the one that hashed alike: the few names of a document settle in
    // their own places.
    static_assert(std::has_single_bit(kSharedNames));
    Chaine& cached = names_[NamePlace(piece, kSharedNames)];
    if (cached.View() != piece) cached = Chaine(piece);
    return cached;
}

void EXMLParser::Advance(uint32_t count) {
    const std::string_view taken = Untaken(*in_).substr(0, count);
    in_->readOffset += count;
    // Columns count from the last line end, CR as well as LF; lines count LFs.
    size_t lineStart = taken.size();
    while (lineStart > 0 && !IsLineEnd(taken[lineStart - 1])) --lineStart;
    if (lineStart == 0) {
        in_->position.column += static_cast<uint32_t>(taken.size());
        return;
    }
    in_->position.line +=
        static_cast<uint32_t>(std::ranges::count(taken.substr(0, lineStart), '\n'));
    in_->position.column = static_cast<uint32_t>(taken.size() - lineStart);
}

void EXMLParser::AdvanceOnLine(uint32_t count) {
    in_->readOffset += count;
    in_->position.column += count;
}
