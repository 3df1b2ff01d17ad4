#include <gtest/gtest.h>

#include <string>

#include "connector/catalogue/CMibConfig.h"
#include "connector/catalogue/CMibTaggedType.h"
#include "connector/pictures/CMibLocalImageRef.h"
#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineOStream.h"
#include "support/Scratch.h"
#include "support/Texts.h"
#include "xml/EXMLGenElement.h"

namespace {

constexpr auto kWindows1252 = static_cast<uint32_t>(Charset::Windows1252);

// What `write` gives an element "r", without the line ends of the layout.
template <class Write>
std::string Written(Write write) {
    Chaine text;
    EInetChaineOStream out(&text, kWindows1252);
    {
        EXMLGenElement record("r", &out, EXMLGenElement::kNoIndent);
        write(&record);
        record.Close();
    }
    std::string written(text.View());
    std::erase(written, '\r');
    std::erase(written, '\n');
    return written;
}

TEST(TaggedValues, AreWrittenInTheFormOfTheirKindOnlyWhenSet) {
    struct Case {
        const char* name;
        void (*write)(EXMLGenElement*);
        const char* written;
    };
    for (const auto& [name, write, written] : {
             Case{"text",
                  [](EXMLGenElement* r) {
                      WriteTaggedField(r, "v", CMibTaggedChaine(Chaine("a<b")));
                  },
                  "<r><v>a&lt;b</v></r>"},
             Case{"empty text",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedChaine(Chaine())); },
                  "<r><v/></r>"},
             Case{"long", [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedLong(-3)); },
                  "<r><v>-3</v></r>"},
             Case{"long 0", [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedLong(0)); },
                  "<r><v>0</v></r>"},
             Case{"ulong",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedULong(4294967295U)); },
                  "<r><v>4294967295</v></r>"},
             Case{"double",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedDouble(0.1234567)); },
                  "<r><v>0.123457</v></r>"},
             Case{"double whole",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedDouble(-2.5)); },
                  "<r><v>-2.5</v></r>"},
             Case{"true", [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedBool(true)); },
                  "<r><v>1</v></r>"},
             Case{"false",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedBool(false)); },
                  "<r><v>0</v></r>"},
             Case{"byte", [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedByte(255)); },
                  "<r><v>255</v></r>"},
             Case{"grid type",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedGridType(2)); },
                  "<r><v>2</v></r>"},
             Case{"language",
                  [](EXMLGenElement* r) { WriteTaggedField(r, "v", CMibTaggedLangID(-1)); },
                  "<r><v>-1</v></r>"},
             Case{"unset",
                  [](EXMLGenElement* r) {
                      WriteTaggedField(r, "a", CMibTaggedChaine());
                      WriteTaggedField(r, "b", CMibTaggedBool());
                      WriteTaggedField(r, "c", CMibTaggedLangID());
                      WriteTaggedField(r, "d", CMibTaggedImageRef());
                  },
                  "<r/>"},
         }) {
        EXPECT_EQ(Written(write), written) << name;
    }
}

TEST(TaggedValues, AnUnsetValueGivesItsDefault) {
    EXPECT_EQ(CMibTaggedLangID().Get(), -1);
    EXPECT_EQ(CMibTaggedLong().Get(), 0);
    EXPECT_EQ(CMibTaggedChaine().Get(), "");
    EXPECT_EQ(CMibTaggedImageRef().Get().GetPath(), "");
    EXPECT_TRUE(CMibTaggedImageRef().Get().IsDeleteAfter());
    CMibTaggedLangID language;
    language.Set(2);
    EXPECT_TRUE(language.IsSet());
    EXPECT_EQ(language.Get(), 2);
}

TEST(TaggedValues, APictureIsWrittenByItsFileNameWhenItsFileHasBytes) {
    const support::ScratchFolder folder;
    const Chaine full = folder.AddFile("a/front.jpg", "bytes").c_str();
    const Chaine empty = folder.AddFile("a/empty.jpg").c_str();
    const Chaine missing = folder.PathOf("a/missing.jpg").c_str();
    const auto picture = [](const Chaine& path) {
        return CMibTaggedImageRef(CMibLocalImageRef(path, CMibLocalFile::DeleteAfter::No));
    };
    EXPECT_EQ(Written([&](EXMLGenElement* r) {
                  WriteTaggedField(r, "big", picture(full));
                  WriteTaggedField(r, "small", picture(empty));
                  WriteTaggedField(r, "other", picture(missing));
              }),
              "<r><big>front.jpg</big></r>");
}

// A record with extra fields, which no export gives.
class ExtraRecord : public CMibConfig {
public:
    explicit ExtraRecord(uint32_t command) : CMibConfig(command) {
        ExtraFields().Set("zeta", CMibTaggedChaine(Chaine("z")));
        ExtraFields().Set("alpha", CMibTaggedChaine(Chaine("a")));
        ExtraFields().Set("unset", CMibTaggedChaine());
    }
    EXMLGenElement* Write(EXMLGenElement* list) override {
        WriteExtraFields(list);
        return list;
    }
};

TEST(TaggedValues, ExtraFieldsFollowInNameOrderExceptInADeletion) {
    EXPECT_EQ(Written([](EXMLGenElement* r) { ExtraRecord(0).Write(r); }),
              "<r><alpha>a</alpha><zeta>z</zeta></r>");
    EXPECT_EQ(Written([](EXMLGenElement* r) { ExtraRecord(3).Write(r); }), "<r/>");
}

}  // namespace
