/*
 * Shows that a library enters the process on request and leaves it with its holder, whether that
 * is a module object or a function object that loaded the library itself. FindLoadedModule is the
 * witness, so nothing else may keep odd_strings.dll loaded meanwhile.
 */
#include "Corvane/files/EDllModule.h"

#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

constexpr char kLibrary[] = "odd_strings.dll";

TEST(DllModule, ItLoadsOnRequestAndFreesWithItsHolder) {
    {
        EDllModule library(Chaine("elsewhere\\") + kLibrary,
                           EDllModule::Location::BesideExecutable);
        // Constructing the holder loads nothing yet; Load does, and a second Load returns the same
        // module.
        EXPECT_EQ(FindLoadedModule(kLibrary), nullptr);
        const platform::Module module = library.Load();
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(library.Load(), module);

        EXPECT_TRUE(EDllFunction("Anchor", module).IsValid());
        EXPECT_FALSE(EDllFunction("Absent", module).IsValid());
        EXPECT_EQ(FindLoadedModule(kLibrary), module);
    }
    EXPECT_EQ(FindLoadedModule(kLibrary), nullptr);
}

TEST(DllFunction, ItHoldsTheLibraryThatItLoaded) {
    {
        const EDllFunction function("Anchor", "odd_strings");
        ASSERT_TRUE(function.IsValid());
        EXPECT_EQ(function.As<int()>()(), 42);
    }
    EXPECT_EQ(FindLoadedModule(kLibrary), nullptr);
    EXPECT_FALSE(EDllFunction("Anchor", "absent.dll").IsValid());
    EXPECT_FALSE(EDllFunction("Anchor", nullptr).IsValid());
    EXPECT_FALSE(EDllFunction(nullptr, "odd_strings").IsValid());
    EXPECT_EQ(FindLoadedModule(kLibrary), nullptr);
}

}  // namespace
