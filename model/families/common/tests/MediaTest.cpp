// The media's well terms, line sources and circles: against the mpmath
// transcriptions at fixed real s, their textbook limits, and their real-time
// behaviour through the model framework's Stehfest sum.

#include "tavix/families/common/Media.h"
#include "TestSupport.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/families/common/HomogeneousRows.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace tavix::families;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Calls f with the medium the table names.
void WithMedium(const test::TRow& row, const std::function<void(TTransfer)>& f) {
    const std::string name = row.Text("medium");
    const auto p = [&](int i) { return row.Number("p" + std::to_string(i)); };
    if (name == "homogeneous") {
        f(THomogeneousMedium{});
    } else if (name == "pss") {
        f(TPseudoSteadyDualPorosity{p(1), p(2)});
    } else if (name == "slab" || name == "sphere" || name == "cylinder") {
        const TBlockShape shape = name == "slab"     ? TBlockShape::Slab
                                  : name == "sphere" ? TBlockShape::Sphere
                                                     : TBlockShape::Cylinder;
        f(TTransientDualPorosity{p(1), p(2), shape});
    } else if (name == "triple") {
        f(TTwoMatrixTriplePorosity{p(1), p(2), p(3), p(4), p(5)});
    } else if (name == "desorption_pss") {
        f(TPseudoSteadyDesorption{p(1), p(2), p(3)});
    } else if (name == "desorption_transient") {
        f(TTransientDesorption{p(1), p(2), p(3)});
    } else {
        FAIL() << "unknown medium " << name;
    }
}

using test::Value;

// The pressure at distance r of a unit-rate line source in the medium,
// K0(r sqrt(s f(s)))/s: the families' radial term at the medium's s f(s).
double LineSourceIn(TTransfer medium, double s, double r) {
    return LineSourceK0(r * std::sqrt(s * Value(medium(s)))) / s;
}

// Every medium's well term (storage 0 to 1e4, skin -2 to 3) and line source at
// s from 1e-7 to 1e4, within 1e-9 of mpmath's.
TEST(Media, LaplaceValuesAgainstMpmath) {
    const auto table = test::ReadTable("media.csv");
    ASSERT_EQ(table.Rows.size(), 9u * 3u * 6u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        WithMedium(row, [&](TTransfer medium) {
            const double s = row.Number("s");
            const double well = row.Number("well");
            const double line = row.Number("line");
            EXPECT_NEAR(Value(WellTerm(s, medium, row.Number("cd"), row.Number("skin"))), well,
                        1e-9 * well);
            EXPECT_NEAR(LineSourceIn(medium, s, row.Number("r")), line, 1e-9 * line + 1e-300);
        });
    }
}

// The homogeneous rows' well to rounding (mpmath at 30 digits), a negative skin
// included: the Stehfest weights magnify any error of K1/K0 (8e6 for twelve
// terms), and the polynomial set's 2.4e-7 moved a twelve-term curve by 15 %.
TEST(Media, HomogeneousKernelToRounding) {
    const struct {
        double S, Cd, Skin, P;
    } cases[] = {
        {1e-4, 100, -3, 17982.957360184325},  {0.01, 100, -3, 28.861984318376001},
        {1, 100, -3, 0.0082932767033632255},  {100, 100, -3, 9.8026195981776491e-7},
        {1e-4, 100, 0, 45095.166615089325},   {0.01, 100, 0, 71.123870925078303},
        {1, 100, 0, 0.0098590524816938818},   {100, 100, 0, 9.9895224022908604e-7},
        {1e-4, 1000, 5, 49292.894328382586},  {0.01, 1000, 5, 9.8669952929052304},
        {1, 1000, 5, 0.00099980459793617196}, {100, 1000, 5, 9.9999647770006107e-8},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(HomogeneousKernel(c.S, c.Cd, c.Skin), c.P, 2e-14 * c.P)
            << "s " << c.S << " CD " << c.Cd << " S " << c.Skin;
    }
}

TEST(Media, CirclesAgainstMpmath) {
    const auto table = test::ReadTable("circles.csv");
    ASSERT_GT(table.Rows.size(), 80u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        WithMedium(row, [&](TTransfer medium) {
            const TOuterBoundary outer = row.Text("outer") == "closed"
                                             ? TOuterBoundary::Closed
                                             : TOuterBoundary::ConstantPressure;
            const double expected = row.Number("value");
            EXPECT_NEAR(Value(CircleWellTerm(row.Number("s"), medium, row.Number("cd"),
                                             row.Number("skin"), row.Number("reD"), outer)),
                        expected, 1e-9 * expected);
        });
    }
}

