// Folder roles: what a folder is for, turned into its path. Each role can be redirected by the
// host's dictionary "SpecialNUVPathPaths", then by "Paths.ini" beside the program, then by the
// host's rules "SpecialNUVPathRules"; otherwise it has its built-in default.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"

enum class FolderRole : int32_t {
    AppParamsRoot = 0,  // The program's folder.
    AppParamsBaseVide,
    AppParamsNewFolderParams,
    Share,  // The company's shared folder in the common documents.
    Common,
    FoldersDemo,
    FoldersUser,
    TemplatesRootSystem,
    TemplatesRootShared,
    TemplatesPlumetSystem,
    TemplatesPlumetShared,
    ConfigRootSystem,
    ConfigRootShared,
    ConfigFormatsSystem,
    ConfigFormatsShared,
    ConfigImpExpSystem,
    ConfigImpExpShared,
    ConfigInetShared,
    ConfigWelcome,
    Backups,  // The user's documents.
    Tools,
};

inline constexpr int32_t kFolderRoleCount = 21;

// Whether a role's missing folder is created (with its parents). Any other value than Create
// creates nothing, and a missing folder then gives the empty path.
enum class PathMode : int32_t { Create = 0, Existing = 1 };

// A text in a record that modules share packed: the one pointer of a Chaine, at any alignment.
class PackedChaine {
public:
    PackedChaine() : PackedChaine(Chaine::Empty) {}
    explicit PackedChaine(const Chaine& text) { Hold(text.c_str()); }
    PackedChaine(const PackedChaine& other) { Hold(other.Text()); }
    PackedChaine& operator=(const PackedChaine& other);
    ~PackedChaine() { Chaine::ReleaseData(Header(Text())); }

    Chaine Get() const;

private:
    static TextHeader* Header(const char* text) {
        return reinterpret_cast<TextHeader*>(const_cast<char*>(text) - sizeof(TextHeader));
    }
    const char* Text() const;
    void Hold(const char* text);

    std::byte bytes_[sizeof(const char*)];
};

class SpecialNUVPath {
public:
    // A redirection of the rules dictionary: the folder of another role, plus a relative path.
    // Packed, since modules share it.
    struct Rule {
        uint8_t byRole = 0;  // Non-zero: base is a role number in decimal; zero: a role key.
        PackedChaine base;
        PackedChaine relative;
    };

    static constexpr char kPathsName[] = "SpecialNUVPathPaths";
    static constexpr char kRulesName[] = "SpecialNUVPathRules";
    static constexpr char kIniFileName[] = "Paths.ini";
    static constexpr char kIniSection[] = "Paths";

    // The folder of the role; empty when it has none. A redirection by "SpecialNUVPathPaths" is
    // taken as it stands. A rule that leads back to a role being resolved, and a role outside the
    // table, give the empty path.
    static Chaine GetPath(FolderRole role, PathMode mode);
    static Chaine& GetPath(Chaine& out, FolderRole role, PathMode mode) {
        return out = GetPath(role, mode);
    }

    // "Paths.ini" in the program's folder.
    static Chaine GetIniFileName();

    // The folder of a role key from "Paths.ini", else from the rules; empty when neither has it.
    static Chaine LookupSettings(const Chaine& key, PathMode mode);

    // The path with its variables expanded, when it is a folder or has been created; else empty.
    static Chaine Resolve(const Chaine& path, PathMode mode);

    // The key of the role in the dictionaries and "Paths.ini"; empty outside the table.
    static Chaine GetRoleKey(FolderRole role);

    // The host's dictionaries, attached at the first use in this module. This library only reads
    // them, and they carry no lock.
    static FDictionnaryNoCase<Chaine>& GetPaths();
    static FDictionnaryNoCase<Rule>& GetRules();
};
