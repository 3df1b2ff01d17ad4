/*
 * Runs the parser over small documents and compares what it reports with expected strings. Its
 * layers are tried one by one: ReadToken splits the input as the caller's mode demands, ReadEvent
 * reads a tag without changing the stack, Next keeps the stack of open elements, and ParseNext and
 * ParseAll also ask the filters. A failure stays with the parser and comes back from later calls.
 * CutStream limits how much one read gives, which shows that results do not depend on where a read
 * ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inet/streams/EInetEncodedBuffer.h"
#include "support/Texts.h"
#include "xml/EXMLParser.h"
#include "xml/EXMLParserFilter.h"
#include "xml/EXMLParsingException.h"
#include "xml/ParserEvents.h"

namespace {

using xmltest::CutStream;
using xmltest::Events;

const Chaine kDeclaration = "<?xml version=\"1.0\"?>";

Chaine Document(const char* body) {
    return kDeclaration + Chaine(body);
}

struct Reading {
    const char* body;
    // The notation of Events: a start tag with the attributes as they were read, a value in single
    // quotes, a text after a child as an unnamed element, and $ for the end of the document.
    const char* events;
};

void ExpectReadings(std::initializer_list<Reading> readings) {
    for (const auto& [body, events] : readings) {
        EXPECT_EQ(Events(Document(body)), events) << body;
    }
}

// Some readings go beyond well-formed XML: a value without quotes is taken, the last of two
// attributes with the same name counts, so x is 2, and several top-level elements with a text
// after them are read. In an attribute value a CR LF pair becomes one blank, not two.
TEST(EXMLParser, TagsAndAttributes) {
    ExpectReadings({
        {"<a x=\"1\" y=2></a>", "<a x=1 y=2></a>$"},
        {"<a x='it\"s' x=\"2\"/>", "<a x=2></a>$"},
        {"<a v=\"1\r\n2\n3\"/>", "<a v=1 2 3></a>$"},
        {"<a v=\"&lt;&amp;&quot;\"/>", "<a v=<&\"></a>$"},
        {"<a>x<b/>y</a>", "<a>'x'<b></b><>'y'</></a>$"},
        {"<a/><b/>tail", "<a></a><b></b><>'tail'</>$"},
        {"\r\n<a\r\n\tx = \"1\"\r\n/>", "<a x=1></a>$"},
    });
}

// A comment between two texts neither adds a blank nor ends a run of white space: blank, comment,
// blank gives one blank, a comment alone gives none. Under preserve the text stays as it is, CR LF
// included, until a child asks for default; after that child the outer mode holds again.
TEST(EXMLParser, WhiteSpaceShrinksToOneBlankWhereItStood) {
    ExpectReadings({
        {"<a>  one   two </a>", "<a>'one two'</a>$"},
        {"<a>il dit \"oui\" et 'non' > 3</a>", "<a>'il dit \"oui\" et 'non' > 3'</a>$"},
        {"<a>x\"y\"z>w</a>", "<a>'x\"y\"z>w'</a>$"},
        {"<a>x <!-- c --> y</a>", "<a>'x y'</a>$"},
        {"<a>x<!-- c -->y</a>", "<a>'xy'</a>$"},
        {"<a>1 &lt; 2 &amp;&#65;&#x42;</a>", "<a>'1 < 2 &AB'</a>$"},
        {"<a xml:space=\"preserve\">  one \r\n two <b> </b></a>",
         "<a xml:space=preserve>'  one \r\n two '<b>' '</b></a>$"},
        {"<a xml:space='preserve'><b xml:space='default'> x  y </b> z </a>",
         "<a xml:space=preserve><b xml:space=default>'x y'</b><>' z '</></a>$"},
    });
}

// A terminator counts only after the whole opening: the first two dashes of a comment cannot also
// be its last, so the comment in the third case runs on past the end tag inside it. In a section &
// is plain text, and ]] followed by b does not end it.
TEST(EXMLParser, MarkupEndsAtItsOwnTerminator) {
    ExpectReadings({
        {"<a><!-- x > y --><b/></a>", "<a><b></b></a>$"},
        {"<a><!-- <b> --></a>", "<a></a>$"},
        {"<a><!---></a> --></a>", "<a></a>$"},
        {"<a><?pi x > y?><b/></a>", "<a><b></b></a>$"},
        {"<!DOCTYPE a [<!ENTITY e \"<v>\">]><a/>", "<a></a>$"},
        {"<a><![CDATA[x < y & z &amp; ]]b]]></a>", "<a>'x < y & z &amp; ]]b'</a>$"},
        {"<a>x <![CDATA[ y  ]]>z</a>", "<a>'x  y  z'</a>$"},
        {"<a><![CDATA[]]></a>", "<a>''</a>$"},
    });
}

struct Failure {
    const char* body;
    Message id;
};

// A document that is read without a parse error is noted as a failure and an empty code returned,
// so the remaining cases still run. An exception of another type escapes to the test.
Message FailureOf(const Chaine& document) {
    try {
        Events(document);
    } catch (const EXMLParsingException& e) {
        return static_cast<Message>(e.GetCode());
    }
    ADD_FAILURE() << document.c_str() << " was read";
    return {};
}

TEST(EXMLParser, MalformedDocumentsAreRefused) {
    const Failure failures[] = {
        {"<a>", Message::XmlUnexpectedEndOpenElements},
        {"<a></b>", Message::XmlEndTagMismatch},
        {"</a>", Message::XmlEndTagMismatch},
        {"text<a/>", Message::XmlUnexpectedData},
        {"<a <b>", Message::XmlTagsMismatch},
        {"<a><b</a>", Message::XmlTagsMismatch},
        {"<a x>", Message::XmlBadAttributeSyntax},
        {"<a x=>", Message::XmlBadAttributeValue},
        {"<a xml:space=\"keep\">", Message::XmlBadAttributeValue},
        {"<a =1>", Message::XmlBadTagDefinition},
        {"<>", Message::XmlBadTagName},
        {"<a></>", Message::XmlUnnamedEndTag},
        {"<a></a b>", Message::XmlBadEndTag},
        {"<a x=\"1>", Message::XmlUnterminatedLiteral},
        {"<a/", Message::XmlTruncatedTag},
        {"<a/x>", Message::XmlForbiddenCharacter},
        {"<a><!-- x -- >", Message::XmlUnterminatedComment},
        {"<a><![CDATA[x]]", Message::XmlUnterminatedComment},
        {"<a><?pi x >", Message::XmlUnterminatedComment},
        {"<a><!DOCTYPE [<x>", Message::XmlUnterminatedComment},
    };
    for (const auto& [body, id] : failures) {
        EXPECT_EQ(FailureOf(Document(body)), id) << body;
    }
}

TEST(EXMLParser, ErrorsTellWhereTheyAre) {
    // Lines count line feeds; columns count from the last CR or LF, wherever it stood in a token.
    const struct {
        const char* body;
        // Line and column, both from zero, of the name in the faulty end tag: after two line feeds
        // and two blanks the bracket is at 2, the slash at 3 and the name at 4. A lone CR starts
        // the columns anew but adds no line.
        EInetStreamPosition position;
    } cases[] = {
        {"\n<a>\n  </b>", {2, 4}},
        {"\r\n<a>\r\n  </b>", {2, 4}},
        {"\r<a>\r  </b>", {0, 4}},
        {"<a>text\rmore</b>", {0, 6}},
        {"<a xml:space=\"preserve\">x\r\ny</b>", {1, 3}},
        {"<a b=\"1\r\n2\"></c>", {1, 5}},
    };
    for (const auto& [body, position] : cases) {
        // With cuts of 1 a read ends between CR and LF too, which must not count as two breaks.
        for (const uint32_t cut : {1U, UINT32_MAX}) {
            CutStream in(Document(body), cut);
            EXMLParser parser(&in, 0);
            try {
                parser.ParseAll();
                ADD_FAILURE() << body;
            } catch (const EXMLParsingException& e) {
                EXPECT_EQ(e.GetCode(), static_cast<int32_t>(Message::XmlEndTagMismatch)) << body;
                EXPECT_EQ(e.GetPosition(), position) << body << " cut " << cut;
                EXPECT_FALSE(e.GetMessage().IsEmpty());
            }
        }
    }
}

TEST(EXMLParser, AfterAFailureEveryCallFailsAgain) {
    // After the fault the input still has a valid element c, so a call that read on would return
    // it instead of failing.
    CutStream in(Document("<a></b><c/>"), UINT32_MAX);
    EXMLParser parser(&in, 0);
    EXPECT_EQ(parser.Next(), EXMLParser::kStartOfElement);
    EXPECT_THROW(parser.Next(), EXMLParsingException);
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(parser.Next(), EXMLParsingException);
        EXPECT_THROW(parser.ParseNext(), EXMLParsingException);
        EXPECT_THROW(parser.ParseAll(), EXMLParsingException);
        EXPECT_THROW(parser.ReadEvent(), EXMLParsingException);
        EXPECT_THROW(parser.NextEvent(), EXMLParsingException);
    }
    // It is the first failure that comes back.
    try {
        parser.NextEvent();
        ADD_FAILURE() << "read on after a failure";
    } catch (const EXMLParsingException& e) {
        EXPECT_EQ(e.GetCode(), static_cast<int32_t>(Message::XmlEndTagMismatch));
    }
}

TEST(EXMLParser, TheEndOfTheDocumentStaysTheEnd) {
    CutStream in(Document("<a/>"), UINT32_MAX);
    EXMLParser parser(&in, 0);
    parser.ParseAll();
    EXPECT_EQ(parser.Next(), EXMLParser::kEndOfDocument);
    EXPECT_EQ(parser.ParseNext(), nullptr);
}

Message DeclarationFailure(const Chaine& document, uint32_t cut = UINT32_MAX) {
    try {
        Events(document, cut);
    } catch (const EXMLParsingException&) {
        // A missing or faulty declaration must not come as a parse error, so this type is itself a
        // failure here.
        ADD_FAILURE() << "a parse error";
    } catch (const EInetException& e) {
        return static_cast<Message>(e.GetCode());
    }
    ADD_FAILURE() << document.c_str() << " was read";
    return {};
}

TEST(EXMLParser, TheDeclarationOrAByteOrderMarkTellsTheCharacterSet) {
    // The expected texts are in Windows-1252. Without an encoding the bytes are read as UTF-8, so
    // \xC3\xA9 becomes \xE9, and \x82 in IBM850 is the same letter. With a mark the declaration
    // may be missing.
    const Reading readings[] = {
        {"\xEF\xBB\xBF<a>\xC3\xA9</a>", "<a>'\xE9'</a>$"},
        {"<?xml version=\"1.0\"?><a>\xC3\xA9</a>", "<a>'\xE9'</a>$"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>", "<a>'\xE9'</a>$"},
        {" \r\n<?xml encoding = 'windows-1252' ?><a>\x80</a>", "<a>'\x80'</a>$"},
        {"<?xml version=\"1.0\" encoding=\"IBM850\"?><a>\x82</a>", "<a>'\xE9'</a>$"},
    };
    for (const auto& [document, events] : readings) {
        EXPECT_EQ(Events(document), events) << document;
    }

    const Failure failures[] = {
        {"<a>x</a>", Message::XmlDeclarationMissing},
        {"  <a/>", Message::XmlDeclarationMissing},
        {"<?xml version \"1.0\"?><a/>", Message::XmlDeclarationEqualsExpected},
        {"<?xml = \"1.0\"?><a/>", Message::XmlDeclarationBadCharacter},
    };
    for (const auto& [document, id] : failures) {
        EXPECT_EQ(DeclarationFailure(document), id) << document;
    }
}

// However the text is cut into reads; one shorter than "<?xml>" tells nothing and reads as an
// empty document.
TEST(EXMLParser, ATextThatCannotBeginWithTheDeclarationIsRefusedAtOnce) {
    using namespace std::string_literals;
    // The two UTF-16 texts hold zero bytes, so they need the s suffix; from a plain literal the
    // string would stop at the first zero, after one character or none.
    const std::string refused[] = {
        "Service Unavailable",
        " \r\n\tInternal Server Error",
        std::string(1000, 'a'),
        std::string(2000, 'a'),
        "<?html lang=fr",
        // UTF-16 without a mark, in both byte orders.
        "<\0?\0h\0t\0m\0l\0"s,
        "\0<\0?\0h\0t\0m\0l"s,
    };
    for (const std::string& text : refused) {
        for (const uint32_t cut : {1U, UINT32_MAX}) {
            EXPECT_EQ(DeclarationFailure(Chaine(std::string_view(text)), cut),
                      Message::XmlDeclarationMissing)
                << text.substr(0, 20) << " cut " << cut;
        }
    }

    for (const char* text : {"Hello", "    x", "<?xm"}) {
        for (const uint32_t cut : {1U, UINT32_MAX}) EXPECT_EQ(Events(text, cut), "$") << text;
    }
}

TEST(EXMLParser, UnknownEncodingsAreRefused) {
    EXPECT_THROW(Events("<?xml version=\"1.0\" encoding=\"KOI8-R\"?><a/>"), EInetException);
}

TEST(EXMLParser, AGivenCharacterSetNeedsNoDeclaration) {
    // The byte \xE9 followed by a bracket is not valid UTF-8, so this reading shows that the given
    // set is used.
    EXPECT_EQ(Events("<a>\xE9</a>", UINT32_MAX, CodeOf(Charset::Windows1252)), "<a>'\xE9'</a>$");
}

// The document of each test below, in a character set, with its declaration or its mark.
Chaine Encoded(const Chaine& body, Charset charset) {
    Chaine declaration = "<?xml version=\"1.0\" encoding=\"" + GetCharsetName(charset) + "\"?>";
    EInetEncodedBuffer buffer(charset);
    // The mark has to come before the text. Big-endian UTF-16 gets none, so the parser must tell
    // it from the bytes of the declaration itself.
    if (charset == Charset::Utf16LittleEndian) buffer.WriteBOM();
    buffer.EncodeText(charset, declaration + body);
    return buffer.GetRawBytes();
}

TEST(EXMLParser, TheEventsDoNotDependOnHowTheInputIsCut) {
    const Chaine body =
        u"\r\n<!-- a comment > with < signs --><catalogue id='7' name=\"Caf\u00e9 "
        u"\u00ab\u00a0x\u00a0\u00bb\"\r\n  kind=plain><?pi data?>"
        u"<item ref=\"A&amp;B\">  \u00c9t\u00e9   &lt;chaud&gt; \"oui\" </item>"
        u"<![CDATA[ <raw> & ]]]]><text xml:space=\"preserve\"> a \r\n b </text>"
        u"after<empty/><!DOCTYPE x [<!ELEMENT x ANY>]>\r\n</catalogue>"_ansi;
    const Charset charsets[] = {Charset::Utf8,           Charset::Utf16LittleEndian,
                                Charset::Utf16BigEndian, Charset::Latin1,
                                Charset::Windows1252,    Charset::Ibm850,
                                Charset::UsAscii};
    const uint32_t cuts[] = {1, 2, 3, 5, 7, 64};
    for (const Charset charset : charsets) {
        const Chaine document = Encoded(body, charset);
        // The reading from uncut input is the yardstick for the cut ones. Cuts of 1 split UTF-16
        // units and the UTF-8 bytes of one letter; the larger ones fall at other places in the
        // markup.
        const std::string whole = Events(document);
        if (charset == Charset::Windows1252) {
            EXPECT_EQ(whole,
                      u"<catalogue id=7 name=Caf\u00e9 \u00ab\u00a0x\u00a0\u00bb "
                      u"kind=plain><item ref=A&B>'\u00c9t\u00e9 <chaud> \"oui\"'</item>"
                      u"<>' <raw> & ]]'</><text xml:space=preserve>' a \r\n b '</text>"
                      u"<>'after'</><empty></empty></catalogue>$"_ansi);
        }
        for (const uint32_t cut : cuts) {
            EXPECT_EQ(Events(document, cut), whole) << GetCharsetName(charset).c_str() << cut;
        }
    }
}

TEST(EXMLParser, HugeTokensAndDeepNestingAreRead) {
    constexpr uint32_t kHuge = 20 * 1024 * 1024;
    const std::string run(kHuge, 'x');
    struct Case {
        std::string body;
        std::string value;
    };
    const Case cases[] = {
        {"<a>" + run + "</a>", run},
        {"<a v=\"" + run + "\"/>", run},
        {"<a><![CDATA[" + run + "]]></a>", run},
        {"<a><!--" + run + "-->y</a>", "y"},
    };
    for (const auto& [body, value] : cases) {
        CutStream in(Document(body.c_str()), UINT32_MAX);
        EXMLParser parser(&in, 0);
        ASSERT_EQ(parser.Next(), EXMLParser::kStartOfElement);
        const uint32_t event = parser.Next();
        // The long value is either a text, which is the data of its event, or the attribute of an
        // empty element. In the second case the event is the end of that element, which is still
        // on top of the stack then.
        const EXMLData& data = event == EXMLParser::kText ? parser.GetData() : parser.Top();
        const Chaine text = data.CountAttributes() != 0 ? data.GetAttributeAt(0).ToChaine()
                                                        : data.GetValue().ToChaine();
        EXPECT_EQ(text.GetLength(), value.size()) << body.substr(0, 12);
        EXPECT_EQ(text.View(), value) << body.substr(0, 12);
    }

    constexpr uint32_t kLevels = 100000;
    std::string nested;
    for (uint32_t i = 0; i < kLevels; ++i) nested += "<a>";
    nested += "x";
    for (uint32_t i = 0; i < kLevels; ++i) nested += "</a>";
    CutStream in(Document(nested.c_str()), UINT32_MAX);
    EXMLParser parser(&in, 0);
    uint32_t starts = 0;
    uint32_t ends = 0;
    size_t deepest = 0;
    for (uint32_t event = parser.Next(); event != EXMLParser::kEndOfDocument;
         event = parser.Next()) {
        starts += event == EXMLParser::kStartOfElement ? 1 : 0;
        ends += event == EXMLParser::kEndOfElement ? 1 : 0;
        // The element is on the stack at its start event already, so the innermost start shows all
        // 100000.
        deepest = std::max<size_t>(deepest, parser.GetStack().Count());
    }
    EXPECT_EQ(starts, kLevels);
    EXPECT_EQ(ends, kLevels);
    EXPECT_EQ(deepest, kLevels);
}

// The name, the attributes and the value.
std::string Describe(const EXMLData& data) {
    std::string out(data.GetName().View());
    for (uint32_t i = 0; i < data.CountAttributes(); ++i) {
        Chaine name;
        data.GetAttributeName(name, static_cast<int32_t>(i));
        out.append(" ").append(name.View()).append("=");
        out.append(data.GetAttributeAt(i).ToChaine().View());
    }
    return out.append(" '").append(data.GetValue().ToChaine().View()).append("'");
}

TEST(EXMLParser, TheDataOfAnEventIsTheElementItConcerns) {
    const Chaine document = Document("<a x='1'><b y='2'>t</b><c/>u</a>");
    CutStream in(document, UINT32_MAX);
    EXMLParser parser(&in, 0);
    std::vector<std::string> ends;
    for (uint32_t event = parser.Next(); event != EXMLParser::kEndOfDocument;
         event = parser.Next()) {
        if (event == EXMLParser::kStartOfElement) {
            EXPECT_EQ(Describe(parser.GetData()), Describe(parser.Top()));
        } else if (event == EXMLParser::kEndOfElement) {
            ends.push_back(Describe(parser.GetData()));
        }
    }
    // The text u follows children, so it comes as an unnamed element with an end of its own; its
    // empty name leaves just the blank in front. The value of a is empty, as no text stood before
    // its first child.
    EXPECT_EQ(ends, (std::vector<std::string>{"b y=2 't'", "c ''", " 'u'", "a x=1 ''"}));

    // An element taken off the stack during its end event stays the data of that event.
    CutStream popIn(document, UINT32_MAX);
    EXMLParser popping(&popIn, 0);
    while (popping.Next() != EXMLParser::kEndOfElement) {
    }
    EXMLParserData out;
    popping.Pop(out);
    EXPECT_EQ(Describe(out), "b y=2 't'");
    EXPECT_EQ(Describe(popping.GetData()), "b y=2 't'");
    EXPECT_EQ(popping.GetStack().Count(), 1u);

    // The next tag event read at the lower layer replaces it.
    CutStream tagIn(document, UINT32_MAX);
    EXMLParser tags(&tagIn, 0);
    while (tags.Next() != EXMLParser::kEndOfElement) {
    }
    // ReadEvent reads the next tag but leaves the stack alone, so the data is c while b, whose end
    // was the last event, is still on top.
    EXPECT_EQ(tags.ReadEvent(), EXMLParser::kEmptyElementTag);
    EXPECT_EQ(Describe(tags.GetData()), "c ''");
    EXPECT_EQ(Describe(tags.Top()), "b y=2 't'");
}

// Fires on the start of elements of one name.
class NameFilter : public EXMLParserFilter {
public:
    explicit NameFilter(const char* name) : name_(name) {}

    bool Accept(uint32_t event, const ElementStack& stack) override {
        // The event is tested first: at the end of the document the stack is empty and has no last
        // element.
        return event == EXMLParser::kStartOfElement && stack.GetLast().GetName() == name_;
    }

private:
    Chaine name_;
};

// Lets only the starts of elements through.
class StartsOnly : public EXMLParserFilter {
public:
    bool Accept(uint32_t event, const ElementStack& /*stack*/) override {
        return event == EXMLParser::kStartOfElement;
    }
};

