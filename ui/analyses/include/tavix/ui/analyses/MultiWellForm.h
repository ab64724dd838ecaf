#pragma once
// The multi-well (interference) analysis windows: TMuliti_WellFrm ("多井分析",
// on the elapsed time) and TMuliti_tp_WellFrm ("干扰分析", on the equivalent time
// of a shut-in). The current period three ways: log-log with derivative, semi-log
// and the Cartesian plot of the derivative. Two clicks on the log-log plot mark a
// late band, whose derivative line is drawn on the Cartesian plot; on yes to the
// question the drift is taken out and the corrected curves appear; a second band
// gives the semi-log line of the corrected pressure (TMultiWellPresenter). The
// right-click menu on the band has "还原" and, on the elapsed time, the export of
// the corrected pressure. A double click on a plot fills the window with it.

#include "tavix/analyses/MultiWell.h"
#include "tavix/ui/analyses/PlotWindowParts.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QSplitter;

namespace tavix {

class TBDSTChart;
class TDocumentSession;
class TXXTChart;
class TYYCSDSTChart;

class TMuliti_WellFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // wellCase: 1 injectors and producers, 2 one of each (the Cartesian note then
    // has no IPR line).
    TMuliti_WellFrm(TDocumentSession* session, bool withProducingTime, int wellCase = 1,
                    QWidget* parent = nullptr);
    ~TMuliti_WellFrm() override;

    TMultiWellPresenter* Presenter() { return Presenter_.get(); }
    // The analysis method that keys the plots' notes: 5 without, 4 with tp.
    int AnalysisMethodCode() const { return WithProducingTime_ ? 4 : 5; }

    // Draws the current period (again) and puts a stored analysis back.
    void LoadPlots();
    // A left click on the log-log plot at a bottom-axis value.
    void LogLogClick(double x);
    // An edge of the log-log band was dragged to its present value.
    void BandEdgeDragged();
    // "还原".
    void DeleteBandClick();
    // "导出校正后压力数据".
    void ExportCorrectedPressure();

    QSplitter* DCSplitPanel1 = nullptr;
    QWidget* Panel11 = nullptr; // log-log
    QWidget* Panel12 = nullptr; // semi-log
    QWidget* Panel13 = nullptr; // Cartesian
    TYYCSDSTChart* LogLogChart = nullptr;
    TBDSTChart* SemilogChart = nullptr;
    TXXTChart* LinearChart = nullptr;
    QMenu* PopupMenu = nullptr;

    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;
    // Asks whether to correct with the Cartesian line ("message214"); a message
    // box with OK and Cancel unless replaced.
    std::function<bool()> AskCorrect;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakePlots();
    void ShowState();
    void ShowFitBand(TBaseChart& chart, const TaryDouble& x, int first, int last, bool shown);
    void ToggleMaximized(TBaseChart* chart);
    TBaseSeries& Add(std::unique_ptr<TBaseSeries> made, const TaryDouble& x, const TaryDouble& y);

    TDocumentSession* Session_;
    bool WithProducingTime_;
    std::unique_ptr<TMultiWellPresenter> Presenter_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    std::vector<std::unique_ptr<TBaseSeries>> Corrected_;
    TPlotMaximizer Maximizer_;
    bool Shown_ = false;
};

} // namespace tavix
