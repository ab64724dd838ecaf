#pragma once
// Start values of a fit estimated from the record itself, for a fit that has
// no manual match, straight line or characteristic-point estimate to start
// from, and the bounds the fit searches in.
//
// From the selected points of the analysed period (elapsed time X, pressure
// change Y) and the rate history (ReadRecordPoints):
//   permeability   the radial-flow level m' of the Bourdet derivative on the
//                  multi-rate superposition time (the earliest stretch of half
//                  a decade or more where the derivative is flat within 15 %
//                  a decade; else its flattest point; FindDerivativeLevels):
//                  k = 0.001842 |dq| B mu / (2 h m')   (um2, m3/d, mPa s, m, MPa);
//   storage        the early unit slope: C = |dq| B dt / (24 dp)   (m3/MPa, h),
//                  the median over the first points; for a model whose storage
//                  changes, its early storage CaD = C / (2 pi phi ct h rw^2),
//                  and the late C swept from two decades below the slope's
//                  value to half a decade above;
//   skin           the pressure change on the radial stretch against the
//                  semi-log line of the superposed rates:
//                  S = (dp / (0.001842 B mu / (k h)) - D) / dq,
//                  D = sum_j dq_j (ln(tf (t - t_j)) + 0.80907) / 2 (minus the
//                  earlier periods' share at the period's start);
//   initial        the last pressure of a buildup, the first of a drawdown
//   (RecordFormulas).
// Each value's bounds are the range it takes on a physical reservoir
// (PhysicalRange: the storativity ratio 1e-4 to 1, below 1 (0.999) for two
// layers with cross-flow, whose members have no value at 1, the interporosity
// coefficient 1e-10 to 1e-2, a distance, half-length or horizontal fracture's
// radius from the well radius to ten radii of investigation, a fracture-face
// skin not below 0; a value whose own bounds say nothing of where it lies, the
// range of its meaning, started at a new member's value: a power-law index 0.05
// to 1, a fracture's conductivity 0.1 to 1e4, a zone's mobility or diffusivity
// ratio 1e-3 to 1e3 and the others of that table; a pressure-sensitivity
// modulus below 0.9 over the largest dimensionless pressure the record
// reaches, where its transform has a value), narrowed only by what the record
// shows (a factor of 1000 either side of the formulas' k and C), inside the
// parameter's own bounds. The radii of a fracture's composite zones start
// nested, 5 and 20 half-lengths out.
// The values that no formula gives (boundary distances, the double-porosity
// and fracture parameters) and the three above are then refined by coordinate
// sweeps (SweepValues) over grids of each value, ranked by the objective the
// fit will use on the record thinned to 20 points a decade (ThinnedForSweeps)
// and the model's quick ranking responses (IFitModel::SetRanking): the first
// sweep over a value's whole range (a value without an estimate on a
// logarithmic grid of four points a decade, each point with the skin steps
// next to its current value, which trades off against it), the later two
// locally (an eighth and a quarter of a decade either side), ending early when
// one changes nothing; k within a factor of 2^0.5 of the formula's value and C
// within 10^0.25 of its own, which the sweeps never leave; the skin in steps
// of one. A sweep point replaces a value only where it lowers the objective.
// The first sweep runs again from the permeability of each other level the
// derivative shows (the three earliest further stretches of 0.15 decade or
// more flat within 15 % a decade, each more than a quarter away from the first
// level and from each other; without a flat half decade, whose level is then
// the flattest point (a valley's bottom as well as the radial level), the
// flattest point of each other run flat within 15 % a decade after the storage
// hump's top; and half the first level when the derivative fell from the
// storage hump to a valley below it before reaching it, a sealing fault's
// second plateau), k then refined around that level's value;
// the local sweeps refine the lowest (ChooseAmongRestarts). For a
// double-porosity member (a storativity ratio and an interporosity
// coefficient among the values) a grid of omega (0.01 to 0.3, a half decade
// apart) by lambda (the lambda that puts the pseudo-steady derivative's
// minimum, tD = omega ln(1/omega) / lambda, on the record's trough, and a
// factor of 3 either side; without a trough a decade either side of the
// sweeps' end) at the formulas' k, C and S is ranked too, its lowest point
// refined by the local sweeps and kept when it lies lower: a record whose
// storage hides the transition's start sends the sweeps into the basin of a
// vanishing omega. A value that the
// sweep cannot evaluate keeps its estimate; every value ends inside its
// bounds (moved there, with a note, when outside).
// The dimensionless distance of an observation well (rD) starts from the
// skin the record shows at it: a line source read on the well radius has the
// apparent skin -ln rD, so rD = e^-S, refined by the sweeps within a decade.
// Besides its end, the sweeps hand on the best distinct points they met, each
// in another basin (DistinctBasins), as starts of a fit that refines several
// (TStartProposal::Candidates).
//
// The model's values are left as they were, and the values not estimated
// (given or held) stand in the model while the sweeps rank their points.

