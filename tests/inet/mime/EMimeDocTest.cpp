#include "inet/mime/EMimeDoc.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "inet/EInetException.h"
#include "inet/mime/EMimeHeader.h"
#include "inet/streams/EInetOStream.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

constexpr uint32_t kBody = MimeMode::kBody;
constexpr uint32_t kHeader = MimeMode::kHeader;
constexpr uint32_t kHead = MimeMode::kHeader | MimeMode::kHeaderOnly;

// Keeps every raw write.
class Sink : public EInetOStream {
public:
    Sink() : EInetOStream(static_cast<uint32_t>(Charset::Windows1252)) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        writes.emplace_back(static_cast<const char*>(data), size);
        return true;
    }

    std::string Text() const {
        std::string text;
        for (const std::string& write : writes) text += write;
        return text;
    }

    std::vector<std::string> writes;
};

std::string Written(const EMimePart& part, uint32_t mode) {
    Sink sink;
    part.Write(sink, mode);
    return sink.Text();
}

std::string LinesOf(const EMimeHeader& header) {
    std::string lines;
    for (const EMimeHeaderLine& line : header.GetLines()) {
        lines += std::string(line.GetLine().View()) + "|";
    }
    return lines;
}

// ---- Headers

TEST(MimeHeader, NamesAreFoundInAnyCaseAndRemovalKeepsTheOthersInOrder) {
    EMimeHeader header;
    header.AddLine("A: 1");
    header.AddLine("B", "2");
    header.AddLine("a: 3");
    header.AddLine(EMimeHeaderLineConnection(EMimeHeaderLine("Connection", "close")));
    header.AddLine("  ");
    header.AddLine(" \t", "ignored");
    EXPECT_EQ(LinesOf(header), "A: 1|B: 2|a: 3|Connection: close|");
    EXPECT_EQ(header.CountLines("A"), 2U);
    EXPECT_EQ(header.GetLine("A", 1).GetValue(), "3");

    header.SetLine("a", "new");
    EXPECT_EQ(LinesOf(header), "A: new|B: 2|a: 3|Connection: close|");

    header.RemoveLine(" a ");
    EXPECT_EQ(LinesOf(header), "B: 2|Connection: close|");
    EXPECT_FALSE(header.HasLine("A"));
    EXPECT_EQ(header.GetLine("CONNECTION").GetValue(), "close");
    header.AddLine("A: 4");
    EXPECT_EQ(header.GetLine("a").GetValue(), "4");
    header.RemoveLine("missing");
    EXPECT_EQ(header.GetLines().Count(), 3U);
}

TEST(MimeHeader, WritesItsLinesInOneRawWriteAndMeasuresWhatItWrites) {
    EMimeHeader header;
    header.AddLine("Content-Length: 99");
    header.AddLine("Content-Type: text/plain");
    for (const uint32_t mode : {0U, kHeader, kHeader | MimeMode::kNoContentLength}) {
        Sink sink;
        header.Write(sink, mode);
        EXPECT_LE(sink.writes.size(), 1U);
        EXPECT_EQ(header.GetSize(mode), sink.Text().size()) << mode;
    }
    EXPECT_EQ(Written(header, kHeader | MimeMode::kNoContentLength),
              "Content-Type: text/plain\r\n");
    EXPECT_EQ(Written(header, 0), "");
}

// ---- Parts

TEST(MimePart, OnlyATypeOfTextGoesWithoutATransferEncoding) {
    const struct {
        const char* type;
        const char* encoding;
        const char* lines;
    } cases[] = {
        {"text/xml", "", "Content-Type: text/xml|"},
        {"TEXT/plain", "", "Content-Type: TEXT/plain|"},
        {"application/zip", "", "Content-Type: application/zip|Content-Transfer-Encoding: binary|"},
        {"text/xml", "8bit", "Content-Type: text/xml|Content-Transfer-Encoding: 8bit|"},
    };
    for (const auto& [type, encoding, lines] : cases) {
        const EMimePartFile part("a.bin", type, encoding);
        EXPECT_EQ(LinesOf(part.GetHeader()), lines) << type;
    }
}

