// The diagnostic tools of the plots, through the main window.
// - The log-log plot's submenu of auxiliary curves: each tick item draws its
//   measured curve (SLPD with its red level line at 1), the tick is kept for the
//   next popup, a drawing of the plots draws the ticked curves again once, and
//   unticking removes the curve and leaves the others; the curves' titles are
//   in the program's language, and retitled when it changes.
// - The partial-completion model's perforation segment asks for the perforated
//   thickness, refuses a value that is not positive or not below the formation's
//   thickness, and gives the interval's permeability for the value accepted.
// - A slug test's period, once p0 and pi are entered, shows on both log-log
//   plots the integral of pi - p over the elapsed time and (pi - p) t, worked by
//   hand here; a period without a rate refuses the view and says so.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/GuiNotifier.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

TAnalysisPlotsFrm& OpenDemo(TProgram& p, const std::string& modelCode, bool slug = false) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    spec.ModelCode = modelCode;
    if (slug) {
        spec.TestWellType = 1;
        spec.SlugPressures = true;
    }
    return test::OpenDemoPlots(p, spec, "model.tavix");
}

int SeriesTitled(const TBaseChart& chart, const std::string& word) {
    return static_cast<int>(
        std::count_if(chart.SeriesList().begin(), chart.SeriesList().end(),
                      [&](const auto& s) { return s->Title().find(word) != std::string::npos; }));
}

TEST(AuxiliaryCurvesMenu, TickItemsDrawAndRemoveTheirCurves) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows);
    TAnalysisPlotsFrm& plots = OpenDemo(p, "AAAAAAAAAA");
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    const QPointF empty = test::EmptyPlace(loglog);
    const auto popupItem = [&](const char* name) {
        std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, empty);
        EXPECT_NE(menu, nullptr);
        QAction* a = menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(a && a->isEnabled() && a->isCheckable()) << name;
        const bool ticked = a && a->isChecked();
        if (a)
            a->trigger();
        return ticked;
    };
    const int series = static_cast<int>(loglog.SeriesList().size());
    const int lines = loglog.FittedLines.Count();

    const struct {
        const char* Item;
        const char* Word;
    } kinds[] = {
        {"N28", "实际早期曲线"}, {"PPD1", "实际压力导数曲线"}, {"SLPD1", "实际导数斜率曲线"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Item);
        EXPECT_FALSE(popupItem(k.Item)) << "not ticked before";
        ASSERT_EQ(SeriesTitled(loglog, k.Word), 1);
        const TBaseSeries* curve = nullptr;
        for (const auto& s : loglog.SeriesList())
            if (s->Title() == k.Word)
                curve = s;
        ASSERT_NE(curve, nullptr);
        EXPECT_GT(curve->Count(), 10) << "the period's points";
    }
    EXPECT_EQ(static_cast<int>(loglog.SeriesList().size()), series + 3);
    ASSERT_EQ(loglog.FittedLines.Count(), lines + 1);
    EXPECT_EQ(loglog.FittedLines.LinePen(lines).color(), QColor(Qt::red));

    // The plots drawn again: the ticked curves once each, not twice.
    plots.DrawAnalysisCharts();
    for (const auto& k : kinds)
        EXPECT_EQ(SeriesTitled(loglog, k.Word), 1) << k.Item;

    // Unticking SLPD takes its curve and its line, and leaves the others.
    EXPECT_TRUE(popupItem("SLPD1")) << "the tick is kept";
    EXPECT_EQ(SeriesTitled(loglog, "导数斜率"), 0);
    EXPECT_EQ(loglog.FittedLines.Count(), lines);
    EXPECT_EQ(SeriesTitled(loglog, "压力导数"), 1);
    EXPECT_TRUE(popupItem("N28"));
    EXPECT_TRUE(popupItem("PPD1"));
    EXPECT_EQ(static_cast<int>(loglog.SeriesList().size()), series);

    // Only the log-log plot has the submenu.
    TBaseChart& semilog = *plots.Charts().SemilogChart();
    const QRect s = semilog.axisRect()->rect();
    std::unique_ptr<QMenu> other = plots.PopupMenu(semilog, QPointF(s.left() + 3, s.top() + 3));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->findChild<QAction*>(QStringLiteral("PPD1")), nullptr);
}

