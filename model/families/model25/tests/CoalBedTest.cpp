// The coal-bed methane members: their curves against mpmath's inversion of the
// desorption media (tools/oracles/coalbed.py), the single medium when
// desorption is switched off, the constant-pressure circle's level, the
// conversions on the coal storage group and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "MemberChecks.h"
#include "tavix/families/model25/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

double Dim(TModel& model, std::string_view code) {
    return model.DimensionlessParams.FindByCode(code)->Value;
}

// Stehfest's eight terms (twelve at a constant-pressure circle) against the
// high-precision inversion: both desorption kinds, the three outer conditions
// and changing storage (eight terms follow the H law's hump to 1.2e-3).
TEST(CoalBedMembers, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("coal_curves.csv", 40u, 2e-3);
}

// omega = 1 leaves only the fracture system: the homogeneous well whatever beta
// and tau. beta = 0 leaves the fracture system with storativity omega: the
// homogeneous well with storage CD/omega at tD/omega.
TEST(CoalBedMembers, WithoutDesorptionTheWellIsTheSingleMedium) {
    auto homogeneous = Make("TModel1");
    for (const char* member : {"TModel2522", "TModel2555"}) {
        SCOPED_TRACE(member);
        auto coal = Make(member);
        Set(*coal, "9.1", 300.0);
        Set(*coal, "17.2", 1.5);
        Set(*coal, "19.2", 1.0);
        Set(*homogeneous, "9.1", 300.0);
        Set(*homogeneous, "17.2", 1.5);
        test::ExpectTwinCurve(*coal, *homogeneous, 1e-9);

        const double omega = 0.25;
        Set(*coal, "19.2", omega);
        Set(*coal, "39.1", 0.0);
        Set(*homogeneous, "9.1", 300.0 / omega);
        for (double t = 1.0; t <= 1e8; t *= 10.0) {
            const double p =
                test::InvertedWithTerms(*homogeneous, t / omega, coal->StehfestTermCount());
            EXPECT_NEAR(coal->DimensionlessPressure(t), p, 1e-9 * p) << t;
        }
    }
}

// The constant-pressure circle holds the well at ln(re/rw) + S once the
// disturbance has reached it, for both desorption kinds.
TEST(CoalBedMembers, ConstantPressureCircleLevelsOff) {
    for (const char* member : {"TModel2544", "TModel2577H"}) {
        auto coal = Make(member);
        Set(*coal, "9.3", 200.0);
        Set(*coal, "17.2", 3.0);
        const double level = std::log(200.0) + 3.0;
        EXPECT_NEAR(coal->DimensionlessPressure(1e9), level, 1e-4 * level) << member;
    }
}

TModelContext GasData(double pc, double tc, double bg, double cg, double z) {
    TModelContext context;
    context.SetBaseValue("6.2", pc);
    context.SetBaseValue("6.3", tc);
    context.SetBaseValue("6.4", bg);
    context.SetBaseValue("6.6", cg);
    context.SetBaseValue("6.7", z);
    return context;
}

