// The well data windows the program registers, and the sub-dialogs the
// property form opens.

#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"
#include "tavix/ui/welldata/GasFrms.h"
#include "tavix/ui/welldata/LayerFrm.h"
#include "tavix/ui/welldata/NeighbourWellFrms.h"
#include "tavix/ui/welldata/RelPermFrms.h"
#include "tavix/ui/welldata/WellInfoFrm.h"
#include "tavix/welldata/FluidCalculation.h"

#include <QDialog>

namespace tavix {

TFluidDialogs WellDataFluidDialogs(TDocumentSession& session, const TWindowRegistry* windows) {
    TFluidDialogs d;
    if (windows && windows->IsRegistered("TGasPressureConFrm")) {
        // The profiles' window takes the form's gas values through its properties.
        d.ShowGasProfiles = [&session, windows](QWidget* parent, double gasGravity, bool dryGas) {
            TWindowContext context;
            context.Parent = parent;
            context.Session = &session;
            const std::unique_ptr<QWidget> window = windows->Create("TGasPressureConFrm", context);
            window->setProperty("GasGravity", gasGravity);
            window->setProperty("DryGas", dryGas);
            if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
                dialog->exec();
            }
        };
    }
    d.EditSeparator = [](QWidget* parent, TSeparatorValues& values) {
        TSeparatorFrm dialog(values, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        values = dialog.Values();
        return true;
    };
    d.EditComposition = [&session](QWidget* parent, TGasCompositionInput& composition) {
        TGasBuildupFrm dialog(session, parent);
        if (dialog.exec() != QDialog::Accepted || !session.DataManager()) {
            return false;
        }
        composition = GasCompositionOf(session.DataManager()->BaseData);
        return true;
    };
    d.EditLayers = [](QWidget* parent, double& thickness, std::string& layerJson) {
        TfmLayer dialog(thickness, layerJson, parent);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        thickness = dialog.TotalThickness();
        layerJson = dialog.LayerJson();
        return true;
    };
    return d;
}

namespace {

// The session of the neighbour-well dialogs, which need an open document.
TDocumentSession& NeighbourDocument(const TWindowContext& c) {
    if (!c.Session || !c.Session->DataManager()) {
        throw std::logic_error("the neighbour-well dialogs need an open document");
    }
    return *c.Session;
}

} // namespace

void RegisterWellDataWindows(TWindowRegistry& windows) {
    // The requests go through the program's one bridge to Python.
    // The registry outlives the windows it makes: the property form opens the gas
    // profiles through it.
    windows.Register("TWellInformationParamFrm", [&windows](const TWindowContext& c) {
        auto form = std::make_unique<TWellInformationParamFrm>(c.Session, TdmModel::Instance(),
                                                               c.Dm, c.Parent);
        if (c.Session) {
            form->SetDialogs(WellDataFluidDialogs(*c.Session, &windows));
        }
        return form;
    });
    windows.Register(
        "TBaseDataInfoInputFrm", [&windows](const TWindowContext& c) -> std::unique_ptr<QWidget> {
            if (!c.Session) {
                throw std::logic_error("the well information form needs a document session");
            }
            auto form = std::make_unique<TBaseDataInfoInputFrm>(*c.Session, TdmModel::Instance(),
                                                                c.Dm, c.Main, c.Parent);
            form->SetWindows(&windows);
            return form;
        });
    // The neighbour-well dialogs, which the report window's data buttons open by
    // class name; the map is opened from the first. Each stores its list in the
    // document on "确定".
    windows.Register("TLWellBaseInfoFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        TDocumentSession& session = NeighbourDocument(c);
        auto dialog = std::make_unique<TLWellBaseInfoFrm>(
            session.DataManager()->BaseData.OnWellInfo, c.Parent);
        dialog->OnConfirm = [&session](const TaryOn_WellInfo& wells) {
            StoreNeighbourWells(session, wells);
        };
        return dialog;
    });
    windows.Register("TLWellProduceInfoFrm",
                     [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
                         TDocumentSession& session = NeighbourDocument(c);
                         const TBaseDataManager& base = session.DataManager()->BaseData;
                         auto dialog = std::make_unique<TLWellProduceInfoFrm>(
                             base.OnWellInfo, base.LJProduceInfo, c.Parent);
                         dialog->OnConfirm = [&session](const TaryLJ_ProduceInfo& points) {
                             StoreNeighbourProduction(session, points);
                         };
                         return dialog;
                     });
    // The relative permeability table, which the report window's data button opens.
    windows.Register("TXDSTLQXFrm", [](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        return std::make_unique<TXDSTLQXFrm>(NeighbourDocument(c), c.Parent);
    });
}

} // namespace tavix
