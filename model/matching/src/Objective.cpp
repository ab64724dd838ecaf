/*
 * Scores how well a well-test model, given trial parameter values, reproduces measured pressures.
 * A kind named by the user, the fit engine and the model's branch are first resolved to one form;
 * the constructor then sizes the residual vector for that form and differentiates the data once.
 * Each Evaluate pushes the trial values into the shared model, reads its two scale factors, asks
 * it for responses and hands them to the form's own method. Bad values or exceptions come back as
 * a failed vector of the same size. The log-log arrays count from 1, while residuals, responses
 * and the history arrays count from 0.
 */
#include "tavix/matching/Objective.h"

#include "tavix/core/Derivative.h"
#include "tavix/model/ModelCode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavix {

namespace {

// Marks a point without a usable model value; comparisons with it are false, so Positive rejects
// it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The sign is dropped, so 100 and -100 both give 2, and zero gives minus infinity.
double Lg(double x) {
    return std::log10(std::abs(x));
}

// NaN fails the first comparison and infinity the second, so a value that passes can be divided by
// and its logarithm taken.
bool Positive(double x) {
    return x > 0 && std::isfinite(x);
}

// lg Dd_i - lg Dm_i as residual i - 1, for i = 1..count where both derivatives
// are positive.
void PositiveDerivativeTerms(int count, const TaryDouble& data, const TaryDouble& model,
                             TResidualVector& r) {
    // The derivatives count from 1 and the residuals from 0, hence k - 1. Data 100 against model
    // 10 gives 2 - 1 = 1. A NaN derivative fails the test above zero and its point stays unused.
    for (int i = 1; i <= count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (data[k] > 0 && model[k] > 0) {
            r.Values[k - 1] = Lg(data[k]) - Lg(model[k]);
            r.Used[k - 1] = 1;
        }
    }
    // Tally has to come after the last change to Values and Used, because Sum and UsedCount are
    // read from the result later on.
    r.Tally();
}

// The slug model answers the normalised pressure (pi - p) / (pi - p0) at the
// dimensionless time tD, falling from 1 to 0, while the data hold the rise
// p - p0 since the opening: the model's change is (1 - ratio) (pi - p0), with
// pf = 1 / (pi - p0).
double SlugChange(double ratio, double pf) {
    // A ratio of 0.25 with pf = 0.5 gives 0.75 / 0.5 = 1.5; a ratio of 1, the moment of opening,
    // gives no change.
    return (1.0 - ratio) / pf;
}

} // namespace

// The two literal codes must match in full. A code that no test recognises is treated as Ordinary,
// so a new special model needs its own test here before the last return.
TModelBranch BranchOfModelCode(std::string_view code) {
    if (code == "CAAAAAAAAA") {
        return TModelBranch::Interference;
    }
    if (code == "BAAAAAAAAA") {
        return TModelBranch::Slug;
    }
    if (IsThresholdGradientModelCode(code)) {
        return TModelBranch::Threshold;
    }
    return TModelBranch::Ordinary;
}

// Gives the form used when the kind is Forms. Both the engine and the branch matter: a slug test
// is fitted with B, C or CFromTestTime depending on the engine, whereas an Ordinary model gets A
// with each of them.
TObjectiveForm SpecifiedForm(TFitEngine engine, TModelBranch branch) {
    switch (branch) {
    case TModelBranch::Interference:
        return engine == TFitEngine::LevenbergMarquardt ? TObjectiveForm::B : TObjectiveForm::D;
    case TModelBranch::Slug:
        switch (engine) {
        case TFitEngine::LevenbergMarquardt:
            return TObjectiveForm::B;
        case TFitEngine::ParticleSwarm:
            return TObjectiveForm::C;
        case TFitEngine::WideSearch:
            return TObjectiveForm::CFromTestTime;
        }
        // Reached only for an engine value outside the three cases; it then ends in form A like
        // the Ordinary branch.
        break;
    case TModelBranch::Threshold:
        return engine == TFitEngine::WideSearch ? TObjectiveForm::E : TObjectiveForm::A;
    case TModelBranch::Ordinary:
        break;
    }
    return TObjectiveForm::A;
}

namespace {

struct TKindName {
    TObjectiveKind Kind;
    const char* Name;
};

// One table serves both directions, parsing and naming. A kind without a row here could not be
// chosen by name and would be reported as "pressure".
constexpr TKindName KindNames[] = {{TObjectiveKind::Textbook, "textbook"},
                                   {TObjectiveKind::Forms, "forms"},
                                   {TObjectiveKind::Pressure, "pressure"},
                                   {TObjectiveKind::FormA, "A"},
                                   {TObjectiveKind::FormB, "B"},
                                   {TObjectiveKind::FormC, "C"},
                                   {TObjectiveKind::FormD, "D"},
                                   {TObjectiveKind::FormE, "E"},
                                   {TObjectiveKind::RobustPressure, "robust"}};

} // namespace

