// What the parser tests read documents with and how they write down the events.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetIStream.h"
#include "xml/EXMLParser.h"

namespace xmltest {

// Delivers a text in pieces of at most `cut` bytes, as a slow socket would.
class CutStream : public EInetIStream {
public:
    CutStream(const Chaine& bytes, uint32_t cut) : bytes_(bytes), cut_(cut) {}

    uint32_t GetAvailable() override { return std::min(cut_, Left()); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        const uint32_t count = std::min({size, cut_, Left()});
        std::memcpy(buffer, bytes_.c_str() + read_, count);
        read_ += count;
        return count;
    }

private:
    uint32_t Left() const { return bytes_.GetLength() - read_; }

    Chaine bytes_;
    uint32_t cut_;
    uint32_t read_ = 0;
};

// Appends one event: "<name a=v>" for a start, "'text'" for a text, "</name>" for an end and
// "$" for the end of the document.
inline void WriteEvent(std::string& out, const EXMLParser& parser, uint32_t event) {
    switch (event) {
        case EXMLParser::kStartOfElement: {
            const EXMLParserData& top = parser.Top();
            out.append("<").append(top.GetName().View());
            for (uint32_t i = 0; i < top.CountAttributes(); ++i) {
                Chaine name;
                top.GetAttributeName(name, static_cast<int32_t>(i));
                out.append(" ").append(name.View()).append("=");
                out.append(top.GetAttributeAt(i).ToChaine().View());
            }
            out.append(">");
            break;
        }
        case EXMLParser::kText:
            out.append("'").append(parser.GetData().GetValue().ToChaine().View()).append("'");
            break;
        case EXMLParser::kEndOfElement:
            out.append("</").append(parser.GetData().GetName().View()).append(">");
            break;
        default: out.append("$"); break;
    }
}

// Every event of a document, read in pieces of `cut` bytes.
inline std::string Events(const Chaine& document, uint32_t cut = UINT32_MAX, uint32_t charset = 0) {
    CutStream in(document, cut);
    EXMLParser parser(&in, charset);
    std::string out;
    for (;;) {
        const uint32_t event = parser.Next();
        WriteEvent(out, parser, event);
        if (event == EXMLParser::kEndOfDocument) return out;
    }
}

}  // namespace xmltest
