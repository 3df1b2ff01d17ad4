// The handheld device's service library "ceutil.dll", bound at run time: most machines lack it,
// and the library must start all the same.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Module.h"

// Binds all the library's entry points or none: a library that lacks one counts as absent. Each
// call passes its arguments unchanged and returns the library's HRESULT, negative for a failure.
class ECeUtil {
public:
    // The system's "library not found" as an HRESULT: every call's answer while the library is
    // absent.
    static constexpr int32_t kNotBound = static_cast<int32_t>(0x80070485);
    static constexpr char kLibraryName[] = "ceutil.dll";

    // A key of the library's settings store; its value means nothing outside the library.
    using Key = uint32_t;
    enum class Opening : int32_t { ExistingOnly, CreateMissing };

    ECeUtil() : ECeUtil(kLibraryName) {}
    virtual ~ECeUtil() = default;
    ECeUtil(const ECeUtil&) = delete;
    ECeUtil& operator=(const ECeUtil&) = delete;

    // The key at `path` of one of the library's services, or below an open key.
    int32_t CeSvcOpen(uint32_t service, const char* path, Opening opening, Key* key) const;
    int32_t CeSvcOpenEx(Key parent, const char* path, Opening opening, Key* key) const;
    int32_t CeSvcGetDword(Key key, const char* name, uint32_t* value) const;
    // `size` is that of the buffer, terminator included.
    int32_t CeSvcGetString(Key key, const char* name, char* buffer, uint32_t size) const;
    int32_t CeSvcClose(Key key) const;

protected:
    // The same, from a library of another name.
    explicit ECeUtil(const char* library);

private:
    // In the library's order; every entry point has a place, also those that nothing calls.
    enum class Entry : uint32_t {
        GetDeviceId,
        GetSelectedDeviceId,
        SvcAdd,
        SvcClose,
        SvcDelete,
        SvcDeleteVal,
        SvcEnumProfiles,
        SvcGetBinary,
        SvcGetDword,
        SvcGetString,
        SvcOpen,
        SvcOpenEx,
        SvcQueryInfo,
        SvcRemove,
        SvcSetBinary,
        SvcSetDword,
        SvcSetString,
        Count
    };

    template <class Function, class... Args>
    int32_t Call(Entry entry, Args... args) const;

    platform::Library module_;
    std::array<void*, static_cast<size_t>(Entry::Count)> entries_{};
};
