// The writer's documents as an independent parser reads them.
#include <expat.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inet/streams/Charset.h"
#include "support/Texts.h"
#include "xml/EXMLGenElement.h"
#include "xml/XMLSink.h"

namespace {

using namespace std::literals;
using testing::ElementsAre;

// What the parser reports, one line per event, the text between tags but for its white space.
struct Events {
    std::vector<std::string> lines;
    std::string text;

    void FlushText() {
        if (text.find_first_not_of(" \t\r\n") != std::string::npos) lines.push_back("text " + text);
        text.clear();
    }
};

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& events = *static_cast<Events*>(data);
    events.FlushText();
    std::string line = std::string("start ") + name;
    for (const XML_Char** a = attributes; *a; a += 2) line += std::string(" ") + a[0] + "=" + a[1];
    events.lines.push_back(line);
}

void OnEnd(void* data, const XML_Char* name) {
    auto& events = *static_cast<Events*>(data);
    events.FlushText();
    events.lines.push_back(std::string("end ") + name);
}

void OnText(void* data, const XML_Char* text, int length) {
    static_cast<Events*>(data)->text.append(text, length);
}

// Fails the test with the parser's message when the document is not well formed.
std::vector<std::string> Parse(const std::string& document) {
    Events events;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &events);
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    const auto status = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1);
    EXPECT_EQ(status, XML_STATUS_OK) << XML_ErrorString(XML_GetErrorCode(parser)) << " at line "
                                     << XML_GetCurrentLineNumber(parser);
    XML_ParserFree(parser);
    return events.lines;
}

// A catalogue-like document whose values hold every character that needs care.
std::string WriteDocument(Charset charset) {
    XMLSink sink(CodeOf(charset));
    {
        EXMLDoc doc("catalogue", &sink);
        doc.GetAttribute("version") = EVariant(int32_t{2});
        EXMLGenElement* product = doc.AddChild("product");
        product->GetAttribute("ref") = EVariant(Chaine("a\"b<c&d'e>"));
        product->GetChild("name")->GetValue() = EVariant(Chaine(u"Crème brûlée"_ansi));
        product->AddChild("note")->GetValue() =
            EVariant(Chaine("bell\x07 nul\0 esc\x1B tab\tend"sv));
        product->AddChild("empty");
        doc.AddChild("price")->GetValue() = EVariant(2.5);
    }
    return sink.bytes;
}

TEST(ExpatReadsTheWritersDocuments, InEveryCharsetThatItKnows) {
    for (const Charset charset : {Charset::Utf8, Charset::Utf16LittleEndian, Charset::Latin1}) {
        EXPECT_THAT(
            Parse(WriteDocument(charset)),
            ElementsAre("start catalogue version=2", "start product ref=a\"b<c&d'e>", "start name",
                        "text Crème brûlée", "end name", "start note",
                        "text bell  nul  esc  tab\tend", "end note", "start empty", "end empty",
                        "end product", "start price", "text 2.5", "end price", "end catalogue"))
            << CodeOf(charset);
    }
}

}  // namespace
