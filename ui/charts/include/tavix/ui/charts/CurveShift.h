#pragma once
// Laying measured points onto a family of type curves in log-log, as a user
// drags them: the curve and the shift in time and in value that put the points
// on it best. The interference window's tests and the scenario runner's drag
// onto the curves search so, on what the plot shows.

#include <limits>
#include <utility>
#include <vector>

class QCPGraph;

namespace tavix {

using TPlotPoints = std::vector<std::pair<double, double>>;

struct TCurveShift {
    int Curve = -1;  // the curve of the family the points fit best; -1: none
    double LogX = 0; // ln of the factor the times are multiplied by
    double LogY = 0; // ln of the factor the values are multiplied by
    double Misfit = std::numeric_limits<double>::infinity(); // variance of the log distances
};

// The points (x, y) of a graph.
TPlotPoints GraphPoints(const QCPGraph& graph);

// The curve's y at x, straight between its neighbouring points in log-log;
// NaN outside its span or for an x that is not positive.
double CurveAt(const TPlotPoints& curve, double x);

// (ln x, ln y) of the curve's positive points, sorted by ln x; and its ln y
// at ln x, straight between its neighbouring points (NaN outside its span).
TPlotPoints LogCurve(const TPlotPoints& curve);
double LogCurveAt(const TPlotPoints& logCurve, double logX);

// The curve and shift that lay every point (positive x and y) on a curve best:
// least squares in ln y, the value shift for each time shift the mean log
// distance; the time shifts on a grid 0.02 apart in ln from logXFrom to logXTo,
// then 0.0005 apart within 0.03 of the best. A shift that pushes a point off a
// curve's ends is no fit.
TCurveShift BestCurveShift(const std::vector<TPlotPoints>& curves, const TPlotPoints& points,
                           double logXFrom = -4, double logXTo = 12);

} // namespace tavix
