// The composite and special-physics members: their curves against mpmath's
// inversion of the physics (tools/oracles/specialphysics.py), their limits
// (the homogeneous well, the two-zone composite), the lists and conversions,
// the analysis and bad input.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/model/FlowSegment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Stehfest's eight terms (twelve for the early/late law) against the 20-digit
// inversion of the transcription, zones unequal in mobility and diffusivity,
// negative and positive skins, and R1 close to the well: within 1e-3.
TEST(Model21Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 54u, 1e-3);
}

// Equal zones are the homogeneous well; an outer zone equal to the ring is the
// two-zone composite of the same M, eta and R; a ring equal to the well's
// zone is the two-zone composite with its interface at R2.
TEST(Model21Members, ThreeZonesReduceToTheHomogeneousWellAndTheTwoZoneComposite) {
    auto three = Make("TModel21");
    auto homogeneous = Make("TModel1");
    ASSERT_TRUE(three && homogeneous);
    for (TModel* m : {three.get(), homogeneous.get()}) {
        Set(*m, "9.1", 300.0);
        Set(*m, "17.2", 1.5);
    }
    for (const char* code : {"46.2", "25.6#2", "49.3", "49.4"}) {
        Set(*three, code, 1.0);
    }
    test::ExpectTwinCurve(*three, *homogeneous, 1e-9);

    struct TCase {
        double M, Eta, R, R2;
        bool RingIsWellZone;
    };
    for (const TCase c : {TCase{0.5, 0.2, 40.0, 5000.0, false}, TCase{4.0, 2.0, 15.0, 60.0, false},
                          TCase{0.25, 0.5, 30.0, 30.0, true}}) {
        SCOPED_TRACE("M " + std::to_string(c.M) + " R " + std::to_string(c.R));
        auto zones = Make("TModel21");
        auto two = Make("TModel2");
        ASSERT_TRUE(zones && two);
        Set(*zones, "9.1", 100.0);
        Set(*two, "17.1", 100.0);
        for (TModel* m : {zones.get(), two.get()}) {
            Set(*m, "17.2", -1.0);
        }
        Set(*two, "50.9", c.M);
        Set(*two, "25.6", c.Eta);
        Set(*two, "18.4", c.R);
        Set(*zones, "49.3", c.M);
        Set(*zones, "49.4", c.Eta);
        if (c.RingIsWellZone) {
            Set(*zones, "58.10", 5.0);
            Set(*zones, "46.2", 1.0);
            Set(*zones, "25.6#2", 1.0);
            Set(*zones, "10.1", c.R2);
        } else {
            Set(*zones, "58.10", c.R);
            Set(*zones, "46.2", c.M);
            Set(*zones, "25.6#2", c.Eta);
            Set(*zones, "10.1", c.R2);
        }
        test::ExpectTwinCurve(*zones, *two, 1e-9);
    }
}

// The well's zone's own M1 and eta1 scale the reference: doubling every
// mobility halves the pressure, and every diffusivity times k moves the curve
// to tD/k when storage is absent.
TEST(Model21Members, WellZoneRatiosScaleTheReference) {
    auto base = Make("TModel21");
    auto scaled = Make("TModel21");
    ASSERT_TRUE(base && scaled);
    for (TModel* m : {base.get(), scaled.get()}) {
        Set(*m, "9.1", 0.0);
    }
    for (const char* code : {"18.5", "46.2", "49.3"}) {
        Set(*scaled, code, 2.0 * test::FindEntry(*base, code)->Value);
    }
    for (double t = 10.0; t <= 1e8; t *= 100.0) {
        const double p = base->DimensionlessPressure(t);
        EXPECT_NEAR(scaled->DimensionlessPressure(t), 0.5 * p, 1e-9 * p) << t;
    }
    auto slow = Make("TModel21");
    for (const char* code : {"25.6", "25.6#2", "49.4"}) {
        Set(*slow, code, 4.0 * test::FindEntry(*base, code)->Value);
    }
    Set(*slow, "9.1", 0.0);
    for (double t = 10.0; t <= 1e7; t *= 100.0) {
        const double p = base->DimensionlessPressure(4.0 * t);
        EXPECT_NEAR(slow->DimensionlessPressure(t), p, 1e-9 * p) << t;
    }
}

