#include "tavix/ui/charts/ModelCurves.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/Derivative.h"
#include "tavix/core/Notifier.h"
#include "tavix/core/PseudoPressureTable.h"
#include "tavix/core/TestDataTransform.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/Superposition.h"

#include <cmath>
#include <exception>
#include <limits>
#include <numbers>
#include <optional>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const TTestDataRecord& History(const TModelCurveContext& c) {
    static const TTestDataRecord none;
    if (c.ClockedRateHistory)
        return *c.ClockedRateHistory;
    return c.RateHistory ? *c.RateHistory : none;
}

// CD of the model's present parameters and the well record: the dimensionless
// parameters are made from them first, so that a curve never shows values left
// from before the parameters last changed (a model read from a document, a
// parameter typed in).
double DimensionlessStorage(const TModelCurveContext& c) {
    c.Model->ToDimensionless(c.Well);
    return ModelStorage(*c.Model);
}

// The model's response along one curve: the period record, CD and the factors
// taken once.
class TResponder {
public:
    explicit TResponder(const TModelCurveContext& c)
        : C_(c), Storage_(DimensionlessStorage(c)), TimeFactor_(c.Model->TimeFactor(c.Well)),
          PressureFactor_(c.Model->PressureFactor(c.Well)) {
        if (c.Period) {
            Period_.Count = c.Period->Count;
            Period_.Time = c.Period->T;
            Period_.Value = c.Period->P;
        }
    }
    double PlotTime(double t) const { return TimeFactor_ * t / Storage_; }
    double Response(double x, bool integral) const {
        TModel& m = *C_.Model;
        // The plot time tD/CD in the model's own time.
        const double t = m.UsesStorageScaledTime() ? x : x * Storage_;
        if (integral)
            return m.PressureResponse(1, 1, t, 1, History(C_), Period_, C_.Well);
        if (const auto start = PeriodStart(); start && C_.CoordinateNumber == 1)
            return PeriodResponse(*start, t);
        return m.PressureResponse(C_.CoordinateNumber, C_.PeriodIndex, t, C_.PeriodType,
                                  History(C_), Period_, C_.Well);
    }
    double PressureChange(double x, bool integral) const {
        return Response(x, integral) / PressureFactor_;
    }
    double PressureFactor() const { return PressureFactor_; }

private:
    // The start of the current period in the model's time (tD), when the curve
    // is one of elapsed time within a later period of the history. The general
    // superposition counts its time from the start of the whole history, while
    // the plot's elapsed time starts with the period; the models on storage-scaled
    // time superpose within the period themselves.
    std::optional<double> PeriodStart() const {
        const TTestDataRecord& h = History(C_);
        const auto k = static_cast<std::size_t>(C_.PeriodIndex);
        if (C_.Model->UsesStorageScaledTime() || C_.PeriodIndex < 1 || C_.PeriodIndex >= h.Count ||
            k + 1 >= h.Time.size() || k + 1 >= h.Value.size())
            return std::nullopt;
        const double start = TimeFactor_ * h.Time[k];
        if (!(start > 0))
            return std::nullopt;
        return start;
    }
    // The change of the superposed response from the period's start to the
    // elapsed time t, signed so that it grows with t for a rate rise and for a
    // fall alike (the measured pressure change is taken the same way).
    double PeriodResponse(double start, double t) const {
        TModel& m = *C_.Model;
        const TTestDataRecord& h = History(C_);
        const auto k = static_cast<std::size_t>(C_.PeriodIndex);
        const double sign = h.Value[k + 1] < h.Value[k] ? -1.0 : 1.0;
        const auto at = [&](double y) {
            return m.PressureResponse(C_.CoordinateNumber, C_.PeriodIndex, y, C_.PeriodType, h,
                                      Period_, C_.Well);
        };
        return sign * (at(start + t) - at(start));
    }

