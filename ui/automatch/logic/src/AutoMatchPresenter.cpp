#include "tavix/automatch/AutoMatchPresenter.h"

#include "tavix/core/NumberFormat.h"
#include "tavix/matching/Objective.h"
#include "tavix/model/ModelCode.h"
#include "tavix/model/Param.h"
#include "tavix/model/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <random>
#include <tuple>

namespace tavix {

std::string PythonMethodName(bool slsqp, bool pso, bool ga) {
    return ga ? "GA" : slsqp ? "SLSQP" : pso ? "PSO" : "";
}

std::optional<int> ParseIterationCount(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    return n >= 1 ? std::optional<int>(n) : std::nullopt;
}

std::optional<TaryDouble> FittingRates(std::string_view modelCode, double fractureCount,
                                       const TaryDouble& rates) {
    if (!IsMultiStageFracWellCode(modelCode)) {
        return rates;
    }
    const double count = std::trunc(fractureCount);
    if (!(count >= 1)) {
        return std::nullopt;
    }
    TaryDouble shared = rates;
    for (double& q : shared) {
        q /= count;
    }
    return shared;
}

TFitData SelectedPointRecord(std::span<const int> matchPoints, std::span<const double> t,
                             std::span<const double> p, std::span<const double> x,
                             std::span<const double> y) {
    std::vector<double> ts, ps, xs, ys;
    const std::size_t n = std::min({t.size(), p.size(), x.size(), y.size()});
    // In the order of their times, each once: a selection made by bins or by
    // clicks lists its points in any order, and the fit takes increasing times.
    std::vector<int> order;
    for (int k : matchPoints) {
        if (k >= 0 && static_cast<std::size_t>(k) < n) {
            order.push_back(k);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return x[static_cast<std::size_t>(a)] < x[static_cast<std::size_t>(b)];
    });
    for (int k : order) {
        const auto i = static_cast<std::size_t>(k);
        if (!(y[i] > 0) || (!xs.empty() && !(x[i] > xs.back()))) {
            continue;
        }
        ts.push_back(t[i]);
        ps.push_back(p[i]);
        xs.push_back(x[i]);
        ys.push_back(y[i]);
    }
    return MakeFitData(ts, ps, xs, ys);
}

// A proposed bound as the table shows it: at the parameter's decimals, with
// as many more as keep a small lower bound from reading 0 (and never above
// the bound itself), the upper one never below it.
std::string ShownLowerBound(int decimals, double bound) {
    for (int extra = 0; extra <= 12; ++extra) {
        const std::string text = FormatNumber(decimals + extra, bound);
        const double shown = CellNumber(text);
        if (bound <= 0 ? shown == bound : shown > 0 && shown <= bound * (1 + 1e-9)) {
            return text;
        }
    }
    return FormatNumber(decimals + 12, bound);
}

// A proposed start value at the parameter's decimals, or with four significant
// digits where those show fewer (a small interporosity coefficient).
std::string ShownStartValue(int decimals, double value) {
    if (!(value != 0) || !std::isfinite(value)) {
        return FormatNumber(decimals, value);
    }
    const int needed = 3 - static_cast<int>(std::floor(std::log10(std::abs(value))));
    return FormatNumber(std::clamp(needed, decimals, decimals + 12), value);
}

std::string ShownUpperBound(int decimals, double bound) {
    const double step = std::pow(10.0, -decimals);
    return FormatNumber(decimals, std::ceil(bound / step - 1e-9) * step);
}

std::string UndeterminedKey(std::string_view symbol, TObjectiveKind kind, TModelBranch branch) {
    const bool pressures = (kind == TObjectiveKind::Pressure || IsRobustKind(kind)) &&
                           branch == TModelBranch::Ordinary;
    if (symbol == "pi" && !pressures) {
        return kPiNotDeterminedKey;
    }
    if (symbol == "C" && branch == TModelBranch::Slug) {
        return kSlugStorageKey;
    }
    return {};
}

bool IsChosenForm(TObjectiveKind kind) {
    switch (kind) {
    case TObjectiveKind::FormA:
    case TObjectiveKind::FormB:
    case TObjectiveKind::FormC:
    case TObjectiveKind::FormD:
    case TObjectiveKind::FormE:
        return true;
    default:
        return false;
    }
}

std::string ChosenFormRefusalKey(TObjectiveKind kind, TModelBranch branch) {
    if (ObjectiveKindApplies(kind, branch)) {
        return {};
    }
    switch (kind) {
    case TObjectiveKind::FormB:
        return "message5065";
    case TObjectiveKind::FormC:
        return "message5066";
    case TObjectiveKind::FormD:
        return "message5067";
    default:
        return "message5068";
    }
}

TAutoMatchPresenter::TAutoMatchPresenter(IFitModel& model, TParamItems& params, int borderId,
                                         TPost post)
    : Model_(model), Params_(params), Post_(std::move(post)),
      Alive_(std::make_shared<TAutoMatchPresenter*>(this)), BorderId_(borderId) {
    Table_.Fill(Params_, Model_.Code(), borderId, false);
}

void TAutoMatchPresenter::SetLanguage(std::string language) {
    Table_.SetLanguage(std::move(language), Params_);
}

void TAutoMatchPresenter::SetPressureScale(std::function<double(double)> shown,
                                           std::function<double(double)> stored) {
    Table_.PressureShown = std::move(shown);
    Table_.PressureStored = std::move(stored);
    Table_.Fill(Params_, Model_.Code(), BorderId_, false);
}

TAutoMatchPresenter::~TAutoMatchPresenter() {
    *Alive_ = nullptr;
    if (Worker_.joinable()) {
        StopWorker();
        Worker_.join();
    }
}

void TAutoMatchPresenter::StopWorker() {
    if (PythonRun_ && Python && Python->Stop) {
        Python->Stop();
    }
    if (Control_) {
        Control_->Stop();
    }
}

void TAutoMatchPresenter::SetState(TAutoMatchState state) {
    State_ = state;
    if (StateChanged) {
        StateChanged();
    }
}

void TAutoMatchPresenter::Say(std::string key, std::string text) {
    if (Message) {
        Message({std::move(key), std::move(text)});
    }
}

std::optional<TAutoMatchMessage> TAutoMatchPresenter::CheckStart(const TFitRequest& request,
                                                                 int& iterations) {
    if (request.MatchPoints.empty()) {
        return TAutoMatchMessage{"message90", {}};
    }
    if (!request.LevenbergMarquardt && !request.ParticleSwarm && !request.WideSearch) {
        return TAutoMatchMessage{"message91", {}};
    }
    if (request.IterationText.find_first_not_of(' ') == std::string::npos) {
        return TAutoMatchMessage{"message92", {}};
    }
    const std::optional<int> count = ParseIterationCount(request.IterationText);
    if (!count) {
        return TAutoMatchMessage{"message4171", request.IterationText};
    }
    iterations = *count;
    if (const std::string key =
            ChosenFormRefusalKey(request.Objective, BranchOfModelCode(Model_.Code()));
        !key.empty()) {
        return TAutoMatchMessage{key, {}};
    }
    if (auto error = Table_.CheckInitialValues(Params_)) {
        return TAutoMatchMessage{{}, error->Message};
    }
    if (!FittingRates(Model_.Code(), request.FractureCount, request.Inputs.RateHistory.Value)) {
        return TAutoMatchMessage{{}, "请先输入裂缝条数!"};
    }
    // The initial pressure is never fitted by the native engines.
    int fitted = 0;
    for (const TParamTableRow& row : Table_.Rows) {
        fitted += row.Enabled && Params_[row.ParamIndex].Symbol != "pi" ? 1 : 0;
    }
    if (fitted == 0) {
        return TAutoMatchMessage{"message4172", {}};
    }
    if (request.Inputs.Data.Count < fitted) {
        return TAutoMatchMessage{"message4173", std::to_string(request.Inputs.Data.Count) + " < " +
                                                    std::to_string(fitted)};
    }
    return std::nullopt;
}

void TAutoMatchPresenter::BeginRun(bool python) {
    StoppedBest_ = false;
    RunInputs_.reset();
    LastFit_.reset();
    ClosingAllowedBefore_ = ClosingAllowed_;
    ClosingAllowed_ = false;
    Progress_ = {};
    Outcome_ = {};
    EngineEnds_.clear();
    KeptEngine_ = -1;
    LastResult_.reset();
    StartKept_ = false;
    PythonRun_ = python;
}

void TAutoMatchPresenter::Fit(const TFitRequest& request) {
    switch (State_) {
    case TAutoMatchState::Running:
        if (PythonRun_) {
            return; // a Python engine cannot be paused
        }
        Control_->Pause();
        SetState(TAutoMatchState::Paused);
        return;
    case TAutoMatchState::Paused:
        Control_->Resume();
        SetState(TAutoMatchState::Running);
        return;
    case TAutoMatchState::Stopping:
        return;
    case TAutoMatchState::Idle:
        break;
    }
    Options_ = {};
    Options_.Objective = request.Objective;
    WholeRecord_ = request.WholeRecord;
    // The record's estimate made when the window proposed its starts: its
    // candidates are the local fit's further starts (none proposed: the run
    // makes the estimate itself, once).
    if (Candidates_) {
        Options_.Candidates = *Candidates_;
    }
    if (Python) {
        StartPython(request);
        return;
    }
    int iterations = 0;
    if (auto refused = CheckStart(request, iterations)) {
        Say(refused->Key, refused->Text);
        return;
    }
    TFitInputs inputs = request.Inputs;
    inputs.Iterations = iterations;
    // The initial pressure's row: enabled, the pressure history fits it; else
    // it is held at its start value.
    inputs.InitialPressure.reset();
    for (const TParamTableRow& row : Table_.Rows) {
        const TParam& p = Params_[row.ParamIndex];
        if (p.Symbol == "pi" && !row.Enabled) {
            const double held = Table_.CellValue(p, row.Initial);
            if (std::isfinite(held) && held > 0) {
                inputs.InitialPressure = held;
            }
        }
    }
    inputs.RateHistory.Value =
        *FittingRates(Model_.Code(), request.FractureCount, inputs.RateHistory.Value);
    std::vector<TFitEngine> engines =
        ChainOrder(request.LevenbergMarquardt, request.ParticleSwarm, request.WideSearch);

    // The cells show the estimates rounded: a start column that still holds
    // them starts the fit from the estimates themselves, as tools/match does.
    RunStart_ = StartsEstimated_ ? EstimatedValues_ : std::vector<double>{};
    StartsEstimated_ = false; // the fit starts from them: they are the user's now
    Before_.clear();
    for (int i = 0; i < Model_.ParamCount(); ++i) {
        Before_.push_back(Model_.Param(i));
    }
    BeginRun(false);
    std::weak_ptr<TAutoMatchPresenter*> alive = Alive_;
    Control_ = std::make_unique<TFitControl>([alive, post = Post_](const TFitProgress& p) {
        post([alive, p] {
            if (auto self = alive.lock(); self && *self) {
                (*self)->Progress_ = p;
                if ((*self)->ProgressChanged) {
                    (*self)->ProgressChanged(p);
                }
            }
        });
    });
    SetState(TAutoMatchState::Running);
    RunInputs_ = inputs;
    Worker_ =
        std::thread(&TAutoMatchPresenter::Run, this, std::move(engines), std::move(inputs), Table_);
}

// Whether a chained engine's answer beats the best so far: a lower misfit of
// the same objective form; of answers to different forms (the specified forms
// of a slug or threshold model differ by engine), the lower pressure misfit
// where both have one, else the later, refining engine's.
bool BetterAnswer(const TFitResult& candidate, const TFitResult& best) {
    if (candidate.Form == best.Form) {
        return candidate.Misfit < best.Misfit;
    }
    if (std::isfinite(candidate.PressureMisfit) && std::isfinite(best.PressureMisfit)) {
        return candidate.PressureMisfit < best.PressureMisfit;
    }
    return true;
}

std::vector<TFitEngine> ChainOrder(bool levenbergMarquardt, bool particleSwarm, bool wideSearch) {
    std::vector<TFitEngine> engines;
    if (wideSearch) {
        engines.push_back(TFitEngine::WideSearch);
    }
    if (particleSwarm) {
        engines.push_back(TFitEngine::ParticleSwarm);
    }
    if (levenbergMarquardt) {
        engines.push_back(TFitEngine::LevenbergMarquardt);
    }
    return engines;
}

// One engine of the chain from the model's present values. A start where the
// model has no usable point is moved to the record's estimates, and the user
// told so (the notes gather in `moved`).
TFitResult TAutoMatchPresenter::RunOneEngine(TFitEngine engine, const TFitInputs& inputs,
                                             std::mt19937_64& random) {
    try {
        return RunAutoMatch(engine, Model_, inputs, Options_, *Control_, random);
    } catch (const EFitInput& refused) {
        if (std::string_view(refused.what()).find("no usable point") == std::string_view::npos) {
            throw;
        }
    }
    std::vector<int> fitted;
    for (int i = 0; i < Model_.ParamCount(); ++i) {
        if (Model_.Param(i).Selected && Model_.Param(i).Symbol != "pi") {
            fitted.push_back(i);
        }
    }
    const TStartProposal moved = ProposeStartValues(
        Model_, inputs, fitted,
        ObjectiveFormOf(engine, BranchOfModelCode(Model_.Code()), Options_.Objective),
        Options_.DerivativeWeight);
    if (!moved.Valid) {
        throw EFitInput("the model gives no usable point at the start values, and the record "
                        "gives no estimate: " +
                        moved.Reason);
    }
    for (int i : fitted) {
        Model_.SetValue(i, moved.Values[static_cast<std::size_t>(i)]);
        Model_.SetMatchValue(i, moved.Values[static_cast<std::size_t>(i)]);
    }
    for (const std::string& note : moved.Notes) {
        StartMoved_ += "\n" + note;
    }
    return RunAutoMatch(engine, Model_, inputs, Options_, *Control_, random);
}

// The worker: the engines chain (the wide search, the swarm, then the local
// refinement, as ticked): the first starts from the table as the user left it,
// at the start column ("Initial"; the matched column is only the last fit's
// answer), each later one from the previous one's answer. Each engine's end
// is posted as it comes; the best answer is kept and the model left on it. A
// stop ends the chain with the stopped engine's best point; a failure of a
// later engine keeps the answers before it.
void TAutoMatchPresenter::Run(std::vector<TFitEngine> engines, TFitInputs inputs,
                              TParamTable snapshot) {
    try {
        std::mt19937_64 random(AutoMatchSeed);
        snapshot.Read(Params_);
        for (int i = 0; i < Model_.ParamCount(); ++i) {
            const auto k = static_cast<std::size_t>(i);
            const bool estimated = k < RunStart_.size() && std::isfinite(RunStart_[k]) &&
                                   Model_.Param(i).Symbol != "pi";
            Model_.SetValue(i, estimated ? RunStart_[k] : Model_.Param(i).MatchValue);
        }
        std::optional<TFitResult> best;
        int bestAt = -1;
        // The chain improved on the table's start when any engine improved on
        // its own (a later one starts from the answer before it).
        bool improved = false;
        for (std::size_t e = 0; e < engines.size(); ++e) {
            std::vector<double> startedFrom;
            for (int i = 0; i < Model_.ParamCount(); ++i) {
                startedFrom.push_back(Model_.Param(i).Value);
            }
            TFitResult result;
            try {
                result = RunOneEngine(engines[e], inputs, random);
            } catch (const EFitInput& refused) {
                if (!best) {
                    throw;
                }
                result.Engine = engines[e];
                result.End = TFitEnd::Failed;
                result.Message = refused.what();
            }
            TEngineEnd end;
            end.Engine = engines[e];
            end.End = result.End;
            end.Misfit = result.Misfit;
            end.Evaluations = result.Evaluations;
            end.Form = result.Form;
            end.Message = result.Message;
            end.Fitted = result.Fitted;
            for (int i : result.Fitted) {
                end.Start.push_back(startedFrom[static_cast<std::size_t>(i)]);
            }
            end.Values = result.Values;
            PostEngineEnd(std::move(end));
            if (result.End == TFitEnd::Stopped && best && BetterAnswer(*best, result)) {
                // Stopped after an earlier engine found a better answer: the
                // fit offers that one, the best it found (the model's matched
                // values, which the stopped engine wrote, back on it).
                for (std::size_t j = 0; j < best->Fitted.size(); ++j) {
                    Model_.SetValue(best->Fitted[j], best->Values[j]);
                    Model_.SetMatchValue(best->Fitted[j], best->Values[j]);
                }
                Model_.ToDimensionless(inputs.Well);
                Outcome_.Result = std::move(*best);
                Outcome_.Result.End = TFitEnd::Stopped;
                Outcome_.Result.ImprovedOnStart = improved;
                Outcome_.KeptEngine = bestAt;
                best.reset();
                break;
            }
            if (result.End == TFitEnd::Stopped || (result.End == TFitEnd::Failed && !best)) {
                Outcome_.Result = std::move(result);
                Outcome_.KeptEngine = static_cast<int>(e);
                best.reset();
                break;
            }
            if (result.End == TFitEnd::Failed) {
                break; // the answers before it stand
            }
            improved = improved || result.ImprovedOnStart;
            if (!best || BetterAnswer(result, *best)) {
                best = result;
                bestAt = static_cast<int>(e);
            }
            // The next engine starts from this one's answer, which the model holds.
        }
        if (best) {
            // The model on the best answer (a later engine may have left another).
            for (std::size_t j = 0; j < best->Fitted.size(); ++j) {
                Model_.SetValue(best->Fitted[j], best->Values[j]);
                Model_.SetMatchValue(best->Fitted[j], best->Values[j]);
            }
            Model_.ToDimensionless(inputs.Well);
            Outcome_.Result = std::move(*best);
            Outcome_.Result.ImprovedOnStart = improved;
            Outcome_.KeptEngine = bestAt;
        }
    } catch (const std::exception& error) {
        Outcome_.Result.End = TFitEnd::Failed;
        Outcome_.Error = error.what();
    }
    PostFinish();
}

void TAutoMatchPresenter::PostEngineEnd(TEngineEnd end) {
    std::weak_ptr<TAutoMatchPresenter*> alive = Alive_;
    Post_([alive, end = std::move(end)] {
        if (auto self = alive.lock(); self && *self) {
            (*self)->EngineEnds_.push_back(end);
            if ((*self)->EngineEnded) {
                (*self)->EngineEnded(end);
            }
        }
    });
}

void TAutoMatchPresenter::PostFinish() {
    std::weak_ptr<TAutoMatchPresenter*> alive = Alive_;
    Post_([alive] {
        if (auto self = alive.lock(); self && *self) {
            (*self)->Finish();
        }
    });
}

// The Python road's start: the method of the ticks and the iteration box, the
// initial values checked, the table read into the model on this thread; the
// request itself runs on the worker.
void TAutoMatchPresenter::StartPython(const TFitRequest& request) {
    const std::string method =
        PythonMethodName(request.LevenbergMarquardt, request.ParticleSwarm, request.WideSearch);
    if (method.empty()) {
        Say(kNoPythonMethodKey);
        return;
    }
    if (request.IterationText.find_first_not_of(' ') == std::string::npos) {
        Say("message92");
        return;
    }
    if (!ParseIterationCount(request.IterationText)) {
        Say("message4171", request.IterationText);
        return;
    }
    if (IsChosenForm(request.Objective)) {
        Say(kFormNotForPythonKey);
        return;
    }
    if (IsRobustKind(request.Objective)) {
        Say(kRobustNotForPythonKey);
        return;
    }
    if (auto error = Table_.CheckInitialValues(Params_)) {
        Say({}, error->Message);
        return;
    }
    StartsEstimated_ = false;
    Table_.Read(Params_);
    BeginRun(true);
    Control_ = std::make_unique<TFitControl>();
    SetState(TAutoMatchState::Running);
    Worker_ = std::thread(&TAutoMatchPresenter::RunPython, this, method, request.IterationText);
}

void TAutoMatchPresenter::RunPython(std::string method, std::string iterationText) {
    try {
        Outcome_.Reply = Python->Run(method, iterationText);
        if (Python->Intervals) {
            // The model belongs to the fit while it runs, as on the native road.
            ApplyPythonMatchReply(Params_, *Outcome_.Reply);
            try {
                Outcome_.Intervals = Python->Intervals(*Control_);
            } catch (const std::exception&) {
                Outcome_.Intervals.clear(); // not determined
            }
        }
    } catch (const EPythonMatchReply& refused) {
        Outcome_.ErrorKey = refused.MessageKey;
        Outcome_.ErrorDetailKey = refused.DetailKey;
        Outcome_.Error = refused.Detail;
    } catch (const std::exception& error) {
        Outcome_.ErrorKey = std::string(kPythonMatchFailedKey);
        Outcome_.Error = error.what();
    }
    PostFinish();
}

// The Python fit's end: a reply is applied whole (values, initial pressure and
// the matched column); a stopped or refused one changes nothing.
void TAutoMatchPresenter::FinishPython() {
    TFitResult result;
    if (Outcome_.Reply) {
        ApplyPythonMatchReply(Params_, *Outcome_.Reply);
        FittedDecimals_ = GetParamDecimalTexts(Params_);
        Table_.ShowMatchedValues(Params_);
        if (Python->Intervals) {
            // The engines' fitted parameters: selected, the initial pressure aside.
            std::vector<int> fitted;
            for (int i = 0; i < Params_.Count(); ++i) {
                if (Params_[i].Selected && Params_[i].Symbol != "pi") {
                    fitted.push_back(i);
                }
            }
            Outcome_.Intervals.resize(fitted.size());
            Table_.ShowIntervals(Params_, fitted, Outcome_.Intervals, NotDeterminedText);
        }
        Residual_ = Outcome_.Reply->Objective;
        // The engine kept the start (its search ended worse): the table's
        // matched column holds the start values, and the window says so.
        StartKept_ = Outcome_.Reply->StartKept;
        PythonReply_ = std::move(Outcome_.Reply);
        result.End = TFitEnd::Converged;
        result.Misfit = Residual_.value_or(0);
    } else {
        ClosingAllowed_ = ClosingAllowedBefore_;
        result.End = Outcome_.ErrorKey == kPythonFitStoppedKey ? TFitEnd::Stopped : TFitEnd::Failed;
        result.Message = Outcome_.Error;
        if (Message) {
            Message({Outcome_.ErrorKey,
                     Outcome_.Error.empty() ? std::string() : "\n" + Outcome_.Error,
                     Outcome_.ErrorDetailKey});
        }
    }
    SetState(TAutoMatchState::Idle);
    if (FitEnded) {
        FitEnded(result);
    }
}

void TAutoMatchPresenter::Finish() {
    if (!Worker_.joinable()) {
        return; // already handled (Close waited for the worker)
    }
    Worker_.join();
    if (PythonRun_) {
        FinishPython();
        return;
    }
    const TFitResult& result = Outcome_.Result;
    KeptEngine_ = Outcome_.KeptEngine;
    LastResult_ = result;
    if (!StartMoved_.empty()) {
        Say(kStartMovedKey); // the moved values stand in the table
        StartMoved_.clear();
    }
    if (result.End != TFitEnd::Failed && result.Form == TObjectiveForm::Pressure &&
        std::isfinite(result.InitialPressure)) {
        // The initial pressure the pressure history fitted (or held), at the
        // digits the table shows and keeps of it.
        for (int i = 0; i < Model_.ParamCount() && i < Params_.Count(); ++i) {
            if (Model_.Param(i).Symbol == "pi") {
                const TParam& p = Params_[i];
                const double shown =
                    Table_.CellValue(p, Table_.CellText(p, result.InitialPressure));
                Model_.SetValue(i, shown);
                Model_.SetMatchValue(i, shown);
            }
        }
    }
    const auto restore = [&] {
        ClosingAllowed_ = ClosingAllowedBefore_;
        for (std::size_t i = 0; i < Before_.size(); ++i) {
            Model_.SetValue(static_cast<int>(i), Before_[i].Value);
            Model_.SetMatchValue(static_cast<int>(i), Before_[i].MatchValue);
        }
    };
    if (result.End == TFitEnd::Failed) {
        restore();
        Say({}, Outcome_.Error.empty() ? result.Message : Outcome_.Error);
    } else {
        FittedDecimals_ = GetParamDecimalTexts(Params_);
        Table_.ShowMatchedValues(Params_);
        Table_.ShowIntervals(Params_, result.Fitted, result.Intervals, NotDeterminedText);
        // A stopped fit's best point is that of its last completed iteration:
        // the residual shown is that point's, never the one of an earlier fit.
        Residual_ = result.Misfit;
        if (RunInputs_) {
            LastFit_ =
                TLastFit{*RunInputs_, result.Fitted, result.Form, result.Weights, result.Values};
        }
        if (result.End == TFitEnd::Stopped) {
            StoppedBest_ = true;
            restore();
        } else {
            StartKept_ = !result.ImprovedOnStart; // the start values stand as the answer
        }
    }
    SetState(TAutoMatchState::Idle);
    if (FitEnded) {
        FitEnded(result);
    }
    // Said once the table and the residual box show the stopped fit's point;
    // a window closing during the fit says nothing.
    if (result.End == TFitEnd::Stopped && !Closing_) {
        Say(kFitStoppedKey);
    }
}

std::optional<double> TAutoMatchPresenter::ResidualOfMatchedValues() {
    // The pressure history's robust weights are the engine's own, not repeated here.
    if (!LastFit_ || WorkerAlive() || LastFit_->Form == TObjectiveForm::Pressure ||
        LastFit_->Values.size() != LastFit_->Fitted.size()) {
        return std::nullopt;
    }
    std::vector<double> before;
    for (int i : LastFit_->Fitted) {
        before.push_back(Model_.Param(i).Value);
    }
    TObjective objective(Model_, LastFit_->Inputs, LastFit_->Fitted, LastFit_->Form,
                         LastFit_->Weights);
    const double sum = objective.Evaluate(LastFit_->Values).Sum;
    for (std::size_t j = 0; j < before.size(); ++j) {
        Model_.SetValue(LastFit_->Fitted[j], before[j]);
    }
    Model_.ToDimensionless(LastFit_->Inputs.Well);
    return std::isfinite(sum) ? std::optional<double>(sum) : std::nullopt;
}

void TAutoMatchPresenter::Stop() {
    if (State_ == TAutoMatchState::Running || State_ == TAutoMatchState::Paused) {
        StopWorker();
        SetState(TAutoMatchState::Stopping);
    }
}

void TAutoMatchPresenter::ChooseObjective(TObjectiveKind kind) {
    if (!Editable()) {
        return;
    }
    const TModelBranch branch = BranchOfModelCode(Model_.Code());
    for (TParamTableRow& row : Table_.Rows) {
        const std::string key = UndeterminedKey(Params_[row.ParamIndex].Symbol, kind, branch);
        if (!key.empty() && !row.Locked) {
            row.EnabledBeforeLock = row.Enabled;
            row.Enabled = false;
        } else if (key.empty() && row.Locked) {
            row.Enabled = row.EnabledBeforeLock;
        }
        row.Locked = !key.empty();
        row.LockKey = key;
    }
}

TCellEdit TAutoMatchPresenter::FloorRefusal(int row, int column, std::string_view text) const {
    const TParamTableRow& edited = Table_.Rows[static_cast<std::size_t>(row)];
    const double value = Table_.CellValue(Params_[edited.ParamIndex], text);
    if (!std::isfinite(value)) {
        return {};
    }
    // The other field as the table shows it in a column (the model's value
    // when it has no row): a start or matched value against the other's in the
    // same column; a distance's upper bound, or a radius's lower bound, against
    // the other's start, which the bound would otherwise pull across it.
    const auto other = [&](int index, int in, std::string& name, std::string& shown) {
        for (const TParamTableRow& r : Table_.Rows) {
            if (r.ParamIndex == index) {
                name = r.Name;
                shown = r.Cell(in);
                return Table_.CellValue(Params_[index], shown);
            }
        }
        name = Params_[index].Code;
        shown = FormatNumber(6, Params_[index].Value);
        return Params_[index].Value;
    };
    const bool values = column == ColInitial || column == ColMatch;
    const int in = values ? column : ColInitial;
    for (const TFitParamFloor& f : Model_.Floors()) {
        std::string name, shown;
        if (f.Index == edited.ParamIndex && (values || column == ColMax)) {
            const double floor = other(f.Over, in, name, shown);
            if (std::isfinite(floor) && !(value > floor)) {
                return {false, kNotBeyondFloorKey,
                        edited.Name + " = " + std::string(text) + " <= " + name + " = " + shown};
            }
        } else if (f.Over == edited.ParamIndex && (values || column == ColMin)) {
            const double above = other(f.Index, in, name, shown);
            if (std::isfinite(above) && !(above > value)) {
                return {false, kNotBeyondFloorKey,
                        name + " = " + shown + " <= " + edited.Name + " = " + std::string(text)};
            }
        }
    }
    return {};
}

TCellEdit TAutoMatchPresenter::EditCell(int row, int column, std::string_view text) {
    if (!Editable()) {
        return {false, {}, {}};
    }
    // A value the parameter cannot take (a held one too, which the model
    // computes with), or a bound beyond what it can take, is refused with the
    // sentence of its physical range.
    if (column >= ColMin && column <= ColMatch && row >= 0 &&
        static_cast<std::size_t>(row) < Table_.Rows.size()) {
        const int index = Table_.Rows[static_cast<std::size_t>(row)].ParamIndex;
        if (const std::optional<std::string> refused =
                Table_.RangeRefusal(Params_[index], column, text)) {
            return {false, {}, *refused};
        }
    }
    if (row >= 0 && static_cast<std::size_t>(row) < Table_.Rows.size()) {
        if (TCellEdit floor = FloorRefusal(row, column, text); !floor.Accepted) {
            return floor;
        }
    }
    const TCellEdit edit = Table_.Validate(row, column, text);
    if (edit.Accepted && column == ColInitial &&
        std::find(TypedStarts_.begin(), TypedStarts_.end(), row) == TypedStarts_.end()) {
        TypedStarts_.push_back(row);
        StartsEstimated_ = false;
    }
    if (edit.Accepted && (column == ColMin || column == ColMax) &&
        std::find(TypedBounds_.begin(), TypedBounds_.end(), row) == TypedBounds_.end()) {
        TypedBounds_.push_back(row);
    }
    if (Table_.BoundsChanged(Params_)) {
        Residual_.reset();
    }
    return edit;
}

bool TAutoMatchPresenter::Accept() {
    if (!Editable()) {
        return false;
    }
    Table_.CopyMatchToInitial(Params_);
    Table_.Read(Params_);
    RestoreFittedDecimals(Params_, FittedDecimals_);
    StoppedBest_ = false;
    ClosingAllowed_ = true;
    TypedStarts_.clear();
    StartsEstimated_ = false;
    return true;
}

void TAutoMatchPresenter::KeepStartValues() {
    if (!Editable()) {
        return;
    }
    for (const int r : TypedStarts_) {
        if (r < 0 || static_cast<std::size_t>(r) >= Table_.Rows.size()) {
            continue;
        }
        const TParamTableRow& row = Table_.Rows[static_cast<std::size_t>(r)];
        TParam& p = Params_[row.ParamIndex];
        const double value = Table_.CellValue(p, row.Initial);
        if (!std::isfinite(value)) {
            continue;
        }
        p.Selected = row.Enabled;
        p.MinValue = std::min(Table_.BoundValue(p, row.Min), Table_.BoundScale(p, value));
        p.MaxValue = std::max(Table_.BoundValue(p, row.Max), Table_.BoundScale(p, value));
        p.Value = value;
    }
    TypedStarts_.clear();
}

bool TAutoMatchPresenter::ManualTuning() {
    if (!Editable()) {
        return false;
    }
    ClosingAllowed_ = false;
    LastParamHandSet_ = false;
    for (std::size_t r = 0; r < Table_.Rows.size(); ++r) {
        const TParamTableRow& row = Table_.Rows[r];
        const TParam& p = Params_[row.ParamIndex];
        if (FormatNumber(ShownDecimals(p.Unit(), p.Decimals), CellNumber(row.Match)) !=
            Table_.CellText(p, p.Value)) {
            LastParamHandSet_ = r + 1 == Table_.Rows.size();
            break;
        }
    }
    Table_.Read(Params_);
    MergeFittedDecimals(Params_, FittedDecimals_);
    if (LastParamHandSet_ && Params_.Count() > 0) {
        // The hand-set initial pressure in MPa, as the matched curves take it.
        const double last = Params_[Params_.Count() - 1].Value;
        HandSetLastValue_ = Table_.PressureShown ? Table_.PressureShown(last) : last;
    }
    if (RedrawCurves) {
        RedrawCurves();
    }
    MatchedCurvesDrawn_ = true;
    const auto boundText = [this](const TParam& p, double bound) {
        return bound == 0 ? std::string("0") : Table_.BoundText(p, bound);
    };
    for (TParamTableRow& row : Table_.Rows) {
        TParam& p = Params_[row.ParamIndex];
        if (&row == &Table_.Rows.back()) {
            row.Match = Table_.CellText(p, p.Value);
        }
        const double value = Table_.BoundScale(p, p.Value);
        if (value > p.MaxValue) {
            p.MaxValue = value;
            row.Max = boundText(p, p.MaxValue);
        } else if (value < p.MinValue) {
            p.MinValue = value;
            row.Min = boundText(p, p.MinValue);
        }
    }
    return true;
}

void TAutoMatchPresenter::ProposeStart(const TStartProposal& proposal) {
    if (!Editable() || !proposal.Valid) {
        return;
    }
    StartNotes_ = proposal.Notes;
    EstimateEvaluations_ = proposal.Evaluations;
    EstimatedValues_.assign(proposal.Values.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < proposal.Values.size() && i < proposal.Proposed.size(); ++i) {
        if (proposal.Proposed[i]) {
            EstimatedValues_[i] = proposal.Values[i];
        }
    }
    if (!proposal.Candidates.empty()) {
        Candidates_.emplace();
        for (const TStartCandidate& c : proposal.Candidates) {
            Candidates_->push_back(c.Values);
        }
    }
    StartsEstimated_ = true;
    ClampedNames_.clear();
    RestingDrift_ = std::isfinite(proposal.RestingDrift);
    for (std::size_t r = 0; r < Table_.Rows.size(); ++r) {
        TParamTableRow& row = Table_.Rows[r];
        const auto i = static_cast<std::size_t>(row.ParamIndex);
        if (i >= proposal.Values.size() || !proposal.Proposed[i]) {
            continue;
        }
        const TParam& p = Params_[row.ParamIndex];
        const double v = proposal.Values[i];
        row.Initial = row.Match =
            p.Symbol == "pi" ? Table_.CellText(p, v) : ShownStartValue(p.Decimals, p.ToDisplay(v));
        if (std::find(proposal.Clamped.begin(), proposal.Clamped.end(), row.ParamIndex) !=
            proposal.Clamped.end()) {
            ClampedNames_.push_back(p.Name + "(" + p.Symbol + ")");
        }
        // A record at rest before the rate changed gives pi: it is held
        // (the user may tick the row to fit it).
        if (p.Symbol == "pi" && proposal.HoldInitialPressure) {
            row.Enabled = false;
        }
        // The proposal's bounds (the value's physical range narrowed by the
        // record, inside the bounds the table showed); typed bounds are kept.
        const bool typed = std::find(TypedBounds_.begin(), TypedBounds_.end(),
                                     static_cast<int>(r)) != TypedBounds_.end();
        if (!typed && p.Symbol != "pi" && i < proposal.Lower.size() && i < proposal.Upper.size() &&
            proposal.Lower[i] < proposal.Upper[i]) {
            const double a = p.ToDisplay(proposal.Lower[i]), b = p.ToDisplay(proposal.Upper[i]);
            row.Min = ShownLowerBound(p.Decimals, std::min(a, b));
            row.Max = ShownUpperBound(p.Decimals, std::max(a, b));
        }
    }
}

TStartProposal TAutoMatchPresenter::EstimateStart(const TFitInputs& inputs,
                                                  TObjectiveKind objective, TFitEngine engine,
                                                  double derivativeWeight) {
    TStartProposal proposal;
    const TModelBranch branch = BranchOfModelCode(Model_.Code());
    if (!Editable()) {
        proposal.Reason = "a fit is running";
        return proposal;
    }
    if (!ObjectiveKindApplies(objective, branch)) {
        proposal.Reason = ObjectiveKindRefusal(objective, branch);
        return proposal;
    }
    // The sweeps run inside the table's bounds; the parameters keep their own.
    std::vector<std::pair<double, double>> own;
    for (int i = 0; i < Params_.Count(); ++i) {
        own.emplace_back(Params_[i].MinValue, Params_[i].MaxValue);
    }
    std::vector<int> indexes;
    for (const TParamTableRow& row : Table_.Rows) {
        TParam& p = Params_[row.ParamIndex];
        const double a = p.FromDisplay(CellNumber(row.Min));
        const double b = p.FromDisplay(CellNumber(row.Max));
        if (std::isfinite(a) && std::isfinite(b)) {
            p.MinValue = std::min(a, b);
            p.MaxValue = std::max(a, b);
        }
        indexes.push_back(row.ParamIndex);
    }
    const auto restore = [&] {
        for (int i = 0; i < Params_.Count(); ++i) {
            std::tie(Params_[i].MinValue, Params_[i].MaxValue) = own[static_cast<std::size_t>(i)];
        }
    };
    try {
        proposal = ProposeStartValues(Model_, inputs, indexes,
                                      ObjectiveFormOf(engine, branch, objective), derivativeWeight);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    if (proposal.Valid) {
        ProposeStart(proposal);
    }
    return proposal;
}

bool TAutoMatchPresenter::Close() {
    StoppedOnClose_ = false;
    if (Worker_.joinable()) {
        StopWorker();
        SetState(TAutoMatchState::Stopping);
        Closing_ = true;
        Finish();
        Closing_ = false;
        // A native fit may have ended on its own before the stop took hold:
        // its answer is a fit OK has not accepted, not a running one.
        StoppedOnClose_ = PythonRun_ || !LastResult_ || LastResult_->End == TFitEnd::Stopped;
    }
    return !ClosingAllowed_;
}

} // namespace tavix
