/*
 * Resolves a root code and a path into a registry key, then reads typed values from it on demand.
 * A read passes from ERegistryValue to ERegistryKeyData::Query, which opens the key if needed and
 * fetches the raw bytes; ReadText or ReadNumber then converts them by the stored type. Values
 * taken from one handle share one ERegistryKeyData, so a key opened for one read serves the next.
 * The path must be settled before the first opening, because the state refuses a new one
 * afterwards.
 */
#include "Corvane/host/ERegistryKey.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/ProcessDico.h"

using platform::RegistryData;
using platform::RegistryKey;
using platform::RegistryRoot;

namespace {

constexpr char kSoftware[] = "SOFTWARE";
constexpr char kDefaultUserKey[] = ".Default";
constexpr char kDefaultRegAppName[] = "NoName";
constexpr char kDefaultRegSociety[] = "DefSociety";

// One backslash between the parts; an empty part adds nothing.
Chaine Combine(const Chaine& first, const Chaine& second) {
    return second.IsEmpty() ? first : Chaine::JoinPaths(first, second);
}

// The text of a value as the system stores it: up to its first NUL.
Chaine FirstText(const RegistryData& data) {
    // Without a NUL, find gives npos and substr keeps the whole text. A list stored as "ab", NUL,
    // "cd", NUL, NUL gives "ab".
    const std::string_view bytes(data.bytes);
    return Chaine(bytes.substr(0, bytes.find('\0')));
}

// As the C library reads a number: blanks and a sign, then the digits up to any other character.
// A number too large gives the nearest limit, on both builds.
int32_t LeadingNumber(const Chaine& text) {
    constexpr int kDecimal = 10;
    // strtol stops at the limits of long, which has 32 bits on Windows and may have 64 elsewhere,
    // hence the clamp: "3000000000" gives 2147483647 either way. "12px" gives 12, and a text that
    // starts with no number gives 0.
    return static_cast<int32_t>(
        std::clamp<long>(std::strtol(text.c_str(), nullptr, kDecimal), INT32_MIN, INT32_MAX));
}

}  // namespace

// The "NoName" default is passed only when the dictionary has the entry; without one, the
// application's short name is used instead.
Chaine GetRegAppName() {
    return ProcessDico::Has(ProcessKey::kRegAppName)
               ? ProcessDico::Get(ProcessKey::kRegAppName, kDefaultRegAppName)
               : GetAppShortName();
}

Chaine GetRegSociety() {
    return ProcessDico::Has(ProcessKey::kRegSociety)
               ? ProcessDico::Get(ProcessKey::kRegSociety, kDefaultRegSociety)
               : GetAppSocietyID();
}

bool ERegistryKeyData::SetPath(uint32_t root, const Chaine& path) {
    const std::lock_guard lock(lock_);
    // key_ was opened from the current root and path, so they must not change under it.
    if (IsOpen()) return false;

    Chaine cleaned = path;
    // One backslash goes at each end, no more: "\View\" becomes "View", and a lone "\" becomes
    // empty, which then names the branch itself.
    if (cleaned.StartsWith("\\")) cleaned.Delete(0, 1);
    if (cleaned.View().ends_with('\\')) cleaned.RemoveLastChar();

    switch (root) {
        case RegistryRootCode::kDefaultUser:
            root_ = RegistryRoot::Users;
            path_ = Combine(kDefaultUserKey, cleaned);
            break;
        case RegistryRootCode::kUserApplication:
        case RegistryRootCode::kMachineApplication:
            root_ = root == RegistryRootCode::kUserApplication ? RegistryRoot::CurrentUser
                                                               : RegistryRoot::LocalMachine;
            // Built from the outside in: with company "Soc", application "App" and path "View"
            // this is SOFTWARE\Soc\App\View.
            path_ = Combine(Combine(Combine(kSoftware, GetRegSociety()), GetRegAppName()), cleaned);
            break;
        case RegistryRootCode::kUserCompany:
        case RegistryRootCode::kMachineCompany:
            root_ = root == RegistryRootCode::kUserCompany ? RegistryRoot::CurrentUser
                                                           : RegistryRoot::LocalMachine;
            path_ = Combine(Combine(kSoftware, GetRegSociety()), cleaned);
            break;
        case RegistryRootCode::kNone:
            root_ = RegistryRoot::None;
            path_.Clear();
            break;
        default:
            root_ = RegistryRoot{root};
            path_ = cleaned;
            break;
    }
    access_ = 0;
    return true;
}

