#pragma once
// Interference type-curve matching without widgets. The observation well's
// response over a chosen segment, timed from the start of pumping t0 (the rate
// change at or before the segment) and measured from the static level p0 (the
// pressure at rest when pumping started): dt = t - t0, dp = |p - p0|, is dragged
// on log-log axes over a family of type curves; its point of reference moves
// from (Xref, Yref) to (X1, Y1) and
//   kh/mu    = (Y1 / Yref) 0.001842 dq B       (um2 m/(mPa s))
//   k        = kh/mu mu / h                    (um2)
//   phi Ct h = (Xref / X1) kh/mu 3.6 / r^2     (m/MPa)
// (pD = kh dp/(0.001842 q mu B), tD/rD^2 = 3.6 k t/(phi mu Ct r^2)). The
// horizontal-interference family is the line source in that same pD,
// pD = 1/2 E1(1/(4 x)) with x = tD/rD^2, so that the results formula holds for
// it as for the model families. The dual-porosity family is the interference
// model "CAAAAABAAA" at rD 100, omega 1e-4 and twenty interporosity
// coefficients, in the same x and pD; the vertical family is the model
// "CBAAAAAAAA" at three "9.16" values, each with its pressure, derivative and
// second response (the model's response selector): a single well in two layers
// with wellbore storage (CD 100 in the model) on x = tD/CD, so that its time
// match gives the wellbore storage C = 2 pi 3.6 kh/mu Xref/X1 (m3/MPa), and no
// observation distance or phi Ct h enters it. The single-well vertical
// family is the vertical interference test of one well: a source interval and
// an observation point in the same well, in a slab with sealing top and bottom,
// kh and kv unknown (below). The state is kept as JSON in "TITJPJson".

#include "tavix/core/ArrayTypes.h"
#include "tavix/interference/Extremum.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

class TDocumentSession;
class TModel;

struct TCurvePoint {
    double X = 0, Y = 0;
    bool operator==(const TCurvePoint&) const = default;
};

// pD = 1/2 E1(1/(4x)) at 8001 points evenly spaced in lg x from 0.01 to 1e6
// (1000 a decade, so that the early bend is drawn as smoothly as the rest on the
// log-log axes; below 0.01 pD is under 2e-11, and the curve runs on past the
// late points of any test whose samples reach some thousand times the time the
// response needs to arrive).
std::vector<TCurvePoint> HorizontalInterferenceCurve();
// 100 dimensionless times from first on, each 10^0.1 times the one before.
std::vector<double> InitTdCd(double first);

// One curve of a family as the window draws it.
struct TTypeCurve {
    enum TRole { Pressure, Derivative, SecondResponse };
    std::vector<TCurvePoint> Points;
    TRole Role = Pressure;
    double Parameter = 0; // lambda of a dual-porosity curve, "9.16" of a vertical one, dzD of a
                          // single-well vertical one
};
// Makes the interference model of a code; nothing when there is none.
using TInterferenceModelMaker = std::function<std::unique_ptr<TModel>(const std::string& code)>;
// The interporosity coefficients of the dual-porosity curves, in their order.
const std::vector<double>& DualPorosityLambdas();
// Twenty curves of "CAAAAABAAA" ("9.3" 100, "19.2" 1e-4, "19.3" the lambdas
// above) on InitTdCd(1e-5): (x, pD(x)), x = tD/rD^2. Points where the model
// gives no value are left out. std::runtime_error when the model cannot be made.
std::vector<TTypeCurve> DualPorosityInterferenceCurves(const TInterferenceModelMaker& make);
// For "9.16" = 0.1, 0.05, 0.005 in turn, three curves of "CBAAAAAAAA" on
// InitTdCd(0.1), the model evaluated at 100 tD_j: its first response p_j at
// tD_j, the difference d_j = (p_{j+1} - p_j)/(tD_{j+1} - tD_j) tD_{j+1} at
// tD_{j+1}, and its second response (selector 1) at tD_j, j = 1..98. The
// selector is the model's own (SetResponseSelector) and is set back to the
// first response. std::runtime_error when the model cannot be made.
std::vector<TTypeCurve> VerticalInterferenceCurves(const TInterferenceModelMaker& make);