// The curves' titles are in the program's language: the dimensionless plot's
// early-time curves, made with the plots, and a ticked auxiliary curve; a change
// of language retitles both.
TEST(AuxiliaryCurvesMenu, CurveTitlesInTheProgramsLanguage) {
    const struct {
        const char* Language;
        const char* Measured;
        const char* Model;
        const char* PPD;
    } titles[] = {
        {"english", "Measured early-time curve", "Model early-time curve", "Measured PPD curve"},
        {"chinese", "实际早期曲线", "理论早期曲线", "实际压力导数曲线"}};
    for (int i = 0; i < 2; ++i) {
        const auto& t = titles[i];
        const auto& other = titles[1 - i];
        SCOPED_TRACE(t.Language);
        TProgram p;
        TWindowRegistry windows;
        p.Window->SetWindowRegistry(windows);
        p.Window->LanguageMenu_Click(t.Language);
        TAnalysisPlotsFrm& plots = OpenDemo(p, "AAAAAAAAAA");
        const TChartSeriesManager& charts = plots.Charts();
        EXPECT_EQ(charts.DimensionlessEarlyActual->Title(), t.Measured);
        EXPECT_EQ(charts.DimensionlessEarlyModel->Title(), t.Model);
        TBaseChart& loglog = *charts.LogLogChart();
        std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, test::EmptyPlace(loglog));
        ASSERT_NE(menu, nullptr);
        QAction* ppd = menu->findChild<QAction*>(QStringLiteral("PPD1"));
        ASSERT_NE(ppd, nullptr);
        ppd->trigger();
        EXPECT_EQ(SeriesTitled(loglog, t.PPD), 1);

        p.Window->LanguageMenu_Click(other.Language);
        EXPECT_EQ(charts.DimensionlessEarlyActual->Title(), other.Measured);
        EXPECT_EQ(charts.DimensionlessEarlyModel->Title(), other.Model);
        EXPECT_EQ(SeriesTitled(loglog, other.PPD), 1);
        EXPECT_EQ(SeriesTitled(loglog, t.PPD), 0);
    }
}

TEST(PerforatedThickness, TheSegmentAsksForItAndGivesTheIntervalsPermeability) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows);
    TAnalysisPlotsFrm& plots = OpenDemo(p, "AAAAAFAAAA"); // partial completion
    TDocumentSession& s = p.Session();
    ASSERT_NE(s.CurrentModel, nullptr);
    TModel& model = *s.CurrentModel;
    int perforation = -1;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).SegmentId == "19")
            perforation = i;
    ASSERT_GE(perforation, 0);
    model.FlowSegments.CurrentIndex = perforation;
    TFlowSegment& segment = model.FlowSegments.GetItem(perforation);
    TChartSeriesManager& charts = plots.Charts();
    const std::string language = "chinese";
    const double h = s.AnalysisParams.h();
    ASSERT_EQ(h, 10) << "the demonstration's formation thickness";

    // Refused: no number (asked again at once), zero, the formation's thickness;
    // then 5 m is taken.
    std::vector<std::string> answers = {"thick", "0", "10", "5"};
    std::vector<std::string> asked, refused;
    charts.AskText = [&](const std::string& caption, const std::string& prompt,
                         const std::string& value) -> std::optional<std::string> {
        EXPECT_EQ(caption, GetMessageText("message407", language));
        EXPECT_EQ(prompt, GetMessageText("message406", language));
        asked.push_back(value);
        if (answers.empty())
            return std::nullopt;
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    charts.ShowRefusal = [&](const std::string& text) { refused.push_back(text); };
    const TData& r = s.DataManager()->AnalysisData.PeriodData;
    TBaseChart& semilog = *charts.SemilogChart();
    plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 20));
    ASSERT_TRUE(plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 3)));
    EXPECT_EQ(asked.front(), "5") << "the default: half of a formation of 10 m";
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0], GetMessageText("message405", language));
    EXPECT_NE(refused[1].find(GetMessageText("message4826", language)), std::string::npos);
    EXPECT_TRUE(answers.empty());

    // k = 0.002121 q B mu / (|m| hp), by hand from the fitted slope.
    const TWellDataRecord& w = s.AnalysisParams;
    const TParamItems& results = *segment.ResultParams;
    const double slope = results[0].Value;
    ASSERT_NE(slope, 0);
    const double k = 0.002121 * std::fabs(w.q()) * w.B() * w.mu() / (std::fabs(slope) * 5.0);
    const TParam* perm = results.FindByCode("31.3");
    ASSERT_NE(perm, nullptr);
    EXPECT_TRUE(perm->Selected);
    EXPECT_NEAR(perm->Value, k, 1e-9 * k);

    // Cancelled: the default thickness (the placed segment's end moved: one fit).
    answers.clear();
    asked.clear();
    refused.clear();
    ASSERT_TRUE(plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 2)));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(refused.empty());
    EXPECT_NEAR(results.FindByCode("31.3")->Value,
                0.002121 * std::fabs(w.q()) * w.B() * w.mu() / (std::fabs(results[0].Value) * 5.0),
                1e-9 * k);

    // A calculation that fails on the way (here the question itself) keeps the
    // segment where it was put, without results, and says why.
    refused.clear();
    charts.AskText = [](const std::string&, const std::string&,
                        const std::string&) -> std::optional<std::string> {
        throw std::runtime_error("the dialog could not be shown");
    };
    plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 30));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0],
              GetMessageText("message5750", language) + "the dialog could not be shown");
    EXPECT_FALSE(segment.Calced) << "no results from the failed calculation";
    EXPECT_GE(segment.StartDotNum, 0) << "the segment keeps its range";
    EXPECT_GT(segment.EndDotNum, segment.StartDotNum);
}

