// The cave bodies against independent references (tools/oracles/cavebodies.py):
// the closed cylinder's and the closed shell's terms against mpmath at 40
// digits, the cylinder's mode sums against a direct sum of the modes, the chain
// kernels at the values they are known by, the spherical cave's tank limit, the
// members' curves against high-precision inversions, the lists and their
// conversions, and the statuses of inputs outside a kernel's domain.

#include "tavix/families/Model41/CaveBodies.h"
#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/model/LaplaceInversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

// The terms against mpmath: the cylinder on the core's ratio fits (their 1e-9)
// and, beyond them, on the scaled functions; the shell in its exact form, thin
// shells included (the form for d below 1e-4 that the shell replaces gave
// 2.99 where the shell is 9999).
TEST(Model41Bodies, TermsAgainstMpmath) {
    int rows = 0;
    for (const auto& row : ReadCsvRows("terms.csv")) {
        const double a = std::stod(row[1]);
        const double b = std::stod(row[2]);
        const double expected = std::stod(row[3]);
        const bool cylinder = row[0] == "cylinder";
        const double value =
            cylinder ? Model41::ClosedCylinderTerm(a, b) : Model41::ClosedShellTerm(a, b);
        // A wide shell's 1 - g is 1/d, which g near 1 leaves with d u of rounding:
        // 9e-14 at d = 799, half of it in the term (1e-13).
        EXPECT_NEAR(value, expected, (cylinder ? 1e-8 : 1e-13) * std::abs(expected))
            << row[0] << " (" << a << ", " << b << ")";
        ++rows;
    }
    EXPECT_EQ(rows, 20);
    // Continuous across d = 1e-4, where the shell falls as 1/(d a): the two
    // values' ratio is that of their d a, to the O(d) term, 2e-13 of it (held
    // at 1e-11; the ratio is 1 + 2e-9 from the two d alone, the old bound).
    const double aBelow = 1.0 + 1e-4 * (1.0 - 1e-9);
    const double aAbove = 1.0 + 1e-4 * (1.0 + 1e-9);
    const double below = Model41::ClosedShellTerm(aBelow, 1.0);
    const double above = Model41::ClosedShellTerm(aAbove, 1.0);
    EXPECT_NEAR(below / above, ((aAbove - 1.0) * aAbove) / ((aBelow - 1.0) * aBelow), 1e-11);
    EXPECT_TRUE(std::isnan(Model41::ClosedShellTerm(1.0, 1.0)));
    EXPECT_TRUE(std::isnan(Model41::ClosedShellTerm(0.5, 1.0)));
    EXPECT_TRUE(std::isnan(Model41::ClosedCylinderTerm(1.0, 1.0)));
}

// The cylinders' vertical sums Sigma (CD 0 and no fracture make s pwD = -Sigma,
// plus the skin) against the direct sum of the modes; the fracture member at
// lambda 1 carries theta 0.01 and divides by kappa.
TEST(Model41Bodies, CylinderModeSumsAgainstTheDirectSum) {
    int rows = 0;
    for (const auto& row : ReadCsvRows("cylinder_sums.csv")) {
        const double sigma = std::stod(row[0]);
        const double expected = std::stod(row[6]);
        const bool fracture = std::stod(row[4]) == 0.01;
        auto model = Make(fracture ? "TModel41" : "TModel4103");
        Set(*model, "17.1", 0.0);
        Set(*model, "55.4", std::stod(row[1]));
        Set(*model, "41.9", std::stod(row[2]));
        Set(*model, "55.8", std::stod(row[3]));
        if (fracture) {
            Set(*model, "55.5", 0.0);
            Set(*model, "55.6", 1.0);
            Set(*model, "55.7", std::stod(row[5]));
        } else {
            Set(*model, "57.2", std::stod(row[4]));
            Set(*model, "17.2", 0.0);
        }
        EXPECT_NEAR(-sigma * model->LaplaceSolution(sigma), expected, 1e-8 * std::abs(expected))
            << "sigma " << sigma << ": " << model->Status;
        ++rows;
    }
    EXPECT_EQ(rows, 6);
}

