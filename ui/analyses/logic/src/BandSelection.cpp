/*
 * Keeps a band of points chosen on a curve, held as indices into X_. Click and DragEdge turn an x
 * into an index through FirstPointAtOrBeyond; like SetRange, they end in Complete, which stores
 * the band and reports it. A first click leaves the state at Started with First_ and Last_ equal,
 * and Restore returns it to None.
 */
#include "tavix/analyses/BandSelection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavix {

int FirstPointAtOrBeyond(const std::vector<double>& values, double x) {
    if (values.empty() || !std::isfinite(x))
        return -1;
    // The two ends decide the direction, so the values must be monotonic. For x = 6, {1, 5, 10}
    // gives index 2 and {10, 5, 1} gives index 1.
    const bool descending = values.front() > values.back();
    for (size_t i = 0; i < values.size(); ++i) {
        if (descending ? values[i] <= x : values[i] >= x)
            return static_cast<int>(i);
    }
    return -1;
}

int StoredPoint(const std::vector<double>& values, double x) {
    if (values.empty() || !std::isfinite(x))
        return -1;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // Tolerates rounding at the ends: for values from 0 to 100 the reach is 0.0001, so 100.00005
    // still finds the last point.
    const double reach = 1e-6 * std::max(*hi - *lo, std::abs(*hi));
    if (x < *lo - reach || x > *hi + reach)
        return -1;
    const auto nearest = std::min_element(values.begin(), values.end(), [x](double a, double b) {
        return std::abs(a - x) < std::abs(b - x);
    });
    return static_cast<int>(nearest - values.begin());
}

void TBandSelection::SetPoints(std::vector<double> x) {
    X_ = std::move(x);
    // Checking Last_ is enough because First_ never exceeds it. A selection that still fits keeps
    // its indices, and dropping one here does not call OnCleared.
    if (Last_ >= static_cast<int>(X_.size())) {
        State_ = TState::None;
        First_ = Last_ = -1;
    }
}

double TBandSelection::StartX() const {
    return First_ >= 0 ? X_[static_cast<size_t>(First_)] : -1;
}

double TBandSelection::EndX() const {
    return Last_ >= 0 ? X_[static_cast<size_t>(Last_)] : -1;
}

TBandSelection::TClick TBandSelection::Click(double x) {
    TClick result;
    if (State_ == TState::Complete)
        return result;
    const int point = FirstPointAtOrBeyond(X_, x);
    if (State_ == TState::None) {
        if (point < 0) {
            result.MessageKey = "message21";
            return result;
        }
        State_ = TState::Started;
        First_ = Last_ = point;
        result.Changed = true;
        return result;
    }
    if (point < 0) {
        result.MessageKey = "message22";
        return result;
    }
    if (point == First_)
        return result;
    // The second click may lie on either side of the first, so the two are put in order.
    Complete(std::min(First_, point), std::max(First_, point));
    result.Changed = true;
    return result;
}

bool TBandSelection::DragEdge(TEdge edge, double x) {
    if (State_ != TState::Complete)
        return false;
    const int point = FirstPointAtOrBeyond(X_, x);
    if (point < 0)
        return false;
    const int first = edge == TEdge::Start ? point : First_;
    const int last = edge == TEdge::End ? point : Last_;
    // An edge may not meet or pass the other one, and a drag that stays on the same point reports
    // no change.
    if (first >= last || (first == First_ && last == Last_))
        return false;
    Complete(first, last);
    return true;
}

bool TBandSelection::SetRange(int first, int last) {
    if (first < 0 || first >= last || last >= static_cast<int>(X_.size()))
        return false;
    Complete(first, last);
    return true;
}

void TBandSelection::Restore() {
    const bool had = State_ != TState::None;
    State_ = TState::None;
    First_ = Last_ = -1;
    if (had && OnCleared)
        OnCleared();
}

void TBandSelection::Complete(int first, int last) {
    State_ = TState::Complete;
    First_ = first;
    Last_ = last;
    // Called after the fields are set, so a handler that reads StartX or EndX gets the new band.
    if (OnRangeChanged)
        OnRangeChanged(first, last);
}

} // namespace tavix
