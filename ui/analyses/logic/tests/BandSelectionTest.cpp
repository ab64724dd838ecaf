// The band-selection controller: clicks snapping to points in either order, a
// click beyond the points, a second click on the first point, edge drags, a
// stored range put back, Restore, and when the fit is asked to run.

#include "tavix/analyses/BandSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tavix {
namespace {

const std::vector<double> Times = {0.1, 0.2, 0.5, 1, 2, 5, 10};

TEST(BandSelection, FirstPointAtOrBeyond) {
    struct Case {
        std::vector<double> Values;
        double X;
        int Point;
    };
    const Case cases[] = {
        {Times, 0.05, 0},         {Times, 0.1, 0},       {Times, 0.3, 2}, {Times, 10, 6},
        {Times, 11, -1},          {{10, 5, 2, 1}, 3, 2}, // descending: the first at or below
        {{10, 5, 2, 1}, 0.5, -1}, {{}, 1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstPointAtOrBeyond(c.Values, c.X), c.Point) << c.X;
}

// A stored band end is found again on points computed anew, whose last digits
// differ: the last point of a descending series a hair below the stored value,
// an end a hair beyond the first point. Values well outside name no point.
TEST(BandSelection, StoredPointToleratesPointsComputedAgain) {
    struct Case {
        std::vector<double> Values;
        double X;
        int Point;
    };
    const double hair = 1e-12;
    const std::vector<double> rt = {1.4, 0.9, 0.31, 0.085, 0.0230000001};
    const Case cases[] = {
        {rt, 0.023, 4},
        {rt, 0.0230000001 - hair, 4},
        {rt, 0.085 + hair, 3},
        {rt, 1.4 + hair, 0},
        {Times, 0.2 - hair, 1},
        {Times, 0.2 + hair, 1},
        {Times, 10.01, -1},
        {rt, 0.02, -1},
        {{}, 1, -1},
        {Times, std::nan(""), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredPoint(c.Values, c.X), c.Point) << c.X;
    // The search it replaces misses the last point and moves an end by one.
    EXPECT_EQ(FirstPointAtOrBeyond(rt, 0.023), -1);
    EXPECT_EQ(FirstPointAtOrBeyond(Times, 0.2 + hair), 2);
}

TEST(BandSelection, ClicksDragsAndRestore) {
    // Each step acts on the band left by the one before; Fits counts the runs of
    // the fit (OnRangeChanged), which only a complete band's new range starts.
    enum class Op { Click, DragStart, DragEnd, SetRange, Restore, Points };
    struct Step {
        const char* What;
        Op Action;
        double X, Y;
        TBandSelection::TState State;
        int First, Last;
        const char* Message;
        int Fits;
    };
    using S = TBandSelection::TState;
    const Step steps[] = {
        {"click beyond the points", Op::Click, 20, 0, S::None, -1, -1, "message21", 0},
        {"first click snaps forward", Op::Click, 1.5, 0, S::Started, 4, 4, "", 0},
        {"second click on the same point", Op::Click, 1.2, 0, S::Started, 4, 4, "", 0},
        {"second click beyond the points", Op::Click, 20, 0, S::Started, 4, 4, "message22", 0},
        {"second click left of the first", Op::Click, 0.15, 0, S::Complete, 1, 4, "", 1},
        {"a complete band ignores clicks", Op::Click, 5, 0, S::Complete, 1, 4, "", 1},
        {"end edge dragged, snapping", Op::DragEnd, 3, 0, S::Complete, 1, 5, "", 2},
        {"drag to the same point", Op::DragEnd, 4, 0, S::Complete, 1, 5, "", 2},
        {"start dragged past the end", Op::DragStart, 7, 0, S::Complete, 1, 5, "", 2},
        {"end dragged off the points", Op::DragEnd, 50, 0, S::Complete, 1, 5, "", 2},
        {"Restore", Op::Restore, 0, 0, S::None, -1, -1, "", 2},
        {"a new band after Restore", Op::Click, 0.5, 0, S::Started, 2, 2, "", 2},
        {"", Op::Click, 10, 0, S::Complete, 2, 6, "", 3},
        {"stored range of one point", Op::SetRange, 3, 3, S::Complete, 2, 6, "", 3},
        {"stored range off the points", Op::SetRange, 3, 9, S::Complete, 2, 6, "", 3},
        {"stored range put back", Op::SetRange, 0, 3, S::Complete, 0, 3, "", 4},
        {"fewer points: the band goes", Op::Points, 3, 0, S::None, -1, -1, "", 4},
    };
    TBandSelection band;
    band.SetPoints(Times);
    int fits = 0, cleared = 0;
    band.OnRangeChanged = [&](int first, int last) {
        EXPECT_LT(first, last);
        ++fits;
    };
    band.OnCleared = [&] { ++cleared; };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        std::string message;
        switch (s.Action) {
        case Op::Click:
            message = band.Click(s.X).MessageKey;
            break;
        case Op::DragStart:
            band.DragEdge(TBandSelection::TEdge::Start, s.X);
            break;
        case Op::DragEnd:
            band.DragEdge(TBandSelection::TEdge::End, s.X);
            break;
        case Op::SetRange:
            band.SetRange(static_cast<int>(s.X), static_cast<int>(s.Y));
            break;
        case Op::Restore:
            band.Restore();
            break;
        case Op::Points:
            band.SetPoints(std::vector<double>(Times.begin(), Times.begin() + 3));
            break;
        }
        EXPECT_EQ(band.State(), s.State);
        EXPECT_EQ(band.First(), s.First);
        EXPECT_EQ(band.Last(), s.Last);
        EXPECT_EQ(message, s.Message);
        EXPECT_EQ(fits, s.Fits);
        if (s.First >= 0) {
            EXPECT_EQ(band.StartX(), band.Points()[static_cast<size_t>(s.First)]);
            EXPECT_EQ(band.EndX(), band.Points()[static_cast<size_t>(s.Last)]);
        }
    }
    EXPECT_EQ(cleared, 1);
}

} // namespace
} // namespace tavix
