#include "DurmontErrors.h"

#include "tavix/specfun/IBessel.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tavix::specfun {
namespace {

// The handler and its context, and how many reports are running in handlers:
// those of the handler set now and those of handlers set before it. Changing the
// handler waits for the older ones, so that the caller may free the old context
// as soon as the change returns.
struct THandlerSlot {
    std::mutex Lock;
    std::condition_variable OlderDone;
    TSpecfunErrorHandler Handler = nullptr;
    void* Context = nullptr;
    std::uint64_t Generation = 0;
    int CurrentCalls = 0;
    int OlderCalls = 0;
};

THandlerSlot& Slot() {
    static THandlerSlot slot;
    return slot;
}

// Handler calls running on this thread (a handler may compute and report again).
thread_local int tHandlerDepth = 0;

} // namespace

void ReportDurmontError(ESpecfunError kind, const char* function, const char* message) {
    THandlerSlot& slot = Slot();
    TSpecfunErrorHandler handler = nullptr;
    void* context = nullptr;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> guard(slot.Lock);
        handler = slot.Handler;
        context = slot.Context;
        if (handler == nullptr) {
            return;
        }
        generation = slot.Generation;
        ++slot.CurrentCalls;
    }
    struct TCallEnd {
        THandlerSlot& Slot;
        std::uint64_t Generation;
        ~TCallEnd() {
            --tHandlerDepth;
            std::lock_guard<std::mutex> guard(Slot.Lock);
            if (Generation == Slot.Generation) {
                --Slot.CurrentCalls;
            } else if (--Slot.OlderCalls == 0) {
                Slot.OlderDone.notify_all();
            }
        }
    } end{slot, generation};
    ++tHandlerDepth;
    handler(context, kind, function, message);
}

} // namespace tavix::specfun

extern "C" TAVIX_SPECFUN_EXPORT void SetDurmontErrorHandler(tavix::TSpecfunErrorHandler handler,
                                                            void* context) {
    auto& slot = tavix::specfun::Slot();
    std::unique_lock<std::mutex> lock(slot.Lock);
    slot.Handler = handler;
    slot.Context = context;
    ++slot.Generation;
    slot.OlderCalls += slot.CurrentCalls;
    slot.CurrentCalls = 0;
    // From inside a handler the wait could never end (this very call is one of
    // the older ones), so only a change from outside the handlers waits.
    if (tavix::specfun::tHandlerDepth == 0) {
        slot.OlderDone.wait(lock, [&] { return slot.OlderCalls == 0; });
    }
}