#include "tavix/core/StraightLine.h"
#include "tavix/matching/FitInputs.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"
#include "tavix/matching/Scaling.h"
#include "tavix/model/Param.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

// A start of a fit that refines several: per fit-list index its value
// (internal units; the proposal's own where the sweeps did not move it), and
// the objective the sweeps ranked it by (on the thinned record, the model's
// quick responses).
struct TStartCandidate {
    std::vector<double> Values;
    double SweepMisfit = std::numeric_limits<double>::infinity();
};

// The starts a proposal hands on: its own values and at most three more.
inline constexpr int MaxStartCandidates = 4;

struct TStartProposal {
    // Per fit-list index, the proposed value (internal units; the model's own
    // value where nothing is proposed, pi included when estimated).
    std::vector<double> Values;
    std::vector<bool> Proposed;
    // Per fit-list index, the bounds proposed with the value (internal units):
    // its physical range narrowed by the record, inside the parameter's own
    // bounds; the parameter's own bounds where nothing is proposed.
    std::vector<double> Lower, Upper;
    // What was estimated and how (one line each), and what was moved into its
    // bounds.
    std::vector<std::string> Notes;
    // The fit-list indexes whose estimate lay outside its bounds and was moved
    // into them (the notes say from where).
    std::vector<int> Clamped;
    // The record holds the reservoir at rest before its rate history starts
    // (at least three readings, TFitInputs::RestingP) and the first period is
    // analysed: pi is proposed from them and is held by default (the user may
    // free it).
    bool HoldInitialPressure = false;
    // Three or more readings before the rate that drift (MPa, NaN when none
    // drift): pi is not held at them but fitted, and the window says why.
    double RestingDrift = std::numeric_limits<double>::quiet_NaN();
    // The proposal's values first, then the best distinct points the sweeps
    // met, lowest first, each in another basin than those before it.
    std::vector<TStartCandidate> Candidates;
    // The sweeps' evaluations of the objective (the estimate's cost).
    long Evaluations = 0;
    bool Valid = false;
    std::string Reason; // why nothing could be proposed
};

// Proposes start values for the fit-list items `indexes` (the initial
// pressure's among them gets the record's estimate). Nothing proposed (Valid
// false, with the reason) for a model off the ordinary branch, for fewer than
// five points or without a flowing rate change.
// The sweeps rank their points by `form` (the objective the fit will use, with
// its derivative weight for the pressure form) and run inside each value's
// MinValue..MaxValue as the model holds them when called. Once `stopped` says
// true (a stop asked of the fit) the sweeps evaluate nothing more and end
// where they are, so that a stop during the estimate is answered at once.
TStartProposal ProposeStartValues(IFitModel& model, const TFitInputs& inputs,
                                  const std::vector<int>& indexes,
                                  TObjectiveForm form = TObjectiveForm::Pressure,
                                  double derivativeWeight = 0,
                                  const std::function<bool()>& stopped = {});

// The start values of the diagnostic lines a user drew on the log-log plot
// (StartFromDiagnosticLines: C of the unit slope, k of the radial level, S of
// both with the data) put over a proposal for the fit list params, by the codes
// "17.1", "17.3" and "17.2": each one a line gives is proposed, with a note; the
// rest of the proposal stays. A proposal of no values (none made yet) takes the
// params' own for the others. Returns whether a line gave anything.
bool ProposeFromDiagnosticLines(TStartProposal& proposal, const TParamItems& params,
                                const TDiagnosticStart& lines);

// The fit values the straight lines' analysis estimated (TModel::LineEstimates:
// code and value, internal units) put over a proposal for the fit list params
// in the same way, each with a note; estimates of codes the list does not hold
// are passed over. Returns whether any was proposed.
bool ProposeFromLineEstimates(TStartProposal& proposal, const TParamItems& params,
                              const std::vector<std::pair<std::string, double>>& estimates);

