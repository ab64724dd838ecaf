#include "tavix/design/DesignPeriod.h"

#include "tavix/core/Derivative.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/design/WellDesign.h"
#include "tavix/matching/MatchedCurves.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavix {

int DesignPeriodPosition(const TaryDouble& times, int n, double clickTime) {
    if (n < 1 || static_cast<int>(times.size()) <= n) {
        return 0;
    }
    if (clickTime >= times[n]) {
        return 1;
    }
    for (int i = 1; i <= n; ++i) {
        if (clickTime < times[i]) {
            return i;
        }
    }
    return 1;
}

TaryDouble CalcSlpd(int n, const TaryDouble& x, const TaryDouble& y) {
    const TaryDouble d = WindowDerivative(n, x, y);
    TaryDouble lx(n + 1, 0.0), ld(n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        ld[i] = d[i] != 0 ? std::log10(std::fabs(d[i])) : 0.0;
        lx[i] = std::log10(x[i]);
    }
    return WindowDerivative(n, lx, ld);
}

bool DesignPeriodOnSuperposition(const TTestDataRecord& schedule, int pos) {
    const int n = schedule.Count;
    // A shut-in after flow (a buildup or a fall-off): its superposition
    // equivalent time grows with dt, which a rate lowered but not to 0 does not.
    if (pos < 3 || pos > n || static_cast<int>(schedule.Value.size()) <= n ||
        schedule.Value[pos] != 0) {
        return false;
    }
    for (int i = 2; i < pos; ++i) {
        if (schedule.Value[i] != 0) {
            return true;
        }
    }
    return false;
}

