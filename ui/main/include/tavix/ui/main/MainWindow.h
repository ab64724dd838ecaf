#pragma once
// The main window: the frame of the analysis windows (an MDI area), the ribbon
// of commands, the settings menu with the language and unit systems, the status
// bar with the memory in use, and the busy lock (the window is disabled while a
// background computation runs). The document commands are TDocumentCommands; the
// window is their prompt. The commands that open the analysis windows and tools
// are the rows of WindowCommandTable (WindowCommands.h), enabled by the state of
// the document session; their windows come from a window registry (ui/common)
// that the program fills, so this library links none of the window libraries.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/main/DocumentCommands.h"
#include "tavix/ui/main/OutsidePrograms.h"
#include "tavix/ui/main/WindowCommands.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QGroupBox;

namespace tavix {

class TAnalysisPlotsFrm;
class TPopupChartFrm;
struct TPlotKindButton;
class TBaseChart;
class TChartSeriesManager;
class TdmMain;
class TDocumentSession;
class IMatchPointWindow;
class TRecentFileManager;
struct TChartToolReach;
struct TCoordinateChoice;
struct TWindowCommand;

class TMainFrm : public QMainWindow, public ILanguageAware, public IPrompt, public IMainWindow {
    Q_OBJECT
public:
    // dm may be null (tests); then the language is "chinese" and nothing is written.
    TMainFrm(IDocumentService& document, TdmMain* dm, QWidget* parent = nullptr);
    ~TMainFrm() override;

    // ILanguageAware
    void ApplyLanguage(const std::string& language) override;
    void ApplyUnitSystem(const std::string& unitSystem) override;

    // IPrompt
    TPromptAnswer AskYesNoCancel(std::string_view caption, std::string_view text) override;
    std::optional<std::filesystem::path> AskOpenFileName() override;
    std::optional<std::filesystem::path>
    AskSaveFileName(const std::filesystem::path& suggestion) override;
    void ShowMessage(std::string_view caption, std::string_view text, TMessageKind kind) override;

    TDocumentCommands& Commands() { return Commands_; }
    QMdiArea* MdiArea() const { return MdiArea_; }
    QTabWidget* Ribbon() const { return Ribbon_; }
    QAction* Action(const std::string& objectName) const;
    QLabel* MemoryPanel() const { return MemoryPanel_; }
    // The window's title as the window itself shows it, in the menu bar's row.
    QLabel* CaptionText() const { return CaptionText_; }

    // The language and unit-system menus (names of the files found).
    QMenu* LanguageMenu() const { return LanguageMenu_; }
    QMenu* UnitMenu() const { return UnitMenu_; }
    void LanguageMenu_Click(const std::string& name);
    void UnitMenu_Click(const std::string& name);

    // The recent-document list behind the "最近" button (may stay unset). The
    // window rebuilds the button's menu from it; the caller keeps the list alive
    // as long as the window and points its OnChange at RecentFilesChanged.
    void SetRecentFiles(TRecentFileManager* recentFiles);
    void RecentFilesChanged();
    QMenu* RecentMenu() const { return RecentMenu_; }
    // A click on a recent entry: a path whose file is gone leaves the list with a
    // message; any other opens through the same checks as a handed-over path.
    void RecentFileClick(const std::string& path);

    // The windows the commands open (an empty registry until set: every class is
    // then a stub) and the document session they are given. The caller keeps both
    // alive as long as the window.
    void SetWindowRegistry(const TWindowRegistry& windows) { Windows_ = &windows; }
    void SetDocumentSession(TDocumentSession* session) { Session_ = session; }
    // Opens a window of the registry by class name: a dialog modally (freed once
    // it is closed; the result is nullptr), any other window as a sub-window of
    // the MDI area, freed when it is closed (the result is that window), maximised
    // when it has the property "OpenMaximized". A window that cannot be made is
    // reported in a box; the result is then nullptr.
    QWidget* OpenWindow(std::string_view className);
    // The same for a command: modal runs the window modally whatever it is (a
    // stub included) and frees it; true when it was accepted. Modeless: true when
    // the window opened.
    bool ShowWindow(std::string_view className, bool modal);
    bool RunModalWindow(std::string_view className) override { return ShowWindow(className, true); }

