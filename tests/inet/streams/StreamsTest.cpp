/*
 * Checks the concrete input and output streams and the filters stacked on them, using in-memory
 * ends that record how they are used. On the input side Fill pulls bytes through ReadRaw into a
 * look-ahead, Take consumes them, and a filter first drains what the stream below already holds
 * and hands back its unread rest when destroyed. On the output side Write passes through a
 * filter's WriteRaw to the inner stream, and Finish closes the chain once. Filters keep plain
 * pointers to their inner stream, so the inner one is declared first and outlives them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "inet/EInetException.h"
#include "inet/streams/EInetChaineIStream.h"
#include "inet/streams/EInetChaineOStream.h"
#include "inet/streams/EInetComputeSizeOStream.h"
#include "inet/streams/EInetDecodeFIStream.h"
#include "inet/streams/EInetEncodeFOStream.h"
#include "inet/streams/EInetFileDebugFIStream.h"
#include "inet/streams/EInetFileIStream.h"
#include "inet/streams/EInetFileOStream.h"
#include "inet/streams/EInetFilterOStream.h"
#include "inet/streams/EInetLimitedLengthFIStream.h"
#include "inet/streams/EInetLimitedLengthFOStream.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using namespace std::string_literals;

// Hands out its pieces one per read, cut to the size asked. Like a peer that keeps its connection
// open, it has nothing more once they are gone: a wait then runs out, and a read would block, so
// it notes that it stalled.
class ScriptedSource : public EInetIStream {
public:
    explicit ScriptedSource(std::deque<std::string> pieces, Charset charset = Charset::Undecided)
        : pieces_(std::move(pieces)), charset_(charset) {}

    // Answers at once instead of sleeping, and counts the calls, so a test can show that a filter
    // never asked the peer.
    bool WaitForData(uint32_t /*timeoutSeconds*/) override {
        ++waits;
        return !pieces_.empty();
    }
    uint32_t GetAvailable() override { return 0; }
    uint32_t GetCharset() override { return CodeOf(charset_); }

    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        ++reads;
        // Zero bytes is how a reader learns that nothing came. The flag tells this apart from a
        // read that was served.
        if (pieces_.empty()) {
            stalled = true;
            return 0;
        }
        std::string& piece = pieces_.front();
        const auto count = std::min<uint32_t>(size, static_cast<uint32_t>(piece.size()));
        std::memcpy(buffer, piece.data(), count);
        // What did not fit stays at the front for the next read: "12345678" read with a size of 5
        // gives "12345" and leaves "678".
        piece.erase(0, count);
        if (piece.empty()) pieces_.pop_front();
        return count;
    }

    uint32_t waits = 0;
    uint32_t reads = 0;
    bool stalled = false;

private:
    std::deque<std::string> pieces_;
    Charset charset_;
};

// Counts what reaches it, and can refuse it.
class Sink : public EInetOStream {
public:
    explicit Sink(Charset charset = Charset::Windows1252) : EInetOStream(CodeOf(charset)) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        // A refused write is recorded too, so the list shows attempts, not acceptances.
        writes.emplace_back(static_cast<const char*>(data), size);
        return accepting;
    }
    void Close() override { ++closes; }

    // Joins the writes for tests that care about the bytes and not about how they were split.
    std::string All() const {
        std::string all;
        for (const auto& write : writes) all += write;
        return all;
    }

    std::vector<std::string> writes;
    bool accepting = true;
    uint32_t closes = 0;
};

// Looks at the bytes held but not yet consumed, without moving the read offset. Copying them into
// a string keeps the result valid after the look-ahead changes.
std::string Untaken(const EInetIStream& stream) {
    return std::string(stream.lookAhead.View().substr(stream.readOffset, stream.UntakenCount()));
}

// Everything the stream delivers, read as its users do.
std::string ReadAll(EInetIStream& stream) {
    // Each Fill adds to the look-ahead, so the bytes gather and are taken in one go. Bytes held
    // before the call come first, and a last Fill that returns false may still have added some.
    while (stream.Fill()) {
    }
    return std::string(stream.Take(EInetIStream::kAll).View());
}

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

// Returns the code of a raised EInetException, or 0 if the action ends normally. Exceptions of
// other types pass through and fail the test.
template <class Action>
int32_t RaisedCode(Action action) {
    try {
        action();
    } catch (const EInetException& e) {
        return e.GetCode();
    }
    return 0;
}

// ---- Texts and counters