// Writes down the hooks' calls.
class RecordingParser : public EXMLParser {
public:
    using EXMLParser::EXMLParser;

    std::string calls;

protected:
    // Called before the filters that fired are handed out, as the order in calls shows: the tag
    // first, then one ! for each of them.
    void OnEvent(uint32_t event) override { xmltest::WriteEvent(calls, *this, event); }
    void OnFilterFired(EXMLParserFilter* /*filter*/) override { calls += "!"; }
};

TEST(EXMLParser, FiltersComeOutOneByOneInTheOrderOfRegistration) {
    CutStream in(Document("<x><y/>t<x/></x>"), UINT32_MAX);
    RecordingParser parser(&in, 0);
    NameFilter first("x");
    NameFilter second("x");
    NameFilter never("z");
    EXPECT_TRUE(parser.AddFilter(&first));
    EXPECT_FALSE(parser.AddFilter(&first));
    EXPECT_TRUE(parser.AddFilter(&second));
    EXPECT_TRUE(parser.AddFilter(&never));

    // Both filters fire on the same start. The parser hands them out one per call and stays at
    // that event until both are out, so x is still on top of the stack below. For y and t no
    // filter fires, and ParseNext goes on to the inner x, the second element on the stack.
    EXPECT_EQ(parser.ParseNext(), &first);
    EXPECT_EQ(parser.ParseNext(), &second);
    EXPECT_EQ(parser.Top().GetName(), "x");
    EXPECT_EQ(parser.ParseNext(), &first);
    EXPECT_EQ(parser.GetStack().Count(), 2u);
    EXPECT_EQ(parser.ParseNext(), &second);
    EXPECT_EQ(parser.ParseNext(), nullptr);
    EXPECT_EQ(parser.calls, "<x>!!<y></y><>'t'</><x>!!</x></x>$");
}

