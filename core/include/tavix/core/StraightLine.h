#pragma once
// Straight-line (specialised-plot) analysis formulas: turn the slope m and the
// intercept b of a line fitted on a Cartesian, semi-log, linear, bilinear or
// spherical flow plot into reservoir and well parameters.
//
// Units are the internal ones throughout: pressure MPa, rate m3/d, time h,
// length m, viscosity mPa s, compressibility 1/MPa, permeability um2, storage
// coefficient m3/MPa, area m2. With them the semi-log flow-capacity factor is
// 0.002121 (= 1.1513 x 0.001842, the pressure factor of pD = k h dp /
// (0.001842 q mu B)), the storage divisor 24 (h per day) and the skin constants
// 1.1513 (ln 10 / 2) and 0.9077 (lg 3.6 + (ln 4 - Euler's gamma) / ln 10).
// lg is the logarithm to base 10.
//
// Arguments and results are doubles; the arithmetic is done in long double and
// every constant is a long double literal as written. No routine checks its
// inputs (the exceptions are noted): a zero divisor or the logarithm of a
// non-positive number gives an infinity or NaN, which the callers store and then
// unselect.
//
// Several callers name their own copy of a routine (SemilogKh0 to SemilogKh7 and
// the like); the copies are thin entry points to one body.

#include "tavix/core/ArrayTypes.h"
#include "tavix/core/StraightLineWellData.h"

#include <limits>
#include <vector>