TEST(InetChaineStreams, ATextIsReadAndWrittenWhole) {
    EInetChaineIStream empty(Chaine::Empty);
    EXPECT_FALSE(empty.Fill());

    // The s suffix keeps the length, so the zero byte counts as one of the 5 and does not end the
    // text.
    EInetChaineIStream text(Chaine("ab\0cd"s));
    EXPECT_EQ(text.GetAvailable(), 5U);
    ASSERT_TRUE(text.Fill());
    EXPECT_EQ(text.GetAvailable(), 0U);
    EXPECT_FALSE(text.Fill());
    EXPECT_EQ(Untaken(text), "ab\0cd"s);

    // The target already holds "<", which must survive: the stream appends to the text it is
    // given.
    Chaine target = "<";
    EInetChaineOStream out(&target, CodeOf(Charset::Utf8));
    out.Write(Chaine("a\0b"s));
    out.Write("c");
    EXPECT_EQ(target.View(), "<a\0bc"s);
    EXPECT_EQ(out.GetCharset(), CodeOf(Charset::Utf8));
}

TEST(InetComputeSizeOStream, CountsEveryByteAndKeepsNone) {
    EInetComputeSizeOStream counter(CodeOf(Charset::Utf8));
    counter.Write(Chaine("abc"));
    counter.Write(Chaine("defg"));
    EXPECT_EQ(counter.count, 7U);

    // Through an encoding filter it counts the encoded bytes.
    EInetEncodeFOStream encoded(&counter);
    // The accented letter takes two bytes in UTF-8 and no mark is written before it, so the count
    // goes from 7 to 9.
    encoded.Write(Chaine(u"é"_ansi));
    EXPECT_EQ(counter.count, 9U);
}

// ---- Files

class InetFileStreams : public testing::Test {
protected:
    support::ScratchFolder scratch_;
};

TEST_F(InetFileStreams, AFileIsWrittenThenReadInBlocks) {
    // The content is 5004 bytes with a zero byte inside. The file first holds something longer, so
    // leftovers would show if opening it for writing did not truncate it.
    const std::string content = std::string(5000, 'x') + "\0end"s;
    const Chaine path(scratch_.AddFile("data.bin", "an older and longer content"s + content));
    {
        EInetFileOStream out(path, EInetFileOStream::DeleteOnClose::No, CodeOf(Charset::Utf8));
        out.Write(Chaine(content));
        out.Finish();
    }
    EXPECT_EQ(scratch_.Read("data.bin"), content);

    EInetFileIStream in(path, EInetFileIStream::DeleteOnClose::No);
    // A block is 4096 bytes and is the most that is announced, although 5004 are in the file. The
    // remaining 908 come with later Fills.
    EXPECT_EQ(in.GetAvailable(), 4096U);
    ASSERT_TRUE(in.Fill());
    EXPECT_EQ(in.UntakenCount(), 4096U);
    EXPECT_EQ(ReadAll(in), content);
}

TEST_F(InetFileStreams, EveryByteAcceptedReachesTheFileThoughTheStreamIsNotFinished) {
    // The sizes sit around the stream's own holding block: well below it, crossing it by one byte,
    // and longer than it in a single write. Each takes a different way to the file, and the last
    // case also checks that held bytes go out before a long write.
    constexpr uint32_t kBlock = EInetFileOStream::kHeldSize;
    const struct {
        const char* what;
        std::vector<uint32_t> sizes;
    } cases[] = {
        {"a short write", {31}},
        {"a block filled, then a short write", {kBlock - 1, 2}},
        {"a write longer than a block", {kBlock + 1}},
        {"short writes around a long one", {5, kBlock + 1, 7}},
    };
    for (const auto& [what, sizes] : cases) {
        std::string expected;
        {
            // The stream leaves its scope without Finish, so its destructor has to write what is
            // still held.
            EInetFileOStream out(Chaine(scratch_.PathOf("unfinished.xml")),
                                 EInetFileOStream::DeleteOnClose::No, 0);
            for (const uint32_t size : sizes) {
                // The fill letter depends on the offset, so pieces written in the wrong order
                // would show. After 5 bytes, for example, the next piece is made of 'f'.
                const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
                out.Write(piece);
                expected += piece;
            }
        }
        const std::string written = scratch_.Read("unfinished.xml");
        EXPECT_EQ(written.size(), expected.size()) << what;
        // Comparing inside EXPECT_TRUE keeps thousands of bytes out of a failure message; the size
        // check before it tells how much is missing.
        EXPECT_TRUE(written == expected) << what;
    }
}

