#include "tavix/matching/FitControl.h"

namespace tavix {

const char* FitEngineName(TFitEngine engine) {
    switch (engine) {
    case TFitEngine::LevenbergMarquardt:
        return "lm";
    case TFitEngine::ParticleSwarm:
        return "swarm";
    case TFitEngine::WideSearch:
        return "wide";
    }
    return "";
}

const char* FitEndText(TFitEnd end) {
    switch (end) {
    case TFitEnd::Converged:
        return "converged";
    case TFitEnd::Finished:
        return "search finished";
    case TFitEnd::IterationLimit:
        return "iteration limit reached before convergence";
    case TFitEnd::EvaluationLimit:
        return "evaluation limit reached before convergence";
    case TFitEnd::Stopped:
        return "stopped on request";
    case TFitEnd::Failed:
        return "failed";
    }
    return "";
}

TFitControl::TFitControl(TProgressFunc progress) : Progress_(std::move(progress)) {}

void TFitControl::Stop() {
    {
        const std::lock_guard lock(Mutex_);
        Stop_ = true;
    }
    Wake_.notify_all();
}

void TFitControl::Pause() {
    const std::lock_guard lock(Mutex_);
    Pause_ = true;
}

void TFitControl::Resume() {
    {
        const std::lock_guard lock(Mutex_);
        Pause_ = false;
    }
    Wake_.notify_all();
}

bool TFitControl::Proceed() {
    std::unique_lock lock(Mutex_);
    Held_ = Pause_ && !Stop_;
    Wake_.wait(lock, [this] { return !Pause_ || Stop_; });
    Held_ = false;
    return !Stop_;
}

void TFitControl::Report(const TFitProgress& progress) const {
    if (Progress_) {
        Progress_(progress);
    }
}

TEvaluationCounter::TEvaluationCounter(TFitEngine engine, TFitControl& control, long maxEvaluations,
                                       long reportedBefore)
    : Engine_(engine), Control_(control), Max_(maxEvaluations), Before_(reportedBefore) {}

bool TEvaluationCounter::Next() {
    if (Max_ > 0 && Count_ >= Max_) {
        EndReason_ = TFitEnd::EvaluationLimit;
        return false;
    }
    if (!Control_.Proceed()) {
        EndReason_ = TFitEnd::Stopped;
        return false;
    }
    return true;
}

void TEvaluationCounter::Done(double bestMisfit) {
    ++Count_;
    Control_.Report({Engine_, Before_ + Count_, bestMisfit});
}

} // namespace tavix
