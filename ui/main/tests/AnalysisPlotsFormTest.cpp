// The plots window of the main window on real demonstration documents: a double
// click on the history plot selects the period under it and redraws every plot,
// notes are stored as they are placed and dragged (one row each however often
// they are saved) and come back with the document, and a two-click segment on
// the semi-log plot gives its fitted result; the oil-water models' segment step
// asks for the oil saturation.

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/WindowCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

// Opens a demonstration document in the program; the plots window is shown.
TAnalysisPlotsFrm& OpenDemo(TProgram& p, const TDemoDocumentSpec& spec, const std::string& name) {
    const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / name, spec);
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    EXPECT_NE(p.Window->AnalysisPlots(), nullptr);
    QApplication::processEvents();
    return *p.Window->AnalysisPlots();
}

QPoint PixelAt(TBaseChart& chart, double x) {
    const QRect r = chart.axisRect()->rect();
    return {static_cast<int>(chart.xAxis->coordToPixel(x)), r.center().y()};
}

TEST(AnalysisPlotsForm, DoubleClickOnTheHistorySelectsThePeriodAndRedraws) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::Imported;
    spec.Test = TDemoTest::TwoRate;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "imported.tavix");
    TChartSeriesManager& charts = plots.Charts();
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, -1);
    EXPECT_GT(charts.HistoryActual->Count(), 100);
    EXPECT_EQ(charts.LogLogActual->Count(), 0) << "no period: the history alone";

    TBaseChart& history = *charts.HistoryChart();
    QTest::mouseDClick(&history, Qt::LeftButton, {}, PixelAt(history, 40));
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodType, 2);
    EXPECT_TRUE(history.ColorBand->Visible());
    const TTestDataRecord& whole = p.Session().DataManager()->AnalysisData.PressureHistory;
    ASSERT_EQ(charts.HistoryActual->Count(), whole.Count) << "the whole test, not the period";
    EXPECT_DOUBLE_EQ(charts.HistoryActual->XValues().back(), whole.Time[whole.Count]);
    EXPECT_DOUBLE_EQ(history.ColorBand->StartValue(), 24);
    EXPECT_DOUBLE_EQ(history.ColorBand->EndValue(), 72);
    const int points = p.Session().DataManager()->AnalysisData.PeriodData.Count;
    EXPECT_GT(points, 50);
    for (TActualCurveSeries* s :
         {charts.LogLogActual, charts.SemilogActual, charts.CartesianActual, charts.PPDActual})
        EXPECT_GT(s->Count(), points / 2) << s->Title();

    // The first period, then a time after the last change: nothing changes.
    QTest::mouseDClick(&history, Qt::LeftButton, {}, PixelAt(history, 10));
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 1);
    EXPECT_FALSE(plots.SelectFlowPeriodAt(80));
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 1);
}

