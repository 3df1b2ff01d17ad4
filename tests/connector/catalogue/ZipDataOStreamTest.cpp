/*
 * Packs texts and picture files into a zip through CMibZipDataOStream, then reads the archive back
 * as a map from entry name to content. Write puts text into data.xml, AddFile packs a picture at
 * once with kPackNow or leaves it waiting with 0, and Finish packs what waits and closes the
 * archive. Contents are therefore compared after Finish; read earlier, or after a lost write, the
 * archive gives an empty map.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Corvane/host/ETempFolder.h"
#include "EngineFixture.h"
#include "connector/catalogue/CMibZipDataOStream.h"
#include "support/FailingWrite.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace catalogue {
namespace {

using Entries = std::map<std::string, std::string>;

constexpr uint32_t kPackNow = CMibZipDataOStream::kPackNow;
constexpr uint32_t kDeleteAfter = CMibZipDataOStream::kDeleteAfterPacking;

// A stream on its own, as the engine makes it, and its archive read back.
class Stream {
public:
    Stream() : stream_("shop", kKeepArchive) {}
    ~Stream() { static_cast<void>(platform::RemoveFile(stream_.GetZipPath().c_str())); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    CMibZipDataOStream* operator->() { return &stream_; }
    // An archive that cannot be read and one without entries both come back as an empty map, so a
    // test expecting Entries{} does not tell them apart.
    Entries Archive() const { return ReadArchive(stream_.GetZipPath()).value_or(Entries{}); }

private:
    static constexpr bool kKeepArchive = true;
    CMibZipDataOStream stream_;
};

TEST(ZipDataStream, GivesEachPictureAnEntryOfItsOwn) {
    const support::ScratchFolder folder;
    const Chaine a = folder.AddFile("a/front.jpg", "picture a").c_str();
    const Chaine b = folder.AddFile("b/front.jpg", "picture b").c_str();
    const Chaine upper = folder.AddFile("c/FRONT.JPG", "picture c").c_str();
    const Chaine data = folder.AddFile("d/data.xml", "picture d").c_str();
    const Chaine bare = folder.AddFile("e/front", "picture e").c_str();
    const Chaine bare2 = folder.AddFile("f/front", "picture f").c_str();

    Stream stream;
    struct Case {
        Chaine path;
        const char* name;
    };
    // The order of the cases matters, since a name depends on those reserved before it. The number
    // counts names that differ only in letter case: after front.jpg and front_2.jpg, FRONT.JPG
    // becomes FRONT_3.JPG and keeps its capitals. The first picture called data.xml already gets
    // data_2.xml, because the text has that entry.
    for (const auto& [path, name] : {
             Case{a, "front.jpg"},
             Case{b, "front_2.jpg"},
             Case{upper, "FRONT_3.JPG"},
             Case{data, "data_2.xml"},
             Case{bare, "front"},
             Case{bare2, "front_2"},
             // The same path keeps its name, whatever its letter case.
             Case{Chaine(folder.PathOf("A/FRONT.jpg").c_str()), "front.jpg"},
         }) {
        EXPECT_EQ(stream->ReserveEntryName(path), name) << path.c_str();
    }

    stream->Write("<data/>");
    stream->AddFile(a, kPackNow);
    stream->AddFile(b, kPackNow);
    stream->AddFile(a, kPackNow);
    stream->AddFile(upper, 0);
    stream->AddFile(data, 0);
    stream->AddFile(bare2, kDeleteAfter);
    stream->Finish();

    // The picture e/front had its name reserved but was never added, so front is absent here while
    // front_2 keeps its number.
    EXPECT_EQ(stream.Archive(), (Entries{{"data.xml", "<data/>"},
                                         {"front.jpg", "picture a"},
                                         {"front_2.jpg", "picture b"},
                                         {"FRONT_3.JPG", "picture c"},
                                         {"data_2.xml", "picture d"},
                                         {"front_2", "picture f"}}));
    // The host's files stay, but for the one given to be deleted; the copies went.
    EXPECT_TRUE(folder.Has("a/front.jpg"));
    EXPECT_TRUE(folder.Has("d/data.xml"));
    EXPECT_FALSE(folder.Has("f/front"));
    EXPECT_FALSE(FileExists(ETempFolder::GetPath().CombinePath("entries1")));
    EXPECT_FALSE(FileExists(CMibZipDataOStream::MakeDataPath()));
}

TEST(ZipDataStream, AFileWaitingIsPackedOnceAtTheEnd) {
    const support::ScratchFolder folder;
    const Chaine picture = folder.AddFile("front.jpg", "first").c_str();
    Stream stream;
    stream->AddFile(picture, 0);
    stream->AddFile(Chaine(folder.PathOf("FRONT.JPG").c_str()), 0);
    EXPECT_EQ(stream.Archive(), Entries{});
    // Rewriting the file between AddFile and Finish shows when a waiting file is read: the archive
    // must hold the new content, not the first.
    WriteFile(picture, "at the end");
    stream->Finish();
    EXPECT_EQ(stream.Archive(), (Entries{{"data.xml", ""}, {"front.jpg", "at the end"}}));
}

TEST(ZipDataStream, APictureThatCannotBePackedFailsTheClose) {
    const support::ScratchFolder folder;
    for (const uint32_t flags : {kPackNow, 0U}) {
        Stream stream;
        const Chaine missing = folder.PathOf("missing.jpg").c_str();
        if (flags == kPackNow) {
            // With kPackNow the failure shows at once, yet catching it does not settle it: Finish
            // below must still throw.
            EXPECT_THROW(stream->AddFile(missing, flags), CMibZipException);
        } else {
            stream->AddFile(missing, flags);
        }
        try {
            stream->Finish();
            ADD_FAILURE() << flags;
        } catch (const EInetException& failure) {
            EXPECT_EQ(failure.GetCode(), EInetException::kNoMessage);
            EXPECT_NE(failure.GetMessage(), "");
        }
    }
}

TEST(ZipDataStream, ALostWriteFailsTheClose) {
    // A short text reaches the file when the stream finishes, a long one at once.
    const std::string longText(EInetFileOStream::kHeldSize + 1, 'x');
    {
        Stream stream;
        const support::FailingWrite failing(1);
        stream->Write("<data></data>");
        EXPECT_THROW(stream->Finish(), EInetException);
        EXPECT_TRUE(failing.Happened());
        EXPECT_EQ(stream.Archive(), Entries{});
    }
    {
        Stream stream;
        {
            // The fault ends with this block, so the next Write goes through. Finish must throw
            // all the same, because of the text lost earlier; otherwise a caller that writes on
            // would get an incomplete archive without notice.
            const support::FailingWrite failing(1);
            EXPECT_THROW(stream->Write(longText), EInetException);
        }
        stream->Write("</data>");
        EXPECT_THROW(stream->Finish(), EInetException);
        EXPECT_EQ(stream.Archive(), Entries{});
    }
}

}  // namespace
}  // namespace catalogue
