/*
 * Runs tables of small edits on texts and checks the exact result, then covers copying into
 * fixed-size memory and cutting texts into fields, lines and nested groups. The edit tables pass
 * through one helper, which changes a copy and also checks that the text it was copied from is
 * intact. Much of the tables is edge cases: negative or oversized positions, empty texts, and
 * replacements that create a new match.
 */
#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The change is a plain function pointer, so the lambdas in the tables can't capture anything.
struct Edit {
    const char* before;
    void (*change)(Chaine&);
    const char* after;
};

void ExpectEdits(std::initializer_list<Edit> edits) {
    for (const auto& [before, change, after] : edits) {
        const Chaine shared = before;
        Chaine text = shared;
        change(text);
        EXPECT_EQ(text, after) << before;
        // Reading at the length itself must give the terminator: an edit that shortens or grows
        // the text has to write it again.
        EXPECT_EQ(text[text.GetLength()], '\0');
        // The edited text began as a copy of this one, so an edit that wrote into storage common
        // to both would show here.
        EXPECT_EQ(shared, before);
    }
}

// An insertion past the end fills the gap with blanks: in "abc", position 5 puts blanks at 3 and
// 4. A huge count must be cut before it is added to the position, as 2 + UINT32_MAX wraps to 1.
// Positions at the end or below zero delete nothing. Padding widths are total lengths, so "7"
// padded to 3 gains two zeros.
TEST(ChaineEdit, InsertingAndDeleting) {
    ExpectEdits({
        {"abc", [](Chaine& t) { t.Insert(1, '-'); }, "a-bc"},
        {"abc", [](Chaine& t) { t.Insert(5, '-'); }, "abc  -"},
        {"abcdef", [](Chaine& t) { t.Delete(1, 2); }, "adef"},
        {"abcdef", [](Chaine& t) { t.Delete(2, UINT32_MAX); }, "ab"},
        {"abcdef", [](Chaine& t) { t.Delete(6, 1).Delete(-1, 2); }, "abcdef"},
        {"abc", [](Chaine& t) { t.Append(t.DeleteChar(0)).DeleteChar(-1); }, "bca"},
        {"abc", [](Chaine& t) { t.Insert(0, t.RemoveLastChar()); }, "cab"},
        {"", [](Chaine& t) { t.RemoveLastChar(); }, ""},
        {"7", [](Chaine& t) { t.PadLeft(3, '0').PadRight(4, '.').PadLeft(-1, 'x'); }, "007."},
        {"  a b ", [](Chaine& t) { t.TrimLeft(' ').TrimRight(' '); }, "a b"},
        {"   ", [](Chaine& t) { t.TrimRight(' '); }, ""},
        {"   ", [](Chaine& t) { t.TrimLeft(' '); }, ""},
        {"a'b", [](Chaine& t) { t.Quote('\''); }, "'a''b'"},
        {"", [](Chaine& t) { t.Quote('\''); }, "''"},
    });
}

// The search resumes after the text just written. In "abb", replacing "ab" by "aa" gives "aab";
// looking again from index 1 would find another "ab" and end with "aaa". Likewise the "ab" left by
// a removal stays. A negative start or an empty search text changes nothing.
TEST(ChaineEdit, ReplacingNeverLooksAgainAtWhatItWrote) {
    ExpectEdits({
        {"a.a.a", [](Chaine& t) { t.Replace('a', 'b', 1); }, "a.b.b"},
        {"aa", [](Chaine& t) { t.Replace('a', 'b', -1); }, "aa"},
        {"abb", [](Chaine& t) { t.Replace("ab", "aa"); }, "aab"},
        {"aabb", [](Chaine& t) { t.Remove("ab"); }, "ab"},
        {"xAx-ax", [](Chaine& t) { t.Replace("aX", "<ax>", Case::Ignore, 2); }, "xAx-<ax>"},
        {"abc", [](Chaine& t) { t.Replace("", "x"); }, "abc"},
        {"a-b+c-", [](Chaine& t) { t.RemoveOneOf("+c").Remove('-'); }, "ab"},
    });
}

// Characters without a counterpart in the target set become '?'. Removing accents maps one
// character to one, so Æ becomes a single A, while ÿ and Š stay. Line ends that are already "\r\n"
// aren't doubled.
TEST(ChaineEdit, Translating) {
    ExpectEdits({
        {u"Élève œ"_ansi, [](Chaine& t) { t.MakeUpper(); }, u"ÉLÈVE œ"_ansi},
        {u"Élève"_ansi, [](Chaine& t) { t.MakeLower(); }, u"élève"_ansi},
        {u"ÆÇÐØÝæçðñøýÿŠ×"_ansi, [](Chaine& t) { t.RemoveAccents(); }, u"ACDOYacdnoyÿŠ×"_ansi},
        {u"éØ€"_ansi, [](Chaine& t) { t.AnsiToOem(); }, "\x82\x9D?"},
        {"\x82\xFF\xB0", [](Chaine& t) { t.OemToAnsi(); }, "\xE9\xA0?"},
        {"\x8E\xA5\n", [](Chaine& t) { t.MacToAnsi(); }, "\xE9\x95\r\n"},
        {"\na\r\nb\n", [](Chaine& t) { t = t.ToCrLf(); }, "\r\na\r\nb\r\n"},
    });
}

