/*
 * Turns the tokens of a document into events in layers: TakeToken supplies tokens, TakeEvent
 * groups them into tags and text runs held in data_, and TakeNode keeps the stack of open elements
 * and gives start, text and end events. NextEvent then asks the registered filters, and Next and
 * ParseNext add the pre-filter and the dispatch. Reading runs one token ahead: the readers of tags
 * and text finish with the following token already in token_. The reading entry points run through
 * Guarded, so a failure in one layer ends them all.
 */
#include "xml/EXMLParser.h"

#include <algorithm>
#include <utility>

#include "xml/EXMLParserFilter.h"
#include "xml/EXMLParsingException.h"
#include "xml/XMLEntities.h"

namespace {

using Kind = EXMLParserToken::Kind;

// How long a token may wait for the rest of its bytes before the look-ahead is refilled anyway.
constexpr uint32_t kDataWaitSeconds = 10;

constexpr std::string_view kSpaceAttribute = "xml:space";
constexpr std::string_view kSpaceDefault = "default";
constexpr std::string_view kSpacePreserve = "preserve";

// The rest of an element that ReadNode delivers over several calls.
enum PendingEvent : uint32_t { kNothingPending = 0, kTextPending = 1, kEndPending = 2 };

// Neither kind can become an event, so TakeEvent has to read a token first.
bool IsEndOrNothing(const EXMLParserToken& token) {
    return token.kind == Kind::kNone || token.kind == Kind::kEndOfInput;
}

}  // namespace

EXMLParser::EXMLParser(EInetIStream* in, uint32_t charset)
    : in_(std::make_unique<EXMLDecodeFIStream>(in, CharsetOf(charset))) {
    // The entry for the document itself, whose mode top-level elements inherit.
    PushSpaceMode(SpaceMode::Default);
}

EXMLParser::~EXMLParser() = default;

template <class Step>
auto EXMLParser::Guarded(Step step) -> decltype(step()) {
    // Entry points nest, as ParseNext does over NextEvent, and each level stores the same
    // exception. What a filter or an OnEvent or OnFilterFired override throws inside the step is
    // kept as well, and ends the parsing.
    if (failure_) std::rethrow_exception(failure_);
    try {
        return step();
    } catch (...) {
        // Whatever was half read cannot be resumed.
        failure_ = std::current_exception();
        throw;
    }
}

bool EXMLParser::AddFilter(EXMLParserFilter* filter) {
    if (std::ranges::find(filters_, filter) != filters_.end()) return false;
    filters_.push_back(filter);
    return true;
}

bool EXMLParser::RemoveFilter(EXMLParserFilter* filter) {
    std::erase(fired_, filter);
    return std::erase(filters_, filter) != 0;
}

void EXMLParser::ParseAll() {
    while (ParseNext() != nullptr) {
    }
}

EXMLParserFilter* EXMLParser::ParseNext() {
    return Guarded([&]() -> EXMLParserFilter* {
        while (fired_.empty()) {
            const ElementEvent event = NextEvent();
            if (event == kEndOfDocument || !preFilter_ || preFilter_->Accept(event, stack_)) {
                Dispatch(event);
            }
            // A filter may fire on the end of the document itself, so null is returned only when
            // none is waiting.
            if (event == kEndOfDocument && fired_.empty()) return nullptr;
        }
        EXMLParserFilter* const filter = fired_.front();
        // Taken off before the hook runs, so an override that removes filters or pulls the next
        // one finds the queue already settled.
        fired_.erase(fired_.begin());
        OnFilterFired(filter);
        return filter;
    });
}

// Filters that fire during this call stay queued in fired_ for ParseNext.
EXMLParser::ElementEvent EXMLParser::Next() {
    return Guarded([&] {
        for (;;) {
            const ElementEvent event = NextEvent();
            if (event == kEndOfDocument || !preFilter_ || preFilter_->Accept(event, stack_)) {
                Dispatch(event);
                return event;
            }
        }
    });
}

