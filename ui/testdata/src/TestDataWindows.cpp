#include "tavix/ui/testdata/TestDataWindows.h"

#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/testdata/FlowHistoryForm.h"
#include "tavix/ui/testdata/TestDataInputFrm.h"
#include "tavix/ui/testdata/TestDataManagerFrm.h"

namespace tavix {

void RegisterTestDataWindows(TWindowRegistry& windows, TPressureToolsFactory tools) {
    // A data reception window with the program's pressure tools.
    auto reception = [tools](TDocumentSession* session, QWidget* parent) {
        auto window = std::make_unique<TTestDataInputFrm>(session, parent);
        if (tools) {
            window->SetPressureTools(tools(window.get(), session));
        }
        return window;
    };
    windows.Register("TTestDataInputFrm",
                     [reception](const TWindowContext& context) -> std::unique_ptr<QWidget> {
                         return reception(context.Session, context.Parent);
                     });
    windows.Register("TTestDataManagerFrm",
                     [reception](const TWindowContext& context) -> std::unique_ptr<QWidget> {
                         auto window = std::make_unique<TTestDataManagerFrm>(
                             context.Session, context.Main, context.Parent);
                         TDocumentSession* session = context.Session;
                         window->SetReceptionFactory([reception, session](QWidget* parent) {
                             return reception(session, parent);
                         });
                         return window;
                     });
    windows.Register("TFlowHistoryForm", [](const TWindowContext& context) {
        return std::make_unique<TFlowHistoryForm>(context.Session, context.Main, context.Parent);
    });
    // The point-rate dialog of flow-period marking (pre-processing prepares it
    // through its invokable Prepare and reads its properties).
    windows.Register("TINPutQForm", [](const TWindowContext& context) {
        return std::make_unique<TINPutQForm>(context.Parent);
    });
}

} // namespace tavix