    // Runs the command of WindowCommandTable with that name as its action does:
    // the check (a refusal shows its message and changes nothing), the step tool
    // bars, closing the open analysis windows, then its window or program. False
    // when it was refused, an analysis window would not close, or the name is
    // unknown. A failure inside is reported, never passed on.
    bool RunCommand(std::string_view name);
    // The fluid values of the analyses after the well or fluid data are confirmed:
    // the multiphase mobility (base "3.3" and the well record), then the
    // document's pseudo-pressure table for its fluid and gas kind, built by the
    // Python property module on a worker thread while the wait box shows (plain
    // pressure empties it). A failure says why in the user's language and leaves
    // the table and values as they were; false then.
    bool PrepareFluidValues();
    // After an open: a document on pseudo-pressure whose stored table is missing
    // or unfit gets it rebuilt; when that fails, the user is told and the stored
    // table stays.
    void RebuildPseudoPressureAfterOpen();
    // The pressure history made again from the current data (after the table
    // or the method changed), and a selected period with it.
    void RefreshPressureHistory();
    // Shows the step tool bars of a workflow step (StepToolBars) on the control bar.
    void ShowStepToolBars(int step);
    // Lays the shown step tool bars out left to right, in as many rows as the
    // window's width needs; a bar wider than the window alone keeps the rest of
    // its commands in the menu of its "»" button.
    void PlaceStepToolBars();
    // Closes every analysis window of the MDI area; false when one stays open (a
    // window busy with its work may refuse).
    bool CloseAllDocumentForms();
    // The control bar and a step tool bar on it by name ("TlBrTool" ...).
    QWidget* ControlBar() const { return ControlBar_; }
    QToolBar* StepToolBar(std::string_view name) const override;
    // The outside programs' launcher (the program's QProcess one until set; the
    // caller keeps a set one alive as long as the window).
    void SetProgramLauncher(IProgramLauncher* launcher) {
        Launcher_ = launcher ? launcher : &ProcessLauncher_;
    }
    // The analysis charts the model change runs on (none until set).
    void SetAnalysisCharts(IAnalysisCharts* charts) { Charts_ = charts ? charts : &NoCharts_; }
    IAnalysisCharts& AnalysisCharts() const override { return *Charts_; }
    // The plots window of the open document's plots in the MDI area (none: the
    // window goes, giving its plots back); the analysis state of the document
    // is reset with it.
    void ShowAnalysisPlots(TChartSeriesManager* charts);
    TAnalysisPlotsFrm* AnalysisPlots() const;
    // The open automatic simulation window, whose match points the
    // automatic-matching bar picks; none when it is not open.
    IMatchPointWindow* MatchPointWindow() const override;

    // IMainWindow
    bool SetCurrentModelByCode(const std::string& code) override;
    TAnalysisContext& Analysis() override { return Analysis_; }
    IPreprocessHost* PreprocessHost() override;
    TBaseChart* CurrentChart() override;
    bool SelectFlowPeriodAt(double time) override;
    void RedrawRateLine() override;
    void RedrawAuxiliaryCurves() override;
    // Presses the plot-kind button of a flow segment's plot abbreviation ("XXT",
    // "BDST" ...) on the straight-line analysis bar, showing that plot in the
    // popup chart beside the straight-line window.
    void ShowPlotByName(std::string_view plotName) override;

    // The analysis plots switched to the coordinate system of a choice of the
    // coordinate dialog (TCoordinateSelectFrm), the period's data computed in it
    // and every plot redrawn. After a fit drawn in the automatic simulation window
    // the matched curves are drawn again in the new system (the registry's
    // operation "RedrawMatchedCurves"); otherwise the model's flow segments, its
    // curve on the dimensionless plot and the stored pictures, results and lines
    // (ChartInformationTable, ParamInformationTable, LineInformationTable) go,
    // and when there is any of them the user is asked first. False when nothing
    // switched: the current system, no such system, declined, or the period has
    // no data in it.
    bool SwitchCoordinateSystem(const TCoordinateChoice& choice);
    // A gas well's shut-ins read on pseudo-time (on) or on the test time (off),
    // the choice stored in the document (TTestInfosRecord::GasPseudoTime): the
    // coordinate titles, the period's data, every plot and the model's curves
    // are made again on the new clock, which the next fit runs on. A record
    // whose pressures leave the pseudo-pressure table's range is refused with
    // the two ranges in the unit system's pressure unit. False when nothing
    // changed (no gas well on pseudo-pressure, refused, or already so).
    bool SwitchGasPseudoTime(bool on);

    // "模型信息" (ShowModelInfos on the analysis bar): the current model's name
    // with the document's fluid kind in a box; nothing without a model.
    void ShowModelInfosClick();

