/*
 * Borrows the analysis charts from the series manager, arranges them in splitters and lets the
 * user choose the measured points that take part in the automatic match. The constructor lays out
 * the charts, hooks up the log-log chart and then restores curves, picks and derivative in
 * separate steps. Picks from clicks or commands go into Points_, and Remark redraws them on both
 * log-log curves, while the area tool keeps its own list that is read afresh when needed. Charts,
 * session and model belong to others and are looked up on each use. Release undoes the changes
 * made to the charts and hands them back, on close or at the latest in the destructor.
 */
#include "tavix/ui/automatch/AutosimulateForm.h"

#include "tavix/automatch/DocumentMatch.h"
#include "tavix/automatch/FittedNote.h"
#include "tavix/automatch/MatchedInputs.h"
#include "tavix/automatch/PointSelection.h"
#include "tavix/automatch/PressureReload.h"
#include "tavix/core/CaughtErrors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/DocumentState.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/MatchedCurvePlots.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QSplitter>

#include <QVBoxLayout>
#include <optional>

namespace tavix {

namespace {

// The point of the series nearest to a pixel position, within a few pixels;
// -1 when none is that near.
int NearestMeasuredPoint(std::initializer_list<const TBaseSeries*> series, QPointF at) {
    // Distances are compared squared, which spares a square root. A point 3 pixels across and 4
    // down gives 25, below 36, and is a hit; one exactly 6 pixels away is not, because the
    // comparison is strict.
    constexpr double tolerance = 6;
    double best = tolerance * tolerance;
    int index = -1;
    for (const TBaseSeries* s : series) {
        // Without both axes a value can't be turned into a pixel position, so such a series is
        // skipped.
        if (!s || !s->KeyAxis() || !s->ValueAxis())
            continue;
        for (int i = 0; i < s->Count(); ++i) {
            const double dx =
                s->KeyAxis()->coordToPixel(s->XValues()[static_cast<std::size_t>(i)]) - at.x();
            const double dy =
                s->ValueAxis()->coordToPixel(s->YValues()[static_cast<std::size_t>(i)]) - at.y();
            // The limit shrinks to the best distance so far, so on a tie the point found first
            // stays. A NaN distance fails the comparison and is never chosen.
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                index = i;
            }
        }
    }
    // The index doesn't tell which series it came from. The caller can use it for both log-log
    // curves because a pick is one index marked on each of them.
    return index;
}

} // namespace

TAutosimulateFrm::TAutosimulateFrm(TChartSeriesManager& charts, QWidget* parent)
    : TSingleDocumentFrm(parent), Borrowed_(charts) {
    setObjectName(QStringLiteral("AutosimulateFrm"));
    setWindowTitle(QStringLiteral("自动拟合"));
    const TModel* model = Model();
    // Must be set before Preselect runs below, since the list treats a Python model differently.
    // With no model the flag is false.
    Points_.SetPythonModel(model && !model->PythonModelId.empty());
    Layout();
    InstallHandlers();
    // Each step keeps what the ones before it did when it fails.
    try {
        RestoreFittedCurves();
    } catch (...) {
        LogCaughtError("Restoring the fitted curves");
    }
    try {
        Preselect();
    } catch (...) {
        LogCaughtError("Preselecting the matched points");
    }
    try {
        RebuildEarlyTimeDerivative();
    } catch (...) {
        LogCaughtError("Rebuilding the early-time derivative");
    }
    // RestoreFittedCurves can return before it touches the note, for a Python model for instance.
    // A text already on the chart then still gets the right visibility here.
    if (TBaseChart* chart = charts.LogLogChart())
        chart->ResultAnnotation->setVisible(charts.ModelCurvesShown() &&
                                            !chart->ResultAnnotation->text().isEmpty());
    // Charts that were not placed in this window are left alone. Queued replots are merged by
    // QCustomPlot, so a chart already queued above is not drawn twice.
    for (TBaseChart* chart : charts.Charts())
        if (isAncestorOf(chart))
            chart->replot(QCustomPlot::rpQueuedReplot);
}

TAutosimulateFrm::~TAutosimulateFrm() {
    // Has to happen in the destructor body: a chart still parented to a splitter would be deleted
    // with it when the QWidget base is destroyed. After a normal close this call does nothing.
    Release();
}

