#pragma once
// The short-term analysis windows ("短期分析"): TShortAnalysisFrm without and
// TShortAnalysistpFrm with the producing time. The current flow period three
// ways (log-log with derivative, semi-log, Cartesian); two clicks on the log-log
// plot mark a band of points (the edges may then be dragged), and the semi-log
// line fitted over it is drawn with its results (TShortTermPresenter). The
// right-click menu on the band has "还原", which removes the band, the line and
// the note; a new band may then be marked. A double click on a plot fills the
// window with it, a second one puts it back.

#include "tavix/analyses/ShortTermFit.h"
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
class TBaseChart;
class TDocumentSession;
class TXXTChart;
class TYYCSDSTChart;

class TShortAnalysisFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TShortAnalysisFrm(TDocumentSession* session, bool withProducingTime, QWidget* parent = nullptr);
    ~TShortAnalysisFrm() override;

    TShortTermPresenter* Presenter() { return Presenter_.get(); }
    // The analysis method that keys the plots' notes: 3 without, 2 with tp.
    int AnalysisMethodCode() const { return WithProducingTime_ ? 2 : 3; }

    // Draws the current period on the three plots (again).
    void LoadPlots();
    // "还原": no band, no line, no note.
    void DeleteBandClick();
    // A left click on the log-log plot at a bottom-axis value (what a mouse press
    // does); shows the message of a click beyond the points.
    void LogLogClick(double x);
    // An edge of the log-log band was dragged to its present value.
    void BandEdgeDragged();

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

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakePlots();
    void SavePicture(TBaseChart& chart);
    void ShowFit();
    void SyncBand();
    void ToggleMaximized(TBaseChart* chart);

    TDocumentSession* Session_;
    bool WithProducingTime_;
    std::unique_ptr<TShortTermPresenter> Presenter_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::vector<std::unique_ptr<TBaseSeries>> Series_;
    TPlotMaximizer Maximizer_;
    bool Shown_ = false;
};

} // namespace tavix
