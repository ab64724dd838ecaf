// The program: the windows of the window libraries are registered here, then
// everything happens in the start-up of the main window's library. A window
// library adds its registration call below, so that neither the main window nor
// a window library links the other.

#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/automatch/AutoMatchDialog.h"
#include "tavix/ui/automatch/AutosimulateForm.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/design/WellDesignForm.h"
#include "tavix/ui/diagnosis/DiagnosisWindows.h"
#include "tavix/ui/gaugedata/TestDataWindows.h"
#include "tavix/ui/interference/InterferenceWindows.h"
#include "tavix/ui/main/CoordinateSelectForm.h"
#include "tavix/ui/main/Startup.h"
#include "tavix/ui/modelselect/ModelSelectFrm.h"
#include "tavix/ui/preprocess/DataEditChartEx.h"
#include "tavix/ui/pressure/PressureDialogs.h"
#include "tavix/ui/report/ReportWindows.h"
#include "tavix/ui/scenario/ScenarioRun.h"
#include "tavix/ui/wellbore/WellboreTools.h"
#include "tavix/ui/welldata/FluidPropertyFrm.h"

int main(int argc, char** argv) {
    tavix::TWindowRegistry windows;
    tavix::RegisterMainWindowDialogs(windows);
    tavix::RegisterAnalysisWindows(windows);
    tavix::RegisterWellDataWindows(windows);
    // The reception window's pressure tools: the correction, fluid-level and
    // gradient dialogs, then the wellbore ones.
    tavix::RegisterTestDataWindows(windows, [](QWidget* window, tavix::TDocumentSession* session) {
        return tavix::MakePressureTools(window, session, tavix::MakeWellboreTools(window, session));
    });
    tavix::RegisterPreprocessWindows(windows);
    tavix::RegisterModelSelectWindows(windows);
    tavix::RegisterDesignWindows(windows);
    tavix::RegisterDiagnosisWindows(windows);
    tavix::RegisterAutosimulateWindow(windows);
    tavix::RegisterReportWindows(windows);
    tavix::RegisterAutoMatchDialog(windows);
    tavix::RegisterWellboreWindows(windows);
    tavix::RegisterInterferenceWindows(windows);
    tavix::RegisterPressureWindows(windows);
    // `tavix --screenshot` and `tavix --scenario` are played by the scenario runner.
    return tavix::RunTavix(argc, argv, windows, tavix::MakeSelfRun);
}
