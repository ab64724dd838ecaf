// The presenters of the three micro-injection windows on the demonstration's
// micro-injection test (2 m3 in 10 min, then the fall-off): the period as the
// requests take it, the injection segment's inputs, band fit and refusals, the
// closure dragged on each plot and its failure, the slope line's clipping, and
// the after-closure segments with the fracture request. The module's replies
// come from the fake runner; the real module answers in ui/analyses' tests.

#include "tavix/analyses/MicroInjectionWindows.h"

#include "TempDir.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavix {
namespace {

struct MicroInjectionWindows : ::testing::Test {
    void Open(bool computed) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder / "mi.tavix",
                          {.State = TDemoState::PeriodSelected,
                           .Test = TDemoTest::MicroInjection,
                           .MicroInjectionInputs = computed});
        Session.SetModified(false);
    }
    ~MicroInjectionWindows() override { Session.Close(); }

    template <typename P>
    P Presenter() {
        P p(Session);
        p.Model = &Dm;
        p.Tell = [this](const TMicroInjectionMessage& m) { Told.push_back(m); };
        return p;
    }
    TMicroInjectionRecord& Params() { return Session.DataManager()->BaseData.MicroInjectionParams; }
    TSlopeRecord& Slopes() { return Session.DataManager()->BaseData.SlopePeriods; }
    TJson Sent() { return Fake.LastRequest()["par"]; }

    // One answer for every request: G-function series, a closure at Gc/tc and
    // after-closure functions over the last five points.
    void Answer(double Gc, double tc) {
        TJson a = {{"G", {0.1, 0.5, 1.2}},
                   {"newG", {0.1, 0.5, 1.2}},
                   {"newp_G", {41.0, 40.0, 39.0}},
                   {"neg_GdpdG", {0.2, 1.0, 1.5}},
                   {"De_GdpdG_G", {1.6, 1.6, 1.4}},
                   {"newst", {3.2, 4.0, 5.0}},
                   {"newp_st", {41.0, 40.0, 39.0}},
                   {"neg_stdpdst", {1.0, 2.0, 2.5}},
                   {"De_stdpdst_st", {1.0, 1.0, 0.8}},
                   {"Gc", Gc},
                   {"pstar", 1.6},
                   {"tc", tc},
                   {"pz", 3.0},
                   {"pC", 39.0},
                   {"pISP", 42.0},
                   {"Lt", {0.5, 0.4, 0.3, 0.2, 0.1}},
                   {"Rt", {0.05, 0.04, 0.03, 0.02, 0.01}},
                   {"p", {35.0, 34.0, 33.0, 32.0, 31.0}},
                   {"Lf", 30.0},
                   {"wf", 0.002},
                   {"Lk", 0.4},
                   {"Rk", 0.5},
                   {"messagecode", {0}}};
        Fake.SetAnswer("MF_Process", a.dump());
    }
    void Refuse() {
        Fake.SetAnswer("MF_Process", R"({"message":"no closure found","messagecode":[3]})");
    }

    test::TTempDir Folder;
    TDocumentSession Session;
    TFakePythonRunner Fake;
    TdmModel Dm{Fake, Folder / "log.txt"};
    std::vector<TMicroInjectionMessage> Told;
};

TEST_F(MicroInjectionWindows, InjectionSegmentProposesFitsRefusesAndComputes) {
    Open(false);
    auto p = Presenter<TInjectionSegmentPresenter>();
    ASSERT_TRUE(p.Load());
    // The shut-in after 10 min of pumping at 288 m3/d.
    const TMicroInjectionPeriod& period = *p.Period();
    EXPECT_DOUBLE_EQ(period.PumpingStart, 0.0);
    EXPECT_DOUBLE_EQ(period.ShutInStart, 10.0 / 60);
    EXPECT_NEAR(period.FirstPointMinutes(), 10.0, 1e-9);
    EXPECT_EQ(FormatNumber(3, p.Inputs.V), "2.000");
    EXPECT_EQ(FormatNumber(3, p.Inputs.tp), "10.000");

    // Two clicks: the power law over the band's points, the band kept.
    ASSERT_TRUE(p.Band.Click(0.01).Changed);
    EXPECT_EQ(p.Band.Click(0.1).MessageKey, "");
    ASSERT_TRUE(p.Fitted());
    const TPowerLaw direct =
        FitPowerLaw(period.DT, period.DP, period.Count, p.Band.First() + 1, p.Band.Last() + 1);
    EXPECT_EQ(p.Fit().m, direct.m);
    EXPECT_GT(p.Fit().m, 0.0);
    EXPECT_EQ(Slopes().InJStart, p.Band.StartX());
    EXPECT_EQ(Slopes().InJEnd, p.Band.EndX());
    EXPECT_TRUE(Session.IsModified());
    EXPECT_NE(p.FitNote("english").find("Slope"), std::string::npos);

    // Inputs that fail a check: refused with the first failure, nothing stored or sent.
    TInjectionInputs in = p.Inputs;
    in.h = 10, in.hf = 20, in.n = 0.6, in.E = 25000, in.a = 0.35, in.Ka = 1.5, in.alpha = 1;
    TInjectionInputs late = in;
    late.tp = 10.5;
    EXPECT_FALSE(p.Compute(late));
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0].Key, "message4431");
    EXPECT_EQ(Params(), TMicroInjectionRecord{});
    EXPECT_EQ(Fake.RequestCount(), 0u);

    // A request the module refuses: fBool stays false, the program's message
    // is told in the chosen language, the module's own words kept in the log.
    Refuse();
    Told.clear();
    EXPECT_FALSE(p.Compute(in));
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0].Key, "message4459");
    EXPECT_EQ(Told[0].Reason, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_EQ(Told[0].Reason.find("no closure found"), std::string::npos);
    EXPECT_NE(ReadFileBytes(Folder / "log.txt").find("no closure found"), std::string::npos);
    EXPECT_FALSE(Params().fBool);

    Answer(1.9, 25.0);
    Told.clear();
    ASSERT_TRUE(p.Compute(in));
    EXPECT_TRUE(Params().fBool);
    EXPECT_EQ(Params().a, 0.35);
    EXPECT_EQ(Told.at(0).Key, "message4458");
    EXPECT_EQ(Sent()["MFModelID"], "Frac_Pressure_G");
    EXPECT_NEAR(Sent()["BasicPar"]["t"][0].get<double>(), 10.0, 1e-9); // from the start of pumping

    // Opened again: the stored inputs and segment come back with the fit.
    auto again = Presenter<TInjectionSegmentPresenter>();
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Inputs.Ka, 1.5);
    EXPECT_EQ(again.Band.StartX(), p.Band.StartX());
    EXPECT_EQ(again.Band.EndX(), p.Band.EndX());
    EXPECT_TRUE(again.Fitted());
}

