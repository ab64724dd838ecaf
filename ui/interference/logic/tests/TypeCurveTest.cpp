// Interference type-curve matching without widgets: the horizontal family
// against mpmath, the results formula on its example and on decade shifts, the
// segment dialog's choice, and the saved state (checked, and restored so that a
// later drag still measures the whole shift).

#include "tavix/interference/TypeCurve.h"

#include "DemoFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

TEST(TypeCurve, HorizontalFamilyIsTheLineSourceInThePressureOfTheResults) {
    const std::vector<TCurvePoint> curve = HorizontalInterferenceCurve();
    ASSERT_EQ(curve.size(), 10001u);
    // 1/2 E1(1/(4x)), mpmath; at x = 1 half of E1(0.25) = 1.0443.
    const std::pair<int, double> values[] = {{2000, 0.0124574589351349},
                                             {4000, 0.522141317221869},
                                             {6000, 1.56825420160758},
                                             {10000, 3.85854197978818}};
    for (const auto& [i, y] : values) {
        EXPECT_NEAR(curve[i].X, std::pow(10.0, -2.0 + i / 2000.0), 1e-12 * curve[i].X);
        EXPECT_NEAR(curve[i].Y, y, 2e-7) << curve[i].X;
    }
    const std::vector<double> t = InitTdCd(1e-5);
    ASSERT_EQ(t.size(), 100u);
    EXPECT_NEAR(t[99], 1e-5 * std::pow(10.0, 9.9), 1e-9 * t[99]);
}

TEST(TypeCurve, ResultsOfTheExampleAndOfDecadeShifts) {
    // Yref 0.1 MPa to 0.5, Xref 2 h to 10, dq 50, B 1.2, mu 2, h 10, r 200.
    const auto r = TypeCurveMatchResults({2, 0.1}, {10, 0.5}, 50, 1.2, 2, 10, 200);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->FlowCoefficient, 0.5526, 1e-10);
    EXPECT_NEAR(r->Permeability, 0.11052, 1e-10);
    EXPECT_NEAR(r->StorageCoefficient, 9.9468e-6, 1e-9);
    const auto up = TypeCurveMatchResults({2, 0.1}, {10, 5}, 50, 1.2, 2, 10, 200);
    const auto right = TypeCurveMatchResults({2, 0.1}, {100, 0.5}, 50, 1.2, 2, 10, 200);
    EXPECT_NEAR(up->FlowCoefficient, 10 * r->FlowCoefficient, 1e-12);
    EXPECT_NEAR(right->StorageCoefficient, r->StorageCoefficient / 10, 1e-15);
    EXPECT_FALSE(TypeCurveMatchResults({2, 0}, {10, 0.5}, 50, 1.2, 2, 10, 200));
    EXPECT_FALSE(TypeCurveMatchResults({2, 0.1}, {10, 0.5}, 50, 1.2, 2, 0, 200));
}

TEST(TypeCurve, SegmentChosenEitherWayAndPreset) {
    TTestDataRecord rates{3, {0, 0, 24, 72}, {0, 0, 50, 0}};
    TTestDataRecord pressures{6, {0, 1, 2, 3, 25, 26, 27}, {0, 30, 29.9, 29.8, 29.7, 29.75, 29.8}};
    TSegmentSelection forward(rates, pressures), backward(rates, pressures);
    forward.Click(1);
    forward.Click(3);
    backward.Click(3);
    backward.Click(1);
    EXPECT_EQ(forward.State(), 2);
    EXPECT_EQ(backward.Start(), 1);
    EXPECT_EQ(backward.End(), 3);
    EXPECT_EQ(backward.RateChange(), 50);
    EXPECT_EQ(forward.Record()->Count, 3);
    EXPECT_EQ(backward.Record()->Time, forward.Record()->Time);
    // Reopened with the stored segment: complete at once, dq taken at its start.
    TSegmentSelection again(rates, pressures);
    again.Preset(25, 27);
    EXPECT_EQ(again.State(), 2);
    EXPECT_EQ(again.ChangeTime(), 24);
    EXPECT_EQ(again.RateChange(), 50);
    EXPECT_EQ(again.Record()->Count, 3);
    TSegmentSelection none(rates, pressures);
    none.Click(2);
    EXPECT_FALSE(none.Record() && none.State() == 2);
}

