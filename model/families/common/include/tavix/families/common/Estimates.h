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

// ---- Pieces ---------------------------------------------------------------------------

// The segment of a kind ("1", "2" ...), or nullptr.
TFlowSegment* FindSegment(TModel& model, std::string_view id);
// The segment is there and its line calculated.
bool Calculated(const TFlowSegment* segment);

// The widening rule of the start values: a value above the upper bound raises it
// to 10 x value, one below the lower bound lowers it to value / 10.
void WidenBounds(TParam& param);

// The root's start values: C from the storage line, k (by fluid kind) and S from
// the radial line, each widening its bounds.
void RootStartValues(TModel& model);

// The root's characteristic-point estimates (estimate mode 2: the picked points
// of the storage line, the hump and radial flow) into the dot results, then its
// start values. A failure keeps what was assigned before it.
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
