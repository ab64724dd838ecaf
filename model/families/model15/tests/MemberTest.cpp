// The threshold-gradient members: their curves against mpmath's inversion of
// the physics (tools/oracles/lowvelocity.py), the homogeneous family's members
// at lambdaD = 0, the one time convention of the curve and the superposition,
// the changing-storage twins at neutral storage, the lists and conversions, the
// storage analysis and bad input.

#include "ContractTest.h"
#include "CsvRows.h"
#include "FennickChecks.h"
#include "MemberChecks.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Superposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace tavix;
using test::Make;
using test::ParseValues;
using test::ReadCsvRows;
using test::Set;
using test::SetAll;

namespace {

double Dim(TModel& model, std::string_view code) {
    return model.DimensionlessParams.FindByCode(code)->Value;
}

// Stehfest's eight terms (twelve with a constant-pressure side or the early/late
// law) against the 30-digit inversion: within 1e-3, the eight terms' accuracy
// where storage hands over to radial flow with a skin (4e-4 there, below 1e-4
// elsewhere), the threshold's steady rise included.
TEST(Model15Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 60u, 1e-3);
}

// With lambdaD = 0 each member is the homogeneous family's member of its
// geometry (the line's image at twice its distance, the circle's radius in
// effective well radii): to 1e-7 where both invert with as many terms, else to
// the fewer terms' accuracy.
TEST(Model15Members, WithoutThresholdTheyAreTheHomogeneousMembers) {
    struct TPair {
        const char* Member;
        const char* Homogeneous;
    };
    const TPair pairs[] = {
        {"TModel1511", "TModel161"}, {"TModel1522", "TModel162"}, {"TModel1533", "TModel111"},
        {"TModel1544", "TModel112"}, {"TModel1534", "TModel141"}, {"TModel1535", "TModel142"},
        {"TModel1536", "TModel144"}, {"TModel1537", "TModel143"}, {"TModel1538", "TModel151"},
        {"TModel1539", "TModel152"}, {"TModel1542", "TModel171"}, {"TModel1543", "TModel172"},
        {"TModel1549", "TModel174"}, {"TModel1550", "TModel173"}};
    for (const TPair& pair : pairs) {
        SCOPED_TRACE(std::string(pair.Member) + " against " + pair.Homogeneous);
        auto member = Make(pair.Member);
        auto homogeneous = Make(pair.Homogeneous);
        ASSERT_TRUE(member && homogeneous);
        for (TModel* m : {member.get(), homogeneous.get()}) {
            Set(*m, "9.1", 300.0);
            Set(*m, "17.2", 1.5);
        }
        Set(*member, "30.1", 0.0);
        if (TParam* ld = member->DimensionlessParams.FindByCode("9.3")) {
            ld->Value = 250.0;
            Set(*homogeneous, "9.3", 250.0);
        }
        if (member->DimensionlessParams.FindByCode("9.4") != nullptr) {
            Set(*member, "9.4", 120.0);
            Set(*member, "9.5", 70.0);
            Set(*homogeneous, "9.4", 120.0);
            Set(*homogeneous, "9.5", 70.0);
        }
        if (member->DimensionlessParams.FindByCode("9.12") != nullptr) {
            Set(*member, "9.12", 2000.0);
            Set(*homogeneous, "9.8", 2000.0);
        }
        test::ExpectTwinCurve(*member, *homogeneous, 1e-7);
    }
}

// One time convention: TModel1533 takes tD, TModel15F and TModel15H (threshold-
// gradient codes) tD/CD. With the early storage equal to CD and the line far
// away they are the same well: their curves agree at tD and tD/CD, and a
// two-rate history through the superposition gives them the same pressures.
TEST(Model15Members, TheCurveAndTheRateSuperpositionKeepOneTimeConvention) {
    auto line = Make("TModel1533");
    ASSERT_NE(line, nullptr);
    Set(*line, "9.3", 1e9);
    TWellDataRecord well = test::ContractWellData();
    TTestDataRecord history;
    history.Count = 2;
    history.Time = {0.0, 10.0, 1e30};
    history.Value = {0.0, 20.0, 5.0};
    for (const char* name : {"TModel15F", "TModel15H"}) {
        SCOPED_TRACE(name);
        auto infinite = Make(name);
        ASSERT_NE(infinite, nullptr);
        for (TModel* m : {line.get(), infinite.get()}) {
            Set(*m, "9.1", 200.0);
            Set(*m, "17.2", 2.0);
            Set(*m, "30.1", 5e-3);
            m->Params[0].Value = 0.05;
        }
        Set(*infinite, "60.8", 200.0);
        ASSERT_FALSE(line->UsesStorageScaledTime());
        ASSERT_TRUE(infinite->UsesStorageScaledTime());
        for (double t = 1.0; t <= 1e8; t *= 10.0) {
            const double p = line->DimensionlessPressure(t);
            EXPECT_NEAR(infinite->DimensionlessPressure(t / 200.0), p, 1e-3 * p) << "tD " << t;
        }
        const double tf = line->TimeFactor(well);
        for (double hours : {1e-3, 1.0, 9.0, 11.0, 40.0, 500.0}) {
            const double p = GeneralSuperposition(*line, tf * hours, history, well);
            EXPECT_NEAR(GeneralSuperposition(*infinite, tf * hours / 200.0, history, well), p,
                        1e-3 * std::abs(p))
                << hours << " h";
        }
    }
}

