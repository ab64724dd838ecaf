// The two-zone composite with changing storage: its curves against mpmath's
// inversion (tools/oracles/composite_storage.py), the homogeneous well and the
// circles' late levels without contrast, the neutral law equal to the
// composite family's members, the circles' second list, bad input and the
// composite analysis with its estimate rank.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/model/FlowSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

std::string_view MobilityCode(TModel& model) {
    return model.DimensionlessParams.FindByCode("18.5") != nullptr ? "18.5" : "50.9";
}

// M = eta = 1, the storage neutral (CaD = CD).
void WithoutContrast(TModel& model, double cd, double skin) {
    Set(model, "17.1", cd);
    Set(model, "60.8", cd);
    Set(model, "17.2", skin);
    Set(model, MobilityCode(model), 1.0);
    Set(model, "25.6", 1.0);
}

// Against mpmath's inversion: the storage changing from a tenth of CD and
// growing from twice it inside the wellbore storage, and changes long after it
// has ended (alpha 1e5 and 1e6, CaD 10, 200 and 1000 under CD 100) from a third
// of alpha to a thousand times it, at the families' limit of 3e-3 (measured:
// 1.9e-4 at worst; Stehfest's sums alone missed the H law's late step by
// 2.9 %).
TEST(Model30Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 264u, 3e-3);
}

// M = eta = 1 is the homogeneous well; late in time the closed circle is
// 2 tD/reD^2 + ln reD - 3/4 + S and the constant-pressure circle ln reD + S,
// reD = re/rw (the list holds re on the effective radius, reD e^S).
TEST(Model30Members, WithoutContrastTheHomogeneousWellAndItsCircles) {
    auto homogeneous = Make("TModel1");
    ASSERT_TRUE(homogeneous);
    Set(*homogeneous, "9.1", 100.0);
    Set(*homogeneous, "17.2", 2.0);
    for (const char* cls : {"TModel301", "TModel302"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        WithoutContrast(*model, 100.0, 2.0);
        test::ExpectTwinCurve(*model, *homogeneous, 1e-6);
    }
    const double reD = 200.0;
    for (const double skin : {0.0, 2.0}) {
        for (const char* cls : {"TModel303", "TModel304", "TModel305", "TModel306"}) {
            SCOPED_TRACE(std::string(cls) + " S " + std::to_string(skin));
            auto model = Make(cls);
            WithoutContrast(*model, 1.0, skin);
            Set(*model, "10.1", reD * std::exp(skin));
            const bool closed = std::string(cls) < "TModel305";
            for (double t : {2e5, 1e6}) {
                const double expected =
                    (closed ? 2.0 * t / (reD * reD) + std::log(reD) - 0.75 : std::log(reD)) + skin;
                EXPECT_NEAR(model->DimensionlessPressure(t), expected, 1e-3 * expected) << t;
            }
        }
    }
}

// With the storage neutral each member's Laplace value is the composite
// family's member's (the same well; early, the well alone where the interface's
// reflection is below e^-40).
TEST(Model30Members, NeutralStorageIsTheCompositeFamilysMember) {
    const struct {
        const char* Member;
        const char* Twin;
    } pairs[] = {{"TModel301", "TModel2"},   {"TModel302", "TModel2"},
                 {"TModel303", "TModel261"}, {"TModel304", "TModel261"},
                 {"TModel305", "TModel262"}, {"TModel306", "TModel262"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.Member);
        auto model = Make(pair.Member);
        auto twin = Make(pair.Twin);
        ASSERT_TRUE(model && twin);
        Set(*model, "60.8", 100.0);
        Set(*model, "17.1", 100.0);
        Set(*twin, "17.1", 100.0);
        for (TModel* m : {model.get(), twin.get()}) {
            Set(*m, "17.2", -1.0);
            Set(*m, MobilityCode(*m), 3.0);
            Set(*m, "25.6", 0.2);
            Set(*m, "18.4", 30.0);
            if (m->DimensionlessParams.FindByCode("10.1") != nullptr) {
                Set(*m, "10.1", 400.0);
            }
        }
        for (double s : {1e-7, 1e-3, 1.0, 1e3}) {
            const double p = twin->LaplaceSolution(s);
            EXPECT_NEAR(model->LaplaceSolution(s), p, 1e-15 * p) << s;
        }
    }
}

// The circles' second list holds their radius alone: both conversions keep it.
TEST(Model30Members, CirclesSecondListConvertsItsRadius) {
    TWellDataRecord well = test::ContractWellData();
    for (const char* cls : {"TModel303", "TModel304", "TModel305", "TModel306"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        ASSERT_EQ(model->SecondParams.Count(), 1);
        model->SecondParams[0].Value = 250.0 * well.rw();
        model->SecondToDimensionless(well);
        model->SecondParams[0].Value = 0.0;
        model->SecondFromDimensionless(well);
        EXPECT_NEAR(model->SecondParams[0].Value, 250.0 * well.rw(), 1e-12);
    }
}

TEST(Model30Members, BadInputGivesNoValue) {
    const struct {
        const char* Member;
        const char* Code;
        double Value;
    } cases[] = {{"TModel301", "60.8", 0.0},  {"TModel302", "25.6", -1.0},
                 {"TModel303", "10.1", 15.0}, {"TModel306", "50.9", 0.0},
                 {"TModel304", "17.1", -1.0}, {"TModel305", "18.4", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " " + c.Code);
        auto model = Make(c.Member);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_EQ(model->Status.rfind("parameters out of range: ", 0), 0u) << model->Status;
    }
}

// Both zone lines: the mobility ratio k1/k2 and k's start value a decade
// either side; the skin from the inner line once it gave it (the estimate
// rank), never again from the outer line.
TEST(Model30Analysis, CompositeLinesAndTheEstimateRank) {
    TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModel301");
    TFlowSegment& inner = test::Segment(*model, "9");
    TFlowSegment& outer = test::Segment(*model, "10");
    test::SetResult(outer, "17.2", 4.0);
    test::SetResult(outer, "18.1", 2.0);
    outer.Calced = true;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(model->Params.FindByCode("17.2")->Value, 4.0);
    test::SetResult(inner, "17.3", 10.0);
    test::SetResult(inner, "17.2", 1.0);
    inner.Calced = true;
    model->EstimateFromAnalysis(well);
    EXPECT_DOUBLE_EQ(model->ResultParams.FindByCode("18.5")->Value, 5.0);
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 10.0);
    EXPECT_DOUBLE_EQ(model->Params[0].MinValue, 1.0);
    EXPECT_DOUBLE_EQ(model->Params[0].MaxValue, 100.0);
    EXPECT_EQ(model->Params.FindByCode("17.2")->Value, 1.0);
    inner.Calced = false;
    model->EstimateFromAnalysis(well);
    EXPECT_EQ(model->Params.FindByCode("17.2")->Value, 1.0);
}

} // namespace
