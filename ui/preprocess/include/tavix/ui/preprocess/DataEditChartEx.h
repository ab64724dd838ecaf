#pragma once
// The pre-processing window "数据预处理" (TDataEditChartEx): the selected test
// data and the rate history on one data-editing plot, with the flow-rate lines,
// the captioned flow-period bands and the pre-processing tool bar (TlBrLddxz).
// The user marks flow periods at pressure points, deletes, inserts and moves
// points and undoes them; each edit acts on the window's copy (TPreprocessData)
// and is written into the document at once, in memory and through into the open
// document file, so closing the window, a command that closes it, or an end of
// the program loses none. The undo store lives with the window; "确定" ends it.
//
// Everything the window decides is in ui/preprocess/logic; this class places
// the plot and the buttons and turns mouse clicks into point indexes.

#include "tavix/preprocess/PreprocessData.h"
#include "tavix/preprocess/PreprocessRules.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QToolBar;
class QToolButton;
class QComboBox;
class QScrollArea;

namespace tavix {

class TDocumentSession;
class TDataManager;
class TBaseSeries;
class TFlowSegmentLine;
class TAxisBandTool;
class TMulitiDotSelect;
class TWindowRegistry;

// The point-rate dialog's answer: the rate before the point in m3/d, with the
// gas-oil ratio (scf/STB) and water cut (fraction) of oil-water and multiphase
// wells (0 for the others).
struct TPointRate {
    double Rate = 0;
    double Gor = 0;
    double WaterCut = 0;
};

// What the window asks the user; tests answer it.
class IPreprocessPrompt {
public:
    virtual ~IPreprocessPrompt() = default;
    // The rate before a marked point, for the document's fluid kind and liquid
    // density (base parameter "3.1", g/cm3); nothing on Cancel.
    virtual std::optional<TPointRate> AskRate(double hours, double pressure, int fluidKind,
                                              double density) = 0;
    // A point to insert (h, MPa), starting from the place clicked; nothing on Cancel.
    virtual std::optional<std::pair<double, double>> AskPoint(double hours, double pressure) = 0;
    virtual bool AskOkCancel(const std::string& text, const std::string& caption) = 0;
    virtual void Say(const std::string& text, const std::string& caption) = 0;
    // The flow-period type dialog; nothing on Cancel.
    virtual std::optional<TFlowTypeChoice> AskFlowType() = 0;
    // The shut-in dialog (it changes the document itself on OK).
    virtual void ShowShutInDialog(TDocumentSession& session) = 0;
};

// The editing tool that is down on the tool bar.
enum class TPreprocessTool {
    None,
    MarkAtPoint,    // SelectDotDrawBtn "选点划分流动段"
    MarkNearest,    // NearDotDrawBtn "取最近点划分流动段"
    DeletePoint,    // SpdBtnDataDel1 "删除点"
    RunDelete,      // SpdBtndelrange1 "选段删除" (gap kept)
    RunDeleteClose, // SpdBtndelrange2 (gap closed)
    InsertPoint,    // InsertDotBtn "插入点"
    MovePoint,      // spdbtnmove1 "移动点"
    AreaDelete,     // Area_DelBtn "选段区域删除"
};

class TDataEditChartEx : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // Prompt null: the window's own dialogs. Host null: the main window's plots
    // (IMainWindow::PreprocessHost), when there are any.
    TDataEditChartEx(TDocumentSession* session, IMainWindow* main, QWidget* parent = nullptr,
                     IPreprocessPrompt* prompt = nullptr, IPreprocessHost* host = nullptr);
    ~TDataEditChartEx() override;
    // The program's windows, through which the window's own prompt opens the
    // point-rate dialog "TINPutQForm" of the test-data library.
    void SetWindowRegistry(const TWindowRegistry* windows);
    // The texts of the language; the tool buttons show their hints.
    void ApplyLanguage(const std::string& language) override;
    // The plot drawn again in the units of another unit system.
    void ApplyUnitSystem(const std::string& unitSystem) override;

    TPreprocessData& Data() { return Data_; }
    TDataEditChart* Chart() const { return Chart_; }
    QToolBar* ToolBar() const { return Bar_; }
    // The second row: the shut-in, view and list commands and the next step.
    QToolBar* SecondToolBar() const { return Bar2_; }
    QToolButton* Button(const char* objectName) const;
    const TDisplayUnits& Units() const { return Units_; }
    TBaseSeries* PressureSeries() const { return PressureSeries_; }
    TBaseSeries* RateSeries() const { return RateSeries_; }
    // Every drawn series: the pressure, the other value series, the rate.
    const std::vector<std::unique_ptr<TBaseSeries>>& Series() const { return Series_; }
    // The axes of the other value series, in drawing order.
    const std::vector<QCPAxis*>& ValueAxes() const { return ValueAxes_; }
    TFlowSegmentLine* FlowLines() const { return FlowLines_; }
    TAxisBandTool* Bands() const { return Bands_; }
    TPreprocessTool Tool() const { return Tool_; }
    double ZoomFactor() const { return Zoom_; }