// The match is exact and case-sensitive: "A" gives FormA, while "a" gives no value, which the
// caller has to handle.
std::optional<TObjectiveKind> ParseObjectiveKind(std::string_view name) {
    for (const TKindName& k : KindNames) {
        if (name == k.Name) {
            return k.Kind;
        }
    }
    return std::nullopt;
}

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* ObjectiveKindName(TObjectiveKind kind) {
    for (const TKindName& k : KindNames) {
        if (kind == k.Kind) {
            return k.Name;
        }
    }
    return "pressure";
}

// Resolves the requested kind to the form that Evaluate switches on. It does not check that a form
// suits the branch: FormE gives E even for a slug test, so ObjectiveKindApplies has to be asked
// separately.
TObjectiveForm ObjectiveFormOf(TFitEngine engine, TModelBranch branch, TObjectiveKind kind) {
    switch (kind) {
    case TObjectiveKind::Textbook:
        return TObjectiveForm::Textbook;
    case TObjectiveKind::Pressure:
    case TObjectiveKind::RobustPressure:
        // The pressure-history form is kept for the Ordinary branch; the other branches fall back
        // to the log-log form, for the robust kind as well.
        return branch == TModelBranch::Ordinary ? TObjectiveForm::Pressure
                                                : TObjectiveForm::Textbook;
    case TObjectiveKind::Forms:
        return SpecifiedForm(engine, branch);
    case TObjectiveKind::FormA:
        return TObjectiveForm::A;
    case TObjectiveKind::FormB:
        return TObjectiveForm::B;
    case TObjectiveKind::FormC:
        // The wide search takes the model times from T instead of X, a difference that FormC
        // receives as a flag.
        return engine == TFitEngine::WideSearch ? TObjectiveForm::CFromTestTime : TObjectiveForm::C;
    case TObjectiveKind::FormD:
        return TObjectiveForm::D;
    case TObjectiveKind::FormE:
        return TObjectiveForm::E;
    }
    return TObjectiveForm::Textbook;
}

bool ObjectiveKindApplies(TObjectiveKind kind, TModelBranch branch) {
    switch (kind) {
    case TObjectiveKind::FormB:
        return branch == TModelBranch::Slug || branch == TModelBranch::Interference;
    case TObjectiveKind::FormC:
        return branch == TModelBranch::Slug;
    case TObjectiveKind::FormD:
        return branch == TModelBranch::Interference;
    case TObjectiveKind::FormE:
        return branch == TModelBranch::Threshold;
    default:
        // Textbook, Forms, Pressure, RobustPressure and FormA have a meaning for each branch, so
        // they are not refused.
        return true;
    }
}

// An empty string means the kind is accepted; otherwise the text can be shown to the user, for
// example "form C is defined for the slug test only".
std::string ObjectiveKindRefusal(TObjectiveKind kind, TModelBranch branch) {
    if (ObjectiveKindApplies(kind, branch)) {
        return {};
    }
    const char* models = "";
    switch (kind) {
    case TObjectiveKind::FormB:
        models = "the slug and interference tests";
        break;
    case TObjectiveKind::FormC:
        models = "the slug test";
        break;
    case TObjectiveKind::FormD:
        models = "the interference test";
        break;
    // Only FormE can arrive here, because the kinds without a case of their own apply everywhere
    // and have already returned. A new restricted kind needs its own case, or it would be
    // described as a threshold-gradient form.
    default:
        models = "the threshold-gradient models";
        break;
    }
    return std::string("form ") + ObjectiveKindName(kind) + " is defined for " + models + " only";
}

