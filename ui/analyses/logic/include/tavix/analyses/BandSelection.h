#pragma once
// The band of points an analysis window fits over, without widgets: the engineer
// clicks twice on a plot, each click taking the first point at or beyond the
// clicked x value; the band then lies on those two points, its edges may be
// dragged (each edge snaps to a point again) and "还原" clears it. A stored
// range is put back with SetRange. Every window whose analysis runs over a band
// of one plot's points uses it (short-term, pressure-calculation, micro-injection
// and interference analyses).
//
// The controller raises OnRangeChanged whenever a complete band takes a new
// range, and only then: the window recomputes its fit and files its results
// there, never while it paints, so a repaint writes nothing.
//
// Points are numbered from 0 in the order of the plot's series; x values either
// ascend or descend along the series.

#include <functional>
#include <string>
#include <vector>

namespace tavix {

// The first point at or beyond x along values that ascend (the first >= x) or
// descend (the first <= x); -1 when no point is there or there are no values.
int FirstPointAtOrBeyond(const std::vector<double>& values, double x);

// The point a stored band end names (a band end is a point's value): the
// nearest one, when x lies within the points' range or no further outside it
// than a millionth of the range; -1 otherwise. The points of an analysis are
// computed again when a document is opened, and their last digits may differ
// from those of the point the value was taken from: a search for the first
// point at or beyond it could then miss the last point, or move an end by one.
int StoredPoint(const std::vector<double>& values, double x);

class TBandSelection {
public:
    enum class TState { None, Started, Complete };
    enum class TEdge { Start, End };
    // What a click did, and the message key to show when it found no point.
    struct TClick {
        bool Changed = false;
        std::string MessageKey; // "message21" (first click), "message22" (second)
    };

    // The x values of the plot's points; a band that no longer lies on them is
    // cleared (without OnCleared: the caller is loading new points).
    void SetPoints(std::vector<double> x);
    const std::vector<double>& Points() const { return X_; }

    TState State() const { return State_; }
    // Point numbers of the band's edges, First <= Last; -1 when there is no band.
    int First() const { return First_; }
    int Last() const { return Last_; }
    double StartX() const;
    double EndX() const;

    // A click on the plot at x. No band: the band starts on the point at or beyond
    // x. Started: the band is completed from that point and the first one (in
    // ascending order); a click on the first point again leaves it started. A
    // complete band ignores clicks; only its edges move.
    TClick Click(double x);

    // An edge dragged to x: it snaps to the point at or beyond x. A drag that
    // would leave the band with fewer than two points, reversed, or with an edge
    // off the points, leaves the range as it was. True when the range changed.
    bool DragEdge(TEdge edge, double x);

    // A stored range put back as a complete band; false (band unchanged) when the
    // range does not lie on the points or holds fewer than two of them.
    bool SetRange(int first, int last);

    // "还原": no band. Further clicks start a new one.
    void Restore();

    // A complete band took a new range (two clicks, a drag, SetRange).
    std::function<void(int first, int last)> OnRangeChanged;
    // The band was removed by Restore.
    std::function<void()> OnCleared;

private:
    void Complete(int first, int last);

    std::vector<double> X_;
    TState State_ = TState::None;
    int First_ = -1;
    int Last_ = -1;
};

} // namespace tavix
