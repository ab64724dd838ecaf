#pragma once
// The curve chart the well-data dialogs embed: the program's small chart window
// (TfmDisplay, with its tool bar for grid, legend, read-out, zoom, picture and
// data export) showing line curves with axis titles, and a line under it that
// says when a curve could not be computed.

#include <QColor>
#include <QWidget>

#include <vector>

class QCustomPlot;
class QLabel;

namespace tavix {

class TfmDisplay;

struct TCurveStyle {
    QColor Colour;
    int Width = 2;
    bool Dotted = false;
    bool InLegend = true;
};

class TCurveChart : public QWidget {
    Q_OBJECT
public:
    explicit TCurveChart(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    QString Caption() const;
    // Every curve removed, the titles and the status line cleared.
    void Clear();
    void SetAxisTitles(const QString& left, const QString& bottom);
    // A curve of points (x[i], y[i]) in the order given.
    void AddCurve(const std::vector<double>& x, const std::vector<double>& y, const QString& title,
                  const TCurveStyle& style);
    // The axes over these ranges by the chart's axis rule (5 to 8 labels).
    void SetRanges(double xMin, double xMax, double yMin, double yMax);
    // The line under the chart (empty: hidden).
    void SetStatus(const QString& text);
    QString Status() const;

    TfmDisplay* Window() const { return Window_; }
    QCustomPlot* Plot() const;
    int CurveCount() const;

private:
    TfmDisplay* Window_ = nullptr;
    QLabel* Status_ = nullptr;
};

} // namespace tavix
