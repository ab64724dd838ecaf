// The composite and special-physics members: their curves against mpmath's
// inversion of the physics (tools/oracles/specialphysics.py), their limits
// (the homogeneous well, the two-zone composite), the lists and conversions,
// the analysis and bad input.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/common/MemberModel.h"
#include "tavix/families/model21/Kernels.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelContext.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace tavix;
using test::Make;
using test::Set;

namespace {

// Stehfest's eight terms (twelve for the early/late law) against the fixed
// Talbot inversion of the 20-digit transcription, zones unequal in mobility and
// diffusivity, negative and positive skins, R1 close to the well, and the F
// twin: within 1e-3.
TEST(Model21Members, CurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("member_curves.csv", 45u, 1e-3);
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

// Bad input gives no value and says which value is outside its domain: a zone
// radius not beyond the one inside it, a ratio not above 0, a heat loss or
// threshold gradient below 0, a negative skin beyond the well's impedance.
TEST(Model21Members, ValuesOutsideTheirDomainGiveNoValue) {
    struct TCase {
        const char* Member;
        const char* Code;
        double Value;
        const char* Says;
    };
    const TCase cases[] = {
        {"TModel21", "58.10", 1.0, "R1"},
        {"TModel21", "10.1", 20.0, "second zone radius"},
        {"TModel21", "46.2", 0.0, "M2"},
        {"TModel21F", "25.6#2", -1.0, "eta2"},
        {"TModel21H", "49.3", 0.0, "M3"},
        {"TModel21", "49.4", -2.0, "eta3"},
        {"TModel21", "18.5", 0.0, "M1"},
        {"TModel21F", "60.8", 0.0, "C2"},
        {"TModel21H", "60.9", -1.0, "alpha2"},
        {"TModel2104", "44.9", -1e-3, "Hl"},
        {"TModel2104", "34.1", 0.0, "n"},
        {"TModel2104F", "34.1", 2.5, "n"},
        {"TModel2116", "18.5", 0.0, "M"},
        {"TModel2116H", "18.6", -1.0, "omega"},
        {"TModel2102", "18.12", 10.0, "zone radius"},
        {"TModel2117", "18.4", 1.0, "R"},
        {"TModel2109", "18.12", 20.0, "second zone radius"},
        {"TModel2111", "10.1", 100.0, "zone radius"},
        {"TModel2110", "46.3", 0.0, "M23"},
        {"TModel2112", "31.12", 0.5, "rD"},
        {"TModel2113", "44.9", -1.0, "Hl"},
        {"TModel2107", "46.6", 0.0, "theta"},
        {"TModel2107", "46.6", 1.6, "inclination"},
        {"TModel2107", "18.4", 1.0, "R"},
        {"TModel2107", "18.12", 0.0, "Hd"},
        {"TModel2107", "18.5", 0.0, "M"},
        {"TModel2107", "44.8", -1.0, "eta"},
        {"TModel2107", "44.9", -1e-3, "Hl"},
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

// Lists and conversions: the fit list in the model's order; the zone radii in
// effective well radii (radius e^S / rw), the ratios copied to their places
// among the repeated codes, the changing storage's time on the model's own
// time factor (permeability included), and the way back.
TEST(Model21Members, ListsAndConversions) {
    const TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModel21F");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"17.3", "17.2", "17.1", "21.5", "21.4", "58.10", "58.7",
                                        "59.0", "58.4", "58.8", "59.1", "17.20"}));
    EXPECT_EQ(test::ParamCodes(model->DimensionlessParams),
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

// The three-zone members' analysis: the shared radial and storage analysis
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

    // The thermal constant-pressure circle copies S and C from the segments'
    // results, calculated or not, and leaves the mobility.
    auto circle = Make("TModel2113");
    ASSERT_NE(circle, nullptr);
    circle->Params.FindByCode("18.13")->Value = 0.3;
    test::SetResult(test::Segment(*circle, "2"), "17.3", 0.07);
    test::SetResult(test::Segment(*circle, "2"), "17.2", -1.0);
    test::SetResult(test::Segment(*circle, "1"), "17.1", 0.5);
    circle->EstimateFromAnalysis(well);
    EXPECT_EQ(circle->Params.FindByCode("18.13")->Value, 0.3);
    EXPECT_EQ(circle->Params.FindByCode("17.2")->Value, -1.0);
    EXPECT_EQ(circle->Params.FindByCode("17.1")->Value, 0.5);
}

// The F and H twins with CaD = CD are the constant-storage root, compared in
// Laplace space (the twins invert with twelve terms, the root with eight).
TEST(Model21Members, NeutralStorageGivesTheConstantStorageRoot) {
    auto root = Make("TModel21");
    ASSERT_NE(root, nullptr);
    Set(*root, "17.2", 1.5);
    for (const char* member : {"TModel21F", "TModel21H"}) {
        auto changing = Make(member);
        ASSERT_NE(changing, nullptr);
        Set(*changing, "17.2", 1.5);
        Set(*changing, "60.8", test::FindEntry(*changing, "9.1")->Value);
        for (double s = 1e-9; s <= 1e3; s *= 10.0) {
            const double p = root->LaplaceSolution(s);
            EXPECT_NEAR(changing->LaplaceSolution(s), p, 1e-14 * p) << member << " s " << s;
        }
    }
}

// The heat-loss composites against the 20-digit inversion of their
// transcription (one mpmath linear system per s with mpmath's real-order
// Bessel functions): power-law, Darcy and three-zone outer zones, unbounded
// and inside closed and constant-pressure circles, skins of both signs, the
// interference member; within 1e-3.
TEST(Model21Members, HeatLossCurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("heat_loss_curves.csv", 108u, 1e-3);
}

// Each row of a table (code, values, s, pw): the member's Laplace value at s
// within 1e-7.
// Each row of a table of members (code, values, then the row's figures): the
// member made with its values, then check(member, row).
template <class TCheck>
void ForEachMemberRow(const char* file, std::size_t count, TCheck&& check) {
    const auto rows = test::ReadCsvRows(file);
    ASSERT_EQ(rows.size(), count);
    for (const auto& row : rows) {
        auto model = Make(row[0]);
        ASSERT_NE(model, nullptr);
        test::SetAll(*model, test::ParseValues(row[1]));
        check(*model, row);
    }
}

void ExpectLaplaceValuesOfTable(const char* file, std::size_t count) {
    ForEachMemberRow(file, count, [](TModel& model, const std::vector<std::string>& row) {
        const double s = std::stod(row[2]);
        const double pw = std::stod(row[3]);
        EXPECT_NEAR(model.LaplaceSolution(s), pw, 1e-7 * std::abs(pw))
            << row[0] << " " << row[1] << " s " << s;
    });
}

// The circle members' seven- and five-unknown systems against mpmath's
// lu_solve of the same conditions at a few s: the whole Laplace value, within
// 1e-7 (at s = 1e-7 a closed circle's value is its pseudo-steady 1/s^2 over the
// pore volume, which the double-precision solve holds to about 3e-8).
TEST(Model21Members, CircleSystemsAgainstMpmathLuSolve) {
    ExpectLaplaceValuesOfTable("systems.csv", 20u);
}

// Sets the same value in each model that has the entry.
void SetIn(std::initializer_list<TModel*> models, const char* code, double value) {
    for (TModel* m : models) {
        if (test::FindEntry(*m, code) != nullptr) {
            Set(*m, code, value);
        }
    }
}

// Without heat loss the composites are the plain ones: the Darcy outer zone
// is the two-zone composite (its outer mobility 1/M and diffusivity omega/M
// relative to the well's zone), and so is the power-law outer zone at n = 1;
// the three zones at n = 1 are the three-zone root (M2 = 1/M12, M3 =
// 1/(M12 M23), eta2 = 1/g, eta3 = d/(M12 M23)). Each circle at n = 1 is the
// Darcy circle.
TEST(Model21Members, WithoutHeatLossTheCompositesAreThePlainOnes) {
    const double m = 0.5, omega = 0.25, r = 30.0;
    for (const char* member : {"TModel2116", "TModel2104"}) {
        SCOPED_TRACE(member);
        auto heat = Make(member);
        auto two = Make("TModel2");
        ASSERT_TRUE(heat && two);
        SetIn({heat.get(), two.get()}, "17.1", 100.0);
        SetIn({heat.get()}, "44.9", 0.0);
        SetIn({heat.get()}, "34.1", 1.0);
        SetIn({heat.get()}, "18.5", m);
        SetIn({heat.get()}, "18.6", omega);
        SetIn({heat.get(), two.get()}, "18.4", r);
        Set(*two, "50.9", 1.0 / m);
        Set(*two, "25.6", omega / m);
        test::ExpectTwinCurve(*heat, *two, 1e-7);
    }

    auto three = Make("TModel2109");
    auto root = Make("TModel21");
    ASSERT_TRUE(three && root);
    const double m12 = 2.0, m23 = 0.5, g = 4.0, d = 0.3;
    SetIn({three.get()}, "17.1", 100.0);
    Set(*root, "9.1", 100.0);
    SetIn({three.get()}, "44.9", 0.0);
    SetIn({three.get()}, "34.1", 1.0);
    SetIn({three.get()}, "46.2", m12);
    SetIn({three.get()}, "46.3", m23);
    SetIn({three.get()}, "44.8", g);
    SetIn({three.get()}, "18.6", d);
    Set(*three, "18.4", 20.0);
    Set(*three, "18.12", 150.0);
    Set(*root, "58.10", 20.0);
    Set(*root, "10.1", 150.0);
    Set(*root, "46.2", 1.0 / m12);
    Set(*root, "49.3", 1.0 / (m12 * m23));
    Set(*root, "25.6#2", 1.0 / g);
    Set(*root, "49.4", d / (m12 * m23));
    test::ExpectTwinCurve(*three, *root, 1e-7);

    const char* circles[][2] = {{"TModel2102", "TModel2117"}, {"TModel2103", "TModel2118"}};
    for (const auto& pair : circles) {
        SCOPED_TRACE(pair[0]);
        auto power = Make(pair[0]);
        auto darcy = Make(pair[1]);
        ASSERT_TRUE(power && darcy);
        Set(*power, "34.1", 1.0);
        for (const char* code : {"18.12", "18.4"}) {
            Set(*darcy, code, test::FindEntry(*power, code)->Value);
        }
        for (const char* code : {"18.5", "18.6"}) {
            Set(*power, code, test::FindEntry(*darcy, code)->Value);
        }
        // In Laplace space: the twelve terms of the constant-pressure circle
        // magnify the real-order functions' 1e-9 to 1e-5 in the curve.
        for (double x = 1e-8; x <= 1e2; x *= 10.0) {
            const double p = darcy->LaplaceSolution(x);
            EXPECT_NEAR(power->LaplaceSolution(x), p, 1e-7 * p) << "s " << x;
        }
    }
}

// The heat loss adds the image of 2 Hl sqrt(tD) to the well's zone: once
// storage has ended the well without offset well is the homogeneous well plus
// 2 Hl sqrt(tD); the offset well's weight w adds its interference.
TEST(Model21Members, HeatLossAddsTwoHlRootTime) {
    auto heat = Make("TModel2112");
    auto homogeneous = Make("TModel1");
    ASSERT_TRUE(heat && homogeneous);
    Set(*heat, "34.1", 0.0);
    Set(*heat, "44.9", 0.01);
    Set(*heat, "17.1", 10.0);
    Set(*homogeneous, "9.1", 10.0);
    for (double t = 1e5; t <= 1e8; t *= 10.0) {
        const double added = heat->DimensionlessPressure(t) - homogeneous->DimensionlessPressure(t);
        EXPECT_NEAR(added, 0.02 * std::sqrt(t), 2e-3 * 0.02 * std::sqrt(t)) << t;
    }
    auto offset = Make("TModel2112");
    Set(*offset, "17.1", 10.0);
    Set(*offset, "44.9", 0.01);
    Set(*offset, "34.1", 1.0);
    EXPECT_GT(offset->DimensionlessPressure(1e6), heat->DimensionlessPressure(1e6) + 1.0);
}

// The thermal member's coupling acts: the fit list's "45.7" becomes the factor
// X, which changes the curve; X = 0 is the uncoupled heat-loss power-law
// composite (TModel2104 with the same values).
TEST(Model21Members, ThermalCouplingActsThroughItsFactor) {
    TModelContext context;
    const std::pair<const char*, double> thermal[] = {
        {"45.0", 1000.0}, {"45.3", 0.03},  {"45.4", 2.0}, {"45.5", 250.0},
        {"45.6", 20.0},   {"45.7", 900.0}, {"45.8", 4.2}, {"45.9", 1e-3}};
    for (const auto& [code, value] : thermal) {
        context.SetBaseValue(code, value);
    }
    auto coupled = TModelFactory().CreateModel("AAADAAWAAA", {.Context = context});
    auto plain = Make("TModel2104");
    ASSERT_TRUE(coupled && plain);
    coupled->Params.FindByCode("45.1")->Value = 1.0;
    coupled->Params.FindByCode("45.2")->Value = 0.5;
    // X from the fit list, then the plain member's values.
    const auto couple = [&](double x) {
        coupled->Params.FindByCode("45.7")->Value = x;
        coupled->ToDimensionless(test::ContractWellData());
        for (const char* code : {"34.1", "18.5", "18.6", "18.4", "44.9", "46.1"}) {
            Set(*coupled, code, test::FindEntry(*plain, code)->Value);
        }
        Set(*coupled, "17.1", 100.0);
        Set(*coupled, "17.2", 0.0);
    };
    Set(*plain, "17.1", 100.0);
    couple(0.0);
    test::ExpectTwinCurve(*coupled, *plain, 1e-12);

    couple(2e-4);
    EXPECT_EQ(test::FindEntry(*coupled, "18.12")->Value, 2e-4);
    double largest = 0.0;
    for (double t = 1.0; t <= 1e8; t *= 10.0) {
        const double p = coupled->DimensionlessPressure(t);
        ASSERT_TRUE(std::isfinite(p)) << t << " " << coupled->Status;
        largest = std::max(largest, std::abs(p / plain->DimensionlessPressure(t) - 1.0));
    }
    EXPECT_GT(largest, 1e-3);
}

// The threshold-gradient outer zone against its transcription (mpmath's
// modified Struve function in the particular solution): within 1e-3.
TEST(Model21Members, ThresholdCurvesAgainstTheMpmathInversion) {
    test::ExpectCurvesOfTable("threshold_curves.csv", 27u, 1e-3);
}

// Without a threshold gradient the outer zone is Darcy's: the two-zone
// composite (outer mobility 1/M, diffusivity eta; R in effective well radii
// in both); with one the pressure and its late derivative rise.
TEST(Model21Members, ThresholdOuterZoneWithoutGradientIsTheDarcyComposite) {
    const double m = 2.0, eta = 0.5;
    for (const char* member : {"TModel2105", "TModel2106"}) {
        SCOPED_TRACE(member);
        auto threshold = Make(member);
        auto two = Make("TModel2");
        ASSERT_TRUE(threshold && two);
        SetIn({threshold.get(), two.get()}, "17.1", 100.0);
        SetIn({threshold.get(), two.get()}, "17.2", 1.0);
        SetIn({threshold.get(), two.get()}, "18.4", 30.0);
        SetIn({threshold.get()}, "30.1", 0.0);
        SetIn({threshold.get()}, "44.9", 0.0);
        Set(*threshold, "18.5", m);
        Set(*threshold, "44.8", eta);
        Set(*two, "50.9", 1.0 / m);
        Set(*two, "25.6", eta);
        test::ExpectTwinCurve(*threshold, *two, 1e-7);

        auto lambda = Make(member);
        Set(*lambda, "30.1", 5e-3);
        SetIn({lambda.get()}, "44.9", 0.0);
        Set(*lambda, "18.5", m);
        Set(*lambda, "44.8", eta);
        for (const char* code : {"17.1", "17.2", "18.4"}) {
            Set(*lambda, code, test::FindEntry(*threshold, code)->Value);
        }
        EXPECT_GT(lambda->DimensionlessPressure(1e6), threshold->DimensionlessPressure(1e6));
        EXPECT_GT(test::LogDerivative(*lambda, 1e7), 1.2 * test::LogDerivative(*threshold, 1e7));
    }
}

// The heat-loss members' factors on the mobility (no viscosity), the radii
// over rw, the amplitude law copied one way, the storage back.
TEST(Model21Members, HeatLossConversions) {
    const TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModel2104F");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"18.13", "17.1", "46.9", "46.1", "34.1", "18.5", "18.6",
                                        "18.4", "44.9", "21.1", "21.2", "17.20"}));
    auto& fit = model->Params;
    fit.FindByCode("18.13")->Value = 0.06;
    fit.FindByCode("17.1")->Value = 0.5;
    fit.FindByCode("18.4")->Value = 2.5;
    fit.FindByCode("44.9")->Value = 0.02;
    fit.FindByCode("21.1")->Value = -0.3;
    model->ToDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * well.phi() * well.Ct() * well.h() * 0.01;
    const double tf = 3.6 * 0.06 / (well.phi() * well.Ct() * well.rw() * well.rw());
    EXPECT_NEAR(model->TimeFactor(well), tf, 1e-9 * tf);
    EXPECT_NEAR(model->PressureFactor(well),
                0.06 * well.h() / (0.001842 * std::abs(well.q()) * well.B()), 1e-12);
    EXPECT_NEAR(test::FindEntry(*model, "17.1")->Value, 0.5 / unit, 1e-9 * 0.5 / unit);
    EXPECT_NEAR(test::FindEntry(*model, "18.4")->Value, 25.0, 1e-12);
    EXPECT_EQ(test::FindEntry(*model, "44.9")->Value, 0.02);
    EXPECT_EQ(test::FindEntry(*model, "9.14")->Value, -0.3);
    fit.FindByCode("17.1")->Value = 0.0;
    model->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("17.1")->Value, 0.5, 1e-12);

    // The threshold gradient, entered in MPa/m, made dimensionless on the
    // pressure factor and rw; R in effective well radii.
    auto threshold = Make("TModel2105");
    ASSERT_NE(threshold, nullptr);
    threshold->Params.FindByCode("18.13")->Value = 0.06;
    threshold->Params.FindByCode("17.2")->Value = 1.0;
    threshold->Params.FindByCode("18.4")->Value = 2.0;
    threshold->Params.FindByCode("30.1")->Value = 0.01;
    threshold->ToDimensionless(well);
    EXPECT_NEAR(test::FindEntry(*threshold, "30.1")->Value,
                0.01 * well.rw() * threshold->PressureFactor(well), 1e-12);
    EXPECT_NEAR(test::FindEntry(*threshold, "18.4")->Value, 20.0 * std::exp(1.0), 1e-9);
}

