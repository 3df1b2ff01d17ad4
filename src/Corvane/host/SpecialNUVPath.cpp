/*
 * Turns a folder role or a role key into a path by trying several sources in a fixed order. Each
 * request runs in its own Lookup, which carries the path mode and the keys under way through the
 * recursion. A role asks the paths dictionary, then the ini file and the rules, and last a
 * built-in default, which often starts from another role and so enters GetPath again. Settings and
 * many of the defaults pass through Resolve, which checks or creates the folder. An empty path
 * stands for "no folder" at every step.
 */
#include "Corvane/host/SpecialNUVPath.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "Corvane/files/Folders.h"
#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/EIniFile.h"
#include "Corvane/process/EProcessSingleton.h"
#include "platform/SpecialFolder.h"

// One flag byte is followed directly by two pointers: 9 bytes with 4-byte pointers, 17 with 8-byte
// ones. PackedChaine holds plain bytes and has an alignment of 1, so no padding appears; a pointer
// member in its place would bring some and change the shared layout.
static_assert(sizeof(SpecialNUVPath::Rule) == 1 + 2 * sizeof(Chaine));

// The copy takes its reference to the new text before the old one is released by the copy's
// destructor, so assigning an object to itself keeps the text alive.
PackedChaine& PackedChaine::operator=(const PackedChaine& other) {
    PackedChaine copy(other);
    std::swap(bytes_, copy.bytes_);
    return *this;
}

Chaine PackedChaine::Get() const {
    const char* text = Text();
    // The size in the header is one more than the length of the text: a size of 4 gives 3
    // characters.
    return Chaine(std::string_view(text, Header(text)->size - 1));
}

// The bytes may start at any address, such as offset 1 in a Rule, so the pointer is copied out;
// reading it in place would need an alignment that the record does not give.
const char* PackedChaine::Text() const {
    const char* text = nullptr;
    std::memcpy(&text, bytes_, sizeof text);
    return text;
}

// Takes the reference that the destructor gives back. It does not release a text already held, so
// it belongs in constructors only.
void PackedChaine::Hold(const char* text) {
    Chaine::AddReference(Header(text));
    std::memcpy(bytes_, &text, sizeof text);
}

namespace {

using Rules = FDictionnaryNoCase<SpecialNUVPath::Rule>;
using Paths = FDictionnaryNoCase<Chaine>;

constinit ModuleAttachment<Paths> paths(SpecialNUVPath::kPathsName);
constinit ModuleAttachment<Rules> rules(SpecialNUVPath::kRulesName);

// Indexed by the number of the role, so the order must stay that of FolderRole. The array has a
// fixed size: a forgotten entry at the end would still compile.
const Chaine kRoleKeys[kFolderRoleCount] = {
    "AppParamsRoot",
    "AppParamsBaseVide",
    "AppParamsNewFolderParams",
    "Share",
    "Common",
    "FoldersDemo",
    "FoldersUser",
    "TemplatesRootSystem",
    "TemplatesRootShared",
    "TemplatesPlumetSystem",
    "TemplatesPlumetShared",
    "ConfigRootSystem",
    "ConfigRootShared",
    "ConfigFormatsSystem",
    "ConfigFormatsShared",
    "ConfigImpExpSystem",
    "ConfigImpExpShared",
    "ConfigInetShared",
    "ConfigWelcome",
    "Backups",
    "Tools",
};

const Chaine kIniFileName = SpecialNUVPath::kIniFileName;
const Chaine kIniSection = SpecialNUVPath::kIniSection;
const Chaine kBaseVide = "BaseVide";
const Chaine kParam = "Param";
const Chaine kPartage = "Partage";
const Chaine kCommon = "Common";
const Chaine kDossiers = "Dossiers";
const Chaine kDemonstrations = "Demonstrations";
const Chaine kModeles = "Modeles";
const Chaine kFormats = "Formats";
const Chaine kImpExp = "ImpExp";
const Chaine kPlumet = "Plumet";
const Chaine kWelcome = "Welcome";
const Chaine kInet = "Inet";

// Where the common documents folder cannot be found.
constexpr char kFallbackRoot[] = "c:\\";

// A role may come from the decimal text of a rule, so any number can arrive here; -1 and 21 are
// refused before they index the keys.
bool IsRole(FolderRole role) {
    return static_cast<int32_t>(role) >= 0 && static_cast<int32_t>(role) < kFolderRoleCount;
}

// One request. It keeps the role keys whose lookup is under way: meeting one of them again is a
// cycle, which would never end, and makes the whole request give the empty path.
class Lookup {
public:
    explicit Lookup(PathMode mode) : mode_(mode) {}