// The session keeps ownership. The result is null when there is no current model, so callers check
// it, and it should not be stored across a change of model.
TModel* TAutosimulateFrm::Model() const {
    return Borrowed_.Charts().Session().CurrentModel.get();
}

std::string TAutosimulateFrm::Language() const {
    return Borrowed_.Charts().Session().CurrentState.CurrentLanguageName;
}

void TAutosimulateFrm::Layout() {
    TChartSeriesManager& c = Borrowed_.Charts();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Split_ = new QSplitter(Qt::Horizontal, this);
    Split_->setObjectName(QStringLiteral("DCSplitPanel1"));
    outer->addWidget(Split_);
    const TDataManager* document = c.Session().DataManager();
    // A test-well type of 2 shows the log-log plot alone.
    if (document && document->BaseData.TestInfos.TestWellType == 2) {
        // Take comes before addWidget here and in the columns below, while the chart still has its
        // former parent; addWidget moves it into the splitter.
        Borrowed_.Take(c.LogLogChart(), Split_);
        if (c.LogLogChart())
            Split_->addWidget(c.LogLogChart());
    } else {
        // Builds one vertical pair. A missing chart is skipped, so a column may hold one chart or
        // none.
        const auto column = [&](const char* name, TBaseChart* top, TBaseChart* bottom) {
            auto* split = new QSplitter(Qt::Vertical, Split_);
            split->setObjectName(QString::fromLatin1(name));
            for (TBaseChart* chart : {top, bottom}) {
                if (!chart)
                    continue;
                Borrowed_.Take(chart, split);
                split->addWidget(chart);
            }
            Split_->addWidget(split);
        };
        column("DCSplitter2", c.LogLogChart(), c.HistoryChart());
        column("DCSplitter1", c.SemilogChart(), c.DimensionlessChart());
    }
    if (TCSQTChart* history = c.HistoryChart())
        history->SetTitleText(QString::fromStdString(HistoryTitleInWindow(Language())));
    for (TBaseChart* chart :
         {static_cast<TBaseChart*>(c.LogLogChart()), static_cast<TBaseChart*>(c.HistoryChart()),
          static_cast<TBaseChart*>(c.SemilogChart()),
          static_cast<TBaseChart*>(c.DimensionlessChart())})
        if (chart && chart->parentWidget()) {
            chart->ApplyCompactFontSizes();
            // Qt hides a widget when its parent changes, so a moved chart has to be shown again
            // explicitly.
            chart->show();
        }
}

void TAutosimulateFrm::InstallHandlers() {
    TChartSeriesManager& c = Borrowed_.Charts();
    TYYCSDSTChart* chart = c.LogLogChart();
    if (!chart)
        return;
    // Three separate sets of marks: picks on the pressure change, picks on the derivative, and the
    // area selection on the derivative. Remark can therefore redraw the picks without disturbing
    // the area marks. Without a log-log chart all three stay null, which the other methods check
    // for.
    Marks_ = std::make_unique<TPickMarks>(*chart);
    DerivativeMarks_ = std::make_unique<TPickMarks>(*chart);
    AreaDerivativeMarks_ = std::make_unique<TPickMarks>(*chart);
    if (TAreaSelectDots* area = chart->AreaSelectTool) {
        // The tool's selected indexes count along this series, and the match and the derivative
        // marks use them as such. Both callbacks below capture this window, so Release detaches
        // them.
        area->Series = c.LogLogActual;
        // The tool marks the pressure change; the window marks the derivative too.
        area->OnSelected = [this](TAreaSelectDots& tool) {
            const TBaseSeries* d = Borrowed_.Charts().LogLogActualDerivative;
            if (d && AreaDerivativeMarks_)
                AreaDerivativeMarks_->Mark(d, tool.SelectedIndexes(), PickMarkColor(*d));
        };
        area->OnCleared = [this](TAreaSelectDots&) {
            if (AreaDerivativeMarks_)
                AreaDerivativeMarks_->Mark(nullptr, {}, {});
        };
    }
    if (TCSQTChart* history = c.HistoryChart())
        if (history->ColorBand) {
            // The former setting is kept so that Release can put it back.
            HistoryBandDrag_ = history->ColorBand->AllowDrag();
            history->ColorBand->SetAllowDrag(false);
        }
    // A click on a measured point picks it while single picks are on (the
    // series themselves take no clicks: they are not selectable).
    Routes_.push_back(connect(chart, &QCustomPlot::mouseRelease, this, [this](QMouseEvent* event) {
        // The connection is kept in Routes_ because the chart outlives this window's use of it;
        // Release disconnects it.
        if (!SinglePicks_ || !event || event->button() != Qt::LeftButton)
            return;
        const TChartSeriesManager& m = Borrowed_.Charts();
        const int index =
            NearestMeasuredPoint({m.LogLogActual, m.LogLogActualDerivative}, event->position());
        // The search returns -1 for a click that hits nothing, and SelectPoint checks the upper
        // bound only.
        if (index >= 0)
            SelectPoint(index);
    }));
}

