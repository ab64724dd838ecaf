#pragma once
// The manual type-curve matching window ("图版拟合"): the current model's listed
// parameters, the range and count of a family of curves over one of them, the
// family drawn on the borrowed log-log plot (pressure change and derivative per
// value), the best-curve search, fine tuning of the picked value and, on
// closing, the question whether the edited values are kept. The curves are
// computed off the UI thread; the wait box's Stop ends the computation.

#include "tavix/core/ArrayTypes.h"
#include "tavix/diagnosis/TypeCurveMatching.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QCPGraph;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QVBoxLayout;

namespace tavix {

class TdmMain;
struct TAnalysisContext;

// The pressure change and derivative of every curve of a family on a time
// grid, and the best curve over the measured points when asked. Runs on any
// thread; stop ends it between curves (Stopped then true, the curves so far kept).
// Drawn counts the curves with a value to draw (a finite, positive pressure
// change somewhere on the grid). At the first value the model did not give:
// Problem its reason (empty when it said nothing) and NoValueAt the time (h),
// NaN when it gave every one; NoPoints when the best curve was asked for and
// the period has no measured points to compare.
struct TCurveFamily {
    std::vector<TaryDouble> Pressure, Derivative;
    TBestCurve Best;
    bool Stopped = false;
    int Drawn = 0;
    std::string Problem;
    double NoValueAt = std::numeric_limits<double>::quiet_NaN();
    bool NoPoints = false;
};
TCurveFamily ComputeCurveFamily(TManualMatching& matching, const TChartSeriesManager& charts,
                                const TaryDouble& grid, bool best, const std::atomic<bool>& stop);
// What the window says after a family that was not stopped: empty when it has a
// curve to draw and, asked for the best, a best curve; else that it has none
// (message6960 nothing to draw, message6961 no best curve) and why: the model's
// reason, or where it said none, the time it gave no value at (message6962), a
// change that is nowhere above 0 (message6963), no measured points (message6964);
// in the language's words.
std::string CurveFamilyRefusal(const TCurveFamily& family, bool best, std::string_view language);

class TSimulateAnalyseFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    // Without a current model the window shows its controls empty.
    TSimulateAnalyseFrm(TChartSeriesManager& charts, TdmMain* dm = nullptr,
                        QWidget* parent = nullptr);
    ~TSimulateAnalyseFrm() override;

    TManualMatching* Matching() const { return Matching_.get(); }
    std::vector<QRadioButton*> Radios;
    std::vector<QLineEdit*> Boxes;
    QLabel* SymbolLbl = nullptr;
    QLineEdit* MinEdt = nullptr;
    QLineEdit* MaxEdt = nullptr;
    QSpinBox* SeriesCountEdt = nullptr;
    QTableWidget* ParamsTree = nullptr;
    QPushButton* btnDraw = nullptr;
    QPushButton* btnBest = nullptr;
    QPushButton* btnReset = nullptr;
    QDoubleSpinBox* SpinBtn = nullptr;
    QLineEdit* ThinBtn = nullptr;

    // Chooses a listed parameter: range, step and value list from it.
    void ChooseParam(int item);
    // Draws the family (best: then picks the best curve). False when nothing was
    // drawn (a box outside its bounds, fewer than two curves, no model).
    bool DrawFamily(bool best);
    // The drawn curve pairs (pressure, derivative).
    int CurveCount() const { return static_cast<int>(Pressure_.size()); }
    QCPGraph* PressureCurve(int k) const { return Pressure_[k - 1]; }
    // The time grid of the family (h), from the log-log plot's range at showing.
    const TaryDouble& Grid() const { return Grid_; }

    // Messages and the closing question; the program shows boxes, tests answer.
    // The question's answer: keep (Yes), drop (No), or none (Cancel, Escape or
    // the box's close button), when the window stays open.
    std::function<void(const std::string& text)> ShowMessage;
    std::function<std::optional<bool>(const std::string& text)> AskKeep;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls(QWidget& panel, QVBoxLayout& left);
    void ConnectControls();
    void BuildParamList();
    void FillValueList();
    void ClearCurves();
    void DrawCurve(int k, const TaryDouble& p, const TaryDouble& d);
    void FineTune(double value);
    void RangeEdited(QLineEdit* edit, bool minimum);
    std::string Text(const char* key) const;

    TBorrowedCharts Borrowed_;
    TdmMain* Dm_;
    std::unique_ptr<TManualMatching> Matching_;
    std::vector<QCPGraph*> Pressure_, Derivative_;
    QButtonGroup* Group_ = nullptr;
    TaryDouble Grid_;
    double PMin_ = 0, PMax_ = 0, TMin_ = 0, TMax_ = 0;
    std::atomic<bool> Stop_{false};
    bool Busy_ = false;
};

} // namespace tavix
