/*
 * Checks the conversion of plain text to RTF and back. The writer tests cover the signature,
 * escaping and a round trip; the reader tests compare short documents with the text expected for
 * notes, fields and tables. The last two feed extreme numbers, deep nesting and random markup,
 * where the reader has to finish and keep what it had already read.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/Texts.h"

namespace {

// Each document is the inside of a group.
void ExpectTexts(std::initializer_list<std::pair<const char*, std::string>> cases) {
    for (const auto& [rtf, text] : cases) {
        // The wrapper supplies the signature and the outer braces. A case that closes that group
        // itself, such as a}outside{b, therefore puts "outside" beyond the document.
        EXPECT_EQ((R"({\rtf1 )" + Chaine(rtf) + '}').RtfToText().View(), text) << rtf;
    }
}

Chaine Repeated(const char* text, int count) {
    Chaine result;
    while (count-- > 0) result.Append(text);
    return result;
}

TEST(RtfWriter, TheSignatureIsRecognisedThroughBlanks) {
    for (const Chaine text : {R"({\rtf1)", "\r\n  {\\rtf 1 more"}) EXPECT_TRUE(text.IsRtf());
    // The length is given because the text starts with a NUL, at which a C string would end.
    EXPECT_TRUE(Chaine(std::string_view("\0\t{ \\rtf1", 9)).IsRtf());
    // The word must be in lower case, carry a number other than 0 and follow the opening brace,
    // with nothing but blanks before that brace.
    for (const Chaine text : {"", R"({\rtf)", R"({\RTF1)", R"({\rtf0)", R"(x{\rtf1)"})
        EXPECT_FALSE(text.IsRtf());
}

TEST(RtfWriter, ATextBecomesADocumentThatReadsBack) {
    EXPECT_EQ(Chaine(u"Café"_ansi).ToRtf(),
              R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\froman Arial;}}\f0\fs20 )"
              R"(Caf\'e9\par })");
    // The argument replaces the default header. A line end becomes \par, while a lone carriage
    // return vanishes, which joins c and d.
    EXPECT_EQ(Chaine("a\r\n{b}\\\tc\rd").ToRtf(R"(\ansi )"),
              R"({\rtf1\ansi a\par \{b\}\\\tab cd\par })");

    // The writer ends with a \par of its own, which the reader has to drop for the round trip to
    // match.
    const Chaine text = u"Prix\t: 5 € {net}\r\n\r\n\\fin"_ansi;
    EXPECT_EQ(Chaine(text).ToRtf().RtfToText(), text);
}

TEST(RtfReader, TextIsKeptAndMarkupDropped) {
    // The same letter é is 8E in the Mac set, 82 in code page 437 and E9 in 1252, so the character
    // set in force decides. \bin3 skips three characters whatever they are, here the braces before
    // b, which would otherwise upset the nesting.
    ExpectTexts({
        {R"(\ansi Hello\par World\par)", "Hello\r\nWorld"},
        {"a\\par\\page b\r\n\tc\\line d", "a\r\n\r\nbc\r\nd"},
        {R"({\*\generator x;}{\fonttbl{\f0 Arial;}}\fs-20 text)", "text"},
        {R"(a\~b\_c\-\'0d\'20\emdash\bullet\lquote\rdblquote)", "a b-c--*'\""},
        {R"(a{\caps b\'e9\plain c}d)", u"aBÉcd"_ansi},
        {R"({\mac\'8e}{\pc\'82}{\ansicpg437 \'82}{\pc\ansicpg1252 \'e9})", u"éééé"_ansi},
        // A line end spelt out stays as it is written, whatever the character set.
        {"{\\mac a\\\nb\\'8e}{\\ansi c\\\nd}", u"a\nbéc\nd"_ansi},
        {R"(a\bin3 }{}b)", "ab"},
        {R"(a\'zzb)", "ab"},
        {R"(a}outside{b)", "ab"},
    });
    EXPECT_EQ(Chaine::ParseRtf("no braces"), "");
}

TEST(RtfReader, HeaderNotesAndFooterSurroundTheBody) {
    // Header and footer go to their places wherever they stand in the source; the footer comes
    // first here. A footnote leaves a numbered reference and its text moves to the end.
    ExpectTexts({
        {R"({\footer F}{\header H}{\headerl L}Body)", "H\r\n\r\nBody\r\n\r\nF"},
        {R"(A{\footnote B}C)", u"A (cf note n°1) C\r\n\r\nNotes :\r\n1.__  B\r\n\r\n"_ansi},
    });
}

// In the nested case the outer field shows its result: a, then b from the inner field, then the
// target c instead of the x on display, then d.
TEST(RtfReader, ALinkShowsItsTargetAndAnyOtherFieldItsResult) {
    ExpectTexts({
        {R"({\field{\*\fldinst{ hyperlink "page.htm"}}{\fldrslt click}}!)", "page.htm!"},
        {R"({\field{\*\fldinst PAGE}{\fldrslt 7}})", "7"},
        {R"({\field{\*\fldinst A}{\fldrslt a{\field{\*\fldinst B}{\fldrslt b}})"
         R"({\field{\*\fldinst HYPERLINK "c"}{\fldrslt x}}d}})",
         "abcd"},
    });
}

TEST(RtfReader, TablesAreDrawnBetweenBars) {
    // 90 units make one character and the bar takes one of them: a right edge at 900 leaves 9
    // characters, and the next at 2700 leaves 1800 / 90 - 1 = 19. Text wraps at blanks, and a word
    // wider than its column is cut, so "cdefg" in 4 characters becomes "cdef" and "g".
    ExpectTexts({
        {R"(\trowd\cellx900\cellx2700\intbl A\cell B\cell\row)",
         "|A        |B                  |\r\n"},
        {R"(\trowd\cellx450 ab cdefg\cell x\cell\row\intbl y\cell\row end)",
         "|ab  |x   |\r\n|cdef|    |\r\n|g   |    |\r\n|y   |\r\nend"},
        {R"(\intbl A\cell\row\row)", "|A        |\r\n|\r\n"},
        {R"(\trowd\cellx900\cellx2700 A\cell B\cell C\cell\row)"
         R"(\trowd\cellx450\cellx900 D\cell E\cell F\cell\row)",
         "|A        |B                  |C                  |\r\n"
         "|D   |E   |F                  |\r\n"},
        {R"(\trowd\cellx900\intbl {\field{\*\fldinst HYPERLINK "x"}{\fldrslt y}}\cell\row)",
         "|x        |\r\n"},
    });
}

TEST(RtfReader, AbsurdNumbersDoNoHarm) {
    // A negative \bin skips nothing, and one longer than the document skips the rest. Columns are
    // held between 1 and 999 characters, so an edge that lies before the previous one still leaves
    // room for a letter.
    ExpectTexts({
        {R"(a\bin-7 b)", "ab"},
        {R"(a\bin4294967290 b)", "a"},
        {R"(\trowd\cellx10\cellx-900 ab\cell c\cell\row)", "|a|c|\r\n|b| |\r\n"},
        {R"(\trowd\cellx2147483647 a\cell\row)", "|a" + std::string(998, ' ') + "|\r\n"},
    });

    // A cell of 5000 lines beside 5000 other cells would need 25 million fields if drawn as a
    // grid. The expected text lists the contents without bars instead.
    const Chaine vast = R"({\trowd\cellx99999 )" + Repeated(R"(a\line )", 5000) +
                        Repeated(R"(\cell b)", 5000) + R"(\cell\row})";
    EXPECT_EQ(Chaine::ParseRtf(vast), Repeated("a\r\n", 5000) + Repeated("b\r\n", 5000));
    // 200000 open groups must neither exhaust the stack nor lose the text inside them.
    EXPECT_EQ(Chaine::ParseRtf(Chaine('{', 200000) + "deep"), "deep");
}

TEST(RtfReader, ItEndsOnAnyInputAndKeepsWhatWasReadBefore) {
    const char* pieces[] = {"{",        "}",      "\\",    "\\'",         "\\*",       "x",
                            " ",        "-",      "9999",  "\\par",       "\\bin",     "\\trowd",
                            "\\cellx",  "\\cell", "\\row", "\\footnote",  "\\fldinst", "\\fldrslt",
                            "\\result", "\\mac",  "\n",    "HYPERLINK \""};
    // The fixed seed yields the same documents on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int document = 0; document < 2000; ++document) {
        // The group opens before the random pieces, so "start" is already read whatever follows.
        Chaine rtf = "{start";
        for (int i = 0; i < 40; ++i) rtf.Append(pieces[random() % std::size(pieces)]);
        ASSERT_TRUE(Chaine::ParseRtf(rtf).StartsWith("start")) << rtf.c_str();
    }
}

}  // namespace
