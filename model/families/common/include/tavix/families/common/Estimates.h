#pragma once
// EstimateFromAnalysis of the families whose well sits in a radial reservoir with
// straight or circular boundaries: the root's characteristic-point estimates and
// straight-line start values with their bound rules, and the analyses of the
// segment a boundary adds (two semilog lines: fault and wedge; the linear line:
// channel and U; the circle). A family names these strategies in its rows, or
// composes its own from the pieces below.
//
// Segments are found by their kind's id ("1" storage, "2" radial flow, the
// member's own), so the descriptor members, which declare only their own
// segment, run the same procedure: a segment they lack counts as not calculated.
// A result is selected only when its value is finite and not 0: an infinite
// ratio or angle from a zero slope is no estimate.
//
// The fit list starts k, S, C (k by fluid kind: "17.3", or "32.12" for the
// multiphase kinds); the distances carry the codes of BoundaryFitCodes.

#include "tavix/families/common/MemberSpec.h"
#include "tavix/model/Model.h"

#include <functional>
#include <span>
#include <string_view>

namespace tavix::families {

// ---- Fit codes of the boundaries' distances ------------------------------------------

inline constexpr std::string_view LineFit[] = {"11.1"};
inline constexpr std::string_view StripFit[] = {"13.1", "13.2"};
inline constexpr std::string_view UFit[] = {"14.1", "14.2", "14.3"};
inline constexpr std::string_view WedgeFit[] = {"12.1", "12.2"};
inline constexpr std::string_view CircleFit[] = {"10.1"};
inline constexpr std::string_view RectFit[] = {"15.1", "15.2", "15.3", "15.4"};

// The fit-list codes of a geometry's distances (the channel and U analyses set
// their start values); none for a geometry without distances.
std::span<const std::string_view> BoundaryFitCodes(TGeometry geometry);

// ---- Result layouts --------------------------------------------------------------------

// The model's result list of the single-fault analysis: both lines, their slopes,
// ratio and intersection time, the fault's distance, the multiphase entries.
inline constexpr TResultEntry FaultResults[] = {
    {"17.15"},        {"17.9"},         {"17.11"},       {"17.3"},  {"17.2"},  {"17.4"},
    {"17.5"},         {"17.13"},        {"17.12"},       {"17.16"}, {"17.17"}, {"17.7"},
    {"11.3"},         {"11.4"},         {"11.5"},        {"11.2"},  {"11.1"},  {"32.12"},
    {"32.13", false}, {"32.14", false}, {"32.15", false}};
// The wedge's: the fault's with the angle "12.4".
inline constexpr TResultEntry WedgeResults[] = {
    {"17.15"}, {"17.9"},         {"17.11"},        {"17.3"},        {"17.2"},  {"17.4"},
    {"17.5"},  {"17.13"},        {"17.12"},        {"17.16"},       {"17.17"}, {"17.7"},
    {"11.3"},  {"11.4"},         {"11.5"},         {"11.2"},        {"11.1"},  {"12.4"},
    {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};

// The dual-porosity media's (segments "11" fracture-system and "13" total-system
// radial flow, "12" the transition): the root's results, lambda "19.3" and omega
// "19.2" among them.
inline constexpr TResultEntry DualPorosityResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},  {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};
// Their single fault's: the root's with the boundary line's slopes, ratio,
// intersection time and distance; the wedge's then the angle "12.4".
inline constexpr TResultEntry DualPorosityFaultResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},         {"17.5"},         {"17.3"},        {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"},        {"17.4"},         {"17.13"},       {"17.7"},
    {"19.3"},  {"19.2"},  {"11.3"},         {"11.4"},         {"11.5"},        {"11.2"},
    {"11.1"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};
inline constexpr TResultEntry DualPorosityWedgeResults[] = {
    {"17.15"}, {"17.11"}, {"17.9"},  {"17.5"},         {"17.3"},         {"17.2"},
    {"17.12"}, {"17.16"}, {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},
    {"19.3"},  {"19.2"},  {"11.3"},  {"11.4"},         {"11.5"},         {"11.2"},
    {"11.1"},  {"12.4"},  {"32.12"}, {"32.13", false}, {"32.14", false}, {"32.15", false}};

// ---- Pieces ---------------------------------------------------------------------------

// The segment of a kind ("1", "2" ...), or nullptr.
TFlowSegment* FindSegment(TModel& model, std::string_view id);
// The value of the segment's result of that code; NaN without one.
double SegmentResult(const TFlowSegment& segment, std::string_view code);
// The model's result of that code takes the value (nothing without one).
void SetResult(TModel& model, std::string_view code, double value);
// The model's result of that code is selected when its value is a number other
// than 0, unselected otherwise.
void SelectIfValue(TModel& model, std::string_view code);
// The segment is there and its line calculated.
bool Calculated(const TFlowSegment* segment);
// The semilog line a fault or a wedge adds (segments "3", "4", "22", "23", "24"), or
// nullptr.
TFlowSegment* BoundaryLine(TModel& model);

// Why the lines give no result (TModel::LineProblems): the boundary line not
// steeper than the main radial line ("11.5" not above 1), or no meeting time
// ("11.2") or distance ("11.1") from them, which then lose their selection with
// a wedge's angle ("12.4"); an omega outside (0, 1) from the separation of the
// fracture and total lines; no lambda above 0 from the transition line.
void CheckBoundaryLineResults(TModel& model);
// Whether the value is one the result may show; the reason noted when not.
bool CheckOmega(TModel& model, double omega);
bool CheckLambda(TModel& model, double lambda);

// The widening rule of the start values: a value above the upper bound raises it
// to 10 x value, one below the lower bound lowers it to value / 10.
void WidenBounds(TParam& param);

// The root's start values: C from the storage line, k (by fluid kind) and S from
// the radial line, each widening its bounds.
void RootStartValues(TModel& model);

// The characteristic-point estimates alone (estimate mode 2: the picked points
// of the storage line, the hump and radial flow) into the dot results, and the
// start values of C, k and S they give, each widening its bounds; nothing else
// of the model changes. True when the points gave one of the three. May throw.
bool CharacterPointEstimate(TModel& model, const TWellDataRecord& well);

// The root's characteristic-point estimates into the dot results, then its
// start values: the points' where they gave some, else the flow segments'.
// A failure keeps what was assigned before it.
void RootEstimate(TModel& model, const TWellDataRecord& well);

// The single-fault or wedge analysis of the radial line and the member's own
// (segments "3", "4", "22", "23", "24"): both lines into the result list, slopes,
// ratio, intersection time and distance, the wedge's angle; k, S and C start
// values, and the distance's ("11.1", a wedge's "12.1").
void TwoLineAnalysis(TModel& model, const TWellDataRecord& well, bool wedge);

// The channel width from the linear line (segment linearId) into its results;
// with computing, the root's start values; then each of distanceCodes starts at
// half the width.
void WidthAnalysis(TModel& model, const TWellDataRecord& well, std::string_view linearId,
                   bool computing, std::span<const std::string_view> distanceCodes);

// A computing member (no Python identifier) first runs RootEstimate; then own
// runs, and an exception it throws (a list the member lacks) ends it keeping
// what was assigned.
void EstimateWithRoot(TModel& model, const TWellDataRecord& well, const std::function<void()>& own);

// The dual-porosity media's straight lines: omega from the separation of the
// fracture-system and total-system semilog lines, 10^(-(b_f - b_t)/m); lambda from
// the transition, (1 - omega) exp(2.303 (P0 - p_tr)/m + 0.23188), with p_tr the
// transition segment's "19.1" and P0 the total-system line's pressure at
// tD = exp(-0.80907), which is the pressure at the period's start ("17.19")
// moved by the skin's drop along the line, 0.8686 m S, on whichever clock the
// lines were fitted (elapsed, Horner, equivalent or superposition time). Between the two
// lines the pressure stays at pD = (0.23188 + ln((1 - omega)/lambda))/2 + S, and
// the total line reaches pD = S at that time, so the form holds whatever the
// skin, the plot's direction or where the user ends the total line; a pressure
// read off the data (the largest on the total line) or a fixed number would make
// lambda depend on where the line ends.
double DualPorosityOmega(TFlowSegment& fracture, TFlowSegment& total);
double DualPorosityLambda(TFlowSegment& total, TFlowSegment& transition, double omega,
                          const TWellDataRecord& well);

// The root's analysis of the dual-porosity families: both semilog lines (with
// the transition, omega and lambda, while both lines are in radial flow) into
// the result list; the transition's log-log line (its box) with omega from the
// depth of the derivative's trough under a radial line's level and lambda from
// its time, for pseudo-steady interporosity flow, or the reason it cannot tell
// in the segment's RemarkKeys; start values of k, S, C, lambda and omega (by
// code: "19.3"/"60.17", "19.2"/"60.18"; the lines' omega and lambda, else the
// box's) with bounds widened to a decade either side (omega's never above 1).
void DualPorosityRootAnalysis(TModel& model, const TWellDataRecord& well, bool pseudoSteady);

// The dual-porosity fault and wedge analysis: the first of the cases (fracture,
// transition, total, boundary), (fracture, transition, total), (fracture, total,
// boundary), (fracture, total), (fracture, boundary), (total, boundary) whose
// segments are calculated; omega and lambda when the transition is among them,
// the boundary line against the total line (the fracture line without it) when
// the boundary is; start values (values only) of k, S, C, lambda, omega and the
// distances ("11.1", the wedge's "12.1" and "12.2").
void DualPorosityBoundaryAnalysis(TModel& model, const TWellDataRecord& well, bool wedge);

// The channel width from the linear line (segment linearId) against a reference
// radial segment, then each of distanceCodes starting at half the width (also
// when no width was computed this run).
void ChannelWidth(TModel& model, const TWellDataRecord& well, TFlowSegment* reference,
                  std::string_view linearId, std::span<const std::string_view> distanceCodes);

// ---- Strategies the rows name ------------------------------------------------------------

void EstimateRoot(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateFault(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateWedge(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
// The channel's (linear segment "5") and the U's ("6"): the width, the distances
// at half of it.
void EstimateChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateU(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
// The circle's: k and S from the radial line whether or not it is calculated, C
// from the storage line.
void EstimateCircle(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
// The storage only: C from the storage segment's log-log line ("17.1"), its
// bounds a decade either side (left as they were for 0); nothing while that
// line is not calculated.
void EstimateStorageOnly(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);

// The dual-porosity families': the root's analysis (the rectangles too), the
// fault's and the wedge's, and the channel's and U's (the root's analysis for a
// computing member, then the width against the total-system line, the
// fracture-system line without it). The constant-storage family primes the
// transition line with 8 phi mu Ct rw^2 / (3.6 k), the changing-storage families
// with 2 phi mu Ct rw^2 / (3.6 k), the transient families (rows reading the block
// shape) with 2 F phi mu Ct rw^2 / (3.6 k), F 1.67 for spheres and 12 for slabs.
void EstimateDualPorosityRoot(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateDualPorosityFault(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateDualPorosityWedge(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateDualPorosityChannel(TModel& model, const TMemberSpec& spec,
                                 const TWellDataRecord& well);

// ---- Two-zone radial composite ----------------------------------------------------------
//
// Segments "9" (inner zone) and "10" (outer zone, its k h / mu, k and k h under
// "18.3", "18.1", "18.2"), the storage line "1" and a fault's or wedge's semilog
// line. The first of the cases (inner, outer, boundary), (inner, outer), (inner,
// boundary), (outer, boundary) whose lines are calculated is analysed: the radial
// results of the inner line (the outer's without it), the late ones ("17.9",
// "17.17", "17.7") of the boundary line (the outer's without it); with both zone
// lines the outer zone's results, the mobility ratio "18.5" = k1/k2 and the
// composite radius "18.4" = sqrt(k1 t / (0.05 phi mu Ct)), t the elapsed time at
// the inner line's end; with the boundary line its slopes, ratio, intersection
// time and distance against the outer line (the inner without it), a wedge's
// angle. "17.13" is the inner-to-outer ratio of the diffusivities where the
// member has no fault or wedge line, else the line's own.
void TwoZoneAnalysis(TModel& model, const TWellDataRecord& well, bool wedge);

// Start values in the family's convention, once: k with its bounds a decade
// either side and C, M = k2/k1, eta = D2/D1 and R with widened bounds when both
// zone lines are calculated (M's bounds first set a decade around its old value
// when the storage and outer lines are); the skin from the inner line, else the
// outer, else the boundary line, each only while no earlier line gave it
// (TModel::SkinSource).
void TwoZoneStartValues(TModel& model);

// The strategies of the rows: the root's (also the circle and the rectangles),
// the fault's ("11.1" from the distance), the wedge's ("12.1" and "12.2" from
// it), the channel's and U's (the width against the inner line, the outer
// without it, the distances at half of it).
void EstimateTwoZones(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateTwoZoneFault(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateTwoZoneWedge(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
void EstimateTwoZoneChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);

// ---- Three radial lines of a medium with two matrix systems ---------------------------
//
// Segments "31" (first fracture-system radial flow), "32" (second, after the
// first matrix has joined) and "13" (total-system radial flow) and the storage
// line "1". The first of the pairs (31, 13) (with 32 when it is calculated too),
// (31, 32), (32, 13) whose lines are calculated is analysed: "17.11" and "17.9"
// from the early line, the other radial results from the late one; with all
// three lines "19.3" and "19.2" start at 0. With the lines 31 and 13, "19.2"
// holds the fracture storativity omegaF = 10^(-(b31 - b13)/m) and the fit's
// "38.3" starts there; with 32 too, the first matrix's "38.1" starts at
// 10^(-(b32 - b13)/m) - omegaF and the second's "38.2" at the rest of 1 (the
// matrix that joins first is the first one). Start values: k (by fluid kind)
// and S from line 13, else 31, else 32; C from the storage line.
void EstimateThreeRadialLines(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);

// ---- Start values copied from the lines, then the member's analysis ----------------------
//
// The computing members of the storage families (changing, leaky and fracture
// storage) first copy k (by fluid kind), S and C from the radial and storage
// lines whether or not they are calculated (a member without the segments keeps
// its values); with AroundValue each start value that is not 0 sets its bounds
// to ten times and a tenth of it, with Unchanged no bound changes. Then the
// member's own analysis: the two-line fault or wedge analysis, the channel or U
// width with the distances at half of it. A descriptor skips the start values.

enum class TStartBounds : unsigned char { AroundValue, Unchanged };

// The radial and storage analysis, each part only when its line is calculated:
// C from the storage line's log-log line and k (by fluid kind) from the radial
// line, each with its bounds a decade either side of a value that is not 0;
// S from the radial line without bounds (left alone for the multiphase kinds).
void EstimateRadialAndStorage(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);

template <TStartBounds Bounds>
void StartThenRoot(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
template <TStartBounds Bounds>
void StartThenFault(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
template <TStartBounds Bounds>
void StartThenWedge(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
template <TStartBounds Bounds>
void StartThenChannel(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);
template <TStartBounds Bounds>
void StartThenU(TModel& model, const TMemberSpec& spec, const TWellDataRecord& well);

} // namespace tavix::families
