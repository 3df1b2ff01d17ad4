#include <filesystem>
#include <tuple>
#include <vector>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/HostFixtures.h"
#include "Corvane/host/SpecialNUVPath.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using Role = FolderRole;

class SpecialNUVPathTest : public HostTest {
protected:
    static Chaine ProgramFolder() { return Chaine().LoadExeFolder(); }
    static Chaine Below(const Chaine& folder, const char* relative) {
        return Chaine(folder).AppendPath(relative);
    }
    static void AddRule(const char* key, bool byRole, const char* base, const char* relative) {
        SpecialNUVPath::GetRules().Set(
            key, {static_cast<uint8_t>(byRole), PackedChaine(base), PackedChaine(relative)});
    }

    support::ScratchFolder scratch_;
};

TEST_F(SpecialNUVPathTest, WithoutRedirectionTheProgramsFolderIsTheRoot) {
    const FolderBesideProgram templates("Modeles");
    const FolderBesideProgram emptyBase("BaseVide");

    EXPECT_EQ(SpecialNUVPath::GetPath(Role::AppParamsRoot, PathMode::Create), ProgramFolder());
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::ConfigRootSystem, PathMode::Create), ProgramFolder());
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Tools, PathMode::Create), ProgramFolder());
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::AppParamsBaseVide, PathMode::Create),
              Below(ProgramFolder(), "BaseVide"));
    EXPECT_FALSE(emptyBase.Exists());

    EXPECT_EQ(SpecialNUVPath::GetPath(Role::TemplatesRootSystem, PathMode::Create),
              Below(ProgramFolder(), "Modeles"));
    EXPECT_TRUE(templates.Exists());

    Chaine out;
    EXPECT_EQ(SpecialNUVPath::GetPath(out, Role::AppParamsRoot, PathMode::Existing),
              ProgramFolder());
    EXPECT_EQ(out, ProgramFolder());
}

TEST_F(SpecialNUVPathTest, TheHostsPathsAreTakenAsTheyStand) {
    SpecialNUVPath::GetPaths().Set("appparamsroot", "");
    SpecialNUVPath::GetPaths().Set("Share", "%NUVTESTFOLDER%\\Partage");

    EXPECT_EQ(SpecialNUVPath::GetPath(Role::AppParamsRoot, PathMode::Create), "");
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::ConfigRootSystem, PathMode::Create), "");
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Share, PathMode::Create), "%NUVTESTFOLDER%\\Partage");
}

TEST_F(SpecialNUVPathTest, APathsLineRedirectsARoleAndTheRolesThatBuildOnIt) {
    const support::ScopedVariable variable("NUVTESTFOLDER", scratch_.Path().c_str());
    const FileBesideProgram ini(SpecialNUVPath::kIniFileName,
                                "[pATHS]\r\nsHARE=%NUVTESTFOLDER%\\Partage\r\n");
    ProcessDico::Set(ProcessKey::kAppName, "Ma:Gestion*");
    const Chaine share(scratch_.PathOf("Partage"));

    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Share, PathMode::Create), share);
    EXPECT_TRUE(scratch_.Has("Partage"));

    const struct {
        Role role;
        const char* below;
    } cases[] = {
        {Role::Common, "Common"},
        {Role::FoldersUser, "Dossiers"},
        {Role::TemplatesRootShared, "MaGestion\\Modeles"},
        {Role::TemplatesPlumetShared, "MaGestion\\Modeles\\Plumet"},
        {Role::ConfigRootShared, "MaGestion"},
        {Role::ConfigFormatsShared, "MaGestion\\Formats"},
        {Role::ConfigImpExpShared, "MaGestion\\ImpExp"},
        {Role::ConfigInetShared, "Inet"},
    };
    for (const auto& [role, below] : cases) {
        const Chaine expected = Below(share, below);
        EXPECT_EQ(SpecialNUVPath::GetPath(role, PathMode::Create), expected) << below;
        EXPECT_TRUE(expected.FolderExists()) << below;
    }
    EXPECT_FALSE(SpecialNUVPath::GetPath(Role::FoldersDemo, PathMode::Existing).StartsWith(share));
}

TEST_F(SpecialNUVPathTest, WithoutCreationAMissingFolderHasNoPathNorDoTheRolesBelowIt) {
    const FileBesideProgram ini(SpecialNUVPath::kIniFileName,
                                "[Paths]\r\nShare=" + scratch_.PathOf("Missing") + "\r\n");
    for (const Role role : {Role::Share, Role::Common, Role::FoldersUser, Role::TemplatesRootShared,
                            Role::ConfigRootShared, Role::ConfigInetShared}) {
        EXPECT_EQ(SpecialNUVPath::GetPath(role, PathMode::Existing), "") << static_cast<int>(role);
    }
    EXPECT_FALSE(scratch_.Has("Missing"));

    // These are never resolved.
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::AppParamsBaseVide, PathMode::Existing),
              Below(ProgramFolder(), "BaseVide"));
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::AppParamsNewFolderParams, PathMode::Existing),
              Below(ProgramFolder(), "Param"));
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Backups, PathMode::Existing),
              Chaine().LoadMyDocumentsFolder());
}