// Context_ keeps the addresses of the caller's rate history and well and of this object's Period_.
// The inputs must therefore outlive the objective, and Period_ must stay where it is while Respond
// is in use.
TObjective::TObjective(IFitModel& model, const TFitInputs& inputs, std::vector<int> fitted,
                       TObjectiveForm form, TResidualWeights weights, double derivativeWeight)
    : Model_(model), Inputs_(inputs), Fitted_(std::move(fitted)), Form_(form), Weights_(weights),
      Branch_(BranchOfModelCode(model.Code())), DerivativeWeight_(derivativeWeight) {
    const TFitData& d = inputs.Data;
    const int n = d.Count;
    // Clamped at zero because an empty record would otherwise give -1, which becomes a huge size
    // when converted to size_t for form E.
    const int n1 = std::max(n - 1, 0);
    Period_.Count = n;
    Period_.Time = d.T;
    Period_.Value = d.P;
    Context_.CoordinateSystemNo = inputs.CoordinateSystemNo;
    Context_.PeriodNo = inputs.PeriodNo;
    Context_.TestKind = inputs.TestKind;
    Context_.History = &inputs.RateHistory;
    Context_.Period = &Period_;
    Context_.Well = &inputs.Well;
    const auto count = static_cast<std::size_t>(n);
    // A separate pressure history is taken only if it has points and its times and pressures pair
    // up. Otherwise the period's own points are used, moved from index 1 to index 0.
    if (!inputs.HistoryT.empty() && inputs.HistoryT.size() == inputs.HistoryP.size()) {
        HistoryT_ = inputs.HistoryT;
        HistoryP_ = inputs.HistoryP;
    } else {
        for (int i = 1; i <= n && static_cast<std::size_t>(i) < d.P.size(); ++i) {
            HistoryT_.push_back(d.T[static_cast<std::size_t>(i)]);
            HistoryP_.push_back(d.P[static_cast<std::size_t>(i)]);
        }
    }
    // All points start with full weight, so the first fit is an ordinary least-squares one;
    // RobustWeights lowers some of them later. The two arrays must stay parallel to HistoryT_.
    PointWeights_.assign(HistoryT_.size(), 1.0);
    RootWeights_.assign(HistoryT_.size(), 1.0);
    // Size_ fixes the residual length for the life of the object, and each form's indexing relies
    // on it. The data derivative is made here because the data do not change between evaluations.
    // It must use the same operator as the form's model derivative, or the two would differ even
    // for a perfect model.
    switch (form) {
    case TObjectiveForm::Textbook: {
        Size_ = 2 * count;
        DataDerivative_ = LogDerivative(n, d.X, d.Y);
        break;
    }
    case TObjectiveForm::A:
        Size_ = 2 * count;
        DataDerivative_ = LogDerivative(n1, d.DT, d.DP);
        break;
    case TObjectiveForm::B:
        // Form B compares the changes themselves, so DataDerivative_ stays empty and must not be
        // read there.
        Size_ = count;
        break;
    case TObjectiveForm::C:
    case TObjectiveForm::CFromTestTime:
    case TObjectiveForm::D:
        Size_ = count;
        DataDerivative_ = WindowDerivative(n, d.X, d.Y);
        break;
    case TObjectiveForm::E:
        Size_ = static_cast<std::size_t>(n1);
        DataDerivative_ = WindowDerivative(n1, d.DT, d.DP);
        break;
    case TObjectiveForm::Pressure:
        // The history points come first and the optional derivative terms follow. With 200 history
        // points and 50 log-log points the size is 250, or 200 when the derivative weight is zero.
        Size_ = HistoryT_.size() + (DerivativeWeight_ > 0 ? count : 0);
        if (DerivativeWeight_ > 0) {
            DataDerivative_ = LogDerivative(n, d.X, d.Y);
        }
        break;
    }
}

// Values must hold one entry per fitted parameter, in the order of Fitted_. The model is left
// changed on return, and the response calls that follow depend on that state, so evaluations
// sharing one model must not overlap.
bool TObjective::Apply(std::span<const double> values, double& tf, double& pf) {
    for (std::size_t j = 0; j < Fitted_.size(); ++j) {
        Model_.SetValue(Fitted_[j], values[j]);
    }
    // The factors are asked for after the new values have been set and converted, so that they
    // belong to this trial and not to the one before.
    Model_.ToDimensionless(Inputs_.Well);
    tf = Model_.TimeFactor(Inputs_.Well);
    pf = Model_.PressureFactor(Inputs_.Well);
    // Both factors scale results and pf is a divisor, so a zero, negative or non-finite one ends
    // the evaluation before any response is computed.
    return Positive(tf) && Positive(pf);
}

void TObjective::Respond(const std::vector<double>& x, std::vector<double>& out) {
    // The output is sized to the times before the call; a buffer kept by the caller can be reused
    // from one evaluation to the next.
    out.resize(x.size());
    Model_.Responses(Context_, x, out);
}

TResidualVector TObjective::Evaluate(std::span<const double> values) {
    try {
        double tf = 0;
        double pf = 0;
        if (!Apply(values, tf, pf)) {
            // A failed vector keeps the full length, so an optimiser sees the same number of
            // residuals whatever the trial values are.
            return TResidualVector::Failed(Size_);
        }
        switch (Form_) {
        case TObjectiveForm::Textbook:
            return Textbook(tf, pf);
        case TObjectiveForm::A:
            return FormA(tf, pf);
        case TObjectiveForm::B:
            return FormB(tf, pf);
        case TObjectiveForm::C:
            return FormC(tf, pf, false);
        case TObjectiveForm::CFromTestTime:
            return FormC(tf, pf, true);
        case TObjectiveForm::D:
            return FormD(tf, pf);
        case TObjectiveForm::E:
            return FormE(tf, pf);
        case TObjectiveForm::Pressure:
            return PressureHistory(tf, pf);
        }
    } catch (const std::exception&) {
        // An error in the model ends only this evaluation, which ranks last.
    }
    return TResidualVector::Failed(Size_);
}

