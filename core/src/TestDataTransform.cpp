#include "tavix/core/TestDataTransform.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/Notifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavix {
namespace {

[[noreturn]] void Bad(const std::string& what) {
    throw std::invalid_argument("TransformTestData: " + what);
}

bool Holds(const TaryDouble& a, long long index) {
    return index >= 0 && static_cast<unsigned long long>(index) < a.size();
}

} // namespace

double EquivalentProducingTime(int periodIndex, const TaryDouble& periodTimes,
                               const TaryDouble& periodRates) {
    const int k = std::max(periodIndex, 1);
    // Nothing was produced before the first period, so its producing time is 0.
    // (Taking the first period's own volume, tau_1*r_1, as its time would give a
    // volume where a time is read: the material balance's fracture porosity,
    // q B tp / ..., would come out r_1 times too large.)
    if (k == 1) {
        return 0.0;
    }
    const int last = k - 1;
    if (!Holds(periodTimes, last + 1) || !Holds(periodRates, last + 1)) {
        throw std::invalid_argument("EquivalentProducingTime: period " + std::to_string(last) +
                                    " is not in the flow periods");
    }
    auto tau = [&](int m) { return periodTimes[static_cast<size_t>(m) + 1] - periodTimes[1]; };
    auto rate = [&](int m) { return periodRates[static_cast<size_t>(m) + 1]; };
    double volume = tau(1) * rate(1);
    for (int j = 2; j <= k - 1; ++j) {
        volume += (tau(j) - tau(j - 1)) * rate(j);
    }
    // The divisor is the rate of period k-1. When that period was shut in (rate 0)
    // the volume over it has no meaning as a time, so the rate the well last
    // produced at before it is used: the volume over that rate is the time the well
    // would have needed to produce it at the rate its pressure last answered to.
    for (int m = k - 1; m >= 1; --m) {
        if (rate(m) != 0) {
            return volume / rate(m);
        }
    }
    // Only shut-ins before k: nothing was produced, the volume is 0.
    return volume;
}

namespace {

// The history's boundary times and rates of TransformTestData: T_m and Q_m
// (T_0 = Q_0 = 0), checked for period c of a shut-in.
struct TShutInHistory {
    const TaryDouble& Times;
    const TaryDouble& Rates;
    double T(int m) const { return m <= 0 ? 0.0 : Times[static_cast<size_t>(m) + 1] - Times[1]; }
    double Q(int m) const { return m <= 0 ? 0.0 : Rates[static_cast<size_t>(m) + 1]; }
};

TShutInHistory CheckedShutIn(const TaryDouble& times, const TaryDouble& rates, int count, int c) {
    if (c < 2 || c + 1 > count || !Holds(times, count) || !Holds(rates, count)) {
        throw std::invalid_argument("shut-in clock: period " + std::to_string(c) +
                                    " has no rate history before it");
    }
    const TShutInHistory h{times, rates};
    if (h.Q(c) != 0) {
        throw std::invalid_argument("shut-in clock: period " + std::to_string(c) +
                                    " is not shut in");
    }
    if (h.Q(c - 1) == 0 || !std::isfinite(h.Q(c - 1))) {
        throw std::invalid_argument("shut-in clock: the period before period " + std::to_string(c) +
                                    " has no rate to superpose on");
    }
    return h;
}

// L = sum_j ((Q_j - Q_(j-1)) / Q_(c-1)) lg(T_(c-1) - T_(j-1)), j = 1..c-1: lg of the
// superposition equivalent time at an infinite shut-in.
double SuperposedProducingLog(const TShutInHistory& h, int c) {
    double sum = 0;
    for (int j = 1; j <= c - 1; ++j) {
        sum += (h.Q(j) - h.Q(j - 1)) / h.Q(c - 1) * std::log10(h.T(c - 1) - h.T(j - 1));
    }
    return sum;
}

} // namespace

TShutInClock ShutInClockOf(int timeFunction, double tp, const TaryDouble& historyTimes,
                           const TaryDouble& historyRates, int historyCount, int period) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    switch (timeFunction) {
    case 1:
        return {0.0, none};
    case 2:
        return tp > 0 ? TShutInClock{-std::log10(tp), std::log10(tp)} : TShutInClock{0.0, none};
    case 3:
        return tp > 0 ? TShutInClock{0.0, std::log10(tp)} : TShutInClock{0.0, none};
    case 4:
    case 5: {
        const TShutInHistory h = CheckedShutIn(historyTimes, historyRates, historyCount, period);
        const double L = SuperposedProducingLog(h, period);
        return timeFunction == 4 ? TShutInClock{-L, L} : TShutInClock{0.0, L};
    }
    default:
        throw std::invalid_argument("shut-in clock: unknown time function " +
                                    std::to_string(timeFunction));
    }
}

