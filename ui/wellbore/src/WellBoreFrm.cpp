/*
 * Edits a wellbore configuration in a dialog: tables for casing, tubing, perforations, temperature
 * and trajectory, plus the pressure-drop and temperature settings. Form_ holds the data in metric
 * numbers, and the widgets are just a view of it, converted to the user's units. Each action first
 * copies the input boxes into Form_ with TakeSettings, then changes Form_, then redraws with
 * ShowAll; skipping the first step would lose what was typed in the boxes. The configuration text
 * enters through SetWellboreJson and is replaced by OkClick once Form_ passes its checks.
 */
#include "tavix/ui/wellbore/WellBoreFrm.h"

#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/model/Units.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/wellbore/TrajectoryChart.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tavix {

namespace {

using G = TWellboreGrid;

// How one table looks. Name is both the widget's object name and the start of its title keys in
// the language file; Width applies to each column; unused titles are empty.
struct TGridLook {
    const char* Name;
    int Width;
    std::array<const char*, 5> Titles;
};

// Indexed by the TWellboreGrid value, so the rows must keep the order of that enumeration. The
// numbers in the names do not follow it: RzStringGrid5 is the temperature table and comes before
// RzStringGrid4, the trajectory.
const std::array<TGridLook, WellboreGridCount> GridLooks = {{
    {"RzStringGrid1", 100, {"顶端深度(m)", "底部深度(m)", "内径(mm)", "粗糙度(mm)", ""}},
    {"RzStringGrid2", 100, {"底部深度(m)", "内径(mm)", "外径(mm)", "粗糙度(mm)", ""}},
    {"RzStringGrid3", 80, {"射孔起始(m)", "射孔结束(m)", "射孔中深(m)", "流动比例", "流动占比(%)"}},
    {"RzStringGrid5", 120, {"斜深(m)", "温度(℃)", "温度梯度(℃/100m)", "", ""}},
    {"RzStringGrid4", 120, {"斜深(m)", "垂深(m)", "井斜角度(°)", "", ""}},
}};

const QColor Cream(255, 251, 240);

// The parameter codes whose units the tables' columns are shown in (depths,
// pipe diameters, wall roughness, temperatures and their gradient); none for
// the flow ratio and share and for the inclination. The tables keep the metric
// numbers the configuration stores; a cell is converted where it is shown and
// where it is typed.
constexpr const char* DepthCode = "32.8";
constexpr const char* DiameterCode = "32.33";
constexpr const char* RoughnessCode = "32.34";
constexpr const char* TemperatureCode = "32.7";
constexpr const char* GradientCode = "45.3";
// The additional pressure drop: a pressure difference.
constexpr const char* PressureDropCode = "17.12";

// Same row order as GridLooks, one entry per column. A nullptr column is shown and stored without
// conversion.
const std::array<std::array<const char*, 5>, WellboreGridCount> ColumnCodes = {{
    {DepthCode, DepthCode, DiameterCode, RoughnessCode, nullptr},
    {DepthCode, DiameterCode, DiameterCode, RoughnessCode, nullptr},
    {DepthCode, DepthCode, DepthCode, nullptr, nullptr},
    {DepthCode, TemperatureCode, GradientCode, nullptr, nullptr},
    {DepthCode, DepthCode, nullptr, nullptr, nullptr},
}};

// An exact comparison is meant here: factor 1 and offset 0 change nothing, so the callers can pass
// the text through untouched instead of formatting it again.
bool IsInternal(const TParamUnitRecord& unit) {
    return unit.UnitFactor == 1.0 && unit.UnitOffset == 0.0;
}

// A stored cell as the table shows it in Unit: a typed value with the seven
// significant digits the unit file keeps of a factor (0.01524 mm is 0.0006 in,
// not 0.0006000000192), a derived one with the two decimals it is computed to.
// A cell that is no number ("NAN", empty) and every cell in the internal unit
// show as stored.
std::string ShownCell(const TParamUnitRecord& unit, const std::string& stored, bool derived) {
    // The default record stands for no conversion: the stored text is already metric and is just
    // read as a number.
    const std::optional<double> value = ReadShownText(TParamUnitRecord{}, stored);
    if (IsInternal(unit) || !value) {
        return stored;
    }
    const double shown = Show(unit, *value).Value();
    // The 'g' format counts significant digits, not decimals: 1000 m is 3280.839895 ft and shows
    // as 3280.84.
    return derived ? FormatFloatCompact("%.2f", shown) : ToUtf8(QString::number(shown, 'g', 7));
}

// A typed cell as the configuration stores it: the metric number with 15
// significant digits (the digits the configuration text keeps). A text that is
// no number goes on as typed, for the form to refuse or keep as it does.
std::string StoredCell(const TParamUnitRecord& unit, const std::string& typed) {
    // The reverse of ShownCell: 10 typed in a feet column is stored as 3.048. In the internal unit
    // the typed characters are kept as they are, with no rounding or reformatting.
    const std::optional<double> internal = ReadShownText(unit, typed);
    if (IsInternal(unit) || !internal) {
        return typed;
    }
    return ToUtf8(QString::number(*internal, 'g', 15));
}

// "Top depth (m)" with another unit's label: "Top depth (ft)".
QString TitleInUnit(const QString& title, const TParamUnitRecord& unit) {
    // The last opening bracket is searched, so a title with an earlier bracket keeps it. The whole
    // content of the final pair is replaced: "温度梯度(℃/100m)" loses all of "℃/100m" to the new
    // label. A title that does not end in a bracket stays unchanged.
    const qsizetype open = title.lastIndexOf(QLatin1Char('('));
    if (IsInternal(unit) || unit.UnitLabel.empty() || open < 0 ||
        !title.endsWith(QLatin1Char(')'))) {
        return title;
    }
    return title.left(open + 1) + ToQString(unit.UnitLabel) + QLatin1Char(')');
}

// Cells take digits, one "." and a leading "-" only.
class TNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The pattern also accepts an empty text, a lone "-" and a lone ".", because typing a number
    // passes through them. Such a text can therefore be committed and reach EditCell, where it is
    // no number.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^-?[0-9]*\\.?[0-9]*$")), edit));
        return edit;
    }
};

