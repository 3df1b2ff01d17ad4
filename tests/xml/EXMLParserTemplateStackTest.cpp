/*
 * Checks how a path is read into entries and matched against a stack of open elements. A path may
 * be written with tags or with slashes, and both forms end as the same entries: exact names,
 * wildcards for one element and runs of any number of elements. GetText writes the entries back in
 * the tag form. Match must use up both the rest of the path and the rest of the stack, so a path
 * that covers just a part of the open elements fails.
 */
#include "xml/EXMLParserTemplateStack.h"

#include <gtest/gtest.h>

#include <vector>

#include "XMLFilterFixtures.h"
#include "support/Texts.h"
#include "xml/EXMLParserWildcard.h"

namespace {

using xmltest::StackOf;

// In the slash form a leading slash ties the path to the outermost element, while its absence puts
// a run in front, so order reads as a run and then order. A double slash is a run in the middle, a
// slash after the last name a run at the end, and an attribute step gives no name of its own.
TEST(TemplatePath, BothFormsReadIntoTheSameEntries) {
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"<orders><order>", "<orders><order>"},
        {"*<order>", "*<order>"},
        {"**<order>", "**<order>"},
        {"<orders> * <order>", "<orders>*<order>"},
        {"<a><*><b>", "<a><*><b>"},
        {R"(<?xml version="1.0"?><a><b>)", "<a><b>"},
        {"  \t<a>\t  ", "<a>"},
        // Reading stops at an end tag, at other text and at a fault, keeping what it read.
        {"<a></a><b>", "<a>"},
        {"<a>text<b>", "<a>"},
        {"<a><b x=></b>", "<a>"},
        {"/orders/order", "<orders><order>"},
        {"order", "*<order>"},
        {"a//b", "*<a>*<b>"},
        {"a/*/b", "*<a><*><b>"},
        {"/a/b/", "<a><b>*"},
        {"/a/b/@id", "<a><b>"},
        {"/a/@x/b", "<a>*<b>"},
        {"*/a", "*<a>"},
        {"", ""},
        {"*", "*"},
        {"   ", ""},
        {"/", ""},
    };
    for (const auto& [path, text] : cases) {
        EXPECT_EQ(EXMLParserTemplateStack(path).GetText(), text) << path;
    }
    EXPECT_EQ(EXMLParserTemplateStack(Chaine("<x><y>")).GetText(), "<x><y>");
}

TEST(TemplatePath, EntriesKnowTheirKind) {
    const EXMLParserTemplateStack path("*<a><*>");
    ASSERT_EQ(path.GetCount(), 3U);
    EXPECT_EQ(path[0].GetKind(), EXMLParserWildcard::kAnySequence);
    EXPECT_EQ(path[1].GetKind(), EXMLParserWildcard::kExactName);
    EXPECT_EQ(path[1].GetName(), "a");
    EXPECT_EQ(path[2].GetKind(), EXMLParserWildcard::kAnyOne);

    // The same star means one element as a name and a run of elements as the value of unnamed
    // data.
    EXMLData unnamed;
    unnamed.GetValue() = EVariant(Chaine("*"));
    EXPECT_EQ(EXMLParserWildcard(unnamed).GetKind(), EXMLParserWildcard::kAnySequence);
    EXPECT_EQ(EXMLParserWildcard(EXMLData("*")).GetKind(), EXMLParserWildcard::kAnyOne);
    EXPECT_EQ(EXMLParserWildcard(EXMLData("a")).GetKind(), EXMLParserWildcard::kExactName);

    EXPECT_TRUE(EXMLParserWildcard(EXMLParserWildcard::kExactName, "a").Matches(EXMLData("a")));
    EXPECT_FALSE(EXMLParserWildcard(EXMLParserWildcard::kExactName, "a").Matches(EXMLData("A")));
    EXPECT_TRUE(EXMLParserWildcard(EXMLParserWildcard::kAnyOne).Matches(EXMLData("A")));
    EXPECT_TRUE(EXMLParserWildcard(EXMLParserWildcard::kAnySequence).Matches(EXMLData("A")));
}