TEST_F(MicroInjectionWindows, ClosureDraggedOnEachPlotIsSentInTheModulesTime) {
    Open(true);
    Answer(1.9, 25.0);
    auto g = Presenter<TGFunctionPresenter>();
    ASSERT_TRUE(g.Load());
    // The document was opened: the G-function was asked for again, then the
    // closure at the stored Gc and the after-closure functions.
    EXPECT_EQ(Sent()["MFModelID"], "Frac_Pressure_ACA_Lt_Rt");
    const TClosureLines lines = g.ClosureLines();
    EXPECT_DOUBLE_EQ(lines.LogLogHours, 25.0 / 60 - 10.0 / 60);
    EXPECT_DOUBLE_EQ(lines.RootMinutes, 5.0);
    EXPECT_EQ(g.SlopeLineEnd().Y, 1.5); // the top of G dp/dG, with the module's p*
    EXPECT_DOUBLE_EQ(g.SlopeLineEnd().X, 1.5 / 1.6);

    const struct {
        TClosurePlot Plot;
        double X;
        const char* Mid;
        const char* Key;
        double Value;
    } cases[] = {
        {TClosurePlot::LogLog, 0.5, "Frac_Pressure_G_Tc", "tc", 40.0}, // 0.5 h of shut-in
        {TClosurePlot::SquareRoot, 6.0, "Frac_Pressure_G_Tc", "tc", 36.0},
        {TClosurePlot::GFunction, 1.2, "Frac_Pressure_G_Gc", "Gc", 1.2},
    };
    for (const auto& c : cases) {
        Fake.ClearRequests();
        ASSERT_TRUE(g.DropClosure(c.Plot, c.X));
        const std::vector<std::string> sent = Fake.Requests();
        ASSERT_EQ(sent.size(), 2u);
        const TJson closure = TJson::parse(sent[0])["par"];
        EXPECT_EQ(closure["MFModelID"], c.Mid);
        EXPECT_NEAR(closure["BasicPar"][c.Key].get<double>(), c.Value, 1e-9);
        EXPECT_EQ(Sent()["MFModelID"], "Frac_Pressure_ACA_Lt_Rt");
    }
    EXPECT_EQ(Params().Gc, "1.2");

    // Refused: the closure and its text stay, the user is told.
    Refuse();
    Told.clear();
    EXPECT_FALSE(g.DropClosure(TClosurePlot::GFunction, 2.5));
    EXPECT_EQ(Params().Gc, "1.2");
    EXPECT_EQ(g.Results()->Closure.tc, 25.0);
    EXPECT_EQ(g.ClosureLines().G, 1.2);
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0].Key, "message4461");

    // The slope's free end released at (2, 4): p* = 2, the closure asked again with it.
    Answer(1.9, 25.0);
    ASSERT_TRUE(g.DropSlopeEnd(2.0, 4.0));
    EXPECT_EQ(Params().pstar, 2.0);
    EXPECT_EQ(Params().y, 4.0);
    EXPECT_EQ(Sent()["BasicPar"]["pstar"], 2.0);
    EXPECT_NE(g.ClosureNote("chinese").find("G函数斜率(G-slope)         ：2.0000 MPa"),
              std::string::npos);
}

