// The parser's reading of well-formed documents against an independent parser's.
#include <expat.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "inet/streams/EInetEncodedBuffer.h"
#include "xml/ParserEvents.h"

namespace {

// Random well-formed documents in Windows-1252, with every construct that the parser reads.
class DocumentMaker {
public:
    // The seed settles the whole document: each choice comes from this one generator, taken modulo
    // and not through a standard distribution, whose results may differ between libraries. A
    // document that fails can so be made again from its seed.
    explicit DocumentMaker(uint32_t seed) : random_(seed) {}

    std::string Make() {
        std::string out = "<?xml version=\"1.0\"?>";
        if (Chance(2)) out += "\n<!-- head -->\n";
        Element(out, 0, Chance(3));
        return out;
    }

private:
    bool Chance(uint32_t oneIn) { return random_() % oneIn == 0; }
    template <size_t N>
    const char* Pick(const char* const (&choices)[N]) {
        return choices[random_() % N];
    }

    // Writes one element and recurses for its children. The depth grows by one with each call and
    // an element at depth 5 is closed as an empty one, so at most six elements are open at a time.
    void Element(std::string& out, uint32_t depth, bool preserve) {
        static const char* const kNames[] = {"a", "item", "x-y", "r.s", "_z", "\xE9l"};
        const std::string name = Pick(kNames);
        out += "<" + name;
        if (depth == 0 && preserve) out += " xml:space=\"preserve\"";
        static const char* const kAttributes[] = {"id", "ref", "n"};
        for (uint32_t i = 0, count = random_() % 3; i < count; ++i) {
            // The names are taken in order by index, so an element has none twice; expat refuses a
            // repeated attribute as not well-formed.
            out += std::string(i == 0 ? " " : "\n  ") + kAttributes[i] + "=";
            out += Chance(2) ? "\"" + AttributeText('"') + "\"" : "'" + AttributeText('\'') + "'";
        }
        if (depth > 4 || Chance(5)) {
            out += "/>";
            return;
        }
        out += ">";
        for (uint32_t i = 0, count = random_() % 5; i < count; ++i) {
            switch (random_() % 6) {
                case 0: Element(out, depth + 1, preserve); break;
                case 1: out += "<![CDATA[" + std::string(Pick(kCData)) + "]]>"; break;
                case 2: out += Chance(2) ? "<!-- c > <d> -->" : "<?pi a > b?>"; break;
                default: out += Text(); break;
            }
        }
        out += "</" + name + ">";
    }

    std::string AttributeText(char quote) {
        static const char* const kPieces[] = {"v",      "1 2",    "&lt;",     "&amp;",
                                              "&quot;", "&apos;", "&#233;",   "&#x20AC;",
                                              ">",      "\n",     "\xE9t\xE9"};
        std::string out;
        for (uint32_t i = 0, count = random_() % 4; i < count; ++i) out += Pick(kPieces);
        // The other quote goes in unescaped, which is allowed because the value is enclosed in the
        // one passed in. The pieces hold quotes only as references.
        out += quote == '"' ? "'" : "\"";
        return out;
    }

    std::string Text() {
        // None of the pieces has a square bracket, so chance cannot put ]]> together, which may
        // not stand in character data.
        static const char* const kPieces[] = {"word", " ",     "  ",    "\t",       "\n",    "&lt;",
                                              "&gt;", "&amp;", "&#65;", "&#x4E2D;", "\"q\"", "'a'",
                                              ">",    "=",     "/",     "\xC0 la"};
        std::string out;
        for (uint32_t i = 0, count = 1 + random_() % 5; i < count; ++i) out += Pick(kPieces);
        return out;
    }

    // With ]] as its content a section ends in ]]]]>, and just the last two brackets belong to the
    // terminator.
    static constexpr const char* kCData[] = {"", " raw <b> & ", "]]", "x"};

    std::mt19937 random_;
};

// Writes the independent parser's reading in the parser's form: an element's value is its text
// before its first child, a later text an unnamed element; in the default space mode white
// space becomes one blank between words and vanishes at both ends, CDATA sections stay as they
// are.
class ExpatReading {
public:
    explicit ExpatReading(const std::string& utf8) {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ExpatReading::Start, &ExpatReading::End);
        XML_SetCharacterDataHandler(parser, &ExpatReading::Characters);
        XML_SetCdataSectionHandler(parser, &ExpatReading::StartCData, &ExpatReading::EndCData);
        // The handlers run inside this call and write to out_, so the reading is complete when it
        // returns. The last argument says that no more input follows, which lets expat report an
        // element left open.
        ok_ = XML_Parse(parser, utf8.data(), static_cast<int>(utf8.size()), XML_TRUE) ==
              XML_STATUS_OK;
        XML_ParserFree(parser);
        out_ += "$";
    }

    bool Ok() const { return ok_; }
    const std::string& Events() const { return out_; }

private:
    struct Open {
        std::string name;
        bool preserve;
        // Set when the first child starts. Flush uses it to tell the element's own value from a
        // later text.
        bool hadChild = false;
    };
    struct Piece {
        std::string text;
        bool literal;
    };

