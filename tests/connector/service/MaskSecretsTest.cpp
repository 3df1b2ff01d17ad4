/*
 * Checks the output filter that replaces passwords and card data by "***" in copies of XML
 * documents and HTTP traffic. Filtered pushes an input through the filter into a Sink, cut at
 * given places, and ExpectShownHoweverCut repeats this for many cuts, since the result must not
 * depend on how the writes fall. Encode and Answer produce inputs in several character sets, and
 * Traffic builds the bytes of a connection side by side with their expected copy. The filter may
 * hold bytes back, so the whole output is there only after Finish.
 */
#include "connector/service/CMibMaskSecretsOStream.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "inet/EInetException.h"
#include "inet/streams/Charset.h"
#include "support/Faults.h"
#include "xml/ParserEvents.h"

namespace {

using Content = CMibMaskSecretsOStream::Content;

constexpr int kHexadecimal = 16;

// Keeps what is written, or only counts it; refuses every write when asked to.
class Sink : public EInetOStream {
public:
    Sink() : EInetOStream(CodeOf(Charset::Utf8)) {}

    // A refused write keeps and counts nothing. With keep off, nothing is appended, so the sink
    // itself allocates no memory while allocations are being counted.
    bool WriteRaw(const void* data, uint32_t size) override {
        if (refuse) return false;
        if (keep) bytes.append(static_cast<const char*>(data), size);
        count += size;
        return true;
    }

    std::string bytes;
    uint64_t count = 0;
    bool keep = true;
    bool refuse = false;
};

// What the copy holds of `input`, written in pieces that end at `cuts`, once the filter is
// finished.
std::string Filtered(std::string_view input, Content content, const std::vector<size_t>& cuts) {
    // The cuts are offsets into the input in ascending order. The last piece runs from the last
    // cut to the end and is the whole input when there are no cuts.
    Sink sink;
    CMibMaskSecretsOStream filter(&sink, content);
    size_t from = 0;
    for (const size_t cut : cuts) {
        EXPECT_TRUE(filter.WriteRaw(input.data() + from, static_cast<uint32_t>(cut - from)));
        from = cut;
    }
    EXPECT_TRUE(filter.WriteRaw(input.data() + from, static_cast<uint32_t>(input.size() - from)));
    // Releases what the filter still holds back, such as half a character, and so has to come
    // before the bytes are read.
    filter.Finish();
    return sink.bytes;
}

// Whole, cut once at every place and one byte at a time, `input` gives `shown`.
void ExpectShownHoweverCut(std::string_view input, std::string_view shown, Content content) {
    // An input of n bytes, n at least 1, is filtered n + 1 times: whole, with n - 1 single cuts,
    // and byte by byte. An empty input skips the loop and is just filtered twice.
    EXPECT_EQ(Filtered(input, content, {}), shown);
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < input.size(); ++cut) {
        EXPECT_EQ(Filtered(input, content, {cut}), shown) << "cut at " << cut;
        // Stops at the first failing cut, as the others would mostly repeat the message.
        // HasFailure covers the whole test, so after a failure later inputs also stop early.
        if (testing::Test::HasFailure()) return;
        everyByte.push_back(cut);
    }
    EXPECT_EQ(Filtered(input, content, everyByte), shown) << "one byte at a time";
}

// ---- Character sets, encoded here without the library's conversions

enum class Encoding { Utf8, Latin1, Windows1252, Utf16Le, Utf16Be, MarkedUtf16Le, MarkedUtf16Be };

// The UTF-16 forms share one name: the declaration does not tell the byte order, which is left to
// the mark or to the bytes themselves.
const char* NameOf(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8: return "UTF-8";
        case Encoding::Latin1: return "ISO-8859-1";
        case Encoding::Windows1252: return "windows-1252";
        default: return "UTF-16";
    }
}

// Expects well-formed UTF-8 and checks nothing. The lead byte gives the length, and the following
// bytes add six bits each.
std::vector<char32_t> CodePoints(std::string_view utf8) {
    std::vector<char32_t> points;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves just the payload bits of the lead byte. For "é", C3 A9, the length is 2
        // and the mask 0x1F, so C3 gives 3, and 3 << 6 | 0x29 is E9.
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            point = point << 6 | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        }
        points.push_back(point);
        at += length;
    }
    return points;
}

