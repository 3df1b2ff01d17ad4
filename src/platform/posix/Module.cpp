// A Module is the loader's link map, which is also what the GNU C library's dlopen returns.
#include "platform/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <optional>

#include "platform/posix/Calls.h"
#include "platform/posix/ModuleNotes.h"

namespace platform {
namespace {

std::string SharedObjectName(const std::string& name) {
    std::string path = SystemPath(name);
    const size_t title = path.rfind('/') + 1;
    const size_t dot = path.find_last_of("./");
    if (dot != std::string::npos && dot >= title) {
        if (path.compare(dot, path.size(), ".dll") != 0) return path;
        path.resize(dot);
    }
    return path.insert(title, "lib") + ".so";
}

// The name that the module was loaded by, empty for the program; nothing if it is not loaded.
std::optional<std::string> LoadedName(Module module) {
    if (!module) return "";
    std::optional<std::string> name;
    const auto* map = reinterpret_cast<const link_map*>(ThisModule());
    UnderLoaderLock([&] {
        while (map->l_prev) map = map->l_prev;
        while (map && map != reinterpret_cast<const link_map*>(module)) map = map->l_next;
        if (map) name = map->l_name;
    });
    return name;
}

// Another hold on a module that is loaded already; null if it is not.
void* Reopen(const std::string& name, int flags = 0) {
    return dlopen(name.empty() ? nullptr : name.c_str(), RTLD_LAZY | RTLD_NOLOAD | flags);
}

}  // namespace

Module ThisModule() {
    // Unlike dladdr, this lookup takes none of the loader's locks.
    static char anchor = 0;
    dl_find_object found;
    if (_dl_find_object(&anchor, &found) != 0) return nullptr;
    return reinterpret_cast<Module>(found.dlfo_link_map);
}

Module FindModule(const char* name) {
    void* handle = Reopen(SharedObjectName(name));
    if (handle) dlclose(handle);
    return static_cast<Module>(handle);
}

std::string ModulePath(Module module) {
    const auto name = LoadedName(module);
    if (!name || !name->empty()) return name.value_or("");

    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    return length > 0 && length < PATH_MAX ? std::string(path, length) : "";
}

void* FindExport(Module module, const char* name) {
    const auto loaded = LoadedName(module);
    void* handle = loaded ? Reopen(*loaded) : nullptr;
    if (!handle) return nullptr;
    void* address = dlsym(handle, name);
    dlclose(handle);
    return address;
}

void PinModule(Module module) {
    if (const auto name = LoadedName(module)) Reopen(*name, RTLD_NODELETE);
}

Library::Library(const std::string& name)
    : handle_(static_cast<Module>(dlopen(SharedObjectName(name).c_str(), RTLD_NOW | RTLD_LOCAL))) {}

void Library::Traits::Close(Module module) {
    dlclose(module);
}

}  // namespace platform
