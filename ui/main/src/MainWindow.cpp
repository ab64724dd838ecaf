#include "tavix/ui/main/MainWindow.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ProgramVersion.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/document/RecentFileManager.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Model.h"
#include "tavix/model/WellData.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/MatchPointWindow.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/ResultsWindow.h"
#include "tavix/ui/common/ToolBarOverflow.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/AboutForm.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/CurrentModel.h"
#include "tavix/ui/main/MainWindowLogic.h"
#include "tavix/ui/main/PopupChartForm.h"
#include "tavix/ui/main/RibbonButton.h"
#include "tavix/ui/main/WindowCommands.h"
#include "tavix/ui/main/Workflow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace tavix {

// ---- TUnavailableDocumentService

std::string TUnavailableDocumentService::Unavailable() const {
    return Language_ == "english" ? "Documents cannot be created or opened in this build yet."
                                  : "此版本尚不能新建或打开文档。";
}

bool TUnavailableDocumentService::IsDocumentFile(const fs::path& fileName) const {
    std::error_code ec;
    return fs::is_regular_file(fileName, ec);
}

bool TUnavailableDocumentService::New(const fs::path&, std::string& error) {
    error = Unavailable();
    return false;
}

bool TUnavailableDocumentService::Open(const fs::path&, std::string& error) {
    error = Unavailable();
    return false;
}

bool TUnavailableDocumentService::Save(std::string& error) {
    error = Unavailable();
    return false;
}

bool TUnavailableDocumentService::SaveAs(const fs::path&, std::string& error) {
    error = Unavailable();
    return false;
}

// ---- TMainFrm

TMainFrm::TMainFrm(IDocumentService& document, TdmMain* dm, QWidget* parent)
    : QMainWindow(parent), Document_(document), Dm_(dm),
      Commands_(
          document, *this, [this](std::string_view key) { return Message(key); },
          dm ? dm->DataFolder : Folders().DataFolder) {
    setObjectName(QStringLiteral("MainFrm"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    UnitSystem_ = dm ? dm->UnitSystem : ActiveUnitSystem();
    Language_ = dm ? dm->Language : ActiveLanguage();

    MdiArea_ = new QMdiArea(this);
    MdiArea_->setObjectName(QStringLiteral("MdiArea"));
    MdiArea_->setBackground(QColor(0xE8, 0xEE, 0xF4));
    MdiArea_->viewport()->installEventFilter(this);

    BuildActions();
    BuildMenus();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildRibbon();
    BuildControlBar();
    layout->addWidget(Ribbon_);
    layout->addWidget(ControlBar_);
    layout->addWidget(MdiArea_, 1);
    setCentralWidget(central);
    central->installEventFilter(this);
    BuildStatusBar();

    // The two fixed labels at the lower right of the client area.
    VersionLabels_ = new QWidget(MdiArea_->viewport());
    auto* labels = new QVBoxLayout(VersionLabels_);
    labels->setContentsMargins(0, 0, 0, 0);
    // The version mark's words are the language's (ApplyLanguage).
    for (const char* name : {"ProgramMark", "VersionMark"}) {
        auto* label = new QLabel(QStringLiteral("Tavix"), VersionLabels_);
        label->setObjectName(QString::fromLatin1(name));
        QFont lf(QStringLiteral("Times New Roman"));
        lf.setPixelSize(20);
        lf.setBold(true);
        label->setFont(lf);
        label->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));
        label->setAlignment(Qt::AlignRight);
        labels->addWidget(label);
    }
    VersionLabels_->adjustSize();

    Commands_.Language = Language();
    Commands_.OnDocumentChanged = [this] { UpdateActions(); };
    // A save says so where the user looks, with the file it went to.
    Commands_.OnSaved = [this](const fs::path& file) {
        statusBar()->showMessage(ToQString(Message("message5914") + file.string()), 8000);
    };
    // A save holds every open analysis window's results, not only those of the
    // windows closed before it.
    Commands_.BeforeSave = [this] {
        for (QMdiSubWindow* sub : MdiArea_->subWindowList())
            if (auto* window = dynamic_cast<IResultsWindow*>(sub->widget()))
                window->StoreResults();
    };
    // No window keeps working on a document that is replaced or closed.
    Commands_.BeforeDocumentReplaced = [this] {
        ShowStepToolBars(0);
        return CloseAllDocumentForms();
    };
    // A document on pseudo-pressure gets its table back first; then the analysis
    // window the document was saved with opens again, on its tab.
    Commands_.OnDocumentOpened = [this] {
        RebuildPseudoPressureAfterOpen();
        RestoreOpenedDocument();
    };

    connect(&Timer1_, &QTimer::timeout, this, &TMainFrm::Timer1Timer);
    Timer1_.start(500);
    // A handed-over document opens once the window is free, one a look.
    HandOverTimer_.setInterval(200);
    connect(&HandOverTimer_, &QTimer::timeout, this, [this] {
        if (HandedOver_.empty()) {
            HandOverTimer_.stop();
            return;
        }
        if (!HandOverWaits().empty())
            return;
        const QString path = HandedOver_.front();
        HandedOver_.pop_front();
        OpenDocumentByName(path);
    });

    // F1 opens the help wherever the focus is.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, [this] {
        // The active analysis window's page, when it has one; else the contents.
        if (QMdiSubWindow* active = MdiArea_->activeSubWindow()) {
            if (const std::string page = HelpPageOf(active->widget()); !page.empty()) {
                ShowHtmlHelp(active->widget(), page);
                return;
            }
        }
        Action("actHelp")->trigger();
    });
    // In any other window F1 presses its own help button.
    InstallHelpKey();

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    } else {
        resize(1280, 800);
    }
    UpdateActions();
    Timer1Timer();
}

TMainFrm::~TMainFrm() {
    Timer1_.stop();
    HandOverTimer_.stop();
    // The windows that follow each other's places (the popup, the results
    // table, the area's windows) hide as this window goes: they must not reach
    // back into it.
    StopFollowingPlaces();
    // No code of a half-destroyed main window may run. The windows it holds
    // would go in QWidget's destructor, after the members, and their events
    // and destroyed() signals would call back into it: every such callback
    // is cut first, and the windows go here, while every member still lives.
    CutWindowCallbacks();
    delete Results_;
    delete Popup_;
    // Every sub-window, a closed one waiting for its deletion too.
    std::vector<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : MdiArea_->findChildren<QMdiSubWindow*>())
        subs.emplace_back(sub);
    for (const QPointer<QMdiSubWindow>& sub : subs)
        delete sub.data();
    for (auto& [name, kept] : KeptWindows_)
        delete kept.data();
}

std::string TMainFrm::Language() const {
    return Language_;
}

std::string TMainFrm::Message(std::string_view key) const {
    return GetMessageText(key, Language());
}

QAction* TMainFrm::Action(const std::string& objectName) const {
    auto it = Actions_.find(objectName);
    return it == Actions_.end() ? nullptr : it->second;
}

QAction* TMainFrm::MakeAction(std::string_view name, const QString& caption) {
    auto* action = new QAction(caption, this);
    action->setObjectName(ToQString(name));
    Actions_[std::string(name)] = action;
    return action;
}

