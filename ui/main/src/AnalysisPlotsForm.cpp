/*
 * Fills one widget with plots borrowed from a shared series manager and turns mouse work on them
 * into changes of the open document. A full redraw loads the period's series first, then puts the
 * whole test on the history plot, then adds the auxiliary curves. A left press goes to the first
 * armed tool that wants it and otherwise picks a point of the current flow segment; a right
 * release opens the popup menu. Segment picks share a pending first point, its marker and an undo
 * list, which are reset together when the period changes.
 */
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/Notifier.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/Workflow.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace tavix {

namespace {

// A model's reason for computing no curve at all, in the language given: the
// reason the model layer gives for the members nothing defines. Empty for a
// status that tells of the values only (out of range, for one), which the
// windows that take the values tell.
std::string NoCurveReason(const std::string& status, const std::string& language) {
    // The whole status text is compared, so the wording of the model layer is part of the
    // contract: any change there silences the message of ReportModelWithoutCurve.
    if (status == "no parameters defined for this model")
        return GetMessageText("message7181", language);
    return {};
}

// The first rate of a stair line is drawn as the second (the rate before the
// first change is not known).
TaryDouble StairRates(const TTestDataRecord& rates) {
    // Works on a copy, so the document's record keeps its values. Rates 0, 50, 30 are drawn as 0,
    // 30, 30; with two entries or fewer there is no second rate to take over and they pass
    // unchanged.
    TaryDouble q = rates.Value;
    if (q.size() > 2)
        q[1] = q[2];
    return q;
}

// The pressures the history plot shows: the history, or the selected data
// while there is none.
const TTestDataRecord& HistoryPressures(const TAnalysisDataManager& a) {
    // The reference points into the manager passed in, so it must not be kept beyond that object.
    return a.PressureHistory.Count > 0 ? a.PressureHistory : a.CurrentData;
}

// The check a rate history passes before the history plot draws its line.
TRateHistoryCheck RateLineCheck(const TAnalysisDataManager& a) {
    // DrawHistory takes its message from this check and DrawRateLine decides by it whether to
    // draw, so message and line rest on the same verdict.
    return CheckRateHistory(a.RateHistory.Count, a.RateHistory.Value, HistoryPressures(a).Count);
}

int Percent(double value) {
    // Rounded, not cut: 0.29 * 100 falls just under 29 in floating point, and a plain cast would
    // give 28.
    return static_cast<int>(std::lround(value * 100));
}

// The slope line passing within 4 pixels of a widget position; -1 when none.
int SlopeLineAt(const TBaseChart& chart, QPointF at) {
    // Both ends go through the axes first, so the reach of 4 pixels is the same at any zoom and on
    // a logarithmic axis. Where lines cross, the one with the lowest index is returned.
    for (int i = 0; i < chart.SlopeLines.Count(); ++i) {
        const TChartLineTool::TLine l = chart.SlopeLines.Line(i);
        const QPointF a(chart.xAxis->coordToPixel(l.X0), chart.yAxis->coordToPixel(l.Y0));
        const QPointF b(chart.xAxis->coordToPixel(l.X1), chart.yAxis->coordToPixel(l.Y1));
        const QPointF d = b - a;
        const double length2 = QPointF::dotProduct(d, d);
        // The foot of the perpendicular as a fraction of the line, held to 0..1 so that a point
        // beyond an end is measured to that end. For a line from (0,0) to (100,0) and a click at
        // (120,3), 1.2 becomes 1 and the distance is about 20.2: no hit. A line of zero length
        // takes 0, which avoids a division by zero.
        const double t =
            length2 > 0 ? std::clamp(QPointF::dotProduct(at - a, d) / length2, 0.0, 1.0) : 0.0;
        const QPointF off = at - (a + t * d);
        if (std::hypot(off.x(), off.y()) <= 4)
            return i;
    }
    return -1;
}

} // namespace

// The destructor still works on the manager, so the manager must outlive this form.
TAnalysisPlotsFrm::TAnalysisPlotsFrm(TChartSeriesManager& charts, TAnalysisContext& analysis,
                                     QWidget* parent)
    : QWidget(parent), Charts_(charts), Analysis_(analysis) {
    setObjectName(QStringLiteral("AnalysisPlotsFrm"));
    setWindowTitle(QStringLiteral("Analysis"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (TBaseChart* chart : Charts_.Charts()) {
        Install(*chart);
        // Giving this form as the context ends each connection with it, which matters because the
        // plots live on afterwards.
        connect(chart, &TBaseChart::MouseDown, this,
                [this, chart](QMouseEvent* event) { ChartPress(*chart, event); });
    }
    for (TBaseChart* chart : Charts_.Charts()) {
        connect(chart, &QCustomPlot::mouseRelease, this,
                [this, chart](QMouseEvent* event) { ChartRelease(*chart, event); });
        connect(chart, &QCustomPlot::mouseMove, this,
                [this, chart](QMouseEvent* event) { ChartMove(*chart, event); });
    }
    connect(Charts_.HistoryChart(), &QCustomPlot::mouseDoubleClick, this,
            [this](QMouseEvent* event) { HistoryDoubleClick(event); });
    // The current model's flow segments get their bands on the plots.
    if (TModel* model = Session().CurrentModel.get())
        Charts_.CreateSegmentBands(*model);
    // A window that borrowed plots gives them back to this one.
    Charts_.OnChartsReturned = [this] { Place(); };
    // After a match the auxiliary curves come with the model's (its early-time,
    // PPD and SLPD curves, kept by the matched-curve drawing).
    AuxiliaryWithModel = [this] { return Charts_.MatchedAuxCurves(); };
    Charts_.OnMatchedCurvesDrawn = [this] { RedrawAuxiliaryCurves(); };
    Place();
    DrawAnalysisCharts();
}

TAnalysisPlotsFrm::~TAnalysisPlotsFrm() {
    // Both callbacks hold this form's address while the manager lives on, so a later call would
    // reach a destroyed object.
    Charts_.OnChartsReturned = nullptr;
    Charts_.OnMatchedCurvesDrawn = nullptr;
    // The plots go back to the manager without a parent.
    for (TBaseChart* chart : Charts_.Charts())
        if (chart->parentWidget() == this) {
            // A QWidget deletes the children it still has when it is destroyed, so unparenting is
            // what keeps the plots alive. A plot held by another window has a different parent and
            // is left there.
            chart->hide();
            chart->setParent(nullptr);
        }
}

TBaseChart* TAnalysisPlotsFrm::MaximizedChart() const {
    return Maximized_;
}

// The last plot that was pressed, released, double clicked or given a popup menu here, unless
// SetCurrentChart has named another since.
TBaseChart* TAnalysisPlotsFrm::CurrentChart() const {
    return Current_;
}

void TAnalysisPlotsFrm::SetCurrentChart(TBaseChart* chart) {
    Current_ = chart;
}

TDocumentSession& TAnalysisPlotsFrm::Session() const {
    return Charts_.Session();
}

std::string TAnalysisPlotsFrm::Language() const {
    return Session().CurrentState.CurrentLanguageName;
}

// Stored notes are addressed by plot type, coordinate, analysis method and id. The delete callback
// has to build these keys from the same places as NoteRecord and LoadChartNotes, or it would
// address another row.
void TAnalysisPlotsFrm::Install(TBaseChart& chart) {
    chart.OnNoteChanged = [this](TBaseChart& c) { SaveChartNotes(c); };
    chart.OnDeleteNoteRow = [this](TBaseChart& c, int id) {
        if (TDataManager* d = Session().DataManager())
            d->DocumentFile->DeleteExplainInfo(c.ChartTypeId(),
                                               Session().CurrentState.CurrentCoorId,
                                               Analysis_.CurrentAnalysisMethod, id);
    };
}

bool TAnalysisPlotsFrm::Borrow(TBaseChart* chart) {
    // A plot another window holds (the straight-line window's log-log plot while
    // the popup chart gives its plot back) stays where it is.
    if (!chart || (chart->parentWidget() && chart->parentWidget() != this))
        return false;
    // Qt hides a widget when its parent changes, so Place calls show() after each successful
    // borrowing.
    chart->setParent(this);
    return true;
}

// Rebuilds the grid from nothing, so it serves alike at the start, when plots come back from
// another window and when one plot is maximized or restored.
void TAnalysisPlotsFrm::Place() {
    auto* layout = static_cast<QGridLayout*>(this->layout());
    while (layout->count() > 0)
        layout->takeAt(0);
    // A plot that gets no cell below is still a child of this form and would go on showing at its
    // old position, so they are hidden first.
    for (TBaseChart* chart : Charts_.Charts())
        if (chart->parentWidget() == this)
            chart->hide();
    if (Maximized_) {
        // If another window holds the maximized plot, the form stays empty until the plot comes
        // back and OnChartsReturned calls Place again.
        if (Borrow(Maximized_)) {
            layout->addWidget(Maximized_, 0, 0);
            Maximized_->show();
        }
        return;
    }
    TBaseChart* top = Charts_.HistoryChart();
    TBaseChart* below[] = {Charts_.LogLogChart(), Charts_.SemilogChart(), Charts_.CartesianChart()};
    if (Borrow(top)) {
        // The history spans the three columns that the lower plots take one each.
        layout->addWidget(top, 0, 0, 1, 3);
        top->show();
    }
    for (int i = 0; i < 3; ++i)
        if (Borrow(below[i])) {
            layout->addWidget(below[i], 1, i);
            below[i]->show();
        }
    // Of 500 pixels to share, the history row gets 200 and the lower row 300, as far as the
    // minimum sizes allow.
    layout->setRowStretch(0, 2);
    layout->setRowStretch(1, 3);
}

// The extra text is appended as it is, without a lookup, so callers pass an exception's text, a
// number or words already translated.
void TAnalysisPlotsFrm::ShowMessage(const std::string& key, const std::string& extra) {
    GetNotifier().ShowMessageBox(GetMessageText("message1", Language()),
                                 GetMessageText(key, Language()) + extra,
                                 TMessageKind::Information);
}

void TAnalysisPlotsFrm::ReportModelWithoutCurve(const TModel& model) {
    // A model of the Python side has its curves drawn on that road.
    const std::string reason = NoCurveReason(model.Status, Language());
    // The address of the last model reported is remembered, so redrawing the same model object
    // does not bring the box up again.
    if (reason.empty() || !model.PythonModelId.empty() || NoCurveReported_ == &model)
        return;
    NoCurveReported_ = &model;
    std::string text = GetMessageText("message7182", Language());
    const std::string name = model.ModelName.empty() ? model.ModelCode : model.ModelName;
    // Only the first occurrence of each mark is replaced, and a text without the mark is left
    // alone, so a translation may put %1 and %2 in any order or drop one.
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"%1", name}, {"%2", reason}})
        if (const std::size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(), value);
    GetNotifier().ShowMessageBox(GetMessageText("message1", Language()), text,
                                 TMessageKind::Information);
}