// The group from the gas data's values (the temperature in K); the time factor
// and CD on it, C back unchanged by a round trip; tau the reciprocal of the fit
// value; the circle's radius in well radii (no other factor); with gas data of
// phi mu Ct's size (no desorption term) the usual factors.
TEST(CoalBedMembers, ConversionsOnTheCoalStorageGroup) {
    const TWellDataRecord well = test::ContractWellData();
    auto coal = TModelFactory().CreateModel("AAAAAAZBAA",
                                            {.Context = GasData(4.6, 80.0, 0.004, 0.02, 0.9)});
    ASSERT_NE(coal, nullptr);
    auto& fit = coal->Params;
    fit[0].Value = 0.01;
    fit.FindByCode("17.1")->Value = 0.3;
    fit.FindByCode("19.3")->Value = 0.004;
    fit.FindByCode("15.1")->Value = 250.0 * well.rw();
    // By hand at the document's standard conditions (0.101325 MPa and 293.15 K
    // by default; 288.15 K for a document at 15 degrees C).
    const auto group = [&](double tsc) {
        return 0.01 * (80.0 + 273.15) * 0.9 * well.h() * 0.101325 /
                   (std::abs(well.q()) * 0.001842 * tsc * 0.004 * 4.6) +
               well.phi() * well.mu() * 0.02;
    };
    const double g = group(293.15);
    EXPECT_NEAR(model25::CoalStorageGroup(coal->Context, 0.01, well), g, 1e-12 * g);
    TModelContext fifteen = coal->Context;
    fifteen.Standard.Temperature = 15.0;
    EXPECT_NEAR(model25::CoalStorageGroup(fifteen, 0.01, well), group(288.15), 1e-12 * g);
    EXPECT_NEAR(coal->TimeFactor(well), 3.6 * 0.01 / (well.rw() * well.rw() * g), 1e-9);
    coal->ToDimensionless(well);
    const double cd =
        0.3 * well.mu() / (2.0 * std::numbers::pi * g * well.h() * well.rw() * well.rw());
    EXPECT_NEAR(Dim(*coal, "9.1"), cd, 1e-12 * cd);
    EXPECT_NEAR(Dim(*coal, "19.3"), 250.0, 1e-9);
    EXPECT_NEAR(Dim(*coal, "9.4"), 250.0, 1e-9);
    fit.FindByCode("17.1")->Value = 0.0;
    coal->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("17.1")->Value, 0.3, 1e-12);

    // Gas data whose group is phi mu Ct: the base model's factors.
    auto plain = TModelFactory().CreateModel("AAAAAAYAAA",
                                             {.Context = GasData(4.6, 0.0, 0.004, well.Ct(), 0.0)});
    auto base = Make("TModel1");
    plain->Params[0].Value = base->Params[0].Value = 0.02;
    plain->Params.FindByCode("17.1")->Value = base->Params.FindByCode("17.1")->Value = 0.5;
    EXPECT_NEAR(plain->TimeFactor(well), base->TimeFactor(well), 1e-9 * base->TimeFactor(well));
    plain->ToDimensionless(well);
    base->ToDimensionless(well);
    EXPECT_NEAR(Dim(*plain, "9.1"), Dim(*base, "9.1"), 1e-9 * Dim(*base, "9.1"));
}

// Without gas data: no time factor, the dimensionless storage left as it was,
// and the status says why; the curve itself needs none.
TEST(CoalBedMembers, MissingGasDataGiveNoFactorAndKeepCD) {
    const TWellDataRecord well = test::ContractWellData();
    auto coal = Make("TModel2522H");
    Set(*coal, "9.1", 77.0);
    EXPECT_TRUE(std::isfinite(coal->DimensionlessPressure(10.0)));
    EXPECT_TRUE(std::isnan(coal->TimeFactor(well)));
    coal->ToDimensionless(well);
    EXPECT_EQ(Dim(*coal, "9.1"), 77.0);
    EXPECT_NE(coal->Status.find("6.2"), std::string::npos) << coal->Status;
    // A time in hours on that factor: the status names the gas data, not the time.
    EXPECT_TRUE(std::isnan(coal->DimensionlessPressure(coal->TimeFactor(well) * 1.0)));
    EXPECT_NE(coal->Status.find("(6.4)"), std::string::npos) << coal->Status;
    EXPECT_EQ(coal->Status.find("nan"), std::string::npos) << coal->Status;
}

TEST(CoalBedMembers, BadInputGivesNoValueAndSaysWhy) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
        const char* Status;
    };
    for (const TCase& c :
         {TCase{"TModel2522", "19.2", 0.0, "parameters out of range: omega (19.2)"},
          TCase{"TModel2555F", "19.2", 1.2, "parameters out of range: omega (19.2)"},
          TCase{"TModel2533", "39.1", -1.0, "parameters out of range: beta (39.1)"},
          TCase{"TModel2566H", "9.4", 1.0, "parameters out of range: the circle's radius (9.4)"},
          TCase{"TModel2577", "19.3", -5.0, "parameters out of range: tau (19.3)"}}) {
        auto model = Make(c.Member);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Member;
        EXPECT_EQ(model->Status.rfind(c.Status, 0), 0u) << c.Member << ": " << model->Status;
    }
}

} // namespace
