/*
 * Runs the text class's file operations and the free folder functions on the real file system,
 * inside a scratch folder that the fixture owns. Tests that change a tree build it through
 * scratch_, call the operation with PathOf, then look at the disk with scratch_.Has, so a result
 * is checked apart from the code that gave it. The tests of environment variables and system
 * errors need no folder and stand outside the fixture; the former change the process's own
 * environment and remove their variable again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Corvane/files/Folders.h"
#include "platform/File.h"
#include "support/Faults.h"
#include "support/Scratch.h"
#include "support/System.h"
#include "support/Texts.h"

namespace {

using platform::File;
using testing::HasSubstr;
using testing::StartsWith;

class Files : public testing::Test {
protected:
    Chaine PathOf(const char* name) const { return Chaine(scratch_.PathOf(name)); }

    support::ScratchFolder scratch_;
};

TEST_F(Files, EachTestTellsFilesFromFolders) {
    scratch_.AddFile("dir/file", "12345");
    // The last column goes by the form of the path as well as by the disk: "absent/" names
    // nothing, yet its trailing separator is enough for FolderPathExists, while "absent" fails. A
    // lone backslash is a root but not a folder, so FolderExists and FolderOrRootExists differ
    // there.
    const struct {
        Chaine path;
        bool exists, file, folder, folderOrRoot, pathExists, folderPath;
    } cases[] = {
        {PathOf("dir/file"), true, true, false, false, true, false},
        {PathOf("dir"), true, false, true, true, true, true},
        {PathOf("absent"), false, false, false, false, false, false},
        {PathOf("absent/"), false, false, false, false, false, true},
        {"\\", false, false, false, true, true, true},
        {"", false, false, false, false, false, false},
    };
    for (const auto& expected : cases) {
        const Chaine& path = expected.path;
        SCOPED_TRACE(path.c_str());
        EXPECT_EQ(path.Exists(), expected.exists);
        EXPECT_EQ(path.FileExists(), expected.file);
        EXPECT_EQ(path.FolderExists(), expected.folder);
        EXPECT_EQ(path.FolderOrRootExists(), expected.folderOrRoot);
        EXPECT_EQ(PathExists(path.c_str()), expected.pathExists);
        EXPECT_EQ(FolderPathExists(path.c_str()), expected.folderPath);
        EXPECT_EQ(path.GetFileSize(), expected.file ? 5u : 0u);
    }
    EXPECT_TRUE(PathOf("dir/").FolderExists());
    EXPECT_TRUE(Chaine(".").FolderOrRootExists());
    EXPECT_TRUE(FolderPathExists("Q:"));
    // The pattern would match dir/file if it were handed to a search, so a wildcard must not count
    // as an existing path.
    EXPECT_FALSE(PathOf("dir/f*").Exists());
}

TEST_F(Files, FoldersAreCreatedWithTheirParents) {
    scratch_.AddFile("file");
    // The second round meets folders that already exist, which must count as success too.
    for (int time = 0; time < 2; ++time) {
        EXPECT_TRUE(CreateFolderPath(PathOf("a/b/c/")));
        // The ".." is resolved before anything is created: x/y appears and x/skipped does not.
        EXPECT_TRUE(CreateFolderTree(PathOf("x/skipped/../y/").c_str()));
    }
    EXPECT_TRUE(scratch_.Has("a/b/c") && scratch_.Has("x/y") && !scratch_.Has("x/skipped"));
    // A file blocks creation both as the last component and as a parent.
    for (const char* blocked : {"file", "file/below"}) {
        EXPECT_FALSE(CreateFolderPath(PathOf(blocked)));
        EXPECT_FALSE(CreateFolderTree(PathOf(blocked).c_str()));
    }
}

TEST_F(Files, ATreeIsDeletedReadOnlyOrNot) {
    support::MakeReadOnly(scratch_.AddFile("tree/sub/deep/file"));
    support::MakeReadOnly(scratch_.PathOf("tree/sub"));
    EXPECT_TRUE(DeleteFolderTree(PathOf("tree"), TopFolder::Keep));
    EXPECT_TRUE(scratch_.Has("tree") && !scratch_.Has("tree/sub"));

    EXPECT_TRUE(DeleteFolderTree(PathOf("tree/"), TopFolder::Remove));
    EXPECT_FALSE(scratch_.Has("tree"));
    // The tree is already gone here, and deleting what is absent still succeeds.
    EXPECT_TRUE(DeleteFolderTree(PathOf("tree"), TopFolder::Remove));
}

TEST_F(Files, DeletingNeverFollowsALink) {
    scratch_.AddFile("outside/precious");
    scratch_.AddFolder("tree");
    {
        const support::FolderLink made(scratch_.PathOf("top"), scratch_.PathOf("outside"));
        // The top itself is a link, so emptying it while keeping it would reach into the other
        // folder; the call must refuse and leave the content.
        EXPECT_FALSE(DeleteFolderTree(PathOf("top"), TopFolder::Keep));
        EXPECT_TRUE(scratch_.Has("top/precious"));
    }
    // Whether a link can be removed depends on the system, so the expected result follows it. The
    // target's file must survive either way.
    const bool removable = support::FolderLink::SystemCanRemove();
    // The first pair has the link inside the deleted tree; the second deletes the link itself,
    // named with a trailing separator.
    for (const auto& [link, deleted] : {std::pair{"tree/link", "tree"}, {"top", "top/"}}) {
        const support::FolderLink made(scratch_.PathOf(link), scratch_.PathOf("outside"));
        ASSERT_TRUE(scratch_.Has(std::string(link) + "/precious"));
        EXPECT_EQ(DeleteFolderTree(PathOf(deleted), TopFolder::Remove), removable);
        EXPECT_EQ(scratch_.Has(link), !removable);
        EXPECT_TRUE(scratch_.Has("outside/precious"));
    }
}

TEST_F(Files, AFileThatStaysIsAFailureUnlessARetryRemovesIt) {
    const std::string path = scratch_.AddFile("tree/sub/busy");
    // Optional, so that the file can be released in the middle of a deletion.
    std::optional<support::FileInUse> use(path);
    EXPECT_FALSE(DeleteFolderTree(PathOf("tree"), TopFolder::Keep));

    int questions = 0;
    // True means retry. The first call asks once, gets false and fails. The second asks, gets
    // true, finds the file still busy and asks again; that third question releases the file, so
    // the next try succeeds.
    const support::ScriptedUser user([&](const std::string& warning) {
        EXPECT_THAT(warning, StartsWith("Impossible de supprimer le fichier " + path + ": "));
        if (++questions == 3) use.reset();
        return questions > 1;
    });
    EXPECT_FALSE(DeleteFolderTreeEx(PathOf("tree"), TopFolder::Remove, OnFailure::AskToRetry));
    EXPECT_TRUE(DeleteFolderTreeEx(PathOf("tree"), TopFolder::Remove, OnFailure::AskToRetry));
    EXPECT_EQ(questions, 3);
}

TEST_F(Files, AWholeFileIsReadAndReplaced) {
    // The length is given because the text holds a null byte: 4 + 1 + 7 = 12. Without it the
    // string would end after "long".
    const std::string content("long\0content", 12);
    const std::string path = scratch_.AddFile("file", content);
    File file;
    ASSERT_FALSE(file.Open(path.c_str(), File::Access::ReadWrite, File::Share::None,
                           File::Creation::OpenExisting));
    Chaine text;
    EXPECT_TRUE(text.ReadFromHandle(file));
    EXPECT_EQ(text.View(), content);
    // Both texts are shorter than the 12 bytes in the file, so a write that did not cut the file
    // would leave old bytes behind for the read to find.
    for (const Chaine shorter : {"short", ""}) {
        EXPECT_TRUE(shorter.WriteToHandle(file));
        EXPECT_TRUE(text.ReadFromHandle(file));
        EXPECT_EQ(text, shorter);
    }
}

// Its size does not fit in 32 bits, which must not make a short read look whole.
TEST_F(Files, AFileLargerThanATextCanHoldIsAFailedRead) {
    // This is 4294967301; kept in 32 bits it would be 5.
    constexpr uint64_t kSize = uint64_t{1} << 32 | 5;
    const std::string path = scratch_.AddFile("sparse");
    File file;
    ASSERT_FALSE(file.Open(path.c_str(), File::Access::ReadWrite, File::Share::None,
                           File::Creation::OpenExisting));
    ASSERT_FALSE(file.SetSize(kSize));
    Chaine text = "kept";
    EXPECT_FALSE(text.ReadFromHandle(file));
    EXPECT_EQ(text, "kept");
}

TEST_F(Files, AFileThatCannotBeCutIsAFailedWrite) {
    const std::string path = scratch_.AddFile("file", "content");
    File file;
    ASSERT_FALSE(file.Open(path.c_str(), File::Access::Read, File::Share::Read,
                           File::Creation::OpenExisting));
    // An empty text has no bytes to write, so it is cutting the file to length 0 that the
    // read-only handle refuses.
    EXPECT_FALSE(Chaine::Empty.WriteToHandle(file));
}

TEST_F(Files, TheSystemNamesItsPlaces) {
    EXPECT_EQ(Chaine().LoadExePath().GetFileTitle(), "corvane_tests");
    EXPECT_EQ(Chaine().LoadExeFolder().GetFileName(), "bin");
    EXPECT_TRUE(Chaine().LoadTempPath().FolderExists());
    // An empty file name shows that the temporary path ends with a separator.
    EXPECT_EQ(Chaine().LoadTempPath().GetFileName(), "");
    EXPECT_FALSE(Chaine().LoadUserName().IsEmpty());

    const Chaine folder(scratch_.Path());
    const Chaine first = Chaine().LoadTempFileName(folder, "picture");
    EXPECT_TRUE(first.FileExists() && first.IsInFolder(folder));
    EXPECT_TRUE(first.GetFileName().MatchWildcard("pic*.tmp")) << first.c_str();
    // The first call left its file on the disk, so the same request must give another name.
    EXPECT_NE(Chaine().LoadTempFileName(folder, "picture"), first);
    EXPECT_EQ(Chaine("stale").LoadTempFileName(PathOf("absent"), "x"), "");
}

TEST_F(Files, ATemporaryFileWhoseNameCannotBeKeptIsRemoved) {
    // A path longer than the text pool's blocks takes an allocation of its own.
    const std::string name(80, 'f');
    const Chaine folder(scratch_.AddFolder(name));
    const std::string listed = scratch_.Path() + "/" + name;
    const auto isEmpty = [&] { return std::filesystem::is_empty(listed); };
    // A count of 0 would mean that no allocation was refused and that the check for an empty
    // folder proved nothing.
    EXPECT_GT(support::RefuseEachAllocation(
                  [&] { static_cast<void>(Chaine().LoadTempFileName(folder, "pic")); },
                  [&] { EXPECT_TRUE(isEmpty()); }),
              0u);
    // A file does remain once the name can be kept, so the folder was not empty merely because
    // none is ever made.
    EXPECT_FALSE(isEmpty());
}

TEST(Environment, VariablesAreSetExpandedAndRemoved) {
    EXPECT_TRUE(Chaine("value").SaveEnvironmentVariable("NUV_TEST"));
    EXPECT_EQ(Chaine().LoadEnvironmentVariable("NUV_TEST"), "value");
    // An unset variable keeps its percent signs, and so does a percent sign without a partner.
    EXPECT_EQ(Chaine("%NUV_TEST%\\%NUV_UNSET%\\5%").ExpandEnvironment(), "value\\%NUV_UNSET%\\5%");
    // Saving an empty text removes the variable; loading it afterwards clears the old text.
    EXPECT_TRUE(Chaine().SaveEnvironmentVariable("NUV_TEST"));
    EXPECT_EQ(Chaine("%NUV_TEST%").ExpandEnvironment(), "%NUV_TEST%");
    EXPECT_EQ(Chaine("stale").LoadEnvironmentVariable("NUV_TEST"), "");
}

TEST(SystemError, ACodeWithoutATextGivesItsNumber) {
    EXPECT_THAT(Chaine().FormatSystemError(2).c_str(), Not(HasSubstr("Erreur Windows")));
    EXPECT_EQ(Chaine().FormatSystemError(987654), "Erreur Windows : 987654");
}

}  // namespace