namespace tavix {

// ---- Wellbore storage ------------------------------------------------------

// C = |q B / (24 m)| from the unit-slope line dp = m t of early storage.
double WellboreStorageFromSlope(double q, double B, double m);
inline double WellboreStorageFromSlope2(double q, double B, double m) {
    return WellboreStorageFromSlope(q, B, m);
}
// CD = 0.1592 C / (phi Ct h rw^2).
double DimensionlessStorage(double C, double phi, double Ct, double h, double rw);
// k h / mu = |0.000921 q B / d|, d the level of the log-log derivative plateau.
double PermThicknessFromDerivative(double q, double B, double d);

// ---- Semi-log flow capacity ------------------------------------------------

// |0.002121 x y / m|: with x = q and y = B the mobility-thickness k h / mu.
double SemilogKh(double x, double y, double m);
inline double SemilogKh0(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh1(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh2(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh3(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh4(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh5(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh6(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
inline double SemilogKh7(double x, double y, double m) {
    return SemilogKh(x, y, m);
}
// |0.002121 y / m| for the rate-normalised plots; x is not used.
double SemilogKh8(double x, double y, double m);
// |0.002121 x y / (0.5 m)|: the line of a half slope.
double SemilogKhHalfSlope(double x, double y, double m);
// Radial flow confined to a wedge of 30, 60, 90 or 120 degrees: the slope is
// 360 / angle times the radial one, so the factor is 0.002121 times 12, 6, 4, 3.
double WedgeKh30(double x, double y, double m);
double WedgeKh60(double x, double y, double m);
double WedgeKh90(double x, double y, double m);
double WedgeKh120(double x, double y, double m);
// k = |0.002121 a / (m h)|.
double SemilogPermeability(double a, double m, double h);
// k = |0.002121 q B mu / (h m)| from the well record.
double SemilogPermFromRecord(const TWellDataRecord& Well, double m);
// Horizontal well: |0.002121 q B mu / (m L)|, or |0.002121 q B / (m L)| (a
// mobility) with LeaveOutViscosity.
double HorizontalRadialPerm(const TWellDataRecord& Well, bool LeaveOutViscosity, double m);

// ---- Skin --------------------------------------------------------------------
// The common form is 1.1513 (D / m - lg(k / (phi mu Ct rw^2)) - 0.9077), D the
// pressure difference between the line and the reference pressure p0.

// 1.1513 ((b - p0) / m - lg(k / (Ct phi mu rw^2)) - 0.9077).
double SemilogSkin1(double p0, double b, double m, double k, double Ct, double phi, double mu,
                    double rw);
// The same formula with the arguments in another order.
double SemilogSkin2(double p0, double b, double m, double k, double Ct, double mu, double rw,
                    double phi);
// As SemilogSkin2; u is not used.
double SemilogSkin3(double p0, double b, double m, double k, double Ct, double mu, double rw,
                    double phi, double u);
// 1.1513 (|(b - p0) / m| - lg(k / (Ct phi mu rw^2)) - 0.9077).
double SemilogSkin4(double p0, double m, double b, double k, double Ct, double mu, double rw,
                    double phi);
// (1 / 0.8686) (b / m - lg(k / (Ct phi mu rw^2)) - 0.9077).
double SemilogSkin5(double m, double b, double k, double Ct, double mu, double rw, double phi);
// Skin from the Horner line p = b + m lg(dt / (tp + dt)), whose intercept b is
// the extrapolated pressure p* and p0 the flowing pressure at the shut-in:
// 1.1513 (|(b - p0) / m| - lg(tp k / (Ct phi mu rw^2)) - 0.9077).
// This equals the textbook form 1.1513 ((p1h - p0) / m + lg((tp + 1) / tp) -
// lg(k / (Ct phi mu rw^2)) - 0.9077) with p1h = b - m lg(tp + 1) read off the line
// at dt = 1 h; the tp correction is counted once.
double HornerSkin(double p0, double b, double m, double k, double Ct, double mu, double rw,
                  double phi, double tp);
// Multi-rate skin: 1.1513 ((p0 - b) / m + S - lg(k / (Ct phi mu rw^2)) - 0.9077),
// S = sum over i = 0..n-2 of lg(t[n] - t[i+1]) (q[i+1] - q[i]) / (q[n] - q[n-1])
// with t = Rates.Time and q = Rates.Value (element 0 enters with its stored value).
// n is the index of the last rate; n < 1 or an n past the end of either array
// throws ETavixError instead of reading outside the record.
double SuperpositionSkin(const TTestDataRecord& Rates, int n, double p0, double b, double m,
                         double k, double Ct, double mu, double rw, double phi);
// 1.1513 ((b - p0) / m - lg(x / (phi Ct rw^2)) - 0.9077) with x a mobility k / mu,
// or with IncludeViscosity x a permeability and phi Ct mu rw^2 below.
double SemilogSkinFromRecord(const TWellDataRecord& Well, bool IncludeViscosity, double x, double m,
                             double b, double p0);
// Horizontal well: 1.1513 ((p1 - p0) / m - lg(|0.002121 q B mu / (m L)| /
// (Ct phi mu rw^2)) - 0.9077).
double HorizontalRadialSkin(const TWellDataRecord& Well, double p1, double p0, double m);
// Pressure drop due to skin: 0.8686 |m| S.
double SkinPressureDrop(double m, double S);
// -2.3026 lg(((b / a)^0.25 + (a / b)^0.25) / 2), the skin of permeability
// anisotropy a, b.
double AnisotropySkin(double a, double b);

// ---- Investigation, efficiency and pressures on the line ----------------------

// 3.3526 sqrt(k t / (mu phi Ct)).
double InvestigationRadius(double k, double mu, double phi, double Ct, double t);
inline double InvestigationRadius1(double k, double mu, double phi, double Ct, double t) {
    return InvestigationRadius(k, mu, phi, Ct, t);
}
inline double InvestigationRadius2(double k, double mu, double phi, double Ct, double t) {
    return InvestigationRadius(k, mu, phi, Ct, t);
}
inline double InvestigationRadius3(double k, double mu, double phi, double Ct, double t) {
    return InvestigationRadius(k, mu, phi, Ct, t);
}
inline double InvestigationRadius4(double k, double mu, double phi, double Ct, double t) {
    return InvestigationRadius(k, mu, phi, Ct, t);
}
// (pe - pw - dps) / (pe - pw).
double FlowEfficiency(double pe, double dps, double pw);
inline double FlowEfficiency1(double pe, double dps, double pw) {
    return FlowEfficiency(pe, dps, pw);
}
inline double FlowEfficiency2(double pe, double dps, double pw) {
    return FlowEfficiency(pe, dps, pw);
}
inline double FlowEfficiency3(double pe, double dps, double pw) {
    return FlowEfficiency(pe, dps, pw);
}
inline double FlowEfficiency4(double pe, double dps, double pw) {
    return FlowEfficiency(pe, dps, pw);
}
// b + m lg(t + 1).
double SemilogLineValue(double b, double m, double t);
inline double SemilogLineValue2(double b, double m, double t) {
    return SemilogLineValue(b, m, t);
}
// |b + (lg t + lg(k / (phi Ct rw^2 mu)) + 0.9077 + 0.8686 S) 0.002121 B q mu / (k h)|;
// m is not used.
double SemilogPressureAtTime(double b, double m, double B, double t, double S, double h, double q,
                             double Ct, double phi, double rw, double k, double mu);
// b + m lg(0.0145 phi Ct mu A / k).
double SemilogLogTerm(double b, double m, double phi, double Ct, double mu, double A, double k);
// p - (m / 2.3025) ln(c 3.6 k T / (mu phi Ct)) with T = tp when tp < 1500 h and
// T = T2 otherwise.
double SemilogPressureExtrapolation(double m, double p, double T2, double tp, double k, double mu,
                                    double phi, double Ct, double c);
// 10^((b2 - b1) / (m1 - m2)): the time at which b1 + m1 lg t and b2 + m2 lg t meet.
double SemilogIntersectionTime(double m1, double m2, double b1, double b2);

// ---- Boundaries, areas and distances --------------------------------------------

// 360 m1 / m2 degrees, m1 the radial slope and m2 the slope of the wedge.
double WedgeAngleFromSlopes(double m1, double m2);
// Distance to a fault from the time t at which the radial line and the line of
// double slope meet: 1.422 sqrt(k t / (mu phi Ct)).
double FaultDistanceFromTime(double k, double mu, double t, double phi, double Ct);
// Drainage area from the pseudo-steady Cartesian slope: |q B / (24 phi Ct m h)|.
double DrainageAreaFromSlope(double phi, double Ct, double m, double h, double q, double B);
// Pore volume in 10^4 m3 from the Cartesian slope: -0.0001 q B / (24 Ct m).
double PssSlopeTerm(double Ct, double m, double q, double B);
// sqrt(10000 V / (pi phi h)), V a pore volume in 10^4 m3.
double RadiusFromArea(double V, double phi, double h);
// Channel width from the linear-flow slope: sqrt(mu / (phi Ct k)) |0.01239 q B / (h m)|.
double ChannelWidthFromLinearSlope(double h, double k, double mu, double phi, double Ct, double m,
                                   double q, double B);
// sqrt(k / (mu phi Ct) t / 0.05).
double CompositeRadiusFromTime(double t, double k, double mu, double phi, double Ct);
// L (2 pi rw / h)^(h / L) / (2 + 2 sqrt(1 - (L / (2 re))^2)).
double HorizontalWellEffectiveRadius(const TWellDataRecord& Well, double re);
// lg(rw / r).
double LogRwRatio(const TWellDataRecord& Well, double r);

// ---- Fractures, linear, bilinear and spherical flow ------------------------------

// Infinite-conductivity fracture half-length from the slope of dp against sqrt(t):
// |0.006195 |q| B / (m h)| sqrt(mu / (phi Ct k)).
double FractureHalfLengthFromSlope(const TWellDataRecord& Well, double m, double k);
// |sqrt(mu / (phi Ct k)) 0.01239 q B / (h m)|.
double HorizontalLinearFlowLength(const TWellDataRecord& Well, double m, double k);
// Fracture conductivity from the slope of dp against t^0.25:
// |3.864e-5 (|q| B mu / (h m))^2 / sqrt(mu phi Ct k)|.
double FractureConductivityFromBilinearSlope(const TWellDataRecord& Well, double m, double k);
// pD = |k dp h / (0.001842 B q mu)|.
double DimensionlessPressureFromRecord(const TWellDataRecord& Well, double k, double dp);
// (0.00027386 sqrt(phi mu Ct) q B mu / (a b))^2.
double SphericalKvFromSlope(const TWellDataRecord& Well, double a, double b);
// Spherical permeability from the slope of dp against t^-0.5:
// |(7.5e-8 (q B mu)^2 phi mu Ct / m^2)^(1/3)|.
double SphericalPermFromSlope(const TWellDataRecord& Well, double m);

// ---- Radial flow ----------------------------------------------------------------------

// How far the log-log derivative X d(dp)/dX over the points first..last (used
// from index 1) is from holding a level, as radial flow's derivative does. The
// level it holds is its median over the points; the departure is the larger of
// the spread of its means over four consecutive quarters of the points (fewer
// groups for fewer than four points) and the difference of the radial-flow
// level |m| / ln 10 of the semi-log line of slope m on the same time function,
// each relative to the median. A derivative still rising or falling through
// the points departs by about its whole change across them, whatever line is
// fitted through them (a line's own level always lies amid the derivative it
// was fitted on); gauge noise averages out in the quarters. Infinity when the
// range does not fit the array or m is 0.
double RadialFlowDeparture(const TaryDouble& logDerivative, int first, int last, double m);
// A segment is in radial flow when that departure is within 10 %.
inline constexpr double RadialFlowTolerance = 0.10;

// How far the log-log derivative X d(dp)/dX over the points first..last (from
// index 1; x the log-log plot's time) is from the slope of a flow regime (1/2
// linear, 1/4 bilinear, -1/2 spherical, 1 pseudo-steady flow): the
// least-squares slope of lg |derivative| against lg x, its difference from the
// regime's slope relative to that slope. Infinity for fewer than three points,
// a range off the arrays, a time or derivative not positive, or a slope of 0.
double FlowRegimeDeparture(const TaryDouble& x, const TaryDouble& logDerivative, int first,
                           int last, double slope);
// A segment is taken to be in its flow regime when that departure is within
// 20 %: a fracture's linear flow whose derivative rises at 0.45 still gives the
// half-length within a few per cent, one at 0.37 (past the linear flow) 40 %
// too long.
inline constexpr double FlowRegimeTolerance = 0.20;

// ---- Start values from the diagnostic lines of the log-log plot ----------------------

// Two points of a line drawn on the dimensional log-log plot (h, MPa).
struct TDiagnosticLine {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
};
// Start values read off those lines; NaN where no line gives one.
struct TDiagnosticStart {
    double C = std::numeric_limits<double>::quiet_NaN(); // m3/MPa
    double K = std::numeric_limits<double>::quiet_NaN(); // um2
    double S = std::numeric_limits<double>::quiet_NaN();
    // Pseudo-steady flow: the drained pore volume (m3) and the radius of the
    // circle that holds it (m).
    double PoreVolume = std::numeric_limits<double>::quiet_NaN();
    double Radius = std::numeric_limits<double>::quiet_NaN();
};
// A unit-slope line (a slope within 0.05 of 1), dp = a t with a = Y0 / X0, is
// wellbore storage, C = |q B / (24 a)|, unless, in a flowing period (a
// drawdown or an injection), the measured pressure change at the line's middle
// abscissa in lg t lies more than 25 % above it: the line then stands on the
// derivative alone, which is pseudo-steady flow, Vp = |q B / (24 Ct a)| and the
// radius sqrt(Vp / (pi phi h)), never a storage (storage's pressure change lies
// on its unit slope, then under it). The level line of radial flow (a slope within 0.05 of 0) at
// the derivative's level L gives k h / mu = |0.000921 q B / L| and so k; with k, the measured
// pressure change at the level line's first abscissa t (read between the points of times and
// changes, 1-based, straight in lg t) gives S = 1.1513 (dp / m - lg t - lg(k / (phi mu Ct rw^2)) -
// 0.9077), m = L ln 10 the semi-log slope of that level. The last drawn line of each kind counts;
// lines of other slopes are not read.
TDiagnosticStart StartFromDiagnosticLines(const std::vector<TDiagnosticLine>& lines,
                                          const TWellDataRecord& Well, const TaryDouble& times,
                                          const TaryDouble& changes, bool drawdown = false);

// ---- Dual porosity ------------------------------------------------------------------

// The trough of the log-log derivative over the points first..last (used from
// index 1): the least of its means over three neighbouring points (so that one
// noisy point is no trough), at the middle one's abscissa. A trough only when
// it lies inside the points, with a point on either side whose derivative is
// at least 10 % higher; otherwise Found is false.
struct TDerivativeTrough {
    bool Found = false;
    double X = 0;     // the abscissa of the trough (the plot's time function)
    double Level = 0; // the derivative there
};
TDerivativeTrough DerivativeTrough(const TaryDouble& x, const TaryDouble& logDerivative, int first,
                                   int last);
// Warren and Root's pseudo-steady interporosity flow, in the line-source form of
// the transition: pD' = (1 + exp(-lambda tD / (omega (1 - omega))) - exp(-lambda
// tD / (1 - omega))) / 2 has its least value at tD = omega ln(1 / omega) /
// lambda, where it is 1/2 (1 + omega^(1 / (1 - omega)) - omega^(omega / (1 -
// omega))) times that of radial flow. OmegaFromTroughRatio solves that ratio
// (the trough's derivative over the radial-flow level, strictly between 0 and
// 1) for omega; NaN for a ratio outside. LambdaFromTroughTime gives lambda from
// omega and the trough's dimensionless time.
double OmegaFromTroughRatio(double ratio);
double LambdaFromTroughTime(double omega, double tD);

// 4 c phi mu Ct rw^2 / (3.6 a b).
double LambdaFromTime(const TWellDataRecord& Well, double c, double a, double b);
// exp(2.303 (p1 - p2) / m + 0.23188) (1 - omega).
double LambdaFromTransition(double m, double omega, double p1, double p2);
// 10^(-(p1 - p2) / m), from the separation p1 - p2 of two parallel semi-log lines.
double OmegaFromSeparation(double p1, double p2, double m);
// (The transient interporosity function f(s) of slab and sphere blocks is the
// families' TTransientDualPorosity, model/families/common Media.h.)

// ---- Plain arithmetic, named so that the callers read as formulas ---------------------

// a b / c.
double ProductQuotient(double a, double b, double c);
inline double ProductQuotient2(double a, double b, double c) {
    return ProductQuotient(a, b, c);
}
inline double ProductQuotient3(double a, double b, double c) {
    return ProductQuotient(a, b, c);
}
double MultiplyValues(double a, double b);
double SubtractValues(double a, double b);
// k / (mu phi Ct).
double Diffusivity(double k, double mu, double phi, double Ct);
// (a c / e) / ((a c + b d) / e): the share a c / (a c + b d) of the first layer.
double LayerRatio(double a, double b, double c, double d, double e);
// (b / a) / (d / a) = b / d; c is not used.
double CompositeMobilityRatio(double a, double b, double c, double d);

// ri = 0.10652259378 * sqrt(k * dt / phi / mu / ct): radius of investigation (m)
// from k (mD), elapsed time dt (h), porosity, viscosity (mPa s) and total
// compressibility (1/MPa); the field form 0.029 sqrt(k t / (phi mu ct)) ft in
// these units. The plots' marks tip and the results table show it.
double RadiusOfInvestigation(double k, double dt, double phi, double mu, double ct);

} // namespace tavix
