#include "inet/http/ENTLMSession.h"

#include <gtest/gtest.h>

#include "ScriptedSecurity.h"

namespace {

using support::ScriptedSecurity;

const EInetURL kUrl("http://user:secret@h:8080/a?x=1");

Chaine FirstText(ENTLMSession& session) {
    Chaine text;
    return session.GetFirstTokenText(text);
}

Chaine NextText(ENTLMSession& session, const Chaine& challenge) {
    Chaine text;
    return session.GetNextTokenText(text, challenge);
}

TEST(ENTLMSession, TokenTextsAreThePackageABlankAndTheTokenInBase64) {
    ScriptedSecurity security;
    ENTLMSession session("NTLM", "POST", kUrl);

    EXPECT_EQ(FirstText(session), "NTLM TlRMTTpmaXJzdA==");
    // The challenge is decoded for the package, and the method goes with it.
    EXPECT_EQ(NextText(session, "Y2hhbGxlbmdl"), "NTLM TlRMTTphbnN3ZXI6Y2hhbGxlbmdl");
    ASSERT_EQ(security.legs.size(), 2U);
    EXPECT_EQ(security.legs[1].challenge, "challenge");
    EXPECT_EQ(security.legs[1].method, "POST");
    EXPECT_EQ(security.acquired, std::vector<std::string>{"NTLM"});
}

TEST(ENTLMSession, TheFirstTokenIsMadeOnceAndTheAnswerMakesItWhenMissing) {
    ScriptedSecurity security;
    {
        ENTLMSession session("Negotiate", "GET", kUrl);
        const ENTLMSession::Token* first = session.GetFirstToken();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(session.GetFirstToken(), first);
        EXPECT_EQ(FirstText(session), "Negotiate TmVnb3RpYXRlOmZpcnN0");
        EXPECT_EQ(security.legs.size(), 1U);
    }
    {
        ENTLMSession session("NTLM", "GET", kUrl);
        EXPECT_EQ(NextText(session, "Y2hhbGxlbmdl"), "NTLM TlRMTTphbnN3ZXI6Y2hhbGxlbmdl");
        ASSERT_EQ(security.legs.size(), 3U);
        EXPECT_EQ(security.legs[1].challenge, "");
        EXPECT_EQ(security.legs[2].challenge, "challenge");
    }
}

TEST(ENTLMSession, OnlyNtlmNamesNoPeerAndNoneNamesTheUsersPassword) {
    ScriptedSecurity security;
    ENTLMSession ntlm("NTLM", "GET", kUrl);
    ENTLMSession negotiate("Negotiate", "GET", kUrl);
    FirstText(ntlm);
    FirstText(negotiate);

    ASSERT_EQ(security.legs.size(), 2U);
    EXPECT_EQ(security.legs[0].target, "");
    EXPECT_EQ(security.legs[1].target, "http://h:8080/a?x=1");
}

TEST(ENTLMSession, EveryFailureOfThePackagesGivesNoToken) {
    struct Case {
        const char* what;
        void (*script)(ScriptedSecurity&);
        bool credentials;
        bool first;
    };
    const Case cases[] = {
        {"credentials refused", [](ScriptedSecurity& s) { s.refusesCredentials = true; }, false,
         false},
        {"no first token", [](ScriptedSecurity& s) { s.makesFirstToken = false; }, true, false},
        {"no answer", [](ScriptedSecurity& s) { s.answersChallenge = false; }, true, true},
    };
    for (const auto& [what, script, credentials, first] : cases) {
        ScriptedSecurity security;
        script(security);
        ENTLMSession session("NTLM", "GET", kUrl);
        EXPECT_TRUE(session.HasSecurityLibrary()) << what;
        EXPECT_EQ(session.AcquireCredentials(), credentials) << what;
        EXPECT_EQ(FirstText(session).IsEmpty(), !first) << what;
        EXPECT_EQ(NextText(session, "Y2hhbGxlbmdl"), "") << what;
        EXPECT_EQ(session.GetNextToken("Y2hhbGxlbmdl"), nullptr) << what;
    }
}

TEST(ENTLMSession, WithoutSecurityPackagesNothingIsMade) {
    const support::NoSecurityPackages none;
    ENTLMSession session("NTLM", "GET", kUrl);

    EXPECT_FALSE(session.HasSecurityLibrary());
    EXPECT_FALSE(session.AcquireCredentials());
    EXPECT_EQ(session.GetFirstToken(), nullptr);
    EXPECT_EQ(FirstText(session), "");
    EXPECT_EQ(NextText(session, "Y2hhbGxlbmdl"), "");
}

TEST(ENTLMSession, CredentialsRefusedOnceAreAskedForAgain) {
    ScriptedSecurity security;
    security.refusesCredentials = true;
    ENTLMSession session("NTLM", "GET", kUrl);
    security.refusesCredentials = false;

    EXPECT_TRUE(session.AcquireCredentials());
    EXPECT_TRUE(session.AcquireCredentials());
    EXPECT_EQ(security.acquired.size(), 2U);
}

}  // namespace
