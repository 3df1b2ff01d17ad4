#include "platform/SystemProxy.h"

#include <string_view>

#include "platform/Environment.h"

namespace platform {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// "http://user:password@host:port/" gives "host:port"; the scheme may be left out. A proxy spoken
// to in another way than plain HTTP gives nothing, since no request could go through it.
std::optional<std::string> ServerOf(std::string_view url) {
    url = Trimmed(url);
    constexpr std::string_view kSchemeEnd = "://";
    if (const size_t scheme = url.find(kSchemeEnd); scheme != url.npos) {
        if (!EqualsNoCase(url.substr(0, scheme), "http")) return std::nullopt;
        url.remove_prefix(scheme + kSchemeEnd.size());
    }
    url = url.substr(0, url.find('/'));
    // The owner of a proxy gives its credentials; those of the variable are not used.
    if (const size_t at = url.rfind('@'); at != url.npos) url.remove_prefix(at + 1);
    if (url.empty()) return std::nullopt;
    return std::string(url);
}

// ".example.com" and "example.com" both stand for the domain and every name below it; "*" for
// every host.
void AddBypassEntries(std::string_view list, std::vector<std::string>& bypass) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view entry = Trimmed(list.substr(0, comma));
        list.remove_prefix(comma == list.npos ? list.size() : comma + 1);

        if (entry.empty()) continue;
        if (entry.front() == '*') {
            bypass.emplace_back(entry);
        } else if (entry.front() == '.') {
            bypass.push_back('*' + std::string(entry));
        } else {
            bypass.emplace_back(entry);
            bypass.push_back("*." + std::string(entry));
        }
    }
}

}  // namespace

std::optional<SystemProxy> ReadSystemProxy() {
    const std::optional<std::string> server = ServerOf(GetVariable("http_proxy"));
    if (!server) return std::nullopt;

    SystemProxy proxy;
    // The variable is for "http" URLs alone.
    proxy.servers = "http=" + *server;
    AddBypassEntries(GetVariable("no_proxy"), proxy.bypass);
    return proxy;
}

}  // namespace platform
