#pragma once
// What the windows reach of the main window without linking it: the analysis
// state the commands and the windows share (which analysis window was opened
// last, the report kind, the flags the matching windows set), the
// main window's own operations a window calls (replacing the current model,
// recomputing the enabled commands), and the operations of the analysis charts
// that the main window runs when the current model changes. A window finds the
// first two in its TWindowContext; the chart series manager implements the third.

#include <string>
#include <string_view>
#include <vector>

class QToolBar;

namespace tavix {

class TBaseChart;
class TModel;

// The analysis state that lives for the whole run, not in the document.
struct TAnalysisContext {
    // The analysis window a command opened last ("ModelDiagnoseFrm",
    // "SimulateAnalyseFrm", "AutosimulateFrm", "LinearAnalyseFrm",
    // "SimulateAnalyseFrm05"); the analysis windows read it.
    std::string ActiveAnalysisWindowName;
    // 0 basic report, 1 standard, 2 oilfield, 4 and 5 the two customer formats.
    int ReportKind = 0;
    // Read by the multi-well window: 1 injection and production together, 2 one
    // injector and one producer.
    int MultiWellMode = 0;
    // Set by the automatic matching dialog after a fit; the pressure calculation
    // of a two-rate test needs it.
    bool AutoMatchDoneFlag = false;
    // Model parameters have been matched and not yet discarded.
    bool MatchingResults = false;
    // A model was chosen and not yet matched: the design window starts its
    // parameters from the last design's values of the codes the models share.
    bool ModelJustSelected = false;
    // The model curves were shown when the document was loaded; cleared by a
    // model choice, by the preparation of the test data and by a new document.
    // The design window runs a design at its first show when it is set.
    bool CurvesShownAtLoad = false;
    // The main window has converted the period for the slug-test analysis.
    bool SlugAnalysisReady = false;
    // Set by the pressure-calculation window when it has a result.
    bool PressureResultFlag = false;
    // The analysis method that keys the chart notes and pictures: 0 model
    // diagnosis, 1 straight-line analysis, 2 to 5 the short-term and multi-well
    // analyses, -1 pre-processing.
    int CurrentAnalysisMethod = 0;
    // One analysis plot fills the plots window.
    bool ChartMaximized = false;
    // The time (h) of the last click on the history plot.
    double LastClickedTime = 0;
    // The absolute permeability (um2) the in-window profile analysis divides
    // the local permeability by; TInputKFrm writes it.
    double AbsolutePermeabilityValue = 0.1;
    // The history plot spans the rate changes as well as the pressures.
    bool WholeHistory = false;
    // The multilayer models use the layer rates entered ("考虑流量").
    bool ConsiderLayerRates = false;
    // The chart tool buttons that are down (coarse grid, point values, zoom); a
    // window with plots of its own reads them when it builds its plots.
    bool GridShown = false;
    bool MarksShown = false;
    bool ZoomAllowed = false;
    // The time-axis-format button ("时间轴格式") is down: the pre-processing plot
    // runs on dates, and every plot's point read-out writes a point's time as its
    // date and time.
    bool TimeAsDate = false;
    // The match points of the automatic simulation window: its selected points
    // and the log-log plot's area selection, as indexes into the current period's
    // points (from 0); the matching dialog fits GetMatchPointIndexes of them.
    std::vector<int> SelectedMatchPoints, AreaMatchPoints;