TEST(AnalysisPlotsForm, NotesAreStoredOnceEachAndComeBack) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::PeriodSelected;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "period.tavix");
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    plots.NoteArmed = true;
    plots.AskNoteText = [] { return std::optional<std::string>("径向流"); };
    QTest::mouseClick(&loglog, Qt::LeftButton, {}, QPoint(120, 100));
    ASSERT_EQ(loglog.NoteCount(), 1);
    EXPECT_FALSE(plots.NoteArmed) << "one note per press of the button";
    plots.AddChartNote(loglog, QPointF(0, 50), "second");
    // Saved three times: one row per note.
    for (int i = 0; i < 3; ++i)
        plots.SaveChartNotes(loglog);
    TAbstractTavixFile& file = *p.Session().DataManager()->DocumentFile;
    std::vector<TExplainRecord> rows;
    ASSERT_TRUE(file.ReadExplainInfos(92, p.Session().CurrentState.CurrentCoorId, 0, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ExplainText, "径向流");
    EXPECT_NE(rows[0].ExplainID, rows[1].ExplainID);
    EXPECT_EQ(rows[1].ArrowPosLeft, 0) << "a note at the left edge";
    EXPECT_EQ(rows[1].ExplainPosLeft, 5);

    // Dragged: the row follows the note.
    TChartNote* first = loglog.GetNote(0);
    first->position->setCoords(0.6, 0.3);
    loglog.OnNoteChanged(loglog);
    rows.clear();
    ASSERT_TRUE(file.ReadExplainInfos(92, p.Session().CurrentState.CurrentCoorId, 0, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ExplainPosLeft, 60);
    EXPECT_EQ(rows[0].ExplainPosTop, 30);

    // Saved and opened again: the notes are read back onto the plot.
    ASSERT_TRUE(p.Window->Commands().Save());
    const fs::path name = p.Session().FileName();
    ASSERT_TRUE(p.Window->Commands().Close());
    EXPECT_EQ(p.Window->AnalysisPlots(), nullptr);
    p.Window->OpenDocumentByName(QString::fromStdString(name.string()));
    ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
    TBaseChart& again = *p.Window->AnalysisPlots()->Charts().LogLogChart();
    ASSERT_EQ(again.NoteCount(), 2);
    EXPECT_EQ(again.GetNote(0)->text().toStdString(), "径向流");
    EXPECT_NEAR(again.GetNote(0)->position->coords().x(), 0.6, 1e-12);
    EXPECT_EQ(again.GetNote(1)->Arrow(), std::make_pair(0, rows[1].ArrowPosTop))
        << "the arrow comes back with its note";
}

// The grid, marks and zoom buttons reach the plots of the active analysis
// window by its class, and the pre-processing window takes their states.
TEST(AnalysisPlotsForm, ChartToolButtonsReachTheActiveWindowsPlotsByItsClass) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::PeriodSelected;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "period.tavix");
    TWindowRegistry windows;
    for (const char* name : {"TShortAnalysistpFrm", "TSlugAnalysisFrm", "TWellInfoFrm"})
        windows.Register(name, [](const TWindowContext&) {
            auto w = std::make_unique<TSingleDocumentFrm>();
            new TXXTChart(w.get());
            return w;
        });
    p.Window->SetWindowRegistry(windows);
    struct Case {
        const char* Window;
        bool Grid, Marks, Zoom;
    };
    const Case cases[] = {{"TShortAnalysistpFrm", true, false, false},
                          {"TSlugAnalysisFrm", false, false, true},
                          {"TWellInfoFrm", false, false, false}};
    for (const Case& c : cases) {
        QWidget* w = p.Window->OpenWindow(c.Window);
        ASSERT_NE(w, nullptr);
        w->parentWidget()->setFocus();
        p.Window->findChild<QMdiArea*>()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        TBaseChart* own = w->findChild<TBaseChart*>();
        for (const char* button : {"Btn_WideGrid", "Btn_Marks", "Btn_Zoom"})
            p.Window->Action(button)->setChecked(true);
        EXPECT_EQ(own->xAxis->grid()->visible(), c.Grid) << c.Window;
        EXPECT_EQ(own->MarksTipActive, c.Marks) << c.Window;
        EXPECT_EQ(own->ZoomAllowed(), c.Zoom) << c.Window;
        // The plots window's own plots, always.
        EXPECT_TRUE(plots.Charts().LogLogChart()->MarksTipActive);
        EXPECT_TRUE(p.Window->Analysis().GridShown && p.Window->Analysis().MarksShown &&
                    p.Window->Analysis().ZoomAllowed);
        for (const char* button : {"Btn_WideGrid", "Btn_Marks", "Btn_Zoom"})
            p.Window->Action(button)->setChecked(false);
        w->parentWidget()->close();
        QApplication::processEvents();
    }
}

