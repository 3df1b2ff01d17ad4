#include <gtest/gtest.h>

#include "Corvane/text/Chaine.h"
#include "platform/SpecialFolder.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using platform::SpecialFolder;

TEST(SpecialFolder, TheUsersFoldersAreFound) {
    // Only Linux reads it here, and finds the folders below it.
    const support::ScratchFolder home;
    const support::ScopedVariable variable("HOME", home.Path().c_str());
    for (const SpecialFolder folder : {SpecialFolder::Documents, SpecialFolder::ApplicationData}) {
        SCOPED_TRACE(static_cast<int>(folder));
        const Chaine path = Chaine().LoadSpecialFolder(folder);
        EXPECT_FALSE(path.IsEmpty());
    }
    EXPECT_EQ(Chaine().LoadMyDocumentsFolder(),
              Chaine().LoadSpecialFolder(SpecialFolder::Documents));
}

TEST(SpecialFolder, AFolderThatTheShellDoesNotKnowIsEmpty) {
    constexpr auto kUnknown = SpecialFolder{0x7E};
    Chaine path("previous");
    EXPECT_EQ(path.LoadSpecialFolder(kUnknown), "");
}

}  // namespace
