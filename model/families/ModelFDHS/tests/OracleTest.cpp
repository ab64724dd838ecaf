// The cave family's members against independent references: mpmath's
// transfer-matrix and linear-system solutions of the chains and the bodies'
// closed forms and mode series (tools/oracles/cavechains.py), inverted at high
// precision; the limits the physics fixes (linear and radial flow, the closed
// circles' storage, the constant-pressure levels).

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "tavix/families/ModelFDHS/Models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tavix;

namespace {

using namespace tavix::test;

// Every group, end and storage law, pD within 0.3 % from tD 1e-2 to 1e6 (the
// eight-term inversion's accuracy through the transitions).
TEST(ModelFDHSOracle, MembersAgainstHighPrecisionInversion) {
    ExpectCurvesOfTable("member_curves.csv", 85, 3e-3);
}

// Every group at the limits where its caves store nothing and take no room,
// against the physics alone (tools/oracles/familylimits_fdhs.py), CD 10, S 0.5,
// the F and H rows at their constant storage: the vertical caves in one rock
// are linear flow from the face, unbounded or to an end their widths bring
// nearer (coth and tanh of the rock's length); the radial caves as rings of no
// width the finite-radius well, infinite and in circles of 3000 effective well
// radii; the cylindrical body open over its height the well in its closed
// circle; the pipe-shaped body two regions of linear flow, the second alike or
// of twice the conductance. And a cave of no width that stores: a node of
// storage on the line (Cc 5 at x 1), a storing ring about the well (1000 at 50
// effective well radii), each a flux Cc s p taken out where it sits.
TEST(ModelFDHSOracle, GroupsAtTheirLimitsAgainstThePhysics) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 315);
}

// The closed ends: pseudo-steady state, the slope dpD/dtD the inverse of the
// whole storage, the well's, the caves' and the pores' (each zone's mobility
// over its diffusivity times its size: its length on the line, (Rout^2 -
// Rin^2)/2 e^(-2S) around the well).
TEST(ModelFDHSOracle, ClosedEndsStoreWellCavesAndPores) {
    struct TCase {
        const char* Class;
        const char* Values;
        double Storage;
    };
    const double e2s = std::exp(-2.0);
    const TCase cases[] = {
        {"TModelFDHS3", "5.12=100 5.4=5 5.9=1 5.14=1 5.15=2 5.18=10 5.16=0.5 5.17=2",
         100.0 + 5.0 + 1.0 + 0.25 * 8.0},
        {"TModelFDHS9",
         "5.9=1 5.12=100 5.4=5 5.23=20 5.14=1 5.15=2 5.24=5 5.25=7 5.27=20 5.16=2 5.26=0.5 "
         "5.17=4 5.30=0.25",
         100.0 + 5.0 + 20.0 + 1.0 + 0.5 * 3.0 + 2.0 * 13.0},
        {"TModelFDHS5", "5.12=100 5.4=1000 5.9=1 5.19=50 5.20=60 5.21=3000 5.16=0.5 5.17=2",
         100.0 + 1000.0 + e2s * (0.5 * (2500.0 - 1.0) + 0.25 * 0.5 * (9e6 - 3600.0))},
        {"TModelFDHS12",
         "5.9=1 5.12=100 5.4=1000 5.23=5000 5.19=30 5.20=40 5.21=100 5.28=120 5.29=3000 "
         "5.16=2 5.26=0.5 5.17=0.5 5.30=2",
         100.0 + 1000.0 + 5000.0 +
             e2s *
                 (0.5 * (900.0 - 1.0) + 4.0 * 0.5 * (1e4 - 1600.0) + 0.25 * 0.5 * (9e6 - 14400.0))},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        const double t = 1e8;
        const double slope =
            (model->DimensionlessPressure(2.0 * t) - model->DimensionlessPressure(t)) / t;
        EXPECT_NEAR(slope * c.Storage, 1.0, 1e-3) << c.Class;
    }
}

// The constant-pressure ends: pD levels off at the steady state, the zones'
// resistances in series (the caves have none): on the line x1 + l2/M2 (+
// l3/M3) + S, around the well ln R1 + ln(R3/R2)/M2 (+ ln(R5/R4)/M3) in
// effective well radii.
TEST(ModelFDHSOracle, ConstantPressureEndsLevelOff) {
    struct TCase {
        const char* Class;
        const char* Values;
        double Level;
    };
    const TCase cases[] = {
        {"TModelFDHS2", "5.12=100 5.4=5 5.9=1 5.14=1 5.15=2 5.18=10 5.16=0.5 5.17=2",
         1.0 + 8.0 / 0.5 + 1.0},
        {"TModelFDHS14",
         "5.9=1 5.12=100 5.4=5 5.23=20 5.14=1 5.15=2 5.24=5 5.25=7 5.27=20 5.16=2 5.26=0.5 "
         "5.17=4 5.30=0.25",
         1.0 + 3.0 / 2.0 + 13.0 / 0.5 + 1.0},
        {"TModelFDHS4", "5.12=100 5.4=1000 5.9=1 5.19=50 5.20=60 5.21=3000 5.16=0.5 5.17=2",
         std::log(50.0) + std::log(50.0) / 0.5},
        {"TModelFDHS11",
         "5.9=1 5.12=100 5.4=1000 5.23=5000 5.19=30 5.20=40 5.21=100 5.28=120 5.10=3000 "
         "5.16=2 5.26=0.5 5.17=0.5 5.30=2",
         std::log(30.0) + std::log(2.5) / 2.0 + std::log(25.0) / 0.5},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        EXPECT_NEAR(model->DimensionlessPressure(1e8), c.Level, 1e-4 * c.Level) << c.Class;
        EXPECT_LT(std::abs(LogDerivative(*model, 1e8)), 1e-4) << c.Class;
    }
}

// The radial caves in an unbounded reservoir: late radial flow in the last
// zone, the derivative 1/(2 M) of its mobility ratio M.
TEST(ModelFDHSOracle, RadialCavesLateRadialFlow) {
    auto single = Make("TModelFDHS6");
    SetAll(*single, ParseValues("5.16=4 5.17=2"));
    EXPECT_NEAR(LogDerivative(*single, 1e8), 0.125, 2e-3 * 0.125);
    auto two = Make("TModelFDHS10");
    SetAll(*two, ParseValues("5.16=2 5.26=0.5 5.17=0.5 5.30=2"));
    EXPECT_NEAR(LogDerivative(*two, 1e8), 1.0, 2e-3);
}

} // namespace
