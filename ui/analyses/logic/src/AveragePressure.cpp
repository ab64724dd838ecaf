/*
 * Average reservoir pressure is estimated along two routes. The semi-log route fits pressure
 * against the logarithm of time in FitSemilogLine and reads that line at an abscissa set by the
 * chosen method; SemilogSlots gathers the results with their codes. The cartesian route transforms
 * a period's points in BuildMethodPoints and extrapolates the line of FitCartesianRange to x = 0,
 * where the Muskat plot first needs a trial pressure from a search or a slider. Series are read
 * from index 1, element 0 being a placeholder, and a value that cannot be computed is passed on as
 * NoValue, which the fits skip.
 */
#include "tavix/analyses/AveragePressure.h"

#include "PointValues.h"

#include "tavix/core/Regression.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

using namespace points;

namespace {

double Finite(double x) {
    return std::isfinite(x) ? x : NoValue;
}

// The least-squares line through the finite points among record points
// first..last of x and y; false with fewer than two distinct x.
bool FitFinite(const TaryDouble& x, const TaryDouble& y, int first, int last, double& slope,
               double& intercept, int* count = nullptr) {
    // Element 0 is a placeholder, so the points kept start at index 1 like the input series.
    TaryDouble fx{0.0}, fy{0.0};
    for (int i = first; i <= last; ++i) {
        const double xi = At(x, i), yi = At(y, i);
        if (std::isfinite(xi) && std::isfinite(yi)) {
            fx.push_back(xi);
            fy.push_back(yi);
        }
    }
    if (count)
        *count = static_cast<int>(fx.size()) - 1;
    // Size 3 means two points plus the placeholder. With fewer, the fit is not called and slope
    // and intercept keep what the caller put in them.
    return fx.size() >= 3 && FitStraightLine(fx, fy, 0, slope, intercept);
}

} // namespace

// Each method evaluates m lg(argument) + b and checks only the inputs its own argument uses, so
// one missing well parameter blanks some methods and leaves the others.
double SemilogAveragePressure(TAveragePressureMethod method, const TSemilogInputs& in) {
    using M = TAveragePressureMethod;
    const double m = in.Slope, b = in.Intercept, k = in.Permeability;
    const double g = in.Porosity * in.Viscosity * in.Compressibility * in.Area;
    const bool gk = Positive(in.Porosity) && Positive(in.Viscosity) &&
                    Positive(in.Compressibility) && Positive(in.Area) && Positive(k);
    const bool ca = Positive(in.ShapeFactor);
    // The rate may have either sign because only its magnitude enters below; zero is refused since
    // it is a divisor.
    const bool song =
        Positive(in.Area) && Positive(in.Thickness) && in.Rate != 0 && std::isfinite(in.Rate);
    if (!std::isfinite(m) || !std::isfinite(b))
        return NoValue;
    switch (method) {
    case M::ConstantVolumeWater:
        return gk ? m * std::log10(0.0145 * g / k) + b : NoValue;
    case M::ConstantVolumeElastic:
        return gk && ca ? m * std::log10(g / (3.6 * in.ShapeFactor * k)) + b : NoValue;
    case M::RecoveryVelocity: {
        // A recovery rate of 0 counts as not given and is replaced by 0.01.
        const double rmdp = in.RecoveryRate != 0 ? in.RecoveryRate : 0.01;
        return m != 0 ? m * std::log10(std::fabs(m * RecoveryVelocityConstant / rmdp)) + b
                      : NoValue;
    }
    case M::SinglePoint:
        // The end time cancels between the two logarithms, so the result equals the elastic
        // constant volume value up to rounding, but it still needs a positive end time.
        return gk && ca && Positive(in.EndTime)
                   ? m * std::log10(g / (in.EndTime * 3.6 * in.ShapeFactor * k)) +
                         (m * std::log10(in.EndTime) + b)
                   : NoValue;
    case M::ExtrapolatedTimeWater:
        return gk && ca ? m * std::log10(1.1245 * g / (k * in.ShapeFactor)) + b : NoValue;
    case M::ExtrapolatedTimeElastic:
        return gk && ca ? m * std::log10(0.28112 * g / (k * in.ShapeFactor)) + b : NoValue;
    case M::SongI:
    case M::SongIWater: {
        const double c = method == M::SongI ? 7.3113924e-5 : 3.2733012e-4;
        // The first two terms are the line read at 16.67; the last shifts that by the logarithm of
        // a group of |m|, area, thickness and |q|. A zero slope would put 0 into that logarithm.
        return song && m != 0 ? m * std::log10(16.67) + b +
                                    m * std::log10(std::fabs(m) * c * in.Area * in.Thickness /
                                                   std::fabs(in.Rate))
                              : NoValue;
    }
    case M::KeI:
        // As lg 50 - 1 = lg 5, this is the line read at 5: m = 2, b = 20 gives 21.398. No well
        // data enter, so a finite line is enough.
        return m * std::log10(50.0) + b - m;
    case M::KeIWater:
        return gk ? m * std::log10(0.0393 * g / k) + b : NoValue;
    }
    return NoValue;
}

