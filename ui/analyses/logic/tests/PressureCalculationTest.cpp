// The pressure-calculation window without widgets, on demonstration documents:
// the band evaluated and filed per method, the stored range put back per method
// after the document is saved and opened again, the semi-log results by fluid and
// by the settings' checks, and the two-rate curves from the matched model.

#include "tavix/analyses/PressureCalculation.h"

#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/Param.h"
#include "tavix/tools/DemoDocument.h"

#include "RecordingNotifier.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tavix {
namespace {

struct TDemo {
    explicit TDemo(TDemoDocumentSpec spec) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& c) {
            return Factory.CreateModel(code, c);
        };
        WriteDemoDocument(Session, Folder / "demo.tavix", spec);
        ComputePeriod();
    }
    ~TDemo() { Session.Close(); }
    void ComputePeriod() {
        const TCurrentState& s = Session.CurrentState;
        ASSERT_TRUE(Session.DataManager()->AnalysisData.ComputePeriodData(
            s.CurrentPeriodId, s.CurrentPeriodType, 1, Session.AnalysisParams));
    }
    void Reopen() {
        Session.Save();
        Session.Close();
        Session.Open(Folder / "demo.tavix");
        ComputePeriod();
    }
    TAbstractTavixFile& File() { return *Session.DataManager()->DocumentFile; }
    bool Filed(const char* code, int chart, int method, double* value = nullptr) {
        TParam p(code);
        const bool found = LoadResultParam(File(), code, chart, 0, method, p, "StandUnit");
        if (value)
            *value = p.Value;
        return found;
    }
    // Log-log points (from 0) of the first and last elapsed times in [t1, t2].
    static std::pair<int, int> Band(const TPressureCalculatePresenter& p, const TData& r, double t1,
                                    double t2) {
        int first = -1, last = -1;
        for (size_t i = 0; i < p.LogLogRecordPoints.size(); ++i) {
            const double t = r.DT[static_cast<size_t>(p.LogLogRecordPoints[i])];
            if (t >= t1 && first < 0)
                first = static_cast<int>(i);
            if (t <= t2)
                last = static_cast<int>(i);
        }
        return {first, last};
    }
    void Select(TPressureCalculatePresenter& p, double t1, double t2) {
        const auto [first, last] = Band(p, Session.DataManager()->AnalysisData.PeriodData, t1, t2);
        ASSERT_GE(first, 0);
        p.Band.Click(p.LogLogX[static_cast<size_t>(last)]);
        p.Band.Click(p.LogLogX[static_cast<size_t>(first)]);
        ASSERT_EQ(p.Band.State(), TBandSelection::TState::Complete);
    }

    test::TTempDir Folder;
    TModelFactory Factory;
    TDocumentSession Session;
};