void TMainFrm::BuildActions() {
    QStyle* s = style();
    MakeAction("actFileNew", QStringLiteral("新建"))->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    MakeAction("actFileOpen", QStringLiteral("打开"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    MakeAction("actFileSave", QStringLiteral("保存"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    MakeAction("actFileSaveAS", QStringLiteral("另存"))
        ->setIcon(s->standardIcon(QStyle::SP_DriveHDIcon));
    MakeAction("actPrint", QStringLiteral("打印"))
        ->setIcon(s->standardIcon(QStyle::SP_ComputerIcon));
    MakeAction("actFileClose", QStringLiteral("关闭项目"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    MakeAction("actExportPicture", QStringLiteral("导出图片"))
        ->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    MakeAction("Menu_RecOpen1", QStringLiteral("最近"))
        ->setIcon(s->standardIcon(QStyle::SP_FileDialogDetailedView));
    MakeAction("actFileSystemExit", QStringLiteral("退出"));
    MakeAction("actHelp", QStringLiteral("帮助"))
        ->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    MakeAction("actAbout", QStringLiteral("关于"))
        ->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));

    // The commands that open the analysis windows and tools, one per row of the
    // command table; UpdateActions enables them by the document's state.
    for (const TWindowCommand& command : WindowCommandTable()) {
        QAction* action = MakeAction(command.Name, ToQString(command.Caption));
        action->setEnabled(command.Enabled == nullptr);
        const std::string name(command.Name);
        connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
    }
    Action("actPictureSetup")->setShortcut(QKeySequence(Qt::Key_F5));
    Action("actDateSetup")->setShortcut(QKeySequence(Qt::Key_F6));
    // The interference-test button drops down its two commands.
    QAction* interference = MakeAction("RedBtn1", QStringLiteral("干扰试井"));
    auto* interferenceMenu = new QMenu(this);
    interferenceMenu->setObjectName(QStringLiteral("bsSkinPopupMenu3"));
    interferenceMenu->addAction(Action("MenuItem8"));
    interferenceMenu->addAction(Action("N23"));
    interference->setMenu(interferenceMenu);
    // The multi-well button drops down its three analyses: with tp (a shut-in),
    // and the injector-and-producer and one-injector-one-producer corrections.
    QAction* multiWell = MakeAction("btnMultiWell", QStringLiteral("多井分析"));
    auto* multiWellMenu = new QMenu(this);
    multiWellMenu->setObjectName(QStringLiteral("MultiWellMenu"));
    multiWellMenu->addAction(Action("actMultiWell"));
    multiWellMenu->addAction(Action("actNormalMultiWellAnalyseWithouttp"));
    multiWellMenu->addAction(Action("actNormalMultiWellAnalyseWithouttp1"));
    multiWell->setMenu(multiWellMenu);
    Action("actExportPicture")->setEnabled(false);
    Action("actPrint")->setEnabled(false);
    Action("Menu_RecOpen1")->setEnabled(false);

    connect(Action("actFileNew"), &QAction::triggered, this, [this] { Commands_.New(); });
    connect(Action("actFileOpen"), &QAction::triggered, this, [this] { Commands_.Open(); });
    connect(Action("actFileSave"), &QAction::triggered, this, [this] { Commands_.Save(); });
    connect(Action("actFileSaveAS"), &QAction::triggered, this, [this] { Commands_.SaveAs(); });
    connect(Action("actFileClose"), &QAction::triggered, this, [this] { Commands_.Close(); });
    connect(Action("actFileSystemExit"), &QAction::triggered, this, &QWidget::close);
    connect(Action("actHelp"), &QAction::triggered, this,
            [this] { ShowHtmlHelp(this, "index.html"); });
    connect(Action("actAbout"), &QAction::triggered, this, [this] {
        TAboutFrm about(this);
        about.exec();
    });
    Action("actFileNew")->setShortcut(QKeySequence::New);
    Action("actFileOpen")->setShortcut(QKeySequence::Open);
    Action("actFileSave")->setShortcut(QKeySequence::Save);
    // A shortcut acts only through a visible widget that holds its action: the
    // window itself, since the ribbon page with the buttons may be hidden.
    for (const char* name : {"actFileNew", "actFileOpen", "actFileSave"}) {
        addAction(Action(name));
    }
}

QGroupBox* TMainFrm::MakeGroup(QWidget* page, const char* name, const QString& title,
                               std::initializer_list<QAction*> actions) {
    auto* group = new QGroupBox(title, page);
    group->setObjectName(QString::fromLatin1(name));
    group->setAlignment(Qt::AlignHCenter);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    for (QAction* action : actions) {
        row->addWidget(new TRibbonButton(action, group));
    }
    static_cast<QHBoxLayout*>(page->layout())->addWidget(group);
    return group;
}

void TMainFrm::BuildRibbon() {
    Ribbon_ = new QTabWidget(this);
    Ribbon_->setObjectName(QStringLiteral("bsRibbon1"));
    Ribbon_->setFixedHeight(115);
    auto page = [this](const char* name, const QString& title) {
        auto* w = new QWidget(Ribbon_);
        w->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(6);
        Ribbon_->addTab(w, title);
        return w;
    };
    QWidget* file = page("tabFile", QStringLiteral("文件管理"));
    MakeGroup(file, "grpFile", QStringLiteral("文件管理"),
              {Action("actFileNew"), Action("actFileOpen"), Action("actFileSave"),
               Action("actFileSaveAS"), Action("actPrint"), Action("actFileClose"),
               Action("actExportPicture"), Action("Menu_RecOpen1")});
    MakeGroup(file, "grpHelp", QStringLiteral("帮助"), {Action("actHelp"), Action("actAbout")});
    static_cast<QHBoxLayout*>(file->layout())->addStretch(1);
    // The recent documents drop down from their button.
    RecentMenu_ = new QMenu(this);
    RecentMenu_->setObjectName(QStringLiteral("bsSkinPopupMenu2"));
    Action("Menu_RecOpen1")->setMenu(RecentMenu_);
    if (auto* button = file->findChild<QToolButton*>(QStringLiteral("btn_Menu_RecOpen1"))) {
        button->setPopupMode(QToolButton::InstantPopup);
    }

    QWidget* data = page("tabData", QStringLiteral("数据管理"));
    MakeGroup(data, "DataPrePareMenu1", QStringLiteral("参数配置"),
              {Action("actWellInfo"), Action("actFluidProperty"), Action("actWellBore")});
    MakeGroup(data, "DataPrePareMenu2", QStringLiteral("数据准备"),
              {Action("actDataManage"), Action("actPreprocess"), Action("CalcPPTBtn")});
    static_cast<QHBoxLayout*>(data->layout())->addStretch(1);

    QWidget* analysis = page("tabAnalysis", QStringLiteral("试井分析"));
    // One deconvolution button: the one every conventional analysis reaches
    // (the action that waits for a model's characteristic points opens the
    // same window and would stand beside it under the same name).
    MakeGroup(analysis, "CGFXMenu1", QStringLiteral("常规分析"),
              {Action("actLinearAnalyse"), Action("actShortAnalyse"), Action("actShortAnalysetp"),
               Action("btnMultiWell"), Action("bsSkinSpeedButton4"),
               Action("actNormalDSLAnalyse")});
    MakeGroup(analysis, "MNFXMenu1", QStringLiteral("模拟分析"),
              {Action("actAutoMatch"), Action("actSimulateManual")});
    MakeGroup(analysis, "N271", QStringLiteral("专项分析"),
              {Action("actProfileAnalyse"), Action("mniN11"), Action("actHistoryCompare"),
               Action("actPressureCalculate"), Action("SpeedButton9"),
               Action("actSpecialPressResumeCalc"), Action("actSpecialPressDescentCalc"),
               Action("actSpecialMatterBalanceCalc")});
    MakeGroup(analysis, "WellDesignMenu1", QStringLiteral("试井设计"), {Action("actWellDesign")});
    MakeGroup(
        analysis, "ModelZDMenu1", QStringLiteral("模型操作"),
        {Action("actModelDiagnose"), Action("actModelSelect"), Action("actCharacterAnalyse")});
    static_cast<QHBoxLayout*>(analysis->layout())->addStretch(1);
    analysis->findChild<QToolButton*>(QStringLiteral("btn_btnMultiWell"))
        ->setPopupMode(QToolButton::InstantPopup);
    // Manual matching is reached from the step tool bars only.
    analysis->findChild<QToolButton*>(QStringLiteral("btn_actSimulateManual"))->hide();

    // The special tests on a page of their own, so that the analysis page keeps
    // to a 1366-pixel screen: the micro-injection analyses and the pulse and
    // interference tests, which no other command reaches.
    QWidget* special = page("tabSpecial", QStringLiteral("专项试井"));
    MakeGroup(special, "rgWZFX", QStringLiteral("微注分析"),
              {Action("actWzr"), Action("actG"), Action("actACA")});
    MakeGroup(special, "bsRibbonGroup1", QStringLiteral("脉冲干扰试井"),
              {Action("RedBtn1"), Action("btnSpecialPressCalcAnalyse")});
    static_cast<QHBoxLayout*>(special->layout())->addStretch(1);
    special->findChild<QToolButton*>(QStringLiteral("btn_RedBtn1"))
        ->setPopupMode(QToolButton::InstantPopup);

    QWidget* productivity = page("tabProductivity", QStringLiteral("产能评价"));
    MakeGroup(productivity, "grpProductivity", QStringLiteral("产能"),
              {Action("bsSkinSpeedButton6")});
    static_cast<QHBoxLayout*>(productivity->layout())->addStretch(1);

    QWidget* report = page("tabReport", QStringLiteral("报告输出"));
    // The two customer formats beside the standard report: they had a command
    // and a window but no button, so no user could write them.
    MakeGroup(report, "ReportMenu", QStringLiteral("报告管理"),
              {Action("actReportSetting"), Action("actBasicReport"), Action("actStandardReport"),
               Action("actSemblorReport"), Action("actBrenholdReport")});
    static_cast<QHBoxLayout*>(report->layout())->addStretch(1);
    Ribbon_->setCurrentIndex(0);
}

void TMainFrm::FillSettingMenu(QMenu* menu, QActionGroup* group, const fs::path& folder,
                               bool language) {
    const fs::path config = Dm_ ? Dm_->ConfigFileName() : fs::path();
    for (const std::string& name : language ? ListLanguageNames(folder) : ListIniNames(folder)) {
        auto* item = menu->addAction(ToQString(name));
        // Named, so that a scenario or a picture's step can choose it ("unit_FieldUnit").
        item->setObjectName(ToQString((language ? "language_" : "unit_") + name));
        item->setCheckable(true);
        item->setData(ToQString(name));
        group->addAction(item);
        const bool ticked = language
                                ? name == Language()
                                : (!config.empty() &&
                                   IsConfiguredSetting(config, "Unit", "Unit", "StandUnit", name));
        item->setChecked(ticked);
        connect(item, &QAction::triggered, this, [this, name, language] {
            if (language) {
                LanguageMenu_Click(name);
            } else {
                UnitMenu_Click(name);
            }
        });
    }
}

void TMainFrm::BuildMenus() {
    QMenu* settings = menuBar()->addMenu(QStringLiteral("系统设置"));
    settings->setObjectName(QStringLiteral("bsSkinPopupMenu1"));
    LanguageMenu_ = settings->addMenu(QStringLiteral("语言选择"));
    LanguageMenu_->setObjectName(QStringLiteral("languageMenu"));
    UnitMenu_ = settings->addMenu(QStringLiteral("单位选择"));
    UnitMenu_->setObjectName(QStringLiteral("unitMenu"));
    LanguageGroup_ = new QActionGroup(this);
    UnitGroup_ = new QActionGroup(this);
    const fs::path program = Dm_ ? Dm_->ProgramFolder : ActiveProgramFolder();
    FillSettingMenu(LanguageMenu_, LanguageGroup_, program / "Config" / "language", true);
    FillSettingMenu(UnitMenu_, UnitGroup_, program / "Config" / "Unit", false);
    settings->addSeparator();
    settings->addAction(Action("actPictureSetup"));
    settings->addAction(Action("actDateSetup"));
    settings->addSeparator();
    settings->addAction(Action("actHelp"));
    settings->addAction(Action("actAbout"));
    settings->addSeparator();
    settings->addAction(Action("actFileSystemExit"));

    // The title in the window's own top row, centred in the menu bar: the
    // window is drawn without a frame of the desktop's in the program's
    // pictures and on a desktop without a window manager, and there the row
    // would read only the settings menu's caption. It follows the title, with
    // the document and a maximised analysis window's name.
    CaptionText_ = new QLabel(menuBar());
    CaptionText_->setObjectName(QStringLiteral("MainCaption"));
    CaptionText_->setAlignment(Qt::AlignCenter);
    CaptionText_->setAttribute(Qt::WA_TransparentForMouseEvents);
    menuBar()->installEventFilter(this);
    connect(this, &QWidget::windowTitleChanged, this, [this] {
        PlaceCaptionText();
        // A maximised window puts its buttons into the bar's corners after it
        // names itself in the title: placed again once the bar is laid out.
        QTimer::singleShot(0, this, [this] { PlaceCaptionText(); });
    });
}

void TMainFrm::PlaceCaptionText() {
    if (!CaptionText_) {
        return;
    }
    QMenuBar* bar = menuBar();
    // Free room: right of the last menu, left of a corner widget (the buttons
    // of a maximised window).
    int left = 0;
    for (QAction* menu : bar->actions()) {
        if (menu->isVisible()) {
            left = std::max(left, bar->actionGeometry(menu).right() + 1);
        }
    }
    int right = bar->width();
    for (Qt::Corner corner : {Qt::TopRightCorner, Qt::TopLeftCorner}) {
        QWidget* widget = bar->cornerWidget(corner);
        if (widget && widget->isVisible() && widget->x() > left) {
            right = std::min(right, widget->x());
        }
    }
    const int gap = 12;
    left += gap;
    right -= gap;
    const QString title = windowTitle();
    const QFontMetrics metrics(CaptionText_->font());
    const int room = std::max(0, right - left);
    const QString shown = metrics.elidedText(title, Qt::ElideMiddle, room);
    const int width = std::min(room, metrics.horizontalAdvance(shown) + 4);
    // Centred on the bar where there is room, else as near the middle as fits.
    const int x = std::clamp((bar->width() - width) / 2, left, std::max(left, right - width));
    // Set only when it changes: a new text asks the bar for a new layout, which
    // places the text again.
    if (CaptionText_->text() != shown) {
        CaptionText_->setText(shown);
    }
    if (CaptionText_->geometry() != QRect(x, 0, width, bar->height())) {
        CaptionText_->setGeometry(x, 0, width, bar->height());
    }
    CaptionText_->setVisible(!shown.isEmpty());
    CaptionText_->raise();
}

void TMainFrm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("bsSkinStatusBar1"));
    auto* left = new QLabel(QStringLiteral("Tavix ") + ToQString(std::string(ProgramVersion)), bar);
    left->setObjectName(QStringLiteral("StatusText"));
    bar->addWidget(left);
    BusyPanel_ = new QLabel(bar);
    BusyPanel_->setObjectName(QStringLiteral("BusyText"));
    bar->addWidget(BusyPanel_, 1);
    // The open document's name, marked while it has unsaved changes.
    DocumentPanel_ = new QLabel(bar);
    DocumentPanel_->setObjectName(QStringLiteral("DocumentText"));
    bar->addPermanentWidget(DocumentPanel_);
    MemoryPanel_ = new QLabel(bar);
    MemoryPanel_->setObjectName(QStringLiteral("bsSkinStatusPanel1"));
    MemoryPanel_->setMinimumWidth(150);
    MemoryPanel_->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(MemoryPanel_);
}

void TMainFrm::BuildControlBar() {
    // The step tool bars; ShowStepToolBars places the ones of a step. Their
    // buttons come with the analysis plots and the windows they serve.
    ControlBar_ = new QWidget(this);
    ControlBar_->setObjectName(QStringLiteral("ControlBar"));
    ControlBar_->setFixedHeight(34);
    for (const char* name :
         {"TlBrTool", "AnalyseTBar", "TlBrZbc", "TlBrLddxz", "ModelZDTbar", "TlBrAnalyse",
          "TAutonhToolBar", "AutoSimulateBar", "PressureCalculateBar", "ReportTBar"}) {
        auto* bar = new QToolBar(ControlBar_);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setIconSize(QSize(20, 20));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        InstallOverflowMenu(*bar);
        bar->hide();
        StepBars_.emplace(name, bar);
    }
    BuildChartToolButtons();
    StepToolBar("AnalyseTBar")->addAction(Action("SpeedButton15"));
    QAction* modelInfo = MakeAction("ShowModelInfos", QStringLiteral("模型信息"));
    StepToolBar("AnalyseTBar")->addAction(modelInfo);
    connect(modelInfo, &QAction::triggered, this, [this] { ShowModelInfosClick(); });
    StepToolBar("TlBrLddxz")->addAction(Action("EditFlowData"));
    StepToolBar("ModelZDTbar")->addAction(Action("EditDataBtn"));
    StepToolBar("ModelZDTbar")->addAction(Action("SpeedButton10"));
    // The single-period thinning and the smoothing of the chosen period's record.
    StepToolBar("ModelZDTbar")->addAction(Action("SpdBtnDataFiltrate_S"));
    StepToolBar("ModelZDTbar")->addAction(Action("spdbtnSmooth"));
    // The history plot over the whole rate history, or over the pressures alone.
    QAction* whole = MakeAction("allFlow1", QStringLiteral("显示全流量历史"));
    whole->setCheckable(true);
    StepToolBar("ModelZDTbar")->addAction(whole);
    connect(whole, &QAction::toggled, this, [this](bool on) {
        Analysis_.WholeHistory = on;
        if (Plots_)
            Plots_->DrawAnalysisCharts();
    });
    // The time-axis format of the pre-processing bar on the diagnosis bar: down,
    // the plots' point read-out writes a point's time as its date.
    QAction* dates = MakeAction("btnTimeType1", QStringLiteral("时间轴格式"));
    dates->setCheckable(true);
    StepToolBar("ModelZDTbar")->addAction(dates);
    connect(dates, &QAction::toggled, this, [this](bool on) { Analysis_.TimeAsDate = on; });
    BuildPointSelectionBars();
    BuildAnalysisBars();
    BuildPlotCommands();
    ControlBar_->hide();
}

void TMainFrm::BuildChartToolButtons() {
    // Two-state buttons acting on the plots of the plots window.
    const auto button = [this](const char* bar, const char* name, const char* caption) {
        QAction* action = MakeAction(name, QString::fromUtf8(caption));
        action->setCheckable(true);
        StepToolBar(bar)->addAction(action);
        return action;
    };
    connect(button("TlBrTool", "Btn_WideGrid", "粗网格"), &QAction::toggled, this, [this](bool on) {
        Analysis_.GridShown = on;
        if (Plots_)
            Plots_->SetGrid(on);
        for (TBaseChart* chart : ActiveWindowCharts(&TChartToolReach::Grid))
            chart->SetDottedGrid(on);
    });
    connect(button("TlBrTool", "Btn_Marks", "标记坐标"), &QAction::toggled, this, [this](bool on) {
        Analysis_.MarksShown = on;
        if (Plots_)
            Plots_->SetMarks(on);
        for (TBaseChart* chart : ActiveWindowCharts(&TChartToolReach::Marks))
            chart->MarksTipActive = on;
    });
    QAction* zoom = button("TlBrTool", "Btn_Zoom", "图形放大");
    QAction* note = button("TlBrTool", "Btn_Explain", "注释");
    connect(zoom, &QAction::toggled, this, [this, note](bool on) {
        if (on)
            note->setChecked(false);
        Analysis_.ZoomAllowed = on;
        if (Plots_)
            Plots_->SetZoom(on);
        for (TBaseChart* chart : ActiveWindowCharts(&TChartToolReach::Zoom))
            chart->SetZoomAllowed(on);
    });
    connect(note, &QAction::toggled, this, [this, zoom](bool on) {
        // The zoom button is released, but the plots keep their zoom permission.
        if (on) {
            const QSignalBlocker quiet(zoom);
            zoom->setChecked(false);
        }
        if (Plots_)
            Plots_->NoteArmed = on;
    });
    static const std::pair<const char*, std::pair<const char*, double>> slopes[] = {
        {"Btn_ZeroLine", {"水平线", 0.0}},
        {"Btn_OneLine", {"1斜率线", 1.0}},
        {"Btn_OneTwoLine", {"1/2斜率线", 0.5}},
        {"Btn_OneFourLine", {"1/4斜率线", 0.25}},
        {"Btn_NegativeOneTwoLine", {"-1/2斜率线", -0.5}}};
    for (const auto& [name, entry] : slopes) {
        const double slope = entry.second;
        QAction* action = button("TlBrZbc", name, entry.first);
        connect(action, &QAction::toggled, this, [this, action, slope](bool on) {
            if (!on)
                return;
            for (const auto& other : slopes)
                if (QAction* a = Action(other.first); a != action) {
                    const QSignalBlocker quiet(a);
                    a->setChecked(false);
                }
            if (Plots_)
                Plots_->ArmSlopeLine(slope);
        });
    }
}

std::vector<TBaseChart*> TMainFrm::ActiveWindowCharts(bool TChartToolReach::*tool) const {
    QMdiSubWindow* sub = MdiArea_->activeSubWindow();
    QWidget* window = sub ? sub->widget() : nullptr;
    if (!window || window == Plots_.data() ||
        !(ChartToolReach(ToUtf8(window->property("WindowClass").toString())).*tool))
        return {};
    const QList<TBaseChart*> charts = window->findChildren<TBaseChart*>();
    return {charts.begin(), charts.end()};
}

void TMainFrm::ReleaseChartToolButtons() {
    for (const char* name : {"Btn_Explain", "Btn_ZeroLine", "Btn_OneLine", "Btn_OneTwoLine",
                             "Btn_OneFourLine", "Btn_NegativeOneTwoLine", "SelectPeriodBar1"})
        if (QAction* a = Action(name)) {
            const QSignalBlocker quiet(a);
            a->setChecked(false);
        }
}

QToolBar* TMainFrm::StepToolBar(std::string_view name) const {
    auto it = StepBars_.find(name);
    return it == StepBars_.end() ? nullptr : it->second;
}

void TMainFrm::ShowStepToolBars(int step) {
    const TStepToolBars bars = StepToolBars(step);
    for (const auto& entry : StepBars_) {
        entry.second->hide();
    }
    // The pointer and regression buttons sit on the tool bars of the plots.
    EnableByName("Btn_Pointer", bars.PointerEnabled);
    EnableByName("Btn_Analyse", bars.RegressionEnabled);
    ShownStepBars_ = bars.Bars;
    PlaceStepToolBars();
    ControlBar_->setVisible(bars.Visible);
    LayOutClientArea();
}

void TMainFrm::LayOutClientArea() {
    // The analysis area moves below the bars' rows now, not once the posted
    // layout request is handled: until then a second row of bars would lie
    // under the area, and a click right after the command would reach the plots.
    if (QWidget* central = centralWidget(); central && central->layout()) {
        central->layout()->activate();
    }
}

void TMainFrm::PlaceStepToolBars() {
    // Left to right at the top: the first 11 pixels in, each further one 13
    // pixels after the previous one; the report bar alone at 13. A bar that
    // would run past the window's right edge starts a new row.
    const int first = ShownStepBars_ == std::vector<std::string>{"ReportTBar"} ? 13 : 11;
    const int room = ControlBar_->parentWidget() ? ControlBar_->parentWidget()->width() : width();
    int left = first;
    int top = 2;
    int rowHeight = 0;
    for (const std::string& name : ShownStepBars_) {
        QToolBar* bar = StepToolBar(name);
        bar->adjustSize();
        int wide = name == "PressureCalculateBar" ? 500 : bar->width();
        if (left > first && left + wide > room) {
            top += rowHeight + 2;
            left = first;
            rowHeight = 0;
        }
        // Alone on its row and still too wide: its "»" menu holds the rest.
        wide = std::max(std::min(wide, room - left), 40);
        bar->resize(wide, bar->height());
        bar->move(left, top);
        bar->show();
        left += wide + 13;
        rowHeight = std::max(rowHeight, bar->height());
    }
    ControlBar_->setFixedHeight(std::max(34, top + rowHeight + 2));
    LayOutClientArea();
}

void TMainFrm::PlaceVersionLabels() {
    if (!VersionLabels_) {
        return;
    }
    QWidget* viewport = MdiArea_->viewport();
    VersionLabels_->adjustSize();
    VersionLabels_->move(viewport->width() - VersionLabels_->width() - 12,
                         viewport->height() - VersionLabels_->height() - 8);
    VersionLabels_->lower();
}

bool TMainFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar()) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            PlaceCaptionText();
        } else if (event->type() == QEvent::LayoutRequest) {
            // After the bar has placed its menus and corners.
            QTimer::singleShot(0, this, [this] { PlaceCaptionText(); });
        }
    }
    if (watched == centralWidget() && event->type() == QEvent::Resize && ControlBar_ &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != centralWidget()->width())
        PlaceStepToolBars();
    if (watched == MdiArea_->viewport() && event->type() == QEvent::Resize) {
        PlaceVersionLabels();
        if (Plots_ && Plots_->parentWidget())
            Plots_->parentWidget()->setGeometry(MdiArea_->viewport()->rect());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFrm::ApplyLanguage(const std::string& language) {
    LoadQtTranslations(language);
    ApplyFormLanguage(this, language, Dm_ ? Dm_->ProgramFolder : ActiveProgramFolder());
    if (auto* mark = VersionLabels_
                         ? VersionLabels_->findChild<QLabel*>(QStringLiteral("VersionMark"))
                         : nullptr) {
        mark->setText(ToQString(VersionMark(language)));
        PlaceVersionLabels();
    }
    Commands_.Language = language;
    UpdateActions();
    // The captions of the other language have other widths.
    if (ControlBar_ && !ShownStepBars_.empty())
        PlaceStepToolBars();
}

void TMainFrm::ApplyUnitSystem(const std::string& unitSystem) {
    UnitSystem_ = unitSystem;
}

void TMainFrm::showEvent(QShowEvent* event) {
    ApplyLanguage(Language());
    ApplyUnitSystem(UnitSystem_);
    PlaceVersionLabels();
    QMainWindow::showEvent(event);
}

void TMainFrm::LanguageMenu_Click(const std::string& name) {
    if (!IsPlainName(name)) {
        return;
    }
    for (QAction* item : LanguageGroup_->actions()) {
        item->setChecked(ToUtf8(item->data().toString()) == name);
    }
    if (Dm_) {
        WriteSetting(Dm_->ConfigFileName(), "Language", "Language", name);
        Dm_->Language = name;
    }
    Language_ = name;
    if (OnLanguageChanged) {
        OnLanguageChanged(name);
    }
    if (name == "english" || name == "chinese") {
        SetApplicationTitle(ApplicationTitleFor(name));
    }
    BroadcastLanguage(name);
    ApplyLanguage(name);
    Timer1Timer();
}

void TMainFrm::UnitMenu_Click(const std::string& name) {
    if (!IsPlainName(name)) {
        return;
    }
    for (QAction* item : UnitGroup_->actions()) {
        item->setChecked(ToUtf8(item->data().toString()) == name);
    }
    if (Dm_) {
        WriteSetting(Dm_->ConfigFileName(), "Unit", "Unit", name);
        Dm_->UnitSystem = name;
    }
    UnitSystem_ = name;
    if (OnUnitSystemChanged) {
        OnUnitSystemChanged(name);
    }
    // The plots were drawn again in the new units; the fit of the automatic
    // simulation, its curves and note, is drawn again too (nothing stored
    // changes: the values and curves are the same, only their axes' units).
    if (Plots_ && Analysis().MatchingResults) {
        Windows_->Run("RedrawMatchedCurves", {this, Session_, Dm_, this});
    }
    BroadcastUnitSystem(name);
}

void TMainFrm::UpdateActions() {
    const bool open = Document_.IsOpen();
    const fs::path file = open ? Document_.FileName() : fs::path();
    ShownModified_ = open && Document_.IsModified();
    try {
        ApplyActionState();
    } catch (const std::exception&) {
        // A document in a state the rules cannot read leaves the rest as it was.
    }
    const std::string language = Language();
    std::string caption = MainCaption(language, Message("message404"), Message("message53"), file);
    if (ShownModified_) {
        caption += " *";
    }
    setWindowTitle(ToQString(caption));
    if (DocumentPanel_) {
        DocumentPanel_->setText(
            open ? ToQString(file.filename().string() + (ShownModified_ ? " *" : "")) : QString());
        DocumentPanel_->setToolTip(ToQString(file.string()));
    }
}

void TMainFrm::ApplyActionState() {
    // The document's analysis state from the session; what is open, modified and
    // named from the document service the commands use.
    TWorkflowState state = WorkflowStateOf(Session_);
    state.Document = Document_.IsOpen();
    state.Modified = ShownModified_;
    state.HasFileName = state.Document && !Document_.FileName().empty();
    const TActionState actions = ComputeActionState(state);
    // The scratch document of New has not been saved by the user yet: Save stays
    // available (it asks for a name).
    Action("actFileSave")
        ->setEnabled(actions.Save ||
                     (state.Document && IsScratchDocumentName(Document_.FileName())));
    Action("actFileSaveAS")->setEnabled(actions.SaveAs);
    Action("actFileClose")->setEnabled(actions.SaveAs);
    // The pre-processing window's own time-axis button sets the same state.
    if (QAction* dates = Action("btnTimeType1");
        dates && dates->isChecked() != Analysis_.TimeAsDate) {
        const QSignalBlocker quiet(dates);
        dates->setChecked(Analysis_.TimeAsDate);
    }
    UpdatePlotCommands();
    for (const TWindowCommand& command : WindowCommandTable()) {
        if (command.Enabled) {
            Action(std::string(command.Name))->setEnabled(actions.*command.Enabled);
        }
    }
    for (const TActionTarget& target : ActionTargets()) {
        EnableByName(target.Name, actions.*target.Enabled);
    }
    // A command whose outside program is not installed is not offered.
    for (const TWindowCommand& command : WindowCommandTable()) {
        if (command.Action == TCommandAction::OutsideProgram) {
            const fs::path program = OutsideProgramPath(Dm_ ? Dm_->ConfigFileName() : fs::path(),
                                                        ProgramFolder(), command.WindowClass);
            const bool present = OutsideProgramPresent(program);
            Action(std::string(command.Name))->setVisible(present);
            // A ribbon button does not follow its action's visibility.
            if (auto* button =
                    findChild<QToolButton*>(QStringLiteral("btn_") + ToQString(command.Name))) {
                button->setVisible(present);
            }
        }
    }
}

void TMainFrm::EnableByName(std::string_view name, bool enabled) {
    const QString objectName = ToQString(name);
    if (auto* action = findChild<QAction*>(objectName)) {
        action->setEnabled(enabled);
    } else if (auto* widget = findChild<QWidget*>(objectName)) {
        widget->setEnabled(enabled);
    }
}

fs::path TMainFrm::ProgramFolder() const {
    return Dm_ ? Dm_->ProgramFolder : ActiveProgramFolder();
}

std::unique_ptr<QWidget> TMainFrm::MakeWindow(std::string_view className) {
    try {
        return Windows_->Create(className, {this, Session_, Dm_, this});
    } catch (const EWindowDeclined&) {
        // The user said No on the way: the windows stay as they were.
        return nullptr;
    } catch (const std::exception& e) {
        // A window that cannot be made (its document data refused, say) is
        // reported here: nothing may leave a command's handler.
        ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
        return nullptr;
    }
}

bool TMainFrm::RunModal(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
        dialog->setAttribute(Qt::WA_DeleteOnClose, false); // owned by the caller
        if (!dialog->parentWidget()) {
            // Made without a parent: over the middle of this window all the same.
            dialog->adjustSize();
            dialog->move(frameGeometry().center() - dialog->rect().center());
        }
        return dialog->exec() == QDialog::Accepted;
    }
    // A window that is no dialog (the stub of one not built yet) runs modally
    // inside one; closing it is no OK.
    QDialog holder(this);
    holder.setObjectName(QStringLiteral("ModalHolder"));
    holder.setWindowTitle(window.windowTitle());
    auto* layout = new QVBoxLayout(&holder);
    window.setParent(&holder);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    layout->addWidget(&window);
    holder.resize(420, 200);
    const bool accepted = holder.exec() == QDialog::Accepted;
    window.setParent(nullptr);
    return accepted;
}

