#include "inet/mime/EMimeHeaderLine.h"

#include <gtest/gtest.h>

#include <string>

#include "Corvane/time/ETimeStamp.h"
#include "Corvane/time/ETimeZone.h"
#include "inet/EInetURL.h"
#include "inet/mime/EHTTPHeader.h"
#include "inet/streams/EInetChaineOStream.h"
#include "support/Texts.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string Written(const EMimeHeaderLine& line) {
    Chaine text;
    EInetChaineOStream out(&text, static_cast<uint32_t>(Charset::Windows1252));
    line.Write(out, 0);
    EXPECT_EQ(line.GetSize(0), text.GetLength());
    return std::string(text.View());
}

TEST(MimeHeaderLine, ARawLineLosesItsStrayBlanksEmptyPartsAndFolds) {
    const struct {
        const char* raw;
        const char* name;
        std::vector<Chaine> parts;
        const char* written;
    } cases[] = {
        {"Content-Type :  text/html ;; charset=x",
         "Content-Type",
         {"text/html", "charset=x"},
         "Content-Type: text/html; charset=x\r\n"},
        {"NoColon", "NoColon", {}, "NoColon: \r\n"},
        {"Content-Disposition: file; filename=\"a;b.zip\"",
         "Content-Disposition",
         {"file", "filename=\"a;b.zip\""},
         "Content-Disposition: file; filename=\"a;b.zip\"\r\n"},
        {"A: \"x\"\";y\"; z", "A", {"\"x\"\";y\"", "z"}, "A: \"x\"\";y\"; z\r\n"},
        {"X: a,\r\n b", "X", {"a,  b"}, "X: a,  b\r\n"},
        {"\t X-Y\t: \r\n v\tw \r\n", "X-Y", {"v w"}, "X-Y: v w\r\n"},
        {"Empty:", "Empty", {}, "Empty: \r\n"},
    };
    for (const auto& [raw, name, parts, written] : cases) {
        const EMimeHeaderLine line{Chaine(raw)};
        EXPECT_EQ(line.GetName(), name) << raw;
        EXPECT_EQ(Items(line.GetParts()), parts) << raw;
        EXPECT_EQ(Written(line), written) << raw;
    }
}

TEST(MimeHeaderLine, NormalisingTrimsEveryKindOfBlankAndUnfoldsInnerLineEnds) {
    const struct {
        const char* text;
        const char* normal;
    } cases[] = {
        {" \t\r\n x \n\t ", "x"},  {"a\r\r\nb", "a b"}, {"a\r\nb", "a b"},
        {"a\rb\nc\td", "a b c d"}, {"a  b", "a  b"},    {"\r\n", ""},
    };
    for (const auto& [text, normal] : cases) {
        EXPECT_EQ(EMimeHeaderLine::Normalize(text), normal) << text;
    }
}

TEST(MimeHeaderLine, ParametersReplaceTheirNamesakeInAnyCase) {
    EMimeHeaderLine line("Pragma", "NO-CACHE; a=1");
    line.SetParameter("no-cache", Chaine());
    EXPECT_EQ(line.GetValue(), "a=1; no-cache");

    line.Set("Content-Type", "text/xml; Charset = \"x\"");
    line.SetParameter("charset", "UTF-8");
    EXPECT_EQ(line.GetValue(), "text/xml; charset=\"UTF-8\"");

    line.SetNoCache();
    EXPECT_EQ(line.GetValue(), "no-cache");

    line.SetValueWithCharset("text/xml", "UTF-8");
    EXPECT_EQ(line.GetLine(), "Content-Type: text/xml; charset=\"UTF-8\"");
    line.SetValueWithCharset("text/plain", Chaine());
    EXPECT_EQ(line.GetValue(), "text/plain");

    line.Set("X", PTableau<Chaine>{" a ", "", "b\r\n"});
    line.AddParts(line.GetParts());
    EXPECT_THAT(Items(line.GetParts()), ElementsAre("a", "b", "a", "b"));
}

