#include "tavix/analyses/Reserves.h"

#include "PointValues.h"

#include "tavix/core/Regression.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tavix {

using namespace points;

namespace {

// A, N from Vp; NaN where the inputs do not give them.
void FromPoreVolume(TReserves& r, const TReservesInputs& in) {
    r.Area = Positive(r.PoreVolume) && Positive(in.Porosity) && Positive(in.Thickness)
                 ? r.PoreVolume / (in.Porosity * in.Thickness)
                 : NoValue;
    r.Reserve = ReserveSaturationKind(in.FluidKind) >= 0 && Positive(in.Saturation)
                    ? in.Saturation * r.PoreVolume
                    : NoValue;
}

} // namespace

int ReserveSaturationKind(int fluidKind) {
    switch (fluidKind) {
    case 0:
    case 1:
    case 4:
    case 5:
        return 0;
    case 2:
    case 3:
        return 1;
    default:
        return -1;
    }
}

bool NeedsReserveParameters(int fluidKind, double pf, double so, double sg) {
    switch (ReserveSaturationKind(fluidKind)) {
    case 0:
        return so == 0 || pf == 0;
    case 1:
        return sg == 0 || pf == 0;
    default:
        return false;
    }
}

TReserves BuildupReserves(const TaryDouble& dt, const TaryDouble& p, double pf, int first, int last,
                          const TReservesInputs& in) {
    TReserves r;
    TaryDouble x{0.0}, y{0.0};
    for (int i = first; i <= last; ++i) {
        const double t = At(dt, i), pi = At(p, i);
        if (!std::isfinite(t) || !std::isfinite(pi))
            continue;
        if (!(pf > pi)) {
            r.Problem = "message4477";
            return r;
        }
        x.push_back(t);
        y.push_back(std::log10(pf - pi));
    }
    double m = 0, a = 0;
    if (first < 1 || x.size() < 3 || !FitStraightLine(x, y, 0, m, a)) {
        r.Problem = "message4471";
        return r;
    }
    r.Fitted = true;
    r.Slope = m;
    r.Intercept = a;
    if (m >= 0) {
        r.Problem = "message4472";
        r.PoreVolume = r.Area = r.Reserve = NoValue;
        return r;
    }
    const double qB = std::fabs(in.Rate) * in.VolumeFactor;
    r.PoreVolume =
        Positive(in.Compressibility) && Positive(qB)
            ? BuildupReserveConstant * qB / (in.Compressibility * std::fabs(m) * std::pow(10.0, a))
            : NoValue;
    if (!std::isfinite(r.PoreVolume))
        r.Problem = "message4473";
    FromPoreVolume(r, in);
    return r;
}

TReserves DrawdownReserves(const TaryDouble& dpdt, int first, int last, const TReservesInputs& in) {
    TReserves r;
    double sum = 0;
    int count = 0;
    for (int i = first; i <= last; ++i) {
        const double d = std::fabs(At(dpdt, i));
        if (Positive(d)) {
            sum += std::log10(d);
            ++count;
        }
    }
    if (first < 1 || last <= first || count < 2) {
        r.Problem = "message4471";
        return r;
    }
    r.Fitted = true;
    r.Intercept = sum / count;
    r.Level = std::pow(10.0, r.Intercept);
    const double qB = std::fabs(in.Rate) * in.VolumeFactor;
    r.PoreVolume = Positive(in.Compressibility) && Positive(qB) && Positive(in.Thickness)
                       ? qB / (24 * in.Compressibility * r.Level)
                       : NoValue;
    if (!std::isfinite(r.PoreVolume))
        r.Problem = "message4473";
    FromPoreVolume(r, in);
    return r;
}

TMaterialBalance MaterialBalanceReserves(double re, double rw, double tp,
                                         const TReservesInputs& in) {
    TMaterialBalance r;
    if (!(re != 0) || !std::isfinite(re)) {
        r.Problem = "message4478";
        return r;
    }
    // A supply radius at or inside the well gives no drainage ring (a negative
    // porosity for re < rw).
    if (!(re > rw)) {
        r.Problem = "message4479";
        return r;
    }
    r.Computed = true;
    const double qB = std::fabs(in.Rate) * in.VolumeFactor;
    r.FracturePorosity =
        Positive(in.Thickness) && Positive(qB) && tp > 0
            ? qB * tp / (24 * std::numbers::pi * (re * re - rw * rw) * in.Thickness)
            : NoValue;
    r.Area = std::numbers::pi * re * re;
    r.PoreVolume = Positive(in.Porosity) && Positive(in.Thickness)
                       ? std::numbers::pi * in.Porosity * in.Thickness * re * re
                       : NoValue;
    r.Reserve = ReserveSaturationKind(in.FluidKind) >= 0 && Positive(in.Saturation)
                    ? in.Saturation * r.PoreVolume
                    : NoValue;
    if (!std::isfinite(r.FracturePorosity) || !std::isfinite(r.PoreVolume))
        r.Problem = "message4473";
    return r;
}

} // namespace tavix