double TimeFunctionAt(int timeFunction, double dt, double tp, const TaryDouble& historyTimes,
                      const TaryDouble& historyRates, int historyCount, int period) {
    switch (timeFunction) {
    case 1:
        return dt;
    case 2:
        return tp > 0 ? dt / (tp + dt) : dt;
    case 3:
        return tp > 0 ? tp * dt / (tp + dt) : dt;
    case 4:
    case 5: {
        const TShutInHistory h = CheckedShutIn(historyTimes, historyRates, historyCount, period);
        const int c = period;
        const double start = h.T(c - 1);
        double lg = std::log10(dt);
        for (int j = 1; j <= c - 1; ++j) {
            const double w = (h.Q(j) - h.Q(j - 1)) / h.Q(c - 1);
            lg -= w * std::log10(start + dt - h.T(j - 1));
            if (timeFunction == 5) {
                lg += w * std::log10(start - h.T(j - 1));
            }
        }
        return std::pow(10.0, lg);
    }
    default:
        throw std::invalid_argument("shut-in clock: unknown time function " +
                                    std::to_string(timeFunction));
    }
}

namespace {

// The flow-rate history as the superposition reads it: T(m) the time of row
// m+1 from the first row, Q(m) its rate, both 0 before the history.
struct THistoryRows {
    const TaryDouble& Times;
    const TaryDouble& Rates;
    double T(int m) const { return m <= 0 ? 0.0 : Times[static_cast<size_t>(m) + 1] - Times[1]; }
    double Q(int m) const { return m <= 0 ? 0.0 : Rates[static_cast<size_t>(m) + 1]; }
};

// The superposition time (form 4) or superposition equivalent time (form 5)
// of each point of period c into x[1..n].
void SuperpositionTimes(const TaryDouble& dt, int n, int c, int timeFunction, const THistoryRows& h,
                        TaryDouble& x) {
    // Form 4 scales the exponents by the rate before the period, form 5 by the
    // change of rate into it; a zero there gives no superposition time at all
    // (every X would be infinite, zero or not a number).
    if (c > 1) {
        const double scale = timeFunction == 4 ? h.Q(c - 1) : h.Q(c - 1) - h.Q(c);
        if (scale == 0 || !std::isfinite(scale)) {
            Bad(std::string(timeFunction == 4 ? "the period before period "
                                              : "the rate does not change into period ") +
                std::to_string(c) +
                (timeFunction == 4 ? " has no rate to superpose on" : ": nothing to superpose"));
        }
    }
    for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
        // On the first period there is no earlier rate to superpose: X is the
        // elapsed time, as the single-rate forms give.
        if (c <= 1) {
            x[i] = dt[i];
            continue;
        }
        const double start = h.T(c - 1);
        double product = 1.0;
        for (int j = 1; j <= c - 1; ++j) {
            if (timeFunction == 4) {
                product *= std::pow((start + dt[i] - h.T(j - 1)) / (start + dt[i] - h.T(j)),
                                    h.Q(j) / h.Q(c - 1));
            } else {
                product *= std::pow((start - h.T(j - 1)) / (start + dt[i] - h.T(j - 1)),
                                    (h.Q(j) - h.Q(j - 1)) / (h.Q(c - 1) - h.Q(c)));
            }
        }
        x[i] = timeFunction == 4 ? 1.0 / product : dt[i] * product;
    }
}

// X must increase strictly; the first offending point is the last one kept,
// with a warning naming what went wrong. Returns the points kept.
int StrictlyIncreasingCount(const TaryDouble& x, int n, int timeFunction) {
    for (int i = 2; i <= n; ++i) {
        const double now = x[static_cast<size_t>(i)];
        const double before = x[static_cast<size_t>(i) - 1];
        const char* text = nullptr;
        if (now == before) {
            text = timeFunction == 4 ? TransformRepeatedAnalysisText : TransformRepeatedRawText;
        } else if (now < before) {
            text = timeFunction == 4 ? TransformAbnormalAnalysisText : TransformAbnormalRawText;
        }
        if (text) {
            GetNotifier().ShowMessageBox("提示", text, TMessageKind::Warning);
            return i;
        }
    }
    return n;
}

// A derivative of y over x taken over the points after the leading ones whose
// abscissa is not above 0 (a reading at the period's start, Δt = 0): such a
// point lies infinitely far to the left on the logarithmic scale the window
// measures, so it is no neighbour of the first points, which take the window's
// end rule instead. The leading points' derivative is 0. `d` from index 1.
template <class TDerivative>
void DerivativeAfterTheStart(int count, const TaryDouble& x, const TaryDouble& y, TaryDouble& d,
                             TDerivative derivative) {
    int first = 1;
    while (first <= count && !(x[static_cast<size_t>(first)] > 0)) {
        ++first;
    }
    if (first == 1) {
        derivative(count, x, y, d);
        return;
    }
    d.assign(static_cast<size_t>(count) + 1, 0.0);
    const int n = count - first + 1;
    if (n <= 0) {
        return;
    }
    TaryDouble xs(static_cast<size_t>(n) + 1, 0.0), ys(xs.size(), 0.0), ds;
    for (int i = 1; i <= n; ++i) {
        xs[static_cast<size_t>(i)] = x[static_cast<size_t>(first + i - 1)];
        ys[static_cast<size_t>(i)] = y[static_cast<size_t>(first + i - 1)];
    }
    derivative(n, xs, ys, ds);
    for (int i = 1; i <= n && static_cast<size_t>(i) < ds.size(); ++i) {
        d[static_cast<size_t>(first + i - 1)] = ds[static_cast<size_t>(i)];
    }
}

