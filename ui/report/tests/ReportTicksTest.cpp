// The user's ticks from the click to the Word file, through the report window
// with the document's own fill and the standard export: rows unticked stay so
// while other nodes are shown and through an export, the state saved with
// SaveStateBtn brings them back to a window of the program closed and started
// again on the same home, and the exported .docx (read back with python-docx) leaves exactly those
// rows out. The catalogue's tool buttons are there and act.

#include "GuiTestSupport.h"
#include "RecordingNotifier.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/ProgressForm.h"
#include "tavix/ui/report/ReportForm.h"
#include "tavix/ui/report/ReportWindows.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace tavix {
namespace {

namespace fs = std::filesystem;

struct TTicksFixture {
    // With a program folder given: the program's data are read from it.
    explicit TTicksFixture(const std::string& language = "chinese",
                           const fs::path& programFolder = {},
                           TDemoDocumentSpec spec = {.State = TDemoState::ModelChosen,
                                                     .ReportData = true,
                                                     .StoredResults = true})
        : Language(language),
          ProgramFolder(programFolder.empty() ? fs::path(TAVIX_SOURCE_DIR) / "data"
                                              : programFolder) {
        Start();
        WriteDemoDocument(*Session, File, spec);
    }
    // What the program's start-up builds beneath the report window: the main data
    // module on the program and private folders, the model factory and the
    // document session in the language and units.
    void Start() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramFolder, Folder.Path()));
        Factory = std::make_unique<TModelFactory>();
        Session = std::make_unique<TDocumentSession>();
        Session->CurrentState.CurrentLanguageName = Language;
        Session->CurrentState.CurrentUnitName = "StandUnit";
        Session->ModelFactory = [this](const std::string& code, const TModelCreation& m) {
            return Factory->CreateModel(code, m);
        };
    }
    // The program closed and started again on the same home and folders: the
    // document closed, every object the start-up built destroyed and built anew,
    // the document opened from its file. Whatever a window shows afterwards comes
    // back from the files only. Windows opened before must be gone.
    void Restart() {
        Session->Close();
        Session.reset();
        Factory.reset();
        Main.reset();
        Start();
        Session->Open(File);
        ASSERT_TRUE(Session->IsOpen()) << File;
    }
    // The window as the registry makes it: the document's fill, and the standard
    // export's progress window run to the end into Target.
    std::unique_ptr<TS_ReportFrm> Open() {
        TWindowRegistry registry;
        RegisterReportWindows(
            registry, {nullptr, [this](TDocumentSession& session, QWidget* parent) {
                           return std::make_unique<TProgressExport>(
                               session, parent,
                               [this](std::unique_ptr<TS_ProgressFrm> form) { RunExport(*form); });
                       }});
        std::unique_ptr<QWidget> made =
            registry.Create("TS_ReportFrm", {nullptr, Session.get(), Main.get(), nullptr});
        std::unique_ptr<TS_ReportFrm> window(dynamic_cast<TS_ReportFrm*>(made.get()));
        EXPECT_NE(window, nullptr);
        made.release();
        window->ShowMessage = [this](const std::string& text) { Messages.push_back(text); };
        window->Ask = [](const std::string&) { return true; };
        window->show();
        return window;
    }
    void RunExport(TS_ProgressFrm& form) {
        fs::remove(Target);
        form.Presenter().SetFilePath(Target);
        form.FilePathEdit()->setText(QString::fromStdString(Target.string()));
        form.ShowMessage = [this](const std::string& text, const std::string&) {
            Messages.push_back(text);
        };
        form.AskReplace = [](const std::string&) { return true; };
        form.show();
        form.findChild<QPushButton*>("ExportBtn")->click();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form.Presenter().State() == TExportProgressPresenter::TState::Closed; },
            60000));
        EXPECT_TRUE(form.Presenter().Result().Written()) << form.Presenter().Result().Message;
        ++Exports;
    }
    // Focuses the catalogue node of an index, as a click on it does.
    static void Click(TS_ReportFrm& w, const char* index) {
        for (QTreeWidgetItemIterator it(w.CatTree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(index)) {
                w.CatTree->setCurrentItem(*it, 1);
                return;
            }
        }
        std::string all;
        for (QTreeWidgetItemIterator it(w.CatTree); *it; ++it) {
            all += (*it)->data(0, Qt::UserRole).toString().toStdString() + " ";
        }
        ADD_FAILURE() << "no catalogue node " << index << " in " << all;
    }
    // The first text cells of the rows the window shows.
    static std::vector<std::string> ItemCaptions(TS_ReportFrm& w) {
        std::vector<std::string> out;
        for (int r = 0; r < w.DataTree->rowCount(); ++r) {
            out.push_back(ToUtf8(w.DataTree->item(r, 1)->text()));
        }
        return out;
    }
    static std::vector<std::string> RecordCaptions(TS_ReportFrm& w) {
        std::vector<std::string> out;
        for (int r = 0; r < w.RecDataTree->topLevelItemCount(); ++r) {
            out.push_back(ToUtf8(w.RecDataTree->topLevelItem(r)->text(1)));
        }
        return out;
    }
    // The texts of every table cell of the exported report (with paragraphs: every
    // paragraph first), read with python-docx.
    std::string ReportTableText(bool paragraphs = false) const {
        QProcess python;
        python.start("/usr/bin/python3",
                     {"-c",
                      "import sys, docx\n"
                      "d = docx.Document(sys.argv[1])\n"
                      "if sys.argv[2] == '1':\n"
                      "    for p in d.paragraphs:\n"
                      "        print(p.text)\n"
                      "for t in d.tables:\n"
                      "    for row in t.rows:\n"
                      "        print('|'.join(c.text for c in row.cells))\n",
                      QString::fromStdString(Target.string()), paragraphs ? "1" : "0"});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return python.readAllStandardOutput().toStdString();
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    test::TScopedTavixHome Home{Folder.Path() / "home"};
    std::string Language;
    fs::path ProgramFolder;
    std::unique_ptr<TdmMain> Main;
    std::unique_ptr<TModelFactory> Factory;
    std::unique_ptr<TDocumentSession> Session;
    fs::path File = Folder.Path() / "oil.tavix";
    fs::path Target = Folder.Path() / "report.docx";
    std::vector<std::string> Messages;
    int Exports = 0;
};

