/*
 * Runs an import job on a background thread and turns its result or exception into an outcome.
 * Start refuses a second job while one runs; the outcome goes to the finished callback on the
 * worker thread, or into Outcome_ for TakeOutcome when there is no callback. Mutex_ guards Ended_
 * and Outcome_, so a stop request is either seen by the job's final check or ignored.
 */
#include "tavix/gaugedata/ImportWorker.h"

#include "tavix/gaugedata/WorkbookImport.h"

namespace tavix {

std::string ImportFailureText(const std::exception_ptr& error, std::string_view language) {
    if (!error) {
        return {};
    }
    try {
        // The handlers go from the specific types to the general one, since the first that matches
        // is taken.
        std::rethrow_exception(error);
    } catch (const EImportError& e) {
        return ImportErrorText(e, language);
    } catch (const EWorkbookError& e) {
        return WorkbookErrorText(e, language);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error of unknown type";
    }
    return "unknown error";
}

TImportWorker::~TImportWorker() {
    RequestStop();
    Wait();
}

bool TImportWorker::Start(TJob job, TImportProgressCallback progress, TFinished finished) {
    if (Running_.load()) {
        return false;
    }
    Wait(); // the thread of an earlier job that has ended
    Stop_.store(false);
    Ended_ = false;
    Running_.store(true);
    Thread_ = std::thread([this, job = std::move(job), progress = std::move(progress),
                           finished = std::move(finished)]() mutable {
        TImportOutcome outcome;
        try {
            TImportControl control(&Stop_, std::move(progress));
            outcome.Record = std::make_unique<TImportedRecord>(job(control));
            // A stop that came after the job's last check still counts: the user
            // was told the import stops, so nothing is handed over.
            std::lock_guard<std::mutex> lock(Mutex_);
            // RequestStop takes the same lock: a later stop finds Ended_ set and leaves the flag
            // alone.
            Ended_ = true;
            if (Stop_.load()) {
                outcome.State = TImportState::Stopped;
                outcome.Record.reset();
            } else {
                outcome.State = TImportState::Finished;
            }
        } catch (const EImportStopped&) {
            outcome.State = TImportState::Stopped;
        } catch (...) {
            outcome.State = TImportState::Failed;
            outcome.Error = std::current_exception();
        }
        if (finished) {
            finished(std::move(outcome));
        } else {
            std::lock_guard<std::mutex> lock(Mutex_);
            Outcome_ = std::move(outcome);
        }
        // Cleared last, so Start still refuses a new job while the finished callback is running.
        Running_.store(false);
    });
    return true;
}

void TImportWorker::RequestStop() {
    std::lock_guard<std::mutex> lock(Mutex_);
    if (!Ended_) {
        Stop_.store(true);
    }
}

bool TImportWorker::ConfirmStop(const std::function<bool()>& confirm) {
    if (!Running_.load()) {
        return true;
    }
    if (!confirm()) {
        return false;
    }
    // If the job ended while confirm was waiting for its answer, this does nothing and the result
    // stays.
    RequestStop();
    return true;
}

void TImportWorker::Wait() {
    if (Thread_.joinable()) {
        Thread_.join();
    }
}

TImportOutcome TImportWorker::TakeOutcome() {
    std::lock_guard<std::mutex> lock(Mutex_);
    return std::move(Outcome_);
}

} // namespace tavix