QWidget* TMainFrm::OpenWindow(std::string_view className) {
    std::unique_ptr<QWidget> window = MakeWindow(className);
    if (!window) {
        return nullptr;
    }
    if (qobject_cast<QDialog*>(window.get())) {
        RunModal(*window);
        return nullptr;
    }
    QWidget* child = window.release();
    child->setAttribute(Qt::WA_DeleteOnClose);
    // The chart tool buttons find the window's plots by its class.
    child->setProperty("WindowClass", ToQString(std::string(className)));
    RememberAnalysisWindow(className, *child);
    QMdiSubWindow* sub = MdiArea_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A window that works on the whole test (pre-processing) asks for the area.
    if (child->property("OpenMaximized").toBool())
        sub->showMaximized();
    else
        child->show();
    if (dynamic_cast<IMatchPointWindow*>(child))
        AttachMatchPointWindow(*child);
    // The popup chart serves the straight-line window and goes with it.
    if (className == "TLinearAnalyseFrm")
        connect(child, &QObject::destroyed, this, [this] { HidePopupChart(); });
    return child;
}

bool TMainFrm::ShowWindow(std::string_view className, bool modal) {
    if (!modal) {
        return OpenWindow(className) != nullptr;
    }
    std::unique_ptr<QWidget> window = MakeWindow(className);
    return window && RunModal(*window);
}