// There are two kinds of missing answer: an empty vector means the changes are undefined for these
// inputs, and n NaN values mean this trial failed.
std::vector<double> TObjective::PressureChanges(std::span<const double> values) {
    const auto n = static_cast<std::size_t>(Inputs_.Data.Count);
    // These two branches measure time or pressure from the period start, so they need a finite
    // one. The slug and interference branches work from X and do not use it.
    if (Branch_ == TModelBranch::Ordinary || Branch_ == TModelBranch::Threshold) {
        if (!std::isfinite(Inputs_.PeriodStart)) {
            return {};
        }
    }
    try {
        double tf = 0;
        double pf = 0;
        if (Apply(values, tf, pf)) {
            return ModelChanges(tf, pf);
        }
    } catch (const std::exception&) {
    }
    return std::vector<double>(n, NaN);
}

// Unlike PressureChanges, nothing is subtracted at the period start: the model is evaluated at tf
// * T and divided by pf. Branches other than Ordinary get an empty vector.
std::vector<double> TObjective::PressureDrops(std::span<const double> values) {
    if (Branch_ != TModelBranch::Ordinary) {
        return {};
    }
    const TFitData& d = Inputs_.Data;
    const auto n = static_cast<std::size_t>(d.Count);
    try {
        double tf = 0;
        double pf = 0;
        if (Apply(values, tf, pf)) {
            std::vector<double> x(n);
            for (std::size_t i = 0; i < n; ++i) {
                x[i] = tf * d.T[i + 1];
            }
            std::vector<double> r;
            Respond(x, r);
            for (double& v : r) {
                v = std::isfinite(v) ? v / pf : NaN;
            }
            return r;
        }
    } catch (const std::exception&) {
    }
    return std::vector<double>(n, NaN);
}

// ModelChanges laid out from index 1, as the log-log groups' arrays are.
TaryDouble TObjective::ModelChangesFromOne(double tf, double pf) {
    const std::vector<double> change = ModelChanges(tf, pf);
    // Element 0 is a filler so that model[k] belongs to X[k] and Y[k]; the copy therefore starts
    // at position 1.
    TaryDouble model(static_cast<std::size_t>(Inputs_.Data.Count) + 1, 0.0);
    std::copy(change.begin(), change.end(), model.begin() + 1);
    return model;
}

// Works on the model as Apply left it, so Apply must have succeeded with the same tf and pf. The
// result has one value per log-log point, counted from 0.
std::vector<double> TObjective::ModelChanges(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const auto n = static_cast<std::size_t>(d.Count);
    const double start = Inputs_.PeriodStart;
    const double cd = Model_.FirstDimensionlessValue();
    std::vector<double> x(n);
    std::vector<double> r;
    switch (Branch_) {
    case TModelBranch::Ordinary: {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = tf * d.T[i + 1];
        }
        // The period start is added as an extra time so that one call gives all responses. With n
        // = 3 it is r[3], which is read and then removed to leave n values.
        x.push_back(tf * start);
        Respond(x, r);
        const double atStart = r[n];
        r.pop_back();
        for (double& v : r) {
            // The change since the period start, as a magnitude so that falling and rising
            // pressures look alike: responses 5 and 2 with pf = 0.5 give 3 / 0.5 = 6.
            v = std::abs(v - atStart) / pf;
        }
        break;
    }
    case TModelBranch::Slug:
    case TModelBranch::Interference: {
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = tf * d.X[i + 1];
        }
        Respond(x, r);
        for (double& v : r) {
            v = Branch_ == TModelBranch::Slug ? SlugChange(v, pf) : v / pf;
        }
        break;
    }
    case TModelBranch::Threshold:
        for (std::size_t i = 0; i < n; ++i) {
            // This branch is given the time since the period start, divided by cd, and its
            // response already is the change, so no start value is subtracted.
            x[i] = tf * (d.T[i + 1] - start) / cd;
        }
        Respond(x, r);
        for (double& v : r) {
            v = std::abs(v) / pf;
        }
        break;
    }
    // Infinities become NaN as well, leaving callers a single marker for a point without a value.
    for (double& v : r) {
        if (!std::isfinite(v)) {
            v = NaN;
        }
    }
    return r;
}

