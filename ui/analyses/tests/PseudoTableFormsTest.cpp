// The "PPT" dialogs on a demonstration gas document: the conditions dialog comes
// filled with the largest pressure and the history's point count and refuses
// empty texts; the table window lists the table and exports it; the captions
// follow the language.

#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/PseudoTableForms.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavix {
namespace {

namespace fs = std::filesystem;

TEST(PseudoTableWindows, ConditionsTableAndExport) {
    test::TApplicationUser app;
    test::TTempDir folder;
    TdmMain dm(test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", folder.Path()));
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder.Path() / "gas.tavix",
                      {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Gas});
    TWindowRegistry registry;
    RegisterAnalysisWindows(registry);
    std::unique_ptr<QWidget> made =
        registry.Create("TCacPPTFrm", {nullptr, &session, &dm, nullptr});
    auto* w = dynamic_cast<TCacPPTFrm*>(made.get());
    ASSERT_NE(w, nullptr);
    std::vector<std::string> messages;
    w->ShowMessage = [&](const std::string& text) { messages.push_back(text); };

    // The conditions: filled, empty refused, then a table of n - 1 rows.
    int tables = 0;
    TPseudoTable last;
    w->ShowModal = [&](QDialog& d) {
        if (auto* c = dynamic_cast<TPPTCon_Params_Frm*>(&d)) {
            const TPseudoTableInput in = PseudoTableInput(*session.DataManager());
            EXPECT_EQ(c->Edit3->text().toInt(), in.HistoryCount);
            EXPECT_FALSE(c->Edit1->isEnabled());
            EXPECT_EQ(c->Edit1->text(), "0");
            std::vector<std::string> said;
            c->ShowMessage = [&](const std::string& text) { said.push_back(text); };
            c->Edit2->clear();
            c->SpeedButton1Click();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], GetMessageText("message113", "chinese"));
            c->Edit2->setText("40");
            c->Edit3->setText("11");
            c->SpeedButton1Click();
            EXPECT_EQ(c->result(), QDialog::Accepted);
        } else if (auto* t = dynamic_cast<TTablePTShowFrm*>(&d)) {
            ++tables;
            last = t->Table();
            EXPECT_EQ(t->StringGrid1->rowCount(), t->Table().Rows());
            EXPECT_EQ(t->windowTitle().toStdString(),
                      GetMessageText(t->Table().CaptionKey, "chinese"));
            const fs::path out = folder.Path() / "table.txt";
            QueueFileDialogAnswer(out);
            EXPECT_TRUE(t->SpeedButton1Click());
            EXPECT_EQ(ReadFileBytes(out), PseudoTableExportText(t->Table()));
        }
    };
    w->BtnCalcS_PPT->click();
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(last.Kind, TPseudoTableKind::StandardPressure);
    EXPECT_EQ(last.Rows(), 10);
    w->BtnCalcAct_S_PTT_PPT->click();
    EXPECT_EQ(tables, 2);
    EXPECT_EQ(last.Columns.size(), 4u);
    EXPECT_TRUE(messages.empty());

    // Captions by language; another language keeps them.
    w->ApplyLanguage("english");
    EXPECT_EQ(w->windowTitle(), "PPT");
    EXPECT_EQ(w->BtnCalcAct_S_PTT->text(), "Actual standard pseudotime");
    w->ApplyLanguage("russian");
    EXPECT_EQ(w->windowTitle(), "PPT");
    w->ApplyLanguage("chinese");
    EXPECT_EQ(w->BtnCalcS_PTT->text(), QStringLiteral("计算标准化拟时间对应表"));
    made.reset();
    session.Close();
}