QAction* MenuItem(QMenu& menu, const char* name) {
    QAction* a = menu.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

// The right-click menu of a plot: none over a point; on the current segment's
// band only "delete the flow segment", which resets it; elsewhere the notes and
// lines of the plot, edited and deleted with their document rows.
TEST(AnalysisPlotsForm, PopupMenuDeletesSegmentsNotesAndLines) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "model.tavix");
    TChartSeriesManager& charts = plots.Charts();
    TModel& model = *p.Session().CurrentModel;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            model.FlowSegments.CurrentIndex = i;
    const int segment = model.FlowSegments.CurrentIndex;
    TBaseChart& semilog = *charts.SemilogChart();
    const TData& r = p.Session().DataManager()->AnalysisData.PeriodData;
    const double from = charts.XAtPoint(semilog, r.Count - 20);
    const double to = charts.XAtPoint(semilog, r.Count - 3);
    plots.SegmentClick(semilog, from);
    ASSERT_TRUE(plots.SegmentClick(semilog, to));
    semilog.replot();

    // Over a point of the data: no menu.
    const auto k = static_cast<size_t>(r.Count / 2);
    const QPointF onPoint(semilog.xAxis->coordToPixel(charts.SemilogActual->XValues()[k]),
                          semilog.yAxis->coordToPixel(charts.SemilogActual->YValues()[k]));
    EXPECT_EQ(plots.PopupMenu(semilog, onPoint), nullptr);

    // Inside the band, above the data.
    const QRect area = semilog.axisRect()->rect();
    const QPointF inBand(semilog.xAxis->coordToPixel(std::sqrt(from * to)), area.top() + 5);
    std::unique_ptr<QMenu> menu = plots.PopupMenu(semilog, inBand);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuItem(*menu, "DeleteItemMenu")->isEnabled());
    EXPECT_FALSE(MenuItem(*menu, "DeleteAllItem")->isEnabled());
    MenuItem(*menu, "DeleteItemMenu")->trigger();
    EXPECT_EQ(model.FlowSegments.GetItem(segment).StartDotNum, -1);
    EXPECT_EQ(charts.CountCalculatedSegments(), 0);

    // Notes and a slope line on the log-log plot.
    TBaseChart& loglog = *charts.LogLogChart();
    TChartNote* note = plots.AddChartNote(loglog, QPointF(100, 80), "径向流");
    plots.AddChartNote(loglog, QPointF(200, 80), "second");
    loglog.AddSlopeLine(1, 0.01, 0.1);
    loglog.replot();
    const TChartLineTool::TLine line = loglog.SlopeLines.Line(0);
    const QPointF onLine(loglog.xAxis->coordToPixel(std::sqrt(line.X0 * line.X1)),
                         loglog.yAxis->coordToPixel(std::sqrt(line.Y0 * line.Y1)));
    menu = plots.PopupMenu(loglog, onLine);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(MenuItem(*menu, "DeleteItemMenu")->isEnabled()) << "no segment placed";
    EXPECT_TRUE(MenuItem(*menu, "DeleteLineItem")->isEnabled());
    EXPECT_TRUE(MenuItem(*menu, "DeleteAllItem")->isEnabled());
    EXPECT_FALSE(MenuItem(*menu, "EditNoteItem")->isEnabled()) << "no note picked";
    MenuItem(*menu, "DeleteLineItem")->trigger();
    EXPECT_EQ(loglog.SlopeLines.Count(), 0);

    loglog.SelectNote(note);
    menu = plots.PopupMenu(loglog, QPointF(area.left() + 3, area.bottom() - 3));
    ASSERT_NE(menu, nullptr);
    plots.AskEditNoteText = [](const std::string& now) {
        return std::optional<std::string>(now + "?");
    };
    MenuItem(*menu, "EditNoteItem")->trigger();
    TAbstractTavixFile& file = *p.Session().DataManager()->DocumentFile;
    std::vector<TExplainRecord> rows;
    const int coordinate = p.Session().CurrentState.CurrentCoorId;
    ASSERT_TRUE(file.ReadExplainInfos(92, coordinate, 0, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ExplainText, "径向流?");
    MenuItem(*menu, "DeleteAllItem")->trigger();
    EXPECT_EQ(loglog.NoteCount(), 0);
    rows.clear();
    file.ReadExplainInfos(92, coordinate, 0, rows);
    EXPECT_TRUE(rows.empty()) << "the rows go with the notes";
}

// The homogeneous model's radial-flow segment placed by two clicks on the
// semi-log plot: the segment is calculated and has a permeability.
TEST(AnalysisPlotsForm, TwoClickSegmentOnTheSemilogPlot) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "model.tavix");
    TModel& model = *p.Session().CurrentModel;
    int segment = -1;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            segment = i;
    ASSERT_GE(segment, 0) << "the model has a semi-log segment";
    model.FlowSegments.CurrentIndex = segment;
    TBaseChart& semilog = *plots.Charts().SemilogChart();
    const TData& r = p.Session().DataManager()->AnalysisData.PeriodData;
    // Late points of the buildup: radial flow.
    const double from = plots.Charts().XAtPoint(semilog, r.Count - 20);
    const double to = plots.Charts().XAtPoint(semilog, r.Count - 3);
    EXPECT_FALSE(plots.SegmentClick(semilog, from));
    EXPECT_TRUE(plots.SegmentClick(semilog, to));
    const TFlowSegment& s = model.FlowSegments.GetItem(segment);
    EXPECT_TRUE(s.Calced);
    EXPECT_LT(s.StartDotNum, s.EndDotNum);
}