TEST_F(InetFileStreams, DeletingOnCloseRemovesTheFile) {
    const Chaine read(scratch_.AddFile("read.xml", "<a/>"));
    const Chaine written(scratch_.PathOf("written.xml"));
    {
        EInetFileIStream in(read, EInetFileIStream::DeleteOnClose::Yes);
        EInetFileOStream out(written, EInetFileOStream::DeleteOnClose::Yes, 0);
        out.Write(Chaine(ReadAll(in)));
        // The file exists while the stream is open. Removal happens when the streams are destroyed
        // at the end of the block, without a call to Finish.
        EXPECT_TRUE(scratch_.Has("written.xml"));
    }
    EXPECT_FALSE(scratch_.Has("read.xml"));
    EXPECT_FALSE(scratch_.Has("written.xml"));
}

TEST_F(InetFileStreams, FailuresOfTheFileRaiseTheFileException) {
    const Chaine missing(scratch_.PathOf("missing.xml"));
    try {
        EInetFileIStream in(missing, EInetFileIStream::DeleteOnClose::No);
        ADD_FAILURE() << "opened a missing file";
    } catch (const EInetFileStreamException& e) {
        EXPECT_EQ(e.GetFileError().cause, EInetFileError::Cause::FileNotFound);
        EXPECT_EQ(e.GetFileError().fileName, missing);
        EXPECT_FALSE(e.GetMessage().IsEmpty());
    }
    // The output stream opens its file in the constructor, so a missing folder is reported there
    // and not at the first write.
    EXPECT_THROW(EInetFileOStream(Chaine(scratch_.PathOf("no folder\\a.xml")),
                                  EInetFileOStream::DeleteOnClose::No, 0),
                 EInetFileStreamException);

    // Another writer is kept out while one holds the file.
    const Chaine path(scratch_.PathOf("held.xml"));
    EInetFileOStream out(path, EInetFileOStream::DeleteOnClose::No, 0);
    EXPECT_THROW(EInetFileOStream(path, EInetFileOStream::DeleteOnClose::No, 0),
                 EInetFileStreamException);

    // After Close, the file is gone from the stream.
    out.Finish();
    // WriteRaw is called directly, below Write and its muting, to see the file stream's own answer
    // once it has no file.
    EXPECT_THROW(out.WriteRaw("x", 1), EInetFileStreamException);
    EInetFileIStream in(path, EInetFileIStream::DeleteOnClose::No);
    in.Close();
    EXPECT_THROW(in.Fill(), EInetFileStreamException);
}

// ---- Input filters

// Has a body for nothing of its own.
class PlainFilter : public EInetFilterIStream {
public:
    using EInetFilterIStream::EInetFilterIStream;
    // The qualified name runs the base version. Without it, the call would come back to this
    // override and recurse without end.
    uint32_t GetAvailable() override { return EInetFilterIStream::GetAvailable(); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        return EInetFilterIStream::ReadRaw(buffer, size);
    }
};

TEST(InetFilterIStream, BytesSeenBelowComeFirstAndWhatIsLeftGoesBack) {
    ScriptedSource source({"0123456789", "abc"});
    ASSERT_TRUE(source.Fill());
    // Leaves "23456789" in the source's look-ahead, which the filter must deliver before it reads
    // anything new.
    source.Take(2);
    {
        PlainFilter filter(&source);
        ASSERT_TRUE(filter.Fill());
        // The source's untaken bytes, not a new read.
        EXPECT_EQ(Untaken(filter), "23456789");
        EXPECT_EQ(source.reads, 1U);
        EXPECT_EQ(filter.Take(3), "234");
    }
    // The offset was 2 before the filter came. Giving back "56789" rebuilds the look-ahead, so the
    // offset starts again at 0.
    EXPECT_EQ(source.readOffset, 0U);
    EXPECT_EQ(Untaken(source), "56789");
    // The filter took them all from the source, whose position stays where that left it.
    EXPECT_EQ(source.position, EInetStreamPosition(0, 10));
    EXPECT_EQ(ReadAll(source), "56789abc");
}