TEST(MimeHeaderLine, ASchemeAndItsDataAreSplitAtTheFirstBlank) {
    const struct {
        const char* value;
        const char* scheme;
        const char* data;
    } cases[] = {
        {"NTLM TlRMTVNTUAAB", "NTLM", "TlRMTVNTUAAB"},
        {"NTLM", "NTLM", ""},
        {"Negotiate  abc ", "Negotiate", "abc"},
        {"Basic realm=\"x y\"", "Basic", "realm=\"x y\""},
        {"", "", ""},
    };
    for (const auto& [value, scheme, data] : cases) {
        const EMimeHeaderLineWWWAuthenticate line(EMimeHeaderLine("WWW-Authenticate", value));
        EXPECT_EQ(line.GetAuthScheme(), scheme) << value;
        EXPECT_EQ(line.GetAuthData(), data) << value;
    }
}

TEST(MimeHeaderLine, TheHostLineNamesLocalHostsAndAlwaysItsPort) {
    const struct {
        const char* url;
        const char* value;
    } cases[] = {
        {"http://localhost/", "localhost:80"},
        {"http://LocalHost:8080/", "LocalHost:8080"},
        {"http://127.0.0.1:8080/x", "127.0.0.1:8080"},
        {"http://h/", "h:80"},
        {"http://shop_x.example:81/a", "shop_x.example:81"},
    };
    for (const auto& [url, value] : cases) {
        EXPECT_EQ(EMimeHeaderLineHost(EInetURL(url)).GetLine(), Chaine("Host: ") + value) << url;
    }
    EMimeHeaderLineHost line;
    line.SetHost(Chaine(), 80);
    EXPECT_EQ(line.GetLine(), "Host: ");
}

TEST(MimeHeaderLine, TypedLinesNameTheirField) {
    EMimeHeaderLineContentLength length;
    length.SetLength(UINT64_MAX);
    EXPECT_EQ(length.GetLine(), "Content-Length: 18446744073709551615");

    const EMimeHeaderLineContentTransferEncoding encoding("Content-Transfer-Encoding", "binary");
    EXPECT_EQ(encoding.GetLine(), "Content-Transfer-Encoding: binary");

    EMimeHeaderLineUserAgent agent;
    agent.AddProduct("A", "1");
    agent.AddProduct("B", "2.0");
    EXPECT_EQ(agent.GetLine(), "User-Agent: A/1 B/2.0");
    agent.SetProduct("C", "3");
    EXPECT_EQ(agent.GetValue(), "C/3");

    ETimeStamp instant;
    instant.SetParts({2027, 1, 1, 12, 34, 56, 0}, ETimeZone::Utc());
    EMimeHeaderLineDate date;
    date.SetDate(instant);
    EXPECT_EQ(date.GetLine(), "Date: Fri, 01 Jan 2027 12:34:56 GMT");
}

// ---- The fields of an HTTP header

// An authentication session that answers with the tokens it is given.
struct ScriptedSession {
    void GetFirstTokenText(Chaine& out) const { out = first; }
    void GetNextTokenText(Chaine& out, const Chaine& challenge) {
        seenChallenge = challenge;
        out = next;
    }

    Chaine first;
    Chaine next;
    Chaine seenChallenge;
};

TEST(HTTPHeaderFields, TheContentLengthIsItsLeadingDigits) {
    const struct {
        const char* value;
        uint64_t length;
    } cases[] = {
        {nullptr, 0},
        {"123abc", 123},
        {"abc", 0},
        {"-5", 0},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", 0},
    };
    for (const auto& [value, length] : cases) {
        EHTTPHeader header;
        if (value) header.AddLine("Content-Length", value);
        EXPECT_EQ(header.GetContentLength(), length) << (value ? value : "absent");
    }
}

TEST(HTTPHeaderFields, GettersReadTheFirstLineOfTheirField) {
    EHTTPHeader header;
    Chaine text = "x";
    EXPECT_EQ(header.GetServer(text), "");
    EXPECT_EQ(header.GetConnection(text), "");
    EXPECT_THAT(Items(header.GetWWWAuthenticate()), IsEmpty());

    header.AddLine("server: nginx");
    header.AddLine("Connection: close");
    header.AddLine("WWW-Authenticate: Negotiate");
    header.AddLine("Proxy-Authenticate: Basic realm=\"p\"");
    header.AddLine("www-authenticate: NTLM");
    header.AddLine("Server: other");
    EXPECT_EQ(header.GetServer(text), "nginx");
    EXPECT_EQ(header.GetConnection(text), "close");

    const PTableau<EMimeHeaderLineWWWAuthenticate> challenges = header.GetWWWAuthenticate();
    ASSERT_EQ(challenges.Count(), 2U);
    EXPECT_EQ(challenges[0].GetAuthScheme(), "Negotiate");
    EXPECT_EQ(challenges[1].GetAuthScheme(), "NTLM");
    const PTableau<EMimeHeaderLineProxyAuthenticate> proxy = header.GetProxyAuthenticate();
    ASSERT_EQ(proxy.Count(), 1U);
    EXPECT_EQ(proxy[0].GetAuthData(), "realm=\"p\"");
}

