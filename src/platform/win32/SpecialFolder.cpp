#include "platform/SpecialFolder.h"

#include <windows.h>

#include <shlobj.h>

namespace platform {

std::string LocateSpecialFolder(SpecialFolder folder) {
    ITEMIDLIST* item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), &item))) return {};
    char path[MAX_PATH + 1];
    const BOOL found = SHGetPathFromIDListA(item, path);
    ILFree(item);
    return found ? path : "";
}

}  // namespace platform
