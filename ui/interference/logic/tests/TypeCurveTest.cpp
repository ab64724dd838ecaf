// Interference type-curve matching without widgets: the horizontal family
// against mpmath, the results formula on its example and on decade shifts, the
// segment dialog's choice, and the saved state (checked, and restored so that a
// later drag still measures the whole shift).

#include "tavix/interference/TypeCurve.h"

#include "DemoFixture.h"

#include "tavix/core/ExpIntegral.h"
#include "tavix/document/DocumentState.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/Param.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

TEST(TypeCurve, HorizontalFamilyIsTheLineSourceInThePressureOfTheResults) {
    const std::vector<TCurvePoint> curve = HorizontalInterferenceCurve();
    ASSERT_EQ(curve.size(), 8001u);
    // 1/2 E1(1/(4x)), mpmath; at x = 1 half of E1(0.25) = 1.0443. The curve runs
    // to x = 1e6, past the late points of a test.
    const std::pair<int, double> values[] = {{1000, 0.0124574589351349},
                                             {2000, 0.522141317221869},
                                             {3000, 1.56825420160758},
                                             {5000, 3.85854197978818},
                                             {8000, 7.31229475209130}};
    for (const auto& [i, y] : values) {
        EXPECT_NEAR(curve[i].X, std::pow(10.0, -2.0 + i / 1000.0), 1e-12 * curve[i].X);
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
    p.SetSegment(choice.Start(), choice.End(), *choice.Record(), choice.RateChange(),
                 choice.ChangeTime());
    EXPECT_EQ(p.State.InterferenceQ, 50);
    p.Grab(1, 1);
    p.Move(2, 3);
    ASSERT_TRUE(p.Release());
    const auto once = p.State.Params;

    // Dragged in two steps, with the window closed and reopened between them.
    TInterferenceDemo other;
    TTypeCurvePresenter first(other.Session);
    first.Load();
    first.SetSegment(choice.Start(), choice.End(), *choice.Record(), choice.RateChange(),
                     choice.ChangeTime());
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

// The observation well's data are timed from the start of pumping and measured
// from the static level, whichever sample the segment starts at: the line source
// at the data's own times lies on the curve only so (Theis, SciPy's values of
// E1 at u = 1/(4x) for the points below).
TEST(TypeCurve, PointsAreTimedFromTheStartOfPumpingAndTheStaticLevel) {
    // Pumping from 2 h; the static level 30 MPa read at 1 and 2 h; the segment
    // from the first sample after the start, 2.5 h.
    TTestDataRecord pressures{5, {0, 1, 2, 2.5, 3, 6}, {0, 30, 30, 29.9, 29.8, 29.5}};
    EXPECT_EQ(StaticPressure(pressures, 2, 0), 30);
    EXPECT_EQ(StaticPressure(pressures, 0.5, 31), 31); // no reading at rest: the fallback
    const TTestDataRecord segment = SegmentSamples(pressures, 2.5, 6);
    const std::vector<TCurvePoint> points = MatchPoints(segment, 2, 30);
    ASSERT_EQ(points.size(), 3u); // the segment's first sample is kept
    EXPECT_NEAR(points[0].X, 0.5, 1e-12);
    EXPECT_NEAR(points[0].Y, 0.1, 1e-12);
    EXPECT_NEAR(points[2].X, 4, 1e-12);
    EXPECT_NEAR(points[2].Y, 0.5, 1e-12);

    // A line-source record read at rest at 0 h and from 0.5 h on (x = t / 1 h,
    // pD = dp / 1 MPa, 1/2 E1(1/(4x)) by SciPy): the segment from its first
    // sample after the start gives the curve's own points; timed from that
    // sample, as the window once did, the first point would be lost and the rest
    // would sit at x - 0.5 below the curve's x.
    const double half[] = {0.2798867973880804, 0.8117128202920844, 1.4597638914047746};
    TTestDataRecord line{4, {0, 0, 0.5, 2, 8}, {0, 10, 10 - half[0], 10 - half[1], 10 - half[2]}};
    const std::vector<TCurvePoint> right = MatchPoints(SegmentSamples(line, 0.5, 8), 0, 10);
    const double x[] = {0.5, 2, 8};
    ASSERT_EQ(right.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(right[i].X, x[i], 1e-12);
        EXPECT_NEAR(right[i].Y, 0.5 * ExpIntegralE1(1 / (4 * x[i])), 1e-7);
        EXPECT_NEAR(right[i].Y, half[i], 1e-9);
    }
}

struct TInterferenceMatch : test::TDemoFixture {
    TInterferenceMatch() : TDemoFixture(TDemoTest::Interference) {
        Presenter.Load();
        TSegmentSelection choice(Presenter.Rates(), Presenter.Pressures());
        choice.Click(0.1);
        choice.Click(24);
        Presenter.SetSegment(choice.Start(), choice.End(), *choice.Record(), choice.RateChange(),
                             choice.ChangeTime());
    }
    TTypeCurvePresenter Presenter{Session};
};

// A click on the data without a drag is no match; a segment chosen again clears
// the results of the last one, in the window's state and the stored results.
TEST(TypeCurve, AClickIsNoMatchAndANewSegmentClearsTheResults) {
    TInterferenceMatch m;
    TTypeCurvePresenter& p = m.Presenter;
    EXPECT_EQ(p.State.ChangeTime, 0.0);
    EXPECT_EQ(p.State.Excitability, 50); // the rate change of the segment's start
    p.Grab(1, 1);
    EXPECT_FALSE(p.Release());
    EXPECT_TRUE(p.MessageKey.empty());
    EXPECT_EQ(p.State.Params, (std::array<double, 3>{}));
    p.Grab(1, 1);
    p.Move(2, 3);
    ASSERT_TRUE(p.Release());
    const auto stored = [&m](const char* code) {
        TParam param(code);
        return LoadResultParam(*m.Session.DataManager()->DocumentFile, code, 0, 0,
                               InterferenceAnalMethTypeId, param, "StandUnit")
                   ? param.Value
                   : std::nan("");
    };
    EXPECT_NEAR(stored("17.5"), p.State.Params[0], 1e-9 * p.State.Params[0]);
    EXPECT_EQ(stored("1.22"), 200);
    EXPECT_EQ(stored(RateChangeCode), 50);
    // The match point: the data's dt at x = 1 and dp at pD = 1.
    EXPECT_NEAR(stored(TimeMatchCode), 0.5, 1e-9);
    EXPECT_NEAR(stored(PressureMatchCode), 1.0 / 3, 1e-9);
    // The rate change typed in the window is the one the results use.
    const auto before = p.State.Params;
    p.State.Excitability = 100;
    p.Grab(2, 3);
    p.Move(2, 3.0001);
    ASSERT_TRUE(p.Release());
    EXPECT_NEAR(p.State.Params[0], 2 * before[0] * 3.0001 / 3, 1e-9 * before[0]);

    TSegmentSelection again(p.Rates(), p.Pressures());
    again.Preset(p.State.iStart, p.State.iEnd);
    p.SetSegment(again.Start(), again.End(), *again.Record(), again.RateChange(),
                 again.ChangeTime());
    EXPECT_EQ(p.State.Params, (std::array<double, 3>{}));
    EXPECT_TRUE(std::isnan(stored("17.5")));
    EXPECT_EQ(TypeCurveStateFromJson(m.Saved().TITJPJson)->Params, (std::array<double, 3>{}));
}

// A rate change of zero or below (a segment after the rate table's last row)
// gives no results: the match is refused with its message and the results found
// before stay, in the window's state and among the stored results.
TEST(TypeCurve, NoRateChangeIsRefusedAndKeepsTheEarlierResults) {
    for (const double dq : {0.0, -50.0}) {
        TInterferenceMatch m;
        TTypeCurvePresenter& p = m.Presenter;
        p.Grab(1, 1);
        p.Move(2, 3);
        ASSERT_TRUE(p.Release());
        const auto before = p.State.Params;
        const std::string json = m.Saved().TITJPJson;
        const auto stored = [&m](const char* code) {
            TParam param(code);
            return LoadResultParam(*m.Session.DataManager()->DocumentFile, code, 0, 0,
                                   InterferenceAnalMethTypeId, param, "StandUnit")
                       ? param.Value
                       : std::nan("");
        };
        const double kh = stored("17.5");
        ASSERT_GT(kh, 0);
        p.State.Excitability = dq;
        p.Grab(2, 3);
        p.Move(4, 5);
        EXPECT_FALSE(p.Release()) << dq;
        EXPECT_EQ(p.MessageKey, "message4703") << dq;
        EXPECT_EQ(p.State.Params, before) << dq;
        EXPECT_EQ(stored("17.5"), kh) << dq;
        EXPECT_EQ(stored(RateChangeCode), 50) << dq;
        EXPECT_EQ(m.Saved().TITJPJson, json) << dq;
    }
}

// The vertical family is a single well in two layers with storage, plotted on
// tD/CD: its match gives kh/mu, k and the wellbore storage, not phi Ct h from a
// well spacing, and leaves the observation distance alone.
TEST(TypeCurve, TheVerticalFamilysTimeMatchIsTheWellboreStorage) {
    // kh/mu 0.5526 from the example; dt 2 h on the data at x = 10:
    // C = 2 pi 3.6 kh/mu (2/10).
    const auto r = StorageMatchResults({2, 0.1}, {10, 0.5}, 50, 1.2, 2, 10);
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->FlowCoefficient, 0.5526, 1e-10);
    EXPECT_NEAR(r->StorageCoefficient, 2 * 3.14159265358979 * 3.6 * 0.5526 * 0.2, 1e-9);
    EXPECT_FALSE(StorageMatchResults({0, 0.1}, {10, 0.5}, 50, 1.2, 2, 10));
    EXPECT_EQ(std::string(TypeCurveResultCodes(2)[2]), "17.1");
    EXPECT_FALSE(HasObservationDistance(2));

    TInterferenceMatch m;
    TTypeCurvePresenter& p = m.Presenter;
    p.State.FitPlateType = 2;
    p.State.WellSpacing = 75;
    const TParam* spacing = m.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22");
    ASSERT_NE(spacing, nullptr);
    const double distance = spacing->Value;
    p.Grab(1, 1);
    p.Move(2, 3);
    ASSERT_TRUE(p.Release());
    EXPECT_EQ(spacing->Value, distance); // the well data's distance stays
    TParam c("17.1"), phiCth("2.13");
    TAbstractTavixFile& file = *m.Session.DataManager()->DocumentFile;
    ASSERT_TRUE(LoadResultParam(file, "17.1", 0, 0, InterferenceAnalMethTypeId, c, "StandUnit"));
    EXPECT_NEAR(c.Value, p.State.Params[2], 1e-9 * c.Value);
    EXPECT_NEAR(c.Value,
                2 * 3.14159265358979 * 3.6 * p.State.Params[0] * p.Reference()->X /
                    (2 * p.Reference()->X),
                1e-9 * c.Value);
    EXPECT_FALSE(
        LoadResultParam(file, "2.13", 0, 0, InterferenceAnalMethTypeId, phiCth, "StandUnit"));
    EXPECT_FALSE(
        LoadResultParam(file, "1.22", 0, 0, InterferenceAnalMethTypeId, phiCth, "StandUnit"));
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
