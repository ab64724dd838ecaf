// The matched model curves on the real main window: after a match (the model
// holding its fitted values, the curves drawn as the matching dialog draws them)
// and after the document is saved and opened again, the log-log plot's model
// curve is the model's own pressure change and derivative over the data's time
// range, and the dimensionless plot shows the same curve in tD/CD and pD.
//
// The reference is computed here: the rate superposition of the model's
// DimensionlessPressure over the document's rate history, turned into MPa with
// the model's pressure factor, and its log derivative by a central difference.

#include "ProgramFixture.h"

#include "tavix/automatch/DocumentMatch.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/matching/LeastSquares.h"
#include "tavix/matching/MatchedCurves.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/MatchedCurvePlots.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/DocumentCommands.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

using test::TProgram;

// The model's pressure change (MPa) at the elapsed time dt (h) of the current
// period and its log derivative d(dp)/d ln dt, from the model's
// DimensionlessPressure superposed over the rate history.
struct TReference {
    TModel& Model;
    TWellDataRecord Well;
    TFlowPeriods Periods;
    std::size_t Current; // from 0
    double Tf = 0, Pf = 0;

    TReference(TModel& model, const TDocumentSession& session)
        : Model(model), Well(session.AnalysisParams), Periods(DocumentFlowPeriods(session)),
          Current(static_cast<std::size_t>(session.CurrentState.CurrentPeriodId) - 1) {
        Model.ToDimensionless(Well);
        Tf = Model.TimeFactor(Well);
        Pf = Model.PressureFactor(Well);
    }
    // The pressure drop from the initial pressure at the test time t (h), MPa;
    // with `magnitude`, the sum of its terms' magnitudes instead.
    double Drop(double t, bool magnitude = false) {
        double sum = 0, before = 0;
        for (std::size_t k = 0; k < Periods.Count(); ++k) {
            const double start = Periods.Start(k);
            if (!(start < t))
                break;
            const double term =
                (Periods.Rates[k] - before) * Model.DimensionlessPressure(Tf * (t - start));
            sum += magnitude ? std::abs(term) : term;
            before = Periods.Rates[k];
        }
        return sum / std::abs(Well.q()) / Pf;
    }
    double Change(double dt) {
        const double s = Periods.Start(Current);
        return std::abs(Drop(s + dt) - (s > 0 ? Drop(s) : 0.0));
    }
    // What the inversion's rounding may make two sums of the change's terms
    // differ by, when each takes its own, differently rounded, times: twice
    // the fourteen-term curve's rounding of each term (a buildup's change is a
    // difference of drops many times larger at its first points).
    double Rounding(double dt) {
        const double s = Periods.Start(Current);
        return 2 * kCurveRelativeRounding * (Drop(s + dt, true) + (s > 0 ? Drop(s, true) : 0.0));
    }
    double Derivative(double dt) {
        // A central difference in ln dt: truncation h^2/6 of the third log
        // derivative (below 1e-4 relative for h = 0.01 on these smooth curves).
        const double h = 0.01;
        return std::abs(Change(dt * std::exp(h)) - Change(dt * std::exp(-h))) / (2 * h);
    }
};

struct TCurve {
    std::vector<double> X, Y, D;
};

TCurve LogLogModelCurve(const TChartSeriesManager& charts) {
    return {charts.LogLogModel->XValues(), charts.LogLogModel->YValues(),
            charts.LogLogModelDerivative->YValues()};
}

// The log-log plot's model curve against the model over the data's time range
// [first, last] (h): the curve spans it, its pressure change is the model's to
// rounding (the same DimensionlessPressure terms summed on another road, at
// times rounded otherwise: TReference::Rounding), and its derivative the
// model's to 3 %: the curve's derivative is a difference over neighbouring
// points of a grid of 10 (after a match) or 30 (on opening) points a decade,
// whose error h^2/6 times the third log derivative over the first stays near
// 1.5 % at the storage hump for h = ln 10 / 10. The curve's own first and last
// points take a one-sided difference and are left out of the derivative's
// comparison.
void ExpectModelCurve(const TCurve& c, TReference& ref, double first, double last) {
    ASSERT_GT(c.X.size(), 20u);
    ASSERT_EQ(c.Y.size(), c.X.size());
    ASSERT_EQ(c.D.size(), c.X.size());
    EXPECT_LE(c.X.front(), first * (1 + 1e-9));
    EXPECT_GE(c.X.back(), last * (1 - 1e-9));
    int compared = 0;
    for (std::size_t i = 0; i < c.X.size(); ++i) {
        if (c.X[i] < first * (1 - 1e-9) || c.X[i] > last * (1 + 1e-9))
            continue;
        ++compared;
        const double dp = ref.Change(c.X[i]);
        EXPECT_NEAR(c.Y[i], dp, ref.Rounding(c.X[i])) << "dt " << c.X[i];
        if (i > 0 && i + 1 < c.X.size()) {
            const double d = ref.Derivative(c.X[i]);
            EXPECT_NEAR(c.D[i], d, 0.03 * d) << "dt " << c.X[i];
        }
    }
    EXPECT_GT(compared, 20);
}

