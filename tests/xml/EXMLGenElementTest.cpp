/*
 * Checks the writer that sends XML to a stream while the document is being built. A start tag is
 * out once the first child is added or the element closes, so attributes and value must be set
 * before that; the end tag follows at Close or in the destructor. EXMLDoc is the root writer,
 * which adds the declaration and encodes for the stream's charset. XMLSink collects the bytes and
 * the single writes, and can fail at a chosen write. Many tests keep the writer in an inner block,
 * so that its destructor has finished the output before it is compared.
 */
#include "xml/EXMLGenElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "inet/EInetException.h"
#include "inet/streams/Charset.h"
#include "support/Faults.h"
#include "support/Texts.h"
#include "xml/XMLSink.h"

namespace {

using namespace std::literals;
using testing::Contains;
using testing::StartsWith;

constexpr uint32_t kUtf8 = CodeOf(Charset::Utf8);
constexpr uint32_t kAnsi = CodeOf(Charset::Windows1252);

TEST(EXMLGenElement, WritesOneTagPerLineIndentedByItsDepth) {
    XMLSink sink(kUtf8);
    {
        EXMLDoc root("r", &sink);
        root.GetAttribute("v") = EVariant(int32_t{1});
        EXMLGenElement* t = root.AddChild("t");
        t->GetAttribute("c") = EVariant(int32_t{2});
        // Adding s forces out the start tag of t, so the attribute c had to be set before this
        // line.
        t->AddChild("s")->GetValue() = EVariant(Chaine("abc"));
    }
    EXPECT_EQ(sink.bytes,
              "<?xml version=\"1.0\"?>\r\n"
              "<r v=\"1\">\r\n"
              "\t<t c=\"2\">\r\n"
              "\t\t<s>abc</s>\r\n"
              "\t</t>\r\n"
              "</r>\r\n");
}

TEST(EXMLGenElement, AnElementWithNeitherValueNorChildrenIsAnEmptyElementTag) {
    XMLSink sink(kAnsi);
    // The last argument is the depth, written as that many tabs: 2 gives two.
    EXMLGenElement x("x", &sink, 2);
    x.GetAttribute("a") = EVariant(int32_t{1});
    x.GetAttribute("empty");
    x.Close();
    EXPECT_EQ(sink.bytes, "\t\t<x a=\"1\" empty=\"\"/>\r\n");
    EXPECT_EQ(x.GetState(), EXMLGenElement::State::Closed);
}

// The end tag stands on its own line here because a child was written after the text.
TEST(EXMLGenElement, AValueComesRightAfterTheStartTagAndBeforeTheChildren) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("e", &sink, 0);
        e.GetValue() = EVariant(Chaine("text"));
        e.AddChild("c");
    }
    EXPECT_EQ(sink.bytes, "<e>text\r\n\t<c/>\r\n</e>\r\n");
}

// An end tag normally follows the value directly. This value ends with a line break, so the end
// tag begins a new line and gets the element's one tab.
TEST(EXMLGenElement, AValueEndingItsLineIndentsTheEndTag) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("e", &sink, 1);
        e.GetValue() = EVariant(Chaine("two\r\nlines\r\n"));
    }
    EXPECT_EQ(sink.bytes, "\t<e>two\r\nlines\r\n\t</e>\r\n");
}

// The setting passes on to children and grandchildren. Only the tabs are dropped; the line breaks
// remain.
TEST(EXMLGenElement, WithoutIndentationNoTabIsWritten) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("e", &sink, EXMLGenElement::kNoIndent);
        e.AddChild("c")->AddChild("d");
    }
    EXPECT_EQ(sink.bytes, "<e>\r\n<c>\r\n<d/>\r\n</c>\r\n</e>\r\n");
}

// Without a name there are no tags and no indentation, only the escaped value and a line break.
// The second child has no value either and leaves nothing in the output.
TEST(EXMLGenElement, AnUnnamedElementWritesOnlyItsValue) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("e", &sink, 0);
        e.AddChild("")->GetValue() = EVariant(Chaine("a<b"));
        e.AddChild("");
    }
    EXPECT_EQ(sink.bytes, "<e>\r\na&lt;b\r\n</e>\r\n");
}

// Names go out as given, even with & or < in them, so the caller has to supply valid ones. In the
// value the control character 1 becomes a space, while the tab is kept.
TEST(EXMLGenElement, EscapesValuesButNeverNames) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("a&b", &sink, 0);
        e.GetAttribute("n<") = EVariant(Chaine("a\"b<c&d"));
        e.GetValue() = EVariant(Chaine("'x'\x01>\t"sv));
    }
    EXPECT_EQ(sink.bytes, "<a&b n<=\"a&quot;b&lt;c&amp;d\">&apos;x&apos; &gt;\t</a&b>\r\n");
}