// Limits of the fractured media, in Laplace space at s from 1e-8 to 1e3.
TEST(Media, Limits) {
    const double cd = 100.0;
    const double skin = 2.0;
    const auto well = [&](TTransfer medium, double s) {
        return Value(WellTerm(s, medium, cd, skin));
    };
    for (double s : {1e-8, 1e-5, 1e-2, 1.0, 1e3}) {
        SCOPED_TRACE(s);
        const double homogeneous = well(THomogeneousMedium{}, s);
        // omega = 1 or lambda -> infinity: the homogeneous medium.
        EXPECT_EQ(well(TPseudoSteadyDualPorosity{1.0, 1e-6}, s), homogeneous);
        EXPECT_NEAR(well(TPseudoSteadyDualPorosity{0.1, 1e12}, s), homogeneous, 1e-9 * homogeneous);
        EXPECT_EQ(well(TTransientDualPorosity{1.0, 1e-6, TBlockShape::Sphere}, s), homogeneous);
        // lambda = 0: the homogeneous medium with storativity omega (f = omega).
        const auto storativity = [](double) { return KernelValue(0.3); };
        const TPseudoSteadyDualPorosity pss{0.3, 0.0};
        const TTransientDualPorosity slab{0.3, 0.0, TBlockShape::Slab};
        EXPECT_NEAR(well(pss, s), well(storativity, s), 1e-14 * well(storativity, s));
        EXPECT_NEAR(well(slab, s), well(storativity, s), 1e-14 * well(storativity, s));
        // Blocks without storage of their own and desorption switched off.
        EXPECT_EQ(well(TTwoMatrixTriplePorosity{1.0, 0.0, 1e-3, 0.0, 0.0}, s), homogeneous);
        EXPECT_EQ(well(TPseudoSteadyDesorption{0.4, 0.0, 10.0}, s),
                  well([](double) { return KernelValue(0.4); }, s));
    }
    // Late time (small s): every block shape gives the pseudo-steady medium, f -> 1.
    for (TBlockShape shape : {TBlockShape::Slab, TBlockShape::Sphere, TBlockShape::Cylinder}) {
        const double s = 1e-12;
        const double pss = well(TPseudoSteadyDualPorosity{0.05, 1e-4}, s);
        EXPECT_NEAR(well(TTransientDualPorosity{0.05, 1e-4, shape}, s), pss, 1e-8 * pss);
    }
}