TEST_F(SpecialNUVPathTest, AnEmptyPathsLineFallsThroughToTheRules) {
    const FileBesideProgram ini(SpecialNUVPath::kIniFileName, "[Paths]\r\nTools=\r\n");
    SpecialNUVPath::GetPaths().Set("AppParamsRoot", Chaine(scratch_.Path()));
    AddRule("Tools", true, "0", "Outils");

    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Tools, PathMode::Create),
              Below(Chaine(scratch_.Path()), "Outils"));
    EXPECT_TRUE(scratch_.Has("Outils"));
}

TEST_F(SpecialNUVPathTest, ARuleByKeyConsultsOnlyTheFileAndTheRules) {
    AddRule("Tools", false, "ConfigRootSystem", "Outils");
    EXPECT_EQ(SpecialNUVPath::LookupSettings("Tools", PathMode::Create), "");
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Tools, PathMode::Create), ProgramFolder());

    AddRule("ConfigRootSystem", true, "0", "");
    SpecialNUVPath::GetPaths().Set("AppParamsRoot", Chaine(scratch_.Path()));
    EXPECT_EQ(SpecialNUVPath::GetPath(Role::Tools, PathMode::Create),
              Below(Chaine(scratch_.Path()), "Outils"));
}

TEST_F(SpecialNUVPathTest, CyclesAndUnknownRolesGiveTheEmptyPath) {
    SpecialNUVPath::GetPaths().Set("AppParamsRoot", Chaine(scratch_.Path()));
    const struct {
        const char* what;
        std::vector<std::tuple<const char*, bool, const char*>> rules;  // Relative "x".
        Role role;
    } cases[] = {
        {"itself", {{"Tools", false, "TOOLS"}}, Role::Tools},
        {"by keys", {{"Tools", false, "Backups"}, {"Backups", false, "tools"}}, Role::Backups},
        {"by roles", {{"Common", true, "3"}, {"Share", true, "4"}}, Role::Share},
        {"through a default", {{"Share", true, "4"}}, Role::Common},
    };
    for (const auto& [what, rules, role] : cases) {
        SpecialNUVPath::GetRules().RemoveAll();
        for (const auto& [key, byRole, base] : rules) AddRule(key, byRole, base, "x");
        EXPECT_EQ(SpecialNUVPath::GetPath(role, PathMode::Create), "") << what;
        EXPECT_EQ(
            SpecialNUVPath::LookupSettings(SpecialNUVPath::GetRoleKey(role), PathMode::Create), "")
            << what;
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.Path()));

    for (const int32_t outside : {-1, kFolderRoleCount}) {
        EXPECT_EQ(SpecialNUVPath::GetPath(Role{outside}, PathMode::Create), "");
        EXPECT_EQ(SpecialNUVPath::GetRoleKey(Role{outside}), "");
        // A rule whose base is no role finds no folder, and the default stands.
        SpecialNUVPath::GetRules().RemoveAll();
        AddRule("Tools", true, Chaine().SetInt(outside).c_str(), "x");
        EXPECT_EQ(SpecialNUVPath::LookupSettings("Tools", PathMode::Create), "");
        EXPECT_EQ(SpecialNUVPath::GetPath(Role::Tools, PathMode::Create), ProgramFolder());
    }
}

TEST_F(SpecialNUVPathTest, ResolvingExpandsAndCreatesOnlyWhenAsked) {
    const support::ScopedVariable variable("NUVTESTFOLDER", scratch_.Path().c_str());
    EXPECT_EQ(SpecialNUVPath::Resolve("%NUVTESTFOLDER%", PathMode::Existing),
              Chaine(scratch_.Path()));
    EXPECT_EQ(SpecialNUVPath::Resolve("%NUVTESTFOLDER%\\a\\b", PathMode::Existing), "");
    EXPECT_EQ(SpecialNUVPath::Resolve("%NUVTESTFOLDER%\\a\\b", PathMode::Create),
              Chaine(scratch_.PathOf("a\\b")));
    EXPECT_TRUE(scratch_.Has("a/b"));
    EXPECT_EQ(SpecialNUVPath::Resolve("", PathMode::Create), "");
}

TEST_F(SpecialNUVPathTest, RulesKeepTheirPackedLayout) {
    static_assert(sizeof(SpecialNUVPath::Rule) == 1 + 2 * sizeof(Chaine));
    const Chaine base = "Share";
    SpecialNUVPath::Rule rule{1, PackedChaine(base), PackedChaine()};
    SpecialNUVPath::Rule copy = rule;
    copy.base = PackedChaine("Other");
    EXPECT_EQ(rule.base.Get(), "Share");
    EXPECT_EQ(copy.base.Get(), "Other");
    EXPECT_EQ(copy.relative.Get(), "");
}

}  // namespace
