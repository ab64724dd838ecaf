#pragma once
// What a fit leaves behind: the model's pressure history over the whole test,
// its curve in the current flow period in the coordinates of the current
// coordinate system (1 to 5), the period's data in the same coordinates, the
// auxiliary early-time curves and the radial-flow level, as arrays that the
// chart adapters draw (ui/charts MatchedCurvePlots.h).
//
// Two roads fill a set: the native one (ComputeNativeMatchedCurves) computes
// the history by the one superposition of the rate history (TRateSuperposition,
// model/framework Superposition.h), and
// the Python road takes the history of an engine's reply (PythonMatching.h).
// Both then put the period's model curve and data through TransformTestData,
// the one implementation of the coordinate systems.
//
// Flow periods are given as Ends[k] (h since the start of the first period)
// and Rates[k] (m3/d, production positive), k = 0 .. n-1; period k runs from
// Ends[k-1] (0 for the first) to Ends[k].

#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/StraightLineWellData.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class TModel;

// The early-time curve's constant 16 / (9 pi), and the one of the third
// theoretical curve of the dimensionless plot, 16 / (9 x 3.1415926).
inline constexpr double kEarlyTimeConstant = 0.5658842421045167;
inline constexpr double kEarlyTimeConstantThird = 0.5658842517574614;

// |x^3 K / (y - x)^2|: the early-time value of a point; NaN where y = x.
double EarlyTimeValue(double x, double y, double K);

// The level of the radial-flow derivative on the dimensional log-log plot (MPa):
// 0.5 C |q| B mu / (k h) with the well record's q (m3/d), B, mu (mPa s) and h
// (m), k in um2 and C = 0.001842 = 1 / (2 pi 86.4) on both roads: the program
// holds a Python-road model's k in um2 as well (its requests send the modules'
// mD and read the fitted values back in um2); 0.5 when k is 0.
double RadialFlowLevel(double k, const TWellDataRecord& well, bool pythonModel);

struct TFlowPeriods {
    std::vector<double> Ends;  // h since the start of the first period
    std::vector<double> Rates; // m3/d
    std::size_t Count() const { return Ends.size(); }
    double Start(std::size_t k) const { return k == 0 ? 0.0 : Ends[k - 1]; }
};

// The matched-curve grid: for each flow period, 10 points a decade of the
// elapsed time, counted back from the period's length (its end included) to
// the first at or below 1e-5 h (within a step of it), in test time. A period
// of 1e-5 h or less adds only its end.
std::vector<double> MatchedCurveGrid(const TFlowPeriods& periods, int perDecade = 10);

struct TMatchedCurveSet {
    int CoordinateSystem = 1;
    int CurrentPeriod = 1; // from 1
    double InitialPressure = 0;
    double C0t = 0, C0p = 0, C0q = 0; // 1/h, 1/MPa and 1/(m3/d)
    // The dimensionless plot's time per hour: tD/CD = PlotTimeFactor t, which
    // is C0t / CD (CD the model's first dimensionless parameter) on the native
    // road; 0 takes C0t (the Python road's reply gives no CD).
    double PlotTimeFactor = 0;
    // The model's pressure over the whole test (h since the start of the first
    // period, MPa).
    std::vector<double> HistoryTimes, HistoryPressures;
    // The model in the current period: coordinate time, pressure change (MPa)
    // and the log derivative d(dp)/d ln X.
    std::vector<double> ModelX, ModelDeltaP, ModelDerivative;
    // The times of ModelDerivative when they are not those of ModelX (the
    // derivative thinned on a grid of its own); empty: ModelX.
    std::vector<double> ModelDerivativeX;
    // The model's pressure at the period's start, from which ModelDeltaP counts
    // (MPa; the change is its magnitude: a slug test's pressure rises by it).
    double ModelStartPressure = 0;
    // The period's data in the same coordinates; empty when the coordinate
    // system does not apply to the period (2 to 4 on a flowing period).
    std::vector<double> DataX, DataDeltaP, DataDerivative;
    // The flow periods and the current period's model and measured points
    // before any coordinate transform: times on the model's clock (h since the
    // start of the first period, the period's start first; test time but for
    // a gas well's shut-ins on pseudo-time) and pressures (MPa).
    TFlowPeriods Periods;
    std::vector<double> ModelPeriodT, ModelPeriodP, DataPeriodT, DataPeriodP;
    // The model's dp/dt and |d lg|dp/dt| / d lg t| curves of the period (x, y):
    // on the native road in the coordinates above, the way the measured PPD and
    // SLPD are made; on the Python road from its transformation replies, empty
    // when those came back empty.
    std::vector<double> ModelPpdX, ModelPpdY, ModelSlpdX, ModelSlpdY;
    // Early-time curves (x, |x^3 K / (y - x)^2|) of the data and of the model in
    // the coordinates above, K = kEarlyTimeConstant.
    std::vector<double> DataEarlyTime, ModelEarlyTime;
    // The radial-flow levels: dimensional (MPa) and dimensionless (0.5).
    double RadialLevel = 0.5;
    double DimensionlessRadialLevel = 0.5;
    // The drawdown view of the dimensionless plot (AddDrawdownView): the kind
    // ("KA" or "JA", empty for the ordinary view) and the model's single-rate
    // curve over the period's times, tD/CD, pD and its log derivative.
    std::string DrawdownViewKind;
    std::vector<double> DrawdownX, DrawdownY, DrawdownDerivative;

