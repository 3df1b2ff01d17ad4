/*
 * Calls the exported picture functions as a host would and checks the handles, the last error and
 * the files on disk. A create call returns a token, CMibImageTable leads from the token to the
 * prepared file, and NMAImageFree deletes the file and ends the token. The tests therefore fetch
 * the path through ResultOf before they free a handle. Each test has its own context and scratch
 * folder from the fixture.
 */
#include <gtest/gtest.h>

#include "NUVMbAPI.h"
#include "connector/exports/Guarded.h"
#include "connector/pictures/CMibImage.h"
#include "connector/pictures/HostBlock.h"
#include "connector/pictures/PictureFiles.h"
#include "support/Scratch.h"

namespace {

using test::AsText;
using test::PngOf;

constexpr unsigned int kNoFlags = 0;
constexpr NMAImageHandle kNoImage = 0;

class PictureExports : public testing::Test {
protected:
    PictureExports() : context_(Params()) {}

    // Static, because it runs in the constructor's initialiser list, before context_ exists.
    static NUVMbAPIInitParams Params() {
        // Zeroed first, so that the fields not set below hold 0 and not leftover memory.
        NUVMbAPIInitParams params{};
        params.byteCount = sizeof params;
        params.siteKind = MIB_SITE_HANDHELD;  // needs no server
        params.smallBoxWidth = 100;
        params.smallBoxHeight = 100;
        params.bigBoxWidth = 300;
        params.bigBoxHeight = 300;
        return params;
    }

    NMAContext* Context() { return ToHandle(&context_); }
    int32_t LastError() const { return context_.GetLastErrorCode(); }

    // The prepared file of a live handle; empty for any other.
    static Chaine ResultOf(NMAImageHandle image) {
        const std::optional<CMibLocalImageRef> result = CMibImageTable::FindResult(image);
        return result ? result->GetPath() : Chaine();
    }

