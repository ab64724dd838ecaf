#pragma once
// Gas pseudo-pressure and pseudo-time tables computed with the program's own gas
// correlations, and the look-ups that read a pseudo-pressure table in both
// directions. Tables are TMPDataRecord in the form with the origin at index 0
// (pressure 0, pseudo-pressure 0) and the points from index 1. The pseudo-time
// table keeps times in the pressure list and pseudo-times in the other.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/Errors.h"

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

// A gas table refused for its input or its gas data: Key() is the message of
// the language files the user is shown, what() the engine's text for the log.
class EGasTableInputError : public ETavixError {
public:
    EGasTableInputError(std::string key, const std::string& detail)
        : ETavixError(detail), Key_(std::move(key)) {}
    const std::string& Key() const { return Key_; }

private:
    std::string Key_;
};

// Gas and reservoir data of the two gas tables.
struct TGasTableConditions {
    double ReferencePressure = 0.0; // MPa, the pressure the table is normalised at
    double Temperature = 0.0;       // reservoir temperature, degrees Celsius
    double Gamma = 0.0;             // gas relative density, air = 1
    double yN2 = 0.0;               // mole fractions of 1
    double yCO2 = 0.0;
    double yH2S = 0.0;
    bool Condensate = false; // condensate gas (else natural gas)
};

// Normalised pseudo-pressure (MPa) at n equally spaced pressures from 0 to
// maxPressure: m(p) = (mu z / p)_ref * integral of p / (mu z) dp by the trapezoid
// rule, z by Dranchuk-Purvis-Robinson and mu by Carr-Kobayashi-Burrows. The table
// has n points, the first at pressure 0. Throws ETavixError for n < 2, a
// maximum pressure or reference pressure that is not positive.
void ComputeGasPseudoPressure(const TGasTableConditions& gas, int n, double maxPressure,
                              TMPDataRecord& table);

// Normalised pseudo-time (h): ta = (mu cg)_ref * integral of dt / (mu cg) by the
// trapezoid rule along a pressure history. times and pressures have the same
// length and are used from index 0; the pressure of point 0 is taken as 0.1 MPa
// (the caller's list is not changed). The table has one point per time.
void ComputeGasPseudoTime(const TGasTableConditions& gas, const TaryDouble& times,
                          const TaryDouble& pressures, TMPDataRecord& table);

// Pseudo-pressure at pressure x (MPa). x <= 0 is returned unchanged. A table
// pressure gives its pseudo-pressure exactly; between points the value comes from
// the quadratic through the interval's first point and the next two (the origin
// and points 1 and 2 below point 1, the last three points in the last interval and
// beyond the last point). A one-point table is read on the line through the origin.
// Where three neighbouring pressures are not distinct the interval is read
// linearly. Throws ETavixError for an empty or malformed table.
double PseudoPressureAt(const TMPDataRecord& table, double x);

// The inverse: pressure (MPa) at pseudo-pressure m, read the same way with the
// columns exchanged. m <= 0 is returned unchanged.
double PressureAtPseudoPressure(const TMPDataRecord& table, double m);

// Pseudo-pressure of every value from index 1; result[0] = 0 and result has the
// length of values. The table is not changed.
void MapToPseudoPressure(const TMPDataRecord& table, const TaryDouble& values, TaryDouble& result);

// Interval of x in the ascending list a (used from index 1, last index n): the
// index i with a[i] <= x < a[i+1], or the index of an element equal to x (the
// last of equal elements). x, a[1] and a[n] are compared rounded to 10 decimals
// for the end tests, so an x that differs from an end only in the last bits
// counts as that end. Returns 0 for an x outside the list and for an empty list.
int FindIntervalRounded(const TaryDouble& a, double x);

// Index (from 1) of the element of the ascending list a nearest to x; halfway
// goes to the upper index. x below a[1] gives 1, above the last gives the last.
// Returns 0 for a list without elements from index 1.
int FindNearestIndex(const TaryDouble& a, double x);

