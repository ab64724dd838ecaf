#pragma once
// The well-test design window (TWellDesignFrm, "试井设计") over the logic of
// tavix/design/WellDesign.h and DesignPeriod.h: the embedded parameter editor,
// the schedule table with its tool bar, and four plots (test history, log-log,
// PPD, SLPD). A design runs on the window's own worker, natively on a copy of the
// current model or through the Python design request; the main window's wait box
// shows meanwhile and its Stop ends the run. A refused editor entry or a schedule
// with a repeated time starts no run; a failed or stopped run shows its message
// and leaves the previous design drawn. The editor is embedded at the first show
// (after a model just chosen took the remembered values of the last design). Closing the window
// during a run stops the worker and waits for it.

#include "tavix/design/WellDesign.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QToolButton;

namespace tavix {

class IMainWindow;
class TBaseSeries;
class TDataManager;
class TDocumentSession;
class TdmMain;
class TParamsEditorFrm;
class TWindowRegistry;

// The parameters of the last design in this run of the program.
TDesignParamMemory& DesignParamMemory();

class TWellDesignFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TWellDesignFrm(TDocumentSession* session, TdmMain* dm, IMainWindow* main,
                   QWidget* parent = nullptr);
    ~TWellDesignFrm() override;

    // Shows a message (caption, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> ShowMessage;
    // Called after a run's outcome has been drawn and told.
    std::function<void()> OnRunFinished;
    // Replaces the run on the worker (tests).
    TDesignWorker::TRun RunOverride;
    // A model was chosen and not matched yet; the model curves were shown when
    // the document was loaded. They decide the restoring of the last design's
    // values and the automatic design at the first show; the registration sets
    // them from the main window's analysis state.
    bool ModelJustSelected = false;
    bool CurvesShownAtLoad = false;

    // The table.
    std::vector<TScheduleRow> Rows() const;
    void SetRows(const std::vector<TScheduleRow>& rows);
    void LoadSchedule();
    void CheckSchedule();
    void AddRowBtnClick();
    void InsertRowBtnClick();
    void DeleteBtnClick();
    void SortBtnClick();
    void ExportBtnClick();
    // The design run: false when nothing was started (refused, or nothing to run).
    bool DesignBtnClick();
    bool Running() const;
    void StopDesign();
    // The plots of the period under a time of the history plot.
    void ShowPeriodAt(double time);
    // The plots of flow period k (from 1) of the last design.
    void ShowPeriod(int k);
    // Zoom of a plot into the whole window and back (while ZoomChk is ticked).
    void ToggleZoom(TBaseChart* chart);

    // The state of the last design that gave a result.
    TTestDataRecord Schedule;
    std::optional<TDesignResult> Design;
    std::vector<double> PeriodEndTimes, PeriodRates;
    double InitialPressure = 0;
    bool IsSlugModel = false;
    double ClickTime = 0;
    TPeriodPlots Plots; // the period shown
    bool IsZoomed = false;

    TParamsEditorFrm* ParamsEditor = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* ParamsPanel = nullptr;
    QScrollArea* ParamsScroll = nullptr; // holds ParamsPanel
    QGroupBox* GroupBox2 = nullptr;
    QToolButton* AddRowBtn = nullptr;
    QToolButton* InsertRowBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* ExportBtn = nullptr;
    QTableWidget* DataTree = nullptr;
    QCheckBox* ZoomChk = nullptr;
    // The flow period shown on the three period plots (also picked by a double
    // click on the history plot), and the clock of the log-log plot: the
    // superposition time of the schedule (a period after a flow history) or the
    // elapsed time.
    QLabel* PeriodLbl = nullptr;
    QComboBox* cbPeriod = nullptr;
    QLabel* ClockLbl = nullptr;
    QComboBox* cbClock = nullptr;
    QPushButton* ParamsSetBtn = nullptr;
    QPushButton* DesignBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QWidget* pnlPPD = nullptr;
    QWidget* pnlYYCSDST = nullptr;
    QWidget* pnlSLPD = nullptr;
    QWidget* pnlCSQT = nullptr;
    TBaseChart* HistoryChart = nullptr;
    TBaseChart* LogLogChart = nullptr;
    TBaseChart* PPDChart = nullptr;
    TBaseChart* SLPDChart = nullptr;
    TBaseSeries* FlowSeries = nullptr;
    TBaseSeries* ModelPressureSeries = nullptr;
    TBaseSeries* DeltaPSeries = nullptr;
    TBaseSeries* DerivativeSeries = nullptr;
    TBaseSeries* PPDSeries = nullptr;
    TBaseSeries* SLPDSeries = nullptr;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string Text(const char* key) const;
    void Tell(const std::string& captionKey, const std::string& text);
    void BuildLeftPanel(QSplitter& splitter);
    QGroupBox* BuildScheduleGroup();
    void BuildPlotColumns(QSplitter& splitter);
    void ConnectControls(QSplitter& splitter);
    void CreateCharts();
    void SetTitles();
    TDesignWorker::TRun MakeRun(TModel& model, TDataManager& document, const TTestDataRecord& sent);
    bool StartRun(TDesignWorker::TRun run);
    void TakeOutcome(TDesignOutcome outcome);
    void DrawPlots();
    void FitHistoryAxes();
    void FillPeriodList();
    void StoreEditedSchedule();
    void StopAndWait();
    void FirstShow();
    void EmbedEditor();
    // The model parameters a design cannot go without that hold no value (their
    // labels); empty when there is no model.
    std::vector<std::string> MissingInputs() const;

    TDocumentSession* Session_;
    TdmMain* Dm_;
    IMainWindow* Main_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    std::unique_ptr<TDesignWorker> Worker_;
    int BusyStop_ = 0;
    bool Shown_ = false;
    bool Closed_ = false;
    bool Filling_ = false;             // the table is being filled by the window, not edited
    int ShownPeriod_ = 0;              // the period on the plots (from 1), 0 none
    bool AxesFitPending_ = false;      // the history plot's axes to fit to its new size
    TPeriodPlots FirstPeriodPlots_;    // the first period's, as the design gave them
    std::optional<bool> KeepModified_; // the flag an automatic run restores
    // What the run going on was started with; the window's state on a result.
    struct TPendingRun {
        TTestDataRecord Schedule;
        double InitialPressure = 0;
        bool IsSlugModel = false;
        std::vector<double> PeriodEndTimes, PeriodRates;
    } Pending_;
    QWidget* ZoomSavedParent_ = nullptr;
    int ZoomSavedIndex_ = 0;
    QWidget* ZoomedChart_ = nullptr;
};

// Registers the design window, the parameter editor and the results table under
// their class names.
void RegisterDesignWindows(TWindowRegistry& windows);

} // namespace tavix
