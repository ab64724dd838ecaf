#pragma once
// The slug-test analysis ("BAAAAAAAAA"):
// - TDSLSJCSFrm ("参数录入"): the initial wellbore pressure p0 of the period and
//   the initial reservoir pressure pi, both checked against the period's
//   pressures before either is stored (CheckSlugParams); a refused entry keeps
//   the dialog open on its edit, Cancel ends it and stores nothing.
// - TSlugAnalysisFrm: one of the four slug plots of the period on a Cartesian
//   chart, chosen with the buttons of its bar "SlugAnalysisBar"; points picked
//   with "选点回归" are fitted and C, K, S and pi are shown in the chart's note.
//   The storage coefficient is asked once (Cancel: no results) and kept for the
//   window's life. The line's results, plot and line are filed in the document
//   (method 99); a window opened on the document again shows that plot with
//   the line and its note, and keeps the storage it was fitted with.

#include "tavix/analyses/SlugAnalysis.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/LanguageForm.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace tavix {

class TDocumentSession;
class TXXTChart;

class TDSLSJCSFrm : public TLanguageFrm {
    Q_OBJECT
public:
    TDSLSJCSFrm(TDocumentSession* session, QWidget* parent = nullptr);

    void OKBtnClick();

    QLineEdit* EdtJTYL = nullptr; // p0, MPa
    QLineEdit* EdtDCYL = nullptr; // pi, MPa
    QLabel* Label5 = nullptr;     // the period's smallest pressure
    QLabel* Label6 = nullptr;     // the period's largest pressure
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    double PMin() const { return PMin_; }
    double PMax() const { return PMax_; }

    // Shows a message text; a message box unless replaced.
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

private:
    TDocumentSession* Session_;
    std::string Language_ = "chinese";
    double PMin_ = 0, PMax_ = 0; // MPa
    TParamUnitRecord Unit_;      // the unit the pressures are shown in
};

class TSlugAnalysisFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TSlugAnalysisFrm(TDocumentSession* session, QWidget* parent = nullptr);
    ~TSlugAnalysisFrm() override;

    // Draws plot 1 to 4 of the period (the plot buttons do this).
    void DrawSelectedPlot(int plot);
    int SelectedPlot() const { return Plot_; }
    // Arms the point picking ("选点回归").
    void SlugSelectDotsDrawBtnClick();
    // The line through the points picked (point indexes of the plot's series),
    // and its results in the note; false when fewer than two points are picked
    // or no storage coefficient is given.
    bool FitPickedPoints(const std::vector<int>& points);
    const TSlugResults& Results() const { return Results_; }

    QToolBar* SlugAnalysisBar = nullptr;
    QAction* fjjds_btn = nullptr;
    QAction* fjj_btn = nullptr;
    QAction* jj_btn = nullptr;
    QAction* sjds_btn = nullptr;
    QAction* SlugSelectDotsDrawBtn = nullptr;
    TXXTChart* Chart = nullptr;

    // Asks for the storage coefficient (m3/MPa); the core's number prompt unless
    // replaced. Nothing: cancelled.
    std::function<std::optional<double>()> AskStorage;
    std::function<void(const std::string&)> ShowMessage;

    void ApplyLanguage(const std::string& language) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool ReadPressures(double& p0, double& pi) const;
    QAction* PlotButton(int plot) const;
    // The line on the plot drawn, its note shown.
    void ShowLine(const TSlugLine& line);

    TDocumentSession* Session_;
    std::string Language_ = "chinese";
    TChartContext Context_;
    std::unique_ptr<TActualCurveSeries> Series_;
    TSlugPlot Points_;
    int Plot_ = 0;
    double Storage_ = 0;
    TSlugResults Results_;
    std::optional<TSlugLine> Line_; // the line shown on the plot
    bool Shown_ = false;
};

} // namespace tavix
