// The Laplace-space kernels of the cave family against values known in closed
// form and worked by hand.

#include "MemberChecks.h"
#include "tavix/families/ModelFDHS/Chains.h"
#include "tavix/families/ModelFDHS/Models.h"
#include "tavix/families/common/Media.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;

namespace {

using namespace tavix::test;

// The two-cave line at s = 0.5. With zero cave storages, all ratios 1, S = 0
// and CD = 0 a cave passes its near face's pressure to its far face unchanged:
// s^(-3/2) unbounded, coth and tanh of the zones' total length over s^(3/2) at
// the closed and the constant-pressure end; then the degenerate chain with
// S = 2, CD = 0.1, and the full parameter set without and with storage and
// skin; at s = 3e5 only zone 1 is felt, s^(-3/2) = 6.0858062e-9 for every end.
TEST(ModelFDHSKernel, VerticalDoubleCaveKnownValues) {
    const std::string degenerate = "5.4=0 5.23=0 5.14=0.7 5.15=1 5.24=1.3 5.25=1.5 5.16=1 5.26=1 "
                                   "5.17=1 5.30=1 ";
    const std::string full = "5.14=0.4 5.15=0.9 5.24=1.6 5.25=2 5.16=2.5 5.26=0.7 5.17=3 "
                             "5.30=0.4 5.4=0.8 5.23=1.7 ";
    struct TCase {
        const char* Class;
        std::string Values;
        double S;
        double Expected;
    };
    const TCase cases[] = {
        {"TModelFDHS13", degenerate + "5.9=0 5.12=0", 0.5, 2.828427},
        {"TModelFDHS9", degenerate + "5.27=2 5.9=0 5.12=0", 0.5, 3.598891},
        {"TModelFDHS14", degenerate + "5.27=2 5.9=0 5.12=0", 0.5, 2.222907},
        {"TModelFDHS13", degenerate + "5.9=2 5.12=0.1", 0.5, 5.832720},
        {"TModelFDHS13", full + "5.9=0 5.12=0", 0.5, 1.741350},
        {"TModelFDHS9", full + "5.27=3.1 5.9=0 5.12=0", 0.5, 1.770097},
        {"TModelFDHS14", full + "5.27=3.1 5.9=0 5.12=0", 0.5, 1.710857},
        {"TModelFDHS13", full + "5.9=1.5 5.12=0.05", 0.5, 4.476067},
        {"TModelFDHS9", full + "5.27=3.1 5.9=1.5 5.12=0.05", 0.5, 4.501679},
        {"TModelFDHS14", full + "5.27=3.1 5.9=1.5 5.12=0.05", 0.5, 4.448881},
        {"TModelFDHS13", full + "5.9=0 5.12=0", 3e5, 6.0858062e-9},
        {"TModelFDHS9", full + "5.27=3.1 5.9=0 5.12=0", 3e5, 6.0858062e-9},
        {"TModelFDHS14", full + "5.27=3.1 5.9=0 5.12=0", 3e5, 6.0858062e-9},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Class);
        SetAll(*model, ParseValues(c.Values));
        EXPECT_NEAR(model->LaplaceSolution(c.S), c.Expected, 6e-7 * c.Expected)
            << c.Class << " " << c.Values << " at " << c.S;
    }
}

// The single cave with a thin zone beyond it (x1 0.5, x2 10, x3 10.5, cave
// storage 0.05, ratios 1, no storage or skin) against mpmath's transfer
// matrices (tools/oracles/cavechains.py): the end is felt however large
// (a2 + b2) x2 is (40 at s = 2, where a cut at 25 gives the unbounded value
// 0.3477 to both ends), and the values are continuous across the old cut at
// (a2 + b2) x2 = 25 (s = 1.5625), where the cut jumped to the unbounded chain's.
TEST(ModelFDHSKernel, VerticalSingleCaveKeepsItsEndBeyondTheOldCut) {
    const std::string values = "5.12=0 5.9=0 5.4=0.05 5.14=0.5 5.15=10 5.16=1 5.17=1";
    int rows = 0;
    for (const auto& row : ReadCsvRows("cut_example.csv")) {
        const char* cls = row[0] == "infinite" ? "TModelFDHS1"
                          : row[0] == "closed" ? "TModelFDHS3"
                                               : "TModelFDHS2";
        auto model = Make(cls);
        SetAll(*model, ParseValues(values));
        if (FindEntry(*model, "5.18") != nullptr) {
            Set(*model, "5.18", 10.5);
        }
        const double s = std::stod(row[1]);
        const double expected = std::stod(row[2]);
        EXPECT_NEAR(model->LaplaceSolution(s), expected, 1e-12 * expected) << cls << " at " << s;
        const double below = model->LaplaceSolution(s * (1.0 - 1e-9));
        const double above = model->LaplaceSolution(s * (1.0 + 1e-9));
        EXPECT_NEAR(below, above, 1e-8 * expected) << cls << " across " << s;
        ++rows;
    }
    EXPECT_EQ(rows, 6);
}