// ---- Gravity override ----------------------------------------------------------------

// The kernel against the NumPy transcription of its vertical modes on the
// staircase front (tools/oracles/gravityoverride.py, its roots by SciPy's
// brentq, its Bessel functions SciPy's) at s from 1e-8 to 100: fronts beyond
// the well and with their foot inside it, heat loss, skins of both signs, a
// steep front, and a near-vertical one over a far less mobile cold oil (M 20,
// eta 0.1, where the columns' front condition rises in steep steps); within
// 1e-7. The curves of the kernel's own values (Stehfest's eight terms in
// both) within 1e-7 too; the member's curve, from its table of those values,
// is held to them below. The physics itself is held by the finite differences
// below.
TEST(Model21Members, GravityOverrideAgainstTranscription) {
    ExpectLaplaceValuesOfTable("override_laplace.csv", 30u);
    ForEachMemberRow(
        "override_curves.csv", 40u, [](TModel& model, const std::vector<std::string>& row) {
            const double t = std::stod(row[2]);
            const double p = std::stod(row[3]);
            EXPECT_NEAR(StehfestSum([&](double s) { return model.LaplaceSolution(s); }, t), p,
                        1e-7 * p)
                << row[1] << " at " << t;
        });
}

// The near-vertical front over the far less mobile cold oil (the
// transcription's last case) has a value at every time of its type-curve grid:
// there the columns' front condition rises in steep steps, where Newton's
// steps on it swung from end to end of their bracket until the eigenvalue
// search gave up at some s.
TEST(Model21Members, GravityOverrideSteepContrastCurve) {
    auto model = Make("TModel2107");
    ASSERT_NE(model, nullptr);
    test::SetAll(*model, test::ParseValues("46.6=1.55 18.5=20 44.8=0.1 18.4=5 44.9=0"));
    for (int i = 1; i <= model->TimeGridCount; ++i) {
        const double t = model->TimeGrid[static_cast<std::size_t>(i)];
        EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(t))) << "tD " << t;
    }
}