bool FitSemilogLine(const TaryDouble& x, const TaryDouble& p, int first, int last, double& slope,
                    double& intercept) {
    // The logarithms keep the record's indexes, so first and last still name the same points; an
    // abscissa that is not positive stays NoValue and drops out of the fit.
    TaryDouble lx(x.size(), NoValue);
    for (size_t i = 1; i < x.size(); ++i)
        if (Positive(x[i]))
            lx[i] = std::log10(x[i]);
    return FitFinite(lx, p, first, last, slope, intercept);
}

std::vector<TSemilogSlot> SemilogSlots(bool waterWell, const TSemilogInputs& in,
                                       double endPressure) {
    using M = TAveragePressureMethod;
    const auto avg = [&in](M method) { return SemilogAveragePressure(method, in); };
    if (waterWell)
        return {
            {"17.15", in.Slope, "message246", 0, true},
            {"17.14", in.Intercept, "message247", 1},
            {"37.12", avg(M::ConstantVolumeWater), "message248", 3},
            {"37.13", avg(M::RecoveryVelocity), "message2492", 4},
            {"37.14", avg(M::SinglePoint), "message250", 5},
            {"37.15", avg(M::ExtrapolatedTimeWater), "message251", 6},
            {"37.16", avg(M::SongIWater), "message252", 7},
            {"37.17", avg(M::KeIWater), "message253", 8},
            {"17.11", Finite(endPressure), "message254", 2},
        };
    // The number after each message key is the row's position in SemilogNodeNames, which is why
    // the end pressure, listed last, carries 2. Codes 37.16 and 37.17 are shared with water wells
    // but hold other variants of their methods there.
    return {
        {"17.15", in.Slope, "message246", 0, true},
        {"17.14", in.Intercept, "message247", 1},
        {"37.12", avg(M::ConstantVolumeWater), "message248", 3},
        {"37.18", avg(M::ConstantVolumeElastic), "message2481", 4},
        {"37.13", avg(M::RecoveryVelocity), "message2492", 5},
        {"37.14", avg(M::SinglePoint), "message250", 6},
        {"37.15", avg(M::ExtrapolatedTimeWater), "message255", 7},
        {"37.19", avg(M::ExtrapolatedTimeElastic), "message256", 8},
        {"37.16", avg(M::SongI), "message252", 9},
        {"37.17", avg(M::KeI), "message253", 10},
        {"17.11", Finite(endPressure), "message254", 2},
    };
}

// Must agree with the lengths of the lists from SemilogNodeNames and SemilogSlots; a method added
// to one has to be added to all three.
int SemilogNodeCount(bool waterWell) {
    return waterWell ? 9 : 11;
}