struct TInterferenceDemo : test::TDemoFixture {
    TInterferenceDemo() : TDemoFixture(TDemoTest::Interference) {}
};

TEST(TypeCurve, ARestoredMatchKeepsMeasuringTheWholeShift) {
    TInterferenceDemo demo;
    TTypeCurvePresenter p(demo.Session);
    ASSERT_TRUE(p.Load());
    TSegmentSelection choice(p.Rates(), p.Pressures());
    choice.Click(0.1);
    choice.Click(24);
    p.SetSegment(choice.Start(), choice.End(), *choice.Record(), choice.RateChange());
    EXPECT_EQ(p.State.InterferenceQ, 50);
    p.Grab(1, 1);
    p.Move(2, 3);
    ASSERT_TRUE(p.Release());
    const auto once = p.State.Params;

    // Dragged in two steps, with the window closed and reopened between them.
    TInterferenceDemo other;
    TTypeCurvePresenter first(other.Session);
    first.Load();
    first.SetSegment(choice.Start(), choice.End(), *choice.Record(), choice.RateChange());
    first.Grab(1, 1);
    first.Move(1.5, 1.2);
    ASSERT_TRUE(first.Release());
    TTypeCurvePresenter second(other.Session);
    ASSERT_TRUE(second.Load());
    second.Grab(1.5, 1.2);
    second.Move(2, 3);
    ASSERT_TRUE(second.Release());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(second.State.Params[i], once[i], 1e-12 * once[i]);
    }
}

TEST(TypeCurve, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    TTypeCurveState good;
    good.Time = {0, 1, 2};
    good.Data = {30, 29, 28};
    good.DT = {1, 2};
    good.DP = {1, 2};
    ASSERT_TRUE(TypeCurveStateFromJson(TypeCurveStateToJson(good)));
    TTypeCurveState unequal = good;
    unequal.DP = {1};
    TTypeCurveState shortData = good;
    shortData.Data = {30, 29};
    TTypeCurveState kind = good;
    kind.FitPlateType = 4;
    // The single-well vertical family's interval comes back as saved; one
    // outside the thickness or upside down is no saved state, and a state saved
    // before the family has the default interval.
    TTypeCurveState vertical = good;
    vertical.FitPlateType = 3;
    vertical.Geometry = {0.1, 0.35};
    EXPECT_EQ(TypeCurveStateFromJson(TypeCurveStateToJson(vertical)), vertical);
    TTypeCurveState reversed = vertical;
    reversed.Geometry = {0.6, 0.2};
    TTypeCurveState outside = vertical;
    outside.Geometry = {0.5, 1.2};
    std::string older = TypeCurveStateToJson(vertical);
    older.erase(older.find(R"(,"VerticalInterval")"),
                std::string(R"(,"VerticalInterval":[0.1,0.35])").size());
    ASSERT_EQ(older.find("Vertical"), std::string::npos) << older;
    EXPECT_EQ(TypeCurveStateFromJson(older)->Geometry, TVerticalGeometry{});
    for (const std::string& text :
         {TypeCurveStateToJson(unequal), TypeCurveStateToJson(shortData),
          TypeCurveStateToJson(kind), TypeCurveStateToJson(reversed), TypeCurveStateToJson(outside),
          std::string("[]"), std::string(R"({"Excitability":"200"})")}) {
        EXPECT_FALSE(TypeCurveStateFromJson(text)) << text;
    }
    TInterferenceDemo demo;
    demo.Saved().TITJPJson = TypeCurveStateToJson(unequal);
    TTypeCurvePresenter p(demo.Session);
    EXPECT_FALSE(p.Load());
    EXPECT_EQ(p.Notice(), "message4504");
    EXPECT_TRUE(p.Points().empty());
    EXPECT_EQ(p.State, TTypeCurveState{});
}

} // namespace
} // namespace tavix
