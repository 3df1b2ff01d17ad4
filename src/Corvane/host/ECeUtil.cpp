#include "Corvane/host/ECeUtil.h"

#include <algorithm>

namespace {

constexpr const char* kEntryNames[] = {
    "CeGetDeviceId",  "CeGetSelectedDeviceId", "CeSvcAdd",       "CeSvcClose",    "CeSvcDelete",
    "CeSvcDeleteVal", "CeSvcEnumProfiles",     "CeSvcGetBinary", "CeSvcGetDword", "CeSvcGetString",
    "CeSvcOpen",      "CeSvcOpenEx",           "CeSvcQueryInfo", "CeSvcRemove",   "CeSvcSetBinary",
    "CeSvcSetDword",  "CeSvcSetString",
};

using Key = ECeUtil::Key;
using Open = int32_t NUV_WINAPI(uint32_t service, const char* path, int32_t create, Key* key);
using OpenEx = int32_t NUV_WINAPI(Key parent, const char* path, int32_t create, Key* key);
using GetDword = int32_t NUV_WINAPI(Key key, const char* name, uint32_t* value);
using GetString = int32_t NUV_WINAPI(Key key, const char* name, char* buffer, uint32_t size);
using Close = int32_t NUV_WINAPI(Key key);

}  // namespace

ECeUtil::ECeUtil(const char* library) : module_(platform::Library::Load(library)) {
    static_assert(std::size(kEntryNames) == std::tuple_size_v<decltype(entries_)>);
    if (!module_) return;
    std::ranges::transform(kEntryNames, entries_.begin(), [&](const char* name) {
        return platform::FindExport(module_.Get(), name);
    });
    if (std::ranges::find(entries_, nullptr) != entries_.end()) {
        entries_.fill(nullptr);
        module_ = {};
    }
}

template <class Function, class... Args>
int32_t ECeUtil::Call(Entry entry, Args... args) const {
    void* const address = entries_[static_cast<size_t>(entry)];
    return address ? reinterpret_cast<Function*>(address)(args...) : kNotBound;
}

int32_t ECeUtil::CeSvcOpen(uint32_t service, const char* path, Opening opening, Key* key) const {
    return Call<Open>(Entry::SvcOpen, service, path, static_cast<int32_t>(opening), key);
}

int32_t ECeUtil::CeSvcOpenEx(Key parent, const char* path, Opening opening, Key* key) const {
    return Call<OpenEx>(Entry::SvcOpenEx, parent, path, static_cast<int32_t>(opening), key);
}

int32_t ECeUtil::CeSvcGetDword(Key key, const char* name, uint32_t* value) const {
    return Call<GetDword>(Entry::SvcGetDword, key, name, value);
}

int32_t ECeUtil::CeSvcGetString(Key key, const char* name, char* buffer, uint32_t size) const {
    return Call<GetString>(Entry::SvcGetString, key, name, buffer, size);
}

int32_t ECeUtil::CeSvcClose(Key key) const {
    return Call<Close>(Entry::SvcClose, key);
}
