// The smallest pieces that the XML parser cuts its text into.
#pragma once

#include <cstdint>
#include <string_view>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetStreamPosition.h"

// A token: its kind, its text and the position of its first character.
class EXMLParserToken {
public:
    // The codes are the parser's own; they never leave the library.
    enum Kind : uint32_t {
        // More input is needed.
        kNone = 0,
        kEndOfInput = 1,
        // '<' opening a start tag.
        kStartTagOpen = 2,
        // "</".
        kEndTagOpen = 3,
        // '>' closing a tag.
        kTagClose = 4,
        // "/>".
        kEmptyTagClose = 5,
        // '=' inside a tag.
        kEquals = 6,
        // A whole comment, declaration or processing instruction, the XML declaration included:
        // the raw text, which the parser skips.
        kConstruct = 7,
        // A word of content, a name, a quoted string with its quotes, or the content of a CDATA
        // section.
        kText = 8,
    };

    // White space, which separates tokens.
    static constexpr std::string_view kSpaces = " \t\r\n";
    // What ends a word of content, and a name or an unquoted value inside a tag.
    static constexpr std::string_view kContentDelimiters = "<> '\"\t\r\n";
    static constexpr std::string_view kTagDelimiters = "<> '\"\t\r\n=/";
    // The markup that a '<' opens and the text that ends it. A comment, a processing instruction
    // or a declaration (a '<' and '!' that opens neither of the others) is skipped wherever a
    // token may stand, inside tags too; a CDATA section is a token of text, its content.
    static constexpr std::string_view kCommentOpen = "<!--";
    static constexpr std::string_view kCommentClose = "-->";
    static constexpr std::string_view kCDataOpen = "<![CDATA[";
    static constexpr std::string_view kCDataClose = "]]>";
    static constexpr std::string_view kInstructionClose = "?>";

    EXMLParserToken() = default;
    EXMLParserToken(const EXMLParserToken&) = default;
    EXMLParserToken& operator=(const EXMLParserToken&) = default;
    virtual ~EXMLParserToken() = default;

    Kind kind = kEndOfInput;
    Chaine text;
    EInetStreamPosition position{0, 0};
    // White space stood between the previous token and this one (in the default space mode,
    // where white space makes no token). Comments in between do not count.
    bool spaceBefore = false;
    // The content of a CDATA section: text as it stands, with no entity to decode.
    bool literal = false;
};
