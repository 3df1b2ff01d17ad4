#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <cstring>
#include <set>
#include <string>

#include "inet/http/EInetProxy.h"
#include "platform/win32/EWinInetLoader.h"
#include "support/Texts.h"

namespace {

using platform::ReadWinInetProxy;

// WinInet's answers, set by each test; it also checks that the texts it hands out come back.
class ScriptedWinInet final : public platform::EWinInetCalls {
public:
    ~ScriptedWinInet() override { EXPECT_TRUE(allocated_.empty()) << "a text was not released"; }

    DWORD QueryOption(DWORD option, void* buffer, DWORD& size) override {
        switch (option) {
            case INTERNET_OPTION_VERSION: {
                if (!versionAnswered) return ERROR_INTERNET_INVALID_OPTION;
                auto* version = static_cast<INTERNET_VERSION_INFO*>(buffer);
                version->dwMajorVersion = major;
                version->dwMinorVersion = minor;
                return ERROR_SUCCESS;
            }
            case INTERNET_OPTION_PROXY: return AnswerGlobal(buffer, size);
            case INTERNET_OPTION_PER_CONNECTION_OPTION:
                return AnswerConnection(*static_cast<INTERNET_PER_CONN_OPTION_LISTA*>(buffer));
            default: ADD_FAILURE() << "option " << option; return ERROR_INTERNET_INVALID_OPTION;
        }
    }

    bool GetConnectedState(DWORD& flags, char* name, DWORD nameSize) override {
        EXPECT_EQ(nameSize, 1024u);
        flags = connectedFlags;
        std::strncpy(name, connectionName, nameSize);
        return connected;
    }

    void FreeText(char* text) override {
        EXPECT_EQ(allocated_.erase(text), 1u);
        delete[] text;
    }

    bool versionAnswered = true;
    DWORD major = 1;
    DWORD minor = 2;

    DWORD sizingError = ERROR_INSUFFICIENT_BUFFER;
    DWORD accessType = INTERNET_OPEN_TYPE_PROXY;
    bool connected = true;
    DWORD connectedFlags = INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_PROXY;
    const char* connectionName = "LAN";
    bool connectionAnswered = true;
    DWORD proxyFlags = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
    const char* servers = "http=hp:81;ftp=fp:21";
    const char* bypass = "*.intra;<local>";

    // What the per-connection query asked for: a connection's name, or "" for the default.
    std::string askedConnection = "(not asked)";

private:
    DWORD AnswerGlobal(void* buffer, DWORD& size) {
        const size_t serverSize = std::strlen(servers) + 1;
        const DWORD needed = sizeof(INTERNET_PROXY_INFO) + serverSize + std::strlen(bypass) + 1;
        if (!buffer) {
            size = needed;
            return sizingError;
        }
        EXPECT_EQ(size, needed);
        auto* info = static_cast<INTERNET_PROXY_INFO*>(buffer);
        char* texts = static_cast<char*>(buffer) + sizeof(INTERNET_PROXY_INFO);
        std::strcpy(texts, servers);
        std::strcpy(texts + serverSize, bypass);
        info->dwAccessType = accessType;
        info->lpszProxy = texts;
        info->lpszProxyBypass = texts + serverSize;
        return ERROR_SUCCESS;
    }

    DWORD AnswerConnection(INTERNET_PER_CONN_OPTION_LISTA& list) {
        EXPECT_EQ(list.dwSize, sizeof(list));
        askedConnection = list.pszConnection ? list.pszConnection : "";
        EXPECT_EQ(list.dwOptionCount, 3u);
        EXPECT_EQ(list.pOptions[0].dwOption, DWORD{INTERNET_PER_CONN_FLAGS});
        EXPECT_EQ(list.pOptions[1].dwOption, DWORD{INTERNET_PER_CONN_PROXY_BYPASS});
        EXPECT_EQ(list.pOptions[2].dwOption, DWORD{INTERNET_PER_CONN_PROXY_SERVER});
        if (!connectionAnswered) return ERROR_INTERNET_INVALID_OPTION;
        list.pOptions[0].Value.dwValue = proxyFlags;
        list.pOptions[1].Value.pszValue = Allocate(bypass);
        list.pOptions[2].Value.pszValue = Allocate(servers);
        return ERROR_SUCCESS;
    }

    char* Allocate(const char* text) {
        if (!text) return nullptr;
        char* copy = new char[std::strlen(text) + 1];
        std::strcpy(copy, text);
        allocated_.insert(copy);
        return copy;
    }