// The curve's Laplace values come from the member's table over ln s
// (LaplaceTable.h), declared good to 1e-6 of F (28 nodes a piece, where the
// staircase itself is good to some 4e-4): on the type-curve grid it gives the
// curve of the kernel's own values to 1e-5 where the kernel is smooth (eta 1),
// at the defaults and at the transcription's cases (fronts beyond the well and
// with their foot inside it, eta 1 and not, heat loss, skins of both signs,
// the steep contrast), and follows a change of the values (a table kept from
// other values would miss by far more). With eta other than 1 the kernel's
// value ripples by some 1e-8 of itself with a period of a few percent in s
// (the modes kept in each ring change with s' as the two layers' levels pass
// each other), which Stehfest's weights raise to up to 9e-5 of pD at eta 2
// when the curve is summed from the kernel's own values; the table's series
// through its nodes passes over the ripple, so that there the two curves
// differ by that much, still well inside the staircase's own error. Every
// case takes the table's three pieces over the grid (tD 1e-3 to 1e7: s 7e-8
// to 5.5e3), none left to the kernel.
TEST(Model21Members, GravityOverrideTableGivesTheKernelsCurve) {
    const char* cases[] = {
        "", "17.1=10 17.2=0 46.6=0.7853981633974483 44.9=0 44.8=1 18.5=3 18.4=30 18.12=36.25",
        "17.1=100 17.2=-1 46.6=1.3962634015954636 44.9=0.0005 44.8=2 18.5=0.5 18.4=20 18.12=80",
        "17.1=100 17.2=0 46.6=1.55 44.9=0 44.8=0.1 18.5=20 18.4=5 18.12=50",
        "17.1=100 17.2=2 46.6=0.5235987755982988 44.9=0.001 44.8=0.5 18.5=5 18.4=100 18.12=50"};
    auto model = Make("TModel2107");
    ASSERT_NE(model, nullptr);
    auto* member = dynamic_cast<families::TMemberModel*>(model.get());
    ASSERT_NE(member, nullptr);
    for (const char* values : cases) {
        SCOPED_TRACE(values);
        test::SetAll(*model, test::ParseValues(values));
        for (int i = 1; i <= model->TimeGridCount; i += 3) {
            const double t = model->TimeGrid[static_cast<std::size_t>(i)];
            const double direct =
                StehfestSum([&](double s) { return model->LaplaceSolution(s); }, t);
            const double tolerance = test::FindEntry(*model, "44.8")->Value == 1.0 ? 1e-5 : 2e-4;
            EXPECT_NEAR(model->DimensionlessPressure(t), direct, tolerance * direct) << "tD " << t;
        }
        EXPECT_EQ(member->LaplaceTablePieces(), 3u);
    }
}