    // What belongs to one document goes with it (New, Open); the analysis window
    // opened last, the report and multi-well settings and the tool buttons stay
    // for the run.
    void ResetForDocument() {
        TAnalysisContext kept;
        kept.ActiveAnalysisWindowName = ActiveAnalysisWindowName;
        kept.ReportKind = ReportKind;
        kept.MultiWellMode = MultiWellMode;
        kept.ConsiderLayerRates = ConsiderLayerRates;
        kept.GridShown = GridShown;
        kept.MarksShown = MarksShown;
        kept.ZoomAllowed = ZoomAllowed;
        kept.TimeAsDate = TimeAsDate;
        kept.AbsolutePermeabilityValue = AbsolutePermeabilityValue;
        *this = kept;
    }
};

// The operations of the main window's analysis plots that the pre-processing
// window runs after it changed the document's analysis data; the plots window
// implements them.
class IPreprocessHost {
public:
    virtual ~IPreprocessHost() = default;
    // The rate changes lined up with the pressure samples of the document's
    // analysis data (the extended flow-period table; a change after the last
    // sample ends the rate history there).
    virtual void AlignFlowPeriodsToPressure() = 0;
    // The analysis plots redrawn from the document after a data change: no period
    // is selected, so the history plot shows the test without a period band and
    // the period plots, segment results and model curves are cleared.
    virtual void RefreshCharts() = 0;
    // The current period computed again from a start point (h, MPa) and every
    // plot redrawn; false when the period computation failed.
    virtual bool RecomputePeriod(double startTime, double startPressure) = 0;
    // "下一步模型诊断": the model-diagnosis command of the main window.
    virtual void RunModelDiagnosis() = 0;
};

// The operations of the analysis charts that a change of the current model runs.
// The chart series manager overrides them; each does nothing here, so the main
// window runs without charts.
class IAnalysisCharts {
public:
    virtual ~IAnalysisCharts() = default;
    virtual void ClearAnnotations() {}
    virtual void ClearFittedLines() {}
    virtual void DeactivateTools() {}
    virtual void ResetFlowSegmentResults() {}
    virtual void FreeSegmentBands() {}
    virtual void CreateSegmentBands(TModel& /*model*/) {}
    virtual void ClearSelectionBands() {}
    virtual void ClearModelCurves() {}
    virtual void UpdateModelCurveVisibility() {}
    // Whether model curves are drawn on the plots.
    virtual bool ModelCurvesShown() const { return false; }
};

class IMatchPointWindow;

// The main window's operations a window calls.
class IMainWindow {
public:
    virtual ~IMainWindow() = default;
    // Makes the model of that code the current one (the model-selection and report
    // windows call it). True when the current model is the one asked for; a code
    // that gives no model is reported and the current model stays.
    virtual bool SetCurrentModelByCode(const std::string& code) = 0;
    // Recomputes the enabled state of the commands from the document.
    virtual void UpdateActions() = 0;
    virtual TAnalysisContext& Analysis() = 0;
    // The analysis plots of the open document (the chart series manager, which
    // the analysis windows borrow plots from); charts that do nothing when no
    // document is open.
    virtual IAnalysisCharts& AnalysisCharts() const {
        static IAnalysisCharts none;
        return none;
    }
    // Selects the flow period at a time (h) of the history and draws its data
    // on the plots; false when none was selected.
    virtual bool SelectFlowPeriodAt(double /*time*/) { return false; }
    // The history plot's rate line drawn again from the rate history (its first
    // rate drawn as the second, the rate before the first change being unknown),
    // and the log-log plot's ticked auxiliary curves (early time, PPD, SLPD)
    // removed and drawn again; nothing without plots.
    virtual void RedrawRateLine() {}
    virtual void RedrawAuxiliaryCurves() {}
    // The analysis plots of the open document, when they are shown.
    virtual IPreprocessHost* PreprocessHost() { return nullptr; }
    // The open automatic simulation window, whose match points the matching
    // dialog fits; none when it is not open.
    virtual IMatchPointWindow* MatchPointWindow() const { return nullptr; }
    // The chart the user last chose for chart commands (picture export), or none.
    virtual TBaseChart* CurrentChart() { return nullptr; }
    // Shows the plot of a flow segment's plot abbreviation ("XXT", "BDST" ...)
    // beside the straight-line analysis window, pressing its plot button.
    virtual void ShowPlotByName(std::string_view /*plotName*/) {}
    // The main window's step tool bar of that name ("PressureCalculateBar"), where
    // a window puts its buttons; none without a main window.
    virtual QToolBar* StepToolBar(std::string_view /*name*/) const { return nullptr; }
    // Runs the window of a registered class modally (the report window's data
    // button opens the well data windows so); true when it closed with OK.
    virtual bool RunModalWindow(std::string_view /*className*/) { return false; }
};

// The new-data dialog ("新数据处理"): after OK the main window reads whether the
// analysis results are kept and whether the flow period is dropped.
class IBaseDataChangeDialog {
public:
    virtual ~IBaseDataChangeDialog() = default;
    virtual bool KeepResults() const = 0;
    virtual bool DropPeriod() const = 0;
};

} // namespace tavix
