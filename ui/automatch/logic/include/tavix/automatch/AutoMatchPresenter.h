#pragma once
// The automatic matching dialog without widgets: its explicit state, the checks
// before a fit starts, and the native engines run on a worker thread that the
// presenter owns.
//
//   Idle --Fit--> Running --Fit--> Paused --Fit--> Running
//   Running/Paused --Stop--> Stopping --worker ends--> Idle
//   Running --worker ends--> Idle
//
// The state is the presenter's own, never read from captions. Pause, resume and
// Stop go through the engine's flags (TFitControl); nothing suspends the worker.
// While a worker lives the parameters belong to it: the table cannot be edited,
// accepted or tuned, and closing stops the worker and waits for it.
//
// The worker reports back only through the Post function given at construction,
// which must run its closure on the window's thread (the window library posts a
// queued call); every callback below runs on that thread. A closure that arrives
// after the presenter is gone does nothing.
//
// A fit that ends normally leaves its values in the model and the table. A
// stopped fit puts the model's values back as they were before the fit, shows
// the best point it found (of every engine of its chain and every start of
// the local fit, never merely its last iterate) in the matched column with
// that point's residual, which OK accepts, and says so; a failed fit puts the
// values back and shows why.
//
// The local fit starts from the table's start values and from the further
// starts of the record's estimate that the window proposed (ProposeStart);
// without a proposal the run makes the estimate itself, once.
//
// A model with a Python model identifier is fitted through the Python road the
// window gives (Python): one matching request on the worker, "GA" over "SLSQP"
// over "PSO" as ticked, which cannot be paused; Stop ends the engine at its next
// evaluation. Only a successful reply is applied; a stopped or refused one
// changes nothing and says why.