EXMLParser::ElementEvent EXMLParser::NextEvent() {
    return Guarded([&] {
        const ElementEvent event = TakeNode();
        for (EXMLParserFilter* filter : filters_) {
            // Accept comes before the search, so a filter that is already waiting still sees the
            // event and keeps its own state in step. It must not add or remove filters, because
            // this loop is walking filters_.
            if (filter->Accept(event, stack_) &&
                std::ranges::find(fired_, filter) == fired_.end()) {
                fired_.push_back(filter);
            }
        }
        return event;
    });
}

EXMLParser::ElementEvent EXMLParser::ReadNode() {
    return Guarded([&] { return TakeNode(); });
}

EXMLParser::ElementEvent EXMLParser::TakeNode() {
    // An element whose end was reported stays on the stack during that event, so that filters and
    // OnEvent can still read its attributes and text.
    if (popPending_) {
        if (dataOnStack_) {
            data_ = std::move(stack_.GetLast());
            dataOnStack_ = false;
        }
        stack_.Remove(stack_.Count() - 1);
        popPending_ = false;
    }
    // The lambda finishes before the assignment, so inside it lastEvent_ is still the event of the
    // previous call. An element a holding x, an empty b and then y gives: start a, text, start b,
    // end b, start of an unnamed element, text, its end, end a.
    lastEvent_ = [&] {
        switch (pendingEvent_) {
            case kTextPending: pendingEvent_ = kEndPending; return kText;
            case kEndPending:
                pendingEvent_ = kNothingPending;
                popPending_ = true;
                return kEndOfElement;
            default: break;
        }
        switch (TakeEvent()) {
            case kEndOfInput:
                if (!stack_.IsEmpty()) {
                    Fail(Message::XmlUnexpectedEndOpenElements, token_.position);
                }
                return kEndOfDocument;
            case kStartTag: PushData(); return kStartOfElement;
            case kEmptyElementTag:
                PushData();
                pendingEvent_ = kEndPending;
                return kStartOfElement;
            case kEndTag:
                // Only the innermost element may close: with b open inside a, an end tag for a
                // fails here.
                if (stack_.IsEmpty() || stack_.GetLast().GetName() != data_.GetName()) {
                    Fail(Message::XmlEndTagMismatch, data_.GetPosition());
                }
                // data_ holds just the end tag's name and position; this turns GetData to the
                // element on the stack, which has the attributes and text too.
                dataOnStack_ = true;
                popPending_ = true;
                return kEndOfElement;
            case kTextRun: break;
        }
        if (lastEvent_ == kEndOfElement) {
            // Text after a child, or after the last element, is an unnamed element.
            PushData();
            pendingEvent_ = kTextPending;
            return kStartOfElement;
        }
        // Text before the first element fails here, while text after a closed top-level element
        // has taken the branch above.
        if (stack_.IsEmpty()) Fail(Message::XmlUnexpectedData, data_.GetPosition());
        EXMLData::AssignValue(stack_.GetLast().GetValue(), data_.GetValue());
        return kText;
    }();
    return lastEvent_;
}

EXMLParser::TagEvent EXMLParser::ReadEvent() {
    return Guarded([&] { return TakeEvent(); });
}

EXMLParser::TagEvent EXMLParser::TakeEvent() {
    TakeDataFromStack();
    // Otherwise the previous call has left the token to start from in token_. Clearing data_ first
    // keeps the last tag from showing through GetData once the input is over.
    if (IsEndOrNothing(token_)) {
        data_.Reset(Chaine(), token_.position);
        NextToken(TokenMode::Content, GetSpaceMode());
        if (IsEndOrNothing(token_)) return kEndOfInput;
    }
    switch (token_.kind) {
        case Kind::kStartTagOpen: return ReadStartTag();
        case Kind::kEndTagOpen: return ReadEndTag();
        case Kind::kText: return ReadText();
        default: Fail(Message::XmlUnexpectedData, token_.position);
    }
}