// Picking a segment on its plot, as the user sees it: the first click is
// marked until the second places the segment; a placed segment's end nearer a
// click moves to it (the other stays), and every placing and move is undone in turn
// (the segment gone at last). A press on a plot whose window another window had
// in front only brings it forward; the armed delete-line button's click on a
// segment's fitted line clears that segment and picks nothing.
TEST(AnalysisPlotsForm, PickedSegmentsAreShownMovedAndUndone) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "model.tavix");
    TChartSeriesManager& charts = plots.Charts();
    TModel& model = *p.Session().CurrentModel;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            model.FlowSegments.CurrentIndex = i;
    const TFlowSegment& seg = model.FlowSegments.GetItem(model.FlowSegments.CurrentIndex);
    TBaseChart& semilog = *charts.SemilogChart();
    const int n = p.Session().DataManager()->AnalysisData.PeriodData.Count;
    const auto at = [&](int point) { return charts.XAtPoint(semilog, point); };
    const auto marker = [&] {
        for (int i = 0; i < semilog.itemCount(); ++i)
            if (semilog.item(i)->objectName() == QLatin1String("PickMarker"))
                return true;
        return false;
    };

    EXPECT_FALSE(plots.SegmentClick(semilog, at(n - 20)));
    EXPECT_EQ(plots.PendingPick(), n - 20);
    EXPECT_TRUE(marker()) << "the first click is shown";
    ASSERT_TRUE(plots.SegmentClick(semilog, at(n - 3)));
    EXPECT_FALSE(marker());
    EXPECT_EQ(plots.PendingPick(), -1);
    EXPECT_EQ(seg.StartDotNum, n - 20);
    EXPECT_EQ(seg.EndDotNum, n - 3);

    // Placed: a click before the start moves the start, one after the end the end.
    plots.SegmentClick(semilog, at(n - 30));
    EXPECT_EQ(seg.StartDotNum, n - 30);
    EXPECT_EQ(seg.EndDotNum, n - 3);
    EXPECT_EQ(plots.PendingPick(), -1) << "a move is one click";
    plots.SegmentClick(semilog, at(n - 1));
    EXPECT_EQ(seg.StartDotNum, n - 30);
    EXPECT_EQ(seg.EndDotNum, n - 1);

    // Undone in turn, back to no segment.
    ASSERT_TRUE(plots.UndoLastPick());
    EXPECT_EQ(seg.EndDotNum, n - 3);
    ASSERT_TRUE(plots.UndoLastPick());
    EXPECT_EQ(seg.StartDotNum, n - 20);
    ASSERT_TRUE(plots.UndoLastPick());
    EXPECT_FALSE(seg.Calced);
    EXPECT_FALSE(plots.UndoLastPick());

    // Placed again; its fitted line under the armed delete-line button.
    plots.SegmentClick(semilog, at(n - 20));
    ASSERT_TRUE(plots.SegmentClick(semilog, at(n - 3)));
    semilog.replot();
    // A point of its line, from the segment's own fit (slope per log cycle).
    const TParamItems& results = *seg.ResultParams;
    const double x = std::sqrt(at(n - 20) * at(n - 3));
    const double y = results.FindByCode("17.14")->Value + results[0].Value * std::log10(x);
    const QPoint onLine(static_cast<int>(std::lround(semilog.xAxis->coordToPixel(x))),
                        static_cast<int>(std::lround(semilog.yAxis->coordToPixel(y))));
    EXPECT_EQ(plots.Charts().SegmentLineAt(semilog, onLine), model.FlowSegments.CurrentIndex);
    // A press while another window is in front brings the plot forward only.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTest::mouseClick(&semilog, Qt::LeftButton, {}, onLine);
    EXPECT_TRUE(seg.Calced);
    EXPECT_EQ(seg.EndDotNum, n - 3) << "the bringing-forward click moved no end";
    QApplication::setActiveWindow(semilog.window());
    plots.DeleteLineArmed = true;
    QTest::mouseClick(&semilog, Qt::LeftButton, {}, onLine);
    EXPECT_FALSE(seg.Calced) << "the clicked line's segment is cleared";
    EXPECT_EQ(plots.PendingPick(), -1) << "and nothing picked";
    ASSERT_TRUE(plots.UndoLastPick());
    EXPECT_TRUE(seg.Calced);
}