// A table computed on the test data when the data has no points is refused in
// the program's words and language, never with the engine's text.
TEST(PseudoTableWindows, TablesOfTestDataWithoutPointsAreRefusedInTheProgramsWords) {
    test::TApplicationUser app;
    test::TTempDir folder;
    TdmMain dm(test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", folder.Path()));
    for (const std::string language : {"chinese", "english"}) {
        TDocumentSession session;
        session.CurrentState.CurrentLanguageName = language;
        session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(session, folder.Path() / ("gas-" + language + ".tavix"),
                          {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Gas});
        TAnalysisDataManager& data = session.DataManager()->AnalysisData;
        data.CurrentData.Count = 0;
        data.PressureHistory.Count = 0;
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TCacPPTFrm", {nullptr, &session, &dm, nullptr});
        auto* w = dynamic_cast<TCacPPTFrm*>(made.get());
        ASSERT_NE(w, nullptr);
        w->ApplyLanguage(language);
        std::vector<std::string> messages;
        w->ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        int tables = 0;
        w->ShowModal = [&](QDialog&) { ++tables; };
        for (QPushButton* button :
             {w->BtnCalcS_PTT, w->BtnCalcAct_S_PTT, w->BtnCalcAct_S_PPT, w->BtnCalcAct_S_PTT_PPT}) {
            messages.clear();
            button->click();
            ASSERT_EQ(messages.size(), 1u) << button->objectName().toStdString();
            EXPECT_EQ(messages[0], GetMessageText("message7484", language))
                << button->objectName().toStdString();
        }
        EXPECT_EQ(tables, 0);
        made.reset();
        session.Close();
    }
}

// In each language and unit system the conditions ask the pressures in the
// system's unit and the table shows its pressures in it, with the unit in the
// headers and the pressure's four decimals: a maximum typed as 5801.51 psi
// (40 MPa by 1 psi = 6894.757293168 Pa) gives a table that ends at 40 MPa.
TEST(PseudoTableWindows, ConditionsAndTableInTheChosenUnits) {
    struct Case {
        const char* Language;
        const char* Units;
        const char* Typed;
        QString MaxLabel, PressureHeader;
        double Factor; // shown per MPa
    };
    const double psiPerMpa = 1e6 / 6894.757293168;
    const Case cases[] = {
        {"chinese", "StandUnit", "40", QStringLiteral("最大压力 (MPa)"),
         QStringLiteral("压力 (MPa)"), 1.0},
        {"chinese", "FieldUnit", "5801.51", QStringLiteral("最大压力 (psi)"),
         QStringLiteral("压力 (psi)"), psiPerMpa},
        {"english", "StandUnit", "40", "Maximum pressure (MPa)", "Pressure (MPa)", 1.0},
        {"english", "FieldUnit", "5801.51", "Maximum pressure (psi)", "Pressure (psi)", psiPerMpa},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Language) + " " + c.Units);
        test::TApplicationUser app;
        test::TTempDir folder;
        TdmMain dm(test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", folder.Path()));
        dm.UnitSystem = c.Units;
        TDocumentSession session;
        session.CurrentState.CurrentLanguageName = c.Language;
        session.CurrentState.CurrentUnitName = c.Units;
        WriteDemoDocument(session, folder.Path() / "gas.tavix",
                          {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Gas});
        TCacPPTFrm w(&session);
        w.ApplyLanguage(c.Language);
        std::vector<std::string> messages;
        w.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
        const TPseudoTableInput in = PseudoTableInput(*session.DataManager());
        const double largest = *std::max_element(in.Pressures.begin() + 1, in.Pressures.end());
        bool shown = false;
        w.ShowModal = [&](QDialog& d) {
            if (auto* p = dynamic_cast<TPPTCon_Params_Frm*>(&d)) {
                p->ApplyLanguage(c.Language);
                EXPECT_EQ(p->findChild<QLabel*>("Edit2Label")->text(), c.MaxLabel);
                // The unit file's factor holds seven significant digits.
                EXPECT_NEAR(p->Edit2->text().toDouble(), largest * c.Factor,
                            6e-5 + 5e-7 * largest * c.Factor);
                p->Edit2->setText(c.Typed);
                p->Edit3->setText("5");
                p->SpeedButton1Click();
            } else if (auto* t = dynamic_cast<TTablePTShowFrm*>(&d)) {
                shown = true;
                QTableWidget* grid = t->StringGrid1;
                EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), c.PressureHeader);
                const int last = grid->rowCount() - 1;
                ASSERT_GE(last, 0);
                // The last row is the maximum: 40 MPa within the typed digits.
                EXPECT_NEAR(t->Table().Columns[0][static_cast<size_t>(last)], 40.0, 5e-5);
                const QString cell = grid->item(last, 1)->text();
                EXPECT_EQ(cell.size() - cell.indexOf('.') - 1, 4) << cell.toStdString();
                EXPECT_NEAR(cell.toDouble(), 40.0 * c.Factor, 1e-3);
            }
        };
        w.BtnCalcS_PPT->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(messages.empty());
        session.Close();
    }
}

} // namespace
} // namespace tavix
