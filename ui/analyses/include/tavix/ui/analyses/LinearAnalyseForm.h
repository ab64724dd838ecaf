#pragma once
// The straight-line analysis window ("直线分析", TLinearAnalyseFrm): the open
// document's log-log plot, borrowed from the chart series manager, with the flow
// segments of the current model validated, drawn and their results filed when
// it opens and before every save. The segment bands on the plots keep the main window's handlers.
// Closing files the segment results again, removes the notes, lines and tools,
// clears a current segment that was left empty and gives the plot back.

#include "tavix/ui/charts/BorrowedCharts.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/ResultsWindow.h"

#include <string>

namespace tavix {

class TChartSeriesManager;
class IMainWindow;

class TLinearAnalyseFrm : public TSingleDocumentFrm, public IResultsWindow {
    Q_OBJECT
public:
    TLinearAnalyseFrm(TChartSeriesManager& charts, IMainWindow* main, QWidget* parent = nullptr);
    ~TLinearAnalyseFrm() override;

    // The segments' lines and results filed in the document now (a save asks
    // before it writes): the window keeps its lines and stays open.
    void StoreResults() override;

    QWidget* pnlMain = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TakeApart();
    void DrawModelCurves();

    TBorrowedCharts Borrowed_;
    IMainWindow* Main_;
    // The flow segments' lines and results as last filed (when the window
    // opened, or at the last save): filing them again is a change only when
    // they changed meanwhile.
    std::string SegmentsAtOpen_;
    bool TakenApart_ = false;
    bool Shown_ = false;
};

} // namespace tavix