    bool MetCycle() const { return metCycle_; }

    Chaine GetPath(FolderRole role) {
        if (!IsRole(role) || metCycle_) return {};
        const Chaine& key = kRoleKeys[static_cast<int32_t>(role)];
        // A path found here ends the search, even an empty one. It is not resolved: no variable is
        // expanded and no folder is checked or created.
        if (const Chaine* path = SpecialNUVPath::GetPaths().Lookup(key)) return *path;

        Chaine found = LookupSettings(key);
        // A setting whose folder is missing in Existing mode also ends up at the default. After a
        // cycle the default must not step in, since the whole request has to stay empty.
        return found.IsEmpty() && !metCycle_ ? Default(role) : found;
    }

    // With a rule that bases Common on Share and another that bases Share on Common, the list
    // grows to Common, Share; then Common comes back and sets the flag. The flag is never cleared,
    // so the outer calls stop too.
    Chaine LookupSettings(const Chaine& key) {
        for (const Chaine& pending : underWay_) {
            if (pending.EqualsNoCase(key.View())) metCycle_ = true;
        }
        if (metCycle_) return {};
        underWay_.Add(key);
        Chaine found = FromSettings(key);
        // Inner calls have removed their own keys, so the last one is this call's. Default runs
        // after the removal: a loop through a default is noticed one turn later, when the key
        // whose rule is being followed comes back.
        underWay_.Remove(underWay_.Count() - 1);
        return found;
    }

private:
    Chaine FromSettings(const Chaine& key) {
        {
            EIniFile ini;
            ini.SetFileName(SpecialNUVPath::GetIniFileName());
            if (ini.Load(EIniFile::Mode::ReadOnly)) {
                if (const auto* section = ini.sections.Lookup(kIniSection)) {
                    const Chaine value = section->GetValue(key);
                    // An empty value counts as absent and leaves the key to the rules. A value
                    // whose folder is missing returns the empty path right here, without asking
                    // them.
                    if (!value.IsEmpty()) return SpecialNUVPath::Resolve(value, mode_);
                }
            }
        }

        const SpecialNUVPath::Rule* rule = SpecialNUVPath::GetRules().Lookup(key);
        if (!rule) return {};
        // A base by role gets the full search, defaults included; a base by key gets only the ini
        // file and the rules, so it may name an entry that is no role. A non-zero byRole with base
        // "3" and relative "Archives" gives Archives below the Share folder.
        const Chaine base = rule->byRole ? GetPath(FolderRole{rule->base.Get().ToInt()})
                                         : LookupSettings(rule->base.Get());
        return base.IsEmpty() ? base : Resolved(base, rule->relative.Get());
    }

