// The cave functions against their exact forms, evaluated with mpmath at 30
// digits: the disc integral 1 - g K1(g), the centre, rim and offset means of K0
// over a disc, the chord integral, and the layer sine sum against its terms
// summed one by one (four million of them).

#include "tavix/families/ModelFD/CaveFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavix::ModelFD;

namespace {

struct TCase {
    double X;
    double Exact;
};

// 1 - g K1(g) on both sides of the series' end at 2 and where it keeps its
// digits as g -> 0 (a difference of 1 and g K1(g) would lose them all).
TEST(CaveFunctions, DiscIntegralIsOneMinusGK1) {
    const TCase cases[] = {
        {1e-6, 7.2157210368122914861e-12},   {1e-3, 3.7618439144257221928e-6},
        {0.1, 0.014615521912939387862},      {0.4, 0.12625823010692505801},
        {1.0, 0.39809276980276542526},       {2.0, 0.72026823636695514543},
        {2.0000001, 0.72026825914572882887}, {5.0, 0.97977693277273917896},
        {25.0, 0.99999999991168054817},      {40.0, 0.99999999999999996601},
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(DiscIntegral(c.X), c.Exact, 2e-15 * c.Exact) << c.X;
    }
    EXPECT_EQ(DiscIntegral(0.0), 0.0);
    EXPECT_TRUE(std::isnan(DiscIntegral(-1.0)));
}

// The centre and rim means' fits within their stated 1e-9 of the closed forms,
// on every branch and at the branch bounds.
TEST(CaveFunctions, CentreAndRimMeansWithinTheirFitsAccuracy) {
    const TCase centre[] = {
        {0.1, 2.923104382587877248},      {0.3, 1.8489419991733890652},
        {1.0, 0.79618553960553085052},    {2.0, 0.36013411818347757272},
        {10.0, 0.019996270245309234883},  {25.0, 0.0031999999997173777541},
        {30.0, 0.0022222222222207770676},
    };
    for (const TCase& c : centre) {
        EXPECT_NEAR(CaveCentreMeanK0(c.X), c.Exact, 1e-9 * c.Exact) << "centre " << c.X;
    }
    const TCase rim[] = {
        {0.1, 3.1152073289862855853},     {0.5, 1.5535811756454741294},
        {1.0, 0.95360965705742557566},    {5.0, 0.12552887999469036942},
        {10.0, 0.03593009926794235626},   {15.0, 0.016584223268207692231},
        {43.0, 0.0021129804286129313495}, {100.0, 0.00039599939932302029928},
    };
    for (const TCase& c : rim) {
        EXPECT_NEAR(CaveRimMeanK0(c.X), c.Exact, 1e-9 * c.Exact) << "rim " << c.X;
    }
    EXPECT_TRUE(std::isnan(CaveCentreMeanK0(0.0)));
    EXPECT_TRUE(std::isnan(CaveRimMeanK0(-1.0)));
}

// The offset mean is the closed form (2/z) I1(z) K0(a z): to rounding, where the
// 49-node quadrature it replaces was 1.4e-5 off; that quadrature's values lie
// within 1e-4 of it; seen from just outside the rim it is the rim mean.
TEST(CaveFunctions, OffsetMeanIsTheClosedForm) {
    struct TOffset {
        double Z, A, Exact, Quadrature;
    };
    const TOffset cases[] = {
        {0.5, 1.5, 0.62986291854246625103, 0.62987141},
        {1.0, 2.0, 0.12873631814672084711, 0.12873822},
        {0.001, 11.0, 4.6259622816823271777, 4.6260260},
        {1e-5, 2.0, 10.93570980139896283, 10.935842},
        {1.0, 27.0, 5.1009729497748597446e-13, 0.0},
        {30.0, 1.5, 2.7326212723384216719e-10, -1.0},
    };
    for (const TOffset& c : cases) {
        EXPECT_NEAR(CaveOffsetMeanK0(c.Z, c.A), c.Exact, 1e-13 * c.Exact) << c.Z << " " << c.A;
        if (c.Quadrature > 0.0) {
            EXPECT_NEAR(c.Quadrature, c.Exact, 1e-4 * c.Exact);
        }
    }
    EXPECT_NEAR(CaveOffsetMeanK0(1.0, 1.000001), 0.47589090820399250655, 1e-13);
    EXPECT_NEAR(CaveOffsetMeanK0(1.0, 1.000001), CaveRimMeanK0(2.0), 1e-5);
    for (const auto& [z, a] : {std::pair{0.0, 2.0}, {1.0, 1.0}, {1.0, 0.5}, {-1.0, 3.0}}) {
        EXPECT_TRUE(std::isnan(CaveOffsetMeanK0(z, a))) << z << " " << a;
    }
}

// The chord integral's fits within their stated 6e-10 of (pi/2)(1 - x I1(x/2)
// K0(x/2)) on every branch; pi/2 at and below 0.
TEST(CaveFunctions, ChordIntegralWithinItsFitsAccuracy) {
    const TCase cases[] = {
        {0.1, 1.5585629362209561217},    {0.5, 1.4182738515397961277},
        {1.0, 1.1963146901694103298},    {5.0, 0.33841942928029028104},
        {10.0, 0.1598246280084001885},   {25.0, 0.062985503798348218578},
        {40.0, 0.039306987459300139528}, {100.0, 0.015710322120932226564},
    };
    for (const TCase& c : cases) {
        EXPECT_NEAR(CaveChordIntegral(c.X), c.Exact, 6e-10 * c.Exact) << c.X;
    }
    EXPECT_EQ(CaveChordIntegral(0.0), M_PI / 2.0);
    EXPECT_EQ(CaveChordIntegral(-3.0), M_PI / 2.0);
    // The small-cave ratio pi x^2/(pi - 2F) meets the chord form at x = 0.2.
    const double x = 0.2;
    EXPECT_NEAR(SmallCaveChordRatio(x), M_PI * x * x / (M_PI - 2.0 * CaveChordIntegral(x)),
                2e-10 * SmallCaveChordRatio(x));
}

// sum sin(lambda_n x)/(lambda_n (s + lambda_n^2)), lambda_n = n pi/100, against its
// first four million terms (whose rest is below 1e-12), from late times (a h
// 0.01, the series form) to early (a h 1000).
TEST(CaveFunctions, LayerSineSumIsTheSeries) {
    struct TSum {
        double S, X, Direct;
    };
    const TSum cases[] = {
        {1e-8, 10.0, 14249.891463539805},   {1e-2, 130.0, -1495.4518918098886},
        {1.0, 0.5, 19.42346701436831},      {100.0, 150.0, -0.25},
        {1e-4, 199.0, -1540.2856393168597}, {1e-4, 100.0, 0.0},
    };
    for (const TSum& c : cases) {
        EXPECT_NEAR(LayerSineSum(c.S, c.X, 100.0), c.Direct, 1e-11 * std::abs(c.Direct) + 1e-12)
            << c.S << " " << c.X;
    }
}

} // namespace
