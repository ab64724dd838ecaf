/*
 * Builds two settings windows, one for the look of whole charts and one for the look of each
 * series kind. Both load the stored values when they are shown, hold edits in controls and
 * members, and write them to storage only on OK. A successful save resets the chart configuration
 * cache, restyles the open charts and closes the window, in that order; a failed save shows a
 * message and leaves the window open. Fonts and colours are asked for through the functions in
 * Dialogs, where an empty answer keeps the old value.
 */
#include "tavix/ui/preprocess/PropertyEditorForms.h"

#include "DialogParts.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartConfig.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

namespace tavix {
namespace {

// Both texts are looked up at the moment of the call, so the box follows the language active then;
// "message1" supplies the second text, whatever the key.
void Say(QWidget* parent, const char* key) {
    const std::string language = ActiveLanguage();
    ShowMessageDialog(parent, GetMessageText(key, language), GetMessageText("message1", language),
                      language, "MB_OK");
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise; Enter in a spin box or line
    // edit could then press one of these and open a font or colour dialog.
    b->setAutoDefault(false);
    return b;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

// Sets two palette roles because the samples are of two kinds: a label takes its background from
// Window, a push button from Button. Without auto-fill a label would keep showing its parent's
// background.
void PaintSample(QWidget* sample, const QColor& color) {
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Window, color);
    palette.setColor(QPalette::Button, color);
    sample->setPalette(palette);
    sample->setAutoFillBackground(true);
}

// The one page of a window's page control ("TabSheet1" of "PageControl1").
QWidget* AddOnlyPage(QTabWidget* pages, const char* caption) {
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet1"));
    pages->addTab(page, QString::fromUtf8(caption));
    return page;
}

} // namespace

// Both functions turn a cancelled dialog into an empty optional. The colour dialog reports cancel
// as an invalid colour, while the font dialog returns a usable font even then, so only its ok flag
// tells the two outcomes apart.
TLookDialogs StandardLookDialogs() {
    TLookDialogs d;
    d.AskColor = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, parent);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    d.AskFont = [](QWidget* parent, const QFont& initial) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    return d;
}

// Lays a stored setting over a base font. An empty name or a size of 0 or less keeps the base's
// family or size, but the four style flags are set either way: a bold base comes out plain when
// the setting lacks Bold.
QFont FontOfSetting(const TFontSetting& s, const QFont& base) {
    QFont font = base;
    if (!s.Name.empty()) {
        font.setFamily(QString::fromStdString(s.Name));
    }
    if (s.Size > 0) {
        font.setPointSize(s.Size);
    }
    font.setBold(s.Style.Contains(TFontStyle::Bold));
    font.setItalic(s.Style.Contains(TFontStyle::Italic));
    font.setUnderline(s.Style.Contains(TFontStyle::Underline));
    font.setStrikeOut(s.Style.Contains(TFontStyle::StrikeOut));
    return font;
}

// Counterpart of FontOfSetting. The colour is passed in because a QFont carries none.
TFontSetting SettingOfFont(const QFont& font, int color) {
    TFontSetting s;
    s.Color = color;
    // A font sized in pixels reports -1 points. It is stored as 0, which FontOfSetting reads as
    // "keep the base size".
    s.Size = font.pointSize() > 0 ? font.pointSize() : 0;
    s.Name = ToUtf8(font.family());
    const auto add = [&](bool on, TFontStyle style) {
        if (on) {
            s.Style.Bits |= static_cast<std::uint8_t>(style);
        }
    };
    // Start from no style at all, so that only the flags of this font end up in the result,
    // whatever a new TFontSetting holds.
    s.Style.Bits = 0;
    add(font.bold(), TFontStyle::Bold);
    add(font.italic(), TFontStyle::Italic);
    add(font.underline(), TFontStyle::Underline);
    add(font.strikeOut(), TFontStyle::StrikeOut);
    return s;
}

// ---- Chart property window ---------------------------------------------------------------