// The chains at their known values (CD 100, b 10): kernel A with c 2 and S 1,
// m(0.01) = 10.13670934 and pwD(0.01) = 91.02068691; kernel B with rc 3, d 1 and
// e 1, m(0.01) = 9.234756875 and pwD = 90.2293722; their limits.
TEST(Model41Bodies, ChainsAtKnownValues) {
    const auto sandface = [](double s, double cd, double pwd) {
        return s * pwd / (1.0 - cd * s * s * pwd);
    };
    auto a = Make("TModel4107");
    SetAll(*a, ParseValues("17.1=100 44.4=10 56.4=2 17.2=1"));
    EXPECT_NEAR(a->LaplaceSolution(0.01), 91.02068691, 1e-9 * 91.02068691);
    EXPECT_NEAR(sandface(0.01, 100.0, a->LaplaceSolution(0.01)), 10.13670934, 1e-9 * 10.14);
    auto b = Make("TModel4108");
    SetAll(*b, ParseValues("17.1=100 44.4=10 55.0=3 56.4=1 56.3=1"));
    EXPECT_NEAR(b->LaplaceSolution(0.01), 90.2293722, 1e-9 * 90.23);
    EXPECT_NEAR(sandface(0.01, 100.0, b->LaplaceSolution(0.01)), 9.234756875, 1e-9 * 9.23);
    // c = 1: m = S + 1/sqrt(s) whatever b is; b = 0: m = S + 1/(c sqrt(s)).
    Set(*a, "56.4", 1.0);
    Set(*a, "17.1", 0.0);
    for (double s : {1e-4, 0.3, 20.0}) {
        EXPECT_NEAR(s * a->LaplaceSolution(s), 1.0 + 1.0 / std::sqrt(s), 1e-13 / s) << s;
    }
    Set(*a, "56.4", 4.0);
    Set(*a, "44.4", 0.0);
    EXPECT_NEAR(0.3 * a->LaplaceSolution(0.3), 1.0 + 0.25 / std::sqrt(0.3), 1e-13);
}

// At small s the spherical cave is a tank: m = Y -> 3/(s (R^3 - 1)), so late the
// pressure rises at the slope 3/(R^3 - 1 + 3 CD): the cave's volume (4 pi/3)
// (R^3 - 1) beside the wellbore's, both in rw^3 (CD on 4 pi rw^3).
TEST(Model41Bodies, SphericalCaveIsATankLate) {
    auto model = Make("TModel4102");
    SetAll(*model, ParseValues("17.1=0 41.9=30 56.5=1"));
    const double tank = 3.0 / (30.0 * 30.0 * 30.0 - 1.0);
    for (double s : {1e-12, 1e-13}) {
        EXPECT_NEAR(s * s * model->LaplaceSolution(s) / tank, 1.0, 1e-7) << s;
    }
    // (the eight-term inversion of a straight line is good to about 1e-4)
    Set(*model, "17.1", 500.0);
    const double slope = 3.0 / (30.0 * 30.0 * 30.0 - 1.0 + 3.0 * 500.0);
    const double d = (model->DimensionlessPressure(2e8) - model->DimensionlessPressure(1e8)) / 1e8;
    EXPECT_NEAR(d, slope, 1e-3 * slope);
}

// Every member against its high-precision inversion, pD within 0.3 % from tD 1
// to 1e6 (the eight-term inversion's accuracy through the transitions).
TEST(Model41Bodies, MembersAgainstHighPrecisionInversion) {
    ExpectCurvesOfTable("member_curves.csv", 56, 3e-3);
}

