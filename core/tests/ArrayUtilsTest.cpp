#include "tavix/core/ArrayUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace tavix {
namespace {

TEST(ArrayUtils, ExtremeValues) {
    const TaryDouble zerosFirst{0, 0, 4, 2};
    const TaryDouble a{9, 3, 7, 1, 8};
    struct TCase {
        const char* Name;
        double Got, Expected;
    };
    const TCase cases[] = {
        {"MaxOfArray1 N=0 reads A[1]", MaxOfArray1(0, TaryDouble{0, 5}), 5},
        {"MaxOfArray1", MaxOfArray1(3, a), 7},
        {"MaxOfArray0", MaxOfArray0(3, a), 9},
        {"MinOfArray1", MinOfArray1(false, 3, zerosFirst), 0},
        {"MinOfArray1 skipping", MinOfArray1(true, 3, zerosFirst), 2},
        {"MinOfArray1 all zero", MinOfArray1(true, 2, TaryDouble{7, 0, 0}), 0},
        {"MinNonZeroOfArray1", MinNonZeroOfArray1(false, 3, zerosFirst), 0}, // the start value
        {"MinNonZeroOfArray1 skipping", MinNonZeroOfArray1(true, 3, zerosFirst), 2},
        {"MinNonZero later zero", MinNonZeroOfArray1(true, 3, TaryDouble{0, 3, 0, 2}), 2},
        {"MinOfArray1 later zero", MinOfArray1(true, 3, TaryDouble{0, 3, 0, 2}), 0},
        {"MinNonZeroOfArray0", MinNonZeroOfArray0(true, 4, TaryDouble{0, 6, 0, 5}), 5},
        {"empty", MaxOfArray1(3, TaryDouble{}), 0},
        {"empty min", MinNonZeroOfArray0(true, 3, TaryDouble{}), 0},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Got, c.Expected) << c.Name;
    }
    EXPECT_THROW(MaxOfArray1(7, a), std::out_of_range);
    EXPECT_THROW(MinNonZeroOfArray0(false, 6, a), std::out_of_range);
}

TEST(ArrayUtils, Membership) {
    const TaryDouble a{5, 1.25, 2.0000001, 3};
    EXPECT_TRUE(ArrayHasValueAt6Decimals(a, 2.0000004));  // both "2.000000"
    EXPECT_FALSE(ArrayHasValueAt6Decimals(a, 2.0000006)); // "2.000001"
    EXPECT_FALSE(ArrayHasValueAt6Decimals(a, 5));

    TaryDouble b{-1, 2, -3.5};
    AbsValues(b);
    EXPECT_EQ(b, (TaryDouble{1, 2, 3.5}));
}

TEST(ArrayUtils, RemoveDuplicateTimes) {
    TTestDataRecord rec{5, {0, 1, 1, 2, 1, 3}, {0, 10, 11, 20, 12, 30}};
    RemoveDuplicateTimes(rec);
    EXPECT_EQ(rec.Count, 3);
    EXPECT_EQ(rec.Time, (TaryDouble{0, 1, 2, 3}));
    EXPECT_EQ(rec.Value, (TaryDouble{0, 10, 20, 30}));

    TTestDataRecord bad{2, {0, 1, 2}, {0, 1}};
    EXPECT_THROW(RemoveDuplicateTimes(bad), std::out_of_range);
}

TEST(ArrayUtils, MPDataRecordToOneBased) {
    TMPDataRecord src{3, {1, 2, 3}, {10, 20, 30}};
    TMPDataRecord dst;
    MPDataRecordToOneBased(src, dst);
    EXPECT_EQ(dst.Count, 4);
    EXPECT_EQ(dst.Pressure, (TaryDouble{0, 1, 2, 3}));
    EXPECT_EQ(dst.PseudoPressure, (TaryDouble{0, 10, 20, 30}));
    TMPDataRecord shortRecord{4, {1, 2}, {1, 2}};
    EXPECT_THROW(MPDataRecordToOneBased(shortRecord, dst), std::out_of_range);
}

// The pair sort's quicksort against std::sort, with many equal keys, and on
// sorted and reversed input of a size that would overflow a naive recursion.
TEST(ArrayUtils, SortXYPairsAgreesWithTheStandardLibrary) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pick(0, 40);
    for (int size : {0, 1, 2, 3, 10, 257, 5000}) {
        TaryDouble x(static_cast<size_t>(size));
        for (double& v : x) {
            v = pick(rng) * 0.5 - 7;
        }
        TaryDouble y = x; // each partner equal to its key: still paired after the sort
        TaryDouble expected = x;
        std::sort(expected.begin(), expected.end());
        SortXYPairs(x, y, true);
        EXPECT_EQ(x, expected) << size;
        EXPECT_EQ(y, expected) << size;
    }
    TaryDouble up(200000), down(200000);
    for (size_t i = 0; i < up.size(); ++i) {
        up[i] = static_cast<double>(i);
        down[i] = -static_cast<double>(i);
    }
    TaryDouble upPartners = up, downPartners = down;
    SortXYPairs(up, upPartners, true);
    SortXYPairs(down, downPartners, true);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_TRUE(std::is_sorted(down.begin(), down.end()));
    EXPECT_EQ(downPartners, down);
}

TEST(ArrayUtils, SortXYPairsKeepsPartnersTogether) {
    TaryDouble x{9, 3, 1, 2}, y{-9, 30, 10, 20};
    SortXYPairs(x, y, false); // element 0 stays in place
    EXPECT_EQ(x, (TaryDouble{9, 1, 2, 3}));
    EXPECT_EQ(y, (TaryDouble{-9, 10, 20, 30}));
    SortXYPairs(x, y, true);
    EXPECT_EQ(x, (TaryDouble{1, 2, 3, 9}));
    EXPECT_EQ(y, (TaryDouble{10, 20, 30, -9}));

    TaryDouble shortY{1};
    EXPECT_THROW(SortXYPairs(x, shortY, true), std::out_of_range);
}

TEST(ArrayUtils, LogTimeGrid) {
    TaryDouble grid;
    int count = 0;
    BuildLogTimeGrid(30, count, grid, 1, 50, 1);
    EXPECT_EQ(count, 52);
    ASSERT_EQ(grid.size(), 53u);
    EXPECT_NEAR(grid[52], std::pow(10.0, 51.0 / 30), 1e-11);
    EXPECT_LT(grid[51], 50);

    // A range that the grid never reaches keeps the full count.
    BuildLogTimeGrid(10, count, grid, 1, 50, 0.001);
    EXPECT_EQ(count, 21);
    EXPECT_EQ(grid.size(), 22u);

    EXPECT_THROW(BuildLogTimeGrid(0, count, grid, 1, 10, 1), std::invalid_argument);
    EXPECT_THROW(BuildLogTimeGrid(10, count, grid, 0, 10, 1), std::invalid_argument);
    EXPECT_THROW(BuildLogTimeGrid(1000000, count, grid, 1, 1e300, 1), std::invalid_argument);
    EXPECT_THROW(BuildLogTimeGrid(10, count, grid, 1, std::nan(""), 1), std::invalid_argument);
}

} // namespace
} // namespace tavix
