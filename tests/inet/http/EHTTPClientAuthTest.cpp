// The client's NTLM and Negotiate exchanges with a scripted server, a scripted proxy and scripted
// security packages, and its Basic credentials.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ScriptedSecurity.h"
#include "inet/EInetException.h"
#include "inet/http/EHTTPClient.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "support/ScriptedServer.h"

namespace {

using support::Script;
using support::ScriptedSecurity;
using support::ScriptedServer;
using testing::HasSubstr;
using testing::Not;

// Tokens of the scripted packages, in Base64: "NTLM:first", "Negotiate:first", and the answers
// "NTLM:answer:challenge" and "Negotiate:answer:challenge" to the challenge "challenge".
constexpr char kNtlmFirst[] = "NTLM TlRMTTpmaXJzdA==";
constexpr char kNegotiateFirst[] = "Negotiate TmVnb3RpYXRlOmZpcnN0";
constexpr char kChallenge[] = "Y2hhbGxlbmdl";
constexpr char kNtlmAnswer[] = "NTLM TlRMTTphbnN3ZXI6Y2hhbGxlbmdl";
constexpr char kNegotiateAnswer[] = "Negotiate TmVnb3RpYXRlOmFuc3dlcjpjaGFsbGVuZ2U=";

constexpr char kOk[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";

std::string Answer(const std::string& status, const std::string& lines,
                   const std::string& body = "") {
    return "HTTP/1.0 " + status + "\r\n" + lines +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Challenge(const std::string& field, const std::string& value) {
    return field + ": " + value + "\r\n";
}

const std::string kServerWantsNtlm =
    Answer("401 Unauthorized", Challenge("WWW-Authenticate", "NTLM") +
                                   Challenge("WWW-Authenticate", "Basic realm=\"shop\""));
const std::string kServerWantsBasic =
    Answer("401 Unauthorized", Challenge("WWW-Authenticate", "Basic realm=\"shop\""));
const std::string kServerChallenge = Answer(
    "401 Unauthorized", Challenge("WWW-Authenticate", std::string("NTLM ") + kChallenge), "denied");
const std::string kProxyWantsNtlm =
    Answer("407 Proxy Authentication Required", Challenge("Proxy-Authenticate", "NTLM"));
const std::string kProxyChallenge =
    Answer("407 Proxy Authentication Required",
           Challenge("Proxy-Authenticate", std::string("NTLM ") + kChallenge), "denied");

// The requests that one connection received, each from its request line on.
std::vector<std::string> Requests(const std::string& received) {
    std::vector<std::string> requests;
    for (size_t at = 0; at < received.size();) {
        size_t next = received.find("\r\n\r\n", at);
        if (next == std::string::npos) break;
        // A body of its own, as the head announced.
        const std::string head = received.substr(at, next + 4 - at);
        size_t length = 0;
        if (const size_t field = head.find("Content-Length: "); field != std::string::npos) {
            length = std::stoul(head.substr(field + 16));
        }
        requests.push_back(received.substr(at, next + 4 + length - at));
        at = next + 4 + length;
    }
    return requests;
}

class RecordingClient : public EHTTPClient {
public:
    using EHTTPClient::EHTTPClient;
    std::vector<HTTPPhase> phases;

protected:
    void OnProgress(HTTPPhase phase, uint64_t /*done*/, uint64_t /*total*/) override {
        phases.push_back(phase);
    }
};

struct Outcome {
    std::string body;
    std::string error;  // the message of the failure; empty when there was none
};

// The calling order of a caller that writes its own body, with the early answer check.
Outcome Exchange(EHTTPClient& client, const std::string& body = "") {
    try {
        do {
            std::unique_ptr<EInetOStream> stream =
                client.BeginRequest(body.size(), Charset::Utf8, EHTTPClient::EarlyStatus::Check);
            stream->Write(Chaine(std::string_view(body)));
            client.EndRequest(std::move(stream));
        } while (client.CheckAuthentication());
        std::unique_ptr<EInetIStream> answer = client.GetResponse(EHTTPClient::Success::Required);
        while (answer->Fill()) {
        }
        Outcome outcome{std::string(answer->Take(EInetIStream::kAll).View()), ""};
        client.EndResponse(std::move(answer));
        return outcome;
    } catch (const EInetException& failure) {
        return {"", std::string(failure.GetMessage().View())};
    }
}

std::string StatusError(int32_t status) {
    return std::string(EInetHTTPStatusException(status).GetMessage().View());
}

EHTTPProxy ProxyAt(const ScriptedServer& proxy, uint32_t authenticationKind = 0) {
    EHTTPProxy settings;
    settings.SetServer("127.0.0.1", proxy.Port());
    settings.SetAuthenticationKind(authenticationKind);
    return settings;
}

// Reached through the proxy: 127.0.0.1 would bypass it. Nothing ever connects to it.
const EInetURL kBehindProxy("http://127.0.0.2:8080/orders");

TEST(EHTTPClientAuth, ServerExchangeRestartsWithTheFirstTokenThenAnswersOnTheSameConnection) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
    });
    RecordingClient client(EInetURL(server.Url("/orders").c_str()), "GET", EHTTPProxy());

    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(server.Failures(), "");
    EXPECT_THAT(server.Received(0), Not(HasSubstr("Authorization")));
    const std::vector<std::string> legs = Requests(server.Received(1));
    ASSERT_EQ(legs.size(), 2U);
    EXPECT_THAT(legs[0], HasSubstr(std::string("\r\nAuthorization: ") + kNtlmFirst + "\r\n"));
    EXPECT_THAT(legs[0], HasSubstr("\r\nConnection: Keep-Alive\r\n"));
    EXPECT_THAT(legs[1], HasSubstr(std::string("\r\nAuthorization: ") + kNtlmAnswer + "\r\n"));
    EXPECT_THAT(legs[1], Not(HasSubstr("Connection:")));
    EXPECT_THAT(legs[1], HasSubstr("GET /orders HTTP/1.0\r\n"));

