#include "platform/User.h"

#include <windows.h>

#include <lmcons.h>

namespace platform {

std::string UserName() {
    char name[UNLEN + 1];
    DWORD size = sizeof name;
    return GetUserNameA(name, &size) ? name : "";
}

bool AskRetry(const char* warning) {
    return MessageBoxA(GetActiveWindow(), warning, "NUVMbAPI",
                       MB_RETRYCANCEL | MB_ICONEXCLAMATION) == IDRETRY;
}

bool IsCtrlKeyHeld() {
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace platform
