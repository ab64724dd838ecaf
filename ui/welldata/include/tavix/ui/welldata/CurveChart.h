#pragma once
// The curve chart the well-data dialogs embed: a captioned chart of line
// curves with axis titles, and a line under it that says when a curve could not
// be computed.

#include <QGroupBox>

#include <vector>

class QCustomPlot;
class QLabel;

namespace tavix {

struct TCurveStyle {
    QColor Colour;
    int Width = 2;
    bool Dotted = false;
    bool InLegend = true;
};

class TCurveChart : public QGroupBox {
    Q_OBJECT
public:
    explicit TCurveChart(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    // Every curve removed, the titles and the status line cleared.
    void Clear();
    void SetAxisTitles(const QString& left, const QString& bottom);
    // A curve of points (x[i], y[i]) in the order given.
    void AddCurve(const std::vector<double>& x, const std::vector<double>& y, const QString& title,
                  const TCurveStyle& style);
    // The axes over these ranges (a degenerate range is widened).
    void SetRanges(double xMin, double xMax, double yMin, double yMax);
    // The line under the chart (empty: hidden).
    void SetStatus(const QString& text);
    QString Status() const;

    QCustomPlot* Plot() const { return Plot_; }
    int CurveCount() const;

private:
    QCustomPlot* Plot_ = nullptr;
    QLabel* Status_ = nullptr;
};

} // namespace tavix
