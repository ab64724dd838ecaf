#include "DurmontErrors.h"

#include "tavix/specfun/IBessel.h"

#include <mutex>

namespace tavix::specfun {
namespace {

struct THandlerSlot {
    std::mutex Lock;
    TSpecfunErrorHandler Handler = nullptr;
    void* Context = nullptr;
};

THandlerSlot& Slot() {
    static THandlerSlot slot;
    return slot;
}

} // namespace

void ReportDurmontError(ESpecfunError kind, const char* function, const char* message) {
    TSpecfunErrorHandler handler = nullptr;
    void* context = nullptr;
    {
        std::lock_guard<std::mutex> guard(Slot().Lock);
        handler = Slot().Handler;
        context = Slot().Context;
    }
    if (handler) {
        handler(context, kind, function, message);
    }
}

} // namespace tavix::specfun

extern "C" TAVIX_SPECFUN_EXPORT void SetDurmontErrorHandler(tavix::TSpecfunErrorHandler handler,
                                                            void* context) {
    auto& slot = tavix::specfun::Slot();
    std::lock_guard<std::mutex> guard(slot.Lock);
    slot.Handler = handler;
    slot.Context = context;
}
