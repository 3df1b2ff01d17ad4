/*
 * Checks how texts are found in the string tables of a module by message id and language, and what
 * replaces a text that is absent. The same lookup is reached through LoadString, through a Chaine
 * built from an id disguised as a pointer, and through the raw block reader.
 */
#include <gtest/gtest.h>

#include "Corvane/files/EDllModule.h"
#include "Corvane/text/ChaineW.h"
#include "messages/Message.h"
#include "support/Texts.h"

namespace {

// The pointer holds the id itself, as MAKEINTRESOURCE does in Windows, and must not be
// dereferenced.
const char* AsText(Message id) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}

TEST(StringTable, AnyRegionGetsItsLanguageAndAnyOtherLanguageFrench) {
    // The low ten bits of an identifier are the language, the rest the region: 3084 and 1036 both
    // leave 12, French. 1033 and 1040 are other languages and get the French text.
    for (const auto& [language, heading] : {std::pair{1036, "Notes :"},
                                            {3084, "Notes :"},
                                            {1034, "Notas :"},
                                            {2058, "Notas :"},
                                            {2055, "Anmerkungen :"},
                                            {1031, "Anmerkungen :"},
                                            {1033, "Notes :"},
                                            {1040, "Notes :"}}) {
        Chaine text;
        EXPECT_TRUE(text.LoadString(Message::NotesHeading, GetResourceModule(), language));
        EXPECT_EQ(text, heading) << language;
    }
}

TEST(StringTable, GapsFallBackExceptInTheNeutralLanguage) {
    EDllModule library("odd_strings.dll", EDllModule::Location::AsNamed);
    ASSERT_NE(library.Load(), nullptr);
    const struct {
        uint32_t id;
        uint16_t language;
        const char* text;
    } cases[] = {
        {1, 1031, "deutsch"}, {2, 1031, "seul"},     {3, 1031, ""},      {2, 0, ""},
        {16, 0, "neutral"},   {16, 1036, "neutral"}, {32, 1036, "solo"}, {48, 1036, ""},
    };
    for (const auto& [id, language, expected] : cases) {
        // Starts filled, to show that a failed load empties the text instead of leaving the old
        // one.
        Chaine text = "before";
        EXPECT_EQ(text.LoadString(Message{id}, library.Load(), language), *expected != '\0');
        EXPECT_EQ(text, expected) << id;
    }
}

TEST(StringTable, ASmallPointerIsAMessageId) {
    const char* heading = AsText(Message::NotesHeading);
    EXPECT_EQ(Chaine(heading), "Notes :");
    EXPECT_EQ(Chaine(AsText(Message{0xFFFF})), "");
    EXPECT_TRUE(Chaine("NOTES :").EqualsNoCase(heading));
    EXPECT_EQ(Chaine().FormatResource(Message::NoteReference, 3), u" (cf note n°3) "_ansi);
}

TEST(StringTable, ABlockIsNotReadPastItsEnd) {
    // Each text follows a character that holds its length. The second claims seven characters but
    // two remain, so it ends with the block.
    const std::u16string_view block = u"\1a\7bc";
    EXPECT_EQ(ChaineW::ReadBlock(block, 0), u"a");
    EXPECT_EQ(ChaineW::ReadBlock(block, 1), u"bc");
    EXPECT_EQ(ChaineW::ReadBlock(block, 2), u"");
}

TEST(InAGermanMachine, MessagesAreGerman) {
    EXPECT_EQ(Chaine().FormatSystemError(987654), "Windows-Fehler : 987654");
}

}  // namespace