// The redraw used after a change of period or data. A negative period id means that none is
// selected, and only the history is drawn. An exception ends the remaining steps too: when
// DrawPeriod throws, DrawHistory does not run in this call.
void TAnalysisPlotsFrm::DrawAnalysisCharts() {
    try {
        // The period's series first: loading them fills the history plot's
        // series with the period, and the history then puts the whole test there.
        if (Session().CurrentState.CurrentPeriodId >= 0)
            DrawPeriod();
        DrawHistory();
        if (Session().CurrentState.CurrentPeriodId >= 0)
            RedrawAuxiliaryCurves();
    } catch (const std::exception& e) {
        // A failure leaves the plots as far as they got and says so.
        ShowMessage("message3960", e.what());
    }
}

void TAnalysisPlotsFrm::DrawHistory() {
    TChartSeriesManager& m = Charts_;
    TDataManager* d = Session().DataManager();
    if (!d || !m.HistoryChart())
        return;
    const TAnalysisDataManager& a = d->AnalysisData;
    m.HistoryActual->Clear();
    const TTestDataRecord& p = HistoryPressures(a);
    m.HistoryActual->AddPoints(p.Time, p.Value);
    // A rate history that does not pass its check is not drawn: the pressure alone.
    const TRateHistoryCheck check = RateLineCheck(a);
    // Runs before rescaleAxes, so that the axes are fitted to the rates of this drawing and not to
    // those of the last one.
    DrawRateLine();
    TBaseChart& h = *m.HistoryChart();
    h.rescaleAxes();
    // The range grows about its centre: pressures from 100 to 200 get an axis from 95 to 205. The
    // second axis gains a tenth of its span at each end.
    h.yAxis->scaleRange(1.1);
    h.yAxis2->scaleRange(1.2);
    // The time axis spans the pressures, or with the whole-history button the
    // rate changes as well.
    if (const auto span = HistoryTimeSpan(p, a.RateHistory, Analysis_.WholeHistory))
        h.xAxis->setRange(span->first, span->second);
    // Reset before the tests below, so a period without a valid span does not keep the band of the
    // former one.
    h.ColorBand->Reset();
    const int k = Session().CurrentState.CurrentPeriodId;
    const TTestDataRecord& t = a.FlowPeriods.Count > 0 ? a.FlowPeriods : a.RateHistory;
    // Period k runs from entry k to entry k + 1, and both must exist: with five times, k = 3 is
    // the last that gets a band, ending at entry 4. The test k >= 1 comes before the cast, which
    // would turn -1 into a huge index.
    if (k >= 1 && static_cast<size_t>(k) + 1 < t.Time.size()) {
        // The period's start replaces the exact place of the click that SelectFlowPeriodAt stored.
        Analysis_.LastClickedTime = t.Time[static_cast<size_t>(k)];
        h.ColorBand->SetStartValue(t.Time[static_cast<size_t>(k)]);
        h.ColorBand->SetEndValue(t.Time[static_cast<size_t>(k) + 1]);
        h.ColorBand->SetAllowDrag(false);
        h.ColorBand->SetVisible(true);
    }
    ShowPointCount(h, p.Count, a.CurrentData.Count);
    h.replot(QCustomPlot::rpQueuedReplot);
    // Messages wait until the plot is finished. For message25 the count of equal rates goes
    // between its two halves; other failures are told only when there are pressures, so a document
    // without any raises no such box.
    if (check.MessageKey == "message25")
        ShowMessage(check.MessageKey,
                    std::to_string(check.EqualRates) + GetMessageText("message26", Language()));
    else if (!check.Passed() && p.Count > 0)
        ShowMessage(check.MessageKey);
}

