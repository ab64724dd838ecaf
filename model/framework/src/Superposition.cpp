#include "tavix/model/Superposition.h"

#include "tavix/model/Model.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The history's times and rates must hold the elements 1..Count.
void CheckHistory(const TTestDataRecord& history, const char* who) {
    const auto needed = static_cast<std::size_t>(history.Count) + 1;
    if (history.Count < 0 || history.Time.size() < needed || history.Value.size() < needed) {
        throw std::invalid_argument(std::string(who) + ": the rate history has " +
                                    std::to_string(history.Count) +
                                    " points but shorter time or rate arrays");
    }
}

double CD(TModel& model) {
    return model.DimensionlessParams.GetItem(0).Value;
}

// The factor that turns hours into the argument of the model's DimensionlessPressure.
double DimensionlessTimePerHour(TModel& model, const TWellDataRecord& well) {
    const double tf = model.TimeFactor(well);
    return model.UsesStorageScaledTime() ? tf / CD(model) : tf;
}

} // namespace

double GeneralSuperposition(TModel& model, double x, const TTestDataRecord& history,
                            const TWellDataRecord& well) {
    CheckHistory(history, "GeneralSuperposition");
    const int n = history.Count;
    if (n < 1) {
        return NaN;
    }
    const double qr = std::abs(well.q());
    const double perHour = DimensionlessTimePerHour(model, well);
    const auto& T = history.Time;
    const auto& Q = history.Value;
    double sum = model.DimensionlessPressure(x) * Q[1] / qr;
    for (int i = 2; i <= n; ++i) {
        const double start = T[static_cast<std::size_t>(i) - 1] * perHour;
        if (!(x > start)) {
            break;
        }
        const double change =
            (Q[static_cast<std::size_t>(i)] - Q[static_cast<std::size_t>(i) - 1]) / qr;
        sum += model.DimensionlessPressure(x - start) * change;
    }
    return sum;
}

double ThresholdGradientResponse(TModel& model, int coordinateNumber, int periodIndex, double x,
                                 int testKind, const TTestDataRecord& history,
                                 const TWellDataRecord& well) {
    CheckHistory(history, "ThresholdGradientResponse");
    const auto DP = [&model](double t) { return model.DimensionlessPressure(t); };
    const auto multirate = [&]() {
        const int P = periodIndex;
        if (P > history.Count) {
            return NaN;
        }
        double sum = DP(x);
        if (P <= 1) {
            return sum;
        }
        const auto& T = history.Time;
        const auto& Q = history.Value;
        const auto p = static_cast<std::size_t>(P);
        const double denominator = Q[p - 1] - Q[p];
        if (denominator == 0.0) {
            return NaN; // no rate change at the start of the period to normalise by
        }
        const double perHour = model.TimeFactor(well) / CD(model);
        for (std::size_t i = 1; i < p; ++i) {
            const double w = (Q[i] - Q[i - 1]) / denominator;
            const double u = perHour * (T[p] - T[i]);
            sum += w * (DP(u) - DP(x + u));
        }
        return sum;
    };
    const auto horner = [&]() {
        const double tpD = model.TimeFactor(well) * well.tp() / CD(model);
        return DP(tpD) + DP(x) - DP(x + tpD);
    };
    switch (testKind) {
    case 1:
        return coordinateNumber == 1 ? DP(x) : NaN;
    case 2:
        return coordinateNumber >= 1 && coordinateNumber <= 3 ? DP(x) : NaN;
    case 3:
    case 4:
        switch (coordinateNumber) {
        case 1:
            return multirate();
        case 2:
        case 3:
            return testKind == 4 ? horner() : NaN;
        case 4:
        case 5:
            return DP(x) / std::abs(well.q());
        default:
            return NaN;
        }
    default:
        return NaN;
    }
}