// The changing-storage twins with neutral storage (CphiD 0; the early storage
// equal to CD) are their constant-storage siblings, also with a skin: the F and
// H circles carry the skin and the effective radius as the constant-storage
// circles do. The F-type circles and the constant-pressure H-type circle take
// their Bessel values from their Fennick object, the constant-storage circles
// from the scaled functions: the same to a few units in the last place, which
// the inversion's weights raise to about 1e-9 at late times.
TEST(Model15Members, NeutralStorageGivesTheConstantStorageSiblingsWithSkin) {
    const char* pairs[][2] = {{"TModel151F", "TModel1511"},  {"TModel1522H", "TModel1522"},
                              {"TModel1533H", "TModel1533"}, {"TModel1549F", "TModel1549"},
                              {"TModel1536H", "TModel1536"}, {"TModel1542H", "TModel1542"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(pair[0]) + " against " + pair[1]);
        auto changing = Make(pair[0]);
        auto constant = Make(pair[1]);
        ASSERT_TRUE(changing && constant);
        for (TModel* m : {changing.get(), constant.get()}) {
            Set(*m, "17.2", 3.0);
            Set(*m, "30.1", 2e-3);
        }
        Set(*changing, "9.14", 0.0);
        for (double t = 1e-1; t <= 1e8; t *= 10.0) {
            const double p = constant->DimensionlessPressure(t);
            EXPECT_NEAR(changing->DimensionlessPressure(t), p, 1e-8 * std::abs(p)) << "tD " << t;
        }
    }
}

// The line and wedge members with every storage, the F-type circles and the
// constant-pressure H-type circle hold one Fennick object for their life, from
// which their Bessel values come; the constant-storage circles, the closed
// H-type circle and the infinite members hold none. Their curves stay those of
// the mpmath table above.
TEST(Model15Members, MembersThatTakeTheirBesselValuesFromAFennickObjectHoldOne) {
    test::ExpectFennickObjectsHeld({
        {"TModel1533", true},
        {"TModel1544F", true},
        {"TModel1542", true},
        {"TModel1536H", true},
        {"TModel151F", true},
        {"TModel1522F", true},
        {"TModel1522H", true},
        {"TModel1511", false},
        {"TModel1522", false},
        {"TModel151H", false},
        {"TModel15F", false},
        {"TModel15H", false},
    });
}

