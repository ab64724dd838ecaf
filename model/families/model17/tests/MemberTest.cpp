// The power-law members: their curves against mpmath's inversion of the
// physics (tools/oracles/powerlaw.py), the real-order Bessel functions they
// use against mpmath, the Newtonian limit (the homogeneous family's members),
// the composites' limits, the late slope of the published power-law solution,
// the lists and conversions and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model17/PowerLaw.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/specfun/IBessel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::LogDerivative;
using test::Make;
using test::ParseValues;
using test::ReadCsvRows;
using test::Set;
using test::SetAll;

namespace {

// Stehfest's eight terms (twelve for a constant-pressure side or the early/late
// law) against the 30-digit inversion of the transcription: within 1e-3, the
// eight terms' accuracy where storage hands over to the reservoir's flow.
TEST(Model17Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 52u, 1e-3);
}

// The scaled functions K e^x and I e^-x at the orders the kernels use (n = 0.4,
// 0.6, 0.8, 1 and an easy-flow index above 1, each with the next order up)
// against mpmath: Durmont's IBessel within its budget (6.4e-9 below x = 2,
// 2.6e-10 from there) up to x = 300, and the kernels' functions, which take
// IBessel up to x = 25 and the large-argument expansions, exact to rounding,
// above.
TEST(Model17Kernels, RealOrderBesselFunctionsAgainstMpmath) {
    const auto rows = ReadCsvRows("bessel.csv");
    ASSERT_EQ(rows.size(), 110u);
    const TIntrusivePtr<IBessel> bessel = NewDurmont();
    for (const auto& row : rows) {
        const double order = std::stod(row[1]);
        const double x = std::stod(row[2]);
        const double library = x < 2.0 ? 6.4e-9 : 2.6e-10;
        if (x <= 300.0) {
            double i = 0.0, k = 0.0;
            bessel->BesselIKnu(i, k, x, order);
            EXPECT_NEAR(k * std::exp(x), std::stod(row[3]), library * std::stod(row[3]))
                << "IBessel " << order << " " << x;
            EXPECT_NEAR(i * std::exp(-x), std::stod(row[4]), library * std::stod(row[4]))
                << "IBessel " << order << " " << x;
        }
        const double budget = x <= 25.0 ? library : 1e-14;
        const model17::TRealOrderBessel r = model17::RealOrderBessel(*bessel, order, x, false);
        EXPECT_NEAR(r.K, std::stod(row[3]), budget * std::stod(row[3])) << order << " " << x;
        EXPECT_NEAR(r.I, std::stod(row[4]), budget * std::stod(row[4])) << order << " " << x;
    }
    // The sums of the neighbouring orders, (K_{nu-1} + K_{nu+1})/K_nu = 2 K_{nu+1}/K_nu -
    // 2 nu/x and (I_{nu-1} + I_{nu+1})/I_nu = 2 I_{nu+1}/I_nu + 2 nu/x, from the rows of
    // nu and nu + 1 at one x.
    for (std::size_t i = 0; i + 11 < rows.size(); i += 22) {
        for (std::size_t j = i; j < i + 11; ++j) {
            const double nu = std::stod(rows[j][1]);
            const double x = std::stod(rows[j][2]);
            const double k = std::stod(rows[j][3]), kNext = std::stod(rows[j + 11][3]);
            const double in = std::stod(rows[j][4]), iNext = std::stod(rows[j + 11][4]);
            const model17::TRealOrderBessel r = model17::RealOrderBessel(*bessel, nu, x);
            const double sumK = 2.0 * kNext / k - 2.0 * nu / x;
            const double sumI = 2.0 * iNext / in + 2.0 * nu / x;
            EXPECT_NEAR(r.SumK, sumK, 2e-8 * std::abs(sumK)) << nu << " " << x;
            EXPECT_NEAR(r.SumI, sumI, 2e-8 * std::abs(sumI)) << nu << " " << x;
        }
    }
}