// Compares pressure change and log derivative in natural logarithms. The first n residuals are the
// pressure group and the next n the derivative group, a layout that GroupWeights and
// DataSensitivity depend on.
TResidualVector TObjective::Textbook(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    const TaryDouble model = ModelChangesFromOne(tf, pf);
    const TaryDouble derivative = LogDerivative(n, d.X, model);
    TResidualVector r = TResidualVector::Failed(Size_);
    // The fitted reference: the model's own pressure at the period start,
    // pi - R(tf start) / pf, with pi at its least-squares level over the
    // pressure-history points (held when the inputs hold it), so that every
    // sample and no single one sets it; s is the pressures' direction of change
    // (from the period's first to its last point).
    std::vector<double> measured(static_cast<std::size_t>(n) + 1, 0.0);
    if (ReferenceFitted_ && Branch_ == TModelBranch::Ordinary && n >= 2 && !HistoryT_.empty() &&
        std::isfinite(Inputs_.PeriodStart)) {
        const double s = d.P[static_cast<std::size_t>(n)] >= d.P[1] ? 1.0 : -1.0;
        // Stays NaN if the history drops cannot be computed. All measured values are then NaN, no
        // point passes the test below, and the evaluation has no used residual.
        double reference = NaN;
        std::vector<double> drops;
        if (HistoryDrops(tf, pf, drops)) {
            double pi = 0;
            if (Inputs_.InitialPressure) {
                pi = *Inputs_.InitialPressure;
            } else {
                for (std::size_t i = 0; i < drops.size(); ++i) {
                    // The mean of pressure plus drop is the least-squares level. Pressures 30 and
                    // 28 with drops 1 and 3 both give 31, so pi = 31; a drop of 0.5 at the start
                    // makes the reference 30.5, and with s = -1 the pressure 28 becomes a change
                    // of 2.5.
                    pi += HistoryP_[i] + drops[i];
                }
                pi /= static_cast<double>(drops.size());
            }
            std::vector<double> atStart;
            Respond({tf * Inputs_.PeriodStart}, atStart);
            reference = pi - atStart[0] / pf;
        }
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            measured[k] = s * (d.P[k] - reference);
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            measured[static_cast<std::size_t>(i)] = d.Y[static_cast<std::size_t>(i)];
        }
    }
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double y = measured[k];
        const double m = model[k];
        const double dd = DataDerivative_[k];
        const double dm = derivative[k];
        // A point counts with both its terms or with neither, so the two groups always have equal
        // numbers of used residuals. A model twice the data gives ln 2, about 0.693, times the
        // weight.
        if (Positive(y) && Positive(m) && Positive(dd) && Positive(dm)) {
            r.Values[k - 1] = Weights_.Pressure * std::log(m / y);
            r.Values[static_cast<std::size_t>(n) + k - 1] = Weights_.Derivative * std::log(dm / dd);
            r.Used[k - 1] = 1;
            r.Used[static_cast<std::size_t>(n) + k - 1] = 1;
        }
    }
    r.Tally();
    return r;
}

// Measures the changes from the first sample, not from the period start, so n samples yield n - 1
// differences and at least three samples are needed.
TResidualVector TObjective::FormA(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        x[static_cast<std::size_t>(i) - 1] = tf * d.T[static_cast<std::size_t>(i)];
    }
    std::vector<double> response;
    Respond(x, response);
    TResidualVector r = TResidualVector::Failed(Size_);
    if (n < 3) {
        return r;
    }
    // q'_k = q_(k+1), lined up with DT and DP.
    TaryDouble q(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= n - 1; ++k) {
        // Response index k belongs to sample k + 1 and index 0 to the first sample, so q[1] is the
        // change from sample 1 to sample 2.
        q[static_cast<std::size_t>(k)] =
            std::abs(response[static_cast<std::size_t>(k)] - response[0]) / pf;
    }
    const TaryDouble Dm = LogDerivative(n - 1, d.DT, q);
    const TaryDouble& Dd = DataDerivative_;
    // The first difference is left out. Each remaining k fills a pair at 2 * (k - 1): with n = 5,
    // k = 2..4 writes entries 2 to 7 of 10, and the others stay unused.
    for (int k = 2; k <= n - 1; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (std::abs(Dd[i]) > 0 && std::abs(Dm[i]) > 0 && std::abs(q[i]) > 0 &&
            std::abs(d.DP[i]) > 0) {
            const std::size_t e = 2 * (i - 1);
            r.Values[e] = Lg(Dd[i]) - Lg(Dm[i]);
            // The two terms have opposite order, data minus model for the derivative and model
            // minus data for the change; squaring removes the difference.
            r.Values[e + 1] = Lg(q[i]) - Lg(d.DP[i]);
            r.Used[e] = r.Used[e + 1] = 1;
        }
    }
    r.Tally();
    return r;
}

TResidualVector TObjective::FormB(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    std::vector<double> x;
    // The model is asked for the first n - 1 points only; the zero appended afterwards keeps v as
    // long as the data, and its point is skipped by the test for a non-zero model.
    for (int i = 1; i <= n - 1; ++i) {
        x.push_back(tf * d.X[static_cast<std::size_t>(i)]);
    }
    std::vector<double> v;
    Respond(x, v);
    v.push_back(0.0); // the last point stays out
    TResidualVector r = TResidualVector::Failed(Size_);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double model = i == n                          ? 0.0
                             : Branch_ == TModelBranch::Slug ? SlugChange(v[k - 1], pf)
                                                             : v[k - 1] / pf;
        if (model != 0 && d.Y[k] != 0) {
            r.Values[k - 1] = Lg(d.Y[k]) - Lg(model);
            r.Used[k - 1] = 1;
        }
    }
    r.Tally();
    return r;
}

