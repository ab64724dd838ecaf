/*
 * Registers four windows of the test-data module under fixed names, so that other code can open
 * them through the registry. Each entry is a factory that builds its window from the caller's
 * TWindowContext and hands over ownership. One shared reception lambda serves both the reception
 * entry and the manager, so a reception window opened either way gets the same pressure tools. The
 * manager's factory also looks back into the registry for the condensate conversion window.
 */
#include "tavix/ui/gaugedata/TestDataWindows.h"

#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/gaugedata/FlowHistoryForm.h"
#include "tavix/ui/gaugedata/TestDataInputFrm.h"
#include "tavix/ui/gaugedata/TestDataManagerFrm.h"

#include <QDialog>

namespace tavix {

void RegisterTestDataWindows(TWindowRegistry& windows, TPressureToolsFactory tools) {
    // A data reception window with the program's pressure tools.
    auto reception = [tools](TDocumentSession* session, QWidget* parent) {
        auto window = std::make_unique<TTestDataInputFrm>(session, parent);
        // An empty factory is allowed: the window then opens without pressure tools.
        if (tools) {
            window->SetPressureTools(tools(window.get(), session));
        }
        return window;
    };
    windows.Register("TTestDataInputFrm",
                     [reception](const TWindowContext& context) -> std::unique_ptr<QWidget> {
                         return reception(context.Session, context.Parent);
                     });
    // The factory keeps a plain pointer, so the registry must outlive its own entries and the
    // manager windows made from them.
    const TWindowRegistry* registry = &windows;
    windows.Register(
        "TTestDataManagerFrm",
        [reception, registry](const TWindowContext& context) -> std::unique_ptr<QWidget> {
            auto window = std::make_unique<TTestDataManagerFrm>(context.Session, context.Main,
                                                                context.Parent);
            TDocumentSession* session = context.Session;
            window->SetReceptionFactory(
                [reception, session](QWidget* parent) { return reception(session, parent); });
            // The condensate conversion's window, when a library
            // registered it: it takes the data set through its
            // properties.
            if (registry->IsRegistered("TTestNXQzsFrm")) {
                // Checked each time a manager is created, so the conversion window may be
                // registered after this function has run.
                window->SetWellheadConversion([registry, session](QWidget* parent,
                                                                  const std::string& table,
                                                                  bool loadedSets) {
                    TWindowContext c;
                    c.Parent = parent;
                    c.Session = session;
                    const std::unique_ptr<QWidget> form = registry->Create("TTestNXQzsFrm", c);
                    // Both properties are set before exec, which blocks until the dialog closes;
                    // the form is destroyed right after.
                    form->setProperty("TableName", QString::fromStdString(table));
                    form->setProperty("SetsLoaded", loadedSets);
                    if (auto* dialog = qobject_cast<QDialog*>(form.get())) {
                        dialog->exec();
                    }
                });
            }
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
