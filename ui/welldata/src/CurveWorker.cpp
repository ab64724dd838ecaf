/*
 * Runs one piece of work at a time on a thread and brings its result back to the object's own
 * thread. Request keeps the latest work in Pending_; the timer or a direct call leads to
 * StartPending, whose queued callback joins the thread and then applies the result or turns to the
 * newer work.
 */
#include "tavix/ui/welldata/CurveWorker.h"

#include "tavix/core/DmMain.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace tavix {

TCurveWorker::TCurveWorker(TdmMain* dm, int delayMs, QObject* parent) : QObject(parent), Dm_(dm) {
    Delay_.setSingleShot(true);
    Delay_.setInterval(delayMs);
    connect(&Delay_, &QTimer::timeout, this, [this] { StartPending(); });
}

TCurveWorker::~TCurveWorker() {
    // The callback still queued dies with this object, so the busy count raised in StartPending is
    // lowered here.
    if (Thread_.joinable()) {
        Abandon_ = true;
        Thread_.join();
        if (Dm_) {
            Dm_->DecBusyCount();
        }
    }
}

void TCurveWorker::Request(TWork work, bool now) {
    Pending_ = std::move(work);
    if (now) {
        Delay_.stop();
        StartPending();
    } else {
        // Starting a running timer begins the interval anew: with 200 ms, requests at 0 and 150 ms
        // give one start at 350 ms.
        Delay_.start();
    }
}

void TCurveWorker::StartPending() {
    // Work requested during a run stays in Pending_ until the callback looks at it.
    if (Running_ || !Pending_) {
        return;
    }
    TWork work = std::move(Pending_);
    Pending_ = nullptr;
    Running_ = true;
    StopFlag_ = false;
    if (Dm_) {
        Dm_->IncBusyCount();
    }
    Thread_ = std::thread([this, work = std::move(work)] {
        auto finish = std::make_shared<std::function<void()>>(
            work([this] { return StopFlag_.load() || Abandon_.load(); }));
        QMetaObject::invokeMethod(
            this,
            [this, finish] {
                Thread_.join();
                Running_ = false;
                if (Dm_) {
                    Dm_->DecBusyCount();
                }
                // A newer request replaces this result.
                if (Pending_) {
                    // While the delay still runs, the timer will start the work.
                    if (!Delay_.isActive()) {
                        StartPending();
                    }
                } else if (*finish) {
                    (*finish)();
                }
            },
            Qt::QueuedConnection);
    });
}

void TCurveWorker::WaitIdle() {
    while (Busy()) {
        if (Pending_ && !Running_ && Delay_.isActive()) {
            Delay_.stop();
            StartPending();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
}

} // namespace tavix
