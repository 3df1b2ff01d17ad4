/*
 * Writes the values into the real registry and afterwards deletes the whole tree below the first
 * two components of each key. Whatever else lies in that tree goes too, so a test must use a key
 * of its own.
 */
#include "support/TestRegistry.h"

#include <windows.h>

namespace {

// The enumerators carry the numbers of the system's predefined keys, so a cast is enough.
HKEY RootKey(platform::RegistryRoot root) {
    return reinterpret_cast<HKEY>(static_cast<uintptr_t>(root));
}

// Software\Demo\Sites gives Software\Demo. A key of one or two components is returned whole, as
// substr takes npos for the rest.
std::string TopOf(const std::string& key) {
    const size_t first = key.find('\\');
    return key.substr(0, first == std::string::npos ? first : key.find('\\', first + 1));
}

}  // namespace

TestRegistry::TestRegistry(const std::vector<Value>& values) : values_(values) {
    for (const auto& value : values) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(RootKey(value.root), value.key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) != ERROR_SUCCESS) {
            continue;
        }
        RegSetValueExA(key, value.name.c_str(), 0, static_cast<DWORD>(value.data.type),
                       reinterpret_cast<const BYTE*>(value.data.bytes.data()),
                       static_cast<DWORD>(value.data.bytes.size()));
        RegCloseKey(key);
    }
}

TestRegistry::~TestRegistry() {
    // Values may share a tree: the later deletions then find nothing, which does no harm as the
    // result is not looked at.
    for (const auto& value : values_) RegDeleteTreeA(RootKey(value.root), TopOf(value.key).c_str());
}

bool TestRegistry::HasKey(platform::RegistryRoot root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(RootKey(root), key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}