// With eta 1 the kernel makes the geometry's modes once at s' 0 and keeps them
// per thread while the front's inputs stay, raising each column's eigenvalues
// by s'. Its values equal those of the solution made afresh at each s' (eta a
// hair from 1, which takes that road), to the rounding of the eigenvalues
// (mu^2 to a few units in its last place move a value by less than 1e-12),
// whatever storage, skin and heat loss ride on the kept geometry, and a value
// is the same whether the kept geometry was another's before.
TEST(Model21Members, GravityOverrideKeptGeometry) {
    const model21::TGravityOverride base{.Storage = 100.0,
                                         .Skin = 1.0,
                                         .Inclination = 0.6,
                                         .HeatLoss = 1e-3,
                                         .Diffusivity = 1.0,
                                         .Mobility = 3.0,
                                         .Radius = 40.0,
                                         .Thickness = 30.0};
    model21::TGravityOverride other = base;
    other.Radius = 60.0;
    other.Mobility = 0.5;
    model21::TGravityOverride bare = base;
    bare.Storage = 0.0;
    bare.Skin = -1.0;
    bare.HeatLoss = 0.0;
    for (const double s : {1e-7, 1e-4, 0.1, 30.0}) {
        for (const model21::TGravityOverride& g : {base, bare}) {
            SCOPED_TRACE("s " + std::to_string(s) + " S " + std::to_string(g.Skin));
            const auto first = model21::GravityOverrideWellTerm(s, g);
            ASSERT_TRUE(first);
            model21::TGravityOverride fresh = g;
            fresh.Diffusivity = 1.0 + 1e-12;
            const auto direct = model21::GravityOverrideWellTerm(s, fresh);
            ASSERT_TRUE(direct);
            EXPECT_NEAR(first.Value, direct.Value, 1e-9 * std::abs(direct.Value));
            ASSERT_TRUE(model21::GravityOverrideWellTerm(s, other));
            EXPECT_EQ(model21::GravityOverrideWellTerm(s, g).Value, first.Value);
        }
    }
}

