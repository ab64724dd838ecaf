#pragma once
// The export of a chart as a picture of a chosen width and height
// ("导出图像宽度和高度"): PNG, BMP, PDF or SVG by the file's extension; a name
// of any other extension (".emf") is refused with the formats offered. During the
// export the chart's title is hidden and its foot (the sub-title) shown; both
// come back afterwards, also when the save failed. The rules are in
// ui/preprocess/logic (ChartPictureRules.h).

#include "tavix/preprocess/ChartPictureRules.h"
#include "tavix/ui/common/LanguageForm.h"

#include <filesystem>
#include <string>

class QLineEdit;
class QPushButton;

namespace tavix {

class TBaseChart;

// Writes the picture (atomically); false with the reason when its name asks for
// a format not offered, or it could not be drawn or written.
bool ExportChartPicture(TBaseChart& chart, const std::filesystem::path& file, TPictureSize size,
                        std::string* error = nullptr);

class TInPutImageWHFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TInPutImageWHFrm(TBaseChart* chart, QWidget* parent = nullptr);
    QLineEdit* WidthEdit() const { return WidthEdit_; }
    QLineEdit* HeightEdit() const { return HeightEdit_; }
    QPushButton* OkButton() const { return Ok_; }

private:
    // "确定": asks for the file; a cancelled file dialog keeps this one open, a
    // failed save is reported and keeps it open too.
    void OkClick();
    TBaseChart* Chart_;
    QLineEdit* WidthEdit_ = nullptr;
    QLineEdit* HeightEdit_ = nullptr;
    QPushButton* Ok_ = nullptr;
};

} // namespace tavix
