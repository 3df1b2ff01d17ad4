// On Linux the registry is the read-only REGEDIT4 file that $NUV_REGISTRY names, by default
// /etc/nuv/registry.reg. Names ignore letter case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Handle.h"

namespace platform {

// The numbers in this file are Windows'.
enum class RegistryRoot : uint32_t {
    None = 0,
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
};

// Access rights.
inline constexpr uint32_t kQueryValues = 1;
inline constexpr uint32_t kListSubKeys = 8;

struct RegistryData {
    enum class Type : uint32_t {
        Text = 1,
        ExpandableText = 2,
        Binary = 3,
        Number = 4,
        TextList = 7
    };

    Type type;
    std::string bytes;
};

class RegistryKey {
public:
    enum class IfAbsent { Fail, Create };

    // Empty on failure.
    static RegistryKey Open(RegistryRoot root, const char* path, uint32_t access,
                            IfAbsent ifAbsent);

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Nothing when the key has no such value.
    std::optional<RegistryData> Query(const char* name) const;

private:
    struct Traits {
        using Type = void*;
        static constexpr Type kNone = nullptr;
        static void Close(Type key);
    };

    Handle<Traits> handle_;
};

}  // namespace platform