TEST(ReportTicks, UntickedRowsStayOutFromTheClickThroughSavedStateToTheWordFile) {
    TTicksFixture f;
    std::string parameter, result;
    std::vector<std::string> parameters, results;
    {
        auto w = f.Open();
        TTicksFixture::Click(*w, "24");
        ASSERT_EQ(w->Pages->currentWidget(), w->DataTree);
        parameters = TTicksFixture::ItemCaptions(*w);
        ASSERT_GE(parameters.size(), 3u);
        parameter = parameters[1];
        w->DataTree->item(1, 0)->setCheckState(Qt::Unchecked);

        TTicksFixture::Click(*w, "44");
        ASSERT_EQ(w->Pages->currentWidget(), w->RecDataTree);
        results = TTicksFixture::RecordCaptions(*w);
        ASSERT_GE(results.size(), 2u);
        result = results[1];
        w->RecDataTree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

        // Elsewhere and back: both rows keep the user's tick.
        TTicksFixture::Click(*w, "0");
        TTicksFixture::Click(*w, "24");
        EXPECT_EQ(w->DataTree->item(1, 0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(w->DataTree->item(0, 0)->checkState(), Qt::Checked);
        TTicksFixture::Click(*w, "44");
        EXPECT_EQ(w->RecDataTree->topLevelItem(1)->checkState(0), Qt::Unchecked);
        // An export collects every table again; the ticks stay.
        w->ExportBtn->click();
        ASSERT_EQ(f.Exports, 1);
        const std::string first = f.ReportTableText();
        EXPECT_EQ(first.find(parameter), std::string::npos) << first;
        EXPECT_EQ(first.find(result), std::string::npos) << first;

        w->SaveStateBtn->click();
        EXPECT_TRUE(f.Messages.empty()) << f.Messages.front();
        w->close();
    }
    // The program closed (window, document session, main data module) and started
    // again on the same home: the ticks come back from the saved state's files.
    f.Restart();
    auto w = f.Open();
    TTicksFixture::Click(*w, "24");
    EXPECT_EQ(w->DataTree->item(1, 0)->checkState(), Qt::Unchecked);
    TTicksFixture::Click(*w, "44");
    EXPECT_EQ(w->RecDataTree->topLevelItem(1)->checkState(0), Qt::Unchecked);
    w->ExportBtn->click();
    ASSERT_EQ(f.Exports, 2);
    const std::string text = f.ReportTableText();
    EXPECT_EQ(text.find(parameter), std::string::npos) << parameter << "\n" << text;
    EXPECT_EQ(text.find(result), std::string::npos) << result << "\n" << text;
    for (const auto* rows : {&parameters, &results}) {
        for (const std::string& caption : *rows) {
            if (caption != parameter && caption != result) {
                EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
            }
        }
    }
}

// The memo of the test's purpose offers the template's ready phrases on a tool
// bar over it: a chosen phrase is appended on a line of its own (once), marks the
// document modified, is saved with it and reaches the Word file; the other memos
// have no tool bar. The results table of many columns keeps fixed widths (160,
// then 80) and the record table shown next fits its columns again.
TEST(ReportTicks, PurposeMemoTakesReadyPhrasesAndTheResultsTableKeepsFixedWidths) {
    TTicksFixture f;
    // The phrases of the purpose in the installed oil templates.
    const std::vector<std::string> phrases{"求取地层参数", "评价完井效果", "判断边界性质",
                                           "计算平均地层压力", "评价增产措施效果"};
    std::string before;
    {
        auto w = f.Open();
        TTicksFixture::Click(*w, "1");
        ASSERT_EQ(w->Pages->currentWidget(), w->MemoTree->parentWidget());
        EXPECT_TRUE(w->MemoToolBar->isVisible());
        ASSERT_TRUE(w->SelectsCBx->isEnabled());
        std::vector<std::string> offered;
        for (int i = 0; i < w->SelectsCBx->count(); ++i) {
            offered.push_back(ToUtf8(w->SelectsCBx->itemText(i)));
        }
        EXPECT_EQ(offered, phrases);
        const TReportData& memo = w->Presenter().View().Items->GetItem(0);
        before = memo.GetText();
        f.Session->SetModified(false);

        struct TChoice {
            int Index;
            std::string Memo; // the memo's text after the choice
            bool Modified;
        };
        const TChoice choices[] = {
            {0, before + phrases[0] + "\r\n", true},
            {3, before + phrases[0] + "\r\n" + phrases[3] + "\r\n", true},
            {0, before + phrases[0] + "\r\n" + phrases[3] + "\r\n", false}, // already there
        };
        for (const TChoice& c : choices) {
            SCOPED_TRACE(c.Index);
            f.Session->SetModified(false);
            w->SelectsCBx->activated(c.Index);
            EXPECT_EQ(w->Presenter().View().Items->GetItem(0).GetText(), c.Memo);
            EXPECT_EQ(f.Session->IsModified(), c.Modified);
            EXPECT_EQ(w->focusWidget(), w->MemoTree) << "the memo takes the keys again";
        }
        const QString shown = w->MemoTree->toPlainText();
        for (int i : {0, 3}) {
            EXPECT_TRUE(shown.contains(ToQString(phrases[static_cast<size_t>(i)])));
        }

        for (const char* other : {"5", "42"}) {
            TTicksFixture::Click(*w, other);
            EXPECT_EQ(w->Pages->currentWidget(), w->MemoTree->parentWidget()) << other;
            EXPECT_FALSE(w->MemoToolBar->isVisible()) << other;
        }

        TTicksFixture::Click(*w, "44");
        ASSERT_EQ(w->Pages->currentWidget(), w->RecDataTree);
        ASSERT_GE(w->RecDataTree->columnCount(), 3);
        EXPECT_FALSE(w->RecDataTree->header()->stretchLastSection());
        for (int k = 0; k < w->RecDataTree->columnCount(); ++k) {
            EXPECT_EQ(w->RecDataTree->columnWidth(k), k == 0 ? 160 : 80) << k;
        }
        TTicksFixture::Click(*w, "6157");
        ASSERT_EQ(w->Pages->currentWidget(), w->RecDataTree);
        EXPECT_TRUE(w->RecDataTree->header()->stretchLastSection());
        // Fitted: fitting the columns again changes no width.
        for (int k = 0; k + 1 < w->RecDataTree->columnCount(); ++k) {
            const int shownWidth = w->RecDataTree->columnWidth(k);
            w->RecDataTree->resizeColumnToContents(k);
            EXPECT_EQ(w->RecDataTree->columnWidth(k), shownWidth) << k;
        }

        w->ExportBtn->click();
        ASSERT_EQ(f.Exports, 1);
        const std::string text = f.ReportTableText(true);
        EXPECT_NE(text.find(phrases[0]), std::string::npos) << text;
        EXPECT_NE(text.find(phrases[3]), std::string::npos) << text;
        w->close();
    }
    // Saved with the document and back after the program started again.
    f.Session->Save();
    f.Restart();
    auto w = f.Open();
    TTicksFixture::Click(*w, "1");
    EXPECT_EQ(w->Presenter().View().Items->GetItem(0).GetText(),
              before + phrases[0] + "\r\n" + phrases[3] + "\r\n");
}

// Coded values by their names, the flow-period type computed and memo 43 the
// model's name, in the window and in the Word file, in both languages.
TEST(ReportTicks, CodedValuesFlowPeriodTypeAndModelNameAreShownByName) {
    struct TCase {
        std::string Language;
        std::vector<std::string> Names; // well sort, fluid type, test-well type, period type
        std::string Model;
    };
    const TCase cases[] = {
        {"chinese", {"直井", "油单相", "常规试井", "单流动期压力恢复"}, "均质无限大"},
        {"english",
         {"Vertical well", "Oil, single phase", "Conventional test", "Single: build-up"},
         "Vertical well, homogeneous, infinite model"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Language);
        TTicksFixture f(c.Language);
        auto w = f.Open();
        std::string shown;
        for (const char* node : {"0", "21", "31"}) {
            TTicksFixture::Click(*w, node);
            for (int r = 0; r < w->DataTree->rowCount(); ++r) {
                shown += ToUtf8(w->DataTree->item(r, 2)->text()) + "\n";
            }
        }
        for (const std::string& name : c.Names) {
            EXPECT_NE(shown.find(name + "\n"), std::string::npos) << name << "\n" << shown;
        }
        TTicksFixture::Click(*w, "43");
        EXPECT_EQ(ToUtf8(w->MemoTree->toPlainText()), c.Model);
        w->ExportBtn->click();
        ASSERT_EQ(f.Exports, 1);
        const std::string text = f.ReportTableText(true);
        for (const std::string& name : c.Names) {
            EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
        }
        EXPECT_NE(text.find(c.Model), std::string::npos) << text;
    }
}

// Units on screen as the Word report prints them, in both languages: the unit
// column's labels ("rm³/sm³", not the unit file's "rm3/sm3") and the units in the
// columns' titles; the rest of a title as it is.
TEST(ReportTicks, UnitsAreShownInTheirWrittenForm) {
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        TTicksFixture f(language);
        auto w = f.Open();
        const auto ascii = [](const QString& text) {
            return text.contains("rm3") || text.contains("um2") || text.contains("m3/") ||
                   text.contains("m^");
        };
        TTicksFixture::Click(*w, "24");
        ASSERT_EQ(w->Pages->currentWidget(), w->DataTree);
        int bo = 0;
        for (int r = 0; r < w->DataTree->rowCount(); ++r) {
            const QString unit = w->DataTree->item(r, 3)->text();
            EXPECT_FALSE(ascii(unit))
                << ToUtf8(w->DataTree->item(r, 1)->text()) << ": " << ToUtf8(unit);
            bo += unit == QString::fromUtf8("rm³/sm³") ? 1 : 0;
        }
        EXPECT_GE(bo, 1) << "the oil's formation volume factor";
        for (const char* node : {"44", "6157"}) {
            TTicksFixture::Click(*w, node);
            ASSERT_EQ(w->Pages->currentWidget(), w->RecDataTree) << node;
            for (int c = 0; c < w->RecDataTree->columnCount(); ++c) {
                const QString title = w->RecDataTree->headerItem()->text(c);
                EXPECT_FALSE(ascii(title)) << node << ": " << ToUtf8(title);
                for (QTreeWidgetItemIterator it(w->RecDataTree); *it; ++it)
                    EXPECT_FALSE(ascii((*it)->text(c))) << node << ": " << ToUtf8((*it)->text(c));
            }
        }
    }
}

// A temperature recorded beside the pressure in the gauge's file: the current
// period's grid in the window and its table in the Word file have a temperature
// column, each value the one recorded at its pressure's time, and none where the
// gauge recorded no temperature at that time. The hand-made record gives sample
// i of the pressure 80 + 0.001 i degrees C, none to every seventh sample, and 79
// at a time the pressure lacks, which no row may show.
TEST(ReportTicks, TheTemperatureBesideThePressureIsShownAndExportedAtEachTime) {
    TTicksFixture f(
        "english", {},
        {.State = TDemoState::ModelChosen, .GaugeTemperature = true, .ReportData = true});
    const TAnalysisDataManager& a = f.Session->DataManager()->AnalysisData;
    const TData& period = a.PeriodData;
    ASSERT_GT(period.Count, 20);
    // The expected cell of each of the period's points, by its sample in the record.
    std::vector<std::string> expected;
    for (int i = 1; i <= period.Count; ++i) {
        const auto& times = a.PressureHistory.Time;
        const auto at = std::find(times.begin() + 1, times.end(), period.T[i]);
        ASSERT_NE(at, times.end()) << period.T[i];
        const auto sample = static_cast<std::size_t>(at - times.begin());
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", 80 + 0.001 * static_cast<double>(sample));
        expected.push_back(sample % 7 == 0 ? std::string() : std::string(text));
    }
    ASSERT_NE(std::count(expected.begin(), expected.end(), ""), 0) << "no missing sample";

    auto w = f.Open();
    // The basic report leaves the test data out; the whole catalogue brings them.
    w->ResetBtn->click();
    TTicksFixture::Click(*w, "623");
    ASSERT_EQ(w->Pages->currentWidget(), w->TestDataTree);
    QTableWidget& grid = *w->TestDataTree;
    int column = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.horizontalHeaderItem(c)->text() == QStringLiteral("Temperature")) {
            column = c;
        }
    }
    ASSERT_GE(column, 3) << "no temperature column after the time and the pressure";
    ASSERT_EQ(grid.rowCount(), period.Count);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const QTableWidgetItem* cell = grid.item(r, column);
        EXPECT_EQ(cell ? ToUtf8(cell->text()) : std::string(), expected[static_cast<size_t>(r)])
            << "row " << r + 1;
    }

    w->ExportBtn->click();
    ASSERT_EQ(f.Exports, 1);
    const std::string text = f.ReportTableText();
    const std::string header = "No.|Time(h)|Pressure(MPa)|Rate|Temperature\n";
    size_t at = text.find(header);
    ASSERT_NE(at, std::string::npos) << text;
    at += header.size();
    for (size_t r = 0; r < expected.size(); ++r) {
        const size_t end = text.find('\n', at);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line + "\n" == header) {
            --r; // the header again where the table goes on
            continue;
        }
        EXPECT_EQ(line.substr(line.rfind('|') + 1), expected[r]) << line;
        EXPECT_EQ(line.substr(0, line.find('|')), std::to_string(r + 1)) << line;
    }
    // The last part ends at the last point: blank rows under it would run onto a
    // page of their own as an empty table.
    const std::string next = text.substr(at, text.find('\n', at) - at);
    EXPECT_TRUE(next.empty() || next.find_first_not_of('|') != std::string::npos)
        << "a blank row after the last point";
}