    EXPECT_EQ(client.GetAuthState(), EHTTPClient::AuthState::NoChallenge);
    EXPECT_EQ(std::ranges::count(client.phases, HTTPPhase::ServerAuthRestarted), 1);
    // NTLM names no peer; the method goes with the challenge.
    ASSERT_EQ(security.legs.size(), 2U);
    EXPECT_EQ(security.legs[0].target, "");
    EXPECT_EQ(security.legs[1].challenge, "challenge");
    EXPECT_EQ(security.legs[1].method, "GET");
}

TEST(EHTTPClientAuth, AnAnswerAfterTheBodyRunsTheSameExchangeAndSendsTheBodyEachTime) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
    });
    EHTTPClient client(EInetURL(server.Url("/upload").c_str()), "POST", EHTTPProxy());

    EXPECT_EQ(Exchange(client, "<xml/>").body, "ok");
    EXPECT_EQ(server.Failures(), "");
    const std::vector<std::string> legs = Requests(server.Received(1));
    ASSERT_EQ(legs.size(), 2U);
    for (const std::string& leg : legs) EXPECT_THAT(leg, testing::EndsWith("\r\n\r\n<xml/>"));
    EXPECT_THAT(legs[0], HasSubstr(kNtlmFirst));
    EXPECT_THAT(legs[1], HasSubstr(kNtlmAnswer));
}