// Compares only the window derivatives of the slug change, so a constant offset between data and
// model has no effect.
TResidualVector TObjective::FormC(double tf, double pf, bool fromTestTime) {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    // The model at every point, the last too: a last value left at 0 against
    // the data's own last rise would turn the model's derivative there and
    // outweigh every other point.
    std::vector<double> x;
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The flag changes only the times at which the model is evaluated. The derivative below is
        // still taken over d.X, like that of the data, so both share one abscissa.
        x.push_back(fromTestTime ? tf * d.T[k] : tf * d.X[k]);
    }
    std::vector<double> response;
    Respond(x, response);
    TaryDouble v(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        v[static_cast<std::size_t>(i)] = SlugChange(response[static_cast<std::size_t>(i) - 1], pf);
    }
    TResidualVector r = TResidualVector::Failed(Size_);
    PositiveDerivativeTerms(n, DataDerivative_, WindowDerivative(n, d.X, v), r);
    return r;
}

TResidualVector TObjective::FormD(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    const double rho = Inputs_.DistanceRatio;
    std::vector<double> x(static_cast<std::size_t>(n));
    TaryDouble s(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        x[k - 1] = tf * d.X[k];
        // The model derivative is taken over the dimensionless time divided by the squared
        // distance ratio: a time of 8 with rho = 2 gives 2.
        s[k] = x[k - 1] / (rho * rho);
    }
    std::vector<double> response;
    Respond(x, response);
    TaryDouble v(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        v[static_cast<std::size_t>(i)] = response[static_cast<std::size_t>(i) - 1] / pf;
    }
    TResidualVector r = TResidualVector::Failed(Size_);
    // Written as "not greater" so that a NaN response at the last point also ends the evaluation
    // here.
    if (n < 1 || !(v[static_cast<std::size_t>(n)] > 1e-9)) {
        return r; // the last point evaluated shows no response: an empty sum
    }
    const TaryDouble Dm = WindowDerivative(n, s, v);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        r.Values[k - 1] = Lg(DataDerivative_[k]) - Lg(Dm[k]);
        r.Used[k - 1] = 1;
    }
    r.Tally();
    return r;
}

// Works on the n - 1 time differences DT, with the model times divided by cd as in the Threshold
// branch of ModelChanges. A record of one point or none leaves no terms.
TResidualVector TObjective::FormE(double tf, double pf) {
    const TFitData& d = Inputs_.Data;
    const int n1 = std::max(d.Count - 1, 0);
    const double cd = Model_.FirstDimensionlessValue();
    std::vector<double> x(static_cast<std::size_t>(n1));
    for (int k = 1; k <= n1; ++k) {
        x[static_cast<std::size_t>(k) - 1] = tf * d.DT[static_cast<std::size_t>(k)] / cd;
    }
    std::vector<double> response;
    Respond(x, response);
    TaryDouble v(static_cast<std::size_t>(n1) + 1, 0.0);
    for (int k = 1; k <= n1; ++k) {
        v[static_cast<std::size_t>(k)] = response[static_cast<std::size_t>(k) - 1] / pf;
    }
    TResidualVector r = TResidualVector::Failed(Size_);
    PositiveDerivativeTerms(n1, DataDerivative_, WindowDerivative(n1, d.DT, v), r);
    return r;
}

// Returns false if even one drop is not finite, because a single NaN would spoil the mean level
// and the sum of squares. HistoryX_ is overwritten on each call, so calls on one object must not
// overlap.
bool TObjective::HistoryDrops(double tf, double pf, std::vector<double>& drops) {
    // The times in a buffer kept between evaluations; the drops divided first
    // and checked after, a loop each.
    std::vector<double>& x = HistoryX_;
    x.resize(HistoryT_.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = tf * HistoryT_[i];
    }
    Respond(x, drops);
    for (double& v : drops) {
        v /= pf;
    }
    return std::all_of(drops.begin(), drops.end(), [](double v) { return std::isfinite(v); });
}

