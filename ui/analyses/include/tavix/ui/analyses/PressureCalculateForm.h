#pragma once
// The reservoir pressure calculation window ("压力计算", TPressureCalculateFrm)
// and its settings dialog ("参数设置", TPressCalcParamsSettingFrm). The current
// flow period on a log-log plot (left) and, on the right, the Cartesian plot of
// the chosen straight-line method or the semi-log plot. The methods are the
// buttons of the pressure-calculation bar (placed on the main window's bar of
// that name when there is one, else at the top of the window): semi-log, Hu,
// Hassan-Kabir, Kuchuk radial and linear, and the modified Muskat method, whose
// trial Pavg is typed into its box or slid in steps of 0.1 MPa from the period's
// largest pressure. Two clicks on the log-log plot mark
// the band; every new range is evaluated and filed (TPressureCalculatePresenter);
// "删除该段" on the band removes it with its results. The Hassan-Kabir and
// semi-log buttons ask for b or for the semi-log results to show first.

#include "tavix/analyses/PressureCalculation.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QDialog>
#include <QPointer>

#include <filesystem>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QTreeWidget;
class QWidget;

namespace tavix {

class IMainWindow;
class TBDSTChart;
class TDocumentSession;
class TInputKFrm;
class TXXTChart;
class TYYCSDSTChart;

// "参数设置": the value of a method (tag 102 b, 105 Pavg) with the two "use the
// stored value" checks, or (tag 106) the results the semi-log note shows for the
// document's fluid, with the "Rmdp" button of the pressure-recovery-velocity row
// that asks for the recovery rate Rmdp and the "↓" button that shows the value
// panel holding it. OK writes the settings and the user's config.ini.
class TPressCalcParamsSettingFrm : public QDialog {
    Q_OBJECT
public:
    TPressCalcParamsSettingFrm(TPressureCalcSettings& settings, int tag, int fluidKind,
                               const std::string& language, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* ValueEdit = nullptr;
    QCheckBox* RmdpCbx = nullptr; // "自动保存并启用默认值"
    QCheckBox* AutoCbx = nullptr; // "自动启用默认值" (hidden; follows RmdpCbx)
    QWidget* Panel1 = nullptr;    // the value (b, Pavg or Rmdp)
    QWidget* Panel2 = nullptr;    // the semi-log method's results to show
    QTreeWidget* ParamsTree = nullptr;
    QCheckBox* CheckBox1 = nullptr; // the method panel's "自动保存并启用默认值"
    // The semi-log method's "↓"/"↑": shows or hides the value panel with Rmdp.
    QPushButton* Button1 = nullptr;
    // The "Rmdp" button of the pressure-recovery-velocity row: the prompt for Rmdp.
    QPushButton* EditorRmpdBtn = nullptr;
    QPushButton* Okbtn = nullptr;
    QPushButton* OkBtn_1 = nullptr;

    // Runs the Rmdp prompt; true on OK (a modal run unless replaced).
    std::function<bool(TInputKFrm&)> RunValuePrompt;

    // Shows a refusal; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;

    // The settings as the dialog holds them (OK writes them into the window's).
    // The build-up rate Rmdp is typed per hour and kept per day.
    TPressureCalcSettings Edited() const;
    // The refusal of the typed value, naming the field, the value and its
    // range: a text that is no number, or a value not above 0; empty when the
    // value may be taken.
    std::string ValueRefusal() const;
    void Button1Click();
    void EditorRmpdBtnClick();

private:
    void Accept(bool withChecks);

    TPressureCalcSettings& Settings_;
    int Tag_;
    int FluidKind_;
    std::string Language_;
    TParamUnitRecord ValueUnit_; // the unit the method's value is shown and typed in
};

class TPressureCalculateFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TPressureCalculateFrm(TDocumentSession* session, IMainWindow* main,
                          std::filesystem::path settingsFile, QWidget* parent = nullptr);
    ~TPressureCalculateFrm() override;

    TPressureCalculatePresenter* Presenter() { return Presenter_.get(); }

    // Draws the period again and chooses Hu's method.
    void LoadCurves();
    // A method button (101 to 106) pressed; false when its dialog was cancelled.
    bool ChooseMethod(int tag);
    // A left click on the log-log plot at a bottom-axis value.
    void LogLogClick(double x);
    void BandEdgeDragged();
    // "删除该段".
    void N1Click();
    // "选点回归": arms the point picker of the Cartesian plot; the points picked
    // there mark the range (CartesianPicked, at the release of the mouse).
    void SelectDotsDrawBtnClick();
    void CartesianPicked();
    QAction* SelectDotsDrawBtn = nullptr;

    QToolBar* PressureCalculateBar = nullptr; // the window's own, without a main bar
    QActionGroup* MethodButtons = nullptr;
    QWidget* MuskatRow = nullptr; // shown while the modified Muskat method is chosen
    QLabel* MuskatLabel = nullptr;
    QLineEdit* Epavg = nullptr;
    QLabel* MuskatUnit = nullptr;
    QSlider* TBPavg = nullptr;
    QSplitter* DCSplitPanel1 = nullptr;
    QWidget* Panel1 = nullptr;
    QStackedWidget* Panel2 = nullptr;
    TYYCSDSTChart* YYCSDSTChart = nullptr;
    TXXTChart* XXTChart = nullptr;
    TBDSTChart* BDSTChart = nullptr;
    QMenu* DeleteFlowMemu = nullptr;

    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    // Runs the settings dialog of a tag; true on OK. A modal dialog unless replaced.
    std::function<bool(TPressCalcParamsSettingFrm&)> RunSettingsDialog;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeBar();
    void MakePlots();
    void DrawCartesian();
    void ShowResults();
    void ShowLineRange();
    void SyncBand();
    void SetMuskatPosition(int position);
    // The Pavg typed into Epavg, taken as typed; and the box showing the Pavg in use.
    void TypedMuskatPavg();
    void ShowMuskatPavg();
    void ToggleMaximized(TBaseChart* chart);

    TDocumentSession* Session_;
    IMainWindow* Main_;
    std::unique_ptr<TPressureCalculatePresenter> Presenter_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    std::unique_ptr<TBaseSeries> CartesianSeries_;
    // The buttons on the bar; the main window's bar may go first.
    std::vector<QPointer<QAction>> BarActions_;
    TBaseChart* Maximized_ = nullptr;
    QWidget* MaximizedParent_ = nullptr;
    bool Shown_ = false;
};

} // namespace tavix