// Whether a series is drawn after (above) another one on their chart.
bool DrawnAbove(const TBaseSeries& upper, const TBaseSeries& lower) {
    const QCPLayerable* a = upper.Plottable();
    const QCPLayerable* b = lower.Plottable();
    if (!a || !b || !a->layer() || !b->layer())
        return false;
    if (a->layer() != b->layer())
        return a->layer()->index() > b->layer()->index();
    const QList<QCPLayerable*> order = a->layer()->children();
    return order.indexOf(const_cast<QCPLayerable*>(a)) >
           order.indexOf(const_cast<QCPLayerable*>(b));
}

} // namespace

// A buildup with a storage hump inside the data, the homogeneous model holding
// the values a match leaves (those the record was made with): the curves the
// matching dialog draws on the main window's plots, then the document saved,
// closed and opened again.
TEST(MatchedCurvesProgram, MatchedCurveIsTheModelsAfterTheMatchAndAfterReopening) {
    TProgram p;
    p.Window->show();
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.Storage = 0.05; // m3/MPa: the storage hump inside the data
    const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "buildup.tavix", spec);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_TRUE(SameFile(p.Session().FileName(), file));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    ASSERT_FALSE(p.Session().CurrentModel->UsesStorageScaledTime());
    const TData& period = p.Session().DataManager()->AnalysisData.PeriodData;
    ASSERT_GT(period.Count, 20);
    // The data's time range on the log-log plot: from its first point after the
    // period's start (one at the start has no logarithm).
    std::size_t from = 1;
    while (from < period.COORDDT.size() - 1 && !(period.COORDDT[from] > 0)) {
        ++from;
    }
    const double first = period.COORDDT[from], last = period.COORDDT[period.Count];
    {
        SCOPED_TRACE("opened");
        TReference ref(*p.Session().CurrentModel, p.Session());
        ExpectModelCurve(LogLogModelCurve(*p.Document->Charts()), ref, first, last);
    }

    // The match's curves, drawn as the matching dialog draws them, after the
    // measured series were made again (points given out of order take another
    // kind of plottable, which goes on top of the chart).
    TChartSeriesManager& charts = *p.Document->Charts();
    for (TBaseSeries* data : {static_cast<TBaseSeries*>(charts.LogLogActual),
                              static_cast<TBaseSeries*>(charts.LogLogActualDerivative)}) {
        const std::vector<double> x = data->XValues(), y = data->YValues();
        TaryDouble rx{0.0}, ry{0.0};
        rx.insert(rx.end(), x.rbegin(), x.rend());
        ry.insert(ry.end(), y.rbegin(), y.rend());
        data->Clear();
        data->AddPoints(rx, ry);
    }
    TModel& model = *p.Session().CurrentModel;
    const TTestDataRecord& rates = p.Session().DataManager()->AnalysisData.RateHistory;
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(model, p.Session().AnalysisParams,
                                                            DocumentMatchedInputs(p.Session()));
    DrawMatchedCurves(charts, set, rates.Time[1]);
    EXPECT_TRUE(charts.ModelCurvesShown());
    // The model's curves lie over the measured points, not under them.
    for (const TBaseSeries* model : {static_cast<TBaseSeries*>(charts.LogLogModel),
                                     static_cast<TBaseSeries*>(charts.LogLogModelDerivative)})
        for (const TBaseSeries* data : {static_cast<TBaseSeries*>(charts.LogLogActual),
                                        static_cast<TBaseSeries*>(charts.LogLogActualDerivative)})
            EXPECT_TRUE(DrawnAbove(*model, *data));
    TReference ref(model, p.Session());
    const TCurve matched = LogLogModelCurve(charts);
    {
        SCOPED_TRACE("matched");
        ExpectModelCurve(matched, ref, first, last);
    }
    // The dimensionless plot: the same curve in tD/CD and pD, as the plot's
    // axis and its measured points (pD = PressureFactor dp exactly; the
    // products differ by rounding only).
    const double cd = model.DimensionlessParams.GetItem(0).Value;
    ASSERT_GT(cd, 1);
    const std::vector<double> xD = charts.DimensionlessModel->XValues();
    const std::vector<double> yD = charts.DimensionlessModel->YValues();
    ASSERT_EQ(xD.size(), matched.X.size());
    for (std::size_t i = 0; i < xD.size(); ++i) {
        EXPECT_NEAR(xD[i], ref.Tf * matched.X[i] / cd, 1e-9 * xD[i]) << i;
        EXPECT_NEAR(yD[i], ref.Pf * matched.Y[i], 1e-9 * yD[i]) << i;
    }
    const std::vector<double> dataXD = charts.DimensionlessActual->XValues();
    ASSERT_GT(dataXD.size(), 20u);
    ASSERT_FALSE(set.DataX.empty());
    EXPECT_NEAR(dataXD.front(), ref.Tf * set.DataX.front() / cd, 1e-9 * dataXD.front());

    // Saved, closed and opened again: the model's curve is drawn again.
    p.Session().SetModified(true);
    ASSERT_TRUE(p.Window->Commands().Save());
    ASSERT_TRUE(p.Window->Commands().Close());
    EXPECT_EQ(p.Session().CurrentModel, nullptr);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_TRUE(SameFile(p.Session().FileName(), file));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    ASSERT_NE(p.Document->Charts(), nullptr);
    EXPECT_TRUE(p.Document->Charts()->ModelCurvesShown());
    {
        SCOPED_TRACE("reopened");
        TReference again(*p.Session().CurrentModel, p.Session());
        EXPECT_NEAR(again.Tf, ref.Tf, 1e-9 * ref.Tf);
        EXPECT_NEAR(again.Pf, ref.Pf, 1e-9 * ref.Pf);
        ExpectModelCurve(LogLogModelCurve(*p.Document->Charts()), again, first, last);
    }
}