#include "tavix/automatch/ParamTable.h"
#include "tavix/matching/AutoMatch.h"
#include "tavix/matching/Objective.h"
#include "tavix/matching/PythonMatching.h"
#include "tavix/matching/StartEstimate.h"

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tavix {

class TParamItems;

enum class TAutoMatchState { Idle, Running, Paused, Stopping };

// The Python matching method the ticks choose: "GA" over "SLSQP" over "PSO";
// empty when none is ticked.
std::string PythonMethodName(bool slsqp, bool pso, bool ga);

// The iteration count typed by the user: a positive whole number, else nothing.
std::optional<int> ParseIterationCount(std::string_view text);

// The rates a fit superposes: for a multi-stage fractured well the rate history's
// rates over the fracture count (base parameter "41.8", truncated), else a copy.
// Nothing for a fractured well whose count truncates to 0 or less.
std::optional<TaryDouble> FittingRates(std::string_view modelCode, double fractureCount,
                                       const TaryDouble& rates);

// The selected-point record: for each match point index k (0-based, in order) the
// point k of the period's arrays (time, pressure, coordinate time, coordinate
// pressure change) when its coordinate pressure change is above 0; the others are
// left out.
TFitData SelectedPointRecord(std::span<const int> matchPoints, std::span<const double> t,
                             std::span<const double> p, std::span<const double> x,
                             std::span<const double> y);

// What a fit start needs besides the table.
struct TFitRequest {
    std::vector<int> MatchPoints; // the window's match points (empty: refused)
    bool LevenbergMarquardt = false, ParticleSwarm = false, WideSearch = true;
    std::string IterationText; // as typed
    TFitInputs Inputs;         // Data: SelectedPointRecord of the match points
    double FractureCount = 0;  // base parameter "41.8", for multi-stage fractured wells
    // What the native engines minimise: the pressure history (the initial
    // pressure fitted with the others when its row is enabled, else held at its
    // start value; the window's default), the textbook log-log residuals or the
    // specified forms.
    TObjectiveKind Objective = TObjectiveKind::Textbook;
    // The pressure history over the whole record ("整个记录"), else over the
    // analysed flow period (the native road's Inputs are cut to it then).
    bool WholeRecord = true;
};

// A message for the user: a message key, and for some a text to append or to
// show as it is.
struct TAutoMatchMessage {
    TAutoMatchMessage(std::string key = {}, std::string text = {}, std::string detailKey = {})
        : Key(std::move(key)), Text(std::move(text)), DetailKey(std::move(detailKey)) {}
    std::string Key;  // "message90" ...; empty: Text alone
    std::string Text; // the composed text of a table row, an engine's reason
    // The text of a solver's reason for a fit's end, shown on its own line
    // after Key's and before Text.
    std::string DetailKey;
};

// The Python road of the dialog. Run sends the matching request with the method
// and the iteration box and returns the checked reply, on the worker thread
// (RunPythonMatching, which raises the program's busy count and puts the stop
// marker in place for its length); it throws EPythonMatchReply when nothing is
// to be applied. Stop, on the window's thread, deletes the stop marker.
// Intervals (optional), also on the worker once the reply's values are in the
// model, gives the fitted parameters' intervals at them (PythonModelIntervals);
// the control ends it at Stop. What it cannot determine is shown so.
struct TPythonFitRoad {
    std::function<TPythonMatchReply(const std::string& method, const std::string& iterationText)>
        Run;
    std::function<void()> Stop;
    std::function<std::vector<TParameterInterval>(TFitControl& control)> Intervals;
};

// The message key of "请选择拟合算法！": no algorithm ticked for a Python model.
inline constexpr const char* kNoPythonMethodKey = "message4174";
// The start gave no usable point and was moved to the record's estimates.
inline constexpr const char* kStartMovedKey = "message4765";
// A stopped native fit: its best point and residual shown, OK to accept them.
inline constexpr const char* kFitStoppedKey = "message5919";
// Forms A to E chosen for a Python model, whose engine has its own objective.
inline constexpr const char* kFormNotForPythonKey = "message5069";
// The robust pressure history chosen for a Python model, whose engine fits
// the pressures by plain least squares.
inline constexpr const char* kRobustNotForPythonKey = "message5401";

// The notes of a parameter the objective cannot determine: the initial
// pressure on the log-log forms (which compare pressure changes), the storage
// of a slug test (whose curve depends on k/C and C e^2S only).
inline constexpr const char* kPiNotDeterminedKey = "message5407";
inline constexpr const char* kSlugStorageKey = "message5408";
// A value that puts a boundary distance at or inside the composite radius it
// must exceed (IFitModel::Floors), refused at its cell; the two fields and
// their values are appended.
inline constexpr const char* kNotBeyondFloorKey = "message5951";
// The fit found nothing better than the start values, which it keeps.
inline constexpr const char* kStartKeptKey = "message5411";

// The key of the note of fit-list parameter p under the objective on a model's
// branch; empty when the objective determines it.
std::string UndeterminedKey(std::string_view symbol, TObjectiveKind kind, TModelBranch branch);

// The message key that refuses a form chosen for a model off the branch it is
// defined for ("形式B只适用于段塞试井和干扰试井模型……"); empty when it applies.
std::string ChosenFormRefusalKey(TObjectiveKind kind, TModelBranch branch);
// Whether the objective is one form chosen on its own (A to E).
bool IsChosenForm(TObjectiveKind kind);

// The native engines a fit runs, in the order of the chain: the wide search,
// the particle swarm, then Levenberg-Marquardt's local refinement, as ticked.
std::vector<TFitEngine> ChainOrder(bool levenbergMarquardt, bool particleSwarm, bool wideSearch);

// Whether a chained engine's answer beats the best before it (a lower misfit
// of the same objective form, else a lower pressure misfit, else the later).
bool BetterAnswer(const TFitResult& candidate, const TFitResult& best);

// One engine's end in a fit's chain, posted as it comes.
// The seed of the native engines' random draws in every fit of the window.
inline constexpr unsigned AutoMatchSeed = 20240611;

struct TEngineEnd {
    TFitEngine Engine = TFitEngine::LevenbergMarquardt;
    TFitEnd End = TFitEnd::Failed;
    double Misfit = 0; // the objective at its answer
    long Evaluations = 0;
    TObjectiveForm Form = TObjectiveForm::Pressure;
    std::string Message;
    std::vector<int> Fitted;    // fit-list indexes
    std::vector<double> Start;  // their values when the engine started
    std::vector<double> Values; // and at its answer
};

class TAutoMatchPresenter {
public:
    using TPost = std::function<void(std::function<void()>)>;

    // The model as the engines see it and its fit list as the table shows it:
    // two views of the same parameters.
    TAutoMatchPresenter(IFitModel& model, TParamItems& params, int borderId, TPost post);
    ~TAutoMatchPresenter();
    TAutoMatchPresenter(const TAutoMatchPresenter&) = delete;
    TAutoMatchPresenter& operator=(const TAutoMatchPresenter&) = delete;

    // Callbacks, all on the window's thread.
    std::function<void()> StateChanged;
    std::function<void(const TFitProgress&)> ProgressChanged;
    std::function<void(const TAutoMatchMessage&)> Message;
    // After a fit ended (normally, stopped or failed): redraw the table, the
    // residual and, when the model changed, the matched curves.
    std::function<void(const TFitResult&)> FitEnded;
    // Each engine's end in the chain, as it comes (its objective at its answer).
    std::function<void(const TEngineEnd&)> EngineEnded;
    // The text of "not determined" in the interval column.
    std::string NotDeterminedText = "not determined";
    // Set for a model with a Python model identifier, before the first Fit.
    std::optional<TPythonFitRoad> Python;

    TAutoMatchState State() const { return State_; }
    bool WorkerAlive() const { return Worker_.joinable(); }
    TParamTable& Table() { return Table_; }
    // The initial pressure's cells on the pressure scale (TParamTable's
    // PressureShown and PressureStored); the table is filled again.
    void SetPressureScale(std::function<double(double)> shown,
                          std::function<double(double)> stored);
    const TParamTable& Table() const { return Table_; }
    // The table's language (its refusals and its rows' boundary kinds).
    void SetLanguage(std::string language);
    // Whether the table, OK, manual tuning and closing are open to the user.
    bool Editable() const { return State_ == TAutoMatchState::Idle; }
    // The objective of the last fit started (the Python road sends it too).
    TObjectiveKind Objective() const { return Options_.Objective; }
    // Whether the last fit started takes the pressure history over the whole
    // record (the Python road sends it too).
    bool WholeRecord() const { return WholeRecord_; }
    // The residual of the last fit ("38.7"); empty before one or after a bound changed.
    std::optional<double> Residual() const { return Residual_; }
    const TFitProgress& Progress() const { return Progress_; }
    // Whether the paused fit's worker has reached its pause (no evaluation is
    // under way).
    bool WorkerHeld() const { return Control_ && Control_->Held(); }
    const std::vector<std::string>& FittedDecimalTexts() const { return FittedDecimals_; }
    // The ends of the engines of the last native fit, in the order they ran,
    // and the one whose answer was kept (its index there; -1: none).
    const std::vector<TEngineEnd>& EngineEnds() const { return EngineEnds_; }
    int KeptEngine() const { return KeptEngine_; }
    // The answer of the last native fit that ended (its tests, the starts it
    // refined, the samples it left out); empty before one.
    const std::optional<TFitResult>& LastResult() const { return LastResult_; }
    // The further starts of the last proposal (per fit-list index, internal
    // units), handed to the local fit; none before a proposal.
    const std::optional<std::vector<std::vector<double>>>& Candidates() const {
        return Candidates_;
    }
    // The objective evaluations of the last proposal's estimate (its cost).
    long EstimateEvaluations() const { return EstimateEvaluations_; }
    // Whether the last fit found nothing better than the table's start values,
    // which it kept as its answer (kStartKeptKey says so).
    bool StartKept() const { return StartKept_; }
    // Whether the last fit ended stopped, its best point shown but not applied.
    bool StoppedBestShown() const { return StoppedBest_; }
    // The objective of the last native fit that ended (normally or stopped)
    // evaluated afresh at the values behind its matched column, under the group
    // weights the fit ended with: what the residual shown beside them must be.
    // Nothing while a fit runs, before one, after a failed or Python fit, for
    // the pressure history (whose robust weights are the engine's own) or where
    // the model gives no number. The model's values are put back afterwards.
    std::optional<double> ResidualOfMatchedValues();
    // Whether the fit under way is a Python one (the fit button waits for it).
    bool PythonRunning() const { return PythonRun_ && State_ != TAutoMatchState::Idle; }
    // The reply of the last Python fit that was applied, for its matched curves.
    const std::optional<TPythonMatchReply>& LastPythonReply() const { return PythonReply_; }
    // The residual stored with the document by an earlier fit, shown until the
    // next one.
    void ShowStoredResidual(std::optional<double> residual) { Residual_ = residual; }

    // The fit button: starts a fit when idle (after the checks; a refused start
    // changes no state), pauses a running one, resumes a paused one.
    void Fit(const TFitRequest& request);
    // Ends a running or paused fit at its next evaluation.
    void Stop();
    // A cell edit of the table; a changed bound empties the residual.
    TCellEdit EditCell(int row, int column, std::string_view text);
    // The objective chosen in the window: the rows it cannot determine are
    // unticked and locked with their note; the rows it determines again get
    // their ticks back. Nothing changes while a fit runs.
    void ChooseObjective(TObjectiveKind kind);
    // OK: the matched column becomes the start column and the model's values, with
    // the fitted decimals put back where the cells still show them.
    bool Accept();
    // Manual tuning of a native model: the table becomes the model's values (the
    // fitted decimals kept where the cells still show them), the curves are
    // redrawn (RedrawCurves), and a value outside its bounds widens them. When the
    // first row whose matched cell differs from its value is the last one, the
    // last value counts as set by hand.
    bool ManualTuning();
    std::function<void()> RedrawCurves;
    bool LastParamHandSet() const { return LastParamHandSet_; }
    std::optional<double> HandSetLastValue() const { return HandSetLastValue_; }
    bool MatchedCurvesDrawn() const { return MatchedCurvesDrawn_; }

    // Start values estimated from the record (ProposeStartValues) into the start
    // and matched columns of their rows, shown before a fit; a positive value
    // other than the skin gets bounds a factor of 1000 either side (inside the
    // parameter's own). Nothing changes in the model until a fit reads the table.
    void ProposeStart(const TStartProposal& proposal);
    // The notes of the last proposal (empty: none was made).
    const std::vector<std::string>& StartNotes() const { return StartNotes_; }
    // The rows (name and symbol) whose estimate lay outside its bounds and was
    // moved into them by the last proposal.
    const std::vector<std::string>& ClampedNames() const { return ClampedNames_; }
    // The last estimate found readings before the rate that drift: pi is
    // fitted, not held at them.
    bool RestingReadingsDrift() const { return RestingDrift_; }
    // Start values estimated from the record (ProposeStartValues) for the
    // objective chosen (its form for the first engine ticked, with the
    // pressure history's derivative weight), the sweeps inside the bounds the
    // table shows, then shown as ProposeStart does; the model keeps its own
    // bounds and values. Nothing is proposed while a fit runs, for a form that
    // does not apply to the model, or when the record gives no estimate (the
    // proposal says why).
    TStartProposal EstimateStart(const TFitInputs& inputs, TObjectiveKind objective,
                                 TFitEngine engine, double derivativeWeight = 0);
    // Whether the start column still holds the record's estimates: proposed,
    // and no start typed, accepted or fitted from since, so that another
    // objective or a bound changed in the table estimates them again.
    bool StartsEstimated() const { return StartsEstimated_; }

    // Closing: a live worker is stopped and waited for, and the fit's end is
    // handled before this returns. True when the user should be asked first (a
    // change that OK has not accepted).
    bool Close();
    // The question to ask then: "message85" when the close stopped a running
    // fit, else "message4702" (a fit or manual tuning that OK has not
    // accepted, a fit that ended on its own as the window closed among them).
    const char* CloseQuestionKey() const { return StoppedOnClose_ ? "message85" : "message4702"; }
    // The start values typed into the table since it was filled or accepted
    // become the parameters' values, so that the window opens on them again;
    // the bounds and ticks of the table are kept with them.
    void KeepStartValues();

private:
    struct TOutcome {
        TFitResult Result; // the kept answer (the stopped or failed engine's when none)
        int KeptEngine = -1;
        std::string Error; // an exception's text
        std::optional<TPythonMatchReply> Reply;
        std::vector<TParameterInterval> Intervals; // of a Python reply
        std::string ErrorKey;                      // a refused Python reply's message key
        std::string ErrorDetailKey;                // its solver's reason, when it gives one
    };
    void Run(std::vector<TFitEngine> engines, TFitInputs inputs, TParamTable snapshot);
    TFitResult RunOneEngine(TFitEngine engine, const TFitInputs& inputs, std::mt19937_64& random);
    void PostEngineEnd(TEngineEnd end);
    void BeginRun(bool python);
    void StartPython(const TFitRequest& request);
    void RunPython(std::string method, std::string iterationText);
    void PostFinish();
    void Finish();
    void FinishPython();
    void StopWorker();
    void SetState(TAutoMatchState state);
    void Say(std::string key, std::string text = {});
    std::optional<TAutoMatchMessage> CheckStart(const TFitRequest& request, int& iterations);

    // The refusal of a start or matched value that puts a boundary distance at
    // or inside the radius it must exceed, against the other field's value in
    // the same column, and of a bound that would pull the start across it;
    // accepted when it keeps above.
    TCellEdit FloorRefusal(int row, int column, std::string_view text) const;

    IFitModel& Model_;
    TParamItems& Params_;
    TPost Post_;
    TParamTable Table_;
    TAutoMatchState State_ = TAutoMatchState::Idle;
    std::optional<double> Residual_;
    TFitProgress Progress_;
    std::vector<std::string> FittedDecimals_;
    bool StoppedBest_ = false;
    bool ClosingAllowed_ = true;
    bool ClosingAllowedBefore_ = true; // a stopped or failed fit changed nothing
    bool LastParamHandSet_ = false;
    std::optional<double> HandSetLastValue_;
    bool MatchedCurvesDrawn_ = false;
    bool StoppedOnClose_ = false;
    bool Closing_ = false;         // Close is ending the fit: its end is not said
    std::vector<int> TypedStarts_; // rows whose start value was typed
    std::vector<int> TypedBounds_; // rows whose bounds were typed: kept by an estimate
    bool StartsEstimated_ = false;

    std::unique_ptr<TFitControl> Control_;
    bool PythonRun_ = false; // the worker runs the Python road
    std::optional<TPythonMatchReply> PythonReply_;
    std::thread Worker_;
    TOutcome Outcome_;              // written by the worker, read after join
    std::vector<TFitParam> Before_; // the parameters before the fit
    TFitOptions Options_;           // of the fit under way
    bool WholeRecord_ = true;       // its pressure history over the whole record
    // What the last native fit that ended was evaluated on: its inputs, fitted
    // parameters, form, final weights and values (ResidualOfMatchedValues).
    struct TLastFit {
        TFitInputs Inputs;
        std::vector<int> Fitted;
        TObjectiveForm Form = TObjectiveForm::Textbook;
        TResidualWeights Weights;
        std::vector<double> Values;
    };
    std::optional<TFitInputs> RunInputs_; // of the native fit under way
    std::optional<TLastFit> LastFit_;
    std::vector<std::string> StartNotes_;
    std::vector<std::string> ClampedNames_;
    bool RestingDrift_ = false;
    std::vector<TEngineEnd> EngineEnds_;
    int KeptEngine_ = -1;
    std::optional<TFitResult> LastResult_;
    std::optional<std::vector<std::vector<double>>> Candidates_;
    // The last proposal's values (per fit-list index, NaN where none), and
    // those the fit under way starts from in place of the rounded cells
    // (empty: the cells).
    std::vector<double> EstimatedValues_, RunStart_;
    long EstimateEvaluations_ = 0;
    bool StartKept_ = false;
    std::string StartMoved_; // a start moved into the model's domain, for the user
    std::shared_ptr<TAutoMatchPresenter*> Alive_; // what posted closures look through
    int BorderId_ = 0;
};

} // namespace tavix