    const TModelCurveContext& C_;
    TTestDataRecord Period_;
    double Storage_, TimeFactor_, PressureFactor_;
};

double InitialPressure(const TModelCurveContext& c) {
    const TParam* pi = c.Model->Params.FindBySymbol("pi");
    return pi ? pi->Value : NaN;
}

// D := the log derivative of Y over X, or in the integral form D := X Y and Y
// its running integral; n points from index 1.
void DerivativeOrIntegral(TCurveArrays& a, bool integral, bool absolute) {
    const int n = static_cast<int>(a.X.size()) - 1;
    if (n < 1)
        return;
    if (integral) {
        a.D.assign(a.X.size(), 0.0);
        for (size_t i = 1; i < a.X.size(); ++i)
            a.D[i] = a.X[i] * a.Y[i];
        TaryDouble integralY;
        CumulativeIntegral(a.X, a.Y, integralY);
        a.Y = std::move(integralY);
        return;
    }
    if (absolute)
        WindowDerivative2(n, a.X, a.Y, a.D);
    else
        WindowDerivative(n, a.X, a.Y, a.D);
    for (size_t i = 1; i < a.X.size() && i < a.D.size(); ++i)
        a.D[i] *= a.X[i];
}

} // namespace

double ModelStorage(const TModel& model) {
    return model.DimensionlessParams.Empty() ? NaN : model.DimensionlessParams.GetItem(0).Value;
}

double PlotTime(const TModelCurveContext& c, double t) {
    return TResponder(c).PlotTime(t);
}

double ResponseAt(const TModelCurveContext& c, double x, bool integral) {
    return TResponder(c).Response(x, integral);
}

double PressureChangeAt(const TModelCurveContext& c, double x, bool integral) {
    return TResponder(c).PressureChange(x, integral);
}

double EarlyTimeFunction(double x, double y) {
    return std::fabs(16.0 / (9.0 * std::numbers::pi) * x * x * x / ((y - x) * (y - x)));
}

double EarlyTimeFunctionShortPi(double x, double y) {
    return std::fabs(0.5658842517574614 * x * x * x / ((y - x) * (y - x)));
}

TaryDouble ModelTimeGrid(const TaryDouble& times) {
    if (times.size() < 3)
        return {0};
    // From the first time after the period's start: a reading at the start
    // (Δt = 0) has no place on the logarithmic grid.
    std::size_t from = 1;
    while (from + 1 < times.size() && !(times[from] > 0))
        ++from;
    // The grid begins a derivative window (0.1 log cycle) before the first
    // point, so that the curve's derivative there is a central one like the
    // data's, not its own end's one-sided quotient.
    const double first = times[from] / std::pow(10.0, 0.1);
    const double last = times.back();
    if (!(first > 0) || !(last > 0) || !std::isfinite(first) || !std::isfinite(last))
        return {0};
    int count = 0;
    TaryDouble grid;
    BuildLogTimeGrid(30, count, grid, first, last, first);
    return grid;
}

TCurveArrays ComputeModelCurves(const TModelCurveContext& c, const TaryDouble& times, bool grid,
                                bool integral) {
    TCurveArrays a;
    if (!c.Model)
        return a;
    try {
        const TResponder model(c);
        const TaryDouble t = grid ? ModelTimeGrid(times) : times;
        const size_t n = t.size();
        a.X.assign(n, 0.0);
        a.Y.assign(n, 0.0);
        a.E.assign(n, 0.0);
        for (size_t i = 1; i < n; ++i) {
            a.X[i] = model.PlotTime(t[i]);
            a.Y[i] = model.Response(a.X[i], integral);
        }
        for (size_t i = 1; i < n; ++i)
            a.E[i] = EarlyTimeFunction(a.X[i], a.Y[i]);
        DerivativeOrIntegral(a, integral, c.Model->ModelCode == "AAAAAAAAAB");
    } catch (const std::exception&) {
    }
    return a;
}

