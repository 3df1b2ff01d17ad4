#include "xml/XMLEntities.h"

#include <gtest/gtest.h>

#include "support/Texts.h"

namespace {

using namespace std::literals;

struct Case {
    Chaine before;
    Chaine after;
};

void ExpectEach(void (*change)(Chaine&), std::initializer_list<Case> cases) {
    for (const auto& [before, after] : cases) {
        Chaine text = before;
        change(text);
        EXPECT_EQ(text, after) << before.c_str();
    }
}

TEST(EncodeXMLEntities, EscapesTheFiveEntitiesAndNothingElse) {
    ExpectEach(EncodeXMLEntities, {
                                      {"a\"b<c&d", "a&quot;b&lt;c&amp;d"},
                                      {"'>", "&apos;&gt;"},
                                      {u"Renée, 10 €"_ansi, u"Renée, 10 €"_ansi},
                                      {"", ""},
                                      {"line\r\nnext\tcell", "line\r\nnext\tcell"},
                                  });
}

TEST(EncodeXMLEntities, TurnsForbiddenControlCharactersIntoBlanks) {
    ExpectEach(EncodeXMLEntities, {
                                      {Chaine("a\0b"sv), "a b"},
                                      {"\x01\x08\x0B\x0C\x1F<", "     &lt;"},
                                      {"\x7F", "\x7F"},
                                  });
}

TEST(EncodeXMLEntities, LeavesPlainTextInItsBuffer) {
    const Chaine plain = "nothing to escape";
    Chaine text = plain;
    EncodeXMLEntities(text);
    EXPECT_EQ(text.c_str(), plain.c_str());
}

TEST(DecodeXMLEntities, DecodesTheFiveEntitiesWithTheirCase) {
    ExpectEach(DecodeXMLEntities, {
                                      {"a&lt;b&gt;", "a<b>"},
                                      {"&quot;&amp;&apos;", "\"&'"},
                                      {"&amp;lt;", "&lt;"},
                                      {"&AMP;", "&AMP;"},
                                      {"", ""},
                                  });
}

TEST(DecodeXMLEntities, DecodesNumericReferencesToWindows1252) {
    ExpectEach(DecodeXMLEntities, {
                                      {"Ren&#233;", u"René"_ansi},
                                      {"x&#xE9;y&#XE9;", u"xéyé"_ansi},
                                      {"&#8364;&#x20AC;", u"€€"_ansi},
                                      {"&#65;&#0000066;", "AB"},
                                      {"&#x4E2D;&#1114112;&#99999999999999;&#0;", "????"},
                                  });
}

TEST(DecodeXMLEntities, KeepsWhatIsNoReference) {
    ExpectEach(DecodeXMLEntities, {
                                      {"a&b", "a&b"},
                                      {"a&b&lt;", "a&b<"},
                                      {"&unknown;x", "&unknown;x"},
                                      {"&#;&#x;&#12a;&#xG1;", "&#;&#x;&#12a;&#xG1;"},
                                      {"AT&T; &lt", "AT&T; &lt"},
                                      {"& lt;", "& lt;"},
                                      {"&&amp;", "&&"},
                                  });
}

}  // namespace