// Makes a TNumberBox but returns it as the base type; the static_casts back to TNumberBox in this
// class rely on that. The range is symmetric, so negative values can be entered.
QDoubleSpinBox* NumberEdit(QWidget* parent, const char* name, double max, int decimals = 6) {
    auto* edit = new TNumberBox(parent);
    edit->setObjectName(name);
    edit->setRange(-max, max);
    edit->setDecimals(decimals);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return edit;
}

QLabel* Label(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Long by design: the window's pages and their tables in the order they show,
// each table made by the same few calls; the checks and the storing are
// TWellboreForm's.
TfmWellBore::TfmWellBore(QWidget* parent) : TLanguageFrm(parent) {
    setObjectName("fmWellBore");
    setWindowTitle(QStringLiteral("井筒配置"));
    // Held as a replaceable callable, and TrajectoryClick does nothing when it is empty. The chart
    // lives on the stack, which works because exec returns only after it is closed.
    ShowTrajectory = [this](const TWellboreRecord& record) {
        TfmWPD chart(this);
        chart.DrawProfile(record);
        chart.exec();
    };
    // Called without a check for being empty, so whatever replaces it must be callable.
    Inform = [this](const std::string& text) {
        ShowMessageDialog(this, text, Text("msgCaption"),
                          Language_.empty() ? ActiveLanguage() : Language_, "MB_OK");
    };
    auto* layout = new QVBoxLayout(this);
    Pages_ = new QTabWidget(this);
    Pages_->setObjectName("cxPageControl1");
    layout->addWidget(Pages_);

    // Builds one table and files it in Grids_ under its enumeration value. Every table must be
    // made this way before ShowAll or ShowTitles runs, since both go through the whole array.
    auto makeGrid = [this](G grid, QWidget* page) {
        const TGridLook& look = GridLooks[static_cast<std::size_t>(grid)];
        auto* table = new QTableWidget(page);
        table->setObjectName(look.Name);
        table->setColumnCount(TWellboreForm::ColumnCount(grid));
        table->setItemDelegate(new TNumberDelegate(table));
        table->verticalHeader()->setDefaultSectionSize(22);
        table->verticalHeader()->setFixedWidth(35);
        for (int c = 0; c < table->columnCount(); ++c) {
            table->setColumnWidth(c, look.Width);
        }
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &QTableWidget::customContextMenuRequested, this,
                [this, grid, table](QPoint at) {
                    // While the linear profile is chosen, the temperature table's menu opens with
                    // its actions greyed out. The choice is read when the menu opens, not when the
                    // table is made.
                    const bool enabled = grid != G::Temperature || Detailed_->isChecked();
                    for (QAction* a : Popup_->actions()) {
                        a->setEnabled(enabled);
                        // One menu serves all the tables, so each opening writes the table's
                        // number into the actions; their triggered handler reads it back to know
                        // where to act.
                        a->setData(static_cast<int>(grid));
                    }
                    Popup_->popup(table->viewport()->mapToGlobal(at));
                });
        connect(table, &QTableWidget::itemChanged, this, [this, grid](QTableWidgetItem* item) {
            // itemChanged also fires when the program fills the table. Without this test ShowGrid
            // would feed its own, already converted texts back as edits.
            if (!Filling_) {
                // Qt counts columns from 0, the form from 1. Row, column and text are taken out of
                // the item before the call, because EditCell redraws the tables and replaces their
                // items.
                EditCell(grid, item->row(), item->column() + 1, ToUtf8(item->text()));
            }
        });
        Grids_[static_cast<std::size_t>(grid)] = table;
        return table;
    };

    // The basic page: the three completion tables above the pressure-drop settings.
    auto* base = new QWidget(Pages_);
    base->setObjectName("tsBase");
    auto* baseLayout = new QVBoxLayout(base);
    BasePages_ = new QTabWidget(base);
    BasePages_->setObjectName("cxPageControl2");
    // Refuse uses the enumeration value as the tab index, so the tabs must stay in the order
    // casing, tubing, perforation.
    const std::pair<G, const char*> basePages[] = {
        {G::Casing, "tsCasing"}, {G::Tubing, "tsTubing"}, {G::Perforation, "tsPerforation"}};
    const char* baseTitles[] = {"套管数据设置", "油管数据设置", "射孔数据设置"};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget(BasePages_);
        page->setObjectName(basePages[i].second);
        auto* l = new QVBoxLayout(page);
        l->addWidget(makeGrid(basePages[i].first, page));
        BasePages_->addTab(page, QString::fromUtf8(baseTitles[i]));
    }
    baseLayout->addWidget(BasePages_);
    auto* drop = new QGroupBox(QStringLiteral("压降计算参数"), base);
    drop->setObjectName("gbPressureDrop");
    auto* dropLayout = new QGridLayout(drop);
    FlowPath_ = new QComboBox(drop);
    FlowPath_->setObjectName("cxComboBox1");
    // The flow paths in the configuration's order, named in the language
    // (ShowTitles).
    FlowPath_->addItems({QString(), QString(), QString(), QString()});
    Model_ = new QComboBox(drop);
    Model_->setObjectName("cxComboBox2");
    // The list position is the value kept in Form_.PressureModel; reordering the names would
    // change the meaning of stored configurations.
    Model_->addItems({"Beggs & Brill", "Gray", "Hagedorn & Brown"});
    MidDepth_ = NumberEdit(drop, "cxCurrencyEdit3", 1e6);
    static_cast<TNumberBox*>(MidDepth_)->SetQuantity(TQuantity::Length);
    // For display only: ShowAll fills it from Form_, and TakeSettings does not read it back.
    MidDepth_->setEnabled(false);
    ExtraDrop_ = NumberEdit(drop, "cxCurrencyEdit4", 1e6);
    Segments_ = NumberEdit(drop, "cxCurrencyEdit5", 1e6, 0); // a whole number of segments
    dropLayout->addWidget(Label(drop, "lblFlowPath", "流体路径："), 0, 0);
    dropLayout->addWidget(FlowPath_, 0, 1);
    dropLayout->addWidget(Label(drop, "lblModel", "压降模型："), 0, 3);
    dropLayout->addWidget(Model_, 0, 4);
    dropLayout->addWidget(Label(drop, "lblMidDepth", "储层中深："), 1, 0);
    dropLayout->addWidget(MidDepth_, 1, 1);
    dropLayout->addWidget(Label(drop, "lblMidDepthUnit", "m"), 1, 2);
    dropLayout->addWidget(Label(drop, "lblExtraDrop", "附加压降："), 1, 3);
    dropLayout->addWidget(ExtraDrop_, 1, 4);
    dropLayout->addWidget(Label(drop, "lblExtraDropUnit", "MPa"), 1, 5);
    dropLayout->addWidget(Label(drop, "lblSegments", "井筒分段："), 2, 0);
    dropLayout->addWidget(Segments_, 2, 1);
    dropLayout->addWidget(Label(drop, "lblSegmentUnit", "段"), 2, 2);
    baseLayout->addWidget(drop);
    Pages_->addTab(base, QStringLiteral("基础设置"));

    // The temperature page: the linear profile or the detailed table.
    auto* temperature = new QWidget(Pages_);
    temperature->setObjectName("tsTemperature");
    auto* tLayout = new QVBoxLayout(temperature);
    auto* linear = new QGroupBox(QStringLiteral("线性设置"), temperature);
    linear->setObjectName("gbLinear");
    auto* linearLayout = new QGridLayout(linear);
    Linear_ = new QRadioButton(linear);
    Linear_->setObjectName("cxRadioButton1");
    TopTemperature_ = NumberEdit(linear, "cxCurrencyEdit1", 1e4);
    static_cast<TNumberBox*>(TopTemperature_)->SetQuantity(TQuantity::Temperature);
    BottomTemperature_ = NumberEdit(linear, "cxCurrencyEdit2", 1e4);
    static_cast<TNumberBox*>(BottomTemperature_)->SetQuantity(TQuantity::Temperature);
    linearLayout->addWidget(Linear_, 0, 0);
    linearLayout->addWidget(Label(linear, "lblTopTemperature", "井口温度："), 0, 1);
    linearLayout->addWidget(TopTemperature_, 0, 2);
    linearLayout->addWidget(Label(linear, "lblTopTemperatureUnit", "℃"), 0, 3);
    linearLayout->addWidget(Label(linear, "lblBottomTemperature", "井底温度："), 1, 1);
    linearLayout->addWidget(BottomTemperature_, 1, 2);
    linearLayout->addWidget(Label(linear, "lblBottomTemperatureUnit", "℃"), 1, 3);
    tLayout->addWidget(linear);
    auto* detailed = new QGroupBox(QStringLiteral("详细设置"), temperature);
    detailed->setObjectName("gbDetailed");
    auto* detailedLayout = new QVBoxLayout(detailed);
    Detailed_ = new QRadioButton(detailed);
    Detailed_->setObjectName("cxRadioButton2");
    detailedLayout->addWidget(Detailed_);
    detailedLayout->addWidget(makeGrid(G::Temperature, detailed));
    tLayout->addWidget(detailed);
    Pages_->addTab(temperature, QStringLiteral("温度设置"));
    // The two buttons sit in different group boxes, so Qt does not switch one off when the other
    // is chosen; ShowAll sets both. The clicked signal is not emitted by setChecked, so that
    // redraw does not come back here.
    connect(Linear_, &QRadioButton::clicked, this, [this] { TemperatureChoice(true); });
    connect(Detailed_, &QRadioButton::clicked, this, [this] { TemperatureChoice(false); });

    auto* trajectory = new QWidget(Pages_);
    trajectory->setObjectName("tsTrajectory");
    auto* trLayout = new QVBoxLayout(trajectory);
    trLayout->addWidget(makeGrid(G::Trajectory, trajectory));
    Pages_->addTab(trajectory, QStringLiteral("井眼轨迹设置"));

    Popup_ = new QMenu(this);
    Popup_->setObjectName("PopupMenu1");
    // Ties a menu entry to a member function taking the table. The number in the action's data is
    // read at the moment of the click, after the opening menu has set it.
    auto addAction = [this](const char* name, const char* text, void (TfmWellBore::*run)(G)) {
        QAction* action = Popup_->addAction(QString::fromUtf8(text));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, action, run] { (this->*run)(static_cast<G>(action->data().toInt())); });
    };
    addAction("N1", "增加行", &TfmWellBore::AddRow);
    addAction("N2", "删除行", &TfmWellBore::DeleteRow);
    addAction("N4", "清空数据", &TfmWellBore::ClearGrid);

    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("帮助"), this);
    help->setObjectName("Button1");
    Trajectory_ = new QPushButton(QStringLiteral("井眼轨迹"), this);
    Trajectory_->setObjectName("BitBtn1");
    Ok_ = new QPushButton(QStringLiteral("确定(&O)"), this);
    Ok_->setObjectName("Button3");
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName("Button4");
    buttons->addWidget(help);
    buttons->addWidget(Trajectory_);
    buttons->addStretch();
    buttons->addWidget(Ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(Ok_, &QPushButton::clicked, this, &TfmWellBore::OkClick);
    // Closing this way leaves WellboreJson_ as it was.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Trajectory_, &QPushButton::clicked, this, &TfmWellBore::TrajectoryClick);
    resize(640, 520);
    // Must come before ApplyUnitSystem, which starts by reading the boxes into Form_. With the
    // boxes still unfilled, their initial values would overwrite the defaults of Form_.
    ShowAll();
    ApplyUnitSystem(ActiveUnitSystem());
}

