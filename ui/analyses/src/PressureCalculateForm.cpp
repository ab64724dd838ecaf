/*
 * Lets the user pick a pressure calculation method, mark a range of points and read the result
 * from a fitted line and a note. The log-log plot carries the band; beside it a stack shows either
 * the Cartesian or the semi-log plot, depending on the method. ChooseMethod switches methods,
 * asking through the settings dialog where the method needs it, while clicks, drags and picked
 * points change the range held by the presenter. The presenter evaluates and calls back, and
 * ShowResults then redraws lines, notes and bands. The curves load on the first show, and methods
 * that need the presenter return early without one.
 */
#include "tavix/ui/analyses/PressureCalculateForm.h"

#include "BandView.h"

#include "tavix/ui/analyses/ProfileForms.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/AxisHelpers.h"
#include "tavix/core/Errors.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MainWindowServices.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ToolBarOverflow.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace tavix {

namespace {

// The bar's buttons: tag, name, and the Chinese caption, hint and chart title
// as designed; the texts shown are the language file's, read by the button's
// name ("<name>.Caption", "<name>.Hint", "<name>Title.Caption").
struct TMethodButton {
    // Stored as the action's data and handed to ChooseMethod, so it links button, presenter method
    // and chart title.
    int Tag;
    const char* Name;
    const char* Caption;
    const char* Hint;
    // An empty string, not null, stands for no title; MethodTitle looks at the first character and
    // would fail on a null pointer.
    const char* Title;
};
// The order here is the order of the buttons on the bar. The texts are UTF-8 and must go through
// fromUtf8 wherever they reach Qt.
constexpr TMethodButton MethodButtonTable[] = {
    {PressureMethodSemilog, "btnPressCalcPR", "半对数法", "基于半对数图的平均地层压力计算方法", ""},
    {PressureMethodHu, "btnPressCalcHu", "胡氏法", "胡氏法", "胡氏法"},
    {PressureMethodHassanKabir, "btnPressCalcHK", "Hassan-Kabir法", "Hassan-Kabir法",
     "Hassan-Kabir法"},
    {PressureMethodKuchukRadial, "btnPressCalcKJ", "Kuchuk法(径向流)", "Kuchuk法(径向流)",
     "Kuchuk法(径向流)"},
    {PressureMethodKuchukLinear, "btnPressCalcKX", "Kuchuk法(线性流)", "Kuchuk法(线性流)",
     "Kuchuk法(线性流)"},
    {PressureMethodMuskat, "btnPressCalcMM", "改进的Muskat法", "改进的Muskat法", "改进的Muskat法"},
};

// Returns null for a tag that is not in the table, such as 0. The pointer refers to the constant
// table and stays valid.
const TMethodButton* MethodButtonOf(int tag) {
    for (const TMethodButton& b : MethodButtonTable)
        if (b.Tag == tag)
            return &b;
    return nullptr;
}

// Makes a new text reader on each call, so a caller that needs several texts, like ApplyLanguage,
// holds on to one for its whole loop.
TFormTexts PressureFormTexts(const std::string& language) {
    return TFormTexts(FormLanguageFileName(ActiveProgramFolder(), language),
                      "PressureCalculateFrm");
}

// The designed text is the fallback when the language file has no entry. An entry that exists but
// is empty still wins over it.
QString TextOr(const std::optional<std::string>& text, const char* designed) {
    return QString::fromUtf8(text ? text->c_str() : designed);
}

// The chart title of a method (the semi-log method has none) in the language.
QString MethodTitle(int tag, const std::string& language) {
    const TMethodButton* b = MethodButtonOf(tag);
    if (!b || !*b->Title)
        return {};
    return TextOr(PressureFormTexts(language).Caption(std::string(b->Name) + "Title"), b->Title);
}

// Puts an unused element in front, because the charts and array helpers count from 1 while the
// presenter's vectors count from 0: {3, 5} becomes {0, 3, 5}. An empty vector gives a single 0,
// which holds no points.
TaryDouble FromZero(const std::vector<double>& v) {
    TaryDouble a{0.0};
    a.insert(a.end(), v.begin(), v.end());
    return a;
}

} // namespace

// ---- The settings dialog ------------------------------------------------------