    // "打印": the print preview of the plot last used (the log-log plot before
    // any), printing to a printer or a PDF file; false without plots.
    bool PrintCurrentChart();
    // Which of the shown plots a command is to act on, asked when there are several.
    TBaseChart* AskWhichPlot();
    // "确定回归": down exactly while the current flow segment is not fitted and
    // has no range of two different points.
    void UpdateAnalyseButton();
    // "下一步常规分析": refused without the well data or a period ("message60")
    // or without a model ("message61"); otherwise the plots are drawn again and
    // the straight-line analysis opens. True when it opened.
    bool NextToConventionalAnalysis();

    // The popup chart of the straight-line analysis bar, made on first use at
    // the right edge of the window's area; PopupChartForm is none before.
    TPopupChartFrm* GetPopupChartForm();
    TPopupChartFrm* PopupChartForm() const;
    // The popup lets its plot go (its button goes up) and hides.
    void HidePopupChart();
    // The straight-line window's log-log plot made to end where the popup begins,
    // and every window filling the area to start where the results table ends.
    void KeepLogLogBesidePopup();
    // Stops the windows that follow the places of the popup, the results table
    // and the area's windows from reaching back into this window (its teardown).
    void StopFollowingPlaces();
    // The analysis window of that class in the MDI area, or none.
    QWidget* AnalysisWindowOfClass(std::string_view className) const;

    // Called after the language or the unit system was changed from the menu (the
    // program hands them on to the document).
    std::function<void(const std::string&)> OnLanguageChanged;
    std::function<void(const std::string&)> OnUnitSystemChanged;

    // Recomputes the enabled state of the commands from the document session (the
    // rules of ComputeActionState), hides a command whose outside program is
    // absent, and sets the caption (the document name, and " *" while it has
    // unsaved changes). Failures leave the rest as it was.
    void UpdateActions() override;
    // One tick of the 500 ms timer: busy lock and memory display.
    void Timer1Timer();
    // What a handed-over document waits for now (a modal dialog, a menu,
    // background work); empty when the window is free to open it.
    std::string HandOverWaits() const;
    size_t HandedOverWaiting() const { return HandedOver_.size(); }

public Q_SLOTS:
    // A document named on the command line or chosen from the recent list.
    void OpenDocumentByName(const QString& path);
    // A document handed over by a second start. It opens only while the window
    // is free (HandOverWaits is empty): never under an open modal dialog (a
    // Save As would write the new document under the typed name), a menu, or
    // background work; until then it waits, and the documents handed over
    // open in the order they came.
    void HandOverDocument(const QString& path);
    // Brings the window forward (restored to maximised when minimised).
    void RaiseWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Disconnects everything that the windows it holds would call back into this
    // window with (event filters, destroyed() callbacks, the area's signals).
    void CutWindowCallbacks();
    QAction* MakeAction(std::string_view name, const QString& caption);
    QGroupBox* MakeGroup(QWidget* page, const char* name, const QString& title,
                         std::initializer_list<QAction*> actions);
    void BuildActions();
    void BuildRibbon();
    void BuildControlBar();
    // The grid, marks, zoom, note and slope-line buttons of the plots.
    void BuildChartToolButtons();
    // The diagnosis bar's regression pickers and the automatic-matching bar
    // (PointSelectionBars.cpp).
    void BuildPointSelectionBars();
    // The straight-line analysis bar, the report bar and the export buttons
    // (AnalysisBars.cpp).
    void BuildAnalysisBars();
    // Print, picture export and the plot buttons of the tool bars (PlotCommands.cpp).
    void BuildPlotCommands();
    void UpdatePlotCommands();
    TBaseChart* PlotCommandChart() const;
    void PointerClick(bool down);
    void ShowDiagnosisPointCount();
    void PlotKindClick(const TPlotKindButton& button, bool down);
    // The results table (btn5): shown while the button is down.
    void ShowResultsTable(bool down);
    // Every straight-line plot's regression picker armed (down) or disarmed.
    void SelectDotsForRegression(bool down);
    // The simulation window opened: the pressure data sets listed, and the area
    // and single-point buttons up when it goes.
    void AttachMatchPointWindow(QWidget& window);
    void FillAutoPressureList();
    void ReleasePointButtonsWhenGone(QWidget& window);
    // The note and slope buttons up after the click they armed.
    void ReleaseChartToolButtons();
    // The plots of the active analysis window that a chart tool button reaches
    // (ChartToolReach of its class); none for the plots window or another class.
    std::vector<TBaseChart*> ActiveWindowCharts(bool TChartToolReach::*tool) const;
    // After a load (DocumentRestore.cpp): the analysis window the document was
    // saved with opened again (CurrentFrmName), the ribbon on its tab, and one
    // box naming what could not be restored; the document stays unmodified.
    void RestoreOpenedDocument();
    // An analysis window a load reopens is recorded as the open one
    // (CurrentFrmName) while it lives.
    void RememberAnalysisWindow(std::string_view className, QWidget& window);
    void ApplyActionState();
    // Enables the action or widget of that object name, when there is one.
    void EnableByName(std::string_view name, bool enabled);
    void RunCommandAction(const TWindowCommand& command);
    bool RunBaseDataChange();
    // After a well or fluid form's OK: when the change touches what the shown
    // results rest on, the new-data question; its Cancel puts the data back
    // (false). True when nothing was asked or the user confirmed.
    bool ConfirmBaseDataChange();
    void StartOutsideProgram(std::string_view key);
    std::unique_ptr<QWidget> MakeWindow(std::string_view className);
    bool RunModal(QWidget& window);
    std::filesystem::path ProgramFolder() const;
    void BuildMenus();
    void BuildStatusBar();
    void FillSettingMenu(QMenu* menu, QActionGroup* group, const std::filesystem::path& folder,
                         bool language);
    void PlaceVersionLabels();
    void PlaceCaptionText();
    void LayOutClientArea();
    std::string Message(std::string_view key) const;
    std::string Language() const;

