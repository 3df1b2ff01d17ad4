/*
 * Builds a CMibImage from picture files and from packed DIBs and checks the prepared file: its
 * name, its folder, its size in pixels and how long it lives. The sources come from a scratch
 * folder or a host block, and the results are read back from disk. A made file goes when its image
 * is destroyed, so the tests of deletion keep the image in an inner block, save the path and look
 * again after the block. The out-of-memory test compares counts of the temporary folder's entries
 * taken before and after each attempt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "Corvane/host/ETempFolder.h"
#include "connector/pictures/CMibImage.h"
#include "connector/pictures/HostBlock.h"
#include "connector/pictures/PictureFiles.h"
#include "support/Faults.h"
#include "support/Scratch.h"

namespace {

using test::AsText;
using test::JpegOf;
using test::PngOf;

// The sources are sized around these boxes: 50 x 40 fits the small one and keeps its size, 200 x
// 100 is halved to 100 x 50, and 600 x 300 becomes 300 x 150 in the big box but 100 x 50 in the
// small one.
constexpr CSize kSmallBox{100, 100};
constexpr CSize kBigBox{300, 300};
constexpr uint32_t kNoFlags = 0;

// Decodes the prepared file and expects a JPEG. An unreadable file fails that expectation and
// gives a default size, so the test goes on without dereferencing an empty picture.
imaging::Size SizeOf(const CMibImage& image) {
    const std::optional<imaging::Picture> picture =
        test::ReadPicture(image.GetResult().GetPath().c_str());
    EXPECT_TRUE(picture && picture->format == imaging::FileFormat::Jpeg);
    return picture ? picture->bitmap.GetSize() : imaging::Size{};
}

// A file that the picture made lies in a folder of its own in the library's temporary folder.
void ExpectMadeFile(const CMibImage& image, const char* fileName) {
    const Chaine& path = image.GetResult().GetPath();
    EXPECT_TRUE(image.IsPrepared());
    // A made file belongs to the image and must carry the delete mark; a source used as it is
    // carries it only through the flags.
    EXPECT_TRUE(image.GetResult().IsDeleteAfter());
    EXPECT_EQ(path.GetFileName(), fileName);
    EXPECT_TRUE(path.GetFolder().IsInFolder(ETempFolder::GetPath())) << path.c_str();
    // Lying directly in the temporary folder is not enough: two images of the same title would
    // then need the same path.
    EXPECT_FALSE(path.GetFolder().EqualsNoCase(ETempFolder::GetPath().c_str()));
}

TEST(PictureFromFile, ALargePictureBecomesAJpegFittedIntoTheBoxAndNamedAfterItsTitle) {
    const support::ScratchFolder scratch;
    const Chaine source = scratch.AddFile("photo.jpg", AsText(JpegOf({200, 100}))).c_str();
    Chaine made;
    {
        const CMibImage image(source, kSmallBox, kNoFlags);
        ExpectMadeFile(image, "photo.jpg");
        EXPECT_EQ(SizeOf(image), (imaging::Size{100, 50}));
        // Saved before the block ends, because the image's destructor deletes the file.
        made = image.GetResult().GetPath();
    }
    EXPECT_FALSE(made.Exists());
    // The folder made for the file must go too, or each picture would leave an empty one behind.
    EXPECT_FALSE(made.GetFolder().Exists());
    EXPECT_TRUE(source.FileExists());
}

// 50 x 40 already fits the box, so here the format alone is what forces a new file.
TEST(PictureFromFile, OtherFormatsBecomeJpegFilesWithoutResizing) {
    const support::ScratchFolder scratch;
    const CMibImage image(scratch.AddFile("logo.png", AsText(PngOf({50, 40}))).c_str(), kSmallBox,
                          kNoFlags);
    ExpectMadeFile(image, "logo.jpg");
    EXPECT_EQ(SizeOf(image), (imaging::Size{50, 40}));

    // Only the extension goes from the title.
    const CMibImage dotted(scratch.AddFile("summer.v2.png", AsText(PngOf({5, 4}))).c_str(),
                           kSmallBox, kNoFlags);
    ExpectMadeFile(dotted, "summer.v2.jpg");
}

// Nothing has to be made for a fitting JPEG with an acceptable name, so the result is the source
// path itself. Deleting the result is then the same as deleting the source, which is why either
// flag has the same effect here and both together change nothing.
TEST(PictureFromFile, AFittingJpegIsSentAsItIsAndKeptUnlessTheFlagsGiveItUp) {
    const struct {
        uint32_t flags;
        bool deleted;
    } cases[] = {
        {kNoFlags, false},
        {kImageDeleteKeptSource, true},
        {kImageDeleteSource, true},
        {kImageDeleteKeptSource | kImageDeleteSource, true},
    };
    for (const auto& [flags, deleted] : cases) {
        // A new folder for each case, since the first case leaves its photo.jpg in place.
        const support::ScratchFolder scratch;
        const Chaine source = scratch.AddFile("photo.jpg", AsText(JpegOf({50, 40}))).c_str();
        {
            const CMibImage image(source, kSmallBox, flags);
            EXPECT_TRUE(image.IsPrepared());
            EXPECT_EQ(image.GetResult().GetPath(), source);
            EXPECT_EQ(image.GetResult().IsDeleteAfter(), deleted) << flags;
        }
        EXPECT_EQ(source.FileExists(), !deleted) << flags;
    }
}

// The space is what the site refuses: "my photo.jpg" becomes "myphoto.jpg". The copy counts as a
// made file and goes with the image, while the source stays.
TEST(PictureFromFile, AFittingJpegWithANameTheSiteRefusesIsCopiedUnderTheCleanName) {
    const support::ScratchFolder scratch;
    const std::string bytes = AsText(JpegOf({50, 40}));
    const Chaine source = scratch.AddFile("my photo.jpg", bytes).c_str();
    Chaine copy;
    {
        const CMibImage image(source, kSmallBox, kNoFlags);
        ExpectMadeFile(image, "myphoto.jpg");
        copy = image.GetResult().GetPath();
        // Equal bytes show that the file was copied; encoding the JPEG again would cost quality
        // for a mere change of name.
        EXPECT_EQ(test::ReadFile(copy.c_str()), bytes);
    }
    EXPECT_FALSE(copy.Exists());
    EXPECT_TRUE(source.FileExists());
}

// Both images have to be alive at once. Otherwise the first file would already be deleted, and a
// second one of the same name would prove nothing.
TEST(PictureFromFile, TwoPicturesOfOneTitleBecomeTwoFilesThatBothExist) {
    const support::ScratchFolder scratch;
    const Chaine source = scratch.AddFile("photo.png", AsText(PngOf({600, 300}))).c_str();
    const CMibImage big(source, kBigBox, kNoFlags);
    const CMibImage small(source, kSmallBox, kNoFlags);
    ExpectMadeFile(big, "photo.jpg");
    ExpectMadeFile(small, "photo.jpg");
    EXPECT_NE(big.GetResult().GetPath(), small.GetResult().GetPath());
    EXPECT_EQ(SizeOf(big), (imaging::Size{300, 150}));
    EXPECT_EQ(SizeOf(small), (imaging::Size{100, 50}));
}

TEST(PictureFromFile, WhatCannotBeReadOrFittedGivesNoPicture) {
    const support::ScratchFolder scratch;
    // The start of the file still looks like a JPEG, but the picture data is gone, so a look at
    // the first bytes alone would accept it.
    const std::string damaged = AsText(JpegOf({50, 40})).substr(0, 60);
    const Chaine sources[] = {
        scratch.AddFile("notes.jpg", "not a picture").c_str(),
        scratch.AddFile("cut.jpg", damaged).c_str(),
        scratch.AddFile("empty.png", "").c_str(),
        // Fitted, it would be 100 x 0.
        scratch.AddFile("line.png", AsText(PngOf({1000, 1}))).c_str(),
        scratch.PathOf("missing.jpg").c_str(),
    };
    for (const Chaine& source : sources) {
        const CMibImage image(source, kSmallBox, kNoFlags);
        EXPECT_FALSE(image.IsPrepared()) << source.c_str();
        // An image that is not prepared names no file, so its path cannot be mistaken for
        // something to send.
        EXPECT_TRUE(image.GetResult().GetPath().IsEmpty()) << source.c_str();
    }
}

TEST(PictureFromFile, TheSourceGoesWithThePictureWhenAskedWhateverTheResult) {
    const support::ScratchFolder scratch;
    const Chaine converted = scratch.AddFile("photo.png", AsText(PngOf({50, 40}))).c_str();
    const Chaine undecodable = scratch.AddFile("notes.png", "not a picture").c_str();
    Chaine made;
    {
        const CMibImage image(converted, kSmallBox, kImageDeleteSource);
        // With no result there is no delete mark to act on, so the source's deletion has to work
        // independently of the result.
        const CMibImage failed(undecodable, kSmallBox, kImageDeleteSource);
        EXPECT_TRUE(image.IsPrepared());
        EXPECT_FALSE(failed.IsPrepared());
        made = image.GetResult().GetPath();
    }
    EXPECT_FALSE(made.Exists());
    EXPECT_FALSE(converted.Exists());
    EXPECT_FALSE(undecodable.Exists());
}

// What a picture makes in the temporary folder: a folder, or a file with bytes in it. An empty
// file may be left where the system made one to hold a name and then had no memory to give it
// back.
size_t FoldersAndFilledFilesInTempFolder() {
    std::string folder(ETempFolder::GetPath().View());
    // The library's path may hold backslashes; std::filesystem takes the forward slash as a
    // separator on every platform.
    std::ranges::replace(folder, '\\', '/');
    return static_cast<size_t>(
        std::ranges::count_if(std::filesystem::directory_iterator(folder),
                              [](const std::filesystem::directory_entry& entry) {
                                  // The directory test has to come first: file_size on a directory
                                  // is implementation-defined and may throw.
                                  return entry.is_directory() || entry.file_size() != 0;
                              }));
}

TEST(PictureFromFile, RunningOutOfMemoryGivesNoPictureAndLeavesNothingBehind) {
    const support::ScratchFolder scratch;
    // One source for each way of making a file: the PNG is decoded, fitted and encoded, the JPEG
    // only copied under a clean name.
    const Chaine sources[] = {
        scratch.AddFile("photo.png", AsText(PngOf({200, 100}))).c_str(),
        scratch.AddFile("my photo.jpg", AsText(JpegOf({50, 40}))).c_str(),
    };
    for (const Chaine& source : sources) {
        const size_t before = FoldersAndFilledFilesInTempFolder();
        // Each round lets allocation n fail, until a round needs fewer than n. If a picture takes
        // 40 allocations, rounds 1 to 40 fail one each and round 41 must succeed and end the loop.
        for (uint32_t n = 1;; ++n) {
            // Declared outside the watch's block, so that the image outlives the watch and the
            // checks below can allocate freely.
            std::unique_ptr<CMibImage> image;
            bool refused = false;
            {
                const support::AllocationWatch watch(n);
                try {
                    image = std::make_unique<CMibImage>(source, kSmallBox, kNoFlags);
                } catch (const std::bad_alloc&) {
                    // Only the object itself may fail to be made.
                }
                // Read while the watch still exists. A count below n means that the refusal never
                // took effect.
                refused = watch.Count() >= n;
            }
            if (!refused) {
                EXPECT_TRUE(image && image->IsPrepared()) << source.c_str();
                break;
            }
            EXPECT_FALSE(image && image->IsPrepared()) << source.c_str() << ", allocation " << n;
            // The image goes before the folder is counted, so only what it failed to clean up can
            // show.
            image.reset();
            // Stops the test at once, because one leftover would make the count wrong for each
            // later n as well.
            ASSERT_EQ(FoldersAndFilledFilesInTempFolder(), before)
                << source.c_str() << ", allocation " << n;
        }
    }
}

// Four quadrants, with colour indexes 1, 15, 200 and 0.
test::DibShape Quadrants(uint32_t headerSize, uint32_t colorsUsed, imaging::Size size = {16, 16}) {
    test::DibShape shape{.headerSize = headerSize, .size = size, .colorsUsed = colorsUsed};
    shape.palette.assign(16, test::kBlack);
    shape.palette[0] = test::kBlue;
    shape.palette[1] = test::kRed;
    shape.palette[15] = test::kGreen;
    // Index 200 lies past a table of 16 entries and must come out black. With a full table MakeDib
    // fills entry 200 with black, so the expected colour is the same in both cases.
    shape.index = [size](int32_t x, int32_t y) -> uint8_t {
        constexpr uint8_t kIndexes[2][2] = {{1, 15}, {200, 0}};
        // The division picks the half: with a height of 16, y = 7 gives 14 / 16 = 0 and y = 8
        // gives 16 / 16 = 1.
        return kIndexes[y * 2 / size.height][x * 2 / size.width];
    };
    return shape;
}

// A count of 0 stands for the full table of 256 entries. The core header of 12 bytes has no field
// for a count, so it appears only with 0.
TEST(PictureFromDib, ADibBecomesAJpegOfItsColours) {
    const struct {
        uint32_t headerSize;
        uint32_t colorsUsed;
    } cases[] = {{40, 16}, {124, 16}, {40, 0}, {12, 0}};
    for (const auto& [headerSize, colorsUsed] : cases) {
        const test::HostBlock dib(test::MakeDib(Quadrants(headerSize, colorsUsed)));
        const CMibImage image(dib.Handle(), "front", kSmallBox);
        ExpectMadeFile(image, "front.jpg");
        const std::optional<imaging::Picture> picture =
            test::ReadPicture(image.GetResult().GetPath().c_str());
        // The lines below dereference the picture and read pixels up to (12, 12), so the test
        // cannot go on without it.
        ASSERT_TRUE(picture) << headerSize;
        ASSERT_EQ(picture->bitmap.GetSize(), (imaging::Size{16, 16}));
        const imaging::Bitmap& bitmap = picture->bitmap;
        // Sampled near the middle of each quadrant, away from the edges where JPEG mixes colours.
        // Four different colours also reveal a picture that is upside down or mirrored.
        EXPECT_TRUE(test::IsNear(test::PixelAt(bitmap, 4, 4), test::kRed)) << headerSize;
        EXPECT_TRUE(test::IsNear(test::PixelAt(bitmap, 12, 4), test::kGreen)) << headerSize;
        EXPECT_TRUE(test::IsNear(test::PixelAt(bitmap, 4, 12), test::kBlack)) << headerSize;
        EXPECT_TRUE(test::IsNear(test::PixelAt(bitmap, 12, 12), test::kBlue)) << headerSize;
    }
}

// A DIB comes with a title and not a file name, so no dot starts an extension and all of them go,
// unlike in "summer.v2.png". Losing the separators as well keeps the title from naming another
// folder.
TEST(PictureFromDib, TheNameLosesEveryDotAndWhatTheSiteRefuses) {
    const test::HostBlock dib(test::MakeDib(Quadrants(40, 16)));
    const CMibImage dotted(dib.Handle(), "photo.big.v2", kSmallBox);
    ExpectMadeFile(dotted, "photobigv2.jpg");
    const CMibImage slashed(dib.Handle(), "..\\a/b", kSmallBox);
    ExpectMadeFile(slashed, "ab.jpg");
}

TEST(PictureFromDib, ALargeDibIsFittedIntoTheBox) {
    const test::HostBlock dib(test::MakeDib(Quadrants(40, 16, {400, 200})));
    const CMibImage image(dib.Handle(), "wide", kSmallBox);
    EXPECT_EQ(SizeOf(image), (imaging::Size{100, 50}));
}

TEST(PictureFromDib, ABadDibGivesNoPicture) {
    // Width starts at byte 4 and height at byte 8, low byte first: 0x2711 is 10001 and 0x2710 is
    // 10000, together 100,010,000 pixels. The upper two bytes of both fields are already 0.
    std::vector<uint8_t> huge = test::MakeDib(Quadrants(40, 16));
    huge[4] = 0x11;  // 10001 pixels wide: the header claims more than 100 megapixels
    huge[5] = 0x27;
    huge[8] = 0x10;  // and 10000 high
    huge[9] = 0x27;
    std::vector<uint8_t> noDib = test::MakeDib(Quadrants(40, 16));
    // The first field is the header's own size, and no DIB header is 13 bytes long.
    noDib[0] = 13;

    for (const std::vector<uint8_t>& bytes : {huge, noDib}) {
        const test::HostBlock dib(bytes);
        const CMibImage image(dib.Handle(), "front", kSmallBox);
        EXPECT_FALSE(image.IsPrepared());
    }
    const CMibImage none(nullptr, "front", kSmallBox);
    EXPECT_FALSE(none.IsPrepared());
}

}  // namespace