TEST(EXMLParser, ARemovedFilterIsNeitherAskedNorHandedOut) {
    CutStream in(Document("<x><x/></x>"), UINT32_MAX);
    EXMLParser parser(&in, 0);
    NameFilter first("x");
    NameFilter second("x");
    parser.AddFilter(&first);
    parser.AddFilter(&second);

    // Both fired on the first start; the second has not come out yet.
    EXPECT_EQ(parser.ParseNext(), &first);
    // Removing the filter also takes it out of those waiting to be handed out, so the next result
    // is first again, now for the inner x.
    EXPECT_TRUE(parser.RemoveFilter(&second));
    EXPECT_FALSE(parser.RemoveFilter(&second));
    EXPECT_EQ(parser.ParseNext(), &first);
    EXPECT_EQ(parser.ParseNext(), nullptr);
}

TEST(EXMLParser, ThePreFilterChoosesWhatIsDispatched) {
    CutStream in(Document("<x>t<y/></x>"), UINT32_MAX);
    RecordingParser parser(&in, 0);
    StartsOnly starts;
    NameFilter y("y");
    parser.SetPreFilter(&starts);
    parser.AddFilter(&y);
    parser.ParseAll();
    // The pre-filter refuses texts and ends of elements, so the hook does not see them; the end of
    // the document comes through although StartsOnly does not accept it.
    EXPECT_EQ(parser.calls, "<x><y>!$");

    CutStream again(Document("<x>t<y/></x>"), UINT32_MAX);
    RecordingParser puller(&again, 0);
    puller.SetPreFilter(&starts);
    EXPECT_EQ(puller.Next(), EXMLParser::kStartOfElement);
    EXPECT_EQ(puller.Next(), EXMLParser::kStartOfElement);
    EXPECT_EQ(puller.Top().GetName(), "y");
    EXPECT_EQ(puller.Next(), EXMLParser::kEndOfDocument);
    EXPECT_EQ(puller.calls, "<x><y>$");
}