// Long by design: the dialog's rows, the value panel with its toggle and the
// buttons in the order it shows them; the calculation is the logic's.
TPressCalcParamsSettingFrm::TPressCalcParamsSettingFrm(TPressureCalcSettings& settings, int tag,
                                                       int fluidKind, const std::string& language,
                                                       QWidget* parent)
    : QDialog(parent), Settings_(settings), Tag_(tag), FluidKind_(fluidKind), Language_(language) {
    setObjectName("PressCalcParamsSettingFrm");
    const bool english = language == "english";
    setWindowTitle(english ? QStringLiteral("Settings") : QStringLiteral("参数设置"));
    auto* layout = new QVBoxLayout(this);

    Panel1 =
        new QGroupBox(english ? QStringLiteral("Parameter") : QStringLiteral("请输入参数"), this);
    Panel1->setObjectName("Panel1");
    auto* values = new QHBoxLayout(Panel1);
    // Tags other than Hassan-Kabir and Muskat fall to Rmdp, the semi-log method among them. The
    // same three-way choice recurs for unit, default and stored value below and in Edited, and the
    // places must agree.
    const char* symbol = tag == PressureMethodHassanKabir ? " b :"
                         : tag == PressureMethodMuskat    ? " Pavg :"
                                                          : " Rmdp :";
    // The build-up rate named in words, its symbol after them.
    const bool rmdp = tag != PressureMethodHassanKabir && tag != PressureMethodMuskat;
    Label1 = new QLabel(
        ToQString(GetMessageText(rmdp ? "message233" : "message64", language) + symbol), Panel1);
    Label1->setObjectName("Label1");
    ValueEdit = new QLineEdit(Panel1);
    ValueEdit->setObjectName("ValueEdit");
    // Pavg and Rmdp (a pressure and a pressure per hour, as the help page gives
    // the build-up rate) in the unit system's pressure unit; b in hours.
    ValueUnit_ =
        tag == PressureMethodHassanKabir ? TParamUnitRecord{} : UnitOf("2.8", ActiveUnitSystem());
    // A record without a label falls back to MPa. Hassan-Kabir has such an empty record too, but
    // its label is the fixed "h" and does not use this text.
    const QString pressureLabel =
        ToQString(ValueUnit_.UnitLabel.empty() ? std::string("MPa") : ValueUnit_.UnitLabel);
    Label2 = new QLabel(tag == PressureMethodHassanKabir ? QStringLiteral("h")
                        : tag == PressureMethodMuskat    ? pressureLabel
                                                         : pressureLabel + QStringLiteral("/h"),
                        Panel1);
    Label2->setObjectName("Label2");
    RmdpCbx = new QCheckBox(english ? QStringLiteral("Save and use as default")
                                    : QStringLiteral("自动保存并启用默认值"),
                            Panel1);
    RmdpCbx->setObjectName("RmdpCbx");
    // This hidden box carries AutoStartDefaults. It keeps the stored setting until the visible box
    // is toggled and follows that box from then on; Edited reads it like a visible one.
    AutoCbx = new QCheckBox(QStringLiteral("自动启用默认值"), Panel1);
    AutoCbx->setObjectName("AutoCbx");
    AutoCbx->hide();
    Okbtn = new QPushButton(english ? QStringLiteral("OK") : QStringLiteral("确定"), Panel1);
    Okbtn->setObjectName("Okbtn");
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, ValueEdit, Label2, RmdpCbx, Okbtn})
        values->addWidget(w);
    layout->addWidget(Panel1);

    Panel2 = new QGroupBox(
        english ? QStringLiteral("Show / hide results") : QStringLiteral("参数显示／隐藏"), this);
    Panel2->setObjectName("Panel2");
    auto* tree = new QVBoxLayout(Panel2);
    ParamsTree = new QTreeWidget(Panel2);
    ParamsTree->setObjectName("ParamsTree");
    ParamsTree->setRootIsDecorated(false);
    ParamsTree->setColumnCount(2);
    ParamsTree->setHeaderLabels(english ? QStringList{"Method name", "Show"}
                                        : QStringList{"方法名称", "显示"});
    const bool water = fluidKind == 1;
    // Rows and check flags are matched by position, here and again in Edited. The list differs
    // between water and other fluids, so both must be taken for the same fluid kind.
    const std::vector<std::string> names = SemilogNodeNames(water, language);
    const std::vector<bool>& checks = settings.Checks(fluidKind);
    for (size_t i = 0; i < names.size(); ++i) {
        auto* item = new QTreeWidgetItem(ParamsTree, QStringList{ToQString(names[i]), QString()});
        // A row beyond the end of the stored flags starts unchecked, so a shorter list does no
        // harm.
        item->setCheckState(1, i < checks.size() && checks[i] ? Qt::Checked : Qt::Unchecked);
    }
    ParamsTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree->addWidget(ParamsTree);
    // The recovery-velocity row names its method and carries the "Rmdp" button
    // that asks for the rate the method takes.
    const int recovery = water ? 4 : 5;
    if (QTreeWidgetItem* row = ParamsTree->topLevelItem(recovery)) {
        auto* cell = new QWidget(ParamsTree);
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 0, 0, 0);
        line->addWidget(new QLabel(row->text(0), cell), 1);
        EditorRmpdBtn = new QPushButton(QStringLiteral("Rmdp"), cell);
        EditorRmpdBtn->setObjectName("EditorRmpdBtn");
        line->addWidget(EditorRmpdBtn);
        // The label in the cell has already copied the row's text. Emptying the item afterwards
        // keeps the text from being painted a second time beneath the cell widget; doing it
        // earlier would leave the label blank.
        row->setText(0, QString());
        ParamsTree->setItemWidget(row, 0, cell);
        connect(EditorRmpdBtn, &QPushButton::clicked, this,
                &TPressCalcParamsSettingFrm::EditorRmpdBtnClick);
    }
    CheckBox1 = new QCheckBox(RmdpCbx->text(), Panel2);
    CheckBox1->setObjectName("CheckBox1");
    tree->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("↓"), Panel2);
    Button1->setObjectName("Button1");
    buttons->addWidget(Button1);
    buttons->addStretch(1);
    OkBtn_1 = new QPushButton(english ? QStringLiteral("OK") : QStringLiteral("确定"), Panel2);
    OkBtn_1->setObjectName("OkBtn_1");
    buttons->addWidget(OkBtn_1);
    tree->addLayout(buttons);
    layout->addWidget(Panel2);

    // The stored value when "use the stored value" is on, else the method's own.
    RmdpCbx->setChecked(settings.AutoSaveDefaults);
    AutoCbx->setChecked(settings.AutoStartDefaults);
    // Edited falls back to these same three numbers when the text is no number, so a change here
    // must be made there as well.
    const double shipped = tag == PressureMethodHassanKabir ? 0.1
                           : tag == PressureMethodMuskat    ? 35.5
                                                            : 0.01;
    // Picks the one stored value that belongs to this method; the other two pass through the
    // dialog untouched.
    const double stored = tag == PressureMethodHassanKabir ? settings.bValue
                          : tag == PressureMethodMuskat    ? settings.PavgValue
                                                           : settings.RmdpValue;
    // The stored value counts only when the defaults are switched on. With a stored b of 0.3 and
    // the switch off, the dialog still starts from 0.1.
    const double start = settings.AutoStartDefaults ? stored : shipped;
    // Rmdp is kept per day and shown per hour, to six significant digits (the
    // shipped 0.01 MPa/d is 0.000416667 MPa/h).
    ValueEdit->setText(rmdp ? QString::number(Show(ValueUnit_, start / 24).Value(), 'g', 6)
                            : ToQString(FormatNumber(4, Show(ValueUnit_, start).Value())));
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    // The second box is brought into line before the signals are connected, so this first copy
    // sets off no handler.
    CheckBox1->setChecked(RmdpCbx->isChecked());
    // Both boxes say one thing: saving the value as the default, which also uses it.
    connect(RmdpCbx, &QCheckBox::toggled, AutoCbx, &QCheckBox::setChecked);
    connect(RmdpCbx, &QCheckBox::toggled, CheckBox1, &QCheckBox::setChecked);
    // The two boxes drive one another without looping, because toggled is emitted only when the
    // state really changes: the second setChecked finds the state already set and stays silent.
    connect(CheckBox1, &QCheckBox::toggled, RmdpCbx, &QCheckBox::setChecked);
    // The value panel's OK passes false, which leaves the result check marks as stored; the OK
    // below the list passes true and takes them over.
    connect(Okbtn, &QPushButton::clicked, this, [this] { Accept(false); });
    connect(OkBtn_1, &QPushButton::clicked, this, [this] { Accept(true); });
    connect(Button1, &QPushButton::clicked, this, &TPressCalcParamsSettingFrm::Button1Click);
    // EditorRmpdBtnClick takes the prompt's text only if this returns true, so a cancelled prompt
    // leaves the value alone.
    RunValuePrompt = [](TInputKFrm& prompt) { return prompt.exec() == QDialog::Accepted; };
    // The semi-log method sets its results to show, its Rmdp through the row's
    // button (or the value panel its "↓" shows); the others their value.
    const bool semilog = tag == PressureMethodSemilog;
    // One dialog serves both uses: the semi-log method starts with the list of results and the
    // value panel folded away, the other methods show the value panel alone. Both panels are built
    // either way, so Edited can read all fields.
    Panel1->setVisible(!semilog);
    Panel2->setVisible(semilog);
    Button1->setVisible(semilog);
    // In the semi-log dialog the method panel's OK confirms both panels.
    Okbtn->setVisible(!semilog);
    resize(420, semilog ? 350 : 150);
}

