#pragma once
// The point buttons of the automatic-matching tool bar, without widgets: the
// 100-point and all-point choices, the clearing question and the count box,
// acting on the selected-point list of the automatic simulation window.
//
// Both choices select match points themselves (the area selection's points, or
// every point of the plot when there is none), never the first M point numbers:
// after an area selection the first M numbers would be other points than the
// ones the user enclosed.

#include "tavix/automatch/MatchPoints.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// How many points the 100-point button picks.
inline constexpr int HundredPoints = 100;

// The 100-point choice over the match points: with fewer than `count` of them
// all are taken (in their order). Otherwise `count` times spaced evenly on the
// log scale from the smallest to the largest x of the match points each take
// the match point nearest on that scale (the first on a tie), so that the
// choice thins the dense late times as the log-log plot shows them and keeps
// the earliest and the latest point. Each point once, by ascending x. Match
// points whose x is not positive (off a log axis) or that name no point of x
// are left out.
std::vector<int> LogSpacedPick(std::span<const int> matchPoints, std::span<const double> x,
                               int count = HundredPoints);

// What the plot gives the buttons: the area selection's points, the point count
// of the first measured series and the x of its points.
struct TPlotPoints {
    std::span<const int> Area;
    int SeriesCount = 0;
    std::span<const double> X;
};

// "自动选取100个点": the list is cleared, then the LogSpacedPick of the match
// points is selected. Returns the points now listed.
const std::vector<int>& SelectHundredPoints(TMatchPointList& list, const TPlotPoints& plot);
// "选取所有点": the list is cleared, then every match point is selected.
const std::vector<int>& SelectAllPoints(TMatchPointList& list, const TPlotPoints& plot);

// "清除所选点" asks first only when something is selected (single points or an
// area selection); with nothing selected it neither asks nor clears.
inline bool ClearAsksFirst(const TMatchPointList& list, std::span<const int> area) {
    return list.Count() > 0 || !area.empty();
}

// The count box: "message66", three blanks, the count, three blanks,
// "message67"; empty (no box) when there are no match points.
std::string PointCountText(std::string_view before, int count, std::string_view after);

// The title of the test-history plot while the simulation window holds it, and
// once it is given back.
std::string HistoryTitleInWindow(std::string_view language);
std::string HistoryTitleOutside(std::string_view language);

// The early-time models whose dimensionless measured derivative is rebuilt when
// the window opens.
bool RebuildsEarlyTimeDerivative(std::string_view modelCode);
// 16 x^3 / (9 pi (x - y)^2) of each point (x, y) of the dimensionless measured
// curve; points where it is not finite are left out (both arrays stay paired).
void EarlyTimeDerivative(std::span<const double> x, std::span<const double> y,
                         std::vector<double>& outX, std::vector<double>& outY);

} // namespace tavix
