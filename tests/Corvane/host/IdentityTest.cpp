#include <filesystem>

#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/HostFixtures.h"
#include "Corvane/host/ProcessDico.h"
#include "platform/Environment.h"
#include "platform/Module.h"
#include "support/Scratch.h"
#include "support/Texts.h"

using testing::ElementsAre;

namespace {

using ProcessDicoTest = HostTest;
using AppIdentityTest = HostTest;

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& pair : ProcessDico::GetDictionary()) keys.emplace_back(pair.key.View());
    return keys;
}

TEST_F(ProcessDicoTest, KeysIgnoreLetterCaseAndKeepTheirFirstSpelling) {
    ProcessDico::Set("app.shortname", "Gestion");
    ProcessDico::Set("APP.SHORTNAME", "Compta");

    EXPECT_TRUE(ProcessDico::Has("App.ShortName"));
    EXPECT_EQ(ProcessDico::Get("aPP.sHORTnAME", "default"), "Compta");
    EXPECT_THAT(Keys(), ElementsAre("app.shortname"));
}

TEST_F(ProcessDicoTest, AnEmptyValueIsPresentAndNotTheDefault) {
    ProcessDico::Set(ProcessKey::kAppName, "");

    EXPECT_TRUE(ProcessDico::Has(ProcessKey::kAppName));
    EXPECT_EQ(ProcessDico::Get(ProcessKey::kAppName, "default"), "");
    EXPECT_EQ(GetAppName(), "");
    EXPECT_FALSE(ProcessDico::Has("Site.Name"));
    EXPECT_EQ(ProcessDico::Get("Site.Name", "default"), "default");
}

TEST_F(ProcessDicoTest, NewKeysTakeTheirPlaceInKeyOrderAndReplacingKeepsIt) {
    for (const char* key : {"b", "C", "a"}) ProcessDico::Set(key, key);
    ProcessDico::Set("B", "replaced");

    EXPECT_THAT(Keys(), ElementsAre("a", "b", "C"));
    EXPECT_EQ(ProcessDico::Get("b", ""), "replaced");
}

TEST_F(ProcessDicoTest, TheHostsApplicationNameComesFirst) {
    ProcessDico::Set(ProcessKey::kAppName, "Ma Gestion");
    EXPECT_EQ(GetAppName(), "Ma Gestion");
}

TEST_F(AppIdentityTest, TheShortNameIsAskedForUntilItIsThereAndThenKept) {
    AppIdentity identity;
    EXPECT_FALSE(HasAppShortName());
    EXPECT_EQ(identity.GetShortName(), "");

    SetAppShortName("Gestion");
    EXPECT_TRUE(HasAppShortName());
    EXPECT_EQ(identity.GetShortName(), "Gestion");

    SetAppShortName("Autre");
    EXPECT_EQ(identity.GetShortName(), "Gestion");
    EXPECT_EQ(AppIdentity().GetShortName(), "Autre");
}

// A library that has nothing but string tables, named as the skin library is.
class SkinFolder {
public:
    explicit SkinFolder(const char* module) {
        const auto library = platform::Library::Load(module);
        if (library) {
            std::filesystem::copy_file(
                platform::ModulePath(library.Get()),
                std::filesystem::path(scratch_.Path()) / AppIdentity::kSkinLibrary);
        }
    }
    const std::string& Path() const { return scratch_.Path(); }

private:
    support::ScratchFolder scratch_;
};

TEST_F(AppIdentityTest, TheCompanyComesFromTheSkinThenTheDictionaryThenTheDefault) {
    const SkinFolder named("skin_named.dll");
    const SkinFolder blank("skin_blank.dll");
    const support::ScratchFolder none;
    const struct {
        const std::string& skinFolder;
        const char* societyId;  // Null for none.
        const char* expected;
    } cases[] = {
        {none.Path(), nullptr, "NUV"},
        {none.Path(), "ACME", "ACME"},
        {named.Path(), "ACME", u"Société Skin"_ansi},
        {named.Path(), nullptr, u"Société Skin"_ansi},
        {blank.Path(), "ACME", "ACME"},
        {blank.Path(), nullptr, "NUV"},
    };
    for (const auto& [skinFolder, societyId, expected] : cases) {
        Dictionary().RemoveAll();
        if (societyId) ProcessDico::Set(ProcessKey::kAppSocietyID, societyId);
        const support::ScopedVariable skin(AppIdentity::kSkinVariable, skinFolder.c_str());

        AppIdentity identity;
        EXPECT_EQ(identity.GetSocietyID(), expected)
            << skinFolder << ' ' << (societyId ? societyId : "");
    }
}

TEST_F(AppIdentityTest, TheCompanyIsKeptOnceFound) {
    const SkinFolder named("skin_named.dll");
    AppIdentity identity;
    {
        const support::ScopedVariable skin(AppIdentity::kSkinVariable, named.Path().c_str());
        ProcessDico::Set(ProcessKey::kAppSocietyID, "ACME");
        ASSERT_NE(identity.GetSocietyID(), "ACME");
    }
    EXPECT_NE(identity.GetSocietyID(), "ACME");
}

TEST_F(AppIdentityTest, AnEmptyCompanyIsAskedForAgain) {
    AppIdentity identity;
    const support::ScratchFolder none;
    const support::ScopedVariable skin(AppIdentity::kSkinVariable, none.Path().c_str());
    ProcessDico::Set(ProcessKey::kAppSocietyID, "");
    EXPECT_EQ(identity.GetSocietyID(), "");

    ProcessDico::Set(ProcessKey::kAppSocietyID, "ACME");
    EXPECT_EQ(identity.GetSocietyID(), "ACME");
}

TEST_F(AppIdentityTest, TheSkinFolderIsTheVariableElseTheProgramsFolder) {
    const support::ScopedVariable unset(AppIdentity::kSkinVariable, nullptr);
    const Chaine programFolder = Chaine().LoadExeFolder();

    EXPECT_EQ(GetSkinFolder(), programFolder);
    EXPECT_EQ(platform::GetVariable(AppIdentity::kSkinVariable), "");

    {
        const FileBesideProgram skin(AppIdentity::kSkinLibrary, "");
        EXPECT_EQ(GetSkinFolder(), programFolder);
        EXPECT_EQ(platform::GetVariable(AppIdentity::kSkinVariable), programFolder.View());
    }

    const support::ScopedVariable set(AppIdentity::kSkinVariable, "C:\\Skins");
    EXPECT_EQ(GetSkinFolder(), "C:\\Skins");
}

}  // namespace
