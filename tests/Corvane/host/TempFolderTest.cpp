// The program that runs these sets no short name, except in the two processes that
// TwoProcesses.sh starts: those run TempFolderAcrossProcesses alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "Corvane/files/Folders.h"
#include "Corvane/host/AppIdentity.h"
#include "Corvane/host/ETempFolder.h"
#include "support/Texts.h"

namespace {

// The folder name expected when no short name is set, and the stem of the numbered names.
constexpr char kProgramTitle[] = "folders_tests";

// Both systems take slashes.
std::string Native(const Chaine& path) {
    // A Chaine path may hold backslashes, which Linux would take as part of a file name, so
    // "sub\file" becomes "sub/file" before the standard library sees it.
    std::string native(path.View());
    std::ranges::replace(native, '\\', '/');
    return native;
}

// Creates the file or overwrites it. A failed write isn't reported here, so the tests look for the
// file afterwards.
void Write(const Chaine& path) {
    std::ofstream(Native(path), std::ios::binary) << "content";
}

Chaine InTempFolder(const Chaine& name) {
    return Chaine().LoadTempPath().CombinePath(name);
}

TEST(TempFolder, WithoutAShortNameItIsNamedAfterTheProgram) {
    // The short name belongs to the whole process: had another test set one before, the expected
    // folder would be wrong, so the test stops here.
    ASSERT_FALSE(HasAppShortName());
    const ETempFolder use;
    EXPECT_EQ(use.GetFolder(), InTempFolder(kProgramTitle));
    EXPECT_TRUE(use.GetFolder().FolderExists());
}

// Two uses in one process share a folder, and the folder lasts until the second is released.
TEST(TempFolder, TheLastUseDeletesTheFolderWithAllItHolds) {
    auto first = std::make_unique<ETempFolder>();
    ETempFolder second;
    const Chaine folder = second.GetFolder();
    ASSERT_EQ(first->GetFolder(), folder);
    Write(folder.CombinePath("file"));
    ASSERT_TRUE(CreateFolderPath(folder.CombinePath("sub")));
    Write(folder.CombinePath("sub\\file"));

    EXPECT_FALSE(first->Release());
    // Destroying a use that is already released must not give up another one, or the folder would
    // vanish under the second.
    first.reset();
    EXPECT_TRUE(folder.CombinePath("sub\\file").FileExists());

    EXPECT_TRUE(second.Release());
    EXPECT_FALSE(folder.FolderExists());
    EXPECT_FALSE(second.Release());
}

// With one file the stem is taken and the folder gets "0". With 500 files the stem and 0 to 498
// are taken, which leaves 499. With 501 no name is left: GetFolder still tells the last one tried,
// but SetUp fails.
TEST(TempFolder, FilesOfItsNameMoveItToANumberedName) {
    const Chaine stem = InTempFolder(kProgramTitle);
    const struct {
        int32_t files;  // The stem, then the stem numbered from 0.
        const char* suffix;
        bool created;
    } cases[] = {{1, "0", true}, {500, "499", true}, {501, "499", false}};
    for (const auto& [files, suffix, created] : cases) {
        SCOPED_TRACE(files);
        const auto fileName = [&](int32_t i) {
            return i == 0 ? stem : Chaine().Format("%s%d", stem, i - 1);
        };
        for (int32_t i = 0; i < files; ++i) Write(fileName(i));
        ASSERT_TRUE(fileName(files - 1).FileExists());
        {
            // The inner scope ends the use, so its folder is gone before the files are checked.
            ETempFolder use;
            EXPECT_EQ(use.GetFolder(), stem + suffix);
            EXPECT_EQ(use.GetFolder().FolderExists(), created);
            EXPECT_EQ(use.SetUp(), created);
        }
        // A file that stands where the folder should have been is no part of it.
        for (int32_t i = 0; i < files; ++i) {
            EXPECT_TRUE(fileName(i).FileExists());
            std::filesystem::remove(Native(fileName(i)));
        }
        // In the last case this name was one of the files, which the loop has just removed.
        EXPECT_FALSE((stem + suffix).Exists());
    }
}

TEST(TempFolder, TheNameCannotLeadOutOfTheTemporaryFolder) {
    // Separators and other forbidden characters are dropped, not replaced, so "a/../../b" becomes
    // "a....b", whose dots no longer climb. Dots and spaces at the end go too, and a name with
    // nothing left gives way to the program's title. The names that hold a null are given with
    // their length, as a plain literal would end there.
    const struct {
        Chaine shortName;
        Chaine expected;
    } cases[] = {
        {"Boutique", "Boutique"},
        {"Ma Boutique.", "Ma Boutique"},
        {"", kProgramTitle},
        {"   ", kProgramTitle},
        {"..", kProgramTitle},
        {". . ..", kProgramTitle},
        {"\\", kProgramTitle},
        {"..\\..", kProgramTitle},
        {"C:\\Windows", "CWindows"},
        {"\\\\server\\share", "servershare"},
        {"a/../../b", "a....b"},
        {"<Shop>?*|\"", "Shop"},
        {Chaine(std::string_view("\0Shop\t\n", 7)), "Shop"},
        {Chaine(std::string_view(" \0 ", 3)), kProgramTitle},
    };
    for (const auto& [shortName, expected] : cases) {
        SCOPED_TRACE(shortName.c_str());
        EXPECT_EQ(ETempFolder::MakeFolderName(shortName), expected);
    }
}

// ---- Two users at once, which TwoProcesses.sh starts: the first waits on its input until the
// second has ended.

constexpr char kSharedShortName[] = "Folders:Shared";
// The short name without its colon, which a folder name can't hold.
constexpr char kSharedName[] = "FoldersShared";

TEST(TempFolderAcrossProcesses, FirstUser) {
    SetAppShortName(kSharedShortName);
    ETempFolder use;
    const Chaine folder = use.GetFolder();
    EXPECT_EQ(folder, InTempFolder(kSharedName));
    // This file tells the second process that the folder is in use, so it is written once the use
    // exists.
    Write(folder.CombinePath("first"));

    std::string line;
    // What the line holds doesn't matter, and the end of the input lets the test go on as well.
    std::getline(std::cin, line);
    EXPECT_TRUE(folder.CombinePath("first").FileExists());
    EXPECT_TRUE(folder.CombinePath("second").FileExists());
    EXPECT_TRUE(use.Release());
    EXPECT_FALSE(folder.FolderExists());
}

TEST(TempFolderAcrossProcesses, SecondUser) {
    SetAppShortName(kSharedShortName);
    const Chaine folder = ETempFolder::GetPath();
    EXPECT_EQ(folder, InTempFolder(kSharedName));

    // The first may be slower to start.
    constexpr int kPolls = 1200;
    const Chaine first = folder.CombinePath("first");
    // Waits at most 1200 times 50 ms, which is one minute. The assertion below then tells a file
    // that came from a wait that ran out.
    for (int poll = 0; poll < kPolls && !first.FileExists(); ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(first.FileExists());

    // The file is created along with its name, empty, so the name is already taken when the caller
    // gets it.
    const Chaine file = ETempFolder::GetTempFileName("nuv");
    EXPECT_TRUE(file.IsInFolder(folder)) << file.c_str();
    EXPECT_TRUE(file.GetFileName().StartsWith("nuv")) << file.c_str();
    EXPECT_TRUE(file.FileExists());
    EXPECT_EQ(file.GetFileSize(), 0u);
    EXPECT_EQ(ETempFolder::GetPath(), folder);
    // The first process looks for this file after this one has ended, which shows that the end of
    // one user leaves the folder to the other.
    Write(folder.CombinePath("second"));
}

}  // namespace
