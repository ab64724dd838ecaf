// The exports' snapshots taken from a demonstration document: what the customer
// formats fill each placeholder with, and the standard report the progress window
// is registered to write.

#include "tavix/report/export/DocumentReport.h"
#include "GuiTestSupport.h"
#include "TempDir.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/ReportFiles.h"
#include "tavix/document/DataManager.h"
#include "tavix/report/SavedState.h"
#include "tavix/report/export/CustomExport.h"
#include "tavix/report/export/StandardExport.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/report/ProgressForm.h"
#include "tavix/ui/report/ReportForm.h"
#include "tavix/ui/report/ReportWindows.h"
#include "tavix/word/Package.h"
#include "tavix/word/Template.h"
#include "tavix/word/Xml.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

    // The export window as the report menu makes it; null (a failure) when the
    // registry makes another window.
    std::unique_ptr<QWidget> MakeExportWindow(TWindowRegistry& registry, TS_ProgressFrm*& form) {
        std::unique_ptr<QWidget> made =
            registry.Create("TS_ProgressFrm", {nullptr, &Session, Main.get(), nullptr});
        form = dynamic_cast<TS_ProgressFrm*>(made.get());
        EXPECT_NE(form, nullptr);
        return made;
    }

    // Exports through the export window to target (replacing it, the window's
    // messages dropped) and returns the written document's body text.
    static std::string ExportThrough(TS_ProgressFrm& form, const fs::path& target) {
        form.Presenter().SetFilePath(target);
        form.AskReplace = [](const std::string&) { return true; };
        form.ShowMessage = [](const std::string&, const std::string&) {};
        QTest::mouseClick(form.ExportBtn(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return form.Presenter().State() == TExportProgressPresenter::TState::Closed; },
            60000));
        EXPECT_TRUE(form.Presenter().Result().Written()) << form.Presenter().Result().Message;
        return word::TDocxTemplate::Open(target).BodyText();
    }
};