// n = 1 is a Newtonian fluid: the root, the lines and the circles are the
// homogeneous family's members of their geometry (without skin, where the two
// families' skin forms agree: ours a pressure drop, theirs the effective
// radius), to the Bessel functions' accuracy through the inversion.
TEST(Model17Members, NewtonianIndexGivesTheHomogeneousMembers) {
    const char* pairs[][2] = {{"TModel17", "TModel1"},
                              {"TModel1721", "TModel111"},
                              {"TModel1711", "TModel112"},
                              {"TModel1741", "TModel161"},
                              {"TModel1731", "TModel162"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " against " + pair[1]);
        auto member = Make(pair[0]);
        auto homogeneous = Make(pair[1]);
        ASSERT_TRUE(member && homogeneous);
        for (TModel* m : {member.get(), homogeneous.get()}) {
            Set(*m, "9.1", 300.0);
            Set(*m, "17.2", 0.0);
        }
        Set(*member, "34.1", 1.0);
        for (const char* code : {"9.3", "9.8"}) {
            if (member->DimensionlessParams.FindByCode(code) != nullptr) {
                Set(*member, code, 800.0);
                Set(*homogeneous, code, 800.0);
            }
        }
        test::ExpectTwinCurve(*member, *homogeneous, 2e-6);
    }
}

// The skin is a pressure drop S per unit sandface rate: at n = 1 the root is
// [K0(u) + S u K1(u)]/(s [u K1(u) + CD s (K0(u) + S u K1(u))]), u = sqrt(s).
TEST(Model17Kernels, NewtonianRootWithSkin) {
    const TIntrusivePtr<IBessel> bessel = NewDurmont();
    for (double s : {1e-6, 1e-2, 1.0, 50.0}) {
        const double u = std::sqrt(s);
        const double k0 = std::cyl_bessel_k(0.0, u);
        const double k1 = std::cyl_bessel_k(1.0, u);
        const double cd = 100.0, skin = 3.0;
        const double expected =
            (k0 + skin * u * k1) / (s * (u * k1 + cd * s * (k0 + skin * u * k1)));
        const auto z = model17::InfiniteImpedance(*bessel, s, 1.0, skin);
        ASSERT_TRUE(z);
        EXPECT_NEAR(model17::PowerLawWell(s, cd, z.Value).Value, expected, 1e-9 * expected) << s;
    }
}

// The composites with equal zones are the root: TModel1701 with n = 1 and
// M = 1, TModel17012 with n = 1, M = 1 and etaD = 1, whatever RD and skin.
// With M = 3 the power-law inner zone hands over to a Newtonian outer zone of
// a third of its mobility: at n = 1 the late derivative levels at M/2.
TEST(Model17Members, CompositesReduceToTheRootAndCarryTheMobilityRatio) {
    auto root = Make("TModel17");
    Set(*root, "34.1", 1.0);
    Set(*root, "17.2", 2.0);
    for (const char* name : {"TModel1701", "TModel17012"}) {
        SCOPED_TRACE(name);
        auto composite = Make(name);
        ASSERT_NE(composite, nullptr);
        Set(*composite, "34.1", 1.0);
        Set(*composite, "17.2", 2.0);
        Set(*composite, "18.5", 1.0);
        for (double rd : {1.5, 30.0}) {
            Set(*composite, "9.12", rd);
            // The composites invert with more terms than the root: compared in
            // Laplace space.
            for (double s = 1e-8; s <= 1e4; s *= 100.0) {
                const double p = root->LaplaceSolution(s);
                EXPECT_NEAR(composite->LaplaceSolution(s), p, 1e-9 * p) << rd << " " << s;
            }
        }
    }
    auto composite = Make("TModel1701");
    Set(*composite, "9.1", 1.0);
    Set(*composite, "34.1", 1.0);
    Set(*composite, "9.12", 300.0);
    Set(*composite, "18.5", 3.0);
    EXPECT_NEAR(LogDerivative(*composite, 300.0), 0.5, 0.02) << "the inner zone's radial flow";
    EXPECT_NEAR(LogDerivative(*composite, 1e8), 1.5, 0.02) << "the outer zone's radial flow";
}