    // The dimensionless coordinates of the model and the data: C0t X and C0p y.
    std::vector<double> Dimensionless(std::span<const double> values, double factor) const;
    // The time factor of the dimensionless plot (tD/CD per hour).
    double DimensionlessTimeFactor() const { return PlotTimeFactor != 0 ? PlotTimeFactor : C0t; }
};

// The period's data and the model's period curve in the coordinates of the
// coordinate system: dt, dp (elapsed times since the period start and pressure
// changes, from index 0, first point after the start) go through
// TransformTestData; X, dp and X d(dp)/dX come back. The coordinate systems 2
// to 4 on a flowing period give nothing (no data curve on those plots).
struct TCoordinateCurve {
    std::vector<double> X, DeltaP, Derivative;
    // The auxiliary curves of the same points, as the measured ones are made
    // (TTransformedTestData): d(dp)/dX (PPD) and the log-log slope of that
    // derivative (SLPD).
    std::vector<double> Ppd, Slpd;
};
TCoordinateCurve PeriodCoordinates(std::span<const double> dt, std::span<const double> dp,
                                   const TFlowPeriods& periods, int currentPeriod,
                                   int coordinateSystem);

struct TNativeMatchedInputs {
    TFlowPeriods Periods;
    int CurrentPeriod = 1;    // from 1
    int CoordinateSystem = 1; // 1 to 5
    // The current period's measured points: test time (h since the start of
    // the first period) and pressure (MPa); the first is the period's start.
    std::vector<double> T, P;
    // The initial pressure: its fixed or hand-set value (MPa), or none to take
    // TAutoMatch_GA::EstimateInitialPressure: the mean of P_i + pD_i / PF (each
    // pressure plus the model's drop there) over the period's inner points.
    std::optional<double> InitialPressure;
    // The clock the model was matched on (a gas well's shut-ins on pseudo-time,
    // DocumentMatchClock) and the test time (h) of the first period's start on
    // the clock's own scale: the model is superposed on that clock and its
    // curves brought back to the test time that the periods and T hold, so that
    // they lie over the measured points on every plot.
    TGasShutInClock Clock;
    double ClockOrigin = 0;
};

// The native road: the history on MatchedCurveGrid, the period's model curve
// and data in the coordinate system, C0t = TimeFactor, C0p = PressureFactor,
// C0q = 1 / |q|, PlotTimeFactor = TimeFactor / CD (TimeFactor when the model has
// no positive CD). Throws std::invalid_argument for inputs that do not fit and
// std::runtime_error when the model gives no value (its Status named) or the
// first fit parameter is 0 (nothing to draw).
TMatchedCurveSet ComputeNativeMatchedCurves(TModel& model, const TWellDataRecord& well,
                                            const TNativeMatchedInputs& inputs);

// Fills the period's coordinates, early-time curves and radial level of a set
// whose history is known (both roads end here): modelT and modelP are the
// model's test times and pressures inside the current period (its start first),
// dataT and dataP the measured ones.
void FinishMatchedCurveSet(TMatchedCurveSet& set, const TFlowPeriods& periods,
                           std::span<const double> modelT, std::span<const double> modelP,
                           std::span<const double> dataT, std::span<const double> dataP,
                           double firstParamValue, const TWellDataRecord& well, bool pythonModel);

// "KA" or "JA" when the model code's 8th and 9th letters are those (the closed
// circle and the closed square of the homogeneous family and their kin), whose
// dimensionless plot shows the single-rate drawdown curve; empty otherwise.
std::string DrawdownViewKind(std::string_view modelCode);

// For a model of a drawdown-view kind: the model's constant-rate curve over the
// set's period times (h since the rate history's first time), X on the
// dimensionless plot's time (tD/CD), Y = pD, and the log derivative; the first
// point left out, points without a finite value skipped. Other models leave the
// set as it is. The model's dimensionless list must be current (ToDimensionless).
void AddDrawdownView(TMatchedCurveSet& set, TModel& model, const TWellDataRecord& well);

// The report's value of the matched model: [MNFX] <well name>MNFX_Value0 =
// value in the user's Additional_Info.ini of the language, the well name made
// a safe key (SanitisedIniKey). Nothing is written for the slug test
// ("BAAAAAAAAA"); returns the file written (empty when none). Throws EFileError
// when the file cannot be written.
std::filesystem::path WriteMatchedValueForReport(std::string_view language,
                                                 std::string_view wellName,
                                                 std::string_view modelCode, double value);

} // namespace tavix