TCurveArrays ComputeActualDimensionless(const TModelCurveContext& c, bool integral) {
    TCurveArrays a;
    if (!c.Model || !c.Period)
        return a;
    try {
        const TResponder model(c);
        const TData& r = *c.Period;
        const size_t n = static_cast<size_t>(std::max(r.Count, 0)) + 1;
        a.X.assign(n, 0.0);
        a.Y.assign(n, 0.0);
        a.E.assign(n, 0.0);
        const double pi = integral ? InitialPressure(c) : 0;
        const double factor = model.PressureFactor();
        for (size_t i = 1; i < n; ++i) {
            a.X[i] = model.PlotTime(r.COORDDT.at(i));
            const double y = integral ? pi - r.P.at(i) : r.COORDDP.at(i);
            a.Y[i] = y * factor;
        }
        for (size_t i = 1; i < n; ++i)
            a.E[i] = EarlyTimeFunction(a.X[i], a.Y[i]);
        DerivativeOrIntegral(a, integral, false);
    } catch (const std::exception&) {
    }
    return a;
}

void SlugIntegralCurves(const TaryDouble& t, const TaryDouble& d, TaryDouble& I, TaryDouble& D) {
    CumulativeIntegral(t, d, I);
    D.assign(t.size(), 0.0);
    for (size_t i = 1; i < t.size(); ++i)
        D[i] = d[i] * t[i];
}

void ComputeModelResponse(const TModelCurveContext& c, const TaryDouble& times, TaryDouble& p,
                          TaryDouble& d, bool integral) {
    p.assign(times.size(), 0.0);
    d.assign(times.size(), 0.0);
    if (!c.Model)
        return;
    try {
        const TResponder model(c);
        for (size_t i = 1; i < times.size(); ++i)
            p[i] = model.PressureChange(model.PlotTime(times[i]), integral);
        TCurveArrays a{times, p, {}, {}};
        DerivativeOrIntegral(a, integral, false);
        p = std::move(a.Y);
        d = std::move(a.D);
    } catch (const std::exception&) {
    }
}

TCurveArrays ComputeSuperposedModelCurve(const TModelCurveContext& c,
                                         const TaryDouble& elapsedTimes) {
    TCurveArrays a;
    if (!c.Model || !c.RateHistory || elapsedTimes.size() < 3)
        return a;
    try {
        // The change from the period's start against elapsed time, as in system 1.
        TModelCurveContext elapsed = c;
        elapsed.CoordinateNumber = 1;
        const TResponder model(elapsed);
        const int n = static_cast<int>(elapsedTimes.size()) - 1;
        TaryDouble dp(elapsedTimes.size(), 0.0);
        for (size_t i = 1; i < elapsedTimes.size(); ++i)
            dp[i] = model.PressureChange(model.PlotTime(elapsedTimes[i]), false);
        const TTestDataRecord& h = *c.RateHistory;
        // A time that turns back cuts the curve where it cuts the points; the
        // points' own transform has said so already.
        struct TQuiet : INotifier {
            bool ShowMessageBox(std::string_view, std::string_view, TMessageKind) override {
                return true;
            }
        } quiet;
        const TScopedNotifier silence(&quiet);
        TTransformedTestData out;
        TransformTestData(elapsedTimes, dp, h.Time, h.Value, h.Time, h.Value, c.PeriodType, h.Count,
                          c.PeriodIndex, c.CoordinateNumber, n, c.PeriodIndex, out);
        a.X.assign(static_cast<size_t>(out.Count) + 1, 0.0);
        a.Y = a.D = a.X;
        for (size_t i = 1; i < a.X.size(); ++i) {
            a.X[i] = out.TimeX[i];
            a.Y[i] = out.DeltaP[i];
            a.D[i] = std::fabs(out.PressureLogDerivative[i]);
        }
    } catch (const std::exception&) {
        return {};
    }
    return a;
}

} // namespace tavix