// Looks for the text in the language file first and falls back to a built-in one. Until
// ApplyLanguage has set Language_, the program's active language is used.
std::string TfmWellBore::Text(const char* key) const {
    const std::string language = Language_.empty() ? ActiveLanguage() : Language_;
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language), "fmWellBore");
    if (std::optional<std::string> text = texts.Caption(key)) {
        return *text;
    }
    // The view makes this a comparison of characters; comparing the two pointers would not be
    // reliable.
    return std::string_view(key) == "msgCaption" ? "提示信息" : WellboreFormText(key);
}

void TfmWellBore::ApplyLanguage(const std::string& language) {
    // Set before the titles are built, because ShowTitles and Text choose their language file by
    // it.
    Language_ = language;
    TLanguageFrm::ApplyLanguage(language);
    ShowTitles();
}

// Puts the column titles and flow path names in the current language and unit. It runs after a
// change of either, since a title carries both.
void TfmWellBore::ShowTitles() {
    const std::string language = Language_.empty() ? ActiveLanguage() : Language_;
    const TFormTexts texts(FormLanguageFileName(ActiveProgramFolder(), language), "fmWellBore");
    for (int g = 0; g < WellboreGridCount; ++g) {
        const TGridLook& look = GridLooks[static_cast<std::size_t>(g)];
        QTableWidget* table = Grids_[static_cast<std::size_t>(g)];
        QStringList titles;
        for (int c = 0; c < table->columnCount(); ++c) {
            // Title keys count columns from 1: the first casing column is "RzStringGrid1Col1". A
            // key missing from the language file gives the title in GridLooks.
            const std::string key = std::string(look.Name) + "Col" + std::to_string(c + 1);
            titles << TitleInUnit(
                ToQString(texts.Caption(key).value_or(look.Titles[static_cast<std::size_t>(c)])),
                ColumnUnit(static_cast<G>(g), c + 1));
        }
        table->setHorizontalHeaderLabels(titles);
    }
    for (int i = 0; i < FlowPath_->count(); ++i) {
        // Renaming the entries in place keeps the selected flow path; clearing and refilling the
        // list would lose it. The four entries use message7320 to message7323.
        FlowPath_->setItemText(
            i, ToQString(GetMessageText("message" + std::to_string(7320 + i), language)));
    }
}

