// The pulse-test window's logic on the demonstration pulse test (an observation
// well 200 m away, k = 0.05 um2, h = 10 m, mu = 1, phi Ct = 2e-4: kh/mu = 0.5,
// phi Ct h = 2e-3, diffusivity 250; cycles of 10 h, pulses of 5 h at 50 m3/d),
// and the checks of a saved state.

#include "tavix/interference/PulseWindow.h"

#include "DemoFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

namespace P = PulseField;

struct TPulseDemo : test::TDemoFixture {
    TPulseDemo() : TDemoFixture(TDemoTest::Pulse) {}
    // The pressure sample at time t (h).
    int Sample(const TPulseTestPresenter& p, double t) const {
        const int i = NearestInTime(p.Pressures().Time, p.Pressures().Count, t);
        EXPECT_NEAR(p.Pressures().Time[i], t, 1e-9);
        return i;
    }
};

TEST(PulseWindow, BandsOfTheCycleAreNumberedAndReused) {
    TPulseDemo demo;
    TPulseTestPresenter p(demo.Session);
    ASSERT_TRUE(p.Load());
    ASSERT_EQ(p.State.Segments.size(), 8u); // nine rate-history points
    const TWellDataRecord& w = p.Well();
    // The period 10-15 h (a pulse) first, then 15-20 h: band 1 and band 2.
    ASSERT_TRUE(p.TickSegment(2, true));
    ASSERT_TRUE(p.TickSegment(3, true));
    EXPECT_EQ(p.State.Segments[2].Band, 1);
    EXPECT_EQ(p.State.Segments[3].Band, 2);
    EXPECT_EQ(w[P::PulseCycle], 10);
    EXPECT_EQ(w[P::PulseRatio1], 0.5);
    EXPECT_EQ(w[P::Rate1], 0);
    EXPECT_EQ(w[P::Rate2], 50);
    // A third tick is refused.
    EXPECT_FALSE(p.TickSegment(5, true));
    EXPECT_FALSE(p.State.Segments[5].Selected);
    // Band 2 freed and taken by the next tick; band 1 stays.
    ASSERT_TRUE(p.TickSegment(3, false));
    ASSERT_TRUE(p.TickSegment(7, true));
    EXPECT_EQ(p.State.Segments[7].Band, 2);
    EXPECT_EQ(p.State.Segments[2].Band, 1);
    // With both unticked, the next tick is band 1 again whatever its position.
    ASSERT_TRUE(p.TickSegment(2, false));
    ASSERT_TRUE(p.TickSegment(7, false));
    ASSERT_TRUE(p.TickSegment(6, true));
    EXPECT_EQ(p.State.Segments[6].Band, 1);
}

TEST(PulseWindow, AmplitudeOfThreePointsAndConstructionLines) {
    TPulseDemo demo;
    TPulseTestPresenter p(demo.Session);
    p.Load();
    p.State.Points = {{0, 10, true}, {2, 12, true}, {1, 12.5, false}};
    EXPECT_DOUBLE_EQ(p.Amplitude(), 1.5);
    const std::vector<TConstructionLine> lines = p.ConstructionLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(p.Well()[P::TangentSlope], 1.0);
    // The tangent reaches half the points' distance beyond each; the parallel
    // runs through the third point.
    EXPECT_DOUBLE_EQ(lines[0].X0, -1);
    EXPECT_DOUBLE_EQ(lines[0].Y0, 9);
    EXPECT_DOUBLE_EQ(lines[1].X0, 0);
    EXPECT_DOUBLE_EQ(lines[1].Y0, 11.5);
    // A third flag is refused; fewer than three points give no amplitude.
    EXPECT_FALSE(p.SetTangentFlag(2, true));
    p.State.Points.pop_back();
    EXPECT_EQ(p.Amplitude(), 0);
}