// The readings of a record before its first flowing period
// (TFitInputs::RestingP), when that period is the one analysed (none
// otherwise): their mean, and whether they are flat within the gauge's noise.
// The drift is the change along the least-squares line through them in the
// order read (MPa, last against first); it is within the noise when it is no
// more than two of the gauge's resolution (the record's smallest step between
// two readings) or not significant against their scatter about the line
// (Student's t at 95 %, two-sided). Readings that drift are no static
// pressure: the pressure was still moving before the rate changed.
struct TRestingReadings {
    int Count = 0;
    double Mean = std::numeric_limits<double>::quiet_NaN();
    double Drift = std::numeric_limits<double>::quiet_NaN();
    bool Flat = false;
};
TRestingReadings ReadRestingReadings(const TFitInputs& inputs);

// The mean of the resting readings (ReadRestingReadings) when at least three
// exist and they are flat within the gauge's noise; nothing otherwise. The
// initial pressure a fit then holds unless told to fit it.
std::optional<double> RestingPressure(const TFitInputs& inputs);

// The steps of the estimate, each on its own.

// The analysed period's usable points: the elapsed time since the period's
// rate change on the record's clock T (whatever the coordinate system's X),
// the change from the pressure history's last pressure at or before the
// period's start (else from the initial pressure held for a period from the
// initial state, else from the period's first two pressures extrapolated to
// its start), the superposition time on
// the rate changes up to the period, over the period's change, and lg of the
// elapsed time; and the rate history before it.
struct TRecordPoints {
    std::vector<double> X, Y, Superposition, LgX;
    std::vector<double> Starts, Changes; // each rate change's time (h) and size (m3/d)
    double RateChange = 0;               // the analysed period's (m3/d)
    double PeriodStart = 0;              // h
    bool Buildup = false;
    double InitialPressure = std::numeric_limits<double>::quiet_NaN(); // the record's (MPa)
    bool InitialPressureAtRest = false; // the mean of readings at rest before the rate changed
    double Duration = 0;                // h, from the first rate change to the record's last time
    std::string Reason;                 // why the record gives no estimate; empty when it does
};
TRecordPoints ReadRecordPoints(const TFitInputs& inputs);

// The Bourdet derivative on the superposition time at each point (MPa), the
// radial stretch [First, Last) and its level, and the other levels it shows.
struct TDerivativeLevels {
    std::vector<double> Derivative;
    std::size_t First = 0, Last = 0;
    double Level = std::numeric_limits<double>::quiet_NaN();
    // The level is a flat stretch of the derivative; false when it shows none
    // and its flattest point after the storage hump stands in.
    bool Flat = false;
    std::vector<double> Others;
};
TDerivativeLevels FindDerivativeLevels(const TRecordPoints& points);

// The formulas' k (um2), C (m3/MPa) and S, and the radius of investigation
// (m) of k over the record's duration, 2 (3.6 k t / (phi mu Ct))^0.5.
struct TRecordEstimates {
    double K = std::numeric_limits<double>::quiet_NaN();
    double C = std::numeric_limits<double>::quiet_NaN();
    // The early unit slope's storage made dimensionless on the well radius:
    // the early storage of a model whose storage changes.
    double EarlyStorageD = std::numeric_limits<double>::quiet_NaN();
    double S = 0;
    double InvestigationRadius = std::numeric_limits<double>::quiet_NaN();
    double WellRadius = std::numeric_limits<double>::quiet_NaN();
    double Thickness = std::numeric_limits<double>::quiet_NaN(); // the layer's h (m)
    // The largest dimensionless pressure the record reaches at k (on the well
    // radius): its largest pressure change, or the semi-log line's over the
    // whole test where that is larger (a buildup's superposition reads the
    // drawdown's pressure too). A pressure-sensitive kernel has no value once
    // its modulus times this reaches 1.
    double LargestPressureD = std::numeric_limits<double>::quiet_NaN();
    // The record's span of elapsed time (h): its first point's and its
    // duration from the first rate change.
    double FirstTime = std::numeric_limits<double>::quiet_NaN();
    double Duration = std::numeric_limits<double>::quiet_NaN();
};
TRecordEstimates RecordFormulas(const TRecordPoints& points, const TDerivativeLevels& levels,
                                const TWellDataRecord& well);

