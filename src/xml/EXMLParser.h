// The pull parser that reads every XML document of the system.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Corvane/containers/PTableau.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetIStream.h"
#include "xml/EXMLDecodeFIStream.h"
#include "xml/EXMLParserData.h"
#include "xml/EXMLParserToken.h"

class EXMLParserFilter;

// Reads one document from its first byte, decoded into Windows-1252, and turns it into element
// events on a stack of open elements. After each event every registered filter is asked whether
// it fires. Callers pull events (Next), pull fired filters (ParseNext), or run to the end
// (ParseAll) and react in OnEvent and OnFilterFired.
//
// The reading is lenient: unquoted attribute values and several top-level elements pass;
// comments, declarations and processing instructions are skipped; CDATA sections are text taken
// as it stands; the five predefined entities and numeric references are decoded. In the default
// space mode white space in text shrinks to one blank where it stood and vanishes at both ends;
// xml:space="preserve" keeps it exactly. The events do not depend on how the input is cut into
// reads; time is linear in the input and the call stack does not grow with the nesting.
//
// Failures: EXMLParsingException with its position, EInetException 28102, 28103 and 28127 for a
// document whose character set cannot be decided, and what the streams underneath raise. After
// a failure every later call raises the same failure again. One thread at a time.
class EXMLParser {
public:
    // Element events: what Next, NextEvent and ReadNode return and what filters test.
    enum ElementEvent : uint32_t {
        kEndOfDocument = 0,
        kStartOfElement = 1,
        kText = 2,
        kEndOfElement = 3,
    };
    // Tag events: what ReadEvent returns.
    enum TagEvent : uint32_t {
        kEndOfInput = 0,
        kStartTag = 1,
        kEndTag = 2,
        kEmptyElementTag = 3,
        kTextRun = 4,
    };
    // Inside a tag, '=' and '/' are delimiters too.
    enum class TokenMode : bool { Content, Tag };
    enum class SpaceMode : bool { Default, Preserve };

    using ElementStack = PTableau<EXMLParserData>;

    // Reads `in`, which stays the caller's, in the character set of code `charset`; 0
    // (Undecided) takes the stream's own character set, and else decides from a byte-order mark
    // or the XML declaration.
    EXMLParser(EInetIStream* in, uint32_t charset);
    EXMLParser(const EXMLParser&) = delete;
    EXMLParser& operator=(const EXMLParser&) = delete;
    // Deletes nothing of the caller's: neither the stream nor the filters.
    virtual ~EXMLParser();

    // Registers a filter, which must outlive the parser's use of it; false when it is there
    // already. Filters are asked in the order of registration.
    bool AddFilter(EXMLParserFilter* filter);
    // Unregisters a filter, which is then neither asked nor handed out, also when it has fired
    // and not come out yet; false when it was not registered.
    bool RemoveFilter(EXMLParserFilter* filter);
    // The filter that decides which events are dispatched to OnEvent; null lets every one
    // through. Registered filters still see every event.
    void SetPreFilter(EXMLParserFilter* filter) { preFilter_ = filter; }

    // Runs to the end of the document: every fired filter goes to OnFilterFired, every event
    // that the pre-filter lets through, and the end of the document, to OnEvent.
    void ParseAll();
    // The next filter that fired, after OnFilterFired of it; null at the end of the document,
    // and at every call after it. Filters that fire on one event come out in the order of
    // registration, one per call; a filter that fires again before it came out comes once.
    EXMLParserFilter* ParseNext();
    // The next event that the pre-filter lets through (the end of the document always),
    // already dispatched.
    ElementEvent Next();
    // The next event, after the registered filters were asked.
    ElementEvent NextEvent();
    // Calls OnEvent.
    void Dispatch(ElementEvent event) { OnEvent(event); }

    // The layers under NextEvent, for those who read at that depth: the next element event;
    // the next tag event; the current token after reading the next one.
    ElementEvent ReadNode();
    TagEvent ReadEvent();
    const EXMLParserToken& ReadToken(TokenMode mode, SpaceMode space);

    // The innermost open element, whose data describes the event during OnEvent; a shared
    // empty one when no element is open.
    const EXMLParserData& Top() const;
    // Removes the innermost open element into `out`; there must be one.
    void Pop(EXMLParserData& out);
    const ElementStack& GetStack() const { return stack_; }
    // What the last tag event read: the tag's name, attributes and position, or the text.
    const EXMLParserData& GetData() const { return dataOnStack_ ? stack_.GetLast() : data_; }
    // The current token: the first one not yet turned into an event.
    const EXMLParserToken& GetToken() const { return token_; }
    // The space mode of the innermost open element.
    SpaceMode GetSpaceMode() const {
        return spaceStack_.empty() ? SpaceMode::Default : spaceStack_.back();
    }

