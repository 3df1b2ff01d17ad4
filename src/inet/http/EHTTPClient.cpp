#include "inet/http/EHTTPClient.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "inet/EInetException.h"
#include "inet/http/CCheckSuccessFOStream.h"
#include "inet/http/CHTTPSocketIOStream.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/http/ENTLMSession.h"
#include "inet/mime/EMimePart.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "platform/Socket.h"

namespace {

// How long the head's sender looks for an answer that comes before the body (a refusal, or a
// request for credentials).
constexpr uint32_t kEarlyAnswerWait = 1;  // seconds

constexpr const char* kHttpScheme = "http";

constexpr int32_t kUnauthorized = 401;
constexpr int32_t kProxyAuthenticationRequired = 407;

// Each phase's share of the overall percentage, in the order of HTTPPhase.
struct PhaseShare {
    uint32_t base;
    uint32_t span;
};
constexpr PhaseShare kPhaseShares[] = {
    {0, 20}, {0, 20}, {20, 5}, {20, 5}, {20, 5}, {25, 25}, {50, 15}, {65, 35}, {65, 35}, {100, 0},
};

bool IsSuccess(int32_t status) {
    return status / 100 == 2;
}

}  // namespace

EHTTPClient::EHTTPClient(const EInetURL& url, const Chaine& method, const EHTTPProxy& proxy)
    : proxy_(proxy), request_(url, method, proxy.UseProxyForURL(url), HTTPVersion::k10) {
    // A failure to start shows at the first connection, as the system's error.
    socketsStarted_ = !platform::StartSockets();
    SetProxyCredentials();
}

EHTTPClient::~EHTTPClient() {
    DeleteAuthSessions();
    DeleteResponse();
    // Closed would reach only this class's own empty report by now, a derived one being gone, so
    // the connection is closed without it, and nothing can leave the destructor.
    ReleaseConnection();
    if (socketsStarted_) platform::StopSockets();
}

void EHTTPClient::OnProgress(HTTPPhase /*phase*/, uint64_t /*done*/, uint64_t /*total*/) {}

void EHTTPClient::OnPercent(uint32_t /*percent*/) {}

void EHTTPClient::NotifyProgress(HTTPPhase phase, uint64_t done, uint64_t total) {
    OnProgress(phase, done, total);
    const auto index = static_cast<uint32_t>(phase);
    if (index >= std::size(kPhaseShares)) return;
    const PhaseShare share = kPhaseShares[index];
    const uint64_t part = share.span * done / std::max<uint64_t>(total, 1);
    OnPercent(share.base + static_cast<uint32_t>(std::min<uint64_t>(part, 100)));
}

void EHTTPClient::SetProxyCredentials() {
    EHTTPHeader& header = *request_.GetHTTPHeader();
    if (!proxy_.UseProxyForURL(request_.GetURL())) {
        // A server reached directly never sees what the proxy is told.
        header.RemoveLine(MimeField::kProxyAuthorization);
    } else if (!proxy_.GetUser().IsEmpty()) {
        header.SetProxyBasicAuthorization(proxy_.GetUser(), proxy_.GetPassword());
    }
}

void EHTTPClient::OpenRequest(const EInetURL& url, const Chaine& method,
                              EHTTPSendRequest::Reuse reuse) {
    const bool keep =
        reuse == EHTTPSendRequest::Reuse::KeepHeader || reuse == EHTTPSendRequest::Reuse::KeepAll;
    if (!keep || method.View() != request_.GetMethod().View() || !(url == request_.GetURL())) {
        DeleteAuthSessions();
    }

    CloseConnection();
    DeleteResponse();

    request_.Reset(url, proxy_.UseProxyForURL(url), method, reuse);
    if (keep && connectionHeaderAdded_) request_.RemoveConnectionHeader();
    connectionHeaderAdded_ = false;
    authState_ = AuthState::None;
    SetProxyCredentials();
}

void EHTTPClient::Connect(Charset charset, EarlyStatus earlyStatus) {
    const EInetURL& url = request_.GetURL();
    Chaine scheme;
    // The connection scheme alone would let any URL that the proxy does not serve go in the
    // clear to port 80; so the URL's own scheme must be "http" too.
    if (!proxy_.GetConnectionScheme(url).EqualsNoCase(kHttpScheme) ||
        !url.GetScheme(scheme, EInetURL::Guess::Yes).EqualsNoCase(kHttpScheme)) {
        throw EInetException(Message::InetProxySchemeNotSupported);
    }
    Chaine host;
    uint16_t port = 0;
    proxy_.GetConnectTarget(url, host, port);

    ReleaseConnection();
    NotifyProgress(HTTPPhase::Resolving, 0, 0);
    connection_ = std::make_unique<CHTTPSocketIOStream>(*this, host, port, readTimeout_,
                                                        receivedCopyFile_, sentCopyFile_, charset);
    response_ = std::make_unique<EHTTPReadResponse>(&connection_->Input());
    if (earlyStatus == EarlyStatus::Check) {
        checkStream_ =
            std::make_unique<CCheckSuccessFOStream>(&connection_->Output(), response_.get());
        requestStream_ = checkStream_.get();
    } else {
        requestStream_ = &connection_->Output();
    }
}

