#pragma once
// The match points of the automatic simulation window: which points a fit uses,
// the list the user selects, and the preselection made when the window opens.
// Indexes are 0-based into the measured series of the dimensional log-log plot.

#include <span>
#include <vector>

namespace tavix {

// The points to fit, in this order of preference: the selected points (in their
// order); else the points of the plot's area selection (in its order); else all
// points 0..seriesCount-1 of the plot's first series.
std::vector<int> GetMatchPointIndexes(std::span<const int> selected, std::span<const int> area,
                                      int seriesCount);

// Below this many candidates every candidate is selected; from it on the
// preselection picks them.
inline constexpr int AllPointsBelow = 100;
inline constexpr int PreselectionBins = 80;

// Picks at most 81 distinct points of a curve with many points (x > 0 ascending,
// as on a log-log plot): the log10 x range of the first m points is cut into 80
// bins of equal width (a point on a border belongs to both); each bin gives one
// candidate: the point of the bin farthest from the chord through the bin's first
// and last points (distances in linear x, y; the first on a tie, the first point
// when all are 0), the mean of two points, the one point, or for an empty bin the
// point whose number is the bin's number (1-based). The last bin's candidate is
// the last point unless it already has its time. The candidates, after time 0
// (so that the earliest point always comes first), are matched to the point of
// nearest x (the first on a tie; none when the difference is 10000 or more).
// Returns the chosen indexes in candidate order, each once. m is clamped to the
// curve's length; fewer than 2 points give the points there are.
std::vector<int> PreselectMatchPoints(std::span<const double> x, std::span<const double> y, int m);

// The selected-point list of the window: unsorted, no index twice. Points are
// selected only for a model the program computes itself (no Python model id);
// with a Python model the list stays empty and Clear leaves it as it is.
class TMatchPointList {
public:
    // Whether the current model has a Python model id (set when a model is chosen).
    void SetPythonModel(bool python) { PythonModel_ = python; }
    bool PythonModel() const { return PythonModel_; }

    // True when the index was added (not listed before, a native model, index >= 0).
    bool Select(int index);
    // The indexes that were listed (to unmark), or none for a Python model.
    std::vector<int> Clear();
    int Count() const { return static_cast<int>(Points_.size()); }
    const std::vector<int>& Points() const { return Points_; }

    // The preselection when the window opens: clears the list, then selects every
    // match point (area selection or all points, since the list is empty) when
    // there are fewer than 100, else the preselected ones from the plot's measured
    // derivative series (x, y). Returns the indexes now listed.
    const std::vector<int>& Preselect(std::span<const int> area, int seriesCount,
                                      std::span<const double> x, std::span<const double> y);

private:
    bool PythonModel_ = false;
    std::vector<int> Points_;
};

} // namespace tavix