// `utf8` in `encoding`; a character that the set lacks becomes '?'.
std::string Encode(std::string_view utf8, Encoding encoding) {
    std::string out;
    // The byte order mark comes before any character. The unmarked forms differ from the marked
    // ones in nothing else.
    if (encoding == Encoding::MarkedUtf16Le) out = "\xFF\xFE";
    if (encoding == Encoding::MarkedUtf16Be) out = "\xFE\xFF";
    for (const char32_t point : CodePoints(utf8)) {
        switch (encoding) {
            case Encoding::Utf8: break;
            case Encoding::Latin1: out += point < 0x100 ? static_cast<char>(point) : '?'; break;
            case Encoding::Windows1252:
                // "œ" is U+0153, beyond one byte, yet windows-1252 has it at 9C. ISO-8859-1 lacks
                // it and gets a question mark instead.
                out += point == U'œ' ? '\x9C' : point < 0x100 ? static_cast<char>(point) : '?';
                break;
            case Encoding::Utf16Le:
            case Encoding::MarkedUtf16Le:
                // One 16-bit unit is written per character, low byte first here. No surrogate
                // pairs are made, so the texts must stay below U+10000.
                out += static_cast<char>(point & 0xFF);
                out += static_cast<char>(point >> 8);
                break;
            case Encoding::Utf16Be:
            case Encoding::MarkedUtf16Be:
                out += static_cast<char>(point >> 8);
                out += static_cast<char>(point & 0xFF);
                break;
        }
    }
    // UTF-8 needs no conversion, so the input is returned as it came.
    return encoding == Encoding::Utf8 ? std::string(utf8) : out;
}

enum class Secrets : bool { Plain, Masked };

// An answer with each secret. One of them holds U+3C2F, whose bytes are "</" in UTF-16BE and "/<"
// in UTF-16LE: read a byte at a time, they would end the mask.
std::string Answer(Encoding encoding, Secrets secrets) {
    // Plain and masked answers come from the same template, so the two can differ in nothing but
    // the secrets.
    const auto secret = [&](const char* text) { return secrets == Secrets::Masked ? "***" : text; };
    char text[512];
    // The secrets cover an entity reference, spaces, a double quote inside a single-quoted value
    // and a character outside ASCII. The same unusual characters also stand in the order's name,
    // which must pass unchanged. snprintf cuts off what exceeds the buffer, so a longer template
    // needs a larger one.
    std::snprintf(text, sizeof text,
                  "<?xml version=\"1.0\" encoding=\"%s\"?>\r\n"
                  "<response version=\"1\"><task sitepw=\"%s\" status=\"1\">"
                  "<order nom=\"Hélène Lœuf 㰯\"><ccnumber>%s</ccnumber><cccvv2>%s</cccvv2>"
                  "<host id=\"7\" pw = '%s' userid=\"me\"/></order></task></response>",
                  NameOf(encoding), secret("s3cr&amp;t"), secret("4970 㰯 1000"), secret("123"),
                  secret("p\"wé"));
    return Encode(text, encoding);
}

// The filter has to recognise the character set by itself, as it is told nothing but the kind of
// content. The single cuts also fall inside a byte order mark, the XML declaration and two-byte
// characters.
TEST(MaskSecrets, EverySecretIsMaskedInEveryCharacterSetHoweverTheWritesCutIt) {
    for (const Encoding encoding :
         {Encoding::Utf8, Encoding::Latin1, Encoding::Windows1252, Encoding::Utf16Le,
          Encoding::Utf16Be, Encoding::MarkedUtf16Le, Encoding::MarkedUtf16Be}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        ExpectShownHoweverCut(Answer(encoding, Secrets::Plain), Answer(encoding, Secrets::Masked),
                              Content::Document);
    }
}