// Value at x of the parabola through (x1, y1), (x2, y2), (x3, y3).
double QuadraticInterpolate(double x, double x1, double y1, double x2, double y2, double x3,
                            double y3);

// Linear interpolation of Ys over the ascending knots Xs (both used from index 1)
// at every target from index 1; result[0] = 0 and result has the length of
// targets. Targets below the first knot give Ys[1], above the last Ys[last]:
// nothing is extrapolated; a knot repeated gives the value of its first
// occurrence, a NaN target NaN. Throws ETavixError when Xs and Ys differ in
// length or have no knot.
void InterpolateTable(const TaryDouble& Xs, const TaryDouble& Ys, const TaryDouble& targets,
                      TaryDouble& result);
double InterpolateTableValue(const TaryDouble& Xs, const TaryDouble& Ys, double value);
// The same on a curve continuous in its slope (cubic Hermite through the knots,
// each knot's slope that of the parabola through it and its neighbours, held
// so that monotone knots read monotone; exact for a quadratic): a gas's
// pseudo-pressure read between the table's knots keeps its slope, which the
// permeability comes from. Knots that do not strictly ascend (from index 1) are
// read linearly as InterpolateTable does.
void InterpolateTableSmooth(const TaryDouble& Xs, const TaryDouble& Ys, const TaryDouble& targets,
                            TaryDouble& result);

// Running trapezoid integral of y over x (from index 1): r[0] = 0,
// r[1] = x[1] * y[1] (the rectangle from 0 to the first point), then one trapezoid
// per step. Throws ETavixError when x and y differ in length.
void CumulativeIntegral(const TaryDouble& x, const TaryDouble& y, TaryDouble& result);

// The gas's viscosity times compressibility at the pressure p (MPa) over that
// at the reference pressure, by the table's correlations (a pressure below
// 0.1 MPa read at 0.1 MPa): how far the diffusivity of the gas near a well
// flowing at p has moved from the reservoir's. Throws ETavixError when the
// reference pressure is not positive or the correlations give no finite value.
double GasMuCgRatio(const TGasTableConditions& gas, double p);

// The clock a gas well analysed on normalised pseudo-pressure is matched on.
// Within a shut-in the gas near the well is compressed from the flowing
// pressure back towards the reservoir's, so its viscosity and compressibility
// (and the wellbore's storage) change several fold; read on real time the
// buildup is no solution of the liquid equation, and a match of it takes the
// difference up in the skin and the storage. Normalised pseudo-time from the
// shut-in, dta = (mu cg)_ref / (mu cg)(pw) dt with pw the measured bottom-hole
// pressure, makes it one again. Flowing periods keep their real time (their
// pressure near the well says nothing of the mean state of the gas around it),
// so the clock runs at 1 outside the shut-ins and every later time is moved by
// what the shut-ins before it gained or lost.
//
// Built from the record (times h ascending, pressures MPa, from index 0) and
// the shut-ins [start, end) in h; the rate of the clock between two knots (the
// record's times and the shut-ins' edges) is the trapezoid mean of the two
// knots' rates, the pressure at an edge read linearly from the record. A
// default clock reads every time unchanged. Throws ETavixError when the gas
// data give no finite viscosity or compressibility over the record's pressures
// or the record's times do not increase.
class TGasShutInClock {
public:
    TGasShutInClock() = default;
    TGasShutInClock(const TGasTableConditions& gas, std::span<const double> times,
                    std::span<const double> pressures,
                    std::span<const std::pair<double, double>> shutIns);
    // The time t (h) on the clock; before the first knot and after the last the
    // clock runs at 1.
    double operator()(double t) const;
    // The real time (h) whose clock time is c: the inverse of the above.
    double Inverse(double c) const;
    bool Identity() const { return Knots_.empty(); }
    // The same clock on times counted from origin (h): t reads as
    // (*this)(t + origin) - (*this)(origin), so that the origin reads 0.
    TGasShutInClock From(double origin) const;

private:
    std::vector<double> Knots_, Clock_;
};

} // namespace tavix