// Linear flow along the line: with no cave storage and equal zones the chain
// is one zone, s^(-3/2) at every s; before a cave far from the well is felt
// (sqrt(s) x1 > 20) the same, whatever lies beyond; and so in time the half
// slope pD = 2 sqrt(tD/pi).
TEST(ModelFDHSKernel, VerticalCavesShowLinearFlowBeforeTheCave) {
    for (const char* cls : {"TModelFDHS1", "TModelFDHS13"}) {
        auto plain = Make(cls);
        SetAll(*plain, ParseValues("5.12=0 5.9=0 5.4=0 5.16=1 5.17=1"));
        if (FindEntry(*plain, "5.23") != nullptr) {
            SetAll(*plain, ParseValues("5.23=0 5.26=1 5.30=1"));
        }
        auto far = Make(cls);
        SetAll(*far, ParseValues("5.12=0 5.9=0 5.4=50 5.14=100 5.15=120 5.16=0.3 5.17=4"));
        if (FindEntry(*far, "5.23") != nullptr) {
            SetAll(*far, ParseValues("5.24=130 5.25=150 5.26=3 5.30=0.2"));
        }
        for (double s : {1e-6, 1e-3, 1.0, 1e3}) {
            EXPECT_NEAR(plain->LaplaceSolution(s), std::pow(s, -1.5), 1e-14 * std::pow(s, -1.5))
                << cls << " at " << s;
        }
        for (double s : {0.05, 1.0, 1e3}) {
            EXPECT_NEAR(far->LaplaceSolution(s), std::pow(s, -1.5), 1e-14 * std::pow(s, -1.5))
                << cls << " at " << s;
        }
        for (double t : {1.0, 10.0, 100.0}) {
            const double line = 2.0 * std::sqrt(t / std::numbers::pi);
            EXPECT_NEAR(far->DimensionlessPressure(t), line, 2e-3 * line) << cls << " at " << t;
            EXPECT_NEAR(LogDerivative(*far, t), 0.5 * line, 3e-3 * line) << cls << " at " << t;
        }
    }
}

// The rings with their caves, each end, against one linear system over all
// zones (double precision, scaled Bessel functions; itself checked against
// mpmath's transfer matrices up to s = 1): tools/oracles/cavechains.py.
TEST(ModelFDHSKernel, RadialCavesAgainstTheLinearSystem) {
    ExpectLaplaceOfTable("ring_laplace.csv", 36u, 1e-10);
}

// The cylindrical body, its well's own field summed in time and the closed
// circle's part over the modes it reaches, against the mode series summed one by
// one with its leading part in closed form (tools/oracles/cavechains.py): off and
// on the mid-height, a short interval in a tall anisotropic body, a circle a few
// well radii out, from the late pseudo-steady state to early times.
TEST(ModelFDHSKernel, CylinderBodyAgainstTheModeSeries) {
    ExpectLaplaceOfTable("cylinder_laplace.csv", 30u, 1e-10);
}

// The radial caves with no storage in caves of no extent and equal zones are
// the homogeneous well, infinite and inside the circles.
TEST(ModelFDHSKernel, RadialCavesWithoutCavesAreTheHomogeneousWell) {
    struct TCase {
        const char* Class;
        const char* Values;
        families::TOuterBoundary Outer;
        const char* Circle; // the code of the circle's radius
    };
    const char* single = "5.4=0 5.19=50 5.20=50 5.16=1 5.17=1";
    const char* two = "5.4=0 5.23=0 5.19=30 5.20=30 5.21=100 5.28=100 5.16=1 5.26=1 5.17=1 5.30=1";
    using families::TOuterBoundary;
    const TCase cases[] = {
        {"TModelFDHS6", single, TOuterBoundary::Infinite, nullptr},
        {"TModelFDHS5", single, TOuterBoundary::Closed, "5.21"},
        {"TModelFDHS4", single, TOuterBoundary::ConstantPressure, "5.21"},
        {"TModelFDHS10", two, TOuterBoundary::Infinite, nullptr},
        {"TModelFDHS12", two, TOuterBoundary::Closed, "5.29"},
        {"TModelFDHS11", two, TOuterBoundary::ConstantPressure, "5.10"},
    };
    const families::THomogeneousMedium medium;
    for (const TCase& c : cases) {
        for (double skin : {-1.0, 0.0, 2.5}) {
            auto model = Make(c.Class);
            SetAll(*model, ParseValues(c.Values));
            Set(*model, "5.12", 50.0);
            Set(*model, "5.9", skin);
            if (c.Circle != nullptr) {
                Set(*model, c.Circle, 3000.0); // effective well radii
            }
            for (double s : {1e-7, 1e-4, 1e-1, 10.0, 1e4}) {
                const double expected = families::CircleWellTerm(s, medium, 50.0, skin,
                                                                 3000.0 * std::exp(-skin), c.Outer)
                                            .Value;
                EXPECT_NEAR(model->LaplaceSolution(s), expected, 1e-11 * expected)
                    << c.Class << " S " << skin << " s " << s;
            }
        }
    }
}