bool TAnalysisPlotsFrm::DrawRateLine() {
    TChartSeriesManager& m = Charts_;
    TDataManager* d = Session().DataManager();
    if (!d || !m.HistoryFlowLine)
        return false;
    // Emptied before the check, so a rate history that fails it leaves no line at all and not the
    // former one.
    m.HistoryFlowLine->Clear();
    const TAnalysisDataManager& a = d->AnalysisData;
    if (!RateLineCheck(a).Passed())
        return false;
    m.HistoryFlowLine->AddPoints(a.RateHistory.Time, StairRates(a.RateHistory));
    if (m.HistoryChart())
        m.HistoryChart()->replot(QCustomPlot::rpQueuedReplot);
    return true;
}

void TAnalysisPlotsFrm::ShowPointCount(TBaseChart& history, int shown, int recorded) {
    // A thinned history says how many of the gauge's samples it draws (one
    // label on the plot, whichever window put it there), in the margin above
    // the plot's right end, where it hides no point.
    if (!PointCount_)
        PointCount_ = history.findChild<QCPItemText*>(QStringLiteral("ThinnedPointCount"));
    if (!PointCount_) {
        PointCount_ = new QCPItemText(&history);
        PointCount_->setObjectName(QStringLiteral("ThinnedPointCount"));
        PointCount_->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        // In ratios of the axis rectangle (1, 0) is its top right corner. The text is anchored
        // there by its own bottom right, so it lies outside the rectangle, and clipping to it
        // would hide the label.
        PointCount_->position->setType(QCPItemPosition::ptAxisRectRatio);
        PointCount_->position->setCoords(1, 0);
        PointCount_->setClipToAxisRect(false);
        PointCount_->setLayer(QStringLiteral("overlay"));
    }
    // 2000 points drawn of 50000 show the label, 2000 of 2000 hide it. When HistoryPressures falls
    // back to the selected data, both counts come from the same record and the label stays hidden.
    const bool thinned = shown > 0 && shown < recorded;
    PointCount_->setVisible(thinned);
    PointCount_->setText(
        thinned ? ToQString(GetMessageText("message4841", Language()) + std::to_string(shown) +
                            GetMessageText("message4842", Language()) + std::to_string(recorded) +
                            GetMessageText("message4843", Language()))
                : QString());
}

// Needs an open document with a selected period; DrawAnalysisCharts calls it only for a period id
// of 0 or more.
void TAnalysisPlotsFrm::DrawPeriod() {
    TChartSeriesManager& m = Charts_;
    TDocumentSession& s = Session();
    TDataManager& d = *s.DataManager();
    const TData& r = d.AnalysisData.PeriodData;
    TCoordinateItems& list = d.Coordinates;
    if (list.Count() == 0 || r.Count < 2) {
        // Nothing to draw but the history; the reason is said once.
        ShowMessage("message3961");
        return;
    }
    const TCoordinate& c = list.GetItem(list.CurrentIndex);
    m.LoadSeries(c, d.BaseData.WellBaseInfo.WellName, r, d.BaseData.TestInfos.TestDate);
    // The plots hold the record's internal values; their axes show the units.
    const bool early = s.CurrentModel && IsEarlyTimeModel(s.CurrentModel->ModelCode);
    // The model's kind is an input here, so the measured points too can depend on the current
    // model and not on the record and the coordinate alone. Without a model, early is false.
    const TPlotArrays a = BuildPlotArrays(r, c.Number, early);
    m.DrawActualXXT(a.CartesianX, a.CartesianY);
    m.DrawActualXXL(a.LinearX, a.LinearY);
    m.DrawActualSXXL(a.BilinearX, a.BilinearY);
    m.DrawActualQMLT(a.SphericalX, a.SphericalY);
    if (m.SemilogModel)
        m.SemilogModel->Clear();
    m.DrawActualBDST(a.SemilogX, a.SemilogY);
    m.DrawActualPPD(a.PPDX, a.PPDY);
    m.DrawActualSLPD(a.SLPDX, a.SLPDY);
    m.DrawPressureDifferenceCurves(a.LogLogX, a.LogLogY, a.LogLogD);
    m.DrawActualLogLog(a.LogLogX, a.LogLogY, a.LogLogD);
    // Cleared even when there is no current model, so the curves of a former one do not stay
    // beside the new data.
    m.ClearModelCurves();
    m.ShowSLPDReferenceLine();
    // The answer says whether the log-log plot shows the integral view. The model's curve is then
    // drawn in the same view, and the specialised model curves are left out.
    const bool integralView = PlotConvertedLogLog();
    if (s.CurrentModel) {
        m.DrawModelCurvesLogLog(integralView);
        // An empty log-log series right after the drawing is the sign that the model gave no
        // curve.
        if (m.LogLogModel && m.LogLogModel->XValues().empty())
            ReportModelWithoutCurve(*s.CurrentModel);
        if (!integralView)
            m.DrawSpecialisedModelCurves();
        m.SetModelCurvesShown(true);
        m.UpdateModelCurveVisibility();
        m.DrawFlowSegments();
    }
    // Notes belong to a coordinate and an analysis method, both of which may have changed, so a
    // redraw replaces the notes on the plots by the stored ones. A change to a note must therefore
    // be saved before a redraw.
    for (TBaseChart* chart : m.Charts()) {
        LoadChartNotes(*chart);
        chart->replot(QCustomPlot::rpQueuedReplot);
    }
}

