#include "inet/mime/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "inet/streams/Charset.h"
#include "inet/streams/EInetChaineIStream.h"
#include "support/Texts.h"

namespace {

std::string Encoded(const std::string& data, Base64Lines lines) {
    Chaine text = "old";
    Base64Encode(text, reinterpret_cast<const uint8_t*>(data.data()),
                 static_cast<uint32_t>(data.size()), lines);
    return std::string(text.View());
}

std::string Decoded(const char* text) {
    uint8_t buffer[64];
    const uint32_t count = Base64Decode(text, buffer, sizeof buffer);
    return {reinterpret_cast<const char*>(buffer), std::min<uint32_t>(count, sizeof buffer)};
}

// Bytes that cover every value.
std::string Bytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 37 + i / 256);
    return bytes;
}

// Delivers a text a few bytes at a time, as a socket may.
class TrickleStream : public EInetIStream {
public:
    TrickleStream(std::string text, uint32_t step) : text_(std::move(text)), step_(step) {}

    uint32_t GetAvailable() override { return static_cast<uint32_t>(text_.size() - position_); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override {
        const auto count =
            static_cast<uint32_t>(std::min<size_t>({size, step_, text_.size() - position_}));
        std::memcpy(buffer, text_.data() + position_, count);
        position_ += count;
        return count;
    }

private:
    std::string text_;
    uint32_t step_;
    size_t position_ = 0;
};

std::string ReadAll(EInetIStream& stream, uint32_t bufferSize) {
    std::string result;
    std::vector<char> buffer(bufferSize);
    while (const uint32_t count = stream.ReadRaw(buffer.data(), bufferSize)) {
        result.append(buffer.data(), count);
    }
    return result;
}

TEST(Base64, GroupsArePaddedToFourCharacters) {
    const struct {
        std::string data;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const auto& [data, text] : cases) {
        EXPECT_EQ(Encoded(data, Base64Lines::Single), text) << data;
        EXPECT_EQ(Decoded(text), data) << text;
    }
}

TEST(Base64, LinesHoldNineteenGroupsAndEndOnlyBetweenThem) {
    const std::string line(76, 'x');
    const std::string wrapped57 = Encoded(Bytes(57), Base64Lines::Wrapped);
    EXPECT_EQ(wrapped57.size(), 76U);
    EXPECT_EQ(wrapped57.find('\r'), std::string::npos);

    const std::string wrapped58 = Encoded(Bytes(58), Base64Lines::Wrapped);
    ASSERT_EQ(wrapped58.size(), 82U);
    EXPECT_EQ(wrapped58.substr(76, 2), "\r\n");
    EXPECT_EQ(wrapped58.substr(80), "==");
    EXPECT_EQ(wrapped58.substr(0, 76), wrapped57);

    const std::string single58 = Encoded(Bytes(58), Base64Lines::Single);
    EXPECT_EQ(single58, wrapped58.substr(0, 76) + wrapped58.substr(78));
}

TEST(Base64, TheEncoderGroupsBytesAcrossWritesAndPadsWhenDestroyed) {
    Chaine text;
    {
        Base64Chaine target(&text, static_cast<uint32_t>(Charset::UsAscii), Base64Lines::Single);
        EInetBase64FOStream encoder(&target);
        encoder.Write("f");
        encoder.Write("o");
        encoder.Write("o");
        EXPECT_EQ(text, "Zm9v");
        encoder.Write("ba");
        EXPECT_EQ(text, "Zm9v");
    }
    EXPECT_EQ(text, "Zm9vYmE=");
}

TEST(Base64, DecodingSkipsWhatIsNotInTheAlphabetAndStopsAtPadding) {
    const struct {
        const char* text;
        const char* data;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar"},
        {" Z m 9 v Y g = = ", "foob"},
        {"Zm9vYg", "foob"},
        {"Zm9vYg==Zm9v", "foob"},
        {"Z", ""},
        {"Zm*9v!", "foo"},
        {"=Zm9v", ""},
    };
    for (const auto& [text, data] : cases) EXPECT_EQ(Decoded(text), data) << text;
}

TEST(Base64, DecodingTellsTheWholeLengthWhenTheBufferIsTooSmall) {
    uint8_t buffer[4] = {};
    EXPECT_EQ(Base64Decode("MDEyMzQ1Njc4OQ==", buffer, sizeof buffer), 10U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 4), "0123");
    EXPECT_EQ(Base64Decode("MDEyMzQ1Njc4OQ==", nullptr, 0), 10U);
}

TEST(Base64, LongTextsAreDecodedWhole) {
    for (const Base64Lines lines : {Base64Lines::Wrapped, Base64Lines::Single}) {
        const std::string data = Bytes(10000);
        const std::string text = Encoded(data, lines);
        std::vector<uint8_t> buffer(data.size() + 1);
        ASSERT_EQ(Base64Decode(Chaine(text), buffer.data(), static_cast<uint32_t>(buffer.size())),
                  data.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + data.size()), data);
    }
}

TEST(Base64, AReadThatEndsInsideAGroupLosesNoBits) {
    const std::string data = Bytes(301);
    const std::string text = Encoded(data, Base64Lines::Wrapped);
    for (const uint32_t step : {1U, 2U, 3U, 5U, 7U, 77U}) {
        for (const uint32_t bufferSize : {1U, 2U, 3U, 4U, 100U}) {
            TrickleStream source(text, step);
            EInetBase64FIStream decoder(&source);
            EXPECT_EQ(ReadAll(decoder, bufferSize), data) << step << " " << bufferSize;
        }
    }
}

TEST(Base64, AReadOfOneGroupTakesOnlyItsCharacters) {
    EInetChaineIStream source("QUJDREVG");
    EInetBase64FIStream decoder(&source);
    uint8_t buffer[3];
    ASSERT_EQ(decoder.ReadRaw(buffer, sizeof buffer), 3U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), 3), "ABC");
    EXPECT_EQ(source.GetAvailable(), 4U);
    EXPECT_EQ(decoder.GetAvailable(), 3U);

    ASSERT_EQ(decoder.ReadRaw(buffer, 2), 2U);
    EXPECT_TRUE(decoder.WaitForData(0));
    ASSERT_EQ(decoder.ReadRaw(buffer, 3), 1U);
    EXPECT_EQ(buffer[0], 'F');
    EXPECT_EQ(decoder.ReadRaw(buffer, 3), 0U);
    EXPECT_EQ(decoder.GetAvailable(), 0U);
}

}  // namespace
