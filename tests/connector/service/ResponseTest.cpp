#include "connector/service/CMibResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "connector/service/CMibSiteErrorsException.h"
#include "inet/EInetException.h"
#include "inet/EInetURL.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineIStream.h"
#include "support/Texts.h"
#include "xml/EXMLParsingException.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// The failure that `action` throws, of the class expected; nothing when it throws none.
template <class Expected = EInetException, class Action>
std::optional<Expected> Caught(Action action) {
    try {
        action();
    } catch (const Expected& failure) {
        return failure;
    }
    return std::nullopt;
}

// Reads `document` into `response`; the failure of the parse, if any.
std::optional<EInetException> Read(CMibResponse& response, const std::string& document) {
    EInetChaineIStream in(Chaine(kDeclaration + document));
    return Caught([&] { EXPECT_EQ(response.ReadAll(&in, CodeOf(Charset::Undecided)), &in); });
}

std::vector<std::string> Messages(const CMibResponse& response) {
    std::vector<std::string> messages;
    for (const CMibError& error : response.GetErrors()) {
        messages.emplace_back(error.GetMessage().View());
    }
    return messages;
}

std::vector<uint32_t> Codes(const CMibResponse& response) {
    std::vector<uint32_t> codes;
    for (const CMibError& error : response.GetErrors()) codes.push_back(error.GetCode());
    return codes;
}

CMibSiteErrorsException SiteErrorsOf(const CMibResponse& response) {
    const auto failure = Caught<CMibSiteErrorsException>([&] { response.ThrowSiteErrors(); });
    if (!failure) throw std::logic_error("ThrowSiteErrors returned");
    return *failure;
}

TEST(SiteResponse, ANewResponseHasNoStatusYet) {
    const CMibResponse response;
    EXPECT_EQ(response.GetStatus(), CMibResponse::kStatusNone);
    EXPECT_EQ(response.GetTaskId(), 0U);
    EXPECT_EQ(response.GetServerText(), "");
}

TEST(SiteResponse, ASimpleAnswerGivesItsTaskAndNothingElse) {
    CMibResponse response;
    EXPECT_FALSE(Read(response, R"(<response version="1"><task id="5" status="1"/></response>)"));
    EXPECT_EQ(response.GetTaskId(), 5U);
    EXPECT_EQ(response.GetStatus(), CMibResponse::kStatusOk);
    EXPECT_EQ(response.GetCargo(), 0);
    EXPECT_EQ(response.GetMaxUserCount(), 0U);
    EXPECT_THAT(Items(response.GetErrors()), IsEmpty());
    EXPECT_THAT(Items(response.GetHosts()), IsEmpty());
    EXPECT_EQ(response.GetServerText(), "");
    EXPECT_EQ(response.GetFile().GetName(), "");
}

TEST(SiteResponse, EveryPartOfTheEnvelopeIsRead) {
    CMibResponse response;
    EXPECT_FALSE(Read(response, R"(<response version="1" nuvserver="srv &amp; co">)"
                                R"(<task id="7" cargo="-3" status="1" nuvmaxusercount="40">)"
                                R"(<file name="shop.zip" pw="pass"/>)"
                                R"(<process step="2" percent="50" duration="90000"/>)"
                                R"(</task></response>)"));
    EXPECT_EQ(response.GetServerText(), "srv & co");
    EXPECT_EQ(response.GetServerText().GetLength(), 8U);
    EXPECT_EQ(response.GetTaskId(), 7U);
    EXPECT_EQ(response.GetCargo(), -3);
    EXPECT_EQ(response.GetMaxUserCount(), 40U);
    EXPECT_EQ(response.GetFile().GetName(), "shop.zip");
    EXPECT_EQ(response.GetFile().GetPassword(), "pass");
    EXPECT_EQ(response.GetProgress().GetStep(), 2U);
    EXPECT_EQ(response.GetProgress().GetPercent(), 50U);
    EXPECT_EQ(response.GetProgress().GetDuration(), 90000U);
}

TEST(SiteResponse, AnAnswerOfAnotherVersionIsRefused) {
    for (const std::string version : {R"( version="2")", ""}) {
        SCOPED_TRACE(version);
        CMibResponse response;
        const auto failure =
            Read(response, "<response" + version + R"(><task id="5" status="1"/></response>)");
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->GetCode(), static_cast<int32_t>(Message::SiteBadVersion));
        EXPECT_EQ(failure->GetMessage(), u"La version de la réponse n'est pas correcte !"_ansi);
        EXPECT_EQ(response.GetStatus(), CMibResponse::kStatusBadVersion);
    }
}

