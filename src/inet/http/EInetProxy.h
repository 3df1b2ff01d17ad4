// The proxy of one URL scheme, and whether a host is reached through it.
#pragma once

#include <cstdint>
#include <optional>

#include "Corvane/containers/PTableau.h"
#include "Corvane/containers/PUniqueT.h"
#include "Corvane/text/Chaine.h"
#include "inet/EInetURL.h"
#include "platform/SystemProxy.h"

// The proxy that serves the URLs of one scheme, from the caller's settings or the system's.
// Without a host (or with port 0) it serves nothing. Copies share their texts and bypass set; a
// proxy serves one thread at a time. Nothing here throws but std::bad_alloc.
class EInetProxy {
public:
    enum class ReadSystem : bool { No, Yes };

    // Serves `scheme` and speaks it to the proxy; no host yet, local names bypassed. With
    // ReadSystem::Yes, the system's settings are read at once (ReadSystemSettings).
    EInetProxy(const Chaine& scheme, uint16_t port, ReadSystem readSystem);
    EInetProxy(const EInetProxy&) = default;
    EInetProxy& operator=(const EInetProxy&) = default;
    virtual ~EInetProxy() = default;

    // Replaces the host, the bypass patterns and the proxy scheme with the system's; false, and
    // no host, when the system names no proxy for the scheme served or cannot be asked. One
    // server for all schemes is spoken to in "http", on port 80 unless it names its port; a
    // server for the scheme served keeps the current port unless it names one. The user, the
    // password and the authentication kind stay. Never throws but std::bad_alloc.
    bool ReadSystemSettings();
    // The same with the settings as the system gave them; nothing stands for none.
    bool ReadSystemSettings(const std::optional<platform::SystemProxy>& system);

    // A non-zero `port` goes with `server` as it stands; with 0, `server` is "host[:port]" and a
    // port of 0, or none, keeps the current one.
    void SetServer(const Chaine& server, uint16_t port);

    // "<local>", in any case, bypasses the names without a dot, "localhost" and "127.0.0.1";
    // anything else, blanks and tabs removed, is a host pattern ('*', '?', '#', "[a-z]").
    void AddBypass(const Chaine& entry);
    void AddBypassList(const PTableau<Chaine>& entries);

    // Whether a request for `host` (blanks and tabs removed, letter case ignored) goes through
    // the proxy: there is one, and neither the local rule nor a pattern bypasses the host.
    bool UseProxyFor(const Chaine& host) const;
    // The same for the decoded host of a URL whose guessed scheme is the one served.
    bool UseProxyForURL(const EInetURL& url) const;

    // The proxy scheme for a URL that the proxy serves, else the scheme served.
    const Chaine& GetConnectionScheme(const EInetURL& url) const;
    // Where to connect for `url`: the proxy (true), or the URL's decoded host and port (false).
    bool GetConnectTarget(const EInetURL& url, Chaine& host, uint16_t& port) const;

    const Chaine& GetSchemeServed() const { return schemeServed_; }
    const Chaine& GetProxyScheme() const { return proxyScheme_; }
    const Chaine& GetHost() const { return host_; }
    uint16_t GetPort() const { return port_; }
    const PUniqueT<Chaine>& GetBypassPatterns() const { return bypassPatterns_; }

    // The owner's settings. A user puts Basic "Proxy-Authorization" on every request that the
    // proxy serves; the NTLM or Negotiate exchange with the proxy is tried only for the kinds 0
    // and 3.
    uint32_t GetAuthenticationKind() const { return authenticationKind_; }
    void SetAuthenticationKind(uint32_t kind) { authenticationKind_ = kind; }
    const Chaine& GetUser() const { return user_; }
    void SetUser(const Chaine& user) { user_ = user; }
    const Chaine& GetPassword() const { return password_; }
    void SetPassword(const Chaine& password) { password_ = password; }
    bool GetBypassLocal() const { return bypassLocal_; }

private:
    // `server` is "host[:port]"; a port of 0, or none, keeps the current one.
    void SetHostAndPort(const Chaine& server);
    // The system's server list, for the scheme served.
    bool ReadServerList(const Chaine& servers);

    Chaine schemeServed_;
    Chaine proxyScheme_;
    Chaine host_;
    uint16_t port_;
    uint32_t authenticationKind_ = 0;
    Chaine user_;
    Chaine password_;
    bool bypassLocal_ = true;
    PUniqueT<Chaine> bypassPatterns_;
};

// The proxy of the "http" URLs, on port 80 until it is told otherwise.
class EHTTPProxy : public EInetProxy {
public:
    static constexpr uint16_t kDefaultPort = 80;

    explicit EHTTPProxy(ReadSystem readSystem = ReadSystem::No)
        : EInetProxy("http", kDefaultPort, readSystem) {}
};
