/*
 * Checks the drawing geometry of a well, computed from its record as plain points with depth
 * growing along Y. Diameters become walls at half their size on either side of the path, surveys
 * are fitted to the deepest casing, and the flow path decides which areas are filled. The expected
 * points are worked out by hand and compared within 1e-9 where rounding can occur.
 */
#include "tavix/borehole/TrajectoryGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix;

namespace {

// Casing rows are top, bottom, diameter and a fourth number. 244.5 puts the walls at 122.25 and
// 177.8 at 88.9; the tubing's outer 73 gives 36.5. No survey is set, so the tests that need a
// deviated well add one.
TWellboreRecord TwoCasings() {
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 1500, 244.5, 0.01524, 1500, 2600, 177.8, 0.01524};
    r.Tubing = {2400, 62, 73, 0.01524};
    r.Perforation = {2000, 2010, 2005, 100, 100};
    return r;
}

void ExpectLine(const TPolyline& got, const TPolyline& want, const char* what) {
    // A failed ASSERT leaves this helper only, not the calling test; it keeps the loop from
    // indexing past the shorter line.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 1e-9) << what << " " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-9) << what << " " << i;
    }
}

} // namespace

TEST(TrajectoryGeometry, VerticalWellWithTwoCasingStringsAndAPerforation) {
    const TWellProfile p = BuildWellProfile(TwoCasings());
    // Walls at -122.25 down to 1500 m, a horizontal step, -88.9 below.
    const TPolyline left = {{-122.25, 0}, {-122.25, 1500}, {-88.9, 1500}, {-88.9, 2600}};
    const TPolyline right = {{122.25, 0}, {122.25, 1500}, {88.9, 1500}, {88.9, 2600}};
    ExpectLine(p.Casing.Left, left, "casing left");
    ExpectLine(p.Casing.Right, right, "casing right");
    ExpectLine(p.Tubing.Left, {{-36.5, 0}, {-36.5, 2400}}, "tubing left");
    // Marks from 2000 to 2010 m on both walls.
    ASSERT_EQ(p.Perforations.size(), 1u);
    // The marks sit at 88.9 because 2000 m lies in the second string, which runs from 1500 to 2600
    // m.
    ExpectLine(p.Perforations[0].Left, {{-88.9, 2000}, {-88.9, 2010}}, "marks left");
    ExpectLine(p.Perforations[0].Right, {{88.9, 2000}, {88.9, 2010}}, "marks right");
    // Ten times the largest half-diameter on each side.
    EXPECT_DOUBLE_EQ(p.HalfWidth, 1222.5);
    // The depth comes from the deepest casing, not from the tubing, which ends at 2400 m.
    EXPECT_EQ(p.Depth, 2600);
}

TEST(TrajectoryGeometry, SurveysAreExtendedOrCutAtTheDeepestCasing) {
    struct Case {
        const char* name;
        std::vector<TSurveyStation> in;
        std::vector<TSurveyStation> out;
    };
    // A station at the surface is put in front in each case. Extending: the last interval gains
    // 800 m of depth over 1000 m, so 600 m more add 480 and give 2280. Cutting: 1600 m over 2000 m
    // is again 0.8, so 1600 m below the first station gives 1000 + 1280 = 2280.
    const Case cases[] = {
        {"none: vertical", {}, {{0, 0}, {2600, 2600}}},
        {"ends above: extended along the last interval",
         {{1000, 1000}, {2000, 1800}},
         {{0, 0}, {1000, 1000}, {2000, 1800}, {2600, 2280}}},
        {"ends below: cut", {{1000, 1000}, {3000, 2600}}, {{0, 0}, {1000, 1000}, {2600, 2280}}},
        {"ordered by vertical depth",
         {{2600, 2400}, {1000, 1000}},
         {{0, 0}, {1000, 1000}, {2600, 2400}}},
    };
    for (const Case& c : cases) {
        const auto s = PrepareSurveyToDepth(c.in, 2600);
        ASSERT_EQ(s.size(), c.out.size()) << c.name;
        for (std::size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].Md, c.out[i].Md, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(s[i].Tvd, c.out[i].Tvd, 1e-9) << c.name << " " << i;
        }
    }
}

TEST(TrajectoryGeometry, DeviatedWallsKeepHalfTheDiameterFromThePath) {
    // Vertical to 1000 m, then 1600 m of hole at arccos(0.8) to 2280 m TVD.
    TWellboreRecord r = TwoCasings();
    // A single string, so that one offset of 88.9 holds along the whole path.
    r.Casing = {0, 2600, 177.8, 0.01524};
    r.Borehole = {1000, 1000, 0, 2000, 1800, 36.87};
    const TWellProfile p = BuildWellProfile(r);
    ASSERT_EQ(p.Path.size(), 4u);
    // Sine 0.6 goes with cosine 0.8: 1600 m of hole move 960 m sideways and 1280 m down.
    EXPECT_NEAR(p.Path[3].X, 1600 * 0.6, 1e-9);
    EXPECT_NEAR(p.Path[3].Y, 2280, 1e-9);
    // The distance of a wall point from the path's inclined segment is d/2.
    for (const TPolyline* wall : {&p.Casing.Left, &p.Casing.Right}) {
        const TPlanePoint q = (*wall)[2];
        const TPlanePoint a = p.Path[1];
        const TPlanePoint b = p.Path[3];
        // The cross product of the segment and the vector to the wall point, divided by the
        // segment's length, is the perpendicular distance. Path[2] can be skipped because it lies
        // on the same straight line.
        const double d = std::fabs((b.X - a.X) * (a.Y - q.Y) - (a.X - q.X) * (b.Y - a.Y)) /
                         std::hypot(b.X - a.X, b.Y - a.Y);
        EXPECT_NEAR(d, 88.9, 1e-9);
    }
    // The corner at the kick-off is where the offset lines meet.
    const auto corner =
        IntersectLines({-88.9, 0}, {-88.9, 1000}, p.Casing.Left[2], p.Casing.Left[3]);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(p.Casing.Left[1].X, corner->X, 1e-9);
    EXPECT_NEAR(p.Casing.Left[1].Y, corner->Y, 1e-9);
    // Two parallel verticals never meet, so there is no point to return.
    EXPECT_FALSE(IntersectLines({0, 0}, {0, 1}, {1, 0}, {1, 1}));
}

TEST(TrajectoryGeometry, FillsFollowTheFlowPath) {
    // Tubing: inside the tubing; Annulus: both sides between casing and tubing;
    // Both: all three; Casing: the whole casing, no tubing drawn.
    const std::size_t fills[] = {1, 2, 3, 1};
    for (int path = 0; path < 4; ++path) {
        TWellboreRecord r = TwoCasings();
        // The flow path number doubles as the index into the expected fill counts.
        r.LTLJ = path;
        const TWellProfile p = BuildWellProfile(r);
        EXPECT_EQ(p.Fills.size(), fills[path]) << path;
        EXPECT_EQ(p.Tubing.Left.empty(), path == 3) << path;
    }
    TWellboreRecord r = TwoCasings();
    r.LTLJ = 3;
    const TWellProfile whole = BuildWellProfile(r);
    const TPolyline& casing = whole.Fills[0];
    EXPECT_EQ(casing.front(), casing.back()) << "a closed polygon";
    // The polygon runs down the left wall first, so its second point is the foot of the upper
    // string.
    EXPECT_NEAR(casing[1].Y, 1500, 1e-9);
    EXPECT_EQ(casing[1].X, -122.25);
}
