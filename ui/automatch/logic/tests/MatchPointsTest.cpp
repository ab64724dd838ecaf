#include "tavix/automatch/MatchPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace tavix {
namespace {

// n points log-spaced from 1e-3 h to 1e2 h on a storage-to-radial-flow shape.
void Curve(int n, std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    for (int k = 0; k < n; ++k) {
        const double t = std::pow(10.0, -3 + 5.0 * k / (n - 1));
        x.push_back(t);
        y.push_back(t / (1 + t) + 0.1 * std::log(1 + t));
    }
}

TEST(MatchPoints, PreferenceOrder) {
    const std::vector<int> selected{5, 2}, area{7, 8, 9};
    EXPECT_EQ(GetMatchPointIndexes(selected, area, 4), selected);
    EXPECT_EQ(GetMatchPointIndexes({}, area, 4), area);
    EXPECT_EQ(GetMatchPointIndexes({}, {}, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(GetMatchPointIndexes({}, {}, 0).empty());
}

TEST(MatchPoints, NinetyNineTakenWholeHundredPreselected) {
    std::vector<double> x, y;
    for (int n : {99, 100, 101, 500, 5000}) {
        SCOPED_TRACE(n);
        Curve(n, x, y);
        TMatchPointList list;
        const std::vector<int> points = list.Preselect({}, n, x, y);
        const std::set<int> distinct(points.begin(), points.end());
        EXPECT_EQ(distinct.size(), points.size());
        EXPECT_TRUE(distinct.count(0));
        EXPECT_TRUE(distinct.count(n - 1));
        if (n < 100) {
            EXPECT_EQ(static_cast<int>(points.size()), n);
        } else {
            EXPECT_LE(points.size(), 81u);
            EXPECT_GE(points.size(), 60u); // log-spaced points fill nearly every bin
        }
    }
}

// x = 1..100: log10 x spans 0..2, bins of 0.025. Bins 2 to 12 hold no point
// (x = 1.06 .. 1.995), so they borrow the points numbered 2..12; bin 79 holds
// x = 90..94, and a bump at x = 92 is the point farthest from its chord.
TEST(MatchPoints, EmptyBinsAndChordDistance) {
    std::vector<double> x, y;
    for (int k = 1; k <= 100; ++k) {
        x.push_back(k);
        y.push_back(1.0);
    }
    const std::vector<int> flat = PreselectMatchPoints(x, y, 100);
    for (int index = 1; index <= 11; ++index) {
        EXPECT_NE(std::find(flat.begin(), flat.end(), index), flat.end()) << index;
    }
    EXPECT_EQ(std::find(flat.begin(), flat.end(), 91), flat.end()); // bin 79 takes x = 90
    EXPECT_NE(std::find(flat.begin(), flat.end(), 89), flat.end());

    y[91] = 5;
    const std::vector<int> bumped = PreselectMatchPoints(x, y, 100);
    EXPECT_NE(std::find(bumped.begin(), bumped.end(), 91), bumped.end());
    EXPECT_EQ(bumped.front(), 0);
    EXPECT_EQ(bumped.back(), 99);
}

TEST(MatchPoints, ShortOrOddCurvesDoNotFail) {
    const std::vector<double> one{1.0};
    EXPECT_EQ(PreselectMatchPoints(one, one, 100), std::vector<int>{0});
    EXPECT_TRUE(PreselectMatchPoints({}, {}, 100).empty());
    // All times equal: every chord is vertical; the first point stands for all.
    const std::vector<double> same(120, 2.0);
    EXPECT_EQ(PreselectMatchPoints(same, same, 120), std::vector<int>{0});
}

TEST(MatchPoints, SelectedListRules) {
    TMatchPointList list;
    EXPECT_TRUE(list.Select(4));
    EXPECT_FALSE(list.Select(4));
    EXPECT_TRUE(list.Select(1));
    EXPECT_EQ(list.Points(), (std::vector<int>{4, 1}));
    EXPECT_EQ(GetMatchPointIndexes(list.Points(), std::vector<int>{9}, 20), list.Points());
    EXPECT_EQ(list.Clear(), (std::vector<int>{4, 1}));
    EXPECT_EQ(list.Count(), 0);

    // A model with a Python id: nothing is selected and Clear leaves the list.
    list.Select(3);
    list.SetPythonModel(true);
    EXPECT_FALSE(list.Select(5));
    EXPECT_TRUE(list.Clear().empty());
    EXPECT_EQ(list.Count(), 1);

    // An area selection below 100 points is taken as it is.
    TMatchPointList fresh;
    const std::vector<int> area{30, 31, 32};
    EXPECT_EQ(fresh.Preselect(area, 200, {}, {}), area);
}

} // namespace
} // namespace tavix
