// One security context of an NTLM or Negotiate exchange between the HTTP client and a server or a
// proxy, made with the logged-on user's own credentials.
#pragma once

#include <memory>

#include "Corvane/text/Chaine.h"
#include "inet/EInetURL.h"
#include "platform/Security.h"

// The client keeps one context for the proxy and one for the server; each runs a two-leg
// exchange: a first token, then the answer to the peer's challenge. Every failure of the security
// packages (none on the system, credentials refused, no token made) gives null, false or an empty
// text, so that the peer's refusal reaches the caller as any other answer. Nothing here throws but
// std::bad_alloc. One thread at a time.
class ENTLMSession {
public:
    using Token = platform::SecurityToken;

    // Takes the system's security packages and the user's credentials for `package` ("NTLM" or
    // "Negotiate", as the peer wrote it). `method` and `url` are those of the request; the URL,
    // without its credentials, names the peer for every package but "NTLM".
    ENTLMSession(const Chaine& package, const Chaine& method, const EInetURL& url);
    ENTLMSession(const ENTLMSession&) = delete;
    ENTLMSession& operator=(const ENTLMSession&) = delete;
    // Ends the exchange and releases the credentials.
    virtual ~ENTLMSession();

    // False when the system has no security packages: nothing can be made then.
    bool HasSecurityLibrary() const { return provider_ != nullptr; }
    const Chaine& GetPackage() const { return package_; }

    // Whether credentials are held, acquiring them first when they are not.
    bool AcquireCredentials();

    // The first token of the exchange: made once and kept, owned by the context. Asked for
    // after the exchange has answered a challenge, it starts a new exchange (a new connection
    // needs one), keeping the credentials. Null when it cannot be made.
    const Token* GetFirstToken();
    // The answer to `challenge`, the Base64 text that the peer sent; the first token is made
    // first when it is missing. It ends the exchange. Null when no answer can be made.
    std::unique_ptr<Token> GetNextToken(const Chaine& challenge);

    // The token texts that go on the wire: the package, a blank and the token in Base64 on one
    // line. Empty when no token can be made. Each returns `out`.
    Chaine& GetFirstTokenText(Chaine& out);
    Chaine& GetNextTokenText(Chaine& out, const Chaine& challenge);

private:
    // Empty for "NTLM", whose packages name no peer; otherwise the request's URL without its user
    // and password.
    std::string TargetName() const;
    Chaine& MakeTokenText(Chaine& out, const Token* token) const;

    Chaine package_;
    Chaine method_;
    EInetURL url_;
    platform::SecurityProvider* provider_;
    std::unique_ptr<platform::SecurityProvider::Credentials> credentials_;
    std::unique_ptr<platform::SecurityProvider::Context> context_;
    std::unique_ptr<Token> firstToken_;
    // The exchange of the first token has answered its challenge.
    bool answered_ = false;
};