namespace {

// The log-log curves of period pos of the plots on the superposition clock of
// the schedule; the plots as they are when the clock cannot be formed.
void OnSuperposition(TPeriodPlots& plots, const TTestDataRecord& schedule, int pos) {
    TFlowPeriods periods;
    for (int i = 2; i <= schedule.Count; ++i) {
        periods.Ends.push_back(schedule.Time[i] - schedule.Time[1]);
        periods.Rates.push_back(schedule.Value[i]);
    }
    const std::vector<double> dt(plots.Dt.begin() + 1, plots.Dt.end());
    const std::vector<double> dp(plots.Dp.begin() + 1, plots.Dp.end());
    TCoordinateCurve curve;
    try {
        curve = PeriodCoordinates(dt, dp, periods, pos - 1, 5);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (curve.X.empty()) {
        return;
    }
    // PPD and SLPD keep their elapsed times; the log-log curves take X.
    plots.PpdX = plots.Dt;
    plots.SlpdX = plots.Dt;
    plots.Dt.assign(1, 0.0);
    plots.Dp.assign(1, 0.0);
    plots.LogX.assign(1, 0.0);
    plots.Log.assign(1, 0.0);
    for (std::size_t i = 0; i < curve.X.size(); ++i) {
        plots.Dt.push_back(curve.X[i]);
        plots.Dp.push_back(curve.DeltaP[i]);
        plots.LogX.push_back(curve.X[i]);
        plots.Log.push_back(std::fabs(curve.Derivative[i]));
    }
}

} // namespace

TPeriodPlots NativePeriodPlots(const TDesignResult& design, int pos, double initialPressure,
                               bool slug, const TTestDataRecord* schedule) {
    TPeriodPlots plots;
    const int first = (pos - 2) * 100 + 1;
    const int last = first + 100;
    const TTestDataRecord& h = design.History;
    if (pos < 2 || last > h.Count || static_cast<int>(h.Time.size()) <= last ||
        static_cast<int>(h.Value.size()) <= last) {
        return plots;
    }
    const double p0 = pos == 2 ? initialPressure : h.Value[first];
    for (int i = first; i <= last; ++i) {
        plots.Dt.push_back(std::fabs(h.Time[i] - h.Time[first]));
        plots.Dp.push_back(std::fabs(h.Value[i] - p0));
    }
    const int n = static_cast<int>(plots.Dt.size());
    if (slug) {
        // The derivative curve is dp dt; the pressure curve the running integral.
        plots.Log.assign(n, 0.0);
        for (int i = 1; i < n; ++i) {
            plots.Log[i] = plots.Dp[i] * plots.Dt[i];
        }
        // Over the points after the start: the rectangle x1 y1, then trapezoids.
        TaryDouble x(1, 0.0), y(1, 0.0), integral;
        x.insert(x.end(), plots.Dt.begin() + 1, plots.Dt.end());
        y.insert(y.end(), plots.Dp.begin() + 1, plots.Dp.end());
        CumulativeIntegral(x, y, integral);
        std::copy(integral.begin() + 1, integral.end(), plots.Dp.begin() + 1);
        return plots;
    }
    // The derivative over the 100 points after the period's start (index 1 of
    // the 1-based arrays is the first point after it).
    TaryDouble x(1, 0.0), y(1, 0.0);
    x.insert(x.end(), plots.Dt.begin() + 1, plots.Dt.end());
    y.insert(y.end(), plots.Dp.begin() + 1, plots.Dp.end());
    const int m = n - 1;
    const TaryDouble d = WindowDerivative(m, x, y);
    const TaryDouble s = CalcSlpd(m, x, y);
    plots.Log.assign(n, 0.0);
    plots.Ppd.assign(n, 0.0);
    plots.Slpd.assign(n, 0.0);
    for (int i = 1; i <= m; ++i) {
        plots.Ppd[i] = std::fabs(d[i]);
        plots.Log[i] = std::fabs(d[i] * x[i]);
        plots.Slpd[i] = std::fabs(s[i]);
    }
    if (schedule && DesignPeriodOnSuperposition(*schedule, pos)) {
        OnSuperposition(plots, *schedule, pos);
    }
    return plots;
}

int PythonPeriodIndex(const std::vector<double>& periodEnds, double t1, double clickTime) {
    if (periodEnds.empty() || periodEnds.back() + t1 <= clickTime) {
        return 0;
    }
    for (std::size_t q = 0; q < periodEnds.size(); ++q) {
        if (periodEnds[q] + t1 > clickTime) {
            return static_cast<int>(q);
        }
    }
    return 0;
}

TJson DesignCoordinateDataPar(const TDesignResult& design, const std::vector<double>& periodEnds,
                              const std::vector<double>& periodRates, int q) {
    const bool has = q >= 0 && q < static_cast<int>(design.PeriodTimes.size()) &&
                     q < static_cast<int>(design.PeriodPressures.size());
    std::vector<double> x, y;
    if (has) {
        // The transformation measures dt and dp from the earliest point it is
        // given, and the module's nodes start after the period's start: the
        // period's start goes first, at the initial pressure for the first
        // period and at the end of the period before for any later one.
        const auto k = static_cast<std::size_t>(q);
        if (k == 0) {
            x.push_back(0.0);
            y.push_back(design.InitialPressure);
        } else if (!design.PeriodTimes[k - 1].empty() && !design.PeriodPressures[k - 1].empty()) {
            x.push_back(design.PeriodTimes[k - 1].back());
            y.push_back(design.PeriodPressures[k - 1].back());
        }
        x.insert(x.end(), design.PeriodTimes[k].begin(), design.PeriodTimes[k].end());
        y.insert(y.end(), design.PeriodPressures[k].begin(), design.PeriodPressures[k].end());
    }
    return {{"C0t", design.C0t},
            {"C0p", design.C0p},
            {"xdata", x},
            {"ydata", y},
            {"Flow_Period_Time", periodEnds},
            {"Flow_Period_Rate", periodRates},
            {"Flow_Period_Selected", static_cast<double>(q)}};
}

TJson DesignCoordinateFitPar(int yMethod) {
    return {{"Filtration", 15},
            {"S_method", 1},
            {"X_method", 1},
            {"Y_method", yMethod},
            {"nexponent", 0.51}};
}

std::optional<TPeriodPlots> PythonPeriodPlots(TdmModel& python, const TDesignResult& design,
                                              const std::vector<double>& periodEnds,
                                              const std::vector<double>& periodRates, int q,
                                              std::string* error) {
    const TJson data = DesignCoordinateDataPar(design, periodEnds, periodRates, q);
    std::vector<double> xs[4], ys[4];
    for (int m = 1; m <= 4; ++m) {
        std::string answer;
        const bool answered = python.CallWTMStartCoordinateTransformation(
            data, DesignCoordinateFitPar(m), answer, error);
        const std::optional<TJson> reply = answered ? ParseJsonText(answer) : std::nullopt;
        if (!reply || !reply->is_object()) {
            return std::nullopt;
        }
        xs[m - 1] = JsonNumberArray(*reply, "xdata");
        ys[m - 1] = JsonNumberArray(*reply, "ydata");
        if (m > 1) {
            for (double& y : ys[m - 1]) {
                y = std::fabs(y);
            }
        }
    }
    TPeriodPlots plots;
    plots.Dt = std::move(xs[0]);
    plots.Dp = std::move(ys[0]);
    plots.LogX = std::move(xs[1]);
    plots.Log = std::move(ys[1]);
    plots.PpdX = std::move(xs[2]);
    plots.Ppd = std::move(ys[2]);
    plots.SlpdX = std::move(xs[3]);
    plots.Slpd = std::move(ys[3]);
    return plots;
}

} // namespace tavix