std::vector<std::string> SemilogNodeNames(bool waterWell, const std::string& language) {
    const bool english = language == "english";
    if (waterWell) {
        if (english)
            return {"slope m",
                    "intercept b",
                    "end point pressure",
                    " constant volume method (water flooding)",
                    "pressure recovery velocity method",
                    "single point pressure method",
                    "the extrapolated time method (water flooding)",
                    "pine 1 method",
                    "g 1 method"};
        return {"斜率 m",     "截距 b",           "末点压力", "定积法(水驱)", "压力恢复速度法",
                "单点压力法", "外推时间法(水驱)", "松1法",    "克1法"};
    }
    if (english)
        return {"slope m",
                "intercept b",
                "end point pressure",
                "constant volume method (water flooding)",
                "constant volume method (elastic drive)",
                "Pressure recovery method",
                "single point pressure recovery method",
                "the extrapolated time method (water flooding)",
                "the extrapolated time (elastic drive)",
                "pine 1 method",
                "g 1 method"};
    return {"斜率 m",
            "截距 b",
            "末点压力",
            "定积法(水驱)",
            "定积法(弹性驱)",
            "压力恢复速度法",
            "单点压力法",
            "外推时间法(水驱)",
            "外推时间法（弹性驱）",
            "松1法 ",
            "克1法"};
}

int PressureAnalysisMethodId(int tag) {
    // The subtraction relies on the tags from Hu to Muskat being consecutive, so a tag inserted
    // among them would shift the method ids of those after it.
    if (tag >= PressureMethodHu && tag <= PressureMethodMuskat)
        return tag - 19;
    return tag == PressureMethodSemilog ? 81 : 0;
}

// The argument b enters only the Hassan-Kabir abscissa and pavg only the Muskat ordinate. Points
// that cannot be plotted stay in place as NoValue, so plot index and record point remain the same
// number.
TCartesianPoints BuildMethodPoints(int tag, const TaryDouble& dt, const TaryDouble& p, int n,
                                   double b, double pavg) {
    TCartesianPoints r;
    n = std::max(n, 0);
    r.X.assign(static_cast<size_t>(n) + 1, 0.0);
    r.Y.assign(r.X.size(), 0.0);
    TaryDouble dp;
    if (tag == PressureMethodHu) {
        dp.assign(r.X.size(), 0.0);
        // Each point's own change from the first pressure; the first point's is
        // 0 (at Δt = 0 it has no abscissa and is not drawn).
        for (int i = 1; i <= n; ++i)
            dp[static_cast<size_t>(i)] = std::fabs(At(p, i) - At(p, 1));
    }
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<size_t>(i);
        const double t = At(dt, i);
        double x = NoValue, y = At(p, i);
        switch (tag) {
        case PressureMethodHu:
            x = dp[k] / t;
            break;
        case PressureMethodHassanKabir:
            x = 1.0 / (b + t);
            break;
        case PressureMethodKuchukRadial:
            x = 1.0 / t;
            break;
        case PressureMethodKuchukLinear:
            x = 1.0 / std::sqrt(t);
            break;
        case PressureMethodMuskat:
            x = t;
            // With pavg = 30, a pressure of 29.9 gives -1. A pressure at or above pavg has no
            // finite logarithm and becomes NoValue below.
            y = std::log10(pavg - y);
            break;
        default:
            break;
        }
        r.X[k] = Finite(x);
        r.Y[k] = Finite(y);
    }
    switch (tag) {
    case PressureMethodHu:
        r.BottomTitle = "(Pws-Pwf0)/Δt";
        break;
    case PressureMethodHassanKabir:
        r.BottomTitle = "1/(b+Δt)";
        break;
    case PressureMethodKuchukRadial:
        r.BottomTitle = "1/Δt";
        break;
    case PressureMethodKuchukLinear:
        r.BottomTitle = "1/（Δt）^0.5";
        break;
    case PressureMethodMuskat:
        // Its abscissa is the elapsed time itself ("c/(b+Δt)" named another plot's).
        r.BottomTitle = "Δt, h";
        break;
    default:
        break;
    }
    return r;
}

