#pragma once
// The curve exports of the main window's tool bars, run by name through the
// window registry (the main window does not link this library):
// "ExportAnalysisData" (the period's points), "ExportModelCurve" (the current
// model's simulated pressure history; for a layered model one layer, chosen in
// the layer dialog TDataExportFrm "导出层选择") and "ExportCorrectedCurve" (the
// second series of the current semi-log plot without its first point). Each
// asks for the file through AskSaveFile and says why when it writes nothing.

#include "tavix/ui/common/LanguageForm.h"

class QTreeWidget;
class QPushButton;

namespace tavix {

struct TLayerInfo_OilRecord;
class TWindowRegistry;

class TDataExportFrm : public TLanguageFrm {
    Q_OBJECT
public:
    // One item per layer row: its caption the row's second column, its first
    // sub-item the first; the first item is selected.
    TDataExportFrm(const std::vector<TLayerInfo_OilRecord>& layers, QWidget* parent = nullptr);
    // The row of the chosen item (from 0), -1 when none is chosen.
    int SelectedLayer() const;

    QTreeWidget* LayerView = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

void RegisterCurveExports(TWindowRegistry& windows);

} // namespace tavix
