#pragma once
// The pulse-test window without widgets: the rate and pressure histories of the
// document, the two periods of a cycle picked from the rate history's segments
// (bands 1 and 2, a freed band number reused), the time lag marked with two
// clicks on the pressure samples, the three points of the tangent construction,
// the results of the chosen pulse number and the window's state, kept as JSON in
// the document's "TPTJson" text. A saved state is checked whole (types, a
// segment's seven fields, at most three points, four results) before anything
// of it is used; one that fails gives a notice and a fresh window.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"
#include "tavix/interference/PulseTest.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TDocumentSession;

struct TPulseSegment {
    int Number = 0;
    double StartTime = 0, StartRate = 0, EndTime = 0, EndRate = 0; // h, rate unit
    bool Selected = false;
    int Band = 0; // 0 none, 1 the pulse period, 2 the second period of the cycle
    bool operator==(const TPulseSegment&) const = default;
};

struct TParallelPoint {
    double X = 0, Y = 0; // h, MPa
    bool Tangent = false;
    bool operator==(const TParallelPoint&) const = default;
};

// What "TPTJson" keeps.
struct TPulseState {
    double WellSpacing = 200; // m
    std::vector<TPulseSegment> Segments;
    double IStartHoldup = 0, IEndHoldup = 0; // h
    std::vector<TParallelPoint> Points;      // as placed, at most three
    int AnalyticalMethod = 0;                // 0 "切线法", 1 "割线法" (kept only)
    int PulsePeriodID = 0;                   // pulse number - 1
    std::array<double, 4> Params{};          // kh/mu, k, phi Ct h, diffusivity
    bool operator==(const TPulseState&) const = default;
};

std::string PulseStateToJson(const TPulseState& state);
// The state of a JSON text, or nothing when it is no object of the saved form.
std::optional<TPulseState> PulseStateFromJson(const std::string& text);

// A straight construction line from (X0, Y0) to (X1, Y1).
struct TConstructionLine {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};

// Index (from 1) of the point nearest in time to x on ascending times from index
// 1: the first at or before the first time, the last at or after the last time,
// else the left neighbour only when it is strictly nearer. 0 without points.
int NearestInTime(const TaryDouble& times, int count, double x);

class TPulseTestPresenter {
public:
    // Over the open document of the session, whose analysis well record is the
    // pulse-test block's home.
    explicit TPulseTestPresenter(TDocumentSession& session);

    const TTestDataRecord& Rates() const { return Rates_; }
    const TTestDataRecord& Pressures() const { return Pressures_; }
    // The rate curve (inverted stairs) through (time k, rate k), rate 1 shown as rate 2.
    std::vector<double> RateCurveValues() const;
    TWellDataRecord& Well();

    TPulseState State;

    // What showing the window does: restore "TPTJson" (false with the notice
    // "message4504" when it is no valid state: the window starts afresh), or
    // build the segments from the rate history when it is empty; then the lag,
    // amplitude and results from the state.
    bool Load();
    const std::string& Notice() const { return Notice_; }

    // Ticking a segment's "选择" box; false (the tick undone) when two others
    // are ticked already.
    bool TickSegment(int index, bool tick);

    // A left click on pressure sample i (from 1) on the page "选择时滞段". The
    // first click takes the rate change nearest in time and starts the lag at the
    // first sample at or after it; the second ends the lag.
    void LagClick(int sample);
    bool WaitingForLagEnd() const { return LagWaitsForEnd_; }
    // The lag band's edges after a drag: each snaps to the first sample at or
    // after it; when they give two different samples the lag takes them.
    void SnapLagBand(double start, double end);

    // A left click on pressure sample i on the page "绘制平行线": the next point
    // (tangent points first, the extremum third); false with three placed.
    bool AddParallelPoint(int sample);
    // Dragged point p (from 0) dropped at time x: it takes the sample nearest in time.
    void DropParallelPoint(int point, double x);
    // The tangent flag of point p; false (refused) when two other points are flagged.
    bool SetTangentFlag(int point, bool flag);
    // |(y1 - y0)(x2 - x1)/(x1 - x0) + y1 - y2| of the three points in the order
    // placed; 0 with fewer or with x0 = x1.
    double Amplitude() const;
    // The tangent through the two flagged points (beyond each by half their
    // distance) and, with a third point, its parallel through it.
    std::vector<TConstructionLine> ConstructionLines();

    // "分析": the spacing into base "1.22", the results of the pulse number
    // (PulsePeriodID + 1) into the record and State.Params, the state into
    // "TPTJson", the document marked changed. Anything but Done leaves the
    // results and the document as they were.
    TPulseOutcome Analyse();
    // The results of the state's pulse number without storing anything (what
    // showing the window does).
    TPulseOutcome ComputeResults();

private:
    void DrawBand(const TPulseSegment& segment);
    void SetLag(int start, int end);
    int FirstSampleAtOrAfter(double x) const;

    TDocumentSession& Session_;
    TTestDataRecord Rates_, Pressures_;
    std::string Notice_;
    int FreedBand_ = 0;
    bool LagWaitsForEnd_ = false;
    int LagStart_ = -1, LagEnd_ = -1;
};

} // namespace tavix
