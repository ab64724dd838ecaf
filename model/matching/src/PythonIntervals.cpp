// The intervals of a model that only a Python engine computes: the native
// interval computation over a fit model whose responses are read from the
// engine's forward runs.

#include "tavix/matching/PythonMatching.h"

#include "tavix/model/Model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tavix {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The pressure drop from the initial pressure at time x (h since the first
// period's start) on a forward run's history: cubic Lagrange interpolation in
// the logarithm of the time since the period's start through the four nearest
// nodes of the period holding x; between the period's start and its first node,
// linear from the drop at the start (the previous period's last node).
double DropAt(const TPythonMatchReply& run, const TFlowPeriods& periods, double x) {
    if (!(x > 0)) {
        return x == 0 ? 0.0 : NaN;
    }
    std::size_t k = 0;
    while (k < periods.Count() && x > periods.Ends[k]) {
        ++k;
    }
    if (k == periods.Count() || k >= run.PeriodTimes.size()) {
        return NaN;
    }
    const double start = periods.Start(k);
    const std::vector<double>& t = run.PeriodTimes[k];
    const std::vector<double>& p = run.PeriodPressures[k];
    const auto drop = [&](const std::vector<double>& pressures, std::size_t i) {
        return run.InitialPressure - pressures[i];
    };
    if (t.empty() || !(t.front() > start)) {
        return NaN;
    }
    if (x < t.front()) {
        const double atStart =
            k == 0 || run.PeriodPressures[k - 1].empty()
                ? 0.0
                : drop(run.PeriodPressures[k - 1], run.PeriodPressures[k - 1].size() - 1);
        return atStart + (drop(p, 0) - atStart) * (x - start) / (t.front() - start);
    }
    const std::size_t m = std::min<std::size_t>(4, t.size());
    std::size_t after = 0;
    while (after < t.size() && t[after] < x) {
        ++after;
    }
    // The window of m nodes around x, inside the period's nodes.
    std::size_t first = after >= 2 ? after - 2 : 0;
    first = std::min(first, t.size() - m);
    const double u = std::log(x - start);
    double value = 0;
    for (std::size_t a = first; a < first + m; ++a) {
        double weight = 1;
        const double ua = std::log(t[a] - start);
        for (std::size_t b = first; b < first + m; ++b) {
            if (b != a) {
                weight *= (u - std::log(t[b] - start)) / (ua - std::log(t[b] - start));
            }
        }
        value += weight * drop(p, a);
    }
    return value;
}

// The fit list over forward runs: time and pressure factors 1, R(x) the drop
// from the initial pressure x hours after the history's start, which is the
// first period's start. A run is made only when the values changed since the
// last one.
class TForwardRunFitModel : public IFitModel {
public:
    TForwardRunFitModel(std::string code, const TParamItems& params, const TFlowPeriods& periods,
                        const TPythonForwardRun& run)
        : Code_(std::move(code)), Params_(params), Periods_(periods), Run_(run) {}

    std::string Code() const override { return Code_; }
    int ParamCount() const override { return Params_.Count(); }
    TFitParam Param(int index) const override {
        const TParam& p = Params_[index];
        return {p.Code, p.Symbol, p.Value, p.MatchValue, p.MinValue, p.MaxValue, p.Selected};
    }
    void SetValue(int index, double value) override { Params_[index].Value = value; }
    void SetMatchValue(int index, double value) override { Params_[index].MatchValue = value; }
    void ToDimensionless(const TWellDataRecord&) override {}
    double TimeFactor(const TWellDataRecord&) override { return 1; }
    double PressureFactor(const TWellDataRecord&) override { return 1; }
    double FirstDimensionlessValue() const override { return NaN; }
    void Responses(const TResponseContext&, std::span<const double> x,
                   std::span<double> out) override {
        const TPythonMatchReply& run = Current();
        for (std::size_t i = 0; i < x.size(); ++i) {
            out[i] = DropAt(run, Periods_, x[i]);
        }
    }

    int Runs() const { return Runs_; }
    // The failure of the first run, when it failed.
    const std::optional<EPythonMatchReply>& FirstFailure() const { return FirstFailure_; }

private:
    const TPythonMatchReply& Current() {
        std::vector<double> values;
        for (int i = 0; i < Params_.Count(); ++i) {
            values.push_back(Params_[i].Value);
        }
        if (Runs_ == 0 || values != LastValues_) {
            ++Runs_;
            LastValues_ = values;
            try {
                Last_ = Run_(Params_);
            } catch (const EPythonMatchReply& e) {
                LastValues_.clear(); // nothing kept of a failed run
                if (Runs_ == 1) {
                    FirstFailure_ = e;
                }
                throw;
            }
        }
        return Last_;
    }

    std::string Code_;
    TParamItems Params_;
    const TFlowPeriods& Periods_;
    const TPythonForwardRun& Run_;
    int Runs_ = 0;
    std::vector<double> LastValues_;
    TPythonMatchReply Last_;
    std::optional<EPythonMatchReply> FirstFailure_;
};

} // namespace

TPythonForwardRun PythonForwardRun(TdmModel& requests, const TModel& model,
                                   const TWellDataRecord& well, const TPythonMatchData& data) {
    return [&requests, id = model.PythonModelId, numerical = model.NumericalModel,
            dataPar = BuildForwardDataPar(data), basicPar = BuildBasicPar(model, well, data),
            periods = data.Periods.Count()](const TParamItems& params) {
        const TJson fitPar = BuildForwardFitPar(params);
        std::string answer, error;
        const bool sent = numerical ? requests.CallZOZIStartWellTestDesign(id, dataPar, fitPar,
                                                                           basicPar, answer, &error)
                                    : requests.CallWTMStartWellTestDesign(id, dataPar, fitPar,
                                                                          basicPar, answer, &error);
        if (!sent) {
            throw EPythonMatchReply(kPythonForwardFailedKey, error.empty() ? "no reply" : error);
        }
        const auto count = static_cast<std::size_t>(std::max(0, params.Count() - 1));
        TPythonMatchReply reply = ParsePythonMatchReply(answer, count, periods, false);
        ReplyToProgramUnits(params, reply);
        return reply;
    };
}

std::vector<TParameterInterval> PythonModelIntervals(const TModel& given, const TFitInputs& inputs,
                                                     const TPythonMatchData& data,
                                                     TFitOptions options,
                                                     const TPythonForwardRun& run,
                                                     TFitControl& control, int* runs) {
    const std::string& modelCode = given.ModelCode;
    if (BranchOfModelCode(modelCode) != TModelBranch::Ordinary) {
        throw EFitInput("the intervals from forward runs need a model whose pressure is counted "
                        "from the start of the rate history; " +
                        modelCode + " is not one");
    }
    // The residuals are those the fit minimised (options.Objective): the
    // Python engines fit the pressure history by plain least squares, as the
    // native engines do unless the robust objective is chosen (which the
    // window does not send to a Python engine).
    options.CentralIntervalSteps = false;
    TForwardRunFitModel model(modelCode, given.Params, data.Periods, run);
    const auto count = [&] {
        if (runs != nullptr) {
            *runs = model.Runs();
        }
    };
    try {
        std::vector<TParameterInterval> out = IntervalsAtCurrentValues(
            TFitEngine::LevenbergMarquardt, model, inputs, options, control);
        count();
        return out;
    } catch (const EFitInput&) {
        count();
        if (model.FirstFailure()) {
            throw *model.FirstFailure();
        }
        throw;
    }
}

} // namespace tavix