const RegistryKey* ERegistryKeyData::Open(uint32_t access, RegistryKey::IfAbsent ifAbsent) {
    const std::lock_guard lock(lock_);
    // Rights already held are enough when they include every bit asked for: a key open with 3
    // serves a request for 1. Otherwise the key is reopened with the union, so that earlier
    // callers keep their rights.
    if (IsOpen() && (access_ & access) == access) return &key_;
    if (root_ == RegistryRoot::None) return nullptr;

    // A key that is open already exists: only a first opening may create it.
    RegistryKey opened = RegistryKey::Open(root_, path_.c_str(), access_ | access,
                                           IsOpen() ? RegistryKey::IfAbsent::Fail : ifAbsent);
    // Members change only after a successful opening, so a refused request for more rights leaves
    // the former key usable.
    if (!opened) return nullptr;
    key_ = std::move(opened);
    flags_ |= kOpen;
    access_ |= access;
    return &key_;
}

bool ERegistryKeyData::Exists() {
    return IsOpen() || Open(platform::kQueryValues, RegistryKey::IfAbsent::Fail);
}

std::optional<RegistryData> ERegistryKeyData::Query(const Chaine& name) {
    // Exists and Open lock again on the same thread, so lock_ has to be reentrant. Holding it here
    // keeps another thread from reopening key_ during the query.
    const std::lock_guard lock(lock_);
    if (!Exists()) return std::nullopt;
    // Exists is content with a key open under any rights; this call makes sure of the right to
    // query, and returns at once when it is already held.
    const RegistryKey* key = Open(platform::kQueryValues, RegistryKey::IfAbsent::Fail);
    return key ? key->Query(name.c_str()) : std::nullopt;
}

void ERegistryKey::SetPath(const Chaine& path, uint32_t root) {
    data_ = SharedHandle<ERegistryKeyData>(std::make_unique<ERegistryKeyData>());
    // The result can be ignored: a state just made is not open, so it cannot refuse the path.
    data_.Get()->SetPath(root, path);
}

ERegistryValue ERegistryKey::GetValue(const Chaine& name) const {
    return {name, *this};
}

std::optional<RegistryData> ERegistryValue::Read() const {
    ERegistryKeyData* data = key_.GetData();
    return data ? data->Query(name_) : std::nullopt;
}

Chaine ERegistryValue::ReadText(const Chaine& defaultValue, Expand expand) const {
    const auto data = Read();
    if (!data) return defaultValue;
    switch (data->type) {
        case RegistryData::Type::Text:
        case RegistryData::Type::TextList: return FirstText(*data);
        case RegistryData::Type::ExpandableText: {
            Chaine text = FirstText(*data);
            return expand == Expand::Yes ? text.ExpandEnvironment() : text;
        }
        // The default stands for a missing value only; one that exists with another type gives an
        // empty text.
        default: return Chaine();
    }
}

int32_t ERegistryValue::ReadNumber(int32_t defaultValue) const {
    const auto data = Read();
    if (!data) return defaultValue;
    switch (data->type) {
        case RegistryData::Type::Number: {
            // A shorter value than the type says has its missing bytes zero.
            uint32_t number = 0;
            // At most four bytes are copied, so a longer value cannot overrun number. The cast
            // keeps the bits: 0xFFFFFFFF reads as -1.
            std::memcpy(&number, data->bytes.data(), std::min(data->bytes.size(), sizeof number));
            return static_cast<int32_t>(number);
        }
        case RegistryData::Type::Text:
        case RegistryData::Type::TextList: return LeadingNumber(FirstText(*data));
        default: return 0;
    }
}
