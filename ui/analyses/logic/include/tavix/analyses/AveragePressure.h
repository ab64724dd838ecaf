#pragma once
// The average (and extrapolated) reservoir pressure of a buildup: the textbook
// methods on the semi-log straight line, which both the pressure-calculation
// window ("压力计算", method 106) and the ten-method dialog ("压力选择") evaluate
// through the one function here; the Cartesian straight-line methods of the
// pressure-calculation tool bar (Hu, Hassan-Kabir, Kuchuk radial and linear,
// modified Muskat); and the helpers of that bar (the Muskat slider, its key
// filter, the period's pressures taken from the pressure history).
//
// Units are the internal ones: MPa, h, m, m2, m3/d, mPa s, 1/MPa, um2. lg is the
// decimal logarithm; G = phi mu Ct A.
//
// The semi-log line is p = m lg(dt) + b over the semi-log time dt (h) of a
// buildup, so m > 0. The methods read the pressure on the line (or on its
// continuation) at a time that each defines:
//   constant volume, water drive      m lg(0.0145 G / k) + b
//   constant volume, elastic drive    m lg(G / (3.6 CA k)) + b
//       the line at tDA = 3.6 k dt / G = 1 / CA, the published form of the
//       method for any drainage shape; for the circle (CA = 31.62) its constant
//       is 1 / (3.6 x 31.62) = 0.0088;
//   pressure recovery velocity        m lg(|m 24 / (ln 10 Rmdp)|) + b
//       the time at which the line rises by Rmdp MPa a day: dp/d(dt) =
//       m / (ln 10 dt) per hour = Rmdp / 24, so dt = 10.4231 m / Rmdp;
//   single point                      m lg(G / (dte 3.6 CA k)) + p(dte)
//       the same time as the elastic constant volume, reached from the line's
//       pressure at the band's last time dte;
//   extrapolated time, water drive    m lg(1.1245 G / (k CA)) + b
//   extrapolated time, elastic drive  m lg(0.28112 G / (k CA)) + b
//   Song I                            m lg(16.67) + b + m lg(|m| 7.3113924e-5 A h / |q|)
//   Song I, water well                m lg(16.67) + b + m lg(|m| 3.2733012e-4 A h / |q|)
//       the slope stands for the permeability: |m| h / |q| = 0.002121 B mu / k,
//       so the time read is (constant) B mu A / k, a time like the other
//       methods'; without |m| the time would not depend on the permeability;
//   Ke I                              m lg(50) + b - m
//   Ke I, water well                  m lg(0.0393 G / k) + b
//       the water well's Ke I reads the time of the same constant family as its
//       Song I (3.2733012e-4 / 7.3113924e-5 = 0.0393 / 0.0088).
// A method whose inputs are missing (k, phi, mu, Ct, A, h, q or CA not
// positive) gives no value (NaN), never 0 or an infinity.

#include "tavix/core/ArrayTypes.h"

#include <string>
#include <vector>