TEST(SiteResponse, AnAnswerWithoutTaskKeepsTheStatusUnset) {
    for (const std::string document :
         {R"(<response version="1"/>)", R"(<response version="1"><other status="1"/></response>)",
          R"(<response version="1"><task id="5"/></response>)",
          R"(<answer><task status="1"/></answer>)"}) {
        SCOPED_TRACE(document);
        CMibResponse response;
        EXPECT_FALSE(Read(response, document));
        EXPECT_EQ(response.GetStatus(), CMibResponse::kStatusNone);
        EXPECT_EQ(SiteErrorsOf(response).GetCode(),
                  static_cast<int32_t>(Message::SiteInternalError));
    }
}

TEST(SiteResponse, ABrokenAnswerFailsAfterItsTextsAreFixedUp) {
    CMibResponse response;
    const auto failure =
        Read(response, R"(<response version="1" nuvserver="srv"><task status="3"><file)");
    ASSERT_TRUE(failure);
    EXPECT_EQ(response.GetServerText(), "srv");
    EXPECT_EQ(response.GetServerText().GetLength(), 3U);
    EXPECT_EQ(response.GetStatus(), 3U);
}

TEST(SiteResponse, ErrorsWithoutMessageTakeTheTextOfTheirCode) {
    CMibResponse response;
    EXPECT_FALSE(Read(response, R"(<response version="1"><task status="0"><errors>)"
                                R"(<error code="10"/><error code="99"/>)"
                                R"(<error code="11" msg="Wrong word"/><error msg="No code"/>)"
                                R"(</errors></task></response>)"));
    EXPECT_THAT(Codes(response), ElementsAre(10, 99, 11, 0));
    EXPECT_THAT(Messages(response),
                ElementsAre("Nom du site invalide", "", "Wrong word", "No code"));
}

TEST(SiteResponse, HostsAreTakenInOrderWithAPathThatStartsWithASlash) {
    CMibResponse response;
    const std::string longAddress(60, 'a');
    EXPECT_FALSE(Read(response, R"(<response version="1"><task status="1"><hosts>)"
                                R"(<host id="6" protocol="ftp" address="ftp.shop.test" port="21")"
                                R"( userid="u1" pw="p1" file="in/archive"/>)"
                                R"(<host id="7" protocol="http" address=")" +
                                    longAddress +
                                    R"(" file="/upload.asp"/>)"
                                    R"(<host protocol="http"/>)"
                                    R"(</hosts></task></response>)"));
    const auto hosts = Items(response.GetHosts());
    ASSERT_EQ(hosts.size(), 3U);
    EXPECT_EQ(hosts[0].GetId(), 6U);
    EXPECT_EQ(hosts[0].GetProtocol(), "ftp");
    EXPECT_EQ(hosts[0].GetAddress(), "ftp.shop.test");
    EXPECT_EQ(hosts[0].GetPort(), 21U);
    EXPECT_EQ(hosts[0].GetUserId(), "u1");
    EXPECT_EQ(hosts[0].GetPassword(), "p1");
    EXPECT_EQ(hosts[0].GetFile(), "/in/archive");
    EXPECT_EQ(hosts[1].GetId(), 7U);
    // The limit of the field, its terminator included.
    EXPECT_EQ(hosts[1].GetAddress(), longAddress.substr(0, CMibHost::kAddressLimit - 1).c_str());
    EXPECT_EQ(hosts[1].GetFile(), "/upload.asp");
    EXPECT_EQ(hosts[1].GetPort(), 0U);
    // Nothing of the host before it is left.
    EXPECT_EQ(hosts[2].GetId(), 0U);
    EXPECT_EQ(hosts[2].GetAddress(), "");
    EXPECT_EQ(hosts[2].GetFile(), "");
}

