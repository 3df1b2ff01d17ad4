/*
 * Feeds hand-built DIBs to the functions that measure a packed DIB, count its colours and complete
 * its colour table. InfoHeader and CoreHeader write a header alone, which may claim a table and
 * bits that are not there; measuring and counting need no more. The tests that compare copied
 * bytes take whole DIBs from MakeDib instead.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "connector/pictures/PackedDib.h"
#include "connector/pictures/PictureFiles.h"

namespace {

using test::DibShape;
using test::MakeDib;

enum Compression : uint32_t { kRgb = 0, kRle8 = 1, kBitFields = 3 };

// Byte offset of the used-colour count in an info header. A core header ends at byte 12 and has no
// such field.
constexpr size_t kColorsUsedField = 32;

// The header alone, of the info kind, as large as its size says.
std::vector<uint8_t> InfoHeader(uint32_t size, int32_t width, int32_t height, uint16_t bitCount,
                                uint32_t compression = kRgb, uint32_t imageSize = 0,
                                uint32_t colorsUsed = 0) {
    // At least 36 bytes, so that the fields below have room even when the claimed size is only 13.
    std::vector<uint8_t> header(std::max<size_t>(size, kColorsUsedField + 4));
    // Stores the low byte first: 300 in a width of 2 becomes 0x2C, 0x01.
    const auto put = [&](size_t at, uint32_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, size, 4);
    put(4, static_cast<uint32_t>(width), 4);
    // A negative height marks a top-down DIB. The cast keeps the bits, so -2 is stored as
    // 0xFFFFFFFE.
    put(8, static_cast<uint32_t>(height), 4);
    put(12, 1, 2);
    put(14, bitCount, 2);
    put(16, compression, 4);
    put(20, imageSize, 4);
    put(kColorsUsedField, colorsUsed, 4);
    return header;
}

// Width and height take 2 bytes each here, not 4, and the 1 after them is the plane count.
std::vector<uint8_t> CoreHeader(uint16_t width, uint16_t height, uint16_t bitCount) {
    return {12,
            0,
            0,
            0,
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8U),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8U),
            1,
            0,
            static_cast<uint8_t>(bitCount),
            0};
}

uint32_t ColorsUsedOf(const std::vector<uint8_t>& dib) {
    uint32_t count = 0;
    // Copied out, because reading through a cast pointer would break the alignment and aliasing
    // rules.
    std::memcpy(&count, &dib[kColorsUsedField], sizeof count);  // both builds are little-endian
    return count;
}

// Claims 16 colours but names two; MakeDib fills the other 14 with black. A width of 4 needs no
// row padding, so the bits take 8 bytes.
DibShape SixteenColours(uint32_t headerSize) {
    return {.headerSize = headerSize,
            .size = {4, 2},
            .colorsUsed = 16,
            .palette = {test::kRed, test::kGreen},
            .index = [](int32_t x, int32_t) { return static_cast<uint8_t>(x); }};
}

struct Measure {
    const char* what;
    std::vector<uint8_t> header;
    // The size of the memory that holds the DIB, empty where it is not known.
    std::optional<uint64_t> block;
    // The expected size in bytes, empty where measuring must refuse.
    std::optional<uint64_t> size;
};

// Rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes and take 12. The three masks add 12
// bytes after an info header but lie inside the 124 bytes of a fifth version.
TEST(PackedDib, ItsSizeComesFromItsHeaderAndMustFitTheBlock) {
    // The length of run-length data does not follow from width and height. It is the stated image
    // size, else the rest of the block, and with neither there is no answer.
    const Measure cases[] = {
        {"8 bits, 16 colours", InfoHeader(40, 4, 2, 8, kRgb, 0, 16), {}, 40 + 16 * 4 + 4 * 2},
        {"top-down", InfoHeader(40, 4, -2, 8, kRgb, 0, 16), {}, 40 + 16 * 4 + 4 * 2},
        {"core header, 3-byte entries", CoreHeader(4, 2, 8), {}, 12 + 256 * 3 + 4 * 2},
        {"fifth version, 24 bits", InfoHeader(124, 3, 2, 24), {}, 124 + 12 * 2},
        {"masks after an info header", InfoHeader(40, 2, 2, 16, kBitFields), {}, 40 + 12 + 4 * 2},
        {"masks inside a fifth version", InfoHeader(124, 2, 2, 16, kBitFields), {}, 124 + 4 * 2},
        {"runs of their stated size", InfoHeader(40, 4, 2, 8, kRle8, 10, 2), {}, 40 + 8 + 10},
        {"runs up to the end of the block", InfoHeader(40, 4, 2, 8, kRle8, 0, 2), 100, 100},
        {"runs of no known size", InfoHeader(40, 4, 2, 8, kRle8, 0, 2), {}, {}},
        {"bits past the block", InfoHeader(40, 4, 2, 8, kRgb, 0, 16), 40 + 16 * 4 + 7, {}},
        {"table past the block", InfoHeader(40, 4, 2, 8), 500, {}},
        {"header past the block", InfoHeader(40, 4, 2, 8), 39, {}},
        {"no header of a DIB", InfoHeader(13, 4, 2, 8), {}, {}},
        {"no depth of a DIB", InfoHeader(40, 4, 2, 7), {}, {}},
        {"no width", InfoHeader(40, 0, 2, 8), {}, {}},
        {"above 100 megapixels", InfoHeader(40, 10'001, 10'000, 24), {}, {}},
    };
    for (const auto& [what, header, block, size] : cases) {
        // Only the header's bytes lie behind this pointer, so measuring must work from the fields
        // and never touch the table or the bits.
        EXPECT_EQ(dib::MeasurePackedDib(header.data(), block), size) << what;
    }
    EXPECT_EQ(dib::MeasurePackedDib(nullptr, {}), std::nullopt);
}

// Without a stated count, 8, 4 and 1 bits give 256, 16 and 2 colours. For 24 bits 0 is a valid
// answer, so a header too short to read needs nullopt to be told apart from it.
TEST(PackedDib, TheColourCountIsTheUsedOneOrTheDepthsFullTable) {
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(40, 4, 2, 8, kRgb, 0, 16)), 16U);
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(124, 4, 2, 4, kRgb, 0, 3)), 3U);
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(40, 4, 2, 8)), 256U);
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(40, 4, 2, 1)), 2U);
    EXPECT_EQ(dib::GetDIBColorCount(CoreHeader(4, 2, 4)), 16U);
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(40, 4, 2, 24)), 0U);
    EXPECT_EQ(dib::GetDIBColorCount(InfoHeader(40, 4, 2, 24, kRgb, 0, 5)), 5U);
    EXPECT_EQ(dib::GetDIBColorCount(std::vector<uint8_t>(3)), std::nullopt);
}

TEST(PackedDib, AShortTableIsCompletedWithBlackEntriesBeforeTheBits) {
    // Headers longer than the info header have 4-byte entries too.
    for (const uint32_t headerSize : {40U, 124U}) {
        const std::vector<uint8_t> dib = MakeDib(SixteenColours(headerSize));
        const std::optional<std::vector<uint8_t>> completed = dib::CompleteColorTable(dib);
        ASSERT_TRUE(completed) << headerSize;

        // With a 40-byte header the used table ends at byte 104 and the full one at 1064; the 240
        // entries between them take 960 bytes.
        const size_t usedEnd = headerSize + 16 * 4;
        const size_t fullEnd = headerSize + 256 * 4;
        ASSERT_EQ(completed->size(), dib.size() + (256 - 16) * 4);
        EXPECT_EQ(ColorsUsedOf(*completed), 256U);
        // Compared from behind the count, which itself changes from 16 to 256.
        EXPECT_TRUE(std::equal(dib.begin() + kColorsUsedField + 4, dib.begin() + usedEnd,
                               completed->begin() + kColorsUsedField + 4));
        EXPECT_TRUE(std::all_of(completed->begin() + usedEnd, completed->begin() + fullEnd,
                                [](uint8_t byte) { return byte == 0; }));
        EXPECT_TRUE(std::equal(dib.begin() + usedEnd, dib.end(), completed->begin() + fullEnd));
    }
}

TEST(PackedDib, OnlyAShortTableOfAnIndexedDibIsCompleted) {
    DibShape full = SixteenColours(40);
    full.colorsUsed = 0;
    DibShape core = SixteenColours(12);
    core.colorsUsed = 0;
    // Holds 15 of its 16 claimed entries, 100 bytes where the table ends at 104, so completing it
    // would read past the end.
    std::vector<uint8_t> cut = MakeDib(SixteenColours(40));
    cut.resize(40 + 15 * 4);

    EXPECT_FALSE(dib::CompleteColorTable(MakeDib(full)));
    EXPECT_FALSE(dib::CompleteColorTable(MakeDib(core)));
    // Pixels of 24 bits hold their colours themselves, so no index can point past the short table.
    EXPECT_FALSE(dib::CompleteColorTable(InfoHeader(40, 4, 2, 24, kRgb, 0, 16)));
    EXPECT_FALSE(dib::CompleteColorTable(cut));
}

}  // namespace