namespace {

// The samples of the window: button name, caption, sample name.
struct TSampleRow {
    const char* Button;
    const char* Caption;
    const char* Sample;
};
// The button name is also the key of the row's entry in Fonts_. Properties and SetProperties look
// it up with at(), which throws for an unknown key, so a renamed row must be renamed there and in
// the English captions too. The order here is the order of the grid rows.
const TSampleRow FontRows[] = {
    {"ChartTitleFontBtn", "图像标题字体", "ChartTitleFontLab"},
    {"SubTitleFontBtn", "子标题字体", "SubTitleFontLab"},
    {"ChartFootFontBtn", "下标题字体", "ChartFootFontLab"},
    {"LeftAxisFontBtn", "左轴字体", "LeftAxisFontLab"},
    {"BottomAxisFontBtn", "下轴字体", "BottomAxisFontLab"},
    {"RightAxisFontBtn", "右轴字体", "RightAxisFontLab"},
    {"SeriesTitleFontBtn", "数据标识字体", "SeriesTitleFontLab"},
    {"ChartLabelFontBtn", "注释字体", "ChartLabelFontLab"},
    {"CordDataSet", "坐标轴数据字体", "CordDataSetLab"},
};
// Same scheme as the font rows, with Colors_ as the map; these go to the right half of the grid.
const TSampleRow ColorRows[] = {
    {"ChartColorBtn", "图像背景", "ChartColorLab"},
    {"SeriesColorBtn", "数据标识颜色", "SeriesColorLab"},
    {"ChartLabelBackColorBtn", "注释背景颜色", "ChartLabelBackColorLab"},
};

// The English captions, whatever the language file says.
const std::pair<const char*, const char*> EnglishChartCaptions[] = {
    {"ChartColorBtn", "Image background"},
    {"ChartTitleFontBtn", "Image head font"},
    {"SubTitleFontBtn", "Head font"},
    {"ChartFootFontBtn", "Under head font"},
    {"LeftAxisFontBtn", "Left font"},
    {"BottomAxisFontBtn", "Off font"},
    {"RightAxisFontBtn", "Right font"},
    {"SeriesColorBtn", "Data label color"},
    {"SeriesTitleFontBtn", "Data label font"},
    {"ChartLabelBackColorBtn", "Notes Background"},
    {"ChartLabelFontBtn", "Notes Font"},
    {"CordDataSet", "Axis Font"},
    {"IsNoteTrans", "Comments box transparent"},
};

} // namespace