TEST(EXMLGenElement, FormatsEveryTypeInItsHandlersTextForm) {
    const struct {
        EVariant value;
        const char* text;
    } cases[] = {
        {EVariant(int32_t{-12}), "-12"}, {EVariant(uint32_t{4000000000}), "4000000000"},
        {EVariant(true), "1"},           {EVariant(2.5), "2.5"},
        {EVariant(Chaine("<")), "&lt;"}, {EVariant(), ""},
    };
    for (const auto& [value, text] : cases) {
        // The old content shows that the result replaces the text and is not appended, even for a
        // variant without a value.
        Chaine out = "old";
        EXMLGenElement::FormatValue(out, value);
        EXPECT_EQ(out, text);
    }
}

TEST(EXMLGenElement, WhatIsSetAfterTheStartTagIsNotWritten) {
    XMLSink sink(kAnsi);
    {
        EXMLGenElement e("e", &sink, 0);
        e.GetAttribute("early") = EVariant(Chaine("1"));
        e.AddChild("c");
        e.GetAttribute("late") = EVariant(Chaine("2"));
        e.GetValue() = EVariant(Chaine("late value"));
    }
    EXPECT_EQ(sink.bytes, "<e early=\"1\">\r\n\t<c/>\r\n</e>\r\n");
}

// An open child is returned again as long as its name is asked for. Another name closes it, and so
// a is written before b.
TEST(EXMLGenElement, GetChildKeepsFillingOneChildUntilAnotherNameIsAsked) {
    XMLSink sink(kAnsi);
    EXMLGenElement e("e", &sink, 0);
    EXMLGenElement* a = e.GetChild("a");
    EXPECT_EQ(e.GetChild("a"), a);
    a->GetAttribute("n") = EVariant(Chaine("1"));

    EXMLGenElement* b = e.GetChild("b");
    EXPECT_EQ(e.GetChild("b"), b);
    // Once b is closed, the same name starts a second b, in the state Nothing because none of it
    // is written yet.
    b->Close();
    EXMLGenElement* secondB = e.GetChild("b");
    EXPECT_EQ(secondB->GetState(), EXMLGenElement::State::Nothing);
    e.Close();
    EXPECT_EQ(sink.bytes, "<e>\r\n\t<a n=\"1\"/>\r\n\t<b/>\r\n\t<b/>\r\n</e>\r\n");
}

TEST(EXMLGenElement, ClosingTwiceWritesNothingTheSecondTime) {
    XMLSink sink(kAnsi);
    EXMLGenElement e("e", &sink, 0);
    e.AddChild("c");
    e.Close();
    const std::string once = sink.bytes;
    e.Close();
    // No child is open any more, so this call must write nothing either.
    e.CloseChild();
    EXPECT_EQ(sink.bytes, once);
}

// Whichever allocation of the closing tags is refused, the destruction gets through.
TEST(EXMLGenElement, ADestructorSurvivesMemoryRunningOut) {
    uint32_t refused = 0;
    // Refuses the first allocation of the destruction, then the second, and so on. The loop ends
    // when the destruction makes fewer than n allocations, since none was refused in that round.
    for (uint32_t n = 1;; ++n) {
        XMLSink sink(kUtf8);
        auto doc = std::make_unique<EXMLDoc>("r", &sink);
        EXMLGenElement* t = doc->AddChild("t");
        t->GetAttribute("a") = EVariant(Chaine("1"));
        t->AddChild("s")->GetValue() = EVariant(Chaine("text"));
        uint32_t made = 0;
        {
            // The watch covers only the destruction; the document is built before it, so its
            // allocations are neither counted nor refused.
            const support::AllocationWatch watch(n);
            doc.reset();
            made = watch.Count();
        }
        if (made < n) break;
        ++refused;
    }
    // Without at least one refusal the loop would have tested nothing.
    EXPECT_GT(refused, 0U);
}

TEST(EXMLGenElement, EachTagReachesTheStreamInOneWrite) {
    XMLSink sink(kAnsi);
    {
        EXMLDoc doc("r", &sink);
        EXMLGenElement* t = doc.AddChild("t");
        t->GetAttribute("a") = EVariant(Chaine("1"));
        t->GetAttribute("b") = EVariant(Chaine("2"));
        t->AddChild("s");
    }
    // The start tag is a single write with no line break, because a value could still have
    // followed it on the same line.
    EXPECT_THAT(sink.writes, Contains("\t<t a=\"1\" b=\"2\">"));
    EXPECT_THAT(sink.writes, Contains("\t\t<s/>\r\n"));
    EXPECT_THAT(sink.writes, Contains("\t</t>\r\n"));
}