    // Defaults reach their base through GetPath, so redirecting one role moves those built on it:
    // a new Share also moves Common, FoldersUser and ConfigRootShared. FoldersDemo lies beside the
    // default Share and does not follow it.
    Chaine Default(FolderRole role) {
        switch (role) {
            case FolderRole::AppParamsRoot:
            case FolderRole::Tools: return Chaine().LoadExeFolder();
            // Below does not resolve its result, so this role and the next give their path whether
            // or not the last folder exists, and Create does not make it.
            case FolderRole::AppParamsBaseVide: return Below(FolderRole::AppParamsRoot, kBaseVide);
            case FolderRole::AppParamsNewFolderParams:
                return Below(FolderRole::AppParamsRoot, kParam);
            case FolderRole::Share:
                return Resolved(CommonDocuments().AppendPath(Society()), kPartage);
            case FolderRole::Common: return BelowResolved(FolderRole::Share, kCommon);
            case FolderRole::FoldersDemo:
                return Resolved(CommonDocuments().AppendPath(Society()), kDemonstrations);
            case FolderRole::FoldersUser: return BelowResolved(FolderRole::Share, kDossiers);
            case FolderRole::TemplatesRootSystem:
                return BelowResolved(FolderRole::AppParamsRoot, kModeles);
            case FolderRole::TemplatesRootShared:
                return BelowResolved(FolderRole::Share, Application().AppendPath(kModeles));
            case FolderRole::TemplatesPlumetSystem:
                return BelowResolved(FolderRole::TemplatesRootSystem, kPlumet);
            case FolderRole::TemplatesPlumetShared:
                return BelowResolved(FolderRole::TemplatesRootShared, kPlumet);
            case FolderRole::ConfigRootSystem: return GetPath(FolderRole::AppParamsRoot);
            case FolderRole::ConfigRootShared:
                return BelowResolved(FolderRole::Share, Application());
            case FolderRole::ConfigFormatsSystem:
                return BelowResolved(FolderRole::ConfigRootSystem, kFormats);
            case FolderRole::ConfigFormatsShared:
                return BelowResolved(FolderRole::ConfigRootShared, kFormats);
            case FolderRole::ConfigImpExpSystem:
                return BelowResolved(FolderRole::ConfigRootSystem, kImpExp);
            case FolderRole::ConfigImpExpShared:
                return BelowResolved(FolderRole::ConfigRootShared, kImpExp);
            case FolderRole::ConfigInetShared: return BelowResolved(FolderRole::Share, kInet);
            case FolderRole::ConfigWelcome:
                return BelowResolved(FolderRole::ConfigRootSystem, kWelcome);
            case FolderRole::Backups: return Chaine().LoadMyDocumentsFolder();
        }
        return {};
    }

    // A base role without a folder gives none.
    Chaine Below(FolderRole base, const Chaine& relative) {
        Chaine path = GetPath(base);
        return path.IsEmpty() ? path : path.AppendPath(relative);
    }
    Chaine BelowResolved(FolderRole base, const Chaine& relative) {
        Chaine path = Below(base, relative);
        return path.IsEmpty() ? path : SpecialNUVPath::Resolve(path, mode_);
    }
    Chaine Resolved(Chaine base, const Chaine& relative) {
        return SpecialNUVPath::Resolve(base.AppendPath(relative), mode_);
    }

    static Chaine CommonDocuments() {
        Chaine folder;
        return folder.LoadSpecialFolder(platform::SpecialFolder::CommonDocuments).IsEmpty()
                   ? Chaine(kFallbackRoot)
                   : folder;
    }
    static Chaine Society() { return Chaine(GetAppSocietyID()).MakeValidFileName(); }
    static Chaine Application() { return GetAppName().MakeValidFileName(); }

    PathMode mode_;
    PTableau<Chaine> underWay_;
    bool metCycle_ = false;
};

}  // namespace

Chaine SpecialNUVPath::GetPath(FolderRole role, PathMode mode) {
    // A new object for each request starts with no keys and no flag, so a cycle met in one request
    // does not affect the next.
    Lookup lookup(mode);
    Chaine path = lookup.GetPath(role);
    return lookup.MetCycle() ? Chaine() : path;
}

Chaine SpecialNUVPath::GetIniFileName() {
    return Chaine().LoadExeFolder().CombinePath(kIniFileName);
}

Chaine SpecialNUVPath::LookupSettings(const Chaine& key, PathMode mode) {
    Lookup lookup(mode);
    Chaine path = lookup.LookupSettings(key);
    return lookup.MetCycle() ? Chaine() : path;
}

Chaine SpecialNUVPath::Resolve(const Chaine& path, PathMode mode) {
    Chaine resolved = path;
    // Variables come first, because the folder test and the creation need the final path. An empty
    // result returns before CreateFolderTree could be asked for it.
    if (resolved.Contains('%')) resolved.ExpandEnvironment();
    if (resolved.IsEmpty() || resolved.FolderExists()) return resolved;
    if (mode == PathMode::Create && CreateFolderTree(resolved.c_str())) return resolved;
    return {};
}

Chaine SpecialNUVPath::GetRoleKey(FolderRole role) {
    return IsRole(role) ? kRoleKeys[static_cast<int32_t>(role)] : Chaine();
}

FDictionnaryNoCase<Chaine>& SpecialNUVPath::GetPaths() {
    return paths.Get();
}

FDictionnaryNoCase<SpecialNUVPath::Rule>& SpecialNUVPath::GetRules() {
    return rules.Get();
}
