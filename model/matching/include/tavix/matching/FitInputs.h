#pragma once
// The inputs of a fit, held by the engines as value copies: the selected points
// of the current flow period, the rate history the model superposes, the period's
// number, kind and coordinate system, and the well record.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace tavix {

// The selected points (arrays from index 1, element 0 unused):
//   T, P   time (h, on the rate history's clock) and measured pressure (MPa);
//   X, Y   the point's time and pressure change on the current coordinate
//          system's axes (X = elapsed time in system 1; Y in MPa);
//   DT, DP elapsed time and absolute pressure change of points 2..n since point
//          1, shifted down: DT[k] = T[k+1] - T[1], DP[k] = |P[k+1] - P[1]|,
//          k = 1..n-1.
struct TFitData {
    int Count = 0;
    TaryDouble T, P, X, Y;
    TaryDouble DT, DP;
};

// The record of points given from index 0 (all four of the same length).
TFitData MakeFitData(std::span<const double> t, std::span<const double> p,
                     std::span<const double> x, std::span<const double> y);

struct TFitInputs {
    int Iterations = 10; // the window's iteration count (shown, never a limit)
    TFitData Data;
    // The rate history the model superposes (times h, rates m3/d, from index 1,
    // Value[i] the rate of the period ending at Time[i]); passed whole, so that a
    // buildup at the end of the test is superposed with its shut-in.
    TTestDataRecord RateHistory;
    int PeriodNo = 1;           // the current flow period
    int TestKind = 1;           // its kind (1 to 4)
    int CoordinateSystemNo = 1; // the current coordinate system (1 to 5)
    TWellDataRecord Well;
    // Start of the current flow period (h, on T's clock): the textbook residuals
    // measure the model's pressure change from it.
    double PeriodStart = std::numeric_limits<double>::quiet_NaN();
    // The interference objective's distance ratio: base parameter "1.22" over "1.1".
    double DistanceRatio = 1;
    // The points the pressure-history objective compares (h on T's clock, MPa,
    // from index 0): the analysed period's or the whole record's; empty: the
    // selected points T, P.
    std::vector<double> HistoryT, HistoryP;
    // The record's samples that the pressure history leaves out because they
    // come before its first rate change (at or before the rate history's
    // start: on a clock that starts there, at t <= 0), counted by whoever
    // fills HistoryT so that the answer can say how many.
    int SamplesBeforeRates = 0;
    // The initial pressure the pressure-history objective holds (MPa); none: it
    // is fitted with the other values (the least-squares level of the record).
    std::optional<double> InitialPressure;
    // The record's readings before its first flowing period (MPa, on the
    // analysis's scale: before the rate history or in its periods of rate 0):
    // a record that starts at rest, from which pi is proposed for that period.
    std::vector<double> RestingP;
    // The textbook residuals measure the data's pressure change from the
    // model's own pressure at the period start (pi at its least-squares level
    // over the pressure-history points, or held) instead of Y, which one
    // measured sample anchors: a sample's noise or a clock offset at the period
    // start then moves no residual. The derivatives, which no level changes,
    // stay those of Y.
    bool ReferenceFitted = false;
};

// Bad input to a fit: raised before any evaluation, nothing changed.
class EFitInput : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace tavix