void TPressCalcParamsSettingFrm::Button1Click() {
    // Hidden, not merely unshown: the dialog may not be on the screen yet.
    const bool show = Panel1->isHidden();
    // Opens or folds the value panel. The arrow points to what the next press does, and the height
    // changes between 424 and 350 so that the opened panel has room.
    Panel1->setVisible(show);
    Button1->setText(show ? QStringLiteral("↑") : QStringLiteral("↓"));
    resize(width(), show ? 424 : 350);
}

// Edits the rate in a prompt of its own, while ValueEdit remains the place where it is kept. That
// box may be hidden, but Accept reads it all the same, so the prompt must write its text back
// there. The prompt starts with the box's text and shows its unit.
void TPressCalcParamsSettingFrm::EditorRmpdBtnClick() {
    TInputKFrm prompt(nullptr, this);
    prompt.SetPrompt(ToQString(GetMessageText("message233", Language_)),
                     ToQString(GetMessageText("message234", Language_)), Label2->text());
    prompt.KEdit->setText(ValueEdit->text());
    // The text is taken over as typed, without a check here; Accept refuses an unusable one when
    // the dialog is confirmed.
    if (RunValuePrompt(prompt)) {
        ValueEdit->setText(prompt.KEdit->text());
    }
}

// Returns a copy of the settings with this dialog's entries put in, and leaves Settings_ as it is.
// Of the three method values only the one for Tag_ changes.
TPressureCalcSettings TPressCalcParamsSettingFrm::Edited() const {
    TPressureCalcSettings s = Settings_;
    s.AutoSaveDefaults = RmdpCbx->isChecked();
    s.AutoStartDefaults = AutoCbx->isChecked();
    bool ok = false;
    // The shown value is converted back to the internal unit first. Rmdp is typed per hour and
    // kept per day, so 0.01 MPa/h is stored as 0.24; the constructor divides by 24 for the way
    // out.
    const double v = Internal(ValueUnit_, TShownValue(ValueEdit->text().trimmed().toDouble(&ok)));
    // A text that is no number gives the method's shipped value.
    if (Tag_ == PressureMethodHassanKabir)
        s.bValue = ok ? v : 0.1;
    else if (Tag_ == PressureMethodMuskat)
        s.PavgValue = ok ? v : 35.5;
    else
        s.RmdpValue = ok ? v * 24 : 0.01;
    // A reference into the copy s, so the loop below changes the returned settings and not the
    // stored ones.
    std::vector<bool>& checks = s.Checks(FluidKind_);
    // The shorter of the two lists sets the end: extra rows are not stored, and extra flags keep
    // their former state.
    for (int i = 0; i < ParamsTree->topLevelItemCount() && i < static_cast<int>(checks.size()); ++i)
        checks[static_cast<size_t>(i)] = ParamsTree->topLevelItem(i)->checkState(1) == Qt::Checked;
    return s;
}

// Returns an empty string if the value can be used, otherwise the text to show. Empty input,
// words, zero, negative numbers and infinities are refused: "0.5" passes, "0" and "abc" do not.
std::string TPressCalcParamsSettingFrm::ValueRefusal() const {
    const QString text = ValueEdit->text().trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && std::isfinite(v) && v > 0)
        return {};
    // The field's name is taken from its label without the colon. text() returns a copy, so
    // removing the character does not alter the label on the screen.
    const std::string field = Label1->text().remove(QLatin1Char(':')).trimmed().toStdString();
    return field + ": \"" + text.toStdString() + "\" " + GetMessageText("message4654", Language_) +
           " (" + Label2->text().toStdString() + ")";
}

// Both OK buttons end here. A refused value shows its reason and leaves the dialog open with the
// text still in the box.
void TPressCalcParamsSettingFrm::Accept(bool withChecks) {
    // The value panel's value (the semi-log dialog's Rmdp also while hidden).
    if (const std::string refusal = ValueRefusal(); !refusal.empty()) {
        ShowMessage(refusal);
        return;
    }
    TPressureCalcSettings s = Edited();
    // Edited has read the check marks from the list as well; the value panel's OK puts the stored
    // ones back, since that panel does not offer them.
    if (!withChecks)
        s.Checks(FluidKind_) = Settings_.Checks(FluidKind_);
    // Settings_ is written after the value has passed and in one piece, so a cancelled or refused
    // dialog leaves it unchanged. accept() comes second, because the caller saves the settings
    // once the dialog reports success.
    Settings_ = s;
    accept();
}

// ---- The window ---------------------------------------------------------------