// Slab and sphere blocks in real time reach the same late radial line
// 1/2 (ln tD + 0.80907) + S, after transitions of their own.
TEST(Media, SlabAndSphereReachTheSameLateLine) {
    const auto pressure = [](TBlockShape shape, double tD) {
        const TTransientDualPorosity medium{0.05, 1e-4, shape};
        return tavix::StehfestSum([&](double s) { return WellTerm(s, medium, 100.0, 1.0).Value; },
                                  tD);
    };
    const double late = 1e9;
    const double line = 0.5 * (std::log(late) + 0.80907) + 1.0;
    EXPECT_NEAR(pressure(TBlockShape::Slab, late), line, 2e-3 * line);
    EXPECT_NEAR(pressure(TBlockShape::Sphere, late), line, 2e-3 * line);
    // During the transition they differ.
    EXPECT_GT(pressure(TBlockShape::Slab, 3e3) - pressure(TBlockShape::Sphere, 3e3), 0.03);
    // Both against mpmath's inversion of the same kernels.
    const auto table = test::ReadTable("inversions.csv");
    int rows = 0;
    for (const auto& row : table.Rows) {
        const std::string name = row.Text("case");
        if (name.ends_with("_cd100_s1")) {
            const TBlockShape shape =
                name.starts_with("slab") ? TBlockShape::Slab : TBlockShape::Sphere;
            const double expected = row.Number("p");
            EXPECT_NEAR(pressure(shape, row.Number("tD")), expected, 3e-3 * expected) << name;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 10);
}

// The homogeneous line source inverted is 1/2 E1(r^2/(4 tD)).
TEST(Media, LineSourceInRealTime) {
    for (double tD : {1e3, 1e4, 1e6}) {
        const double p = tavix::StehfestSum(
            [](double s) { return LineSourceIn(THomogeneousMedium{}, s, 100.0); }, tD);
        const double expected = 0.5 * tavix::ExpIntegralE1(1e4 / (4.0 * tD));
        EXPECT_NEAR(p, expected, 5e-3 * expected) << tD;
    }
}

// Circles in real time: closed pD -> 2 tD/reD^2 + ln reD - 3/4 + S, constant
// pressure pD -> ln reD + S, with reD the physical radius whatever the skin.
TEST(Media, CircleLateTime) {
    const double reD = 1000.0;
    for (double skin : {-3.0, 0.0, 5.0}) {
        SCOPED_TRACE(skin);
        const auto pressure = [&](TOuterBoundary outer, double tD) {
            return tavix::StehfestSum(
                [&](double s) {
                    return Value(CircleWellTerm(s, THomogeneousMedium{}, 10.0, skin, reD, outer));
                },
                tD);
        };
        const double tD = 1e7;
        const double closed = 2.0 * tD / (reD * reD) + std::log(reD) - 0.75 + skin;
        EXPECT_NEAR(pressure(TOuterBoundary::Closed, tD), closed, 1e-3 * closed);
        const double steady = std::log(reD) + skin;
        EXPECT_NEAR(pressure(TOuterBoundary::ConstantPressure, tD), steady, 1e-3 * steady);
    }
}

// The constant-pressure circle of radius 3 against mpmath's Talbot inversion.
TEST(Media, ConstantPressureCircleOfRadiusThree) {
    const auto table = test::ReadTable("inversions.csv");
    int rows = 0;
    for (const auto& row : table.Rows) {
        if (row.Text("case") != "cp_circle_reD3") {
            continue;
        }
        const double tD = row.Number("tD");
        const double p = tavix::StehfestSum(
            [](double s) {
                return Value(CircleWellTerm(s, THomogeneousMedium{}, 0.0, 0.0, 3.0,
                                            TOuterBoundary::ConstantPressure));
            },
            tD);
        EXPECT_NEAR(p, row.Number("p"), 2e-3 * row.Number("p")) << tD;
        ++rows;
    }
    EXPECT_EQ(rows, 6);
}

// Parameters outside their domains give no value with a status naming them.
TEST(Media, BadInputGivesNoValue) {
    struct TCase {
        const char* What;
        TKernelResult Result;
        const char* Text;
    };
    const THomogeneousMedium h;
    const TCase cases[] = {
        {"omega 0", WellTerm(1.0, TPseudoSteadyDualPorosity{0.0, 1.0}, 0, 0),
         "omega outside (0, 1]"},
        {"omega 1.5", WellTerm(1.0, TTransientDualPorosity{1.5, 1.0}, 0, 0),
         "omega outside (0, 1]"},
        {"omega NaN",
         CircleWellTerm(1.0, TPseudoSteadyDualPorosity{NaN, 1.0}, 0, 0, 10.0,
                        TOuterBoundary::Closed),
         "omega outside (0, 1]"},
        {"lambda < 0", WellTerm(1.0, TPseudoSteadyDualPorosity{0.1, -1.0}, 0, 0), "lambda"},
        {"beta < 0", WellTerm(1.0, TPseudoSteadyDesorption{0.1, -1.0, 1.0}, 0, 0), "beta"},
        {"tau NaN", WellTerm(1.0, TTransientDesorption{0.1, 1.0, NaN}, 0, 0), "tau"},
        {"matrix omega < 0", WellTerm(1.0, TTwoMatrixTriplePorosity{0.5, -0.1, 1, 0, 0}, 0, 0),
         "matrix omega"},
        {"CD < 0", WellTerm(1.0, h, -1.0, 0), "wellbore storage"},
        {"skin NaN", WellTerm(1.0, h, 1.0, NaN), "skin"},
        {"s = 0", WellTerm(0.0, h, 1.0, 0), "Laplace variable"},
        {"reD = 1", CircleWellTerm(1.0, h, 0, 0, 1.0, TOuterBoundary::Closed), "outer radius"},
        {"reD inside e^-S", CircleWellTerm(1.0, h, 0, -3.0, 10.0, TOuterBoundary::Closed),
         "outer radius"},
        {"f(s) negative",
         WellTerm(
             1.0, [](double) { return KernelValue(-1.0); }, 0, 0),
         "f(s) not a positive number"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_FALSE(c.Result.HasValue());
        EXPECT_TRUE(std::isnan(c.Result.Value));
        EXPECT_EQ(c.Result.Status, TKernelStatus::OutOfRange);
        EXPECT_NE(KernelStatusText(c.Result).find(c.Text), std::string::npos)
            << KernelStatusText(c.Result);
        EXPECT_EQ(KernelStatusText(c.Result).rfind("parameters out of range: ", 0), 0u);
    }
}

} // namespace