TEST(InetFilterIStream, AFilterGivesBackInFrontOfWhatTheInnerStillHolds) {
    ScriptedSource source({"abcdef"});
    // Held by pointer so that the filter can be destroyed in mid-test, after the source has been
    // changed.
    auto filter = std::make_unique<PlainFilter>(&source);
    ASSERT_TRUE(filter->Fill());
    filter->Take(1);
    // A reader below put bytes back meanwhile.
    source.lookAhead = Chaine("--xyz");
    // The "--" lies before the offset and counts as consumed, so it must vanish. The filter's
    // "bcdef" is then placed in front of "xyz".
    source.readOffset = 2;
    filter.reset();
    EXPECT_EQ(source.readOffset, 0U);
    EXPECT_EQ(Untaken(source), "bcdefxyz");
}

TEST(InetLimitedLengthFIStream, TheBodyEndsAtItsLengthAndTheRestStaysBelow) {
    ScriptedSource source({"12345678"});
    {
        EInetLimitedLengthFIStream body(&source, 5);
        EXPECT_EQ(body.GetAvailable(), 0U);
        // The filter asks the source for no more than 5 bytes, so "678" is never read from it and
        // remains for the next reader.
        EXPECT_EQ(ReadAll(body), "12345");
        EXPECT_EQ(body.GetRemaining(), 0U);
        EXPECT_FALSE(body.Fill());
    }
    EXPECT_EQ(ReadAll(source), "678");

    ScriptedSource unlimited({"123", "456"});
    // A length of 0 means that no length is known: the filter reads until the source has nothing
    // more.
    EInetLimitedLengthFIStream whole(&unlimited, 0);
    EXPECT_EQ(ReadAll(whole), "123456");
}

TEST(InetLimitedLengthFIStream, ABodyCutShortIsAnError) {
    ScriptedSource source({"123"});
    EInetLimitedLengthFIStream body(&source, 5);
    try {
        // The source gives "123" and then nothing while 2 bytes are still due. The filter raises
        // an error there, since a plain end would let a truncated body look complete.
        ReadAll(body);
        FAIL() << "a body of 3 bytes out of 5 passed for whole";
    } catch (const EInetStreamException& error) {
        EXPECT_EQ(error.GetCode(), static_cast<int32_t>(Message::InetBodyCutShort));
    }
    EXPECT_EQ(body.GetRemaining(), 2U);
}

TEST(InetLimitedLengthFIStream, NoReadAsksForMoreThanRemains) {
    struct Offering : ScriptedSource {
        using ScriptedSource::ScriptedSource;
        // Promises more than the body may hold, so the filter has to lower the figure itself.
        uint32_t GetAvailable() override { return 1000; }
    } source({std::string(1500, 'a')});
    EInetLimitedLengthFIStream body(&source, 1003);
    EXPECT_EQ(body.GetAvailable(), 1000U);
    ASSERT_TRUE(body.Fill());
    // Now 1003 - 1000 = 3 bytes remain, and the announced amount is the smaller of that and the
    // source's 1000.
    EXPECT_EQ(body.GetAvailable(), 3U);
    ASSERT_TRUE(body.Fill());
    // The base asks for 2 at least; the filter still gives nothing beyond the length.
    EXPECT_EQ(body.GetAvailable(), 1U);
    // The second Fill brought 2 bytes. This one adds the last byte and still returns false, which
    // makes 1000 + 2 + 1 = 1003.
    EXPECT_FALSE(body.Fill());
    EXPECT_EQ(body.UntakenCount(), 1003U);
}

// A peer that keeps its connection open sends nothing after its answer: a filter must not wait
// for it when a read would find data at once.
TEST(InetFilterIStream, AWaitAnswersAtOnceWhenAReadNeedsNothingFromThePeer) {
    {
        ScriptedSource source({"abc"});
        ASSERT_TRUE(source.Fill());
        source.Take(1);
        PlainFilter filter(&source);
        // "bc" is still held below, so a read would be served from memory. Passing the wait on to
        // the source would block for a peer that has no reason to send.
        EXPECT_TRUE(filter.WaitForData(EInetIStream::kNoTimeLimit));
        EXPECT_EQ(source.waits, 0U);
    }
    {
        // Two filters up, bytes held by the lowest stream.
        ScriptedSource source({"<a/>"});
        ASSERT_TRUE(source.Fill());
        EInetLimitedLengthFIStream body(&source, 4);
        // The held bytes are two levels down, so the question has to travel through both filters
        // before anyone turns to the peer.
        PlainFilter top(&body);
        EXPECT_TRUE(top.WaitForData(EInetIStream::kNoTimeLimit));
        EXPECT_EQ(source.waits, 0U);
    }
    {
        ScriptedSource source({"<a/>"});
        EInetLimitedLengthFIStream body(&source, 4);
        EXPECT_EQ(ReadAll(body), "<a/>");
        // The body has reached its length, so a read would report the end at once and the answer
        // is yes. The stalled flag also proves that ReadAll did not try a read beyond the length.
        EXPECT_TRUE(body.WaitForData(EInetIStream::kNoTimeLimit));
        EXPECT_EQ(source.waits, 0U);
        EXPECT_FALSE(source.stalled);
    }
    {
        // Nothing is held anywhere: the peer's wait decides.
        ScriptedSource source({});
        EInetLimitedLengthFIStream body(&source, 4);
        EXPECT_FALSE(body.WaitForData(1));
        EXPECT_EQ(source.waits, 1U);
    }
}