TEST(MimePart, TheTypeOfAFileComesFromItsExtension) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"C:\\data\\a.XML", "text/xml"},
        {"b.htm", "text/html"},
        {"b.Html", "text/html"},
        {"notes.txt", "text/plain"},
        {"x.rtf", "application/rtf"},
        {"x.PDF", "application/pdf"},
        {"x.xfdf", "application/vnd.adobe.xfdf"},
        {"shop_2026.zip", "application/x-zip-compressed"},
        {"p.jpg", "image/jpeg"},
        {"C:\\dir.xml\\file", "application/octet-stream"},
        {"archive.tar.gz", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases) {
        EXPECT_EQ(EMimePartFile::GetMimeType(path), type) << path;
        EXPECT_EQ(
            EMimePartFile(path, Chaine(), Chaine()).GetHeader().GetLine("Content-Type").GetValue(),
            type);
    }
}

TEST(MimePart, AFileIsCopiedWholeAndMeasuredExactly) {
    const support::ScratchFolder folder;
    std::string content(200000, '\0');
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + i / 251);
    const EMimePartFile part(folder.AddFile("big.bin", content).c_str(), Chaine(), Chaine());

    EXPECT_EQ(part.GetDataSize(), content.size());
    EXPECT_EQ(Written(part, 0), content);
    const std::string withHeader = Written(part, kHeader);
    EXPECT_EQ(part.GetSize(kHeader), withHeader.size());
    const std::string header =
        "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n";
    EXPECT_EQ(withHeader, header + content);
    EXPECT_EQ(Written(part, kHeader | MimeMode::kHeaderOnly), header);
}

TEST(MimePart, AFileThatCannotBeOpenedOrReadIsAnErrorAndNothingIsSent) {
    const support::ScratchFolder folder;
    for (const std::string& path : {folder.PathOf("missing.zip"), folder.AddFolder("folder.zip")}) {
        EMimeDocFormData document;
        document.AddFile(path.c_str(), "file", Chaine(), Chaine());
        Sink sink;
        EXPECT_THROW(document.GetSize(kBody), EInetFileStreamException) << path;
        EXPECT_THROW(document.Write(sink, kHead), EInetFileStreamException) << path;
        EXPECT_THROW(document.GetPart(0)->Write(sink, kHeader), EInetFileStreamException) << path;
        EXPECT_EQ(sink.Text(), "") << path;
    }
}

// ---- Documents

std::string BoundaryOf(const EMimeDoc& document) {
    return std::string(document.GetBoundary().View());
}

TEST(MimeDocument, AFormBecomesMultipartWithItsFirstFile) {
    const support::ScratchFolder folder;
    EMimeDocFormData document;
    EXPECT_FALSE(document.IsMultipart());
    EXPECT_FALSE(document.GetHeader()->HasLine("Content-Type"));
    EXPECT_NE(document.GetHTTPHeader(), nullptr);

    document.AddFile(folder.AddFile("a.zip", "PK").c_str(), "file", Chaine(), Chaine());
    EXPECT_TRUE(document.IsMultipart());
    const std::string boundary = BoundaryOf(document);
    EXPECT_TRUE(std::regex_match(boundary, std::regex("----[0-9a-f]+[0-9a-f]+--"))) << boundary;
    EXPECT_EQ(document.GetHeader()->GetLine("content-type").GetValue(),
              Chaine("multipart/form-data; boundary=\"") + boundary.c_str() + "\"");
}

TEST(MimeDocument, TheUploadOfAnArchiveHasItsExactForm) {
    const support::ScratchFolder folder;
    EMimeDocFormData document;
    document.GetHTTPHeader()->SetConnection("close");
    document.AddFile(folder.AddFile("shop.zip", "PK\x03\x04").c_str(), "file", Chaine(), Chaine());
    const std::string b = BoundaryOf(document);

    const std::string body = "--" + b + "\r\n" +
                             "Content-Type: application/x-zip-compressed\r\n"
                             "Content-Transfer-Encoding: binary\r\n"
                             "Content-Disposition: file; name=\"file\"; filename=\"shop.zip\"\r\n"
                             "\r\n"
                             "PK\x03\x04\r\n--" +
                             b + "--\r\n";
    for (const uint32_t mode : {0U, kBody}) {
        EXPECT_EQ(Written(document, mode), body);
        EXPECT_EQ(document.GetSize(mode), body.size());
    }
    EXPECT_EQ(Written(document, kHead),
              "Content-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\nContent-Type: multipart/form-data; boundary=\"" + b +
                  "\"\r\n\r\n");
}

