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

void ShowError(const char* text, int32_t helpContext) {
    MSGBOXPARAMSA box{};
    box.cbSize = sizeof box;
    box.hwndOwner = GetActiveWindow();
    box.lpszText = text;
    box.lpszCaption = "NUVMbAPI";
    box.dwStyle = MB_OK | MB_ICONERROR;
    box.dwContextHelpId = static_cast<DWORD_PTR>(static_cast<uint32_t>(helpContext));
    MessageBoxIndirectA(&box);
}

bool IsCtrlKeyHeld() {
    return GetKeyState(VK_CONTROL) < 0;
}

}  // namespace platform