    // The token's text without its delimiting quotes, with its entities decoded.
    void TokenValue(Chaine& out) const;

protected:
    // Called for each dispatched event; the parser's state describes it. Does nothing here.
    virtual void OnEvent(uint32_t event);
    // Called for each filter that ParseNext hands out. Does nothing here.
    virtual void OnFilterFired(EXMLParserFilter* filter);

private:
    // A token cut by the end of the look-ahead: what has been taken of it and how its end is
    // found once more input arrives.
    enum class Partial : uint8_t {
        None,
        // Up to the next delimiter of the token's mode.
        Word,
        // Up to the closing quote, which belongs to the token.
        Quoted,
        // Up to a terminator ("-->", "]]>", "?>"), which belongs to the token.
        Terminated,
        // Until '>' balances '<'.
        Balanced,
    };

    // The places of names_: more than the names of any document that the system reads.
    static constexpr size_t kSharedNames = 256;

    // Cuts the next token from the look-ahead; false when more input is needed first. With
    // `endOfInput` the look-ahead holds the rest of the document.
    bool Tokenize(TokenMode mode, bool endOfInput, SpaceMode space);
    // Ends the token in progress, a text or a construct, with `length` more untaken bytes.
    void MakeToken(EXMLParserToken::Kind kind, uint32_t length, SpaceMode space);
    // Makes a delimiter token of the next `length` untaken bytes.
    void MakeDelimiter(EXMLParserToken::Kind kind, uint32_t length);
    // Gives the current token what a token of `kind` ending here has besides its text.
    void EndToken(EXMLParserToken::Kind kind);

    // The pieces of Tokenize.
    bool SkipSpaces();
    void BeginToken(EXMLParserToken::Kind kind, Partial partial);
    bool ContinueWord(TokenMode mode, bool endOfInput, SpaceMode space, uint32_t from);
    bool ContinueQuoted(bool endOfInput);
    bool ContinueTerminated(bool endOfInput, uint32_t from);
    bool ContinueBalanced(bool endOfInput, uint32_t from);
    bool OpenMarkup(bool endOfInput);
    // The text of a token other than a delimiter whose untaken bytes `piece` were never kept: one
    // buffer shared by every occurrence of a name, else a copy of spareText_ holding them.
    Chaine SharedText(std::string_view piece);
    // Keeps `count` untaken bytes of the token in progress and takes them from the stream.
    void Keep(uint32_t count, SpaceMode space);
    // Takes `count` untaken bytes from the stream, counting lines and columns.
    void Advance(uint32_t count);
    // The same for bytes that hold no line end.
    void AdvanceOnLine(uint32_t count);

    // ReadNode, ReadEvent and ReadToken without their guards, for the layers above them, which
    // have their own.
    ElementEvent TakeNode();
    TagEvent TakeEvent();
    const EXMLParserToken& TakeToken(TokenMode mode, SpaceMode space);
    // The next token that is not a construct.
    const EXMLParserToken& NextToken(TokenMode mode, SpaceMode space);
    TagEvent ReadStartTag();
    TagEvent ReadEndTag();
    TagEvent ReadText();
    // The current text token's text, its entities decoded unless it is literal.
    Chaine TokenText() const;
    // Opens an element holding a copy of data_.
    void PushData();
    // Gives data_ back its own copy of the last tag event's data.
    void TakeDataFromStack();
    void PushSpaceMode(SpaceMode space) { spaceStack_.push_back(space); }
    void PopSpaceMode();
    [[noreturn]] void Fail(Message id, const EInetStreamPosition& position) const;

    // Runs one entry point, which raises again the failure that ended an earlier one.
    template <class Step>
    auto Guarded(Step step) -> decltype(step());

    std::unique_ptr<EXMLDecodeFIStream> in_;
    EXMLParserToken token_;
    EXMLParserData data_;
    ElementStack stack_;
    // The data of the last tag event is the innermost open element, which an end tag leaves on the
    // stack until the next call; data_ takes it when it leaves.
    bool dataOnStack_ = false;
    // ReadNode's state between calls: the rest of an element delivered in parts, and an element
    // whose end event was given and which leaves the stack at the next call.
    uint32_t pendingEvent_ = 0;
    bool popPending_ = false;
    ElementEvent lastEvent_ = kEndOfDocument;
    // One entry per open element, over one for the document.
    std::vector<SpaceMode> spaceStack_;
    EXMLParserFilter* preFilter_ = nullptr;
    std::vector<EXMLParserFilter*> filters_;
    std::vector<EXMLParserFilter*> fired_;

    // The tokenizer's state.
    bool endOfInput_ = false;
    bool spaceSeen_ = false;
    Partial partial_ = Partial::None;
    EXMLParserToken::Kind partialKind_ = EXMLParserToken::kNone;
    TokenMode partialMode_ = TokenMode::Content;
    char quote_ = 0;
    const char* terminator_ = nullptr;
    uint32_t depth_ = 0;
    // The token in progress is the content of a CDATA section.
    bool partialLiteral_ = false;
    // A CR ended the last piece kept, so that an LF starting the next one is the same line end.
    bool keptCarriageReturn_ = false;
    // The bytes of a token cut by the end of the look-ahead, in a buffer that grows by doubling.
    std::string kept_;
    // The words met inside tags, names mostly, in places chosen by a hash of their bytes.
    std::array<Chaine, kSharedNames> names_;
    // The text of the last token that was neither a delimiter nor a word inside a tag.
    Chaine spareText_;
    EInetStreamPosition tokenStart_{0, 0};

    std::exception_ptr failure_;
};
