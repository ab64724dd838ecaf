#pragma once
// What every engine minimises, as a vector of residuals whose sum of squares is
// the misfit.
//
// The textbook residuals (the default) compare, at each selected point i, the
// model's pressure change since the start of the period with the measured one
// and the two log derivatives (x dp/dx by the same Bourdet window,
// WindowDerivative, on the points' coordinate times X), both on the log-log
// plot's scale:
//   r_p,i = w_p ln(dp_model,i / dp_i),
//   r_d,i = w_d ln(dp'_model,i / dp'_i).
// The two groups scatter very differently: the window derivative magnifies the
// pressure's noise (0.1 % on dp gives some 5 % on dp'), so with equal weights
// the derivative group decides the fit alone and k, S and a boundary distance
// wander by ten percent and more. GroupWeights gives the weights that bring the
// groups to the same scatter at a point (the Levenberg-Marquardt search reweights
// from its optimum until they settle), and DataSensitivity the residuals' change
// with each measured dp, from which the intervals carry the pressure's noise
// through both groups, so that the derivative, which only restates the pressure
// data, is not counted as independent evidence.
// A point where any of the four values is not positive or not finite is left out
// (both its residuals) and counted. The model's pressure change is
// |R(tf T_i) - R(tf start)| / pf for the ordinary models, R being the
// superposition over the rate history on its own clock (T_i and the history's
// times are read on one clock, which need not start at 0: each rate change
// counts from its own time), R(tf X_i / CD) / pf for the slug test,
// R(tf X_i) / pf for the interference test and |R(tf (T_i - start) / CD)| / pf
// for the threshold-gradient models.
//
// The specified objective forms A to E of the matching remain selectable; each
// is a vector of the signed terms whose squares its sum adds up (lg = log10 |.|):
//   A  lg Dd_k - lg Dm_k and lg q'_k - lg DP_k for k = 2..n-1 where all four are
//      non-zero (q_i = |R(tf T_i) - R(tf T_1)| / pf, q'_k = q_k+1,
//      both derivatives LogDerivative on DT);
//   B  lg Y_i - lg v_i where both are non-zero, v_i = R(tf X_i / CD) / pf (slug)
//      or R(tf X_i) / pf (interference) for i < n and v_n = 0;
//   C  lg Dd_i - lg Dm_i where both are positive, WindowDerivative on X of Y and
//      of v_i = R(tau_i / CD) / pf (i < n, v_n = 0), tau_i = tf X_i, or
//      tf T_i for the wide search;
//   D  lg Dd_i - lg Dm_i at every point, the model's derivative on
//      s_i = tf X_i / rho^2 of v_i = R(tf X_i) / pf, only when v_n > 1e-9
//      (the last point evaluated);
//   E  lg Dd_k - lg Dm_k where both are positive, WindowDerivative on DT of DP
//      and of v_k = R(tf DT_k / CD) / pf.
// An evaluation that fails (an error in the model, a factor that is not positive
// and finite), uses no entry, or meets a value that is not finite ranks last.
//
// The pressure-history residuals (Pressure) compare the measured pressures
// themselves (the analysed period's, or the whole record's: TFitInputs::History)
// with the model's full rate superposition, as a nonlinear regression of a well
// test does:
//   r_i = sqrt(w_i) (pi - R(tf t_i) / pf - p_i)   (MPa),
// pi held (TFitInputs::InitialPressure) or fitted: for every candidate the
// weighted least-squares level sum w_i (p_i + drop_i) / sum w_i, so that pi is
// an unknown of the regression without a dimension of the search. The weights
// w_i are 1 until the robust reweighting (RobustWeights) brings a sample that
// lies far off the others' scatter (a clock error, a gauge jump) down to the
// Huber weight. An optional derivative group adds, at each selected point,
//   r_d,i = w_d (dp'_model,i - dp'_i)   (MPa, the log derivatives of Objective's
// textbook group), which no level or single sample moves.

#include "tavix/matching/FitControl.h"
#include "tavix/matching/FitInputs.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/LeastSquares.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

