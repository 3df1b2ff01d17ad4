#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "inet/EInetException.h"
#include "inet/http/EHTTPClient.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/mime/EMimePart.h"
#include "inet/streams/EInetFilterOStream.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"
#include "support/Texts.h"

namespace {

using support::milliseconds;
using support::Script;
using support::ScriptedServer;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using EarlyStatus = EHTTPClient::EarlyStatus;
using Success = EHTTPClient::Success;
using Reuse = EHTTPSendRequest::Reuse;

// Long enough for a loaded machine, short enough that a test never waits long for nothing.
constexpr uint32_t kShortTimeout = 1;

constexpr char kOk[] = "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello";

struct Report {
    HTTPPhase phase;
    uint64_t done;
    uint64_t total;
    std::optional<uint32_t> percent;
};

// Records its progress, and can cancel the exchange when a phase is reported.
class Client : public EHTTPClient {
public:
    explicit Client(const std::string& url, const char* method = "GET",
                    const EHTTPProxy& proxy = EHTTPProxy())
        : EHTTPClient(EInetURL(Chaine(url)), Chaine(method), proxy) {
        SetReadTimeout(kShortTimeout);
    }

    std::vector<HTTPPhase> Phases() const {
        std::vector<HTTPPhase> phases;
        for (const Report& report : reports) {
            if (phases.empty() || phases.back() != report.phase) phases.push_back(report.phase);
        }
        return phases;
    }