TEST(EHTTPClientAuth, ProxyExchangeUsesTheProxyLinesAndLeavesTheServerAlone) {
    ScriptedSecurity security;
    ScriptedServer proxy({
        Script().ReadRequest().Send(kProxyWantsNtlm),
        Script().ReadRequest().Send(kProxyChallenge).ReadRequest().Send(kOk),
    });
    RecordingClient client(kBehindProxy, "GET", ProxyAt(proxy));

    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(proxy.Failures(), "");
    const std::vector<std::string> legs = Requests(proxy.Received(1));
    ASSERT_EQ(legs.size(), 2U);
    EXPECT_THAT(legs[0], HasSubstr(std::string("\r\nProxy-Authorization: ") + kNtlmFirst));
    EXPECT_THAT(legs[1], HasSubstr(std::string("\r\nProxy-Authorization: ") + kNtlmAnswer));
    EXPECT_THAT(legs[1], HasSubstr("GET http://127.0.0.2:8080/orders HTTP/1.0\r\n"));
    for (const std::string& leg : legs) EXPECT_THAT(leg, Not(HasSubstr("\r\nAuthorization:")));
    EXPECT_EQ(std::ranges::count(client.phases, HTTPPhase::ProxyAuthRestarted), 1);
    // Negotiate's target would be the URL; NTLM names none, also with a proxy.
    EXPECT_EQ(security.legs[0].target, "");
}

TEST(EHTTPClientAuth, ProxyThenServerRunOneExchangeEach) {
    ScriptedSecurity security;
    ScriptedServer proxy({
        Script().ReadRequest().Send(kProxyWantsNtlm),
        Script().ReadRequest().Send(kProxyChallenge).ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
    });
    EHTTPClient client(kBehindProxy, "GET", ProxyAt(proxy));

    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(proxy.Failures(), "");
    const std::vector<std::string> serverLegs = Requests(proxy.Received(2));
    ASSERT_EQ(serverLegs.size(), 2U);
    EXPECT_THAT(serverLegs[0], HasSubstr(std::string("\r\nAuthorization: ") + kNtlmFirst));
    EXPECT_THAT(serverLegs[1], HasSubstr(std::string("\r\nAuthorization: ") + kNtlmAnswer));
    // One context each, both kept to the end.
    EXPECT_EQ(security.acquired, (std::vector<std::string>{"NTLM", "NTLM"}));
    EXPECT_EQ(security.legs.size(), 4U);
}

TEST(EHTTPClientAuth, NegotiateIsPreferredWithTheServer) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(Answer(
            "401 Unauthorized",
            Challenge("WWW-Authenticate", "NTLM") + Challenge("WWW-Authenticate", "Negotiate"))),
        Script()
            .ReadRequest()
            .Send(Answer("401 Unauthorized",
                         Challenge("WWW-Authenticate", std::string("Negotiate ") + kChallenge)))
            .ReadRequest()
            .Send(kOk),
    });
    const std::string url = server.Url("/orders");
    EHTTPClient client(EInetURL(url.c_str()), "GET", EHTTPProxy());

    EXPECT_EQ(Exchange(client).body, "ok");
    const std::vector<std::string> legs = Requests(server.Received(1));
    ASSERT_EQ(legs.size(), 2U);
    EXPECT_THAT(legs[0], HasSubstr(std::string("\r\nAuthorization: ") + kNegotiateFirst));
    EXPECT_THAT(legs[1], HasSubstr(std::string("\r\nAuthorization: ") + kNegotiateAnswer));
    // Negotiate names its peer by the URL.
    ASSERT_EQ(security.legs.size(), 2U);
    EXPECT_EQ(security.legs[0].target, url);
}

TEST(EHTTPClientAuth, ChoosingThePackage) {
    struct Case {
        std::vector<const char*> schemes;
        bool systemServesProxies;
        const char* server;
        const char* proxy;
    };
    const Case cases[] = {
        {{"Basic realm=x"}, true, "", ""},
        {{}, true, "", ""},
        {{"NTLM", "Negotiate"}, true, "Negotiate", "Negotiate"},
        {{"NTLM", "Negotiate"}, false, "Negotiate", "NTLM"},
        {{"Basic", "ntlm"}, true, "ntlm", "ntlm"},
        {{"NEGOTIATE abc", "Negotiate"}, false, "NEGOTIATE", "NEGOTIATE"},
    };
    for (const auto& [schemes, servesProxies, server, proxy] : cases) {
        ScriptedSecurity security;
        security.negotiatesWithProxies = servesProxies;
        PTableau<EMimeHeaderLineWWWAuthenticate> serverLines;
        PTableau<EMimeHeaderLineProxyAuthenticate> proxyLines;
        for (const char* scheme : schemes) {
            serverLines.Append(
                EMimeHeaderLineWWWAuthenticate(EMimeHeaderLine("WWW-Authenticate", scheme)));
            proxyLines.Append(
                EMimeHeaderLineProxyAuthenticate(EMimeHeaderLine("Proxy-Authenticate", scheme)));
        }
        const std::string what = testing::PrintToString(schemes);
        EXPECT_EQ(EHTTPClient::ChoosePackage(serverLines), server) << what;
        EXPECT_EQ(EHTTPClient::ChoosePackage(proxyLines), proxy) << what;
        EXPECT_EQ(EHTTPClient::OffersNegotiation(serverLines), *server != '\0') << what;
    }
}