TEST(InetFileDebugFIStream, EveryByteReadIsCopiedOnce) {
    support::ScratchFolder scratch;
    ScriptedSource source({"<orders>", "<order/>", "</orders>"});
    {
        EInetFileDebugFIStream copy(&source, Chaine(scratch.PathOf("copy.xml")));
        // The copy holds each read as soon as it returns, for whoever looks while it goes on.
        ASSERT_TRUE(copy.Fill());
        EXPECT_EQ(scratch.Read("copy.xml"), "<orders>");
        ASSERT_TRUE(copy.Fill());
        EXPECT_EQ(scratch.Read("copy.xml"), "<orders><order/>");
        // Takes the 8 bytes of the first piece and 2 of the second. The other 6, "rder/>", go back
        // to the source at the end of the block.
        EXPECT_EQ(copy.Take(10), "<orders><o");
    }
    // What went back unread was copied when it was read, and is not copied again.
    EXPECT_EQ(scratch.Read("copy.xml"), "<orders><order/>");
    // The third piece is read after the filter is gone, so it reaches this reader but not the
    // copy.
    EXPECT_EQ(ReadAll(source), "rder/></orders>");

    ScriptedSource uncopied({"abc"});
    // An empty path turns copying off, and the filter simply passes the bytes on.
    EInetFileDebugFIStream none(&uncopied, Chaine());
    EXPECT_EQ(ReadAll(none), "abc");
}

// Hides digits, and marks where it was finished; or refuses every write.
class HideDigits : public EInetFilterOStream {
public:
    enum class Writes : bool { Accepted, Refused };

    explicit HideDigits(EInetOStream* file, Writes writes = Writes::Accepted)
        : EInetFilterOStream(file), writes_(writes) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        if (writes_ == Writes::Refused) return false;
        // Works on its own copy of the bytes. Changing them in place would alter what the reader
        // receives, because the data belongs to the caller.
        std::string bytes(static_cast<const char*>(data), size);
        std::ranges::replace_if(
            bytes, [](char c) { return c >= '0' && c <= '9'; }, '#');
        return EInetFilterOStream::WriteRaw(bytes.data(), size);
    }
    void Close() override {
        // The mark has to go out before the base Close, which closes the file below and makes
        // further writes fail.
        EInetFilterOStream::WriteRaw("[end]", 5);
        EInetFilterOStream::Close();
    }

private:
    Writes writes_;
};

TEST(InetFileDebugFIStream, TheCopyGoesThroughItsFilterAndTheReaderGetsTheBytesUnchanged) {
    support::ScratchFolder scratch;
    ScriptedSource source({"<a>12</a>", "<b>3</b>"});
    {
        // The function receives the stream of the copy's file and returns a filter to write
        // through. The copying stream owns that filter from then on.
        EInetFileDebugFIStream copy(
            &source, Chaine(scratch.PathOf("copy.xml")),
            [](EInetOStream* file) { return std::make_unique<HideDigits>(file); });
        EXPECT_EQ(ReadAll(copy), "<a>12</a><b>3</b>");
        EXPECT_EQ(scratch.Read("copy.xml"), "<a>##</a><b>#</b>");
    }
    // The mark appears only now: destroying the copying stream closed its filter, which the reads
    // had not done.
    EXPECT_EQ(scratch.Read("copy.xml"), "<a>##</a><b>#</b>[end]");

    ScriptedSource unfiltered({"<a>1</a>"});
    {
        // A function that returns null asks for no filter, so the bytes reach the file as they
        // are, digits included.
        EInetFileDebugFIStream copy(&unfiltered, Chaine(scratch.PathOf("plain.xml")),
                                    [](EInetOStream* /*file*/) { return nullptr; });
        EXPECT_EQ(ReadAll(copy), "<a>1</a>");
    }
    EXPECT_EQ(scratch.Read("plain.xml"), "<a>1</a>");
}