TEST(SiteResponse, TheSiteErrorsFollowTheStatus) {
    const Chaine remoteError = u"Le serveur distant a renvoyé une erreur : "_ansi;
    const std::string twoErrors = R"(<errors><error code="10"/><error code="99"/></errors>)";
    struct Case {
        std::string task;
        Message code;
        Chaine text;
    } cases[] = {
        {R"(status="1")", Message::SiteInternalError, "Erreur interne !"},
        {R"(status="1">)" + twoErrors + "</task", Message::SiteInternalError,
         remoteError + "\r\n Nom du site invalide\r\n "},
        {R"(status="0">)" + twoErrors + "</task", Message::SiteError,
         remoteError + "\r\n Nom du site invalide\r\n "},
        {R"(status="3")", Message::SiteError, remoteError + "<pas de description de l'erreur>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        CMibResponse response;
        const std::string end = c.task.ends_with("</task") ? ">" : "/>";
        EXPECT_FALSE(Read(response, R"(<response version="1"><task nuvmaxusercount="12" )" +
                                        c.task + end + "</response>"));
        const CMibSiteErrorsException failure = SiteErrorsOf(response);
        EXPECT_EQ(failure.GetCode(), static_cast<int32_t>(c.code));
        EXPECT_EQ(failure.GetMessage(), c.text);
        EXPECT_EQ(failure.GetMaxUserCount(), 12U);
    }

    // A version that is not ours, and no answer at all.
    CMibResponse badVersion;
    EXPECT_TRUE(Read(badVersion, R"(<response version="3"><task status="1"/></response>)"));
    EXPECT_EQ(SiteErrorsOf(badVersion).GetCode(), static_cast<int32_t>(Message::SiteBadVersion));
    EXPECT_EQ(SiteErrorsOf(badVersion).GetMessage(),
              u"La version de la réponse n'est pas correcte !"_ansi);
    const CMibResponse none;
    EXPECT_EQ(SiteErrorsOf(none).GetCode(), static_cast<int32_t>(Message::SiteInternalError));
    EXPECT_EQ(SiteErrorsOf(none).GetMessage(), "Erreur interne !");
}

TEST(SiteError, EachSiteCodeHasItsText) {
    const struct {
        uint32_t code;
        const char* text;
    } cases[] = {
        {1, "System indisponible (maintenance) !"},
        {2, u"Requête vide"_ansi},
        {3, u"Erreur pendant le chargement de l'XML. Vérifiez la syntaxe de la requête."_ansi},
        {4, u"Requête mal formatée. Tag \"task\" introuvable"_ansi},
        {5, u"Code tâche invalide"_ansi},
        {6, u"Identifiant tâche invalide"_ansi},
        {7,
         u"Une opération du même type est déjà programmée sur le serveur. Vous devez "
         u"attendre qu'elle se termine puis relancer cette opération."_ansi},
        {10, "Nom du site invalide"},
        {11, "Mot de passe du site invalide"},
        {20, "Nom de fichier invalide"},
        {21, "Fichier introuvable"},
        {22, "Taille du fichier invalide"},
        {30,
         u"Trop de commandes à récupérer sur une unique transaction. Réduisez le nombre en "
         u"utilisant le filtre de date."_ansi},
        {0, ""},
        {8, ""},
        {9, ""},
        {12, ""},
        {23, ""},
        {31, ""},
        {UINT32_MAX, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMibError::GetCodeText(c.code), c.text) << c.code;
        EXPECT_EQ(CMibError(c.code, Chaine()).GetMessage(), c.text) << c.code;
    }
    EXPECT_EQ(CMibError(10, Chaine("own")).GetMessage(), "own");
}

TEST(SiteHost, TheURLCarriesEachPartEncoded) {
    CMibResponse response;
    EXPECT_FALSE(Read(response,
                      R"(<response version="1"><task status="1"><hosts>)"
                      R"(<host id="1" protocol="ht/tp" address="up.shop.test" port="8080")"
                      R"( userid="me@shop" pw="p:w/d" file="in box/a.asp"/>)"
                      R"(<host id="2" protocol="http" address="up.shop.test"/>)"
                      R"(</hosts></task></response>)"));
    ASSERT_EQ(response.GetHosts().Count(), 2U);
    EInetURL url("http://old.test/x?y#z");
    const CMibHost& host = response.GetHosts()[0];
    EXPECT_EQ(&host.GetURL(url), &url);
    Chaine text;
    EXPECT_EQ(url.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included),
              "ht%2Ftp://me%40shop:p%3Aw%2Fd@up.shop.test:8080/in%20box/a.asp");
    EXPECT_EQ(url.GetUser(text), "me@shop");
    EXPECT_EQ(url.GetPassword(text), "p:w/d");
    EXPECT_EQ(url.GetPath(text), "/in box/a.asp");

    response.GetHosts()[1].GetURL(url);
    EXPECT_EQ(url.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included),
              "http://up.shop.test/");
}

TEST(SiteFileName, OnlyWhatTheSiteAcceptsIsKept) {
    const struct {
        const char* name;
        CMibFile::Dots dots;
        const char* expected;
    } cases[] = {
        {u"[Été] à la.plage.v2.jpg"_ansi, CMibFile::Dots::KeepLast, "Etealaplagev2.jpg"},
        {u"[Été] à la.plage.v2.jpg"_ansi, CMibFile::Dots::RemoveAll, "Etealaplagev2jpg"},
        {"a'b\"c@d&e?f*g:h<i>j|k/l\\m.png", CMibFile::Dots::KeepLast, "abcdefghijklm.png"},
        {"photo.", CMibFile::Dots::KeepLast, "photo"},
        {".hidden", CMibFile::Dots::KeepLast, ".hidden"},
        {"..x", CMibFile::Dots::KeepLast, ".x"},
        {"no dot", CMibFile::Dots::KeepLast, "nodot"},
        {"", CMibFile::Dots::KeepLast, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMibFile::MakeSiteFileName(Chaine(c.name), c.dots), c.expected) << c.name;
    }
}

}  // namespace
