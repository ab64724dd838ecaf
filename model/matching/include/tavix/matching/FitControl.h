#pragma once
// Progress, pause and stop of a running fit, and the counting of its model
// evaluations.
//
// A fit runs on a worker thread and asks TFitControl::Proceed() before every
// evaluation of the model; the window's thread calls Pause, Resume and Stop.
// Nothing suspends the worker: a paused worker waits inside Proceed() until it
// is resumed or stopped, so it never holds the model in the middle of an
// evaluation. The progress callback runs on the worker thread after every
// evaluation; an adapter for the window turns it into a queued signal.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tavix {

enum class TFitEngine { LevenbergMarquardt, ParticleSwarm, WideSearch };

// "lm", "swarm" or "wide".
const char* FitEngineName(TFitEngine engine);

// How a fit ended.
enum class TFitEnd {
    Converged,       // Levenberg-Marquardt: a further step no longer lowers the misfit
    Finished,        // a swarm search ran all its iterations
    IterationLimit,  // the iteration limit came first: not converged
    EvaluationLimit, // the evaluation limit came first: not converged
    Stopped,         // Stop was requested; the best point so far is returned
    Failed,          // an error ended the run; nothing was applied
};

// Short English text of an end ("converged", "iteration limit reached" ...).
const char* FitEndText(TFitEnd end);

struct TFitProgress {
    TFitEngine Engine = TFitEngine::LevenbergMarquardt;
    long Evaluations = 0;  // model evaluations of the run so far
    double BestMisfit = 0; // the objective's sum at the best point so far (infinite: none yet)
};

class TFitControl {
public:
    using TProgressFunc = std::function<void(const TFitProgress&)>;

    explicit TFitControl(TProgressFunc progress = {});

    // Window side, any thread. Stop also ends a pause.
    void Stop();
    void Pause();
    void Resume();
    bool StopRequested() const { return Stop_.load(); }
    bool PauseRequested() const { return Pause_.load(); }
    // Whether the worker waits in Proceed for the resume now.
    bool Held() const { return Held_.load(); }

    // Worker side: waits while paused; false once Stop was requested.
    bool Proceed();
    void Report(const TFitProgress& progress) const;

private:
    TProgressFunc Progress_;
    std::atomic<bool> Stop_{false};
    std::atomic<bool> Pause_{false};
    std::atomic<bool> Held_{false};
    std::mutex Mutex_;
    std::condition_variable Wake_;
};

// Counts the evaluations of one run against its limit and reports progress.
class TEvaluationCounter {
public:
    // maxEvaluations <= 0: no limit. The progress reports count on from
    // `reportedBefore` (the evaluations of the run's earlier stage).
    TEvaluationCounter(TFitEngine engine, TFitControl& control, long maxEvaluations = 0,
                       long reportedBefore = 0);

    // Before an evaluation: false when the run is to end now (a stop or the
    // evaluation limit); EndReason then says which.
    bool Next();
    // After an evaluation: counts it and reports the best misfit so far.
    void Done(double bestMisfit);

    long Count() const { return Count_; }
    TFitEnd EndReason() const { return EndReason_; }

private:
    TFitEngine Engine_;
    TFitControl& Control_;
    long Max_;
    long Before_;
    long Count_ = 0;
    TFitEnd EndReason_ = TFitEnd::Stopped;
};

} // namespace tavix