// Fitted and Problem are separate: a line with a slope that is not negative stays fitted, but has
// no extrapolated value and carries a message. For example, (0.5, 20) and (0.25, 21) give slope -4
// and the value 22 at x = 0.
TCartesianFit FitCartesianRange(const TCartesianPoints& points, int first, int last) {
    TCartesianFit fit;
    double m = 0, a = 0;
    if (first < 1 || last <= first || !FitFinite(points.X, points.Y, first, last, m, a)) {
        fit.Problem = "message4471";
        return fit;
    }
    fit.Fitted = true;
    fit.Slope = m;
    // The period's last pressure: the last point that has one.
    fit.EndPressure = NoValue;
    // The search covers the whole series, not just the fitted range, and stops at index 1 so that
    // the placeholder is not read.
    for (size_t i = points.Y.size(); i-- > 1;)
        if (std::isfinite(points.Y[i])) {
            fit.EndPressure = points.Y[i];
            break;
        }
    if (m < 0) {
        fit.Extrapolated = a;
    } else {
        fit.Extrapolated = NoValue;
        fit.Problem = "message4472";
    }
    return fit;
}

// Finds the average pressure for which lg(pavg - p) against time is closest to a falling straight
// line. Writing pavg as pmax + d with d > 0 keeps the logarithm defined at each point used.
double MuskatAveragePressure(const TaryDouble& dt, const TaryDouble& p, int first, int last) {
    double pmax = -std::numeric_limits<double>::infinity();
    int count = 0;
    for (int i = first; i <= last; ++i) {
        const double pi = At(p, i), ti = At(dt, i);
        if (std::isfinite(pi) && std::isfinite(ti)) {
            pmax = std::max(pmax, pi);
            ++count;
        }
    }
    // Two points lie on a line for any trial pressure, so at least three are needed to tell trials
    // apart. This also stops pmax from being used while still minus infinity.
    if (count < 3 || first < 1)
        return NoValue;
    // The floor of 1 keeps the search limits finite when the largest pressure is zero or close to
    // it.
    const double spread = std::max(std::fabs(pmax), 1.0);
    // The residual of the line lg(pmax + d - p) against dt, searched over lg d.
    const auto residual = [&](double lgd) {
        const double pavg = pmax + std::pow(10.0, lgd);
        TaryDouble x{0.0}, y{0.0};
        for (int i = first; i <= last; ++i) {
            const double pi = At(p, i), ti = At(dt, i);
            if (std::isfinite(pi) && std::isfinite(ti)) {
                x.push_back(ti);
                y.push_back(std::log10(pavg - pi));
            }
        }
        double m = 0, a = 0;
        // A trial whose line does not fall is ruled out by an infinite residual, because the
        // pressure has to close in on pavg with time.
        if (!FitStraightLine(x, y, 0, m, a) || m >= 0)
            return std::numeric_limits<double>::infinity();
        // The share of the spread of y the line leaves unexplained (1 - R^2), so
        // that a large Pavg, which flattens every y, gains nothing by it.
        double s = 0, mean = 0, spread = 0;
        for (size_t i = 1; i < y.size(); ++i)
            mean += y[i] / double(y.size() - 1);
        for (size_t i = 1; i < x.size(); ++i) {
            s += (y[i] - (m * x[i] + a)) * (y[i] - (m * x[i] + a));
            spread += (y[i] - mean) * (y[i] - mean);
        }
        return spread > 0 ? s / spread : std::numeric_limits<double>::infinity();
    };
    // A coarse scan over eleven decades below the pressure's size, then a golden
    // section around the best step.
    const double lo = std::log10(spread) - 9, hi = std::log10(spread) + 2;
    // Eleven decades in 220 steps make 0.05 of a decade each; for pmax = 30, lg d runs from about
    // -7.52 to 3.48.
    const int steps = 220;
    int best = -1;
    double bestValue = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= steps; ++i) {
        const double v = residual(lo + (hi - lo) * i / steps);
        if (v < bestValue) {
            bestValue = v;
            best = i;
        }
    }
    // No trial gave a finite residual, so there is nothing to refine.
    if (best < 0)
        return NoValue;
    // The bracket is one step to each side of the best one, cut off at the ends of the scan. A
    // best step at an end therefore still returns a pressure near that end.
    double a = lo + (hi - lo) * std::max(best - 1, 0) / steps;
    double b = lo + (hi - lo) * std::min(best + 1, steps) / steps;
    const double r = (std::sqrt(5.0) - 1) / 2;
    double c = b - r * (b - a), d = a + r * (b - a);
    double fc = residual(c), fd = residual(d);
    // Each pass keeps 0.618 of the bracket and reuses one inner point, so it costs a single new
    // residual. From a width of 0.1 the tolerance is met after about 53 passes.
    for (int i = 0; i < 200 && b - a > 1e-12; ++i) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - r * (b - a);
            fc = residual(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + r * (b - a);
            fd = residual(d);
        }
    }
    return pmax + std::pow(10.0, (a + b) / 2);
}

