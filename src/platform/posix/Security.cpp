// NTLM and Negotiate through the system's GSSAPI: NTLM is the NTLMSSP mechanism, which a plug-in
// such as gss-ntlmssp provides, and Negotiate is SPNEGO. GSSAPI names its peer as a service at a
// host where SSPI takes any text: the HTTP service at the URL's host, or at this one when the
// caller names none.
#include "platform/Security.h"

#include <strings.h>

#include "platform/posix/GssApi.h"

namespace platform {
namespace {

struct Functions {
    gss::ImportName* importName = gss::Find<gss::ImportName>("gss_import_name");
    gss::ReleaseName* releaseName = gss::Find<gss::ReleaseName>("gss_release_name");
    gss::AcquireCred* acquireCred = gss::Find<gss::AcquireCred>("gss_acquire_cred");
    gss::ReleaseCred* releaseCred = gss::Find<gss::ReleaseCred>("gss_release_cred");
    gss::InitSecContext* initSecContext = gss::Find<gss::InitSecContext>("gss_init_sec_context");
    gss::DeleteSecContext* deleteSecContext =
        gss::Find<gss::DeleteSecContext>("gss_delete_sec_context");
    gss::ReleaseBuffer* releaseBuffer = gss::Find<gss::ReleaseBuffer>("gss_release_buffer");

    bool Complete() const {
        return importName && releaseName && acquireCred && releaseCred && initSecContext &&
               deleteSecContext && releaseBuffer;
    }
};

constexpr char kService[] = "HTTP";

// The host of a URL text: after the scheme's "//" and any user, before the port or the path.
std::string HostOf(const std::string& url) {
    size_t start = url.find("//");
    start = start == std::string::npos ? 0 : start + 2;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? end : end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    return authority.substr(0, authority.find(':'));
}

class GssCredentials : public SecurityProvider::Credentials {
public:
    GssCredentials(const Functions& calls, gss::CredentialsId id, gss::Oid mechanism)
        : calls_(calls), id_(id), mechanism_(mechanism) {}
    ~GssCredentials() override {
        gss::Status minor = 0;
        calls_.releaseCred(&minor, &id_);
    }
    GssCredentials(const GssCredentials&) = delete;
    GssCredentials& operator=(const GssCredentials&) = delete;

    gss::CredentialsId Id() const { return id_; }
    gss::Oid& Mechanism() { return mechanism_; }

private:
    const Functions& calls_;
    gss::CredentialsId id_;
    gss::Oid mechanism_;
};

class GssContext : public SecurityProvider::Context {
public:
    GssContext(const Functions& calls, gss::Name target) : calls_(calls), target_(target) {}
    ~GssContext() override {
        gss::Status minor = 0;
        if (id_) calls_.deleteSecContext(&minor, &id_, nullptr);
        calls_.releaseName(&minor, &target_);
    }
    GssContext(const GssContext&) = delete;
    GssContext& operator=(const GssContext&) = delete;

    gss::ContextId& Id() { return id_; }
    gss::Name Target() const { return target_; }

private:
    const Functions& calls_;
    gss::Name target_;
    gss::ContextId id_ = nullptr;
};

class GssProvider : public SecurityProvider {
public:
    explicit GssProvider(const Functions& calls) : calls_(calls) {}

    bool NegotiatesWithProxies() const override { return true; }

    std::unique_ptr<Credentials> AcquireCredentials(const std::string& package) override {
        gss::Oid mechanism{};
        if (strcasecmp(package.c_str(), "NTLM") == 0) {
            mechanism = gss::MakeOid(gss::kNtlmMechanism);
        } else if (strcasecmp(package.c_str(), "Negotiate") == 0) {
            mechanism = gss::MakeOid(gss::kSpnegoMechanism);
        } else {
            return nullptr;
        }
        gss::OidSet mechanisms{1, &mechanism};
        gss::Status minor = 0;
        gss::CredentialsId id = nullptr;
        const gss::Status status = calls_.acquireCred(
            &minor, nullptr, gss::kIndefinite, &mechanisms, gss::kInitiate, &id, nullptr, nullptr);
        if (gss::Failed(status)) return nullptr;
        return std::make_unique<GssCredentials>(calls_, id, mechanism);
    }

    bool InitializeContext(Credentials& credentials, std::unique_ptr<Context>& context,
                           const std::string& target, std::span<const uint8_t> challenge,
                           const std::string& /*method*/, SecurityToken& token) override {
        token.clear();
        auto& held = static_cast<GssCredentials&>(credentials);
        gss::Buffer input{challenge.size(), const_cast<uint8_t*>(challenge.data())};
        gss::Buffer* answered = &input;
        if (!context) {
            answered = nullptr;
            gss::Name name = ImportTarget(target);
            if (!name) return false;
            context = std::make_unique<GssContext>(calls_, name);
        }
        auto& exchange = static_cast<GssContext&>(*context);

        gss::Status minor = 0;
        gss::Buffer output;
        const gss::Status status = calls_.initSecContext(
            &minor, held.Id(), &exchange.Id(), exchange.Target(), &held.Mechanism(), 0, 0, nullptr,
            answered, nullptr, &output, nullptr, nullptr);
        if (!gss::Failed(status) && output.length > 0) {
            const auto* bytes = static_cast<const uint8_t*>(output.value);
            token.assign(bytes, bytes + output.length);
        }
        if (output.value) calls_.releaseBuffer(&minor, &output);
        return !token.empty();
    }

private:
    // Null when the name is refused.
    gss::Name ImportTarget(const std::string& target) const {
        std::string service = kService;
        if (!target.empty()) {
            const std::string host = HostOf(target);
            if (!host.empty()) service += '@' + host;
        }
        gss::Buffer text{service.size(), service.data()};
        gss::Oid type = gss::MakeOid(gss::kHostBasedServiceName);
        gss::Status minor = 0;
        gss::Name name = nullptr;
        if (gss::Failed(calls_.importName(&minor, &text, &type, &name))) return nullptr;
        return name;
    }

    const Functions& calls_;
};

}  // namespace

SecurityProvider* SecurityProvider::System() {
    static const Functions calls;
    static GssProvider provider(calls);
    return calls.Complete() ? &provider : nullptr;
}

}  // namespace platform
