#pragma once
// The characteristic-point window ("特征分析"): the borrowed log-log plot with
// its measured curves only, the decades of both axes made the same length once
// the plot has been drawn the first time, and the marked points of the measured
// derivative (lime green). Clearing the marks, and closing the window, gives
// every marked point its series colour back and resets the model's
// characteristic points.

#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include <QColor>
#include <QMetaObject>

#include <vector>

class QCPGraph;
class QTimer;

namespace tavix {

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
    // Whether the axes were made equal-decade after the first drawing.
    bool DecadesEqualised() const { return Equalised_; }
    static QColor MarkColour() { return QColor(0, 255, 0); }

    int AnalysisState = 0;
    int CurrentMark = -1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Release();

    TBorrowedCharts Borrowed_;
    std::vector<int> Marked_{0};
    QCPGraph* Marks_ = nullptr; // the marked points over the series, in the mark colour
    QTimer* Timer_ = nullptr;
    bool FirstDraw_ = true;
    bool Equalised_ = false;
    std::vector<QMetaObject::Connection> Routes_;
};

} // namespace tavix