bool TMainFrm::SelectFlowPeriodAt(double time) {
    return Plots_ && Plots_->SelectFlowPeriodAt(time);
}

void TMainFrm::RedrawRateLine() {
    if (Plots_)
        Plots_->DrawRateLine();
}

void TMainFrm::RedrawAuxiliaryCurves() {
    if (Plots_)
        Plots_->RedrawAuxiliaryCurves();
}

TAnalysisPlotsFrm* TMainFrm::AnalysisPlots() const {
    return Plots_;
}

IPreprocessHost* TMainFrm::PreprocessHost() {
    return Plots_.data();
}

// The chart the chart commands act on: the one the command "导出图片" offers
// (the plot last used, or the log-log plot before any was), so that the picture
// dialog it opens exports that plot rather than nothing.
TBaseChart* TMainFrm::CurrentChart() {
    return PlotCommandChart();
}

void TMainFrm::ShowAnalysisPlots(TChartSeriesManager* charts) {
    // The popup's plot goes back to the manager of the document that goes.
    HidePopupChart();
    if (Plots_) {
        QWidget* sub = Plots_->parentWidget();
        delete Plots_;
        delete sub;
    }
    Analysis_.ResetForDocument();
    if (QAction* whole = Action("allFlow1")) {
        const QSignalBlocker quiet(whole);
        whole->setChecked(false);
    }
    UpdatePlotCommands();
    if (!charts)
        return;
    Plots_ = new TAnalysisPlotsFrm(*charts, Analysis_);
    // The model curves as the document shows them on loading.
    Analysis_.CurvesShownAtLoad = charts->ModelCurvesShown();
    // The results table beside the straight-line window follows the segments'
    // results (it lives in another window library: its refill is run by name).
    charts->OnResultsChanged = [this](TChartSeriesManager&) {
        if (Results_ && Results_->isVisible())
            QMetaObject::invokeMethod(Results_, "FillResultTree");
    };
    Plots_->OnToolUsed = [this] { ReleaseChartToolButtons(); };
    // The diagnosis window selects the period it opens on: the commands that
    // need a period follow.
    Plots_->OnModelDiagnosis = [this] {
        RunCommand("actModelDiagnose");
        UpdateActions();
    };
    Plots_->MultiWellWindowActive = [this] {
        QMdiSubWindow* sub = MdiArea_->activeSubWindow();
        const QString name =
            sub && sub->widget() ? sub->widget()->property("WindowClass").toString() : QString();
        return name == QLatin1String("TMuliti_tp_WellFrm") ||
               name == QLatin1String("TMuliti_WellFrm");
    };
    Plots_->RunChartCommand = [this](const std::string& command, TBaseChart& chart) {
        if (command == "mniN7") {
            if (Plots_)
                Plots_->CopyChartPicture(chart);
        } else if (command == "mniN5") {
            // The plots' set-up ("图像设置") stands for the chart editor.
            ShowWindow("TChartpropertyManage", true);
        } else {
            RunCommand(command);
        }
    };
    Plots_->ExportCorrectedCurve = [this] {
        Windows_->Run("ExportCorrectedCurve", {this, Session_, Dm_, this});
    };
    // The segment step of the oil-water models: the oil saturation dialog under
    // the caption the step gives it.
    Plots_->AskOilSaturation = [this](const std::string& caption) {
        std::unique_ptr<QWidget> dialog = MakeWindow("TSo_Param_Frm");
        if (!dialog)
            return false;
        dialog->setProperty("tavixCaption", ToQString(caption));
        return RunModal(*dialog);
    };
    Plots_->AskNoteText = [this]() -> std::optional<std::string> {
        bool ok = false;
        const QString text = QInputDialog::getText(
            this, ToQString(Message("message3964") + "  "), ToQString(Message("message3965")),
            QLineEdit::Normal, QStringLiteral("Sample Text"), &ok);
        if (!ok)
            return std::nullopt;
        return ToUtf8(text);
    };
    Plots_->AskEditNoteText = [this](const std::string& now) -> std::optional<std::string> {
        bool ok = false;
        const QString text =
            QInputDialog::getMultiLineText(this, ToQString(Message("message3964") + "  "),
                                           ToQString(Message("message3965")), ToQString(now), &ok);
        if (!ok)
            return std::nullopt;
        return ToUtf8(text);
    };
    QMdiSubWindow* sub = MdiArea_->addSubWindow(Plots_);
    sub->setObjectName(QStringLiteral("AnalysisPlotsWindow"));
    // Filling the area without being maximised: the caption stays the document's.
    sub->setWindowFlags(Qt::FramelessWindowHint);
    sub->setGeometry(MdiArea_->viewport()->rect());
    sub->show();
    UpdatePlotCommands();
}

