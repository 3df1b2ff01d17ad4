/*
 * Drives the base output stream through a scripted sink that records the bytes handed to WriteRaw,
 * so the tests can compare what callers asked for with what really went out. Text enters through
 * Write, NewLine and WriteIndent, passes through nested buffering, and leaves in WriteRaw. The
 * line start and the position follow the text as it is accepted, not as it leaves. Failures come
 * back through the same path: the sink returns false or throws, and the stream reports that and
 * may fall silent afterwards.
 */
#include "inet/streams/EInetOStream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "inet/EInetException.h"
#include "support/Texts.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Notes every raw write, and fails as it is told to.
class ScriptedSink : public EInetOStream {
public:
    enum class Failure { None, ReturnFalse, ThrowStream, ThrowOther };

    ScriptedSink() : EInetOStream(7) {}

    bool WriteRaw(const void* data, uint32_t size) override {
        // The write is noted before the failure is played, so a refused write still shows in the
        // list. The failure tests rely on this to see that exactly one attempt was made.
        writes.emplace_back(static_cast<const char*>(data), size);
        switch (failure) {
            case Failure::None: return true;
            case Failure::ReturnFalse: return false;
            case Failure::ThrowStream: throw EInetStreamException(Message::InetTimedOut);
            case Failure::ThrowOther: throw std::runtime_error("other");
        }
        // Reached only if the field holds a value outside the enumerators, since each case above
        // returns or throws.
        return true;
    }

    void Close() override { ++closes; }

    std::vector<std::string> writes;
    Failure failure = Failure::None;
    uint32_t closes = 0;
};

TEST(InetOStream, EachWriteIsOneRawWriteAndNothingIsWrittenOfAnEmptyText) {
    ScriptedSink sink;
    sink.Write(Chaine("abc"));
    sink.Write(Chaine());
    sink.Write("");
    // A null pointer counts as an empty text, like the two lines above it, and must not be
    // dereferenced.
    sink.Write(static_cast<const char*>(nullptr));
    sink.Write("de");
    EXPECT_THAT(sink.writes, ElementsAre("abc", "de"));
    EXPECT_EQ(sink.GetCharset(), 7U);
}

TEST(InetOStream, AMessageIdWritesItsTextInTheUsersLanguage) {
    ScriptedSink sink;
    // The pointer carries a message number instead of an address. Write has to recognise this
    // before it reads through the pointer, and then sends the message's text.
    sink.Write(reinterpret_cast<const char*>(static_cast<uintptr_t>(Message::InetTimedOut)));
    EXPECT_THAT(sink.writes, ElementsAre(u"Délai d'attente dépassé !"_ansi));
}

TEST(InetOStream, NewLineIsWrittenOnlyAwayFromALineStart) {
    // A lone CR counts as a line start just as LF does, so "a\r" gets no further line end. After
    // "a\r\nb" the last character decides, and one is added. Force::Yes adds one even at a line
    // start.
    const struct {
        const char* before;
        ScriptedSink::Force force;
        std::vector<std::string> writes;
    } cases[] = {
        {"", ScriptedSink::Force::No, {}},
        {"", ScriptedSink::Force::Yes, {"\r\n"}},
        {"a\r", ScriptedSink::Force::No, {"a\r"}},
        {"a\n", ScriptedSink::Force::No, {"a\n"}},
        {"a", ScriptedSink::Force::No, {"a", "\r\n"}},
        {"a\r\nb", ScriptedSink::Force::No, {"a\r\nb", "\r\n"}},
        {"a\n", ScriptedSink::Force::Yes, {"a\n", "\r\n"}},
    };
    for (const auto& [before, force, writes] : cases) {
        ScriptedSink sink;
        // A stream that has written nothing stands at a line start, which is why the empty case
        // without force writes nothing.
        EXPECT_TRUE(sink.IsAtLineStart());
        sink.Write(before);
        sink.NewLine(force);
        EXPECT_EQ(sink.writes, writes) << testing::PrintToString(before);
        EXPECT_TRUE(sink.IsAtLineStart());
    }
}

TEST(InetOStream, IndentationIsATabPerLevel) {
    ScriptedSink sink;
    Chaine indent("x");
    // The old content "x" is replaced, not appended to, and a negative level gives an empty text
    // instead of failing.
    sink.GetIndent(indent, -2);
    EXPECT_EQ(indent, "");
    sink.GetIndent(indent, 2);
    EXPECT_EQ(indent, "\t\t");

    sink.WriteIndent(0);
    sink.WriteIndent(-1);
    sink.WriteIndent(3);
    // Levels 0 and -1 made no raw write at all, not even an empty one. The tabs then count as
    // text, so the stream has left the line start.
    EXPECT_THAT(sink.writes, ElementsAre("\t\t\t"));
    EXPECT_FALSE(sink.IsAtLineStart());
}

TEST(InetOStream, NestedBuffersLeaveInOneWriteWhenTheOutermostCloses) {
    ScriptedSink sink;
    sink.BeginBuffer();
    sink.BeginBuffer();
    sink.Write("a");
    // EndBuffer returns the levels still open. With 1 left, the inner close sends nothing and "a"
    // waits for "b".
    EXPECT_EQ(sink.EndBuffer(), 1U);
    sink.Write("b");
    EXPECT_THAT(sink.writes, IsEmpty());
    EXPECT_EQ(sink.EndBuffer(), 0U);
    EXPECT_THAT(sink.writes, ElementsAre("ab"));

    // A buffer that holds nothing writes nothing.
    sink.BeginBuffer();
    EXPECT_EQ(sink.EndBuffer(), 0U);
    EXPECT_THAT(sink.writes, ElementsAre("ab"));
}

