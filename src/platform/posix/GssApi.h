// The part of the GSSAPI C bindings (RFC 2744) that the security layer calls, bound at run time
// from the system's GSSAPI library, so that the build needs none of its files.
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>

namespace platform::gss {

using Status = uint32_t;  // OM_uint32
using Name = struct OpaqueName*;
using CredentialsId = struct OpaqueCredentials*;
using ContextId = struct OpaqueContext*;
using Usage = int;

struct Buffer {
    size_t length = 0;
    void* value = nullptr;
};

struct Oid {
    uint32_t length;
    void* elements;
};

struct OidSet {
    size_t count;
    Oid* elements;
};

constexpr Usage kInitiate = 1;
constexpr Usage kAccept = 2;
constexpr uint32_t kIndefinite = UINT32_MAX;
constexpr Status kContinueNeeded = 1;

// The calling and routine error fields; the rest are informatory.
constexpr bool Failed(Status status) {
    return (status & 0xFFFF0000U) != 0;
}

// Object identifiers, in their encoded form.
inline constexpr char kHostBasedServiceName[] = "\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x04";
inline constexpr char kUserName[] = "\x2a\x86\x48\x86\xf7\x12\x01\x02\x01\x01";
inline constexpr char kNtlmMechanism[] = "\x2b\x06\x01\x04\x01\x82\x37\x02\x02\x0a";
inline constexpr char kSpnegoMechanism[] = "\x2b\x06\x01\x05\x05\x02";

// An identifier of the constants above; they have no NUL inside.
template <size_t N>
Oid MakeOid(const char (&encoded)[N]) {
    return {N - 1, const_cast<char*>(encoded)};
}

using ImportName = Status(Status* minor, Buffer* text, Oid* type, Name* name);
using ReleaseName = Status(Status* minor, Name* name);
using AcquireCred = Status(Status* minor, Name name, uint32_t lifetime, OidSet* mechanisms,
                           Usage usage, CredentialsId* credentials, OidSet** actual,
                           uint32_t* actualLifetime);
using ReleaseCred = Status(Status* minor, CredentialsId* credentials);
using InitSecContext = Status(Status* minor, CredentialsId credentials, ContextId* context,
                              Name target, Oid* mechanism, uint32_t flags, uint32_t lifetime,
                              void* bindings, Buffer* input, Oid** actualMechanism, Buffer* output,
                              uint32_t* actualFlags, uint32_t* actualLifetime);
using AcceptSecContext = Status(Status* minor, ContextId* context, CredentialsId credentials,
                                Buffer* input, void* bindings, Name* source, Oid** mechanism,
                                Buffer* output, uint32_t* flags, uint32_t* lifetime,
                                CredentialsId* delegated);
using DeleteSecContext = Status(Status* minor, ContextId* context, Buffer* output);
using ReleaseBuffer = Status(Status* minor, Buffer* buffer);
using DisplayName = Status(Status* minor, Name name, Buffer* text, Oid** type);

// The library of the system's GSSAPI, loaded once and never unloaded (its mechanisms keep state
// that outlives any one caller). Null when it is missing.
inline void* Library() {
    static void* const library = dlopen("libgssapi_krb5.so.2", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// A function of the library; null when the library or the function is missing.
template <class Function>
Function* Find(const char* name) {
    void* library = Library();
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

}  // namespace platform::gss