// TModel41's inversion reads a table of its Laplace values over ln s
// (LaplaceTable.h): at its defaults and the cases of the table above, on its
// type-curve grid (every third time), it gives the curve of the kernel's own
// values within 1e-7: the vertical series stops at its relative tolerance, so
// the kernel's value steps by some 1e-12 of itself where s changes its count
// of terms, which the table smooths and the eight-term inversion of the
// kernel's own values amplifies (the largest difference 4e-8, at tD 2000 of
// the table's case with CD 10 and xfD 30; the high-precision curves above
// hold the member to 3e-3).
TEST(Model41Bodies, CylinderFractureTableGivesTheKernelsCurve) {
    std::vector<std::string> cases = {""};
    for (const auto& row : test::ReadCsvRows("member_curves.csv")) {
        if (row[0] == "TModel41" && std::find(cases.begin(), cases.end(), row[1]) == cases.end()) {
            cases.push_back(row[1]);
        }
    }
    ASSERT_GE(cases.size(), 3u);
    for (const std::string& values : cases) {
        SCOPED_TRACE(values);
        auto model = test::Make("TModel41");
        ASSERT_NE(model, nullptr);
        test::SetAll(*model, test::ParseValues(values));
        for (int i = 1; i <= model->TimeGridCount; i += 3) {
            const double t = model->TimeGrid[static_cast<std::size_t>(i)];
            const double direct =
                StehfestSum([&](double s) { return model->LaplaceSolution(s); }, t);
            EXPECT_NEAR(model->DimensionlessPressure(t), direct, 1e-7 * std::abs(direct))
                << "tD " << t;
        }
    }
}

TEST(Model41Lists, FactorsAndConversions) {
    TWellDataRecord well = ContractWellData();
    // The two caves: L = sqrt(A/(4 pi)), the factors without viscosity, CD on A
    // phi Ct L, the caves' radii from their volumes, the ratios on k1.
    auto two = Make("TModel4105");
    EXPECT_EQ(ParamCodes(two->Params),
              (std::vector<std::string>{"55.9", "56.0", "56.1", "17.1", "44.4", "49.7", "44.0",
                                        "43.1", "43.2", "21.1", "21.2", "17.20"}));
    const double area = 4.0 * M_PI * 25.0; // L = 5
    const std::vector<double> fit = {0.2,  0.05,   0.1,    0.3,  40.0, 60.0,
                                     area, 4000.0, 9000.0, -0.3, 20.0};
    for (std::size_t i = 0; i < fit.size(); ++i) {
        two->Params[static_cast<int>(i)].Value = fit[i];
    }
    EXPECT_NEAR(two->PressureFactor(well), 86.4 * 0.1 * area / (20.0 * well.B() * 5.0), 1e-12);
    EXPECT_NEAR(two->TimeFactor(well), 3.6 * 0.1 / (well.phi() * well.Ct() * 25.0), 1e-9);
    two->ToDimensionless(well);
    const auto radius = [](double v) { return std::cbrt(3.0 * v / (4.0 * M_PI * 125.0)); };
    const std::vector<std::pair<const char*, double>> expected = {
        {"17.1", 0.3 / (area * well.phi() * well.Ct() * 5.0)},
        {"44.4", 8.0},
        {"49.7", 12.0},
        {"55.0", radius(4000.0)},
        {"55.1", radius(9000.0)},
        {"56.4", 2.0},
        {"56.3", 0.5},
        {"9.14", -0.3},
        {"9.16", 20.0}};
    for (const auto& [code, value] : expected) {
        EXPECT_NEAR(FindEntry(*two, code)->Value, value, 1e-12 * std::abs(value)) << code;
    }
    for (int i = 3; i < 11; ++i) {
        if (i != 6) {
            two->Params[i].Value = 0.0;
        }
    }
    two->FromDimensionless(well);
    for (int i = 3; i < 11; ++i) {
        EXPECT_NEAR(two->Params[i].Value, fit[static_cast<std::size_t>(i)],
                    1e-12 * std::abs(fit[static_cast<std::size_t>(i)]))
            << two->Params[i].Code;
    }
    // With k1 0 nothing is converted.
    two->Params[2].Value = 0.0;
    Set(*two, "44.4", 123.0);
    two->ToDimensionless(well);
    EXPECT_EQ(FindEntry(*two, "44.4")->Value, 123.0);

    // The well in the cylinder: on rw, A = 2 pi rw^2, so CD = C/(2 pi phi Ct
    // rw^3) and the pressure factor 2 pi 86.4 k rw/(|q| B); the radius of the
    // cylinder of the cave's volume and height.
    auto cylinder = Make("TModel4103");
    const std::vector<double> cfit = {0.04, 2.0, 0.5, 3.0, 12.0, 0.3, 1.5};
    for (std::size_t i = 0; i < cfit.size(); ++i) {
        cylinder->Params[static_cast<int>(i)].Value = cfit[i];
    }
    EXPECT_NEAR(cylinder->PressureFactor(well), 542.8672105403163 * 0.04 * 0.1 / (20.0 * 1.2),
                1e-12);
    cylinder->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*cylinder, "17.1")->Value,
                0.5 / (2.0 * M_PI * well.phi() * well.Ct() * 1e-3), 1e-9);
    EXPECT_NEAR(FindEntry(*cylinder, "55.4")->Value, 30.0, 1e-12);
    EXPECT_NEAR(FindEntry(*cylinder, "41.9")->Value, std::sqrt(12.0 / 1e-3 / (M_PI * 30.0)), 1e-12);
    EXPECT_EQ(FindEntry(*cylinder, "57.2")->Value, 0.3);

    // The chain: R = sqrt(A/(4 pi)), c = "56.2" "44.1"/("56.1" A); the sphere's
    // inner radius set to 1.
    auto chain = Make("TModel4107F");
    const std::vector<double> hfit = {0.5, 3.0, 0.2, 30.0, area, 7.0, 1.5, 0.4, 2.0};
    for (std::size_t i = 0; i < hfit.size(); ++i) {
        chain->Params[static_cast<int>(i)].Value = hfit[i];
    }
    chain->ToDimensionless(well);
    EXPECT_NEAR(FindEntry(*chain, "56.4")->Value, 3.0 * 7.0 / (0.5 * area), 1e-12);
    EXPECT_NEAR(FindEntry(*chain, "44.4")->Value, 6.0, 1e-12);
    auto sphere = Make("TModel4101");
    Set(*sphere, "56.5", 3.0);
    sphere->Params[0].Value = 0.1;
    sphere->ToDimensionless(well);
    EXPECT_EQ(FindEntry(*sphere, "56.5")->Value, 1.0);
}