bool TMainFrm::CloseAllDocumentForms() {
    HidePopupChart();
    // Every analysis window; the plots window stays with its document.
    for (QMdiSubWindow* sub : MdiArea_->subWindowList())
        if (!Plots_ || sub != Plots_->parentWidget())
            sub->close();
    // A window busy with its work may refuse to close.
    const QList<QMdiSubWindow*> left = MdiArea_->subWindowList();
    return std::none_of(left.begin(), left.end(), [this](QMdiSubWindow* sub) {
        return !sub->isHidden() && (!Plots_ || sub != Plots_->parentWidget());
    });
}

bool TMainFrm::RunCommand(std::string_view name) {
    const TWindowCommand* command = FindWindowCommand(name);
    if (!command) {
        return false;
    }
    struct TBusyCursor {
        explicit TBusyCursor(bool on) : On(on) {
            if (On) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
            }
        }
        ~TBusyCursor() {
            if (On) {
                QApplication::restoreOverrideCursor();
            }
        }
        bool On;
    } busy(command->Busy);
    try {
        PendingChange_.reset();
        if (command->Check == TCommandCheck::ResultsCheck) {
            if (Session_ && HasDisplayedResults(Session_->CurrentModel.get(), *Charts_) &&
                !RunBaseDataChange()) {
                return false;
            }
        } else if (command->Check == TCommandCheck::ResultsAfterOk) {
            // The form opens at once; what its OK changes is asked about then.
            if (Session_ && HasDisplayedResults(Session_->CurrentModel.get(), *Charts_)) {
                PendingChange_ = TakeBaseDataSnapshot(*Session_);
            }
        } else if (auto refusal = CommandRefusal(command->Check, Session_, Analysis_, Language())) {
            ShowMessage(refusal->Caption, refusal->Text, TMessageKind::Information);
            return false;
        }
        if (command->ReportKind >= 0) {
            Analysis_.ReportKind = command->ReportKind;
        }
        if (command->MultiWellMode > 0) {
            Analysis_.MultiWellMode = command->MultiWellMode;
        }
        if (command->Step >= 0) {
            ShowStepToolBars(command->Step);
        }
        // An analysis window that will not close (busy with its work) keeps its
        // place: the command stops.
        if (command->CloseWindows && !CloseAllDocumentForms()) {
            return false;
        }
        RunCommandAction(*command);
    } catch (const std::exception& e) {
        ShowMessage(Message("message35"), e.what(), TMessageKind::Error);
    }
    return true;
}