// With eta other than 1 each ring's roots at the last two s' start Newton's
// method at the next (a curve's values come in runs of nearby s'). A value is
// the same, to the roots' tolerance, whatever was asked before it: first for
// its inputs, after a run of nearby s', after values far away in s, and after
// a run of the same ring count's roots for other inputs (which must start
// nothing). The cases: eta 0.5 with its foot beyond the well, eta 2 with heat
// loss and a negative skin, and the steep contrast (M 20, eta 0.1), whose
// front condition rises in steep steps.
TEST(Model21Members, GravityOverrideValueWhateverCameBefore) {
    // CD 100 throughout: skin, inclination, heat loss, eta, M, R, thickness.
    const auto problem = [](double skin, double inclination, double heatLoss, double eta,
                            double mobility, double radius, double thickness) {
        return model21::TGravityOverride{100.0, skin,     inclination, heatLoss,
                                         eta,   mobility, radius,      thickness};
    };
    const model21::TGravityOverride cases[] = {
        problem(2.0, 0.5235987755982988, 1e-3, 0.5, 5.0, 100.0, 50.0),
        problem(-1.0, 1.3962634015954636, 5e-4, 2.0, 0.5, 20.0, 80.0),
        problem(0.0, 1.55, 0.0, 0.1, 20.0, 5.0, 50.0)};
    // What comes before the value asked again: s' times these factors, for its
    // own inputs or the other ones.
    struct TBefore {
        bool Other;
        std::vector<double> Factors;
    };
    const TBefore runs[] = {{false, {0.6, 0.8, 0.95}},
                            {false, {1.7, 1.3, 1.1}},
                            {false, {1e4, 3e3}},
                            {true, {0.9, 0.95}}};
    for (const model21::TGravityOverride& g : cases) {
        model21::TGravityOverride other = g;
        other.Mobility *= 1.5;
        other.Diffusivity *= 0.7;
        for (const double s : {3e-7, 2e-4, 0.03, 1.0}) {
            SCOPED_TRACE("eta " + std::to_string(g.Diffusivity) + " s " + std::to_string(s));
            ASSERT_TRUE(model21::GravityOverrideWellTerm(s, other));
            const auto first = model21::GravityOverrideWellTerm(s, g);
            ASSERT_TRUE(first);
            for (const TBefore& run : runs) {
                for (const double factor : run.Factors) {
                    ASSERT_TRUE(
                        model21::GravityOverrideWellTerm(factor * s, run.Other ? other : g));
                }
                EXPECT_NEAR(model21::GravityOverrideWellTerm(s, g).Value, first.Value,
                            1e-9 * std::abs(first.Value));
            }
        }
    }
}

