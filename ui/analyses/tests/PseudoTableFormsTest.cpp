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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The PPT window the analyses' registry makes over a demonstration gas document
// with its period selected; what the window says goes to Messages.
class PseudoTableWindows : public ::testing::Test {
protected:
    void TearDown() override { Close(); }

    // A fresh session in the language and unit system, its document `name` in the
    // test's folder; `edit` changes the document's data before the window opens.
    TCacPPTFrm* Open(const std::string& language, const std::string& units, const std::string& name,
                     const std::function<void(TDataManager&)>& edit = {}) {
        Close();
        Session = std::make_unique<TDocumentSession>();
        Session->CurrentState.CurrentLanguageName = language;
        Session->CurrentState.CurrentUnitName = units;
        WriteDemoDocument(*Session, Folder.Path() / name,
                          {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Gas});
        if (edit) {
            edit(*Session->DataManager());
        }
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        Made = registry.Create("TCacPPTFrm", {nullptr, Session.get(), &Dm, nullptr});
        auto* w = dynamic_cast<TCacPPTFrm*>(Made.get());
        if (w != nullptr) {
            Messages.clear();
            w->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        }
        return w;
    }

    // The window first, then its session.
    void Close() {
        Made.reset();
        if (Session) {
            Session->Close();
            Session.reset();
        }
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    TdmMain Dm{test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path())};
    std::unique_ptr<TDocumentSession> Session;
    std::unique_ptr<QWidget> Made;
    std::vector<std::string> Messages;
};

TEST_F(PseudoTableWindows, ConditionsTableAndExport) {
    TCacPPTFrm* w = Open("chinese", "StandUnit", "gas.tavix");
    ASSERT_NE(w, nullptr);

    // The conditions: filled, empty refused, then a table of n - 1 rows.
    int tables = 0;
    TPseudoTable last;
    w->ShowModal = [&](QDialog& d) {
        if (auto* c = dynamic_cast<TPPTCon_Params_Frm*>(&d)) {
            const TPseudoTableInput in = PseudoTableInput(*Session->DataManager());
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
            const fs::path out = Folder.Path() / "table.txt";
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
    EXPECT_TRUE(Messages.empty());

    // Captions by language; another language keeps them.
    w->ApplyLanguage("english");
    EXPECT_EQ(w->windowTitle(), "PPT");
    EXPECT_EQ(w->BtnCalcAct_S_PTT->text(), "Actual standard pseudotime");
    w->ApplyLanguage("russian");
    EXPECT_EQ(w->windowTitle(), "PPT");
    w->ApplyLanguage("chinese");
    EXPECT_EQ(w->BtnCalcS_PTT->text(), QStringLiteral("计算标准化拟时间对应表"));
}

// A table computed on the test data when the data has no points is refused in
// the program's words and language, never with the engine's text.
TEST_F(PseudoTableWindows, TablesOfTestDataWithoutPointsAreRefusedInTheProgramsWords) {
    for (const std::string language : {"chinese", "english"}) {
        TCacPPTFrm* w =
            Open(language, "StandUnit", "gas-" + language + ".tavix", [](TDataManager& document) {
                TAnalysisDataManager& data = document.AnalysisData;
                data.CurrentData.Count = 0;
                data.PressureHistory.Count = 0;
            });
        ASSERT_NE(w, nullptr);
        w->ApplyLanguage(language);
        int tables = 0;
        w->ShowModal = [&](QDialog&) { ++tables; };
        for (QPushButton* button :
             {w->BtnCalcS_PTT, w->BtnCalcAct_S_PTT, w->BtnCalcAct_S_PPT, w->BtnCalcAct_S_PTT_PPT}) {
            Messages.clear();
            button->click();
            ASSERT_EQ(Messages.size(), 1u) << button->objectName().toStdString();
            EXPECT_EQ(Messages[0], GetMessageText("message7484", language))
                << button->objectName().toStdString();
        }
        EXPECT_EQ(tables, 0);
    }
}

// In each language and unit system the conditions ask the pressures in the
// system's unit and the table shows its pressures in it, with the unit in the
// headers and the pressure's four decimals: a maximum typed as 5801.51 psi
// (40 MPa by 1 psi = 6894.757293168 Pa) gives a table that ends at 40 MPa.
TEST_F(PseudoTableWindows, ConditionsAndTableInTheChosenUnits) {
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
        const std::string name = std::string(c.Language) + " " + c.Units;
        SCOPED_TRACE(name);
        Dm.UnitSystem = c.Units;
        TCacPPTFrm* w = Open(c.Language, c.Units, "gas " + name + ".tavix");
        ASSERT_NE(w, nullptr);
        w->ApplyLanguage(c.Language);
        const TPseudoTableInput in = PseudoTableInput(*Session->DataManager());
        const double largest = *std::max_element(in.Pressures.begin() + 1, in.Pressures.end());
        bool shown = false;
        w->ShowModal = [&](QDialog& d) {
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
        w->BtnCalcS_PPT->click();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(Messages.empty());
    }
}

} // namespace
} // namespace tavix
