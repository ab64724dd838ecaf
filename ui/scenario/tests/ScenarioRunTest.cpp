// The runner's command line and its steps on a window in this process: which
// action or button a step reaches, what a choice or a drag does (the whole road
// runs as ctest tavix_ui_main.Screenshot, the scenarios as tavix_scenario.*,
// the refusals as tavix_ui_scenario.BadScenarios).

#include "GuiTestSupport.h"

#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/ToolBarOverflow.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/scenario/ScenarioRun.h"

#include "Audit.h"
#include "Reach.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavix;

// A main window without documents on the build's program data, in a private
// home.
struct TMainWindowOnTheBuildsData {
    QApplication& App = test::TestApplication();
    const test::TTempDir Home;
    const test::TScopedTavixHome Scoped{Home.Path()};
    TUnavailableDocumentService Document;
    TMainFrm Window{Document, nullptr};
};

TEST(ScenarioRun, CommandLine) {
    std::string error;
    EXPECT_FALSE(ParseScreenshotOptions({"/d/A-1.tavix"}, error));
    EXPECT_EQ(error, "");

    const auto options = ParseScreenshotOptions(
        {"--screenshot", "/o/a.png", "--language", "english", "--step", "actFileNew",
         "--answer-file", "/d/B.tavix", "--step", "actFileSaveAS", "/d/A-1.tavix"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->File, QStringLiteral("/o/a.png"));
    EXPECT_EQ(options->Language, "english");
    EXPECT_EQ(options->Document, QStringLiteral("/d/A-1.tavix"));
    ASSERT_EQ(options->Steps.size(), 3u);
    EXPECT_EQ(options->Steps[0].Kind, "command");
    EXPECT_EQ(options->Steps[1].Kind, "answer-file");
    EXPECT_EQ(options->Steps[1].Text, QStringLiteral("/d/B.tavix"));

    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot", "a.png"}, "--screenshot needs --language"},
        {{"--screenshot", "a.png", "--language", "english", "--step"}, "--step needs a value"},
        {{"--screenshot", "a.png", "--language", "english", "--zoom"}, "unknown option --zoom"},
        {{"--screenshot", "a.png", "--language", "english", "x.tavix", "y.tavix"},
         "more than one document: y.tavix"},
    };
    for (const auto& [args, message] : bad) {
        EXPECT_FALSE(ParseScreenshotOptions(args, error));
        EXPECT_EQ(error, message);
    }
}

// A scenario's steps in the unit system it is run in: a step written
// {"metric": STEP, "field": STEP} plays the run's variant, null plays nothing,
// and a step without the variant refuses the file (the bad scenarios' table
// shows the message). --units names the system.
TEST(ScenarioRun, StepsPlayTheVariantOfTheRunsUnitSystem) {
    const test::TTempDir folder;
    const std::string file = folder
                                 .Write("units.json", R"({"language": "english", "steps": [
            "actFileNew",
            {"metric": "PressureEdt=25", "field": "PressureEdt=3625.9425"},
            {"metric": null, "field": {"cell": "DataFormatTreeList", "row": 1, "column": 1,
                                       "item": "psi"}},
            {"metric": "OkBtn", "field": null}]})")
                                 .string();
    const struct {
        std::vector<std::string> Units; // the --units option, if any
        std::vector<QString> Steps;     // the texts of the steps played
    } cases[] = {
        {{}, {"actFileNew", "PressureEdt=25", "OkBtn"}},
        {{"--units", "StandUnit"}, {"actFileNew", "PressureEdt=25", "OkBtn"}},
        {{"--units", "FieldUnit"}, {"actFileNew", "PressureEdt=3625.9425", "DataFormatTreeList"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Units.empty() ? "no --units" : c.Units[1]);
        std::vector<std::string> args = {"--scenario", file, "--out", folder.Path().string()};
        args.insert(args.end(), c.Units.begin(), c.Units.end());
        std::string error;
        const auto options = ParseScreenshotOptions(args, error);
        ASSERT_TRUE(options) << error;
        std::vector<QString> played;
        for (const TScenarioStep& step : options->Steps) {
            played.push_back(step.Text);
        }
        EXPECT_EQ(played, c.Steps);
        // Steps keep the number they have in the file.
        EXPECT_TRUE(options->Steps.back().Label.startsWith(
            c.Units.size() == 2 && c.Units[1] == "FieldUnit" ? "step 3 " : "step 4 "));
    }
    // The cell step chose an item of the drop-down.
    std::string error;
    const auto field = ParseScreenshotOptions(
        {"--scenario", file, "--out", folder.Path().string(), "--units", "FieldUnit"}, error);
    ASSERT_TRUE(field) << error;
    EXPECT_EQ(field->Steps[2].Kind, "cell");
    EXPECT_EQ(field->Steps[2].Fields.value("item", ""), "psi");
}

