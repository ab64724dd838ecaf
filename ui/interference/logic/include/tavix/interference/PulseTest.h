#pragma once
// The pulse test on the line source. The active well's rate is switched in
// cycles; a cycle of length dtC (h) is a pulse of the first kind lasting the
// fraction F' of it, then the rest of the cycle. On the observation well the user
// measures the time lag tL from the end of a period to the following extremum
// and the amplitude dp of that extremum above the tangent line.
//
// Each pulse number k (1 to 8: odd k the pulses, even k the periods between them)
// has a time-lag equation L_k(C) whose root is the time-lag group (tL)D/rD^2 and
// an amplitude function P_k(c) on the cycle group c = dtCD/rD^2. Both superpose
// the line source pD = 1/2 E1(rD^2/(4 tD)) over the rate changes of the pulse
// train that started at cycle 0:
//   E(t) = E1(1/(4 c t)), G(t) = dE/dt = exp(-1/(4 c t))/t (t in cycles);
// the extremum is where the response's slope equals the tangent line's slope,
// the change of the periodic response over one cycle taken one period before
// the extremum; the amplitude is the height above the line through that point.

#include "tavix/core/StraightLineWellData.h"

#include <cstddef>
#include <optional>

namespace tavix {

// The pulse-test block of the well record (fields 31 to 47), in hours, MPa and
// the document's rate unit.
namespace PulseField {
inline constexpr std::size_t PulseCycle = 31;     // dtC, h
inline constexpr std::size_t TimeLag = 32;        // tL, h
inline constexpr std::size_t PulseAmplitude = 33; // dp, MPa
inline constexpr std::size_t Period1Time = 34;    // h
inline constexpr std::size_t Period2Time = 35;    // h
inline constexpr std::size_t Rate1 = 36;          // rate before the first period
inline constexpr std::size_t Rate2 = 37;          // rate over the first period
inline constexpr std::size_t PulseRatio1 = 38;    // F' = Period1Time / PulseCycle
inline constexpr std::size_t PulseRatio2 = 39;
inline constexpr std::size_t TimeLagRatio = 40; // tL / dtC
inline constexpr std::size_t AmplitudeGroup = 41;
inline constexpr std::size_t TimeLagGroup = 42;
inline constexpr std::size_t FlowCoefficient = 43;    // kh/mu, um2 m/(mPa s)
inline constexpr std::size_t PulsePermeability = 44;  // k, um2
inline constexpr std::size_t StorageCoefficient = 45; // phi Ct h, m/MPa
inline constexpr std::size_t PulseDiffusivity = 46;   // kh/mu / (phi Ct h)
inline constexpr std::size_t TangentSlope = 47;       // MPa/h
} // namespace PulseField

inline constexpr int PulseNumberCount = 8;

// L_k(C) with c = C / tauL; F' the pulse ratio, tauL = tL / dtC. k in 1..8.
double PulseLagEquation(int pulseNo, double C, double ratio, double lagRatio);
// P_k(c): the dimensionless height of the extremum above the tangent line.
double PulseAmplitudeFunction(int pulseNo, double c, double ratio, double lagRatio);

// The root of L_k in [0.05, 0.2] by bisection to a width below 1e-6. Nothing
// ("no solution") when the equation is not finite at both ends or has no sign
// change between them, rather than a value next to one end.
std::optional<double> SolvePulseTimeLagGroup(int pulseNo, double ratio, double lagRatio);
// P_k(C / tauL) tauL^2 (negated for even k, whose response runs the other way);
// nothing when the lag equation has no solution.
std::optional<double> PulseAmplitudeGroup(int pulseNo, double ratio, double lagRatio);

enum class TPulseOutcome {
    Done,
    NoSolution, // the time-lag equation has no root in its interval
    Undefined,  // the inputs give no finite result (a zero lag, amplitude, spacing...)
};

// The pulse-test results from the block of the well record (PulseRatio1,
// TimeLagRatio, TimeLag, PulseAmplitude, Rate1, Rate2), its h, B and mu, and the
// well spacing r (m), for pulse number pulseNo:
//   TimeLagGroup, AmplitudeGroup as above; dpD = AmplitudeGroup / tauL^2;
//   kh/mu = 0.001842 |q1 - q2| B dpD / dp;  k = kh/mu mu / h;
//   phi Ct h = 3.6 kh/mu tL / (r^2 TimeLagGroup);  diffusivity = kh/mu / (phi Ct h).
// The six results are written only when all are finite; otherwise the record is
// left as it was.
TPulseOutcome CalcPulseTestResults(TWellDataRecord& well, double spacing, int pulseNo);

} // namespace tavix
