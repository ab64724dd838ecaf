#pragma once
// What the export worker and the window that runs it share: the control (pause,
// resume and cancel as flags the worker looks at between its steps; the thread is
// never suspended from outside), the progress the worker reports, and its result.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tavix {

class TExportControl {
public:
    // Called from the window's thread.
    void Pause();
    void Resume();
    // Asks the worker to stop; a paused worker wakes to see it.
    void Cancel();

    bool Paused() const;
    bool Cancelled() const { return Cancelled_.load(); }
    // The steps the worker has passed so far.
    int Steps() const { return Steps_.load(); }
    // Whether the worker waits at a checkpoint for the resume now.
    bool Held() const;

    // Called by the worker between two steps: waits while paused, then counts the
    // step; false once cancelled (the worker then stops).
    bool Checkpoint();

private:
    mutable std::mutex Mutex_;
    std::condition_variable Wake_;
    bool Paused_ = false;
    bool Held_ = false;
    std::atomic<bool> Cancelled_{false};
    std::atomic<int> Steps_{0};
};

// Progress as the worker reports it, from the worker's thread; the window passes
// each report on to its own thread in the order given.
class IExportProgress {
public:
    virtual ~IExportProgress() = default;
    virtual void Status(const std::string& text) = 0;
    // The bar of the current stage (SaveProgress) and the overall bar (TotalProgress).
    virtual void SaveProgress(int position, int maximum) = 0;
    virtual void TotalProgress(int position, int maximum) = 0;
};

// A progress that goes nowhere (the command-line road, the benchmark).
class TNoProgress : public IExportProgress {
public:
    void Status(const std::string&) override {}
    void SaveProgress(int, int) override {}
    void TotalProgress(int, int) override {}
};

struct TExportResult {
    enum class TOutcome { Written, Cancelled, Failed };
    TOutcome Outcome = TOutcome::Failed;
    // The one message shown for a failure (the first that made the document
    // unusable), or for a cancel.
    std::string Message;
    // What was left out of a written report (a picture that cannot be sized ...),
    // one line each, shown with the report's message.
    std::vector<std::string> Notes;
    bool Written() const { return Outcome == TOutcome::Written; }
};

} // namespace tavix
