#include "tavix/matching/AutoMatch.h"

#include "tavix/matching/LeastSquares.h"
#include "tavix/matching/SwarmSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>

namespace tavix {

namespace {

// The fitted parameters of a run and their scales, after the input checks.
struct TPlan {
    std::vector<int> Fitted;
    std::vector<TParameterScale> Scales;
    std::vector<double> Start;  // values
    std::vector<double> StartU; // scaled
};

std::string Number(double x) {
    std::ostringstream text;
    text << x;
    return text.str();
}

void CheckArray(const TaryDouble& a, std::size_t needed, const char* name) {
    if (a.size() < needed) {
        throw EFitInput(std::string("the selected points' array ") + name + " holds " +
                        std::to_string(a.size()) + " elements, fewer than the " +
                        std::to_string(needed) + " their count needs");
    }
    for (std::size_t i = 1; i < needed; ++i) {
        if (!std::isfinite(a[i])) {
            throw EFitInput(std::string("the selected points' array ") + name + " holds " +
                            Number(a[i]) + " at point " + std::to_string(i));
        }
    }
}

double RecordNoise(std::span<const double> p) {
    // The second differences of a smooth record are its noise's: for white
    // noise of deviation s they have deviation s sqrt(6); the median absolute
    // value (0.6745 deviations) keeps the record's own bends out.
    std::vector<double> d2;
    for (std::size_t i = 2; i < p.size(); ++i) {
        const double v = p[i] - 2.0 * p[i - 1] + p[i - 2];
        if (std::isfinite(v)) {
            d2.push_back(std::fabs(v));
        }
    }
    if (d2.empty()) {
        return 0.0;
    }
    std::nth_element(d2.begin(), d2.begin() + static_cast<std::ptrdiff_t>(d2.size() / 2), d2.end());
    return d2[d2.size() / 2] / 0.6745 / std::sqrt(6.0);
}

TPlan Prepare(IFitModel& model, const TFitInputs& in, TObjectiveForm form) {
    TPlan plan;
    const int count = model.ParamCount();
    for (int i = 0; i < count; ++i) {
        const TFitParam p = model.Param(i);
        if (!p.Selected || p.Symbol == "pi") {
            continue;
        }
        if (!std::isfinite(p.MinValue) || !std::isfinite(p.MaxValue) ||
            !(p.MinValue < p.MaxValue)) {
            throw EFitInput("parameter " + p.Code + ": its lower bound " + Number(p.MinValue) +
                            " is not below its upper bound " + Number(p.MaxValue));
        }
        if (!(p.Value >= p.MinValue && p.Value <= p.MaxValue)) {
            throw EFitInput("parameter " + p.Code + ": its start value " + Number(p.Value) +
                            " lies outside its bounds [" + Number(p.MinValue) + ", " +
                            Number(p.MaxValue) + "]");
        }
        plan.Fitted.push_back(i);
        plan.Scales.push_back(TParameterScale::ForBounds(p.MinValue, p.MaxValue));
        plan.Start.push_back(p.Value);
        plan.StartU.push_back(plan.Scales.back().ToUnit(p.Value));
    }
    if (plan.Fitted.empty()) {
        throw EFitInput("no parameter is selected for fitting");
    }
    const TFitData& d = in.Data;
    if (d.Count < static_cast<int>(plan.Fitted.size())) {
        throw EFitInput(std::to_string(d.Count) + " selected points are fewer than the " +
                        std::to_string(plan.Fitted.size()) + " fitted parameters");
    }
    const auto n = static_cast<std::size_t>(d.Count) + 1;
    CheckArray(d.T, n, "T");
    CheckArray(d.P, n, "P");
    CheckArray(d.X, n, "X");
    CheckArray(d.Y, n, "Y");
    CheckArray(d.DT, n - 1, "DT");
    CheckArray(d.DP, n - 1, "DP");
    const TTestDataRecord& h = in.RateHistory;
    const auto rows = static_cast<std::size_t>(std::max(h.Count, 0)) + 1;
    if (h.Count < 1 || h.Time.size() < rows || h.Value.size() < rows) {
        throw EFitInput("the rate history has " + std::to_string(h.Count) + " rows but arrays of " +
                        std::to_string(h.Time.size()) + " and " + std::to_string(h.Value.size()) +
                        " elements");
    }
    if (form == TObjectiveForm::Textbook) {
        for (std::size_t i = 1; i < n; ++i) {
            if (!(d.X[i] > 0) || (i > 1 && !(d.X[i] > d.X[i - 1]))) {
                throw EFitInput("the selected points' times X must be positive and increase; "
                                "point " +
                                std::to_string(i) + " has " + Number(d.X[i]));
            }
        }
        const TModelBranch branch = BranchOfModelCode(model.Code());
        const bool needsStart =
            branch == TModelBranch::Ordinary || branch == TModelBranch::Threshold;
        if (needsStart && !(in.PeriodStart <= d.T[1])) {
            throw EFitInput("the start of the flow period (" + Number(in.PeriodStart) +
                            " h) must be known and not after the first selected point (" +
                            Number(d.T[1]) + " h)");
        }
    }
    if (form == TObjectiveForm::Pressure) {
        const bool history = !in.HistoryT.empty();
        if (history && in.HistoryT.size() != in.HistoryP.size()) {
            throw EFitInput("the pressure history holds " + std::to_string(in.HistoryT.size()) +
                            " times and " + std::to_string(in.HistoryP.size()) + " pressures");
        }
        const std::size_t points = history ? in.HistoryT.size() : n - 1;
        if (points < plan.Fitted.size() + (in.InitialPressure ? 0 : 1)) {
            throw EFitInput(std::to_string(points) + " pressures are fewer than the " +
                            std::to_string(plan.Fitted.size() + (in.InitialPressure ? 0 : 1)) +
                            " fitted values");
        }
        for (std::size_t i = 0; history && i < points; ++i) {
            if (!std::isfinite(in.HistoryT[i]) || !std::isfinite(in.HistoryP[i]) ||
                (i > 0 && !(in.HistoryT[i] > in.HistoryT[i - 1]))) {
                throw EFitInput("the pressure history's times must increase and its values be "
                                "finite; point " +
                                std::to_string(i) + " has t = " + Number(in.HistoryT[i]) +
                                " h, p = " + Number(in.HistoryP[i]) + " MPa");
            }
        }
        if (in.InitialPressure &&
            !(*in.InitialPressure > 0 && std::isfinite(*in.InitialPressure))) {
            throw EFitInput("the initial pressure held, " + Number(*in.InitialPressure) +
                            " MPa, is not a positive number");
        }
        // A well producing from the initial state stays below it, within the
        // noise of its gauge: a held pi is refused only when the highest
        // reading lies above it by more than three times the record's noise.
        // (The periods before it, if any, at rest: rate 0.)
        const auto rateAt = static_cast<std::size_t>(in.PeriodNo) + 1;
        bool fromRest = in.PeriodNo >= 1 && rateAt < h.Value.size();
        for (std::size_t k = 2; fromRest && k < rateAt; ++k) {
            fromRest = h.Value[k] == 0;
        }
        if (in.InitialPressure && fromRest && h.Value[rateAt] > 0) {
            double highest = d.P[1];
            for (std::size_t i = 1; i < n; ++i) {
                highest = std::max(highest, d.P[i]);
            }
            const std::vector<double> readings(d.P.begin() + 1, d.P.begin() + n);
            if (*in.InitialPressure < highest - 3.0 * RecordNoise(readings)) {
                throw EFitInput("the initial pressure held, " + Number(*in.InitialPressure) +
                                " MPa, is below the drawdown's pressure " + Number(highest) +
                                " MPa: a producing well's pressure stays below it");
            }
        }
    }
    if (form == TObjectiveForm::D && !(in.DistanceRatio > 0 && std::isfinite(in.DistanceRatio))) {
        throw EFitInput("the interference distance ratio " + Number(in.DistanceRatio) +
                        " is not a positive number");
    }
    return plan;
}

std::vector<double> ValuesOf(const TPlan& plan, std::span<const double> u) {
    std::vector<double> x(u.size());
    for (std::size_t j = 0; j < u.size(); ++j) {
        x[j] = plan.Scales[j].FromUnit(u[j]);
    }
    return x;
}

TObjectiveForm FormOf(TFitEngine engine, const IFitModel& model, TObjectiveKind kind) {
    const TModelBranch branch = BranchOfModelCode(model.Code());
    if (const std::string refused = ObjectiveKindRefusal(kind, branch); !refused.empty()) {
        throw EFitInput(refused);
    }
    return ObjectiveFormOf(engine, branch, kind);
}

// What a run and an interval computation share: the plan of the checked inputs,
// the objective, the residuals of the scaled variables and those of the start,
// which must count.
class TSetup {
public:
    TSetup(TFitEngine engine, IFitModel& model, const TFitInputs& inputs,
           const TFitOptions& options)
        : Model(model), Inputs(inputs), Form(FormOf(engine, model, options.Objective)),
          Plan(Prepare(model, inputs, Form)),
          Objective(model, inputs, Plan.Fitted, Form, options.Weights,
                    Form == TObjectiveForm::Pressure ? options.DerivativeWeight : 0.0),
          Residuals(
              [this](std::span<const double> u) { return Objective.Evaluate(ValuesOf(Plan, u)); }),
          Start(Objective.Evaluate(Plan.Start)) {
        if (!Start.Usable()) {
            Restore();
            throw EFitInput("the model gives no usable point at the start values");
        }
    }
    TSetup(const TSetup&) = delete;
    TSetup& operator=(const TSetup&) = delete;