bool TAnalysisPlotsFrm::SelectFlowPeriodAt(double x) {
    Analysis_.LastClickedTime = x;
    // The result carries a message and a verdict separately, so a warning can be shown while the
    // period is still selected.
    const TPeriodSelection s = SelectFlowPeriod(Session(), x);
    if (!s.MessageKey.empty())
        ShowMessage(s.MessageKey);
    if (!s.Selected)
        return false;
    // Picks are point numbers within the period's record. A pending first click, its marker and
    // the undo steps would point at other data in the new period, so they go before the redraw.
    Analysis_.SlugAnalysisReady = false;
    SegmentStart_ = -1;
    HidePickMarker();
    Undo_.clear();
    DrawAnalysisCharts();
    return true;
}

// The namespace in the call is needed: inside the class the bare name finds this method, which
// hides the free function.
void TAnalysisPlotsFrm::AlignFlowPeriodsToPressure() {
    if (TDataManager* d = Session().DataManager())
        tavix::AlignFlowPeriodsToPressure(d->AnalysisData, Session().CurrentState.CurrentPeriodId,
                                          Session().CurrentState.CurrentPeriodType);
}

void TAnalysisPlotsFrm::RefreshCharts() {
    // The data changed under the period: none is selected, and nothing drawn or
    // fitted for the old one stays on the plots.
    Session().CurrentState.CurrentPeriodId = -1;
    // With the period id at -1, the redraw at the end brings back the history only. DrawPeriod,
    // which would replace the period's curves, does not run, so everything that belongs to the old
    // period has to be removed here.
    Charts_.ResetFlowSegmentResults();
    Charts_.ClearFittedLines();
    Charts_.ClearSelectionBands();
    Charts_.DeactivateTools();
    Charts_.ClearModelCurves();
    Charts_.SetModelCurvesShown(false);
    Charts_.ClearAllCurves();
    Analysis_.CurvesShownAtLoad = false;
    Analysis_.PressureResultFlag = false;
    Analysis_.SlugAnalysisReady = false;
    SegmentStart_ = -1;
    HidePickMarker();
    Undo_.clear();
    DrawAnalysisCharts();
}

// On false the plots are not redrawn and stay as they were.
bool TAnalysisPlotsFrm::RecomputePeriod(double startTime, double startPressure) {
    if (!RecomputePeriodFromStart(Session(), startTime, startPressure))
        return false;
    DrawAnalysisCharts();
    return true;
}

// Only the horizontal place of the click counts; the history's own axis turns it into a time.
void TAnalysisPlotsFrm::HistoryDoubleClick(QMouseEvent* event) {
    TBaseChart& h = *Charts_.HistoryChart();
    Current_ = &h;
    SelectFlowPeriodAt(h.xAxis->pixelToCoord(event->position().x()));
}

// Tools are tried in a fixed order: delete line, period pick, slope line, note. The first that
// applies takes the click alone, and others stay armed. An armed period pick waits for the history
// plot, so a click on another plot goes on to the later tests. With no tool taking it, the click
// is a segment pick.
void TAnalysisPlotsFrm::ChartPress(TBaseChart& chart, QMouseEvent* event) {
    Current_ = &chart;
    if (event->button() != Qt::LeftButton)
        return;
    // A press on a plot whose window another window had in front (the popup
    // plot beside the straight-line window) only brings that window forward:
    // it is no pick and uses no tool.
    QWidget* own = chart.window();
    if (QWidget* active = QApplication::activeWindow(); active && own && own != active) {
        own->activateWindow();
        own->raise();
        return;
    }
    const double x = chart.xAxis->pixelToCoord(event->position().x());
    const double y = chart.yAxis->pixelToCoord(event->position().y());
    // Remembered before any tool acts, so that DeleteSelectedLine can later delete the line this
    // click hit. A click on no line stores -1 and thereby drops the former choice.
    LineChart_ = &chart;
    SelectedLine_ = SlopeLineAt(chart, event->position());
    if (DeleteLineArmed) {
        // The armed delete-line button: the line clicked goes, and nothing else
        // happens with the click.
        DeleteLineArmed = false;
        // One click uses the tool up, whether it hits a line or not, so the result is not looked
        // at.
        DeleteLineAt(chart, event->position());
        if (OnToolUsed)
            OnToolUsed();
        return;
    }
    if (PeriodPickArmed && &chart == Charts_.HistoryChart()) {
        PeriodPickArmed = false;
        SelectFlowPeriodAt(x);
        if (OnToolUsed)
            OnToolUsed();
        return;
    }
    if (ArmedSlope_) {
        // Slope lines go on the log-log plots only; the armed slope is used up.
        if (&chart == Charts_.LogLogChart() || &chart == Charts_.DimensionlessChart())
            chart.AddSlopeLine(*ArmedSlope_, x, y);
        ArmedSlope_.reset();
        if (OnToolUsed)
            OnToolUsed();
        return;
    }
    if (NoteArmed) {
        // Disarmed and reported before the text is asked for: the question may run a dialog, and a
        // press handled meanwhile must not start a second note.
        NoteArmed = false;
        if (OnToolUsed)
            OnToolUsed();
        // A missing callback and a cancelled question both give nullopt, and no note is made.
        if (const auto text = AskNoteText ? AskNoteText() : std::nullopt)
            AddChartNote(chart, event->position(), *text);
        return;
    }
    SegmentClick(chart, x);
}

void TAnalysisPlotsFrm::ChartRelease(TBaseChart& chart, QMouseEvent* event) {
    Current_ = &chart;
    if (event->button() != Qt::RightButton)
        return;
    // Null when there is nothing to offer. exec() returns after the menu has closed, and the
    // unique_ptr then deletes it, so menus do not pile up as children of the form.
    if (const std::unique_ptr<QMenu> menu = PopupMenu(chart, event->position()))
        menu->exec(event->globalPosition().toPoint());
}