TEST(MimeDocument, EveryShapeMeasuresWhatItWrites) {
    const support::ScratchFolder folder;
    const std::string a = folder.AddFile("a.txt", "alpha");
    const std::string b = folder.AddFile("b.bin", std::string(1000, 'b'));
    using FormData = EMimeDocFormData::FormData;
    const struct {
        std::vector<std::string> files;
        FormData formData;
        bool multipart;
    } shapes[] = {
        {{}, FormData::Off, false}, {{a}, FormData::Off, false}, {{a, b}, FormData::Off, true},
        {{}, FormData::On, false},  {{b}, FormData::On, true},   {{a, b}, FormData::On, true},
    };
    for (const auto& [files, formData, multipart] : shapes) {
        EMimeDocFormData document;
        document.SetFormData(formData);
        document.GetHeader()->AddLine("X: y");
        for (const std::string& file : files)
            document.AddFilePart(file.c_str(), Chaine(), Chaine());
        const std::string shape =
            std::to_string(files.size()) + " files, form " + std::to_string(document.IsFormData());
        EXPECT_EQ(document.IsMultipart(), multipart) << shape;

        const std::string body = Written(document, kBody);
        EXPECT_EQ(document.GetSize(kBody), body.size()) << shape;
        const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
        const std::string whole = Written(document, kHeader);
        EXPECT_EQ(whole.substr(0, length.size()), length) << shape;
        EXPECT_EQ(document.GetSize(kHeader), whole.size() - length.size()) << shape;
        const std::string head = Written(document, kHead);
        EXPECT_EQ(whole.substr(0, head.size()), head) << shape;
        EXPECT_EQ(head + body, whole) << shape;
    }
}

// Reports the data size it is given and has no data to write, so that a size near 4 GB is
// measured without a file of that size.
class AnnouncedPart : public EMimePartTyped {
public:
    AnnouncedPart() : EMimePartTyped(Chaine("application/octet-stream"), Chaine()) {}

    uint32_t GetDataSize() const override { return dataSize; }
    void WriteData(EInetOStream& /*out*/, uint32_t /*mode*/) const override {}

    uint32_t dataSize = 0;
};

