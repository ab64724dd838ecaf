// The commands of the reserves windows and of the ten-method average pressure in
// the special-analysis group: each button is on the ribbon, each command refuses
// a period or a model it cannot work on with its message and opens nothing, and
// otherwise opens its window (the buildup and drawdown windows beside the plots,
// the material balance modally).

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tavix;
using test::TModalWatcher;
using test::TProgram;
using test::WriteDemo;

namespace {

void Open(TProgram& p, const fs::path& file) {
    p.Session().SetModified(false);
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    ASSERT_EQ(p.Session().FileName(), file);
}

// The analysis windows open beside the document's plots: the class a stub stands
// for, or the window's object name.
std::vector<std::string> OpenWindows(TProgram& p) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> names;
    for (QMdiSubWindow* sub : p.Window->MdiArea()->subWindowList()) {
        if (sub->widget() == p.Window->AnalysisPlots())
            continue;
        auto* stub = dynamic_cast<TStubWindowFrm*>(sub->widget());
        names.push_back(stub ? stub->ClassName() : sub->widget()->objectName().toStdString());
    }
    return names;
}

using Names = std::vector<std::string>;

TEST(ReserveCommands, EachCommandRefusesWhatItCannotUseAndOpensItsWindow) {
    TProgram p;
    p.Window->show();
    TModalWatcher watcher;
    const auto text = [](const char* key) { return GetMessageText(key, "chinese"); };
    const fs::path documents = p.Folder.Path() / "documents";
    const fs::path buildup =
        WriteDemo(documents / "buildup.tavix",
                  {.State = TDemoState::ModelChosen, .Test = TDemoTest::Buildup});
    const fs::path drawdown =
        WriteDemo(documents / "drawdown.tavix",
                  {.State = TDemoState::ModelChosen, .Test = TDemoTest::Drawdown});

    // The four buttons are on the ribbon's special-analysis group.
    for (const char* name : {"SpeedButton9", "actSpecialPressResumeCalc",
                             "actSpecialPressDescentCalc", "actSpecialMatterBalanceCalc"}) {
        auto* button = p.Window->findChild<QToolButton*>(QStringLiteral("btn_") + name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_FALSE(button->isHidden()) << name;
    }

    // A buildup: the drawdown reserves are refused, the buildup reserves open.
    Open(p, buildup);
    EXPECT_FALSE(p.Window->RunCommand("actSpecialPressDescentCalc"));
    EXPECT_EQ(watcher.Seen, Names{text("message4890")});
    EXPECT_TRUE(OpenWindows(p).empty());
    watcher.Seen.clear();
    EXPECT_TRUE(p.Window->RunCommand("actSpecialPressResumeCalc"));
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_EQ(OpenWindows(p), Names{"TCljs_Ylhf_YcFrm"});

    // The ten methods need the semi-log line of the straight-line analysis.
    EXPECT_FALSE(p.Window->RunCommand("SpeedButton9"));
    EXPECT_EQ(watcher.Seen, Names{text("message4891")});
    watcher.Seen.clear();
    TModel& model = *p.Session().CurrentModel;
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments[i].ChartName == "BDST")
            model.FlowSegments[i].Calced = true;
    EXPECT_TRUE(p.Window->RunCommand("SpeedButton9"));
    const Names open = OpenWindows(p);
    EXPECT_NE(std::find(open.begin(), open.end(), "TPressureSelectFrm"), open.end());

    // The material balance runs modally.
    p.Window->RunCommand("actSpecialMatterBalanceCalc");
    EXPECT_EQ(watcher.Seen, Names{"TCljs_WzphFrm"});
    watcher.Seen.clear();

    // A drawdown: the buildup reserves are refused, the drawdown reserves open.
    Open(p, drawdown);
    EXPECT_FALSE(p.Window->RunCommand("actSpecialPressResumeCalc"));
    EXPECT_EQ(watcher.Seen, Names{text("message51")});
    watcher.Seen.clear();
    EXPECT_TRUE(p.Window->RunCommand("actSpecialPressDescentCalc"));
    EXPECT_EQ(OpenWindows(p), Names{"TCljs_yljlFrm"});
}

} // namespace