void TAutosimulateFrm::RestoreFittedCurves() {
    // The matched curves of the current parameters on the four plots, when model
    // curves are shown; a Python model's curves come from its engine's reply
    // through the matching dialog.
    TChartSeriesManager& c = Borrowed_.Charts();
    TModel* model = Model();
    TDataManager* document = c.Session().DataManager();
    if (!c.ModelCurvesShown() || !model || !model->PythonModelId.empty() || !document)
        return;
    // Done before the coordinate checks, so the parameter note appears even when the curves can't
    // be computed.
    ShowFittedParameters();
    const TCoordinateItems& list = document->Coordinates;
    if (list.CurrentIndex < 0 || list.CurrentIndex >= list.Count())
        return;
    // This result decides whether there is anything to draw and supplies HistoryStart. The curves
    // themselves are computed from the session's inputs below.
    const std::optional<TDocumentMatchedInputs> in =
        DocumentMatchedInputs(document->AnalysisData, list.GetItem(list.CurrentIndex).Number);
    if (!in)
        return;
    // The curves on the clock the match ran on: a gas well on pseudo-pressure
    // was matched on its shut-ins' pseudo-time (DocumentMatchClock), which the
    // session's inputs carry.
    const TMatchedCurveSet set = ComputeNativeMatchedCurves(*model, c.Session().AnalysisParams,
                                                            DocumentMatchedInputs(c.Session()));
    DrawMatchedCurves(c, set, in->HistoryStart);
    // The dimensionless plot's range over its curves in their new coordinates.
    if (TWYCSDSTChart* dimensionless = c.DimensionlessChart())
        c.FitDimensionlessChartToSeries(*dimensionless, 1);
}

void TAutosimulateFrm::Preselect() {
    const TChartSeriesManager& c = Borrowed_.Charts();
    if (!Model() || !c.LogLogActual || !c.LogLogActualDerivative)
        return;
    // Starts from an empty list, so earlier picks don't mix with the preselected ones. The area
    // selection is untouched and is passed on as input.
    ClearSelectedPoints();
    const std::vector<int> area = AreaPoints();
    Points_.Preselect(area, c.LogLogActual->Count(), c.LogLogActualDerivative->XValues(),
                      c.LogLogActualDerivative->YValues());
    Remark();
}

void TAutosimulateFrm::RebuildEarlyTimeDerivative() {
    TChartSeriesManager& c = Borrowed_.Charts();
    const TModel* model = Model();
    // Applies to certain model codes only; for the others the derivative on the dimensionless plot
    // stays as it was.
    if (!model || !RebuildsEarlyTimeDerivative(model->ModelCode) || !c.DimensionlessActual ||
        !c.DimensionlessActualDerivative)
        return;
    // AddPoints reads arrays from index 1.
    TaryDouble x{0.0}, y{0.0};
    // The leading zero is a filler that is not plotted: results 5, 6, 7 are passed as 0, 5, 6, 7.
    std::vector<double> dx, dy;
    EarlyTimeDerivative(c.DimensionlessActual->XValues(), c.DimensionlessActual->YValues(), dx, dy);
    x.insert(x.end(), dx.begin(), dx.end());
    y.insert(y.end(), dy.begin(), dy.end());
    // The old curve is cleared only after the new one has been computed, so an exception in the
    // calculation leaves the plot as it was.
    c.DimensionlessActualDerivative->Clear();
    c.DimensionlessActualDerivative->AddPoints(x, y);
}

