// The shell functions that every version of Windows has; the newer call is bound above this layer.
#include "platform/SpecialFolder.h"

#include <windows.h>

#include <shlobj.h>

namespace platform {

std::string LocateSpecialFolder(SpecialFolder folder) {
    ITEMIDLIST* item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, static_cast<int>(folder), &item))) return {};
    char path[MAX_PATH + 2] = {};
    const BOOL found = SHGetPathFromIDListA(item, path);

    // The list belongs to the shell's allocator, which older systems have no other way to reach.
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator))) {
        allocator->Free(item);
        allocator->Release();
    }
    return found ? path : "";
}

}  // namespace platform
