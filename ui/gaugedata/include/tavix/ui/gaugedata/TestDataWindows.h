#pragma once
// The windows of the test-data library in the program's window registry.

#include <functional>
#include <memory>

class QWidget;

namespace tavix {

class IReceptionPressureTools;
class TDocumentSession;
class TWindowRegistry;

// Makes the pressure tools of one data reception window; null: the stand-ins.
using TPressureToolsFactory =
    std::function<std::unique_ptr<IReceptionPressureTools>(QWidget* window, TDocumentSession*)>;

// Registers the data reception window "TTestDataInputFrm" (new data), the
// test-data manager "TTestDataManagerFrm" (the data-management command), whose
// reception windows get the same pressure tools, and the rate-history editor
// "TFlowHistoryForm".
void RegisterTestDataWindows(TWindowRegistry& windows, TPressureToolsFactory tools = {});

} // namespace tavix
