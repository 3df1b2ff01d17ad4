// What Linux has to make up for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/Locale.h"
#include "support/Scratch.h"
#include "support/System.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(Posix, TheTempFolderIsPrivateAndNeverAPlantedLink) {
    const support::ScratchFolder base;
    const support::ScopedVariable variable("TMPDIR", base.Path().c_str());
    const std::string usual = "nuv-" + std::to_string(geteuid());
    const support::FolderLink link(base.PathOf(usual), base.AddFolder("trap"));
    fs::permissions(base.Path() + "/trap", fs::perms::owner_all);
    base.AddFolder(usual + "-1");
    fs::permissions(base.Path() + '/' + usual + "-1", fs::perms::all);

    const std::string folder = TempFolder();
    EXPECT_EQ(folder, base.Path() + '/' + usual + "-2/");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST(Posix, APipeIsOpenedWithoutWaitingForItsOtherEnd) {
    const support::ScratchFolder scratch;
    ASSERT_EQ(mkfifo((scratch.Path() + "/pipe").c_str(), 0600), 0);
    const std::string pipe = scratch.PathOf("pipe");
    File file;
    EXPECT_FALSE(file.Open(pipe.c_str(), File::Access::Read, File::Share::ReadWrite,
                           File::Creation::OpenExisting));
}

TEST(Posix, AnEntryIsRemovedByItsOwnNameWhateverThatHolds) {
    const support::ScratchFolder scratch;
    scratch.AddFile("victim");
    scratch.AddFile("tree/..\\victim");

    Folder::Entry top;
    Folder tree;
    std::vector<Folder::Entry> entries;
    ASSERT_FALSE(Folder::Locate(scratch.PathOf("tree").c_str(), top));
    ASSERT_FALSE(tree.Open(Folder(), top));
    ASSERT_FALSE(tree.List(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(tree.Remove(entries[0]));
    EXPECT_TRUE(scratch.Has("victim"));
    EXPECT_FALSE(scratch.Has("tree/..\\victim"));
}

TEST(Posix, TheLocaleComesFromLcAllThenLang) {
    const struct {
        const char* all;
        const char* lang;
        Lcid lcid;
    } cases[] = {
        {"de_CH.UTF-8", "fr_FR", 2055}, {nullptr, "fr_BE@euro", 2060}, {"", "es", 3082},
        {"de_XX", nullptr, 1031},       {"C", "fr_FR", 1033},          {nullptr, nullptr, 1033},
    };
    for (const auto& [all, lang, lcid] : cases) {
        const support::ScopedVariable first("LC_ALL", all);
        const support::ScopedVariable second("LANG", lang);
        EXPECT_EQ(ResolveLcid(kSystemDefaultLcid), lcid);
    }
}

}  // namespace
}  // namespace platform