// Long: one branch a kind of command of the table (a window, an analysis
// window, a dialog, a tool), each a few lines that share the command's names.
void TMainFrm::RunCommandAction(const TWindowCommand& command) {
    const std::string_view window = command.WindowClass;
    const auto named = [&] {
        if (!command.AnalysisWindowName.empty()) {
            Analysis_.ActiveAnalysisWindowName = std::string(command.AnalysisWindowName);
        }
    };
    switch (command.Action) {
    case TCommandAction::OpenWindow:
        // A rate history stored in its editor reaches the open pre-processing
        // window, whose flow line and next step depend on it.
        if (ShowWindow(window, command.Modal) && window == "TFlowHistoryForm") {
            if (QWidget* preprocess = AnalysisWindowOfClass("TDataEditChartEx")) {
                QMetaObject::invokeMethod(preprocess, "RateHistoryChanged");
            }
        }
        named();
        break;
    case TCommandAction::DataManagement:
        Analysis_.AutoMatchDoneFlag = false;
        // The manager is accepted only when it hands the loaded data on.
        if (ShowWindow(window, command.Modal)) {
            UpdateActions();
            RunCommand("actPreprocess");
        }
        UpdateActions();
        break;
    case TCommandAction::FluidProperties:
        if (ShowWindow(window, command.Modal) && ConfirmBaseDataChange()) {
            PrepareFluidValues();
        }
        break;
    case TCommandAction::WellInformation:
        // The well data make the model operations and the test design possible,
        // the model-diagnosis button staying as it was.
        if (ShowWindow(window, command.Modal) && ConfirmBaseDataChange()) {
            PrepareFluidValues();
            for (const char* name :
                 {"ModelZDMenu1", "actModelSelect", "WellDesignMenu1", "actWellDesign"}) {
                EnableByName(name, true);
            }
        }
        break;
    case TCommandAction::ModelSelection: {
        const TModel* before = Session_ ? Session_->CurrentModel.get() : nullptr;
        const std::string beforeCode = before ? before->ModelCode : std::string();
        const bool characteristic = AnalysisWindowOfClass("TCharacterAnalyseFrm") != nullptr;
        ShowWindow(window, command.Modal);
        // A new model has characteristic points of its own: the characteristic-
        // point window open over the old one is made anew for it.
        const TModel* now = Session_ ? Session_->CurrentModel.get() : nullptr;
        if (characteristic && now && (now != before || now->ModelCode != beforeCode)) {
            RunCommand("actCharacterAnalyse");
        }
        UpdateActions();
        break;
    }
    case TCommandAction::LinearAnalysis:
        UpdateActions();
        if (!Session_ || !Session_->CurrentModel ||
            Session_->CurrentModel->ModelCode != "BAAAAAAAAA") {
            ShowWindow(window, command.Modal);
            named();
        } else {
            // The slug model is analysed in the slug-test window, once p0 and pi
            // are entered (asked once; Cancel ends the command).
            if (!Analysis_.SlugAnalysisReady) {
                Analysis_.SlugAnalysisReady = ShowWindow("TDSLSJCSFrm", true);
                // The log-log plots in the slug test's integral view.
                if (Analysis_.SlugAnalysisReady && Plots_)
                    Plots_->DrawAnalysisCharts();
            }
            if (Analysis_.SlugAnalysisReady)
                ShowWindow("TSlugAnalysisFrm", false);
        }
        break;
    case TCommandAction::PressureCalculation: {
        // The average-pressure edit and slider of the main window give way to the
        // window's own methods.
        for (const char* name : {"Epavg", "TBPavg"}) {
            if (auto* widget = findChild<QWidget*>(QString::fromLatin1(name))) {
                widget->hide();
            }
        }
        ShowWindow(window, command.Modal);
        // The modified Muskat method does not apply to water.
        const TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
        if (QAction* muskat = findChild<QAction*>(QStringLiteral("btnPressCalcMM"))) {
            muskat->setEnabled(!d || d->FluidKind() != 1);
        }
        break;
    }
    case TCommandAction::AfterInjection:
        // The document keeps whether its injection segment has been computed.
        if (Session_ && Session_->DataManager() &&
            Session_->DataManager()->BaseData.MicroInjectionParams.fBool) {
            ShowWindow(window, command.Modal);
        } else {
            ShowMessage(Message("message1"), Message("message3204"), TMessageKind::Information);
            ShowWindow("TInjectionSegmentFrm", false);
        }
        break;
    case TCommandAction::KeptWindow: {
        QPointer<QWidget>& kept = KeptWindows_[std::string(window)];
        if (kept) {
            MdiArea_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(kept->parentWidget()));
            kept->show();
        } else {
            kept = OpenWindow(window);
        }
        break;
    }
    case TCommandAction::OutsideProgram:
        StartOutsideProgram(window);
        break;
    }
}

