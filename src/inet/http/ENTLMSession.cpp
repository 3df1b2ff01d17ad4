#include "inet/http/ENTLMSession.h"

#include <algorithm>

#include "inet/mime/Base64.h"

namespace {

// The one package that names no peer.
constexpr char kNtlm[] = "NTLM";

}  // namespace

ENTLMSession::ENTLMSession(const Chaine& package, const Chaine& method, const EInetURL& url)
    : package_(package),
      method_(method),
      url_(url),
      provider_(platform::SecurityProvider::System()) {
    AcquireCredentials();
}

ENTLMSession::~ENTLMSession() = default;

bool ENTLMSession::AcquireCredentials() {
    if (!provider_) return false;
    if (!credentials_) credentials_ = provider_->AcquireCredentials(std::string(package_.View()));
    return credentials_ != nullptr;
}

const ENTLMSession::Token* ENTLMSession::GetFirstToken() {
    if (firstToken_ && !answered_) return firstToken_.get();
    firstToken_.reset();
    answered_ = false;
    if (!credentials_) return nullptr;
    Token token;
    // A first leg always starts a new exchange, also after one that made no token.
    context_.reset();
    if (provider_->InitializeContext(*credentials_, context_, TargetName(), {}, {}, token)) {
        firstToken_ = std::make_unique<Token>(std::move(token));
    }
    return firstToken_.get();
}

std::unique_ptr<ENTLMSession::Token> ENTLMSession::GetNextToken(const Chaine& challenge) {
    if (!firstToken_ && !GetFirstToken()) return nullptr;
    // Decoding never gives more bytes than the text has characters.
    Token decoded(challenge.GetLength());
    const uint32_t size = Base64Decode(challenge, decoded.data(), decoded.size());
    decoded.resize(std::min<size_t>(size, decoded.size()));

    auto token = std::make_unique<Token>();
    answered_ = true;
    if (!provider_->InitializeContext(*credentials_, context_, TargetName(), decoded,
                                      std::string(method_.View()), *token)) {
        return nullptr;
    }
    return token;
}

Chaine& ENTLMSession::GetFirstTokenText(Chaine& out) {
    return MakeTokenText(out, GetFirstToken());
}

Chaine& ENTLMSession::GetNextTokenText(Chaine& out, const Chaine& challenge) {
    return MakeTokenText(out, GetNextToken(challenge).get());
}

std::string ENTLMSession::TargetName() const {
    if (package_.EqualsNoCase(kNtlm)) return {};
    // Without the user and password: a package may send the name it is given to a third party
    // (a Kerberos service ticket request names it in the clear).
    Chaine text;
    return std::string(
        url_.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Omitted).View());
}

Chaine& ENTLMSession::MakeTokenText(Chaine& out, const Token* token) const {
    out.Clear();
    if (!token) return out;
    Chaine encoded;
    Base64Encode(encoded, token->data(), token->size(), Base64Lines::Single);
    return out = package_ + ' ' + encoded;
}