std::unique_ptr<EInetOStream> EHTTPClient::BeginRequest(uint64_t contentLength, Charset charset,
                                                        EarlyStatus earlyStatus) {
    bool retry = false;
    std::unique_ptr<EInetOStream> body;
    for (;;) {
        if (connection_) {
            response_->Clear();
        } else {
            Connect(charset, earlyStatus);
        }
        connection_->ForgetSendTotal();
        if (!retry) NotifyProgress(HTTPPhase::SendingHead, 0, 0);
        body = request_.Send(requestStream_, contentLength);
        connection_->Input().WaitForData(kEarlyAnswerWait);
        if (!ReadResponseHeader(AfterBody::No) || !HandleAuthentication(body)) break;

        if (authState_ == AuthState::ProxyFirstTokenSent ||
            authState_ == AuthState::ServerFirstTokenSent) {
            // The exchange starts over on a new connection, which HandleAuthentication closed
            // with the body.
            NotifyProgress(authState_ == AuthState::ProxyFirstTokenSent
                               ? HTTPPhase::ProxyAuthRestarted
                               : HTTPPhase::ServerAuthRestarted,
                           0, 1);
            body.reset();
            retry = true;
            continue;
        }
        // The final token goes on the same connection, followed by the body already announced.
        response_->Clear();
        request_.WriteRequestLine(requestStream_);
        request_.WriteHeaders(requestStream_);
        break;
    }
    connection_->SetSendTotal(contentLength);
    NotifyProgress(HTTPPhase::SendingBody, 0, contentLength);
    // On failure the body is dropped without waiting for an answer that may never come, and the
    // failure passes on as it was.
    return body;
}

void EHTTPClient::EndRequest(std::unique_ptr<EInetOStream> body) {
    body.reset();
    ReadResponseHeader(AfterBody::Yes);
}

void EHTTPClient::SendDocument(EarlyStatus earlyStatus) {
    try {
        do {
            const uint32_t size = request_.GetDocument().GetSize(MimeMode::kBody);
            // A length that cannot be announced is refused before the server hears of it.
            if (size == EMimePart::kUnknownSize) throw EInetException(Message::InetTooMuchDataSent);
            std::unique_ptr<EInetOStream> body =
                BeginRequest(size, Charset::Windows1252, earlyStatus);
            request_.WriteBody(body.get());
            EndRequest(std::move(body));
        } while (CheckAuthentication());
    } catch (...) {
        ReadHeaderAfterFailure();
        throw;
    }
}

bool EHTTPClient::CheckAuthentication() {
    std::unique_ptr<EInetOStream> noBody;
    return HandleAuthentication(noBody);
}

std::unique_ptr<EInetIStream> EHTTPClient::GetResponse(Success success) {
    if (!connection_ || !response_) {
        SendDocument(success == Success::Required ? EarlyStatus::Check : EarlyStatus::Ignore);
    }
    if (!response_->HasHeader()) NotifyProgress(HTTPPhase::WaitingForAnswer, 0, 0);
    response_->ReadHeader(EHTTPReadResponse::Blocking::Yes);
    const int32_t status = response_->GetStatus();
    if (success == Success::Required && !IsSuccess(status)) {
        throw EInetHTTPStatusException(status);
    }
    connection_->SetReceiveTotal(response_->GetHeader().GetContentLength());
    return response_->GetBody();
}

void EHTTPClient::EndResponse(std::unique_ptr<EInetIStream> body) {
    body.reset();
    CloseConnection();
}

bool EHTTPClient::ReadResponseHeader(AfterBody afterBody) {
    if (!response_ || !connection_) return false;
    if (afterBody == AfterBody::Yes) NotifyProgress(HTTPPhase::WaitingForAnswer, 0, 0);
    const auto blocking = afterBody == AfterBody::Yes ? EHTTPReadResponse::Blocking::Yes
                                                      : EHTTPReadResponse::Blocking::No;
    if (!response_->ReadStatusLine(blocking)) return false;
    NotifyProgress(HTTPPhase::StatusLineRead, 0, 0);
    response_->ReadHeader(EHTTPReadResponse::Blocking::Yes);
    NotifyProgress(HTTPPhase::ReadingBody, 0, 0);
    const int32_t status = response_->GetStatus();
    if (status != kUnauthorized && status != kProxyAuthenticationRequired) {
        authState_ = AuthState::NoChallenge;
    }
    return true;
}

void EHTTPClient::ReadHeaderAfterFailure() noexcept {
    if (!response_ || !connection_) return;
    try {
        // Only what has arrived: the failure that brought us here comes out at once.
        if (response_->ReadStatusLine(EHTTPReadResponse::Blocking::No)) {
            response_->ReadHeader(EHTTPReadResponse::Blocking::No);
        }
    } catch (...) {  // NOLINT(bugprone-empty-catch): the first failure is the one reported
    }
}

void EHTTPClient::CloseConnection() {
    try {
        NotifyProgress(HTTPPhase::Closed, 0, 0);
    } catch (...) {
        ReleaseConnection();
        throw;
    }
    ReleaseConnection();
}

void EHTTPClient::ReleaseConnection() noexcept {
    checkStream_.reset();
    requestStream_ = nullptr;
    connection_.reset();
}

void EHTTPClient::DeleteResponse() {
    response_.reset();
}

void EHTTPClient::DeleteAuthSessions() {
    proxySession_.reset();
    serverSession_.reset();
}

void EHTTPClient::EnsureKeepAlive() {
    if (request_.IsKeepAlive()) return;
    request_.SetKeepAlive();
    connectionHeaderAdded_ = true;
}
