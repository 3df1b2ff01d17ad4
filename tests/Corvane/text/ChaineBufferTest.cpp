/*
 * Checks how texts own their buffers: copies share one and count its users, and a write first
 * gives the writer a buffer of its own. Many tests compare c_str() pointers or read the header
 * through GetData(), since the contents alone would not show whether a buffer is shared, static or
 * from the pool. Others refuse or count allocations, pass a text to its own methods, and share
 * texts between threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Corvane/text/CString.h"
#include "Corvane/text/ChaineW.h"
#include "support/Faults.h"
#include "support/Texts.h"

namespace {

uint32_t CapacityOf(const Chaine& text) {
    return text.GetData()->capacity;
}

TEST(ChaineBuffer, CopiesShareUntilOneWrites) {
    const Chaine text = "abc";
    Chaine copy = text;
    // Both texts point to one buffer until the write below separates them.
    EXPECT_EQ(text.GetData()->references, 2);
    *copy.GetWritableAt(1) = '\0';
    EXPECT_EQ(text, "abc");
    // The length is spelt out because the text now contains a NUL.
    EXPECT_EQ(copy.View(), std::string_view("a\0c", 3));
    EXPECT_EQ(text.GetData()->references, 1);

    copy = Chaine::CrLf;
    // Changing a copy must leave the shared constant as it was.
    copy.MakeReverse();
    EXPECT_EQ(Chaine::CrLf, "\r\n");
}

TEST(ChaineBuffer, EqualsStoresEqualTextsOnce) {
    Chaine a = "same";
    const Chaine b = "same";
    EXPECT_FALSE(a.Equals("other"));
    EXPECT_TRUE(a.Equals(b));
    // A comparison that finds equal texts leaves both on one buffer, although they began with two.
    EXPECT_EQ(a.c_str(), b.c_str());
}

// Sizes include the terminating NUL. Leaving a pool block gives just the size asked for, made odd:
// 100 becomes 101. A heap buffer doubles if that is enough: 301 gives 602, made odd 603. If it is
// not, or from 32768 up, 32768 is added to the new size: 700 gives 33468, then 33469.
TEST(ChaineBuffer, ItGrowsExactlyThenByDoublingThenBySteps) {
    const struct {
        uint32_t size, newSize, capacity;
    } cases[] = {
        {10, 63, 64},      {10, 100, 101},        {300, 300, 301},       {300, 301, 603},
        {300, 700, 33469}, {25000, 40000, 50003}, {32768, 40000, 72769},
    };
    for (const auto& [size, newSize, capacity] : cases) {
        Chaine text('x', size - 1);
        text.GetBufferSetLength(newSize - 1);
        EXPECT_EQ(CapacityOf(text), capacity) << size << " to " << newSize;
        EXPECT_EQ(text.Left(size - 1), Chaine('x', size - 1));
    }
}

TEST(ChaineBuffer, AStaticTextIsSharedWithoutCountingAndNeverWrittenInto) {
    // Four places hold three letters and the NUL.
    static constinit Chaine::StaticText<4> buffer = Chaine::MakeStaticText("abc");
    const int32_t references = buffer.header.references;
    const Chaine text(buffer);
    Chaine copy = text;
    EXPECT_EQ(copy.c_str(), text.c_str());
    // The count in the header stays fixed, so the number of texts that use the buffer cannot be
    // read from it.
    EXPECT_EQ(buffer.header.references, references);
    EXPECT_EQ(copy.GetLength(), 3u);
    copy.MakeUpper();
    EXPECT_EQ(copy, "ABC");
    EXPECT_EQ(text, "abc");
    copy = text;
    copy.Append("d");
    EXPECT_EQ(copy, "abcd");
    EXPECT_EQ(text, "abc");
}

TEST(ChaineBuffer, EmptyTextsShareOneBufferUnlessMadeOtherwise) {
    EXPECT_EQ(Chaine().Format("%s", "").c_str(), Chaine::Empty.c_str());
    EXPECT_EQ(Chaine("").c_str(), Chaine::Empty.c_str());
    const Chaine filled('x', 0);
    EXPECT_TRUE(filled.IsEmpty());
    // The constructor that fills takes a buffer of its own even for no characters.
    EXPECT_NE(filled.c_str(), Chaine::Empty.c_str());
}

TEST(ChaineBuffer, ARawWriteEndsInABufferOfItsSize) {
    Chaine text = "ab";
    std::strcat(text.GetBuffer(1000), "c");
    text.ReleaseBuffer();
    EXPECT_EQ(text, "abc");
    // Releasing moves the short text out of the large buffer into a pool block.
    EXPECT_EQ(CapacityOf(text), 64u);

    text.MoveToHeap();
    // Three letters and the NUL need 4, made odd for the heap.
    EXPECT_EQ(CapacityOf(text), 5u);
    text.ReleaseBuffer(0);
    EXPECT_EQ(text.c_str(), Chaine::Empty.c_str());
}

TEST(ChaineBuffer, CopyingComparingAndAppendingIntoSpareRoomAllocateNothing) {
    const std::string literal(400, 'x');
    Chaine text('x', 300);
    // Growing from 300 to 400 characters doubles the buffer, which leaves the spare room that the
    // appends below rely on.
    text.Append(Chaine('x', 100));
    const char* buffer = text.c_str();
    EXPECT_EQ(
        support::CountAllocations([&] {
            // The temporary copy shares the buffer and is gone before the appends, which could not
            // write in place while it lived.
            EXPECT_TRUE(Chaine(text) == literal.c_str() && text.EqualsNoCase(literal.c_str()));
            EXPECT_EQ(text.CompareNoCase(literal.c_str()) + text.Find(literal.c_str()), 0);
            text.Append("more").Append('!');
        }),
        0u);
    EXPECT_EQ(text.c_str(), buffer);
}

TEST(ChaineBuffer, AnArgumentMayLieInTheTextItself) {
    // The lengths cover a pool block with room to spare, one that is nearly full, and heap buffers
    // of two sizes.
    for (const uint32_t length : {4, 62, 254, 5000}) {
        const std::string s = "ab" + std::string(length - 2, 'c');
        const auto after = [&](auto change) {
            Chaine text(s);
            change(text);
            return std::string(text.View());
        };
        EXPECT_EQ(after([](Chaine& t) { t.Append(t); }), s + s);
        // The argument points into the buffer that may be replaced during the append, so its
        // characters must be copied before the old buffer goes.
        EXPECT_EQ(after([](Chaine& t) { t.Append(t.c_str() + 1); }), s + s.substr(1));
        EXPECT_EQ(after([](Chaine& t) { t = t.c_str() + 1; }), s.substr(1));
        EXPECT_EQ(after([](Chaine& t) { t.Assign(t.c_str(), t.GetLength()); }), s);
        EXPECT_EQ(after([](Chaine& t) { t.Format("%s-%s", t, t); }), s + '-' + s);
        EXPECT_EQ(after([](Chaine& t) { t.Format(t.c_str()); }), s);
        // The only "a" is replaced by the whole text: "abcc" gives "abcc" followed by "bcc".
        EXPECT_EQ(after([](Chaine& t) { t.Replace("a", t); }), s + s.substr(1));
        EXPECT_EQ(after([](Chaine& t) { t.RemoveOneOf(t); }), "");
        EXPECT_EQ(
            after([](Chaine& t) { t.SetHex(reinterpret_cast<const uint8_t*>(t.c_str()), 2); }),
            "6162");
    }
}

TEST(ChaineBuffer, ARefusalLeavesTheText) {
    const Chaine before('x', 100);
    const std::string longer(500, 'y');
    // The plus turns each lambda into a function pointer, which gives the list one element type.
    for (const auto change :
         {+[](Chaine&t, const char*s) { t = s; }, +[](Chaine&t, const char*s) { t.Append(s); },
          +[](Chaine&t, const char*s) { t.Replace("x", s); },
          +[](Chaine&t, const char*s) { t.Format("%s", s); }}) {
        // Built from a view to get a buffer of its own; a shared one would make the comparison
        // with the original prove less.
        Chaine text(before.View());
        // More than zero refusals shows that the change really had to allocate.
        EXPECT_GT(support::RefuseEachAllocation([&] { change(text, longer.c_str()); },
                                                [&] { EXPECT_EQ(text, before); }),
                  0u);
    }
    // The terminating NUL would push this size past 32 bits; wrapped to zero, it would ask for a
    // tiny buffer.
    EXPECT_THROW(Chaine('x', UINT32_MAX), std::bad_alloc);
}

TEST(ChaineBuffer, ThreadsShareBuffersAndThePool) {
    const Chaine shared = "shared";
    {
        std::vector<std::jthread> threads;
        for (char c : {'a', 'b', 'c', 'd'}) {
            threads.emplace_back([&shared, c] {
                // Index 6 is the character just appended after the six letters of "shared".
                for (int i = 0; i < 20000; ++i) ASSERT_EQ(Chaine(shared).Append(c)[6], c);
            });
        }
    }
    // With the threads joined, each temporary copy must have given its reference back.
    EXPECT_EQ(shared.GetData()->references, 1);
}

// A null pointer counts as an empty text. A NUL joined with + adds nothing, but Append('\0') adds
// a real character, hence the length of 1.
TEST(ChaineBuffer, NullAddsNothingAndNulOnlyWhenAppended) {
    const char* null = nullptr;
    const Chaine text = "b";
    EXPECT_EQ(null + ('\0' + text + '\0') + null, "b");
    EXPECT_EQ("(" + ('a' + text + text + 'c') + ")", "(abbc)");
    EXPECT_EQ(Chaine(null).Append(null).Append('\0').GetLength(), 1u);
}

TEST(ChaineBuffer, ItConvertsToAndFromOtherStrings) {
    // The euro sign is 80 in code page 1252. Omega has no place there and becomes "?", as does the
    // emoji, one mark for its two UTF-16 units. The text ends at the NUL.
    EXPECT_EQ(Chaine(u"€ é Ω 😀\0cut"), "\x80 \xE9 ? ?");
    EXPECT_EQ(ChaineW(Chaine("\x80\xE9")).View(), u"€é");
    EXPECT_EQ(ChaineW().ToChaine(), "");
    // Only a message's conversion composes accents.
    EXPECT_EQ(ChaineW(u"e\u0301te\u0301 C\u0327a q\u0301 \u0301").ToChaine(), u"été Ça q? ?"_ansi);
    // Converted directly, the combining accent stays a character of its own and becomes "?".
    EXPECT_EQ(Chaine(u"e\u0301"), "e?");
    EXPECT_EQ(Chaine(CString("framework")), "framework");
}

}  // namespace