TPressureCalculateFrm::TPressureCalculateFrm(TDocumentSession* session, IMainWindow* main,
                                             std::filesystem::path settingsFile, QWidget* parent)
    : TSingleDocumentFrm(parent), Session_(session), Main_(main) {
    setObjectName("PressureCalculateFrm");
    setWindowTitle(QStringLiteral("压力计算"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Language_ = ActiveLanguage();
    Context_.Language = Language_;
    // Either a finished automatic match or existing matching results will do. Without a main
    // window the presenter is told there is no match.
    const bool matched =
        Main_ && (Main_->Analysis().AutoMatchDoneFlag || Main_->Analysis().MatchingResults);
    if (Session_)
        Presenter_ = std::make_unique<TPressureCalculatePresenter>(*Session_, settingsFile,
                                                                   Language_, matched);
    ShowMessage = [this](const std::string& text) {
        ShowMessageDialog(this, text, GetMessageText("message1", Language_), Language_, "MB_OK");
    };
    RunSettingsDialog = [](TPressCalcParamsSettingFrm& dialog) {
        return dialog.exec() == QDialog::Accepted;
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window's layout must already exist, because MakeBar adds its rows to it. Calling it
    // before the splitter is added puts the bar and the Muskat row above the plots.
    MakeBar();
    DCSplitPanel1 = new QSplitter(Qt::Horizontal, this);
    DCSplitPanel1->setObjectName("DCSplitPanel1");
    Panel1 = new QWidget(DCSplitPanel1);
    Panel1->setObjectName("Panel1");
    // A layout constructed with a widget installs itself there, so the next line and MakePlots
    // reach it through layout().
    new QVBoxLayout(Panel1);
    Panel1->layout()->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QStackedWidget(DCSplitPanel1);
    Panel2->setObjectName("Panel2");
    layout->addWidget(DCSplitPanel1);

    DeleteFlowMemu = new QMenu(this);
    DeleteFlowMemu->setObjectName("DeleteFlowMemu");
    QAction* n1 = DeleteFlowMemu->addAction(QStringLiteral("删除该段"));
    n1->setObjectName("N1");
    connect(n1, &QAction::triggered, this, &TPressureCalculateFrm::N1Click);
    if (Presenter_) {
        // Results are drawn before a problem is reported, so the plots are up to date behind the
        // modal message.
        Presenter_->OnEvaluated = [this] {
            ShowResults();
            // What could not be computed is said once, when the range is chosen.
            if (!Presenter_->Problem.empty())
                ShowMessage(Presenter_->Problem);
        };
        // Clearing uses the same redraw: without a result ShowResults removes lines and notes and
        // leaves them off.
        Presenter_->OnCleared = [this] { ShowResults(); };
    }
    // Needs both panels, so it comes after the splitter is filled.
    MakePlots();
}

// The actions may belong to the main window's bar. The guarded pointers turn null if that bar was
// deleted first, and deleting null does nothing. The series are released here because their charts
// are child widgets, which Qt deletes later in the base destructor.
TPressureCalculateFrm::~TPressureCalculateFrm() {
    // The buttons placed on the main window's bar go with the window.
    for (const QPointer<QAction>& a : BarActions_)
        delete a.data();
    Series_.clear();
    CartesianSeries_.reset();
}

// Builds the method buttons on the main window's bar if it offers one, else on a bar of the
// window's own. PressureCalculateBar is assigned in the second case only. The row for the Muskat
// trial pressure belongs to the window in both cases.
void TPressureCalculateFrm::MakeBar() {
    QToolBar* bar = Main_ ? Main_->StepToolBar("PressureCalculateBar") : nullptr;
    if (!bar) {
        PressureCalculateBar = new QToolBar(this);
        PressureCalculateBar->setObjectName("PressureCalculateBar");
        PressureCalculateBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A narrow window clips the bar: its "»" menu holds the rest.
        InstallOverflowMenu(*PressureCalculateBar);
        layout()->addWidget(PressureCalculateBar);
        bar = PressureCalculateBar;
    }
    // An exclusive group unchecks the previous method when another is checked. ApplyLanguage and
    // ChooseMethod also walk this group to reach the method buttons.
    MethodButtons = new QActionGroup(this);
    MethodButtons->setExclusive(true);
    for (const TMethodButton& b : MethodButtonTable) {
        auto* a = new QAction(QString::fromUtf8(b.Caption), bar);
        a->setObjectName(b.Name);
        a->setCheckable(true);
        a->setToolTip(QString::fromUtf8(b.Hint));
        a->setData(b.Tag);
        // The modified Muskat method is not offered as shipped: its handlers,
        // its trial pressure's box and slider stay built behind the hidden
        // button, as the shipped program keeps them.
        a->setVisible(b.Tag != PressureMethodMuskat);
        MethodButtons->addAction(a);
        bar->addAction(a);
        // The button carries the name as well, for the steps that press it.
        if (QWidget* button = bar->widgetForAction(a))
            button->setObjectName(b.Name);
        // Remembered for the destructor, since actions parented to the main window's bar would
        // otherwise outlive this window and call into it.
        BarActions_.push_back(a);
        // triggered comes from a user's press, not from setChecked. ChooseMethod can therefore
        // check the button itself without starting over.
        connect(a, &QAction::triggered, this, [this, tag = b.Tag] { ChooseMethod(tag); });
    }
    // Picking points on the Cartesian plot marks the range as two clicks do.
    SelectDotsDrawBtn = new QAction(QStringLiteral("选点回归"), bar);
    SelectDotsDrawBtn->setObjectName("SelectDotsDrawBtn");
    SelectDotsDrawBtn->setCheckable(true);
    bar->addAction(SelectDotsDrawBtn);
    if (QWidget* button = bar->widgetForAction(SelectDotsDrawBtn))
        button->setObjectName("SelectDotsDrawBtn");
    // The pick action is left out of the exclusive group, so switching it on does not uncheck the
    // chosen method, but it is filed here for the destructor like the rest.
    BarActions_.push_back(SelectDotsDrawBtn);
    connect(SelectDotsDrawBtn, &QAction::triggered, this,
            &TPressureCalculateFrm::SelectDotsDrawBtnClick);
    // The Muskat trial pressure: typed or slid from Pmax to Pmax + 500, on a row
    // of the window above its plots (on the main window's bar they lay in its
    // overflow, out of a user's reach).
    MuskatRow = new QWidget(this);
    MuskatRow->setObjectName("MuskatRow");
    MuskatRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(MuskatRow);
    row->setContentsMargins(6, 2, 6, 2);
    MuskatLabel = new QLabel(MuskatRow);
    MuskatLabel->setObjectName("MuskatLabel");
    Epavg = new QLineEdit(MuskatRow);
    Epavg->setObjectName("Epavg");
    Epavg->setMaximumWidth(80);
    // Digits and the decimal point only (IsPavgKey).
    Epavg->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), Epavg));
    MuskatUnit = new QLabel(MuskatRow);
    MuskatUnit->setObjectName("MuskatUnit");
    TBPavg = new QSlider(Qt::Horizontal, MuskatRow);
    TBPavg->setObjectName("TBPavg");
    // Set before valueChanged is connected, so adjusting the range does not reach
    // SetMuskatPosition while the window is still being built.
    TBPavg->setRange(0, MuskatSliderMaximum);
    TBPavg->setTickInterval(20);
    TBPavg->setPageStep(1);
    for (QWidget* w : std::initializer_list<QWidget*>{MuskatLabel, Epavg, MuskatUnit})
        row->addWidget(w);
    row->addWidget(TBPavg, 1);
    layout()->addWidget(MuskatRow);
    MuskatRow->hide();
    // The main window placed its bar before the buttons came: room for them.
    bar->adjustSize();
    // The bar gets at least 500 pixels: one that adjusts to 380 is widened to 500, one of 640
    // keeps its width.
    bar->resize(std::max(bar->width(), 500), bar->height());
    // The handler takes each change of the slider, whether by mouse, by key or from code. Code
    // that moves the slider merely to follow a value must block its signals.
    connect(TBPavg, &QSlider::valueChanged, this, &TPressureCalculateFrm::SetMuskatPosition);
    // A typed Pavg is taken when its edit ends (Return or leaving the box).
    connect(Epavg, &QLineEdit::editingFinished, this, &TPressureCalculateFrm::TypedMuskatPavg);
}

