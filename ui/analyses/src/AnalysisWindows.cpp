#include "tavix/ui/analyses/AnalysisWindows.h"

#include "tavix/core/DmMain.h"
#include "tavix/ui/analyses/DataExportForm.h"
#include "tavix/ui/analyses/DeconvolutionForm.h"
#include "tavix/ui/analyses/LinearAnalyseForm.h"
#include "tavix/ui/analyses/MicroInjectionForms.h"
#include "tavix/ui/analyses/MultiWellForm.h"
#include "tavix/ui/analyses/PressureCalculateForm.h"
#include "tavix/ui/analyses/ProductivityForm.h"
#include "tavix/ui/analyses/ProfileForms.h"
#include "tavix/ui/analyses/PseudoTableForms.h"
#include "tavix/ui/analyses/ReservesForms.h"
#include "tavix/ui/analyses/ShortAnalysisForm.h"
#include "tavix/ui/analyses/SlugAnalysisForm.h"
#include "tavix/ui/charts/BorrowedCharts.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/WindowRegistry.h"

namespace tavix {

void RegisterAnalysisWindows(TWindowRegistry& windows) {
    windows.Register("TfmDeconvolution", [](const TWindowContext& c) {
        return std::make_unique<TfmDeconvolution>(c.Session, c.Dm, c.Parent);
    });
    windows.Register("TfmProductivityEvaluation", [](const TWindowContext& c) {
        return std::make_unique<TfmProductivityEvaluation>(c.Session, c.Parent);
    });
    windows.Register("TPressureCalculateFrm", [](const TWindowContext& c) {
        // The settings live in the user's config.ini.
        return std::make_unique<TPressureCalculateFrm>(
            c.Session, c.Main, c.Dm ? c.Dm->ConfigFileName() : std::filesystem::path(), c.Parent);
    });
    windows.Register("TProfileAnalysisFrm", [](const TWindowContext& c) {
        return std::make_unique<TProfileAnalysisFrm>(c.Session, c.Parent);
    });
    windows.Register("TPouMianAnalyseFrm", [](const TWindowContext& c) {
        return std::make_unique<TPouMianAnalyseFrm>(c.Session, c.Main, c.Parent);
    });
    windows.Register("TShortAnalysisFrm", [](const TWindowContext& c) {
        return std::make_unique<TShortAnalysisFrm>(c.Session, false, c.Parent);
    });
    windows.Register("TShortAnalysistpFrm", [](const TWindowContext& c) {
        return std::make_unique<TShortAnalysisFrm>(c.Session, true, c.Parent);
    });
    RegisterPlotWindow(windows, "TLinearAnalyseFrm",
                       [](TChartSeriesManager& m, const TWindowContext& c) {
                           return std::make_unique<TLinearAnalyseFrm>(m, c.Main);
                       });
    windows.Register("TInjectionSegmentFrm", [](const TWindowContext& c) {
        return std::make_unique<TInjectionSegmentFrm>(c.Session, c.Dm, c.Parent);
    });
    windows.Register("TGFunctionAnalysisFrm", [](const TWindowContext& c) {
        return std::make_unique<TGFunctionAnalysisFrm>(c.Session, c.Dm, c.Parent);
    });
    windows.Register("TACAAnalysisFrm", [](const TWindowContext& c) {
        return std::make_unique<TACAAnalysisFrm>(c.Session, c.Dm, c.Parent);
    });
    windows.Register("TMuliti_WellFrm", [](const TWindowContext& c) {
        const int wellCase = c.Main ? c.Main->Analysis().MultiWellMode : 1;
        return std::make_unique<TMuliti_WellFrm>(c.Session, false, wellCase, c.Parent);
    });
    windows.Register("TMuliti_tp_WellFrm", [](const TWindowContext& c) {
        return std::make_unique<TMuliti_WellFrm>(c.Session, true, 1, c.Parent);
    });
    windows.Register("TCacPPTFrm", [](const TWindowContext& c) {
        return std::make_unique<TCacPPTFrm>(c.Session, c.Parent);
    });
    windows.Register("TDSLSJCSFrm", [](const TWindowContext& c) {
        return std::make_unique<TDSLSJCSFrm>(c.Session, c.Parent);
    });
    windows.Register("TSlugAnalysisFrm", [](const TWindowContext& c) {
        return std::make_unique<TSlugAnalysisFrm>(c.Session, c.Parent);
    });
    // The reserves windows and the ten-method average pressure.
    windows.Register("TCljs_Ylhf_YcFrm", [](const TWindowContext& c) {
        return std::make_unique<TReservesFrm>(c.Session, true, c.Parent);
    });
    windows.Register("TCljs_yljlFrm", [](const TWindowContext& c) {
        return std::make_unique<TReservesFrm>(c.Session, false, c.Parent);
    });
    windows.Register("TCljs_WzphFrm", [](const TWindowContext& c) {
        return std::make_unique<TCljs_WzphFrm>(c.Session, c.Parent);
    });
    windows.Register("TPressureSelectFrm", [](const TWindowContext& c) {
        return std::make_unique<TPressureSelectFrm>(c.Session, c.Parent);
    });
    RegisterCurveExports(windows);
}

} // namespace tavix
