#include "platform/Module.h"

#include <windows.h>

namespace platform {
namespace {

Module ModuleAt(const void* address, DWORD hold) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | hold,
                       static_cast<const char*>(address), &module);
    return reinterpret_cast<Module>(module);
}

}  // namespace

Module ThisModule() {
    static const char anchor = 0;
    return ModuleAt(&anchor, GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT);
}

Module FindModule(const char* name) {
    return reinterpret_cast<Module>(GetModuleHandleA(name));
}

std::string ModulePath(Module module) {
    std::string path(MAX_PATH + 1, '\0');
    for (;; path.resize(2 * path.size())) {
        const DWORD length =
            GetModuleFileNameA(reinterpret_cast<HMODULE>(module), path.data(), path.size());
        if (length < path.size()) return path.erase(length);
    }
}

void* FindExport(Module module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}

void PinModule(Module module) {
    ModuleAt(module, GET_MODULE_HANDLE_EX_FLAG_PIN);
}

Library::Library(const std::string& name)
    : handle_(reinterpret_cast<Module>(LoadLibraryA(name.c_str()))) {}

void Library::Traits::Close(Module module) {
    FreeLibrary(reinterpret_cast<HMODULE>(module));
}

}  // namespace platform
