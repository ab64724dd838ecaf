#pragma once
// Rate superposition of a model's dimensionless response and the simulation of a
// whole pressure history in the internal units (MPa, h, m3/d).
//
// A rate history is a TTestDataRecord used from index 1: Time[i] (h) and Value[i]
// (m3/d), Value[i] being the rate of the period that ends at Time[i]; element 0 is
// unused. The superposition of a response starts its first rate at time 0; the
// simulation starts at Time[1] (usually 0) and so ignores Value[1].

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

namespace tavix {

class TModel;

// The general superposition: x is a dimensionless time counted from the
// history's time origin (the convention of the model's DimensionlessPressure);
//   S = DP(x) Q[1]/|q| + sum over the rate changes at T[i-1] before x of
//       DP(x - tf T[i-1]) (Q[i] - Q[i-1])/|q|,
// stopping at the first history time at or beyond x. With the threshold-gradient
// convention (storage-scaled time) the history times are divided by CD as well.
double GeneralSuperposition(TModel& model, double x, const TTestDataRecord& history,
                            const TWellDataRecord& well);

// The response table of the threshold-gradient models by test kind (1 flowing,
// 2 shut-in, 3 and 4 later periods) and coordinate system number (1 to 5). A
// combination without a rule gives NaN (no value).
double ThresholdGradientResponse(TModel& model, int coordinateNumber, int periodIndex, double x,
                                 int testKind, const TTestDataRecord& history,
                                 const TWellDataRecord& well);

// The model pressure (MPa) over the whole history on RefineTimeGrid(times, 100):
// p = pi - sum over the rate changes dQ_i at T_i before t of
//     DP(tf (t - T_i)) sign(dQ_i) / PressureFactor(well with q = dQ_i),
// pi being the MatchValue of the parameter with symbol "pi". Equal consecutive
// rates add nothing. A history of fewer than two times gives an empty record; a
// model without "pi" or arrays shorter than the count throw std::invalid_argument.
TTestDataRecord SimulatePressureHistory(TModel& model, const TWellDataRecord& well,
                                        const TTestDataRecord& history);

// The same simulation anchored on the flow period currentPeriodIndex (c, from 1):
// inside (T[c], T[c+1]] the pressure starts from pi's MatchValue, elsewhere from
// its Value; then the pressures at or before T[c] are lowered by the jump between
// the last grid point at or before T[c] and the next one. Without such a pair, or
// for a period outside the history (no current period: Value everywhere),
// nothing is shifted. The model time is the one of SimulatePressureHistory (tD / CD
// only for the models on storage-scaled time), as for every other curve.
TTestDataRecord SimulatePressureHistoryMatched(TModel& model, const TWellDataRecord& well,
                                               const TTestDataRecord& history,
                                               int currentPeriodIndex);

// n points per interval of Times (used from index 1, Length(Times) - 2
// intervals), log-spaced by LogSubdivideInterval; n M + 2 elements, element 0
// unused. Fewer than two times or n < 1 give {0} (no points).
TaryDouble RefineTimeGrid(const TaryDouble& times, int n);

// n + 2 elements (index 0 unused): result[1] = t1, result[n+1] = t2, and between
// them t1 + 10^(-5 + (i-1) step) with step = (log10(D) + 5)/n, where D = t2 - t1,
// or (t2 - t1)/100 for intervals of at most 1 h. Offsets stay below D: where D is
// 1e-5 or less the lowest exponent is log10(D) - 3 instead of -5. An interval with
// t2 <= t1 (or undefined ends) gives t1 at the points between. n < 1 gives {0, t1, t2}.
TaryDouble LogSubdivideInterval(int n, double t1, double t2);

} // namespace tavix
