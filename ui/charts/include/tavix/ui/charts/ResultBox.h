#pragma once
// Where a plot's result box goes: among its own place and the four corners of
// the axis rectangle, the place where it covers the fewest of the points the
// plot draws. The plot on screen places its box so at every layout
// (TBaseChart::PlaceResultBoxClear from the box's home, unless the user moved
// it); the report picture does it at the picture's layout (ReportPicture.h).

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace tavix {

class TBaseChart;

// The positions, in the plot's pixels at its present layout, of the points its
// visible series draw inside the axis rectangle; a series drawn as a line adds
// points along its segments every few pixels, so that a box across the line
// covers some of them.
std::vector<QPointF> DrawnPointPixels(const TBaseChart& chart);

// Where a box of `size` goes inside `room`: at its own place `preferred` (its
// top-left corner) or in one of the room's four corners, `inset` pixels in, the
// first of top-left, top-right, bottom-right and bottom-left, whichever covers
// the fewest points (ties go to the own place, then to the earlier corner). A
// point within `reach` pixels of the box counts as covered (a marker's half
// size).
QRectF LeastCoveringBox(const QRectF& room, const QSizeF& size, const QPointF& preferred,
                        const std::vector<QPointF>& points, double inset, double reach);

// How many points lie within `reach` pixels of the box.
int CoveredPoints(const QRectF& box, const std::vector<QPointF>& points, double reach);

} // namespace tavix