// The published power-law solution: at late time the pressure derivative
// rises as tD^nu, nu = (1 - n)/(3 - n): its log-log slope between tD 1e7 and
// 1e8 is nu (0.231, 0.167 and 0.091 for n = 0.4, 0.6, 0.8).
TEST(Model17Members, LateDerivativeSlopeIsThePowerLawOrder) {
    auto root = Make("TModel17");
    for (double n : {0.4, 0.6, 0.8}) {
        Set(*root, "34.1", n);
        const double slope = std::log10(LogDerivative(*root, 1e8) / LogDerivative(*root, 1e7));
        EXPECT_NEAR(slope, (1.0 - n) / (3.0 - n), 0.005) << "n " << n;
    }
}

// Bad input gives no value and says which value is outside its domain.
TEST(Model17Members, ValuesOutsideTheirDomainGiveNoValue) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
        const char* Says;
    };
    const TCase cases[] = {
        {"TModel17", "34.1", 0.0, "n"},        {"TModel17", "34.1", 1.2, "n"},
        {"TModel17F", "34.1", -0.5, "n"},      {"TModel1721", "9.3", 0.0, "distance"},
        {"TModel1741", "9.8", 0.5, "radius"},  {"TModel1701", "18.5", 0.0, "M"},
        {"TModel17012", "38.6", -1.0, "etaD"}, {"TModel1751", "38.9", 0.0, "E"},
    };
    for (const TCase& c : cases) {
        auto model = Make(c.Member);
        ASSERT_NE(model, nullptr);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << c.Member << " " << c.Code;
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
    }
}

} // namespace

namespace {

// Every F and H member with its storage made neutral (CaD = CD; CphiD = 0) is
// its constant-storage twin, compared in Laplace space (the early/late law's
// members invert with more terms than their twins).
TEST(Model17Members, NeutralStorageGivesTheConstantStorageTwin) {
    const char* pairs[][2] = {{"TModel17F", "TModel17"},       {"TModel17H", "TModel17"},
                              {"TModel1711F", "TModel1711"},   {"TModel1721H", "TModel1721"},
                              {"TModel1731H", "TModel1731"},   {"TModel1741F", "TModel1741"},
                              {"TModel1701F", "TModel1701"},   {"TModel17011H", "TModel1701"},
                              {"TModel17012H", "TModel17012"}, {"TModel1751F", "TModel1751"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " against " + pair[1]);
        auto changing = Make(pair[0]);
        auto constant = Make(pair[1]);
        ASSERT_TRUE(changing && constant);
        for (TModel* m : {changing.get(), constant.get()}) {
            Set(*m, "17.2", 1.5);
        }
        if (changing->DimensionlessParams.FindByCode("60.8") != nullptr) {
            Set(*changing, "60.8", 100.0);
        } else {
            Set(*changing, "9.14", 0.0);
        }
        for (double s = 1e-9; s <= 1e3; s *= 10.0) {
            const double p = constant->LaplaceSolution(s);
            EXPECT_NEAR(changing->LaplaceSolution(s), p, 1e-14 * p) << "s " << s;
        }
    }
}

// The curve family; conversions: C, S, n and the geometry both ways; the composites' M =
// lambda1/lambda2 one way, left alone while lambda2 is 0; their factors on the
// mobility (no viscosity); the early storage like C and its time on the
// model's own time factor.
TEST(Model17Members, ListsAndConversions) {
    const TWellDataRecord well = test::ContractWellData();
    auto composite = Make("TModel1701F");
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(test::ParamCodes(composite->Params),
              (std::vector<std::string>{"18.13", "18.14", "17.2", "17.1", "21.5", "21.4", "34.1",
                                        "18.4", "17.20"}));
    // Every member has the standard type-curve family and time grid.
    EXPECT_EQ(composite->CurveFamilyCount, 20);
    EXPECT_EQ(composite->CurveFamily[5], 1000.0);
    EXPECT_EQ(composite->TimeGridCount, 100);
    auto& fit = composite->Params;
    fit.FindByCode("18.13")->Value = 0.06;
    fit.FindByCode("18.14")->Value = 0.02;
    fit.FindByCode("17.1")->Value = 0.5;
    fit.FindByCode("21.5")->Value = 0.05;
    fit.FindByCode("21.4")->Value = 2.0;
    fit.FindByCode("34.1")->Value = 0.7;
    fit.FindByCode("18.4")->Value = 30.0 * well.rw();
    composite->ToDimensionless(well);
    const auto dim = [&](const char* code) {
        return composite->DimensionlessParams.FindByCode(code)->Value;
    };
    const double unit = 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * 0.01;
    const double tf = 3.6 * 0.06 / (well.phi() * well.Ct() * well.rw() * well.rw());
    EXPECT_NEAR(composite->TimeFactor(well), tf, 1e-9 * tf);
    EXPECT_NEAR(composite->PressureFactor(well),
                0.06 * well.h() / (0.001842 * std::abs(well.q()) * well.B()), 1e-12);
    EXPECT_NEAR(dim("9.1"), 0.5 / unit, 1e-9 * dim("9.1"));
    EXPECT_NEAR(dim("60.8"), 0.05 / unit, 1e-9 * dim("60.8"));
    EXPECT_NEAR(dim("60.9"), 2.0 * tf, 1e-9 * dim("60.9"));
    EXPECT_EQ(dim("34.1"), 0.7);
    EXPECT_NEAR(dim("9.12"), 30.0, 1e-12);
    EXPECT_NEAR(dim("18.5"), 3.0, 1e-12);
    fit.FindByCode("18.14")->Value = 0.0;
    composite->ToDimensionless(well);
    EXPECT_NEAR(dim("18.5"), 3.0, 1e-12) << "M stays while lambda2 is 0";
    fit.FindByCode("17.1")->Value = 0.0;
    fit.FindByCode("18.4")->Value = 0.0;
    composite->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("17.1")->Value, 0.5, 1e-12);
    EXPECT_NEAR(fit.FindByCode("18.4")->Value, 30.0 * well.rw(), 1e-12);
}

