/*
 * Chooses which curve points take part in a match and keeps them as a list of 0-based indexes
 * without duplicates. Preselect empties the list, takes the area or the whole series as
 * candidates, and adds either all of them or the thinned choice of PreselectMatchPoints. That
 * choice divides the curve into bins of equal width in log x, takes one candidate per bin and maps
 * each back to a real point. Additions go through Select, which together with Clear leaves the
 * list alone for a Python model.
 */
#include "tavix/automatch/MatchPoints.h"

#include <algorithm>
#include <cmath>

namespace tavix {

// A selection takes precedence over an area, and an area over the whole series.
std::vector<int> GetMatchPointIndexes(std::span<const int> selected, std::span<const int> area,
                                      int seriesCount) {
    if (!selected.empty()) {
        return {selected.begin(), selected.end()};
    }
    if (!area.empty()) {
        return {area.begin(), area.end()};
    }
    // A negative count is raised to 0, since the cast would otherwise ask for an enormous vector.
    std::vector<int> all(static_cast<std::size_t>(std::max(seriesCount, 0)));
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    return all;
}

namespace {

struct TCandidate {
    double X = 0, Y = 0;
};

// The candidate of one bin from the 0-based indexes of its points.
TCandidate BinCandidate(std::span<const double> x, std::span<const double> y,
                        const std::vector<std::size_t>& band, int bin) {
    if (band.empty()) {
        // The bin's number used as a (1-based) point number.
        const auto k = static_cast<std::size_t>(bin - 1);
        return {x[k], y[k]};
    }
    if (band.size() == 1) {
        return {x[band[0]], y[band[0]]};
    }
    if (band.size() == 2) {
        return {(x[band[0]] + x[band[1]]) / 2, (y[band[0]] + y[band[1]]) / 2};
    }
    const double x1 = x[band.front()], y1 = y[band.front()];
    // Three or more points: the one farthest from the straight line between the band's first and
    // last points is taken, which favours bends in the curve. If all lie on that line, the first
    // point stays.
    const double e = (y[band.back()] - y1) / (x[band.back()] - x1);
    const double norm = std::sqrt(e * e + 1);
    std::size_t best = band.front();
    double bestDistance = 0;
    for (std::size_t k : band) {
        const double d = std::abs(y[k] - y1 - e * (x[k] - x1)) / norm;
        if (d > bestDistance) { // a NaN distance (a vertical chord) never wins
            bestDistance = d;
            best = k;
        }
    }
    return {x[best], y[best]};
}

} // namespace

std::vector<int> PreselectMatchPoints(std::span<const double> x, std::span<const double> y, int m) {
    const std::size_t count =
        std::min({x.size(), y.size(), static_cast<std::size_t>(std::max(m, 0))});
    std::vector<int> chosen;
    if (count < 2) {
        for (std::size_t i = 0; i < count; ++i) {
            chosen.push_back(static_cast<int>(i));
        }
        return chosen;
    }
    x = x.first(count);
    y = y.first(count);
    std::vector<double> logs(count);
    for (std::size_t k = 0; k < count; ++k) {
        logs[k] = std::log10(x[k]);
    }
    const double width = (logs.back() - logs.front()) / PreselectionBins;

    // The starting candidate at X = 0 resolves to the point with the smallest |x|, so a curve with
    // positive, rising x keeps its first point.
    std::vector<TCandidate> candidates{{0.0, 0.0}};
    std::vector<std::size_t> band;
    for (int b = 1; b <= PreselectionBins; ++b) {
        const double low = logs.front() + (b - 1) * width;
        const double high = logs.front() + b * width;
        band.clear();
        for (std::size_t k = 0; k < count; ++k) {
            // Both edges are inclusive, so a point on a boundary belongs to two bins. Choosing it
            // twice does no harm, as repeated indexes are dropped below.
            if (low <= logs[k] && logs[k] <= high) {
                band.push_back(k);
            }
        }
        // An empty bin borrows the point numbered as the bin, which a short curve may not have.
        if (band.empty() && static_cast<std::size_t>(b) > count) {
            continue;
        }
        candidates.push_back(BinCandidate(x, y, band, b));
    }
    // The last candidate gives way to the curve's last point, so the end of the curve is
    // represented.
    if (candidates.back().X != x.back()) {
        candidates.back() = {x.back(), y.back()};
    }

    // A candidate may be the mean of two points, so it is matched to the nearest real point by X
    // alone. On a tie the lower index wins: a mean of 1.5 between x = 1 and x = 2 gives the first.
    for (const TCandidate& c : candidates) {
        std::size_t nearest = 0;
        double nearestDistance = std::abs(x[0] - c.X);
        for (std::size_t j = 1; j < count; ++j) {
            const double d = std::abs(x[j] - c.X);
            if (d < nearestDistance) {
                nearestDistance = d;
                nearest = j;
            }
        }
        const int index = static_cast<int>(nearest);
        // A candidate 10000 or more away in X from its nearest point is dropped, and so is one
        // whose distance is NaN.
        if (nearestDistance < 10000 &&
            std::find(chosen.begin(), chosen.end(), index) == chosen.end()) {
            chosen.push_back(index);
        }
    }
    return chosen;
}

// Returns true only when the list has grown; a negative or already listed index changes nothing.
bool TMatchPointList::Select(int index) {
    if (PythonModel_ || index < 0 ||
        std::find(Points_.begin(), Points_.end(), index) != Points_.end()) {
        return false;
    }
    Points_.push_back(index);
    return true;
}

// Returns the removed indexes. For a Python model the result is empty although the list may still
// hold points.
std::vector<int> TMatchPointList::Clear() {
    if (PythonModel_) {
        return {};
    }
    std::vector<int> cleared;
    cleared.swap(Points_);
    return cleared;
}

const std::vector<int>& TMatchPointList::Preselect(std::span<const int> area, int seriesCount,
                                                   std::span<const double> x,
                                                   std::span<const double> y) {
    Clear();
    const std::vector<int> candidates = GetMatchPointIndexes({}, area, seriesCount);
    const int m = static_cast<int>(candidates.size());
    // Short series are taken whole, and Select drops any index that an area lists twice.
    if (m < AllPointsBelow) {
        for (int index : candidates) {
            Select(index);
        }
    } else {
        for (int index : PreselectMatchPoints(x, y, m)) {
            Select(index);
        }
    }
    return Points_;
}

} // namespace tavix
