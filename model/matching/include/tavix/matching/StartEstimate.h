#pragma once
// Start values of a fit estimated from the record itself, for a fit that has
// no manual match, straight line or characteristic-point estimate to start
// from.
//
// From the selected points of the analysed period (elapsed time X, pressure
// change Y) and the rate history:
//   permeability   the radial-flow level m' of the Bourdet derivative on the
//                  multi-rate superposition time (the earliest stretch of half
//                  a decade or more where the derivative is flat within 15 %
//                  a decade; else its flattest point):
//                  k = 0.001842 |dq| B mu / (2 h m')   (um2, m3/d, mPa s, m, MPa);
//   storage        the early unit slope: C = |dq| B dt / (24 dp)   (m3/MPa, h),
//                  the median over the first points;
//   skin           the pressure change on the radial stretch against the
//                  semi-log line of the superposed rates:
//                  S = (dp / (0.001842 B mu / (k h)) - D) / dq,
//                  D = sum_j dq_j (ln(tf (t - t_j)) + 0.80907) / 2 (minus the
//                  earlier periods' share at the period's start);
//   initial        the last pressure of a buildup, the first of a drawdown.
// The values that no formula gives (boundary distances, the double-porosity
// and fracture parameters) and the three above are then refined by coordinate
// sweeps over grids of each value, a value without an estimate on a grid with
// the skin steps next to its current value, which trades off against it
// (logarithmic over its bounds at two points a decade for a positive value,
// within a factor of 2^0.5 of the formula's k and 10^0.25 of its C, which the
// sweeps never leave, steps of one for S), ranked by the objective the fit will
// use; three sweeps. A sweep point replaces a value only where it lowers that
// objective. The sweeps run again from the permeability of each other level
// the derivative shows (the three earliest further stretches of 0.15 decade or
// more flat within 15 % a decade, each more than a quarter away from the first
// level and from each other; and half the first level when the derivative
// fell from the storage hump to a valley below it before reaching it, a
// sealing fault's second plateau), k then refined around that level's value;
// the lowest objective wins. A value that the sweep cannot evaluate keeps its
// estimate; every value ends inside its bounds (moved there, with a note, when
// outside).
//
// The model's values are left as they were.

#include "tavix/matching/FitInputs.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"

#include <string>
#include <vector>

namespace tavix {

struct TStartProposal {
    // Per fit-list index, the proposed value (internal units; the model's own
    // value where nothing is proposed, pi included when estimated).
    std::vector<double> Values;
    std::vector<bool> Proposed;
    // What was estimated and how (one line each), and what was moved into its
    // bounds.
    std::vector<std::string> Notes;
    // The record holds the reservoir at rest before its rate history starts
    // (at least three readings, TFitInputs::RestingP) and the first period is
    // analysed: pi is proposed from them and is held by default (the user may
    // free it).
    bool HoldInitialPressure = false;
    bool Valid = false;
    std::string Reason; // why nothing could be proposed
};

// Proposes start values for the fit-list items `indexes` (the initial
// pressure's among them gets the record's estimate). Nothing proposed (Valid
// false, with the reason) for a model off the ordinary branch, for fewer than
// five points or without a flowing rate change.
// The sweeps rank their points by `form` (the objective the fit will use, with
// its derivative weight for the pressure form) and run inside each value's
// MinValue..MaxValue as the model holds them when called.
TStartProposal ProposeStartValues(IFitModel& model, const TFitInputs& inputs,
                                  const std::vector<int>& indexes,
                                  TObjectiveForm form = TObjectiveForm::Pressure,
                                  double derivativeWeight = 0);

} // namespace tavix
