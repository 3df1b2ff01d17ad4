/*
 * Checks how texts are cut, compared, searched and matched against wildcard patterns. Most tests
 * are tables of calls with their expected results, chosen at the limits: negative positions, the
 * exact end, one past it, and empty search texts. Comparisons run under several orders, because
 * bytes above 127 and letter case sort differently in each. The locale tests name French
 * explicitly instead of relying on the machine.
 */
#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "support/Texts.h"

namespace {

// Lengths are cut to what is there, and Mid(2, INT32_MAX) shows that position plus length must not
// be added in 32 bits first. When the character is missing, BeforeFirst gives the whole text and
// AfterFirst gives nothing. WordAt starts at the given index, even in the middle of a word.
TEST(ChaineSearch, SubstringsAreCutAtTheEnds) {
    const Chaine text = "abcdef";
    const std::pair<Chaine, const char*> cases[] = {
        {text.Left(-1), ""},
        {text.Left(2), "ab"},
        {text.Left(10), "abcdef"},
        {text.Right(-2), ""},
        {text.Right(2), "ef"},
        {text.Right(10), "abcdef"},
        {text.Mid(-1), ""},
        {text.Mid(4), "ef"},
        {text.Mid(7), ""},
        {text.Mid(2, 3), "cde"},
        {text.Mid(2, INT32_MAX), "cdef"},
        {text.Mid(2, 0), ""},
        {text.SpanIncluding("ba"), "ab"},
        {text.SpanExcluding("xd"), "abc"},
        {text.SpanExcluding("x"), "abcdef"},
        {text.BeforeFirst('C', Case::Ignore), "ab"},
        {text.BeforeFirst('C'), "abcdef"},
        {text.AfterFirst('c'), "def"},
        {text.AfterFirst('x'), ""},
        {Chaine("one two-3").WordAt(4), "two"},
        {text.WordAt(3), "def"},
        {text.WordAt(-1), ""},
    };
    for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

// Left(4) on three characters hands back the same buffer, but Left(3) copies although its result
// is equal.
TEST(ChaineSearch, OnlyALeftPastTheEndSharesTheBuffer) {
    const Chaine text = "abc";
    EXPECT_EQ(text.Left(4).c_str(), text.c_str());
    for (const Chaine& part : {text.Left(3), text.Mid(0), text.Right(3)}) {
        EXPECT_EQ(part, text);
        EXPECT_NE(part.c_str(), text.c_str());
    }
}

// Accented letters are bytes above 127. CompareNoCase orders them as negative values, so "ZEBRA"
// comes after "éclair" and "mot" after "moté", where é is weighed against the end of the text. The
// unsigned order puts them last. Both fold the case of accented letters.
TEST(ChaineSearch, TheThreeOrdersDifferOnCaseAndAccents) {
    const struct {
        // Views carry their length, so the row with a zero byte inside keeps both characters and
        // sorts after "a".
        std::string_view a, b;
        int ordinal, noCase, noCaseUnsigned;
    } cases[] = {
        {"a", "B", 1, -1, -1},
        {"ZEBRA", u"éclair"_ansi, -1, 1, -1},
        {u"Ìé"_ansi, u"ìÉ"_ansi, -1, 0, 0},
        {"mot", "motd", -1, -1, -1},
        {"mot", u"moté"_ansi, -1, 1, -1},
        {"a", {"a\0", 2}, -1, -1, -1},
    };
    for (const auto& [a, b, ordinal, noCase, noCaseUnsigned] : cases) {
        SCOPED_TRACE(a);
        EXPECT_EQ(Chaine(a).Compare(b), ordinal);
        EXPECT_EQ(Chaine(a).CompareNoCase(b), noCase);
        EXPECT_EQ(Chaine(b).CompareNoCase(a), -noCase);
        EXPECT_EQ(Chaine(a).CompareNoCaseUnsigned(b), noCaseUnsigned);
        EXPECT_EQ(Chaine(a).EqualsNoCase(b), noCase == 0);
    }
    EXPECT_TRUE(Chaine("a").EqualsCharNoCase('A'));
    EXPECT_FALSE(Chaine("a").EqualsChar('A'));
}

// In this order é sorts as a kind of e, between "dodo" and "Zoo", and case decides only between
// words otherwise equal, small letters first.
TEST(ChaineSearch, TheLocaleOrdersAsADictionaryDoes) {
    const auto compare = [](const char* a, const char* b, uint32_t flags = 0) {
        return Chaine(a).CompareLocale(b, flags, platform::kFrenchFrance);
    };
    EXPECT_EQ(compare(u"éclair"_ansi, "Zoo"), -1);
    EXPECT_EQ(compare(u"éclair"_ansi, "dodo"), 1);
    EXPECT_EQ(compare("a", "A"), -1);
    EXPECT_EQ(compare("a", "A", platform::kIgnoreCase), 0);
    EXPECT_EQ(compare("e", u"é"_ansi, platform::kIgnoreAccents), 0);
}

// The terminator can't be found. An empty text is found at the length, 6, but not past it.
// ReverseFind with a position looks backwards from there. In the quoted text the commas are at 1,
// 4 and 9, and the one at 4 lies between quotes. MatchAt compares just the given count, so the X
// matters at 3 but not at 2.
TEST(ChaineSearch, SearchesGiveAnIndexOrNotFound) {
    const Chaine text = "abcABC";
    const Chaine quoted = "a,'b,''c',d";
    const std::pair<int, int> cases[] = {
        {text.Find('B'), 4},
        {text.Find('B', Case::Ignore), 1},
        {text.Find('a', Case::Sensitive, 99), -1},
        {text.Find('\0'), -1},
        {text.Find("bc", Case::Ignore, 2), 4},
        {text.Find("bcd", Case::Ignore), -1},
        {text.Find("", Case::Ignore, 6), 6},
        {text.Find("", Case::Sensitive, 7), -1},
        {text.ReverseFind('a', Case::Ignore), 3},
        {text.ReverseFind('a', Case::Ignore, 2), 0},
        {text.ReverseFind('x'), -1},
        {text.FindOneOf("Cc", 3), 5},
        {text.FindOneOf("a", -1), -1},
        {text.FindNotOneOf("cba"), 3},
        {quoted.FindUnquoted(',', '\''), 1},
        {quoted.FindUnquoted(',', '\'', Case::Sensitive, 2), 9},
        {text.MatchAt("bcX", 2, Case::Ignore, 4), true},
        {text.MatchAt("bcX", 3, Case::Ignore, 4), false},
    };
    // The index identifies the row, since two integers alone wouldn't say which search failed.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << i;
}

// '?' takes one character, '#' one digit, and '*' any run, though "*" alone refuses an empty text.
// A backquote makes the next character literal, except that a ']' after it still closes the set.
// Empty sets and an unclosed '[' take any one character. Range ends compare as signed bytes, so
// \xE0 to 'a' contains both \xE9 and '0'.
TEST(Wildcard, APatternMustCoverTheWholeText) {
    const struct {
        const char* pattern;
        std::vector<const char*> fits, fails;
    } cases[] = {
        {"abc", {"abc"}, {"ab", "abcd", "ABC"}},
        {"a?c", {"a.c"}, {"ac"}},
        {"##-#", {"12-3"}, {"12-a"}},
        {"*", {"x"}, {""}},
        {"a**", {"a", "abc"}, {"b"}},
        {"a*b", {"ab", "abxb"}, {"axxbc"}},
        {"*.b*.c", {".b.c", "x.b.b.y.c"}, {"x.c.b"}},
        {"[a-c]x", {"bx"}, {"dx"}},
        {"[!0-9]", {"x"}, {"5"}},
        {"[a-c-]", {"-"}, {"d"}},
        {"[z-a]", {}, {"a", "m", "z"}},
        {"[ -~]", {"~"}, {"\xE9"}},
        {"[\xE0-a]", {"\xE9", "0"}, {"b"}},
        {"[]a[!]", {"xay"}, {"a"}},
        {"ab[", {"abz"}, {"ab"}},
        {"[a`-z]", {"-", "z"}, {"m"}},
        {"[`!``]", {"!", "`"}, {"x"}},
        {"[a`]b", {"ab"}, {"]b"}},
        {"a`*", {"a*"}, {"ab"}},
        {"a`", {"ax"}, {"a"}},
    };
    for (const auto& [pattern, fits, fails] : cases) {
        for (const Chaine text : fits) EXPECT_TRUE(text.MatchWildcard(pattern)) << pattern;
        for (const Chaine text : fails) EXPECT_FALSE(text.MatchWildcard(pattern)) << pattern;
    }
    EXPECT_TRUE(Chaine("www.shop").MatchWildcard("shop", 4));
    // The result is how many characters the pattern covers, here all five.
    EXPECT_EQ(Chaine::MatchWildcardAt("hello", "h*o"), 5u);
}

// The second pattern can't match, since no 'b' is there. A matcher that retried each star at each
// position would go through a combinatorial number of ways to place 50 letters among 500 before
// giving up.
TEST(Wildcard, ManyStarsDoNotTakeForEver) {
    Chaine pattern;
    for (int i = 0; i < 50; ++i) pattern.Append("*a");
    EXPECT_TRUE(Chaine('a', 500).MatchWildcard(pattern));
    EXPECT_FALSE(Chaine('a', 500).MatchWildcard(pattern + 'b'));
}

}  // namespace
