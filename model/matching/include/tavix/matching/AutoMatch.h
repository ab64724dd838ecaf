#pragma once
// The three native fitting engines of the automatic matching and the initial-
// pressure estimate.
//
//   TAutoMatch_LM    Levenberg-Marquardt from the model's current values;
//   TAutoMatch_LZQ   the particle swarm (7,411 evaluations);
//   TAutoMatch_GFSS  the wide search (32,540 evaluations).
//
// Each Fit works on its own copy of the inputs and fits the parameters of the
// fit list that are selected for fitting, except the initial pressure ("pi"),
// which no native engine changes; the others keep their values. All three
// search in the scaled variables of Scaling.h and minimise the residuals of
// Objective.h (the textbook residuals by default, the specified objective forms
// on request), and all three give confidence intervals at their optimum from the
// residual Jacobian there.
//
// Bad input (no parameter to fit, fewer selected points than fitted parameters,
// bounds with lower >= upper, a start value outside its bounds, a malformed
// record or history, a model that gives no usable point at the start) raises
// EFitInput before any iteration, with nothing changed. A run writes its best
// point into the value and the matched value of the fitted parameters, also when
// it was stopped or reached a limit (the result says so); a run that fails puts
// the starting values back and reports why. A stopped run's point is the best
// it found: the lowest objective of all its starts, never its last iterate.
//
// The Levenberg-Marquardt search starts from several points: the model's
// values and the candidates the record's estimate hands on (TFitOptions::
// Candidates): the estimate's to its end, each other one for at most
// StallIterations iterations and on when it is still descending below the
// lowest end so far; the lowest end kept. A further start that lies in the
// basin of an end already refined (every value within a factor of 2 of it on
// a logarithmic scale, 2 % of its interval on a linear one) and no lower is
// only evaluated. A run is converged (TFitResult::Converged) only when
// its engine ended normally, the gradient and step tests hold at its answer
// (TConvergenceTests) and no start ended lower.
//
// Evaluations counts the search's own model evaluations (on the pressure
// history the wide search's include its archive's 40 once more, when its last
// iterations turn from the model's ranking responses to the full ones; see
// SearchSwarm in AutoMatch.cpp). Besides them a run
// evaluates its start once to check it, the swarm searches their best point
// once more for its residuals, and every run that was not stopped two points
// per fitted parameter for the intervals (IntervalEvaluations; the progress
// reports count on through them).

#include "tavix/matching/Confidence.h"
#include "tavix/matching/FitControl.h"
#include "tavix/matching/FitInputs.h"
#include "tavix/matching/FitModel.h"
#include "tavix/matching/Objective.h"
#include "tavix/matching/StartEstimate.h"

#include <limits>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tavix {