TEST(EXMLParser, TokensKeepTheirQuotesAndPositions) {
    CutStream in(Document("\n <a b='c'/>"), UINT32_MAX);
    EXMLParser parser(&in, 0);
    using Mode = EXMLParser::TokenMode;
    using Space = EXMLParser::SpaceMode;
    EXPECT_EQ(parser.ReadToken(Mode::Content, Space::Default).kind, EXMLParserToken::kConstruct);
    const EXMLParserToken& open = parser.ReadToken(Mode::Content, Space::Default);
    EXPECT_EQ(open.kind, EXMLParserToken::kStartTagOpen);
    EXPECT_EQ(open.position, EInetStreamPosition(1, 1));
    EXPECT_EQ(parser.ReadToken(Mode::Tag, Space::Default).text, "a");
    EXPECT_EQ(parser.ReadToken(Mode::Tag, Space::Default).text, "b");
    EXPECT_EQ(parser.ReadToken(Mode::Tag, Space::Default).kind, EXMLParserToken::kEquals);
    EXPECT_EQ(parser.ReadToken(Mode::Tag, Space::Default).text, "'c'");
    Chaine value;
    parser.TokenValue(value);
    EXPECT_EQ(value, "c");
    EXPECT_EQ(parser.ReadToken(Mode::Tag, Space::Default).kind, EXMLParserToken::kEmptyTagClose);
    EXPECT_EQ(parser.ReadToken(Mode::Content, Space::Default).kind, EXMLParserToken::kEndOfInput);
}

