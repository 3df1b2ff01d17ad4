// Reading settings from the registry. Nothing here writes: a missing key or value, or a refused
// access, gives the caller's default.
#pragma once

#include <cstdint>
#include <optional>

#include "Corvane/containers/SharedHandle.h"
#include "Corvane/text/Chaine.h"
#include "platform/CriticalSection.h"
#include "platform/Registry.h"

// Roots that place a path below a branch of the system's own roots. Any other code is a root
// itself (platform::RegistryRoot), and 0 is none.
namespace RegistryRootCode {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kDefaultUser = 0x8000000F;         // HKEY_USERS\.Default
inline constexpr uint32_t kUserApplication = 0x80000010;     // HKCU\SOFTWARE\company\application
inline constexpr uint32_t kMachineApplication = 0x80000011;  // HKLM\SOFTWARE\company\application
inline constexpr uint32_t kUserCompany = 0x80000012;         // HKCU\SOFTWARE\company
inline constexpr uint32_t kMachineCompany = 0x80000013;      // HKLM\SOFTWARE\company
}  // namespace RegistryRootCode

// The registry's names for the application and the company: "Reg.Appname" and "Reg.Society" of
// the process dictionary when it has them, else the application's short name and company. Asked
// afresh at each resolution.
Chaine GetRegAppName();
Chaine GetRegSociety();

// The state of one key: opened at the first read with the least access asked so far, reopened
// when more is needed, closed with the last handle. A lock guards every change and read.
class ERegistryKeyData {
public:
    ERegistryKeyData() = default;
    ERegistryKeyData(const ERegistryKeyData&) = delete;
    ERegistryKeyData& operator=(const ERegistryKeyData&) = delete;

    // Drops one leading and then one trailing backslash of `path`, then resolves the root code.
    // False, and nothing changed, while the key is open.
    bool SetPath(uint32_t root, const Chaine& path);

    // The open key, with at least `access` (platform's rights); null on failure, which leaves the
    // state as it was.
    const platform::RegistryKey* Open(uint32_t access, platform::RegistryKey::IfAbsent ifAbsent);
    // Opens the key to find out, and leaves it open.
    bool Exists();

    // The value's type and bytes; nothing when the key or the value is missing.
    std::optional<platform::RegistryData> Query(const Chaine& name);

    const Chaine& GetPath() const { return path_; }
    platform::RegistryRoot GetRoot() const { return root_; }
    // The union of the rights granted so far.
    uint32_t GetAccess() const { return access_; }
    bool IsOpen() const { return (flags_ & kOpen) != 0; }

private:
    static constexpr uint8_t kOpen = 1;

    Chaine path_;
    platform::RegistryRoot root_ = platform::RegistryRoot::None;
    platform::RegistryKey key_;
    uint32_t access_ = 0;
    platform::CriticalSection lock_;
    uint8_t flags_ = 0;
};

class ERegistryValue;

// A shared handle on a key's state: copies share it. Nothing is opened before a read.
class ERegistryKey {
public:
    ERegistryKey() = default;
    ERegistryKey(const Chaine& path, uint32_t root) { SetPath(path, root); }
    ERegistryKey(const Chaine& path, platform::RegistryRoot root)
        : ERegistryKey(path, static_cast<uint32_t>(root)) {}

    // A fresh state for this handle; other handles keep the old one.
    void SetPath(const Chaine& path, uint32_t root);

    // Null for an empty handle.
    ERegistryKeyData* GetData() const { return data_.Get(); }

    ERegistryValue GetValue(const Chaine& name) const;

private:
    SharedHandle<ERegistryKeyData> data_;
};

// A named value of a key. The empty name is the key's default value.
class ERegistryValue {
public:
    enum class Expand : bool { No, Yes };

    ERegistryValue(const Chaine& name, const ERegistryKey& key) : key_(key), name_(name) {}

    // A text value up to its first NUL (the first text of a list), an expandable one with its
    // variables replaced when asked; the empty text for a value of another type.
    Chaine ReadText(const Chaine& defaultValue, Expand expand) const;
    // The same, also stored in `out`.
    Chaine ReadText(Chaine& out, const Chaine& defaultValue, Expand expand) const {
        return out = ReadText(defaultValue, expand);
    }

    // A number as stored, a text by its leading number, 0 for a value of another type, an
    // expandable text included.
    int32_t ReadNumber(int32_t defaultValue) const;

private:
    std::optional<platform::RegistryData> Read() const;

    ERegistryKey key_;
    Chaine name_;
};
