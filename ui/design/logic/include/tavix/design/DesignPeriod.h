#pragma once
// The analysis plots of one flow period of a design: the period under a time
// clicked on the history plot, and for a design computed here its pressure
// change, Bourdet derivative (log-log), dp/dt (PPD) and the slope of lg|dp/dt|
// against lg t (SLPD); for the slug-test model the integral of the pressure
// change and dp dt instead. A design computed on the Python side gets its plot
// values from the coordinate-transform request, one per plot (Y_method 1 to 4).

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/PythonBridge.h"

#include <optional>
#include <string>
#include <vector>

namespace tavix {

struct TDesignResult;

// The schedule position under clickTime (times from index 1, n rows): 1 when the
// time is at or after the last row, else the first i with clickTime < time[i].
// Position 2 or more is the period between rows pos - 1 and pos; 1 or less none.
int DesignPeriodPosition(const TaryDouble& times, int n, double clickTime);

// SLPD: with d = WindowDerivative(x, y), D[i] = lg|d[i]| (0 where d[i] = 0) and
// X[i] = lg x[i], the result is WindowDerivative(X, D), from index 1 over n points.
TaryDouble CalcSlpd(int n, const TaryDouble& x, const TaryDouble& y);

// The plot values of a period, 0-based, the period's start first.
struct TPeriodPlots {
    std::vector<double> Dt, Dp; // log-log pressure curve (the integral for a slug test)
    std::vector<double> Log;    // |dp/dt| dt (the derivative curve; dp dt for a slug test)
    std::vector<double> Ppd;    // |dp/dt|; empty for a slug test
    std::vector<double> Slpd;   // |SLPD|; empty for a slug test
    // Abscissas of the last three where they are not Dt (a Python design's own).
    std::vector<double> LogX, PpdX, SlpdX;
};

// The period between schedule rows pos - 1 and pos of a native design (101
// points, 100 per period): dt from the period's start, dp from the initial
// pressure for the first period and from the period's first pressure after.
// With the schedule (times and rates from index 1, as designed), a shut-in after
// flow (a buildup or a fall-off) is drawn on the log-log plot against its
// superposition equivalent time, with the derivative X d(dp)/dX on that clock
// (the main window's coordinate system 5): after a flow history the derivative
// on dt bends down like a boundary that is not there. PPD and SLPD stay on dt
// (their PpdX and SlpdX). Any other period keeps dt.
TPeriodPlots NativePeriodPlots(const TDesignResult& design, int pos, double initialPressure,
                               bool slug, const TTestDataRecord* schedule = nullptr);
// Whether NativePeriodPlots with the schedule puts period pos on the
// superposition clock.
bool DesignPeriodOnSuperposition(const TTestDataRecord& schedule, int pos);

// The Python design's period under clickTime: the first q whose end (from t1)
// lies after clickTime when the last period ends after it, else 0.
int PythonPeriodIndex(const std::vector<double>& periodEnds, double t1, double clickTime);
// The coordinate-transform request sets of period q for plot yMethod (1 to 4):
// the period's points led by its start (time 0 and the initial pressure for the
// first period, the end of the period before for a later one), from which the
// transformation measures the period's dt and dp.
TJson DesignCoordinateDataPar(const TDesignResult& design, const std::vector<double>& periodEnds,
                              const std::vector<double>& periodRates, int q);
TJson DesignCoordinateFitPar(int yMethod);

class TdmModel;
// The plots of a Python design's period q from the four coordinate-transform
// requests; nothing when a reply is empty or no JSON (the reason in *error).
std::optional<TPeriodPlots> PythonPeriodPlots(TdmModel& python, const TDesignResult& design,
                                              const std::vector<double>& periodEnds,
                                              const std::vector<double>& periodRates, int q,
                                              std::string* error);

} // namespace tavix
