// WinInet, bound at run time, and the reading of its proxy settings through it.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/Module.h"
#include "platform/SystemProxy.h"

namespace platform {

// The WinInet calls that the proxy settings need, each asked without an Internet handle. Tests
// answer in the system's place.
class EWinInetCalls {
public:
    EWinInetCalls() = default;
    EWinInetCalls(const EWinInetCalls&) = delete;
    EWinInetCalls& operator=(const EWinInetCalls&) = delete;
    virtual ~EWinInetCalls() = default;

    // InternetQueryOptionA: the error code, ERROR_SUCCESS when the option was read into `buffer`
    // (which may be null to learn the size).
    virtual DWORD QueryOption(DWORD option, void* buffer, DWORD& size) = 0;
    // InternetGetConnectedStateExA: false when the call fails.
    virtual bool GetConnectedState(DWORD& flags, char* name, DWORD nameSize) = 0;
    // Releases a text that a per-connection query allocated.
    virtual void FreeText(char* text) = 0;
};

// "wininet.dll", loaded for the life of the object. Each function is looked up by name when it
// is called; a missing library or function fails the call with ERROR_PROC_NOT_FOUND.
class EWinInetLoader final : public EWinInetCalls {
public:
    EWinInetLoader();

    DWORD QueryOption(DWORD option, void* buffer, DWORD& size) override;
    bool GetConnectedState(DWORD& flags, char* name, DWORD nameSize) override;
    void FreeText(char* text) override;

private:
    void* Find(const char* name) const;

    Library wininet_;
};

// The proxy settings of the default connection, or of the dial-up connection in use, as the
// WinInet of `calls` gives them. Nothing on any failure.
std::optional<SystemProxy> ReadWinInetProxy(EWinInetCalls& calls);

}  // namespace platform