// Takes the typed trial pressure when editing ends. The modified flag separates a real edit from a
// box that was merely left, and setText clears it again, so the text written by ShowMuskatPavg
// does not count as an edit.
void TPressureCalculateFrm::TypedMuskatPavg() {
    // Leaving the box without a change files nothing.
    if (!Presenter_ || Presenter_->MethodTag() != PressureMethodMuskat || !Epavg->isModified())
        return;
    // An empty box is reported and nothing is stored; the presenter keeps its former pressure.
    if (Epavg->text().isEmpty()) {
        ShowMessage(GetMessageText("message32", Language_));
        return;
    }
    // The validator lets through digits and points in any arrangement, so "1.2.3" can still arrive
    // here. It does not convert, and the largest pressure is used in its place.
    bool ok = false;
    const double typed = Epavg->text().toDouble(&ok);
    // This is the lower limit of the trial pressure. With a largest pressure of 30 MPa, a typed 25
    // is raised to 30 and a typed 32 stays 32.
    const double pmax = Presenter_->LargestPressure();
    // The value as typed (raised to the period's largest pressure), in the unit
    // shown; the slider, in steps of 0.1 MPa, only follows it: its step had
    // replaced the typed value.
    const double pavg =
        std::max(ok ? Internal(UnitOf("2.8", ActiveUnitSystem()), TShownValue(typed)) : pmax, pmax);
    {
        // With its signals blocked the slider follows without calling SetMuskatPosition, which
        // would store the rounded slider value over the typed one.
        const QSignalBlocker still(TBPavg);
        TBPavg->setValue(MuskatSliderPosition(pavg, pmax));
    }
    // The presenter must have the value before the curve is redrawn from its points.
    // ShowMuskatPavg comes last and puts the accepted value in the box, which shows the user a
    // pressure that was raised.
    Presenter_->SetMuskatPavg(pavg);
    DrawCartesian();
    ShowMuskatPavg();
}

// Writes the presenter's pressure to the box in the unit shown. Presenter_ must be set; the three
// callers have checked it.
void TPressureCalculateFrm::ShowMuskatPavg() {
    const double shown = Show(UnitOf("2.8", ActiveUnitSystem()), Presenter_->MuskatPavg()).Value();
    Epavg->setText(ToQString(FormatNumber(4, shown)));
}

// The charts are created once and stay for the life of the window; loading and method changes only
// swap their content. The Cartesian chart enters the stack first, and a stack shows its first page
// until told otherwise.
void TPressureCalculateFrm::MakePlots() {
    YYCSDSTChart = new TYYCSDSTChart(Panel1, &Context_);
    XXTChart = new TXXTChart(Panel2, &Context_);
    BDSTChart = new TBDSTChart(Panel2, &Context_);
    Panel1->layout()->addWidget(YYCSDSTChart);
    Panel2->addWidget(XXTChart);
    Panel2->addWidget(BDSTChart);
    for (TBaseChart* chart :
         std::initializer_list<TBaseChart*>{YYCSDSTChart, XXTChart, BDSTChart}) {
        chart->ApplyCompactFontSizes();
        connect(chart, &TBaseChart::mouseDoubleClick, this,
                [this, chart](QMouseEvent*) { ToggleMaximized(chart); });
    }
    YYCSDSTChart->yAxis2->setVisible(false);
    // A left press on the log-log plot sets the band. The Muskat method is excluded: its result
    // follows from the trial pressure, so clicks must not start a range there.
    connect(YYCSDSTChart, &TBaseChart::MouseDown, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton && Presenter_ &&
            Presenter_->MethodTag() != PressureMethodMuskat)
            LogLogClick(YYCSDSTChart->xAxis->pixelToCoord(event->position().x()));
    });
    connect(YYCSDSTChart, &TBaseChart::MouseUp, this, [this](QMouseEvent* event) {
        if (event->button() != Qt::RightButton || !Presenter_)
            return;
        const TBandSelection& band = Presenter_->Band;
        const double x = YYCSDSTChart->xAxis->pixelToCoord(event->position().x());
        // The menu opens for a finished band and a release between its edges, the edges included.
        // With a band from 2 to 10, a release at 10 opens it and one at 11 does not.
        if (band.State() == TBandSelection::TState::Complete && x >= band.StartX() &&
            x <= band.EndX())
            DeleteFlowMemu->popup(event->globalPosition().toPoint());
    });
    YYCSDSTChart->ColorBand->OnEndDrag = [this](TCustomBand&) { BandEdgeDragged(); };
    XXTChart->setObjectName("XXTChart");
    // Left releases on the Cartesian plot are passed on without a test for the pick mode;
    // CartesianPicked itself ignores those made while the button is off.
    connect(XXTChart, &TBaseChart::MouseUp, this, [this](QMouseEvent* event) {
        if (event->button() == Qt::LeftButton)
            CartesianPicked();
    });
}

void TPressureCalculateFrm::showEvent(QShowEvent* event) {
    TSingleDocumentFrm::showEvent(event);
    // The flag is set before the window is maximized, so a further show event from that call finds
    // it set and the curves are loaded once.
    if (!Shown_) {
        Shown_ = true;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->showMaximized();
        LoadCurves();
    }
}