// The matched derivative's last point, the period's end, on radial flow: the
// model's own log derivative there (tests/data/radial_end_derivative.py: the
// line source with storage and skin inverted by Talbot's method, its
// derivative taken in the Laplace domain), within the 1 % the window's
// difference over 0.1 log cycle costs a semilog line. A 48 h period ends
// between two points of a grid of whole decades: its last quotient reached
// further back than its neighbour's and came out 8 % high (16 % on the
// buildup).
TEST(MatchedCurvesProgram, TheMatchedDerivativeEndsOnTheModels) {
    const struct {
        TDemoTest Test;
        double Derivative; // MPa, at the period's 48 h
    } cases[] = {{TDemoTest::Drawdown, 0.2210400649}, {TDemoTest::Buildup, 0.07368003534}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Test == TDemoTest::Drawdown ? "drawdown" : "buildup");
        TProgram p;
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.Test = c.Test;
        const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "end.tavix", spec);
        p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        ASSERT_NE(p.Session().CurrentModel, nullptr);
        TChartSeriesManager& charts = *p.Document->Charts();
        const TTestDataRecord& rates = p.Session().DataManager()->AnalysisData.RateHistory;
        const TMatchedCurveSet set =
            ComputeNativeMatchedCurves(*p.Session().CurrentModel, p.Session().AnalysisParams,
                                       DocumentMatchedInputs(p.Session()));
        DrawMatchedCurves(charts, set, rates.Time[1]);
        const TCurve curve = LogLogModelCurve(charts);
        ASSERT_GT(curve.X.size(), 20u);
        ASSERT_EQ(curve.D.size(), curve.X.size());
        EXPECT_NEAR(curve.X.back(), 48.0, 1e-9);
        EXPECT_NEAR(curve.D.back(), c.Derivative, 0.01 * c.Derivative);
    }
}

