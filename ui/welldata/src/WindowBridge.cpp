/*
 * Chooses the model a window works on: the one handed in, else the program-wide instance, else a
 * local one built on the first call and kept for later calls.
 */
#include "tavix/ui/welldata/WindowBridge.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/ui/welldata/NoPythonRunner.h"

namespace tavix {

TWindowBridge::TWindowBridge(TdmModel* given) : Given_(given) {}

TWindowBridge::~TWindowBridge() = default;

TdmModel& TWindowBridge::Get() {
    if (Given_) {
        return *Given_;
    }
    if (TdmModel* program = TdmModel::Instance()) {
        return *program;
    }
    if (!NoPython_) {
        // The runner comes first because the model's constructor is handed a reference to it.
        NoRunner_ = std::make_unique<TNoPythonRunner>();
        NoPython_ = std::make_unique<TdmModel>(*NoRunner_, std::filesystem::path(),
                                               TdmModel::TStart::Now, TdmModel::TScope::Local);
    }
    return *NoPython_;
}

} // namespace tavix