TEST(Model41Lists, InputsOutsideTheDomainHaveNoValue) {
    const TNoValueCase cases[] = {
        {"TModel4108", "55.0=0.5", "rc"},    {"TModel4108F", "55.0=1", "rc"},
        {"TModel4102", "41.9=0.8", "rho"},   {"TModel4101", "41.9=2 56.5=2", "rho"},
        {"TModel4104", "55.1=1", "rc2D"},    {"TModel4106", "55.0=0.99", "rc1D"},
        {"TModel4103", "41.9=1", "rcD"},     {"TModel41", "55.4=0", "hD"},
        {"TModel4103", "57.2=1.5", "theta"}, {"TModel41", "55.8=0", "kv"},
        {"TModel4101", "55.5=-1", "xfD"},    {"TModel4107", "56.4=0", "c"},
        {"TModel4108", "56.3=-1", "e"},
    };
    ExpectNoValueAndWhy(cases);
}

} // namespace

// The members at the limits where the cave body is a textbook reservoir
// (tools/oracles/familylimits.py, physics_limits.csv): the spherical cave far
// inside its wall as a sphere feeding the infinite rock, alone and behind a
// fracture of length 0; the chain's segment before the same rock, or of length
// 0, as linear flow; the cylinder open over its height as the layer's radial
// flow to a well of its radius.
TEST(Model41Members, TextbookReservoirsAtTheirLimits) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 55);
}

// The members beyond the textbook reservoirs above, against their networks of
// linear and radial flow solved piece by piece from the diffusion equation
// (tools/oracles/familylimits_caves41.py, cave_limits.csv): the cylinder of
// uniform pressure over its height behind a fracture of length 0 or more, at
// kappa and lambda 1 or not; two spherical caves side by side, and in series
// behind fractures with closed walls; the segment before a cave and the linear
// flow beyond it, alone and at general lengths; the F and H members at
// amplitude 0.
TEST(Model41Members, CaveNetworksAgainstTheirPieces) {
    test::ExpectPhysicsLimitsOfTable("cave_limits.csv", 110);
}