// The fit list, the permeability's fixed upper bound,
// and the conversions: C, S and lambda both ways; the circle's radius with the
// skin (re = 100 rw: 100 at S = 0, 100 e^2 at S = 2), the boundary's and the
// storage law's values one way.
TEST(Model15Members, ListsAndConversions) {
    auto circle = Make("TModel151F");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(test::ParamCodes(circle->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "30.1", "10.1", "21.1", "21.2",
                                        "17.20"}));
    EXPECT_EQ(circle->Params[0].MaxValue, 0.05);
    EXPECT_EQ(test::ParamCodes(circle->SecondParams),
              (std::vector<std::string>{"17.5", "17.4", "17.3", "17.13", "17.1", "17.2", "30.1",
                                        "17.20"}));

    TWellDataRecord well = test::ContractWellData();
    auto& fit = circle->Params;
    fit.FindByCode("17.3")->Value = 0.05;
    fit.FindByCode("17.2")->Value = 2.0;
    fit.FindByCode("17.1")->Value = 0.5;
    fit.FindByCode("30.1")->Value = 0.02;
    fit.FindByCode("10.1")->Value = 100.0 * well.rw();
    fit.FindByCode("21.1")->Value = -0.3;
    fit.FindByCode("21.2")->Value = 40.0;
    circle->ToDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * 0.01;
    EXPECT_NEAR(Dim(*circle, "9.1"), 0.5 / unit, 1e-9 * Dim(*circle, "9.1"));
    const double lambdaD =
        0.05 * well.h() * well.rw() * 0.02 / (std::abs(well.q()) * 0.001842 * well.B() * well.mu());
    EXPECT_NEAR(Dim(*circle, "30.1"), lambdaD, 1e-12 * lambdaD);
    EXPECT_NEAR(Dim(*circle, "9.12"), 100.0 * std::exp(2.0), 1e-9);
    EXPECT_EQ(Dim(*circle, "9.14"), -0.3);
    EXPECT_EQ(Dim(*circle, "9.16"), 40.0);
    fit.FindByCode("17.2")->Value = 0.0;
    circle->ToDimensionless(well);
    EXPECT_NEAR(Dim(*circle, "9.12"), 100.0, 1e-9);

    Set(*circle, "9.1", 2.0 * Dim(*circle, "9.1"));
    Set(*circle, "30.1", 3.0 * lambdaD);
    Set(*circle, "9.12", 5000.0);
    Set(*circle, "9.14", 0.7);
    circle->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("17.1")->Value, 1.0, 1e-12);
    EXPECT_NEAR(fit.FindByCode("30.1")->Value, 0.06, 1e-12);
    EXPECT_EQ(fit.FindByCode("10.1")->Value, 100.0 * well.rw());
    EXPECT_EQ(fit.FindByCode("21.1")->Value, -0.3);

    // The infinite members: the early storage like C, its time with the model's
    // own time factor (permeability included), both one way.
    auto infinite = Make("TModel15H");
    ASSERT_NE(infinite, nullptr);
    infinite->Params[0].Value = 0.05;
    infinite->Params.FindByCode("21.5")->Value = 0.1;
    infinite->Params.FindByCode("21.4")->Value = 0.2;
    infinite->ToDimensionless(well);
    EXPECT_NEAR(Dim(*infinite, "60.8"), 0.1 / unit, 1e-9 * Dim(*infinite, "60.8"));
    EXPECT_NEAR(Dim(*infinite, "60.9"), 0.2 * infinite->TimeFactor(well), 1e-9);
    Set(*infinite, "60.9", 1.0);
    infinite->FromDimensionless(well);
    EXPECT_EQ(infinite->Params.FindByCode("21.4")->Value, 0.2);
}

// The storage analysis: nothing while the storage line is not calculated; C
// from its log-log line with bounds a decade either side, or 0 with the bounds
// left as they were.
TEST(Model15Members, StorageOnlyAnalysis) {
    auto model = Make("TModel1543H");
    ASSERT_NE(model, nullptr);
    TWellDataRecord well = test::ContractWellData();
    TParam& c = *model->Params.FindByCode("17.1");
    c.Value = 0.3;
    const double max = c.MaxValue;
    const double min = c.MinValue;
    TFlowSegment& storage = model->FlowSegments[0];
    ASSERT_EQ(storage.SegmentId, "1");
    storage.LineParams->FindByCode("17.1")->Value = 0.02;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(c.Value, 0.3);
    storage.Calced = true;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(c.Value, 0.02);
    EXPECT_NEAR(c.MaxValue, 0.2, 1e-15);
    EXPECT_NEAR(c.MinValue, 0.002, 1e-15);
    c.MaxValue = max;
    c.MinValue = min;
    storage.LineParams->FindByCode("17.1")->Value = 0.0;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(c.Value, 0.0);
    EXPECT_EQ(c.MaxValue, max);
    EXPECT_EQ(c.MinValue, min);
}

// A negative threshold gradient, a distance or radius out of its domain: no
// value and the status naming it. The H code of the closed 90-degree wedge
// makes its own H-type member, not the F-type class.
TEST(Model15Members, BadInputGivesNoValueAndSaysWhy) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
        const char* Status;
    };
    for (const TCase& c :
         {TCase{"TModel1533", "30.1", -1e-3,
                "parameters out of range: lambdaD (30.1) = -0.001 is negative"},
          TCase{"TModel1534F", "9.4", 0.0, "parameters out of range: the distance (9.4)"},
          TCase{"TModel1522H", "9.12", 0.5, "parameters out of range: the circle's radius (9.12)"},
          TCase{"TModel15F", "9.1", 0.0, "parameters out of range: CD (9.1)"}}) {
        auto model = Make(c.Member);
        ASSERT_NE(model, nullptr);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0))) << c.Member;
        EXPECT_EQ(model->Status.rfind(c.Status, 0), 0u) << c.Member << ": " << model->Status;
    }
    for (const char* code : {"AAABBAAFAA", "AAABCAAFAA"}) {
        auto wedge = TModelFactory().CreateModel(code);
        ASSERT_NE(wedge, nullptr) << code;
        EXPECT_EQ(wedge->ModelCode, code);
    }
}

} // namespace