struct TFitOptions {
    TObjectiveKind Objective = TObjectiveKind::Textbook;
    // The textbook groups' weights: those of a swarm search and of intervals at
    // given values, and the Levenberg-Marquardt search's first.
    TResidualWeights Weights;
    // The Levenberg-Marquardt search on the textbook residuals refits with the
    // weights that give both groups the same scatter at its optimum
    // (TObjective::GroupWeights), from that optimum, until they change by less
    // than ReweightTolerance (relative) or after MaxReweights refits.
    bool ReweightGroups = true;
    int MaxReweights = 10;
    double ReweightTolerance = 1e-3;
    long MaxEvaluations = 0;   // 0: none beyond the engine's own
    int MaxIterations = 10000; // Levenberg-Marquardt outer iterations
    double ConfidenceLevel = 0.95;
    // The intervals' Jacobian by central differences (two evaluations per
    // fitted parameter), or by forward ones (one per parameter) for a model
    // whose evaluations are dear, such as a Python engine's forward runs.
    bool CentralIntervalSteps = true;
    // The residuals of a well test scatter unevenly and the textbook derivative
    // group restates the pressure data (see Confidence.h): Data for the textbook
    // residuals, Robust for the specified forms (which Data falls back to);
    // Classical for data of one scatter.
    TCovariance Covariance = TCovariance::Data;
    // The pressure-history residuals: the weight of their derivative group (0:
    // none). Ordinary least squares on the pressures unless the objective is
    // the robust one (TObjectiveKind::RobustPressure: Huber weights, refitted
    // from the optimum until they settle, at most MaxReweights times). A swarm
    // search on them ends with the Levenberg-Marquardt search from its best point.
    double DerivativeWeight = 0;
    // The Levenberg-Marquardt search's further starts (per fit-list index,
    // internal units: TStartProposal::Candidates; only the fitted values are
    // read, moved into their bounds). None given: on the pressure history of
    // an ordinary model the record's estimate is made once for the run
    // (ProposeStartValues) and its candidates taken, unless
    // EstimateCandidates is false.
    std::optional<std::vector<std::vector<double>>> Candidates;
    bool EstimateCandidates = true;
    // The starts refined, the model's values first, then the candidates in
    // order (those within StartTolerance of an earlier one in every scaled
    // variable dropped); the others are only evaluated, and one that lies
    // lower than the answer leaves the run not converged. The record's
    // estimate (the first candidate; the model's values when there is none)
    // runs first and to the run's own limit, each other start for at most
    // StallIterations iterations, and on to the limit while it is descending
    // below the lowest end so far.
    int MaxStarts = 1 + MaxStartCandidates;
    double StartTolerance = 1e-3;
    int StallIterations = 40;
};

// The tests of an answer, on the central-difference Jacobian J of the
// residuals r at it (the intervals' own), over the fitted parameters that are
// free there (not at a bound with the gradient pointing out of the box):
//   gradient  the cosine between r and the space of the free columns of J
//             (Stationarity), at most Errors / sqrt(m - n): 0 at a stationary
//             point, and the Gauss-Newton step the gradient implies is at
//             most Errors standard errors long (in the parameters' joint
//             metric): a tenth of the uncertainty the record's scatter
//             leaves, which no further refinement would change;
//   step      that step moves no scaled variable by more than StepTolerance
//             or by more than Errors of its own standard error;
//   starts    no start of the search ended, or lay, lower than the answer.
// The residuals' roundoff (the inversion's, some 1e-6 of the pressure
// change) keeps a search from locating the optimum much closer than that.
// A fit whose misfit fell below 1e-12 of its start's (an exact fit, whose
// residuals are the roundoff itself) passes the first two.
struct TConvergenceTests {
    static constexpr double Errors = 0.1;
    static constexpr double StepTolerance = 1e-5;

    bool Checked = false; // made at the answer (not for a stopped or failed run)
    double Gradient = std::numeric_limits<double>::quiet_NaN();      // the cosine
    double GradientLimit = std::numeric_limits<double>::quiet_NaN(); // Errors / sqrt(m - n)
    double Step = std::numeric_limits<double>::quiet_NaN();          // largest scaled step
    bool GradientHolds = false;
    bool StepHolds = false;
    bool LowestStart = true;
    // The fitted positions (into TFitResult::Fitted) at a bound of their
    // search, held there by the gradient: their intervals are not determined.
    std::vector<int> AtBound;

    bool Hold() const { return Checked && GradientHolds && StepHolds && LowestStart; }
    // Why not, in words ("the gradient test fails: ..."); empty when they hold.
    std::string Failure() const;
};