// The log-log plot's auxiliary PPD curve (the popup's "自动拟合曲线设置" item
// PPD1) ticked before a match shows the measured curve alone; the match's
// drawing draws it again with the model's, whose points are the model's own
// d(dp)/d(dt) (the reference's log derivative over dt) to 3 %, as the model
// curve's derivative. Once the plots are drawn again by another road, the
// model's auxiliary curve goes and the measured one stays.
TEST(MatchedCurvesProgram, AMatchDrawsTheModelsAuxiliaryCurveWithTheMeasuredOne) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.Storage = 0.05; // m3/MPa
    TAnalysisPlotsFrm& plots = test::OpenDemoPlots(p, spec, "aux.tavix");
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    TChartSeriesManager& charts = plots.Charts();
    TBaseChart& loglog = *charts.LogLogChart();
    const auto titled = [&](const std::string& title) -> const TBaseSeries* {
        const TBaseSeries* found = nullptr;
        int n = 0;
        for (const auto& s : loglog.SeriesList())
            if (s->Title() == title) {
                found = s;
                ++n;
            }
        EXPECT_LE(n, 1) << title;
        return found;
    };
    {
        std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, test::EmptyPlace(loglog));
        ASSERT_NE(menu, nullptr);
        QAction* ppd = menu->findChild<QAction*>(QStringLiteral("PPD1"));
        ASSERT_NE(ppd, nullptr);
        ppd->trigger();
    }
    ASSERT_NE(titled("实际压力导数曲线"), nullptr);
    EXPECT_EQ(titled("理论压力导数曲线"), nullptr) << "no match yet";

    TModel& model = *p.Session().CurrentModel;
    const TTestDataRecord& rates = p.Session().DataManager()->AnalysisData.RateHistory;
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(model, p.Session().AnalysisParams,
                                                            DocumentMatchedInputs(p.Session()));
    DrawMatchedCurves(charts, set, rates.Time[1]);
    ASSERT_NE(titled("实际压力导数曲线"), nullptr);
    const TBaseSeries* theory = titled("理论压力导数曲线");
    ASSERT_NE(theory, nullptr) << "the model's PPD comes with the match";
    TReference ref(model, p.Session());
    const std::vector<double> x = theory->XValues(), y = theory->YValues();
    ASSERT_GT(x.size(), 20u);
    const TData& period = p.Session().DataManager()->AnalysisData.PeriodData;
    const double last = period.COORDDT[period.Count];
    int compared = 0;
    for (std::size_t i = 1; i + 1 < x.size(); ++i) {
        if (x[i] > last)
            continue;
        const double ppd = ref.Derivative(x[i]) / x[i];
        EXPECT_NEAR(y[i], ppd, 0.03 * ppd) << "dt " << x[i];
        ++compared;
    }
    EXPECT_GT(compared, 20);

    // The plots drawn again (the model's curves by the plots' own road).
    plots.DrawAnalysisCharts();
    EXPECT_NE(titled("实际压力导数曲线"), nullptr);
    EXPECT_EQ(titled("理论压力导数曲线"), nullptr);
}

namespace {

void SetParam(TModel& model, const std::string& code, double value) {
    for (int i = 0; i < model.Params.Count(); ++i)
        if (model.Params[i].Code == code) {
            model.Params[i].Value = value;
            model.Params[i].MatchValue = value;
            return;
        }
    ADD_FAILURE() << "no parameter " << code;
}

} // namespace

