// The synchronous HTTP/1.0 client: one request at a time, each on a connection of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "inet/EInetURL.h"
#include "inet/http/EHTTPSendRequest.h"
#include "inet/http/EInetProxy.h"
#include "inet/streams/Charset.h"

class CCheckSuccessFOStream;
class CHTTPSocketIOStream;
class EHTTPReadResponse;
class EInetIStream;
class EInetOStream;
class ENTLMSession;

// What OnProgress reports, in the order in which an exchange goes through it. Callers store and
// compare the numbers: never change one.
enum class HTTPPhase : uint32_t {
    Resolving = 0,  // also reported once before the connection is created
    Connecting = 1,
    ServerAuthRestarted = 2,
    ProxyAuthRestarted = 3,
    SendingHead = 4,
    SendingBody = 5,  // done = body bytes sent, total = the announced length
    WaitingForAnswer = 6,
    StatusLineRead = 7,
    ReadingBody = 8,  // done = body bytes read, total = the answer's Content-Length
    Closed = 9,
};

// Sends a request to the server, or to the proxy that serves its URL, and hands out the answer.
//
// A caller that writes its own body:
//     do {
//         auto body = client.BeginRequest(length, Charset::Utf8, EarlyStatus::Check);
//         ... write exactly `length` bytes into *body ...
//         client.EndRequest(std::move(body));
//     } while (client.CheckAuthentication());
//     auto answer = client.GetResponse(Success::Required);
//     ... read *answer ...
//     client.EndResponse(std::move(answer));
// A caller that sends the request's own document calls GetResponse at once. OpenRequest moves the
// client to the next request.
//
// Failures are EInetException and its family (EInetCancelException from a progress report passes
// through unchanged); the first one is the one that comes out, and nothing is retried. No
// destructor throws.
class EHTTPClient {
public:
    // Whether an answer that arrives while the body is being written stops it.
    enum class EarlyStatus : bool { Ignore, Check };
    // Whether GetResponse refuses an answer whose status is not 2xx.
    enum class Success : bool { Optional, Required };
    // Whether ReadResponseHeader comes after the whole body (and then waits for the answer).
    enum class AfterBody : bool { No, Yes };
    // Where the NTLM or Negotiate exchanges stand (driven by HandleAuthentication).
    enum class AuthState : uint32_t {
        None = 0,
        ProxyFirstTokenSent = 1,
        ProxyFinalTokenSent = 2,
        ServerFirstTokenSent = 3,
        ServerFinalTokenSent = 4,
        NoChallenge = 5,  // the last answer was neither 401 nor 407
    };

    static constexpr uint32_t kDefaultReadTimeout = 60;  // seconds

    // Prepares a request for `url` with `method`; connects to nothing yet. Refuses nothing: a URL
    // that is not "http" is refused when the request is sent. The proxy's Basic credentials are
    // set only when the proxy serves the URL.
    EHTTPClient(const EInetURL& url, const Chaine& method, const EHTTPProxy& proxy);
    EHTTPClient(const EHTTPClient&) = delete;
    EHTTPClient& operator=(const EHTTPClient&) = delete;
    // Drops the security contexts and the answer, and closes the connection. Never throws.
    virtual ~EHTTPClient();

    // ---- Settings, taken by the next connection

    // The longest wait for answer data; 0 waits as long as the connection lasts.
    void SetReadTimeout(uint32_t seconds) { readTimeout_ = seconds; }
    uint32_t GetReadTimeout() const { return readTimeout_; }
    // Files that receive a copy of every byte read from, and written to, the connection; empty
    // for none. A file that cannot be created or written is left out without an error. The copy
    // of what is sent holds "***" in place of the credentials of the authorization lines.
    void SetReceivedCopyFile(const Chaine& path) { receivedCopyFile_ = path; }
    void SetSentCopyFile(const Chaine& path) { sentCopyFile_ = path; }
    // Which copy a copy filter writes.
    enum class CopyDirection : bool { Received, Sent };
    // Makes the stream through which the bytes of a copy reach its file, `file`, which the
    // filter writes with WriteRaw and does not own; it is closed before the file. A factory that
    // gives null, or none at all, lets the bytes through as they are. Taken by the next
    // connection; the exchange itself is never filtered.
    using CopyFilterFactory =
        std::function<std::unique_ptr<EInetOStream>(EInetOStream* file, CopyDirection direction)>;
    void SetCopyFilter(CopyFilterFactory factory) { copyFilter_ = std::move(factory); }
    const CopyFilterFactory& GetCopyFilter() const { return copyFilter_; }

    EHTTPSendRequest& GetRequest() { return request_; }
    const EHTTPSendRequest& GetRequest() const { return request_; }
    // The reader of the current answer; null before a request is sent.
    EHTTPReadResponse* GetResponseReader() const { return response_.get(); }
    AuthState GetAuthState() const { return authState_; }

    // ---- A request

    // Closes the connection and prepares the next request; `reuse` says what the request's
    // document keeps (EHTTPSendRequest::Reset). The security contexts survive only with
    // Reuse::KeepHeader or Reuse::KeepAll and the same method and URL. The "Host" and
    // "Authorization" lines always follow the URL when it changes.
    void OpenRequest(const EInetURL& url, const Chaine& method, EHTTPSendRequest::Reuse reuse);

