#pragma once
// The deconvolution window (TfmDeconvolution, "反卷积方法"): the widgets over the
// logic of tavix/analyses/Deconvolution.h. The user edits the three settings,
// the observation wells and the rate table, picks the flow periods to
// deconvolve (none: the whole history) and, when known, the initial pressure,
// and starts the analysis; the request runs on the window's own worker, the
// main window shows the wait box meanwhile (its Stop ends the request), and the
// reply is drawn in four plots: the pressure match, the deconvolved pressure
// and derivative on a log-log plot, the deconvolved pressure history and the
// rate match, with the reference rate of the response and the misfit against
// the noise the data show. A misfit well above that noise, or one flow period
// deconvolved with the initial pressure estimated, is said in a message and
// stays written under the results; the response can be exported. A failed or
// stopped run leaves the plots empty and says so.
// Closing the window during a run stops the request and waits for it.

#include "tavix/analyses/Deconvolution.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/common/LanguageForm.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QVariant;

namespace tavix {

class TBaseSeries;
class TDocumentSession;
class TdmMain;

class TfmDeconvolution : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // session: the document whose histories are deconvolved; dm: the main data
    // module whose busy count the run raises (either may be null).
    TfmDeconvolution(TDocumentSession* session, TdmMain* dm, QWidget* parent = nullptr);
    ~TfmDeconvolution() override;

    TDeconvolutionPresenter& Presenter() { return Presenter_; }
    bool Running() const;

    // The stop marker the program's runner names to the Python side.
    std::filesystem::path StopMarker;
    // Shows a message (caption, text); a message box unless replaced.
    std::function<void(const std::string&, const std::string&)> ShowMessage;
    // Called after a run's outcome has been drawn and told.
    std::function<void()> OnRunFinished;

    // Fills the rate table from the document's flow periods (posted after the
    // first show).
    void WMFillTables();
    void Button1Click(); // 开始分析
    void Button2Click(); // 增加观测井
    void Button3Click(); // 删除观测井
    // Writes the deconvolved response of the result shown to a file the user
    // chooses.
    void ExportBtnClick();

    QLineEdit* WellSpacingEdt = nullptr;  // 流量修正系数 (z1)
    QLineEdit* cxCurrencyEdit1 = nullptr; // 曲率修正系数 (z2)
    QLineEdit* cxCurrencyEdit2 = nullptr; // 拟合次数 (h)
    QTableWidget* lst1 = nullptr;         // observation wells
    QTableWidget* cxTreeList1 = nullptr;  // rate table
    QListWidget* lstPeriods = nullptr;    // flow periods to deconvolve
    QCheckBox* chkKnownPi = nullptr;
    QLineEdit* edtKnownPi = nullptr;
    QLabel* lblPi = nullptr;            // the initial pressure of the result
    QLabel* lblReferenceRate = nullptr; // the rate its response is drawn for
    QLabel* lblMisfit = nullptr;        // its misfit and the noise the data show
    QLabel* lblNotes = nullptr;         // what the result cannot be trusted for
    QLabel* lblRates = nullptr;         // each flow period's corrected and measured rate
    QPushButton* ExportBtn = nullptr;   // 导出响应
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QSplitter* DCSplitPanel1 = nullptr;
    QWidget* Panel11 = nullptr; // pressure match
    QWidget* Panel12 = nullptr; // log-log
    QWidget* Panel21 = nullptr; // pressure history
    QWidget* Panel22 = nullptr; // rate match
    // The plots shown now, in the panels of the same number.
    TBaseChart* Chart11 = nullptr;
    TBaseChart* Chart12 = nullptr;
    TBaseChart* Chart21 = nullptr;
    TBaseChart* Chart22 = nullptr;
    // The series of each plot, in the order drawn.
    const std::vector<TBaseSeries*>& SeriesOf(const TBaseChart* chart) const;

    void ApplyLanguage(const std::string& language) override;
    // Shows every number in the unit system's units (what was typed before
    // the change is read in the old ones first).
    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::string Text(const std::string& key, const std::string& fallback) const;
    // The unit a code's numbers are shown in (an empty code: none).
    TParamUnitRecord Unit(const std::string& code) const;
    // A number of a code as the window shows it: the text it was typed as,
    // else the value in the unit system's unit; empty for none.
    QString NumberText(const std::string& code, const std::optional<double>& v) const;
    QTableWidgetItem* NumberItem(const std::string& code, const std::optional<double>& v) const;
    // What a cell or box holds in the internal unit (HeldOrTyped); a typed
    // text is kept for the value it gave.
    std::optional<double> ReadNumber(const std::string& code, const QVariant& held,
                                     const QVariant& heldText, const QString& text);
    void ShowKnownPiCaption();
    void ReadWidgets();
    void ShowTables();
    void ShowSettings();
    void ShowKnownPi();
    void ShowWellColumns();
    void Tell(const TDeconvolutionMessage& message);
    void FocusEmptyInput(int setting, const std::optional<TEmptyCell>& cell);
    void TakeOutcome(TDeconvolutionOutcome outcome);
    void ShowResultTexts();
    std::string WarningText() const;
    void StopAndWait();
    QWidget* BuildRunPanel();
    QGroupBox* BuildSettingsGroup(QWidget* left);
    QGroupBox* BuildDataGroup(QWidget* left);
    QGroupBox* BuildWellsGroup(QWidget* left);
    QWidget* BuildResultPanel();
    void CreateResultCharts();
    void DrawResults();
    template <typename S>
    S& AddSeries(TBaseChart* chart, const std::string& title, int kind);

    TDocumentSession* Session_;
    TdmMain* Dm_;
    TDeconvolutionPresenter Presenter_;
    std::unique_ptr<TDeconvolutionWorker> Worker_;
    int BusyStop_ = 0;
    bool Filled_ = false;
    bool Closed_ = false;
    std::string Language_ = "chinese";
    std::string UnitSystem_ = "StandUnit";
    // The texts numbers were typed as, by their code and internal value: shown
    // again as typed, not as the conversion rounds them.
    std::map<std::pair<std::string, double>, QString> Typed_;
    TChartContext Context_;
    // The series of the plots (freed before the plots); by plot, in drawing order.
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    std::map<const TBaseChart*, std::vector<TBaseSeries*>> SeriesByChart_;
};

} // namespace tavix
