#pragma once
// The windows of this library, registered by class name: the model diagnosis
// window (TModelDiagnoseFrm), the characteristic-point window
// (TCharacterAnalyseFrm), the manual type-curve matching window
// (TSimulateAnalyseFrm) and the earlier-tests comparison (TSimulateAnalyseFrm5)
// borrow the plots of the open document's chart series manager
// (IMainWindow::AnalysisCharts) and give them back when they go; the gauge
// comparison (TfrmPressureErrorChart) has a plot of its own; the new-data
// question (TfrmBaseDataChange) and the oil saturation (TSo_Param_Frm) are dialogs.

#include "tavix/ui/charts/BorrowedCharts.h"

namespace tavix {

class TWindowRegistry;

void RegisterDiagnosisWindows(TWindowRegistry& windows);

} // namespace tavix