    std::set<char*> allocated_;
};

using Bypass = std::vector<std::string>;

TEST(WinInetProxy, OldVersionsGiveOneSettingForAllConnections) {
    for (const auto& [major, minor] : {std::pair{0, 9}, {1, 1}}) {
        ScriptedWinInet wininet;
        wininet.major = major;
        wininet.minor = minor;
        wininet.servers = "proxy.h:8080";
        wininet.bypass = "*.intra  <local>";
        const auto proxy = ReadWinInetProxy(wininet);
        ASSERT_TRUE(proxy) << major << "." << minor;
        EXPECT_EQ(proxy->servers, "proxy.h:8080");
        EXPECT_EQ(proxy->bypass, (Bypass{"*.intra", "", "<local>"}));
        EXPECT_EQ(wininet.askedConnection, "(not asked)");
    }
}

TEST(WinInetProxy, OldVersionsFailWithoutAProxyAccessType) {
    const auto refused = [](void (*script)(ScriptedWinInet&)) {
        ScriptedWinInet wininet;
        wininet.minor = 1;
        script(wininet);
        return !ReadWinInetProxy(wininet).has_value();
    };
    EXPECT_TRUE(refused([](ScriptedWinInet& w) { w.accessType = INTERNET_OPEN_TYPE_PRECONFIG; }));
    EXPECT_TRUE(refused([](ScriptedWinInet& w) { w.sizingError = ERROR_INVALID_PARAMETER; }));
    EXPECT_TRUE(refused([](ScriptedWinInet& w) { w.versionAnswered = false; }));
    EXPECT_FALSE(refused([](ScriptedWinInet& w) { w.accessType = INTERNET_OPEN_TYPE_DIRECT; }));
    EXPECT_FALSE(refused([](ScriptedWinInet& w) { w.sizingError = ERROR_SUCCESS; }));
}

TEST(WinInetProxy, NewVersionsReadTheConnectionInUse) {
    struct Case {
        bool connected;
        DWORD flags;
        const char* name;
        const char* asked;
    };
    for (const auto& [connected, flags, name, asked] : {
             Case{true, INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_PROXY, "LAN", ""},
             Case{true, INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED, "LAN", ""},
             Case{true, INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_PROXY, "Dial", "Dial"},
             Case{true, INTERNET_CONNECTION_MODEM | INTERNET_CONNECTION_PROXY, "", ""},
             Case{false, 0, "Dial", ""},
         }) {
        ScriptedWinInet wininet;
        wininet.major = 2;
        wininet.minor = 0;
        wininet.connected = connected;
        wininet.connectedFlags = flags;
        wininet.connectionName = name;
        const auto proxy = ReadWinInetProxy(wininet);
        ASSERT_TRUE(proxy) << name << " " << flags;
        EXPECT_EQ(wininet.askedConnection, asked) << name << " " << flags;
        EXPECT_EQ(proxy->servers, "http=hp:81;ftp=fp:21");
        EXPECT_EQ(proxy->bypass, (Bypass{"*.intra", "<local>"}));
    }
}

TEST(WinInetProxy, NewVersionsFailWithoutAProxyAndStillReleaseTheTexts) {
    struct Case {
        const char* what;
        void (*script)(ScriptedWinInet&);
    };
    for (const auto& [what, script] : {
             Case{"no proxy on the connection",
                  [](ScriptedWinInet& w) { w.connectedFlags = INTERNET_CONNECTION_LAN; }},
             Case{"a direct connection",
                  [](ScriptedWinInet& w) { w.proxyFlags = PROXY_TYPE_DIRECT; }},
             Case{"no answer", [](ScriptedWinInet& w) { w.connectionAnswered = false; }},
         }) {
        ScriptedWinInet wininet;
        script(wininet);
        EXPECT_FALSE(ReadWinInetProxy(wininet)) << what;
    }
    for (const DWORD type : {PROXY_TYPE_AUTO_PROXY_URL, PROXY_TYPE_AUTO_DETECT}) {
        ScriptedWinInet wininet;
        wininet.proxyFlags = type;
        wininet.servers = "";
        wininet.bypass = nullptr;
        const auto proxy = ReadWinInetProxy(wininet);
        ASSERT_TRUE(proxy) << type;
        EXPECT_EQ(proxy->servers, "");
        EXPECT_TRUE(proxy->bypass.empty());
    }
}

// The real library, under whatever settings this machine has.
TEST(WinInetProxy, TheLoaderBindsTheRealFunctions) {
    platform::EWinInetLoader wininet;
    INTERNET_VERSION_INFO version = {};
    DWORD size = sizeof(version);
    ASSERT_EQ(wininet.QueryOption(INTERNET_OPTION_VERSION, &version, size), DWORD{ERROR_SUCCESS});
    EXPECT_GE(version.dwMajorVersion, 1u);

    EHTTPProxy proxy;
    proxy.SetServer("stale.h", 1);
    const bool found = proxy.ReadSystemSettings();
    EXPECT_EQ(proxy.GetHost().IsEmpty(), !found);
}

}  // namespace
