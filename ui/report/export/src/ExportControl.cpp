/*
 * Lets one thread pause, resume or cancel work that another thread does in steps, calling
 * Checkpoint between them; one mutex guards the pause state and a condition variable wakes the
 * waiting worker.
 */
#include "tavix/report/export/ExportControl.h"

namespace tavix {

void TExportControl::Pause() {
    std::lock_guard lock(Mutex_);
    Paused_ = true;
}

void TExportControl::Resume() {
    {
        std::lock_guard lock(Mutex_);
        Paused_ = false;
    }
    Wake_.notify_all();
}

// Clears the pause as well; nothing here takes a cancel back.
void TExportControl::Cancel() {
    {
        std::lock_guard lock(Mutex_);
        Cancelled_ = true;
        Paused_ = false;
    }
    Wake_.notify_all();
}

bool TExportControl::Paused() const {
    std::lock_guard lock(Mutex_);
    return Paused_;
}

bool TExportControl::Held() const {
    std::lock_guard lock(Mutex_);
    return Held_;
}

bool TExportControl::Checkpoint() {
    std::unique_lock lock(Mutex_);
    // Held_ is true only while the worker really waits, whereas Paused_ is true as soon as a pause
    // is requested.
    Held_ = Paused_ && !Cancelled_.load();
    Wake_.wait(lock, [this] { return !Paused_ || Cancelled_.load(); });
    Held_ = false;
    if (Cancelled_.load()) {
        return false;
    }
    ++Steps_;
    return true;
}

} // namespace tavix
