#include "tavix/ui/diagnosis/DiagnosisWindows.h"

#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/diagnosis/CharacterAnalyseForm.h"
#include "tavix/ui/diagnosis/ComparisonForms.h"
#include "tavix/ui/diagnosis/ManualMatchingForm.h"
#include "tavix/ui/diagnosis/ModelDiagnoseForm.h"
#include "tavix/ui/diagnosis/SmallDialogs.h"

#include "tavix/document/DataManager.h"

namespace tavix {

void RegisterDiagnosisWindows(TWindowRegistry& windows) {
    RegisterPlotWindow(windows, "TModelDiagnoseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           return std::make_unique<TModelDiagnoseFrm>(m, c.Main);
                       });
    RegisterPlotWindow(windows, "TSimulateAnalyseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           return std::make_unique<TSimulateAnalyseFrm>(m, c.Dm);
                       });
    RegisterPlotWindow(windows, "TCharacterAnalyseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           auto w = std::make_unique<TCharacterAnalyseFrm>(m);
                           w->Main = c.Main;
                           return w;
                       });
    RegisterPlotWindow(windows, "TSimulateAnalyseFrm5",
                       [](TChartSeriesManager& m, const TWindowContext&) {
                           return std::make_unique<TSimulateAnalyseFrm5>(m);
                       });
    windows.Register("TfrmPressureErrorChart", [](const TWindowContext& c) {
        auto w = std::make_unique<TfrmPressureErrorChart>(c.Session);
        ShowMaximizedInArea(*w);
        return w;
    });
    windows.Register("TfrmBaseDataChange", [](const TWindowContext& c) {
        return std::make_unique<TfrmBaseDataChange>(c.Parent);
    });
    windows.Register("TSo_Param_Frm", [](const TWindowContext& c) {
        return std::make_unique<TSo_Param_Frm>(c.Session ? c.Session->DataManager() : nullptr,
                                               c.Parent);
    });
}

} // namespace tavix