bool TAutosimulateFrm::SelectPoint(int index) {
    const TBaseSeries* s = Borrowed_.Charts().LogLogActual;
    // Select stands last in the condition, so the list is changed only once the model, the series
    // and the upper bound have been checked. Its own refusal also gives false, and then nothing is
    // redrawn.
    if (!Model() || !s || index >= s->Count() || !Points_.Select(index))
        return false;
    Remark();
    return true;
}

void TAutosimulateFrm::ClearSelectedPoints() {
    // A Python model's list stays as it is (it is empty).
    Points_.Clear();
    Remark();
}

std::vector<int> TAutosimulateFrm::GetMatchPointIndexes() const {
    try {
        const TBaseSeries* s = Borrowed_.Charts().LogLogActual;
        // The qualification is needed: inside the class the plain name would find this member
        // instead of the free function. A missing series counts as zero points.
        return tavix::GetMatchPointIndexes(Points_.Points(), AreaPoints(), s ? s->Count() : 0);
    } catch (...) {
        LogCaughtError("Finding the matched points");
        // A failure looks the same to the caller as having no points; the log tells them apart.
        return {};
    }
}

std::vector<int> TAutosimulateFrm::AreaPoints() const {
    const TYYCSDSTChart* chart = Borrowed_.Charts().LogLogChart();
    if (!chart || !chart->AreaSelectTool)
        return {};
    return chart->AreaSelectTool->SelectedIndexes();
}

// Brings the marks in line with Points_, so every change to the list must be followed by this
// call.
void TAutosimulateFrm::Remark() {
    const TChartSeriesManager& c = Borrowed_.Charts();
    const std::vector<int>& points = Points_.Points();
    const auto mark = [&](TPickMarks* marks, const TBaseSeries* s) {
        if (!marks || !s)
            return;
        std::vector<int> inside;
        // The two curves may differ in length. With picks 2 and 40 and a derivative of 30 points,
        // the derivative gets a mark at 2 only, while Points_ keeps both.
        for (int i : points)
            if (i >= 0 && i < s->Count())
                inside.push_back(i);
        marks->Mark(s, inside, PickMarkColor(*s));
    };
    mark(Marks_.get(), c.LogLogActual);
    mark(DerivativeMarks_.get(), c.LogLogActualDerivative);
}

// Counts the marks drawn, not the entries of Points_, so picks outside the curve are not included.
int TAutosimulateFrm::MarkedCount() const {
    return Marks_ && Marks_->MarksCurve() ? Marks_->MarksCurve()->dataCount() : 0;
}

int TAutosimulateFrm::MarkedDerivativeCount() const {
    return DerivativeMarks_ && DerivativeMarks_->MarksCurve()
               ? DerivativeMarks_->MarksCurve()->dataCount()
               : 0;
}

void TAutosimulateFrm::ShowFittedParameters() {
    ShowFittedNote(Borrowed_.Charts(), SymbolsNumbered_);
}

