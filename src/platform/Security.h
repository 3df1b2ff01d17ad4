// The system's security packages, through which a client proves the logged-on user's identity to
// a peer with NTLM or Negotiate tokens: SSPI on Windows, GSSAPI on Linux, both loaded at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

using SecurityToken = std::vector<uint8_t>;

// One provider serves the process; the objects it makes belong to one thread at a time.
class SecurityProvider {
public:
    // What a package holds for the user; it outlives the contexts made with it.
    class Credentials {
    public:
        virtual ~Credentials() = default;
    };
    // What a package keeps between the legs of one exchange. Destroying it ends the exchange.
    class Context {
    public:
        virtual ~Context() = default;
    };

    virtual ~SecurityProvider() = default;

    // The system's packages, loaded on first use and kept until the process ends; null when the
    // library or one of the functions that it must export is missing.
    static SecurityProvider* System();

    // Whether Negotiate may be chosen with a proxy: not where the system's Negotiate is older
    // than its proxies (before Windows 2000).
    virtual bool NegotiatesWithProxies() const = 0;

    // The logged-on user's own outbound credentials for `package` ("NTLM" or "Negotiate", in any
    // case); null when the package refuses them or is unknown.
    virtual std::unique_ptr<Credentials> AcquireCredentials(const std::string& package) = 0;

    // One leg of an exchange. With an empty `context` the exchange starts there and `challenge`
    // and `method` are not used; otherwise the leg answers the peer's decoded `challenge`, and the
    // request's `method` goes to the package with it. `target` names the peer: empty for none,
    // else the request's URL. True with the token to send; false, `token` empty, when the package
    // refuses or makes no token. `context` stays that of the exchange either way.
    virtual bool InitializeContext(Credentials& credentials, std::unique_ptr<Context>& context,
                                   const std::string& target, std::span<const uint8_t> challenge,
                                   const std::string& method, SecurityToken& token) = 0;
};

}  // namespace platform