TEST(PulseWindow, PulseFiveOfTheDemonstrationGivesTheReservoirBack) {
    TPulseDemo demo;
    TPulseTestPresenter p(demo.Session);
    ASSERT_TRUE(p.Load());
    ASSERT_TRUE(p.TickSegment(4, true)); // the third pulse, 20-25 h
    ASSERT_TRUE(p.TickSegment(5, true));
    // The lag from the end of that pulse (a click near 25 h snaps to the rate
    // change) to the extremum at 29.0 h, where the line source's slope equals
    // the tangent's (mpmath: tauL = 0.3988 cycle).
    p.LagClick(demo.Sample(p, 25.6));
    EXPECT_TRUE(p.WaitingForLagEnd());
    p.LagClick(demo.Sample(p, 29.0));
    EXPECT_DOUBLE_EQ(p.State.IStartHoldup, 25.0);
    EXPECT_NEAR(p.Well()[P::TimeLag], 4.0, 1e-9);
    // The tangent through the response one pulse before the extremum and one
    // cycle after that, and the extremum.
    for (double t : {24.0, 34.0, 29.0}) {
        ASSERT_TRUE(p.AddParallelPoint(demo.Sample(p, t)));
    }
    EXPECT_FALSE(p.AddParallelPoint(demo.Sample(p, 30.0)));
    EXPECT_GT(p.Well()[P::PulseAmplitude], 0);
    p.State.PulsePeriodID = 4;
    ASSERT_EQ(p.Analyse(), TPulseOutcome::Done);
    // Samples every 0.1 h put the lag within 0.02 cycle of its root.
    EXPECT_NEAR(p.State.Params[0], 0.5, 0.03);
    EXPECT_NEAR(p.State.Params[1], 0.05, 0.003);
    EXPECT_NEAR(p.State.Params[2], 2e-3, 1e-4);
    EXPECT_NEAR(p.State.Params[3], 250, 15);
    EXPECT_EQ(demo.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22")->Value, 200);
    EXPECT_TRUE(demo.Session.IsModified());

    // The state comes back whole from the document.
    const TPulseState saved = p.State;
    TPulseTestPresenter again(demo.Session);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.State, saved);
    EXPECT_NEAR(again.Well()[P::PulseAmplitude], p.Well()[P::PulseAmplitude], 1e-12);
}

// A fresh window starts the spacing at the document's observation distance, and
// at 200 m with a notice only when the document has none; a restored window
// keeps its own.
TEST(PulseWindow, AFreshWindowStartsAtTheDocumentsObservationDistance) {
    const struct {
        double Distance; // the document's observation distance, m
        double Spacing;
        const char* Notice;
    } cases[] = {{350, 350, ""}, {0, 200, "message4704"}, {std::nan(""), 200, "message4704"}};
    for (const auto& c : cases) {
        TPulseDemo demo;
        demo.Saved().TPTJson.clear();
        TParam* r = demo.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22");
        ASSERT_NE(r, nullptr);
        r->Value = c.Distance;
        TPulseTestPresenter p(demo.Session);
        EXPECT_TRUE(p.Load());
        EXPECT_EQ(p.State.WellSpacing, c.Spacing) << c.Distance;
        EXPECT_EQ(p.Notice(), c.Notice) << c.Distance;
    }
    TPulseDemo demo;
    TPulseState saved;
    saved.WellSpacing = 125;
    demo.Saved().TPTJson = PulseStateToJson(saved);
    demo.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22")->Value = 350;
    TPulseTestPresenter p(demo.Session);
    EXPECT_TRUE(p.Load());
    EXPECT_EQ(p.State.WellSpacing, 125);
    EXPECT_TRUE(p.Notice().empty());
}

TEST(PulseWindow, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    TPulseState good;
    good.Segments = {{1, 0, 0, 5, 50, true, 1}};
    good.Points = {{1, 2, true}};
    ASSERT_TRUE(PulseStateFromJson(PulseStateToJson(good)));
    const char* bad[] = {
        "[1, 2]",
        "{not json",
        R"({"WellSpacing":"200","TAPSData":[],"IStartHoldup":0,"IEndHoldup":0,"TAPP":[],)"
        R"("AnalyticalMethod":0,"PulsePeriodID":0,"ImpluseParams":[0,0,0,0]})",
        R"({"WellSpacing":200,"TAPSData":[],"IStartHoldup":0,"IEndHoldup":0,)"
        R"("TAPP":[[1,2,true],[1,2,true],[1,2,false],[3,4,false]],)"
        R"("AnalyticalMethod":0,"PulsePeriodID":0,"ImpluseParams":[0,0,0,0]})",
        R"({"WellSpacing":200,"TAPSData":[[1,0,0,5]],"IStartHoldup":0,"IEndHoldup":0,)"
        R"("TAPP":[],"AnalyticalMethod":0,"PulsePeriodID":0,"ImpluseParams":[0,0,0,0]})",
        R"({"WellSpacing":200,"TAPSData":[],"IStartHoldup":0,"IEndHoldup":0,"TAPP":[],)"
        R"("AnalyticalMethod":0,"PulsePeriodID":8,"ImpluseParams":[0,0,0,0]})",
        R"({"WellSpacing":200,"TAPSData":[],"IStartHoldup":0,"IEndHoldup":0,"TAPP":[],)"
        R"("AnalyticalMethod":0,"PulsePeriodID":0,"ImpluseParams":[0,0]})",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(PulseStateFromJson(text)) << text;
    }
    TPulseDemo demo;
    demo.Saved().TPTJson = bad[3];
    TPulseTestPresenter p(demo.Session);
    EXPECT_FALSE(p.Load());
    EXPECT_EQ(p.Notice(), "message4504");
    EXPECT_EQ(p.State.Segments.size(), 8u);
    EXPECT_TRUE(p.State.Points.empty());
}

} // namespace
} // namespace tavix