// Compares pressures directly, in their own units, over the whole history. The initial pressure is
// either given or solved for here, so the optimiser need not search for it.
TResidualVector TObjective::PressureHistory(double tf, double pf) {
    TResidualVector r = TResidualVector::Failed(Size_);
    std::vector<double>& drops = HistoryDrops_;
    if (HistoryT_.empty() || !HistoryDrops(tf, pf, drops)) {
        return r;
    }
    const std::size_t m = HistoryT_.size();
    double pi = 0;
    if (Inputs_.InitialPressure) {
        pi = *Inputs_.InitialPressure;
    } else {
        double sum = 0, weight = 0;
        for (std::size_t i = 0; i < m; ++i) {
            sum += PointWeights_[i] * (HistoryP_[i] + drops[i]);
            weight += PointWeights_[i];
        }
        // The weighted mean minimises the weighted sum of squares for these drops. It must use the
        // same weights as the residuals below, or pi would not be the best level for them.
        pi = sum / weight;
    }
    // Stored only once the drops have proved finite, so a failed evaluation leaves the previous
    // value in place.
    LastInitialPressure_ = pi;
    for (std::size_t i = 0; i < m; ++i) {
        // The root weight is applied because the residual is squared later: weight 0.25 and error
        // 2 give a residual of 1, whose square equals 0.25 * 4.
        r.Values[i] = RootWeights_[i] * (pi - drops[i] - HistoryP_[i]);
        r.Used[i] = 1;
    }
    if (DerivativeWeight_ > 0) {
        const TFitData& d = Inputs_.Data;
        const int n = d.Count;
        const TaryDouble model = ModelChangesFromOne(tf, pf);
        const TaryDouble derivative = LogDerivative(n, d.X, model);
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (std::isfinite(derivative[k]) && std::isfinite(DataDerivative_[k]) && d.X[k] > 0) {
                // These terms start after the m history residuals. They are differences of
                // magnitudes and not of logarithms, so a zero derivative is allowed and only
                // non-finite ones are skipped.
                r.Values[m + k - 1] =
                    DerivativeWeight_ * (std::abs(derivative[k]) - std::abs(DataDerivative_[k]));
                r.Used[m + k - 1] = 1;
            }
        }
    }
    r.Tally();
    return r;
}

// Lowers the weight of history points that lie far from the fit and tells whether any weight moved
// by more than the tolerance, so that a caller can refit until it returns false. The residuals
// must come from an evaluation made with the current weights.
bool TObjective::RobustWeights(const TResidualVector& r, double tolerance) {
    const std::size_t m = PointWeights_.size();
    if (Form_ != TObjectiveForm::Pressure || m < 4 || r.Values.size() < m || !r.Usable()) {
        return false;
    }
    std::vector<double> raw(m);
    for (std::size_t i = 0; i < m; ++i) {
        // Dividing by the root of the old weight restores the plain error, so weights do not build
        // up from round to round and a point can return to full weight.
        raw[i] = std::abs(r.Values[i]) / std::sqrt(PointWeights_[i]);
    }
    // A copy is partly sorted because raw has to stay in point order for the weights below. For m
    // = 4 the element taken is sorted[2], the third smallest.
    std::vector<double> sorted = raw;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(m / 2),
                     sorted.end());
    const double bound = 1.5 * 1.4826 * sorted[m / 2];
    // A zero median means that more than half the errors are zero or that the upper middle one is;
    // no scale can be formed, and the old weights stay.
    if (!(bound > 0) || !std::isfinite(bound)) {
        return false;
    }
    bool moved = false;
    for (std::size_t i = 0; i < m; ++i) {
        // With a median of 1 the bound is 2.2239: an error of 2 keeps weight 1, and an error of
        // 4.4478 gets 0.5. Beyond the bound the weight falls in inverse proportion to the error.
        const double w = raw[i] > bound ? bound / raw[i] : 1.0;
        moved = moved || std::abs(w - PointWeights_[i]) > tolerance;
        PointWeights_[i] = w;
        RootWeights_[i] = std::sqrt(w);
    }
    return moved;
}

// Gives the root mean square pressure error without robust weights; errors of 3 and 4 give about
// 3.54. On entry pi may hold a level to use, and on return it holds the level used, or NaN on
// failure.
double TObjective::PressureMisfit(std::span<const double> values, double& pi) {
    const double given = pi;
    pi = NaN;
    try {
        double tf = 0;
        double pf = 0;
        std::vector<double> drops;
        if (HistoryT_.empty() || !Apply(values, tf, pf) || !HistoryDrops(tf, pf, drops)) {
            return NaN;
        }
        const std::size_t m = HistoryT_.size();
        // The level fixed by the inputs goes first, then the caller's finite pi, and only then the
        // mean over the history. Passing NaN therefore asks for a fitted level.
        if (Inputs_.InitialPressure) {
            pi = *Inputs_.InitialPressure;
        } else if (std::isfinite(given)) {
            pi = given;
        } else {
            double sum = 0;
            for (std::size_t i = 0; i < m; ++i) {
                sum += HistoryP_[i] + drops[i];
            }
            pi = sum / static_cast<double>(m);
        }
        double squares = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const double e = pi - drops[i] - HistoryP_[i];
            squares += e * e;
        }
        return std::sqrt(squares / static_cast<double>(m));
    } catch (const std::exception&) {
        return NaN;
    }
}

