#include "tavix/automatch/PointSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <set>

namespace tavix {
namespace {

// n times from 1e-3 h, the last `dense` of them crowded into one late hour, as
// a gauge that samples faster near the end of a buildup leaves them.
std::vector<double> Times(int n, int dense) {
    std::vector<double> x;
    const int sparse = n - dense;
    for (int k = 0; k < sparse; ++k)
        x.push_back(std::pow(10.0, -3 + 4.0 * k / (sparse - 1))); // 1e-3 .. 10 h
    for (int k = 1; k <= dense; ++k)
        x.push_back(10.0 + static_cast<double>(k) / dense);
    return x;
}

std::vector<int> Range(int from, int count) {
    std::vector<int> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}

TEST(PointSelection, HundredPointsThroughTheLogGridFromOneHundredOn) {
    // 99 match points are all taken; from 100 on the log grid thins the dense late
    // times, keeps the first and the last point and never picks a point twice.
    struct Case {
        int N, Dense;
        bool All;
    };
    for (const Case c : {Case{99, 60, true}, Case{100, 60, false}, Case{1000, 900, false}}) {
        SCOPED_TRACE(c.N);
        const std::vector<double> x = Times(c.N, c.Dense);
        const std::vector<int> picked = LogSpacedPick(Range(0, c.N), x);
        if (c.All) {
            EXPECT_EQ(picked, Range(0, c.N));
            continue;
        }
        EXPECT_LE(picked.size(), static_cast<std::size_t>(HundredPoints));
        EXPECT_EQ(std::set<int>(picked.begin(), picked.end()).size(), picked.size());
        EXPECT_EQ(picked.front(), 0);
        EXPECT_EQ(picked.back(), c.N - 1);
        // The early points span 4 of the 4.04 decades: nearly all are kept, while
        // the crowded late hour gives only the few grid times it spans.
        const auto early =
            std::count_if(picked.begin(), picked.end(), [&](int i) { return i < c.N - c.Dense; });
        EXPECT_GE(early, (c.N - c.Dense) * 9 / 10);
        EXPECT_LE(static_cast<long>(picked.size()) - early, 3);
    }
}

TEST(PointSelection, HundredPointsPickAmongTheAreaSelection) {
    // 150 points; the area selection holds points 20..139. The choice stays
    // inside it (not the point numbers 0..119) and spans it end to end.
    const std::vector<double> x = Times(150, 0);
    const std::vector<int> area = Range(20, 120);
    TMatchPointList list;
    list.Select(3); // a single pick of before is replaced
    const std::vector<int> picked =
        SelectHundredPoints(list, {.Area = area, .SeriesCount = 150, .X = x});
    ASSERT_FALSE(picked.empty());
    EXPECT_LE(picked.size(), 100u);
    EXPECT_EQ(picked.front(), 20);
    EXPECT_EQ(picked.back(), 139);
    for (int i : picked)
        EXPECT_TRUE(i >= 20 && i < 140) << i;

    // All points: the area's points themselves, in their order; without an area
    // every point of the plot.
    EXPECT_EQ(SelectAllPoints(list, {.Area = area, .SeriesCount = 150, .X = x}), area);
    EXPECT_EQ(SelectAllPoints(list, {.Area = {}, .SeriesCount = 7, .X = x}), Range(0, 7));
}

TEST(PointSelection, UnusablePointsAndPythonModels) {
    // A non-positive time cannot sit on the log axis; an index beyond the plot
    // names no point.
    const std::vector<double> x{0.0, 1.0, -2.0, 3.0};
    EXPECT_EQ(LogSpacedPick(std::vector<int>{0, 1, 2, 3, 9}, x), (std::vector<int>{1, 3}));
    // With a Python model nothing is selected and clearing keeps the list.
    TMatchPointList list;
    list.SetPythonModel(true);
    EXPECT_TRUE(SelectAllPoints(list, {.Area = {}, .SeriesCount = 4, .X = x}).empty());
    EXPECT_TRUE(SelectHundredPoints(list, {.Area = {}, .SeriesCount = 4, .X = x}).empty());
}

TEST(PointSelection, ClearingAsksOnlyWithSomethingSelected) {
    TMatchPointList list;
    const std::vector<int> area{4, 5};
    EXPECT_FALSE(ClearAsksFirst(list, {}));
    EXPECT_TRUE(ClearAsksFirst(list, area));
    list.Select(2);
    EXPECT_TRUE(ClearAsksFirst(list, {}));
}

TEST(PointSelection, CountBoxAndTitles) {
    EXPECT_EQ(PointCountText("已选择匹配点", 81, "个"), "已选择匹配点   81   个");
    EXPECT_EQ(PointCountText("Match points chosen:", 0, "points"), "");
    EXPECT_EQ(HistoryTitleInWindow("english"), " History Match graph");
    EXPECT_EQ(HistoryTitleInWindow("chinese"), "有因次历史拟合图");
    EXPECT_EQ(HistoryTitleInWindow("russian"), "");
    EXPECT_EQ(HistoryTitleOutside("english"), "Test full figure");
}

TEST(PointSelection, EarlyTimeDerivativeOfTheDimensionlessCurve) {
    EXPECT_TRUE(RebuildsEarlyTimeDerivative("AAAIAAAAAA"));
    EXPECT_TRUE(RebuildsEarlyTimeDerivative("AAAKAAAAAA"));
    EXPECT_FALSE(RebuildsEarlyTimeDerivative("AAAAAAAAAA"));
    // (2, 1): 16*8 / (9 pi) = 4.527073...; the point with x = y has no value.
    std::vector<double> dx, dy;
    EarlyTimeDerivative(std::vector<double>{2, 3, 0.5}, std::vector<double>{1, 3, 1.5}, dx, dy);
    ASSERT_EQ(dx, (std::vector<double>{2, 0.5}));
    EXPECT_NEAR(dy[0], 128 / (9 * std::numbers::pi), 1e-12);
    EXPECT_NEAR(dy[1], 2 / (9 * std::numbers::pi), 1e-12);
}

} // namespace
} // namespace tavix