TEST(EXMLParser, TokenTextsThatTheCallerKeepsStayAsTheyWere) {
    // The parser reuses its buffers for the texts of later tokens once nobody else holds them.
    CutStream in(Document("<a x='first' y='second'>one two</a>"), UINT32_MAX);
    EXMLParser parser(&in, 0);
    using Mode = EXMLParser::TokenMode;
    using Space = EXMLParser::SpaceMode;
    std::vector<Chaine> kept;
    // The caller has to follow the tags and choose the mode for the next token: Tag from an
    // opening bracket on, Content again after the closing one.
    Mode mode = Mode::Content;
    for (;;) {
        const EXMLParserToken& token = parser.ReadToken(mode, Space::Default);
        if (token.kind == EXMLParserToken::kEndOfInput) break;
        // The copy may share its characters with the parser's token. Holding it must keep the
        // parser from writing a later text into the same buffer.
        kept.push_back(token.text);
        if (token.kind == EXMLParserToken::kStartTagOpen ||
            token.kind == EXMLParserToken::kEndTagOpen) {
            mode = Mode::Tag;
        } else if (token.kind == EXMLParserToken::kTagClose) {
            mode = Mode::Content;
        }
    }
    // Every text is read only now, after the last token.
    std::string texts;
    for (const Chaine& text : kept) texts.append(text.View()).append("|");
    EXPECT_EQ(texts, "<?xml version=\"1.0\"?>|<|a|x|=|'first'|y|=|'second'|>|one|two|</|a|>|");
}

}  // namespace
