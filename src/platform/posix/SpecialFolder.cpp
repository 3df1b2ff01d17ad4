#include "platform/SpecialFolder.h"

#include "platform/Environment.h"
#include "platform/Scanning.h"
#include "platform/posix/Calls.h"

namespace platform {
namespace {

std::string InHome(std::string_view below) {
    std::string home = GetVariable("HOME");
    return home.empty() ? home : home.append(below);
}

std::string ConfigHome() {
    const std::string folder = GetVariable("XDG_CONFIG_HOME");
    return folder.empty() ? InHome("/.config") : folder;
}

// From the environment, or from a line such as XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserFolder(const char* variable, std::string_view usual) {
    if (std::string folder = GetVariable(variable); !folder.empty()) return folder;

    const std::string settings = ReadWholeFile(ConfigHome() + "/user-dirs.dirs");
    for (std::string_view rest = settings; !rest.empty();) {
        std::string_view line = TakeField(rest, '\n');
        if (Skip(line, variable) && Skip(line, "=\"")) {
            line = TakeField(line, '"');
            return Skip(line, "$HOME") ? InHome(line) : std::string(line);
        }
    }
    return InHome(usual);
}

}  // namespace

std::string LocateSpecialFolder(SpecialFolder folder) {
    switch (folder) {
        case SpecialFolder::Documents: return UserFolder("XDG_DOCUMENTS_DIR", "/Documents");
        case SpecialFolder::CommonDocuments: return UserFolder("XDG_PUBLICSHARE_DIR", "/Public");
        case SpecialFolder::ApplicationData: return ConfigHome();
    }
    return {};
}

}  // namespace platform
