#include "platform/SystemProxy.h"

#include <windows.h>
#include <wininet.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/win32/EWinInetLoader.h"

namespace platform {
namespace {

constexpr DWORD kConnectionNameSize = 1024;
// The options of the per-connection query, in the order asked.
enum Option : size_t { kFlags, kBypass, kServer, kOptionCount };
constexpr DWORD kManualOrAutomatic =
    PROXY_TYPE_PROXY | PROXY_TYPE_AUTO_PROXY_URL | PROXY_TYPE_AUTO_DETECT;
// INTERNET_OPEN_TYPE_DIRECT and INTERNET_OPEN_TYPE_PROXY; the preconfigured type has neither bit.
constexpr DWORD kAccessTypeBits = 3;

// As the fields between separators: an empty text has none, and doubled separators give empty
// ones.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    for (;;) {
        const size_t end = text.find(separator);
        fields.emplace_back(text.substr(0, end));
        if (end == text.npos) return fields;
        text.remove_prefix(end + 1);
    }
}

std::string_view TextOf(const char* text) {
    return text ? text : "";
}

bool IsBelowVersion12(const INTERNET_VERSION_INFO& version) {
    return version.dwMajorVersion == 0 ||
           (version.dwMajorVersion == 1 && version.dwMinorVersion < 2);
}

// Before version 1.2 WinInet has one setting for all connections; its bypass list is
// blank-separated.
std::optional<SystemProxy> ReadGlobalSettings(EWinInetCalls& calls) {
    DWORD size = 0;
    const DWORD sizing = calls.QueryOption(INTERNET_OPTION_PROXY, nullptr, size);
    if (sizing != ERROR_SUCCESS && sizing != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    // A size too small for the answer is a failed call, never a read past the buffer.
    if (size < sizeof(INTERNET_PROXY_INFO)) return std::nullopt;

    const auto buffer = std::make_unique<char[]>(size);
    if (calls.QueryOption(INTERNET_OPTION_PROXY, buffer.get(), size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const auto* info = reinterpret_cast<const INTERNET_PROXY_INFO*>(buffer.get());
    if ((info->dwAccessType & kAccessTypeBits) == 0) return std::nullopt;

    SystemProxy proxy;
    proxy.servers = TextOf(reinterpret_cast<const char*>(info->lpszProxy));
    proxy.bypass = SplitAt(TextOf(reinterpret_cast<const char*>(info->lpszProxyBypass)), ' ');
    return proxy;
}

// From version 1.2 each connection has its settings, and the bypass list is ';'-separated.
std::optional<SystemProxy> ReadConnectionSettings(EWinInetCalls& calls) {
    DWORD state = 0;
    char name[kConnectionNameSize] = {};
    if (calls.GetConnectedState(state, name, kConnectionNameSize)) {
        if ((state & (INTERNET_CONNECTION_CONFIGURED | INTERNET_CONNECTION_PROXY)) == 0) {
            return std::nullopt;
        }
    } else {
        name[0] = '\0';
    }
    // Whatever WinInet wrote, the name ends within the buffer.
    name[kConnectionNameSize - 1] = '\0';

    INTERNET_PER_CONN_OPTIONA options[kOptionCount] = {};
    options[kFlags].dwOption = INTERNET_PER_CONN_FLAGS;
    options[kBypass].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
    options[kServer].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
    INTERNET_PER_CONN_OPTION_LISTA list = {};
    list.dwSize = sizeof(list);
    const bool dialUp = name[0] != '\0' && (state & INTERNET_CONNECTION_LAN) == 0;
    list.pszConnection = dialUp ? name : nullptr;
    list.dwOptionCount = kOptionCount;
    list.pOptions = options;

    DWORD size = sizeof(list);
    const bool read =
        calls.QueryOption(INTERNET_OPTION_PER_CONNECTION_OPTION, &list, size) == ERROR_SUCCESS;
    // The texts are WinInet's to allocate and ours to release, whatever it answered.
    const auto release = [&calls](char* text) {
        if (text) calls.FreeText(text);
    };
    const std::unique_ptr<char, decltype(release)> bypass(options[kBypass].Value.pszValue, release);
    const std::unique_ptr<char, decltype(release)> server(options[kServer].Value.pszValue, release);

    std::optional<SystemProxy> proxy;
    if (read && (options[kFlags].Value.dwValue & kManualOrAutomatic) != 0) {
        proxy.emplace();
        proxy->servers = TextOf(server.get());
        proxy->bypass = SplitAt(TextOf(bypass.get()), ';');
    }
    return proxy;
}

}  // namespace

std::optional<SystemProxy> ReadWinInetProxy(EWinInetCalls& calls) {
    INTERNET_VERSION_INFO version = {};
    DWORD size = sizeof(version);
    if (calls.QueryOption(INTERNET_OPTION_VERSION, &version, size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return IsBelowVersion12(version) ? ReadGlobalSettings(calls) : ReadConnectionSettings(calls);
}

std::optional<SystemProxy> ReadSystemProxy() {
    EWinInetLoader wininet;
    return ReadWinInetProxy(wininet);
}

}  // namespace platform
