#pragma once
// The numbers behind the model curves and the measured data in the model's
// dimensionless variables, without any chart: what the plots of the chart
// series manager draw and what the matching windows compare.
//
// Every model value comes from the model itself: TimeFactor, PressureFactor and
// PressureResponse, which superposes the model's DimensionlessPressure over the
// rate history in the framework; nothing here superposes on its own. The
// dimensionless plots show tD/CD (CD the model's first dimensionless parameter,
// "9.1"); the model takes its own time (tD, or tD/CD for the models on
// storage-scaled time), into which the plot time is converted before each call.
//
// Arrays are the system's 1-based arrays (element 0 unused). A computation stops
// at the first error and keeps what it filled; a value the model does not give
// (NaN) stays NaN, and the series leave such points out.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

#include <memory>
#include <string>

namespace tavix {

class TModel;
struct TData;

// What the model routines read of the analysis state.
struct TModelCurveContext {
    TModel* Model = nullptr;
    const TData* Period = nullptr;                // the current flow period's record
    const TTestDataRecord* RateHistory = nullptr; // times (h) and rates (m3/d), from index 1
    // The rate history on the clock the period is read on (a gas well's
    // shut-ins on pseudo-time), which the model then runs on; none: RateHistory.
    std::shared_ptr<const TTestDataRecord> ClockedRateHistory;
    TWellDataRecord Well;     // the well record of the analyses
    int CoordinateNumber = 1; // 1..5
    int PeriodIndex = -1;     // the current flow period, -1 none
    int PeriodType = -1;      // its test kind 1..4, -1 none
    // Every value here and every curve computed from it is in the internal
    // units; the plots' axes show the unit system's.
};

// The storage coefficient CD of the model (its first dimensionless parameter).
double ModelStorage(const TModel& model);
// The plot time tD/CD of a time t (h): TimeFactor(Well) t / CD.
double PlotTime(const TModelCurveContext& c, double t);
// The dimensionless response at the plot time x, in the normal form (coordinate
// system, period and test kind of the context) or the integral form (1, 1 and 1).
double ResponseAt(const TModelCurveContext& c, double x, bool integral);
// The pressure change (MPa) at the plot time x: ResponseAt / PressureFactor(Well).
double PressureChangeAt(const TModelCurveContext& c, double x, bool integral);

// The early-time function |16 x^3 / (9 pi (y - x)^2)| with pi to full precision
// (the model curves), and the same with 3.1415926 (the measured curve and the
// early-time models' derivative, 16/(9 x 3.1415926) = 0.5658842517574614).
double EarlyTimeFunction(double x, double y);
double EarlyTimeFunctionShortPi(double x, double y);

struct TCurveArrays {
    TaryDouble X, Y, D, E;
};

// A slug test's integral view of an excess d = pi - p over the elapsed times t
// (1-based): I the running trapezoid integral of d over t (its first element
// t[1] d[1]) and D = d t, as the measured points of that view are drawn.
void SlugIntegralCurves(const TaryDouble& t, const TaryDouble& d, TaryDouble& I, TaryDouble& D);

// The model's dimensionless curve at the times (h) or, with grid, on a grid of 30
// points per decade from times[1] up to the first point at or beyond the last
// time: X plot times, Y the response, E the early-time function, D the log
// derivative X dY/dX (WindowDerivative; WindowDerivative2 for the model
// "AAAAAAAAAB") or, in the integral form, X Y with Y then the running trapezoid
// integral of the response over X (its first element X[1] Y[1]).
TCurveArrays ComputeModelCurves(const TModelCurveContext& c, const TaryDouble& times, bool grid,
                                bool integral);
// The measured data of the period in the model's variables: X the plot time of
// tf COORDDT, Y the pressure change pf COORDDP (over qf in coordinate system 5;
// pi - P in the integral form) times PressureFactor(Well); E and D as for the
// model, the derivative always by WindowDerivative.
TCurveArrays ComputeActualDimensionless(const TModelCurveContext& c, bool integral);
// The model's curve on the log-log plot of coordinate system 2 to 5 (a later
// period of a multi-rate history): the pressure change superposed from the
// period's start at the elapsed times (h, from index 1), put through the time
// function of the system exactly as the measured points are (TransformTestData),
// so that the curve lies on them. X the system's time times tf, Y the change times
// pf (over qf in system 5, as the points), D the log derivative X dY/dX (its
// absolute value). Empty arrays when the period or the history does not take
// the transform.
TCurveArrays ComputeSuperposedModelCurve(const TModelCurveContext& c,
                                         const TaryDouble& elapsedTimes);
// The model's pressure change (MPa) at the times (h) and its log derivative (the
// integral form: the running integral and P t).
void ComputeModelResponse(const TModelCurveContext& c, const TaryDouble& times, TaryDouble& p,
                          TaryDouble& d, bool integral);

// The 30-points-per-decade grid from a tenth of a decade before the first
// positive element of times (1-based; a time at the period's start, 0, is
// passed over) to the last; {0} when times has fewer than two points or bounds
// that are not positive.
TaryDouble ModelTimeGrid(const TaryDouble& times);

} // namespace tavix