    IDocumentService& Document_;
    TdmMain* Dm_;
    TWindowRegistry NoWindows_;
    const TWindowRegistry* Windows_ = &NoWindows_;
    TDocumentSession* Session_ = nullptr;
    TDocumentCommands Commands_;
    QMdiArea* MdiArea_ = nullptr;
    QTabWidget* Ribbon_ = nullptr;
    QLabel* MemoryPanel_ = nullptr;
    QLabel* DocumentPanel_ = nullptr;
    QLabel* BusyPanel_ = nullptr;
    QLabel* CaptionText_ = nullptr;
    QWidget* VersionLabels_ = nullptr;
    QMenu* LanguageMenu_ = nullptr;
    QMenu* UnitMenu_ = nullptr;
    QMenu* RecentMenu_ = nullptr;
    TRecentFileManager* RecentFiles_ = nullptr;
    bool ShownModified_ = false;
    QActionGroup* LanguageGroup_ = nullptr;
    QActionGroup* UnitGroup_ = nullptr;
    std::map<std::string, QAction*> Actions_;
    QWidget* ControlBar_ = nullptr;
    std::map<std::string, QToolBar*, std::less<>> StepBars_;
    std::vector<std::string> ShownStepBars_;
    TAnalysisContext Analysis_;
    IAnalysisCharts NoCharts_;
    IAnalysisCharts* Charts_ = &NoCharts_;
    QPointer<TAnalysisPlotsFrm> Plots_;
    QPointer<TPopupChartFrm> Popup_;
    QPointer<QWidget> Results_;
    TProcessLauncher ProcessLauncher_;
    IProgramLauncher* Launcher_ = &ProcessLauncher_;
    // The data a well or fluid form found, while it is open over shown results.
    std::optional<TBaseDataSnapshot> PendingChange_;
    std::map<std::string, QPointer<QWidget>, std::less<>> KeptWindows_;
    QTimer Timer1_;
    std::string UnitSystem_;
    std::string Language_;
    // Documents handed over while the window was not free, and the timer that
    // looks again.
    std::deque<QString> HandedOver_;
    QTimer HandOverTimer_;
};

// Stands in for the in-memory document until the document layer provides it:
// no document is open and every command that needs one says so.
class TUnavailableDocumentService : public IDocumentService {
public:
    explicit TUnavailableDocumentService(std::string language = "chinese")
        : Language_(std::move(language)) {}
    bool IsOpen() const override { return false; }
    bool IsModified() const override { return false; }
    std::filesystem::path FileName() const override { return {}; }
    bool IsDocumentFile(const std::filesystem::path& fileName) const override;
    bool New(const std::filesystem::path&, std::string& error) override;
    bool Open(const std::filesystem::path&, std::string& error) override;
    bool Save(std::string& error) override;
    bool SaveAs(const std::filesystem::path&, std::string& error) override;
    void Close() override {}

private:
    std::string Unavailable() const;
    std::string Language_;
};

} // namespace tavix
