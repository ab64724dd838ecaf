#pragma once
// The model diagnosis window ("模型诊断"): the analysis plots of the chart
// series manager in a grid of four (history, PPD / log-log, SLPD) or nine
// (history, Cartesian, linear flow / bilinear, spherical, semi-log / PPD, SLPD,
// log-log), model curves hidden, a flow period chosen when none is. The plots
// are borrowed and given back when the window goes.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"

class QGridLayout;

namespace tavix {

class IMainWindow;

class TModelDiagnoseFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    TModelDiagnoseFrm(TChartSeriesManager& charts, IMainWindow* main = nullptr,
                      QWidget* parent = nullptr);
    ~TModelDiagnoseFrm() override;

    void XianshiDial4();
    void XianshiDial9();
    // 1 in the four-plot layout, 0 in the nine-plot layout.
    int IsFourChartLayout() const { return Four_ ? 1 : 0; }
    void ToggleLayout() { Four_ ? XianshiDial9() : XianshiDial4(); }
    // The points of the Cartesian plot's first series.
    int GetHistoryPointCount() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Place(const std::vector<TBaseChart*>& column1, const std::vector<TBaseChart*>& column2,
               const std::vector<TBaseChart*>& column3);
    void CommonSteps(bool nine);

    TBorrowedCharts Borrowed_;
    IMainWindow* Main_;
    QGridLayout* Grid_ = nullptr;
    bool Four_ = true;
};

} // namespace tavix
