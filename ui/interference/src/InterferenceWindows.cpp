#include "tavix/ui/interference/InterferenceWindows.h"

#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/interference/ExtAnalysisForm.h"
#include "tavix/ui/interference/JamPlateForm.h"
#include "tavix/ui/interference/PulseTestForm.h"

namespace tavix {

void RegisterInterferenceWindows(TWindowRegistry& windows) {
    windows.Register("TfmPulseTest", [](const TWindowContext& c) {
        return std::make_unique<TfmPulseTest>(c.Session, c.Parent);
    });
    windows.Register("TfmExtAnalysis", [](const TWindowContext& c) {
        return std::make_unique<TfmExtAnalysis>(c.Session, c.Parent);
    });
    windows.Register("TfmJamPlate", [](const TWindowContext& c) {
        return std::make_unique<TfmJamPlate>(c.Session, c.Parent);
    });
}

} // namespace tavix