TEST(MicroInjectionSlopeLine, ReleasedOutsideThePlotItStandsOnTheEdgeItReachesFirst) {
    // Visible x 0..4, y 0..6; the line y = 2 x leaves through the top at x = 3.
    const struct {
        double X, Y, Xe, Ye;
    } cases[] = {
        {5, 10, 3, 6},        // above and right: the top edge comes first
        {5, 3, 4, 8},         // right, inside in y
        {2, 9, 3, 6},         // above
        {2, -1, 0, 0},        // below: on the bottom edge at the origin
        {-1, 3, 0, 0},        // left
        {1.5, 2.5, 1.5, 2.5}, // inside: left where it is
    };
    for (const auto& c : cases) {
        const TPoint2 e = ClipSlopeLine(c.X, c.Y, 0, 4, 0, 6, 2.0);
        EXPECT_DOUBLE_EQ(e.X, c.Xe) << c.X << "," << c.Y;
        EXPECT_DOUBLE_EQ(e.Y, c.Ye) << c.X << "," << c.Y;
    }
    // A line that leaves through the right edge before the top: (xmax, p* xmax).
    const TPoint2 right = ClipSlopeLine(10, 10, 0, 4, 0, 6, 1.0);
    EXPECT_DOUBLE_EQ(right.X, 4);
    EXPECT_DOUBLE_EQ(right.Y, 4);
}

TEST_F(MicroInjectionWindows, AfterClosureSegmentsComeBackFitAndGiveTheFracture) {
    Open(true);
    Answer(1.9, 25.0);
    // A linear segment stored end before start, a radial one in order.
    Slopes().LtStart = 0.2, Slopes().LtEnd = 0.4;
    Slopes().RtStart = 0.05, Slopes().RtEnd = 0.02;
    auto a = Presenter<TAfterClosurePresenter>();
    ASSERT_TRUE(a.Load());
    EXPECT_EQ(a.Linear.First(), 1);
    EXPECT_EQ(a.Linear.Last(), 3);
    EXPECT_EQ(a.Radial.First(), 0);
    EXPECT_EQ(a.Radial.Last(), 3);
    ASSERT_TRUE(a.LinearLine().Fitted);
    EXPECT_NEAR(a.LinearLine().Slope, 10.0, 1e-9); // p = 30 + 10 Lt
    EXPECT_NEAR(a.RadialLine().Slope, 100.0, 1e-9);
    // The segment's times are those of its points, counted from the first point
    // after closure (25 min from the start of pumping).
    const TMicroInjectionPeriod& period = *a.Period();
    int first = 1;
    while ((period.T[first] - period.PumpingStart) * 60 <= 25.0)
        ++first;
    EXPECT_NEAR(a.LinearLine().StartMinutes, (period.T[first + 1] - period.PumpingStart) * 60,
                1e-9);
    EXPECT_NEAR(a.RadialLine().StartMinutes, (period.T[first] - period.PumpingStart) * 60, 1e-9);

    // Both fitted: the fracture with the two slopes and the well's data.
    EXPECT_EQ(Sent()["MFModelID"], "Frac_Pressure_ACA");
    EXPECT_NEAR(Sent()["BasicPar"]["Lt_m"].get<double>(), 10.0, 1e-9);
    EXPECT_NEAR(Sent()["BasicPar"]["miu"].get<double>(), Session.AnalysisParams.mu(), 0);
    ASSERT_TRUE(a.HasFracture());
    EXPECT_NE(a.ResultNote("chinese").find(" 闭合裂缝(Lf)         ：30.0000 m"), std::string::npos);
    EXPECT_NE(a.SlopeNote("english").find("mR = 100.0000"), std::string::npos);

    // A refused fracture request leaves no stale note and says why.
    Refuse();
    ASSERT_TRUE(a.Radial.DragEdge(TBandSelection::TEdge::End, 0.01));
    EXPECT_FALSE(a.HasFracture());
    EXPECT_EQ(a.ResultNote("chinese"), "");
    ASSERT_FALSE(Told.empty());
    EXPECT_EQ(Told.back().Key, "message4462");
    EXPECT_EQ(Slopes().RtEnd, 0.01);

    // Deleting the linear segment: no request until a new one is complete.
    Answer(1.9, 25.0);
    a.DeleteSegment(true);
    const std::size_t sent = Fake.RequestCount();
    a.Radial.DragEdge(TBandSelection::TEdge::End, 0.02);
    EXPECT_EQ(Fake.RequestCount(), sent);
    EXPECT_EQ(a.SlopeNote("chinese").find("mL"), std::string::npos);
}

TEST_F(MicroInjectionWindows, NothingIsShownBeforeTheInjectionSegmentIsComputed) {
    Open(false);
    auto g = Presenter<TGFunctionPresenter>();
    auto a = Presenter<TAfterClosurePresenter>();
    EXPECT_FALSE(g.Load());
    EXPECT_FALSE(a.Load());
    EXPECT_EQ(Fake.RequestCount(), 0u);
    EXPECT_EQ(g.ClosureNote("chinese"), "");
}

} // namespace
} // namespace tavix
