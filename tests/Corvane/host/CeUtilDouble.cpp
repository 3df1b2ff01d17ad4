// Stands in for the handheld device's service library: its seventeen entry points over a settings
// store in memory. Tests fill the store through the library's own setters. Built once with all the
// entry points and once without CeSvcSetString, which then counts as no library at all.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

using Key = uint32_t;
using Value = std::variant<uint32_t, std::string>;

constexpr int32_t kSucceeded = 0;
constexpr auto kNotImplemented = static_cast<int32_t>(0x80004001);   // E_NOTIMPL
constexpr auto kInvalidArgument = static_cast<int32_t>(0x80070057);  // E_INVALIDARG
constexpr auto kNotFound = static_cast<int32_t>(0x80070002);         // From ERROR_FILE_NOT_FOUND.
constexpr auto kMoreData = static_cast<int32_t>(0x800700EA);         // From ERROR_MORE_DATA.
constexpr uint32_t kDeviceId = 0x00C0FFEE;
// The service whose root is the selected device's settings.
constexpr uint32_t kSelectedDevice = 8;

// Keys by their path; the values of each. An open key is its place in `open` plus one.
struct Store {
    std::map<std::string, std::map<std::string, Value>> keys;
    std::vector<std::string> open;

    // Null for a key that is not open, or that was deleted since.
    std::map<std::string, Value>* Values(Key key) {
        if (key == 0 || key > open.size() || open[key - 1].empty()) return nullptr;
        const auto found = keys.find(open[key - 1]);
        return found == keys.end() ? nullptr : &found->second;
    }

    int32_t Open(const std::string& path, int32_t create, Key* key) {
        if (!key) return kInvalidArgument;
        if (!keys.contains(path)) {
            if (!create) return kNotFound;
            keys[path];
        }
        open.push_back(path);
        *key = static_cast<Key>(open.size());
        return kSucceeded;
    }

    template <class T>
    int32_t Get(Key key, const char* name, T& value) {
        auto* values = Values(key);
        if (!values || !name) return kInvalidArgument;
        const auto found = values->find(name);
        if (found == values->end() || !std::holds_alternative<T>(found->second)) return kNotFound;
        value = std::get<T>(found->second);
        return kSucceeded;
    }

    int32_t Set(Key key, const char* name, Value value) {
        auto* values = Values(key);
        if (!values || !name) return kInvalidArgument;
        (*values)[name] = std::move(value);
        return kSucceeded;
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string PathOf(uint32_t service, const char* path) {
    std::string key = std::to_string(service);
    if (path && *path) key.append("\\").append(path);
    return key;
}

}  // namespace

extern "C" {

uint32_t NUV_WINAPI CeGetDeviceId() {
    return TheStore().keys.contains(PathOf(kSelectedDevice, "")) ? kDeviceId : 0;
}

uint32_t NUV_WINAPI CeGetSelectedDeviceId() {
    return CeGetDeviceId();
}

int32_t NUV_WINAPI CeSvcAdd(const char* /*name*/) {
    return kNotImplemented;
}

int32_t NUV_WINAPI CeSvcRemove(const char* /*name*/) {
    return kNotImplemented;
}

int32_t NUV_WINAPI CeSvcQueryInfo(const char* /*name*/, uint32_t /*info*/, void* /*buffer*/,
                                  uint32_t /*size*/) {
    return kNotImplemented;
}

int32_t NUV_WINAPI CeSvcEnumProfiles(Key* /*key*/, uint32_t /*index*/, uint32_t* /*profile*/) {
    return kNotImplemented;
}

int32_t NUV_WINAPI CeSvcOpen(uint32_t service, const char* path, int32_t create, Key* key) {
    return TheStore().Open(PathOf(service, path), create, key);
}

int32_t NUV_WINAPI CeSvcOpenEx(Key parent, const char* path, int32_t create, Key* key) {
    Store& store = TheStore();
    if (!store.Values(parent) || !path) return kInvalidArgument;
    return store.Open(store.open[parent - 1] + '\\' + path, create, key);
}

int32_t NUV_WINAPI CeSvcClose(Key key) {
    Store& store = TheStore();
    if (key == 0 || key > store.open.size() || store.open[key - 1].empty()) {
        return kInvalidArgument;
    }
    store.open[key - 1].clear();
    return kSucceeded;
}

// The key and every key below it.
int32_t NUV_WINAPI CeSvcDelete(Key key) {
    Store& store = TheStore();
    if (!store.Values(key)) return kInvalidArgument;
    const std::string path = store.open[key - 1];
    std::erase_if(store.keys, [&](const auto& entry) {
        return entry.first == path || entry.first.starts_with(path + '\\');
    });
    return kSucceeded;
}

int32_t NUV_WINAPI CeSvcDeleteVal(Key key, const char* name) {
    auto* values = TheStore().Values(key);
    if (!values || !name) return kInvalidArgument;
    return values->erase(name) ? kSucceeded : kNotFound;
}

int32_t NUV_WINAPI CeSvcGetDword(Key key, const char* name, uint32_t* value) {
    if (!value) return kInvalidArgument;
    return TheStore().Get(key, name, *value);
}

int32_t NUV_WINAPI CeSvcSetDword(Key key, const char* name, uint32_t value) {
    return TheStore().Set(key, name, value);
}

// Strings and byte runs share one kind of value here.
int32_t NUV_WINAPI CeSvcGetString(Key key, const char* name, char* buffer, uint32_t size) {
    std::string text;
    if (const int32_t result = TheStore().Get(key, name, text); result != kSucceeded) {
        return result;
    }
    if (!buffer || text.size() >= size) return kMoreData;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return kSucceeded;
}

int32_t NUV_WINAPI CeSvcSetString(Key key, const char* name, const char* value) {
    if (!value) return kInvalidArgument;
    return TheStore().Set(key, name, std::string(value));
}

int32_t NUV_WINAPI CeSvcGetBinary(Key key, const char* name, uint8_t* buffer, uint32_t* size) {
    std::string bytes;
    if (!size) return kInvalidArgument;
    if (const int32_t result = TheStore().Get(key, name, bytes); result != kSucceeded) {
        return result;
    }
    const bool fits = buffer && bytes.size() <= *size;
    *size = static_cast<uint32_t>(bytes.size());
    if (!fits) return kMoreData;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return kSucceeded;
}

int32_t NUV_WINAPI CeSvcSetBinary(Key key, const char* name, const uint8_t* bytes, uint32_t size) {
    if (!bytes && size > 0) return kInvalidArgument;
    return TheStore().Set(key, name, std::string(reinterpret_cast<const char*>(bytes), size));
}

}  // extern "C"