    support::ScratchFolder scratch_;

private:
    CNUVMbAPIInfos context_;
};

TEST_F(PictureExports, MissingArgumentsAreRefused) {
    // A valid DIB, so that in the calls with an empty or null title the title is the only thing to
    // refuse.
    const test::HostBlock dib(
        test::MakeDib({.size = {2, 2}, .index = [](int32_t, int32_t) { return uint8_t{0}; }}));
    // Kept as callables, so that each call runs right before its own checks and i names the one
    // that fails.
    const std::function<NMAImageHandle()> calls[] = {
        [&] { return NMAImageCreateFromFile(Context(), nullptr, MIB_IMAGE_SMALL, kNoFlags); },
        [&] { return NMAImageCreateFromFile(Context(), "", MIB_IMAGE_SMALL, kNoFlags); },
        [&] { return NMAImageCreateFromDIB(Context(), nullptr, "a", MIB_IMAGE_SMALL, kNoFlags); },
        [&] { return NMAImageCreateFromDIB(Context(), dib.Handle(), "", MIB_IMAGE_SMALL, 0); },
        [&] { return NMAImageCreateFromDIB(Context(), dib.Handle(), nullptr, MIB_IMAGE_BIG, 0); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        EXPECT_EQ(calls[i](), kNoImage) << i;
        EXPECT_EQ(LastError(), NMA_ERROR_BAD_PARAMETERS) << i;
    }
    const std::string path = scratch_.AddFile("photo.png", AsText(PngOf({5, 4})));
    // The file and the DIB are valid, so only the null context can be the cause. There is no
    // context to hold an error code, so the handle alone is checked.
    EXPECT_EQ(NMAImageCreateFromFile(nullptr, path.c_str(), MIB_IMAGE_SMALL, kNoFlags), kNoImage);
    EXPECT_EQ(NMAImageCreateFromDIB(nullptr, dib.Handle(), "a", MIB_IMAGE_SMALL, 0), kNoImage);
}

TEST_F(PictureExports, EachKindIsFittedIntoItsOwnBox) {
    const std::string source = scratch_.AddFile("photo.png", AsText(PngOf({600, 300})));
    const NMAImageHandle big = NMAImageCreateFromFile(Context(), source.c_str(), MIB_IMAGE_BIG, 0);
    const NMAImageHandle small =
        NMAImageCreateFromFile(Context(), source.c_str(), MIB_IMAGE_SMALL, 0);
    ASSERT_NE(big, kNoImage);
    ASSERT_NE(small, kNoImage);
    // Copied now, since a freed handle no longer leads to its path.
    const Chaine bigFile = ResultOf(big);
    const Chaine smallFile = ResultOf(small);
    EXPECT_NE(bigFile, smallFile);
    EXPECT_EQ(test::ReadPicture(bigFile.c_str())->bitmap.GetSize(), (imaging::Size{300, 150}));
    EXPECT_EQ(test::ReadPicture(smallFile.c_str())->bitmap.GetSize(), (imaging::Size{100, 50}));

    // Freed one after the other to show that each handle owns its own file, although both come
    // from one source.
    NMAImageFree(big);
    EXPECT_FALSE(bigFile.Exists());
    EXPECT_TRUE(smallFile.FileExists());
    NMAImageFree(small);
    EXPECT_FALSE(smallFile.Exists());
    EXPECT_TRUE(Chaine(source.c_str()).FileExists());
}

TEST_F(PictureExports, TheSourceIsDeletedWhenAskedAlsoWhenNoPictureComesOfIt) {
    const std::string converted = scratch_.AddFile("photo.png", AsText(PngOf({50, 40})));
    const std::string undecodable = scratch_.AddFile("notes.png", "not a picture");

    const NMAImageHandle image =
        NMAImageCreateFromFile(Context(), converted.c_str(), MIB_IMAGE_SMALL, kImageDeleteSource);
    ASSERT_NE(image, kNoImage);
    const Chaine made = ResultOf(image);
    // Creating the picture must leave the source in place; it goes only when the handle is freed.
    EXPECT_TRUE(scratch_.Has("photo.png"));
    NMAImageFree(image);
    EXPECT_FALSE(made.Exists());
    EXPECT_FALSE(scratch_.Has("photo.png"));

    // A failed call returns no handle that could be freed later, so the source has to be gone when
    // the call returns.
    EXPECT_EQ(
        NMAImageCreateFromFile(Context(), undecodable.c_str(), MIB_IMAGE_SMALL, kImageDeleteSource),
        kNoImage);
    EXPECT_FALSE(scratch_.Has("notes.png"));
    // A picture that cannot be made is no error of the context's.
    EXPECT_EQ(LastError(), NMA_ERROR_NONE);
}

TEST_F(PictureExports, AHandleIsValidFromItsCreationToItsOneFree) {
    const test::HostBlock dib(
        test::MakeDib({.size = {2, 2}, .index = [](int32_t, int32_t) { return uint8_t{0}; }}));
    const NMAImageHandle first = NMAImageCreateFromDIB(Context(), dib.Handle(), "a", 0, 0);
    ASSERT_NE(first, kNoImage);
    const Chaine made = ResultOf(first);
    EXPECT_TRUE(made.FileExists());

    NMAImageFree(first);
    EXPECT_FALSE(made.Exists());
    EXPECT_TRUE(ResultOf(first).IsEmpty());
    // A second free, the free of no image and the free of a token far above the last one must all
    // do nothing. The test has only to survive them.
    NMAImageFree(first);
    NMAImageFree(kNoImage);
    NMAImageFree(first + 1000);

    // A token is never issued again, so the stale one stays refused.
    const NMAImageHandle second = NMAImageCreateFromDIB(Context(), dib.Handle(), "a", 0, 0);
    // Greater and not merely different: with growing tokens a freed value cannot come back.
    EXPECT_GT(second, first);
    // Checked while the second image is alive, when a reused token would find that image's file.
    EXPECT_TRUE(ResultOf(first).IsEmpty());
    EXPECT_FALSE(ResultOf(second).IsEmpty());
    NMAImageFree(second);
}

}  // namespace
