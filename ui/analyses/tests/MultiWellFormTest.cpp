// The multi-well window on a demonstration buildup next to producing
// neighbours: two clicks on the log-log plot draw the derivative line on the
// Cartesian plot, yes to the question shows the corrected curves, two more
// clicks give the semi-log line; the export writes the corrected pressure; "还原"
// clears the analysis; the window opened again shows the stored one.

#include "AnalysisWindowTest.h"
#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/MultiWellForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QMenu>
#include <QTest>

#include "tavix/ui/charts/ChartAxes.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TMultiWellFixture {
    TMultiWellFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        TDemoReservoir reservoir;
        reservoir.NeighbourRate = 150;
        WriteDemoDocument(Session, Folder.Path() / "interference.tavix",
                          {.State = TDemoState::PeriodSelected,
                           .Test = TDemoTest::Buildup,
                           .Reservoir = reservoir});
    }
    ~TMultiWellFixture() { Session.Close(); }

    std::unique_ptr<TMuliti_WellFrm> Open(const char* name) {
        std::unique_ptr<TMuliti_WellFrm> w =
            test::MakeAnalysisWindow<TMuliti_WellFrm>(name, Session, Main.get(), Messages);
        w->AskCorrect = [this] {
            ++Asked;
            return Answer;
        };
        w->resize(1200, 600);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // A left click on the log-log plot at an abscissa.
    static void ClickAt(TMuliti_WellFrm& w, double t) { test::ClickPlotAt(*w.LogLogChart, t); }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    int Asked = 0;
    bool Answer = true;
};

// In field units the pressure axes show psi, their ticks placed in psi.
TEST(MultiWellWindow, PressureAxesInTheUnitSystem) {
    TMultiWellFixture f;
    f.Main->UnitSystem = "FieldUnit";
    f.Session.CurrentState.CurrentUnitName = "FieldUnit";
    auto w = f.Open("TMuliti_WellFrm");
    for (QCPAxis* axis : {w->LogLogChart->yAxis, w->SemilogChart->yAxis, w->LinearChart->yAxis}) {
        EXPECT_TRUE(axis->label().endsWith(QStringLiteral(", psi"))) << axis->label().toStdString();
        EXPECT_EQ(AxisUnit(axis).UnitLabel, "psi");
    }
}

TEST(MultiWellWindow, CorrectFitExportRestoreAndReopen) {
    TMultiWellFixture f;
    auto w = f.Open("TMuliti_WellFrm");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("多井分析"));
    EXPECT_EQ(w->LogLogChart->TitleText(), QStringLiteral("双对数图"));
    EXPECT_EQ(w->SemilogChart->yAxis->label(), QStringLiteral("p, MPa"));
    const TMultiWellPresenter& p = *w->Presenter();

    // Cancel keeps the Cartesian line and leaves the data uncorrected.
    f.Answer = false;
    TMultiWellFixture::ClickAt(*w, 1);
    TMultiWellFixture::ClickAt(*w, 10);
    EXPECT_EQ(f.Asked, 1);
    ASSERT_TRUE(p.Cartesian().Fitted);
    EXPECT_FALSE(p.Correction().Applied);
    EXPECT_TRUE(w->LinearChart->ColorBand->Visible());
    EXPECT_TRUE(w->LinearChart->ResultAnnotation->visible());
    // The export asks for a correction first.
    w->ExportCorrectedPressure();
    EXPECT_EQ(f.Messages.back(), GetMessageText("message4533", "chinese"));

    // "还原", then the same range with yes: the corrected curves, no band.
    w->DeleteBandClick();
    EXPECT_FALSE(w->LinearChart->ResultAnnotation->visible());
    f.Answer = true;
    TMultiWellFixture::ClickAt(*w, 1);
    TMultiWellFixture::ClickAt(*w, 10);
    ASSERT_TRUE(p.Correction().Applied);
    EXPECT_FALSE(w->LogLogChart->ColorBand->Visible());
    TMultiWellFixture::ClickAt(*w, 0.05);
    TMultiWellFixture::ClickAt(*w, 0.5);
    ASSERT_TRUE(p.Semilog().Fitted);
    EXPECT_NEAR(p.Semilog().Permeability, 0.05, 1e-2 * 0.05);
    EXPECT_TRUE(w->SemilogChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->SemilogChart->ColorBand->Visible());
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_EQ(TIniFile(AdditionalInfoFileName("chinese")).ReadString("Muliti_IS_TP", "IS_TP", ""),
              "0");

    // The export writes the presenter's text.
    const fs::path out = f.Folder.Path() / "corrected.txt";
    QueueFileDialogAnswer(out);
    w->ExportCorrectedPressure();
    EXPECT_EQ(ReadFileBytes(out), p.CorrectedPressureText());
    EXPECT_EQ(f.Messages.back(), "    导出成功！");
    const double skin = p.Semilog().Skin;
    w.reset();

    // Opened again: the stored analysis without a question.
    auto again = f.Open("TMuliti_WellFrm");
    EXPECT_EQ(f.Asked, 2);
    EXPECT_TRUE(again->Presenter()->Correction().Applied);
    EXPECT_DOUBLE_EQ(again->Presenter()->Semilog().Skin, skin);
    EXPECT_TRUE(again->LogLogChart->ColorBand->Visible());
    again->ApplyLanguage("english");
    EXPECT_EQ(again->PopupMenu->actions().at(0)->text(), QStringLiteral("Restore"));
    again.reset();

    // The window with producing time starts afresh, with "Restore" only.
    auto tp = f.Open("TMuliti_tp_WellFrm");
    EXPECT_EQ(tp->windowTitle(), QStringLiteral("干扰分析"));
    EXPECT_FALSE(tp->Presenter()->Correction().Applied);
    EXPECT_EQ(tp->PopupMenu->actions().size(), 1);
}

} // namespace
} // namespace tavix