TEST(MaskSecrets, ConstructsEndWhereTheParserEndsThem) {
    const struct {
        // Some pairs depend on fine points. In "<!--><ccnumber>1</ccnumber>-->" the first '>' does
        // not end the comment, so the number is not in an element and shows.
        // "<ccnumber>4<ccnumber>1</ccnumber>1</ccnumber>" nests the same name, so the first end
        // tag must not end the mask. "<ccnumber/>" has no content and gets no mask, whereas
        // "<ccnumber></ccnumber>" gets one although it is empty.
        const char* text;
        // The mask stands once per secret, whatever its length and whatever markup lies inside. It
        // is written even if the secret is never closed: "<ccnumber>1</<!-- c -->ccnumber>t" shows
        // as "<ccnumber>***", with the rest swallowed.
        const char* shown;
    } cases[] = {
        // In a secret, everything up to its own end tag.
        {"<ccnumber><![CDATA[41</x>11]]></ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>41<!-- </x> -->11</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>41<?pi </ccnumber> ?>11</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>41<b>x</b>11</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>4<ccnumber>1</ccnumber>1</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>4<b/>1</cccvv2>1</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<cccvv2 a=\"1>\">12</ cccvv2\r\n>t", "<cccvv2 a=\"1>\">***</ cccvv2\r\n>t"},
        {"< ccnumber>12</ccnumber>", "< ccnumber>***</ccnumber>"},
        {"<cccvv2>1<2</cccvv2>", "<cccvv2>***</cccvv2>"},
        {"<ccnumber/><cccvv2 /><ccnumber></ccnumber>",
         "<ccnumber/><cccvv2 /><ccnumber>***</ccnumber>"},
        // Outside, constructs pass as they stand and open nothing.
        {"<a><![CDATA[<ccnumber>1</ccnumber> pw=\"x\"]]><!-- <cccvv2>2</cccvv2> -->"
         "<?pi pw=\"y\"?></a>",
         "<a><![CDATA[<ccnumber>1</ccnumber> pw=\"x\"]]><!-- <cccvv2>2</cccvv2> -->"
         "<?pi pw=\"y\"?></a>"},
        {"<!--><ccnumber>1</ccnumber>--><!--->-->", "<!--><ccnumber>1</ccnumber>--><!--->-->"},
        {"<?><ccnumber>1</ccnumber>?><ccnumber>2</ccnumber>",
         "<?><ccnumber>1</ccnumber>?><ccnumber>***</ccnumber>"},
        {"<!DOCTYPE a [<!ENTITY e \"<ccnumber>\">]><ccnumber>1</ccnumber>",
         "<!DOCTYPE a [<!ENTITY e \"<ccnumber>\">]><ccnumber>***</ccnumber>"},
        {"<![CDATA]><ccnumber>1</ccnumber>", "<![CDATA]><ccnumber>***</ccnumber>"},
        // Attributes.
        {"<a pw=\"\" sitepw='x>' b=\"pw\"/>", "<a pw=\"***\" sitepw='***' b=\"pw\"/>"},
        {"<a pw=x/><b sitepw=yy>t</b>", "<a pw=***/><b sitepw=***>t</b>"},
        {"<a\r\n\tpw\r\n=\r\n\"x\"/>", "<a\r\n\tpw\r\n=\r\n\"***\"/>"},
        {"<a userpw=\"x\" pwd=\"y\" PW=\"z\">pw=\"q\"</a><pw>t</pw><x ccnumber=\"1\"/>",
         "<a userpw=\"x\" pwd=\"y\" PW=\"z\">pw=\"q\"</a><pw>t</pw><x ccnumber=\"1\"/>"},
        {"<averyveryverylongnamethatgoeson pw=\"x\">t</averyveryverylongnamethatgoeson>",
         "<averyveryverylongnamethatgoeson pw=\"***\">t</averyveryverylongnamethatgoeson>"},
        {"no XML: pw=\"x\" 1 < 2 > 0", "no XML: pw=\"x\" 1 < 2 > 0"},
        {"", ""},
        // Inside a tag, comments, instructions and declarations stand between the tokens.
        {"<host id=\"3\" <!-- c --> pw=\"x\"/>", "<host id=\"3\" <!-- c --> pw=\"***\"/>"},
        {"<a pw<!-- > -->=<?pi?>\"x\" sitepw=<!x>y/>",
         "<a pw<!-- > -->=<?pi?>\"***\" sitepw=<!x>***/>"},
        {"<<!-- c -->ccnumber <?pi?>>1</ccnumber>", "<<!-- c -->ccnumber <?pi?>>***</ccnumber>"},
        {"<ccnumber><ccnumber <!-- c -->>1</ccnumber>2</ccnumber>", "<ccnumber>***</ccnumber>"},
        {"<ccnumber>1</ccnumber <!-- c -->>t", "<ccnumber>***</ccnumber <!-- c -->>t"},
        // An end tag that the mask does not follow: the mask goes on.
        {"<ccnumber>1</<!-- c -->ccnumber>t", "<ccnumber>***"},
        // A name is read without its quotes: those of its own kind at either end.
        {"<a \"pw\"=\"x\" 'sitepw' = 'y' \"'pw'\"=\"z\" '\"pw\"'='q'/>",
         "<a \"pw\"=\"***\" 'sitepw' = '***' \"'pw'\"=\"z\" '\"pw\"'='q'/>"},
        {"<\"ccnumber\">1</\"ccnumber\">t", "<\"ccnumber\">***</\"ccnumber\">t"},
        // A CDATA section in a tag is a name or a value.
        {"<a <![CDATA[pw]]>=\"x\" sitepw=<![CDATA[a]b]]]>/>",
         "<a <![CDATA[pw]]>=\"***\" sitepw=<![CDATA[***]]>/>"},
        {"<a <![CDATA[\"pw\"]]>=<![CDATA[x]]> <![CDATA[pw]]]>=\"y\"/>",
         "<a <![CDATA[\"pw\"]]>=<![CDATA[***]]> <![CDATA[pw]]]>=\"y\"/>"},
        {"<<![CDATA[cccvv2]]>>1</cccvv2>", "<<![CDATA[cccvv2]]>>***</cccvv2>"},
        // Character references are decoded; what is no reference stays as written.
        {"<a p&#119;=\"x\" &#x73;itepw=y p&#000119;=z p&#0x77;=q p&#119=r p&amp;w=s/>",
         "<a p&#119;=\"***\" &#x73;itepw=*** p&#000119;=*** p&#0x77;=q p&#119=r p&amp;w=s/>"},
        {"<c&#99;number>1</c&#x63;number>t", "<c&#99;number>***</c&#x63;number>t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Covers characters of one byte and of two; the latter bring a zero byte into every ASCII
        // character and put the single cuts inside characters too.
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16Be}) {
            const std::string text = Encode(c.text, encoding);
            const std::string shown = Encode(c.shown, encoding);
            ExpectShownHoweverCut(text, shown, Content::Document);
            // The length is that of the body as sent. The head passes unchanged, so the copy keeps
            // this number although masking usually alters the length of the body.
            const std::string head =
                "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n";
            ExpectShownHoweverCut(head + text, head + shown, Content::HttpMessages);
        }
    }
}