TEST(MimeDocument, ASizeThatDoesNotFitIsUnknownAndNeverWraps) {
    constexpr uint32_t kUnknown = EMimePart::kUnknownSize;
    // What the document and each of its parts measure while the parts have no data.
    struct Frames {
        uint32_t document;
        uint32_t part;
    };
    const struct {
        const char* what;
        uint32_t parts;
        uint32_t (*dataSize)(const Frames& frames);
        bool fits;
    } cases[] = {
        {"a small part", 1, [](const Frames&) { return 1000U; }, true},
        {"the largest document", 1,
         [](const Frames& f) { return EMimePart::kUnknownSize - f.document - 1; }, true},
        {"one byte more", 1, [](const Frames& f) { return EMimePart::kUnknownSize - f.document; },
         false},
        {"the largest part", 1,
         [](const Frames& f) { return EMimePart::kUnknownSize - f.part - 1; }, false},
        {"a part whose own size is unknown", 1,
         [](const Frames&) { return EMimePart::kUnknownSize - 1; }, false},
        {"two parts of 3 GB", 2, [](const Frames&) { return 3'000'000'000U; }, false},
    };
    for (const auto& [what, count, dataSize, fits] : cases) {
        EMimeDocFormData document;
        std::vector<AnnouncedPart> parts(count);
        for (uint32_t i = 0; i < count; ++i) document.GetPartAt(i + 1) = {false, &parts[i]};
        document.UpdateContentType();
        const Frames frames{document.GetSize(kBody), parts[0].GetSize(kHeader)};
        ASSERT_EQ(frames.document, Written(document, kBody).size()) << what;

        const uint32_t size = dataSize(frames);
        for (AnnouncedPart& part : parts) part.dataSize = size;
        const uint64_t expected = fits ? frames.document + uint64_t{count} * size : kUnknown;
        EXPECT_EQ(document.GetSize(kBody), expected) << what;
        // The head announces no length rather than a wrong one.
        EXPECT_EQ(Written(document, kHead).find("Content-Length") != std::string::npos, fits)
            << what;
    }
}

TEST(MimeDocument, AMixedDocumentWithOnePartIsThatPart) {
    const support::ScratchFolder folder;
    EMimeDoc document(EMimeDoc::HeaderKind::Mime);
    EXPECT_EQ(document.GetHTTPHeader(), nullptr);
    document.GetHeader()->AddLine("X: y");
    document.AddFilePart(folder.AddFile("a.xml", "<a/>").c_str(), Chaine(), Chaine());
    EXPECT_FALSE(document.IsMultipart());
    EXPECT_FALSE(document.GetHeader()->HasLine("Content-Type"));
    EXPECT_EQ(Written(document, kHeader),
              "Content-Length: 4\r\nX: y\r\nContent-Type: text/xml\r\n\r\n<a/>");
}

TEST(MimeDocument, TwoPartsHaveALineEndBeforeTheSecondDelimiter) {
    const support::ScratchFolder folder;
    EMimeDoc document(EMimeDoc::HeaderKind::Mime);
    document.AddFilePart(folder.AddFile("a.txt", "1").c_str(), Chaine(), Chaine());
    document.AddFilePart(folder.AddFile("b.txt", "2").c_str(), Chaine(), Chaine());
    const std::string b = BoundaryOf(document);
    EXPECT_EQ(Written(document, 0), "--" + b + "\r\nContent-Type: text/plain\r\n\r\n1\r\n--" + b +
                                        "\r\nContent-Type: text/plain\r\n\r\n2\r\n--" + b +
                                        "--\r\n");
    EXPECT_EQ(document.GetHeader()->GetLine("Content-Type").GetValue(),
              Chaine("multipart/mixed; boundary=\"") + b.c_str() + "\"");
}

TEST(MimeDocument, ThePartListGrowsWithEmptyEntriesToTheOneAskedFor) {
    const support::ScratchFolder folder;
    EMimePartFile callers(folder.AddFile("a.txt", "1").c_str(), Chaine(), Chaine());
    EMimeDoc document(EMimeDoc::HeaderKind::Mime);
    EXPECT_EQ(document.GetPartAt(0).part, document.GetHeader());
    EXPECT_EQ(document.GetPartCount(), 0U);

    EMimeDoc::PartEntry& last = document.GetPartAt(2);
    EXPECT_EQ(document.GetPartCount(), 2U);
    for (const uint32_t index : {1U, 2U}) {
        EXPECT_FALSE(document.GetPartAt(index).owned) << index;
        EXPECT_EQ(document.GetPartAt(index).part, nullptr) << index;
    }

    // The caller's part stays the caller's; the owned one goes with the document.
    document.GetPartAt(1).part = &callers;
    last = {true, new EMimePartFile(folder.AddFile("b.txt", "2").c_str(), Chaine(), Chaine())};
    EXPECT_EQ(document.GetPart(0), &callers);
    document.UpdateContentType();
    const std::string b = BoundaryOf(document);
    EXPECT_EQ(Written(document, 0), "--" + b + "\r\nContent-Type: text/plain\r\n\r\n1\r\n--" + b +
                                        "\r\nContent-Type: text/plain\r\n\r\n2\r\n--" + b +
                                        "--\r\n");

    EMimeDoc::PartEntry entry{true, &callers};
    EMimeDoc::ClearPartEntry(entry);
    EXPECT_FALSE(entry.owned);
    EXPECT_EQ(entry.part, nullptr);
}

TEST(MimeDocument, TheHeadersContentLengthWinsAndCanBeLeftOut) {
    EMimeDocFormData document;
    document.GetHeader()->AddLine("Content-Length: 99");
    EXPECT_EQ(Written(document, kHeader), "Content-Length: 99\r\n\r\n");
    EXPECT_EQ(Written(document, kHeader | MimeMode::kNoContentLength), "\r\n");
    document.GetHeader()->RemoveLine("Content-Length");
    EXPECT_EQ(Written(document, kHeader), "Content-Length: 0\r\n\r\n");
    EXPECT_EQ(Written(document, kBody), "");
}

TEST(MimeDocument, AResetEmptiesTheDocumentAndMayKeepItsHeader) {
    const support::ScratchFolder folder;
    EMimeDocFormData document;
    document.GetHeader()->AddLine("Host: h:80");
    document.AddFile(folder.AddFile("a.zip", "PK").c_str(), "file", Chaine(), Chaine());

    document.Reset(EMimeDoc::KeepHeader::Yes);
    EXPECT_EQ(document.GetPartCount(), 0U);
    EXPECT_EQ(document.GetPart(0), nullptr);
    EXPECT_EQ(document.GetSubtype(), "mixed");
    EXPECT_EQ(LinesOf(*document.GetHeader()), "Host: h:80|");

    document.Reset(EMimeDoc::KeepHeader::No);
    EXPECT_EQ(LinesOf(*document.GetHeader()), "");
    EXPECT_NE(document.GetHTTPHeader(), nullptr);
}

}  // namespace
