// The NTLM and Negotiate exchanges with the proxy and the server. Each runs in two legs: the
// request is sent again on a new connection with the first token, and then, on that same
// connection, with the answer to the peer's challenge.
#include "inet/http/EHTTPClient.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "inet/http/CHTTPSocketIOStream.h"
#include "inet/http/EHTTPReadResponse.h"
#include "inet/http/ENTLMSession.h"
#include "platform/Security.h"

namespace {

constexpr int32_t kUnauthorized = 401;
constexpr int32_t kProxyAuthenticationRequired = 407;

// The proxy's authentication kinds (set by the owner) that allow an exchange with it.
constexpr uint32_t kNegotiatingProxyKinds[] = {0, 3};

constexpr char kNtlm[] = "NTLM";
constexpr char kNegotiate[] = "Negotiate";

bool NegotiatesWithProxyOfKind(uint32_t kind) {
    return std::ranges::find(kNegotiatingProxyKinds, kind) != std::end(kNegotiatingProxyKinds);
}

bool IsNegotiation(const Chaine& scheme) {
    return scheme.EqualsNoCase(kNtlm) || scheme.EqualsNoCase(kNegotiate);
}

// Index of the first line whose scheme is NTLM or Negotiate, or -1.
template <class Line>
int32_t FirstNegotiation(const PTableau<Line>& lines) {
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        if (IsNegotiation(lines[i].GetAuthScheme())) return static_cast<int32_t>(i);
    }
    return -1;
}

// What tells the proxy's exchange from the server's.
struct Party {
    EHTTPClient::AuthState first;
    EHTTPClient::AuthState final;
    void (EHTTPHeader::*setLine)(const Chaine& value);

    // Each one's exchange starts after no exchange, or after the other one's.
    bool StartsIn(EHTTPClient::AuthState state) const { return state != first && state != final; }
};

constexpr Party kProxy{
    EHTTPClient::AuthState::ProxyFirstTokenSent,
    EHTTPClient::AuthState::ProxyFinalTokenSent,
    &EHTTPHeader::SetProxyAuthorization,
};
constexpr Party kServer{
    EHTTPClient::AuthState::ServerFirstTokenSent,
    EHTTPClient::AuthState::ServerFinalTokenSent,
    &EHTTPHeader::SetAuthorization,
};

// Drops the body of the answer just read, and no more: the next answer follows it.
void DropBody(EInetIStream& input, uint64_t length) {
    for (uint64_t remaining = length; remaining > 0;) {
        const uint32_t buffered = input.UntakenCount();
        input.Take(static_cast<uint32_t>(std::min<uint64_t>(remaining, buffered)));
        if (remaining <= buffered) break;
        remaining -= buffered;
        if (!input.Fill()) break;
    }
}

}  // namespace

// The parts of the client that one exchange moves.
struct EHTTPClient::Exchange {
    EHTTPClient& client;
    const Party& party;
    std::unique_ptr<ENTLMSession>& session;

    template <class Line>
    bool Run(const PTableau<Line>& lines, std::unique_ptr<EInetOStream>& body);
};

template <class Line>
bool EHTTPClient::OffersNegotiation(const PTableau<Line>& lines) {
    return FirstNegotiation(lines) >= 0;
}

template <class Line>
Chaine EHTTPClient::ChoosePackage(const PTableau<Line>& lines) {
    // Negotiate is chosen with a proxy only where the system's Negotiate knows of proxies.
    bool preferNegotiate = true;
    if constexpr (std::is_same_v<Line, EMimeHeaderLineProxyAuthenticate>) {
        const platform::SecurityProvider* provider = platform::SecurityProvider::System();
        preferNegotiate = provider && provider->NegotiatesWithProxies();
    }
    Chaine first;
    for (uint32_t i = 0; i < lines.Count(); ++i) {
        Chaine scheme = lines[i].GetAuthScheme();
        if (!IsNegotiation(scheme)) continue;
        if (preferNegotiate && scheme.EqualsNoCase(kNegotiate)) return scheme;
        if (first.IsEmpty()) first = scheme;
    }
    return first;
}

template <class Line>
Chaine EHTTPClient::GetChallenge(const PTableau<Line>& lines) {
    const int32_t index = FirstNegotiation(lines);
    return index < 0 ? Chaine() : lines[index].GetAuthData();
}

bool EHTTPClient::HandleAuthentication(std::unique_ptr<EInetOStream>& body) {
    if (!response_ || !response_->ReadHeader(EHTTPReadResponse::Blocking::No)) return false;
    const EHTTPHeader& answer = response_->GetHeader();
    switch (response_->GetStatus()) {
        case kProxyAuthenticationRequired:
            if (!NegotiatesWithProxyOfKind(proxy_.GetAuthenticationKind())) return false;
            return Exchange{*this, kProxy, proxySession_}.Run(answer.GetProxyAuthenticate(), body);
        case kUnauthorized:
            return Exchange{*this, kServer, serverSession_}.Run(answer.GetWWWAuthenticate(), body);
        default: return false;
    }
}

template <class Line>
bool EHTTPClient::Exchange::Run(const PTableau<Line>& lines, std::unique_ptr<EInetOStream>& body) {
    EHTTPSendRequest& request = client.request_;
    if (party.StartsIn(client.authState_)) {
        if (!OffersNegotiation(lines)) return false;
        if (!session) {
            session = std::make_unique<ENTLMSession>(ChoosePackage(lines), request.GetMethod(),
                                                     request.GetURL());
        }
        // Before the body is ended: without an exchange the caller still writes it.
        if (!session->HasSecurityLibrary()) return false;
        if (body) client.EndRequest(std::move(body));
        // Copies: the request that is opened again is this very one.
        const EInetURL url = request.GetURL();
        const Chaine method = request.GetMethod();
        client.OpenRequest(url, method, EHTTPSendRequest::Reuse::KeepAll);
        client.EnsureKeepAlive();
        Chaine token;
        if (!session->GetFirstTokenText(token).IsEmpty()) {
            (request.GetHTTPHeader()->*party.setLine)(token);
        }
        client.authState_ = party.first;
        return true;
    }
    if (client.authState_ != party.first || !session || !client.connection_) return false;

    const Chaine challenge = GetChallenge(lines);
    if (challenge.IsEmpty()) return false;
    DropBody(client.connection_->Input(), client.response_->GetHeader().GetContentLength());
    Chaine token;
    if (!session->GetNextTokenText(token, challenge).IsEmpty()) {
        (request.GetHTTPHeader()->*party.setLine)(token);
    }
    if (client.connectionHeaderAdded_) {
        // The final leg is a plain HTTP/1.0 request again.
        request.RemoveConnectionHeader();
        client.connectionHeaderAdded_ = false;
    }
    client.authState_ = party.final;
    return true;
}

// Both kinds of challenge line.
template bool EHTTPClient::OffersNegotiation(const PTableau<EMimeHeaderLineWWWAuthenticate>&);
template bool EHTTPClient::OffersNegotiation(const PTableau<EMimeHeaderLineProxyAuthenticate>&);
template Chaine EHTTPClient::ChoosePackage(const PTableau<EMimeHeaderLineWWWAuthenticate>&);
template Chaine EHTTPClient::ChoosePackage(const PTableau<EMimeHeaderLineProxyAuthenticate>&);
template Chaine EHTTPClient::GetChallenge(const PTableau<EMimeHeaderLineWWWAuthenticate>&);
template Chaine EHTTPClient::GetChallenge(const PTableau<EMimeHeaderLineProxyAuthenticate>&);
