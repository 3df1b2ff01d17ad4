/*
 * Pins down how paths are split, joined, normalised, compared and cleaned, with tables of inputs
 * and expected results. The paths need not exist, as the results depend on their text. Both
 * separators are understood but not always treated alike, so the tables mix them on purpose, and
 * changing one in a row may change what the row proves.
 */
#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

TEST(Paths, APathFallsIntoItsParts) {
    // A root may be completed: "\\srv\sh.are" gains a final backslash, and its dot starts no
    // extension. A path that is a root alone has neither folder nor name.
    const struct {
        const char *path, *root, *rest, *folder, *name, *title, *extension;
    } cases[] = {
        {R"(C:\dir\a.tar.gz)", R"(C:\)", R"(dir\a.tar.gz)", R"(C:\dir)", "a.tar.gz", "a.tar", "gz"},
        {R"(C:\file)", R"(C:\)", "file", R"(C:\)", "file", "file", ""},
        {"C:x.", "C:", "x.", "C:", "x.", "x", ""},
        {R"(C:\)", R"(C:\)", "", "", "", "", ""},
        {R"(C:\d.d\)", R"(C:\)", R"(d.d\)", R"(C:\d.d)", "", "", ""},
        {R"(\\srv\share\x)", R"(\\srv\share\)", "x", R"(\\srv\share\)", "x", "x", ""},
        {R"(\\srv\sh.are)", R"(\\srv\sh.are\)", "", "", "", "", ""},
        {R"(\\srv)", "", "", R"(\)", "srv", "srv", ""},
        {"/home/.profile", R"(\)", "home/.profile", "/home", ".profile", "", "profile"},
        {"/", R"(\)", "", "", "", "", ""},
        {R"(x\y)", "", "", "x", "y", "y", ""},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.path);
        const Chaine path = expected.path;
        // The old text shows whether SplitRoot also overwrites the rest when it is empty.
        Chaine rest = "stale";
        EXPECT_EQ(path.SplitRoot(rest), expected.root);
        EXPECT_EQ(rest, expected.rest);
        EXPECT_EQ(path.IsRootPath(), *expected.root && !*expected.rest);
        EXPECT_EQ(path.GetFolder(), expected.folder);
        EXPECT_EQ(path.GetFileName(), expected.name);
        EXPECT_EQ(path.GetFileTitle(), expected.title);
        EXPECT_EQ(path.GetExtension(), expected.extension);
    }
}

TEST(Paths, JoiningAddsOneSeparatorAndCombiningFollowsTheSecondPath) {
    // Joining works on the text and leaves ".." in place; combining resolves it. A second path
    // with a leading separator starts again from the drive's root when combined, so "C:\a" and
    // "\b" give "C:\b".
    const struct {
        const char *first, *second, *joined, *combined;
    } cases[] = {
        {R"(C:\a)", "b", R"(C:\a\b)", R"(C:\a\b)"},
        {R"(C:\a\)", R"(\b)", R"(C:\a\b)", R"(C:\b)"},
        {R"(C:\a)", "/b", R"(C:\a/b)", R"(C:\a\b)"},
        {R"(C:\a)", R"(..\b)", R"(C:\a\..\b)", R"(C:\b)"},
        {"a", R"(D:\x)", R"(a\D:\x)", R"(D:\x)"},
        {"a/.", "", R"(a/.\)", "a/."},
        {"C:", "x", "C:x", "C:x"},
        {"", R"(\b)", R"(\b)", R"(\b)"},
    };
    for (const auto& [first, second, joined, combined] : cases) {
        EXPECT_EQ(Chaine(first).JoinPath(second), joined);
        EXPECT_EQ(CombinePath(first, second), combined);
    }
}

TEST(Paths, NormalisingNeverLeavesTheRoot) {
    // A ".." above a root is dropped, but a relative path keeps those it cannot cancel: in
    // "a\..\..\..\x" the first cancels "a" and two remain. "C:" without a separator counts as
    // relative here.
    const std::pair<const char*, const char*> cases[] = {
        {R"(C:\a\.\b\..\c)", R"(C:\a\c)"},
        {"C:/a//b/", R"(C:/a\b\)"},
        {R"(C:\..)", R"(C:\)"},
        {R"(\\srv\share\..)", R"(\\srv\share\)"},
        {"/tmp/../../etc", "/etc"},
        {R"(C:..\x)", R"(C:..\x)"},
        {R"(C:\a\\..\b)", R"(C:\b)"},
        {R"(a\..\..\..\x)", R"(..\..\x)"},
        {R"(a\..)", ""},
        {".", ""},
        {R"(\..)", R"(\)"},
        {R"(C:a\..\..)", "C:.."},
    };
    for (const auto& [path, expected] : cases) {
        Chaine normalised = path;
        normalised.NormalizePath();
        EXPECT_EQ(normalised, expected) << path;
    }
}

TEST(Paths, OnlyTwoBackslashesOrADriveWithABackslashMakeAPathAbsolute) {
    for (const char* path : {R"(\\)", R"(\\srv\x)", R"(C:\)", R"(c:\x)"})
        EXPECT_TRUE(Chaine(path).IsAbsolutePath()) << path;
    for (const char* path : {"", R"(\)", R"(\x)", "//srv/x", "/tmp", "C:/x", "C:x", "C:"})
        EXPECT_FALSE(Chaine(path).IsAbsolutePath()) << path;
}

TEST(Paths, TrailingSeparatorsGoUnlessTheyEndARoot) {
    // A slash after a backslash goes alone, as in "C:\a\/", while a backslash after a slash takes
    // the slash with it, as in "a/\".
    const std::pair<const char*, const char*> cases[] = {
        {R"(C:\a\\)", R"(C:\a)"},
        {R"(C:\a\/)", R"(C:\a\)"},
        {"a/\\", "a"},
        {R"(C:\)", R"(C:\)"},
        {R"(\\srv\share\)", R"(\\srv\share\)"},
        {"/", "/"},
    };
    for (const auto& [path, expected] : cases) {
        Chaine trimmed = path;
        trimmed.RemoveTrailingSeparator();
        EXPECT_EQ(trimmed, expected) << path;
    }
}

TEST(Paths, ContainmentGoesByWholeComponentsInAnyCase) {
    EXPECT_TRUE(Chaine(R"(C:\a\b\c.txt)").IsInFolder(R"(c:\A\)"));
    EXPECT_TRUE(Chaine("/tmp/a").IsInFolder("/tmp/a"));
    EXPECT_TRUE(Chaine(R"(x\y)").IsInFolder("."));
    EXPECT_FALSE(Chaine(R"(C:\ab)").IsInFolder(R"(C:\a)"));
    // The ".." is resolved before comparing, so this path is really "C:\b".
    EXPECT_FALSE(Chaine(R"(C:\a\..\b)").IsInFolder(R"(C:\a)"));
    EXPECT_FALSE(Chaine(R"(C:\a)").IsInFolder("."));
}

TEST(Paths, NamesAreCheckedAndCleaned) {
    // Only the last component is checked: a star in a folder's name passes.
    EXPECT_TRUE(Chaine(R"(C:\a*\b.txt)").IsValidFileName());
    EXPECT_FALSE(Chaine(R"(C:\a\b?)").IsValidFileName());
    EXPECT_FALSE(Chaine().IsValidFileName());
    // Forbidden characters and trailing dots go; leading dots stay.
    EXPECT_EQ(Chaine(R"(..\a:b?<|>".txt..)").MakeValidFileName(), "..ab.txt");
}

}  // namespace
