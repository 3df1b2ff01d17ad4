#include "platform/User.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

std::string UserName() {
    passwd entry{};
    passwd* found = nullptr;
    char storage[4096];
    getpwuid_r(geteuid(), &entry, storage, sizeof storage, &found);
    return found ? found->pw_name : "";
}

bool AskRetry(const char* warning) {
    std::fprintf(stderr, "%s\n", warning);
    return false;
}

void ShowError(const char* text, int32_t /*helpContext*/) {
    std::fprintf(stderr, "%s\n", text);
}

bool IsCtrlKeyHeld() {
    return false;
}

}  // namespace platform