// Compares the filter with the XML parser itself. Reading the original proves that the parser sees
// a secret in such unusual markup; reading the copy proves that the mask stands in its place and
// that the copy still parses to the same structure.
TEST(MaskSecrets, WhatTheParserReadsAsASecretIsMasked) {
    const struct {
        const char* body;
        // What the parser reads of the document, then of its copy.
        const char* read;
        const char* readInCopy;
    } cases[] = {
        {"<host id=\"3\" <!-- c --> pw=\"x\"/>", "<host id=3 pw=x></host>$",
         "<host id=3 pw=***></host>$"},
        {"<host \"pw\"=\"x\" 'sitepw'='y'/>", "<host pw=x sitepw=y></host>$",
         "<host pw=*** sitepw=***></host>$"},
        {"<host <![CDATA[pw]]>=<![CDATA[x]]>/>", "<host pw=x></host>$", "<host pw=***></host>$"},
        {"<host p&#119;=x/>", "<host pw=x></host>$", "<host pw=***></host>$"},
        {"<\"ccnumber\"><!-- c -->1</\"ccnumber\">", "<ccnumber>'1'</ccnumber>$",
         "<ccnumber>'***'</ccnumber>$"},
        {"<<!-- c -->c&#99;number>1</ccnumber>", "<ccnumber>'1'</ccnumber>$",
         "<ccnumber>'***'</ccnumber>$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The declaration goes in front of each body, so the table holds just the part that
        // matters.
        const std::string document = std::string("<?xml version=\"1.0\"?>") + c.body;
        EXPECT_EQ(xmltest::Events(Chaine(std::string_view(document))), c.read);
        const std::string copy = Filtered(document, Content::Document, {});
        EXPECT_EQ(xmltest::Events(Chaine(std::string_view(copy))), c.readInCopy);
    }
}

// ---- HTTP messages

// The bytes of a connection and what their copy shows, message by message.
struct Traffic {
    // Shows as it is: a head, chunk lines.
    Traffic& Plain(std::string_view text) {
        // The same text goes to both sides, which states that the filter must not touch it, even
        // where it looks like a secret.
        bytes += text;
        shown += text;
        return *this;
    }
    // The two versions may differ in length; nothing here checks that they belong together.
    Traffic& Body(std::string_view body, std::string_view bodyShown) {
        bytes += body;
        shown += bodyShown;
        return *this;
    }
    // `head` with the length of `body` and its empty line, then the body.
    Traffic& Sized(std::string_view head, std::string_view body, std::string_view bodyShown) {
        // The head must end its last line with "\r\n", because the length line follows directly.
        // The length counts the body as sent, not as shown.
        return Plain(std::string(head) + "Content-Length: " + std::to_string(body.size()) +
                     "\r\n\r\n")
            .Body(body, bodyShown);
    }
    Traffic& Chunk(std::string_view data, std::string_view dataShown,
                   std::string_view extension = "") {
        // The size line counts the data as sent, in hexadecimal: "mber>4970 10" has 12 bytes and
        // gets "c", and the copy keeps that "c" in front of the masked data. to_chars writes no
        // terminating zero, so the end pointer marks the length; 16 digits are enough for a 64-bit
        // size.
        std::array<char, 16> size{};
        char* end = std::to_chars(size.begin(), size.end(), data.size(), kHexadecimal).ptr;
        return Plain(std::string(size.data(), end) + std::string(extension) + "\r\n")
            .Body(data, dataShown)
            .Plain("\r\n");
    }

    std::string bytes;
    std::string shown;
};

// Here the secrets are the contents of elements; in kRequest they are attribute values, one of
// them with a space. Each constant has a twin that differs only in the masks.
constexpr std::string_view kOrder =
    "<?xml version=\"1.0\"?><order><ccnumber>4970 1000</ccnumber><cccvv2>123</cccvv2></order>";
constexpr std::string_view kOrderShown =
    "<?xml version=\"1.0\"?><order><ccnumber>***</ccnumber><cccvv2>***</cccvv2></order>";
constexpr std::string_view kRequest =
    "<?xml version=\"1.0\"?><request><task code=\"100\" sitepw=\"s3cret\">"
    "<file name=\"a.zip\" pw=\"zip pw\"/></task></request>";
constexpr std::string_view kRequestShown =
    "<?xml version=\"1.0\"?><request><task code=\"100\" sitepw=\"***\">"
    "<file name=\"a.zip\" pw=\"***\"/></task></request>";
// Has no empty line, so Sized can add the length and complete the head.
constexpr std::string_view kOk = "HTTP/1.1 200 OK\r\n";

TEST(MaskSecrets, EachBodyOfAConnectionIsADocumentAndHeadsPassUnchanged) {
    // The framing decides where a document begins and ends. A 204 or 304 has no body, even when a
    // 304 states a length of 99, so the next bytes are a new head. Without a usable length or
    // chunks the body runs to the end, and text that looks like a head inside it belongs to the
    // document. A secret left open at the end of one body must not mask the next message.
    const struct {
        const char* what;
        // In the chunked case one card number is spread over two chunks. The mask appears where
        // the secret begins, in "mber>***", and the rest, "00", simply vanishes from the next
        // chunk. The tag name is cut as well, so the state of the document has to survive the
        // chunk lines, while markup in an extension or a trailer must not affect it.
        Traffic traffic;
    } cases[] = {
        {"answers framed by their length",
         Traffic()
             .Sized("HTTP/1.1 200 OK\r\nX-Note: <a pw=\"h\"><ccnumber>\r\n", kOrder, kOrderShown)
             .Sized(kOk, kOrder, kOrderShown)},
        {"a chunked answer cut in a tag name and in a secret",
         Traffic()
             .Plain("HTTP/1.1 200 OK\r\ntransfer-encoding: gzip, Chunked\r\n\r\n")
             .Chunk("<?xml version=\"1.0\"?><order><ccnu", "<?xml version=\"1.0\"?><order><ccnu")
             .Chunk("mber>4970 10", "mber>***", ";note=\"<cccvv2>\"")
             .Chunk("00</ccnumber><cccvv2>1", "</ccnumber><cccvv2>***")
             .Chunk("23</cccvv2></order>", "</cccvv2></order>")
             .Plain("0\r\nX-Trailer: <a pw=\"t\">\r\n\r\n")
             .Sized(kOk, kOrder, kOrderShown)},
        {"a 100 Continue before the answer",
         Traffic().Plain("HTTP/1.1 100 Continue\r\n\r\n").Sized(kOk, kOrder, kOrderShown)},
        {"a refusal whose body ends in a secret, then the answer",
         Traffic()
             .Sized("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\n",
                    "<html><ccnumber>12", "<html><ccnumber>***")
             .Sized(kOk, kOrder, kOrderShown)},
        {"answers without a body",
         Traffic()
             .Plain("HTTP/1.1 204 No Content\r\n\r\n")
             .Plain("HTTP/1.1 304 Not Modified\r\nContent-Length: 99\r\n\r\n")
             .Sized(kOk, kOrder, kOrderShown)},
        {"a body to the end of the connection, whatever it holds",
         Traffic()
             .Plain("HTTP/1.0 200 OK\r\nServer: shop\r\n\r\n")
             .Body(std::string(kOrder) + "HTTP/1.1 200 OK\r\n\r\n<cccvv2>1</cccvv2>",
                   std::string(kOrderShown) + "HTTP/1.1 200 OK\r\n\r\n<cccvv2>***</cccvv2>")},
        {"a length that cannot be read: the body runs to the end",
         Traffic()
             .Plain("HTTP/1.1 200 OK\r\nContent-Length: 12x\r\n\r\n")
             .Body(std::string(kOrder) + "HTTP/1.1 200 OK\r\n\r\n<cccvv2>1</cccvv2>",
                   std::string(kOrderShown) + "HTTP/1.1 200 OK\r\n\r\n<cccvv2>***</cccvv2>")},
        {"an answer without a head", Traffic().Body(kOrder, kOrderShown)},
        {"requests, with and without a body",
         Traffic()
             .Sized("POST /itf HTTP/1.1\r\nContent-Type: text/xml\r\n", kRequest, kRequestShown)
             .Plain("GET /next?pw=1 HTTP/1.1\r\nHost: shop\r\n\r\n")
             .Sized("\r\nPOST /itf HTTP/1.1\r\n", kRequest, kRequestShown)},
        {"bodies in different widths", Traffic()
                                           .Sized(kOk, Encode(kOrder, Encoding::MarkedUtf16Le),
                                                  Encode(kOrderShown, Encoding::MarkedUtf16Le))
                                           .Sized(kOk, kOrder, kOrderShown)
                                           .Sized(kOk, Encode(kOrder, Encoding::Utf16Be),
                                                  Encode(kOrderShown, Encoding::Utf16Be))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cuts also fall inside status lines, header names, chunk sizes and the empty line
        // between head and body.
        ExpectShownHoweverCut(c.traffic.bytes, c.traffic.shown, Content::HttpMessages);
    }
}

// A chunk may end between the two bytes of a UTF-16 character, so that the next chunk line stands
// in the middle of it. The copy must show that line at a definite place, although the filter
// cannot judge the character before its second byte arrives.
TEST(MaskSecrets, AChunkLineThatCutsAUtf16CharacterKeepsItsPlace) {
    const std::string document = Encode("<a pw=\"xy\"/><ccnumber>1</ccnumber>", Encoding::Utf16Le);
    const std::string shown = Encode("<a pw=\"***\"/><ccnumber>***</ccnumber>", Encoding::Utf16Le);
    // Gives the offset of the second byte of a unit, so a cut there splits that unit: unit 7, the
    // 'x' of the value, gives 15.
    const auto lineAt = [](size_t unit) { return 2 * unit + 1; };
    const struct {
        const char* what;
        // Where the first chunk of the document ends. The expected places count bytes of the copy:
        // the mask of the value fills bytes 14 to 19, so a line that splits 'x' stands at 20, and
        // one that splits the closing quote, now at bytes 20 and 21, stands at 21. In the name of
        // the end tag the place is 52, right after the second mask, because the tag is held back
        // until its name is known.
        size_t cut;
        // Where the chunk line stands in the copy of the document.
        size_t place;
        // Goes on the size line of the second chunk, the one that interrupts the character; with
        // 100 more bytes it makes that line long.
        std::string extension;
    } cases[] = {
        {"the first character", lineAt(0), 1, ""},
        {"a secret value's character", lineAt(7), 20, ""},
        {"the closing quote", lineAt(9), 21, ""},
        {"a secret text", lineAt(22), 52, ""},
        {"the name of the secret's end tag", lineAt(32), 52, ""},
        {"the '>' of the secret's end tag", lineAt(33), 73, ""},
        // Longer than what waits for the character: the character follows the line.
        {"the closing quote, with a long line", lineAt(9), 20, ";" + std::string(100, 'e')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Traffic traffic;
        // The first chunk ends in half a character and the second begins with the other half. The
        // sizes follow the original data, while the shown parts are split at the place in the
        // copy.
        traffic.Plain("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
            .Chunk(document.substr(0, c.cut), shown.substr(0, c.place))
            .Chunk(document.substr(c.cut), shown.substr(c.place), c.extension)
            .Plain("0\r\n\r\n");
        ExpectShownHoweverCut(traffic.bytes, traffic.shown, Content::HttpMessages);
    }
}

// ---- The stream itself

TEST(MaskSecrets, FinishingWritesWhatWaitedThenFinishesTheInner) {
    // Eight characters in 16 bytes. The chunk below takes 15 of them and so ends in the first half
    // of the 'x'.
    const std::string value = Encode("<a pw=\"x", Encoding::Utf16Le);
    // Half a character at the end is kept when it stands in plain text and dropped when it belongs
    // to a secret, since it would give away a part of it. A chunk line that waited behind such a
    // half is still written, even though no data follows it.
    const struct {
        const char* what;
        Content content;
        Traffic traffic;
    } cases[] = {
        {"half a character that shows", Content::Document,
         Traffic().Body(Encode("<a>b", Encoding::Utf16Le) + "A",
                        Encode("<a>b", Encoding::Utf16Le) + "A")},
        {"half a character of a secret", Content::Document,
         Traffic().Body(Encode("<ccnumber>1", Encoding::Utf16Le) + "A",
                        Encode("<ccnumber>***", Encoding::Utf16Le))},
        {"a chunk line after half a character of a secret", Content::HttpMessages,
         Traffic()
             .Plain("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
             .Chunk(value.substr(0, value.size() - 1), Encode("<a pw=\"***", Encoding::Utf16Le))
             .Plain("5\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sink sink;
        CMibMaskSecretsOStream filter(&sink, c.content);
        EXPECT_TRUE(
            filter.WriteRaw(c.traffic.bytes.data(), static_cast<uint32_t>(c.traffic.bytes.size())));
        filter.Finish();
        EXPECT_EQ(sink.bytes, c.traffic.shown);
        // Finishing the filter has to finish the stream it writes to as well.
        EXPECT_TRUE(sink.IsClosed());
    }

    // A refusing inner stream shows in two ways: WriteRaw returns false, while Finish throws. The
    // inner stream must be closed all the same, so the exception may not come at the expense of
    // finishing it.
    Sink refusing;
    refusing.refuse = true;
    CMibMaskSecretsOStream filter(&refusing, Content::HttpMessages);
    EXPECT_FALSE(filter.WriteRaw(kOk.data(), static_cast<uint32_t>(kOk.size())));
    EXPECT_THROW(filter.Finish(), EInetException);
    EXPECT_TRUE(refusing.IsClosed());
}

TEST(MaskSecrets, MemoryDoesNotGrowWithTheInput) {
    constexpr uint32_t kChunks = 10000;
    Sink sink;
    // Appending to the sink's string would allocate and be counted along with the filter.
    sink.keep = false;
    // The filter, the head and the chunk are all made before the counting starts, so just the
    // writes are measured.
    CMibMaskSecretsOStream filter(&sink, Content::HttpMessages);
    const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    Traffic chunk;
    chunk.Chunk("<a pw=\"1\"><ccnumber>12</ccnumber></a>",
                "<a pw=\"***\"><ccnumber>***</ccnumber></a>");
    const uint32_t allocations = support::CountAllocations([&] {
        filter.WriteRaw(head.data(), static_cast<uint32_t>(head.size()));
        for (uint32_t i = 0; i < kChunks; ++i) {
            // Single bytes are the hardest case for buffers: every tag, name and size line has to
            // be carried over from one write to the next, 10000 chunks long.
            for (const char& c : chunk.bytes) filter.WriteRaw(&c, 1);
        }
    });
    EXPECT_EQ(allocations, 0U);
    // Finish is not called, so the exact count also shows that nothing is held back once a chunk
    // has ended.
    EXPECT_EQ(sink.count, head.size() + kChunks * chunk.shown.size());
}

}  // namespace
