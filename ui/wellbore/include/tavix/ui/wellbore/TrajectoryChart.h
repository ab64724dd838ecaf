#pragma once
// The well trajectory chart ("井眼轨迹图"): the schematic vertical section of the
// well built by BuildWellProfile (tavix/borehole/TrajectoryGeometry.h), depth
// growing downwards. Walls and marks are curves (stations may share a depth in a
// horizontal section), and the spaces the flow path fills are closed polygons.

#include "tavix/borehole/TrajectoryGeometry.h"
#include "tavix/ui/common/LanguageForm.h"

class QCustomPlot;
class QCPCurve;

namespace tavix {

class TfmWPD : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TfmWPD(QWidget* parent = nullptr);

    // Clears the chart and draws the well of the record.
    void DrawProfile(const TWellboreRecord& record);

    QCustomPlot* Chart() const { return Chart1_; }
    const TWellProfile& Profile() const { return Profile_; }
    // The six series: casing left and right walls, tubing left and right walls,
    // perforation marks on the left and the right casing wall.
    QCPCurve* Series(int index) const;
    int FillCount() const;

    void ApplyLanguage(const std::string& language) override;
    void ApplyUnitSystem(const std::string& unitSystem) override;

private:
    // The depth axis's caption of the language, in the unit system's length unit.
    void ShowDepthAxisLabel();

    QCustomPlot* Chart1_ = nullptr;
    std::string DepthAxisCaption_ = "深度，m";
    TWellProfile Profile_;
};

} // namespace tavix