// One element cannot serve two entries: two entries b with a run between them need two elements b.
// A run must also be ready to grow again: where b and c follow it and the stack is a, b, c, b, c,
// the first pair leaves elements over, so the last pair has to be tried.
TEST(TemplatePath, MatchesTheWholeStackOfOpenElements) {
    const struct {
        const char* path;
        std::initializer_list<const char*> stack;
        bool matches;
    } cases[] = {
        {"<orders><order>", {"orders", "order"}, true},
        {"<orders><order>", {"orders"}, false},
        {"<orders><order>", {"orders", "order", "items"}, false},
        {"<orders><order>", {"data", "orders", "order"}, false},
        {"<orders><order>", {"orders", "Order"}, false},
        {"*<order>", {"order"}, true},
        {"*<order>", {"a", "b", "order"}, true},
        {"*<order>", {"order", "x"}, false},
        {"order", {"a", "order"}, true},
        {"/orders/order", {"data", "orders", "order"}, false},
        {"a//b", {"a", "b"}, true},
        {"a//b", {"a", "x", "y", "b"}, true},
        {"a//b", {"z", "a", "b"}, true},
        {"a//b", {"b"}, false},
        {"a/*/b", {"a", "x", "b"}, true},
        {"a/*/b", {"a", "b"}, false},
        {"<a>*", {"a"}, true},
        {"<a>*", {"a", "x", "y"}, true},
        {"<a>*", {"b", "a"}, false},
        {"*<a>*<b>*<c>", {"a", "b", "x", "b", "c"}, true},
        {"*<a>*<b>*<c>", {"x", "a", "c", "b"}, false},
        {"<a>*<b><c>", {"a", "b", "c", "b", "c"}, true},
        {"<a>*<b><c>", {"a", "b", "c", "d"}, false},
        {"<a>*<b>*<b>", {"a", "b"}, false},
        {"<a>*<b>*<b>", {"a", "b", "b"}, true},
        {"*", {"a", "b"}, true},
        {"*", {}, true},
        {"", {"a"}, false},
    };
    for (const auto& [path, names, matches] : cases) {
        EXPECT_EQ(EXMLParserTemplateStack(path).Match(StackOf(names), 0, 0), matches)
            << path << " against " << names.size() << " elements";
    }
}

TEST(TemplatePath, MatchesFromAnyPlaceOfPathAndStack) {
    const EXMLParserTemplateStack path("<x><a><b>");
    // The first number is the place in the stack, the second that in the path. From 1 and 1, a and
    // b meet a and b; from 0 the stack still has y to cover. In the last check both stand at their
    // ends, and nothing against nothing matches.
    EXPECT_TRUE(path.Match(StackOf({"y", "a", "b"}), 1, 1));
    EXPECT_FALSE(path.Match(StackOf({"y", "a", "b"}), 0, 1));
    EXPECT_TRUE(path.Match(StackOf({"a"}), 1, 3));
}

TEST(TemplatePath, APathReadAgainMatchesAsItsNewText) {
    EXMLParserTemplateStack path("<a><b>");
    path.Parse("*<b>");
    EXPECT_TRUE(path.Match(StackOf({"x", "y", "b"}), 0, 0));
    path.Parse("<a><b>");
    // The run at the front of the text read before must be gone, or x, a, b would match.
    EXPECT_FALSE(path.Match(StackOf({"x", "a", "b"}), 0, 0));
    EXPECT_TRUE(path.Match(StackOf({"a", "b"}), 0, 0));
}

TEST(TemplatePath, MatchesAtTheTopOfADeepStack) {
    EXMLParser::ElementStack stack;
    // With 100001 open elements, a match that called itself once per element could use up the call
    // stack.
    for (int i = 0; i < 100000; ++i) stack.Add(EXMLParserData("level"));
    stack.Add(EXMLParserData("order"));
    EXPECT_TRUE(EXMLParserTemplateStack("order").Match(stack, 0, 0));
    EXPECT_FALSE(EXMLParserTemplateStack("level").Match(stack, 0, 0));
    EXPECT_TRUE(EXMLParserTemplateStack("level/order").Match(stack, 0, 0));
}

// The answer is true if at least one entry is left from that place on and what is left is nothing
// but runs. The star after a counts from 1, but from 2 no entry remains.
TEST(TemplatePath, RunsToTheEnd) {
    const struct {
        const char* path;
        uint32_t from;
        bool isAnySequence;
    } cases[] = {
        {"**", 0, true},   {"*<a>", 0, false}, {"*<a>", 1, false},
        {"<a>*", 1, true}, {"<a>*", 2, false}, {"", 0, false},
    };
    for (const auto& [path, from, isAnySequence] : cases) {
        EXPECT_EQ(EXMLParserTemplateStack(path).IsAnySequenceFrom(from), isAnySequence)
            << path << " from " << from;
    }
    Chaine text = "old";
    EXPECT_EQ(EXMLParserTemplateStack("*<a><*>").GetText(text, 1), "<a><*>");
    EXPECT_EQ(text, "<a><*>");
}

TEST(TemplatePath, OrdersByCountThenByText) {
    const EXMLParserTemplateStack slashes("a//b");
    const EXMLParserTemplateStack tags("*<a>*<b>");
    EXPECT_TRUE(slashes == tags);
    EXPECT_FALSE(slashes < tags || tags < slashes);

    // The count of entries comes first, so the last path with its three stands behind those with
    // two, although a star sorts before an opening bracket. The path with \xE9 shows that bytes
    // compare as unsigned: as a negative signed char it would come before a.
    const std::vector<EXMLParserTemplateStack> ascending = {
        "", "<z>", "<a><b>", "<a><c>", "/\xE9/a", "*<a><b>",
    };
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(ascending[i] < ascending[i + 1]) << ascending[i + 1].GetText().View();
        EXPECT_FALSE(ascending[i + 1] < ascending[i]) << ascending[i + 1].GetText().View();
        EXPECT_FALSE(ascending[i] == ascending[i + 1]);
    }
}

}  // namespace