EXMLParser::TagEvent EXMLParser::ReadStartTag() {
    if (NextToken(TokenMode::Tag, SpaceMode::Default).kind != Kind::kText) {
        Fail(Message::XmlBadTagName, token_.position);
    }
    Chaine name;
    TokenValue(name);
    data_.Reset(name, token_.position);
    // The element inherits its parent's mode, which an xml:space attribute then overwrites in
    // place.
    PushSpaceMode(GetSpaceMode());
    for (;;) {
        switch (NextToken(TokenMode::Tag, SpaceMode::Default).kind) {
            // The token after the tag is read in the mode of the content it belongs to: the new
            // element's after a start tag, but the parent's after an empty one, hence the pop
            // before the read in that case.
            case Kind::kTagClose: NextToken(TokenMode::Content, GetSpaceMode()); return kStartTag;
            case Kind::kEmptyTagClose:
                PopSpaceMode();
                NextToken(TokenMode::Content, GetSpaceMode());
                return kEmptyElementTag;
            case Kind::kText: break;
            default: Fail(Message::XmlBadTagDefinition, token_.position);
        }
        Chaine attribute;
        TokenValue(attribute);
        // An attribute needs a value: a bare name followed by the end of the tag fails here.
        if (NextToken(TokenMode::Tag, SpaceMode::Default).kind != Kind::kEquals) {
            Fail(Message::XmlBadAttributeSyntax, token_.position);
        }
        if (NextToken(TokenMode::Tag, SpaceMode::Default).kind != Kind::kText) {
            Fail(Message::XmlBadAttributeValue, token_.position);
        }
        Chaine value;
        TokenValue(value);
        if (attribute.View() == kSpaceAttribute) {
            if (value.View() != kSpaceDefault && value.View() != kSpacePreserve) {
                Fail(Message::XmlBadAttributeValue, token_.position);
            }
            spaceStack_.back() =
                value.View() == kSpacePreserve ? SpaceMode::Preserve : SpaceMode::Default;
        }
        EXMLParserData::TakeText(data_.GetAttribute(attribute), value);
    }
}

EXMLParser::TagEvent EXMLParser::ReadEndTag() {
    if (NextToken(TokenMode::Tag, SpaceMode::Default).kind != Kind::kText) {
        Fail(Message::XmlUnnamedEndTag, token_.position);
    }
    Chaine name;
    TokenValue(name);
    data_.Reset(name, token_.position);
    if (NextToken(TokenMode::Tag, SpaceMode::Default).kind != Kind::kTagClose) {
        Fail(Message::XmlBadEndTag, token_.position);
    }
    // Popped before the next token is read, because what follows belongs to the parent. Whether
    // the name closes the right element is for TakeNode to check.
    PopSpaceMode();
    NextToken(TokenMode::Content, GetSpaceMode());
    return kEndTag;
}

EXMLParser::TagEvent EXMLParser::ReadText() {
    const SpaceMode space = GetSpaceMode();
    // A text of one word shares the token's buffer; longer ones grow by doubling, so that a long
    // text costs its length once.
    Chaine word = TokenText();
    // NextToken skips constructs, so a comment in the middle of a text does not split the run.
    NextToken(TokenMode::Content, space);
    if (token_.kind == Kind::kText) {
        std::string text(word.View());
        while (token_.kind == Kind::kText) {
            // In the default mode one blank stands where the document had white space.
            if (token_.spaceBefore) text.push_back(' ');
            text.append(TokenText().View());
            NextToken(TokenMode::Content, space);
        }
        word = Chaine(std::string_view(text));
    }
    data_.Reset(Chaine(), token_.position, word);
    return kTextRun;
}

Chaine EXMLParser::TokenText() const {
    // Decoding works on one token at a time, after white space has been cut away, so a blank
    // written as a numeric reference survives in the default mode.
    if (token_.literal || token_.text.View().find('&') == std::string_view::npos) {
        return token_.text;
    }
    Chaine decoded = token_.text;
    DecodeXMLEntities(decoded);
    return decoded;
}