TEST(SlugIntegralView, BothLogLogPlotsShowTheIntegralOfPiMinusP) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows);
    TAnalysisPlotsFrm& plots = OpenDemo(p, "AAAAAAAAAA", true);
    TDocumentSession& s = p.Session();
    TAnalysisDataManager& a = s.DataManager()->AnalysisData;
    const int period = s.CurrentState.CurrentPeriodId;
    ASSERT_GE(period, 0);
    const auto rate = static_cast<std::size_t>(period + 1);
    ASSERT_LT(rate, a.RateHistory.Value.size());
    // The demonstration's rising shut-in stands for the slug's rise; a slug
    // period holds its mean inflow as its rate.
    a.RateHistory.Value[rate] = 20;
    const double pi = s.AnalysisParams[wdInitialPressure];
    ASSERT_GT(pi, 0);
    TChartSeriesManager& m = plots.Charts();
    EXPECT_FALSE(plots.PlotConvertedLogLog()) << "not before p0 and pi are entered";
    p.Window->Analysis().SlugAnalysisReady = true;
    plots.DrawAnalysisCharts();

    // By hand: I_1 = t_1 d_1, then trapezoids; D = d t.
    const TData& r = a.PeriodData;
    std::vector<double> t, I, D;
    double sum = 0;
    for (int i = 1; i <= r.Count; ++i) {
        const double ti = r.DT[static_cast<std::size_t>(i)];
        const double di = pi - r.P[static_cast<std::size_t>(i)];
        sum += i == 1 ? ti * di
                      : 0.5 * (di + pi - r.P[static_cast<std::size_t>(i - 1)]) *
                            (ti - r.DT[static_cast<std::size_t>(i - 1)]);
        t.push_back(ti);
        I.push_back(sum);
        D.push_back(di * ti);
    }
    for (const auto& [curve, derivative] :
         {std::pair<TBaseSeries*, TBaseSeries*>{m.LogLogActual, m.LogLogActualDerivative},
          {m.DimensionlessActual, m.DimensionlessActualDerivative}}) {
        ASSERT_GT(curve->Count(), r.Count / 2);
        for (int j = 0; j < curve->Count(); ++j) {
            const auto k = static_cast<std::size_t>(curve->SourceIndex(j) - 1);
            EXPECT_DOUBLE_EQ(curve->XValues()[static_cast<std::size_t>(j)], t[k]);
            EXPECT_NEAR(curve->YValues()[static_cast<std::size_t>(j)], I[k], 1e-9 * I[k]);
        }
        for (int j = 0; j < derivative->Count(); ++j) {
            const auto k = static_cast<std::size_t>(derivative->SourceIndex(j) - 1);
            EXPECT_NEAR(derivative->YValues()[static_cast<std::size_t>(j)], D[k], 1e-9 * D[k]);
        }
    }

    // No rate: refused with its message, and p0 and pi are asked again.
    a.RateHistory.Value[rate] = 0;
    TGuiNotifier notifier;
    TScopedNotifier scoped(&notifier);
    test::TModalWatcher watcher;
    EXPECT_FALSE(plots.PlotConvertedLogLog());
    QApplication::processEvents();
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_EQ(watcher.Seen[0], GetMessageText("message4827", "chinese"));
    EXPECT_FALSE(p.Window->Analysis().SlugAnalysisReady);
}

} // namespace
} // namespace tavix
