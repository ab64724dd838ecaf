#pragma once
// Rate superposition of a model's dimensionless response and the simulation of a
// whole pressure history in the internal units (MPa, h, m3/d).
//
// A rate history is a TTestDataRecord used from index 1: Time[i] (h) and Value[i]
// (m3/d), Value[i] being the rate of the period that ends at Time[i]; element 0 is
// unused. The superposition of a response starts its first rate at time 0; the
// simulation starts at Time[1] (usually 0) and so ignores Value[1].

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLineWellData.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tavix {

class TModel;

// ---- The superposition of a rate history, written once
//
// Every road that needs a model's pressure under a record's rates (the fit's
// objective, the matched curves and the history plot, the data export, the
// design) evaluates it here. At a time t (h, on the history's time scale):
//   R(t) = Q[1]/|q| pD(f c(t)) + sum over i >= 2 with c(T[i-1]) < c(t) of
//          (Q[i] - Q[i-1])/|q| pD(f (c(t) - c(T[i-1]))),
// T and Q the history's times and rates (from index 1, Q[i] the rate of the
// period that ends at T[i], Q[1] the rate from time 0), q the well record's
// rate, f the model's dimensionless time per hour (TimeFactor; over CD for the
// models on storage-scaled time) and c the clock the model is superposed on (a
// gas well's pseudo-time, TGasShutInClock; none: c(t) = t). The model's
// pressure is pi - R / PressureFactor(well). The sum is GeneralSuperposition's,
// through the model's own PressureResponse (a member whose response over a
// schedule is its own, the numerical ones, answers for itself).
//
// A long history is tabulated: the model's DimensionlessPressure once per
// parameter set on a logarithmic grid of the elapsed hours (24 nodes a decade
// from three below the shortest elapsed time), read by the polynomial of
// degree 7 through the eight nearest nodes in ln tD for every term, instead of
// one inversion a term; for the homogeneous model with storage and skin it
// differs from the inversion by less than 2e-9 of pD (the roads, on their own
// times, agree to some 1e-10 of a record's largest drop). The first tabulated evaluation is checked
// against the direct sum, and tabulation is dropped for good where they differ
// by more than 1e-4 (a model whose response is not the general
// superposition). It is not used on storage-scaled time, where the grid would
// need as many inversions as terms, nor where it would need no fewer.
class TRateSuperposition {
public:
    explicit TRateSuperposition(bool tabulate = true) : Tabulate_(tabulate) {}

    // R at each time for the model's present dimensionless values (after its
    // ToDimensionless); NaN where the model gives no number (its Status says
    // why). Throws std::invalid_argument for a history whose arrays are shorter
    // than its count or an output of another size than the times.
    void Evaluate(TModel& model, const TWellDataRecord& well, const TTestDataRecord& history,
                  std::span<const double> hours, std::span<double> out,
                  const TGasShutInClock& clock = {});

    // While on, the grid has 8 nodes a decade and is not checked (some 1e-4 of
    // pD at a storage hump): enough to rank candidates against each other.
    void SetRanking(bool on) { Ranking_ = on; }
    // Whether responses may be tabulated (false once the check found a difference).
    bool Tabulating() const { return Tabulate_; }
    // Whether the last evaluation came from the table.
    bool LastTabulated() const { return LastTabulated_; }

private:
    void Direct(TModel& model, const TWellDataRecord& well, const TTestDataRecord& history,
                std::span<const double> hours, std::span<double> out);
    bool Tabulated(TModel& model, const TWellDataRecord& well, const TTestDataRecord& history,
                   std::span<const double> hours, std::span<double> out);

    // The terms of the points in hours: they stay while only the parameters
    // change, so that a new parameter set needs no more than the grid and one
    // interpolation a term.
    struct TTerms {
        TaryDouble HistoryTimes, HistoryRates;
        double Rate = 0;                // |q| of the well record
        std::vector<double> Hours;      // each point's time
        std::vector<std::size_t> First; // first term of each point (one more entry)
        std::vector<double> Elapsed;    // each term's time since its rate change, h
        std::vector<double> LogElapsed; // its logarithm (where positive)
        std::vector<double> Weights;    // its rate change over |q|
        double Shortest = 0;            // the smallest and largest positive elapsed times
        double Longest = 0;
        std::size_t Positive = 0;
        // Where each term reads the grid. The grid starts three nodes below
        // the shortest elapsed time on every parameter set, so a term's place
        // on it in ln tD does not move with tf: its first stencil node and its
        // eight interpolation weights (times its rate weight) are kept for the
        // grid's spacing they were found for (Step; 0 before the first).
        double Step = 0;
        std::size_t Nodes = 0;              // the grid's node count for Step
        std::vector<std::uint32_t> Stencil; // each term's first node (positive elapsed times)
        std::vector<double> Lagrange;       // eight weights a term (0 at elapsed times <= 0)
        // The terms at or before their rate change's own time, inverted
        // directly: (point, term).
        std::vector<std::pair<std::size_t, std::size_t>> AtChange;
    };
    bool SameTerms(const TTestDataRecord& history, const TWellDataRecord& well,
                   std::span<const double> hours) const;
    void BuildTerms(const TTestDataRecord& history, const TWellDataRecord& well,
                    std::span<const double> hours);
    void PlaceTerms(double step);

    bool Tabulate_;
    bool Checked_ = false;
    bool Ranking_ = false;
    bool LastTabulated_ = false;
    TTerms Terms_;
    std::vector<double> Grid_; // pD at the grid's nodes
    TTestDataRecord Clocked_;  // the history read on the clock
    std::vector<double> ClockedHours_;
};

// One evaluation of the above (tabulated where it pays): R at each time.
std::vector<double> SuperposeRateHistory(TModel& model, const TWellDataRecord& well,
                                         const TTestDataRecord& history,
                                         std::span<const double> hours,
                                         const TGasShutInClock& clock = {});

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

// The model pressure (MPa) over the whole history on RefineTimeGrid(times, 100)
// by TRateSuperposition: p = pi - R(t) / PressureFactor(well), the first rate
// Value[2] starting at Time[1] (Value[1] is not read), on the clock (none: the
// history's own times). pi is the MatchValue of the parameter with symbol "pi".
// A history of fewer than two times gives an empty record; a model without
// "pi" or arrays shorter than the count throw std::invalid_argument.
TTestDataRecord SimulatePressureHistory(TModel& model, const TWellDataRecord& well,
                                        const TTestDataRecord& history,
                                        const TGasShutInClock& clock = {});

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
