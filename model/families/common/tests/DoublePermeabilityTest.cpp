// The two-layer cross-flow system: against the mpmath transcription (a linear
// system over the well's conditions), its limits, and its line source in real
// time against the homogeneous line source and the core's image term.

#include "tavix/families/common/DoublePermeability.h"
#include "TestSupport.h"
#include "tavix/core/ExpIntegral.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavix::families;

namespace {

using test::Value;

double Line(double s, const TDoublePermeability& medium, double skin, double r) {
    TTwoModes modes;
    EXPECT_TRUE(TwoModes(s, medium, skin, modes).HasValue());
    return Value(DoublePermLineSource(modes, r));
}

TEST(DoublePermeability, LaplaceValuesAgainstMpmath) {
    const auto table = test::ReadTable("doubleperm.csv");
    ASSERT_EQ(table.Rows.size(), 4u * 2u * 4u * 3u);
    for (const auto& row : table.Rows) {
        SCOPED_TRACE(row.Describe());
        const TDoublePermeability medium{row.Number("omega"), row.Number("kappa"),
                                         row.Number("lambda")};
        const double s = row.Number("s");
        const double cd = row.Number("cd");
        const double skin = row.Number("skin");
        const double expected = row.Number("well");
        const std::string outer = row.Text("outer");
        if (outer == "infinite") {
            EXPECT_NEAR(Value(DoublePermWellTerm(s, medium, cd, skin)), expected, 1e-9 * expected);
            const double line = row.Number("line");
            EXPECT_NEAR(Line(s, medium, skin, row.Number("r")), line, 1e-9 * line);
        } else {
            const TOuterBoundary kind =
                outer == "closed" ? TOuterBoundary::Closed : TOuterBoundary::ConstantPressure;
            EXPECT_NEAR(
                Value(DoublePermCircleWellTerm(s, medium, cd, skin, row.Number("reD"), kind)),
                expected, 1e-9 * expected);
        }
    }
}

// kappa = omega is the homogeneous medium for any lambda, well term, circles and
// line source alike; lambda -> infinity the homogeneous medium; lambda -> 0 the
// two layers commingled.
TEST(DoublePermeability, Limits) {
    const THomogeneousMedium h;
    for (double s : {1e-7, 1e-4, 1e-1, 10.0, 1e3}) {
        SCOPED_TRACE(s);
        const double cd = 100.0;
        const double skin = 1.5;
        const double homogeneous = Value(WellTerm(s, h, cd, skin));
        for (double lambda : {0.0, 1e-8, 1e-3, 1.0, 1e4}) {
            const TDoublePermeability equal{0.25, 0.25, lambda};
            // The infinite well's admittance takes the rational fit of K1/K0.
            EXPECT_NEAR(Value(DoublePermWellTerm(s, equal, cd, skin)), homogeneous,
                        1e-9 * homogeneous);
            const double closed =
                Value(CircleWellTerm(s, h, cd, skin, 300.0, TOuterBoundary::Closed));
            EXPECT_NEAR(
                Value(DoublePermCircleWellTerm(s, equal, cd, skin, 300.0, TOuterBoundary::Closed)),
                closed, 1e-12 * closed);
            const double line = LineSourceK0(200.0 * std::sqrt(s)) / s;
            EXPECT_NEAR(Line(s, equal, skin, 200.0), line, 1e-12 * line + 1e-300);
            // A fault 100 well radii away (its image at 200), mirror of the finite well.
            const auto image = [](double sigma) {
                return KernelValue(std::cyl_bessel_k(0.0, 200.0 * std::sqrt(sigma)));
            };
            const double bounded = Value(BoundedWellTerm(s, h, cd, skin, image));
            EXPECT_NEAR(Value(DoublePermBoundedWellTerm(s, equal, cd, skin, image)), bounded,
                        1e-9 * bounded);
        }
        EXPECT_NEAR(Value(DoublePermWellTerm(s, {0.1, 0.7, 1e6}, cd, skin)), homogeneous,
                    1e-7 * homogeneous);
    }
    // lambda = 0 (the mpmath table's commingled rows) is the limit of small lambda.
    const auto table = test::ReadTable("doubleperm.csv");
    for (const auto& row : table.Rows) {
        if (row.Number("lambda") == 0.0 && row.Text("outer") == "infinite") {
            const TDoublePermeability nearly{row.Number("omega"), row.Number("kappa"), 1e-14};
            const double expected = row.Number("well");
            EXPECT_NEAR(Value(DoublePermWellTerm(row.Number("s"), nearly, row.Number("cd"),
                                                 row.Number("skin"))),
                        expected, 1e-8 * expected)
                << row.Describe();
        }
    }
}

// The line source at kappa = omega and r = 200 in real time is 1/2 E1(r^2/(4 tD)):
// nothing before the boundary can be felt (1.8e-46 at tD = 1e2), 0.110 at 1e4 and
// 2.019 at 1e6. (An image written as the pressure of a well of radius 200, felt
// from t = 0, would give 0.0552, 0.466 and 2.062.)
TEST(DoublePermeability, LineSourceInRealTime) {
    const TDoublePermeability medium{0.3, 0.3, 1e-3};
    const auto pressure = [&](double tD) {
        return tavix::StehfestSum([&](double s) { return Line(s, medium, 0.0, 200.0); }, tD);
    };
    const auto table = test::ReadTable("inversions.csv");
    int rows = 0;
    for (const auto& row : table.Rows) {
        if (row.Text("case") != "twomode_line_r200") {
            continue;
        }
        const double tD = row.Number("tD");
        const double mpmath = row.Number("p");
        const double e1 = 0.5 * tavix::ExpIntegralE1(200.0 * 200.0 / (4.0 * tD));
        if (tD < 1e3) {
            EXPECT_LT(mpmath, 1e-40);                // mpmath's inversion at 80 digits
            EXPECT_LT(std::abs(pressure(tD)), 1e-6); // Stehfest's noise
        } else {
            EXPECT_NEAR(mpmath, e1, 1e-6 * e1);
            EXPECT_NEAR(pressure(tD), e1, 5e-3 * e1); // Stehfest's error near arrival
        }
        ++rows;
    }
    EXPECT_EQ(rows, 3);
}

TEST(DoublePermeability, BadInputGivesNoValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TTwoModes modes;
    const TKernelResult cases[] = {
        DoublePermWellTerm(1.0, {0.0, 0.5, 1.0}, 0, 0),
        DoublePermWellTerm(1.0, {1.0, 0.5, 1.0}, 0, 0),
        DoublePermWellTerm(1.0, {0.5, 1.0, 1.0}, 0, 0),
        DoublePermWellTerm(1.0, {0.5, 0.5, -1.0}, 0, 0),
        DoublePermWellTerm(1.0, {0.5, 0.5, nan}, 0, 0),
        DoublePermWellTerm(1.0, {0.5, 0.5, 1.0}, -1.0, 0),
        DoublePermWellTerm(-1.0, {0.5, 0.5, 1.0}, 0, 0),
        DoublePermCircleWellTerm(1.0, {0.5, 0.5, 1.0}, 0, 0, 0.5, TOuterBoundary::Closed),
        TwoModes(1.0, {0.5, 0.5, 1.0}, nan, modes),
        DoublePermLineSource(modes, 0.0),
        DoublePermBoundedWellTerm(1.0, {0.5, 1.0, 1.0}, 0, 0,
                                  [](double) { return KernelValue(0.0); }),
    };
    for (const TKernelResult& r : cases) {
        EXPECT_EQ(r.Status, TKernelStatus::OutOfRange) << KernelStatusText(r);
        EXPECT_TRUE(std::isnan(r.Value));
    }
}

} // namespace