TEST(ScenarioRun, PlotDragSteps) {
    const auto drag = ParseChartDrag(QStringLiteral("0.5,-1e3:10, 320"));
    ASSERT_TRUE(drag);
    EXPECT_EQ(*drag, (std::array<double, 4>{0.5, -1e3, 10, 320}));
    for (const char* bad : {"", "1,2", "1,2:3", "1,2:3,x", "1,2,3:4,5", "1,2:3,inf"})
        EXPECT_FALSE(ParseChartDrag(QString::fromLatin1(bad))) << bad;
}

TEST(ScenarioRun, StepsReachActionsAndButtonsOfTheActiveWindow) {
    TMainWindowOnTheBuildsData program;
    TMainFrm& window = program.Window;
    TScreenshotRun run(window, {});
    EXPECT_EQ(run.FindStepTarget(QStringLiteral("actFileNew")), window.Action("actFileNew"));
    EXPECT_EQ(run.FindStepTarget(QStringLiteral("noSuchAction")), nullptr);

    // Inside a modal window, its buttons come first.
    QDialog dialog(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("OkBtn"));
    // A tree's item is picked by the data of its first column, or by its text.
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("CatTree"));
    auto* cover = new QTreeWidgetItem(tree, {QStringLiteral("封面")});
    cover->setData(0, Qt::UserRole, QStringLiteral("0"));
    auto* results = new QTreeWidgetItem(cover, {QStringLiteral("解释结果")});
    results->setData(0, Qt::UserRole, QStringLiteral("44"));
    // A menu item of the window (a tool's command), before a main-window action
    // of the same name.
    auto* menu = new QMenu(&dialog);
    QAction* tool = menu->addAction(QStringLiteral("梯度计算"));
    tool->setObjectName(QStringLiteral("actFileNew"));
    // Pages by their objectName or tab text; a number box and an edit typed into.
    auto* pages = new QTabWidget(&dialog);
    pages->setObjectName(QStringLiteral("PageControl1"));
    pages->addTab(new QWidget, QStringLiteral("数据处理"));
    auto* chart = new QWidget;
    chart->setObjectName(QStringLiteral("TabSheet2"));
    pages->addTab(chart, QStringLiteral("梯度计算"));
    auto* depth = new QDoubleSpinBox(&dialog);
    depth->setObjectName(QStringLiteral("HzEdt"));
    depth->setRange(0, 1e5);
    depth->setDecimals(3);
    double finished = 0;
    QObject::connect(depth, &QDoubleSpinBox::editingFinished, [&] { finished = depth->value(); });
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("WellEdt"));
    QObject* found = nullptr;
    QObject* menuItem = nullptr;
    QTreeWidgetItem* byData = nullptr;
    QTreeWidgetItem* byText = nullptr;
    int byName = -1, byTab = -1;
    QTimer::singleShot(0, &dialog, [&] {
        found = run.FindStepTarget(QStringLiteral("OkBtn"));
        menuItem = run.FindStepTarget(QStringLiteral("actFileNew"));
        run.RunStep(TextStep(QStringLiteral("CatTree=44")));
        byData = tree->currentItem();
        run.RunStep(TextStep(QStringLiteral("CatTree=封面")));
        byText = tree->currentItem();
        run.RunStep(TextStep(QStringLiteral("PageControl1=TabSheet2")));
        byName = pages->currentIndex();
        run.RunStep(TextStep(QStringLiteral("PageControl1=数据处理")));
        byTab = pages->currentIndex();
        run.RunStep(TextStep(QStringLiteral("HzEdt=3000.5")));
        run.RunStep(TextStep(QStringLiteral("WellEdt=A-1")));
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(found, ok);
    EXPECT_EQ(menuItem, tool);
    EXPECT_EQ(byData, results);
    EXPECT_EQ(byText, cover);
    EXPECT_EQ(byName, 1);
    EXPECT_EQ(byTab, 0);
    EXPECT_EQ(depth->value(), 3000.5);
    EXPECT_EQ(finished, 3000.5) << "the edit ends as the user's does";
    EXPECT_EQ(name->text(), QStringLiteral("A-1"));

    // A queued answer stands in for the next file dialog, once.
    QueueFileDialogAnswer("/d/A-1.tavix");
    EXPECT_EQ(window.AskOpenFileName(), fs::path("/d/A-1.tavix"));
    ClearFileDialogAnswers();
}

// A plot step reaches a plot beside the active window too: the current flow
// segment's plot shows in a popup of the main window, where a click on it is
// the segment step (the oil saturation dialog's road). The press lands at the
// axis values given.
TEST(ScenarioRun, PlotStepsReachThePopupBesideTheActiveWindow) {
    TMainWindowOnTheBuildsData program;
    TMainFrm& window = program.Window;
    window.show();
    QWidget popup(&window, Qt::Tool);
    auto* plot = new QCustomPlot(&popup);
    plot->setObjectName(QStringLiteral("PopupPlot"));
    plot->resize(400, 300);
    plot->xAxis->setRange(0, 50);
    plot->yAxis->setRange(20, 30);
    popup.resize(400, 300);
    popup.show();
    plot->replot();
    struct TPressFilter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress)
                At = static_cast<QMouseEvent*>(event)->position();
            return false;
        }
        std::optional<QPointF> At;
    } presses;
    plot->installEventFilter(&presses);
    {
        TScreenshotRun run(window, {});
        run.RunStep(TextStep(QStringLiteral("PopupPlot@10,29:10,29")));
    }
    ASSERT_TRUE(presses.At);
    EXPECT_NEAR(plot->xAxis->pixelToCoord(presses.At->x()), 10, 0.2);
    EXPECT_NEAR(plot->yAxis->pixelToCoord(presses.At->y()), 29, 0.1);
}