// The presenter gets the language before ShowResults asks it for the notes, or they would come
// back in the old one. Until the first show nothing is redrawn, since LoadCurves will use
// Language_ anyway.
void TPressureCalculateFrm::ApplyLanguage(const std::string& language) {
    TSingleDocumentFrm::ApplyLanguage(language);
    Language_ = language;
    Context_.Language = language;
    if (Presenter_)
        Presenter_->SetLanguage(language);
    if (QAction* n1 = DeleteFlowMemu->findChild<QAction*>("N1"))
        n1->setText(language == "english" ? QStringLiteral("Delete the current")
                                          : QStringLiteral("删除该段"));
    // The texts are opened once for the loop. A button whose entry is missing falls back to the
    // text designed in the table.
    const TFormTexts texts = PressureFormTexts(language);
    for (QAction* a : MethodButtons->actions())
        if (const TMethodButton* b = MethodButtonOf(a->data().toInt())) {
            a->setText(TextOr(texts.Caption(b->Name), b->Caption));
            a->setToolTip(TextOr(texts.Hint(b->Name), b->Hint));
        }
    SelectDotsDrawBtn->setText(language == "english" ? QStringLiteral("Pick and fit")
                                                     : QStringLiteral("选点回归"));
    MuskatLabel->setText(ToQString(GetMessageText("message7921", language)));
    MuskatUnit->setText(ToQString(UnitOf("2.8", ActiveUnitSystem()).UnitLabel));
    TBPavg->setToolTip(ToQString(GetMessageText("message7920", language)));
    if (Shown_)
        ShowResults();
}

// Fills the three plots from the presenter and starts with the Hu method. Old series are dropped
// first, so a failed load leaves no curve of earlier data behind.
void TPressureCalculateFrm::LoadCurves() {
    Series_.clear();
    CartesianSeries_.reset();
    if (!Presenter_)
        return;
    // On failure the reason is shown if there is one, and ShowResults clears lines, notes and the
    // band. No method is set in this case.
    if (!Presenter_->Load()) {
        if (!Presenter_->Problem.empty())
            ShowMessage(Presenter_->Problem);
        ShowResults();
        return;
    }
    TPressureCalculatePresenter& p = *Presenter_;
    // Styles, titles and fills a series, then moves it into Series_, which owns it from there. The
    // presenter's vectors count from 0, hence FromZero on both.
    const auto add = [this](std::unique_ptr<TBaseSeries> made, const std::vector<double>& x,
                            const std::vector<double>& y, const char* key) {
        made->ApplyStyle();
        made->SetTitle(GetMessageText(key, Language_));
        made->AddPoints(FromZero(x), FromZero(y));
        Series_.push_back(std::move(made));
    };
    add(std::make_unique<TActualCurveSeries>(*YYCSDSTChart, "COORDDT;COORDDP", 3), p.LogLogX,
        p.LogLogY, "message241");
    add(std::make_unique<TActualDerivatCurveSeries>(*YYCSDSTChart, "COORDDT;DPDT_DT", 4), p.LogLogX,
        p.LogLogDerivativeY, "message242");
    add(std::make_unique<TActualCurveSeries>(*BDSTChart, "BDSDT;COORDDP", 2), p.SemilogX,
        p.SemilogY, "message241");
    // Without a data manager the axis is named as pressure. LiquidAMethod equal to 0 is the one
    // case that names it m.
    const bool pressure =
        !Session_->DataManager() || Session_->DataManager()->BaseData.TestInfos.LiquidAMethod != 0;
    YYCSDSTChart->SetTitleText(ToQString(GetMessageText("message240", Language_)));
    // The points are in MPa; the axes show the unit system's pressure.
    const TParamUnitRecord shownPressure = UnitOf("32.2", ActiveUnitSystem());
    SetAxisQuantity(YYCSDSTChart->yAxis,
                    pressure ? QStringLiteral("△p,△p＇*△t") : QStringLiteral("△m,△m＇*△tpn"),
                    shownPressure);
    SetAxisUnit(YYCSDSTChart->yAxis2, shownPressure);
    YYCSDSTChart->xAxis->setLabel(QStringLiteral("△t, h"));
    BDSTChart->SetTitleText(ToQString(GetMessageText("message243", Language_)));
    SetAxisQuantity(BDSTChart->yAxis, QStringLiteral("p"), shownPressure);
    BDSTChart->xAxis->setLabel(QStringLiteral("△t, h"));
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (YYCSDSTChart->GetActualDataExtents(xMin, xMax, yMin, yMax))
        YYCSDSTChart->SetLogAxesRange(yMin, yMax, xMin, xMax);
    const TaryDouble sx = FromZero(p.SemilogX), sy = FromZero(p.SemilogY);
    const int n = static_cast<int>(p.SemilogX.size());
    // The helpers read elements 1 to n, and with no points they would have nothing to take a
    // minimum from. Zeros are left out of the lower bounds, as the semi-log time axis cannot show
    // them.
    if (n > 0)
        BDSTChart->SetAxesRange(MinNonZeroOfArray1(true, n, sy), MaxOfArray1(n, sy),
                                MinNonZeroOfArray1(true, n, sx), MaxOfArray1(n, sx));
    // The method has to be set before DrawCartesian, which reads it to choose title and axis and
    // skips the semi-log method.
    Presenter_->SetMethod(PressureMethodHu);
    if (QAction* hu = findChild<QAction*>("btnPressCalcHu"))
        hu->setChecked(true);
    DrawCartesian();
    ShowResults();
}

// Switches to a method and brings buttons, dialog, Muskat row, visible plot and results into line
// with it. It returns false only without a presenter. A cancelled settings dialog does not stop
// the switch: the method then runs with the settings as they were.
bool TPressureCalculateFrm::ChooseMethod(int tag) {
    if (!Presenter_)
        return false;
    // The call need not come from a press on the button, so the matching one is checked here; the
    // exclusive group unchecks the others.
    for (QAction* a : MethodButtons->actions())
        if (a->data().toInt() == tag)
            a->setChecked(true);
    // Hassan-Kabir asks for b, the semi-log method for the results to show.
    if (tag == PressureMethodHassanKabir || tag == PressureMethodSemilog) {
        // The fluid kind decides which list of results the dialog shows; without a data manager it
        // is 0.
        const int fluid = Session_->DataManager() ? Session_->DataManager()->FluidKind() : 0;
        // The dialog gets the presenter's own settings and runs before SetMethod, so accepted
        // values are in place when the method is set.
        TPressCalcParamsSettingFrm dialog(Presenter_->Settings, tag, fluid, Language_, this);
        if (RunSettingsDialog(dialog)) {
            // A file that cannot be written is reported and the switch goes on: the accepted
            // settings remain in the presenter for this session.
            try {
                Presenter_->SaveSettings();
            } catch (const EFileError& e) {
                ShowMessage(e.what());
            }
        }
    }
    const bool muskat = tag == PressureMethodMuskat;
    // The box and the slider themselves too: the main window hides them by name
    // when it opens the window.
    for (QWidget* w : std::initializer_list<QWidget*>{MuskatRow, Epavg, TBPavg})
        w->setVisible(muskat);
    Presenter_->SetMethod(tag);
    // The semi-log method has a plot of its own; the other methods share the Cartesian one. Pages
    // are chosen by widget, so their order in the stack does not matter.
    Panel2->setCurrentWidget(tag == PressureMethodSemilog ? static_cast<QWidget*>(BDSTChart)
                                                          : static_cast<QWidget*>(XXTChart));
    if (muskat) {
        // The Pavg the document keeps, or the period's largest pressure; the
        // choice files nothing.
        const QSignalBlocker still(TBPavg);
        TBPavg->setValue(
            MuskatSliderPosition(Presenter_->MuskatPavg(), Presenter_->LargestPressure()));
        ShowMuskatPavg();
    }
    // Points first, then lines and notes: DrawCartesian sets the axes from the data, and
    // ShowResults may narrow them afterwards to the fitted range.
    DrawCartesian();
    ShowResults();
    return true;
}

