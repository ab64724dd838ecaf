/*
 * Chooses which plotted points take part in a match, and supplies a few display texts and a
 * rebuilt curve. Both selecting functions empty the caller's list, gather the plot's candidates
 * and select into that same list; one first thins them evenly in log10 x, the other takes them
 * all. The remaining functions keep no state between calls.
 */
#include "tavix/automatch/PointSelection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix {

std::vector<int> LogSpacedPick(std::span<const int> matchPoints, std::span<const double> x,
                               int count) {
    // The usable match points with their log10 x.
    std::vector<std::pair<double, int>> points;
    for (int index : matchPoints) {
        if (index < 0 || static_cast<std::size_t>(index) >= x.size()) {
            continue;
        }
        const double v = x[static_cast<std::size_t>(index)];
        if (v > 0 && std::isfinite(v)) {
            points.emplace_back(std::log10(v), index);
        }
    }
    // The test counts the points passed in, not the usable ones, and this branch keeps their given
    // order: 5 points, 2 of them with x at 0, give 3 when count is 100.
    if (static_cast<int>(matchPoints.size()) < count) {
        std::vector<int> all;
        for (const auto& p : points) {
            all.push_back(p.second);
        }
        return all;
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> picked;
    if (points.empty() || count <= 0) {
        return picked;
    }
    const double lo = points.front().first, hi = points.back().first;
    std::size_t k = 0; // the grid times ascend: the nearest point never moves back
    for (int i = 0; i < count; ++i) {
        // With x from 1 to 1000 and a count of 4, t is 0, 1, 2, 3. A count of 1 would divide by
        // zero, hence its own case.
        const double t = count == 1 ? lo : lo + (hi - lo) * i / (count - 1);
        while (k + 1 < points.size() &&
               std::abs(points[k + 1].first - t) < std::abs(points[k].first - t)) {
            ++k;
        }
        // One point can serve several grid times but is kept once, so fewer than count may come
        // back.
        if (picked.empty() || picked.back() != points[k].second) {
            picked.push_back(points[k].second);
        }
    }
    return picked;
}

namespace {

// Returns a vector of its own, so callers can loop over it while selecting into the list.
std::vector<int> MatchPointsOf(TMatchPointList& list, const TPlotPoints& plot) {
    list.Clear();
    return GetMatchPointIndexes(list.Points(), plot.Area, plot.SeriesCount);
}

} // namespace

const std::vector<int>& SelectHundredPoints(TMatchPointList& list, const TPlotPoints& plot) {
    for (int index : LogSpacedPick(MatchPointsOf(list, plot), plot.X)) {
        list.Select(index);
    }
    return list.Points();
}

const std::vector<int>& SelectAllPoints(TMatchPointList& list, const TPlotPoints& plot) {
    for (int index : MatchPointsOf(list, plot)) {
        list.Select(index);
    }
    return list.Points();
}

std::string PointCountText(std::string_view before, int count, std::string_view after) {
    if (count <= 0) {
        return {};
    }
    return std::string(before) + "   " + std::to_string(count) + "   " + std::string(after);
}

std::string HistoryTitleInWindow(std::string_view language) {
    if (language == "chinese") {
        return "有因次历史拟合图";
    }
    return language == "english" ? " History Match graph" : "";
}

std::string HistoryTitleOutside(std::string_view language) {
    if (language == "chinese") {
        return "测试全图";
    }
    return language == "english" ? "Test full figure" : "";
}

bool RebuildsEarlyTimeDerivative(std::string_view modelCode) {
    return modelCode == "AAAIAAAAAA" || modelCode == "AAAKAAAAAA";
}

// Each value is 16 x^3 / (9 pi (x - y)^2): x = 1, y = 0 gives about 0.566. Where x equals y the
// result is not finite, and the point is left out of both outputs. The spans must not view the
// output vectors, which are cleared before the input is read.
void EarlyTimeDerivative(std::span<const double> x, std::span<const double> y,
                         std::vector<double>& outX, std::vector<double>& outY) {
    outX.clear();
    outY.clear();
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double d = x[i] - y[i];
        const double v = 16 * x[i] * x[i] * x[i] / (9 * std::numbers::pi * d * d);
        if (std::isfinite(v)) {
            outX.push_back(x[i]);
            outY.push_back(v);
        }
    }
}

} // namespace tavix