TEST(InetFileDebugFIStream, AFailingCopyFailsTheRead) {
    support::ScratchFolder scratch;
    {
        // The file is closed under the filter, so that writing it fails.
        ScriptedSource source({"<a/>"});
        EInetFileDebugFIStream copy(&source, Chaine(scratch.PathOf("closed.xml")),
                                    [](EInetOStream* file) {
                                        file->Finish();
                                        return std::make_unique<HideDigits>(file);
                                    });
        // The file's own exception comes out of Fill, so the reader learns that the copy is broken
        // even though the source had data.
        EXPECT_THROW(copy.Fill(), EInetFileStreamException);
    }
    ScriptedSource source({"<a/>"});
    EInetFileDebugFIStream copy(
        &source, Chaine(scratch.PathOf("refused.xml")), [](EInetOStream* file) {
            return std::make_unique<HideDigits>(file, HideDigits::Writes::Refused);
        });
    // Here the filter returns false instead of throwing, and the failed copy surfaces as the
    // general write error.
    EXPECT_EQ(RaisedCode([&] { copy.Fill(); }), CodeOf(Message::InetWriteFailed));
}

// ---- Decoding

// Decides its set once it holds `needed` bytes.
class LateDetection : public EInetEncodedBuffer {
public:
    LateDetection(uint32_t needed, Charset answer)
        : EInetEncodedBuffer(Charset::Undecided), needed_(needed), answer_(answer) {}

    // Receives the number of bytes collected so far, not the size of the last read, so the
    // threshold can be met over several reads.
    Charset DetectCharset(const uint8_t* /*bytes*/, uint32_t size) override {
        return size >= needed_ ? answer_ : Charset::Undecided;
    }

private:
    uint32_t needed_;
    Charset answer_;
};

TEST(InetDecodeFIStream, TheSetComesFromTheDecoderTheInnerOrTheDocument) {
    const struct {
        // The expected text is in Windows-1252, where the accented letter is the single byte E9.
        // The first case splits its UTF-8 pair C3 A9 between two pieces, so half a character must
        // be kept for the next read. Byte order marks choose the set and do not appear in the
        // text.
        std::deque<std::string> pieces;
        Charset inner;
        Charset decoder;
        std::string text;
    } cases[] = {
        {{"caf\xC3", "\xA9 ok"}, Charset::Undecided, Charset::Utf8, "caf\xE9 ok"},
        {{"caf\xC3\xA9"}, Charset::Utf8, Charset::Undecided, "caf\xE9"},
        {{"\xEF\xBB\xBF", "caf\xC3\xA9"}, Charset::Undecided, Charset::Undecided, "caf\xE9"},
        {{"\xFF\xFE", "a\0"s, "\xE9\0"s}, Charset::Undecided, Charset::Undecided, "a\xE9"},
        {{"\xFE\xFF\0a\0\xE9"s}, Charset::Undecided, Charset::Undecided, "a\xE9"},
        {{"\x82t\x82"}, Charset::Ibm850, Charset::Undecided, "\xE9t\xE9"},
        {{"caf\xE9"}, Charset::Latin1, Charset::Undecided, "caf\xE9"},
        // The decoder's set wins over the inner's.
        {{"\xC3\xA9"}, Charset::Latin1, Charset::Utf8, "\xE9"},
    };
    for (const auto& [pieces, inner, decoder, text] : cases) {
        ScriptedSource source(pieces, inner);
        // The buffer is only lent to the decoding stream, so it is declared before it and
        // destroyed after it.
        EInetEncodedBuffer buffer(decoder);
        EInetDecodeFIStream decoded(&source, &buffer);
        // This names the set of the decoded text, so it is the same for every source set in the
        // table.
        EXPECT_EQ(decoded.GetCharset(), CodeOf(Charset::Windows1252));
        EXPECT_EQ(ReadAll(decoded), text) << testing::PrintToString(pieces.front());
    }
}

TEST(InetDecodeFIStream, BytesCollectedWhileUndecidedAreDeliveredInOrder) {
    ScriptedSource source({"ab", "cd", "ef"});
    LateDetection buffer(4, Charset::Latin1);
    EInetDecodeFIStream decoded(&source, &buffer);
    char text[8] = {};
    // After "ab" the set is still unknown, so the same call reads on. "cd" brings 4 bytes, the set
    // is settled, and the whole "abcd" is delivered.
    EXPECT_EQ(decoded.ReadRaw(text, 8), 4U);
    EXPECT_EQ(std::string(text, 4), "abcd");
    EXPECT_EQ(source.reads, 2U);
    EXPECT_EQ(decoded.ReadRaw(text, 8), 2U);
    EXPECT_EQ(std::string(text, 2), "ef");
}