// UTF-8 and US-ASCII get no encoding attribute, the others do. The same letter becomes two bytes
// in UTF-8, one byte of a different value in IBM850, and a plain e in US-ASCII, which cannot hold
// it.
TEST(EXMLDoc, DeclaresTheCharsetOfItsStreamAndEncodesIntoIt) {
    const struct {
        Charset charset;
        std::string bytes;
    } cases[] = {
        {Charset::Utf8, "<?xml version=\"1.0\"?>\r\n<r>\xC3\xA9</r>\r\n"},
        {Charset::UsAscii, "<?xml version=\"1.0\"?>\r\n<r>e</r>\r\n"},
        {Charset::Windows1252,
         "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\r\n<r>\xE9</r>\r\n"},
        {Charset::Latin1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r>\xE9</r>\r\n"},
        {Charset::Ibm850, "<?xml version=\"1.0\" encoding=\"IBM850\"?>\r\n<r>\x82</r>\r\n"},
    };
    for (const auto& [charset, bytes] : cases) {
        XMLSink sink(CodeOf(charset));
        {
            EXMLDoc doc("r", &sink);
            doc.GetValue() = EVariant(Chaine(u"é"_ansi));
        }
        EXPECT_EQ(sink.bytes, bytes) << CodeOf(charset);
    }
}

TEST(EXMLDoc, AUtf16DocumentBeginsWithItsByteOrderMark) {
    XMLSink sink(CodeOf(Charset::Utf16LittleEndian));
    { const EXMLDoc doc("r", &sink); }
    // FF FE is the little-endian byte order mark. After it, each ASCII character is its own byte
    // followed by a zero byte. The view leaves out the literal's final NUL, which would otherwise
    // add two bytes.
    std::string expected = "\xFF\xFE";
    for (const char c :
         std::string_view("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<r/>\r\n")) {
        expected += c;
        expected += '\0';
    }
    EXPECT_EQ(sink.bytes, expected);
}

TEST(EXMLDoc, AStreamOfAnUnknownCharsetFailsAtTheFirstWrite) {
    XMLSink sink(CodeOf(Charset::Unsupported));
    try {
        // The exception has to leave the constructor, which already writes the declaration: a
        // failure in the destructor would be swallowed.
        const EXMLDoc doc("r", &sink);
        FAIL() << "no exception";
    } catch (const EInetException& e) {
        EXPECT_EQ(e.GetCode(), static_cast<int32_t>(Message::InetCharsetNotImplemented));
    }
    EXPECT_TRUE(sink.bytes.empty());
}

TEST(EXMLGenElement, AFailedWriteWhileClosingAChildDeletesItAndPassesOn) {
    XMLSink sink(kAnsi);
    EXMLGenElement e("e", &sink, 0);
    e.AddChild("c")->AddChild("d");
    // The index of the next write. The tags of e and c are already out, so the failure strikes
    // while d is being written.
    sink.failingWrite = sink.writes.size();
    EXPECT_THROW(e.CloseChild(), EInetException);
    EXPECT_EQ(e.GetState(), EXMLGenElement::State::StartTagAndValue);
    EXPECT_TRUE(sink.IsMuted());

    // The child is gone: a new one of the same name is a new writer, and nothing more is written.
    const size_t written = sink.bytes.size();
    EXPECT_EQ(e.GetChild("c")->GetState(), EXMLGenElement::State::Nothing);
    e.Close();
    EXPECT_EQ(sink.bytes.size(), written);
}

// An exception that leaves a destructor would normally end the program, so the failure can be seen
// only on the stream, which stays muted.
TEST(EXMLGenElement, TheDestructorSwallowsAFailureThatTheStreamKeeps) {
    XMLSink sink(kAnsi);
    {
        EXMLDoc doc("r", &sink);
        doc.AddChild("c");
        sink.failingWrite = sink.writes.size();
    }
    EXPECT_TRUE(sink.IsMuted());
    EXPECT_THAT(sink.bytes, StartsWith("<?xml"));
}

// Checked at the root, the child and the grandchild, so the stream is passed down through every
// level that AddChild makes here.
TEST(EXMLGenElement, EveryWriterGivesTheStreamThatTheDocumentGoesTo) {
    for (const uint32_t charset : {kUtf8, kAnsi}) {
        XMLSink sink(charset);
        EXMLDoc root("r", &sink);
        EXMLGenElement* child = root.AddChild("t");
        EXPECT_EQ(root.GetOutputStream(), &sink) << charset;
        EXPECT_EQ(child->GetOutputStream(), &sink) << charset;
        EXPECT_EQ(child->AddChild("s")->GetOutputStream(), &sink) << charset;
    }
}

}  // namespace
