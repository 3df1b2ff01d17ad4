#include "connector/service/CMibRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "Corvane/time/ETimeZone.h"
#include "NUVMbAPI.h"
#include "inet/streams/Charset.h"
#include "support/Scratch.h"
#include "support/Texts.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr uint32_t kUtf8 = CodeOf(Charset::Utf8);

// Keeps what is written.
class Sink : public EInetOStream {
public:
    explicit Sink(uint32_t charset = kUtf8) : EInetOStream(charset) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        return true;
    }

    std::string bytes;
};

std::string Written(const CMibRequest& request) {
    Sink sink;
    request.Write(&sink);
    return sink.bytes;
}

const CMibSite kShop(Chaine("shop1"), Chaine("s3cret"));

TEST(SiteRequest, AHostRequestNamesTheSiteAndItsUsers) {
    const CMibGetFTPRequest request(kShop, MIB_LANG_FRENCH, 12);
    EXPECT_EQ(Written(request),
              "<?xml version=\"1.0\"?>\r\n"
              "<request version=\"1\">\r\n"
              "\t<task code=\"1\" langid=\"0\" sitename=\"shop1\" sitepw=\"s3cret\" "
              "nuvusercount=\"12\"/>\r\n"
              "</request>\r\n");
}

TEST(SiteRequest, NoLanguageWritesNoLanguage) {
    const CMibGetFTPRequest request(kShop, CMibRequest::kNoLanguage, 0);
    EXPECT_EQ(Written(request),
              "<?xml version=\"1.0\"?>\r\n"
              "<request version=\"1\">\r\n"
              "\t<task code=\"1\" sitename=\"shop1\" sitepw=\"s3cret\" nuvusercount=\"0\"/>\r\n"
              "</request>\r\n");
}

TEST(SiteRequest, TheEndOfAnUploadAnnouncesItsFilesAndReportAddresses) {
    const support::ScratchFolder scratch;
    const Chaine archive(scratch.AddFile("shop1.zip", "0123456789").c_str());
    const Chaine empty(scratch.AddFile("empty.zip").c_str());
    const Chaine missing(scratch.PathOf("missing.zip").c_str());
    CMibHost host(7);
    CMibUploadRequest request(kShop, MIB_LANG_GERMAN);
    request.AddFile(host, empty, Chaine());
    request.AddFile(host, missing, Chaine());
    request.AddFile(CMibHost(6), archive, Chaine("old"));
    // The same name replaces the file in its place.
    request.AddFile(host, Chaine(scratch.PathOf("sub\\SHOP1.ZIP").c_str()), Chaine());
    request.AddFile(host, archive, Chaine("zip pw"));
    request.AddReport(Chaine("a@shop.test"));
    request.AddReport(Chaine("A@Shop.Test"));
    request.AddReport(Chaine("b@shop.test"));
    ASSERT_EQ(request.GetFiles().size(), 3U);
    EXPECT_EQ(request.GetFiles()[2]->GetHost().GetId(), 7U);

    EXPECT_EQ(Written(request),
              "<?xml version=\"1.0\"?>\r\n"
              "<request version=\"1\">\r\n"
              "\t<task code=\"100\" langid=\"3\" sitename=\"shop1\" sitepw=\"s3cret\">\r\n"
              "\t\t<file name=\"shop1.zip\" size=\"10\" hostid=\"7\" pw=\"zip pw\"/>\r\n"
              "\t\t<report email=\"a@shop.test\"/>\r\n"
              "\t\t<report email=\"b@shop.test\"/>\r\n"
              "\t</task>\r\n"
              "</request>\r\n");
}

TEST(SiteRequest, ATaskWithoutFilesOrAddressesHasNoChild) {
    const support::ScratchFolder scratch;
    CMibUploadRequest request(kShop, MIB_LANG_FRENCH);
    request.AddFile(CMibHost(7), Chaine(scratch.AddFile("empty.zip").c_str()), Chaine());
    EXPECT_EQ(Written(request),
              "<?xml version=\"1.0\"?>\r\n"
              "<request version=\"1\">\r\n"
              "\t<task code=\"100\" langid=\"0\" sitename=\"shop1\" sitepw=\"s3cret\"/>\r\n"
              "</request>\r\n");
}

