// The system's SSPI, as far as a machine without a domain or an NTLM helper lets it be used.
#include <gtest/gtest.h>

#include "inet/http/ENTLMSession.h"

namespace {

TEST(SystemSecurity, TheSecurityLibraryLoadsWithItsFunctions) {
    const platform::SecurityProvider* provider = platform::SecurityProvider::System();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(platform::SecurityProvider::System(), provider);
    // Every system that runs the library is Windows NT 5 or later.
    EXPECT_TRUE(provider->NegotiatesWithProxies());
}

TEST(SystemSecurity, APackageThatTheSystemLacksGivesNoToken) {
    ENTLMSession session("NoSuchPackage", "GET", EInetURL("http://127.0.0.1/"));
    EXPECT_TRUE(session.HasSecurityLibrary());
    EXPECT_FALSE(session.AcquireCredentials());
    Chaine token;
    EXPECT_EQ(session.GetFirstTokenText(token), "");
}

}  // namespace