void TfmWellBore::ApplyUnitSystem(const std::string& unitSystem) {
    // Reads the boxes while they still have the old unit, so that Form_ gets the right metric
    // values before SetUnit changes how the boxes are read.
    TakeSettings();
    UnitSystem_ = unitSystem;
    const std::pair<QDoubleSpinBox*, const char*> boxes[] = {{MidDepth_, DepthCode},
                                                             {ExtraDrop_, PressureDropCode},
                                                             {TopTemperature_, TemperatureCode},
                                                             {BottomTemperature_, TemperatureCode}};
    for (const auto& [box, code] : boxes) {
        static_cast<TNumberBox*>(box)->SetUnit(UnitOf(code, unitSystem));
    }
    const std::pair<const char*, const char*> labels[] = {
        {"lblMidDepthUnit", DepthCode},
        {"lblExtraDropUnit", PressureDropCode},
        {"lblTopTemperatureUnit", TemperatureCode},
        {"lblBottomTemperatureUnit", TemperatureCode}};
    for (const auto& [name, code] : labels) {
        // The labels are found by object name, so these names must match those given in the
        // constructor.
        UnitLabelOf(findChild<QLabel*>(name), code);
    }
    ShowTitles();
    // Refills boxes and cells from the metric values in Form_, now shown in the new unit.
    // Switching units back and forth therefore does not pile up rounding from the displayed
    // numbers.
    ShowAll();
}

