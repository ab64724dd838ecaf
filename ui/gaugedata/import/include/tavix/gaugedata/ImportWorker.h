#pragma once
// Runs an import (a text file, a workbook) on its own thread, so that the window
// stays responsive, with progress and a Stop that works.
//
// The job builds a whole TImportedRecord away from the window; the window gets
// it in one step when the job has finished, so its columns never change under
// the user while a file is read. A stopped or failed import hands over nothing
// and the window's columns stay as they were. The stop flag is set only through
// RequestStop: a window asks the user first (ConfirmStop) and sets it only when
// the user agrees. The flag and the job's end are decided one after the other:
// once the flag is set no record is handed over, and a Stop that comes after the
// job has ended changes nothing.

#include "tavix/gaugedata/ImportControl.h"
#include "tavix/gaugedata/TextImport.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tavix {

enum class TImportState { Finished, Stopped, Failed };

struct TImportOutcome {
    TImportState State = TImportState::Failed;
    std::unique_ptr<TImportedRecord> Record; // Finished only
    std::exception_ptr Error;                // Failed only
};

// The user's text of a failed import's error, in the language of the message files.
std::string ImportFailureText(const std::exception_ptr& error, std::string_view language);

class TImportWorker {
public:
    using TJob = std::function<TImportedRecord(TImportControl&)>;
    // Called on the worker's thread; a window passes it on to its own thread.
    using TFinished = std::function<void(TImportOutcome)>;

    TImportWorker() = default;
    // Stops a running job and waits for it.
    ~TImportWorker();
    TImportWorker(const TImportWorker&) = delete;
    TImportWorker& operator=(const TImportWorker&) = delete;

    // Starts the job; false (nothing started) while another job runs.
    // Progress and Finished are called on the worker's thread. Without a Finished
    // callback the outcome is kept for TakeOutcome.
    bool Start(TJob job, TImportProgressCallback progress, TFinished finished = nullptr);
    bool Running() const { return Running_.load(); }
    // Sets the stop flag (unless the job has already ended); the job ends at its
    // next check.
    void RequestStop();
    bool StopRequested() const { return Stop_.load(); }
    // While a job runs, asks Confirm (the "stop and close?" question) and sets the
    // stop flag only when it answers true. Returns whether the caller may go on
    // closing: true when nothing runs or the user agreed to stop.
    bool ConfirmStop(const std::function<bool()>& confirm);
    // Waits until the job has ended.
    void Wait();
    // The outcome of the last job when no Finished callback was given.
    TImportOutcome TakeOutcome();

private:
    std::thread Thread_;
    std::atomic<bool> Stop_{false};
    std::atomic<bool> Running_{false};
    std::mutex Mutex_; // guards Outcome_, and the stop flag against the job's end
    bool Ended_ = false;
    TImportOutcome Outcome_;
};

} // namespace tavix