TEST(InetDecodeFIStream, HeldBytesAreDecodedWithoutWaitingForThePeer) {
    // Undecided for 6 bytes, read 4 at a time: 8 bytes are held when the set is known.
    ScriptedSource source({"abcd", "efgh"});
    LateDetection buffer(6, Charset::Utf8);
    EInetDecodeFIStream decoded(&source, &buffer);
    char text[4] = {};
    EXPECT_EQ(decoded.ReadRaw(text, 4), 4U);
    EXPECT_EQ(std::string(text, 4), "abcd");

    // The decoder still holds "efgh" from the second read, enough to decode without the source.
    EXPECT_TRUE(decoded.WaitForData(EInetIStream::kNoTimeLimit));
    EXPECT_EQ(source.waits, 0U);
    EXPECT_EQ(decoded.ReadRaw(text, 4), 4U);
    EXPECT_EQ(std::string(text, 4), "efgh");
    EXPECT_FALSE(source.stalled);

    // Half a character is no character: the peer's wait decides.
    ScriptedSource half({"\xC3"}, Charset::Utf8);
    EInetEncodedBuffer utf8(Charset::Undecided);
    EInetDecodeFIStream waiting(&half, &utf8);
    // C3 opens a two-byte sequence, so nothing can be delivered yet, and the wait must go down to
    // the source for the second byte.
    EXPECT_EQ(waiting.ReadRaw(text, 4), 0U);
    EXPECT_FALSE(waiting.WaitForData(1));
    EXPECT_EQ(half.waits, 1U);
}

TEST(InetDecodeFIStream, ADocumentThatNeverTellsItsSetIsRefusedAfter1024Bytes) {
    // 1023 bytes are still under the limit; the one after them makes 1024 and ends the search. The
    // third piece must stay unread, hence 2 reads.
    ScriptedSource endless({std::string(1023, '<'), "<", "never read"});
    EInetEncodedBuffer undecided(Charset::Undecided);
    EInetDecodeFIStream decoded(&endless, &undecided);
    EXPECT_EQ(RaisedCode([&] { decoded.Fill(); }), CodeOf(Message::InetEncodingUndetermined));
    EXPECT_EQ(endless.reads, 2U);

    // One that ends before delivers nothing.
    ScriptedSource shorter({std::string(1023, '<')});
    EInetEncodedBuffer other(Charset::Undecided);
    EInetDecodeFIStream cut(&shorter, &other);
    // The source ended one byte below the limit, so this is a plain end without an exception, and
    // the undecided bytes are not delivered.
    EXPECT_FALSE(cut.Fill());
}

TEST(InetDecodeFIStream, ConversionFailuresPassThroughAndTheDecoderStaysItsCreators) {
    // A9 can only continue a UTF-8 sequence, and here nothing opens one, so the conversion raises.
    ScriptedSource source({"ok\xA9"}, Charset::Utf8);
    auto buffer = std::make_unique<EInetEncodedBuffer>(Charset::Undecided);
    {
        EInetDecodeFIStream decoded(&source, buffer.get());
        EXPECT_EQ(RaisedCode([&] { decoded.Fill(); }), CodeOf(Message::InetUtf8EmptySequence));
    }
    // The buffer can still be read after the decoding stream is gone, since that stream does not
    // own it. It has taken over the source's set and still holds all the bytes, even the valid
    // "ok": a failed conversion consumes nothing.
    EXPECT_EQ(buffer->GetCharset(), Charset::Utf8);
    EXPECT_EQ(std::string(buffer->GetUnread(), buffer->GetUnreadCount()), "ok\xA9");

    // The set of this text is recognised but has no conversion, so the error differs from that of
    // a set that is never found.
    ScriptedSource unknown({"\0\0\xFE\xFF\x61\x62"s});
    EInetEncodedBuffer detected(Charset::Undecided);
    EInetDecodeFIStream decoded(&unknown, &detected);
    EXPECT_EQ(RaisedCode([&] { decoded.Fill(); }), CodeOf(Message::InetCharsetNotImplemented));
}

// ---- Output filters