TEST(EHTTPClientAuth, TheChallengeIsTheDataOfTheFirstNegotiationLine) {
    PTableau<EMimeHeaderLineWWWAuthenticate> lines;
    for (const char* value : {"Basic realm=x", "NTLM  abc= ", "Negotiate def"}) {
        lines.Append(EMimeHeaderLineWWWAuthenticate(EMimeHeaderLine("WWW-Authenticate", value)));
    }
    EXPECT_EQ(EHTTPClient::GetChallenge(lines), "abc=");
    lines.Remove(1);
    EXPECT_EQ(EHTTPClient::GetChallenge(lines), "def");
    lines.Remove(1);
    EXPECT_EQ(EHTTPClient::GetChallenge(lines), "");
}

// Each ends with the refusal as the caller's error, and with no more connections than given.
TEST(EHTTPClientAuth, ExchangesThatCannotGoOnEndWithTheRefusal) {
    struct Case {
        const char* what;
        std::vector<std::string> answers;  // one connection each; the last one also ends it
        bool throughProxy;
        uint32_t proxyKind;
        bool packages;
        int32_t status;
    };
    const Case cases[] = {
        {"Basic only", {kServerWantsBasic}, false, 0, true, 401},
        {"proxy of kind 1", {kProxyWantsNtlm}, true, 1, true, 407},
        {"no security packages", {kServerWantsNtlm}, false, 0, false, 401},
        {"a challenge without data", {kServerWantsNtlm, kServerWantsNtlm}, false, 0, true, 401},
        {"a proxy challenge without data", {kProxyWantsNtlm, kProxyWantsNtlm}, true, 3, true, 407},
    };
    for (const auto& [what, answers, throughProxy, proxyKind, packages, status] : cases) {
        std::vector<Script> scripts;
        for (const std::string& answer : answers) {
            scripts.push_back(Script().ReadRequest().Send(answer));
        }
        ScriptedServer server(scripts);
        const EHTTPProxy proxy = throughProxy ? ProxyAt(server, proxyKind) : EHTTPProxy();
        const EInetURL url = throughProxy ? kBehindProxy : EInetURL(server.Url().c_str());

        ScriptedSecurity security;
        std::optional<support::NoSecurityPackages> none;
        if (!packages) none.emplace();
        {
            EHTTPClient client(url, "GET", proxy);
            EXPECT_EQ(Exchange(client).error, StatusError(status)) << what;
        }
        EXPECT_EQ(server.Connections(), answers.size()) << what;
        EXPECT_EQ(server.Failures(), "") << what;
    }
}

TEST(EHTTPClientAuth, AThirdRefusalAfterTheFinalTokenIsTheCallersError) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kServerChallenge),
    });
    EHTTPClient client(EInetURL(server.Url().c_str()), "GET", EHTTPProxy());

    EXPECT_EQ(Exchange(client).error, StatusError(401));
    EXPECT_EQ(client.GetAuthState(), EHTTPClient::AuthState::ServerFinalTokenSent);
    EXPECT_EQ(server.Connections(), 2U);
    EXPECT_EQ(security.legs.size(), 2U);
}