// Also usable without the window, since it needs only the chart manager and the caller's flag.
// Errors are logged and not passed on, so a failed note doesn't stop the caller.
void ShowFittedNote(TChartSeriesManager& charts, bool& symbolsNumbered) {
    try {
        TYYCSDSTChart* chart = charts.LogLogChart();
        TModel* model = charts.Session().CurrentModel.get();
        if (!chart)
            return;
        // Emptied first, so a missing model or an exception further down doesn't leave the
        // parameters of an earlier fit on the chart.
        chart->ResultAnnotation->setText(QString());
        if (!model)
            return;
        const std::string language = charts.Session().CurrentState.CurrentLanguageName;
        const TDataManager* document = charts.Session().DataManager();
        const TFittedNote note = FittedParametersNote(
            model->Params, GetMessageText("message93", language), model->ModelName,
            language == "chinese", !model->PythonModelId.empty(), symbolsNumbered,
            [document](const std::string& code, double value) {
                return FromPseudoPressureValue(document ? &document->BaseData : nullptr, code,
                                               value);
            });
        // Building the note can change the model's parameters as well as read them, and the
        // document then counts as modified.
        if (note.ParamsChanged)
            charts.Session().SetModified(true);
        QString text = QString::fromStdString(note.Text);
        // A gas well's flowing period on test time: how far the gas near the
        // well has moved from the reservoir's state, which leaves k and S
        // approximate (pseudo-time at the flowing pressure overshoots it).
        if (const std::optional<double> change =
                document
                    ? document->FlowingGasMuCtChange(charts.Session().CurrentState.CurrentPeriodId)
                    : std::nullopt;
            !text.isEmpty() && change && *change > FlowingGasMuCtNoted) {
            // Added as a line of its own, and only to a note that has text. A change exactly at
            // the threshold adds nothing. QString::arg puts the formatted number into the
            // message's placeholder.
            text += QStringLiteral("\n") +
                    QString::fromStdString(GetMessageText("message7265", language))
                        .arg(QString::fromStdString(FormatNumber(1, *change)));
        }
        chart->ResultAnnotation->setText(text);
        // The text is set even while model curves are hidden; only its visibility depends on them.
        chart->ResultAnnotation->setVisible(charts.ModelCurvesShown() && !note.Text.empty());
        chart->SelectorActive = true;
        chart->replot(QCustomPlot::rpQueuedReplot);
    } catch (...) {
        LogCaughtError("Placing the matching note");
    }
}

std::string TAutosimulateFrm::NoteText() const {
    const TYYCSDSTChart* chart = Borrowed_.Charts().LogLogChart();
    return chart ? chart->ResultAnnotation->text().toStdString() : std::string();
}

void TAutosimulateFrm::SetAreaSelection(bool on) {
    TYYCSDSTChart* chart = Borrowed_.Charts().LogLogChart();
    if (!chart || !chart->AreaSelectTool)
        return;
    if (on) {
        chart->AreaSelectTool->Activate();
    } else if (chart->AreaSelectTool->IsActive()) {
        // Switching off asks the tool to deactivate and doesn't call its ClearSelection; the
        // method ClearSelection below does both.
        chart->AreaSelectTool->Deactivate();
    }
}

// Switching on drops the area selection but keeps the points already in Points_. Switching off
// empties Points_, including points that came from Preselect or from the select commands.
void TAutosimulateFrm::SetSinglePointSelection(bool on) {
    SinglePicks_ = on;
    TYYCSDSTChart* chart = Borrowed_.Charts().LogLogChart();
    if (on) {
        if (chart && chart->AreaSelectTool && !chart->AreaSelectTool->SelectedIndexes().empty())
            chart->AreaSelectTool->ClearSelection();
    } else {
        ClearSelectedPoints();
    }
}

// Shared frame for the select commands: it checks the model and series, gathers the plot's data,
// lets the given function change Points_ and redraws the marks.
void TAutosimulateFrm::Choose(const std::vector<int>& (*choice)(TMatchPointList&,
                                                                const TPlotPoints&)) {
    const TBaseSeries* s = Borrowed_.Charts().LogLogActual;
    if (!Model() || !s)
        return;
    const std::vector<int> area = AreaPoints();
    choice(Points_, {.Area = area, .SeriesCount = s->Count(), .X = s->XValues()});
    Remark();
}

void TAutosimulateFrm::SelectHundredPoints() {
    // The namespace is spelled out because the plain name would mean this member function.
    Choose(&tavix::SelectHundredPoints);
}

void TAutosimulateFrm::SelectAllPoints() {
    Choose(&tavix::SelectAllPoints);
}

bool TAutosimulateFrm::HasSelection() const {
    // Both the picks and the area selection are taken into account.
    return ClearAsksFirst(Points_, AreaPoints());
}

void TAutosimulateFrm::ClearSelection() {
    ClearSelectedPoints();
    // Later clicks pick nothing until SetSinglePointSelection turns picking on again.
    SinglePicks_ = false;
    TYYCSDSTChart* chart = Borrowed_.Charts().LogLogChart();
    if (chart && chart->AreaSelectTool) {
        chart->AreaSelectTool->ClearSelection();
        if (chart->AreaSelectTool->IsActive())
            chart->AreaSelectTool->Deactivate();
    }
}