// Each line written ends with "\r\n", the last included, but an empty text stays empty. In "abcd
// efghi" at width 4, "abcd" fills the first line and the blank then breaks the second at once,
// which leaves an empty line. A width below one acts as one.
TEST(ChaineEdit, WrappingBreaksAtBlanksOrElseAnywhere) {
    ExpectEdits({
        {"the quick brown fox", [](Chaine& t) { t.WordWrap(10); }, "the quick\r\nbrown fox\r\n"},
        {"abcdefghij\r\nk", [](Chaine& t) { t.WordWrap(4); }, "abcd\r\nefgh\r\nij\r\nk\r\n"},
        {"abcd efghi", [](Chaine& t) { t.WordWrap(4); }, "abcd\r\n\r\nefgh\r\ni\r\n"},
        {"ab", [](Chaine& t) { t.WordWrap(-3); }, "a\r\nb\r\n"},
        {"", [](Chaine& t) { t.WordWrap(4); }, ""},
    });
}

TEST(ChaineEdit, FixedFieldsAreFilledAndNeverOverrun) {
    const auto copied = [](const char* text, auto copy) {
        // The copy gets five bytes from index 1, so the first and last '#' are guards that must
        // survive. CopyToBuffer keeps the fifth byte for the fill character, even for a long text;
        // CopyToField gives all five to the text.
        std::string field = "#######";
        (Chaine(text).*copy)(&field[1], 5, '.');
        return field;
    };
    EXPECT_EQ(copied("0123456789", &Chaine::CopyToBuffer), "#0123.#");
    EXPECT_EQ(copied("01", &Chaine::CopyToBuffer), "#01...#");
    EXPECT_EQ(copied("0123456789", &Chaine::CopyToField), "#01234#");
    EXPECT_EQ(copied("01", &Chaine::CopyToField), "#01...#");
}

// A separator between quotes doesn't split, and the quotes stay in the field as written. An empty
// text gives one empty field with Split but none with SplitFields, which agrees with CountFields.
TEST(ChaineFields, SplittingKeepsEmptyFields) {
    EXPECT_THAT(Items(Chaine("a;'b;''c';").Split(';', '\'')), ElementsAre("a", "'b;''c'", ""));
    EXPECT_THAT(Items(Chaine().Split(';', '\'')), ElementsAre(""));
    EXPECT_THAT(Items(Chaine("xaXbx").SplitFields('x', Case::Ignore)),
                ElementsAre("", "a", "b", ""));
    EXPECT_THAT(Items(Chaine().SplitFields(';')), IsEmpty());
    EXPECT_THAT(Items(Chaine("a\r\n\rb\n").SplitLines()), ElementsAre("a", "b", ""));
    EXPECT_THAT(Items(Chaine("a\r").SplitLines()), ElementsAre("a\r"));
    EXPECT_EQ(Chaine(";;").CountFields(';'), 3u);
    EXPECT_EQ(Chaine().CountFields(';'), 0u);
}

TEST(ChaineFields, AnExtractedFieldTakesTheSeparatorAfterIt) {
    // The element type is deduced from the first row, so that row must name it; bare braces alone
    // deduce nothing.
    for (const auto& [index, field, rest] :
         {std::tuple{0, "a", "b;c"}, {1, "b", "a;c"}, {2, "c", "a;b;"}, {3, "", "a;b;c"}}) {
        Chaine text = "a;b;c";
        EXPECT_EQ(text.ExtractField(';', index), field);
        EXPECT_EQ(text, rest);
    }
    EXPECT_EQ(Chaine("a\r\nb\r\n").ExtractLine(1), "b");
}

// Level 0 is what precedes the first opening bracket, so the stray ']' in "key]" closes nothing.
// Level 1 keeps its inner pair whole, and a group that is never closed gives an empty text.
TEST(ChaineFields, NestedGroupsAreCountedAtTheOutermostLevel) {
    for (const auto& [level, inside] : {std::pair{0, "key]"}, {1, "a[b]c"}, {2, "d"}, {3, ""}}) {
        EXPECT_EQ(Chaine("key][a[b]c][d][open").ExtractNested('[', ']', level), inside);
    }
}

}  // namespace