    // The starting values back in the model.
    void Restore() {
        for (std::size_t j = 0; j < Plan.Fitted.size(); ++j) {
            Model.SetValue(Plan.Fitted[j], Plan.Start[j]);
        }
        Model.ToDimensionless(Inputs.Well);
    }

    IFitModel& Model;
    const TFitInputs& Inputs;
    const TObjectiveForm Form;
    const TPlan Plan;
    TObjective Objective;
    const TResidualFunc Residuals;
    const TResidualVector Start;
};

// What the data form of the intervals needs: the gradient of the residuals r
// with respect to the measured pressure changes, through the Jacobian, and each
// change's misfit (measured - model, MPa; change: the model's at u).
TDataNoise DataNoiseAt(const TObjective& objective, const Eigen::MatrixXd& jacobian,
                       const TResidualVector& r, const TFitData& data,
                       const std::vector<double>& change) {
    const auto n = static_cast<std::size_t>(data.Count);
    TDataNoise noise;
    noise.Gradient = Eigen::MatrixXd::Zero(jacobian.cols(), static_cast<Eigen::Index>(n));
    noise.Misfits.assign(n, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t j = 0; j < n; ++j) {
        const std::vector<double> column = objective.DataSensitivity(j);
        for (std::size_t e = 0; e < column.size(); ++e) {
            if (column[e] != 0 && e < r.Used.size() && r.Used[e]) {
                noise.Gradient.col(static_cast<Eigen::Index>(j)) +=
                    column[e] * jacobian.row(static_cast<Eigen::Index>(e)).transpose();
            }
        }
        if (r.Used[j] && j < change.size()) {
            noise.Misfits[j] = data.Y[j + 1] - change[j];
        }
    }
    return noise;
}

// The intervals at u, whose residuals are r and model pressure changes `change`,
// by central differences (forward ones when the options say so); none
// determined when the counter ends the run first.
std::vector<TParameterInterval>
IntervalsAt(const TResidualFunc& residuals, const TObjective& objective, const TFitData& data,
            std::span<const double> u, const TResidualVector& r, const std::vector<double>& change,
            const TPlan& plan, const TFitOptions& options, TEvaluationCounter& counter) {
    Eigen::MatrixXd jacobian;
    if (!ResidualJacobian(residuals, u, r, plan.Scales, 1e-5, options.CentralIntervalSteps, counter,
                          jacobian)) {
        return std::vector<TParameterInterval>(u.size());
    }
    TCovariance kind = options.Covariance;
    if (kind == TCovariance::Data && objective.Form() != TObjectiveForm::Textbook) {
        kind = TCovariance::Robust;
    }
    if (kind != TCovariance::Data) {
        return ConfidenceIntervals(jacobian, r, u, plan.Scales, kind, options.ConfidenceLevel);
    }
    const TDataNoise noise = DataNoiseAt(objective, jacobian, r, data, change);
    return ConfidenceIntervals(jacobian, r, u, plan.Scales, kind, options.ConfidenceLevel, &noise);
}

// True when the weights differ from the last by more than the tolerance.
bool WeightsMoved(TResidualWeights now, TResidualWeights last, double tolerance) {
    return std::abs(now.Pressure / last.Pressure - 1) > tolerance ||
           std::abs(now.Derivative / last.Derivative - 1) > tolerance;
}

TFitResult RunEngine(TFitEngine engine, IFitModel& model, const TFitInputs& given,
                     const TFitOptions& options, TFitControl& control, std::mt19937_64* random) {
    const TFitInputs inputs = given; // the run's own copy, whatever the caller does meanwhile
    TSetup setup(engine, model, inputs, options);
    const TPlan& plan = setup.Plan;
    TObjective& objective = setup.Objective;
    const TResidualFunc& residuals = setup.Residuals;
    const TResidualVector& start = setup.Start;

    TFitResult result;
    result.Engine = engine;
    result.Form = setup.Form;
    result.Fitted = plan.Fitted;
    try {
        TEvaluationCounter counter(engine, control, options.MaxEvaluations);
        std::vector<double> best;
        TResidualVector bestResiduals;
        bool residualsKnown = false;
        double misfit = 0;
        TLeastSquaresSettings settings;
        settings.MaxIterations = options.MaxIterations;
        // The pressure-history residuals' robust reweighting: refits from the
        // optimum while the Huber weights move.
        const auto robust = [&](TLeastSquaresOutcome& outcome) {
            int iterations = 0;
            for (int round = 0; options.RobustPressure && setup.Form == TObjectiveForm::Pressure &&
                                round < options.MaxReweights && outcome.End == TFitEnd::Converged;
                 ++round) {
                if (!objective.RobustWeights(outcome.Residuals, 1e-3)) {
                    break;
                }
                TResidualVector at = residuals(outcome.U);
                if (!at.Usable()) {
                    break;
                }
                outcome = LevenbergMarquardt(residuals, outcome.U, std::move(at), plan.Scales,
                                             settings, counter);
                iterations += outcome.Iterations;
            }
            return iterations;
        };
        if (engine == TFitEngine::LevenbergMarquardt) {
            TLeastSquaresOutcome outcome =
                LevenbergMarquardt(residuals, plan.StartU, start, plan.Scales, settings, counter);
            int iterations = outcome.Iterations;
            iterations += robust(outcome);
            // Refits from the optimum with the groups brought to the same scatter
            // there, while the weights move.
            for (int round = 0; options.ReweightGroups && setup.Form == TObjectiveForm::Textbook &&
                                round < options.MaxReweights && outcome.End == TFitEnd::Converged;
                 ++round) {
                const TResidualWeights last = objective.Weights();
                const TResidualWeights next = objective.GroupWeights(outcome.Residuals);
                if (!WeightsMoved(next, last, options.ReweightTolerance)) {
                    break;
                }
                objective.SetWeights(next);
                TResidualVector at = residuals(outcome.U);
                if (!at.Usable()) {
                    objective.SetWeights(last);
                    break;
                }
                outcome = LevenbergMarquardt(residuals, outcome.U, std::move(at), plan.Scales,
                                             settings, counter);
                iterations += outcome.Iterations;
            }
            // The textbook groups measured from the model's own pressure at the
            // period start instead of one sample, refined from the optimum.
            if (setup.Form == TObjectiveForm::Textbook && inputs.ReferenceFitted &&
                outcome.End == TFitEnd::Converged) {
                objective.SetReferenceFitted(true);
                TResidualVector at = residuals(outcome.U);
                if (at.Usable()) {
                    TLeastSquaresOutcome refined = LevenbergMarquardt(
                        residuals, outcome.U, std::move(at), plan.Scales, settings, counter);
                    iterations += refined.Iterations;
                    if (refined.Residuals.Usable()) {
                        outcome = std::move(refined);
                    }
                } else {
                    objective.SetReferenceFitted(false);
                }
            }
            outcome.Iterations = iterations;
            best = std::move(outcome.U);
            bestResiduals = std::move(outcome.Residuals);
            residualsKnown = true;
            misfit = bestResiduals.Sum;
            result.End = outcome.End;
            result.Iterations = outcome.Iterations;
        } else {
            TSearchBox box;
            box.Lower.assign(plan.Fitted.size(), 0.0);
            box.Upper.assign(plan.Fitted.size(), 1.0);
            const TFitnessFunc fitness = [&](std::span<const double> u) {
                return TObjective::Fitness(residuals(u));
            };
            const TSearchOutcome outcome = engine == TFitEngine::ParticleSwarm
                                               ? ParticleSwarmSearch(box, fitness, *random, counter)
                                               : WideSearch(box, fitness, *random, counter);
            best = outcome.Best;
            misfit = MisfitOfFitness(outcome.BestFitness);
            if (best.empty()) {
                best = plan.StartU; // stopped before the first evaluation
                bestResiduals = start;
                residualsKnown = true;
                misfit = start.Sum;
            }
            result.End = outcome.End;
            result.Iterations = outcome.Iterations;
            if (setup.Form == TObjectiveForm::Pressure && outcome.End == TFitEnd::Finished) {
                // The search's best point polished to the regression's optimum,
                // and the start too: a search whose sampling missed the start's
                // basin must not end on a worse regression than a local fit from
                // the start would (a double-porosity buildup, its dip shallow
                // against the noise, has a basin at a vanishing storativity ratio
                // the samples reach first). Of the two the lower pressure misfit
                // wins, polished once more so that the robust weights are its own.
                const auto polishFrom = [&](const std::vector<double>& u, TResidualVector at,
                                            double& rms) -> std::optional<TLeastSquaresOutcome> {
                    TLeastSquaresOutcome polish = LevenbergMarquardt(
                        residuals, u, std::move(at), plan.Scales, settings, counter);
                    result.Iterations += polish.Iterations + robust(polish);
                    if (!polish.Residuals.Usable() || polish.End == TFitEnd::Stopped) {
                        return std::nullopt;
                    }
                    double pi = std::numeric_limits<double>::quiet_NaN();
                    rms = objective.PressureMisfit(ValuesOf(plan, polish.U), pi);
                    return polish;
                };
                double searchRms = std::numeric_limits<double>::quiet_NaN();
                double startRms = std::numeric_limits<double>::quiet_NaN();
                std::optional<TLeastSquaresOutcome> chosen;
                if (TResidualVector at = residuals(best); at.Usable()) {
                    chosen = polishFrom(best, std::move(at), searchRms);
                }
                if (start.Usable() && !control.StopRequested()) {
                    if (auto fromStart = polishFrom(plan.StartU, start, startRms);
                        fromStart && std::isfinite(startRms) &&
                        (!chosen || !std::isfinite(searchRms) || startRms < searchRms)) {
                        chosen = std::move(fromStart);
                    }
                    if (chosen) {
                        double rms = 0;
                        TResidualVector at = residuals(chosen->U);
                        if (at.Usable()) {
                            if (auto again = polishFrom(chosen->U, std::move(at), rms)) {
                                chosen = std::move(again);
                            }
                        }
                    }
                }
                if (chosen) {
                    best = std::move(chosen->U);
                    bestResiduals = std::move(chosen->Residuals);
                    residualsKnown = true;
                    misfit = bestResiduals.Sum;
                }
            }
        }
        result.Evaluations = counter.Count();
        result.Values = ValuesOf(plan, best);
        result.Intervals.assign(plan.Fitted.size(), TParameterInterval{});
        if (result.End != TFitEnd::Stopped) {
            if (!residualsKnown) {
                bestResiduals = objective.Evaluate(result.Values);
                residualsKnown = true;
                misfit = bestResiduals.Sum;
            }
            if (setup.Form == TObjectiveForm::Pressure) {
                bestResiduals = objective.Evaluate(result.Values);
                misfit = bestResiduals.Sum;
                result.InitialPressure = objective.LastInitialPressure();
            }
            result.PressureMisfit = objective.PressureMisfit(result.Values, result.InitialPressure);
            result.ModelPressureChange = objective.PressureChanges(result.Values);
            TEvaluationCounter intervalCounter(engine, control, 0, result.Evaluations);
            result.Intervals =
                IntervalsAt(residuals, objective, inputs.Data, best, bestResiduals,
                            result.ModelPressureChange, plan, options, intervalCounter);
            result.IntervalEvaluations = intervalCounter.Count();
        }
        result.Misfit = misfit;
        result.Weights = objective.Weights();
        if (residualsKnown) {
            result.SkippedPoints = objective.SkippedPoints(bestResiduals);
            result.UsedPoints = inputs.Data.Count - result.SkippedPoints;
        }
        for (std::size_t j = 0; j < plan.Fitted.size(); ++j) {
            model.SetValue(plan.Fitted[j], result.Values[j]);
            model.SetMatchValue(plan.Fitted[j], result.Values[j]);
        }
        model.ToDimensionless(inputs.Well);
        if (engine == TFitEngine::LevenbergMarquardt) {
            model.SplitPhaseParams(inputs.Well);
        }
        result.Message = std::string(FitEndText(result.End)) + " after " +
                         std::to_string(result.Iterations) + " iterations and " +
                         std::to_string(result.Evaluations) + " evaluations";
    } catch (const std::exception& error) {
        setup.Restore();
        result.End = TFitEnd::Failed;
        result.Values = plan.Start;
        result.Intervals.assign(plan.Fitted.size(), TParameterInterval{});
        result.ModelPressureChange.clear();
        result.Message = std::string("the fit failed: ") + error.what();
    }
    return result;
}

} // namespace

TFitResult TAutoMatch_LM::Fit(IFitModel& model, const TFitInputs& inputs,
                              const TFitOptions& options, TFitControl& control) {
    return RunEngine(TFitEngine::LevenbergMarquardt, model, inputs, options, control, nullptr);
}

TFitResult TAutoMatch_LZQ::Fit(IFitModel& model, const TFitInputs& inputs,
                               const TFitOptions& options, TFitControl& control,
                               std::mt19937_64& random) {
    return RunEngine(TFitEngine::ParticleSwarm, model, inputs, options, control, &random);
}

TFitResult TAutoMatch_GFSS::Fit(IFitModel& model, const TFitInputs& inputs,
                                const TFitOptions& options, TFitControl& control,
                                std::mt19937_64& random) {
    return RunEngine(TFitEngine::WideSearch, model, inputs, options, control, &random);
}

TFitResult RunAutoMatch(TFitEngine engine, IFitModel& model, const TFitInputs& inputs,
                        const TFitOptions& options, TFitControl& control, std::mt19937_64& random) {
    return RunEngine(engine, model, inputs, options, control, &random);
}

std::vector<TParameterInterval> IntervalsAtCurrentValues(TFitEngine engine, IFitModel& model,
                                                         const TFitInputs& given,
                                                         const TFitOptions& options,
                                                         TFitControl& control) {
    const TFitInputs inputs = given;
    TSetup setup(engine, model, inputs, options);
    TEvaluationCounter counter(engine, control);
    std::vector<TParameterInterval> intervals;
    try {
        const std::vector<double> change = setup.Objective.PressureChanges(setup.Plan.Start);
        intervals = IntervalsAt(setup.Residuals, setup.Objective, inputs.Data, setup.Plan.StartU,
                                setup.Start, change, setup.Plan, options, counter);
    } catch (...) {
        setup.Restore();
        throw;
    }
    setup.Restore();
    return intervals;
}

TInitialPressureEstimate TAutoMatch_GA::EstimateInitialPressure(double value,
                                                                std::span<const double> measured,
                                                                std::span<const double> simulated) {
    TInitialPressureEstimate estimate;
    estimate.Value = value;
    const std::size_t m = std::min(measured.size(), simulated.size());
    if (m < 3) {
        estimate.Reason = "the estimate needs three points or more (first and last left out), " +
                          std::to_string(m) + " given";
        return estimate;
    }
    double sum = 0;
    for (std::size_t i = 1; i + 1 < m; ++i) {
        sum += measured[i] - simulated[i];
    }
    estimate.Value = value + sum / static_cast<double>(m - 2);
    if (!(estimate.Value > 0) || !std::isfinite(estimate.Value)) {
        estimate.Reason = "the estimated initial pressure " + Number(estimate.Value) +
                          " MPa is not a positive number";
        return estimate;
    }
    estimate.Valid = true;
    return estimate;
}

} // namespace tavix
