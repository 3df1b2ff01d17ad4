#include "connector/service/CMibMaskSecretsOStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inet/streams/Charset.h"

namespace {

// Keeps what is written.
class Sink : public EInetOStream {
public:
    Sink() : EInetOStream(CodeOf(Charset::Utf8)) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }

    std::string bytes;
};

// What the filter passes on of `text`, given to it in pieces cut at `cuts`.
std::string Filtered(const std::string& text, const std::vector<size_t>& cuts) {
    Sink sink;
    CMibMaskSecretsOStream filter(&sink);
    size_t from = 0;
    for (const size_t cut : cuts) {
        EXPECT_TRUE(filter.WriteRaw(text.data() + from, static_cast<uint32_t>(cut - from)));
        from = cut;
    }
    EXPECT_TRUE(filter.WriteRaw(text.data() + from, static_cast<uint32_t>(text.size() - from)));
    return sink.bytes;
}

constexpr char kRequest[] =
    "POST /itf HTTP/1.0\r\nContent-Type: text/xml; charset=utf-8\r\n\r\n"
    "<?xml version=\"1.0\"?>\r\n<request version=\"1\">\r\n"
    "\t<task code=\"100\" sitename=\"shop1\" sitepw=\"s3cret\">\r\n"
    "\t\t<file name=\"a.zip\" size=\"10\" hostid=\"7\" pw=\"zip pw\"/>\r\n"
    "\t</task>\r\n</request>\r\n";
constexpr char kMaskedRequest[] =
    "POST /itf HTTP/1.0\r\nContent-Type: text/xml; charset=utf-8\r\n\r\n"
    "<?xml version=\"1.0\"?>\r\n<request version=\"1\">\r\n"
    "\t<task code=\"100\" sitename=\"shop1\" sitepw=\"***\">\r\n"
    "\t\t<file name=\"a.zip\" size=\"10\" hostid=\"7\" pw=\"***\"/>\r\n"
    "\t</task>\r\n</request>\r\n";
constexpr char kAnswer[] =
    "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><response version=\"1\"><task status=\"1\">"
    "<order><ccnumber>4970 1000 0000 0063</ccnumber><cccvv2>123</cccvv2><total>9</total></order>"
    "<hosts><host id=\"7\" pw = 'p\"w' userid=\"me\"/></hosts></task></response>";
constexpr char kMaskedAnswer[] =
    "HTTP/1.0 200 OK\r\n\r\n<?xml version=\"1.0\"?><response version=\"1\"><task status=\"1\">"
    "<order><ccnumber>***</ccnumber><cccvv2>***</cccvv2><total>9</total></order>"
    "<hosts><host id=\"7\" pw = '***' userid=\"me\"/></hosts></task></response>";

TEST(MaskSecrets, ASecretIsMaskedWhereverTheWritesCutIt) {
    for (const auto& [text, masked] :
         {std::pair{kRequest, kMaskedRequest}, std::pair{kAnswer, kMaskedAnswer}}) {
        const std::string whole = text;
        EXPECT_EQ(Filtered(whole, {}), masked);
        for (size_t cut = 1; cut < whole.size(); ++cut) {
            ASSERT_EQ(Filtered(whole, {cut}), masked) << "cut at " << cut;
        }
        std::vector<size_t> everyByte;
        for (size_t cut = 1; cut < whole.size(); ++cut) everyByte.push_back(cut);
        EXPECT_EQ(Filtered(whole, everyByte), masked);
    }
}

TEST(MaskSecrets, OnlyTheSecretsChange) {
    const struct {
        const char* text;
        const char* masked;
    } cases[] = {
        {"<a pw=\"\"/>", "<a pw=\"***\"/>"},
        {"<a pw=x sitepw=yy>t</a>", "<a pw=*** sitepw=***>t</a>"},
        {"<a\r\n\tpw\r\n=\r\n\"x\"/>", "<a\r\n\tpw\r\n=\r\n\"***\"/>"},
        // Names that merely hold a secret's name, and secrets' names in other places.
        {"<a userpw=\"x\" pwd=\"y\" PW=\"z\">pw=\"q\"</a>",
         "<a userpw=\"x\" pwd=\"y\" PW=\"z\">pw=\"q\"</a>"},
        {"<pw>text</pw><x ccnumber=\"1\"/>", "<pw>text</pw><x ccnumber=\"1\"/>"},
        {"<ccnumber/><ccnumber></ccnumber>", "<ccnumber/><ccnumber>***</ccnumber>"},
        {"<ccnumber a=\"1\">12<![CDATA[34]]>5</ccnumber>", "<ccnumber a=\"1\">***</ccnumber>"},
        {"<cccvv2 >1<2</cccvv2 >", "<cccvv2 >***</cccvv2 >"},
        {"<!-- pw=\"x\" --><?pi pw=\"x\"?>", "<!-- pw=\"x\" --><?pi pw=\"x\"?>"},
        {"<averyveryverylongnamethatgoeson pw=\"x\">t</averyveryverylongnamethatgoeson>",
         "<averyveryverylongnamethatgoeson pw=\"***\">t</averyveryverylongnamethatgoeson>"},
        {"no XML at all: pw=\"x\" 1 < 2 > 0", "no XML at all: pw=\"x\" 1 < 2 > 0"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Filtered(c.text, {}), c.masked) << c.text;
}

}  // namespace
