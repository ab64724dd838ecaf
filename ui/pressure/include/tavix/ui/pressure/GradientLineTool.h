#pragma once
// The straight-line tool of the value-against-depth chart: at most one line of
// one colour, drawn with a press-drag-release, selected and dragged whole or by
// one of its ends, and the depth band a regression is fitted in. The tool takes
// the plot's mouse events while it is armed and reports a new or moved line.

#include "tavix/pressure/GradientSurvey.h"
#include "tavix/ui/charts/QCustomPlot.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace tavix {

class TGradientLineTool : public QObject {
    Q_OBJECT
public:
    enum class Mode { Off, Draw, Modify };
    TGradientLineTool(QCustomPlot* plot, QColor colour, QObject* parent = nullptr);
    ~TGradientLineTool() override;

    void SetMode(Mode mode);
    Mode CurrentMode() const { return Mode_; }
    // The line shown, or none.
    void SetLine(const std::optional<TGradientLine>& line);
    const std::optional<TGradientLine>& Line() const { return Line_; }
    QCPItemLine* Item() const { return Item_; }

    // After a line was drawn (drawing then stops) or dragged (selecting stops).
    std::function<void(const TGradientLine&)> OnNewLine, OnDraggedLine;

private:
    void Press(QMouseEvent* event);
    void Move(QMouseEvent* event);
    void Release(QMouseEvent* event);
    QPointF Coords(const QPointF& pixel) const;
    void Show();
    QPointer<QCustomPlot> Plot_;
    QCPItemLine* Item_ = nullptr;
    Mode Mode_ = Mode::Off;
    std::optional<TGradientLine> Line_;
    // The drag under way: 0 none, 1 the start, 2 the end, 3 the whole line.
    int Dragging_ = 0;
    QPointF Pressed_;
    TGradientLine Before_;
};

// The depth band a regression is fitted in: a hatched band across the plot
// between two depths; while active, a move without the button held moves both
// edges to the cursor, with the left button held only the end, and the release
// hands the band on and deactivates it.
class TDepthBand : public QObject {
    Q_OBJECT
public:
    explicit TDepthBand(QCustomPlot* plot, QObject* parent = nullptr);
    void SetActive(bool active);
    bool Active() const { return Active_; }
    double Start() const { return Start_; }
    double End() const { return End_; }
    std::function<void(double start, double end)> OnReleased;

private:
    void Show();
    QPointer<QCustomPlot> Plot_;
    QCPItemRect* Rect_ = nullptr;
    bool Active_ = false;
    double Start_ = 0, End_ = 0;
};

} // namespace tavix
