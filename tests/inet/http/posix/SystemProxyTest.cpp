#include "platform/SystemProxy.h"

#include <gtest/gtest.h>

#include "inet/http/EInetProxy.h"
#include "platform/Environment.h"
#include "support/Texts.h"

namespace {

// Sets the proxy variables for its life, and then puts back what was there.
class ProxyVariables {
public:
    ProxyVariables(const char* proxy, const char* noProxy) {
        for (auto& [name, old] : saved_) old = platform::GetVariable(name);
        Set(proxy, noProxy);
    }
    ~ProxyVariables() { Set(saved_[0].second, saved_[1].second); }

private:
    void Set(const std::string& proxy, const std::string& noProxy) {
        platform::SetVariable("http_proxy", proxy.empty() ? nullptr : proxy.c_str());
        platform::SetVariable("no_proxy", noProxy.empty() ? nullptr : noProxy.c_str());
    }

    std::pair<const char*, std::string> saved_[2] = {{"http_proxy", ""}, {"no_proxy", ""}};
};

TEST(SystemProxy, HttpProxyNamesTheServerOfHttpUrls) {
    struct Case {
        const char* variable;
        const char* servers;  // Null: no proxy.
    };
    for (const auto& [variable, servers] : {
             Case{"http://proxy.h:3128/", "http=proxy.h:3128"},
             Case{"proxy.h:3128", "http=proxy.h:3128"},
             Case{" HTTP://user:p@ss@proxy.h:3128 ", "http=proxy.h:3128"},
             Case{"http://proxy.h", "http=proxy.h"},
             Case{"https://proxy.h:3128", nullptr},
             Case{"socks5://proxy.h:1080", nullptr},
             Case{"http:///", nullptr},
             Case{"", nullptr},
         }) {
        const ProxyVariables variables(variable, "");
        const std::optional<platform::SystemProxy> proxy = platform::ReadSystemProxy();
        ASSERT_EQ(proxy.has_value(), servers != nullptr) << variable;
        if (proxy) {
            EXPECT_EQ(proxy->servers, servers) << variable;
            EXPECT_TRUE(proxy->bypass.empty());
        }
    }
}

TEST(SystemProxy, NoProxyDomainsCoverTheNamesBelowThem) {
    const ProxyVariables variables("proxy.h:3128", "localhost, .intra.example,,example.org ,*");
    const std::optional<platform::SystemProxy> proxy = platform::ReadSystemProxy();
    ASSERT_TRUE(proxy);
    EXPECT_THAT(proxy->bypass, testing::ElementsAre("localhost", "*.localhost", "*.intra.example",
                                                    "example.org", "*.example.org", "*"));
}

TEST(SystemProxy, AProxyReadFromTheSystemDecidesPerHost) {
    const ProxyVariables variables("http://127.0.0.1:3128", "example.org");
    const EHTTPProxy proxy(EHTTPProxy::ReadSystem::Yes);
    EXPECT_EQ(proxy.GetHost(), "127.0.0.1");
    EXPECT_EQ(proxy.GetPort(), 3128);
    EXPECT_TRUE(proxy.UseProxyForURL(EInetURL("http://127.0.0.2/")));
    EXPECT_FALSE(proxy.UseProxyForURL(EInetURL("http://www.example.org/")));
    EXPECT_FALSE(proxy.UseProxyForURL(EInetURL("http://example.org/")));
    EXPECT_FALSE(proxy.UseProxyForURL(EInetURL("http://intranet/")));

    const ProxyVariables none("", "");
    EHTTPProxy copy = proxy;
    EXPECT_FALSE(copy.ReadSystemSettings());
    EXPECT_EQ(copy.GetHost(), "");
}

}  // namespace
