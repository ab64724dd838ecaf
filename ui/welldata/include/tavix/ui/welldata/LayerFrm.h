#pragma once
// "多层配置" (TfmLayer): the layers of the reservoir in a grid with their shares
// of the total thickness, drawn as a stacked schematic of rectangles, over
// TLayerGrid (LayerConfig.h). The opener gives the default thickness of a new
// layer and the stored settings text, and after "确定" takes the total thickness
// and the new text.

#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/welldata/LayerConfig.h"
#include "tavix/ui/welldata/WellDataDialog.h"

class QCustomPlot;
class QPushButton;
class QTableWidget;

namespace tavix {

class TfmLayer : public TWellDataDialog {
    Q_OBJECT
public:
    TfmLayer(double defaultThickness, const std::string& layerJson, QWidget* parent = nullptr);

    // After "确定".
    double TotalThickness() const { return TotalThickness_; }
    const std::string& LayerJson() const { return LayerJson_; }
    // The stored text could not be read (a notice is shown when the dialog shows).
    bool SettingsRefused() const { return Refused_; }

    const TLayerGrid& Layers() const { return Grid_; }
    QTableWidget* Grid() const { return Table_; }
    QCustomPlot* Chart() const { return Chart_; }
    // The names of the schematic's rectangles, top to bottom.
    std::vector<std::string> DrawnLayers() const;

    void AddLayer();
    void InsertLayer();
    void DeleteLayer();
    void ClearLayers();
    void Confirm();
    // A click on the rectangle of a layer: its name cell becomes current.
    void SelectDrawnLayer(const std::string& name);
    void ApplyLanguage(const std::string& language) override;
    // The thicknesses in the unit system's length (ft in field units); the
    // layers keep them in m.
    void ApplyUnitSystem(const std::string& unitSystem) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Refresh();
    void Draw();
    int TableRow(std::size_t dataRow) const { return static_cast<int>(dataRow) + 1; }

    TLayerGrid Grid_;
    double TotalThickness_;
    std::string LayerJson_;
    std::string TotalCaption_ = "合计";
    bool Refused_ = false;
    bool NoticeShown_ = false;
    bool Filling_ = false;
    TParamUnitRecord Unit_; // the thickness's unit shown (the internal m until set)
    // A thickness text of the layers (m) as shown, and a typed one as held.
    std::string ShownThickness(const std::string& held) const;
    std::string HeldThickness(const std::string& typed) const;
    QTableWidget* Table_ = nullptr;
    QCustomPlot* Chart_ = nullptr;
    QPushButton* InsertBtn_ = nullptr;
    QPushButton* DeleteBtn_ = nullptr;
    QPushButton* ClearBtn_ = nullptr;
};

} // namespace tavix