// The bodies' limits: the pipe with delta = 1 is one long region, s^(-3/2)
// whatever LD; with LD = 0 the second region alone, 1/(delta s^(3/2)). The
// cylinder open over its whole height is the fully penetrating well in the
// closed circle.
TEST(ModelFDHSKernel, BodiesLimits) {
    auto pipe = Make("TModelFDHS8");
    SetAll(*pipe, ParseValues("17.1=0 17.2=0"));
    for (double s : {1e-5, 0.01, 1.0, 100.0}) {
        const double line = std::pow(s, -1.5);
        for (double ld : {0.0, 0.5, 30.0}) {
            Set(*pipe, "47.23", ld);
            Set(*pipe, "47.21", 1.0);
            EXPECT_NEAR(pipe->LaplaceSolution(s), line, 1e-14 * line) << "LD " << ld << " s " << s;
        }
        Set(*pipe, "47.23", 0.0);
        for (double delta : {0.3, 4.0}) {
            Set(*pipe, "47.21", delta);
            EXPECT_NEAR(pipe->LaplaceSolution(s), line / delta, 1e-14 * line / delta)
                << "delta " << delta << " s " << s;
        }
    }
    // (a skin below 0 on the effective radius in both, the circle's radius the
    // physical one)
    auto cylinder = Make("TModelFDHS7");
    SetAll(*cylinder, ParseValues("5.26=0.3 17.1=50 37.32=50 58.2=100 5.23=100 5.24=1000"));
    const families::THomogeneousMedium medium;
    for (const double skin : {0.0, -1.5}) {
        Set(*cylinder, "17.2", skin);
        for (double s : {1e-7, 1e-4, 0.1, 10.0, 1e4}) {
            const double expected = families::CircleWellTerm(s, medium, 50.0, skin, 1000.0,
                                                             families::TOuterBoundary::Closed)
                                        .Value;
            EXPECT_NEAR(cylinder->LaplaceSolution(s), expected, 1e-12 * expected)
                << "S " << skin << " s " << s;
        }
    }
    Set(*cylinder, "17.2", 0.0);
    // An interval centred on the mid-height is summed over the upper half alone:
    // the same values as an interval just off the centre (summed whole).
    SetAll(*cylinder, ParseValues("58.2=40 37.32=50"));
    auto off = Make("TModelFDHS7");
    SetAll(*off, ParseValues("5.26=0.3 17.2=0 17.1=50 37.32=50.000001 58.2=40 5.23=100 5.24=1000"));
    for (double s : {1e-7, 1e-4, 0.1, 10.0, 1e4}) {
        const double p = off->LaplaceSolution(s);
        EXPECT_NEAR(cylinder->LaplaceSolution(s), p, 1e-9 * p) << s;
    }
}

// F and H twins: with the early storage equal to CD every twin is its
// constant-storage member, value for value; otherwise the early/late factor
// 1 + CD r s g(alpha s), r = (CD - Ca) alpha/(CD Ca) (H: times sqrt(pi)/2,
// g = erfcx(x/2); F: g = 1/(1 + x)): an F twin of the two-cave line with
// CD 0.05, Ca 0.01, alpha 2 at s = 0.5 is three times its base member.
TEST(ModelFDHSKernel, ChangingStorageTwins) {
    int twins = 0;
    for (const families::TMemberSpec& spec : ModelFDHS::MemberTable()) {
        if (spec.Invariants.ConstantStorageSibling.empty()) {
            continue;
        }
        SCOPED_TRACE(std::string(spec.ClassName));
        auto twin = Make(spec.ClassName);
        auto base = Make(spec.Invariants.ConstantStorageSibling);
        const std::string cd = spec.Storage.Inputs[0] == "17.1" ? "17.1" : "5.12";
        Set(*twin, "60.8", FindEntry(*twin, cd)->Value);
        for (double s : {1e-5, 0.3, 1e3}) {
            EXPECT_EQ(twin->LaplaceSolution(s), base->LaplaceSolution(s)) << s;
        }
        for (double t : {0.1, 1e3, 1e6}) {
            EXPECT_EQ(twin->DimensionlessPressure(t), base->DimensionlessPressure(t)) << t;
        }
        // The law itself at s = 0.5.
        const double c = 0.05;
        const double ca = 0.01;
        const double alpha = 2.0;
        SetAll(*twin, {{cd, c}, {"60.8", ca}, {"60.9", alpha}});
        Set(*base, cd, c);
        double r = (c - ca) * alpha / (c * ca);
        const double x = alpha * 0.5;
        const bool h = spec.ClassName.back() == 'H';
        const double g = h ? std::exp(0.25 * x * x) * std::erfc(0.5 * x) : 1.0 / (1.0 + x);
        r *= h ? std::sqrt(std::numbers::pi) / 2.0 : 1.0;
        const double factor = 1.0 + c * r * 0.5 * g;
        if (!h && spec.ClassName == "TModelFDHS13F") {
            EXPECT_NEAR(factor, 3.0, 1e-15);
        }
        EXPECT_NEAR(twin->LaplaceSolution(0.5), factor * base->LaplaceSolution(0.5),
                    1e-12 * factor * base->LaplaceSolution(0.5));
        ++twins;
    }
    EXPECT_EQ(twins, 28);
}

} // namespace