// The output columns of the first `count` points: X and its powers, the
// pressure change and its derivatives.
void FillTransformedColumns(int count, int timeFunction, const TaryDouble& x, const TaryDouble& dt,
                            const TaryDouble& dp, TTransformedTestData& out) {
    out.Count = count;
    const auto window = [](int n, const TaryDouble& a, const TaryDouble& b, TaryDouble& d) {
        WindowDerivative(n, a, b, d);
    };
    DerivativeAfterTheStart(count, dt, dp, out.RawPressureDerivative, window);
    const size_t size = static_cast<size_t>(count) + 1;
    out.TimeX.assign(size, 0.0);
    out.DeltaP.assign(size, 0.0);
    out.TimeXSqrt.assign(size, 0.0);
    out.TimeXQuarter.assign(size, 0.0);
    out.TimeXCopy.assign(size, 0.0);
    out.TimeXInvSqrt.assign(size, 0.0);
    for (size_t i = 1; i < size; ++i) {
        out.TimeX[i] = x[i];
        out.DeltaP[i] = dp[i];
        out.TimeXCopy[i] = x[i];
        out.TimeXSqrt[i] = std::pow(x[i], 0.5);
        out.TimeXQuarter[i] = std::pow(x[i], 0.25);
        if (timeFunction != 1 || x[i] > 0) {
            out.TimeXInvSqrt[i] = std::pow(x[i], -0.5);
        }
    }
    DerivativeAfterTheStart(count, out.TimeX, out.DeltaP, out.PressureDerivative, window);
    out.PressureLogDerivative.assign(size, 0.0);
    for (size_t i = 1; i < size; ++i) {
        out.PressureLogDerivative[i] = out.PressureDerivative[i] * out.TimeX[i];
    }
    DerivativeAfterTheStart(count, out.TimeX, out.DeltaP, out.DerivativeSlope,
                            [](int n, const TaryDouble& a, const TaryDouble& b, TaryDouble& d) {
                                DerivativeLogSlope(n, a, b, d);
                            });
}

} // namespace

// The input checked, the time function X of each point (the single-rate forms
// 1 to 3, or the superposition forms 4 and 5 kept while X increases), the
// equivalent producing time where the form asks for it, and the columns.
void TransformTestData(const TaryDouble& elapsedTimes, const TaryDouble& pressureChanges,
                       const TaryDouble& historyTimes, const TaryDouble& historyRates,
                       const TaryDouble& periodTimes, const TaryDouble& periodRates,
                       int periodTestKind, int historyCount, int historyPeriod, int timeFunction,
                       int pointCount, int periodIndex, TTransformedTestData& out) {
    const double keptProducingTime = out.ProducingTime;
    out = TTransformedTestData{};
    out.ProducingTime = keptProducingTime;

    const int n = pointCount;
    const int c = historyPeriod;
    if (timeFunction < 1 || timeFunction > 5) {
        Bad("unknown time function " + std::to_string(timeFunction));
    }
    if (n < 0 || (n > 0 && (!Holds(elapsedTimes, n) || !Holds(pressureChanges, n)))) {
        Bad(std::to_string(n) + " points do not fit the period's arrays");
    }
    if (timeFunction >= 2) {
        // Every form beyond elapsed time reads the rate of row c+1.
        if (c < 1 || c + 1 > historyCount || !Holds(historyTimes, historyCount) ||
            !Holds(historyRates, historyCount)) {
            Bad("period " + std::to_string(c) + " is not in a flow-rate history of " +
                std::to_string(historyCount) + " rows");
        }
    }
    const TaryDouble& dt = elapsedTimes;
    const bool shutInByHistory = timeFunction >= 2 && historyRates[static_cast<size_t>(c) + 1] == 0;

    TaryDouble x(static_cast<size_t>(n) + 1, 0.0);
    int count = n;
    if (timeFunction <= 3) {
        double tp = 0;
        if (timeFunction == 1 || shutInByHistory) {
            tp = EquivalentProducingTime(periodIndex, periodTimes, periodRates);
            out.ProducingTime = tp;
        }
        for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
            if (timeFunction == 1 || tp <= 0) {
                x[i] = dt[i];
            } else if (timeFunction == 2) {
                x[i] = dt[i] / (tp + dt[i]);
            } else {
                x[i] = tp * dt[i] / (tp + dt[i]);
            }
        }
    } else {
        SuperpositionTimes(dt, n, c, timeFunction, THistoryRows{historyTimes, historyRates}, x);
        count = StrictlyIncreasingCount(x, n, timeFunction);
        const bool computeTp =
            timeFunction == 4 ? shutInByHistory : (periodTestKind == 2 || periodTestKind == 4);
        if (computeTp) {
            out.ProducingTime = EquivalentProducingTime(periodIndex, periodTimes, periodRates);
        }
    }
    FillTransformedColumns(count, timeFunction, x, dt, pressureChanges, out);
}

} // namespace tavix
