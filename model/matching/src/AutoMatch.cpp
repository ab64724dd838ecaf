#include "tavix/matching/AutoMatch.h"

#include "tavix/matching/LeastSquares.h"
#include "tavix/matching/StartEstimate.h"
#include "tavix/matching/SwarmSearch.h"

#include <algorithm>
#include <chrono>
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
    std::vector<double> Given;  // the values as the model held them (Start may be moved)
    // A fitted parameter held above another (IFitModel::Floors) is searched as
    // its excess over that one, which Scales[J] then scales: the fitted
    // position of the other (-1 when it is not fitted and holds OverValue).
    struct TFloor {
        std::size_t J = 0;
        int OverJ = -1;
        double OverValue = 0;
    };
    std::vector<TFloor> Floors;
    std::string Note; // what was moved to keep above a floor, for the result's message
    std::vector<TParameterDomain> Domains; // of the fitted values, for their intervals
};

// Where a parameter's values lie, by what it is to the estimate: a skin of
// either sign anywhere, a storativity ratio in (0, 1], the others that a
// physical reservoir holds positive (an unknown kind whose own bounds are not
// negative too) above 0.
TParameterDomain DomainOf(const TFitParam& p) {
    switch (StartKindOf(p)) {
    case TStartKind::Skin:
        return TParameterDomain::Real;
    case TStartKind::StorativityRatio:
    case TStartKind::LayerFraction:
        return TParameterDomain::UnitInterval;
    case TStartKind::Other:
        return std::min(p.MinValue, p.MaxValue) >= 0 ? TParameterDomain::Positive
                                                     : TParameterDomain::Real;
    default:
        return TParameterDomain::Positive;
    }
}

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

// The least excess of a parameter over its floor, relative to the floor.
constexpr double FloorMargin = 1e-3;

// The parameters held above others: a fitted one is searched as its excess
// over its floor, within what its bounds allow above the floor at the start, so
// that no candidate reaches the floor, where the model has no value; a start
// at or below it is moved just above it. A fitted parameter that must stay
// below a fixed one has its upper bound just below that one.
void ApplyFloors(const IFitModel& model, TPlan& plan) {
    const auto fittedAt = [&plan](int index) {
        const auto at = std::find(plan.Fitted.begin(), plan.Fitted.end(), index);
        return at == plan.Fitted.end() ? -1 : static_cast<int>(at - plan.Fitted.begin());
    };
    for (const TFitParamFloor& f : model.Floors()) {
        if (f.Index < 0 || f.Over < 0 || f.Index >= model.ParamCount() ||
            f.Over >= model.ParamCount()) {
            continue;
        }
        const int j = fittedAt(f.Index);
        const int over = fittedAt(f.Over);
        const TFitParam p = model.Param(f.Index);
        const TFitParam o = model.Param(f.Over);
        if (j < 0) {
            if (over < 0) {
                continue;
            }
            const auto k = static_cast<std::size_t>(over);
            const double ceiling = p.Value / (1 + FloorMargin);
            TParameterScale& scale = plan.Scales[k];
            if (!(scale.Lower < ceiling)) {
                throw EFitInput("parameter " + o.Code + ": its lower bound " + Number(o.MinValue) +
                                " is not below " + p.Code + " = " + Number(p.Value) +
                                ", which it must stay below");
            }
            if (scale.Upper > ceiling) {
                scale = scale.Logarithmic ? TParameterScale::ForPositive(scale.Lower, ceiling)
                                          : TParameterScale::ForBounds(scale.Lower, ceiling);
                if (plan.Start[k] > ceiling) {
                    plan.Start[k] = ceiling;
                    plan.Note += "; the start of " + o.Code + " moved below " + p.Code + " = " +
                                 Number(p.Value) + ", to " + Number(ceiling);
                }
                plan.StartU[k] = scale.ToUnit(plan.Start[k]);
            }
            continue;
        }
        const auto k = static_cast<std::size_t>(j);
        const double floor = over >= 0 ? plan.Start[static_cast<std::size_t>(over)] : o.Value;
        const double lower = std::max(p.MinValue - floor, FloorMargin * floor);
        const double upper = p.MaxValue - floor;
        if (!(floor > 0) || !(upper > lower)) {
            throw EFitInput("parameter " + p.Code + ": its upper bound " + Number(p.MaxValue) +
                            " is not beyond " + o.Code + " = " + Number(floor) +
                            ", which it must exceed");
        }
        plan.Scales[k] = lower > 0 ? TParameterScale::ForPositive(lower, upper)
                                   : TParameterScale::ForBounds(lower, upper);
        double excess = plan.Start[k] - floor;
        if (!(excess >= lower)) {
            excess = lower;
            plan.Start[k] = floor + lower;
            plan.Note += "; the start of " + p.Code + " moved beyond " + o.Code + " = " +
                         Number(floor) + ", to " + Number(plan.Start[k]);
        }
        plan.StartU[k] = plan.Scales[k].ToUnit(std::min(excess, upper));
        plan.Floors.push_back({.J = k, .OverJ = over, .OverValue = over >= 0 ? 0.0 : o.Value});
    }
}