TEST(InetEncodeFOStream, EachWriteLeavesConvertedInOnePieceAfterOneMark) {
    Sink sink(Charset::Utf16LittleEndian);
    EInetEncodeFOStream encoded(&sink);
    EXPECT_EQ(encoded.GetCharset(), CodeOf(Charset::Utf16LittleEndian));
    encoded.Write(Chaine(u"é"_ansi));
    encoded.Write(Chaine("a"));
    // The mark FF FE travels in the same raw write as the first character and is not repeated
    // before the "a".
    EXPECT_EQ(sink.writes, (std::vector{"\xFF\xFE\xE9\0"s, "a\0"s}));

    Sink utf8(Charset::Utf8);
    EInetEncodeFOStream toUtf8(&utf8);
    toUtf8.Write(Chaine(u"€"_ansi));
    // UTF-8 output starts without a mark: the three bytes are the euro sign alone.
    EXPECT_EQ(utf8.All(), "\xE2\x82\xAC");
    toUtf8.Finish();
    EXPECT_EQ(utf8.closes, 1U);
    // Finishing the filter already finished the inner stream, so finishing that one again must not
    // close it twice.
    utf8.Finish();
    EXPECT_EQ(utf8.closes, 1U);
}

TEST(InetEncodeFOStream, ARefusedWriteIsReportedAndASetWithoutConversionRaises) {
    Sink refusing(Charset::Utf8);
    refusing.accepting = false;
    EInetEncodeFOStream encoded(&refusing);
    EXPECT_EQ(RaisedCode([&] { encoded.Write(Chaine("a")); }), CodeOf(Message::InetWriteFailed));
    EXPECT_TRUE(encoded.IsMuted());

    Sink unknown(Charset::Unsupported);
    EInetEncodeFOStream toUnknown(&unknown);
    EXPECT_EQ(RaisedCode([&] { toUnknown.Write(Chaine("a")); }),
              CodeOf(Message::InetCharsetNotImplemented));
    // The conversion raises before anything is passed on, so the inner stream sees no write at
    // all.
    EXPECT_TRUE(unknown.writes.empty());
}

TEST(InetLimitedLengthFOStream, NothingPassesBeyondTheAnnouncedLength) {
    {
        Sink sink;
        EInetLimitedLengthFOStream body(&sink, 10);
        body.Write(Chaine("123456"));
        // 6 + 4 gives exactly 10, which is still allowed; the error starts with the eleventh byte.
        body.Write(Chaine("7890"));
        EXPECT_EQ(sink.All(), "1234567890");
        EXPECT_EQ(body.GetWritten(), 10U);
    }
    {
        Sink sink;
        EInetLimitedLengthFOStream body(&sink, 10);
        body.Write(Chaine("123456"));
        // Of these 6 bytes, 4 still fit and are sent, and the error follows for the other 2. The
        // receiver thus gets the full announced length and nothing after it.
        EXPECT_EQ(RaisedCode([&] { body.Write(Chaine("7890ab")); }),
                  CodeOf(Message::InetTooMuchDataSent));
        EXPECT_EQ(sink.All(), "1234567890");
        EXPECT_TRUE(body.IsMuted());
        body.Write(Chaine("c"));
        EXPECT_EQ(sink.All(), "1234567890");
    }
    {
        Sink sink;
        // For output a length of 0 lets nothing pass, unlike the input filter, where 0 stands for
        // no limit.
        EInetLimitedLengthFOStream full(&sink, 0);
        EXPECT_EQ(RaisedCode([&] { full.WriteRaw("x", 1); }), CodeOf(Message::InetTooMuchDataSent));
        EXPECT_TRUE(sink.writes.empty());
    }
}

TEST(InetLimitedLengthFOStream, DestroyingItClosesTheInnerOnce) {
    Sink sink;
    {
        EInetLimitedLengthFOStream body(&sink, 3);
        body.Write(Chaine("abc"));
    }
    // Finish was never called on the filter; its destructor closes the inner stream, and the later
    // Finish must find it closed.
    EXPECT_EQ(sink.closes, 1U);
    sink.Finish();
    EXPECT_EQ(sink.closes, 1U);

    // A refused write is reported as such.
    Sink refusing;
    refusing.accepting = false;
    EInetLimitedLengthFOStream body(&refusing, 3);
    // Called directly, WriteRaw reports the refusal as false and leaves raising to Write. Bytes
    // the inner stream refused do not count as written.
    EXPECT_FALSE(body.WriteRaw("ab", 2));
    EXPECT_EQ(body.GetWritten(), 0U);
}

}  // namespace