namespace {

// Works of RunOffWindowThread under way: the window does not close under them.
int gWorksOffWindowThread = 0;

// Runs work on a worker thread while the main data module's busy count is
// raised (the main window's timer shows the wait box and disables the window);
// the events of the window thread go on meanwhile.
template <class R>
R RunOffWindowThread(QWidget& window, TdmMain* dm, std::function<R()> work) {
    R result{};
    QEventLoop loop;
    if (dm) {
        dm->IncBusyCount();
    }
    const bool wasEnabled = window.isEnabled();
    window.setEnabled(false);
    ++gWorksOffWindowThread;
    std::thread worker([&] {
        result = work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    --gWorksOffWindowThread;
    if (dm) {
        dm->DecBusyCount();
    }
    window.setEnabled(wasEnabled);
    return result;
}

// The document's pseudo-pressure table built off the window thread; the wait
// box's Stop ends the build between two of its points (the previous table is
// then kept, as after any failed build).
TPseudoPressureBuild BuildTableOffWindowThread(QWidget& window, TdmMain* dm,
                                               const TPvtDocumentData& doc, int kind,
                                               const TaryDouble& grid, TdmModel& python) {
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    const int stop = AddBusyStop([stopped] { *stopped = true; });
    ShowLoadingBox(0, &window); // its Stop at once, not at the next tick
    TPseudoPressureBuild build = RunOffWindowThread<TPseudoPressureBuild>(window, dm, [&] {
        return BuildPseudoPressureTable(doc, kind, grid, python,
                                        [stopped] { return stopped->load(); });
    });
    RemoveBusyStop(stop);
    return build;
}

} // namespace

// The pressure history the analyses use follows the table: it is made again
// from the current data, and a selected period is extracted again from it.
void TMainFrm::RefreshPressureHistory() {
    TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
    if (!d || d->AnalysisData.CurrentData.Count <= 0) {
        return;
    }
    TAnalysisDataManager& a = d->AnalysisData;
    a.PressureHistory = TTestDataRecord{};
    if (!d->PrepareAnalysisData()) {
        return;
    }
    RefreshSelectedPeriod(*Session_);
}

bool TMainFrm::PrepareFluidValues() {
    TDataManager* d = Session_ ? Session_->DataManager() : nullptr;
    if (!d) {
        return false;
    }
    TBaseDataManager& base = d->BaseData;
    const int kind = base.WellBaseInfo.LiquidType;
    TdmModel* python = TdmModel::Instance();
    const std::string caption = Message("message1");
    const auto refuse = [&](const TPvtFault& fault) {
        ShowMessage(caption, Message("message4801") + "\n" + Message(fault.Key) + fault.Value,
                    TMessageKind::Information);
        return false;
    };
    const bool pseudo = base.TestInfos.LiquidAMethod == 0;
    const TaryDouble grid =
        Dm_ ? TaryDouble(Dm_->PressureGrid.begin(), Dm_->PressureGrid.end()) : TaryDouble{};
    if (pseudo) {
        if (const auto fault = CheckPseudoPressureInputs(PvtDocumentDataOf(base), kind, grid)) {
            return refuse(*fault);
        }
    }
    // The well record as the base data give it, then the mobility (two short
    // requests for the two- and three-phase kinds); what they write is put back
    // when the table cannot be built.
    const TWellDataRecord wellBefore = Session_->AnalysisParams;
    std::vector<std::pair<TParam*, double>> written;
    for (const char* code : {"3.2", "3.3", "32.16"}) {
        if (TParam* p = base.BaseParams.FindByCode(code)) {
            written.emplace_back(p, p->Value);
        }
    }
    const auto putBack = [&] {
        Session_->AnalysisParams = wellBefore;
        for (const auto& [p, value] : written) {
            p->Value = value;
        }
    };
    LoadBaseParamsIntoWellData(d, Session_->CurrentState.CurrentPeriodId, Session_->AnalysisParams);
    if (!ComputeMultiphaseParams(base, kind, Session_->AnalysisParams, python, Language())) {
        putBack();
        return false;
    }
    const TMPDataRecord before = base.PseudoPressureTable;
    if (!pseudo) {
        base.PseudoPressureTable = TMPDataRecord{};
        if (before.Count > 0) {
            RefreshPressureHistory();
        }
        Session_->SetModified(true);
        UpdateActions();
        return true;
    }
    if (!python || grid.empty()) {
        putBack();
        ShowMessage(caption, Message("message4800"), TMessageKind::Information);
        return false;
    }
    const TPvtDocumentData doc = PvtDocumentDataOf(base);
    TPseudoPressureBuild build = BuildTableOffWindowThread(*this, Dm_, doc, kind, grid, *python);
    if (build.Fault) {
        putBack();
        return refuse(*build.Fault);
    }
    base.PseudoPressureTable = std::move(build.Table);
    RefreshPressureHistory();
    Session_->SetModified(true);
    UpdateActions();
    return true;
}

void TMainFrm::RebuildPseudoPressureAfterOpen() {
    if (!Session_ || !Session_->PseudoPressureRebuildNeeded) {
        return;
    }
    Session_->PseudoPressureRebuildNeeded = false;
    TDataManager* d = Session_->DataManager();
    TdmModel* python = TdmModel::Instance();
    if (!d || !python || !Dm_) {
        ShowMessage(Message("message1"), Message("message4809"), TMessageKind::Information);
        return;
    }
    TBaseDataManager& base = d->BaseData;
    const TPvtDocumentData doc = PvtDocumentDataOf(base);
    const int kind = base.WellBaseInfo.LiquidType;
    const TaryDouble grid(Dm_->PressureGrid.begin(), Dm_->PressureGrid.end());
    TPseudoPressureBuild build = BuildTableOffWindowThread(*this, Dm_, doc, kind, grid, *python);
    if (build.Fault) {
        ShowMessage(Message("message1"),
                    Message("message4809") + "\n" + Message(build.Fault->Key) + build.Fault->Value,
                    TMessageKind::Information);
        return;
    }
    base.PseudoPressureTable = std::move(build.Table);
    // The stored pressure history was made with the table that was lost: it is
    // made again when the document has the current data for it.
    if (d->AnalysisData.CurrentData.Count > 0) {
        RefreshPressureHistory();
    } else {
        d->PrepareAnalysisData();
    }
    // Derived from the document's own data: the document is not changed by it.
    Session_->SetModified(false);
    UpdateActions();
}

bool TMainFrm::ConfirmBaseDataChange() {
    std::optional<TBaseDataSnapshot> before = std::move(PendingChange_);
    PendingChange_.reset();
    if (!before || !Session_ || !ChangesAnalysis(*before, *Session_)) {
        return true;
    }
    if (RunBaseDataChange()) {
        return true;
    }
    // Cancel, Escape or the close button: the form's OK is undone.
    RestoreBaseData(*before, *Session_);
    UpdateActions();
    return false;
}

bool TMainFrm::RunBaseDataChange() {
    std::unique_ptr<QWidget> window = MakeWindow("TfrmBaseDataChange");
    if (!window || !RunModal(*window)) {
        return false;
    }
    // A stand-in without the two choices cannot confirm anything.
    auto* dialog = dynamic_cast<IBaseDataChangeDialog*>(window.get());
    if (!dialog) {
        return false;
    }
    ApplyBaseDataChange(*Session_, Analysis_, *Charts_,
                        {.KeepResults = dialog->KeepResults(), .DropPeriod = dialog->DropPeriod()});
    UpdateActions();
    return true;
}

void TMainFrm::StartOutsideProgram(std::string_view key) {
    const fs::path program =
        OutsideProgramPath(Dm_ ? Dm_->ConfigFileName() : fs::path(), ProgramFolder(), key);
    std::string error;
    if (!OutsideProgramPresent(program)) {
        error = Message("message3206");
    } else if (Launcher_->StartDetached(program, {ProgramFolder().string()}, error)) {
        return;
    }
    ShowMessage(Message("message1"),
                Message("message11") + program.string() + Message("message12") + error,
                TMessageKind::Error);
}

bool TMainFrm::SetCurrentModelByCode(const std::string& code) {
    if (!Session_ || !Session_->IsOpen()) {
        return false;
    }
    const bool result = tavix::SetCurrentModelByCode(
        {.Session = *Session_,
         .Analysis = Analysis_,
         .Charts = *Charts_,
         .Prompt = *this,
         .Message = [this](std::string_view key) { return Message(key); },
         .SetDocumentModified =
             [this] {
                 Session_->SetModified(true);
                 UpdateActions();
             }},
        code);
    UpdateActions();
    return result;
}

void TMainFrm::SetRecentFiles(TRecentFileManager* recentFiles) {
    RecentFiles_ = recentFiles;
    RecentFilesChanged();
}

void TMainFrm::RecentFilesChanged() {
    RecentMenu_->clear();
    QAction* button = Action("Menu_RecOpen1");
    if (!RecentFiles_) {
        button->setEnabled(false);
        return;
    }
    const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& path : RecentFiles_->Files()) {
        // The path is kept in the item's data: the caption may gain a shortcut
        // marker from the style.
        QAction* item = RecentMenu_->addAction(icon, ToQString(path));
        item->setData(ToQString(path));
        connect(item, &QAction::triggered, this,
                [this, item] { RecentFileClick(ToUtf8(item->data().toString())); });
    }
    button->setEnabled(RecentFiles_->Count() > 0);
}

void TMainFrm::RecentFileClick(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec)) {
        if (RecentFiles_) {
            RecentFiles_->RemoveFile(path);
        }
        ShowMessage(Message("message1"), Message("message43"), TMessageKind::Information);
        return;
    }
    Commands_.OpenByName(fs::path(path));
    UpdateActions();
}