// The member against the axisymmetric r-z finite-difference solution of the
// whole problem (tools/oracles/gravityoverride.py: vertical flow at the inclined
// front included, no storage, skin or heat loss, each point inverted by the
// program's eight Stehfest terms so that the two differ by their physics
// alone), from tD 10 to 1e8, within the families' limits (pD 0.3 %, log
// derivative 4 % + 0.004): the front beyond the well, its foot inside the well
// (a fifth of the face in cold oil), a steep front into a more mobile cold
// oil. The table holds the grid's change from its coarser twin (half the nodes
// each way), which bounds the grid's own error; it stays well below the limits
// (at most 2.6e-4 in pD and 1.7e-3 in the derivative, the latter at the
// level of the solves' round-off, 3e-3, that the inversion amplifies).
TEST(Model21Members, GravityOverrideAgainstFiniteDifferences) {
    ForEachMemberRow(
        "override_fd.csv", 24u, [](TModel& model, const std::vector<std::string>& row) {
            const double t = std::stod(row[2]);
            const double p = std::stod(row[3]);
            const double d = std::stod(row[4]);
            EXPECT_LT(std::stod(row[5]), 1e-3) << "the grid's own change in pD at " << t;
            EXPECT_LT(std::stod(row[6]), 4e-3)
                << "the grid's own change in the derivative at " << t;
            EXPECT_NEAR(model.DimensionlessPressure(t), p, 3e-3 * p) << row[1] << " at " << t;
            EXPECT_NEAR(test::LogDerivative(model, t), d, 0.04 * std::abs(d) + 0.004)
                << row[1] << " at " << t;
        });
}