// The floor of a parameter held above another, at the values x.
double FloorAt(const TPlan::TFloor& f, std::span<const double> x) {
    return f.OverJ >= 0 ? x[static_cast<std::size_t>(f.OverJ)] : f.OverValue;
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
        plan.Domains.push_back(DomainOf(p));
        plan.Scales.push_back(SearchScaleOf(p));
        // A positive value's search starts at its floor when its start lies
        // below it (a start of 0 on a lower bound of 0).
        const TParameterScale& scale = plan.Scales.back();
        const double start = std::clamp(p.Value, scale.Lower, scale.Upper);
        plan.Start.push_back(start);
        plan.StartU.push_back(scale.ToUnit(start));
    }
    if (plan.Fitted.empty()) {
        throw EFitInput("no parameter is selected for fitting");
    }
    plan.Given = plan.Start;
    ApplyFloors(model, plan);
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
    for (const TPlan::TFloor& f : plan.Floors) {
        x[f.J] += FloorAt(f, x);
    }
    return x;
}

// The scaled variables of the values x (the inverse of ValuesOf), each in its
// unit interval.
std::vector<double> UnitsOf(const TPlan& plan, std::span<const double> x) {
    std::vector<double> v(x.begin(), x.end());
    for (const TPlan::TFloor& f : plan.Floors) {
        v[f.J] -= FloorAt(f, x);
    }
    std::vector<double> u(v.size());
    for (std::size_t j = 0; j < v.size(); ++j) {
        const TParameterScale& scale = plan.Scales[j];
        const double w = std::clamp(v[j], std::min(scale.Lower, scale.Upper),
                                    std::max(scale.Lower, scale.Upper));
        u[j] = std::clamp(scale.ToUnit(w), 0.0, 1.0);
    }
    return u;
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

    // The starting values back in the model, as it held them.
    void Restore() {
        for (std::size_t j = 0; j < Plan.Fitted.size(); ++j) {
            Model.SetValue(Plan.Fitted[j], Plan.Given[j]);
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

// The intervals of the scaled variables' values at u from the Jacobian there.
std::vector<TParameterInterval>
IntervalsOfScaled(const TObjective& objective, const TFitData& data, std::span<const double> u,
                  const TResidualVector& r, const std::vector<double>& change, const TPlan& plan,
                  const TFitOptions& options, const Eigen::MatrixXd& jacobian) {
    TCovariance kind = options.Covariance;
    if (kind == TCovariance::Data && objective.Form() != TObjectiveForm::Textbook) {
        kind = TCovariance::Robust;
    }
    if (kind != TCovariance::Data) {
        // The pressure history's samples come first, in time order.
        const std::size_t serial =
            objective.Form() == TObjectiveForm::Pressure ? objective.HistorySize() : 0;
        return ConfidenceIntervals(jacobian, r, u, plan.Scales, kind, options.ConfidenceLevel,
                                   nullptr, serial, plan.Domains);
    }
    const TDataNoise noise = DataNoiseAt(objective, jacobian, r, data, change);
    return ConfidenceIntervals(jacobian, r, u, plan.Scales, kind, options.ConfidenceLevel, &noise,
                               0, plan.Domains);
}

// The relative difference step of the intervals' Jacobian, for the rounding of
// the model's inverted curves: central differences unless the options say so.
double IntervalStep(const TFitOptions& options) {
    return options.CentralIntervalSteps ? kCentralDifferenceStep : kForwardDifferenceStep;
}

// The intervals at u, whose residuals are r, Jacobian `jacobian` and model
// pressure changes `change`; a parameter held at a bound of its search
// (atBound, fitted positions) has none: the linearisation there says
// nothing of how far the value could move.
std::vector<TParameterInterval> IntervalsAt(const TObjective& objective, const TFitData& data,
                                            std::span<const double> u, const TResidualVector& r,
                                            const std::vector<double>& change, const TPlan& plan,
                                            const TFitOptions& options,
                                            const Eigen::MatrixXd& jacobian,
                                            const std::vector<int>& atBound = {}) {
    std::vector<TParameterInterval> intervals =
        IntervalsOfScaled(objective, data, u, r, change, plan, options, jacobian);
    for (const int j : atBound) {
        intervals[static_cast<std::size_t>(j)] = TParameterInterval{};
    }
    // A parameter held above another has the interval of its excess: its own
    // is that one shifted by the floor at u.
    const std::vector<double> x = ValuesOf(plan, u);
    for (const TPlan::TFloor& f : plan.Floors) {
        intervals[f.J].Lower += FloorAt(f, x);
        intervals[f.J].Upper += FloorAt(f, x);
    }
    return intervals;
}

// True when the weights differ from the last by more than the tolerance.
bool WeightsMoved(TResidualWeights now, TResidualWeights last, double tolerance) {
    return std::abs(now.Pressure / last.Pressure - 1) > tolerance ||
           std::abs(now.Derivative / last.Derivative - 1) > tolerance;
}

// A run's search: the setup, the options, the counter of its evaluations and
// the point it has reached (in the scaled variables, with its residuals when
// known), which each step below moves on.
struct TSearch {
    TSearch(TSetup& setup, const TFitOptions& options, TFitControl& control,
            TEvaluationCounter& counter, TFitResult& result)
        : Setup(setup), Options(options), Control(control), Counter(counter), Result(result) {
        Settings.MaxIterations = options.MaxIterations;
        // Steps for the rounding of the model's inverted curves.
        Settings.RelativeStep = kForwardDifferenceStep;
        Settings.CentralStep = kCentralDifferenceStep;
    }

    TSetup& Setup;
    const TFitOptions& Options;
    TFitControl& Control;
    TEvaluationCounter& Counter;
    TLeastSquaresSettings Settings;
    TFitResult& Result;
    std::vector<double> Best;
    TResidualVector BestResiduals;
    bool ResidualsKnown = false;
    double Misfit = 0;

    TLeastSquaresOutcome Refine(std::vector<double> u, TResidualVector at) {
        return LevenbergMarquardt(Setup.Residuals, std::move(u), std::move(at), Setup.Plan.Scales,
                                  Settings, Counter);
    }
    void Take(TLeastSquaresOutcome outcome) {
        Best = std::move(outcome.U);
        BestResiduals = std::move(outcome.Residuals);
        ResidualsKnown = true;
        Misfit = BestResiduals.Sum;
    }
};

// The robust objective's reweighting: refits from the optimum while the Huber
// weights of the pressure history's samples move. The iterations it took.
int RefitRobustWeights(TSearch& search, TLeastSquaresOutcome& outcome) {
    int iterations = 0;
    const TSetup& setup = search.Setup;
    for (int round = 0;
         IsRobustKind(search.Options.Objective) && setup.Form == TObjectiveForm::Pressure &&
         round < search.Options.MaxReweights && outcome.End == TFitEnd::Converged;
         ++round) {
        if (!search.Setup.Objective.RobustWeights(outcome.Residuals, 1e-3)) {
            break;
        }
        TResidualVector at = setup.Residuals(outcome.U);
        if (!at.Usable()) {
            break;
        }
        outcome = search.Refine(outcome.U, std::move(at));
        iterations += outcome.Iterations;
    }
    return iterations;
}

// The textbook residuals' refits from the optimum with the groups brought to
// the same scatter there, while the weights move. The iterations they took.
int RefitGroupWeights(TSearch& search, TLeastSquaresOutcome& outcome) {
    int iterations = 0;
    TObjective& objective = search.Setup.Objective;
    const TFitOptions& options = search.Options;
    for (int round = 0; options.ReweightGroups && search.Setup.Form == TObjectiveForm::Textbook &&
                        round < options.MaxReweights && outcome.End == TFitEnd::Converged;
         ++round) {
        const TResidualWeights last = objective.Weights();
        const TResidualWeights next = objective.GroupWeights(outcome.Residuals);
        if (!WeightsMoved(next, last, options.ReweightTolerance)) {
            break;
        }
        objective.SetWeights(next);
        TResidualVector at = search.Setup.Residuals(outcome.U);
        if (!at.Usable()) {
            objective.SetWeights(last);
            break;
        }
        outcome = search.Refine(outcome.U, std::move(at));
        iterations += outcome.Iterations;
    }
    return iterations;
}

// The textbook groups measured from the model's own pressure at the period
// start instead of one sample, refined from the optimum. The iterations.
int RefineFromFittedReference(TSearch& search, TLeastSquaresOutcome& outcome) {
    TSetup& setup = search.Setup;
    if (setup.Form != TObjectiveForm::Textbook || !setup.Inputs.ReferenceFitted ||
        outcome.End != TFitEnd::Converged) {
        return 0;
    }
    setup.Objective.SetReferenceFitted(true);
    TResidualVector at = setup.Residuals(outcome.U);
    if (!at.Usable()) {
        setup.Objective.SetReferenceFitted(false);
        return 0;
    }
    TLeastSquaresOutcome refined = search.Refine(outcome.U, std::move(at));
    const int iterations = refined.Iterations;
    if (refined.Residuals.Usable()) {
        outcome = std::move(refined);
    }
    return iterations;
}

// An answer with a value resting on its bound (its descent leading out of the
// box, Stationarity): the others refined with it held there, from the answer,
// the refinement kept when no higher. Steps against a bound are clamped or
// damped for every value alike, and leave the others short of their optimum
// (a storage pushed to 0 on a record without its unit slope). The refinement
// starts from a converged answer and moves the others a little; one that
// crawls on along a valley (the skin at its bound, the storages falling a
// third every ten seconds for minutes on end) is cut after
// HeldRefinementIterations, its lowest point kept and the run said to have
// ended on its iteration limit. The iterations.
constexpr int HeldRefinementIterations = 200;

int RefineHeldAtBounds(TSearch& search, TLeastSquaresOutcome& outcome) {
    TSetup& setup = search.Setup;
    if (outcome.End != TFitEnd::Converged || !outcome.Residuals.Usable()) {
        return 0;
    }
    Eigen::MatrixXd jacobian;
    if (!ResidualJacobian(setup.Residuals, outcome.U, outcome.Residuals, setup.Plan.Scales,
                          search.Settings.RelativeStep, false, search.Counter, jacobian)) {
        return 0;
    }
    const TStationarity at =
        Stationarity(jacobian, outcome.Residuals, outcome.U, search.Settings.Margin);
    if (at.AtBound.empty() || at.AtBound.size() == outcome.U.size()) {
        return 0;
    }
    TLeastSquaresSettings held = search.Settings;
    held.MaxIterations = std::min(held.MaxIterations, HeldRefinementIterations);
    held.Held.assign(outcome.U.size(), false);
    for (const int j : at.AtBound) {
        held.Held[static_cast<std::size_t>(j)] = true;
    }
    TLeastSquaresOutcome refined = LevenbergMarquardt(setup.Residuals, outcome.U, outcome.Residuals,
                                                      setup.Plan.Scales, held, search.Counter);
    const int iterations = refined.Iterations;
    if (refined.Residuals.Usable() && !(refined.Residuals.Sum > outcome.Residuals.Sum)) {
        outcome = std::move(refined);
    }
    return iterations;
}

// The record's own estimate for a run that was handed no candidates: made
// once, on the pressure history of an ordinary model, its candidates (the
// estimate first) as starts; none otherwise.
std::vector<std::vector<double>> EstimatedCandidates(TSetup& setup, const TFitOptions& options,
                                                     TFitResult& result,
                                                     const TFitControl& control) {
    if (!options.EstimateCandidates || setup.Form != TObjectiveForm::Pressure ||
        BranchOfModelCode(setup.Model.Code()) != TModelBranch::Ordinary) {
        return {};
    }
    const auto began = std::chrono::steady_clock::now();
    const TStartProposal proposal =
        ProposeStartValues(setup.Model, setup.Inputs, setup.Plan.Fitted, TObjectiveForm::Pressure,
                           0.0, [&control] { return control.StopRequested(); });
    result.EstimateSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    result.EstimateEvaluations = proposal.Evaluations;
    std::vector<std::vector<double>> out;
    if (proposal.Valid) {
        for (const TStartCandidate& c : proposal.Candidates) {
            out.push_back(c.Values);
        }
    }
    return out;
}

// The search's starts in the scaled variables: the model's values, then each
// candidate's fitted values (moved into the bounds), a start within the
// tolerance of an earlier one in every variable left out. `estimate` is the
// place of the record's estimate (the first candidate) among them, or of the
// model's values when there is no candidate.
std::vector<std::vector<double>> SearchStarts(TSetup& setup, const TFitOptions& options,
                                              const TFitControl& control, TFitResult& result,
                                              std::size_t& estimate) {
    const std::vector<std::vector<double>> candidates =
        options.Candidates ? *options.Candidates
                           : EstimatedCandidates(setup, options, result, control);
    std::vector<std::vector<double>> starts{setup.Plan.StartU};
    estimate = 0;
    for (const std::vector<double>& c : candidates) {
        std::vector<double> x;
        for (const int i : setup.Plan.Fitted) {
            const auto k = static_cast<std::size_t>(i);
            x.push_back(k < c.size() && std::isfinite(c[k]) ? c[k] : setup.Model.Param(i).Value);
        }
        const std::vector<double> u = UnitsOf(setup.Plan, x);
        const bool known = std::any_of(starts.begin(), starts.end(), [&](const auto& earlier) {
            for (std::size_t j = 0; j < u.size(); ++j) {
                if (std::abs(u[j] - earlier[j]) > options.StartTolerance) {
                    return false;
                }
            }
            return true;
        });
        if (!known) {
            if (&c == &candidates.front()) {
                estimate = starts.size();
            }
            starts.push_back(u);
        }
    }
    return starts;
}

// Whether a start lies in the basin of an end already refined: every value
// within a factor of 2 of the end's on a logarithmic scale, within 2 % of its
// interval on a linear one (a skin's 2 in [-10, 100]). Its descent would end
// on the end again.
bool InBasinOf(const TPlan& plan, std::span<const double> start, std::span<const double> end) {
    for (std::size_t j = 0; j < start.size() && j < end.size(); ++j) {
        const TParameterScale& scale = plan.Scales[j];
        const double reach = scale.Logarithmic ? std::log(2.0) / scale.LogSpan() : 0.02;
        if (!(std::abs(start[j] - end[j]) <= reach)) {
            return false;
        }
    }
    return true;
}

// Whether a run's end beats the best so far: a lower misfit, a converged run
// before one its limit cut at an equal misfit.
bool LowerEnd(const TLeastSquaresOutcome& candidate, const TLeastSquaresOutcome* best) {
    if (!candidate.Residuals.Usable()) {
        return false;
    }
    if (best == nullptr || !best->Residuals.Usable()) {
        return true;
    }
    return candidate.Residuals.Sum < best->Residuals.Sum ||
           (candidate.Residuals.Sum == best->Residuals.Sum && candidate.End == TFitEnd::Converged &&
            best->End != TFitEnd::Converged);
}

// Levenberg-Marquardt from each start (SearchStarts): the record's estimate
// (or the model's values alone) to the run's own limit, each other one for at
// most StallIterations iterations (a start of the user's that crawls costs no
// more), and on to the limit when it is still descending below the lowest end
// so far (a run that is cut while above it would have to overtake a basin
// already found); the lowest end kept. The starts beyond MaxStarts are only evaluated, one
// lower than the answer marking the run not converged. A stop or the
// evaluation limit ends the starts there, the lowest point met so far kept.
// Then the reweightings and the refinement the objective asks for.
void SearchLevenbergMarquardt(TSearch& search) {
    TSetup& setup = search.Setup;
    TFitResult& result = search.Result;
    std::size_t estimate = 0;
    const std::vector<std::vector<double>> starts =
        SearchStarts(setup, search.Options, search.Control, result, estimate);
    const auto refined = std::min<std::size_t>(
        starts.size(), static_cast<std::size_t>(std::max(1, search.Options.MaxStarts)));
    TLeastSquaresSettings capped = search.Settings;
    capped.MaxIterations = std::min(capped.MaxIterations, search.Options.StallIterations);
    // The estimate's run first, so that a cut run is measured against its end.
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < refined; ++k) {
        order.push_back(k);
    }
    if (estimate < refined) {
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(estimate),
                    order.begin() + static_cast<std::ptrdiff_t>(estimate) + 1);
    }
    std::optional<TLeastSquaresOutcome> best;
    std::vector<TLeastSquaresOutcome> ends; // of the starts refined so far
    int iterations = 0;
    bool ended = false; // a stop or the evaluation limit
    for (const std::size_t k : order) {
        if (ended) {
            break;
        }
        const bool full = k == estimate || starts.size() == 1;
        // A further start in the basin of an end already refined, and no
        // lower than it, is only evaluated.
        const TLeastSquaresOutcome* const known =
            full ? nullptr : [&]() -> const TLeastSquaresOutcome* {
            for (const TLeastSquaresOutcome& e : ends) {
                if (InBasinOf(setup.Plan, starts[k], e.U)) {
                    return &e;
                }
            }
            return nullptr;
        }();
        TResidualVector at = k == 0 ? setup.Start : setup.Residuals(starts[k]);
        if (!at.Usable()) {
            continue;
        }
        if (known != nullptr && !(at.Sum < known->Residuals.Sum)) {
            ++result.StartsEvaluated;
            continue;
        }
        TLeastSquaresOutcome run =
            LevenbergMarquardt(setup.Residuals, starts[k], std::move(at), setup.Plan.Scales,
                               full ? search.Settings : capped, search.Counter);
        iterations += run.Iterations;
        ++result.StartsRefined;
        if (!full && run.End == TFitEnd::IterationLimit &&
            capped.MaxIterations < search.Settings.MaxIterations &&
            LowerEnd(run, best ? &*best : nullptr)) {
            TResidualVector from = setup.Residuals(run.U);
            if (from.Usable()) {
                TLeastSquaresOutcome more = search.Refine(run.U, std::move(from));
                iterations += more.Iterations;
                run = std::move(more);
            }
        }
        ended = run.End == TFitEnd::Stopped || run.End == TFitEnd::EvaluationLimit ||
                search.Control.StopRequested();
        const TFitEnd end = run.End;
        if (run.Residuals.Usable()) {
            ends.push_back(run);
        }
        if (LowerEnd(run, best ? &*best : nullptr)) {
            best = std::move(run);
        }
        if (ended && best) {
            best->End = end; // the run ends here, on the lowest point met
        }
    }
    if (!best) {
        best = TLeastSquaresOutcome{setup.Plan.StartU, setup.Start, 0, TFitEnd::Failed};
    }
    TLeastSquaresOutcome outcome = std::move(*best);
    // The starts not refined: each evaluated where it is, on the weights the
    // runs compared on.
    for (std::size_t k = refined; k < starts.size() && !search.Control.StopRequested(); ++k) {
        const TResidualVector at = setup.Residuals(starts[k]);
        ++result.StartsEvaluated;
        if (at.Usable() && at.Sum < outcome.Residuals.Sum) {
            result.Tests.LowestStart = false;
        }
    }
    if (!ended) {
        iterations += RefineHeldAtBounds(search, outcome);
    }
    iterations += RefitRobustWeights(search, outcome);
    iterations += RefitGroupWeights(search, outcome);
    iterations += RefineFromFittedReference(search, outcome);
    search.Result.End = outcome.End;
    search.Result.Iterations = iterations;
    search.Take(std::move(outcome));
}

// The swarm search's best point on the pressure history polished to the
// regression's optimum, and the start too: a search whose sampling missed the
// start's basin must not end on a worse regression than a local fit from the
// start would (a double-porosity buildup, its dip shallow against the noise,
// has a basin at a vanishing storativity ratio the samples reach first). Of
// the two the lower pressure misfit wins, polished once more so that the
// robust weights (of the robust objective) are its own.
void PolishSwarmAnswer(TSearch& search) {
    TSetup& setup = search.Setup;
    const auto polishFrom = [&](const std::vector<double>& u, TResidualVector at,
                                double& rms) -> std::optional<TLeastSquaresOutcome> {
        TLeastSquaresOutcome polish = search.Refine(u, std::move(at));
        search.Result.Iterations += polish.Iterations + RefitRobustWeights(search, polish);
        // A polish that was stopped is kept too: its last point is the lowest
        // it met, below the one it started from.
        if (!polish.Residuals.Usable()) {
            return std::nullopt;
        }
        double pi = std::numeric_limits<double>::quiet_NaN();
        rms = setup.Objective.PressureMisfit(ValuesOf(setup.Plan, polish.U), pi);
        return polish;
    };
    double searchRms = std::numeric_limits<double>::quiet_NaN();
    double startRms = std::numeric_limits<double>::quiet_NaN();
    std::optional<TLeastSquaresOutcome> chosen;
    if (TResidualVector at = setup.Residuals(search.Best); at.Usable()) {
        chosen = polishFrom(search.Best, std::move(at), searchRms);
    }
    if (setup.Start.Usable() && !search.Control.StopRequested()) {
        if (auto fromStart = polishFrom(setup.Plan.StartU, setup.Start, startRms);
            fromStart && std::isfinite(startRms) &&
            (!chosen || !std::isfinite(searchRms) || startRms < searchRms)) {
            chosen = std::move(fromStart);
        }
        if (chosen) {
            double rms = 0;
            TResidualVector at = setup.Residuals(chosen->U);
            if (at.Usable()) {
                if (auto again = polishFrom(chosen->U, std::move(at), rms)) {
                    chosen = std::move(again);
                }
            }
        }
    }
    if (chosen) {
        search.Take(std::move(*chosen));
    }
}

// While it lives, the model's responses only rank candidates (IFitModel::
// SetRanking); off again however the search ends.
class TRankingOnly {
public:
    TRankingOnly(IFitModel& model, bool on) : Model_(model), On_(on) { Model_.SetRanking(On_); }
    ~TRankingOnly() { Off(); }
    TRankingOnly(const TRankingOnly&) = delete;
    TRankingOnly& operator=(const TRankingOnly&) = delete;
    void Off() {
        if (On_) {
            Model_.SetRanking(false);
            On_ = false;
        }
    }

private:
    IFitModel& Model_;
    bool On_;
};

// The share of a swarm search's iterations on the pressure history that only
// rank (see SearchSwarm).
constexpr double RankedShare = 0.8;

// The particle swarm or the wide search over the unit box, polished on the
// pressure history. On the pressure history the first RankedShare of the
// swarm's iterations only rank their samples against each other: the
// responses come from the model's ranking mode (for a tabulated model a grid
// of a third of the nodes, some 1e-4 of pD off the inversion at a storage
// hump), which orders samples far from the optimum as the full responses do.
// The last iterations, which settle the best point, rank on the full
// responses, the wide search's archive evaluated on them again first, so that
// the best point is the full objective's and its polish by the Levenberg-
// Marquardt search starts where it would without the ranking (in a flat
// valley, a double-porosity buildup's, a polish from the ranking's best stops
// elsewhere within the valley's noise). A search that reaches its evaluation
// limit while ranking has its best point's residuals evaluated in full (a
// stopped one ends at once, its misfit the ranking's).
void SearchSwarm(TSearch& search, TFitEngine engine, std::mt19937_64& random) {
    const TSetup& setup = search.Setup;
    TSearchBox box;
    box.Lower.assign(setup.Plan.Fitted.size(), 0.0);
    box.Upper.assign(setup.Plan.Fitted.size(), 1.0);
    const TFitnessFunc fitness = [&](std::span<const double> u) {
        return TObjective::Fitness(setup.Residuals(u));
    };
    const bool ranking = setup.Form == TObjectiveForm::Pressure;
    TRankingOnly rankingOnly(setup.Model, ranking);
    const int iterations =
        engine == TFitEngine::ParticleSwarm ? ParticleSwarmIterations : WideSearchIterations;
    const auto rankedIterations =
        static_cast<int>(std::lround(RankedShare * static_cast<double>(iterations)));
    bool stillRanking = ranking;
    // The ranking ends at its share of the iterations, or earlier when the
    // search settles on it.
    const TFitnessChanged changed = [&](int iteration, bool stalled) {
        if (stillRanking && (stalled || iteration >= rankedIterations)) {
            rankingOnly.Off();
            stillRanking = false;
            return true;
        }
        return false;
    };
    const TSearchOutcome outcome =
        engine == TFitEngine::ParticleSwarm
            ? ParticleSwarmSearch(box, fitness, random, search.Counter, changed)
            : WideSearch(box, fitness, random, search.Counter, changed);
    rankingOnly.Off();
    search.Best = outcome.Best;
    search.Misfit = MisfitOfFitness(outcome.BestFitness);
    if (search.Best.empty()) {
        search.Best = setup.Plan.StartU; // stopped before the first evaluation
        search.BestResiduals = setup.Start;
        search.ResidualsKnown = true;
        search.Misfit = setup.Start.Sum;
    } else if (stillRanking && outcome.End != TFitEnd::Finished &&
               outcome.End != TFitEnd::Stopped) {
        search.BestResiduals = setup.Residuals(search.Best);
        search.ResidualsKnown = true;
        search.Misfit = search.BestResiduals.Sum;
    }
    search.Result.End = outcome.End;
    search.Result.Iterations = outcome.Iterations;
    if (setup.Form == TObjectiveForm::Pressure && outcome.End == TFitEnd::Finished) {
        PolishSwarmAnswer(search);
        if (search.Control.StopRequested()) {
            search.Result.End = TFitEnd::Stopped; // during the polish, on its lowest point
        }
    }
}

// The answer at the search's best point: its values, misfit, pressure misfit
// and initial pressure, the model's changes there and (unless stopped) the
// intervals; the values written into the model.
// A search whose answer is no lower than the start's objective keeps the
// start, and the result says so. Only where the two sums compare: not after a
// reweighting (the robust objective's, the textbook groups').
void KeepStartUnlessImproved(TSearch& search) {
    const TSetup& setup = search.Setup;
    const bool comparable =
        setup.Form != TObjectiveForm::Textbook &&
        !(setup.Form == TObjectiveForm::Pressure && IsRobustKind(search.Options.Objective));
    if (!comparable || search.Result.End == TFitEnd::Stopped || !setup.Start.Usable() ||
        search.Misfit < setup.Start.Sum) {
        return;
    }
    search.Best = setup.Plan.StartU;
    search.BestResiduals = setup.Start;
    search.ResidualsKnown = true;
    search.Misfit = setup.Start.Sum;
    search.Result.ImprovedOnStart = false;
}

// The tests of the answer (TConvergenceTests) from the Jacobian there. The
// starts' test was made by the search (SearchLevenbergMarquardt).
void CheckConvergence(const Eigen::MatrixXd& jacobian, const TSearch& search,
                      TConvergenceTests& tests) {
    const TResidualVector& r = search.BestResiduals;
    const TStationarity at = Stationarity(jacobian, r, search.Best, search.Settings.Margin);
    tests.Checked = true;
    tests.AtBound = at.AtBound;
    tests.Gradient = at.Cosine;
    tests.Step = 0;
    bool stepHolds = true;
    for (std::size_t j = 0; j < at.Moves.size(); ++j) {
        if (!std::isfinite(at.Moves[j])) {
            continue;
        }
        tests.Step = std::max(tests.Step, at.Moves[j]);
        stepHolds = stepHolds && (at.Moves[j] <= TConvergenceTests::StepTolerance ||
                                  at.Moves[j] <= TConvergenceTests::Errors * at.Errors[j]);
    }
    // An exact fit: its residuals are the inversion's roundoff, in no
    // direction of the parameters.
    const double start = search.Setup.Start.Sum;
    const bool exact = r.Usable() && (r.Sum == 0 || (start > 0 && r.Sum <= 1e-12 * start));
    tests.GradientLimit = at.Freedom > 0 ? TConvergenceTests::Errors / std::sqrt(at.Freedom) : 0.0;
    tests.GradientHolds = exact || (std::isfinite(at.Cosine) && at.Cosine <= tests.GradientLimit);
    tests.StepHolds = exact || stepHolds;
}

void Conclude(TSearch& search, TFitEngine engine) {
    TSetup& setup = search.Setup;
    TObjective& objective = setup.Objective;
    TFitResult& result = search.Result;
    KeepStartUnlessImproved(search);
    result.Evaluations = search.Counter.Count();
    // The start kept as it was given, not through its scaled variables.
    result.Values = result.ImprovedOnStart ? ValuesOf(setup.Plan, search.Best) : setup.Plan.Start;
    result.Intervals.assign(setup.Plan.Fitted.size(), TParameterInterval{});
    if (result.End != TFitEnd::Stopped) {
        if (!search.ResidualsKnown || setup.Form == TObjectiveForm::Pressure) {
            search.BestResiduals = objective.Evaluate(result.Values);
            search.ResidualsKnown = true;
            search.Misfit = search.BestResiduals.Sum;
        }
        if (setup.Form == TObjectiveForm::Pressure) {
            result.InitialPressure = objective.LastInitialPressure();
        }
        result.PressureMisfit = objective.PressureMisfit(result.Values, result.InitialPressure);
        result.ModelPressureChange = objective.PressureChanges(result.Values);
        TEvaluationCounter intervalCounter(engine, search.Control, 0, result.Evaluations);
        Eigen::MatrixXd jacobian;
        if (ResidualJacobian(setup.Residuals, search.Best, search.BestResiduals, setup.Plan.Scales,
                             IntervalStep(search.Options), search.Options.CentralIntervalSteps,
                             intervalCounter, jacobian)) {
            CheckConvergence(jacobian, search, result.Tests);
            result.Intervals =
                IntervalsAt(objective, setup.Inputs.Data, search.Best, search.BestResiduals,
                            result.ModelPressureChange, setup.Plan, search.Options, jacobian,
                            result.Tests.AtBound);
        }
        result.IntervalEvaluations = intervalCounter.Count();
    }
    result.Misfit = search.Misfit;
    result.Weights = objective.Weights();
    if (search.ResidualsKnown) {
        result.SkippedPoints = objective.SkippedPoints(search.BestResiduals);
        result.UsedPoints = setup.Inputs.Data.Count - result.SkippedPoints;
    }
    for (std::size_t j = 0; j < setup.Plan.Fitted.size(); ++j) {
        setup.Model.SetValue(setup.Plan.Fitted[j], result.Values[j]);
        setup.Model.SetMatchValue(setup.Plan.Fitted[j], result.Values[j]);
    }
    setup.Model.ToDimensionless(setup.Inputs.Well);
    if (engine == TFitEngine::LevenbergMarquardt) {
        setup.Model.SplitPhaseParams(setup.Inputs.Well);
    }
    result.Message = std::string(FitEndText(result.End)) + " after " +
                     std::to_string(result.Iterations) + " iterations and " +
                     std::to_string(result.Evaluations) + " evaluations";
    if (!result.ImprovedOnStart) {
        result.Message += "; no values lowered the objective below the start's, which are kept";
    }
    if (const std::string why = result.NotConvergedReason();
        !why.empty() && result.EndedNormally()) {
        result.Message += "; not converged: " + why;
    }
    result.Message += setup.Plan.Note;
    result.SamplesBeforeRates = setup.Inputs.SamplesBeforeRates;
}

TFitResult RunEngine(TFitEngine engine, IFitModel& model, const TFitInputs& given,
                     const TFitOptions& options, TFitControl& control, std::mt19937_64* random) {
    const TFitInputs inputs = given; // the run's own copy, whatever the caller does meanwhile
    TSetup setup(engine, model, inputs, options);
    TFitResult result;
    result.Engine = engine;
    result.Form = setup.Form;
    result.Fitted = setup.Plan.Fitted;
    try {
        TEvaluationCounter counter(engine, control, options.MaxEvaluations);
        TSearch search(setup, options, control, counter, result);
        if (engine == TFitEngine::LevenbergMarquardt) {
            SearchLevenbergMarquardt(search);
        } else {
            SearchSwarm(search, engine, *random);
        }
        Conclude(search, engine);
    } catch (const std::exception& error) {
        setup.Restore();
        result.End = TFitEnd::Failed;
        result.Values = setup.Plan.Start;
        result.Intervals.assign(setup.Plan.Fitted.size(), TParameterInterval{});
        result.ModelPressureChange.clear();
        result.Message = std::string("the fit failed: ") + error.what();
    }
    return result;
}

} // namespace

