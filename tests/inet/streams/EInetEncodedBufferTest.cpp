#include "inet/streams/EInetEncodedBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "inet/EInetException.h"
#include "inet/streams/Charset.h"
#include "support/Texts.h"

namespace {

using namespace std::string_literals;

// A buffer holding `raw`, unread.
void Hold(EInetEncodedBuffer& buffer, const std::string& raw) {
    std::memcpy(buffer.GetBuffer(static_cast<uint32_t>(raw.size())), raw.data(), raw.size());
    buffer.ReleaseBuffer(static_cast<int32_t>(raw.size()));
}

std::string Unread(const EInetEncodedBuffer& buffer) {
    return {buffer.GetUnread(), buffer.GetUnreadCount()};
}

std::string Encoded(Charset charset, const std::string& text) {
    EInetEncodedBuffer buffer(charset);
    buffer.Encode(text.data(), static_cast<uint32_t>(text.size()));
    return Unread(buffer);
}

int32_t CodeOf(Message id) {
    return static_cast<int32_t>(id);
}

TEST(InetCharset, NamesAreReadInAnyCaseAndWrittenOnePerSet) {
    const struct {
        const char* name;
        Charset code;
    } read[] = {
        {"utf-16", Charset::Utf16LittleEndian},
        {"UTF-16LE", Charset::Utf16LittleEndian},
        {"UTF-16BE", Charset::Utf16BigEndian},
        {"unicode-1-1-utf-8", Charset::Utf8},
        {"latin1", Charset::Latin1},
        {"ISO_8859-1", Charset::Latin1},
        {"cp850", Charset::Ibm850},
        {"windows-1252", Charset::Windows1252},
        {"us-ascii", Charset::UsAscii},
        {"", Charset::Undecided},
        {"KOI8-R", Charset::Unsupported},
        {"UTF-8 ", Charset::Unsupported},
    };
    for (const auto& [name, code] : read) EXPECT_EQ(GetCharsetCode(Chaine(name)), code) << name;

    const struct {
        Charset code;
        const char* name;
    } written[] = {
        {Charset::Undecided, ""},
        {Charset::Utf8, "UTF-8"},
        {Charset::Utf16BigEndian, "UTF-16"},
        {Charset::Utf16LittleEndian, "UTF-16"},
        {Charset::Latin1, "ISO-8859-1"},
        {Charset::Windows1252, "Windows-1252"},
        {Charset::Ibm850, "IBM850"},
        {Charset::UsAscii, "US-ASCII"},
        {Charset::Unsupported, ""},
    };
    for (const auto& [code, name] : written) {
        EXPECT_EQ(GetCharsetName(code), name) << CodeOf(code);
        // Every name written reads back as a set of the same bytes.
        if (*name) {
            EXPECT_EQ(GetCharsetName(GetCharsetCode(Chaine(name))), name);
        }
    }
    EXPECT_EQ(CharsetOf(9), Charset::Unsupported);
}

TEST(InetCharset, FoldingToAsciiKeepsTheLength) {
    EXPECT_EQ(FoldToAscii(Chaine(u"ÀÅÆçÈïÐñÖØùÝÿ×ßÞ÷þ€\x81"_ansi)), "AAAcEiDnOOuY        ");
    EXPECT_EQ(FoldToAscii(Chaine("plain\x7F")), "plain\x7F");
    EXPECT_EQ(FoldToAscii(Chaine()), "");
}

TEST(InetEncodedBuffer, AByteOrderMarkIsConsumedAndAnswered) {
    const struct {
        std::string raw;
        Charset answer;
        std::string unread;
    } cases[] = {
        {"\xEF\xBB\xBF", Charset::Undecided, "\xEF\xBB\xBF"},
        {"\xEF\xBB\xBF<", Charset::Utf8, "<"},
        {"\xFF\xFE<\0"s, Charset::Utf16LittleEndian, "<\0"s},
        {"\xFE\xFF\0<"s, Charset::Utf16BigEndian, "\0<"s},
        {"\xFF\xFE\0\0"s, Charset::Unsupported, ""},
        {"\0\0\xFE\xFF"s, Charset::Unsupported, ""},
        {"\0\0\xFF\xFE"s, Charset::Unsupported, ""},
        {"\xFE\xFF\0\0<"s, Charset::Unsupported, "<"},
        {"<?xml", Charset::Undecided, "<?xml"},
    };
    for (const auto& [raw, answer, unread] : cases) {
        EInetEncodedBuffer buffer(Charset::Undecided);
        Hold(buffer, raw);
        EXPECT_EQ(buffer.DetectBOM(), answer) << testing::PrintToString(raw);
        EXPECT_EQ(Unread(buffer), unread) << testing::PrintToString(raw);
    }
}

TEST(InetEncodedBuffer, WithoutAMarkTheDerivedDetectionSeesTheUnreadBytes) {
    struct Detecting : EInetEncodedBuffer {
        Detecting() : EInetEncodedBuffer(Charset::Undecided) {}
        Charset DetectCharset(const uint8_t* bytes, uint32_t size) override {
            seen.assign(reinterpret_cast<const char*>(bytes), size);
            return Charset::Ibm850;
        }
        std::string seen;
    } buffer;
    Hold(buffer, "xx<?xml");
    buffer.Consume(2);
    EXPECT_EQ(buffer.DetectBOM(), Charset::Ibm850);
    EXPECT_EQ(buffer.seen, "<?xml");
    EXPECT_EQ(buffer.GetReadPosition(), 0U);
}

TEST(InetEncodedBuffer, DecodingGivesTheTextInMemoryAndLeavesIncompleteCharacters) {
    const struct {
        Charset charset;
        uint32_t room;
        std::string raw;
        std::string text;
        uint32_t used;
    } cases[] = {
        {Charset::Utf8, 8, "\xC3\xA9", "\xE9", 2},
        {Charset::Utf8, 8, "a\xC3", "a", 1},
        {Charset::Utf8, 8, "\xE2\x82\xAC!", "\x80!", 4},
        {Charset::Utf8, 8, "\xF0\x9F\x98\x80", "?", 4},
        {Charset::Utf8, 8, "\xE2\x82", "", 0},
        {Charset::Utf8, 8, "\xEF\xBB\xBF\x41", "A", 4},
        {Charset::Utf8, 1, "\xC3\xA9\xC3\xA8", "\xE9", 2},
        {Charset::Utf8, 8, "\xC5\x93", "\x9C", 2},
        {Charset::Utf8, 8, "\xC4\x80", "?", 2},
        {Charset::Utf8, 8, "\xFE\x61", "?a", 2},
        {Charset::Utf16LittleEndian, 8, "A\0\xE9\0\xAC\x20"s, "A\xE9\x80", 6},
        {Charset::Utf16LittleEndian, 8, "A\0B"s, "A", 2},
        {Charset::Utf16LittleEndian, 8, "\x3D\xD8\x00\xDE"s, "??", 4},
        {Charset::Utf16LittleEndian, 1, "A\0B\0"s, "A", 2},
        {Charset::Utf16BigEndian, 8, "\0A\0\xE9\x20\xAC"s, "A\xE9\x80", 6},
        {Charset::Ibm850, 8, "\x82\x9D\xFF", "\xE9\xD8\xA0", 3},
        {Charset::Latin1, 1, "\x80\xE9", "\x80", 1},
        {Charset::UsAscii, 8, "\xE9", "\xE9", 1},
        {Charset::Windows1252, 8, "\0a"s, "\0a"s, 2},
        {Charset::Unsupported, 8, "", "", 0},
    };
    for (const auto& [charset, room, raw, text, used] : cases) {
        EInetEncodedBuffer buffer(Charset::Undecided);
        Hold(buffer, raw);
        std::string dest(room, '#');
        uint32_t written = room;
        EXPECT_EQ(buffer.DecodeRaw(charset, dest.data(), written), used)
            << testing::PrintToString(raw);
        EXPECT_EQ(dest.substr(0, written), text) << testing::PrintToString(raw);
        EXPECT_EQ(Unread(buffer), raw);
    }
}

TEST(InetEncodedBuffer, MalformedUtf8IsRefusedAndLeavesTheBufferAsItWas) {
    const struct {
        std::string raw;
        Message error;
    } cases[] = {
        {"\xA9", Message::InetUtf8EmptySequence},
        {"ab\x80", Message::InetUtf8EmptySequence},
        {"\xC3\x41", Message::InetUtf8BadSequenceStart},
        {"\xE2\x82\xC3", Message::InetUtf8BadSequenceStart},
        {"\xC0\x80", Message::InetUtf8SequenceTooLong},
        {"\xE0\x82\xAC", Message::InetUtf8SequenceTooLong},
        {"\xF0\x82\x82\xAC", Message::InetUtf8SequenceTooLong},
    };
    for (const auto& [raw, error] : cases) {
        EInetEncodedBuffer buffer(Charset::Utf8);
        Hold(buffer, raw);
        std::string dest(8, '#');
        try {
            buffer.Decode(dest.data(), 8);
            ADD_FAILURE() << testing::PrintToString(raw);
        } catch (const EInetException& e) {
            EXPECT_EQ(e.GetCode(), CodeOf(error)) << testing::PrintToString(raw);
            EXPECT_FALSE(e.GetMessage().IsEmpty());
        }
        EXPECT_EQ(Unread(buffer), raw);
    }
}

TEST(InetEncodedBuffer, DecodingConsumesWhatItUsedAndEmptiesTheBufferAtTheEnd) {
    EInetEncodedBuffer buffer(Charset::Utf8);
    Hold(buffer, "\xC3\xA9t\xC3");
    char dest[8] = {};
    EXPECT_EQ(buffer.Decode(dest, 1), 1U);
    EXPECT_EQ(dest[0], '\xE9');
    EXPECT_EQ(Unread(buffer), "t\xC3");
    EXPECT_EQ(buffer.Decode(dest, 8), 1U);
    EXPECT_EQ(Unread(buffer), "\xC3");

    // The missing byte arrives behind the one that waited.
    const uint32_t held = buffer.GetUnreadCount();
    buffer.DropConsumed();
    buffer.GetBuffer(held + 1)[held] = '\xA8';
    buffer.ReleaseBuffer(static_cast<int32_t>(held + 1));
    EXPECT_EQ(buffer.Decode(dest, 8), 1U);
    EXPECT_EQ(dest[0], '\xE8');
    EXPECT_EQ(buffer.GetUnreadCount(), 0U);
    EXPECT_EQ(buffer.GetReadPosition(), 0U);
    EXPECT_TRUE(buffer.GetRawBytes().IsEmpty());
}

TEST(InetEncodedBuffer, PeekingDecodesAtMostTheBytesAskedAndConsumesNothing) {
    EInetEncodedBuffer buffer(Charset::Undecided);
    Hold(buffer, "<\0?\0x\0m\0l\0"s);
    Chaine peeked;
    buffer.PeekDecoded(peeked, Charset::Utf16LittleEndian, 3);
    EXPECT_EQ(peeked, "<?x");
    buffer.PeekDecoded(peeked, Charset::Utf16LittleEndian, 100);
    EXPECT_EQ(peeked, "<?xml");
    buffer.PeekDecoded(peeked, Charset::Windows1252, 2);
    EXPECT_EQ(peeked.View(), "<\0"s);
    EXPECT_EQ(buffer.GetUnreadCount(), 10U);
}

TEST(InetEncodedBuffer, ReleasingSetsTheRawByteCount) {
    EInetEncodedBuffer buffer(Charset::Undecided);
    std::memcpy(buffer.GetBuffer(6), "ab\0cd!", 6);
    buffer.ReleaseBuffer(5);
    EXPECT_EQ(Unread(buffer), "ab\0cd"s);
    buffer.ReleaseBuffer(-1);
    EXPECT_EQ(Unread(buffer), "ab");
    buffer.ReleaseBuffer(0);
    EXPECT_TRUE(buffer.GetRawBytes().IsEmpty());
}

TEST(InetEncodedBuffer, EncodingWritesEachSetAsItCan) {
    const std::string text = u"é€"_ansi;
    const struct {
        Charset charset;
        std::string encoded;
    } cases[] = {
        {Charset::Utf8, "\xC3\xA9\xE2\x82\xAC"},
        {Charset::Utf16LittleEndian, "\xE9\0\xAC\x20"s},
        {Charset::Utf16BigEndian, "\0\xE9\x20\xAC"s},
        {Charset::Latin1, "\xE9 "},
        {Charset::UsAscii, "e "},
        {Charset::Ibm850, "\x82?"},
        {Charset::Windows1252, "\xE9\x80"},
    };
    for (const auto& [charset, encoded] : cases) {
        EXPECT_EQ(Encoded(charset, text), encoded) << CodeOf(charset);
        EInetEncodedBuffer buffer(Charset::Undecided);
        buffer.EncodeText(charset, Chaine(text));
        EXPECT_EQ(Unread(buffer), encoded) << CodeOf(charset);
    }
    EXPECT_EQ(Encoded(Charset::Latin1, "a\x7F\x9F\x62"), "a b");
    EXPECT_EQ(Encoded(Charset::Utf8, "\x7F\xFF"), "\x7F\xC3\xBF");
}

TEST(InetEncodedBuffer, EveryByteInMemoryComesBackFromUtf8AndUtf16) {
    std::string all(256, '\0');
    for (uint32_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(i);
    for (const Charset charset :
         {Charset::Utf8, Charset::Utf16LittleEndian, Charset::Utf16BigEndian}) {
        EInetEncodedBuffer buffer(charset);
        buffer.Encode(all.data(), static_cast<uint32_t>(all.size()));
        std::string decoded(all.size(), '#');
        EXPECT_EQ(buffer.Decode(decoded.data(), static_cast<uint32_t>(decoded.size())), all.size());
        EXPECT_EQ(decoded, all) << CodeOf(charset);
        EXPECT_EQ(buffer.GetUnreadCount(), 0U);
    }
}

TEST(InetEncodedBuffer, EncodingDropsTheConsumedBytesAndOnlyUtf16HasAMark) {
    EInetEncodedBuffer buffer(Charset::Utf16BigEndian);
    buffer.WriteBOM().Encode("a", 1);
    EXPECT_EQ(Unread(buffer), "\xFE\xFF\0a"s);
    buffer.Consume(3);
    buffer.Encode("b", 1);
    EXPECT_EQ(buffer.GetRawBytes().View(), "a\0b"s);

    for (const Charset charset : {Charset::Utf8, Charset::Latin1, Charset::UsAscii}) {
        EInetEncodedBuffer other(charset);
        other.WriteBOM();
        EXPECT_EQ(other.GetUnreadCount(), 0U) << CodeOf(charset);
    }
    EInetEncodedBuffer little(Charset::Utf16LittleEndian);
    EXPECT_EQ(Unread(little.WriteBOM()), "\xFF\xFE");
}

TEST(InetEncodedBuffer, ASetThatCannotBeConvertedIsRefusedBeforeAnythingChanges) {
    EInetEncodedBuffer buffer(Charset::Unsupported);
    Hold(buffer, "held");
    buffer.Consume(1);
    const auto refused = [](auto action) {
        try {
            action();
        } catch (const EInetException& e) {
            return e.GetCode() == CodeOf(Message::InetCharsetNotImplemented);
        }
        return false;
    };
    char dest[4];
    EXPECT_TRUE(refused([&] { buffer.Encode("x", 1); }));
    EXPECT_TRUE(refused([&] { buffer.EncodeText(Charset::Unsupported, Chaine("x")); }));
    EXPECT_TRUE(refused([&] { buffer.Decode(dest, 4); }));
    EXPECT_TRUE(refused([&] { buffer.EncodeRaw(Charset::Undecided, "x", 1); }));
    EXPECT_EQ(buffer.GetRawBytes(), "held");
    EXPECT_EQ(buffer.GetReadPosition(), 1U);
}

}  // namespace
