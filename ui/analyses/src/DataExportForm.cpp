#include "tavix/ui/analyses/DataExportForm.h"
#include "tavix/ui/common/LanguageForm.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/analyses/CurveExport.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace tavix {

namespace {

std::string LanguageOf(const TWindowContext& c) {
    return c.Session ? c.Session->CurrentState.CurrentLanguageName : ActiveLanguage();
}

void Tell(const TWindowContext& c, const std::string& key, const std::string& captionKey) {
    const std::string language = LanguageOf(c);
    ShowMessageDialog(c.Parent, GetMessageText(key, language), GetMessageText(captionKey, language),
                      language, "MB_OK");
}

// Asks for the file and writes it; a file that cannot be written is reported.
template <class TWrite>
void SaveExport(const TWindowContext& c, TWrite write) {
    const std::string language = LanguageOf(c);
    const std::optional<std::filesystem::path> file = AskSaveFile(
        c.Parent, ToQString(GetMessageText("message4402", language)),
        ToQString(GetMessageText("message5912", ActiveLanguage())), QStringLiteral("txt"));
    if (!file)
        return;
    try {
        write(*file);
    } catch (const std::exception& e) {
        ShowMessageDialog(c.Parent, e.what(), GetMessageText("message35", language), language,
                          "MB_OK");
    }
}

// The simulated history of a layer (0: the whole model) written; a simulation
// that fails or gives no points writes nothing and says why.
void ExportLayer(const TWindowContext& c, int layer) {
    TTestDataRecord curve;
    try {
        curve = SimulateDocumentCurve(*c.Session, layer);
    } catch (const std::exception& e) {
        const std::string language = LanguageOf(c);
        ShowMessageDialog(c.Parent, GetMessageText("message4403", language) + e.what(),
                          GetMessageText("message35", language), language, "MB_OK");
        return;
    }
    if (curve.Count < 1) {
        Tell(c, "message30", "message1");
        return;
    }
    SaveExport(c, [&](const std::filesystem::path& file) {
        WriteTimePressureFile(file, curve.Time, curve.Value, 1, curve.Count);
    });
}

void ExportModelCurveOperation(const TWindowContext& c) {
    switch (c.Session ? ModelCurveExportKind(*c.Session) : TModelCurveExport::NoModel) {
    case TModelCurveExport::NoModel:
        Tell(c, "message31", "message1");
        return;
    case TModelCurveExport::NoLayers:
        Tell(c, "message30", "message1");
        return;
    case TModelCurveExport::WholeModel:
        ExportLayer(c, 0);
        return;
    case TModelCurveExport::ChooseLayer: {
        TDataExportFrm dialog(c.Session->DataManager()->BaseData.LayerInfoOil, c.Parent);
        if (dialog.exec() == QDialog::Accepted && dialog.SelectedLayer() >= 0)
            ExportLayer(c, dialog.SelectedLayer() + 1);
        return;
    }
    }
}

void ExportAnalysisDataOperation(const TWindowContext& c) {
    const TDataManager* d = c.Session ? c.Session->DataManager() : nullptr;
    if (!d || d->AnalysisData.PeriodData.Count < 1) {
        Tell(c, "message4404", "message1");
        return;
    }
    SaveExport(c, [d](const std::filesystem::path& file) {
        ExportAnalysisData(file, d->AnalysisData.PeriodData);
    });
}

void ExportCorrectedCurveOperation(const TWindowContext& c) {
    // The second series of the current semi-log plot: the corrected curve.
    auto* chart = dynamic_cast<TBDSTChart*>(c.Main ? c.Main->CurrentChart() : nullptr);
    if (!chart || chart->SeriesList().size() < 2)
        return;
    const TBaseSeries* series = chart->SeriesList()[1];
    SaveExport(c, [series](const std::filesystem::path& file) {
        ExportCorrectedCurve(file, series->XValues(), series->YValues(), series->Count());
    });
}

} // namespace

TDataExportFrm::TDataExportFrm(const std::vector<TLayerInfo_OilRecord>& layers, QWidget* parent)
    : TLanguageFrm(parent) {
    setObjectName(QStringLiteral("DataExportFrm"));
    setWindowTitle(QStringLiteral("导出层选择"));
    auto* layout = new QVBoxLayout(this);
    LayerView = new QTreeWidget(this);
    LayerView->setObjectName(QStringLiteral("LayerView"));
    LayerView->setColumnCount(2);
    LayerView->setHeaderHidden(true);
    LayerView->setRootIsDecorated(false);
    for (const TLayerInfo_OilRecord& row : layers)
        LayerView->addTopLevelItem(
            new QTreeWidgetItem({ToQString(row.LayerNo), ToQString(row.LayerName)}));
    if (LayerView->topLevelItemCount() > 0)
        LayerView->setCurrentItem(LayerView->topLevelItem(0));
    layout->addWidget(LayerView);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = new QPushButton(QStringLiteral("确定"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("取消"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(LayerView, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(260, 240);
}

int TDataExportFrm::SelectedLayer() const {
    QTreeWidgetItem* item = LayerView->currentItem();
    return item ? LayerView->indexOfTopLevelItem(item) : -1;
}

void RegisterCurveExports(TWindowRegistry& windows) {
    windows.RegisterOperation("ExportAnalysisData", ExportAnalysisDataOperation);
    windows.RegisterOperation("ExportModelCurve", ExportModelCurveOperation);
    windows.RegisterOperation("ExportCorrectedCurve", ExportCorrectedCurveOperation);
}

} // namespace tavix