// What a fit-list item is to the estimate, by its code.
enum class TStartKind {
    Permeability,
    Storage,
    EarlyStorage, // the dimensionless early storage of a changing storage
    Skin,
    FaceSkin,
    InitialPressure,
    StorativityRatio,
    Interporosity,
    Distance,
    DimensionlessDistance, // an observation well's rD
    // An anisotropic layer's vertical permeability: a factor of 1000 below the
    // horizontal one the record reads to 10 above it.
    VerticalPermeability,
    // A horizontal well's length (m): from the layer's thickness up.
    WellLength,
    // A place inside the layer: a fraction of its thickness (the well's
    // elevation, the penetration ratio), searched on a linear scale, or a depth
    // below its top (m), on its logarithm (its own bounds reach 1e5 m, where a
    // linear scale's least step would be a kilometre); both swept evenly
    // inside the layer.
    LayerFraction,
    LayerDepth,
    Other
};
TStartKind StartKindOf(const TFitParam& p);

struct TValueRange {
    double Lower = 0;
    double Upper = 0;
    bool Contains(double v) const { return v >= Lower && v <= Upper; }
};
// The bounds of a parameter on a physical reservoir narrowed by the record
// (see the head of this file), inside its own MinValue..MaxValue; `estimate`
// is the value the record gives it (k, C), else NaN. Its own bounds where the
// two do not overlap.
TValueRange PhysicalRange(const TFitParam& p, const TRecordEstimates& record, double estimate);

// The scale a fit searches a parameter on (Scaling.h). A value a reservoir
// holds positive (every kind but the skins and the initial pressure, and an
// unknown kind whose bounds are not negative) is searched on its logarithm,
// within its bounds, from its lower bound or where that is 0 from a physical
// floor: 1e-10 for an interporosity coefficient, 1e-6 for a storativity
// ratio, 1e-12 of the upper bound for any other; a floor lowered to a
// positive start value below it. A changing storage's amplitude CphiD
// started off 0 on the logarithm of its size, from 1e-3 to its bound on its
// start's side of 0. The others linearly on their bounds. The caller has
// checked MinValue < MaxValue.
TParameterScale SearchScaleOf(const TFitParam& p);

// The record the sweeps rank their points on: the selected points and the
// pressure-history points thinned to at most `perDecade` a decade of the time
// since the rate change before each (the first and last of each period kept).
TFitInputs ThinnedForSweeps(const TFitInputs& inputs, int perDecade = 20);

// One value of the sweeps: what it is, its range, and for k and C the
// formula's value its grid is around (a restart moves k's).
struct TSweptValue {
    TStartKind Kind = TStartKind::Other;
    TValueRange Range;
    double Centre = std::numeric_limits<double>::quiet_NaN();
    // A storage the unit slope does not read (the late storage of a storage
    // that changes), swept over a wider span below the slope's value.
    bool Unread = false;
};
using TStartMisfit = std::function<double(const std::vector<double>& values)>;
// The candidates of value j in sweep `sweep` (from 0) at its present value.
std::vector<double> SweepGrid(const TSweptValue& value, double present, int sweep);
// Whether two points of the sweeps (the swept values, in the order of
// `values`) lie in different basins: a value no formula estimates (a
// storativity ratio, an interporosity coefficient, a distance) a decade or
// more apart, or the permeability a factor of two (another level of the
// derivative).
bool DistinctBasins(const std::vector<TSweptValue>& values, const std::vector<double>& a,
                    const std::vector<double>& b);
// The sweeps firstSweep to endSweep - 1 from v, whose misfit is `best`: each
// value in turn (those without an estimate first, then the skin, then k and
// C), a value without an estimate with the skin steps next to the skin's
// value; the first sweep over a value's whole range, the later ones local,
// ending early when one moves nothing. v and best end on the lowest point met.
void SweepValues(const std::vector<TSweptValue>& values, const TStartMisfit& misfit,
                 std::vector<double>& v, double& best, int firstSweep = 0, int endSweep = 3);
// The first sweep from the estimate v with k scaled by each factor (the first
// 1), the local sweeps from the lowest of them; the end is returned in v, its
// misfit the answer.
double ChooseAmongRestarts(std::vector<TSweptValue> values, const TStartMisfit& misfit,
                           std::vector<double>& v, const std::vector<double>& kFactors);

} // namespace tavix