TEST(EHTTPClientAuth, AFirstTokenThatCannotBeMadeSendsTheRequestAgainWithout) {
    ScriptedSecurity security;
    security.refusesCredentials = true;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerWantsNtlm),
    });
    EHTTPClient client(EInetURL(server.Url().c_str()), "GET", EHTTPProxy());

    EXPECT_EQ(Exchange(client).error, StatusError(401));
    EXPECT_THAT(server.Received(1), Not(HasSubstr("Authorization:")));
    EXPECT_EQ(server.Failures(), "");
}

TEST(EHTTPClientAuth, ContextsSurviveAnotherRequestOnlyForTheSameMethodAndURL) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
        Script().ReadRequest().Send(kOk),
        Script().ReadRequest().Send(kOk),
    });
    const EInetURL url(server.Url("/a").c_str());
    EHTTPClient client(url, "GET", EHTTPProxy());
    ASSERT_EQ(Exchange(client).body, "ok");

    client.OpenRequest(url, "GET", EHTTPSendRequest::Reuse::KeepAll);
    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(security.liveObjects, 2);  // credentials and context
    client.OpenRequest(EInetURL(server.Url("/b").c_str()), "GET", EHTTPSendRequest::Reuse::KeepAll);
    EXPECT_EQ(security.liveObjects, 0);
    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(server.Failures(), "");
}

// Each connection needs an exchange of its own; the kept credentials serve the next one.
TEST(EHTTPClientAuth, AKeptContextRunsANewExchangeWhenAskedAgain) {
    ScriptedSecurity security;
    ScriptedServer server({
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
        Script().ReadRequest().Send(kServerWantsNtlm),
        Script().ReadRequest().Send(kServerChallenge).ReadRequest().Send(kOk),
    });
    const EInetURL url(server.Url("/a").c_str());
    EHTTPClient client(url, "GET", EHTTPProxy());
    ASSERT_EQ(Exchange(client).body, "ok");

    client.OpenRequest(url, "GET", EHTTPSendRequest::Reuse::KeepAll);
    EXPECT_EQ(Exchange(client).body, "ok");
    EXPECT_EQ(server.Failures(), "");
    EXPECT_EQ(security.acquired.size(), 1U);
    const std::vector<std::string> legs = Requests(server.Received(3));
    ASSERT_EQ(legs.size(), 2U);
    EXPECT_THAT(legs[0], HasSubstr(kNtlmFirst));
    EXPECT_THAT(legs[1], HasSubstr(kNtlmAnswer));
}

TEST(EHTTPClientAuth, BasicCredentialsComeFromTheURLAndFromTheProxySettings) {
    struct Case {
        const char* user;
        const char* password;
        const char* passwordInURL;
        const char* line;
    };
    const Case cases[] = {
        {"user", "", "", "Basic dXNlcjo="},
        {"user", "pa ss", "pa%20ss", "Basic dXNlcjpwYSBzcw=="},
    };
    for (const auto& [user, password, passwordInURL, line] : cases) {
        ScriptedServer server({Script().ReadRequest().Send(kOk)});
        const std::string url = "http://" + std::string(user) + ":" + passwordInURL +
                                "@127.0.0.1:" + std::to_string(server.Port()) + "/";
        EHTTPClient client(EInetURL(url.c_str()), "GET", EHTTPProxy());
        EXPECT_EQ(Exchange(client).body, "ok") << line;
        EXPECT_THAT(server.Received(0), HasSubstr("\r\nAuthorization: " + std::string(line)));

        ScriptedServer proxy({Script().ReadRequest().Send(kOk)});
        EHTTPProxy settings = ProxyAt(proxy);
        settings.SetUser(user);
        settings.SetPassword(password);
        EHTTPClient proxied(kBehindProxy, "GET", settings);
        EXPECT_EQ(Exchange(proxied).body, "ok") << line;
        EXPECT_THAT(proxy.Received(0),
                    HasSubstr("\r\nProxy-Authorization: " + std::string(line) + "\r\n"));
    }
}

}  // namespace
