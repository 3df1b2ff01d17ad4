#include "platform/Registry.h"

#include <windows.h>

namespace platform {

RegistryKey RegistryKey::Open(RegistryRoot root, const char* path, uint32_t access,
                              IfAbsent ifAbsent) {
    const auto parent = reinterpret_cast<HKEY>(root);
    HKEY opened = nullptr;
    const LSTATUS status = ifAbsent == IfAbsent::Create
                               ? RegCreateKeyExA(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                 access, nullptr, &opened, nullptr)
                               : RegOpenKeyExA(parent, path, 0, access, &opened);
    RegistryKey key;
    if (status == ERROR_SUCCESS) key.handle_ = Handle<Traits>(opened);
    return key;
}

std::optional<RegistryData> RegistryKey::Query(const char* name) const {
    // The value may grow between two calls.
    for (std::string bytes;;) {
        DWORD type = 0;
        DWORD size = bytes.size();
        const LSTATUS status =
            RegQueryValueExA(static_cast<HKEY>(handle_.Get()), name, nullptr, &type,
                             reinterpret_cast<BYTE*>(bytes.data()), &size);
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
        bytes.resize(size);
        if (status == ERROR_SUCCESS) return RegistryData{RegistryData::Type{type}, bytes};
    }
}

void RegistryKey::Traits::Close(void* key) {
    RegCloseKey(static_cast<HKEY>(key));
}

}  // namespace platform
