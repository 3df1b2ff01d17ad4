#include "inet/streams/EInetIStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "inet/EInetException.h"
#include "support/Texts.h"

namespace {

// Hands out its pieces one per read, cut to the size asked, and notes the sizes asked.
class ScriptedSource : public EInetIStream {
public:
    explicit ScriptedSource(std::deque<std::string> pieces, uint32_t available = 0)
        : pieces_(std::move(pieces)), available_(available) {}

    uint32_t GetAvailable() override { return available_; }

    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        asked.push_back(size);
        if (failing) throw EInetStreamException(Message::InetTimedOut);
        if (pieces_.empty()) return 0;
        std::string& piece = pieces_.front();
        const uint32_t count = std::min<uint32_t>(size, static_cast<uint32_t>(piece.size()));
        std::memcpy(buffer, piece.data(), count);
        piece.erase(0, count);
        if (piece.empty()) pieces_.pop_front();
        return count;
    }

    std::vector<uint32_t> asked;
    bool failing = false;

private:
    std::deque<std::string> pieces_;
    uint32_t available_;
};

std::string Untaken(const EInetIStream& stream) {
    return std::string(stream.lookAhead.View().substr(stream.readOffset, stream.UntakenCount()));
}

TEST(InetIStream, FillAsksForTwoToFourThousandAndNinetySixBytes) {
    const struct {
        uint32_t available;
        uint32_t asked;
    } cases[] = {{0, 4096}, {1, 2}, {2, 2}, {700, 700}, {4096, 4096}, {100'000, 4096}};
    for (const auto& [available, asked] : cases) {
        ScriptedSource source({std::string(5'000, 'a')}, available);
        EXPECT_TRUE(source.Fill());
        EXPECT_EQ(source.asked, std::vector<uint32_t>{asked}) << available;
        EXPECT_EQ(source.UntakenCount(), asked);
        EXPECT_EQ(source.lookAhead[asked], '\0');
    }
}

TEST(InetIStream, FillDropsTheTakenBytesAndKeepsTheOthers) {
    ScriptedSource source({"abc", "def"});
    ASSERT_TRUE(source.Fill());
    EXPECT_EQ(source.Take(2), "ab");
    EXPECT_EQ(source.readOffset, 2U);

    ASSERT_TRUE(source.Fill());
    EXPECT_EQ(source.readOffset, 0U);
    EXPECT_EQ(source.lookAhead, "cdef");

    // The end leaves what was untaken where it was.
    EXPECT_FALSE(source.Fill());
    EXPECT_EQ(Untaken(source), "cdef");
    EXPECT_EQ(source.Take(EInetIStream::kAll), "cdef");
    EXPECT_FALSE(source.Fill());
    EXPECT_TRUE(source.lookAhead.IsEmpty());
    EXPECT_EQ(source.lookAhead.c_str(), Chaine::Empty.c_str());
}

// Bodies are binary: a zip file, a picture.
TEST(InetIStream, NulBytesPassThrough) {
    using std::string_literals::operator""s;
    ScriptedSource source({"\0a\0"s, "\0\xff"s});
    ASSERT_TRUE(source.Fill());
    ASSERT_TRUE(source.Fill());
    EXPECT_EQ(source.FindChar('\xff', 0), 4);
    EXPECT_EQ(source.Take(EInetIStream::kAll).View(), "\0a\0\0\xff"s);
}

TEST(InetIStream, AFailingReadPassesThroughFillWithTheTakenBytesDropped) {
    ScriptedSource source({"abcd"});
    ASSERT_TRUE(source.Fill());
    source.Take(3);
    source.failing = true;
    EXPECT_THROW(source.Fill(), EInetStreamException);
    EXPECT_EQ(source.lookAhead, "d");
    EXPECT_EQ(source.readOffset, 0U);
}

TEST(InetIStream, TakeMovesThePositionOverLinesAndColumns) {
    const struct {
        std::vector<std::string> takes;
        uint32_t line;
        uint32_t column;
    } cases[] = {
        {{"ab\r\ncd"}, 1, 2}, {{"ab\r\ncd", "\t"}, 1, 3},    {{"\n\n"}, 2, 0},
        {{"a\r", "b"}, 0, 3}, {{"x\ny", "zz\n", "w"}, 2, 1}, {{""}, 0, 0},
    };
    for (const auto& [takes, line, column] : cases) {
        std::string all;
        for (const auto& take : takes) all += take;
        ScriptedSource source({all});
        if (!all.empty()) {
            ASSERT_TRUE(source.Fill());
        }
        std::string taken;
        for (const auto& take : takes) {
            taken += source.Take(static_cast<uint32_t>(take.size())).View();
        }
        EXPECT_EQ(taken, all);
        EXPECT_EQ(source.position, EInetStreamPosition(line, column))
            << testing::PrintToString(takes);
    }
}

TEST(InetIStream, TakingEverythingOfNothingChangesNothing) {
    ScriptedSource source({});
    EXPECT_TRUE(source.Take(EInetIStream::kAll).IsEmpty());
    EXPECT_FALSE(source.Fill());
    EXPECT_TRUE(source.Take(EInetIStream::kAll).IsEmpty());
    EXPECT_EQ(source.position, EInetStreamPosition(0, 0));
    EXPECT_EQ(source.readOffset, 0U);
}

TEST(InetIStream, FindingCountsFromTheReadOffset) {
    ScriptedSource source({"--axbx"});
    ASSERT_TRUE(source.Fill());
    source.Take(2);

    const struct {
        int32_t found;
        int32_t expected;
    } cases[] = {
        {source.FindChar('x', 0), 1},
        {source.FindChar('x', 2), 3},
        {source.FindChar('x', 4), kNotFound},
        {source.FindChar('-', 0), kNotFound},
        {source.FindChar('a', 4), kNotFound},
        {source.FindOneOf(Chaine("bX"), 0), 2},
        {source.FindOneOf(Chaine("xb"), 2), 2},
        {source.FindOneOf(Chaine("X"), 0), kNotFound},
        {source.FindOneOf(Chaine("x"), 4), kNotFound},
        {source.FindOneOf(Chaine(), 0), kNotFound},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
    }
    EXPECT_EQ(source.UntakenAt(3), 'x');
}

// The pattern that every reader follows, on a source that delivers a line in many small pieces.
TEST(InetIStream, ALineArrivesThroughFillsOfTwoBytes) {
    ScriptedSource source({"GE", "T ", "/ ", "HT", "TP", "/1", ".0", "\r\n", "ne", "xt"}, 1);
    int32_t end = kNotFound;
    while ((end = source.FindChar('\n', 0)) == kNotFound) {
        ASSERT_TRUE(source.WaitForData(EInetIStream::kNoTimeLimit));
        ASSERT_TRUE(source.Fill());
    }
    EXPECT_EQ(source.Take(static_cast<uint32_t>(end) + 1), "GET / HTTP/1.0\r\n");
    EXPECT_EQ(source.position, EInetStreamPosition(1, 0));
    EXPECT_EQ(source.GetCharset(), 0U);
}

}  // namespace
