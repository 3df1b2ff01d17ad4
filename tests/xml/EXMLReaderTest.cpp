#include "xml/EXMLReader.h"

#include <gtest/gtest.h>

#include <string>

#include "XMLFilterFixtures.h"
#include "inet/EInetException.h"
#include "messages/Message.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using xmltest::Describe;

constexpr uint32_t kFromDocument = 0;
constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\r\n";

TEST(XMLReader, ReadsAFileIntoATreeThatMirrorsIt) {
    const support::ScratchFolder folder;
    const std::string path = folder.AddFile(
        "urls.xml", std::string(kDeclaration) +
                        "<urls version=\"12\">\r\n"
                        "\t<url kind=\"shop\">http://a/</url>\r\n"
                        "\t<url kind=\"gateway\"><!-- old -->http://b/<alt/>later</url>\r\n"
                        "\t<url/>\r\n"
                        "</urls>\r\n");
    EXMLReader reader;
    EXPECT_EQ(reader.GetTree(), nullptr);
    const EXMLElement* tree = reader.Read(Chaine(path), kFromDocument);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree, reader.GetTree());
    EXPECT_EQ(Describe(*tree),
              "urls version=12 (url kind=shop 'http://a/', "
              "url kind=gateway 'http://b/' (alt, #text 'later'), url)");
    ASSERT_EQ(tree->CountChildren("url"), 3U);
    EXPECT_EQ(tree->FindChild("url", 1).FindChild("alt", 0).GetName(), "alt");
    EXPECT_EQ(tree->FindChild("url", 0).FindAttribute("kind")->GetTypeCode(), TypeCode::Chaine);
}

TEST(XMLReader, ReadsInTheCharacterSetItIsGiven) {
    const support::ScratchFolder folder;
    const std::string path =
        folder.AddFile("a.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Ren\xC3\xA9</a>");
    EXMLReader reader;
    EXPECT_EQ(Describe(*reader.Read(Chaine(path), kFromDocument)), "a 'Ren\xE9'");
    EXPECT_EQ(Describe(*reader.Read(Chaine(path), CodeOf(Charset::Windows1252))),
              "a 'Ren\xC3\xA9'");
}

TEST(XMLReader, OfSeveralTopLevelElementsKeepsTheLast) {
    const support::ScratchFolder folder;
    EXMLReader reader;
    const std::string twoRoots = folder.AddFile("two.xml", std::string(kDeclaration) + "<a/><b/>");
    EXPECT_EQ(Describe(*reader.Read(Chaine(twoRoots), kFromDocument)), "b");
    const std::string tail = folder.AddFile("tail.xml", std::string(kDeclaration) + "<a/>end");
    EXPECT_EQ(Describe(*reader.Read(Chaine(tail), kFromDocument)), "#text 'end'");
}

TEST(XMLReader, KeepsWhatWasBuiltWhenTheDocumentFails) {
    const support::ScratchFolder folder;
    EXMLReader reader;
    const std::string good = folder.AddFile("good.xml", std::string(kDeclaration) + "<ok/>");
    ASSERT_NE(reader.Read(Chaine(good), kFromDocument), nullptr);

    // A file that does not open leaves the last tree.
    EXPECT_THROW(reader.Read(Chaine(folder.PathOf("missing.xml")), kFromDocument),
                 EInetFileStreamException);
    ASSERT_NE(reader.GetTree(), nullptr);
    EXPECT_EQ(Describe(*reader.GetTree()), "ok");

    const struct {
        const char* content;
        Message error;
        const char* tree;
    } cases[] = {
        {"<urls><url>a</url>", Message::XmlUnexpectedEndOpenElements, "urls (url 'a')"},
        {"<a><b></a>", Message::XmlEndTagMismatch, "a (b)"},
        {"<urls/>", Message::XmlDeclarationMissing, nullptr},
        {"Service Unavailable", Message::XmlDeclarationMissing, nullptr},
        {R"(<?xml version="1.0"?>text<a/>)", Message::XmlUnexpectedData, nullptr},
    };
    for (const auto& [content, error, tree] : cases) {
        const bool declared =
            std::string(content).starts_with("<?xml") || error == Message::XmlDeclarationMissing;
        const std::string path =
            folder.AddFile("bad.xml", declared ? content : std::string(kDeclaration) + content);
        try {
            reader.Read(Chaine(path), kFromDocument);
            ADD_FAILURE() << content << " was read";
        } catch (const EInetException& failure) {
            EXPECT_EQ(failure.GetCode(), static_cast<int32_t>(error)) << content;
        }
        if (tree) {
            ASSERT_NE(reader.GetTree(), nullptr) << content;
            EXPECT_EQ(Describe(*reader.GetTree()), tree);
        } else {
            EXPECT_EQ(reader.GetTree(), nullptr) << content;
        }
    }
}

TEST(XMLReader, ReadsADeeplyNestedDocument) {
    constexpr int kDepth = 100000;
    std::string document = kDeclaration;
    for (int i = 0; i < kDepth; ++i) document += "<a>";
    document += "x";
    for (int i = 0; i < kDepth; ++i) document += "</a>";
    const support::ScratchFolder folder;
    EXMLReader reader;
    const EXMLElement* element =
        reader.Read(Chaine(folder.AddFile("deep.xml", document)), kFromDocument);
    int depth = 1;
    while (element->CountChildren("a") == 1) {
        element = &element->FindChild("a", 0);
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(element->GetValue().ToChaine(), "x");
}

}  // namespace
