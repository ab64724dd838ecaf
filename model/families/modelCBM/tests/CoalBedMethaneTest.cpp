// The coal-bed methane wells: their curves against mpmath's inversion of the
// kernels (tools/oracles/coalbedmethane.py), the pseudo-steady valley, the
// transient slabs' transition, the single medium without desorption, the
// circles' late behaviour, the gas factors and bad input.

#include "../../common/tests/PhysicsLimits.h"
#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "MemberInputChecks.h"
#include "tavix/families/modelCBM/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::LogDerivative;
using test::Make;
using test::Set;

namespace {

TEST(CoalBedMethane, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("coalbed_curves.csv", 52u, 2e-3);
}

// Cleats of storativity 0.05 (beyond the single medium of omega 1) fed by
// blocks holding twice their pore storage (sigma 2), every member against the
// rock written from its physics alone (tools/oracles/familylimits.py): the
// cleats' radial flow on f = omega + (1 - omega) sigma B, B the blocks' mean
// response (Crank's spheres, slabs and cylinders on lambda = D/R^2, blocks of
// uniform content emptying at the rate lambda), and at sigma 1 the
// pseudo-steady members against Warren and Root's rock of lambda (1 - omega)
// besides; infinite, in a closed and in a constant-pressure circle of 3000
// effective well radii; CD 10, S 1, lambda 1e-5, tD 0.1 to 1e7.
TEST(CoalBedMethane, SorbingBlocksAgainstThePhysics) {
    test::ExpectPhysicsLimitsOfTable("physics_limits.csv", 75);
}

// Cleats of storativity 0.05 fed by pseudo-steady desorption: the pressure and
// its derivative through the valley, against the inversion of the kernel and
// of s times it.
TEST(CoalBedMethane, PseudoSteadyValleyAgainstTheMpmathInversion) {
    auto m = Make("TModelCBM1");
    for (const auto& [code, value] :
         {std::pair{"17.1", 0.0}, std::pair{"17.2", 0.0}, std::pair{"72.1", 0.05},
          std::pair{"72.2", 1e-5}, std::pair{"72.3", 1.0}}) {
        Set(*m, code, value);
    }
    const auto rows = test::ReadCsvRows("coalbed_valley.csv");
    ASSERT_EQ(rows.size(), 17u);
    double lowest = 1.0;
    for (const auto& row : rows) {
        const double t = std::stod(row[0]), p = std::stod(row[1]), d = std::stod(row[2]);
        EXPECT_NEAR(m->DimensionlessPressure(t), p, 2e-3 * p) << t;
        EXPECT_NEAR(LogDerivative(*m, t), d, 0.01) << t;
        lowest = std::min(lowest, d);
    }
    EXPECT_LT(lowest, 0.2); // the valley, well below the radial 1/2
}

// Transient slabs, cleats of little storage: during the transition the
// matrix's sqrt(s) term dominates u, and the derivative is half the radial
// level.
TEST(CoalBedMethane, TransientSlabsHalveTheDerivativeDuringTheTransition) {
    auto m = Make("TModelCBM7");
    for (const auto& [code, value] :
         {std::pair{"17.1", 0.0}, std::pair{"17.2", 0.0}, std::pair{"72.1", 1e-3},
          std::pair{"72.2", 1e-6}, std::pair{"72.3", 1.0}}) {
        Set(*m, code, value);
    }
    for (double t : {1e3, 1e4}) {
        EXPECT_NEAR(LogDerivative(*m, t), 0.25, 0.01) << t;
    }
    EXPECT_NEAR(LogDerivative(*m, 1e8), 0.5, 0.01);
}

// omega = 1: the cleats alone, the homogeneous well. sigma = 0: the matrix
// plays no part, the cleats' storativity omega: the homogeneous well with
// storage CD/omega at tD/omega.
TEST(CoalBedMethane, WithoutTheMatrixTheWellIsTheSingleMedium) {
    auto homogeneous = Make("TModel1");
    Set(*homogeneous, "9.1", 300.0);
    Set(*homogeneous, "17.2", 1.5);
    for (const char* member : {"TModelCBM1", "TModelCBM4", "TModelCBM7", "TModelCBM10"}) {
        SCOPED_TRACE(member);
        auto coal = Make(member);
        Set(*coal, "17.1", 300.0);
        Set(*coal, "17.2", 1.5);
        Set(*coal, "72.1", 1.0);
        test::ExpectTwinCurve(*coal, *homogeneous, 1e-9);

        const double omega = 0.25;
        Set(*coal, "72.1", omega);
        Set(*coal, "72.3", 0.0);
        auto scaled = Make("TModel1");
        Set(*scaled, "9.1", 300.0 / omega);
        Set(*scaled, "17.2", 1.5);
        for (double t = 1.0; t <= 1e8; t *= 10.0) {
            const double p = test::InvertedWithTerms(*scaled, t / omega, coal->StehfestTermCount());
            EXPECT_NEAR(coal->DimensionlessPressure(t), p, 1e-9 * p) << t;
        }
    }
}

// Late: the constant-pressure circle holds the well at ln(re/rw) + S (reD in
// effective radii is re e^S/rw); the closed circle depletes at 2/((reD^2 - 1)
// (omega + sigma (1 - omega))) per tD without storage.
TEST(CoalBedMethane, CirclesLateBehaviour) {
    for (const char* member : {"TModelCBM3", "TModelCBM6", "TModelCBM9", "TModelCBM12"}) {
        auto m = Make(member);
        Set(*m, "17.2", 2.0);
        Set(*m, "10.1", 200.0 * std::exp(2.0));
        const double level = std::log(200.0) + 2.0;
        EXPECT_NEAR(m->DimensionlessPressure(1e10), level, 1e-4 * level) << member;
    }
    for (const char* member : {"TModelCBM2", "TModelCBM5", "TModelCBM8", "TModelCBM11"}) {
        auto m = Make(member);
        Set(*m, "17.1", 0.0);
        Set(*m, "10.1", 300.0);
        Set(*m, "72.1", 0.2);
        Set(*m, "72.3", 3.0);
        const double storage = 0.2 + 3.0 * 0.8;
        const double t = 1e8;
        const double slope = (m->DimensionlessPressure(2.0 * t) - m->DimensionlessPressure(t)) / t;
        const double expected = 2.0 / ((300.0 * 300.0 - 1.0) * storage);
        EXPECT_NEAR(slope, expected, 2e-3 * expected) << member;
    }
}

TModelContext GasData(double bg, double mu) {
    TModelContext context;
    // Values the factors do not read, to show they do not.
    context.SetBaseValue("6.1", 0.7);
    context.SetBaseValue("6.2", 4.6);
    context.SetBaseValue("6.3", -70.0);
    context.SetBaseValue("6.6", 0.08);
    context.SetBaseValue("6.4", bg);
    context.SetBaseValue("6.5", mu);
    return context;
}

std::unique_ptr<TModel> MakeWith(const char* code, const TModelContext& context) {
    auto model = TModelFactory().CreateModel(code, {.Context = context});
    EXPECT_NE(model, nullptr) << code;
    return model;
}

// On gas data Bg 0.004, mug 0.018 mPa s: the pressure factor kh/(0.001842 |q|
// Bg mug), the time factor 3.6 k/(phi mug Ct rw^2) and CD = C/(2 pi phi Ct h
// rw^2), neither changing with the rate; re in effective radii; a round trip
// keeps C and re.
TEST(CoalBedMethane, GasFactorsAndConversions) {
    TWellDataRecord well = test::ContractWellData();
    auto m = MakeWith("AAGAAAAKAA", GasData(0.004, 0.018));
    ASSERT_EQ(test::ParamCodes(m->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "72.1", "72.2", "72.3", "10.1",
                                        "17.20"}));
    const double k = 0.01, c = 0.3, re = 250.0;
    m->Params[0].Value = k;
    m->Params[1].Value = 1.5;
    m->Params[2].Value = c;
    m->Params[3].Value = 0.1;
    m->Params[4].Value = 1e-5;
    m->Params[5].Value = 2.0;
    m->Params[6].Value = re;
    const double pf = k * well.h() / (0.001842 * std::abs(well.q()) * 0.004 * 0.018);
    const double tf = 3.6 * k / (well.phi() * 0.018 * well.Ct() * well.rw() * well.rw());
    const double cd =
        c / (2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * well.rw() * well.rw());
    for (double q : {20.0, 5000.0}) {
        well.q() = q;
        const double scale = 20.0 / q;
        EXPECT_NEAR(m->PressureFactor(well), pf * scale, 1e-12 * pf * scale);
        EXPECT_NEAR(m->TimeFactor(well), tf, 1e-12 * tf);
        m->ToDimensionless(well);
        EXPECT_NEAR(test::FindEntry(*m, "17.1")->Value, cd, 1e-12 * cd);
    }
    EXPECT_NEAR(test::FindEntry(*m, "10.1")->Value, re * std::exp(1.5) / well.rw(), 1e-9);
    EXPECT_EQ(test::FindEntry(*m, "72.2")->Value, 1e-5);
    m->Params[2].Value = 0.0;
    m->Params[6].Value = 0.0;
    m->FromDimensionless(well);
    EXPECT_NEAR(m->Params[2].Value, c, 1e-12 * c);
    EXPECT_NEAR(m->Params[6].Value, re, 1e-12 * re);
}