// Proposes weights that give both groups equal mean squares; it changes nothing in the object. The
// residuals must have been made with the current Weights_, since those are divided out again.
TResidualWeights TObjective::GroupWeights(const TResidualVector& r) const {
    const auto n = static_cast<std::size_t>(Inputs_.Data.Count);
    if (Form_ != TObjectiveForm::Textbook || r.Values.size() != 2 * n || !r.Usable()) {
        return Weights_;
    }
    // The mean squares of the two groups without their weights.
    double sum[2] = {0, 0};
    int used[2] = {0, 0};
    for (std::size_t e = 0; e < 2 * n; ++e) {
        if (r.Used[e]) {
            const int g = e < n ? 0 : 1;
            sum[g] += r.Values[e] * r.Values[e];
            ++used[g];
        }
    }
    const double pressure = sum[0] / used[0] / (Weights_.Pressure * Weights_.Pressure);
    const double derivative = sum[1] / used[1] / (Weights_.Derivative * Weights_.Derivative);
    const double ratio = std::sqrt(derivative / pressure);
    if (!Positive(ratio)) {
        return Weights_;
    }
    // With unit weights and mean squares of 0.01 for pressure and 0.04 for the derivative, the
    // ratio is 2 and the result is {2, 1}: both weighted mean squares become 0.04.
    return {Weights_.Derivative * ratio, Weights_.Derivative};
}

// Gives the change of each Textbook residual per unit change of the data value at zero-based point
// j. Other forms, or a j past the end, get a column of zeros.
std::vector<double> TObjective::DataSensitivity(std::size_t j) const {
    const TFitData& d = Inputs_.Data;
    const int n = d.Count;
    const auto count = static_cast<std::size_t>(n);
    std::vector<double> column(2 * count, 0.0);
    if (Form_ != TObjectiveForm::Textbook || j >= count) {
        return column;
    }
    const double y = d.Y[j + 1];
    // The derivative of Weight * ln(m / y) by y: with weight 1 and y = 4 it is -0.25.
    column[j] = -Weights_.Pressure / y;
    // The log derivative x W(y) changes with each y through the window
    // derivative's Jacobian: two terms a point in the central part, a few more
    // at the scaled ends. Made once for all points: a derivative of the whole
    // record for each point made the intervals of a long record cost more than
    // the fit.
    if (DataColumns_.empty()) {
        // The first call fills this store although the method is const, so first calls from
        // several threads need ordering by the caller.
        DataColumns_.resize(count);
        const TWindowJacobian rows = WindowDerivativeJacobian(n, d.X, d.Y);
        for (std::size_t i = 1; i <= count && i < rows.size(); ++i) {
            for (const auto& [k, value] : rows[i]) {
                if (k >= 1 && static_cast<std::size_t>(k) <= count) {
                    // Turns the Jacobian from rows by point into columns by data value. An entry
                    // (2, 0.5) in rows[3] with X[3] = 4 becomes (3, 2) in DataColumns_[1].
                    DataColumns_[static_cast<std::size_t>(k) - 1].emplace_back(i, value * d.X[i]);
                }
            }
        }
    }
    for (const auto& [i, change] : DataColumns_[j]) {
        // Skipping zero changes avoids 0 / 0 where the data derivative is zero, which would put
        // NaN into the column.
        if (change != 0) {
            column[count + i - 1] += -Weights_.Derivative * change / DataDerivative_[i];
        }
    }
    return column;
}

// Counts data points, not residuals. In the pressure form only the history part is counted, so
// derivative terms cannot hide a skipped sample.
int TObjective::SkippedPoints(const TResidualVector& r) const {
    if (Form_ == TObjectiveForm::Pressure) {
        int used = 0;
        for (std::size_t i = 0; i < HistoryT_.size() && i < r.Used.size(); ++i) {
            used += r.Used[i] ? 1 : 0;
        }
        return static_cast<int>(HistoryT_.size()) - used;
    }
    // Textbook and A use residuals in pairs: five points with six used residuals give 5 - 6 / 2 =
    // 2 skipped. Points a form leaves out by design, such as the last one in form B, count as
    // skipped too.
    const int perPoint = Form_ == TObjectiveForm::Textbook || Form_ == TObjectiveForm::A ? 2 : 1;
    return Inputs_.Data.Count - r.UsedCount / perPoint;
}

// Turns the sum into a score where larger is better: a sum of 0.25 gives 4. Unusable residuals
// score 0, and a perfect match gets the largest double instead of a division by zero.
double TObjective::Fitness(const TResidualVector& r) {
    if (!r.Usable()) {
        return 0.0;
    }
    if (r.Sum == 0.0) {
        return std::numeric_limits<double>::max();
    }
    return 1.0 / r.Sum;
}

} // namespace tavix