// Bad input gives no value and says which value is outside its domain.
TEST(Model21Members, ValuesOutsideTheirDomainGiveNoValue) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
        const char* Says;
    };
    const TCase cases[] = {
        {"TModel21", "58.10", 1.0, "R1"},      {"TModel21", "10.1", 20.0, "second zone radius"},
        {"TModel21", "46.2", 0.0, "M2"},       {"TModel21F", "25.6#2", -1.0, "eta2"},
        {"TModel21H", "49.3", 0.0, "M3"},      {"TModel21", "49.4", -2.0, "eta3"},
        {"TModel21", "18.5", 0.0, "M1"},       {"TModel21F", "60.8", 0.0, "C2"},
        {"TModel21H", "60.9", -1.0, "alpha2"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " " + c.Code);
        auto model = Make(c.Member);
        ASSERT_NE(model, nullptr);
        Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_NE(model->Status.find("parameters out of range"), std::string::npos)
            << model->Status;
        EXPECT_NE(model->Status.find(c.Says), std::string::npos) << model->Status;
    }
}

// Lists and conversions: the fit list as the Part orders it; the zone radii in
// effective well radii (radius e^S / rw), the ratios copied to their places
// among the repeated codes, the changing storage's time on the model's own
// time factor (permeability included), and the way back.
TEST(Model21Members, ListsAndConversions) {
    const TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModel21F");
    ASSERT_NE(model, nullptr);
    std::vector<std::string> codes;
    for (const auto& p : model->Params) {
        codes.push_back(p->Code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"17.3", "17.2", "17.1", "21.5", "21.4", "58.10",
                                               "58.7", "59.0", "58.4", "58.8", "59.1", "17.20"}));
    codes.clear();
    for (const auto& p : model->DimensionlessParams) {
        codes.push_back(p->Code);
    }
    EXPECT_EQ(codes,
              (std::vector<std::string>{"9.1", "17.2", "60.8", "60.9", "18.5", "25.6", "58.10",
                                        "46.2", "25.6", "10.1", "49.3", "49.4", "10.1"}));
    auto& fit = model->Params;
    const double k = 0.05, skin = 2.0;
    fit.FindByCode("17.3")->Value = k;
    fit.FindByCode("17.2")->Value = skin;
    fit.FindByCode("17.1")->Value = 0.5;
    fit.FindByCode("21.5")->Value = 0.05;
    fit.FindByCode("21.4")->Value = 0.1;
    fit.FindByCode("58.10")->Value = 3.0;
    fit.FindByCode("58.7")->Value = 0.4;
    fit.FindByCode("59.0")->Value = 0.6;
    fit.FindByCode("58.4")->Value = 30.0;
    fit.FindByCode("58.8")->Value = 0.2;
    fit.FindByCode("59.1")->Value = 0.3;
    model->ToDimensionless(well);
    const auto dim = [&](const char* address) { return test::FindEntry(*model, address)->Value; };
    const double unit = 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * 0.01;
    const double tf = 3.6 * k / (well.phi() * well.mu() * well.Ct() * well.rw() * well.rw());
    const double e2 = std::exp(skin);
    EXPECT_NEAR(dim("9.1"), 0.5 / unit, 1e-9 * dim("9.1"));
    EXPECT_NEAR(dim("60.8"), 0.05 / unit, 1e-9 * dim("60.8"));
    EXPECT_NEAR(dim("60.9"), 0.1 * tf, 1e-9 * dim("60.9"));
    EXPECT_NEAR(dim("58.10"), 30.0 * e2, 1e-9 * dim("58.10"));
    EXPECT_NEAR(dim("10.1"), 300.0 * e2, 1e-9 * dim("10.1"));
    EXPECT_EQ(dim("46.2"), 0.4);
    EXPECT_EQ(dim("25.6#2"), 0.6);
    EXPECT_EQ(dim("49.3"), 0.2);
    EXPECT_EQ(dim("49.4"), 0.3);
    EXPECT_EQ(dim("18.5"), 1.0);
    EXPECT_EQ(dim("25.6"), 1.0);
    fit.FindByCode("58.4")->Value = 0.0;
    fit.FindByCode("17.1")->Value = 0.0;
    model->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("58.4")->Value, 30.0, 1e-9);
    EXPECT_NEAR(fit.FindByCode("17.1")->Value, 0.5, 1e-12);
}

// The analysis left open by the Part: the shared radial and storage analysis
// (k and S from the radial line, C from the storage line).
TEST(Model21Members, RadialAndStorageAnalysis) {
    const TWellDataRecord well = test::ContractWellData();
    auto root = Make("TModel21H");
    ASSERT_NE(root, nullptr);
    TFlowSegment& storage = test::Segment(*root, "1");
    TFlowSegment& radial = test::Segment(*root, "2");
    storage.Calced = radial.Calced = true;
    storage.LineParams->FindByCode("17.1")->Value = 0.2;
    test::SetResult(radial, "17.3", 0.04);
    test::SetResult(radial, "17.2", 3.0);
    root->EstimateFromAnalysis(well);
    EXPECT_EQ(root->Params[0].Value, 0.04);
    EXPECT_EQ(root->Params[1].Value, 3.0);
    EXPECT_EQ(root->Params[2].Value, 0.2);
}

} // namespace
