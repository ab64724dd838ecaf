#pragma once
// The pore volume, area and reserves a single well controls, from the late part
// of a buildup ("储量计算_压力恢复"), of a drawdown ("储量计算_压力降落") and by
// material balance from the supply radius ("储量计算_物质平衡法").
//
// Units are the internal ones (MPa, h, m, m2, m3, m3/d, 1/MPa); the windows show
// Vp and N in 10^4 m3.
//
// Buildup: once the boundary of a closed drainage area is felt, the shut-in
// pressure approaches the static pressure Pf as the first eigenmode of the
// closed circle, so lg(Pf - Pws) = a + m dt is a straight line with m < 0, and
//   Vp = 0.11155 q B / (Ct |m| 10^a),
// 0.11155 = 3.6 x 0.001842 x 2 pi / (J0(alpha1)^2 ln 10), alpha1 = 3.8317 the
// first zero of J1. (Written with the intercept a itself in place of 10^a, the
// volume would not even have the unit of a volume.)
// Drawdown: in pseudo-steady flow the pressure falls at the rate
// dp/dt = q B / (24 Ct Vp), so Vp = q B / (24 Ct dp/dt), dp/dt in MPa/h the level
// of the derivative over the chosen band (the window's Y function). The same
// flow is the straight line p = p_int - m* dt of the pressure against the
// elapsed time: m* from the line fitted to the band's pressures gives
// Vp = q B / (24 Ct m*) beside the derivative's. Without a band the window takes
// the record's pseudo-steady range: the last points over which dp/dt keeps its
// late value.
// For both: A = Vp / (phi h), N = S Vp with S the oil saturation (oil, water,
// oil-water, oil-gas-water wells) or the gas saturation (gas and oil-gas wells);
// other fluids have no N. N is at reservoir conditions; N / B (B the well's
// volume factor) is the same fluid at surface (stock-tank) conditions.
//
// Material balance, from the supply radius re: the fracture porosity
// phi_f = q B tp / (24 pi (re^2 - rw^2) h) (the volume produced in tp hours over
// the ring's volume), A = pi re^2, Vp = pi phi h re^2, N = S Vp; pi itself, so
// that A and Vp agree with the same circle's everywhere else (3.14 would make
// them 0.05 % small).
//
// A value that cannot be computed (Ct, h or phi not positive, a slope of the
// wrong sign, no saturation) is NaN, shown "—" and never stored.

#include "tavix/core/ArrayTypes.h"

#include <limits>
#include <string>
#include <utility>

namespace tavix {

// 3.6 x 0.001842 x 2 pi / (J0(3.8317)^2 ln 10).
inline constexpr double BuildupReserveConstant = 0.11155;

// The saturation a fluid kind's reserves use: 0 oil-type (So), 1 gas-type (Sg),
// -1 none (kinds 6 to 9).
int ReserveSaturationKind(int fluidKind);

// Whether a reserves window must ask for the static pressure Pf and the
// saturation before a range is chosen: an oil-type fluid without So or Pf, a
// gas-type fluid without Sg or Pf; kinds 6 to 9 never.
bool NeedsReserveParameters(int fluidKind, double pf, double so, double sg);

struct TReservesInputs {
    double Rate = 0;            // q, m3/d
    double VolumeFactor = 0;    // B
    double Compressibility = 0; // Ct, 1/MPa
    double Porosity = 0;        // phi
    double Thickness = 0;       // h, m
    double Saturation = 0;      // So or Sg as the fluid needs; 0 none
    int FluidKind = 0;
};

// A volume at reservoir conditions brought to the surface: over the well's
// volume factor B; NaN without B.
double SurfaceVolume(double reservoirVolume, const TReservesInputs& in);

struct TReserves {
    bool Fitted = false;
    std::string Problem;   // message key of what is missing
    double Slope = 0;      // buildup: m of lg(Pf - Pws), 1/h; drawdown: 0
    double Intercept = 0;  // buildup: a; drawdown: lg of the level
    double Level = 0;      // drawdown: dp/dt, MPa/h
    double PoreVolume = 0; // Vp, m3
    double Area = 0;       // A, m2
    double Reserve = 0;    // N, m3 at reservoir conditions
    // N / B, m3 at surface (stock-tank) conditions; NaN without B or N.
    double SurfaceReserve = std::numeric_limits<double>::quiet_NaN();
    // Drawdown: the pseudo-steady line of p against dt over the band: its rate
    // of fall m* (MPa/h) and the pore volume from it (m3); NaN when not fitted.
    double LineRate = std::numeric_limits<double>::quiet_NaN();
    double LinePoreVolume = std::numeric_limits<double>::quiet_NaN();
};

// Buildup: lg(pf - p) against dt over record points first..last (from 1) of the
// period's elapsed times and pressures. "message4471" for fewer than two
// points, "message4477" when pf is not above every pressure of the band,
// "message4472" for a line that does not fall.
TReserves BuildupReserves(const TaryDouble& dt, const TaryDouble& p, double pf, int first, int last,
                          const TReservesInputs& in);

// Drawdown: the level 10^mean(lg dp/dt) over record points first..last of the
// period's pressure derivative dp/dt (MPa/h, the falling pressure's rate, taken
// positive).
TReserves DrawdownReserves(const TaryDouble& dpdt, int first, int last, const TReservesInputs& in);
// The same with the pseudo-steady line fitted to the pressures p against the
// elapsed times dt of the band (LineRate, LinePoreVolume).
TReserves DrawdownReserves(const TaryDouble& dt, const TaryDouble& p, const TaryDouble& dpdt,
                           int first, int last, const TReservesInputs& in);

// The record's pseudo-steady range of a drawdown (record points from 1, over
// count points): the late level of dp/dt is the median of |dp/dt| over the
// points of the last half of the elapsed time; the range is the last run of
// points whose |dp/dt| lies within tolerance (relative) of that level, of at
// least four points. {0, 0} when the record has none.
std::pair<int, int> PseudoSteadyRange(const TaryDouble& dt, const TaryDouble& dpdt, int count,
                                      double tolerance = 0.015);

// Material balance from the supply radius re (m) and the well radius rw, the
// producing time tp (h). Problems: "message4478" (re not given),
// "message4479" (re not beyond rw).
struct TMaterialBalance {
    bool Computed = false;
    std::string Problem;
    double FracturePorosity = 0; // phi_f
    double Area = 0;             // A, m2
    double PoreVolume = 0;       // Vp, m3
    double Reserve = 0;          // N = S Vp, m3 at reservoir conditions
    double SurfaceReserve = std::numeric_limits<double>::quiet_NaN(); // N / B, m3 at the surface
};
TMaterialBalance MaterialBalanceReserves(double re, double rw, double tp,
                                         const TReservesInputs& in);

} // namespace tavix
