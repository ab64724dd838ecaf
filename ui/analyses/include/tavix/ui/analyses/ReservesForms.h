#pragma once
// The reserves windows and the ten-method average-pressure window:
// - TPressureSelectFrm "压力选择": the ten textbook average pressures of a
//   buildup from the semi-log line of the straight-line analysis; the ticked
//   methods are evaluated by "计算", one memo line each; the recovery-velocity
//   method asks for Rmdp with TInputPavgFrm ("输入数据") each time.
// - TCljs_Ylhf_YcFrm "储量计算_压力恢复" and TCljs_yljlFrm "储量计算_压力降落":
//   the period on a log-log plot, where two clicks mark the band, and on a second
//   plot (lg(Pf - Pws) against dt, or the PPD plot) with the fitted line and the
//   pore volume, area and reserves; "删除" removes the band. Before a band is
//   chosen, TPressParamInFrm "储量计算时参数输入" asks for the static pressure
//   and the saturation when the document lacks them.
// - TCljs_WzphFrm "储量计算_物质平衡法": the supply radius typed, "计算" fills the
//   grid with the fracture porosity, area, pore volume and reserves.
// The logic is in tavix/analyses/ReserveWindows.h.

#include "tavix/analyses/ReserveWindows.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/analyses/PlotWindowParts.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace tavix {

class TBaseChart;
class TBDSTChart_new;
class TDocumentSession;
class TNumberBox;
class TPPDChart;
class TYYCSDSTChart;

// "输入Pavg值": one number (MPa). As the recovery-rate prompt the opener sets
// its caption "输入数据", the prompt naming the build-up rate Rmdp in MPa/h and
// the value 0.01 MPa/d in it.
class TInputPavgFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TInputPavgFrm(QWidget* parent = nullptr);
    // The value in the internal unit (MPa, or the unit SetUnit gave).
    double GetValue() const;
    void SetValue(double value);
    // The unit the value is shown and typed in; its label follows the prompt's
    // text (a "/d" of a rate of change stays after it).
    void SetUnit(const TParamUnitRecord& unit);
    // Another prompt's caption, text and unit; they stay over the language's
    // texts of the dialog.
    void SetPrompt(const QString& caption, const QString& prompt, const QString& unit);
    void ApplyLanguage(const std::string& language) override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    TNumberBox* PavgEdit = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button3 = nullptr; // 帮助

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<std::array<QString, 3>> Prompt_;
};

class TPressureSelectFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TPressureSelectFrm(TDocumentSession* session, QWidget* parent = nullptr);

    TPressureSelectPresenter* Presenter() { return Presenter_.get(); }
    // "计算".
    void Button1Click();

    QLabel* Label1 = nullptr; // 方法选择
    QLabel* Label2 = nullptr; // 计算结果
    QPlainTextEdit* Memo1 = nullptr;
    // The material-balance average pressure of a matched bounded model, or why
    // there is none; shown on every "计算", also where the ten methods refuse
    // the period (its value in the property "PavgBalance", NaN when none).
    QLabel* BalanceLabel = nullptr;
    std::array<QCheckBox*, 10> Methods{};
    QPushButton* Button1 = nullptr;

    // Asks for the build-up rate Rmdp (MPa/h); nothing when cancelled. A modal TInputPavgFrm
    // unless replaced; a value that is not positive is refused and asked again.
    std::function<std::optional<double>()> AskRmdp;
    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

private:
    TDocumentSession* Session_;
    std::unique_ptr<TPressureSelectPresenter> Presenter_;
    std::string Language_ = "chinese";
};

// "储量计算时参数输入": Pf and the saturation the fluid needs; OK stores them in
// the document's base data once they pass the presenter's check.
class TPressParamInFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TPressParamInFrm(TReservesPresenter& presenter, QWidget* parent = nullptr);
    void btn1Click();
    void ApplyLanguage(const std::string& language) override;

    QLabel* lbl1 = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lbl3 = nullptr;
    QLabel* lbl4 = nullptr;
    TNumberBox* edt1 = nullptr;
    TNumberBox* edt2 = nullptr;
    QPushButton* btn1 = nullptr;

    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;

private:
    TReservesPresenter& Presenter_;
    std::string Language_ = "chinese";
};

// The buildup (TCljs_Ylhf_YcFrm) and drawdown (TCljs_yljlFrm) reserves windows.
class TReservesFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TReservesFrm(TDocumentSession* session, bool buildup, QWidget* parent = nullptr);
    ~TReservesFrm() override;

    TReservesPresenter* Presenter() { return Presenter_.get(); }
    void LoadPlots();
    // A left click on the log-log plot at a bottom-axis value: the parameters are
    // asked for first when missing; then the band's click.
    void LogLogClick(double x);
    void BandEdgeDragged();
    // "删除".
    void DeleteBandClick();

    QSplitter* DCSplitPanel1 = nullptr;
    QWidget* Panel11 = nullptr;
    QWidget* Panel12 = nullptr;
    TYYCSDSTChart* LogLogChart = nullptr;
    TBaseChart* SecondChart = nullptr; // TBDSTChart_new or TPPDChart
    QMenu* PopupMenu = nullptr;
    // The drawdown window's side pane: the computation from the record, its
    // inputs and its results.
    QWidget* Panel13 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableWidget* InputGrid = nullptr;
    QTableWidget* ResultGrid = nullptr;
    // "从记录计算": the parameters asked for when missing, then the record's
    // pseudo-steady range on the band, fitted.
    void Button1Click();

    // Shows the parameter dialog; true when the parameters now pass. A modal
    // TPressParamInFrm unless replaced.
    std::function<bool()> AskParameters;
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakePlots();
    void MakeSidePane();
    void ShowGrids();
    // Asks for the parameters when they are missing; false when they still are.
    bool EnsureParameters();
    void ShowFit();
    void SyncBand();

    TDocumentSession* Session_;
    bool Buildup_;
    std::unique_ptr<TReservesPresenter> Presenter_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    TPlotMaximizer Maximizer_;
    bool Shown_ = false;
};

class TCljs_WzphFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TCljs_WzphFrm(TDocumentSession* session, QWidget* parent = nullptr);
    // "计算".
    void Button1Click();
    const TMaterialBalance& Result() const { return Result_; }

    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TNumberBox* Edit1 = nullptr;
    QTableWidget* StringGrid = nullptr;
    QPushButton* Button1 = nullptr;
    // Shown when the radius of the matched closed circle was filled in.
    QLabel* RadiusNote = nullptr;

    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRows();
    TDocumentSession* Session_;
    TMaterialBalance Result_;
    std::string Language_ = "chinese";
};

} // namespace tavix
