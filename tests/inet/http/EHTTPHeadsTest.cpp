#include <gmock/gmock.h>

#include <deque>
#include <string>

#include "inet/EInetException.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/http/EHTTPSendRequest.h"
#include "inet/http/EHTTPStatusLine.h"
#include "inet/streams/EInetChaineIStream.h"
#include "inet/streams/EInetChaineOStream.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr uint32_t kWindows1252 = 5;

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

template <class Action>
void ExpectBadHead(Action action, const std::string& what) {
    try {
        action();
        ADD_FAILURE() << "accepted: " << what;
    } catch (const EInetHTTPException& failure) {
        EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetBadHttpResponseHead)) << what;
    }
}

// ---- Status lines

TEST(EHTTPStatusLine, ReadsVersionStatusAndReason) {
    struct Case {
        const char* line;
        uint32_t version;
        int32_t status;
        const char* reason;
    };
    for (const auto& [line, version, status, reason] : {
             Case{"HTTP/1.0 200 OK", HTTPVersion::k10, 200, "OK"},
             Case{"HTTP/1.1   404   Not Found", HTTPVersion::k11, 404, "Not Found"},
             Case{"http/1.0 200 OK\r\n", HTTPVersion::k10, 200, "OK"},
             Case{" HTTP/1.0\t500\tServer \t Error \nignored", HTTPVersion::k10, 500,
                  "Server Error"},
             Case{"HTTP/ 1.1 401 Who", HTTPVersion::k11, 401, "Who"},
             Case{"HTTP/2.300 200 OK", 0x0200 | (300 & 0xFF), 200, "OK"},
         }) {
        EHTTPStatusLine parsed(-1, HTTPVersion::k11, "");
        parsed.Parse(line);
        EXPECT_EQ(parsed.GetVersion(), version) << line;
        EXPECT_EQ(parsed.GetStatus(), status) << line;
        EXPECT_EQ(parsed.GetReason(), reason) << line;
    }
}

TEST(EHTTPStatusLine, RefusesALineWithoutReasonNumbersOrProtocol) {
    for (const char* line :
         {"HTTP/1.0 200", "HTTP/1.0 200 \r\n", "HTTP/1.0", "", "HTTP/1.0 2x0 OK", "FTP/1.0 200 OK",
          "HTTP/1 200 OK", "HTTP/a.0 200 OK", "HTTP/1.0\r 200 OK"}) {
        EHTTPStatusLine parsed(-1, HTTPVersion::k11, "none");
        ExpectBadHead([&] { parsed.Parse(line); }, line);
        EXPECT_EQ(parsed.GetStatus(), -1) << line;
        EXPECT_EQ(parsed.GetReason(), "none") << line;
    }
}

// ---- Requests

std::string Written(const std::function<void(EInetOStream&)>& write) {
    Chaine target;
    EInetChaineOStream out(&target, kWindows1252);
    write(out);
    return std::string(target.View());
}

std::string RequestLine(const char* url, bool absoluteURL, uint32_t version) {
    EHTTPSendRequest request(EInetURL(url), EHTTPSendRequest::MethodGet, absoluteURL, version);
    return Written([&](EInetOStream& out) { request.WriteRequestLine(&out); });
}

TEST(EHTTPSendRequest, TheRequestLineNamesTheTargetWithoutFragmentOrCredentials) {
    struct Case {
        const char* url;
        bool absoluteURL;
        uint32_t version;
        const char* line;
    };
    for (const auto& [url, absoluteURL, version, line] : {
             Case{"http://h:8080/a/b?x=1#f", false, HTTPVersion::k10, "GET /a/b?x=1 HTTP/1.0\r\n"},
             Case{"http://h:8080/a/b?x=1#f", true, HTTPVersion::k10,
                  "GET http://h:8080/a/b?x=1 HTTP/1.0\r\n"},
             Case{"http://u:secret@h/a#f", true, HTTPVersion::k10, "GET http://h/a HTTP/1.0\r\n"},
             Case{"http://u:secret@h/a", false, HTTPVersion::k11, "GET /a HTTP/1.1\r\n"},
             Case{"http://h/a", false, 0x0200, "GET /a HTTP/1.1\r\n"},
             Case{"http://h/a", false, HTTPVersion::k09, "GET /a\r\n"},
         }) {
        EXPECT_EQ(RequestLine(url, absoluteURL, version), line) << url;
    }
}

