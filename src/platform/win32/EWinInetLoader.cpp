#include "platform/win32/EWinInetLoader.h"

namespace platform {
namespace {

using QueryOptionFunction = BOOL(NUV_WINAPI*)(void* internet, DWORD option, void* buffer,
                                              DWORD* size);
using ConnectedStateFunction = BOOL(NUV_WINAPI*)(DWORD* flags, char* name, DWORD nameSize,
                                                 DWORD reserved);

}  // namespace

EWinInetLoader::EWinInetLoader() : wininet_(Library::Load("wininet.dll")) {}

void* EWinInetLoader::Find(const char* name) const {
    return wininet_ ? FindExport(wininet_.Get(), name) : nullptr;
}

DWORD EWinInetLoader::QueryOption(DWORD option, void* buffer, DWORD& size) {
    const auto query = reinterpret_cast<QueryOptionFunction>(Find("InternetQueryOptionA"));
    if (!query) return ERROR_PROC_NOT_FOUND;
    return query(nullptr, option, buffer, &size) ? ERROR_SUCCESS : GetLastError();
}

bool EWinInetLoader::GetConnectedState(DWORD& flags, char* name, DWORD nameSize) {
    const auto get = reinterpret_cast<ConnectedStateFunction>(Find("InternetGetConnectedStateExA"));
    return get && get(&flags, name, nameSize, 0);
}

void EWinInetLoader::FreeText(char* text) {
    GlobalFree(text);
}

}  // namespace platform
