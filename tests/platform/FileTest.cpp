#include "platform/File.h"

#include <gtest/gtest.h>

#include "support/Scratch.h"

namespace platform {
namespace {

using Access = File::Access;
using Creation = File::Creation;
using Share = File::Share;

TEST(File, AFileHeldWithoutSharingIsNeitherOpenedNorEmptied) {
    const support::ScratchFolder folder;
    const std::string path = folder.AddFile("data.xml", "kept");
    File holder;
    ASSERT_FALSE(holder.Open(path.c_str(), Access::ReadWrite, Share::None, Creation::OpenExisting));

    File other;
    EXPECT_TRUE(other.Open(path.c_str(), Access::Read, Share::Read, Creation::OpenExisting)
                    .IsSharingViolation());
    EXPECT_TRUE(other.Open(path.c_str(), Access::Write, Share::None, Creation::CreateOrTruncate)
                    .IsSharingViolation());
    EXPECT_FALSE(holder.Close());
    EXPECT_EQ(folder.Read("data.xml"), "kept");

    EXPECT_FALSE(other.Open(path.c_str(), Access::Write, Share::None, Creation::CreateOrTruncate));
    EXPECT_FALSE(other.Close());
    EXPECT_EQ(folder.Read("data.xml"), "");
}

TEST(File, ReadersShareAndStopAtTheEnd) {
    const support::ScratchFolder folder;
    const std::string path = folder.AddFile("a", "0123456789");
    File first;
    File second;
    ASSERT_FALSE(first.Open(path.c_str(), Access::Read, Share::Read, Creation::OpenExisting));
    ASSERT_FALSE(second.Open(path.c_str(), Access::Read, Share::Read, Creation::OpenExisting));

    char buffer[8];
    size_t count = 0;
    EXPECT_FALSE(second.ReadAt(6, buffer, count));
    EXPECT_EQ(std::string_view(buffer, count), "6789");
    EXPECT_TRUE(second.WriteAt(0, buffer));
}

TEST(File, OpeningTellsWhyItFailed) {
    const support::ScratchFolder folder;
    const auto open = [](const std::string& path, Creation creation) {
        return File().Open(path.c_str(), Access::Read, Share::Read, creation);
    };
    EXPECT_TRUE(open(folder.PathOf("absent"), Creation::OpenExisting).IsFileNotFound());
    EXPECT_TRUE(open(folder.AddFile("present"), Creation::CreateNew));
    EXPECT_TRUE(open(folder.Path(), Creation::OpenExisting));
}

}  // namespace
}  // namespace platform
