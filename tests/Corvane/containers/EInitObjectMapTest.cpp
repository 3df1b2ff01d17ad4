/*
 * Checks how initialisation entries are named, ordered and run. Each entry's callback appends its
 * label and the code it receives to one shared string, so a test reads the order of the calls from
 * that string; the fixture empties it before each test.
 */
#include "Corvane/containers/EInitObjectMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string calls;

// The object is the text to log; "!" fails.
bool Log(int code, void* object) {
    calls += static_cast<const char*>(object) + std::to_string(code);
    return *static_cast<const char*>(object) != '!';
}

EInitInfos Entry(const char* label, const char* source, int line,
                 const char* dependencies = nullptr) {
    return {Log, const_cast<char*>(label), source, dependencies, line};
}

class InitObjectMap : public testing::Test {
    void SetUp() override { calls.clear(); }
};

TEST_F(InitObjectMap, NamesAreCutToFitAndRegisterOnceInAnyCase) {
    // Names hold 63 characters. The 8 of "(000001)" are kept whole, which leaves 55 for the
    // source.
    const std::string source(70, 'x');
    EXPECT_STREQ(EInitObjectID("ETimeZone", 353).c_str(), "ETimeZone(000353)");
    EXPECT_EQ(EInitObjectID(source, 1).c_str(), source.substr(0, 55) + "(000001)");
    EXPECT_EQ(EInitObjectID(source).c_str(), source.substr(0, 63));

    EInitObjectMap map;
    EXPECT_TRUE(map.Register(Entry("a", "File", 1)));
    EXPECT_FALSE(map.Register(Entry("b", "FILE", 1)));
}

TEST_F(InitObjectMap, DependentsGoFirstAndTheRestByDescendingName) {
    {
        EInitObjectMap map;
        map.Register(Entry("m", "M", 0));
        map.Register(Entry("a", "A", 0, "nobody;z(000007)"));
        map.Register(Entry("z", "Z", 7, "A"));  // A cycle.
        map.Register(Entry("n", "N", 0));
    }
    // No Run is called: the 4s come from the map's destruction. The unknown "nobody" is ignored,
    // and the cycle still runs each entry once.
    EXPECT_EQ(calls, "n4m4a4z4");
}

TEST_F(InitObjectMap, ACodeRunsOnceAndNeverAfterAHigherOne) {
    EInitObjectMap map;
    map.Register(Entry("a", "A", 1));
    map.Register(Entry("!", "B", 1));
    // A failing entry makes Run return false but does not stop "a" after it.
    EXPECT_FALSE(map.Run(2));
    EXPECT_FALSE(map.Run(4));
    EXPECT_TRUE(map.Run(4));
    EXPECT_FALSE(map.Run(3));
    EXPECT_EQ(calls, "!2a2!4a4");
}

}  // namespace