TTestDataRecord SimulatePressureHistory(TModel& model, const TWellDataRecord& well,
                                        const TTestDataRecord& history,
                                        const TGasShutInClock& clock) {
    CheckHistory(history, "SimulatePressureHistory");
    TTestDataRecord result;
    result.Time = {0.0};
    result.Value = {0.0};
    const int n = history.Count;
    if (n < 2) {
        return result;
    }
    const TParam* pi = model.Params.FindBySymbol("pi");
    if (pi == nullptr) {
        throw std::invalid_argument("SimulatePressureHistory: model " + model.ModelCode +
                                    " has no initial-pressure parameter (symbol \"pi\")");
    }
    // The first rate starts at the history's first time: nothing flows before it.
    TTestDataRecord rates;
    rates.Count = n;
    rates.Time.assign(history.Time.begin(), history.Time.begin() + n + 1);
    rates.Value.assign(history.Value.begin(), history.Value.begin() + n + 1);
    rates.Value[1] = 0.0;
    // R / PressureFactor does not depend on the record's rate; a well record
    // without one takes the history's largest.
    TWellDataRecord w = well;
    if (!(std::abs(w.q()) > 0.0)) {
        for (int i = 2; i <= n; ++i) {
            w.q() = std::max(std::abs(w.q()), std::abs(rates.Value[static_cast<std::size_t>(i)]));
        }
    }
    const TaryDouble grid = RefineTimeGrid(rates.Time, 100);
    const std::size_t m = grid.size() - 1;
    // The grid within the history (it ends at the last time).
    std::vector<double> hours;
    for (std::size_t j = 1; j <= m && grid[j] >= rates.Time[1] && grid[j] <= rates.Time.back();
         ++j) {
        hours.push_back(grid[j]);
    }
    std::vector<double> drop(hours.size(), 0.0);
    if (std::abs(w.q()) > 0.0) {
        TRateSuperposition(true).Evaluate(model, w, rates, hours, drop, clock);
    }
    const double pf = std::abs(w.q()) > 0.0 ? model.PressureFactor(w) : 1.0;
    result.Time = grid;
    result.Count = static_cast<int>(m);
    result.Value.assign(grid.size(), 0.0);
    for (std::size_t j = 0; j < hours.size(); ++j) {
        result.Value[j + 1] = pi->MatchValue - drop[j] / pf;
    }
    return result;
}

TaryDouble RefineTimeGrid(const TaryDouble& times, int n) {
    const int M = static_cast<int>(times.size()) - 2;
    if (M < 1 || n < 1) {
        return {0.0};
    }
    TaryDouble result(static_cast<std::size_t>(n) * static_cast<std::size_t>(M) + 2, 0.0);
    for (int i = 1; i <= M; ++i) {
        const TaryDouble sub = LogSubdivideInterval(n, times[static_cast<std::size_t>(i)],
                                                    times[static_cast<std::size_t>(i) + 1]);
        for (int j = 1; j <= n + 1; ++j) {
            result[static_cast<std::size_t>((i - 1) * n + j)] = sub[static_cast<std::size_t>(j)];
        }
    }
    return result;
}

TaryDouble LogSubdivideInterval(int n, double t1, double t2) {
    if (n < 1) {
        return {0.0, t1, t2};
    }
    TaryDouble result(static_cast<std::size_t>(n) + 2, 0.0);
    result[1] = t1;
    result[static_cast<std::size_t>(n) + 1] = t2;
    double D = t2 - t1;
    if (!(D > 0.0)) {
        for (int i = 2; i <= n; ++i) {
            result[static_cast<std::size_t>(i)] = t1;
        }
        return result;
    }
    if (D <= 1.0) {
        D /= 100.0;
    }
    const double logD = std::log10(D);
    double low = -5.0;
    if (logD <= low) {
        low = logD - 3.0;
    }
    const double step = (logD - low) / n;
    for (int i = 2; i <= n; ++i) {
        result[static_cast<std::size_t>(i)] = t1 + std::pow(10.0, low + (i - 1) * step);
    }
    return result;
}

} // namespace tavix