enum class TModelBranch { Ordinary, Slug, Interference, Threshold };

// "BAAAAAAAAA" slug test, "CAAAAAAAAA" interference test, the threshold-gradient
// codes, every other code ordinary.
TModelBranch BranchOfModelCode(std::string_view code);

enum class TObjectiveForm { Textbook, A, B, C, CFromTestTime, D, E, Pressure };

// The specified form an engine uses for a branch: LM B/B/A/A, the particle swarm
// D/C/A/A, the wide search D/C(test time)/E/A (interference, slug, threshold,
// ordinary).
TObjectiveForm SpecifiedForm(TFitEngine engine, TModelBranch branch);

// What a fit minimises: the textbook residuals, the engine's specified form
// for the model's branch (SpecifiedForm), the pressure history (ordinary least
// squares on the pressures), the pressure history robust to outliers (the same
// residuals, their samples reweighted by Huber's weights from the optimum), or
// one of the forms A to E chosen for every engine.
enum class TObjectiveKind {
    Textbook,
    Forms,
    Pressure,
    FormA,
    FormB,
    FormC,
    FormD,
    FormE,
    RobustPressure
};
// "textbook", "forms", "pressure", "robust" or "A" to "E"; nothing for another
// text.
std::optional<TObjectiveKind> ParseObjectiveKind(std::string_view name);
const char* ObjectiveKindName(TObjectiveKind kind);

// The form an engine minimises for a kind on a model's branch: the pressure
// history (plain or robust) on the ordinary branch (the textbook residuals on the others, which
// are not fitted on a rate history), the specified form of the engine and
// branch, or the form chosen (C from the test time for the wide search, as
// the specified forms take it).
TObjectiveForm ObjectiveFormOf(TFitEngine engine, TModelBranch branch, TObjectiveKind kind);
// Whether a chosen form is defined for a branch: A for every branch, B for
// the slug and interference tests, C for the slug test, D for the interference
// test, E for the threshold-gradient models; the other kinds for every branch.
bool ObjectiveKindApplies(TObjectiveKind kind, TModelBranch branch);
// Whether the kind reweights the pressure history's samples (Huber weights).
inline bool IsRobustKind(TObjectiveKind kind) {
    return kind == TObjectiveKind::RobustPressure;
}
// Why a chosen form does not apply, in words ("form B is defined for the slug
// and interference tests only"); empty when it applies.
std::string ObjectiveKindRefusal(TObjectiveKind kind, TModelBranch branch);

struct TResidualWeights {
    double Pressure = 1;
    double Derivative = 1;
};

class TObjective {
public:
    // fitted: the fit-list indexes whose values Evaluate writes, in order.
    // derivativeWeight: the pressure-history form's derivative group (none at 0).
    TObjective(IFitModel& model, const TFitInputs& inputs, std::vector<int> fitted,
               TObjectiveForm form, TResidualWeights weights = {}, double derivativeWeight = 0);

    TObjectiveForm Form() const { return Form_; }
    std::size_t Size() const { return Size_; }
    // The pressure-history samples (the first residual entries of that form).
    std::size_t HistorySize() const { return HistoryT_.size(); }
    TResidualWeights Weights() const { return Weights_; }
    void SetWeights(TResidualWeights weights) { Weights_ = weights; }

    // The textbook weights under which the two groups of r (evaluated with the
    // present weights) have the same root-mean-square: the derivative group's
    // weight kept, the pressure group's scaled. The present weights when r is not
    // textbook or either group is empty or without scatter.
    TResidualWeights GroupWeights(const TResidualVector& r) const;
    // The change of every textbook residual (pressure group, then derivative
    // group) with the measured pressure change of point j (from 0), at the present
    // weights, whatever the model; zeros for the other forms.
    std::vector<double> DataSensitivity(std::size_t j) const;