TEST(SiteRequest, TheOrdersFilterHasTheBoundsThatAreSet) {
    // 2026-03-05 10:20:30 in Paris, in winter time.
    ETimeStamp begin;
    ASSERT_TRUE(begin.ParseFreeForm(Chaine("2026-03-05 10:20:30")));
    ETimeStamp end;
    ASSERT_TRUE(end.ParseFreeForm(Chaine("2026-07-01 08:00:00")));
    const struct {
        ETimeStamp begin;
        ETimeStamp end;
        const char* filter;
    } cases[] = {
        {ETimeStamp(), ETimeStamp(), ""},
        {ETimeStamp(), end, "\t\t<filter dateend=\"2026-07-01T08:00:00+02:00\"/>\r\n"},
        {begin, ETimeStamp(), "\t\t<filter datebegin=\"2026-03-05T10:20:30+01:00\"/>\r\n"},
        {begin, end,
         "\t\t<filter datebegin=\"2026-03-05T10:20:30+01:00\" "
         "dateend=\"2026-07-01T08:00:00+02:00\"/>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        CMibDownloadOrdersRequest request(kShop, MIB_LANG_FRENCH);
        request.SetDateBegin(c.begin);
        request.SetDateEnd(c.end);
        const std::string task =
            "\t<task code=\"200\" langid=\"0\" sitename=\"shop1\" sitepw=\"s3cret\"";
        const std::string filter = c.filter;
        EXPECT_EQ(Written(request),
                  "<?xml version=\"1.0\"?>\r\n<request version=\"1\">\r\n" + task +
                      (filter.empty() ? "/>\r\n" : ">\r\n" + filter + "\t</task>\r\n") +
                      "</request>\r\n");
    }
}

TEST(SiteRequest, TheComputedSizeIsThatOfTheBytesWritten) {
    const CMibSite accented(Chaine(u"Boutique Éléonore à Noël"_ansi),
                            Chaine(u"mot_de_passe_é"_ansi));
    CMibUploadRequest request(accented, MIB_LANG_FRENCH);
    request.AddReport(Chaine(u"rené@shop.test"_ansi));
    const std::string bytes = Written(request);
    EXPECT_NE(bytes.find("Boutique \xC3\x89l\xC3\xA9onore \xC3\xA0 No\xC3\xABl"),
              std::string::npos);
    EXPECT_EQ(request.ComputeSize(kUtf8), bytes.size());
    // Each accented letter takes one byte more in UTF-8.
    Sink ansi(CodeOf(Charset::Windows1252));
    request.Write(&ansi);
    EXPECT_EQ(request.ComputeSize(CodeOf(Charset::Windows1252)), ansi.bytes.size());
    // Six accented letters, and a declaration without its encoding.
    const std::string_view encoding = " encoding=\"Windows-1252\"";
    EXPECT_EQ(bytes.size() + encoding.size(), ansi.bytes.size() + 6);
}

TEST(SiteFile, TheSizeOfALocalFileIsReadOnceItExists) {
    const support::ScratchFolder scratch;
    EXPECT_EQ(CMibLocalFile(Chaine(), Chaine(), CMibLocalFile::DeleteAfter::No).GetSize(), 0U);

    const CMibLocalFile file(Chaine(scratch.PathOf("later.zip").c_str()), Chaine("pw"),
                             CMibLocalFile::DeleteAfter::Yes);
    EXPECT_EQ(file.GetName(), "later.zip");
    EXPECT_EQ(file.GetPassword(), "pw");
    EXPECT_TRUE(file.IsDeleteAfter());
    EXPECT_EQ(file.GetSize(), CMibLocalFile::kSizeUnknown);
    scratch.AddFile("later.zip", "abc");
    EXPECT_EQ(file.GetSize(), 3U);
    // Read once: a change afterwards is not seen.
    scratch.AddFile("later.zip", "abcdef");
    EXPECT_EQ(file.GetSize(), 3U);
}

TEST(SiteFile, TheFileElementGivesTheSizeInThirtyTwoBits) {
    const support::ScratchFolder scratch;
    const struct {
        const char* password;
        const char* element;
    } cases[] = {
        {"", "<file name=\"missing.zip\" size=\"4294967295\" hostid=\"9\"/>"},
        {"x&y", "<file name=\"missing.zip\" size=\"4294967295\" hostid=\"9\" pw=\"x&amp;y\"/>"},
    };
    for (const auto& c : cases) {
        const CMibSendReqFile file(CMibHost(9), Chaine(scratch.PathOf("missing.zip").c_str()),
                                   Chaine(c.password), CMibLocalFile::DeleteAfter::No);
        Sink sink;
        {
            EXMLGenElement parent("p", &sink, EXMLGenElement::kNoIndent);
            EXPECT_EQ(file.Write(&parent), &parent);
            parent.Close();
        }
        EXPECT_EQ(sink.bytes, std::string("<p>\r\n") + c.element + "\r\n</p>\r\n") << c.password;
    }
}

}  // namespace