// The pre-processing window works on the main window's plots through them: a
// start point moved recomputes the period; a data change leaves no period, no
// segment result and no period plot; the whole-history button widens the
// history's time axis to the rate changes.
TEST(AnalysisPlotsForm, ThePlotsServeThePreprocessingWindow) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "model.tavix");
    ASSERT_EQ(p.Window->PreprocessHost(), &plots);
    TChartSeriesManager& charts = plots.Charts();
    TAnalysisDataManager& a = p.Session().DataManager()->AnalysisData;
    const int period = p.Session().CurrentState.CurrentPeriodId;
    ASSERT_GE(period, 1);

    // An earlier start point: elapsed times count from it, and the plots show it.
    const double start = a.FirstPointX - 2;
    ASSERT_TRUE(plots.RecomputePeriod(start, a.FirstPointY + 0.5));
    EXPECT_EQ(a.FirstPointX, start);
    const TData& r = a.PeriodData;
    ASSERT_GT(r.Count, 10);
    for (int i = 3; i <= r.Count; i += r.Count / 7)
        EXPECT_DOUBLE_EQ(r.DT[static_cast<size_t>(i)], r.T[static_cast<size_t>(i)] - start) << i;
    EXPECT_GT(charts.CartesianActual->Count(), r.Count / 2);
    EXPECT_DOUBLE_EQ(charts.CartesianActual->XValues().back(), r.DT[static_cast<size_t>(r.Count)]);

    // A fitted segment, then the data change under it.
    TModel& model = *p.Session().CurrentModel;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            model.FlowSegments.CurrentIndex = i;
    TBaseChart& semilog = *charts.SemilogChart();
    plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 20));
    ASSERT_TRUE(plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 3)));
    plots.RefreshCharts();
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, -1);
    EXPECT_EQ(charts.CountCalculatedSegments(), 0);
    EXPECT_FALSE(charts.HistoryChart()->ColorBand->Visible());
    for (TActualCurveSeries* s :
         {charts.LogLogActual, charts.SemilogActual, charts.CartesianActual})
        EXPECT_EQ(s->Count(), 0) << s->Title();
    EXPECT_GT(charts.HistoryActual->Count(), 100) << "the history stays";
    // The start-point command now refuses: no period.
    EXPECT_TRUE(
        CommandRefusal(TCommandCheck::PeriodChosen, &p.Session(), p.Window->Analysis(), "english"));

    // The whole-history button of the diagnosis bar.
    const TTestDataRecord& pressures =
        a.PressureHistory.Count > 0 ? a.PressureHistory : a.CurrentData;
    QAction* whole = p.Window->Action("allFlow1");
    ASSERT_NE(whole, nullptr);
    for (const bool on : {true, false}) {
        whole->setChecked(on);
        EXPECT_EQ(p.Window->Analysis().WholeHistory, on);
        const auto span = HistoryTimeSpan(pressures, a.RateHistory, on);
        ASSERT_TRUE(span);
        EXPECT_DOUBLE_EQ(charts.HistoryChart()->xAxis->range().lower, span->first) << on;
        EXPECT_DOUBLE_EQ(charts.HistoryChart()->xAxis->range().upper, span->second) << on;
    }
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The oil saturation dialog as the main window runs it: the caption it shows
// (after the language file's), then OK with a saturation stored.
class TSaturationProbe : public TLanguageFrm {
public:
    TSaturationProbe(TParam* so, std::vector<std::string>& captions) {
        setObjectName(QStringLiteral("So_Param_Frm"));
        QTimer::singleShot(0, this, [this, so, &captions] {
            captions.push_back(windowTitle().toStdString());
            if (so)
                so->Value = 0.6;
            accept();
        });
    }
};