TChartpropertyManage::TChartpropertyManage(QWidget* parent, TDocumentSession* session)
    : TLanguageFrm(parent), Session_(session) {
    // The controls are created from the tables above, and each click handler edits the stored
    // setting first and then repaints its sample from it.
    setObjectName(QStringLiteral("ChartpropertyManage"));
    setWindowTitle(QStringLiteral("图表属性编辑器"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    Pages_ = new QTabWidget(this);
    layout->addWidget(Pages_);
    QWidget* page = AddOnlyPage(Pages_, "图像设置");
    auto* grid = new QGridLayout(page);
    int row = 0;
    for (const TSampleRow& r : FontRows) {
        // Indexing creates the entry, and the handlers below keep a reference to it. The container
        // must therefore leave its elements in place as more are added, and no entry may be
        // removed while the buttons exist.
        TFontSample& s = Fonts_[r.Button];
        s.Button = MakeButton(page, r.Button, r.Caption);
        s.Sample = AddLabel(page, r.Sample, "样本");
        s.Sample->setMinimumWidth(90);
        // The colour button gets its name from the font button, for instance
        // "ChartTitleFontBtnColor", which keeps object names distinct across the rows.
        s.ColorButton = MakeButton(page, (std::string(r.Button) + "Color").c_str(), "颜色");
        grid->addWidget(s.Button, row, 0);
        grid->addWidget(s.Sample, row, 1);
        grid->addWidget(s.ColorButton, row, 2);
        connect(s.Button, &QPushButton::clicked, this, [this, &s] {
            // The dialog opens on the real stored size, not on the limited size of the sample. A
            // cancelled dialog skips the block and changes nothing.
            if (auto f = Dialogs.AskFont(this, FontOfSetting(s.Font, font()))) {
                // SettingOfFont builds a whole new setting, so the present colour has to be handed
                // through or choosing a font would lose it.
                s.Font = SettingOfFont(*f, s.Font.Color);
                ShowFont(s);
            }
        });
        // The font dialog has no colour: the font's colour has a button of its own.
        connect(s.ColorButton, &QPushButton::clicked, this, [this, &s] {
            if (auto c = Dialogs.AskColor(this, ColorFromTColor(s.Font.Color))) {
                s.Font.Color = TColorFromColor(*c);
                ShowFont(s);
            }
        });
        ++row;
    }
    // Row counter of the right half, columns 3 and 4, independent of the font rows on the left.
    // The three colours take rows 0 to 2, the transparency box row 3, its value row 4, the save
    // box row 5 and the axis settings rows 6 to 9.
    int right = 0;
    for (const TSampleRow& r : ColorRows) {
        TColorSample& s = Colors_[r.Button];
        s.Button = MakeButton(page, r.Button, r.Caption);
        s.Sample = AddLabel(page, r.Sample, "");
        s.Sample->setMinimumSize(60, 20);
        s.Sample->setFrameShape(QFrame::Box);
        grid->addWidget(s.Button, right, 3);
        grid->addWidget(s.Sample, right, 4);
        connect(s.Button, &QPushButton::clicked, this, [this, &s] {
            if (auto c = Dialogs.AskColor(this, ColorFromTColor(s.Color))) {
                s.Color = TColorFromColor(*c);
                ShowColor(s);
            }
        });
        ++right;
    }
    NoteTransparent_ = new QCheckBox(QStringLiteral("注释框透明"), page);
    NoteTransparent_->setObjectName(QStringLiteral("IsNoteTrans"));
    grid->addWidget(NoteTransparent_, right++, 3, 1, 2);
    NoteTransparency_ = MakeSpin(page, "NoteTransValue", 0, 100);
    // The label uses the row without advancing it; the spin box that shares the row moves the
    // counter on.
    grid->addWidget(AddLabel(page, "Label1", "透明度："), right, 3);
    grid->addWidget(NoteTransparency_, right++, 4);
    SaveChart_ = new QCheckBox(QStringLiteral("保存图像到文档（供报告使用）"), page);
    SaveChart_->setObjectName(QStringLiteral("IsSaveChart"));
    // The session flag follows the box at once, without waiting for OK. The toggled signal also
    // comes from setChecked when that changes the state, so SetProperties can reach this handler
    // too.
    connect(SaveChart_, &QCheckBox::toggled, this, [this](bool on) {
        if (Session_) {
            Session_->StoreChartPictures = on;
        }
    });
    grid->addWidget(SaveChart_, right++, 3, 1, 2);
    LeftLabels_ = MakeSpin(page, "cxSpELeftAxiesLabelCount", kMinAxisLabels, kMaxAxisLabels);
    BottomLabels_ = MakeSpin(page, "cxSpEBottomAxiesLabelCount", kMinAxisLabels, kMaxAxisLabels);
    LeftFormat_ = new QLineEdit(page);
    LeftFormat_->setObjectName(QStringLiteral("edtLeftAxiesFormat"));
    BottomFormat_ = new QLineEdit(page);
    BottomFormat_->setObjectName(QStringLiteral("edtBottomAxiesFormat"));
    const std::pair<const char*, QWidget*> axisRows[] = {
        {"左轴坐标数量：", LeftLabels_},
        {"下轴坐标数量：", BottomLabels_},
        {"左轴数据格式：", LeftFormat_},
        {"下轴数据格式：", BottomFormat_},
    };
    // "Label1" is taken by the transparency caption, so these four become "Label2" to "Label5".
    int n = 2;
    for (const auto& [caption, control] : axisRows) {
        grid->addWidget(AddLabel(page, ("Label" + std::to_string(n++)).c_str(), caption), right, 3);
        grid->addWidget(control, right++, 4);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = AddButton(buttons, this, "Button1", "确定");
    QPushButton* cancel = AddButton(buttons, this, "Button2", "取消");
    connect(AddButton(buttons, this, "Button3", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#chart-properties"); });
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TChartpropertyManage::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Gives every sample and control a defined content before the first show, which is also what
    // remains visible if loading the stored settings fails.
    SetProperties(TChartProperties{});
}

// The base class goes first so that the fixed English captions have the last word. For other
// languages its result stands as it is.
void TChartpropertyManage::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    if (language != "english") {
        return;
    }
    setWindowTitle(QStringLiteral("Image Setting"));
    Pages_->setTabText(0, QStringLiteral("Image Setting"));
    for (const auto& [name, caption] : EnglishChartCaptions) {
        // Searching for the common button base class finds both the push buttons and the
        // "IsNoteTrans" check box. A name with no widget is passed over.
        if (auto* w = findChild<QAbstractButton*>(QString::fromLatin1(name))) {
            w->setText(QString::fromLatin1(caption));
        }
    }
    // The colour buttons and samples repeat the same words in each row, so they are set by walking
    // the map and do not appear in the caption table.
    for (auto& [name, s] : Fonts_) {
        s.ColorButton->setText(QStringLiteral("Color"));
        s.Sample->setText(QStringLiteral("Sample"));
    }
}

// Stored settings are read again on showing, so edits abandoned with Cancel do not reappear when
// the same window is opened again.
void TChartpropertyManage::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    LoadSettings();
}

void TChartpropertyManage::ShowColor(TColorSample& s) {
    PaintSample(s.Sample, ColorFromTColor(s.Color));
}

// Only the sample's copy of the font is limited: a setting of 48 points is drawn at 16 and one of
// 4 points at 6, while s.Font keeps the true size for saving.
void TChartpropertyManage::ShowFont(TFontSample& s) {
    QFont f = FontOfSetting(s.Font, font());
    // The sample stays readable in the window whatever size the plots use.
    f.setPointSize(std::clamp(f.pointSize(), 6, 16));
    s.Sample->setFont(f);
    QPalette palette = s.Sample->palette();
    // A label draws its text in the WindowText role, so this colours the letters and leaves the
    // background alone.
    palette.setColor(QPalette::WindowText, ColorFromTColor(s.Font.Color));
    s.Sample->setPalette(palette);
}

// Collects the window's state into one record. Fonts and colours come from the maps, not from the
// sample widgets, because the samples show altered sizes; the rest is read from the controls.
TChartProperties TChartpropertyManage::Properties() const {
    TChartProperties p;
    // at() is needed because operator[] could insert an entry and is not available in a const
    // method.
    const auto font = [&](const char* name) { return Fonts_.at(name).Font; };
    const auto color = [&](const char* name) { return Colors_.at(name).Color; };
    p.ChartColor = color("ChartColorBtn");
    p.Title = font("ChartTitleFontBtn");
    p.SubTitle = font("SubTitleFontBtn");
    p.Foot = font("ChartFootFontBtn");
    p.LeftAxisTitle = font("LeftAxisFontBtn");
    p.BottomAxisTitle = font("BottomAxisFontBtn");
    p.RightAxisTitle = font("RightAxisFontBtn");
    p.SeriesFont = font("SeriesTitleFontBtn");
    p.SeriesColor = color("SeriesColorBtn");
    p.NoteFont = font("ChartLabelFontBtn");
    p.NoteColor = color("ChartLabelBackColorBtn");
    p.NoteTransparent = NoteTransparent_->isChecked();
    p.NoteTransparency = NoteTransparency_->value();
    p.SaveChartPictures = SaveChart_->isChecked();
    p.AxisNumbers = font("CordDataSet");
    p.LeftLabels = LeftLabels_->value();
    p.BottomLabels = BottomLabels_->value();
    p.LeftFormat = ToUtf8(LeftFormat_->text());
    p.BottomFormat = ToUtf8(BottomFormat_->text());
    return p;
}

// Inverse of Properties: a field added to one has to be added to the other, or it falls back to
// its default on the next save. The spin boxes clamp to their range, so a transparency of 150 is
// shown, and later saved, as 100.
void TChartpropertyManage::SetProperties(const TChartProperties& p) {
    // Holds pointers into p, which is enough because the settings are copied into the map within
    // this call.
    const std::pair<const char*, const TFontSetting*> fonts[] = {
        {"ChartTitleFontBtn", &p.Title},
        {"SubTitleFontBtn", &p.SubTitle},
        {"ChartFootFontBtn", &p.Foot},
        {"LeftAxisFontBtn", &p.LeftAxisTitle},
        {"BottomAxisFontBtn", &p.BottomAxisTitle},
        {"RightAxisFontBtn", &p.RightAxisTitle},
        {"SeriesTitleFontBtn", &p.SeriesFont},
        {"ChartLabelFontBtn", &p.NoteFont},
        {"CordDataSet", &p.AxisNumbers},
    };
    for (const auto& [name, setting] : fonts) {
        TFontSample& s = Fonts_.at(name);
        // The setting is stored before the repaint, since ShowFont draws from it.
        s.Font = *setting;
        ShowFont(s);
    }
    const std::pair<const char*, int> colors[] = {
        {"ChartColorBtn", p.ChartColor},
        {"SeriesColorBtn", p.SeriesColor},
        {"ChartLabelBackColorBtn", p.NoteColor},
    };
    for (const auto& [name, color] : colors) {
        TColorSample& s = Colors_.at(name);
        s.Color = color;
        ShowColor(s);
    }
    NoteTransparent_->setChecked(p.NoteTransparent);
    NoteTransparency_->setValue(p.NoteTransparency);
    SaveChart_->setChecked(p.SaveChartPictures);
    LeftLabels_->setValue(p.LeftLabels);
    BottomLabels_->setValue(p.BottomLabels);
    LeftFormat_->setText(QString::fromStdString(p.LeftFormat));
    BottomFormat_->setText(QString::fromStdString(p.BottomFormat));
}

// If reading throws, it does so before any control is touched: the window keeps its present values
// and the user gets a message.
void TChartpropertyManage::LoadSettings() {
    try {
        const TChartProperties p = LoadChartProperties();
        SetProperties(p);
        // Needed besides the toggled handler, which stays silent when the box already has the
        // loaded state; the session would then keep a differing flag.
        if (Session_) {
            Session_->StoreChartPictures = p.SaveChartPictures;
        }
    } catch (const std::exception&) {
        Say(this, "message4344");
    }
}

// The three steps after the save run only if it succeeded.
void TChartpropertyManage::OkClick() {
    try {
        SaveChartProperties(Properties());
    } catch (const std::exception&) {
        // Nothing was written: the window stays with the edits for another try.
        Say(this, "message4345");
        return;
    }
    // The cache is reset before the charts are restyled, so that restyling does not work from
    // values cached before the save.
    ResetChartConfigCache();
    RestyleOpenCharts();
    accept();
}

// ---- Series property window --------------------------------------------------------------

TSeriespropertyManageFrm::TSeriespropertyManageFrm(QWidget* parent) : TLanguageFrm(parent) {
    // The controls show one series kind at a time, the one chosen in SeriesType_. Choosing another
    // loads that kind's stored values over whatever was being edited.
    setObjectName(QStringLiteral("SeriespropertyManageFrm"));
    setWindowTitle(QStringLiteral("曲线属性编辑器"));
    auto* layout = new QVBoxLayout(this);
    Pages_ = new QTabWidget(this);
    layout->addWidget(Pages_);
    QWidget* page = AddOnlyPage(Pages_, "选  项");
    auto* grid = new QGridLayout(page);
    SeriesType_ = new QComboBox(page);
    SeriesType_->setObjectName(QStringLiteral("SeriesType"));
    SeriesStyle_ = new QComboBox(page);
    SeriesStyle_->setObjectName(QStringLiteral("SeriesStyle"));
    // Same size as the pixmaps drawn in FillStyles, so the samples appear unscaled.
    SeriesStyle_->setIconSize(QSize(32, 16));
    SeriesWidth_ = MakeSpin(page, "SeriesWidth", 0, 100);
    SeriesHeight_ = MakeSpin(page, "SerriesHeight", 0, 100);
    PointerVisible_ = new QCheckBox(QStringLiteral("是否显示点"), page);
    PointerVisible_->setObjectName(QStringLiteral("PointerVisible"));
    ColorPanel_ = MakeButton(page, "SeriesColor", "");
    ColorPanel_->setMinimumSize(60, 22);
    ColorPanel_->setFlat(true);
    const std::pair<const char*, QWidget*> rows[] = {
        {"曲线类型：", SeriesType_}, {"样式：", SeriesStyle_}, {"宽度：", SeriesWidth_},
        {"高度：", SeriesHeight_},   {"颜色：", ColorPanel_},
    };
    // Captions are numbered from 1 and grid rows from 0: "Label1" is in row 0 and "Label5" in row
    // 4, which leaves row 5 for the check box.
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(AddLabel(page, ("Label" + std::to_string(row + 1)).c_str(), caption), row,
                        0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(PointerVisible_, row, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok_ = AddButton(buttons, this, "BtnYes", "确定");
    QPushButton* cancel = AddButton(buttons, this, "BtnCancel", "取消");
    connect(AddButton(buttons, this, "Button3", "帮助"), &QPushButton::clicked, this,
            [this] { ShowHtmlHelp(this, "5.数据预处理.html#series-properties"); });
    layout->addLayout(buttons);

    // Any edit makes OK available again.
    const auto changed = [this] { Ok_->setEnabled(true); };
    connect(SeriesType_, &QComboBox::currentIndexChanged, this,
            &TSeriespropertyManageFrm::SeriesTypeChange);
    connect(SeriesStyle_, &QComboBox::currentIndexChanged, this, changed);
    connect(SeriesWidth_, &QSpinBox::valueChanged, this, changed);
    connect(SeriesHeight_, &QSpinBox::valueChanged, this, changed);
    // Unlike toggled, clicked is not emitted by setChecked, so loading a kind's values needs no
    // signal blocker for this box, while the combo boxes and spin boxes do.
    connect(PointerVisible_, &QCheckBox::clicked, this, changed);
    connect(ColorPanel_, &QPushButton::clicked, this, &TSeriespropertyManageFrm::SeriesColorClick);
    connect(Ok_, &QPushButton::clicked, this, &TSeriespropertyManageFrm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowColor();
}

void TSeriespropertyManageFrm::ApplyLanguage(const std::string& language) {
    TLanguageFrm::ApplyLanguage(language);
    if (language == "english") {
        Pages_->setTabText(0, QStringLiteral("Options"));
    }
}

void TSeriespropertyManageFrm::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    LoadSeriesNames();
}

// Fills the list afresh on showing, in the language active at that moment, and ends on the first
// kind with its values loaded.
void TSeriespropertyManageFrm::LoadSeriesNames() {
    // Clearing and filling a combo box changes its current index, which would load properties for
    // passing states. With the signals held, the explicit call at the end does the load once.
    const QSignalBlocker block(SeriesType_);
    SeriesType_->clear();
    for (const std::string& name : SeriesKindNames(ActiveProgramFolder(), ActiveLanguage())) {
        SeriesType_->addItem(QString::fromStdString(name));
    }
    SeriesType_->setCurrentIndex(0);
    SeriesTypeChange();
}

// Brings the controls in line with the chosen kind. The list position serves three purposes: index
// of the name, argument of SeriesKindAt and key for loading and saving, so the names must come in
// the order of the kinds.
void TSeriespropertyManageFrm::SeriesTypeChange() {
    Ok_->setEnabled(true);
    const int position = SeriesType_->currentIndex();
    const auto kind = SeriesKindAt(position);
    if (!kind) {
        return;
    }
    TSeriesProperties p;
    try {
        // A kind with nothing stored gets the defaults. So does one whose loading throws, because
        // p is then never assigned, but in that case the user is told.
        p = LoadSeriesProperties(position).value_or(TSeriesProperties{});
    } catch (const std::exception&) {
        Say(this, "message4346");
    }
    const bool points = kind->Drawing == TSeriesDrawing::Points;
    // The colour has to be set before FillStyles, which draws the style samples in it.
    Color_ = p.Color;
    ShowColor();
    FillStyles(kind->Drawing, p.Style);
    // Putting in stored values is not an edit, so the spin boxes stay silent until the end of the
    // method.
    const QSignalBlocker w(SeriesWidth_), h(SeriesHeight_);
    SeriesWidth_->setValue(p.Width);
    // Only kinds drawn as points have a height. For the others the box shows 0 and is disabled,
    // and OkClick will store that 0.
    SeriesHeight_->setValue(points ? p.Height : 0);
    SeriesHeight_->setEnabled(points);
    PointerVisible_->setChecked(p.PointerVisible);
    PointerVisible_->setEnabled(points);
}

// Rebuilds the style list with a small drawn sample for each name. The index in the names is also
// the style number used for drawing and saved by OkClick, so both share one order.
void TSeriespropertyManageFrm::FillStyles(TSeriesDrawing drawing, int selected) {
    const QSignalBlocker block(SeriesStyle_);
    SeriesStyle_->clear();
    const QColor background = palette().color(QPalette::Base);
    QColor color = ColorFromTColor(Color_);
    // A sample in the background's colour would not show.
    if (color == background) {
        // On a white list a white series is sampled in black, and on any other background a colour
        // equal to it is sampled in white. Only the icons are affected; Color_ is still what gets
        // saved.
        color = background == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
    }
    const auto names = SeriesStyleNames(ActiveProgramFolder(), ActiveLanguage(), drawing);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        QPixmap sample(32, 16);
        sample.fill(Qt::transparent);
        QCPPainter painter(&sample);
        painter.setRenderHint(QPainter::Antialiasing);
        if (drawing == TSeriesDrawing::Line) {
            // A horizontal stroke at half the height of 16, kept 2 pixels from either end.
            painter.setPen(QPen(color, 1, SeriesPenStyle(i)));
            painter.drawLine(QLineF(2, 8, 30, 8));
        } else {
            // A shape of size 9 centred on (8, 8) reaches from 3.5 to 12.5, so it fits the
            // 16-pixel height.
            QCPScatterStyle shape = PointerScatterStyle(i, 9);
            shape.setPen(QPen(color, 1));
            shape.setBrush(color);
            shape.applyTo(&painter, QPen(color, 1));
            shape.drawShape(&painter, 8, 8);
        }
        // The painter must release the pixmap before it is copied into an icon.
        painter.end();
        SeriesStyle_->addItem(QIcon(sample), QString::fromStdString(names[static_cast<size_t>(i)]));
    }
    SeriesStyle_->setCurrentIndex(selected);
}

void TSeriespropertyManageFrm::ShowColor() {
    PaintSample(ColorPanel_, ColorFromTColor(Color_));
}

// A new colour changes the style samples as well as the panel.
void TSeriespropertyManageFrm::SeriesColorClick() {
    if (auto c = Dialogs.AskColor(this, ColorFromTColor(Color_))) {
        Color_ = TColorFromColor(*c);
        ShowColor();
        if (const auto kind = SeriesKindAt(SeriesType_->currentIndex())) {
            // The current index is read before FillStyles clears the list, so the chosen style
            // survives the rebuild.
            FillStyles(kind->Drawing, SeriesStyle_->currentIndex());
        }
        Ok_->setEnabled(true);
    }
}

// Saves the shown kind only, under its list position.
void TSeriespropertyManageFrm::OkClick() {
    const int position = SeriesType_->currentIndex();
    TSeriesProperties p;
    p.Style = SeriesStyle_->currentIndex();
    p.Width = SeriesWidth_->value();
    p.Height = SeriesHeight_->value();
    p.Color = Color_;
    p.PointerVisible = PointerVisible_->isChecked();
    try {
        SaveSeriesProperties(position, p);
    } catch (const std::exception&) {
        Say(this, "message4347"); // nothing written; the window stays
        return;
    }
    // OK becomes available again through an edit or when the next show loads a kind.
    Ok_->setEnabled(false);
    ResetChartConfigCache();
    RestyleOpenCharts();
    accept();
}

} // namespace tavix
