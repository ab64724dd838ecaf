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

namespace {

// The simulation behind both public operations. Anchored: the matched variant,
// on the flow period matchedPeriod (a period outside the history: none).
TTestDataRecord Simulate(TModel& model, const TWellDataRecord& well, const TTestDataRecord& history,
                         bool anchored, int matchedPeriod) {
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
    const TaryDouble HT(history.Time.begin(), history.Time.begin() + n + 1);
    // HQ[i]: the rate of the interval that starts at HT[i]; none before HT[1].
    TaryDouble HQ(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n - 1; ++i) {
        HQ[static_cast<std::size_t>(i)] = history.Value[static_cast<std::size_t>(i) + 1];
    }
    // Each rate change dQ_i at HT[i] adds DP(...) sign(dQ_i)/PressureFactor(q = dQ_i);
    // an unchanged rate adds nothing.
    TaryDouble coefficient(static_cast<std::size_t>(n), 0.0);
    for (int i = 1; i <= n - 1; ++i) {
        const double dq = HQ[static_cast<std::size_t>(i)] - HQ[static_cast<std::size_t>(i) - 1];
        if (dq != 0.0) {
            TWellDataRecord changed = well;
            changed.q() = dq;
            coefficient[static_cast<std::size_t>(i)] =
                (dq > 0.0 ? 1.0 : -1.0) / model.PressureFactor(changed);
        }
    }
    const double perHour = DimensionlessTimePerHour(model, well);

    result.Time = RefineTimeGrid(HT, 100);
    const int m = static_cast<int>(result.Time.size()) - 1;
    result.Count = m;
    result.Value.assign(result.Time.size(), 0.0);
    const bool matched = anchored && matchedPeriod >= 1 && matchedPeriod <= n - 1;
    const double periodStart = matched ? HT[static_cast<std::size_t>(matchedPeriod)] : 0.0;
    const double periodEnd = matched ? HT[static_cast<std::size_t>(matchedPeriod) + 1] : 0.0;

    int k = 1; // the interval HT[k] .. HT[k+1] that holds the time
    for (int j = 1; j <= m; ++j) {
        const double t = result.Time[static_cast<std::size_t>(j)];
        if (t > HT[static_cast<std::size_t>(n)] || t < HT[1]) {
            break;
        }
        while (k < n - 1 && t > HT[static_cast<std::size_t>(k) + 1]) {
            ++k;
        }
        double dp = 0.0;
        for (int i = 1; i <= k; ++i) {
            const double c = coefficient[static_cast<std::size_t>(i)];
            if (c != 0.0) {
                dp += c *
                      model.DimensionlessPressure((t - HT[static_cast<std::size_t>(i)]) * perHour);
            }
        }
        const bool inPeriod = matched && t > periodStart && t <= periodEnd;
        const double base = (!anchored || inPeriod) ? pi->MatchValue : pi->Value;
        result.Value[static_cast<std::size_t>(j)] = base - dp;
    }

    if (matched) {
        int first = 0; // the first grid index after the start of the current period
        for (int j = 1; j <= m; ++j) {
            if (result.Time[static_cast<std::size_t>(j)] > periodStart) {
                first = j;
                break;
            }
        }
        const int j0 = first - 1;
        if (first > 0 && j0 >= 1) {
            const double jump = std::abs(result.Value[static_cast<std::size_t>(j0)] -
                                         result.Value[static_cast<std::size_t>(j0) + 1]);
            for (int j = 1; j <= j0; ++j) {
                if (result.Time[static_cast<std::size_t>(j)] <= periodStart) {
                    result.Value[static_cast<std::size_t>(j)] -= jump;
                }
            }
        }
    }
    return result;
}

} // namespace

TTestDataRecord SimulatePressureHistory(TModel& model, const TWellDataRecord& well,
                                        const TTestDataRecord& history) {
    return Simulate(model, well, history, false, 0);
}

TTestDataRecord SimulatePressureHistoryMatched(TModel& model, const TWellDataRecord& well,
                                               const TTestDataRecord& history,
                                               int currentPeriodIndex) {
    return Simulate(model, well, history, true, currentPeriodIndex);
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