// The analyses: the root's radial and storage analysis (C from the storage
// line's log-log line with its bounds a decade about it, k and S from the
// radial line, each only when calculated); the bounded members copy k, S and
// C from the lines' results whether or not they are calculated, bounds left.
TEST(Model17Members, RadialAndStorageAndCopyAnalyses) {
    const TWellDataRecord well = test::ContractWellData();
    auto root = Make("TModel17");
    TFlowSegment& storage = test::Segment(*root, "1");
    TFlowSegment& radial = test::Segment(*root, "2");
    storage.Calced = radial.Calced = true;
    storage.LineParams->FindByCode("17.1")->Value = 0.2;
    test::SetResult(radial, "17.3", 0.04);
    test::SetResult(radial, "17.2", 3.0);
    root->EstimateFromAnalysis(well);
    EXPECT_EQ(root->Params[0].Value, 0.04);
    EXPECT_NEAR(root->Params[0].MaxValue, 0.4, 1e-15);
    EXPECT_EQ(root->Params[1].Value, 3.0);
    EXPECT_EQ(root->Params[2].Value, 0.2);
    EXPECT_NEAR(root->Params[2].MinValue, 0.02, 1e-15);

    auto circle = Make("TModel1741H");
    const double bound = circle->Params[0].MaxValue;
    test::SetResult(test::Segment(*circle, "2"), "17.3", 0.07);
    test::SetResult(test::Segment(*circle, "2"), "17.2", -1.0);
    test::SetResult(test::Segment(*circle, "1"), "17.1", 0.3);
    circle->EstimateFromAnalysis(well);
    EXPECT_EQ(circle->Params[0].Value, 0.07);
    EXPECT_EQ(circle->Params[1].Value, -1.0);
    EXPECT_EQ(circle->Params[2].Value, 0.3);
    EXPECT_EQ(circle->Params[0].MaxValue, bound);
}

} // namespace
