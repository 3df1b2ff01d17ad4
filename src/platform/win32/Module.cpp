#include "platform/Module.h"

#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace platform {

Module ThisModule() {
    // The linker's symbol for the image's start, which is its handle: the loader is not asked.
    return reinterpret_cast<Module>(&__ImageBase);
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
    HMODULE pinned = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<const char*>(module), &pinned);
}

Library::Library(const std::string& name)
    : handle_(reinterpret_cast<Module>(LoadLibraryA(name.c_str()))) {}

void Library::Traits::Close(Module module) {
    FreeLibrary(reinterpret_cast<HMODULE>(module));
}

}  // namespace platform