// A command a narrow window's tool bar hides in its overflow is reached as a
// user reaches it, through the bar's "»" menu, never by a click on the bar. Qt's
// own "»" menu of a bar outside a main window lists the bar's plain commands
// but not the buttons added as widgets: those stay beyond a user's reach until
// the bar gets its overflow menu.
TEST(ScenarioRun, ACommandInAToolBarsOverflowIsReachedThroughItsMenu) {
    test::TestApplication();
    for (const bool menu : {true, false}) {
        QWidget window;
        auto* bar = new QToolBar(&window);
        bar->setObjectName(QStringLiteral("NarrowBar"));
        if (menu) {
            InstallOverflowMenu(*bar);
        }
        std::vector<QAction*> commands;
        for (int i = 0; i < 12; ++i) {
            commands.push_back(bar->addAction(QStringLiteral("Command %1").arg(i)));
        }
        auto* named = new QToolButton(bar);
        named->setObjectName(QStringLiteral("NamedBtn"));
        named->setText(QStringLiteral("Named"));
        bar->addWidget(named);
        window.resize(160, 40);
        bar->resize(160, 40);
        window.show();
        QApplication::processEvents();
        QAction* first = commands.front();
        QAction* last = commands.back();
        EXPECT_EQ(OverflowBarOf(first), nullptr) << "shown on the bar itself";
        ASSERT_EQ(OverflowBarOf(last), bar);
        ASSERT_EQ(OverflowBarOf(named), bar);
        EXPECT_FALSE(UnreachableWhy(last).isEmpty()) << "no click on the bar reaches it";
        auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->isEnabled());
        QString why, namedWhy;
        QAction* item = OverflowItem(*bar, last, why);
        QAction* namedItem = OverflowItem(*bar, named, namedWhy);
        EXPECT_EQ(item, last) << why.toStdString();
        if (menu) {
            ASSERT_NE(namedItem, nullptr) << namedWhy.toStdString();
            int clicked = 0;
            QObject::connect(named, &QToolButton::clicked, [&] { ++clicked; });
            namedItem->trigger();
            EXPECT_EQ(clicked, 1);
        } else {
            EXPECT_EQ(namedItem, nullptr);
            EXPECT_EQ(namedWhy.toStdString(), "is not in the \"»\" menu of the tool bar NarrowBar");
        }
    }
}