TEST(PressureCalculatePresenter, EachMethodFilesItsResultsAndGetsItsRangeBack) {
    TDemo demo({.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    {
        TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", false);
        ASSERT_TRUE(p.Load());
        EXPECT_EQ(p.MethodTag(), PressureMethodHu);
        demo.Select(p, 5, 20);
        ASSERT_TRUE(p.LineFit().Fitted);
        EXPECT_LT(p.LineFit().Slope, 0);
        EXPECT_TRUE(std::isfinite(p.LineFit().Extrapolated));
        EXPECT_NE(p.CartesianNote().find("pr="), std::string::npos);
        double pr = 0;
        EXPECT_TRUE(demo.Filed("37.20", 2, 82, &pr));
        EXPECT_NEAR(pr, p.LineFit().Extrapolated, 1e-9);
        // Hassan-Kabir on another band; Hu's results stay.
        p.SetMethod(PressureMethodHassanKabir);
        EXPECT_EQ(p.Band.State(), TBandSelection::TState::None);
        demo.Select(p, 2, 10);
        EXPECT_TRUE(demo.Filed("37.20", 2, 83));
        EXPECT_TRUE(demo.Filed("37.20", 2, 82));
        demo.Session.SetModified(true);
    }
    demo.Reopen();
    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", false);
    ASSERT_TRUE(p.Load());
    const TData& r = demo.Session.DataManager()->AnalysisData.PeriodData;
    const auto hu = TDemo::Band(p, r, 5, 20), hk = TDemo::Band(p, r, 2, 10);
    EXPECT_EQ(std::pair(p.Band.First(), p.Band.Last()), hu);
    EXPECT_TRUE(p.LineFit().Fitted);
    p.SetMethod(PressureMethodHassanKabir);
    EXPECT_EQ(std::pair(p.Band.First(), p.Band.Last()), hk);
    // Kuchuk has no stored range.
    p.SetMethod(PressureMethodKuchukRadial);
    EXPECT_EQ(p.Band.State(), TBandSelection::TState::None);
    // "删除该段": the band, results and range of the method go; no range comes back.
    p.SetMethod(PressureMethodHassanKabir);
    p.DeleteSegment();
    EXPECT_FALSE(demo.Filed("37.20", 2, 83));
    EXPECT_FALSE(demo.Filed("71.1", 2, 83));
    p.SetMethod(PressureMethodHassanKabir);
    EXPECT_EQ(p.Band.State(), TBandSelection::TState::None);
    EXPECT_TRUE(demo.Filed("71.1", 2, 82));
}

TEST(PressureCalculatePresenter, SemilogResultsByFluidAndChecks) {
    for (const auto fluid : {TDemoFluid::Oil, TDemoFluid::Water}) {
        TDemo demo(
            {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup, .Fluid = fluid});
        TPressureCalcSettings s;
        s.RmdpValue = 0;                                         // taken as 0.01
        s.Checks(fluid == TDemoFluid::Water ? 1 : 0)[2] = false; // no end-point pressure
        SavePressureCalcSettings(demo.Folder / "config.ini", s);
        TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "english", false);
        ASSERT_TRUE(p.Load());
        p.SetMethod(PressureMethodSemilog);
        demo.Select(p, 1, 10);
        const bool water = fluid == TDemoFluid::Water;
        ASSERT_EQ(p.SemilogResults().size(), water ? 9u : 11u);
        EXPECT_GT(p.SemilogSlope(), 0);
        EXPECT_EQ(demo.Filed("37.18", 8, 81), !water); // elastic drive: not for water
        EXPECT_FALSE(demo.Filed("17.11", 8, 81));      // unchecked: not filed
        EXPECT_TRUE(demo.Filed("37.13", 8, 81));
        const std::string note = p.SemilogNote();
        // The build-up rate per hour, as its help page gives it: the shipped
        // 0.01 MPa/d is 0.000416667 MPa/h.
        EXPECT_NE(note.find("0.000416667MPa/h"), std::string::npos) << note;
        // In field units the same note in psi (0.01 MPa/d is 1.450377 psi/d,
        // 0.0604324 psi/h).
        demo.Session.CurrentState.CurrentUnitName = "FieldUnit";
        const std::string field = p.SemilogNote();
        EXPECT_NE(field.find("0.0604324psi/h"), std::string::npos) << field;
        EXPECT_EQ(field.find("MPa"), std::string::npos) << field;
        demo.Session.CurrentState.CurrentUnitName = "StandUnit";
        // The average pressures of the Dietz family lie between the last
        // pressure and the initial one (30 MPa).
        for (const TSemilogSlot& slot : p.SemilogResults())
            if (slot.Code == "37.14" || slot.Code == "37.18") {
                EXPECT_GT(slot.Value, p.SemilogResults().back().Value);
                EXPECT_LT(slot.Value, 30.5);
            }
    }
}

TEST(PressureCalculatePresenter, MissingWellDataGivesNoValueAndAMessage) {
    TDemo demo({.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    demo.Session.AnalysisParams[wdCt] = 0;
    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "english", false);
    ASSERT_TRUE(p.Load());
    p.SetMethod(PressureMethodSemilog);
    demo.Select(p, 1, 10);
    EXPECT_FALSE(p.Problem.empty());
    EXPECT_FALSE(demo.Filed("37.18", 8, 81));
    EXPECT_TRUE(demo.Filed("17.15", 8, 81));
    EXPECT_NE(p.SemilogNote().find("—"), std::string::npos);
}

TEST(PressureCalculatePresenter, TwoRateCurvesFromTheMatchedModel) {
    TDemo demo({.State = TDemoState::ModelChosen, .Test = TDemoTest::TwoRate});
    ASSERT_NE(demo.Session.CurrentModel, nullptr);
    {
        // Without a match the plots stay empty.
        TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", false);
        EXPECT_FALSE(p.Load());
        EXPECT_TRUE(p.IsTwoRate());
        EXPECT_EQ(p.Problem, "是二流量数据，请先进行拟合！");
    }
    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", true);
    ASSERT_TRUE(p.Load()) << p.Problem;
    ASSERT_GT(p.LogLogX.size(), 10u);
    // The period seen as a shut-in: the pressure change grows with time; the
    // curves' origin (the first point, at Δt = 0) is left off the log-log plot,
    // whose first point is the second, where it was computed.
    EXPECT_GT(p.LogLogY.back(), p.LogLogY[1]);
    ASSERT_FALSE(p.LogLogRecordPoints.empty());
    EXPECT_EQ(p.LogLogRecordPoints[0], 2);
    EXPECT_GT(p.LogLogX[0], 0);
    for (double y : p.LogLogY)
        EXPECT_TRUE(std::isfinite(y));
    // A model without permeability gives no curve; the failure is said, nothing drawn.
    demo.Session.CurrentModel->Params[0].Value = 0;
    TPressureCalculatePresenter none(demo.Session, demo.Folder / "config.ini", "english", true);
    EXPECT_FALSE(none.Load());
    EXPECT_NE(none.Problem.find("two-rate model curve"), std::string::npos) << none.Problem;
    EXPECT_TRUE(none.LogLogX.empty());
}

// The demonstration's two rates (100 m3/d for 24 h, then 50) seen as a shut-in
// after the first: the semi-log plot shows the model's pressures, not their
// change, and the semi-log method's line and average pressures come from them.
// Reference: the line source of the demonstration's reservoir (k 0.05 um2,
// h 10 m, phi 0.2, ct 1e-3 1/MPa, mu 1 mPa s, B 1.2, rw 0.1 m, pi 30 MPa) built
// up after 24 h at 100 m3/d, in mpmath (data/two_rate_semilog.py) at the
// record's times; the model's storage and skin are gone by 1 h of Δt.
TEST(PressureCalculatePresenter, TwoRateSemilogShowsAndFitsTheModelPressures) {
    TDemo demo({.State = TDemoState::ModelChosen, .Test = TDemoTest::TwoRate});
    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "english", true);
    ASSERT_TRUE(p.Load()) << p.Problem;
    ASSERT_TRUE(p.IsTwoRate());
    // Δt (h) and the line source's pressure (MPa) there.
    const struct {
        double Dt, Pressure;
    } reference[] = {{1.49184214794, 29.37261221}, {9.27157660588, 29.71756618}, {48.0, 29.910376}};
    for (const auto& r : reference) {
        const auto at = std::find_if(p.SemilogX.begin(), p.SemilogX.end(),
                                     [&](double x) { return std::fabs(x - r.Dt) < 1e-6 * r.Dt; });
        ASSERT_NE(at, p.SemilogX.end()) << "no semi-log point at " << r.Dt << " h";
        EXPECT_NEAR(p.SemilogY[static_cast<size_t>(at - p.SemilogX.begin())], r.Pressure, 0.01)
            << "at " << r.Dt << " h";
    }
    // The semi-log method over 5 to 48 h, every result shown and filed.
    std::vector<bool>& checks = p.Settings.Checks(0);
    std::fill(checks.begin(), checks.end(), true);
    p.SetMethod(PressureMethodSemilog);
    int first = -1, last = -1;
    for (size_t i = 0; i < p.LogLogX.size(); ++i) {
        if (p.LogLogX[i] >= 5 && first < 0)
            first = static_cast<int>(i);
        if (p.LogLogX[i] <= 48)
            last = static_cast<int>(i);
    }
    ASSERT_TRUE(p.Band.SetRange(first, last));
    ASSERT_TRUE(p.HasResult()) << p.Problem;
    // The line source's least-squares line over the same 13 points and its last
    // pressure: m 0.301985 MPa per cycle, b 29.421801 MPa, p 29.910376 MPa.
    EXPECT_NEAR(p.SemilogSlope(), 0.301985, 0.003);
    EXPECT_NEAR(p.SemilogIntercept(), 29.421801, 0.01);
    demo.Reopen();
    double slope = 0, intercept = 0, end = 0;
    EXPECT_TRUE(demo.Filed("17.15", 8, 81, &slope));
    EXPECT_TRUE(demo.Filed("17.14", 8, 81, &intercept));
    EXPECT_TRUE(demo.Filed("17.11", 8, 81, &end));
    EXPECT_NEAR(slope, 0.301985, 0.003);
    EXPECT_NEAR(intercept, 29.421801, 0.01);
    EXPECT_NEAR(end, 29.910376, 0.01);
}

TEST(PressureCalculatePresenter, MuskatFilesTheTrialPressure) {
    TDemo demo({.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", false);
    ASSERT_TRUE(p.Load());
    p.SetMethod(PressureMethodMuskat);
    p.SetMuskatPavg(MuskatPavgAtPosition(25, p.LargestPressure()));
    double pavg = 0;
    EXPECT_TRUE(demo.Filed("17.7", 2, 86, &pavg));
    EXPECT_DOUBLE_EQ(pavg, p.LargestPressure() + 2.5);
    // Below the largest pressure it is raised to it.
    p.SetMuskatPavg(p.LargestPressure() - 3);
    EXPECT_DOUBLE_EQ(p.MuskatPavg(), p.LargestPressure());
}

// The trial pressure starts at the buildup's largest pressure, not at the
// history's (the initial pressure of a record that starts at rest, above the
// average pressure of the drawn-down reservoir the method is to find); choosing
// the method again, or in a window opened anew, starts from the filed Pavg and
// files nothing.
TEST(PressureCalculatePresenter, MuskatStartsAtTheBuildupsLargestPressureOrTheFiledPavg) {
    TDemo demo({.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    TAnalysisDataManager& a = demo.Session.DataManager()->AnalysisData;
    const TData& r = a.PeriodData;
    TTestDataRecord& h = a.PressureHistory;
    // The buildup's readings, and one before it raised above them all, as a
    // reading at rest at the initial pressure is.
    double period = -1e300;
    int before = 0;
    for (int i = 1; i <= h.Count; ++i) {
        if (h.Time[size_t(i)] >= r.T[1] && h.Time[size_t(i)] <= r.T[size_t(r.Count)])
            period = std::max(period, h.Value[size_t(i)]);
        else if (h.Time[size_t(i)] < r.T[1])
            before = i;
    }
    ASSERT_GT(before, 0) << "the demonstration's history holds no reading before its buildup";
    h.Value[size_t(before)] = period + 5;

    TPressureCalculatePresenter p(demo.Session, demo.Folder / "config.ini", "chinese", false);
    ASSERT_TRUE(p.Load());
    EXPECT_NEAR(p.LargestPressure(), period, 1e-9);
    p.SetMethod(PressureMethodMuskat);
    EXPECT_DOUBLE_EQ(p.MuskatPavg(), p.LargestPressure());
    EXPECT_FALSE(p.HasResult());
    EXPECT_FALSE(demo.Filed("17.7", 2, 86));

    const double typed = p.LargestPressure() + 0.0371;
    p.SetMuskatPavg(typed);
    p.SetMethod(PressureMethodHu);
    p.SetMethod(PressureMethodMuskat);
    EXPECT_NEAR(p.MuskatPavg(), typed, 1e-9); // read back from its stored text
    EXPECT_TRUE(p.HasResult());
    TPressureCalculatePresenter again(demo.Session, demo.Folder / "config.ini", "chinese", false);
    ASSERT_TRUE(again.Load());
    again.SetMethod(PressureMethodMuskat);
    EXPECT_NEAR(again.MuskatPavg(), typed, 1e-9);
    double filed = 0;
    EXPECT_TRUE(demo.Filed("17.7", 2, 86, &filed));
    EXPECT_NEAR(filed, typed, 1e-9);
}

} // namespace
} // namespace tavix
