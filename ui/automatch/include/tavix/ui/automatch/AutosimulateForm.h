#pragma once
// The automatic simulation window ("自动拟合"): four borrowed plots (the
// dimensional log-log plot top left over the test history, the semi-log plot top
// right over the dimensionless log-log plot), the match points a fit uses and
// the note of fitted parameters on the log-log plot. It computes no model: the
// model curves it shows are the series manager's for the current parameters.
//
// The selected points are marked on the plot's measured pressure change and
// derivative in each series' mark colour (its red part inverted). They are kept
// only for a model the program computes itself; with a Python model the list
// stays empty. When the window opens it preselects points (all of fewer than
// 100, else the 80-bin preselection). Closing gives every plot back with its
// marks off and the area tool disarmed.

#include "tavix/automatch/MatchPoints.h"
#include "tavix/ui/charts/BorrowedCharts.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MatchPointWindow.h"

#include <QMetaObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSplitter;

namespace tavix {

class TModel;
class TPickMarks;
struct TPlotPoints;

class TAutosimulateFrm : public TSingleDocumentFrm, public IMatchPointWindow {
    Q_OBJECT
public:
    explicit TAutosimulateFrm(TChartSeriesManager& charts, QWidget* parent = nullptr);
    ~TAutosimulateFrm() override;

    // ---- The window's operations (the matching dialog and the tool bar)
    int GetSelectedPointCount() const override { return Points_.Count(); }
    // Adds a point of a native model when it is not listed yet, and marks it.
    bool SelectPoint(int index);
    // Unmarks and drops the selected points (nothing for a Python model).
    void ClearSelectedPoints();
    std::vector<int> GetMatchPointIndexes() const override;
    const std::vector<int>& SelectedPoints() const { return Points_.Points(); }
    // The note of fitted parameters on the log-log plot, written anew.
    void ShowFittedParameters();
    std::string NoteText() const;

    // ---- The tool bar (IMatchPointWindow)
    void SetAreaSelection(bool on) override;
    void DropSinglePicks() override { ClearSelectedPoints(); }
    void SetSinglePointSelection(bool on) override;
    bool SinglePointSelection() const { return SinglePicks_; }
    void SelectHundredPoints() override;
    void SelectAllPoints() override;
    bool HasSelection() const override;
    void ClearSelection() override;
    // The other sets of pressure type visited before the chosen one are
    // unloaded; the plots are redrawn by the main window.
    bool ReloadPressureData(const std::string& tableName) override;
    // The area tool's points.
    std::vector<int> AreaPoints() const;

    // The marks drawn now: on the pressure change and on the derivative.
    int MarkedCount() const;
    int MarkedDerivativeCount() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void InstallHandlers();
    void RestoreFittedCurves();
    void Preselect();
    void RebuildEarlyTimeDerivative();
    void Remark();
    // The 100-point or all-point choice over the plot's measured points.
    void Choose(const std::vector<int>& (*choice)(TMatchPointList&, const TPlotPoints&));
    void Release();
    TModel* Model() const;
    std::string Language() const;

    TBorrowedCharts Borrowed_;
    TMatchPointList Points_;
    bool SinglePicks_ = false;
    bool SymbolsNumbered_ = false;
    bool HistoryBandDrag_ = false; // the history band's drag permission before
    std::unique_ptr<TPickMarks> Marks_, DerivativeMarks_, AreaDerivativeMarks_;
    std::vector<QMetaObject::Connection> Routes_;
    QSplitter* Split_ = nullptr;
    bool Released_ = false;
};

class TWindowRegistry;

// Registers TAutosimulateFrm, the window of the "自动拟合" command.
void RegisterAutosimulateWindow(TWindowRegistry& windows);

// The note of the current model's fitted values on the log-log plot of charts,
// written anew (shown while the model's curves are): the simulation window's
// note, and the box the plot's stored picture carries when a match is accepted
// with that window closed. symbolsNumbered as FittedParametersNote takes it.
void ShowFittedNote(TChartSeriesManager& charts, bool& symbolsNumbered);

} // namespace tavix