    // ---- Operations of the tool bar
    // Rebuilds the plot from the window's copy (the reference date from the
    // TestDateTable, else TestDate, else the default; nothing is written).
    void BuildDataCharts();
    void UpdateToolButtons();
    // The tool switch: a pressed tool button arms its tool, pressing it again
    // releases it.
    void SetTool(TPreprocessTool tool);
    void ShowFlowRateLines(bool show);
    void ToggleFlowPeriodLabels();
    void SetTimeAxisFormat(bool dates);
    // "cbbPressure": the selected value data sets of the document (display name,
    // set index as item data), the one the analysis uses current.
    QComboBox* PressureList() const { return PressureList_; }
    void FillPressureList();
    // The data set at that position of the document's list taken as the pressure
    // (an edit like the others: the document's at once, undone by undo).
    bool ApplyPressureSeries(int setIndex);
    bool ApplyZoomPercent(const std::string& text);
    int GetSelectedPointCount() const;
    void ShowSelectedPointCount();
    void UndoLastEdit();
    // "确定": the edits (the document's already) can no longer be undone.
    bool ConfirmEdits();
    void OpenShutInDialog();
    // The rate history was changed in its editor (the main window's command):
    // the copy takes it afresh (the undo store goes with the old data).
    Q_INVOKABLE void RateHistoryChanged();
    void NextStepDiagnosis();

    // ---- Plot actions, by point index of the window's copy (from 1)
    void ClickPressurePoint(int index);
    void ClickPlot(double x, double y); // plot coordinates, no point under the mouse
    void MovePressurePoint(int index, double x, double y);
    // Flow line `line` (from 0) dropped at plot time x: its rate change moves
    // there, snapped to the nearest pressure point; an edit like the others.
    void FlowLineEndDrag(int line, double x);
    // Asks and deletes the points of an area (indexes from 1, in the area's order).
    void DeleteAreaPoints(const std::vector<int>& indexes);
    void BandClick(int band);

    // The pixel-nearest pressure point within a few pixels of a widget position; 0 when none.
    int PressurePointAt(const QPointF& pos) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildToolBar();
    void ClearChart();
    // BuildDataCharts' steps: the display units and the test date; the
    // pressure, other value and rate series with the points drawn (the values'
    // time span in valueLow..valueHigh); the axes' ranges over what is drawn;
    // the axes' tickers and labels; the flow lines and bands of the rate.
    void ReadChartUnits(TDataManager* doc, const std::string& unitSystem);
    void AddPressureSeries(const std::string& language, TaryDouble& x, TaryDouble& y);
    void AddValueSeries(TDataManager* doc, const std::string& unitSystem,
                        const std::string& language, double& valueLow, double& valueHigh);
    void AddRateSeries(const std::string& language, TaryDouble& x, TaryDouble& y);
    void SetChartRanges(const TaryDouble& x, const TaryDouble& y, const TaryDouble& rx,
                        const TaryDouble& ry, double valueLow, double valueHigh);
    void LabelChartAxes(const std::string& language);
    void RebuildFlowLines(const std::string& language);
    void AfterEdit();
    // An edit of the copy made: written into the document (WriteEdit), then the
    // plot rebuilt.
    void EditMade();
    // The copy into the document's analysis data (modified, no period
    // selected, the plots refreshed) and through into its open file; false
    // (after a message) when it could not be stored or written.
    bool WriteEdit();
    void MarkFlowPeriodAt(int index);
    void LoadBandCaptions();
    void SaveBandCaptions();
    std::string Msg(const char* key) const;
    std::string Language() const;
    IPreprocessHost* Host() const;

    TDocumentSession* Session_;
    IMainWindow* Main_;
    std::unique_ptr<IPreprocessPrompt> OwnPrompt_;
    IPreprocessPrompt* Prompt_;
    IPreprocessHost* Host_;
    TChartContext Context_;
    TPreprocessData Data_;
    TDisplayUnits Units_;
    QScrollArea* Scroll_ = nullptr;
    TDataEditChart* Chart_ = nullptr;
    QToolBar* Bar_ = nullptr;
    QToolBar* Bar2_ = nullptr;
    QComboBox* ZoomList_ = nullptr;
    QComboBox* PressureList_ = nullptr;
    std::map<std::string, QToolButton*, std::less<>> Buttons_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    TBaseSeries* PressureSeries_ = nullptr;
    TBaseSeries* RateSeries_ = nullptr;
    // The axes of the temperature, depth, casing and tubing pressure series.
    std::vector<QCPAxis*> ValueAxes_;
    TFlowSegmentLine* FlowLines_ = nullptr;
    TAxisBandTool* Bands_ = nullptr;
    std::unique_ptr<TMulitiDotSelect> Area_;
    std::unique_ptr<class TPreprocessClickTool> ClickTool_;
    TPreprocessTool Tool_ = TPreprocessTool::None;
    int RunFirst_ = 0; // the first click of a run delete
    // The pressure table the document's analysis uses, without the window's
    // undoable choice of another set.
    std::string DocumentTable_;
    std::string BuiltUnitSystem_; // the unit system the plot was drawn in
    bool LabelsShown_ = true;
    double Zoom_ = 1;
    QSize InitialSize_;
};

// Registers "TDataEditChartEx" (the command "数据预处理"); the window opens the
// registry's "TINPutQForm" to take a point rate.
void RegisterPreprocessWindows(TWindowRegistry& windows);

} // namespace tavix