// One slider step is 0.1 above pmax: position 25 with pmax = 30 gives 32.5.
double MuskatPavgAtPosition(int position, double pmax) {
    return pmax + std::clamp(position, 0, MuskatSliderMaximum) / 10.0;
}

// Inverse of MuskatPavgAtPosition, rounded to a step: 30.26 over pmax = 30 gives 3, which reads
// back as 30.3. A pressure that is not finite or lies below pmax gives 0.
int MuskatSliderPosition(double pavg, double pmax) {
    const double v = std::isfinite(pavg) ? std::max(pavg, pmax) : pmax;
    const double position = std::nearbyint(10 * v - 10 * pmax); // halves to even
    // Clamping before the cast keeps a very large pressure from overflowing the int.
    return static_cast<int>(std::clamp(position, 0.0, double(MuskatSliderMaximum)));
}

// Judges one key at a time, so it does not stop a second decimal point; backspace passes so that
// input can be deleted.
bool IsPavgKey(char32_t key) {
    return key == U'\b' || key == U'.' || (key >= U'0' && key <= U'9');
}

// Gives each period time the pressure of the nearest history sample, or NoValue when that sample
// is further off than the tolerance. Both time series must ascend, because the history index only
// moves forward.
TaryDouble PeriodPressuresFromHistory(const TaryDouble& periodTimes, int n,
                                      const TaryDouble& historyTimes,
                                      const TaryDouble& historyPressures, int historyCount,
                                      double tolerance) {
    TaryDouble result(static_cast<size_t>(std::max(n, 0)) + 1, NoValue);
    // The count is cut to what both arrays hold beyond their placeholder; empty arrays give -1,
    // and each result then stays NoValue.
    historyCount = std::min({historyCount, static_cast<int>(historyTimes.size()) - 1,
                             static_cast<int>(historyPressures.size()) - 1});
    int k = 1;
    for (int j = 1; j <= n; ++j) {
        const double t = At(periodTimes, j);
        if (!std::isfinite(t) || historyCount < 1)
            continue;
        // Forward to the last sample at or before t (never back), then the nearer
        // of it and the next.
        while (k < historyCount && historyTimes[static_cast<size_t>(k) + 1] <= t)
            ++k;
        int best = k;
        // A tie keeps the earlier sample. With samples at 1, 2 and 3, time 2.4 picks the one at 2,
        // which a tolerance of 0.5 accepts and 0.1 refuses.
        if (k < historyCount && std::fabs(historyTimes[static_cast<size_t>(k) + 1] - t) <
                                    std::fabs(historyTimes[static_cast<size_t>(k)] - t))
            best = k + 1;
        if (std::fabs(historyTimes[static_cast<size_t>(best)] - t) <= tolerance)
            result[static_cast<size_t>(j)] = historyPressures[static_cast<size_t>(best)];
    }
    return result;
}

} // namespace tavix