// A result table whose template (edited by the user) is short of titles is filled
// as far as its titles go: the set-up names the table and the rows whose values
// were left out, fills and writes every other table, and the window goes on
// working.
TEST(ReportTicks, ABrokenResultTemplateIsNamedAndTheRestIsExported) {
    test::TTempDir program;
    fs::copy(fs::path(TAVIX_SOURCE_DIR) / "data", program.Path(), fs::copy_options::recursive);
    const fs::path table = program.Path() / "Report/chinese/oil/Basic_table.xml";
    std::string xml = ReadFileBytes(table);
    const size_t at = xml.find("<table id=\"44\"");
    ASSERT_NE(at, std::string::npos);
    // The first two titles kept, the value and unit columns gone.
    const size_t from = xml.find("<column title=\"线性流图\"", at);
    const size_t to = xml.find("</columns>", at);
    ASSERT_LT(from, to);
    xml.erase(from, to - from);
    WriteFileAtomic(table, xml);

    test::TRecordingNotifier notifier;
    TScopedNotifier scoped(&notifier);
    TTicksFixture f("chinese", program.Path());
    auto w = f.Open();
    const auto named = [&] {
        for (const auto& m : notifier.Messages()) {
            if (m.Text.find("未填入表44：") != std::string::npos &&
                m.Text.find("(K)") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(named());
    EXPECT_TRUE(w->ExportBtn->isEnabled());
    TTicksFixture::Click(*w, "44");
    TTicksFixture::Click(*w, "24");
    EXPECT_EQ(w->Pages->currentWidget(), w->DataTree);
    w->ExportBtn->click();
    ASSERT_EQ(f.Exports, 1);
    const std::string text = f.ReportTableText();
    EXPECT_NE(text.find("有效厚度"), std::string::npos) << text; // the reservoir data
    EXPECT_NE(text.find("原油体积系数"), std::string::npos) << text;
}

// The catalogue's tool bar: none and all ticked, the defaults saved (the user's
// copy of the tree) and loaded, the whole catalogue loaded ticked.
TEST(ReportTicks, CatalogueButtonsTickSaveAndLoadTheDefaults) {
    TTicksFixture f;
    auto w = f.Open();
    const auto ticks = [&] {
        std::vector<bool> out;
        for (const TCatalogueNode* node : w->Presenter().Catalogue().Nodes()) {
            out.push_back(node->Checked);
        }
        return out;
    };
    const std::size_t shown = ticks().size();
    w->AllNotBtn->click();
    for (bool t : ticks()) {
        EXPECT_FALSE(t);
    }
    w->AllSelectBtn->click();
    for (bool t : ticks()) {
        EXPECT_TRUE(t);
    }
    // Item 24 unticked and saved as a default: it is left out after loading them.
    TCatalogueNode* flow = w->Presenter().Catalogue().FindNode("24");
    ASSERT_NE(flow, nullptr);
    w->Presenter().Catalogue().SetTick(*flow, false);
    w->SaveDefaultBtn->click();
    EXPECT_TRUE(f.Messages.empty());
    EXPECT_EQ(w->Presenter().Catalogue().FindNode("24"), nullptr);
    w->LoadDefaultBtn->click();
    EXPECT_EQ(w->Presenter().Catalogue().FindNode("24"), nullptr);
    w->ResetBtn->click();
    ASSERT_NE(w->Presenter().Catalogue().FindNode("24"), nullptr);
    EXPECT_GE(ticks().size(), shown);
    // A saved catalogue that no longer reads is named and passed over: the
    // template's defaults are shown.
    const fs::path saved = w->Presenter().TemplateSet()->Paths.UserTree;
    ASSERT_TRUE(fs::exists(saved));
    WriteFileAtomic(saved, "<root><item id=\"1\" caption=");
    {
        test::TRecordingNotifier notifier;
        TScopedNotifier scoped(&notifier);
        auto again = f.Open();
        ASSERT_FALSE(notifier.Messages().empty());
        const std::string said = notifier.Messages().back().Text;
        EXPECT_NE(said.find(saved.filename().string()), std::string::npos) << said;
        EXPECT_NE(again->Presenter().Catalogue().FindNode("24"), nullptr);
    }
    w->AllColpandBtn->click();
    EXPECT_FALSE(w->CatTree->topLevelItem(0)->isExpanded());
    w->AllExpandBtn->click();
    EXPECT_TRUE(w->CatTree->topLevelItem(0)->isExpanded());
}

} // namespace
} // namespace tavix