// Without a positive viscosity or Bg the factors have no value and the status
// names the value; the dimensionless curve needs neither.
TEST(CoalBedMethane, MissingGasDataGiveNoFactorAndNameTheValue) {
    const TWellDataRecord well = test::ContractWellData();
    struct TCase {
        double Bg, Mu;
        bool TimeFactor;
        const char* Names;
    };
    for (const TCase& c : {TCase{0.004, 0.0, false, "6.5"}, TCase{0.0, 0.018, true, "6.4"}}) {
        auto m = MakeWith("AAGAAACAAA", GasData(c.Bg, c.Mu));
        m->Params[0].Value = 0.01;
        EXPECT_TRUE(std::isnan(m->PressureFactor(well)));
        EXPECT_NE(m->Status.find(c.Names), std::string::npos) << m->Status;
        EXPECT_EQ(std::isfinite(m->TimeFactor(well)), c.TimeFactor);
        EXPECT_TRUE(std::isfinite(m->DimensionlessPressure(10.0)));
    }
    auto bare = Make("TModelCBM5");
    EXPECT_TRUE(std::isnan(bare->TimeFactor(well)));
}

// The permeability is "17.3" whatever the fluid kind.
TEST(CoalBedMethane, PermeabilityCodeWhateverTheFluidKind) {
    for (int kind : {1, 4, 5}) {
        const test::TFluidDocument document(kind);
        auto m = TModelFactory().CreateModel("AAGAAADKBA", {.Document = &document});
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->Params[0].Code, "17.3") << kind;
    }
}

TEST(CoalBedMethane, BadInputGivesNoValueAndSaysWhy) {
    test::ExpectOutOfRange("TModelCBM1", "72.1", 0.0, "parameters out of range: omega (72.1)");
    test::ExpectOutOfRange("TModelCBM8", "72.1", 1.2, "parameters out of range: omega (72.1)");
    test::ExpectOutOfRange("TModelCBM4", "72.3", -1.0, "parameters out of range: sigma (72.3)");
    test::ExpectOutOfRange("TModelCBM10", "72.2", -1e-5, "parameters out of range: lambda (72.2)");
    test::ExpectOutOfRange("TModelCBM12", "10.1", 1.0,
                           "parameters out of range: the circle's radius");
}

} // namespace