    // UTF-8 takes at least one byte for a character, so length bytes are room enough for a set
    // with one byte each: the two bytes \xC3\xA9 become one. The result of Decode then cuts the
    // string to its real length.
    static std::string Ansi(const char* utf8, size_t length) {
        EInetEncodedBuffer buffer(Charset::Utf8);
        std::memcpy(buffer.GetBuffer(static_cast<uint32_t>(length)), utf8, length);
        buffer.ReleaseBuffer(static_cast<int32_t>(length));
        std::string out(length, '\0');
        out.resize(buffer.Decode(out.data(), static_cast<uint32_t>(length)));
        return out;
    }

    static void Start(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto& reading = *static_cast<ExpatReading*>(self);
        // The pending text belongs to the parent, so it is flushed before hadChild is set. If a
        // holds x, the element b and then y, the x is still written as the value of a, the y later
        // as an unnamed element.
        reading.Flush();
        bool preserve = !reading.open_.empty() && reading.open_.back().preserve;
        if (!reading.open_.empty()) reading.open_.back().hadChild = true;
        const std::string ansiName = Ansi(name, std::strlen(name));
        reading.out_ += "<" + ansiName;
        for (const XML_Char** at = attributes; *at; at += 2) {
            const std::string value = Ansi(at[1], std::strlen(at[1]));
            if (std::string(at[0]) == "xml:space") preserve = value == "preserve";
            reading.out_ += " " + Ansi(at[0], std::strlen(at[0])) + "=" + value;
        }
        reading.out_ += ">";
        reading.open_.push_back({ansiName, preserve});
    }

    static void End(void* self, const XML_Char* /*name*/) {
        auto& reading = *static_cast<ExpatReading*>(self);
        reading.Flush();
        reading.out_ += "</" + reading.open_.back().name + ">";
        reading.open_.pop_back();
    }

    static void Characters(void* self, const XML_Char* text, int length) {
        auto& reading = *static_cast<ExpatReading*>(self);
        // expat may hand over one run of text in several calls, so text of the same kind is joined
        // to the last piece; a change between section and plain text opens a new one.
        if (reading.pieces_.empty() || reading.pieces_.back().literal != reading.inCData_) {
            reading.pieces_.push_back({"", reading.inCData_});
        }
        reading.pieces_.back().text += Ansi(text, static_cast<size_t>(length));
    }

    static void StartCData(void* self) {
        auto& reading = *static_cast<ExpatReading*>(self);
        reading.inCData_ = true;
        // An empty section is text all the same.
        reading.pieces_.push_back({"", true});
    }
    static void EndCData(void* self) { static_cast<ExpatReading*>(self)->inCData_ = false; }

    // The text gathered since the last tag, as the parser reports it.
    void Flush() {
        if (pieces_.empty() || open_.empty()) {
            pieces_.clear();
            return;
        }
        std::string text;
        bool any = false;
        if (open_.back().preserve) {
            for (const Piece& piece : pieces_) text += piece.text;
            any = true;
        } else {
            // White space is held back as one pending blank and written when something follows it,
            // so it vanishes at the end; while any is false it vanishes at the start. Take x and a
            // blank, a section with one blank, y and two blanks, then z: the result is x, two
            // blanks, y, two blanks, z.
            bool space = false;
            for (const Piece& piece : pieces_) {
                if (piece.literal) {
                    if (any && space) text += ' ';
                    text += piece.text;
                    any = true;
                    space = false;
                    continue;
                }
                for (const char c : piece.text) {
                    if (c == ' ' || c == '\t' || c == '\n') {
                        space = true;
                        continue;
                    }
                    if (any && space) text += ' ';
                    text += c;
                    any = true;
                    space = false;
                }
            }
        }
        pieces_.clear();
        if (!any) return;
        if (open_.back().hadChild) {
            out_ += "<>'" + text + "'</>";
        } else {
            out_ += "'" + text + "'";
        }
    }

    std::string out_;
    std::vector<Open> open_;
    std::vector<Piece> pieces_;
    bool inCData_ = false;
    bool ok_ = false;
};

TEST(EXMLParserAgainstExpat, WellFormedDocumentsReadAlike) {
    constexpr uint32_t kDocuments = 400;
    for (uint32_t seed = 0; seed < kDocuments; ++seed) {
        const std::string document = DocumentMaker(seed).Make();
        EInetEncodedBuffer buffer(Charset::Utf8);
        // The declaration names no encoding, so the bytes have to be UTF-8; expat is told so
        // outright.
        buffer.EncodeText(Charset::Utf8, Chaine(std::string_view(document)));
        const Chaine utf8 = buffer.GetRawBytes();
        const ExpatReading expat(std::string(utf8.View()));
        // A refusal here means that DocumentMaker wrote something not well-formed, which leaves no
        // reading to compare with.
        ASSERT_TRUE(expat.Ok()) << document;
        EXPECT_EQ(xmltest::Events(utf8), expat.Events()) << document;
        // The second reading takes the input in cuts of 1, so tokens are split between reads.
        EXPECT_EQ(xmltest::Events(utf8, 1), expat.Events()) << document;
    }
}

}  // namespace
