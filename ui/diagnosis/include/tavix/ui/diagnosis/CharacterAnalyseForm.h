#pragma once
// The characteristic-point window ("特征分析"): the borrowed log-log plot with
// its measured curves only, the decades of both axes made the same length once
// the plot has been drawn the first time, and the marked points of the measured
// derivative (lime green). Clearing the marks, and closing the window, gives
// every marked point its series colour back and resets the model's
// characteristic points.
//
// The bar above the plot chooses the point being picked (storage, derivative
// peak, radial flow, bilinear flow); a click on a measured derivative point
// picks it: its time, pressure change and derivative go to the model's point,
// the point computes its estimates, and with the model's estimate from the
// points (estimate mode 2) the quick values of C, k and S are shown and become
// the model's start values. Over an accepted match (the matching results the
// main window keeps, or a model that holds the document's stored match) the
// user is asked first: without a yes the match stays as it was and the
// estimates are only shown. On a dual-porosity model the estimates come with a
// warning: they read homogeneous radial flow, which such a record may never
// reach.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include <QColor>
#include <QMetaObject>

#include <functional>
#include <string>
#include <vector>

class QButtonGroup;
class QCPGraph;
class QLabel;
class QTimer;

namespace tavix {

class IMainWindow;

class TCharacterAnalyseFrm : public TSingleDocumentFrm {
    Q_OBJECT
public:
    explicit TCharacterAnalyseFrm(TChartSeriesManager& charts, QWidget* parent = nullptr);
    ~TCharacterAnalyseFrm() override;

    // Marks point `index` (from 0) of the measured derivative; false for an index
    // that names no point or a point marked already.
    bool MarkPoint(int index);
    // Every marked point back in its series colour, the model's characteristic
    // points reset (the coordinate-system selection calls it too).
    Q_INVOKABLE void ClearCharacterMarks();

    // The marked points: entry 0 unused, -1 an empty slot.
    const std::vector<int>& MarkedPoints() const { return Marked_; }
    // The points drawn in the mark colour now.
    int MarkedCount() const;
    // The diagnostic point a click picks: 1 storage, 2 derivative peak, 3 radial
    // flow, 4 bilinear flow.
    void SelectPickKind(int kind);
    int PickKind() const { return PickKind_; }
    // Picks point `index` (from 0) of the measured derivative as diagnostic point
    // `kind`; false, with a message saying why, when the point gives no estimate
    // (no such point, a zero or missing derivative or pressure change, no model).
    bool PickPoint(int kind, int index);
    // The quick estimates shown under the bar ("" before any point is picked).
    std::string ResultText() const;
    // Shows a refusal; the program's message box unless a test replaces it.
    std::function<void(const std::string& text)> ShowMessage;
    // Asks a yes-or-no question; the program's message box unless a test
    // replaces it.
    std::function<bool(const std::string& text)> Ask;
    // The main window's analysis state (whether a match is accepted); may be null.
    IMainWindow* Main = nullptr;

    // Whether the axes were made equal-decade after the first drawing.
    bool DecadesEqualised() const { return Equalised_; }
    static QColor MarkColour() { return QColor(0, 255, 0); }

    int AnalysisState = 0;
    int CurrentMark = -1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Gives the plots back and leaves the model as it was; once: after a close
    // the window is deleted later, when the plots it borrowed may be gone with
    // the document.
    void Release();
    // The last marked point unmarked (a pick that gave no estimate).
    void UnmarkLast();
    void ShowResults();
    // Whether the model's values are an accepted match.
    bool MatchAccepted();
    std::string Text(const char* key) const;

    TBorrowedCharts Borrowed_;
    std::vector<int> Marked_{0};
    QCPGraph* Marks_ = nullptr; // the marked points over the series, in the mark colour
    QTimer* Timer_ = nullptr;
    int PickKind_ = 1;
    QLabel* Results_ = nullptr;
    QButtonGroup* Kinds_ = nullptr;
    bool FirstDraw_ = true;
    bool Equalised_ = false;
    std::vector<QMetaObject::Connection> Routes_;
    bool Released_ = false;
};

} // namespace tavix
