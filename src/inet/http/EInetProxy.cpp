#include "inet/http/EInetProxy.h"

#include "Corvane/text/FDictionnary.h"

namespace {

constexpr char kBlanks[] = " \t";
constexpr char kLocalEntry[] = "<local>";
constexpr char kHttp[] = "http";
constexpr uint16_t kHttpPort = 80;

Chaine WithoutBlanks(const Chaine& text) {
    return Chaine(text).RemoveOneOf(kBlanks);
}

}  // namespace

EInetProxy::EInetProxy(const Chaine& scheme, uint16_t port, ReadSystem readSystem)
    : schemeServed_(scheme), proxyScheme_(scheme), port_(port) {
    if (readSystem == ReadSystem::Yes) ReadSystemSettings();
}

bool EInetProxy::ReadSystemSettings() {
    return ReadSystemSettings(platform::ReadSystemProxy());
}

bool EInetProxy::ReadSystemSettings(const std::optional<platform::SystemProxy>& system) {
    host_.Clear();
    bypassPatterns_.RemoveAll();
    proxyScheme_ = schemeServed_;
    if (!system) return false;
    for (const std::string& entry : system->bypass) AddBypass(Chaine(entry));
    return ReadServerList(Chaine(system->servers));
}

// The list is one "host:port" for every scheme, or "scheme=host:port" entries. Windows separates
// them with blanks or ';', and may end the list with a separator; empty entries are not servers.
bool EInetProxy::ReadServerList(const Chaine& servers) {
    Chaine list = servers;
    list.Replace('\t', ' ');
    list.Replace(';', ' ');
    PTableau<Chaine> entries;
    for (const Chaine& entry : list.SplitFields(' ')) {
        if (!entry.IsEmpty()) entries.Add(entry);
    }
    if (entries.IsEmpty()) return false;

    Chaine server;
    if (entries.Count() == 1 && !entries[0].Contains('=')) {
        proxyScheme_ = kHttp;
        port_ = kHttpPort;
        server = entries[0];
    } else {
        FDictionnaryNoCase<Chaine> byScheme;
        for (const Chaine& entry : entries) {
            byScheme.Set(entry.BeforeFirst('='), entry.AfterFirst('='));
        }
        const Chaine* found = byScheme.Lookup(schemeServed_);
        if (!found) return false;
        server = *found;
    }
    // An entry without a host names no proxy.
    SetHostAndPort(server);
    return !host_.IsEmpty();
}

void EInetProxy::SetHostAndPort(const Chaine& server) {
    host_ = server.BeforeFirst(':');
    const int32_t port = server.AfterFirst(':').ToInt();
    if (port != 0) port_ = static_cast<uint16_t>(port);
}

void EInetProxy::SetServer(const Chaine& server, uint16_t port) {
    if (port == 0) {
        SetHostAndPort(server);
        return;
    }
    host_ = server;
    port_ = port;
}

void EInetProxy::AddBypass(const Chaine& entry) {
    if (entry.EqualsNoCase(kLocalEntry)) {
        bypassLocal_ = true;
        return;
    }
    // An entry already there keeps its spelling.
    bypassPatterns_.Find(WithoutBlanks(entry), FindMode::FindOrInsert);
}

void EInetProxy::AddBypassList(const PTableau<Chaine>& entries) {
    for (const Chaine& entry : entries) AddBypass(entry);
}

bool EInetProxy::UseProxyFor(const Chaine& host) const {
    if (host_.IsEmpty() || port_ == 0) return false;

    const Chaine name = WithoutBlanks(host);
    if (bypassLocal_ &&
        (name.EqualsNoCase("localhost") || name == "127.0.0.1" || !name.Contains('.'))) {
        return false;
    }
    // Host names know no letter case, and neither do the patterns that name them.
    Chaine folded = name;
    folded.MakeUpper();
    for (const Chaine& pattern : bypassPatterns_) {
        if (folded.MatchWildcard(Chaine(pattern).MakeUpper())) return false;
    }
    return true;
}

bool EInetProxy::UseProxyForURL(const EInetURL& url) const {
    Chaine scheme;
    Chaine host;
    return url.GetScheme(scheme, EInetURL::Guess::Yes).EqualsNoCase(schemeServed_.View()) &&
           UseProxyFor(url.GetHost(host));
}

const Chaine& EInetProxy::GetConnectionScheme(const EInetURL& url) const {
    return UseProxyForURL(url) ? proxyScheme_ : schemeServed_;
}

bool EInetProxy::GetConnectTarget(const EInetURL& url, Chaine& host, uint16_t& port) const {
    if (UseProxyForURL(url)) {
        host = host_;
        port = port_;
        return true;
    }
    url.GetHost(host);
    port = url.GetPort(EInetURL::DefaultPort::Yes);
    return false;
}