    // Opens the connection to the server or the proxy; `charset` is that of what is written.
    // Throws InetProxySchemeNotSupported (28144), before connecting, unless both the URL and the
    // connection to the server or the proxy are "http": nothing goes in the clear elsewhere.
    void Connect(Charset charset, EarlyStatus earlyStatus);

    // Sends the head, running the authentication exchanges that the answer asks for, and returns
    // the stream into which the caller writes exactly `contentLength` body bytes; hand it back to
    // EndRequest. On failure nothing is waited for: the body is dropped and the failure passes.
    std::unique_ptr<EInetOStream> BeginRequest(uint64_t contentLength, Charset charset,
                                               EarlyStatus earlyStatus);
    // Drops the body stream, then waits for the answer's head (ReadResponseHeader).
    void EndRequest(std::unique_ptr<EInetOStream> body);
    // Sends the request's own document as the body, repeating while the answer asks for
    // credentials. A failure passes unchanged. A document whose size cannot be told throws
    // EInetException InetTooMuchDataSent before anything is sent.
    void SendDocument(EarlyStatus earlyStatus);
    // Whether the answer has made the client prepare the request again with credentials, so that
    // it must be sent again.
    bool CheckAuthentication();

    // The answer's body, read to its Content-Length or else to the end of the connection; sends
    // the document first when no request has been sent. With Success::Required a status that is
    // not 2xx throws EInetHTTPStatusException. Hand the body back to EndResponse.
    std::unique_ptr<EInetIStream> GetResponse(Success success);
    // Drops the body and closes the connection.
    void EndResponse(std::unique_ptr<EInetIStream> body);

    // Reads the answer's status line and header lines: waiting for them with AfterBody::Yes,
    // else only when they have begun to arrive. False when nothing has arrived yet.
    bool ReadResponseHeader(AfterBody afterBody);
    // Reports Closed, then closes the connection and its copy files. The connection is closed
    // even when the report throws.
    void CloseConnection();
    void DeleteResponse();
    void DeleteAuthSessions();

    // OnProgress with the values given, then OnPercent with the overall percentage of the phase.
    void NotifyProgress(HTTPPhase phase, uint64_t done, uint64_t total);

    // ---- Authentication

    // Makes the request keep its connection for an exchange: "Connection: Keep-Alive", which the
    // client then removes again at the next request.
    void EnsureKeepAlive();
    // Defined with the authentication exchanges (EHTTPClientAuth.cpp). Called after an answer's
    // head has begun to arrive: whether the request has been prepared again with a token and must
    // be sent again. `body` is the request's body when the caller still holds it, else empty; an
    // exchange that starts over ends it (EndRequest) and empties it.
    bool HandleAuthentication(std::unique_ptr<EInetOStream>& body);

    // Over a table of an answer's "WWW-Authenticate" or "Proxy-Authenticate" lines, each line's
    // scheme being its first word in any case; also EHTTPClientAuth.cpp. Whether a line offers
    // "NTLM" or "Negotiate":
    template <class Line>
    static bool OffersNegotiation(const PTableau<Line>& lines);
    // The scheme, as the answer wrote it, of the first line that offers "Negotiate", else of the
    // first that offers "NTLM"; a proxy's "Negotiate" is preferred only where the system's serves
    // proxies. Empty when neither is offered.
    template <class Line>
    static Chaine ChoosePackage(const PTableau<Line>& lines);
    // What follows the scheme on the first line that offers "NTLM" or "Negotiate"; empty when
    // none does.
    template <class Line>
    static Chaine GetChallenge(const PTableau<Line>& lines);

protected:
    // Both are called with every report and do nothing here. Either may throw to cancel the
    // exchange (EInetCancelException); the exception passes through unchanged.
    virtual void OnProgress(HTTPPhase phase, uint64_t done, uint64_t total);
    virtual void OnPercent(uint32_t percent);

private:
    // One exchange with the proxy or the server (EHTTPClientAuth.cpp).
    struct Exchange;

    // When the proxy serves the current URL and has a user, its Basic credentials go on the
    // request; a URL that it does not serve gets no "Proxy-Authorization" line at all.
    void SetProxyCredentials();
    // After a failure, reads what has arrived of the answer's head without waiting, so that the
    // caller may look at it; its own failures are dropped.
    void ReadHeaderAfterFailure() noexcept;
    // Deletes the request stream and the connection, without a report.
    void ReleaseConnection() noexcept;

    EHTTPProxy proxy_;
    uint32_t readTimeout_ = kDefaultReadTimeout;
    EHTTPSendRequest request_;
    std::unique_ptr<EHTTPReadResponse> response_;
    std::unique_ptr<CHTTPSocketIOStream> connection_;
    // The early answer check over the connection's output side, when it is the request stream.
    std::unique_ptr<CCheckSuccessFOStream> checkStream_;
    // Where the head and body are written: checkStream_ or the connection's output side.
    EInetOStream* requestStream_ = nullptr;
    Chaine receivedCopyFile_;
    Chaine sentCopyFile_;
    CopyFilterFactory copyFilter_;
    AuthState authState_ = AuthState::None;
    std::unique_ptr<ENTLMSession> proxySession_;
    std::unique_ptr<ENTLMSession> serverSession_;
    // The client set the "Connection" line of the current request to "Keep-Alive".
    bool connectionHeaderAdded_ = false;
    bool socketsStarted_ = false;
};
