#include "inet/http/EInetProxy.h"

#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

using platform::SystemProxy;

EHTTPProxy ProxyAt(const char* server) {
    EHTTPProxy proxy;
    proxy.SetServer(server, 0);
    return proxy;
}

TEST(EInetProxy, ANewProxyServesItsSchemeThroughNoHost) {
    const EHTTPProxy proxy;
    EXPECT_EQ(proxy.GetSchemeServed(), "http");
    EXPECT_EQ(proxy.GetProxyScheme(), "http");
    EXPECT_EQ(proxy.GetHost(), "");
    EXPECT_EQ(proxy.GetPort(), 80);
    EXPECT_EQ(proxy.GetAuthenticationKind(), 0u);
    EXPECT_EQ(proxy.GetUser(), "");
    EXPECT_EQ(proxy.GetPassword(), "");
    EXPECT_TRUE(proxy.GetBypassLocal());
    EXPECT_TRUE(proxy.GetBypassPatterns().IsEmpty());
}

TEST(EInetProxy, SetServerTakesAPortFromTheTextOnlyWhenNoneIsGiven) {
    struct Case {
        const char* server;
        uint16_t port;
        const char* host;
        uint16_t expectedPort;
    };
    for (const auto& [server, port, host, expectedPort] : {
             Case{"proxy.h:3128", 0, "proxy.h", 3128},
             Case{"proxy.h", 8080, "proxy.h", 8080},
             Case{"proxy.h:", 0, "proxy.h", 80},
             Case{"proxy.h:0", 0, "proxy.h", 80},
             Case{"proxy.h:x", 0, "proxy.h", 80},
             Case{"proxy.h:3128", 9, "proxy.h:3128", 9},
             Case{"", 0, "", 80},
         }) {
        EHTTPProxy proxy;
        proxy.SetServer(server, port);
        EXPECT_EQ(proxy.GetHost(), host) << server << " " << port;
        EXPECT_EQ(proxy.GetPort(), expectedPort) << server << " " << port;
    }
}

TEST(EInetProxy, SystemServerListsNameOneServerOrOnePerScheme) {
    struct Case {
        const char* servers;
        bool found;
        const char* host;
        uint16_t port;
    };
    for (const auto& [servers, found, host, port] : {
             Case{"proxy.h:8080", true, "proxy.h", 8080},
             Case{"proxy.h", true, "proxy.h", 80},
             Case{"http=hp:81 ftp=fp:21", true, "hp", 81},
             Case{"ftp=fp:21\thttp=hp:82", true, "hp", 82},
             Case{"ftp=fp:21 https=sp:443", false, "", 3128},
             Case{"HTTP=a:1 http=b:2", true, "b", 2},
             Case{"http=hp", true, "hp", 3128},
             // Windows separates the entries with ';' too, and may write one entry alone.
             Case{"http=hp:81;https=sp:443", true, "hp", 81},
             Case{"https=sp:443;http=hp:84;", true, "hp", 84},
             Case{"http=hp:85", true, "hp", 85},
             Case{"https=hp:85", false, "", 3128},
             // Separators at the ends, or doubled, add no server.
             Case{" \thp:83 ", true, "hp", 83},
             Case{"http=hp:86  ftp=fp:21", true, "hp", 86},
             Case{"", false, "", 3128},
             Case{";", false, "", 3128},
             Case{"http=", false, "", 3128},
         }) {
        EHTTPProxy proxy;
        proxy.SetServer("old", 3128);
        EXPECT_EQ(proxy.ReadSystemSettings(SystemProxy{servers, {}}), found) << servers;
        EXPECT_EQ(proxy.GetHost(), host) << servers;
        EXPECT_EQ(proxy.GetPort(), port) << servers;
        EXPECT_EQ(proxy.GetProxyScheme(), "http") << servers;
    }
}

TEST(EInetProxy, OneServerForAllSchemesIsSpokenToInHttp) {
    EInetProxy proxy("ftp", 21, EInetProxy::ReadSystem::No);
    ASSERT_TRUE(proxy.ReadSystemSettings(SystemProxy{"http=hp:81 ftp=fp:2121", {}}));
    EXPECT_EQ(proxy.GetHost(), "fp");
    EXPECT_EQ(proxy.GetProxyScheme(), "ftp");

    ASSERT_TRUE(proxy.ReadSystemSettings(SystemProxy{"all.h:8080", {}}));
    EXPECT_EQ(proxy.GetProxyScheme(), "http");
    const EInetURL served("ftp://files.example.com/a");
    const EInetURL other("http://www.example.com/a");
    EXPECT_EQ(proxy.GetConnectionScheme(served), "http");
    EXPECT_EQ(proxy.GetConnectionScheme(other), "ftp");

    // Reading again starts from the scheme served.
    EXPECT_FALSE(proxy.ReadSystemSettings(std::nullopt));
    EXPECT_EQ(proxy.GetProxyScheme(), "ftp");
}