// Turns a slider position into a trial pressure above the period's largest one. Moves that arrive
// under another method are ignored, so they cannot store a Muskat pressure.
void TPressureCalculateFrm::SetMuskatPosition(int position) {
    if (!Presenter_ || Presenter_->MethodTag() != PressureMethodMuskat)
        return;
    const double pavg = MuskatPavgAtPosition(position, Presenter_->LargestPressure());
    Presenter_->SetMuskatPavg(pavg);
    // The box follows the slider here, while in TypedMuskatPavg the slider follows the box.
    // setText does not end an edit, so this does not lead back to TypedMuskatPavg.
    ShowMuskatPavg();
    DrawCartesian();
}

// Replaces the Cartesian curve with the points of the current method. The old series is released
// before the new one is made, so the chart does not hold two; for the semi-log method it stays
// empty.
void TPressureCalculateFrm::DrawCartesian() {
    CartesianSeries_.reset();
    if (!Presenter_)
        return;
    const int tag = Presenter_->MethodTag();
    if (tag == PressureMethodSemilog)
        return;
    // These arrays go to the series as they are, without FromZero, unlike the curves in
    // LoadCurves.
    const TCartesianPoints& c = Presenter_->Cartesian();
    CartesianSeries_ = std::make_unique<TActualCurveSeries>(*XXTChart, "", 2);
    CartesianSeries_->ApplyStyle();
    CartesianSeries_->SetTitle(GetMessageText("message239", Language_));
    CartesianSeries_->AddPoints(c.X, c.Y);
    XXTChart->SetTitleText(MethodTitle(tag, Language_));
    // The same rule as in LoadCurves: the axis is named m when LiquidAMethod is 0, otherwise p.
    // The two places must stay alike, or the plots would name one quantity differently.
    const bool pressure =
        !Session_->DataManager() || Session_->DataManager()->BaseData.TestInfos.LiquidAMethod != 0;
    if (tag == PressureMethodMuskat)
        // The logarithm of the measured pressure's deficit (in MPa), not a pressure.
        XXTChart->yAxis->setLabel(QStringLiteral("lg(Pavg-p)"));
    else
        SetAxisQuantity(XXTChart->yAxis, pressure ? QStringLiteral("p") : QStringLiteral("m"),
                        UnitOf("32.2", ActiveUnitSystem()));
    XXTChart->xAxis->setLabel(ToQString(c.BottomTitle));
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    // The range covers the curve's points. ShowLineRange may later replace it with one that starts
    // at X = 0.
    if (XXTChart->GetActualDataExtents(xMin, xMax, yMin, yMax))
        XXTChart->SetAxesRange(yMin, yMax, xMin, xMax);
    XXTChart->replot();
}

// Hands the click to the band and redraws the band alone. Lines and notes are redrawn through the
// presenter's callbacks, so they are not touched here.
void TPressureCalculateFrm::LogLogClick(double x) {
    if (!Presenter_)
        return;
    const TBandSelection::TClick click = Presenter_->Band.Click(x);
    if (!click.MessageKey.empty())
        ShowMessage(GetMessageText(click.MessageKey, Language_));
    SyncBand();
}

void TPressureCalculateFrm::BandEdgeDragged() {
    if (!Presenter_)
        return;
    // The chart's band has moved but the presenter's has not. The new edges are passed on first;
    // SyncBand then draws from the presenter, which may have settled on other edges than the drag.
    DragBandEdge(Presenter_->Band, *YYCSDSTChart->ColorBand);
    SyncBand();
}

// Starts picking points on the Cartesian plot. The action is checkable and has already flipped
// when this runs, so the state is set outright: a second press while picking keeps the mode on and
// begins a fresh selection.
void TPressureCalculateFrm::SelectDotsDrawBtnClick() {
    const int tag = Presenter_ ? Presenter_->MethodTag() : 0;
    if (!CartesianSeries_ || tag == PressureMethodSemilog || tag == PressureMethodMuskat) {
        // Only the Cartesian methods' points can be picked.
        SelectDotsDrawBtn->setChecked(false);
        return;
    }
    SelectDotsDrawBtn->setChecked(true);
    XXTChart->SetZoomAllowed(false);
    // Marks from an earlier selection are removed before the tool is given the current series;
    // otherwise old point numbers would be read against new points.
    XXTChart->RegressTool->ClearSelection();
    // The tool is lent a plain pointer; CartesianSeries_ remains the owner.
    XXTChart->RegressTool->Series = CartesianSeries_.get();
    XXTChart->RegressTool->Activate();
}

// Ends a pick and turns the chosen points into a range. It runs on each left release over the
// plot, so it first makes sure that picking is on and a curve exists.
void TPressureCalculateFrm::CartesianPicked() {
    if (!Presenter_ || !SelectDotsDrawBtn->isChecked() || !CartesianSeries_)
        return;
    TSelectDotsRegressEx* tool = XXTChart->RegressTool;
    // The tool numbers the points as the series holds them, and SourceIndex leads back to their
    // place in the data. This is done before ClearSelection, which would empty the list.
    std::vector<int> picked;
    for (int point : tool->SelectedIndexes())
        picked.push_back(CartesianSeries_->SourceIndex(point));
    // One point picked: the picker waits for the next.
    if (picked.size() == 1 && !tool->HasFit())
        return;
    // The picker's own marks, line and box give way to the evaluation's.
    tool->ClearSelection();
    // Switched off before the range is handed over, so a release that follows a message box does
    // not count as another pick.
    SelectDotsDrawBtn->setChecked(false);
    // The result is a message key, empty on success. An empty selection is passed on as well, and
    // the presenter decides what to say about it.
    const std::string problem = Presenter_->PickRange(picked);
    if (!problem.empty())
        ShowMessage(GetMessageText(problem, Language_));
    SyncBand();
}

