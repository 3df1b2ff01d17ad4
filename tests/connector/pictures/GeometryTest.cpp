#include <gtest/gtest.h>

#include "connector/pictures/CMibImage.h"

// Found by argument-dependent lookup, so it lies beside CSize.
inline void PrintTo(const CSize& size, std::ostream* out) {
    *out << size.cx << " x " << size.cy;
}

namespace {

struct Fitting {
    CSize size;
    CSize box;
    CSize fitted;
};

TEST(PictureBox, FittingKeepsTheProportionsAndRoundsHalvesAwayFromZero) {
    const Fitting cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        // Only the candidate scaled to the box's height fits.
        {{300, 300}, {100, 50}, {50, 50}},
        // Both candidates are the same: the tie goes to the width-scaled one, and it is exact.
        {{200, 100}, {100, 50}, {100, 50}},
        {{50, 40}, {100, 100}, {50, 40}},
        // A side of the box below 1 sets no limit.
        {{400, 200}, {0, 50}, {400, 200}},
        {{400, 200}, {50, -1}, {400, 200}},
        // 1.5 becomes 2, and 1.6 becomes 2 where truncating would give 1.
        {{3, 2}, {100, 1}, {2, 1}},
        {{5, 4}, {2, 2}, {2, 2}},
        // Too thin for the box: a side of 0, which callers refuse.
        {{1000, 1}, {100, 100}, {100, 0}},
    };
    for (const auto& [size, box, fitted] : cases) {
        EXPECT_EQ(FitIntoBox(size, box), fitted) << size.cx << " x " << size.cy;
        EXPECT_TRUE(FitsInBox(FitIntoBox(size, box), box));
    }
}

TEST(PictureBox, FitsWhenBothSidesDoOrTheBoxSetsNoLimit) {
    EXPECT_TRUE(FitsInBox({100, 100}, {100, 100}));
    EXPECT_FALSE(FitsInBox({101, 1}, {100, 100}));
    EXPECT_FALSE(FitsInBox({1, 101}, {100, 100}));
    EXPECT_TRUE(FitsInBox({5000, 5000}, {0, 100}));
    EXPECT_TRUE(FitsInBox({5000, 5000}, {100, -1}));
}

TEST(PictureBox, TheLargerDiagonalWinsAndATieGoesToTheSecond) {
    EXPECT_EQ(LargerDiagonal({3, 4}, {4, 3}), (CSize{4, 3}));
    EXPECT_EQ(LargerDiagonal({4, 3}, {3, 4}), (CSize{3, 4}));
    EXPECT_EQ(LargerDiagonal({6, 8}, {4, 3}), (CSize{6, 8}));
    EXPECT_EQ(LargerDiagonal({1, 1}, {2, 2}), (CSize{2, 2}));
}

}  // namespace