    // Writes the fitted values into the model, converts, and evaluates.
    TResidualVector Evaluate(std::span<const double> values);
    // The model's pressure change since the period start at each point (MPa,
    // from index 0) for the values, as the textbook residuals define it; NaN where
    // it is not a number. Empty when the period start is not known.
    std::vector<double> PressureChanges(std::span<const double> values);
    // The model's pressure drop from the initial pressure at each point (MPa,
    // from index 0) for the values: R(tf T_i) / pf over the whole rate
    // history, so that the matched pressure is pi - drop (production positive).
    // NaN where it is not a number; empty for a model off the ordinary branch,
    // whose responses are not counted from the history's start.
    std::vector<double> PressureDrops(std::span<const double> values);
    // The textbook residuals' reference (TFitInputs::ReferenceFitted): off at
    // construction, the measured Y anchoring them, so that a start far from the
    // optimum meets data that do not move; a search turns it on to refine.
    void SetReferenceFitted(bool on) { ReferenceFitted_ = on && Inputs_.ReferenceFitted; }
    bool ReferenceFitted() const { return ReferenceFitted_; }
    // Selected points none of whose entries counted.
    int SkippedPoints(const TResidualVector& r) const;

    // The pressure-history form: the Huber weights of its pressure residuals r
    // (evaluated with the present weights): 1 within 1.5 robust standard
    // deviations (1.4826 times the median absolute residual), that bound over
    // |r| beyond it. True when they differ from the present ones by more than
    // `tolerance`; the weights are then taken.
    bool RobustWeights(const TResidualVector& r, double tolerance);
    // The initial pressure of the last pressure-history evaluation (MPa; NaN
    // before one).
    double LastInitialPressure() const { return LastInitialPressure_; }
    // The root-mean-square difference (MPa) between the measured pressures of
    // the pressure-history points and the model's superposition at the values,
    // with pi held when the inputs hold it, else at the pi given (when finite)
    // or at its least-squares level; pi is set to the one used. NaN when the
    // model gives no value there.
    double PressureMisfit(std::span<const double> values, double& pi);

    // 1 / misfit, higher is better: 0 for an evaluation that failed or used no
    // entry, the largest double for an exact fit.
    static double Fitness(const TResidualVector& r);

private:
    // Writes the values and returns tf and pf, or false.
    bool Apply(std::span<const double> values, double& tf, double& pf);
    void Respond(const std::vector<double>& x, std::vector<double>& out);
    TResidualVector Textbook(double tf, double pf);
    TResidualVector FormA(double tf, double pf);
    TResidualVector FormB(double tf, double pf);
    TResidualVector FormC(double tf, double pf, bool fromTestTime);
    TResidualVector FormD(double tf, double pf);
    TResidualVector FormE(double tf, double pf);
    TResidualVector PressureHistory(double tf, double pf);
    // The drop R / pf at the pressure-history points; false where not finite.
    bool HistoryDrops(double tf, double pf, std::vector<double>& drops);
    std::vector<double> ModelChanges(double tf, double pf);
    TaryDouble ModelChangesFromOne(double tf, double pf);

    IFitModel& Model_;
    const TFitInputs& Inputs_;
    std::vector<int> Fitted_;
    TObjectiveForm Form_;
    TResidualWeights Weights_;
    TModelBranch Branch_;
    TResponseContext Context_;
    TTestDataRecord Period_;
    std::size_t Size_ = 0;
    TaryDouble DataDerivative_; // the data's derivative of the form, from index 1
    double DerivativeWeight_ = 0;
    bool ReferenceFitted_ = false;
    std::vector<double> HistoryT_, HistoryP_; // the pressure-history points
    std::vector<double> PointWeights_;        // their robust weights
    std::vector<double> RootWeights_;         // and the weights' square roots
    std::vector<double> HistoryX_;            // their dimensionless times and
    std::vector<double> HistoryDrops_;        // drops at the last evaluation
    double LastInitialPressure_ = std::numeric_limits<double>::quiet_NaN();
    // The data derivative's change with each measured change (point j from 0:
    // the derivative points i from 1 and the change of dp'_i), made on the
    // first DataSensitivity call from the window derivative's Jacobian.
    mutable std::vector<std::vector<std::pair<std::size_t, double>>> DataColumns_;
};

} // namespace tavix
