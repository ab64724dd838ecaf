// The pressure-calculation window on a demonstration buildup: Hu's method at
// the start, a band of two clicks drawn with its line and note, the semi-log
// method after its settings dialog, "删除该段"; and the settings dialog's layout
// by method and its coupled checks.

#include "AnalysisWindowTest.h"
#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/PressureCalculateForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TPressureFixture {
    TPressureFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    }
    ~TPressureFixture() { Session.Close(); }

    std::unique_ptr<TPressureCalculateFrm> Open() {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TPressureCalculateFrm", {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<TPressureCalculateFrm> w(
            dynamic_cast<TPressureCalculateFrm*>(made.release()));
        EXPECT_NE(w, nullptr);
        w->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        w->RunSettingsDialog = [this](TPressCalcParamsSettingFrm& dialog) {
            Dialogs.push_back(&dialog);
            if (OnDialog)
                OnDialog(dialog);
            Dialogs.pop_back();
            return true;
        };
        w->resize(1200, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    static void ClickAt(TPressureCalculateFrm& w, double t) {
        test::ClickPlotAt(*w.YYCSDSTChart, t);
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    std::vector<TPressCalcParamsSettingFrm*> Dialogs;
    std::function<void(TPressCalcParamsSettingFrm&)> OnDialog;
};

TEST(PressureCalculateWindow, HuBandThenSemilogAndDelete) {
    TPressureFixture f;
    auto w = f.Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("压力计算"));
    EXPECT_EQ(w->Presenter()->MethodTag(), PressureMethodHu);
    EXPECT_TRUE(w->findChild<QAction*>("btnPressCalcHu")->isChecked());
    EXPECT_FALSE(w->findChild<QAction*>("btnPressCalcMM")->isVisible());
    EXPECT_EQ(w->XXTChart->xAxis->label(), QStringLiteral("(Pws-Pwf0)/Δt"));

    TPressureFixture::ClickAt(*w, 3);
    TPressureFixture::ClickAt(*w, 20);
    ASSERT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::Complete);
    EXPECT_TRUE(w->YYCSDSTChart->ColorBand->Visible());
    EXPECT_EQ(w->XXTChart->FittedLines.Count(), 1);
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->text().contains("pr="));
    // The note follows the language.
    w->ApplyLanguage("english");
    EXPECT_TRUE(w->XXTChart->ResultAnnotation->text().contains("Extrapolated Formation Pressure"));
    EXPECT_EQ(w->findChild<QAction*>("btnPressCalcHu")->text(), QStringLiteral("Hu"));
    w->ApplyLanguage("chinese");

    // The semi-log method: its dialog shows the method tree of an oil well.
    int nodes = 0;
    f.OnDialog = [&nodes](TPressCalcParamsSettingFrm& d) {
        EXPECT_FALSE(d.Panel1->isVisibleTo(&d));
        EXPECT_TRUE(d.Panel2->isVisibleTo(&d));
        nodes = d.ParamsTree->topLevelItemCount();
    };
    w->findChild<QAction*>("btnPressCalcPR")->trigger();
    EXPECT_EQ(nodes, 11);
    EXPECT_EQ(w->Panel2->currentWidget(), w->BDSTChart);
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);
    TPressureFixture::ClickAt(*w, 1);
    TPressureFixture::ClickAt(*w, 10);
    EXPECT_TRUE(w->BDSTChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->BDSTChart->ResultAnnotation->text().contains("Pr ="));
    EXPECT_TRUE(w->BDSTChart->ColorBand->Visible());
    // The settings went to the user's file.
    EXPECT_TRUE(fs::exists(f.Main->ConfigFileName()));

    w->N1Click();
    EXPECT_EQ(w->Presenter()->Band.State(), TBandSelection::TState::None);
    EXPECT_FALSE(w->BDSTChart->ResultAnnotation->visible());
    EXPECT_FALSE(w->BDSTChart->ColorBand->Visible());
    EXPECT_FALSE(w->YYCSDSTChart->ColorBand->Visible());
}

TEST(PressureCalculateWindow, SettingsDialogByMethod) {
    TPressureCalcSettings settings;
    settings.bValue = 0.7;
    {
        // Hassan-Kabir: the value panel with the opener's value while the stored
        // one is not to be used.
        TPressCalcParamsSettingFrm d(settings, PressureMethodHassanKabir, 1, "chinese");
        EXPECT_TRUE(d.Panel1->isVisibleTo(&d));
        EXPECT_FALSE(d.Panel2->isVisibleTo(&d));
        EXPECT_EQ(d.ValueEdit->text(), QStringLiteral("0.1000"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("h"));
        // The two checks go together.
        d.RmdpCbx->setChecked(true);
        EXPECT_TRUE(d.AutoCbx->isChecked());
        d.RmdpCbx->setChecked(false);
        EXPECT_FALSE(d.AutoCbx->isChecked());
        d.ValueEdit->setText("0.25");
        d.Okbtn->click();
        EXPECT_DOUBLE_EQ(settings.bValue, 0.25);
    }
    settings.AutoStartDefaults = true;
    TPressCalcParamsSettingFrm stored(settings, PressureMethodHassanKabir, 1, "chinese");
    EXPECT_EQ(stored.ValueEdit->text(), QStringLiteral("0.2500"));
    // A water well's tree has nine nodes; a text that is no number gives 0.1.
    EXPECT_EQ(stored.ParamsTree->topLevelItemCount(), 9);
    stored.ValueEdit->setText("abc");
    EXPECT_DOUBLE_EQ(stored.Edited().bValue, 0.1);
}

} // namespace
} // namespace tavix
