// The high-velocity model on a long record in the main window: a drawdown
// document of 2,000 gauge samples whose current model is the rate-dependent
// skin's (AAACAAAAAA) opens with the model's curve drawn over the whole
// period, and the match's curves give the model's pressure at every time of
// the record, not only at the first 51 (the model's nodes were once those and
// no more).

#include "ProgramFixture.h"

#include "tavix/automatch/DocumentMatch.h"
#include "tavix/document/DataManager.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/MatchedCurvePlots.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

using test::TProgram;

constexpr int Samples = 2000;

// Every value finite; the failure names the first that is not.
void ExpectFinite(const std::vector<double>& x, const std::vector<double>& y, const char* what) {
    ASSERT_EQ(x.size(), y.size()) << what;
    for (std::size_t i = 0; i < y.size(); ++i) {
        ASSERT_TRUE(std::isfinite(y[i])) << what << ": no value at " << x[i] << " h";
    }
}

TEST(HighVelocityProgram, ALongRecordsModelCurveHasAValueAtEveryTimeOfTheRecord) {
    TProgram p;
    p.Window->show();
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.Test = TDemoTest::Drawdown;
    spec.Samples = Samples;
    spec.ModelCode = "AAACAAAAAA";
    spec.Storage = 0.05; // m3/MPa: CD about 400, storage over the first hundredth of an hour
    const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "long.tavix", spec);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_TRUE(SameFile(p.Session().FileName(), file));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    TModel& model = *p.Session().CurrentModel;
    ASSERT_EQ(model.ModelCode, "AAACAAAAAA");
    const TTestDataRecord& record = p.Session().DataManager()->AnalysisData.CurrentData;
    ASSERT_EQ(record.Count, Samples + 1) << "the samples and the start of the flow";
    const double last = record.Time[static_cast<std::size_t>(record.Count)];

    // Opened: the log-log plot's model curve over the period's points, a value
    // at each of its times, to the last point of its grid (30 a decade) inside
    // the record: beyond the record's last time the model has no nodes.
    TChartSeriesManager& charts = *p.Document->Charts();
    const TData& period = p.Session().DataManager()->AnalysisData.PeriodData;
    ASSERT_GT(period.Count, 51);
    const double periodEnd = period.COORDDT[static_cast<std::size_t>(period.Count)];
    {
        SCOPED_TRACE("opened");
        const std::vector<double> x = charts.LogLogModel->XValues();
        ASSERT_GT(x.size(), 20u);
        EXPECT_LE(x.back(), periodEnd * (1 + 1e-9));
        EXPECT_GT(x.back() * std::pow(10.0, 1.0 / 30), periodEnd);
        ASSERT_NO_FATAL_FAILURE(ExpectFinite(x, charts.LogLogModel->YValues(), "log-log curve"));
    }

    // The match's curves, drawn as the matching dialog draws them: the history
    // curve from before the first sample to the record's last time, a value at
    // each of its times and a pressure that falls with time as a drawdown's
    // does; the period's curve to the record's end.
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(model, p.Session().AnalysisParams,
                                                            DocumentMatchedInputs(p.Session()));
    DrawMatchedCurves(charts, set, p.Session().DataManager()->AnalysisData.RateHistory.Time[1]);
    const std::vector<double> t = charts.HistoryModel->XValues();
    const std::vector<double> y = charts.HistoryModel->YValues();
    ASSERT_GT(t.size(), 20u);
    ASSERT_NO_FATAL_FAILURE(ExpectFinite(t, y, "history curve"));
    EXPECT_LE(t.front(), record.Time[2]);
    EXPECT_GE(t.back(), last * (1 - 1e-9));
    for (std::size_t i = 1; i < y.size(); ++i) {
        ASSERT_LE(y[i], y[i - 1]) << "at " << t[i] << " h";
    }
    ASSERT_FALSE(set.ModelX.empty());
    EXPECT_GE(set.ModelX.back(), periodEnd * (1 - 1e-9));
    ExpectFinite(set.ModelX, set.ModelDeltaP, "period curve");

    // And the model the window holds gives a value at every time of the record,
    // each above the one before (a drawdown at one rate).
    model.ToDimensionless(p.Session().AnalysisParams);
    const double tf = model.TimeFactor(p.Session().AnalysisParams);
    double before = 0;
    for (int i = 2; i <= record.Count; ++i) {
        const double ti = record.Time[static_cast<std::size_t>(i)];
        const double pD = model.DimensionlessPressure(tf * ti);
        ASSERT_TRUE(std::isfinite(pD)) << "no value at " << ti << " h: " << model.Status;
        ASSERT_GT(pD, before) << "at " << ti << " h";
        before = pD;
    }
}

} // namespace
