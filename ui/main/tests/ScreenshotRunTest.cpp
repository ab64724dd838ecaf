// The screenshot start option: its command line, and which action or button a
// step reaches (the whole road runs as ctest tavix_ui_main.Screenshot).

#include "GuiTestSupport.h"

#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/ScreenshotRun.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavix;

TEST(ScreenshotRun, CommandLine) {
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
    EXPECT_FALSE(options->Steps[0].AnswerFile);
    EXPECT_TRUE(options->Steps[1].AnswerFile);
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

TEST(ScreenshotRun, PlotDragSteps) {
    const auto drag = ParseChartDrag(QStringLiteral("0.5,-1e3:10, 320"));
    ASSERT_TRUE(drag);
    EXPECT_EQ(*drag, (std::array<double, 4>{0.5, -1e3, 10, 320}));
    for (const char* bad : {"", "1,2", "1,2:3", "1,2:3,x", "1,2,3:4,5", "1,2:3,inf"})
        EXPECT_FALSE(ParseChartDrag(QString::fromLatin1(bad))) << bad;
}

TEST(ScreenshotRun, StepsReachActionsAndButtonsOfTheActiveWindow) {
    test::TestApplication();
    test::UseFixtureHome();
    TUnavailableDocumentService document;
    TMainFrm window(document, nullptr);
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
    QObject* found = nullptr;
    QTreeWidgetItem* byData = nullptr;
    QTreeWidgetItem* byText = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        found = run.FindStepTarget(QStringLiteral("OkBtn"));
        run.ChooseListItem(QStringLiteral("CatTree"), QStringLiteral("44"));
        byData = tree->currentItem();
        run.ChooseListItem(QStringLiteral("CatTree"), QStringLiteral("封面"));
        byText = tree->currentItem();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(found, ok);
    EXPECT_EQ(byData, results);
    EXPECT_EQ(byText, cover);

    // A queued answer stands in for the next file dialog, once.
    QueueFileDialogAnswer("/d/A-1.tavix");
    EXPECT_EQ(window.AskOpenFileName(), fs::path("/d/A-1.tavix"));
    ClearFileDialogAnswers();
}