// A vertical front is the heat-loss Darcy composite (skin 0, no interface skin,
// omega = M/eta); no contrast and no heat loss is the homogeneous well at any
// inclination, its foot beyond the well or inside it. Within 5e-6: the
// member's curve comes from its table, good to some 2e-6 of the kernel's.
TEST(Model21Members, GravityOverrideLimits) {
    struct TCase {
        double M, Eta, Hl, R;
    };
    for (const TCase c :
         {TCase{2.0, 1.0, 0.0, 100.0}, TCase{5.0, 0.5, 1e-3, 30.0}, TCase{0.5, 2.0, 5e-4, 12.0}}) {
        SCOPED_TRACE("M " + std::to_string(c.M) + " R " + std::to_string(c.R));
        auto override = Make("TModel2107");
        auto composite = Make("TModel2116");
        ASSERT_TRUE(override && composite);
        SetIn({override.get(), composite.get()}, "17.1", 100.0);
        SetIn({override.get(), composite.get()}, "44.9", c.Hl);
        SetIn({override.get(), composite.get()}, "18.5", c.M);
        SetIn({override.get(), composite.get()}, "18.4", c.R);
        Set(*override, "44.8", c.Eta);
        Set(*override, "46.6", std::numbers::pi / 2);
        Set(*override, "17.2", 0.0);
        Set(*composite, "18.6", c.M / c.Eta);
        Set(*composite, "46.9", 0.0);
        Set(*composite, "46.1", 0.0);
        test::ExpectTwinCurve(*override, *composite, 5e-6);
    }
    for (const double inclination : {0.3, 1.0, 1.5}) {
        for (const double skin : {-1.0, 0.0, 2.0}) {
            SCOPED_TRACE("theta " + std::to_string(inclination) + " S " + std::to_string(skin));
            auto override = Make("TModel2107");
            auto homogeneous = Make("TModel1");
            ASSERT_TRUE(override && homogeneous);
            Set(*override, "17.1", 300.0);
            Set(*homogeneous, "9.1", 300.0);
            SetIn({override.get(), homogeneous.get()}, "17.2", skin);
            Set(*override, "18.5", 1.0);
            Set(*override, "44.8", 1.0);
            Set(*override, "44.9", 0.0);
            Set(*override, "18.4", 40.0);
            test::ExpectTwinCurve(*override, *homogeneous, 5e-6);
        }
    }
}