TEST(HTTPHeaderFields, ASetterChangesTheFirstLineInItsPlace) {
    EHTTPHeader header;
    header.AddLine("A: 1");
    header.AddLine("Host: old");
    header.AddLine("host: second");
    header.SetHost(EInetURL("http://h:8080/"));
    header.SetConnection("Keep-Alive");
    std::vector<std::string> lines;
    for (const EMimeHeaderLine& line : header.GetLines()) lines.emplace_back(line.GetLine().View());
    EXPECT_THAT(lines,
                ElementsAre("A: 1", "Host: h:8080", "host: second", "Connection: Keep-Alive"));
}

TEST(HTTPHeaderFields, BasicCredentialsCarryTheUserAndThePassword) {
    EXPECT_EQ(EHTTPHeader::MakeBasicCredentials("Aladdin", "open sesame"),
              "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

    const struct {
        const char* url;
        const char* authorization;
    } cases[] = {
        {"http://user:pa%20ss@h/", "Basic dXNlcjpwYSBzcw=="},
        {"http://user@h/", "Basic dXNlcjo="},
        {"http://h/", nullptr},
    };
    for (const auto& [url, authorization] : cases) {
        EHTTPHeader header;
        header.SetAuthorizationFromURL(EInetURL(url));
        ASSERT_EQ(header.HasLine("Authorization"), authorization != nullptr) << url;
        if (authorization) {
            EXPECT_EQ(header.GetLine("authorization").GetValue(), authorization);
        }
    }

    EHTTPHeader header;
    header.SetProxyBasicAuthorization("p", "q");
    EXPECT_EQ(header.GetLine("Proxy-Authorization").GetValue(), "Basic cDpx");
    EXPECT_FALSE(header.HasLine("Authorization"));
}

TEST(HTTPHeaderFields, ASessionWithoutATokenSetsNothing) {
    EHTTPHeader header;
    ScriptedSession session;
    EXPECT_FALSE(header.SetAuthorization(session));
    EXPECT_FALSE(header.SetProxyAuthorization(session, "challenge"));
    EXPECT_THAT(Items(header.GetLines()), IsEmpty());

    session.first = "NTLM first";
    session.next = "NTLM next";
    EXPECT_TRUE(header.SetProxyAuthorization(session));
    EXPECT_EQ(header.GetLine("Proxy-Authorization").GetValue(), "NTLM first");
    EXPECT_TRUE(header.SetAuthorization(session, "TlRM"));
    EXPECT_EQ(session.seenChallenge, "TlRM");
    EXPECT_EQ(header.GetLine("Authorization").GetValue(), "NTLM next");
    EXPECT_EQ(header.GetLines().Count(), 2U);
}

TEST(HTTPHeaderFields, ContentTypeCacheAndAgentLines) {
    EHTTPHeader header;
    header.SetContentType("text/html", Charset::Undecided);
    EXPECT_EQ(header.GetLine("Content-Type").GetValue(), "text/html");
    header.SetContentTypeXML(Charset::Utf8);
    EXPECT_EQ(header.GetLine("Content-Type").GetValue(), "text/xml; charset=\"UTF-8\"");

    header.SetNoCache();
    EXPECT_EQ(header.GetLine("Pragma").GetValue(), "no-cache");
    EXPECT_EQ(header.GetLine("Cache-Control").GetValue(), "no-cache");

    header.AddUserAgent("A", "1");
    header.AddUserAgent("NUVKitwell", "12.1.745.0");
    EXPECT_EQ(header.GetLine("User-Agent").GetValue(), "A/1 NUVKitwell/12.1.745.0");
    header.SetUserAgent("B", "2");
    EXPECT_EQ(header.GetLine("User-Agent").GetValue(), "B/2");
    EXPECT_EQ(header.CountLines("User-Agent"), 1U);

    header.SetDate();
    EXPECT_THAT(std::string(header.GetLine("Date").GetValue().View()), testing::EndsWith(" GMT"));
}

}  // namespace