void TMainFrm::Timer1Timer() {
    // The editing windows mark the document changed without a command; the
    // caption and the Save command follow within one tick.
    if ((Document_.IsOpen() && Document_.IsModified()) != ShownModified_) {
        UpdateActions();
    }
    const int busy = Dm_ ? Dm_->BusyCount() : 0;
    const bool enabled = WindowEnabledForBusyCount(busy);
    if (isEnabled() != enabled) {
        setEnabled(enabled);
    }
    // The wait box shows while background work runs; its Stop ends that work.
    if (enabled) {
        HideLoadingBox();
    } else {
        ShowLoadingBox(0, this);
    }
    BusyPanel_->setText(enabled
                            ? QString()
                            : (Language() == "english" ? QStringLiteral("Working, please wait ...")
                                                       : QStringLiteral("正在计算，请稍候……")));
    MemoryPanel_->setText(ToQString(MemoryText(TdmMain::GetWorkingSetSize(), Language())));
}

void TMainFrm::closeEvent(QCloseEvent* event) {
    // A table build on its worker ends first (it takes a few seconds).
    if (gWorksOffWindowThread > 0 || !Commands_.QueryClose()) {
        event->ignore();
        return;
    }
    MdiArea_->closeAllSubWindows();
    Document_.Close();
    event->accept();
}

void TMainFrm::OpenDocumentByName(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    Commands_.OpenByName(fs::path(ToUtf8(path)));
    UpdateActions();
}

std::string TMainFrm::HandOverWaits() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return "the modal window " +
               ToUtf8(modal->objectName().isEmpty()
                          ? QString::fromLatin1(modal->metaObject()->className())
                          : modal->objectName());
    if (QApplication::activePopupWidget())
        return "an open menu";
    if (gWorksOffWindowThread > 0 || (Dm_ && Dm_->BusyCount() > 0))
        return "background work";
    return {};
}

void TMainFrm::HandOverDocument(const QString& path) {
    if (path.isEmpty())
        return;
    HandedOver_.push_back(path);
    if (!HandOverTimer_.isActive())
        HandOverTimer_.start();
}

void TMainFrm::RaiseWindow() {
    if (isMinimized()) {
        showMaximized();
    }
    raise();
    activateWindow();
}

// ---- IPrompt

TPromptAnswer TMainFrm::AskYesNoCancel(std::string_view caption, std::string_view text) {
    switch (ShowMessageDialog(this, std::string(text), std::string(caption), Language(),
                              "MB_YESNOCANCEL")) {
    case IdYes:
        return TPromptAnswer::Yes;
    case IdNo:
        return TPromptAnswer::No;
    default:
        return TPromptAnswer::Cancel;
    }
}

std::optional<fs::path> TMainFrm::AskOpenFileName() {
    return AskOpenFile(this, QString(), ToQString(Message("message5907")));
}

std::optional<fs::path> TMainFrm::AskSaveFileName(const fs::path& suggestion) {
    return AskSaveFile(this, QString(), ToQString(Message("message5908")), QStringLiteral("tavix"),
                       suggestion);
}

void TMainFrm::ShowMessage(std::string_view caption, std::string_view text, TMessageKind) {
    ShowMessageDialog(this, std::string(text), std::string(caption), Language(), "MB_OK");
}

} // namespace tavix