TEST(EInetProxy, ReadingTheSystemReplacesTheServerAndPatternsOnly) {
    EHTTPProxy proxy;
    proxy.SetServer("mine.h", 3128);
    proxy.AddBypass("*.mine");
    proxy.SetUser("u");
    proxy.SetPassword("p");
    proxy.SetAuthenticationKind(3);

    EXPECT_FALSE(proxy.ReadSystemSettings(std::nullopt));
    EXPECT_EQ(proxy.GetHost(), "");
    EXPECT_TRUE(proxy.GetBypassPatterns().IsEmpty());
    EXPECT_EQ(proxy.GetPort(), 3128);
    EXPECT_EQ(proxy.GetUser(), "u");
    EXPECT_EQ(proxy.GetPassword(), "p");
    EXPECT_EQ(proxy.GetAuthenticationKind(), 3u);

    ASSERT_TRUE(proxy.ReadSystemSettings(SystemProxy{"http=sys.h", {"*.sys", "<local>"}}));
    EXPECT_EQ(proxy.GetHost(), "sys.h");
    EXPECT_EQ(proxy.GetPort(), 3128);
    EXPECT_THAT(Items(proxy.GetBypassPatterns()), testing::ElementsAre("*.sys"));
}

TEST(EInetProxy, LocalNamesAndMatchingPatternsBypassTheProxy) {
    EHTTPProxy proxy = ProxyAt("proxy.h:8080");
    proxy.AddBypassList({"<LOCAL>", " *.intra .example\t", "*.INTRA.example", "10.#.#.#"});
    EXPECT_THAT(Items(proxy.GetBypassPatterns()),
                testing::ElementsAre("*.intra.example", "10.#.#.#"));

    struct Case {
        const char* host;
        bool useProxy;
    };
    for (const auto& [host, useProxy] : {
             Case{"intranet", false},
             Case{"localhost", false},
             Case{"LocalHost", false},
             Case{"127.0.0.1", false},
             Case{"a.intra.example", false},
             Case{"A.INTRA.Example", false},
             Case{"a.intra. example", false},
             Case{"10.1.2.3", false},
             Case{"10.1.2.34", true},
             Case{"intra.example", true},
             Case{"www.example.com", true},
             Case{"www.exa mple.com", true},
             Case{"127.0.0.2", true},
             Case{"", false},
         }) {
        EXPECT_EQ(proxy.UseProxyFor(host), useProxy) << host;
    }
}

TEST(EInetProxy, WithoutAHostOrAPortNoUrlUsesTheProxy) {
    EHTTPProxy noHost;
    noHost.AddBypass("*.other");
    EInetProxy noPort("http", 0, EInetProxy::ReadSystem::No);
    noPort.SetServer("proxy.h", 0);
    for (const char* host : {"www.example.com", "a.b", "x.other"}) {
        EXPECT_FALSE(noHost.UseProxyFor(host)) << host;
        EXPECT_FALSE(noPort.UseProxyFor(host)) << host;
    }
    EXPECT_FALSE(noHost.UseProxyForURL(EInetURL("http://www.example.com/")));
}

TEST(EInetProxy, TheConnectTargetIsTheProxyForTheUrlsItServes) {
    const EHTTPProxy proxy = ProxyAt("proxy.h:3128");
    struct Case {
        const char* url;
        bool viaProxy;
        const char* host;
        uint16_t port;
    };
    for (const auto& [url, viaProxy, host, port] : {
             Case{"http://www.example.com:8080/x", true, "proxy.h", 3128},
             Case{"HTTP://www.example.com/", true, "proxy.h", 3128},
             Case{"//www.example.com/", true, "proxy.h", 3128},
             Case{"ftp://www.example.com/", false, "www.example.com", 21},
             Case{"https://www.example.com/", false, "www.example.com", 0},
             Case{"http://intranet/", false, "intranet", 80},
             Case{"http://127.0.0.1:81/", false, "127.0.0.1", 81},
         }) {
        const EInetURL target(url);
        EXPECT_EQ(proxy.UseProxyForURL(target), viaProxy) << url;
        Chaine connectHost = "stale";
        uint16_t connectPort = 1;
        EXPECT_EQ(proxy.GetConnectTarget(target, connectHost, connectPort), viaProxy) << url;
        EXPECT_EQ(connectHost, host) << url;
        EXPECT_EQ(connectPort, port) << url;
        EXPECT_EQ(proxy.GetConnectionScheme(target), "http") << url;
    }
}

TEST(EInetProxy, CopiesKeepTheirOwnSettings) {
    EHTTPProxy proxy = ProxyAt("proxy.h:3128");
    proxy.AddBypass("*.a");
    const EHTTPProxy copy = proxy;
    proxy.AddBypass("*.b");
    proxy.SetServer("other.h", 1);
    EXPECT_EQ(copy.GetHost(), "proxy.h");
    EXPECT_THAT(Items(copy.GetBypassPatterns()), testing::ElementsAre("*.a"));
    EXPECT_TRUE(copy.UseProxyFor("x.b"));
}

}  // namespace