// ---- The single-well vertical interference family
//
// The well produces dq from a source interval [SourceTop, SourceBottom] of the
// net thickness h and the pressure is read at the wellbore at the depth zo
// (each a fraction of h from its top); top and bottom are sealed. With
//   x  = tDz = 3.6 kv t / (phi mu Ct h^2)          (vertical diffusion time)
//   pD = (kh h / mu) dp / (0.001842 dq B)          (as the other families)
//   beta = (rw / h) sqrt(kv / kh)
// the line source in r with the slab's cosine series in z, averaged over the
// interval, is in Laplace space (u conjugate to x)
//   pD(u) = [K0(beta sqrt(u)) + 2 sum_n cos(n pi zo) c_n K0(beta sqrt(u + n^2 pi^2))] / u,
//   c_n = (sin(n pi z2) - sin(n pi z1)) / (n pi (z2 - z1)).
// At a probe outside the interval the logarithm of beta cancels between the
// terms (the source's pressure on its own axis is finite there), so that beta
// changes pD by less than 1e-5 for beta <= 0.01: the curves are computed at
// beta 1e-3, and for a given interval they depend on one vertical group, the
// probe's distance from the interval dzD = dz / h. The family has one curve
// for each dzD; the pressure match gives kh h/mu and kh, the time match kv
// (with phi Ct of the well data).
struct TVerticalGeometry {
    double SourceTop = 0.8; // fractions of h, from the top of the net thickness
    double SourceBottom = 1.0;
    bool operator==(const TVerticalGeometry&) const = default;
};
// Inside the net thickness, the interval of some length.
bool IsValidVerticalGeometry(const TVerticalGeometry& g);
// The probe distances dzD of the family's curves, in their order.
const std::vector<double>& SingleWellVerticalSpacings();
// The probe's depth (fraction of h) at dzD: above the interval where it fits,
// else below it; nothing when neither fits.
std::optional<double> VerticalProbeDepth(const TVerticalGeometry& g, double spacing);
// pD at x at the probe depth zo (Stehfest inversion, 12 terms, of the Laplace
// form above at beta 1e-3: the first 400 modes summed at each u, the others
// through their second-order expansion in u, summed once until K0 is below
// 1e-17). NaN for a geometry that is not valid or x <= 0.
class TSingleWellVerticalCurve {
public:
    static constexpr double Beta = 1e-3;
    TSingleWellVerticalCurve(const TVerticalGeometry& geometry, double probe);
    double Laplace(double u) const;
    double Pressure(double x) const;

private:
    bool Valid_;
    std::vector<double> Weights_;              // 2 cos(n pi zo) c_n, n = 1..400
    double Tail0_ = 0, Tail1_ = 0, Tail2_ = 0; // the modes above 400 at u = 0 and their derivatives
};
// One curve for each dzD whose probe fits (Parameter dzD) on 101 points from x
// = 0.01 to 1000 (20 a decade), (x, pD); points of no value are left out. Empty
// for a geometry that is not valid.
std::vector<TTypeCurve> SingleWellVerticalCurves(const TVerticalGeometry& geometry);

// The pressure samples with start <= t <= end, in order, from index 1.
TTestDataRecord SegmentSamples(const TTestDataRecord& pressures, double start, double end);
// The static level when pumping starts at t0: the last sample at or before t0;
// without one (a record that starts after the pumping), fallback.
double StaticPressure(const TTestDataRecord& pressures, double t0, double fallback);
// The points put on the chart: (t_i - t0, |p_i - p0|) for every sample of the
// segment after t0, the start of pumping, p0 the static level.
std::vector<TCurvePoint> MatchPoints(const TTestDataRecord& segment, double t0, double p0);

// The segment dialog's choice: clicks on pressure samples (state -1 none, 1
// start picked, 2 complete), start and end exchanged when reversed, and the
// rate change at or before the start (its time T0 and size dq).
class TSegmentSelection {
public:
    TSegmentSelection(const TTestDataRecord& rates, const TTestDataRecord& pressures);
    // Preset bounds (-1: none); both set give state 2 and dq at once.
    void Preset(double start, double end);
    void Click(double time);
    // The band's edges after a drag (state 2 only).
    void Drag(double start, double end);
    int State() const { return State_; }
    double Start() const { return Start_; }
    double End() const { return End_; }
    double RateChange() const { return Dq_; }
    double ChangeTime() const { return T0_; }
    // The samples of the segment; nothing before the selection is complete.
    std::optional<TTestDataRecord> Record() const;

private:
    void TakeRateChange();
    TTestDataRecord Rates_, Pressures_;
    int State_ = -1;
    double Start_ = -1, End_ = -1, T0_ = 0, Dq_ = 0;
};

struct TTypeCurveState {
    double Excitability = 200; // the rate change the results use, m3/d
    double WellSpacing = 200;  // m
    double iStart = -1, iEnd = -1;
    int FitPlateType = 0;       // 0 horizontal, 1 dual porosity, 2 vertical, 3 single-well vertical
    TVerticalGeometry Geometry; // of the single-well vertical family
    std::vector<double> Time, Data; // the segment's samples
    std::vector<double> DT, DP;     // the data points where they are now
    std::array<double, 3> Params{}; // kh/mu, k, phi Ct h; the vertical: kh/mu, k, C; the
                                    // single-well vertical: kh h/mu, kh, kv
    double InterferenceQ = 0;       // dq of the rate history at the segment's start, m3/d
    // The start of pumping (h) and the static level (MPa) the points are measured
    // from; a state saved without them measured from the segment's first sample.
    std::optional<double> ChangeTime, StaticLevel;
    bool operator==(const TTypeCurveState&) const = default;
};