// The segment step of a model whose code's eighth letter is 'J' (the oil-water
// models): a click placing its segment of kind "7" while the document holds no
// oil saturation opens TSo_Param_Frm under "message20" + the parameter's name
// + "[" + its unit + "]", before the point is taken; once the saturation is
// stored the next click asks nothing. The homogeneous model never asks.
TEST(AnalysisPlotsForm, TheOilWaterSegmentAsksForTheOilSaturation) {
    TProgram p;
    TWindowRegistry windows;
    std::vector<std::string> captions;
    TParam* so = nullptr;
    windows.Register("TSo_Param_Frm", [&](const TWindowContext&) {
        return std::make_unique<TSaturationProbe>(so, captions);
    });
    p.Window->SetWindowRegistry(windows);
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "model.tavix");
    so = p.Session().DataManager()->BaseData.BaseParams.FindByCode("2.5");
    ASSERT_NE(so, nullptr);
    so->Value = 0;
    const auto clickSegment = [&](const char* id) {
        TModel& model = *p.Session().CurrentModel;
        for (int i = 0; i < model.FlowSegments.Count(); ++i)
            if (model.FlowSegments.GetItem(i).SegmentId == id)
                model.FlowSegments.CurrentIndex = i;
        const int s = model.FlowSegments.CurrentIndex;
        ASSERT_GE(s, 0);
        TBaseChart& chart = *plots.Charts().PlotBands().at(static_cast<size_t>(s))->Chart();
        const TData& r = p.Session().DataManager()->AnalysisData.PeriodData;
        plots.SegmentClick(chart, plots.Charts().XAtPoint(chart, r.Count - 20));
    };
    clickSegment("2");
    EXPECT_TRUE(captions.empty());
    ASSERT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAAJAA"));
    ASSERT_EQ(p.Session().CurrentModel->FlowSegments.GetItem(0).SegmentId, "7");
    clickSegment("7");
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0],
              GetMessageText("message20", "chinese") + so->Name + "[" + so->UnitLabel + "]");
    EXPECT_EQ(so->Value, 0.6);
    clickSegment("7");
    EXPECT_EQ(captions.size(), 1u);
}

// Point values: the read-out under the mouse names the data point nearest to it
// (its own x and y), not the position of the mouse.
TEST(AnalysisPlotsForm, PointValuesReadTheNearestDataPoint) {
    TProgram p;
    TDemoDocumentSpec spec;
    spec.State = TDemoState::PeriodSelected;
    TAnalysisPlotsFrm& plots = OpenDemo(p, spec, "period.tavix");
    p.Window->Action("Btn_Marks")->setChecked(true);
    TBaseChart& chart = *plots.Charts().LogLogChart();
    TActualCurveSeries& points = *plots.Charts().LogLogActual;
    ASSERT_GT(points.Count(), 20);
    chart.replot();
    // The tip after the mouse moved to At, once it shows (shown) or has gone
    // (not shown; a tip hides after a moment), however slow the machine.
    const auto tipAt = [&chart](QPointF at, bool shown) {
        QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
        // A tip that never comes (or never goes) shows in the text returned.
        static_cast<void>(
            QTest::qWaitFor([shown] { return QToolTip::isVisible() == shown; }, 10000));
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    // The mouse 5 pixels under a point: the read-out is the point's, not the
    // mouse's height (some 10 % lower on this plot).
    for (const int i : {points.Count() / 2, points.Count() / 2 + 5}) {
        const double x = points.XValues()[static_cast<size_t>(i)];
        const double y = points.YValues()[static_cast<size_t>(i)];
        const QPointF at(chart.xAxis->coordToPixel(x) + 1, chart.yAxis->coordToPixel(y) + 5);
        const std::string tip = tipAt(at, true);
        const std::string mouse = FormatFloatCompact("%.2f", chart.yAxis->pixelToCoord(at.y()));
        ASSERT_NE(FormatFloatCompact("%.2f", y), mouse);
        EXPECT_NE(tip.find("X Axis = " + FormatFloatCompact("%.2f", x) +
                           "\r\nY Axis = " + FormatFloatCompact("%.2f", y)),
                  std::string::npos)
            << tip;
    }
    // Far from every point: no read-out.
    EXPECT_EQ(tipAt(QPointF(chart.axisRect()->left() + 2, chart.axisRect()->top() + 2), false), "");
}

} // namespace
} // namespace tavix