const EXMLParserToken& EXMLParser::ReadToken(TokenMode mode, SpaceMode space) {
    return Guarded([&]() -> const EXMLParserToken& { return TakeToken(mode, space); });
}

const EXMLParserToken& EXMLParser::TakeToken(TokenMode mode, SpaceMode space) {
    // A false result asks for more input. When Fill brings none, the loop tries once more with
    // endOfInput_ set, since a last word may end just where the document does; a second refusal
    // means the end, or an error if bytes are left over.
    while (!Tokenize(mode, endOfInput_, space)) {
        if (endOfInput_) {
            if (in_->UntakenCount() != 0) Fail(Message::XmlUnexpectedEnd, in_->position);
            token_.kind = Kind::kEndOfInput;
            token_.text.Clear();
            token_.position = in_->position;
            token_.spaceBefore = false;
            token_.literal = false;
            break;
        }
        in_->WaitForData(kDataWaitSeconds);
        if (!in_->Fill()) endOfInput_ = true;
    }
    const bool opensTag = token_.kind == Kind::kStartTagOpen || token_.kind == Kind::kEndTagOpen;
    const bool closesTag = token_.kind == Kind::kTagClose || token_.kind == Kind::kEmptyTagClose;
    // A tag may not open inside another tag, nor close in content.
    if (mode == TokenMode::Tag ? opensTag : closesTag) {
        Fail(Message::XmlTagsMismatch, in_->position);
    }
    return token_;
}

const EXMLParserToken& EXMLParser::NextToken(TokenMode mode, SpaceMode space) {
    do {
        TakeToken(mode, space);
    } while (token_.kind == Kind::kConstruct);
    return token_;
}

void EXMLParser::TokenValue(Chaine& out) const {
    // Only the kind of quote found at the front is stripped, so a double-quoted value keeps single
    // quotes within it. Stripping comes before decoding, so a quote written as an entity at the
    // end of a value is kept.
    std::string_view text = token_.text.View();
    if (text.starts_with('\'')) {
        while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
        while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
    } else {
        while (!text.empty() && text.front() == '"') text.remove_prefix(1);
        while (!text.empty() && text.back() == '"') text.remove_suffix(1);
    }
    // A name, or a word without quotes, shares the token's buffer.
    if (text.size() == token_.text.GetLength()) {
        out = token_.text;
    } else {
        out = Chaine(text);
    }
    if (text.find('&') != std::string_view::npos) DecodeXMLEntities(out);
}

const EXMLParserData& EXMLParser::Top() const {
    static const EXMLParserData kNoElement;
    return stack_.IsEmpty() ? kNoElement : stack_.GetLast();
}

void EXMLParser::Pop(EXMLParserData& out) {
    out = stack_.GetLast();
    // This must precede Remove: while dataOnStack_ is set, GetData reads the innermost element,
    // which would then be the parent.
    TakeDataFromStack();
    stack_.Remove(stack_.Count() - 1);
}

// data_ keeps its content, so GetData goes on describing the tag or text just read.
void EXMLParser::PushData() {
    // The copy is built in its place.
    const EXMLParserData* const source = &data_;
    stack_.InsertCopies(1, stack_.Count(), &source, 1);
}

void EXMLParser::TakeDataFromStack() {
    if (dataOnStack_) {
        // Copied, since after ReadEvent the element may remain on the stack; TakeNode can move it
        // because it removes the element next.
        data_ = stack_.GetLast();
        dataOnStack_ = false;
    }
}

// ReadEvent does not match end tags with start tags, so a surplus one may find the stack empty;
// GetSpaceMode then gives Default.
void EXMLParser::PopSpaceMode() {
    if (!spaceStack_.empty()) spaceStack_.pop_back();
}

void EXMLParser::Fail(Message id, const EInetStreamPosition& position) const {
    throw EXMLParsingException(id, position);
}

void EXMLParser::OnEvent(uint32_t /*event*/) {}

void EXMLParser::OnFilterFired(EXMLParserFilter* /*filter*/) {}
