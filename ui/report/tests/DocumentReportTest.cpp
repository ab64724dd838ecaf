// The exports' snapshots taken from a demonstration document: what the customer
// formats fill each placeholder with, and the standard report the progress window
// is registered to write.

#include "tavix/report/export/DocumentReport.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/export/CustomExport.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/ProgressForm.h"
#include "tavix/ui/report/ReportForm.h"
#include "tavix/ui/report/ReportWindows.h"
#include "tavix/word/Template.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace tavix {
namespace {

namespace fs = std::filesystem;

struct TDocumentReportTest : ::testing::Test {
    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main = std::make_unique<TdmMain>(
        test::TestProgramFolders(fs::path(TAVIX_SOURCE_DIR) / "data", Folder.Path()));
    TDocumentSession Session;

    TDocumentReportTest() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "oil.tavix",
                          {.State = TDemoState::ModelChosen, .ChartPictures = true});
    }
};

// Cover items take the text after the first comma whatever the flag; a flag alone
// gives the empty text; "[CW]" comes from the well item before the water
// compressibility; a result the document does not hold is left in place.
TEST_F(TDocumentReportTest, CustomValuesComeInTheirOrderFromTheirSources) {
    const fs::path additional = Folder.Path() / "Additional_Info.ini";
    const fs::path content = Folder.Path() / "Ostrel_content.srpt";
    std::ofstream(additional) << "[CoverTable]\n4=0,直井\n5=1\n12=1,塔维研究院\n";
    std::ofstream(content) << "[WellBaseInfoTable]\n8=1,沙三段\n";
    TCustomSources sources;
    sources.AdditionalInfo = additional;
    sources.Content = content;
    sources.UnitSystem = "StandUnit";
    const TCustomSnapshot s = TakeCustomSnapshot(TCustomFormat::Semblor, *Session.DataManager(),
                                                 Session.AnalysisParams, sources);
    std::map<std::string, std::optional<std::string>> first;
    std::vector<std::string> order;
    for (const auto& [placeholder, value] : s.Values) {
        order.push_back(placeholder);
        first.emplace(placeholder, value); // the first of a placeholder is the one filled
    }
    EXPECT_EQ(order.front(), "[JX]");
    EXPECT_EQ(first["[JX]"], "直井");
    EXPECT_EQ(first["[QK]"], "");
    EXPECT_EQ(first["[解释单位]"], "塔维研究院");
    EXPECT_EQ(first["[CW]"], "沙三段");
    const auto well = std::find(order.begin(), order.end(), "[CW]");
    EXPECT_NE(std::find(well + 1, order.end(), "[CW]"), order.end());
    EXPECT_EQ(first["[JM]"], "Demo-1");
    EXPECT_EQ(first["[K]"], std::nullopt);
    EXPECT_EQ(s.Pictures.size(), DemoChartPictures().size());
    ASSERT_TRUE(s.PressHistory);
    EXPECT_GT(s.PressHistory->Count, 100);
}

// The report as the window shows it on opening lists the stored pictures and the
// pressure history, and the snapshot holds them as the catalogue ticks them.
TEST_F(TDocumentReportTest, TheOpenedReportHoldsThePicturesAndTheHistory) {
    const TDocumentReport report(Session, 1, "chinese");
    TSnapshotOptions options;
    options.ReportKind = 1;
    const TReportSnapshot s = report.Snapshot(options);
    int pictures = 0;
    for (const TSnapshotNode& node : s.Nodes) {
        pictures += node.Index.rfind("611,", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1); // the model-diagnosis picture, listed under its group
    EXPECT_EQ(s.Pictures.size(), DemoChartPictures().size());
    const int history = s.FindTestDataIndex("6221");
    ASSERT_GE(history, 0);
    EXPECT_EQ(s.TestData[static_cast<size_t>(history)].Kind, TReportTestData::PressureHistory);
    EXPECT_EQ(s.TestData[static_cast<size_t>(history)].Data->Count,
              Session.DataManager()->AnalysisData.PressureHistory.Count);
}

// The windows as the program registers them: each takes its snapshot from the open
// document when it is made and writes a file that opens again.
TEST_F(TDocumentReportTest, TheRegisteredWindowsWriteTheDocumentsReports) {
    test::TScopedTavixHome home(Folder.Path() / "home");
    TWindowRegistry registry;
    // The demonstration document's text sections are unwritten: the export names
    // them first, and the user goes on.
    RegisterReportWindows(registry, {}, [](const std::string&) { return true; });
    // The standard report shows the stored pictures' titles (its tables wait for
    // the report fill); the customer format the well name.
    const std::pair<const char*, const char*> windows[] = {{"TS_ProgressFrm", "双对数诊断图"},
                                                           {"TS_CustomProgressFrm", "Demo-1"}};
    for (const auto& [name, shown] : windows) {
        std::unique_ptr<QWidget> made =
            registry.Create(name, {nullptr, &Session, Main.get(), nullptr});
        auto* form = dynamic_cast<TS_ProgressFrm*>(made.get());
        ASSERT_NE(form, nullptr) << name;
        EXPECT_EQ(form->objectName().toStdString(), name);
        const fs::path target = Folder.Path() / (std::string(name) + ".docx");
        form->Presenter().SetFilePath(target);
        std::vector<std::string> messages;
        form->ShowMessage = [&](const std::string& text, const std::string&) {
            messages.push_back(text);
        };
        QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form->Presenter().State() == TExportProgressPresenter::TState::Closed; },
            60000));
        ASSERT_TRUE(form->Presenter().Result().Written())
            << name << ": " << form->Presenter().Result().Message;
        EXPECT_TRUE(messages.empty()) << messages.front();
        const word::TDocxTemplate written = word::TDocxTemplate::Open(target);
        EXPECT_NE(written.BodyText().find(shown), std::string::npos) << name;
    }
}