TEST(InetOStream, BufferedTextCountsForTheLineStartAtOnce) {
    ScriptedSink sink;
    sink.BeginBuffer();
    sink.Write("Host: x\r\n");
    EXPECT_TRUE(sink.IsAtLineStart());
    // The held text ends in CRLF, so this call adds nothing although no byte has reached the sink
    // yet. The call after "y" does add a line end.
    sink.NewLine(ScriptedSink::Force::No);
    sink.Write("y");
    sink.NewLine(ScriptedSink::Force::No);
    sink.EndBuffer();
    EXPECT_THAT(sink.writes, ElementsAre("Host: x\r\ny\r\n"));
}

TEST(InetOStream, TheFirstFailureIsReportedOnceAndMutesTheStream) {
    for (const auto failure :
         {ScriptedSink::Failure::ReturnFalse, ScriptedSink::Failure::ThrowStream}) {
        ScriptedSink sink;
        sink.failure = failure;
        try {
            sink.Write("a");
            ADD_FAILURE() << "no failure";
        } catch (const EInetException& error) {
            // A false return is turned into the stream's own write error, while an exception of
            // the family keeps the code it was thrown with.
            EXPECT_EQ(error.GetCode(),
                      failure == ScriptedSink::Failure::ReturnFalse ? 28136 : 28142);
            if (failure == ScriptedSink::Failure::ReturnFalse) {
                EXPECT_EQ(error.GetMessage(),
                          u"Erreur inconnnue lors de l'écriture des données !"_ansi);
            }
        }
        EXPECT_TRUE(sink.IsMuted());

        // Even the closing of an enclosing buffer, and a line end, succeed without effect.
        sink.failure = ScriptedSink::Failure::None;
        // The sink accepts writes again from here, so a write that slipped past the muting would
        // succeed and appear in the list. It still holds just the "a" of the failed attempt.
        sink.BeginBuffer();
        sink.Write("b");
        sink.EndBuffer();
        sink.NewLine(ScriptedSink::Force::Yes);
        sink.WriteIndent(2);
        EXPECT_THAT(sink.writes, ElementsAre("a"));
    }
}

TEST(InetOStream, AFailureOutsideTheFamilyPassesWithoutMuting) {
    ScriptedSink sink;
    sink.failure = ScriptedSink::Failure::ThrowOther;
    // std::runtime_error does not derive from EInetException, so it reaches the caller unchanged
    // and the stream stays usable. The failed "a" is in the list because the sink notes before it
    // throws.
    EXPECT_THROW(sink.Write("a"), std::runtime_error);
    EXPECT_FALSE(sink.IsMuted());
    sink.failure = ScriptedSink::Failure::None;
    sink.Write("b");
    EXPECT_THAT(sink.writes, ElementsAre("a", "b"));
}

TEST(InetOStream, FinishClosesOnce) {
    ScriptedSink sink;
    EXPECT_FALSE(sink.IsClosed());
    sink.Finish();
    sink.Finish();
    EXPECT_EQ(sink.closes, 1U);
    EXPECT_TRUE(sink.IsClosed());
}

// The destructor cannot reach a derived Close, and held text goes nowhere.
TEST(InetOStream, DestroyingWritesNothingHeld) {
    std::vector<std::string> writes;
    uint32_t closes = 0;
    {
        struct Recording : ScriptedSink {
            Recording(std::vector<std::string>& writes, uint32_t& closes)
                : writes_(writes), closes_(closes) {}
            // This destructor runs before the ScriptedSink part is destroyed, so its members can
            // still be read. They are copied to variables that outlive the block.
            ~Recording() override {
                writes_ = writes;
                closes_ = closes;
            }
            std::vector<std::string>& writes_;
            uint32_t& closes_;
        } sink(writes, closes);
        sink.Write("a");
        sink.BeginBuffer();
        sink.Write("held");
    }
    EXPECT_THAT(writes, ElementsAre("a"));
    EXPECT_EQ(closes, 0U);
}

TEST(InetOStream, ThePositionCountsLinesFromTheFirstWrite) {
    ScriptedSink sink;
    // Before the first write the line is UINT32_MAX, so that stepping to the first line wraps
    // round to 0.
    EXPECT_EQ(sink.GetPosition(), EInetStreamPosition(UINT32_MAX, 0));
    sink.Write("ab");
    EXPECT_EQ(sink.GetPosition(), EInetStreamPosition(0, 2));
    sink.Write("c\r\nde\n");
    EXPECT_EQ(sink.GetPosition(), EInetStreamPosition(2, 0));
    sink.BeginBuffer();
    // A CR alone does not advance the line here but counts as a column: "fg\r" gives 3. That
    // differs from the line start test, which accepts a CR.
    sink.Write("fg\r");
    sink.EndBuffer();
    EXPECT_EQ(sink.GetPosition(), EInetStreamPosition(2, 3));
}

}  // namespace