// The head's lines, without their line ends, up to the empty line.
std::vector<std::string> HeadLines(const std::string& head) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < head.size();) {
        const size_t end = head.find("\r\n", start);
        if (end == std::string::npos || end == start) break;
        lines.push_back(head.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(EHTTPSendRequest, TheHeadHoldsTheDefaultLinesAndTheAnnouncedLength) {
    EHTTPSendRequest request(EInetURL("http://user:pass@shop.test:8080/api"),
                             EHTTPSendRequest::MethodPost, false);
    const std::string head = Written([&](EInetOStream& out) { request.Send(&out, 0); });

    EXPECT_THAT(head, AllOf(StartsWith("POST /api HTTP/1.0\r\n"), EndsWith("\r\n\r\n")));
    EXPECT_THAT(HeadLines(head), testing::IsSupersetOf({
                                     "Host: shop.test:8080",
                                     "Authorization: Basic dXNlcjpwYXNz",
                                     "User-Agent: NUVKitwell/12.1.745.0",
                                     "Content-Length: 0",
                                 }));
    EXPECT_THAT(head, HasSubstr("\r\nDate: "));
    EXPECT_EQ(HeadLines(head).size(), 6U) << head;
}

TEST(EHTTPSendRequest, TheBodyStreamTakesNoMoreThanTheAnnouncedLength) {
    EHTTPSendRequest request(EInetURL("http://h/"), EHTTPSendRequest::MethodPost, false);
    Chaine sent;
    EInetChaineOStream out(&sent, kWindows1252);
    const std::unique_ptr<EInetOStream> body = request.Send(&out, 4);
    EXPECT_THAT(std::string(sent.View()), HasSubstr("\r\nContent-Length: 4\r\n"));
    const uint32_t headSize = sent.GetLength();
    body->Write("abc");
    try {
        body->Write("de");
        FAIL() << "written beyond the length";
    } catch (const EInetException& failure) {
        EXPECT_EQ(failure.GetCode(), CodeOf(Message::InetTooMuchDataSent));
    }
    EXPECT_EQ(sent.Mid(static_cast<int>(headSize)), "abcd");
}

TEST(EHTTPSendRequest, AFirstNegotiateTokenGoesWithoutContentLength) {
    struct Case {
        const char* authorization;
        bool withLength;
    };
    for (const auto& [authorization, withLength] : {
             Case{"Negotiate TlRMTVNTUAABAAAAB4IIogAAAAAAAAAAAAAAAAAAAAAKAGFKAAAADw==", false},
             Case{"NTLM TlRMTVNTUAABAAAAB4IIogAAAAAAAAAAAAAAAAAAAAAKAGFKAAAADw==", true},
             Case{"negotiate abc", true},
         }) {
        EHTTPSendRequest request(EInetURL("http://h/"), EHTTPSendRequest::MethodPost, false);
        request.GetHTTPHeader()->SetAuthorization(Chaine(authorization));
        const std::string head = Written([&](EInetOStream& out) { request.Send(&out, 12); });
        EXPECT_EQ(head.find("Content-Length") != std::string::npos, withLength) << authorization;
        EXPECT_THAT(head, EndsWith("\r\n\r\n")) << authorization;
    }
    // A final token is long.
    EHTTPSendRequest request(EInetURL("http://h/"), EHTTPSendRequest::MethodPost, false);
    request.GetHTTPHeader()->SetAuthorization("Negotiate " + Chaine('A', 90));
    EXPECT_THAT(Written([&](EInetOStream& out) { request.Send(&out, 12); }),
                HasSubstr("Content-Length: 12\r\n"));
}

TEST(EHTTPSendRequest, HTTP09HasNoHeaderLines) {
    EHTTPSendRequest request(EInetURL("http://h/a"), EHTTPSendRequest::MethodGet, false,
                             HTTPVersion::k09);
    EXPECT_EQ(Written([&](EInetOStream& out) { request.Send(&out, 0); }), "GET /a\r\n");
}

TEST(EHTTPSendRequest, ResetKeepsWhatItsReuseSays) {
    const support::ScratchFolder folder;
    const Chaine file = folder.AddFile("a.txt", "data").c_str();
    struct Case {
        EHTTPSendRequest::Reuse reuse;
        bool keepsLine;
        bool keepsPart;
        bool setsDate;
    };
    using Reuse = EHTTPSendRequest::Reuse;
    for (const auto& [reuse, keepsLine, keepsPart, setsDate] : {
             Case{Reuse::None, false, false, true},
             Case{Reuse::KeepHeader, true, false, false},
             Case{Reuse::KeepAllSetDefaults, true, true, true},
             Case{Reuse::KeepAll, true, true, false},
         }) {
        const auto number = static_cast<uint32_t>(reuse);
        EHTTPSendRequest request(EInetURL("http://h/a"), EHTTPSendRequest::MethodPost, false);
        request.GetDocument().AddFile(file, "file", "", "");
        EHTTPHeader& header = *request.GetHTTPHeader();
        header.AddLine("X-Mark", "1");
        header.RemoveLine("Date");

        request.Reset(EInetURL("http://h/a"), true, EHTTPSendRequest::MethodGet, reuse);
        EXPECT_EQ(request.GetMethod(), "GET") << number;
        EXPECT_TRUE(request.IsAbsoluteURL()) << number;
        const EHTTPHeader& kept = *request.GetHTTPHeader();
        EXPECT_EQ(kept.HasLine("X-Mark"), keepsLine) << number;
        EXPECT_EQ(request.GetDocument().GetPartCount(), keepsPart ? 1U : 0U) << number;
        EXPECT_EQ(kept.HasLine("Date"), setsDate) << number;
        EXPECT_TRUE(kept.HasLine("Host")) << number;
    }
}

TEST(EHTTPSendRequest, AKeptHeaderFollowsANewURL) {
    using Reuse = EHTTPSendRequest::Reuse;
    for (const Reuse reuse : {Reuse::KeepHeader, Reuse::KeepAllSetDefaults, Reuse::KeepAll}) {
        const auto number = static_cast<uint32_t>(reuse);
        EHTTPSendRequest request(EInetURL("http://first:secret@main.test/a"),
                                 EHTTPSendRequest::MethodPost, false);
        request.Reset(EInetURL("http://backup.test:8081/a"), false, EHTTPSendRequest::MethodPost,
                      reuse);
        const std::string head = Written([&](EInetOStream& out) { request.Send(&out, 0); });
        EXPECT_THAT(head, HasSubstr("\r\nHost: backup.test:8081\r\n")) << number;
        EXPECT_THAT(head, Not(HasSubstr("Authorization"))) << number;

        request.Reset(EInetURL("http://second:other@main.test/a"), false,
                      EHTTPSendRequest::MethodPost, reuse);
        EXPECT_THAT(Written([&](EInetOStream& out) { request.Send(&out, 0); }),
                    HasSubstr("\r\nAuthorization: Basic c2Vjb25kOm90aGVy\r\n"))
            << number;
    }
}

TEST(EHTTPSendRequest, KeepAliveIsForHTTP10Only) {
    EHTTPSendRequest request(EInetURL("http://h/"), EHTTPSendRequest::MethodGet, false);
    EXPECT_FALSE(request.IsKeepAlive());
    request.SetKeepAlive();
    EXPECT_TRUE(request.IsKeepAlive());
    EXPECT_THAT(Written([&](EInetOStream& out) { request.WriteHeaders(&out); }),
                HasSubstr("\r\nConnection: Keep-Alive\r\n"));
    request.RemoveConnectionHeader();
    EXPECT_FALSE(request.IsKeepAlive());
    EXPECT_FALSE(request.GetHTTPHeader()->HasLine("Connection"));

    EHTTPSendRequest newer(EInetURL("http://h/"), EHTTPSendRequest::MethodGet, false,
                           HTTPVersion::k11);
    newer.SetKeepAlive();
    EXPECT_FALSE(newer.GetHTTPHeader()->HasLine("Connection"));
    newer.GetHTTPHeader()->SetConnection("Keep-Alive");
    EXPECT_FALSE(newer.IsKeepAlive());
    newer.RemoveConnectionHeader();
    EXPECT_TRUE(newer.GetHTTPHeader()->HasLine("Connection"));
}

TEST(EHTTPSendRequest, TheBodyIsTheDocumentsContentAndTheHeadHasItsHeaderLines) {
    const support::ScratchFolder folder;
    EHTTPSendRequest request(EInetURL("http://h/"), EHTTPSendRequest::MethodPost, false);
    EXPECT_EQ(Written([&](EInetOStream& out) { request.WriteBody(&out); }), "");

    request.GetDocument().AddFilePart(folder.AddFile("a.xml", "<a/>").c_str(), "", "");
    const uint32_t size = request.GetDocument().GetSize(MimeMode::kBody);
    const std::string message = Written([&](EInetOStream& out) {
        const std::unique_ptr<EInetOStream> body = request.Send(&out, size);
        request.WriteBody(body.get());
    });
    EXPECT_THAT(message, HasSubstr("\r\nContent-Length: 4\r\n"));
    EXPECT_THAT(message, EndsWith("\r\nContent-Type: text/xml\r\n\r\n<a/>"));
}

// ---- Answers

// An input whose bytes arrive when the test says, and that reports the wait for the rest as a
// failure: a polling reader must never block.
class ArrivingInput : public EInetIStream {
public:
    void Arrive(const std::string& bytes) { pending_ += bytes; }
    void End() { ended_ = true; }

    bool WaitForData(uint32_t /*timeoutSeconds*/) override { return !pending_.empty() || ended_; }
    uint32_t GetAvailable() override { return 0; }
    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        if (pending_.empty() && !ended_) ADD_FAILURE() << "a read that would block";
        const size_t count = std::min<size_t>(size, pending_.size());
        pending_.copy(static_cast<char*>(buffer), count);
        pending_.erase(0, count);
        return static_cast<uint32_t>(count);
    }

private:
    std::string pending_;
    bool ended_ = false;
};

std::string ReadAll(EInetIStream& input) {
    while (input.Fill()) {
    }
    return std::string(input.Take(EInetIStream::kAll).View());
}

std::vector<std::string> LinesOf(const EHTTPHeader& header) {
    std::vector<std::string> lines;
    for (const EMimeHeaderLine& line : header.GetLines()) lines.emplace_back(line.GetLine().View());
    return lines;
}

TEST(EHTTPReadResponse, ReadsTheHeadThenTheBodyOfItsLength) {
    EInetChaineIStream input(
        "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n  Server:  x  \r\n\r\nabcNEXT");
    EHTTPReadResponse response(&input);
    EXPECT_EQ(response.GetStatus(), -1);
    EXPECT_TRUE(response.ReadHeader(EHTTPReadResponse::Blocking::Yes));
    EXPECT_EQ(response.GetState(), EHTTPReadResponse::State::Header);
    EXPECT_EQ(response.GetStatus(), 200);
    EXPECT_EQ(response.GetStatusLine().GetVersion(), HTTPVersion::k10);
    EXPECT_THAT(LinesOf(response.GetHeader()),
                testing::ElementsAre("Content-Length: 3", "Server: x"));
    {
        const std::unique_ptr<EInetIStream> body = response.GetBody();
        EXPECT_EQ(ReadAll(*body), "abc");
    }
    EXPECT_EQ(ReadAll(input), "NEXT");
}

TEST(EHTTPReadResponse, LinesEndInCrLfLoneLfOrLoneCr) {
    struct Case {
        const char* answer;
        std::vector<std::string> lines;
        const char* body;
    };
    for (const auto& [answer, lines, body] : {
             Case{"HTTP/1.1 404 Not Found\nA: 1\nB: 2\n\nbody", {"A: 1", "B: 2"}, "body"},
             Case{"HTTP/1.1 404 Not Found\r\nA: 1\nB: 2\r\n\nbody", {"A: 1", "B: 2"}, "body"},
             Case{"HTTP/1.1 404 Not Found\rA: 1\rB: 2\r\r\nbody", {"A: 1", "B: 2"}, "body"},
             Case{"HTTP/1.1 404 Not Found\r\nA: 1\r\n", {"A: 1"}, ""},
             Case{"HTTP/1.1 404 Not Found\r\nA: 1", {"A: 1"}, ""},
         }) {
        EInetChaineIStream input(answer);
        EHTTPReadResponse response(&input);
        EXPECT_TRUE(response.ReadHeader(EHTTPReadResponse::Blocking::Yes)) << answer;
        EXPECT_EQ(response.GetStatus(), 404) << answer;
        EXPECT_EQ(response.GetStatusLine().GetReason(), "Not Found") << answer;
        EXPECT_EQ(LinesOf(response.GetHeader()), lines) << answer;
        EXPECT_EQ(ReadAll(*response.GetBody()), body) << answer;
    }
}

TEST(EHTTPReadResponse, AnAnswerWithoutTheProtocolNameIsAllBody) {
    struct Case {
        const char* answer;
        int32_t status;
        EHTTPReadResponse::State state;
    };
    using State = EHTTPReadResponse::State;
    for (const auto& [answer, status, state] : {
             Case{"<html>HTTP/1.0 200 OK</html>", 200, State::Header},
             Case{"HTTP", 200, State::Header},
             Case{"", 204, State::End},
         }) {
        EInetChaineIStream input(answer);
        EHTTPReadResponse response(&input);
        EXPECT_TRUE(response.ReadHeader(EHTTPReadResponse::Blocking::Yes)) << answer;
        EXPECT_EQ(response.GetStatus(), status) << answer;
        EXPECT_EQ(response.GetStatusLine().GetVersion(), HTTPVersion::k09) << answer;
        EXPECT_EQ(response.GetState(), state) << answer;
        EXPECT_TRUE(response.GetHeader().GetLines().IsEmpty()) << answer;
        EXPECT_EQ(ReadAll(*response.GetBody()), answer);
    }
}

TEST(EHTTPReadResponse, AStatusLineWithoutReasonIsRefused) {
    EInetChaineIStream input("HTTP/1.0 200\r\n\r\n");
    EHTTPReadResponse response(&input);
    ExpectBadHead([&] { response.ReadHeader(EHTTPReadResponse::Blocking::Yes); }, "no reason");
}

TEST(EHTTPReadResponse, PollingTakesNothingUntilALineHasArrived) {
    ArrivingInput input;
    EHTTPReadResponse response(&input);
    const auto polling = EHTTPReadResponse::Blocking::No;
    EXPECT_FALSE(response.CanRead(polling));
    EXPECT_TRUE(response.CanRead(EHTTPReadResponse::Blocking::Yes));
    EXPECT_FALSE(response.ReadStatusLine(polling));

    input.Arrive("HTTP/1.0 2");
    EXPECT_FALSE(response.ReadStatusLine(polling));
    EXPECT_EQ(input.UntakenCount(), 10U);
    // The CR may be the first half of a CR LF.
    input.Arrive("00 OK\r");
    EXPECT_FALSE(response.ReadHeader(polling));
    EXPECT_EQ(response.GetState(), EHTTPReadResponse::State::Nothing);
    EXPECT_EQ(input.UntakenCount(), 16U);

    input.Arrive("\nServer: x\r\n");
    EXPECT_TRUE(response.ReadStatusLine(polling));
    EXPECT_EQ(response.GetState(), EHTTPReadResponse::State::StatusLine);
    EXPECT_EQ(response.GetStatus(), 200);
    EXPECT_FALSE(response.ReadHeader(polling));
    EXPECT_FALSE(response.HasHeader());

    input.Arrive("\r\nbody");
    EXPECT_TRUE(response.ReadHeader(polling));
    EXPECT_TRUE(response.HasHeader());
    EXPECT_THAT(LinesOf(response.GetHeader()), testing::ElementsAre("Server: x"));
    EXPECT_EQ(input.Take(EInetIStream::kAll), "body");
}

TEST(EHTTPReadResponse, AClearedReaderReadsTheNextAnswer) {
    EInetChaineIStream input("HTTP/1.0 401 Who\r\nA: 1\r\n\r\nHTTP/1.0 200 OK\r\nB: 2\r\n\r\n");
    EHTTPReadResponse response(&input);
    ASSERT_TRUE(response.ReadHeader(EHTTPReadResponse::Blocking::Yes));
    EXPECT_EQ(response.GetStatus(), 401);

    response.Clear();
    EXPECT_EQ(response.GetState(), EHTTPReadResponse::State::Nothing);
    EXPECT_EQ(response.GetStatus(), -1);
    EXPECT_TRUE(response.GetHeader().GetLines().IsEmpty());
    ASSERT_TRUE(response.ReadHeader(EHTTPReadResponse::Blocking::Yes));
    EXPECT_EQ(response.GetStatus(), 200);
    EXPECT_THAT(LinesOf(response.GetHeader()), testing::ElementsAre("B: 2"));
}

}  // namespace