// A closed circle's match shows its constant-rate drawdown on the dimensionless
// plot, titled as a drawdown plot, with the buildup's measured points hidden:
// its late points lie on the pseudo-steady state of a bounded circle,
// pD = 2 tD / reD^2 + ln reD - 3/4 + S, and its log derivative on
// 2 tD / reD^2 (the textbook asymptotes, within 0.5 % and 2 %, while tD / reD^2
// is 0.3 to 3). The view ends
// with the model curves (the measured points shown again, the coordinate
// system's title back); a model without the kind keeps the ordinary view.
TEST(MatchedCurvesProgram, AClosedCirclesMatchShowsItsDrawdownOnTheDimensionlessPlot) {
    const struct {
        const char* Language;
        std::string Title, Ordinary;
    } cases[] = {{"chinese", "压降图", "无因次分析双对数图"},
                 {"english", "Drawdown plot", "Dimensionless analysis log-log plot"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        TProgram p;
        p.Window->LanguageMenu_Click(c.Language);
        p.Window->show();
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.ModelCode = "AAAAAAAKAA";
        const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "circle.tavix", spec);
        p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        ASSERT_NE(p.Session().CurrentModel, nullptr);
        TModel& model = *p.Session().CurrentModel;
        const double re = 200.0; // m: the buildup's times at tD / reD^2 0.5 to 1.6
        SetParam(model, "10.1", re);
        TChartSeriesManager& charts = *p.Document->Charts();
        const TTestDataRecord& rates = p.Session().DataManager()->AnalysisData.RateHistory;
        const TMatchedCurveSet set = ComputeNativeMatchedCurves(model, p.Session().AnalysisParams,
                                                                DocumentMatchedInputs(p.Session()));
        EXPECT_EQ(set.DrawdownViewKind, "KA");
        DrawMatchedCurves(charts, set, rates.Time[1]);
        TWYCSDSTChart& plot = *charts.DimensionlessChart();
        EXPECT_EQ(plot.TitleText().toStdString(), c.Title);
        EXPECT_FALSE(charts.DimensionlessActual->Visible());
        EXPECT_FALSE(charts.DimensionlessActualDerivative->Visible());

        const double cd = model.DimensionlessParams.GetItem(0).Value;
        const double reD = re / p.Session().AnalysisParams.rw();
        double skin = 0;
        for (int i = 0; i < model.Params.Count(); ++i)
            if (model.Params[i].Code == "17.2")
                skin = model.Params[i].Value;
        const std::vector<double> x = charts.DimensionlessModel->XValues();
        const std::vector<double> y = charts.DimensionlessModel->YValues();
        const std::vector<double> d = charts.DimensionlessModelDerivative->YValues();
        ASSERT_EQ(x.size(), y.size());
        ASSERT_EQ(x.size(), d.size());
        int late = 0;
        for (std::size_t i = 1; i + 1 < x.size(); ++i) {
            const double tDA = x[i] * cd / (reD * reD);
            // Late enough for the pseudo-steady state, early enough that its
            // constant still counts beside 2 tDA.
            if (tDA < 0.3 || tDA > 3)
                continue;
            ++late;
            const double pss = 2 * tDA + std::log(reD) - 0.75 + skin;
            EXPECT_NEAR(y[i], pss, 5e-3 * pss) << x[i];
            EXPECT_NEAR(d[i], 2 * tDA, 2e-2 * 2 * tDA) << x[i];
        }
        EXPECT_GE(late, 4);
        // The axes hold the drawdown curve.
        EXPECT_LE(plot.xAxis->range().lower, x.front() * 1.0001);
        EXPECT_GE(plot.xAxis->range().upper, x.back() * 0.9999);

        charts.ClearModelCurves();
        EXPECT_TRUE(charts.DimensionlessActual->Visible());
        EXPECT_NE(plot.TitleText().toStdString(), c.Title);

        // Another member keeps the ordinary view with the measured points.
        TMatchedCurveSet plain = set;
        plain.DrawdownViewKind.clear();
        DrawMatchedCurves(charts, plain, rates.Time[1]);
        EXPECT_EQ(plot.TitleText().toStdString(), c.Ordinary);
        EXPECT_TRUE(charts.DimensionlessActual->Visible());
    }
}

// The model off the record (its permeability twice the record's): the matched
// curves put the model's pressures over the measured ones on average, the
// initial pressure being the mean of p_i + drop_i over the period's points but
// its first and last (the first point alone set it before, and the whole
// history then hung from the period's start). The history curve drawn is
// pi - drop at every time of the test.
TEST(MatchedCurvesProgram, AnUnsetInitialPressureIsTheMeanOverThePeriodsInnerPoints) {
    TProgram p;
    p.Window->show();
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "off.tavix", spec);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_NE(p.Session().CurrentModel, nullptr);
    TModel& model = *p.Session().CurrentModel;
    model.Params[0].Value *= 2;
    const TNativeMatchedInputs in = DocumentMatchedInputs(p.Session());
    ASSERT_FALSE(in.InitialPressure.has_value());
    ASSERT_GT(in.T.size(), 10u);
    TReference ref(model, p.Session());
    double sum = 0;
    for (std::size_t i = 1; i + 1 < in.T.size(); ++i)
        sum += in.P[i] + ref.Drop(in.T[i]);
    const double pi = sum / static_cast<double>(in.T.size() - 2);
    // The first point's own level lies well away from it, or the check shows
    // nothing.
    ASSERT_GT(std::abs(in.P.front() + ref.Drop(in.T.front()) - pi), 0.01);

    const TMatchedCurveSet set = ComputeNativeMatchedCurves(model, p.Session().AnalysisParams, in);
    EXPECT_NEAR(set.InitialPressure, pi, 1e-6 * pi);
    TChartSeriesManager& charts = *p.Document->Charts();
    DrawMatchedCurves(charts, set, p.Session().DataManager()->AnalysisData.RateHistory.Time[1]);
    ASSERT_EQ(set.HistoryTimes.size(), set.HistoryPressures.size());
    int compared = 0;
    for (std::size_t i = 0; i < set.HistoryTimes.size(); i += 7) {
        const double t = set.HistoryTimes[i];
        EXPECT_NEAR(set.HistoryPressures[i], pi - ref.Drop(t),
                    1e-6 + 2 * kCurveRelativeRounding * ref.Drop(t, true))
            << "t " << t;
        ++compared;
    }
    EXPECT_GT(compared, 5);
    EXPECT_FALSE(charts.HistoryModel->YValues().empty());
}
