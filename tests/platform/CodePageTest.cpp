#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CodePage, EveryAnsiByteSurvivesUnicode) {
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<char>(byte);
        EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(c)), c) << byte;
    }
    EXPECT_STREQ(u"€œé"_ansi, "\x80\x9C\xE9");
    EXPECT_EQ(UnicodeToAnsi(0x80), std::nullopt);
    EXPECT_EQ(UnicodeToAnsi(U'Ω'), std::nullopt);
}

TEST(CodePage, CaseTablesCoverExactlyTheirRanges) {
    for (int byte = 0; byte < 256; ++byte) {
        const bool small = (byte >= 'a' && byte <= 'z') ||
                           (byte >= 0xE0 && byte <= 0xFD && byte != 0xF0 && byte != 0xF7);
        const auto capital = static_cast<char>(small ? byte - 0x20 : byte);
        EXPECT_EQ(kUpperCase(static_cast<char>(byte)), capital) << byte;
        if (small) {
            EXPECT_EQ(kLowerCase(capital), static_cast<char>(byte)) << byte;
        }
    }
    EXPECT_EQ(kLowerCase('\xD0'), '\xD0');
}

}  // namespace
}  // namespace platform