// The origin (t0, p0) of a state's points.
std::pair<double, double> PointOrigin(const TTypeCurveState& s);
// The results of a family, in the order of the grid: kh/mu, k and phi Ct h
// ("17.5", "17.3", "2.13") of the two line-source families, kh/mu, k and the
// wellbore storage C ("17.1") of the vertical family, kh h/mu, kh and kv ("31.2")
// of the single-well vertical family.
const std::vector<const char*>& TypeCurveResultCodes(int kind);
// Whether a family has an observation well at a distance (the line-source
// families).
bool HasObservationDistance(int kind);
// Stored with the results, for the report: the rate change, and the match point,
// the data's time and pressure change at the curve's x = 1 and pD = 1.
inline constexpr const char* RateChangeCode = "39.17";
inline constexpr const char* TimeMatchCode = "39.18";
inline constexpr const char* PressureMatchCode = "39.19";

std::string TypeCurveStateToJson(const TTypeCurveState& state);
// Nothing when the text is no object of the saved form (types, a curve kind 0 to
// 3, "Time" and "Data" of one length n, "DT" and "DP" of length n - 1, three
// results, a valid geometry where one is saved; a state saved without one has
// the default geometry).
std::optional<TTypeCurveState> TypeCurveStateFromJson(const std::string& text);

struct TTypeCurveResults {
    double FlowCoefficient = 0, Permeability = 0, StorageCoefficient = 0;
};
// Nothing when a value is not finite or not positive where it divides.
std::optional<TTypeCurveResults> TypeCurveMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                       double B, double mu, double h,
                                                       double spacing);

// The vertical family's match: kh/mu and k as the line source's; the time match
// on x = tD/CD gives the wellbore storage C = 2 pi 3.6 kh/mu (Xref/X1) (m3/MPa).
std::optional<TTypeCurveResults> StorageMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                     double B, double mu, double h);

// The single-well vertical match: kh h/mu = (Y1/Yref) 0.001842 dq B, kh = that
// mu / h, kv = (X1/Xref) phi mu Ct h^2 / 3.6 (um2). Nothing when a value is
// not finite or not positive where it divides or multiplies.
std::optional<TTypeCurveResults> VerticalMatchResults(TCurvePoint ref, TCurvePoint now, double dq,
                                                      double B, double mu, double h, double phi,
                                                      double Ct);

class TTypeCurvePresenter {
public:
    explicit TTypeCurvePresenter(TDocumentSession& session);

    TTypeCurveState State;
    const TTestDataRecord& Rates() const { return Rates_; }
    const TTestDataRecord& Pressures() const { return Pressures_; }
    // Restores "TITJPJson" (false with the notice "message4504" for a text that is
    // no valid state: a fresh window). The points come back where they were
    // dragged; their reference is the segment's own point, so that results
    // after a further drag still measure the whole shift.
    bool Load();
    const std::string& Notice() const { return Notice_; }

    // The dialog's segment, the rate change and the time it happened (the start
    // of pumping): the points are put on the chart anew, timed from that start
    // and measured from the static level then; the rate change becomes the one
    // the results use; the results of an earlier segment are cleared, here and
    // among the document's stored results, and the state is stored.
    void SetSegment(double start, double end, const TTestDataRecord& samples, double dq,
                    double changeTime);
    // The data points as they are now, and their reference: the first point with
    // a positive time and pressure change as the segment gives it (an observation
    // well's first changes are often 0, which a log axis cannot show).
    std::vector<TCurvePoint> Points() const;
    std::optional<TCurvePoint> Reference() const { return Ref_; }
    // The curves of a family (0 horizontal, 1 dual porosity, 2 vertical, 3
    // single-well vertical on State.Geometry), the models made by the session's
    // factory for its document. Empty with the reason in MessageKey and
    // CurveError when they cannot be made (message5042: a geometry that is not
    // valid).
    std::vector<TTypeCurve> FamilyCurves(int kind);
    std::string CurveError;

    // Dragging: grab at (xc, yc), move to (xm, ym) (every point scaled by xm/xc,
    // ym/yc of its copy at the grab), release. A release without a move (a
    // click) is no match: it computes and stores nothing.
    void Grab(double xc, double yc);
    void Move(double xm, double ym);
    bool Dragging() const { return Dragging_; }
    // Ends the drag; computes the results with the record's B, mu and h (and
    // phi and Ct for the single-well vertical family); when they exist, stores
    // them and the state in "TITJPJson", files them among the document's stored
    // results (method InterferenceAnalMethTypeId) and marks the document
    // changed. False (message key in MessageKey, empty after a click) otherwise.
    bool Release();
    std::string MessageKey;
    // The rate history's first rate change (m3/d), the observation distance of
    // the well data ("1.22", m): what a fresh window starts from.
    double FirstRateChange() const;
    double ObservationDistance() const;

private:
    void TakeReference(const std::vector<TCurvePoint>& points);

    TDocumentSession& Session_;
    TTestDataRecord Rates_, Pressures_;
    std::string Notice_;
    std::optional<TCurvePoint> Ref_;
    int RefIndex_ = -1;
    std::vector<double> GrabX_, GrabY_;
    double Xc_ = 1, Yc_ = 1;
    bool Dragging_ = false;
    bool Moved_ = false;
};

} // namespace tavix
