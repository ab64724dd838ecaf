#pragma once
// Curve calculations of the well-data dialogs off the window's thread. Each
// edit asks for a calculation; the request waits a short while so that a burst
// of keystrokes makes one calculation, then runs on a worker thread while the
// main data module's busy count is raised. When it ends, its result is shown on
// the window's thread unless a newer request came meanwhile: then the newer one
// runs and the older result is dropped. Stop ends the running calculation
// before its next property request; the window waits for the worker when it
// closes.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace tavix {

class TdmMain;

class TCurveWorker : public QObject {
    Q_OBJECT
public:
    // A calculation: runs on the worker with a stop function to ask before each
    // request, and returns what to do with its result on the window's thread.
    using TWork = std::function<std::function<void()>(const std::function<bool()>& stop)>;

    // dm: whose busy count the calculations raise (may be null).
    TCurveWorker(TdmMain* dm, int delayMs, QObject* parent = nullptr);
    ~TCurveWorker() override;

    // Asks for a calculation after the delay; now: without the delay.
    void Request(TWork work, bool now = false);
    // A calculation runs or waits.
    bool Busy() const { return Running_ || static_cast<bool>(Pending_); }
    void Stop() { StopFlag_ = true; }
    // Tests: processes events until nothing runs or waits.
    void WaitIdle();

private:
    void StartPending();
    TdmMain* Dm_;
    QTimer Delay_;
    TWork Pending_;
    bool Running_ = false;
    std::thread Thread_;
    std::atomic<bool> StopFlag_{false};
    std::atomic<bool> Abandon_{false};
};

} // namespace tavix