// Takes the column counted from 1, as the form does; 0 would index outside the table of codes.
TParamUnitRecord TfmWellBore::ColumnUnit(TWellboreGrid grid, int column) const {
    const char* code =
        ColumnCodes[static_cast<std::size_t>(grid)][static_cast<std::size_t>(column - 1)];
    return code ? UnitOf(code, UnitSystem_) : TParamUnitRecord{};
}

void TfmWellBore::SetWellboreJson(const std::string& text) {
    WellboreJson_ = text;
    // A refused text is just remembered here. The message waits for showEvent, so the user sees it
    // with the window and not while the caller is still setting it up.
    StoredTextRefused_ = !Form_.Load(text);
    // Each new text may be announced once, even if an earlier one already was.
    Announced_ = false;
    ShowAll();
}

void TfmWellBore::showEvent(QShowEvent* event) {
    TLanguageFrm::showEvent(event);
    if (StoredTextRefused_ && !Announced_) {
        // A window can be shown more than once, and the message should appear for the first time
        // only. The flag is set before Inform, so a further show event during the message does not
        // repeat it.
        Announced_ = true;
        Inform(Text("msgBadConfiguration"));
    }
}

void TfmWellBore::ShowGrid(TWellboreGrid grid) {
    QTableWidget* table = Grid(grid);
    const TWellboreForm::TRows& rows = Form_.Rows(grid);
    // Cells can be edited only where a row exists, and in the temperature table only while the
    // detailed profile is chosen.
    const bool editing = !rows.empty() && (grid != G::Temperature || !Form_.LinearTemperature);
    // Keeps the itemChanged handler quiet until the table is filled; it must be reset at the end,
    // or later typing would be ignored.
    Filling_ = true;
    // An empty table still shows one blank row, without a row number and not editable, which
    // stands for no data in Form_.
    table->setRowCount(rows.empty() ? 1 : static_cast<int>(rows.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        table->setVerticalHeaderItem(
            r, new QTableWidgetItem(rows.empty() ? QString() : QString::number(r + 1)));
        for (int c = 0; c < table->columnCount(); ++c) {
            // Also decides the number format: a read-only column holds derived values and is shown
            // with two decimals, a typed one with seven significant digits.
            const bool readOnly = TWellboreForm::ReadOnly(grid, c + 1);
            auto* item = new QTableWidgetItem(
                rows.empty() ? QString()
                             : ToQString(ShownCell(ColumnUnit(grid, c + 1),
                                                   Form_.Cell(grid, r, c + 1), readOnly)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (editing && !readOnly) {
                flags |= Qt::ItemIsEditable;
            }
            item->setFlags(flags);
            // Cream marks the cells that can be typed in; the others take the button colour, so
            // the look follows the same condition as the flags.
            item->setBackground(editing && !readOnly ? QBrush(Cream)
                                                     : palette().brush(QPalette::Button));
            // The table takes ownership of the item and deletes the one it replaces, so item
            // pointers must not be kept across a redraw.
            table->setItem(r, c, item);
        }
    }
    Filling_ = false;
}

// Brings every widget in line with Form_. Anything typed in a box and not yet taken by
// TakeSettings is overwritten here.
void TfmWellBore::ShowAll() {
    for (int g = 0; g < WellboreGridCount; ++g) {
        ShowGrid(static_cast<G>(g));
    }
    FlowPath_->setCurrentIndex(Form_.FlowPath);
    Model_->setCurrentIndex(Form_.PressureModel);
    // SetInternalValue takes the metric number and leaves the conversion to the box; a plain
    // setValue would be read in the displayed unit.
    static_cast<TNumberBox*>(MidDepth_)->SetInternalValue(Form_.MidDepth);
    static_cast<TNumberBox*>(ExtraDrop_)->SetInternalValue(Form_.ExtraDrop);
    Segments_->setValue(Form_.Segments);
    static_cast<TNumberBox*>(TopTemperature_)->SetInternalValue(Form_.TopTemperature);
    static_cast<TNumberBox*>(BottomTemperature_)->SetInternalValue(Form_.BottomTemperature);
    Linear_->setChecked(Form_.LinearTemperature);
    Detailed_->setChecked(!Form_.LinearTemperature);
    // The two end temperatures belong to the linear profile and are locked while the detailed
    // table is in use; their values stay in Form_.
    TopTemperature_->setEnabled(Form_.LinearTemperature);
    BottomTemperature_->setEnabled(Form_.LinearTemperature);
}

// Copies the boxes into Form_, converted back to metric. The table cells are absent because
// EditCell stores them one by one, and the linear choice because TemperatureChoice sets it.
void TfmWellBore::TakeSettings() {
    Form_.FlowPath = FlowPath_->currentIndex();
    Form_.PressureModel = Model_->currentIndex();
    Form_.ExtraDrop = static_cast<TNumberBox*>(ExtraDrop_)->InternalValue();
    Form_.Segments = Segments_->value();
    Form_.TopTemperature = static_cast<TNumberBox*>(TopTemperature_)->InternalValue();
    Form_.BottomTemperature = static_cast<TNumberBox*>(BottomTemperature_)->InternalValue();
}

void TfmWellBore::TemperatureChoice(bool linear) {
    TakeSettings();
    // Set after the boxes are taken and before the redraw, which uses it to lock either the two
    // temperature boxes or the table.
    Form_.LinearTemperature = linear;
    ShowAll();
}

void TfmWellBore::Refuse(const TGridRefusal& refusal) {
    // Show the page of the table and select the cell, then say why.
    switch (refusal.Grid) {
    case G::Casing:
    case G::Tubing:
    case G::Perforation:
        Pages_->setCurrentIndex(0);
        // Works because casing, tubing and perforation have the values 0, 1 and 2, the same as
        // their tabs.
        BasePages_->setCurrentIndex(static_cast<int>(refusal.Grid));
        break;
    case G::Temperature:
        Pages_->setCurrentIndex(1);
        break;
    case G::Trajectory:
        Pages_->setCurrentIndex(2);
        break;
    }
    // The refusal counts columns from 1, the table from 0: column 3 is selected as index 2. The
    // page is switched first, so the cell is visible when the message appears.
    Grid(refusal.Grid)->setCurrentCell(refusal.Row, refusal.Column - 1);
    Inform(Text(refusal.Key.c_str()));
}

void TfmWellBore::AddRow(TWellboreGrid grid) {
    TakeSettings();
    if (std::optional<TGridRefusal> refused = Form_.AddRow(grid)) {
        // The tables are not redrawn on a refusal; the user is taken to the cell that stands in
        // the way.
        Refuse(*refused);
        return;
    }
    ShowAll();
    const int row = static_cast<int>(Form_.Rows(grid).size()) - 1;
    // Moves the selection to the last row, ready for typing. In the casing table it goes to the
    // second column, the bottom depth, elsewhere to the first.
    Grid(grid)->setCurrentCell(row, grid == G::Casing ? 1 : 0);
}

void TfmWellBore::DeleteRow(TWellboreGrid grid) {
    TakeSettings();
    // Just the table is passed on; which row goes is decided by Form_, not by the selected cell.
    Form_.DeleteRow(grid);
    ShowAll();
}

void TfmWellBore::ClearGrid(TWellboreGrid grid) {
    TakeSettings();
    Form_.Clear(grid);
    ShowAll();
}

void TfmWellBore::EditCell(TWellboreGrid grid, int row, int column, const std::string& text) {
    TakeSettings();
    const std::optional<TGridRefusal> refused =
        Form_.SetCell(grid, row, column, StoredCell(ColumnUnit(grid, column), text));
    // Redraws after a refusal too, so the cell shows what Form_ really holds instead of the typed
    // text. After an accepted edit it also refreshes the derived cells. Refuse comes last, once
    // the old items have been replaced.
    ShowAll();
    if (refused) {
        Refuse(*refused);
    }
}

void TfmWellBore::OkClick() {
    // A field that refused its text keeps the old value: nothing is stored
    // until the user gives one it takes.
    if (StopForRefusedField()) {
        return;
    }
    TakeSettings();
    // Checks the tables before any text is made; a refusal leads to the cell and leaves the window
    // open.
    if (std::optional<TGridRefusal> refused = Form_.Validate()) {
        Refuse(*refused);
        return;
    }
    try {
        // If Json throws, the assignment does not happen and WellboreJson_ keeps its previous
        // text. Only a complete text reaches accept.
        WellboreJson_ = Form_.Json();
    } catch (const ETavixError&) {
        Inform(Text("msgNotNumber"));
        return;
    }
    accept();
}

void TfmWellBore::TrajectoryClick() {
    TakeSettings();
    TWellboreRecord record;
    try {
        // The section is drawn from the data as it stands in the window, so it can be looked at
        // before anything is stored. A cell that cannot be turned into a number ends in a message
        // instead of a chart.
        record = Form_.Record();
    } catch (const ETavixError&) {
        Inform(Text("msgNotNumber"));
        return;
    }
    if (ShowTrajectory) {
        ShowTrajectory(record);
    }
}

} // namespace tavix