// Makes the named pressure table the current one and recomputes the period's data from it. It
// changes the document and session only; redrawing the charts is left to the caller.
bool TAutosimulateFrm::ReloadPressureData(const std::string& tableName) {
    TDocumentSession& session = Borrowed_.Charts().Session();
    TDataManager* d = session.DataManager();
    if (!d || !d->DocumentFile)
        return false;
    // One entry per data set in the same order, so the indexes in the plan can be used on TestData
    // directly.
    std::vector<TPressureSetView> sets;
    for (int i = 0; i < d->TestData.Count(); ++i) {
        const TTestDataInformation& set = d->TestData.GetItem(i);
        sets.push_back({set.Selected, set.ParamCode, set.TableName});
    }
    const TPressureReloadPlan plan = PlanPressureReload(sets, tableName);
    // Unloading comes before the check on plan.Load, so sets may have been unloaded even when the
    // method returns false.
    for (int i : plan.Unload)
        d->TestData.UnloadData(i);
    if (plan.Load < 0)
        return false;
    d->TestData.LoadData(*d->DocumentFile, plan.Load);
    // Looked up after loading, because its data is copied or assigned into the analysis below.
    const TTestDataInformation& set = d->TestData.GetItem(plan.Load);
    TCurrentState& state = session.CurrentState;
    state.CurrentTableName = set.TableName;
    state.CurrentPressureName = set.SourceFile;
    TAnalysisDataManager& a = d->AnalysisData;
    a.PressureHistory = set.Data;
    const TCoordinateItems& list = d->Coordinates;
    // The period's data needs both a current period and a valid coordinate entry. Without them
    // only the pressure history is replaced.
    if (state.CurrentPeriodId >= 0 && list.CurrentIndex >= 0 && list.CurrentIndex < list.Count()) {
        // The order matters: the period is taken from the new history first, then its deltas, then
        // the data derived for the chosen coordinates.
        a.ExtractCurrentPeriod();
        a.ComputeDeltas();
        a.ComputePeriodData(state.CurrentPeriodId, state.CurrentPeriodType,
                            list.GetItem(list.CurrentIndex).Number, session.AnalysisParams);
    }
    session.SetModified(true);
    return true;
}

void TAutosimulateFrm::Release() {
    if (Released_)
        return;
    // Set before any work, so the destructor's call after closeEvent, or a nested call, returns at
    // once.
    Released_ = true;
    TChartSeriesManager& c = Borrowed_.Charts();
    try {
        // Runs while the callbacks are still attached, so clearing the area can also remove the
        // derivative marks. An exception here is logged and the charts are still given back.
        ClearSelection();
        if (TYYCSDSTChart* chart = c.LogLogChart())
            if (TAreaSelectDots* area = chart->AreaSelectTool) {
                area->OnSelected = nullptr;
                area->OnCleared = nullptr;
            }
    } catch (...) {
        LogCaughtError("Detaching the selection tools");
    }
    // The marks were built on the log-log chart, so they go before the chart is handed back.
    Marks_.reset();
    DerivativeMarks_.reset();
    AreaDerivativeMarks_.reset();
    for (const QMetaObject::Connection& route : Routes_)
        disconnect(route);
    Routes_.clear();
    if (TCSQTChart* history = c.HistoryChart()) {
        history->SetTitleText(QString::fromStdString(HistoryTitleOutside(Language())));
        if (history->ColorBand)
            history->ColorBand->SetAllowDrag(HistoryBandDrag_);
    }
    // Comes last, after title, band and connections have been dealt with, so the charts return
    // without this window's settings.
    Borrowed_.GiveBack();
}

void TAutosimulateFrm::closeEvent(QCloseEvent* event) {
    // Returns the charts on closing, without waiting for the window object to be destroyed.
    Release();
    TSingleDocumentFrm::closeEvent(event);
}

void RegisterAutosimulateWindow(TWindowRegistry& windows) {
    // The factory runs when a window is wanted, not at registration. It passes no parent, and the
    // unique_ptr hands ownership to whoever called it.
    RegisterPlotWindow(windows, "TAutosimulateFrm",
                       [](TChartSeriesManager& m, const TWindowContext&) {
                           return std::make_unique<TAutosimulateFrm>(m);
                       });
}

} // namespace tavix
