// Real NTLM handshakes: the client's security packages against GSSAPI's acceptor, with
// gss-ntlmssp on both ends and the users of an NTLM user file of the test's own.
#include <gtest/gtest.h>

#include <string>

#include "inet/http/EHTTPClient.h"
#include "inet/http/ENTLMSession.h"
#include "inet/mime/Base64.h"
#include "inet/streams/EInetIStream.h"
#include "inet/streams/EInetOStream.h"
#include "platform/posix/GssApi.h"
#include "support/Scratch.h"
#include "support/ScriptedServer.h"

// The NTLM plug-in keeps what it takes from the crypto library, which nothing else here uses,
// until the process ends: not ours to free.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions() {
    return "leak:gssntlmssp.so\nleak:libcrypto.so\n";
}

namespace {

namespace gss = platform::gss;

constexpr char kMechanismFile[] = "/etc/gss/mech.d/mech.ntlmssp.conf";
constexpr char kUserLine[] = "TESTDOM:tester:secret\n";
constexpr char kUserName[] = "TESTDOM\\tester";

// The token of the last line of `field` in what a server received.
Chaine TokenSent(const std::string& received, const std::string& field) {
    const std::string start = "\r\n" + field + ": NTLM ";
    const size_t at = received.rfind(start);
    if (at == std::string::npos) return {};
    const size_t from = at + start.size();
    return Chaine(std::string_view(received).substr(from, received.find("\r\n", from) - from));
}

std::string Decode(const Chaine& text) {
    std::string bytes(text.GetLength(), '\0');
    const uint32_t size =
        Base64Decode(text, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    bytes.resize(size);
    return bytes;
}

Chaine Encode(const std::string& bytes) {
    Chaine text;
    return Base64Encode(text, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                        Base64Lines::Single);
}

// The server's side of the exchange.
class Acceptor {
public:
    Acceptor() {
        gss::Oid mechanism = gss::MakeOid(gss::kNtlmMechanism);
        gss::OidSet mechanisms{1, &mechanism};
        gss::Status minor = 0;
        acquired_ = !gss::Failed(Find<gss::AcquireCred>("gss_acquire_cred")(
            &minor, nullptr, gss::kIndefinite, &mechanisms, gss::kAccept, &credentials_, nullptr,
            nullptr));
    }
    ~Acceptor() {
        gss::Status minor = 0;
        if (context_)
            Find<gss::DeleteSecContext>("gss_delete_sec_context")(&minor, &context_, nullptr);
        if (peer_) Find<gss::ReleaseName>("gss_release_name")(&minor, &peer_);
        if (credentials_) Find<gss::ReleaseCred>("gss_release_cred")(&minor, &credentials_);
    }
    Acceptor(const Acceptor&) = delete;
    Acceptor& operator=(const Acceptor&) = delete;

    bool Acquired() const { return acquired_; }

    // The status of the leg, and the token to send back in `answer`.
    gss::Status Accept(const std::string& token, std::string& answer) {
        gss::Buffer input{token.size(), const_cast<char*>(token.data())};
        gss::Buffer output;
        gss::Status minor = 0;
        if (peer_) Find<gss::ReleaseName>("gss_release_name")(&minor, &peer_);
        const gss::Status status = Find<gss::AcceptSecContext>("gss_accept_sec_context")(
            &minor, &context_, credentials_, &input, nullptr, &peer_, nullptr, &output, nullptr,
            nullptr, nullptr);
        answer.assign(static_cast<const char*>(output.value), output.length);
        if (output.value) Find<gss::ReleaseBuffer>("gss_release_buffer")(&minor, &output);
        return status;
    }

    std::string PeerName() const {
        gss::Buffer text;
        gss::Status minor = 0;
        if (!peer_ || gss::Failed(Find<gss::DisplayName>("gss_display_name")(&minor, peer_, &text,
                                                                             nullptr))) {
            return {};
        }
        // The text may end with a NUL.
        std::string name(static_cast<const char*>(text.value), text.length);
        name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
        Find<gss::ReleaseBuffer>("gss_release_buffer")(&minor, &text);
        return name;
    }

private:
    template <class Function>
    static Function* Find(const char* name) {
        Function* function = gss::Find<Function>(name);
        if (!function) throw std::runtime_error(std::string("GSSAPI lacks ") + name);
        return function;
    }

    bool acquired_ = false;
    gss::CredentialsId credentials_ = nullptr;
    gss::ContextId context_ = nullptr;
    gss::Name peer_ = nullptr;
};

class NtlmHandshake : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(platform::SecurityProvider::System(), nullptr)
            << "GSSAPI (libgssapi-krb5-2) is not installed; ./dev test installs it";
        ASSERT_TRUE(Chaine(kMechanismFile).FileExists())
            << "gss-ntlmssp is not installed; ./dev test installs it";
    }

