#include "tavix/analyses/Reserves.h"

#include "PointValues.h"

#include "tavix/core/Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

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
    r.SurfaceReserve = SurfaceVolume(r.Reserve, in);
}

} // namespace

double SurfaceVolume(double reservoirVolume, const TReservesInputs& in) {
    return std::isfinite(reservoirVolume) && Positive(in.VolumeFactor)
               ? reservoirVolume / in.VolumeFactor
               : NoValue;
}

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

TReserves DrawdownReserves(const TaryDouble& dt, const TaryDouble& p, const TaryDouble& dpdt,
                           int first, int last, const TReservesInputs& in) {
    TReserves r = DrawdownReserves(dpdt, first, last, in);
    if (!r.Fitted)
        return r;
    TaryDouble x{0.0}, y{0.0};
    for (int i = first; i <= last; ++i) {
        const double t = At(dt, i), pi = At(p, i);
        if (std::isfinite(t) && std::isfinite(pi)) {
            x.push_back(t);
            y.push_back(pi);
        }
    }
    double m = 0, a = 0;
    // A drawdown's line falls: its rate of fall is -m.
    if (x.size() >= 3 && FitStraightLine(x, y, 0, m, a) && m < 0) {
        r.LineRate = -m;
        const double qB = std::fabs(in.Rate) * in.VolumeFactor;
        if (Positive(in.Compressibility) && Positive(qB))
            r.LinePoreVolume = qB / (24 * in.Compressibility * r.LineRate);
    }
    return r;
}

std::pair<int, int> PseudoSteadyRange(const TaryDouble& dt, const TaryDouble& dpdt, int count,
                                      double tolerance) {
    const int n = std::min(count, static_cast<int>(std::min(dt.size(), dpdt.size())) - 1);
    if (n < 4)
        return {0, 0};
    const double end = At(dt, n);
    if (!Positive(end))
        return {0, 0};
    std::vector<double> late;
    for (int i = 1; i <= n; ++i)
        if (At(dt, i) >= end / 2 && Positive(std::fabs(At(dpdt, i))))
            late.push_back(std::fabs(At(dpdt, i)));
    if (late.size() < 4)
        return {0, 0};
    std::nth_element(late.begin(), late.begin() + late.size() / 2, late.end());
    const double level = late[late.size() / 2];
    const auto flat = [&](int i) {
        const double d = std::fabs(At(dpdt, i));
        return std::isfinite(d) && std::fabs(d / level - 1) <= tolerance;
    };
    // The derivative's last points may carry the end of its smoothing: the run
    // ends at the last flat point.
    int last = n;
    while (last >= 1 && !flat(last))
        --last;
    int first = last;
    while (first > 1 && flat(first - 1))
        --first;
    if (last - first + 1 < 4)
        return {0, 0};
    return {first, last};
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
    r.SurfaceReserve = SurfaceVolume(r.Reserve, in);
    // The fracture porosity needs a producing time, which a drawdown has not:
    // only a missing thickness or porosity is worth a word.
    if (!std::isfinite(r.PoreVolume))
        r.Problem = "message4473";
    return r;
}

} // namespace tavix
