// The security support provider interface, loaded at run time: "security.dll" on Windows NT 4.0,
// "secur32.dll" everywhere else.
#define SECURITY_WIN32
#include "platform/Security.h"

#include <windows.h>
// After windows.h, which it needs.
#include <sspi.h>

#include <array>
#include <type_traits>

namespace platform {
namespace {

// Asked of the packages at every leg, except on NT 4.0, whose packages take no such request.
constexpr ULONG kRequirements = 0x10000000;

struct SystemVersion {
    bool nt = false;
    DWORD major = 0;
    DWORD minor = 0;

    static SystemVersion Current() {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
        if (!GetVersionExA(&info)) return {};
        return {info.dwPlatformId == VER_PLATFORM_WIN32_NT, info.dwMajorVersion,
                info.dwMinorVersion};
    }
    bool IsNt4() const { return nt && major == 4 && minor == 0; }
};

struct Functions {
    ACQUIRE_CREDENTIALS_HANDLE_FN_A acquireCredentialsHandle = nullptr;
    FREE_CREDENTIALS_HANDLE_FN freeCredentialsHandle = nullptr;
    FREE_CONTEXT_BUFFER_FN freeContextBuffer = nullptr;
    INITIALIZE_SECURITY_CONTEXT_FN_A initializeSecurityContext = nullptr;
    // Not required: without it a context lives until the process ends.
    DELETE_SECURITY_CONTEXT_FN deleteSecurityContext = nullptr;

    // Binds the functions of `library`; false when one that is required is missing.
    bool Bind(HMODULE library) {
        const auto find = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                reinterpret_cast<void*>(GetProcAddress(library, name)));
            return function != nullptr;
        };
        find(deleteSecurityContext, "DeleteSecurityContext");
        return find(acquireCredentialsHandle, "AcquireCredentialsHandleA") &&
               find(freeCredentialsHandle, "FreeCredentialsHandle") &&
               find(freeContextBuffer, "FreeContextBuffer") &&
               find(initializeSecurityContext, "InitializeSecurityContextA");
    }
};

class SspiCredentials : public SecurityProvider::Credentials {
public:
    SspiCredentials(const Functions& calls, CredHandle handle) : calls_(calls), handle_(handle) {}
    ~SspiCredentials() override { calls_.freeCredentialsHandle(&handle_); }
    SspiCredentials(const SspiCredentials&) = delete;
    SspiCredentials& operator=(const SspiCredentials&) = delete;

    CredHandle* Handle() { return &handle_; }

private:
    const Functions& calls_;
    CredHandle handle_;
};

class SspiContext : public SecurityProvider::Context {
public:
    explicit SspiContext(const Functions& calls) : calls_(calls) { SecInvalidateHandle(&handle_); }
    ~SspiContext() override {
        if (SecIsValidHandle(&handle_) && calls_.deleteSecurityContext) {
            calls_.deleteSecurityContext(&handle_);
        }
    }
    SspiContext(const SspiContext&) = delete;
    SspiContext& operator=(const SspiContext&) = delete;

    // Null until the first leg has made the context.
    CtxtHandle* Existing() { return SecIsValidHandle(&handle_) ? &handle_ : nullptr; }
    CtxtHandle* Handle() { return &handle_; }

private:
    const Functions& calls_;
    CtxtHandle handle_;
};

class SspiProvider : public SecurityProvider {
public:
    SspiProvider(const Functions& calls, SystemVersion version)
        : calls_(calls), version_(version), requirements_(version.IsNt4() ? 0 : kRequirements) {}

    bool NegotiatesWithProxies() const override { return version_.nt && version_.major > 4; }

    std::unique_ptr<Credentials> AcquireCredentials(const std::string& package) override {
        CredHandle handle;
        TimeStamp expiry;
        const SECURITY_STATUS status = calls_.acquireCredentialsHandle(
            nullptr, const_cast<char*>(package.c_str()), SECPKG_CRED_OUTBOUND, nullptr, nullptr,
            nullptr, nullptr, &handle, &expiry);
        if (status < 0) return nullptr;
        return std::make_unique<SspiCredentials>(calls_, handle);
    }

    bool InitializeContext(Credentials& credentials, std::unique_ptr<Context>& context,
                           const std::string& target, std::span<const uint8_t> challenge,
                           const std::string& method, SecurityToken& token) override {
        token.clear();
        if (!context) context = std::make_unique<SspiContext>(calls_);
        auto& exchange = static_cast<SspiContext&>(*context);
        CtxtHandle* existing = exchange.Existing();

        std::array<SecBuffer, 3> inputs{{
            {static_cast<ULONG>(challenge.size()), SECBUFFER_TOKEN,
             const_cast<uint8_t*>(challenge.data())},
            {static_cast<ULONG>(method.size()), SECBUFFER_PKG_PARAMS,
             const_cast<char*>(method.data())},
            {0, SECBUFFER_PKG_PARAMS, nullptr},
        }};
        SecBufferDesc input{SECBUFFER_VERSION, static_cast<ULONG>(inputs.size()), inputs.data()};
        SecBuffer outputBuffer{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc output{SECBUFFER_VERSION, 1, &outputBuffer};
        ULONG attributes = 0;
        TimeStamp expiry;
        const SECURITY_STATUS status = calls_.initializeSecurityContext(
            static_cast<SspiCredentials&>(credentials).Handle(), existing,
            target.empty() ? nullptr : const_cast<char*>(target.c_str()),
            requirements_ | ISC_REQ_ALLOCATE_MEMORY, 0, 0, existing ? &input : nullptr, 0,
            exchange.Handle(), &output, &attributes, &expiry);

        if (status >= 0 && outputBuffer.pvBuffer && outputBuffer.cbBuffer > 0) {
            const auto* bytes = static_cast<const uint8_t*>(outputBuffer.pvBuffer);
            token.assign(bytes, bytes + outputBuffer.cbBuffer);
        }
        if (outputBuffer.pvBuffer && (attributes & ISC_RET_ALLOCATED_MEMORY) != 0) {
            calls_.freeContextBuffer(outputBuffer.pvBuffer);
        }
        return !token.empty();
    }

private:
    const Functions& calls_;
    SystemVersion version_;
    ULONG requirements_;
};

// Loads the library once; it is never released, since its packages keep state for the process.
SecurityProvider* LoadSystemProvider() {
    static Functions calls;
    const SystemVersion version = SystemVersion::Current();
    HMODULE library = LoadLibraryA(version.IsNt4() ? "security.dll" : "secur32.dll");
    if (!library) return nullptr;
    if (!calls.Bind(library)) {
        FreeLibrary(library);
        return nullptr;
    }
    static SspiProvider provider(calls, version);
    return &provider;
}

}  // namespace

SecurityProvider* SecurityProvider::System() {
    static SecurityProvider* const provider = LoadSystemProvider();
    return provider;
}

}  // namespace platform
