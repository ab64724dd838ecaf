#pragma once
// The coordinates of every analysis plot for the points of one flow period.
//
// Inputs are used from index 1: elapsed times dt (h) and pressure changes dp
// (MPa) of the period's points; the flow-rate history (HistoryTimes, h, and
// HistoryRates, m3/d, rows 1..HistoryCount, period j running from row j to row
// j+1 with the rate of row j+1); and the flow periods of the analysis (PeriodTimes,
// PeriodRates) laid out the same way. With T_m = HistoryTimes[m+1] -
// HistoryTimes[1] and Q_m = HistoryRates[m+1] (T_0 = Q_0 = 0), the current period
// c = HistoryPeriod starts at T_(c-1) and has the rate Q_c.
//
// The time function X of the current coordinate system:
//   1  elapsed time dt
//   2  dt/(tp+dt), tp the equivalent producing time, when the period is shut in
//   3  tp*dt/(tp+dt), when the period is shut in
//   4  1 / prod_j ((T_(c-1)+dt-T_(j-1)) / (T_(c-1)+dt-T_j))^(Q_j/Q_(c-1))  (j = 1..c-1)
//   5  dt * prod_j ((T_(c-1)-T_(j-1)) / (T_(c-1)+dt-T_(j-1)))^((Q_j-Q_(j-1))/(Q_(c-1)-Q_c))
// (2 and 3 fall back to dt when tp is not positive, 4 and 5 on the first period).

#include "tavix/core/ArrayTypes.h"

namespace tavix {

// The transformed points, each array of length Count+1 and used from index 1.
struct TTransformedTestData {
    TaryDouble TimeX;                 // X
    TaryDouble DeltaP;                // dp, MPa
    TaryDouble TimeXSqrt;             // X^0.5
    TaryDouble TimeXQuarter;          // X^0.25
    TaryDouble TimeXCopy;             // X
    TaryDouble TimeXInvSqrt;          // X^-0.5 (time function 1: 0 where X <= 0)
    TaryDouble PressureDerivative;    // d(dp)/dX, windowed
    TaryDouble PressureLogDerivative; // X * d(dp)/dX
    TaryDouble RawPressureDerivative; // d(dp)/d(dt), windowed over the kept points
    // Equivalent producing time, h; written only where the time function computes
    // it (1 always; 2, 3, 4 for a shut-in period by its history rate; 5 for test
    // kinds 2 and 4); otherwise it keeps what the caller set.
    double ProducingTime = 0;
    int Count = 0;              // points kept
    TaryDouble DerivativeSlope; // local log-log slope of the derivative
};

// The volume produced before period k divided by the rate of period k-1, h: with
// tau_m = PeriodTimes[m+1] - PeriodTimes[1] and r_m = PeriodRates[m+1],
// S = tau_1*r_1 + sum_(j=2..k-1) (tau_j - tau_(j-1))*r_j. When period k-1 was shut
// in, the last non-zero rate before it divides S instead (S over a zero rate is no
// time). Nothing is produced before the first period: 0 for k = 1 (and below);
// 0 too when only zero rates come before k. Throws std::invalid_argument when
// the arrays do not hold period k-1 (k >= 2).
double EquivalentProducingTime(int periodIndex, const TaryDouble& periodTimes,
                               const TaryDouble& periodRates);

// Transforms PointCount points of the current period for TimeFunction 1..5.
// For 4 and 5, X must increase strictly: at the first repeated or decreasing value
// a warning goes to the notifier and the points are cut after it. Inputs that do
// not fit (arrays shorter than their counts, a period outside the history, a time
// function outside 1..5, for 4 a zero rate before the period, for 5 no change of
// rate into it) throw std::invalid_argument and leave Out empty.
void TransformTestData(const TaryDouble& elapsedTimes, const TaryDouble& pressureChanges,
                       const TaryDouble& historyTimes, const TaryDouble& historyRates,
                       const TaryDouble& periodTimes, const TaryDouble& periodRates,
                       int periodTestKind, int historyCount, int historyPeriod, int timeFunction,
                       int pointCount, int periodIndex, TTransformedTestData& out);

// The straight-line clock of a shut-in (a buildup or a fall-off: the rate of
// period c of the history is 0) on the time function X of a coordinate system:
// lg X = lg dte + Offset, with dte the shut-in's equivalent time (Agarwal's
// tp dt / (tp + dt) on the forms 2 and 3, the superposition equivalent time on
// 4 and 5, and dt itself on form 1, where that holds only while dt << tp), and
// dte tends to 10^LgProducing as the shut-in lasts without end. A semi-log line
// p = b + m lg X thus gives the pressure at dte = 1 h, b + m Offset, and the
// pressure extrapolated to an infinite shut-in, b + m (Offset + LgProducing).
// On form 1 (and on 2 and 3 without a producing time) LgProducing is NaN: the
// elapsed time does not reach that pressure.
struct TShutInClock {
    double Offset = 0;
    double LgProducing = 0;
};

// The clock of form timeFunction for shut-in period c (the history's layout of
// TransformTestData, rows 1..historyCount) with the equivalent producing time tp
// (h; read by the forms 2 and 3). Throws std::invalid_argument for a form outside
// 1..5, a period outside the history, a period that is not shut in (4 and 5) or
// no rate before it to superpose on.
TShutInClock ShutInClockOf(int timeFunction, double tp, const TaryDouble& historyTimes,
                           const TaryDouble& historyRates, int historyCount, int period);

// X of form timeFunction at one elapsed time dt (h) of period c, as
// TransformTestData computes it for each point.
double TimeFunctionAt(int timeFunction, double dt, double tp, const TaryDouble& historyTimes,
                      const TaryDouble& historyRates, int historyCount, int period);

// The fixed warning texts of the superposition time functions.
inline constexpr const char* TransformRepeatedAnalysisText =
    "坐标转换出现异常，请查看分析数据是否有重复项！";
inline constexpr const char* TransformRepeatedRawText =
    "坐标转换出现异常，请查看原始数据是否有重复项！";
inline constexpr const char* TransformAbnormalAnalysisText =
    "坐标转换出现异常，请查看分析数据是否有异常值！";
inline constexpr const char* TransformAbnormalRawText =
    "坐标转换出现异常，请查看原始数据是否有异常值！";

} // namespace tavix