// The overlaps of two columns' modes and their norms, which the kernel takes in
// closed form (the Wronskian of each pair on each piece of the height between
// the fronts, or the pair written out where its divisor nearly vanishes),
// against Gauss-Legendre quadrature of the transcription's modes (its roots
// by brentq; tools/oracles/gravityoverride.py): adjacent rings, a ring and the
// cold oil, the heated zone and a ring (modes of both coinciding at s' 0),
// fronts a hair apart, modes localised at the front, and three pairs of rings
// with fronts far apart, where the outer column's eigenvalue search starts
// far from its roots (from the inner column's): steep contrast, every mode
// below the cold oil's threshold, and the contrast the other way, where some
// modes take many steps. Within 1e-11 of the two norms' scale.
TEST(Model21Members, GravityOverrideOverlapsAgainstQuadrature) {
    const auto rows = test::ReadCsvRows("override_overlaps.csv");
    ASSERT_EQ(rows.size(), 9u * (1 + 2 * 24 + 24 * 24));
    const auto column = [](const std::string& text) {
        using TKind = model21::TOverrideColumn::TKind;
        if (text == "heated" || text == "cold") {
            return model21::TOverrideColumn{text == "heated" ? TKind::Heated : TKind::Cold, 0.0};
        }
        return model21::TOverrideColumn{TKind::Layered, std::stod(text)};
    };
    model21::TOverrideOverlaps got;
    std::string values;
    for (const auto& row : rows) {
        const int n = std::stoi(row[2]), m = std::stoi(row[3]);
        if (row[1] == "case") {
            values = row[4];
            std::istringstream in(values);
            double sp = 0, eta = 0, mobility = 0, thickness = 0;
            std::string inner, outer;
            in >> sp >> eta >> mobility >> thickness >> inner >> outer;
            got = model21::GravityOverrideOverlaps(sp, eta, mobility, thickness, column(inner),
                                                   column(outer));
            ASSERT_EQ(got.Q.size(), 24u * 24u) << values;
            continue;
        }
        const double expected = std::stod(row[4]);
        const auto i = static_cast<std::size_t>(n), j = static_cast<std::size_t>(m);
        if (row[1] == "inner") {
            EXPECT_NEAR(got.InnerNorm[i], expected, 1e-11 * expected) << values << " N " << n;
        } else if (row[1] == "outer") {
            EXPECT_NEAR(got.OuterNorm[j], expected, 1e-11 * expected) << values << " N " << m;
        } else {
            const double scale = std::sqrt(got.InnerNorm[i] * got.OuterNorm[j]);
            EXPECT_NEAR(got.Q[i * 24 + j], expected, 1e-11 * scale)
                << values << " Q " << n << " " << m;
        }
    }
}

// The scaled integrals of the front against mpmath at arguments from 1e-3 to
// 2000 (the tables' values: e^-x times the integrals of I0 and t I1 from 0, e^x
// times those of K0 and t K1 to infinity), within 2e-8.
TEST(Model21Members, GravityOverrideFrontIntegrals) {
    const auto rows = test::ReadCsvRows("front_integrals.csv");
    ASSERT_EQ(rows.size(), 14u);
    for (const auto& row : rows) {
        const double x = std::stod(row[0]);
        const double expected[] = {std::stod(row[1]), std::stod(row[2]), std::stod(row[3]),
                                   std::stod(row[4])};
        const double got[] = {model21::ScaledIntegralI0(x), model21::ScaledIntegralTI1(x),
                              model21::ScaledTailK0(x), model21::ScaledTailTK1(x)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], expected[i], 2e-8 * std::abs(expected[i])) << "x " << x << " " << i;
        }
    }
}

// The fit list in the model's order; the inclination from degrees, the front's
// radius and the well record's thickness in effective well radii.
TEST(Model21Members, GravityOverrideConversions) {
    const TWellDataRecord well = test::ContractWellData();
    auto model = Make("TModel2107");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(test::ParamCodes(model->Params),
              (std::vector<std::string>{"18.13", "17.1", "17.2", "46.6", "44.9", "44.8", "18.5",
                                        "18.4", "17.20"}));
    auto& fit = model->Params;
    fit.FindByCode("18.13")->Value = 0.06;
    fit.FindByCode("17.2")->Value = 1.0;
    fit.FindByCode("46.6")->Value = 30.0;
    fit.FindByCode("18.4")->Value = 5.0;
    model->ToDimensionless(well);
    EXPECT_NEAR(test::FindEntry(*model, "46.6")->Value, std::numbers::pi / 6, 1e-12);
    EXPECT_NEAR(test::FindEntry(*model, "18.4")->Value, 5.0 * std::exp(1.0) / well.rw(), 1e-9);
    EXPECT_NEAR(test::FindEntry(*model, "18.12")->Value, well.h() * std::exp(1.0) / well.rw(),
                1e-9);
    fit.FindByCode("46.6")->Value = 0.0;
    model->FromDimensionless(well);
    EXPECT_NEAR(fit.FindByCode("46.6")->Value, 30.0, 1e-12);
}

// A name that gives the outer zone's fluid says what the member computes: "外区非牛顿"
// (non-Newtonian outer zone) where the fit list holds the power-law index
// "34.1", "外区达西" (Darcy outer zone) where it does not.
TEST(Model21Members, NamesSayTheOuterZonesFluid) {
    int named = 0;
    for (const TModelTableEntry& entry : ModelTable()) {
        if (entry.Family != "model21" || entry.ClassName.empty()) {
            continue;
        }
        const bool powerLaw = entry.Name.find("外区非牛顿") != std::string_view::npos;
        const bool darcy = entry.Name.find("外区达西") != std::string_view::npos;
        if (!powerLaw && !darcy) {
            continue;
        }
        ++named;
        auto model = Make(std::string(entry.ClassName));
        ASSERT_TRUE(model) << entry.ClassName;
        EXPECT_EQ(model->Params.FindByCode("34.1") != nullptr, powerLaw)
            << entry.ClassName << " " << entry.Name;
    }
    EXPECT_GT(named, 0);
}

} // namespace
