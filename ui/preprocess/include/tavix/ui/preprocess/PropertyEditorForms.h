#pragma once
// The two property windows of the plots, over the settings of
// tavix/preprocess/PropertyEditors.h: the chart property window
// (TChartpropertyManage, "图表属性编辑器") and the series property window
// (TSeriespropertyManageFrm, "曲线属性编辑器"). OK writes the user's copy of the
// settings file and restyles every open plot at once (RestyleOpenCharts); a file
// that cannot be written is reported, nothing is written and the window stays
// open with its edits. Cancel writes nothing.

#include "tavix/preprocess/PropertyEditors.h"
#include "tavix/ui/common/LanguageForm.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <map>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tavix {

class TDocumentSession;

// The colour and font dialogs the windows open; tests put answers in their place.
struct TLookDialogs {
    std::function<std::optional<QColor>(QWidget*, const QColor&)> AskColor;
    std::function<std::optional<QFont>(QWidget*, const QFont&)> AskFont;
};
// The standard colour and font dialogs.
TLookDialogs StandardLookDialogs();

// A font setting as a font (face, size, every style of the set) and back.
QFont FontOfSetting(const TFontSetting& setting, const QFont& base);
TFontSetting SettingOfFont(const QFont& font, int color);

class TChartpropertyManage : public TLanguageFrm {
    Q_OBJECT
public:
    // The session's switch that stores chart pictures in the document follows
    // the check box "IsSaveChart": set from the file when the window reads it and
    // at once when the box is ticked or cleared (Cancel keeps the switch as it is
    // and the file unchanged). No session: the file alone.
    explicit TChartpropertyManage(QWidget* parent = nullptr, TDocumentSession* session = nullptr);
    void ApplyLanguage(const std::string& language) override;

    TLookDialogs Dialogs = StandardLookDialogs();

    // The settings as the controls show them.
    TChartProperties Properties() const;
    void SetProperties(const TChartProperties& properties);
    // Reads the settings file into the controls; a file that cannot be read
    // is reported and the controls keep their values.
    void LoadSettings();
    // OK: writes the file, restyles the open plots and closes.
    void OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TColorSample {
        QPushButton* Button = nullptr;
        QLabel* Sample = nullptr;
        int Color = 0;
    };
    struct TFontSample {
        QPushButton* Button = nullptr;
        QPushButton* ColorButton = nullptr;
        QLabel* Sample = nullptr;
        TFontSetting Font;
    };
    void ShowColor(TColorSample& s);
    void ShowFont(TFontSample& s);

    QTabWidget* Pages_ = nullptr;
    std::map<std::string, TColorSample> Colors_; // by button name
    std::map<std::string, TFontSample> Fonts_;   // by button name
    QCheckBox* NoteTransparent_ = nullptr;
    QSpinBox* NoteTransparency_ = nullptr;
    QCheckBox* SaveChart_ = nullptr;
    TDocumentSession* Session_ = nullptr;
    QSpinBox* LeftLabels_ = nullptr;
    QSpinBox* BottomLabels_ = nullptr;
    QLineEdit* LeftFormat_ = nullptr;
    QLineEdit* BottomFormat_ = nullptr;
};

class TSeriespropertyManageFrm : public TLanguageFrm {
    Q_OBJECT
public:
    explicit TSeriespropertyManageFrm(QWidget* parent = nullptr);
    void ApplyLanguage(const std::string& language) override;

    TLookDialogs Dialogs = StandardLookDialogs();

    QComboBox* SeriesType() const { return SeriesType_; }
    QComboBox* SeriesStyle() const { return SeriesStyle_; }
    QSpinBox* SeriesWidth() const { return SeriesWidth_; }
    QSpinBox* SeriesHeight() const { return SeriesHeight_; }
    QCheckBox* PointerVisible() const { return PointerVisible_; }
    QPushButton* OkButton() const { return Ok_; }
    int SeriesColor() const { return Color_; }

    // The kind list from the language file, the first kind selected.
    void LoadSeriesNames();
    // The controls of the selected kind, read from the settings file.
    void SeriesTypeChange();
    // The colour dialog for the panel.
    void SeriesColorClick();
    // OK: writes the selected kind, restyles the open plots and closes.
    void OkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowColor();
    // The style list's items with their samples in the panel colour.
    void FillStyles(TSeriesDrawing drawing, int selected);

    QTabWidget* Pages_ = nullptr;
    QComboBox* SeriesType_ = nullptr;
    QComboBox* SeriesStyle_ = nullptr;
    QSpinBox* SeriesWidth_ = nullptr;
    QSpinBox* SeriesHeight_ = nullptr;
    QCheckBox* PointerVisible_ = nullptr;
    QPushButton* ColorPanel_ = nullptr;
    QPushButton* Ok_ = nullptr;
    int Color_ = 0;
};

} // namespace tavix
