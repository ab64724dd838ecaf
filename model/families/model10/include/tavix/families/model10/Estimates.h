#pragma once
// The straight-line estimates of the double-permeability families: the two
// radial lines (the first radial flow and the total system's), the layer ratio
// from the layer table's thicknesses, and the fault, wedge and channel lines of
// the bounded members.

#include "tavix/families/common/MemberSpec.h"

namespace tavix::model10 {

// The root's result list: both radial lines, the layer ratio "20.3", the
// multiphase entries of each line.
inline constexpr families::TResultEntry RootResultEntries[] = {
    {"17.15"},        {"17.11"},        {"17.9"},         {"17.5"},         {"17.3"},
    {"20.2"},         {"20.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"},        {"17.4"},         {"17.13"},        {"17.7"},         {"20.3"},
    {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false}, {"32.25"},
    {"32.26", false}, {"32.27", false}, {"32.28", false}};
// The fault's and the wedge's add the boundary line's slopes, ratio,
// intersection time and distance (and the wedge's angle).
inline constexpr families::TResultEntry FaultResultEntries[] = {
    {"17.15"},        {"17.11"},        {"17.9"},         {"17.5"},         {"17.3"},
    {"20.2"},         {"20.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"},        {"17.4"},         {"17.13"},        {"17.7"},         {"20.3"},
    {"11.3"},         {"11.4"},         {"11.5"},         {"11.2"},         {"11.1"},
    {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false}, {"32.25"},
    {"32.26", false}, {"32.27", false}, {"32.28", false}};
inline constexpr families::TResultEntry WedgeResultEntries[] = {
    {"17.15"}, {"17.11"},        {"17.9"},         {"17.5"},         {"17.3"},
    {"20.2"},  {"20.1"},         {"17.2"},         {"17.12"},        {"17.16"},
    {"17.17"}, {"17.4"},         {"17.13"},        {"17.7"},         {"20.3"},
    {"11.3"},  {"11.4"},         {"11.5"},         {"11.2"},         {"11.1"},
    {"12.4"},  {"32.12"},        {"32.13", false}, {"32.14", false}, {"32.15", false},
    {"32.25"}, {"32.26", false}, {"32.27", false}, {"32.28", false}};

// The layer ratio k1 h1/(k1 h1 + k2 h2), h1 and h2 the thicknesses of the first
// two rows of the layer table; NaN when the table does not hold two positive
// thicknesses.
double LayerRatioOfLayers(const TModel& model, double k1, double k2);

void EstimateDoublePermRoot(TModel& model, const families::TMemberSpec& spec,
                            const TWellDataRecord& well);
void EstimateDoublePermFault(TModel& model, const families::TMemberSpec& spec,
                             const TWellDataRecord& well);
// The fault analysis of the two-skin families: the second layer's results and k2
// from the fault's line where it is calculated (the total line's without it),
// k1 from the total line when the first radial line is missing; with no case
// only the storage and the distance are set.
void EstimateTwoSkinFault(TModel& model, const families::TMemberSpec& spec,
                          const TWellDataRecord& well);
void EstimateDoublePermWedge(TModel& model, const families::TMemberSpec& spec,
                             const TWellDataRecord& well);
// The root's estimate, then the width from the linear line (segment "5" of the
// parallel faults, "6" of the U) with every distance at half of it.
void EstimateDoublePermChannel(TModel& model, const families::TMemberSpec& spec,
                               const TWellDataRecord& well);
void EstimateDoublePermU(TModel& model, const families::TMemberSpec& spec,
                         const TWellDataRecord& well);

} // namespace tavix::model10