    std::vector<Report> reports;
    std::optional<HTTPPhase> cancelAt;

protected:
    void OnProgress(HTTPPhase phase, uint64_t done, uint64_t total) override {
        reports.push_back({phase, done, total, std::nullopt});
    }
    void OnPercent(uint32_t percent) override {
        reports.back().percent = percent;
        if (cancelAt == reports.back().phase) throw EInetCancelException();
    }
};

std::string ReadAll(EInetIStream& input) {
    std::string text;
    do {
        text += input.Take(EInetIStream::kAll).View();
    } while (input.Fill());
    return text;
}

// The whole exchange of a caller that writes its own body, in pieces of `piece` bytes.
std::string Exchange(Client& client, const std::string& body, Success success = Success::Required,
                     size_t piece = SIZE_MAX) {
    do {
        auto out = client.BeginRequest(body.size(), Charset::Windows1252, EarlyStatus::Check);
        for (size_t at = 0; at < body.size(); at += piece) {
            out->Write(Chaine(std::string_view(body).substr(at, piece)));
        }
        client.EndRequest(std::move(out));
    } while (client.CheckAuthentication());
    auto answer = client.GetResponse(success);
    std::string text = ReadAll(*answer);
    client.EndResponse(std::move(answer));
    return text;
}

// The exchange of a caller that sends the request's own document.
std::string Get(Client& client, Success success = Success::Required) {
    auto answer = client.GetResponse(success);
    std::string text = ReadAll(*answer);
    client.EndResponse(std::move(answer));
    return text;
}

// The failure of the class expected, or nothing; any other passes on.
template <class Expected = EInetException, class Action>
std::optional<Expected> Caught(Action action) {
    try {
        action();
    } catch (const Expected& failure) {
        return failure;
    }
    return std::nullopt;
}

TEST(HTTPClient, APostReportsEveryPhaseInOrder) {
    ScriptedServer server({Script().ReadRequest().Send(kOk)});
    Client client(server.Url("/upload"), "POST");

    EXPECT_EQ(Exchange(client, std::string(1000, 'x'), Success::Required, 250), "hello");

    EXPECT_EQ(client.Phases(),
              (std::vector{HTTPPhase::Resolving, HTTPPhase::Connecting, HTTPPhase::SendingHead,
                           HTTPPhase::SendingBody, HTTPPhase::WaitingForAnswer,
                           HTTPPhase::StatusLineRead, HTTPPhase::ReadingBody, HTTPPhase::Closed}));
    // Once before the connection is made, and once as it is made.
    ASSERT_GE(client.reports.size(), 2U);
    EXPECT_EQ(client.reports[1].phase, HTTPPhase::Resolving);

    std::vector<uint64_t> sent;
    std::vector<uint32_t> percents;
    for (const Report& report : client.reports) {
        ASSERT_TRUE(report.percent) << static_cast<int>(report.phase);
        if (report.phase != HTTPPhase::SendingBody) continue;
        EXPECT_EQ(report.total, 1000U);
        sent.push_back(report.done);
        percents.push_back(*report.percent);
    }
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_EQ(sent.front(), 0U);
    EXPECT_EQ(sent.back(), 1000U);
    EXPECT_EQ(percents.front(), 25U);
    EXPECT_EQ(percents.back(), 50U);
    EXPECT_EQ(client.reports.back().percent, 100U);

    const std::string request = server.Received(0);
    EXPECT_THAT(request, StartsWith("POST /upload HTTP/1.0\r\n"));
    EXPECT_THAT(request, HasSubstr("\r\nContent-Length: 1000\r\n"));
    EXPECT_THAT(request, EndsWith("\r\n\r\n" + std::string(1000, 'x')));
    EXPECT_EQ(server.Failures(), "");
}

TEST(HTTPClient, EachPhaseHasItsShareOfThePercentage) {
    struct Case {
        HTTPPhase phase;
        uint64_t done;
        uint64_t total;
        std::optional<uint32_t> percent;
    };
    const Case cases[] = {
        {HTTPPhase::Resolving, 0, 0, 0},
        {HTTPPhase::Connecting, 1, 2, 10},
        {HTTPPhase::ServerAuthRestarted, 0, 1, 20},
        {HTTPPhase::ProxyAuthRestarted, 1, 1, 25},
        {HTTPPhase::SendingHead, 0, 0, 20},
        {HTTPPhase::SendingBody, 500, 1000, 37},
        {HTTPPhase::SendingBody, 1000, 1000, 50},
        // A total of 0 counts as 1, and the share is cut at 100 before the base is added.
        {HTTPPhase::SendingBody, 10, 0, 125},
        {HTTPPhase::WaitingForAnswer, 0, 0, 50},
        {HTTPPhase::StatusLineRead, 0, 0, 65},
        {HTTPPhase::ReadingBody, 3, 4, 91},
        {HTTPPhase::ReadingBody, 3'000'000'000, 4'000'000'000, 91},
        {HTTPPhase::Closed, 0, 0, 100},
        {static_cast<HTTPPhase>(10), 0, 0, std::nullopt},
    };
    for (const auto& [phase, done, total, percent] : cases) {
        Client client("http://127.0.0.1/");
        client.NotifyProgress(phase, done, total);
        ASSERT_EQ(client.reports.size(), 1U);
        EXPECT_EQ(client.reports[0].done, done);
        EXPECT_EQ(client.reports[0].total, total);
        EXPECT_EQ(client.reports[0].percent, percent) << static_cast<int>(phase) << " " << done;
    }
}

TEST(HTTPClient, AnAnswerWithoutLengthIsReadToTheEnd) {
    ScriptedServer server(
        {Script().ReadRequest().Send("HTTP/1.0 200 OK\r\n\r\nfirst part, second part",
                                     {.size = 12, .pause = milliseconds(20)})});
    Client client(server.Url());

    EXPECT_EQ(Get(client), "first part, second part");
    for (const Report& report : client.reports) {
        if (report.phase == HTTPPhase::ReadingBody) {
            EXPECT_EQ(report.percent, 65U);
        }
    }
    EXPECT_THAT(server.Received(0), StartsWith("GET / HTTP/1.0\r\n"));
}

TEST(HTTPClient, AnswersThatAreNotSuccesses) {
    struct Case {
        const char* answer;
        Success success;
        int32_t code;
        const char* body;
    };
    const Case cases[] = {
        {"HTTP/1.0 500 Broken\r\nContent-Length: 4\r\n\r\noops", Success::Required, 28145, ""},
        {"HTTP/1.0 500 Broken\r\nContent-Length: 4\r\n\r\noops", Success::Optional, 0, "oops"},
        {"HTTP/1.1 404 Not Found\r\n\r\n", Success::Required, 28145, ""},
        // A status line needs its reason phrase.
        {"HTTP/1.0 200\r\n\r\nhello", Success::Optional, 28140, ""},
    };
    for (const auto& [answer, success, code, body] : cases) {
        ScriptedServer server({Script().ReadRequest().Send(answer)});
        Client client(server.Url());
        if (code == 0) {
            EXPECT_EQ(Get(client, success), body);
            EXPECT_EQ(client.GetResponseReader()->GetStatus(), 500);
            continue;
        }
        const auto failure = Caught([&] { Get(client, success); });
        ASSERT_TRUE(failure) << answer;
        EXPECT_EQ(failure->GetCode(), code) << answer;
        if (code == 28145) {
            const std::string status = std::string(answer).substr(9, 3);
            EXPECT_THAT(failure->GetMessage().c_str(), HasSubstr(" " + status + " ")) << answer;
        }
    }
}

TEST(HTTPClient, AnEarlyRefusalStopsTheBody) {
    // Refused as soon as the head is there, or once part of the body has come.
    for (const size_t before : {size_t{0}, size_t{1000}}) {
        ScriptedServer server({Script()
                                   .ReadUntil("\r\n\r\n")
                                   .Read(before)
                                   .Send("HTTP/1.0 413 Too Large\r\nContent-Length: 3\r\n\r\nbig")
                                   .Hold()});
        Client client(server.Url("/small"), "POST");
        const size_t length = 5000;
        auto body = client.BeginRequest(length, Charset::Windows1252, EarlyStatus::Check);
        size_t written = 0;
        const auto failure = Caught<EInetHTTPStatusException>([&] {
            if (before > 0) body->Write(Chaine(std::string(before, 'x')));
            // A byte at a time, with time for the answer to come between them.
            for (written = before; written < length; ++written) {
                body->Write(Chaine("x"));
                std::this_thread::sleep_for(milliseconds(1));
            }
        });
        ASSERT_TRUE(failure) << before;
        EXPECT_EQ(failure->GetCode(), 28145);
        EXPECT_EQ(client.GetResponseReader()->GetStatus(), 413);
        // The head's answer is waited for before the body; one that comes during the body stops
        // it at whichever byte it meets.
        if (before == 0) {
            EXPECT_EQ(written, 0U);
        }
        EXPECT_LT(written, length);
    }
}

TEST(HTTPClient, OnlyHttpURLsAreSent) {
    ScriptedServer server({});
    const std::string port = std::to_string(server.Port());
    for (const std::string& url : {"https://user:secret@127.0.0.1:" + port + "/",
                                   "ftp://127.0.0.1:" + port + "/a", std::string("C:\\a.xml")}) {
        Client client(url);
        const auto failure = Caught([&] { Get(client); });
        ASSERT_TRUE(failure) << url;
        EXPECT_EQ(failure->GetCode(), 28144) << url;
        EXPECT_TRUE(client.reports.empty());
    }
    EXPECT_EQ(server.Connections(), 0U);
}

TEST(HTTPClient, TheProxyCredentialsGoOnlyToTheProxy) {
    ScriptedServer server({Script().ReadRequest().Send(kOk), Script().ReadRequest().Send(kOk),
                           Script().ReadRequest().Send(kOk)});
    EHTTPProxy proxy;
    proxy.SetServer(Chaine("127.0.0.1"), server.Port());
    proxy.SetUser(Chaine("user"));
    proxy.SetPassword(Chaine("secret"));
    const char* credentials = "\r\nProxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n";

    // 127.0.0.1 is local, and bypasses the proxy; 127.0.0.2 does not.
    Client client("http://127.0.0.2:9/a?b=c", "GET", proxy);
    EXPECT_EQ(Get(client), "hello");
    EXPECT_THAT(server.Received(0), StartsWith("GET http://127.0.0.2:9/a?b=c HTTP/1.0\r\n"));
    EXPECT_THAT(server.Received(0), HasSubstr(credentials));

    client.OpenRequest(EInetURL(Chaine(server.Url("/direct"))), Chaine("GET"), Reuse::KeepAll);
    EXPECT_EQ(Get(client), "hello");
    EXPECT_THAT(server.Received(1), StartsWith("GET /direct HTTP/1.0\r\n"));
    EXPECT_THAT(server.Received(1), Not(HasSubstr("Proxy-Authorization")));

    Client direct(server.Url("/direct"), "GET", proxy);
    EXPECT_EQ(Get(direct), "hello");
    EXPECT_THAT(server.Received(2), Not(HasSubstr("Proxy-Authorization")));
    EXPECT_EQ(server.Failures(), "");
}

TEST(HTTPClient, AURLCannotSplitItsRequest) {
    struct Case {
        const char* what;
        const char* pathAndQuery;
        bool throughProxy;
        const char* requestLine;
    };
    const Case cases[] = {
        {"a second request in the query",
         "/x.asp?a=1\r\nX-Injected: yes\r\n\r\nGET /second HTTP/1.0", false,
         "GET /x.asp?a=1%0D%0AX-Injected:%20yes%0D%0A%0D%0AGET%20/second%20HTTP/1.0 HTTP/1.0"},
        {"control bytes in the path", "/a\nb\tc\x7F d", false, "GET /a%0Ab%09c%7F%20d HTTP/1.0"},
        {"a line through the proxy", "/x?a=1\rX-Injected: yes", true,
         "GET http://127.0.0.2:9/x?a=1%0DX-Injected:%20yes HTTP/1.0"},
        {"a URL already encoded", "/a%20b?q=%0D%41&r=~", false, "GET /a%20b?q=%0D%41&r=~ HTTP/1.0"},
    };
    for (const auto& [what, pathAndQuery, throughProxy, requestLine] : cases) {
        ScriptedServer server({Script().ReadRequest().Send(kOk)});
        EHTTPProxy proxy;
        proxy.SetServer(Chaine("127.0.0.1"), server.Port());
        const std::string authority =
            throughProxy ? "127.0.0.2:9" : "127.0.0.1:" + std::to_string(server.Port());
        Client client("http://" + authority + pathAndQuery, "GET",
                      throughProxy ? proxy : EHTTPProxy());

        EXPECT_EQ(Get(client), "hello") << what;
        const std::string request = server.Received(0);
        EXPECT_THAT(request, StartsWith(std::string(requestLine) + "\r\nHost: ")) << what;
        EXPECT_THAT(request, Not(HasSubstr("\nX-Injected"))) << what;
        EXPECT_EQ(request.find("\r\n\r\n"), request.size() - 4) << what;
        EXPECT_EQ(server.Connections(), 1U) << what;
        EXPECT_EQ(server.Failures(), "") << what;
    }
}

TEST(HTTPClient, KeptLinesFollowTheNextURL) {
    struct Case {
        Reuse reuse;
        const char* user;
        const char* authorization;
    };
    const Case cases[] = {
        {Reuse::KeepHeader, "", nullptr},
        {Reuse::KeepAll, "", nullptr},
        {Reuse::KeepAll, "other:pass@", "Authorization: Basic b3RoZXI6cGFzcw==\r\n"},
        {Reuse::None, "", nullptr},
    };
    for (const auto& [reuse, user, authorization] : cases) {
        ScriptedServer first({Script().ReadRequest().Send(kOk)});
        ScriptedServer backup({Script().ReadRequest().Send(kOk)});
        const std::string backupPort = std::to_string(backup.Port());
        Client client("http://user:secret@127.0.0.1:" + std::to_string(first.Port()) + "/a");
        EXPECT_EQ(Get(client), "hello");
        EXPECT_THAT(first.Received(0), HasSubstr("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"));

        const std::string url = std::string("http://") + user + "127.0.0.1:" + backupPort + "/b";
        client.OpenRequest(EInetURL(Chaine(url)), Chaine("GET"), reuse);
        EXPECT_EQ(Get(client), "hello");
        const std::string request = backup.Received(0);
        EXPECT_THAT(request, HasSubstr("\r\nHost: 127.0.0.1:" + backupPort + "\r\n")) << url;
        EXPECT_THAT(request, Not(HasSubstr("Host: 127.0.0.1:" + std::to_string(first.Port()))));
        if (authorization) {
            EXPECT_THAT(request, HasSubstr(authorization)) << url;
        } else {
            EXPECT_THAT(request, Not(HasSubstr("Authorization"))) << url;
        }
    }
}

TEST(HTTPClient, TheSameURLKeepsItsLines) {
    ScriptedServer server({Script().ReadRequest().Send(kOk), Script().ReadRequest().Send(kOk)});
    const std::string url = "http://user:secret@127.0.0.1:" + std::to_string(server.Port()) + "/a";
    Client client(url);
    client.GetRequest().GetHTTPHeader()->SetLine(Chaine("X-Kept"), Chaine("yes"));
    EXPECT_EQ(Get(client), "hello");
    client.OpenRequest(EInetURL(Chaine(url)), Chaine("GET"), Reuse::KeepAll);
    EXPECT_EQ(Get(client), "hello");
    EXPECT_THAT(server.Received(1), HasSubstr("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"));
    EXPECT_THAT(server.Received(1), HasSubstr("\r\nX-Kept: yes\r\n"));
}

TEST(HTTPClient, AKeepAliveLineOfTheClientLastsOneRequest) {
    // The client's own line goes at the next request; the caller's stays.
    for (const bool callersLine : {false, true}) {
        ScriptedServer server({Script().ReadRequest().Send(kOk), Script().ReadRequest().Send(kOk)});
        Client client(server.Url());
        if (callersLine) client.GetRequest().SetKeepAlive();
        client.EnsureKeepAlive();
        EXPECT_EQ(Get(client), "hello");
        EXPECT_THAT(server.Received(0), HasSubstr("\r\nConnection: Keep-Alive\r\n"));

        client.OpenRequest(EInetURL(Chaine(server.Url())), Chaine("GET"), Reuse::KeepAll);
        EXPECT_EQ(Get(client), "hello");
        EXPECT_EQ(server.Received(1).find("Connection:") != std::string::npos, callersLine);
    }
}

TEST(HTTPClient, ACancelWhileTheHeadIsSentComesOutAtOnce) {
    // The server never answers: waiting for it would end in a time-out instead.
    ScriptedServer server({Script().ReadUntil("\r\n\r\n").Hold()});
    Client client(server.Url(), "POST");
    client.cancelAt = HTTPPhase::SendingBody;
    const auto failure = Caught<EInetCancelException>(
        [&] { client.BeginRequest(10, Charset::Windows1252, EarlyStatus::Check); });
    EXPECT_TRUE(failure);
    EXPECT_EQ(client.reports.back().phase, HTTPPhase::SendingBody);
}

TEST(HTTPClient, AFailureWhileTheDocumentIsSentComesOutUnchanged) {
    // Connection refused: nothing listens on the port of a server that has gone.
    uint16_t port = 0;
    {
        const ScriptedServer gone({});
        port = gone.Port();
    }
    Client client("http://127.0.0.1:" + std::to_string(port) + "/");
    const auto failure = Caught<EInetWinErrException>([&] { Get(client); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->GetCode(), EInetException::kNoMessage);
}

TEST(HTTPClient, AServerThatNeverAnswersTimesOut) {
    ScriptedServer server({Script().ReadRequest().Hold()});
    Client client(server.Url());
    const auto failure = Caught<EInetStreamException>([&] { Get(client); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->GetCode(), 28142);
}

TEST(HTTPClient, AClosingReportThatThrowsStillCloses) {
    ScriptedServer server({Script().ReadRequest().Send(kOk).ReadToEnd()});
    Client client(server.Url());
    auto answer = client.GetResponse(Success::Required);
    EXPECT_EQ(ReadAll(*answer), "hello");
    client.cancelAt = HTTPPhase::Closed;
    EXPECT_TRUE(Caught<EInetCancelException>([&] { client.EndResponse(std::move(answer)); }));
    // The script ends only when the client has closed its side.
    EXPECT_THAT(server.Received(0), StartsWith("GET / HTTP/1.0\r\n"));
    EXPECT_EQ(server.Failures(), "");
}

TEST(HTTPClient, TheDocumentIsSentWhenTheAnswerIsAsked) {
    const support::ScratchFolder scratch;
    const std::string file = scratch.AddFile("archive.zip", std::string("PK\3\4\0\1\2", 7));
    ScriptedServer server({Script().ReadRequest().Send(kOk)});
    Client client(server.Url("/put"), "POST");
    // As the archive goes up.
    EMimeDocFormData& document = client.GetRequest().GetDocument();
    document.SetFormData(EMimeDocFormData::FormData::On);
    document.AddFile(Chaine(file), Chaine("archive"), Chaine(), Chaine());

    EXPECT_EQ(Get(client), "hello");
    const std::string request = server.Received(0);
    const size_t head = request.find("\r\n\r\n") + 4;
    EXPECT_THAT(request, HasSubstr("Content-Length: " + std::to_string(request.size() - head)));
    EXPECT_THAT(request, HasSubstr("Content-Type: multipart/form-data; boundary="));
    EXPECT_THAT(request.substr(head), HasSubstr("name=\"archive\"; filename=\"archive.zip\""));
    EXPECT_THAT(request.substr(head), HasSubstr(std::string("\r\n\r\nPK\3\4\0\1\2\r\n", 11)));
    EXPECT_EQ(server.Failures(), "");
}

// Cannot tell its size, as a file of 4 GB or more.
class UnmeasurablePart : public EMimePart {
public:
    bool HasHeader() const override { return true; }
    uint32_t GetSize(uint32_t /*mode*/) const override { return kUnknownSize; }
    void Write(EInetOStream& /*out*/, uint32_t /*mode*/) const override {}
};

TEST(HTTPClient, ADocumentWhoseLengthCannotBeAnnouncedIsRefusedBeforeAnythingIsSent) {
    ScriptedServer server({});
    Client client(server.Url("/put"), "POST");
    UnmeasurablePart part;
    EMimeDocFormData& document = client.GetRequest().GetDocument();
    document.GetPartAt(1) = {false, &part};
    document.UpdateContentType();

    const auto failure = Caught([&] { Get(client); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->GetCode(), 28143);
    EXPECT_EQ(server.Connections(), 0U);
}

TEST(HTTPClient, CopiesOfTheTrafficHideTheCredentials) {
    // The server's credentials come from the URL, the proxy's from its settings.
    for (const bool throughProxy : {false, true}) {
        const support::ScratchFolder scratch;
        ScriptedServer server({Script().ReadRequest().Send(kOk)});
        EHTTPProxy proxy;
        proxy.SetServer(Chaine("127.0.0.1"), server.Port());
        proxy.SetUser(Chaine("user"));
        proxy.SetPassword(Chaine("secret"));
        const std::string host =
            throughProxy ? "127.0.0.2:9" : "127.0.0.1:" + std::to_string(server.Port());
        Client client("http://user:secret@" + host + "/", "POST",
                      throughProxy ? proxy : EHTTPProxy());
        client.SetSentCopyFile(Chaine(scratch.PathOf("sent.txt")));
        client.SetReceivedCopyFile(Chaine(scratch.PathOf("received.txt")));

        EXPECT_EQ(Exchange(client, "the body"), "hello");
        std::string expected = server.Received(0);
        for (const std::string name : {"\nAuthorization", "\nProxy-Authorization"}) {
            const std::string line = name + ": Basic dXNlcjpzZWNyZXQ=\r\n";
            const size_t at = expected.find(line);
            ASSERT_EQ(at != std::string::npos, throughProxy || name == "\nAuthorization");
            if (at != std::string::npos) {
                expected.replace(at, line.size(), name + ": Basic ***\r\n");
            }
        }
        EXPECT_EQ(scratch.Read("sent.txt"), expected);
        EXPECT_EQ(scratch.Read("received.txt"), kOk);
    }
}

// Writes the bytes in upper case.
class UpperCaseFilter : public EInetFilterOStream {
public:
    using EInetFilterOStream::EInetFilterOStream;

    bool WriteRaw(const void* data, uint32_t size) override {
        std::string bytes(static_cast<const char*>(data), size);
        std::ranges::transform(bytes, bytes.begin(), [](char c) {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        });
        return GetInner()->WriteRaw(bytes.data(), size);
    }
};

TEST(HTTPClient, ACopyFilterChangesOnlyItsCopy) {
    const support::ScratchFolder scratch;
    ScriptedServer server({Script().ReadRequest().Send(kOk)});
    Client client(server.Url(), "POST");
    client.SetSentCopyFile(Chaine(scratch.PathOf("sent.txt")));
    client.SetReceivedCopyFile(Chaine(scratch.PathOf("received.txt")));
    // The copy of what is sent is left as it is.
    client.SetCopyFilter([](EInetOStream* file,
                            EHTTPClient::CopyDirection direction) -> std::unique_ptr<EInetOStream> {
        if (direction == EHTTPClient::CopyDirection::Sent) return nullptr;
        return std::make_unique<UpperCaseFilter>(file);
    });

    EXPECT_EQ(Exchange(client, "the body"), "hello");
    EXPECT_THAT(server.Received(0), EndsWith("\r\n\r\nthe body"));
    EXPECT_EQ(scratch.Read("sent.txt"), server.Received(0));
    EXPECT_EQ(scratch.Read("received.txt"), "HTTP/1.0 200 OK\r\nCONTENT-LENGTH: 5\r\n\r\nHELLO");
    EXPECT_EQ(server.Failures(), "");
}

TEST(HTTPClient, CopiesThatCannotBeMadeAreLeftOut) {
    const support::ScratchFolder scratch;
    ScriptedServer server({Script().ReadRequest().Send(kOk)});
    Client client(server.Url());
    client.SetSentCopyFile(Chaine(scratch.PathOf("missing\\sent.txt")));
    client.SetReceivedCopyFile(Chaine(scratch.PathOf("missing\\received.txt")));
    EXPECT_EQ(Get(client), "hello");
    EXPECT_FALSE(scratch.Has("missing"));
}

}  // namespace