// Runs from the menu that opens on a finished band. The band is redrawn even without a presenter,
// in which case SyncBand passes null.
void TPressureCalculateFrm::N1Click() {
    if (Presenter_)
        Presenter_->DeleteSegment();
    SyncBand();
}

// Draws the presenter's band on the log-log chart. Everything that changes the band ends here, so
// chart and presenter do not drift apart.
void TPressureCalculateFrm::SyncBand() {
    ShowBand(*YYCSDSTChart->ColorBand, Presenter_ ? &Presenter_->Band : nullptr);
    YYCSDSTChart->replot();
}

// Removes the earlier lines, notes and semi-log band, then draws those of the current result if
// there is one. It can be called at any time: without a result the plots are left bare, and each
// call starts afresh, so nothing piles up.
void TPressureCalculateFrm::ShowResults() {
    XXTChart->FittedLines.DeleteLines();
    BDSTChart->RemoveLineSeries();
    for (TBaseChart* chart : std::initializer_list<TBaseChart*>{XXTChart, BDSTChart})
        chart->ResultAnnotation->setVisible(false);
    BDSTChart->ColorBand->SetVisible(false);
    if (Presenter_ && Presenter_->HasResult()) {
        const TPressureCalculatePresenter& p = *Presenter_;
        const bool semilog = p.MethodTag() == PressureMethodSemilog;
        // The cast gives both branches a common type, since the two chart classes are different
        // pointer types.
        TBaseChart* chart = semilog ? static_cast<TBaseChart*>(BDSTChart) : XXTChart;
        if (semilog) {
            BDSTChart->AddFitLine(p.SemilogSlope(), p.SemilogIntercept());
            // The band's points marked on the semi-log plot too, not to be dragged.
            double start = 0, end = 0;
            // Fills start and end and returns whether they hold. Without them the line and the
            // note still appear, but no band is marked.
            if (p.SemilogBandX(start, end)) {
                TCustomBand& mirror = *BDSTChart->ColorBand;
                mirror.SetStartValue(start);
                mirror.SetEndValue(end);
                mirror.SetAllowDrag(false);
                mirror.SetVisible(true);
            }
        } else if (p.MethodTag() != PressureMethodMuskat &&
                   std::isfinite(p.LineFit().Extrapolated)) {
            // The extrapolated value is the height of the line at X = 0 and so serves as its
            // intercept. A result that is not finite gets no line, and neither does the Muskat
            // method, but both still go on to the note below.
            XXTChart->AddFitLine(p.LineFit().Slope, p.LineFit().Extrapolated);
            ShowLineRange();
        }
        TChartNote* note = chart->ResultAnnotation;
        note->setText(ToQString(semilog ? p.SemilogNote() : p.CartesianNote()));
        // The note is hidden when the presenter has no text, so no empty box is left on the plot.
        note->setVisible(!note->text().isEmpty());
        chart->SelectorActive = true;
        // Tells the main window that a pressure result exists. The flag is raised here and not
        // lowered when the result is cleared.
        if (Main_)
            Main_->Analysis().PressureResultFlag = true;
    }
    SyncBand();
    XXTChart->replot();
    BDSTChart->replot();
}

void TPressureCalculateFrm::ShowLineRange() {
    // The Cartesian plot from X = 0, where the line gives pr, to the band's points.
    const TPressureCalculatePresenter& p = *Presenter_;
    // Requires a presenter with a result, which ShowResults has checked. First and Last are
    // positions in the log-log plot's list of points, not in the Cartesian arrays.
    const TBandSelection& band = p.Band;
    // A negative first position means no band, and a last position beyond the list cannot be
    // looked up; the axes then stay as DrawCartesian set them.
    if (band.First() < 0 || static_cast<size_t>(band.Last()) >= p.LogLogRecordPoints.size())
        return;
    const TCartesianPoints& c = p.Cartesian();
    // The height starts from the extrapolated value, so the line's end at X = 0 is in view. With
    // 30 there and points between 27 and 29, the axis runs from 27 to 30.
    double xMax = 0, yMin = p.LineFit().Extrapolated, yMax = yMin;
    // The list gives the record number at both ends of the band, and the loop takes every record
    // between them. For a list 3, 4, 7, 9, 10, 12 and a band from position 2 to 5 it reads 7 to
    // 12, including 8 and 11.
    for (int i = p.LogLogRecordPoints[static_cast<size_t>(band.First())];
         i <= p.LogLogRecordPoints[static_cast<size_t>(band.Last())]; ++i) {
        const double x = c.X[static_cast<size_t>(i)], y = c.Y[static_cast<size_t>(i)];
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    // A single height or no positive X gives no area to show, so the range is left alone.
    if (xMax > 0 && yMax > yMin) {
        XXTChart->SetAxesRange(yMin, yMax, 0, xMax);
        // The abscissas of Hassan-Kabir's and Kuchuk's lines (1/(b + dt), 1/dt,
        // 1/sqrt(dt)) are fractions of one on a late band: the plot's whole-number
        // bounds squeezed the band and its line into its first hundredths.
        if (xMax < 1) {
            // The axis gets a margin of five hundredths: a largest X of 0.4 gives 0 to 0.42. The
            // step is computed from the same length, since the former one would be too wide for so
            // short an axis.
            XXTChart->xAxis->setRange(0, 1.05 * xMax);
            SetAxisIncrement(XXTChart->xAxis, NiceAxisStep(1.05 * xMax));
        }
    }
}

// The first double click moves the chart from its panel into the window and hides the splitter;
// the next one on the same chart puts it back. The former parent is remembered because setParent
// loses it. Another chart's call is ignored while one is enlarged.
void TPressureCalculateFrm::ToggleMaximized(TBaseChart* chart) {
    if (Maximized_ == nullptr) {
        MaximizedParent_ = chart->parentWidget();
        DCSplitPanel1->hide();
        chart->setParent(this);
        layout()->addWidget(chart);
        chart->show();
        Maximized_ = chart;
    } else if (Maximized_ == chart) {
        layout()->removeWidget(chart);
        // The stack needs its own addWidget, which makes the chart a page again. It is added at
        // the end and not at its old place, so it must also be made the current page, or another
        // plot would show after the return.
        if (auto* stack = qobject_cast<QStackedWidget*>(MaximizedParent_)) {
            stack->addWidget(chart);
            stack->setCurrentWidget(chart);
        } else {
            MaximizedParent_->layout()->addWidget(chart);
        }
        chart->show();
        DCSplitPanel1->show();
        Maximized_ = nullptr;
    }
}

} // namespace tavix