// The report window's export buttons hand the window's own catalogue and
// collected tables to the progress window: a table unticked in the window is not
// in the written report, whichever button is pressed.
TEST_F(TDocumentReportTest, ATableUntickedInTheReportWindowIsNotExported) {
    test::TScopedTavixHome home(Folder.Path() / "home");
    const fs::path target = Folder.Path() / "window.docx";
    std::string message;
    TWindowRegistry registry;
    RegisterReportWindows(registry,
                          {nullptr, [&](TDocumentSession& session, QWidget* parent) {
                               return std::make_unique<TProgressExport>(
                                   session, parent, [&](std::unique_ptr<TS_ProgressFrm> form) {
                                       form->Presenter().SetFilePath(target);
                                       form->AskReplace = [](const std::string&) { return true; };
                                       QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
                                       const bool closed = QTest::qWaitFor(
                                           [&] {
                                               return form->Presenter().State() ==
                                                      TExportProgressPresenter::TState::Closed;
                                           },
                                           60000);
                                       EXPECT_TRUE(closed) << "the export did not finish";
                                       message = form->Presenter().Result().Message;
                                   });
                           }});
    std::unique_ptr<QWidget> made =
        registry.Create("TS_ReportFrm", {nullptr, &Session, Main.get(), nullptr});
    auto* window = dynamic_cast<TS_ReportFrm*>(made.get());
    ASSERT_NE(window, nullptr);
    // The demonstration document's text sections are unwritten: the export
    // names them first, and the user goes on.
    window->Ask = [](const std::string&) { return true; };
    auto exported = [&](QAbstractButton* button) {
        std::filesystem::remove(target);
        button->click();
        EXPECT_TRUE(message.empty()) << message;
        return word::TDocxTemplate::Open(target).BodyText();
    };
    // The fluid properties (24) and the well data (21) are ticked by default.
    const TCatalogueNode* fluidNode = window->Presenter().Catalogue().FindNode("24");
    const TCatalogueNode* wellNode = window->Presenter().Catalogue().FindNode("21");
    ASSERT_TRUE(fluidNode && wellNode);
    const std::string fluid = fluidNode->Caption, well = wellNode->Caption;
    std::string body = exported(window->ExportBtn);
    ASSERT_NE(body.find(fluid), std::string::npos);
    ASSERT_NE(body.find(well), std::string::npos);

    // Unticked as the user does, in the window's catalogue.
    QList<QTreeWidgetItem*> rows =
        window->CatTree->findItems(QString::fromStdString(fluid), Qt::MatchRecursive, 1);
    ASSERT_EQ(rows.size(), 1);
    rows.front()->setCheckState(0, Qt::Unchecked);
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(window->ExportBtn),
                                    static_cast<QAbstractButton*>(window->btnOutput)}) {
        body = exported(button);
        EXPECT_EQ(body.find(fluid), std::string::npos);
        EXPECT_NE(body.find(well), std::string::npos);
    }
}

} // namespace
} // namespace tavix