struct TFitResult {
    TFitEngine Engine = TFitEngine::LevenbergMarquardt;
    TFitEnd End = TFitEnd::Failed;
    std::string Message; // why it ended, in words
    TObjectiveForm Form = TObjectiveForm::Textbook;
    std::vector<int> Fitted;                   // fit-list indexes of the fitted parameters
    std::vector<double> Values;                // their best values
    std::vector<TParameterInterval> Intervals; // their intervals at the best point
    double Misfit = 0;                         // the objective's sum at the best point
    long Evaluations = 0;                      // evaluations of the search itself
    long IntervalEvaluations = 0;              // evaluations for the intervals
    int Iterations = 0;
    TResidualWeights Weights; // the textbook groups' weights at the end
    int UsedPoints = 0;       // selected points that counted at the best point
    int SkippedPoints = 0;    // and those left out
    // The model's pressure change since the period start at each selected point
    // (MPa, from index 0) at the best point; empty when not computed (a stopped
    // run, or no period start).
    std::vector<double> ModelPressureChange;
    // The pressure history at the best point: the root-mean-square difference
    // (MPa) between the measured pressures of the pressure-history points and the
    // model's superposition, and the initial pressure it takes (the fitted or
    // held one of the pressure-history residuals; for the other residuals the
    // least-squares level). NaN when not computed.
    double PressureMisfit = std::numeric_limits<double>::quiet_NaN();
    double InitialPressure = std::numeric_limits<double>::quiet_NaN();

    // False when the search found no values with a lower objective than the
    // start's: the start values are then the answer (the objectives compared
    // where no reweighting changes them: not the textbook groups', not the
    // robust pressure history's).
    bool ImprovedOnStart = true;

    TConvergenceTests Tests;
    int StartsRefined = 0;        // the Levenberg-Marquardt search's starts refined
    int StartsEvaluated = 0;      // and those only evaluated
    long EstimateEvaluations = 0; // of the record's estimate, when the run made it
    double EstimateSeconds = 0;   // and its time
    int SamplesBeforeRates = 0;   // TFitInputs::SamplesBeforeRates, handed on

    // Converged (Levenberg-Marquardt) or finished its iterations (the swarms).
    bool EndedNormally() const { return End == TFitEnd::Converged || End == TFitEnd::Finished; }
    // Ended normally, and the tests hold at the answer.
    bool Converged() const { return EndedNormally() && Tests.Hold(); }
    // Why the run is not converged, in words; empty when it is.
    std::string NotConvergedReason() const;
};

class TAutoMatch_LM {
public:
    TFitResult Fit(IFitModel& model, const TFitInputs& inputs, const TFitOptions& options,
                   TFitControl& control);
};

class TAutoMatch_LZQ {
public:
    TFitResult Fit(IFitModel& model, const TFitInputs& inputs, const TFitOptions& options,
                   TFitControl& control, std::mt19937_64& random);
};

class TAutoMatch_GFSS {
public:
    TFitResult Fit(IFitModel& model, const TFitInputs& inputs, const TFitOptions& options,
                   TFitControl& control, std::mt19937_64& random);
};

// The engine by name (the LM ignores the generator).
TFitResult RunAutoMatch(TFitEngine engine, IFitModel& model, const TFitInputs& inputs,
                        const TFitOptions& options, TFitControl& control, std::mt19937_64& random);

// The intervals of the fitted parameters at their present values: an optimum
// found elsewhere (a Python engine's, applied to the model), from the residuals
// the options select for the engine. The model keeps its values; bad input
// raises EFitInput as for a fit.
std::vector<TParameterInterval> IntervalsAtCurrentValues(TFitEngine engine, IFitModel& model,
                                                         const TFitInputs& inputs,
                                                         const TFitOptions& options,
                                                         TFitControl& control);

struct TInitialPressureEstimate {
    bool Valid = false;
    double Value = 0;   // MPa: the estimate, kept as computed even when not valid
    std::string Reason; // why it is not valid
};

class TAutoMatch_GA {
public:
    // pi's value plus the mean of measured - simulated (MPa) over the inner
    // points (all but the first and the last; four points average the middle two;
    // one or two points average those). No point, or a result that is not
    // positive and finite, is a failed estimate: the value is reported, never
    // made positive. The matched curves take their initial pressure from it.
    static TInitialPressureEstimate EstimateInitialPressure(double value,
                                                            std::span<const double> measured,
                                                            std::span<const double> simulated);
};

} // namespace tavix