// Cover items take the text after the first comma whatever the flag; a flag alone
// gives the empty text; "[CW]" comes from the well item before the water
// compressibility; the results read in the report's unit system with their units,
// those the match does not store worked out from its permeability, and one the
// document cannot give at all reads empty, never as its placeholder.
TEST_F(TDocumentReportTest, CustomValuesComeInTheirOrderFromTheirSources) {
    const fs::path additional = Folder.Path() / "Additional_Info.ini";
    const fs::path content = Folder.Path() / "Ostrel_content.srpt";
    std::ofstream(additional) << "[CoverTable]\n4=0,直井\n5=1\n12=1,塔维研究院\n";
    std::ofstream(content) << "[WellBaseInfoTable]\n8=1,沙三段\n";
    TCustomSources sources;
    sources.AdditionalInfo = additional;
    sources.Content = content;
    sources.UnitSystem = "StandUnit";
    // The match's results, stored to their last bit, in the decimals of their
    // codes; one the document does not hold keeps its placeholder.
    TAbstractTavixFile& file = *Session.DataManager()->DocumentFile;
    file.WriteResultParam(true, "17.3", "渗透率", "K", "0.0505629566005239", "µm²", 91, 0, 3);
    file.WriteResultParam(true, "17.2", "表皮系数", "S", "2.0679504666357", "", 91, 0, 3);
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
    EXPECT_EQ(first["[S]"], "2.068");
    EXPECT_EQ(s.Pictures.size(), DemoChartPictures().size());
    ASSERT_TRUE(s.PressHistory);
    EXPECT_GT(s.PressHistory->Count, 100);

    // k = 0.0505629566 um2 stored; h 12 m and mu 2 mPa s in the analysis record;
    // the period's last reading 29.5 MPa. k h = 0.606755 um2 m, k h / mu =
    // 0.303378, k / mu = 0.0252815; in field units 1 um2 = 1013.25 mD, 1 m =
    // 3.28084 ft, 1 MPa = 145.0377 psi: 51.2329 mD, 2017.04 mD ft, 1008.52 mD
    // ft/cp, 25.6165 mD/cp (25.616 to three decimals), 4278.61 psi. No radius of investigation is
    // stored.
    Session.AnalysisParams.h() = 12;
    Session.AnalysisParams.mu() = 2;
    TData& period = Session.DataManager()->AnalysisData.PeriodData;
    period.Count = 2;
    period.T = {0, 24, 72};
    period.P = {0, 29, 29.5};
    struct TCase {
        const char* UnitSystem;
        std::map<std::string, std::string> Texts;
    };
    const TCase cases[] = {
        {"StandUnit",
         {{"[K]", "0.050563 µm²"},
          {"[KH]", "0.6068 µm²·m"},
          {"[KHU]", "0.3034 µm²·m/(mPa·s)"},
          {"[KU]", "0.025281 µm²/(mPa·s)"},
          {"[PL]", "29.5000 MPa"},
          {"[R]", ""}}},
        {"FieldUnit",
         {{"[K]", "51.233 mD"},
          {"[KH]", "2017.0 mD·ft"},
          {"[KHU]", "1008.5 mD·ft/cp"},
          {"[KU]", "25.616 mD/cp"},
          {"[PL]", "4278.61 psi"},
          {"[R]", ""}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.UnitSystem);
        sources.UnitSystem = c.UnitSystem;
        const TCustomSnapshot r = TakeCustomSnapshot(TCustomFormat::Semblor, *Session.DataManager(),
                                                     Session.AnalysisParams, sources);
        std::map<std::string, std::optional<std::string>> filled(r.Values.begin(), r.Values.end());
        for (const auto& [placeholder, text] : c.Texts) {
            EXPECT_EQ(filled[placeholder], text) << placeholder;
        }
    }
}

// The value and unit cells of the exported report's item rows, by the row's caption.
std::map<std::string, std::pair<std::string, std::string>> ItemRows(const word::TDocument& doc) {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    for (const auto& block : doc.Body) {
        if (const auto* t = std::get_if<word::TTable>(block.get()); t && t->ColumnCount() == 3) {
            for (int r = 2; r <= t->RowCount(); ++r) {
                rows.emplace(t->CellText(r, 1), std::pair{t->CellText(r, 2), t->CellText(r, 3)});
            }
        }
    }
    return rows;
}

// The basic-data tables (well, reservoir, fluid) are written in the document's
// unit system with its units, as the results are: in field units every number is
// the internal one converted by the standard factors (1 ft = 0.3048 m, 1 psi =
// 6894.757293168 Pa, °F = 1.8 °C + 32), written to six significant digits (read back to 1e-5).
TEST_F(TDocumentReportTest, BasicDataTablesAreWrittenInTheDocumentsUnitSystem) {
    TParamItems& base = Session.DataManager()->BaseData.BaseParams;
    const double psiPerMPa = 1e6 / 6894.757293168, ftPerM = 1 / 0.3048;
    struct TRow {
        const char *Caption, *Code;
        double Internal;
        const char *MetricUnit, *FieldUnit;
        double Field; // the internal value converted by the standard factors
    };
    const TRow rows[] = {
        {"Well radius", "1.1", 0.1, "m", "ft", 0.1 * ftPerM},
        {"Drainage area", "1.2", 1000, "m²", "ft²", 1000 * ftPerM * ftPerM},
        {"Total depth", "1.7", 2500, "m", "ft", 2500 * ftPerM},
        {"Net thickness", "2.1", 10, "m", "ft", 10 * ftPerM},
        {"Total compressibility", "2.3", 1e-3, "1/MPa", "1/psi", 1e-3 / psiPerMPa},
        {"Reservoir pressure", "2.8", 30, "MPa", "psi", 30 * psiPerMPa},
        {"Reservoir temperature", "2.9", 80, "℃", "°F", 80 * 1.8 + 32},
        {"Oil compressibility", "4.3", 1.2e-3, "1/MPa", "1/psi", 1.2e-3 / psiPerMPa},
        {"Oil viscosity", "4.2", 1.5, "mPa·s", "cp", 1.5},
        {"Tubing pressure before the test", "7.2", 5, "MPa", "psi", 5 * psiPerMPa},
    };
    for (const TRow& row : rows) {
        base.FindByCode(row.Code)->Value = row.Internal;
    }
    Session.CurrentState.CurrentLanguageName = "english";
    for (const std::string system : {"StandUnit", "FieldUnit"}) {
        SCOPED_TRACE(system);
        Session.CurrentState.CurrentUnitName = system;
        const TDocumentReport report(Session, 1, "english", false);
        TSnapshotOptions options;
        options.ReportKind = 1;
        options.Language = "english";
        const TReportSnapshot s = report.Snapshot(options);
        TExportControl control;
        TNoProgress progress;
        TWordReportExport e(s, control, progress);
        ASSERT_TRUE(e.Build());
        const auto written = ItemRows(e.Writer().Document());
        for (const TRow& row : rows) {
            SCOPED_TRACE(row.Caption);
            const auto found = written.find(row.Caption);
            ASSERT_NE(found, written.end());
            const bool field = system == "FieldUnit";
            EXPECT_EQ(found->second.second, field ? row.FieldUnit : row.MetricUnit);
            const double expected = field ? row.Field : row.Internal;
            EXPECT_NEAR(std::stod(found->second.first), expected, 1e-5 * std::abs(expected));
        }
        // The document keeps its values in the internal units.
        EXPECT_EQ(base.FindByCode("2.8")->Value, 30);
    }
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

// Declining the question about unwritten sections makes no export window and
// is no error: the registry's caller is told the window was declined, in each
// language the question is asked in.
TEST_F(TDocumentReportTest, DecliningTheUnwrittenSectionsQuestionMakesNoWindowAndNoError) {
    test::TScopedTavixHome home(Folder.Path() / "home");
    for (const std::string language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        Main->Language = language;
        std::vector<std::string> asked;
        TWindowRegistry registry;
        RegisterReportWindows(registry, {}, [&](const std::string& text) {
            asked.push_back(text);
            return false;
        });
        for (const char* name : {"TS_ProgressFrm", "TS_PreviewProgressFrm"}) {
            asked.clear();
            EXPECT_THROW(registry.Create(name, {nullptr, &Session, Main.get(), nullptr}),
                         EWindowDeclined)
                << name;
            ASSERT_EQ(asked.size(), 1u) << name;
            EXPECT_EQ(asked[0].rfind(GetMessageText("message4325", language), 0), 0u) << asked[0];
        }
    }
    Main->Language = "chinese";
}

// The test data in the appendix is a choice of the export window: ticked unless a
// record holds more than 500 points, kept in the user's Additional_Info.ini with
// the report's other export choices, and each appendix table's caption says how
// many points it holds.
TEST_F(TDocumentReportTest, TheRawDataAppendixIsAChoiceOfTheExportWindow) {
    test::TScopedTavixHome home(Folder.Path() / "home");
    TWindowRegistry registry;
    RegisterReportWindows(registry, {}, [](const std::string&) { return true; });
    const fs::path target = Folder.Path() / "choice.docx";
    // Exports with the choice as given (none: as the window offers it) and
    // returns the written body; the window's offer is in offered.
    auto exportWith = [&](std::optional<TRawDataChoice> pick, TRawDataChoice& offered) {
        TS_ProgressFrm* form = nullptr;
        const std::unique_ptr<QWidget> made = MakeExportWindow(registry, form);
        if (!form) {
            return std::string();
        }
        EXPECT_FALSE(form->RawDataChoice()->isHidden());
        offered = form->ShownRawDataChoice();
        if (pick) {
            EXPECT_TRUE(form->ShowRawDataChoice(*pick));
        }
        return ExportThrough(*form, target);
    };
    const std::string points = GetMessageText("message5961", "chinese");
    auto historyCaption = [&] {
        return points + std::to_string(Session.DataManager()->AnalysisData.PressureHistory.Count);
    };

    // A short record: all offered, and its tables say their points.
    TRawDataChoice offered = TRawDataChoice::None;
    ASSERT_LE(Session.DataManager()->AnalysisData.PressureHistory.Count, 500);
    std::string body = exportWith(std::nullopt, offered);
    EXPECT_EQ(offered, TRawDataChoice::All);
    EXPECT_NE(body.find(historyCaption()), std::string::npos);

    // A long record: left out, and the appendix holds no test data.
    WriteDemoDocument(Session, Folder.Path() / "long.tavix",
                      {.State = TDemoState::ModelChosen, .Samples = 400, .ChartPictures = true});
    ASSERT_GT(Session.DataManager()->AnalysisData.PressureHistory.Count, 500);
    body = exportWith(std::nullopt, offered);
    EXPECT_EQ(offered, TRawDataChoice::None);
    EXPECT_EQ(body.find(points), std::string::npos);
    // All chosen by the user: written, and offered the next time.
    body = exportWith(TRawDataChoice::All, offered);
    EXPECT_NE(body.find(historyCaption()), std::string::npos);
    body = exportWith(std::nullopt, offered);
    EXPECT_EQ(offered, TRawDataChoice::All);
    const TReportStateFile kept(AdditionalInfoFileName("chinese"), {}, "chinese");
    EXPECT_EQ(kept.Text(kExportChoicesSection, kRawDataKey, ""), "True");
}

// The appendix thinned to the plotted points: offered beside all and none with
// the points each holds, thinned by the analysis module's thinning of the
// history (a stand-in here that shows every tenth sample but the first and the
// last), written with the record's first and last points and captions that say
// what was thinned from what; the choice is kept, and the earlier builds'
// "True" and "False" still read as all and none.
TEST_F(TDocumentReportTest, TheAppendixCanBeThinnedToThePlottedPoints) {
    test::TScopedTavixHome home(Folder.Path() / "home");
    WriteDemoDocument(Session, Folder.Path() / "long.tavix",
                      {.State = TDemoState::ModelChosen, .Samples = 400, .ChartPictures = true});
    const TTestDataRecord history = Session.DataManager()->AnalysisData.PressureHistory;
    ASSERT_GT(history.Count, 500);
    TFakePythonRunner fake;
    int thinnings = 0;
    fake.SetHandler([&](const TJson& request) -> std::optional<TPythonReply> {
        if (request.value("MID", "") != "Brinnet.WTM.start_Data_Thinning") {
            return std::nullopt;
        }
        ++thinnings;
        const TJson& data = request["par"]["DataPar"];
        TJson t = TJson::array(), p = TJson::array();
        for (size_t j = 4; j + 1 < data["t"].size(); j += 10) {
            t.push_back(data["t"][j]);
            p.push_back(data["p"][j]);
        }
        TJson reply = TJson::object();
        reply["t"] = TJson::array({t});
        reply["p"] = TJson::array({p});
        return TPythonReply{true, reply.dump(), {}};
    });
    auto python = std::make_unique<TdmModel>(fake, Folder.Path() / "python.log");
    int shown = 0; // the history's samples 5, 15, 25 ... before its last
    for (int k = 5; k < history.Count; k += 10) {
        ++shown;
    }

    TWindowRegistry registry;
    RegisterReportWindows(registry, {}, [](const std::string&) { return true; });
    const fs::path target = Folder.Path() / "thinned.docx";
    std::vector<std::string> texts; // the offered choices' texts
    auto exportWith = [&](std::optional<TRawDataChoice> pick, TRawDataChoice& offered) {
        TS_ProgressFrm* form = nullptr;
        const std::unique_ptr<QWidget> made = MakeExportWindow(registry, form);
        if (!form) {
            return std::string();
        }
        texts.clear();
        for (int i = 0; i < form->RawDataChoice()->count(); ++i) {
            texts.push_back(form->RawDataChoice()->itemText(i).toStdString());
        }
        offered = form->ShownRawDataChoice();
        if (pick) {
            EXPECT_TRUE(form->ShowRawDataChoice(*pick));
        }
        return ExportThrough(*form, target);
    };
    const auto text = [](const char* key) { return GetMessageText(key, "chinese"); };
    // The number after a choice's text.
    const auto pointsOf = [](const std::string& choice, const std::string& before) {
        return choice.rfind(before, 0) == 0 ? std::atoi(choice.c_str() + before.size()) : -1;
    };

    TRawDataChoice offered = TRawDataChoice::All;
    std::string body = exportWith(TRawDataChoice::Thinned, offered);
    EXPECT_EQ(offered, TRawDataChoice::None);
    EXPECT_EQ(thinnings, 1);
    ASSERT_EQ(texts.size(), 3u);
    const int all = pointsOf(texts[0], text("message5960"));
    const int thinned = pointsOf(texts[1], text("message5964"));
    EXPECT_EQ(texts[2], text("message5965"));
    EXPECT_GE(all, history.Count);
    EXPECT_GT(thinned, 0);
    EXPECT_LT(thinned, all);
    // The history: its first sample, the shown ones and its last.
    const std::string historyCaption = text("message5966") + std::to_string(history.Count) +
                                       text("message5967") + text("message5961") +
                                       std::to_string(shown + 2);
    EXPECT_NE(body.find(historyCaption), std::string::npos) << historyCaption;
    EXPECT_NE(body.find(FormatFixed4(history.Time[static_cast<size_t>(history.Count)])),
              std::string::npos);
    const TReportStateFile kept(AdditionalInfoFileName("chinese"), {}, "chinese");
    EXPECT_EQ(kept.Text(kExportChoicesSection, kRawDataKey, ""), "Thinned");
    body = exportWith(std::nullopt, offered);
    EXPECT_EQ(offered, TRawDataChoice::Thinned);
    EXPECT_NE(body.find(historyCaption), std::string::npos);

    // What earlier builds kept reads as all and none.
    for (const auto& [stored, choice] :
         {std::pair{"True", TRawDataChoice::All}, std::pair{"False", TRawDataChoice::None}}) {
        TReportStateFile file(AdditionalInfoFileName("chinese"), {}, "chinese");
        file.SetText(kExportChoicesSection, kRawDataKey, stored);
        file.Save();
        body = exportWith(std::nullopt, offered);
        EXPECT_EQ(offered, choice) << stored;
        EXPECT_EQ(body.find(text("message5966")), std::string::npos) << stored;
    }

    // Without the analysis module there is no thinning: a kept thinning leaves
    // the test data out.
    exportWith(TRawDataChoice::Thinned, offered);
    python.reset();
    body = exportWith(std::nullopt, offered);
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(offered, TRawDataChoice::None);
    EXPECT_EQ(body.find(text("message5961")), std::string::npos);
}

// The report window's export buttons hand the window's own catalogue and
// collected tables to the progress window: a table unticked in the window is not
// in the written report, whichever button is pressed.
// The header row of every table of the written document: the texts of its first
// row's cells.
std::vector<std::vector<std::string>> TableHeaders(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    pugi::xml_document xml;
    for (const auto& part : word::ReadZipPackage(bytes, "report")) {
        if (part.Name == "word/document.xml") {
            word::ParseXmlPart(xml, part.Bytes, "report", part.Name);
        }
    }
    std::vector<std::vector<std::string>> headers;
    for (const auto& table : xml.select_nodes("//w:tbl")) {
        std::vector<std::string> cells;
        for (const auto& cell : table.node().child("w:tr").children("w:tc")) {
            std::string text;
            for (const auto& t : cell.select_nodes(".//w:t")) {
                text += t.node().text().get();
            }
            cells.push_back(text);
        }
        headers.push_back(std::move(cells));
    }
    return headers;
}

// The test-data tables of the appendix, the current period's list among them,
// head their point numbers "序号" ("No."), in both languages: the list's first
// column was titled "测试数据", the name of its chapter.
TEST_F(TDocumentReportTest, TheAppendixTablesNumberTheirPointsUnderOneTitle) {
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        Session.CurrentState.CurrentLanguageName = language;
        Main->Language = language;
        WriteDemoDocument(Session, Folder.Path() / (std::string(language) + ".tavix"),
                          {.State = TDemoState::ModelChosen, .ChartPictures = true});
        test::TScopedTavixHome home(Folder.Path() / ("home-" + std::string(language)));
        const fs::path target = Folder.Path() / (std::string(language) + ".docx");
        std::string message;
        TWindowRegistry registry;
        RegisterReportWindows(
            registry, {nullptr, [&](TDocumentSession& session, QWidget* parent) {
                           return std::make_unique<TProgressExport>(
                               session, parent, [&](std::unique_ptr<TS_ProgressFrm> form) {
                                   form->Presenter().SetFilePath(target);
                                   form->AskReplace = [](const std::string&) { return true; };
                                   QTest::mouseClick(form->ExportBtn(), Qt::LeftButton);
                                   EXPECT_TRUE(QTest::qWaitFor(
                                       [&] {
                                           return form->Presenter().State() ==
                                                  TExportProgressPresenter::TState::Closed;
                                       },
                                       60000));
                                   message = form->Presenter().Result().Message;
                               });
                       }});
        std::unique_ptr<QWidget> made =
            registry.Create("TS_ReportFrm", {nullptr, &Session, Main.get(), nullptr});
        auto* window = dynamic_cast<TS_ReportFrm*>(made.get());
        ASSERT_NE(window, nullptr);
        window->Ask = [](const std::string&) { return true; };
        // Every item, ticked: the appendix's test data with it.
        window->Presenter().ReloadCatalogue(false);
        ASSERT_NE(window->Presenter().Catalogue().FindNode("623"), nullptr);
        window->ExportBtn->click();
        EXPECT_TRUE(message.empty()) << message;
        const std::string number = GetMessageText("message4268", language);
        const std::string chapter = GetMessageText("message298", language);
        int numbered = 0;
        for (const auto& header : TableHeaders(target)) {
            EXPECT_EQ(std::count(header.begin(), header.end(), chapter), 0)
                << "a column titled " << chapter;
            numbered += !header.empty() && header.front() == number;
        }
        // The current period's list, a table for each part of it.
        EXPECT_GE(numbered, 1);
    }
}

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