    // The system's own form of the path, with slashes.
    std::string AddUserFile(const std::string& name, const std::string& lines) const {
        scratch.AddFile(name, lines);
        return scratch.Path() + "/" + name;
    }

    const support::ScratchFolder scratch;
    const support::ScopedVariable users{"NTLM_USER_FILE", AddUserFile("users", kUserLine).c_str()};
    const EInetURL url{"http://127.0.0.1:8080/orders"};
};

TEST_F(NtlmHandshake, TheAcceptorKnowsTheUserAfterTheTwoLegs) {
    Acceptor acceptor;
    ASSERT_TRUE(acceptor.Acquired());
    ENTLMSession session("NTLM", "GET", url);
    ASSERT_TRUE(session.AcquireCredentials());

    Chaine first;
    session.GetFirstTokenText(first);
    ASSERT_TRUE(first.StartsWith("NTLM ")) << first.c_str();
    std::string challenge;
    ASSERT_EQ(acceptor.Accept(Decode(first.Mid(5)), challenge), gss::kContinueNeeded);

    Chaine answer;
    session.GetNextTokenText(answer, Encode(challenge));
    ASSERT_TRUE(answer.StartsWith("NTLM ")) << answer.c_str();
    std::string nothing;
    EXPECT_EQ(acceptor.Accept(Decode(answer.Mid(5)), nothing), 0U);
    EXPECT_EQ(acceptor.PeerName(), kUserName);
}

TEST_F(NtlmHandshake, AWrongPasswordIsRefused) {
    ENTLMSession session("NTLM", "GET", url);
    Chaine first;
    session.GetFirstTokenText(first);

    // The server knows the user by another password.
    const support::ScopedVariable serverUsers{
        "NTLM_USER_FILE", AddUserFile("server-users", "TESTDOM:tester:other\n").c_str()};
    Acceptor acceptor;
    ASSERT_TRUE(acceptor.Acquired());
    std::string challenge;
    ASSERT_EQ(acceptor.Accept(Decode(first.Mid(5)), challenge), gss::kContinueNeeded);
    Chaine answer;
    session.GetNextTokenText(answer, Encode(challenge));
    ASSERT_FALSE(answer.IsEmpty());
    std::string nothing;
    EXPECT_TRUE(gss::Failed(acceptor.Accept(Decode(answer.Mid(5)), nothing)));
}

TEST_F(NtlmHandshake, TheClientAuthenticatesToAServerThatAsksForNtlm) {
    Acceptor acceptor;
    ASSERT_TRUE(acceptor.Acquired());
    // The scripted server's challenge is made beforehand, from the first message of a context of
    // the same user, which the client's own context repeats byte for byte.
    ENTLMSession probe("NTLM", "GET", url);
    Chaine first;
    probe.GetFirstTokenText(first);
    std::string challenge;
    ASSERT_EQ(acceptor.Accept(Decode(first.Mid(5)), challenge), gss::kContinueNeeded);

    using support::Script;
    support::ScriptedServer server({
        Script().ReadRequest().Send(
            "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: NTLM\r\nContent-Length: 0\r\n\r\n"),
        Script()
            .ReadRequest()
            .Send("HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: NTLM " +
                  std::string(Encode(challenge).View()) + "\r\nContent-Length: 0\r\n\r\n")
            .ReadRequest()
            .Send("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"),
    });
    EHTTPClient client(EInetURL(server.Url("/orders").c_str()), "GET", EHTTPProxy());
    do {
        client.EndRequest(client.BeginRequest(0, Charset::Utf8, EHTTPClient::EarlyStatus::Check));
    } while (client.CheckAuthentication());
    std::unique_ptr<EInetIStream> body = client.GetResponse(EHTTPClient::Success::Required);
    client.EndResponse(std::move(body));
    ASSERT_EQ(server.Failures(), "");

    const std::string received = server.Received(1);
    EXPECT_EQ(received.find("Authorization: NTLM " + std::string(first.Mid(5).View())),
              received.find("Authorization: NTLM "));
    std::string nothing;
    EXPECT_EQ(acceptor.Accept(Decode(TokenSent(received, "Authorization")), nothing), 0U);
    EXPECT_EQ(acceptor.PeerName(), kUserName);
}

}  // namespace