namespace tavix {

// 24 / ln 10: the semi-log time (h) per unit of m / Rmdp at which the line
// rises Rmdp MPa a day.
inline constexpr double RecoveryVelocityConstant = 10.423067565678043;

// The well, reservoir and line the semi-log methods read.
struct TSemilogInputs {
    double Slope = 0;           // m, MPa per log cycle
    double Intercept = 0;       // b, MPa on the line at 1 h
    double Permeability = 0;    // k, um2
    double Porosity = 0;        // phi
    double Viscosity = 0;       // mu, mPa s
    double Compressibility = 0; // Ct, 1/MPa
    double Area = 0;            // A, m2
    double Thickness = 0;       // h, m
    double Rate = 0;            // q, m3/d
    double ShapeFactor = 0;     // CA
    double RecoveryRate = 0.01; // Rmdp, MPa/d
    double EndTime = 0;         // dte, h: the semi-log time of the band's last point
};

// In the order of the ten-method dialog.
enum class TAveragePressureMethod {
    ConstantVolumeWater,
    ConstantVolumeElastic,
    RecoveryVelocity,
    SinglePoint,
    ExtrapolatedTimeWater,
    ExtrapolatedTimeElastic,
    SongI,
    KeI,
    SongIWater,
    KeIWater,
};

// The average pressure by one method (MPa); NaN when an input it needs is
// missing. A recovery rate of 0 is taken as 0.01 MPa/d.
double SemilogAveragePressure(TAveragePressureMethod method, const TSemilogInputs& in);

// The semi-log straight line over record points first..last (from 1) of the
// period: p against lg(x), x the semi-log time; points whose x is not positive
// are left out. False when fewer than two points remain.
bool FitSemilogLine(const TaryDouble& x, const TaryDouble& p, int first, int last, double& slope,
                    double& intercept);

// ---- The semi-log evaluation of the pressure-calculation window -----------

// One result of the evaluation: its parameter code, its value (NaN: "—"), the
// message key of its line and the node of the method tree whose check shows it.
struct TSemilogSlot {
    std::string Code;
    double Value = 0;
    std::string LineKey;
    int Node = 0;
    bool IsSlope = false;
};

// The slots of a water well (fluid kind 1; nine) or of any other fluid (eleven),
// in the order of the note. endPressure is the period's last pressure.
std::vector<TSemilogSlot> SemilogSlots(bool waterWell, const TSemilogInputs& in,
                                       double endPressure);
// The number of method-tree nodes of a fluid (9 for water, 11 otherwise).
int SemilogNodeCount(bool waterWell);
// The method-tree node texts in a language ("english" or any other: Chinese).
std::vector<std::string> SemilogNodeNames(bool waterWell, const std::string& language);

// ---- The Cartesian methods of the tool bar ----------------------------------

// The method tags of the tool bar's buttons and the analysis-method ids their
// results are filed under.
enum TPressureMethodTag : int {
    PressureMethodHu = 101,
    PressureMethodHassanKabir = 102,
    PressureMethodKuchukRadial = 103,
    PressureMethodKuchukLinear = 104,
    PressureMethodMuskat = 105,
    PressureMethodSemilog = 106,
};
// 101 -> 82 ... 105 -> 86, 106 -> 81; 0 for any other tag.
int PressureAnalysisMethodId(int tag);

// The points of a Cartesian method from the period's elapsed times dt and
// pressures p (from 1, n points): X by the method, Y the pressure (the Muskat
// plot: X = dt, Y = lg(Pavg - p)). Hu: X = dp / dt with dp = |p - p[1]|, the
// second dp made 0.001 when it is 0 and the first 0.9 times the second.
// Hassan-Kabir: X = 1 / (b + dt), b in h. Kuchuk: 1 / dt and 1 / sqrt(dt). A
// point whose X or Y is not a finite number is kept as NaN (the plots skip it).
struct TCartesianPoints {
    TaryDouble X, Y; // from 1
    std::string BottomTitle;
};
TCartesianPoints BuildMethodPoints(int tag, const TaryDouble& dt, const TaryDouble& p, int n,
                                   double b, double pavg);

// The straight line of a Cartesian method over record points first..last: the
// slope m, the extrapolated pressure pr (the line at X = 0) and pL (the period's
// last pressure). The line of a buildup falls towards larger X (pressure rises
// as dt grows and X shrinks): a slope that is not negative gives pr NaN and the
// problem "message4472"; fewer than two points "message4471".
struct TCartesianFit {
    bool Fitted = false;
    std::string Problem;
    double Slope = 0;
    double Extrapolated = 0; // pr, MPa
    double EndPressure = 0;  // pL, MPa
};
TCartesianFit FitCartesianRange(const TCartesianPoints& points, int first, int last);

// The modified Muskat method: the average pressure for which lg(Pavg - p)
// against dt is straightest (least squares) over record points first..last of a
// late buildup; NaN when the band holds fewer than three points or no Pavg
// above its pressures makes a falling line.
double MuskatAveragePressure(const TaryDouble& dt, const TaryDouble& p, int first, int last);

// The Muskat slider: positions 0..5000 give Pmax .. Pmax + 500 in steps of 0.1.
inline constexpr int MuskatSliderMaximum = 5000;
double MuskatPavgAtPosition(int position, double pmax);
// The position of a typed Pavg: raised to Pmax when below it, 10 (v - Pmax)
// rounded (halves to even) and kept within the slider.
int MuskatSliderPosition(double pavg, double pmax);
// The characters the Pavg editor accepts: digits, "." and Backspace.
bool IsPavgKey(char32_t key);

// The pressure of the pressure history at each time of the period (from 1, n
// times): the sample nearest in time within tolerance (h). The search goes
// forward from where the previous one stopped; a time that no sample matches
// gets NaN, and the later times are still found.
TaryDouble PeriodPressuresFromHistory(const TaryDouble& periodTimes, int n,
                                      const TaryDouble& historyTimes,
                                      const TaryDouble& historyPressures, int historyCount,
                                      double tolerance = 1e-6);

} // namespace tavix