std::string TConvergenceTests::Failure() const {
    if (!Checked) {
        return "the tests were not made at the answer";
    }
    std::string why;
    const auto add = [&why](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
    if (!GradientHolds) {
        add("the gradient test fails (the residuals' cosine to the Jacobian's columns " +
            Number(Gradient) + ", above " + Number(GradientLimit) + ")");
    }
    if (!StepHolds) {
        add("the step test fails (a Gauss-Newton step of " + Number(Step) +
            " in the scaled variables remains)");
    }
    if (!LowestStart) {
        add("another start lies lower than the answer");
    }
    return why;
}

std::string TFitResult::NotConvergedReason() const {
    if (!EndedNormally()) {
        return FitEndText(End);
    }
    return Tests.Hold() ? std::string() : Tests.Failure();
}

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
        Eigen::MatrixXd jacobian;
        intervals.assign(setup.Plan.Fitted.size(), TParameterInterval{});
        if (ResidualJacobian(setup.Residuals, setup.Plan.StartU, setup.Start, setup.Plan.Scales,
                             IntervalStep(options), options.CentralIntervalSteps, counter,
                             jacobian)) {
            const TStationarity at = Stationarity(jacobian, setup.Start, setup.Plan.StartU,
                                                  TLeastSquaresSettings{}.Margin);
            intervals = IntervalsAt(setup.Objective, inputs.Data, setup.Plan.StartU, setup.Start,
                                    change, setup.Plan, options, jacobian, at.AtBound);
        }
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
    if (m == 0) {
        estimate.Reason = "the estimate needs one point or more, none given";
        return estimate;
    }
    // The first and the last point are left out (the period's start and end
    // are where a model is least like the data); a period of one or two
    // points has no inner point and averages those it has.
    const std::size_t first = m < 3 ? 0 : 1;
    const std::size_t end = m < 3 ? m : m - 1;
    double sum = 0;
    for (std::size_t i = first; i < end; ++i) {
        sum += measured[i] - simulated[i];
    }
    estimate.Value = value + sum / static_cast<double>(end - first);
    if (!(estimate.Value > 0) || !std::isfinite(estimate.Value)) {
        estimate.Reason = "the estimated initial pressure " + Number(estimate.Value) +
                          " MPa is not a positive number";
        return estimate;
    }
    estimate.Valid = true;
    return estimate;
}

} // namespace tavix