// Finds the current segment's band on this plot, whether it is visible or not. A negative
// StartDotNum means that the segment has no points yet, and gives null. The log-log bands are
// tried first, and a band counts only if it sits on the plot asked about.
TCustomBand* TAnalysisPlotsFrm::SegmentBandOn(const TBaseChart& chart) const {
    const TModel* model = Session().CurrentModel.get();
    if (!model || &chart == Charts_.HistoryChart())
        return nullptr;
    const int s = model->FlowSegments.CurrentIndex;
    if (s < 0 || s >= model->FlowSegments.Count() || model->FlowSegments.GetItem(s).StartDotNum < 0)
        return nullptr;
    const auto i = static_cast<size_t>(s);
    if (i < Charts_.LogLogBands().size() && Charts_.LogLogBands()[i] &&
        Charts_.LogLogBands()[i]->Chart() == &chart)
        return Charts_.LogLogBands()[i].get();
    if (i < Charts_.PlotBands().size() && Charts_.PlotBands()[i] &&
        Charts_.PlotBands()[i]->Chart() == &chart)
        return Charts_.PlotBands()[i].get();
    return nullptr;
}

// Works in three steps: what lies under the cursor is gathered in a TPopupInput, PopupMenuFor
// decides from it whether the menu opens and which items are enabled, and the actions are then
// built. Returns null when the menu is to stay closed.
std::unique_ptr<QMenu> TAnalysisPlotsFrm::PopupMenu(TBaseChart& chart, QPointF at) {
    Current_ = &chart;
    TPopupInput in;
    in.PointUnderCursor = chart.plottableAt(at, false) != nullptr;
    TCustomBand* band = SegmentBandOn(chart);
    in.SegmentOnPlot = band != nullptr;
    if (band && band->Visible()) {
        const double a = chart.xAxis->coordToPixel(band->StartValue());
        const double b = chart.xAxis->coordToPixel(band->EndValue());
        // The ends are sorted because a reversed axis puts the start to the right of the end: ends
        // at pixels 300 and 120 accept a cursor from 120 to 300.
        in.InSegmentBand = std::min(a, b) <= at.x() && at.x() <= std::max(a, b);
    }
    in.ResultShown = chart.ResultAnnotation && chart.ResultAnnotation->visible();
    in.NoteSelected = chart.SelectedNote() != nullptr;
    const int line = SlopeLineAt(chart, at);
    in.LineUnderCursor = line >= 0;
    in.LinesOrNotes = chart.SlopeLines.Count() > 0 || chart.NoteCount() > 0;
    // The log-log plot keeps its selection in ColorBand, the other plots in NoColorBand;
    // DeleteBand makes the same split.
    in.BandComplete =
        &chart == Charts_.LogLogChart() ? chart.ColorBandActive : chart.NoColorBandActive;
    in.CorrectedCurve = MultiWellWindowActive && MultiWellWindowActive() &&
                        &chart == Charts_.SemilogChart() && chart.SeriesList().size() >= 2;
    const TPopupMenu state = PopupMenuFor(in);
    if (!state.Open)
        return nullptr;
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("DeleteFlowMemu"));
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), Language()), "MainFrm");
    // A QPointer turns null when its plot is destroyed, so an action triggered after that does
    // nothing.
    QPointer<TBaseChart> plot(&chart);
    const auto item = [&](const char* name, const char* caption, bool enabled,
                          std::function<void(TBaseChart&)> run) {
        // The caption is looked up in the language file under the item's name; the text given here
        // stands in when the file has no entry.
        QAction* action =
            menu->addAction(ToQString(texts.Caption(name).value_or(std::string(caption))));
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [plot, run = std::move(run)] {
            if (plot)
                run(*plot);
        });
    };
    item("DeleteItemMenu", "删除流动段", state.DeleteSegment, [this](TBaseChart&) {
        const int s = Session().CurrentModel->FlowSegments.CurrentIndex;
        // Has to come before ClearFlowSegment: it reads the segment's range, which the undo could
        // not restore once it is gone.
        RememberPick(s);
        Charts_.ClearFlowSegment(s);
        Charts_.DrawFlowSegments();
        SegmentStart_ = -1;
        HidePickMarker();
        Session().SetModified(true);
    });
    item("MD_DeleteBandItem", "删除色带", state.DeleteBand,
         [this](TBaseChart& c) { DeleteBand(c); });
    item("UndoPickItem", "撤销上一次选点", PickUndoable(), [this](TBaseChart&) { UndoLastPick(); });
    menu->addSeparator();
    item("EditResultNote", "编辑结果框", state.EditResult,
         [this](TBaseChart& c) { EditNote(c, *c.ResultAnnotation); });
    item("EditNoteItem", "编辑注释框", state.EditNote, [this](TBaseChart& c) {
        if (TChartNote* note = c.SelectedNote())
            EditNote(c, *note);
    });
    item("DeleteLineItem", "删除所选线", state.DeleteLine, [line](TBaseChart& c) {
        // The index was found when the menu was built, so it is held against the present count
        // before it is used.
        if (line < c.SlopeLines.Count())
            c.SlopeLines.DeleteLine(line);
        c.replot(QCustomPlot::rpQueuedReplot);
    });
    item("DeleteNoteItem", "删除注释框", state.DeleteNote, [](TBaseChart& c) {
        c.DeleteSelectedNote();
        c.replot(QCustomPlot::rpQueuedReplot);
    });
    item("DeleteAllItem", "删除所有线框", state.DeleteAll, [](TBaseChart& c) {
        c.DeleteAllNotes();
        c.replot(QCustomPlot::rpQueuedReplot);
    });
    item("ExportMenu", "校正数据导出", state.ExportCorrected, [this](TBaseChart&) {
        if (ExportCorrectedCurve)
            ExportCorrectedCurve();
    });
    // Shown only where it applies.
    menu->actions().back()->setVisible(state.ExportCorrected);
    AddAuxiliaryMenu(*menu, chart);
    // The plot itself: its set-up, its picture saved or copied, and the
    // pressure error analysis; the main window runs them.
    menu->addSeparator();
    // Each name serves three times: as the action's object name, as the key of its caption and as
    // the command handed to RunChartCommand. Renaming one has to be done in all these places.
    for (const auto& [name, caption] : {std::pair{"mniN5", "图版编辑"},
                                        {"mniN6", "图片另存为"},
                                        {"mniN7", "图片复制"},
                                        {"MNIPressureError", "压力误差分析"}})
        item(name, caption, true, [this, command = std::string(name)](TBaseChart& c) {
            if (RunChartCommand)
                RunChartCommand(command, c);
        });
    return menu;
}

bool TAnalysisPlotsFrm::DeleteSelectedLine(TBaseChart& chart) {
    bool deleted = false;
    if (chart.SelectedNote()) {
        chart.DeleteSelectedNote();
        deleted = true;
    }
    const int n = chart.SlopeLines.Count();
    // The remembered line counts only on the plot where it was clicked, and its index is tested
    // against the present count because lines may have gone since.
    if (LineChart_ == &chart && SelectedLine_ >= 0 && SelectedLine_ < n) {
        chart.SlopeLines.DeleteLine(SelectedLine_);
        deleted = true;
    }
    // An index is good for one deletion only, since the lines after it may move up.
    SelectedLine_ = -1;
    // Nothing picked to delete: the next click says which line.
    DeleteLineArmed = !deleted;
    chart.replot(QCustomPlot::rpQueuedReplot);
    return deleted;
}