// A choice a user could not make fails its step with its own reason and
// changes nothing: a text the edit's validator refuses, a tab the tab bar does
// not show, a tree item disabled or under a hidden one, a list's disabled item.
TEST(ScenarioRun, AChoiceAUserCouldNotMakeFailsWithItsReason) {
    TMainWindowOnTheBuildsData program;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* depth = new QLineEdit(QStringLiteral("1500"), &window);
    depth->setObjectName(QStringLiteral("DepthEdt"));
    depth->setValidator(new QDoubleValidator(depth));
    auto* pages = new QTabWidget(&window);
    pages->setObjectName(QStringLiteral("Pages"));
    pages->addTab(new QWidget, QStringLiteral("First"));
    auto* second = new QWidget;
    auto* pageList = new QComboBox(second); // a drop-down on the page not shown
    pageList->setObjectName(QStringLiteral("PageList"));
    pageList->addItems({QStringLiteral("x"), QStringLiteral("y")});
    pages->addTab(second, QStringLiteral("Second"));
    pages->setTabVisible(1, false);
    auto* tree = new QTreeWidget(&window);
    tree->setObjectName(QStringLiteral("Tree"));
    auto* shown = new QTreeWidgetItem(tree, {QStringLiteral("A")});
    auto* disabled = new QTreeWidgetItem(tree, {QStringLiteral("B")});
    disabled->setFlags(disabled->flags() & ~Qt::ItemIsEnabled);
    auto* hidden = new QTreeWidgetItem(tree, {QStringLiteral("Hidden")});
    new QTreeWidgetItem(hidden, {QStringLiteral("C")});
    hidden->setHidden(true);
    auto* list = new QComboBox(&window);
    list->setObjectName(QStringLiteral("List"));
    auto* items = new QStandardItemModel(list);
    items->appendRow(new QStandardItem(QStringLiteral("one")));
    items->appendRow(new QStandardItem(QStringLiteral("two")));
    items->item(1)->setEnabled(false);
    list->setModel(items);
    for (QWidget* w : std::initializer_list<QWidget*>{depth, pages, tree, list}) {
        layout->addWidget(w);
    }
    window.resize(400, 500);
    window.show();
    tree->setCurrentItem(shown);
    QApplication::processEvents();

    const std::pair<const char*, const char*> cases[] = {
        {"DepthEdt=deep", "types \"deep\", which the edit does not take"},
        {"Pages=Second", "names no enabled page shown"},
        {"Tree=B", "cannot be reached: the item \"B\" is disabled"},
        {"Tree=C", "cannot be reached: the item \"C\" is hidden"},
        {"List=two", "cannot be reached: the list's item \"two\" is disabled"},
        {"PageList=y", "cannot be reached: it is not shown"},
    };
    TScreenshotOptions options;
    options.UserReach = true;
    for (const auto& [step, reason] : cases) {
        TScreenshotRun run(program.Window, options);
        std::optional<std::pair<int, QString>> end;
        run.Finished = [&](int code, const QString& message) { end.emplace(code, message); };
        run.RunStep(TextStep(QString::fromUtf8(step)));
        ASSERT_TRUE(end) << step << " acted";
        EXPECT_EQ(end->first, ScreenshotStepFailed) << step;
        EXPECT_TRUE(end->second.contains(QString::fromUtf8(reason))) << end->second.toStdString();
    }
    EXPECT_EQ(depth->text(), QStringLiteral("1500"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(tree->currentItem(), shown);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(pageList->currentIndex(), 0);
}

// A step acts on a window only once the window system has placed it: a dialog
// the step before opened late (a slow build shows it long after its step, here
// just before the next step is due, the program busy for a while after it)
// is not yet exposed when that step comes due, and the step waits for it.
TEST(ScenarioRun, AStepWaitsForTheWindowSystemToPlaceANewWindow) {
    TMainWindowOnTheBuildsData program;
    TMainFrm& window = program.Window;
    window.show();
    QWidget tools(&window, Qt::Tool);
    auto* open = new QPushButton(QStringLiteral("Open"), &tools);
    open->setObjectName(QStringLiteral("OpenBtn"));
    tools.resize(200, 100);
    tools.show();
    QDialog dialog(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("OkBtn"));
    dialog.resize(200, 100);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tools));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Shown, but not yet exposed by the window system: not placed.
    dialog.show();
    EXPECT_EQ(UnplacedWhy(&dialog), QStringLiteral("is not yet exposed on the screen"));
    EXPECT_EQ(UnplacedWindow(), &dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(UnplacedWhy(&dialog), QString());
    EXPECT_EQ(UnplacedWindow(), nullptr);
    dialog.hide();

    QObject::connect(open, &QPushButton::clicked, [&] {
        QTimer::singleShot(TScreenshotRun::SettleMs - 100, &dialog, [&] {
            dialog.show();
            QThread::msleep(200);
        });
    });
    std::optional<bool> exposedAtClick;
    QObject::connect(ok, &QPushButton::clicked, [&] {
        exposedAtClick = dialog.windowHandle() && dialog.windowHandle()->isExposed();
    });
    TScreenshotOptions options;
    options.Language = "english";
    options.Scenario = QStringLiteral("placed.json");
    options.UserReach = true;
    options.Steps = {TextStep(QStringLiteral("OpenBtn"), QStringLiteral("step 1")),
                     TextStep(QStringLiteral("OkBtn"), QStringLiteral("step 2"))};
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    options.ScreenWidth = screen.width();
    options.ScreenHeight = screen.height();
    TScreenshotRun run(window, options);
    std::optional<std::pair<int, QString>> end;
    run.Finished = [&](int code, const QString& message) { end.emplace(code, message); };
    run.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return end.has_value(); }, 20000));
    EXPECT_EQ(end->first, 0) << end->second.toStdString();
    ASSERT_TRUE(exposedAtClick) << "the dialog's button was never pressed";
    EXPECT_TRUE(*exposedAtClick) << "pressed before the window system exposed the dialog";
}

// A text set just before the audit has only posted its layout request; the
// audit measures the box the label gets for it, not the one it had empty (the
// deconvolution window's figures when its result arrives).
TEST(ScenarioRun, TheAuditMeasuresALabelAfterItsNewTextIsLaidOut) {
    test::TestApplication();
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* figure = new QLabel(&window);
    figure->setObjectName("figure");
    auto* sentence =
        new QLabel(QStringLiteral("a sentence that wraps in the room the figure leaves"), &window);
    sentence->setWordWrap(true);
    row->addWidget(figure);
    row->addWidget(sentence, 1);
    window.resize(600, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    figure->setText(QStringLiteral("pi = 30.0020 MPa"));
    TAuditRules english;
    english.Chinese = false;
    const QStringList faults = AuditWindow(window, english);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(figure->width(), figure->sizeHint().width());
}