void TAnalysisPlotsFrm::EditNote(TBaseChart& chart, TChartNote& note) {
    // A missing callback and a cancelled question leave the note as it was; an empty answer is
    // still taken as its new text.
    const auto text = AskEditNoteText ? AskEditNoteText(ToUtf8(note.text())) : std::nullopt;
    if (!text)
        return;
    note.setText(ToQString(*text));
    // The result box is the plot's own; the user's notes are stored.
    if (&note != chart.ResultAnnotation)
        SaveChartNotes(chart);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void TAnalysisPlotsFrm::DeleteBand(TBaseChart& chart) {
    if (&chart == Charts_.LogLogChart()) {
        chart.ColorBand->Reset();
        chart.ColorBandActive = false;
    } else {
        chart.NoColorBand->Reset();
        chart.NoColorBandActive = false;
    }
    // The fitted lines and the result box tell of the selection in the band, so they go with it.
    chart.FittedLines.DeleteLines();
    if (chart.ResultAnnotation) {
        chart.ResultAnnotation->setText(QString());
        chart.ResultAnnotation->setVisible(false);
    }
    // Added after DeleteLines, which would otherwise remove this line with the others.
    if (&chart == Charts_.SLPDChart())
        chart.AddFitLine(0, 1);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

TExplainRecord TAnalysisPlotsFrm::NoteRecord(const TBaseChart& chart,
                                             const TChartNote& note) const {
    TExplainRecord r;
    r.ChartTypeID = chart.ChartTypeId();
    r.CoorTypeID = Session().CurrentState.CurrentCoorId;
    r.AnalMethTypeID = Analysis_.CurrentAnalysisMethod;
    // LoadChartNotes puts the stored id into Tag, so a note that was loaded is written back under
    // the same id.
    r.ExplainID = note.Tag;
    r.ExplainText = ToUtf8(note.text());
    // Positions are kept in whole percent: a note at 0.256 is stored as 26 and comes back at 0.26.
    // The arrow's end is stored in the numbers SetArrow takes, with no scaling, and a note without
    // an arrow leaves those fields at their defaults.
    r.ExplainPosLeft = Percent(note.position->coords().x());
    r.ExplainPosTop = Percent(note.position->coords().y());
    if (const auto arrow = note.Arrow()) {
        r.ArrowPosLeft = arrow->first;
        r.ArrowPosTop = arrow->second;
    }
    return r;
}

TChartNote* TAnalysisPlotsFrm::AddChartNote(TBaseChart& chart, QPointF at,
                                            const std::string& text) {
    const TNotePlace place = NotePlaceAt(at.x(), at.y(), chart.width(), chart.height());
    auto* note = new TChartNote(&chart);
    note->setText(ToQString(text));
    // The place comes in percent while the position takes fractions, as in LoadChartNotes, so a
    // new note and a reloaded one land alike: 40 gives 0.4.
    note->position->setCoords(place.Left / 100.0, place.Top / 100.0);
    note->SetArrow(place.ArrowLeft, place.ArrowTop);
    // Has to come before SaveChartNotes, which writes only the notes on the plot's own list.
    chart.AddNote(note);
    chart.SelectorActive = true;
    SaveChartNotes(chart);
    chart.replot(QCustomPlot::rpQueuedReplot);
    return note;
}

// Writes the plot's notes one by one and not just the one that changed, so callers need not say
// which it was. The document counts as modified afterwards even if no note was written.
void TAnalysisPlotsFrm::SaveChartNotes(TBaseChart& chart) {
    TDataManager* d = Session().DataManager();
    if (!d)
        return;
    for (int i = 0; i < chart.NoteCount(); ++i) {
        TChartNote* note = chart.GetNote(i);
        // A note of blanks only is passed over and gets no row.
        if (note->text().trimmed().isEmpty())
            continue;
        d->DocumentFile->WriteExplainInfo(NoteRecord(chart, *note));
    }
    Session().SetModified(true);
}

void TAnalysisPlotsFrm::LoadChartNotes(TBaseChart& chart) {
    TDataManager* d = Session().DataManager();
    if (!d)
        return;
    // Freed before the read, so a second load does not double the notes, and a failed read does
    // not leave those of another coordinate or method on the plot.
    chart.FreeNotes();
    std::vector<TExplainRecord> rows;
    if (!d->DocumentFile->ReadExplainInfos(chart.ChartTypeId(),
                                           Session().CurrentState.CurrentCoorId,
                                           Analysis_.CurrentAnalysisMethod, rows))
        return;
    for (const TExplainRecord& r : rows) {
        auto* note = new TChartNote(&chart);
        note->Tag = r.ExplainID;
        note->setText(ToQString(r.ExplainText));
        note->position->setCoords(r.ExplainPosLeft / 100.0, r.ExplainPosTop / 100.0);
        note->SetArrow(r.ArrowPosLeft, r.ArrowPosTop);
        chart.AddNote(note);
    }
    if (!rows.empty())
        chart.SelectorActive = true;
}

void TAnalysisPlotsFrm::AskOilSaturationFor(const TModel& model, int segment) {
    TDataManager* d = Session().DataManager();
    const std::string& code = model.ModelCode;
    // The eighth character of the model code decides, so shorter codes are turned away before
    // code[7] is read. Without a callback there is nobody to ask.
    if (!d || !AskOilSaturation || code.size() < 8 || (code[7] != 'J' && code[7] != 'K'))
        return;
    const std::string& id = model.FlowSegments[segment].SegmentId;
    const TParam* so = d->BaseData.BaseParams.FindByCode("2.5");
    // The question comes only while the parameter is exactly 0; once it has another value, later
    // clicks on the segment do not ask again.
    if ((id != "7" && id != "8") || !so || so->Value != 0)
        return;
    AskOilSaturation(GetMessageText("message20", Session().CurrentState.CurrentLanguageName) +
                     so->Name + "[" + so->UnitLabel + "]");
}

// True only when a range was set and at least one segment is calculated. A first click, a click on
// a plot that does not hold the segment's band and a refused range all return false.
bool TAnalysisPlotsFrm::SegmentClick(TBaseChart& chart, double x) {
    TModel* model = Session().CurrentModel.get();
    if (!model)
        return false;
    const int s = model->FlowSegments.CurrentIndex;
    const auto& bands = Charts_.PlotBands();
    if (s < 0 || static_cast<size_t>(s) >= bands.size() || !bands[static_cast<size_t>(s)] ||
        bands[static_cast<size_t>(s)]->Chart() != &chart)
        return false;
    TCustomBand& band = *bands[static_cast<size_t>(s)];
    AskOilSaturationFor(*model, s);
    // The data point nearest the click on the plot's own axis (logarithmic,
    // reversed or not), the first and the last included.
    const int i = Charts_.NearestPoint(chart, x);
    if (i < 0) {
        // SegmentStart_ stays as it is, so the user can click again for the same end; which
        // message is shown depends on the end still missing.
        ShowMessage(SegmentStart_ < 0 ? "message21" : "message22");
        return false;
    }
    const TFlowSegment& seg = model->FlowSegments.GetItem(s);
    int first = 0, last = 0;
    // A pending first click wins over a placed band. With points 10 to 40 placed and none pending,
    // a click near the start that finds point 15 gives 15 to 40; on an unplaced segment the first
    // click is only remembered and the second closes the range.
    if (SegmentStart_ < 0 && PlacedBandOn(chart)) {
        // Placed: the end nearer the click moves to its point.
        const bool start = MovesStart(band, chart.xAxis->coordToPixel(x));
        first = start ? i : seg.StartDotNum;
        last = start ? seg.EndDotNum : i;
    } else if (SegmentStart_ < 0) {
        SegmentStart_ = i;
        ShowPickMarker(chart, Charts_.XAtPoint(chart, i));
        return false;
    } else {
        first = SegmentStart_;
        last = i;
        SegmentStart_ = -1;
        HidePickMarker();
    }
    // The second click may lie before the first, and a moved end may pass the other: 40 and then
    // 12 becomes 12 to 40.
    if (first > last)
        std::swap(first, last);
    // Both ends count: points 5 to 7 are three and pass, 5 to 6 are two and do not.
    if (last - first + 1 < 3) {
        // Too few points for a line: nothing is placed or moved, and the next
        // click starts again.
        ShowMessage("message5301");
        return false;
    }
    // Comes after the tests and before SetSegmentRange, so only accepted picks fill the undo list,
    // each with the range it replaced.
    RememberPick(s);
    Charts_.SetSegmentRange(band, s, first, last);
    Charts_.DrawFlowSegments();
    Session().SetModified(true);
    return Charts_.CountCalculatedSegments() > 0;
}

void TAnalysisPlotsFrm::RememberPick(int segment) {
    const TFlowSegment* seg = nullptr;
    if (const TModel* model = Session().CurrentModel.get();
        model && segment >= 0 && segment < model->FlowSegments.Count())
        seg = &model->FlowSegments.GetItem(segment);
    if (!seg)
        return;
    const bool placed = seg->Calced && seg->StartDotNum >= 0 && seg->EndDotNum > seg->StartDotNum;
    // A start of -1 stands for a segment that was not placed. Placing one over 10 to 40 stores -1,
    // and moving its start to 15 then stores 10 to 40; two undos bring back first 10 to 40 and
    // then the unplaced segment.
    Undo_.push_back({segment, placed ? seg->StartDotNum : -1, placed ? seg->EndDotNum : -1});
}

bool TAnalysisPlotsFrm::UndoLastPick() {
    if (SegmentStart_ >= 0) {
        // A first click waiting for its second: dropped.
        SegmentStart_ = -1;
        HidePickMarker();
        return true;
    }
    TModel* model = Session().CurrentModel.get();
    if (Undo_.empty() || !model)
        return false;
    const TPick pick = Undo_.back();
    Undo_.pop_back();
    // The model may have changed since the pick was stored. Such a step is used up without effect,
    // and the caller gets false.
    if (pick.Segment < 0 || pick.Segment >= model->FlowSegments.Count())
        return false;
    const auto k = static_cast<size_t>(pick.Segment);
    TCustomBand* band = k < Charts_.PlotBands().size() ? Charts_.PlotBands()[k].get() : nullptr;
    // Setting a range needs a band, so a segment without one is cleared as if it had not been
    // placed.
    if (pick.Start < 0 || !band)
        Charts_.ClearFlowSegment(pick.Segment);
    else
        Charts_.SetSegmentRange(*band, pick.Segment, pick.Start, pick.End);
    Charts_.DrawFlowSegments();
    Session().SetModified(true);
    return true;
}

// Stricter than SegmentBandOn: the segment must be calculated over at least two points and its
// band visible, for only then are there ends that a click can move. Only the bands SegmentClick
// works on are searched.
TCustomBand* TAnalysisPlotsFrm::PlacedBandOn(const TBaseChart& chart) const {
    const TModel* model = Session().CurrentModel.get();
    if (!model)
        return nullptr;
    const int s = model->FlowSegments.CurrentIndex;
    const auto& bands = Charts_.PlotBands();
    if (s < 0 || s >= model->FlowSegments.Count() || static_cast<size_t>(s) >= bands.size() ||
        !bands[static_cast<size_t>(s)] || bands[static_cast<size_t>(s)]->Chart() != &chart)
        return nullptr;
    const TFlowSegment& seg = model->FlowSegments.GetItem(s);
    const bool placed = seg.Calced && seg.StartDotNum >= 0 && seg.EndDotNum > seg.StartDotNum;
    return placed && bands[static_cast<size_t>(s)]->Visible() ? bands[static_cast<size_t>(s)].get()
                                                              : nullptr;
}

bool TAnalysisPlotsFrm::MovesStart(const TCustomBand& band, double pixel) const {
    const TBaseChart* chart = band.Chart();
    if (!chart)
        return true;
    // Nearness is measured on the screen, not in axis values. With a band from 1 to 100 on a
    // logarithmic axis, a click at 20 is nearer to 1 by value, but lies 1.3 decades from it and
    // 0.7 from 100, so the end moves. A tie goes to the start.
    const double a = chart->xAxis->coordToPixel(band.StartValue());
    const double b = chart->xAxis->coordToPixel(band.EndValue());
    return std::fabs(pixel - a) <= std::fabs(pixel - b);
}

void TAnalysisPlotsFrm::ChartMove(TBaseChart& chart, QMouseEvent* event) {
    // Over a placed segment's plot, with no pick pending, the end a click would
    // move is marked; elsewhere no end is.
    TCustomBand* band = SegmentStart_ < 0 ? PlacedBandOn(chart) : nullptr;
    // With a button held the move is a drag and not the approach to a click, so the marks are
    // taken off.
    if (!band || event->buttons() != Qt::NoButton) {
        MarkMovingEnd(-1, false);
        return;
    }
    const TModel* model = Session().CurrentModel.get();
    // PlacedBandOn gave a band, so the model exists and its current index is valid. MovesStart
    // also decides in SegmentClick, which keeps the marked end and the end that moves the same.
    MarkMovingEnd(model->FlowSegments.CurrentIndex, MovesStart(*band, event->position().x()));
}

void TAnalysisPlotsFrm::MarkMovingEnd(int segment, bool start) {
    // Mouse moves arrive in great number, so the plots are redrawn only when the mark changes.
    // With no segment the start flag means nothing and is left out of the comparison.
    if (segment == MarkedSegment_ && (segment < 0 || start == MarkedStart_))
        return;
    const auto pen = [](QCPItemLine* line, bool moving) {
        if (line)
            line->setPen(moving ? QPen(QColor(Qt::red), 2, Qt::SolidLine)
                                : QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DotLine));
    };
    const auto& bands = Charts_.PlotBands();
    // Goes through all bands and not just the marked one, so that an end marked before gets its
    // thin dotted grey line back.
    for (size_t i = 0; i < bands.size(); ++i)
        if (TCustomBand* b = bands[i].get()) {
            const bool marked = static_cast<int>(i) == segment;
            pen(b->StartLine(), marked && start);
            pen(b->EndLine(), marked && !start);
            if (b->Chart())
                b->Chart()->replot(QCustomPlot::rpQueuedReplot);
        }
    MarkedSegment_ = segment;
    MarkedStart_ = start;
}

void TAnalysisPlotsFrm::ShowPickMarker(TBaseChart& chart, double x) {
    HidePickMarker();
    // The item belongs to the plot it is created on; PickMarker_ only refers to it, and
    // HidePickMarker removes it through that plot.
    auto* line = new QCPItemStraightLine(&chart);
    line->setObjectName(QStringLiteral("PickMarker"));
    line->setPen(QPen(QColor(Qt::red), 2, Qt::DashLine));
    line->setSelectable(false);
    line->setLayer(QStringLiteral("overlay"));
    line->point1->setCoords(x, 0);
    // The same x with a different y makes the endless line vertical.
    line->point2->setCoords(x, 1);
    PickMarker_ = line;
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void TAnalysisPlotsFrm::HidePickMarker() {
    if (PickMarker_) {
        // Fetched first because removeItem deletes the marker, after which it can no longer name
        // its plot; for the same reason the pointer is cleared below.
        QCustomPlot* plot = PickMarker_->parentPlot();
        plot->removeItem(PickMarker_);
        plot->replot(QCustomPlot::rpQueuedReplot);
    }
    PickMarker_ = nullptr;
}

bool TAnalysisPlotsFrm::DeleteLineAt(TBaseChart& chart, QPointF at) {
    // The user's slope lines are tried first, so where one crosses a segment's fitted line, a
    // click takes the slope line and leaves the segment alone.
    if (const int line = SlopeLineAt(chart, at); line >= 0) {
        chart.SlopeLines.DeleteLine(line);
        chart.replot(QCustomPlot::rpQueuedReplot);
        return true;
    }
    // A segment's fitted line on its own plot: the segment goes (undone as a pick).
    const int segment = Charts_.SegmentLineAt(chart, at);
    if (segment < 0)
        return false;
    RememberPick(segment);
    Charts_.ClearFlowSegment(segment);
    Charts_.DrawFlowSegments();
    Session().SetModified(true);
    return true;
}

void TAnalysisPlotsFrm::SetGrid(bool shown) {
    for (TBaseChart* chart : Charts_.Charts())
        chart->SetDottedGrid(shown);
}

void TAnalysisPlotsFrm::SetMarks(bool active) {
    for (TBaseChart* chart : Charts_.Charts())
        chart->MarksTipActive = active;
}

void TAnalysisPlotsFrm::SetZoom(bool allowed) {
    for (TBaseChart* chart : Charts_.Charts())
        chart->SetZoomAllowed(allowed);
    // Zooming and a waiting note could otherwise both answer the next press on a plot.
    if (allowed)
        NoteArmed = false;
}

void TAnalysisPlotsFrm::ToggleMaximized(TBaseChart& chart) {
    // While a plot is maximized, a call restores the normal layout whichever plot is passed. The
    // font sizes are set on the plot passed in, however, so a restoring call has to pass the
    // maximized one, or that plot keeps its full-size fonts.
    Maximized_ = Maximized_ ? nullptr : &chart;
    Analysis_.ChartMaximized = Maximized_ != nullptr;
    if (Maximized_)
        chart.ApplyFontSizes();
    else
        chart.ApplyCompactFontSizes();
    Place();
}

bool TAnalysisPlotsFrm::PrintChart(TBaseChart& chart, QPrinter& printer) {
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage("message3962");
        return false;
    }
    // The plot as it is on the screen, as large as the page takes it.
    const QRect page = painter.viewport();
    // Held to at least 1, so that a plot without a size causes no division by zero.
    const double w = std::max(chart.width(), 1), h = std::max(chart.height(), 1);
    // The smaller ratio keeps the whole plot on the page in its own proportions. A plot of 800 by
    // 400 on a page of 1000 by 1000 gives 1.25 and 2.5; with 1.25 it prints as 1000 by 500 and is
    // moved down by 250 to the middle.
    const double scale = std::min(page.width() / w, page.height() / h);
    const int width = static_cast<int>(w * scale), height = static_cast<int>(h * scale);
    painter.translate((page.width() - width) / 2, (page.height() - height) / 2);
    chart.toPainter(&painter, width, height);
    painter.end();
    return true;
}

bool TAnalysisPlotsFrm::PrintPreview(TBaseChart& chart) {
    QPrintPreviewDialog dialog(this);
    if (chart.width() > chart.height())
        dialog.printer()->setPageOrientation(QPageLayout::Landscape);
    // The dialog asks for the pages whenever it has to build the preview, so PrintChart may run
    // several times and must not change the plot's state. The captured reference holds because
    // exec() ends within this call.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &chart](QPrinter* printer) { PrintChart(chart, *printer); });
    dialog.exec();
    // Tells that the dialog was run, not that anything was printed.
    return true;
}

bool TAnalysisPlotsFrm::CopyChartPicture(TBaseChart& chart) {
    QClipboard* clipboard = QApplication::clipboard();
    const QPixmap picture = chart.toPixmap(chart.width(), chart.height());
    // Tested before the clipboard is touched, so a failed picture leaves what the user had copied
    // earlier.
    if (!clipboard || picture.isNull()) {
        ShowMessage("message3963");
        return false;
    }
    clipboard->setPixmap(picture);
    return true;
}

} // namespace tavix
