// The standard export over a report snapshot: the walk, its chapters and sections,
// the test-data split, pause and cancel, and what a bad picture costs.

#include "tavix/report/export/StandardExport.h"
#include "../../../../core/tests/TempDir.h"
#include "../../../../document/tests/DocumentTestSupport.h"
#include "ExportFixture.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/TextFile.h"
#include "tavix/word/Package.h"
#include "tavix/word/Xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace tavix {
namespace {

using namespace word;
using test::FixtureSnapshot;
using test::TDocumentEnv;

struct TBuilt {
    std::vector<std::string> Paragraphs; // texts of the non-empty body paragraphs
    std::vector<const TTable*> Tables;
};

TBuilt Contents(const TDocument& doc) {
    TBuilt b;
    for (const auto& block : doc.Body) {
        if (const auto* p = std::get_if<TParagraph>(block.get()); p && !p->Text().empty()) {
            b.Paragraphs.push_back(p->Text());
        } else if (const auto* t = std::get_if<TTable>(block.get())) {
            b.Tables.push_back(t);
        }
    }
    return b;
}

int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find(text) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Count(const std::vector<std::string>& texts, const std::string& text) {
    int n = 0;
    for (const auto& t : texts) {
        n += t.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

TEST(StandardExport, WalksTheTickedCatalogueIntoNumberedChaptersAndSections) {
    TDocumentEnv env;
    const TReportSnapshot s = FixtureSnapshot();
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TDocument& doc = e.Writer().Document();
    const TBuilt b = Contents(doc);

    // Cover, contents, chapters in catalogue order with their numbers.
    const int title = IndexOf(b.Paragraphs, "塔维1井试井解释报告");
    const int interval = IndexOf(b.Paragraphs, "2715.0 m -- 2731.5 m");
    const int contents = IndexOf(b.Paragraphs, "目   录");
    const int overview = IndexOf(b.Paragraphs, "1 概述");
    const int basics = IndexOf(b.Paragraphs, "2 基础数据");
    const int well = IndexOf(b.Paragraphs, "2.1 井基础数据");
    const int appendix = IndexOf(b.Paragraphs, "附录A 图件");
    const int diagnosis = IndexOf(b.Paragraphs, "A.1 模型诊断");
    const int data = IndexOf(b.Paragraphs, "附录B 数据");
    for (int i : {title, interval, contents, overview, basics, well, appendix, diagnosis, data}) {
        EXPECT_GE(i, 0);
    }
    EXPECT_LT(title, interval);
    EXPECT_LT(interval, contents);
    EXPECT_LT(contents, overview);
    EXPECT_LT(overview, basics);
    EXPECT_LT(basics, well);
    EXPECT_LT(well, appendix);
    EXPECT_LT(appendix, diagnosis);
    EXPECT_LT(diagnosis, data);
    EXPECT_GE(IndexOf(b.Paragraphs, "本井进行了压力恢复测试。"), 0);
    // The empty record chapter took its heading and number back.
    EXPECT_EQ(IndexOf(b.Paragraphs, "邻井"), -1);
    EXPECT_GE(IndexOf(b.Paragraphs, "2.2 分层结果"), 0);
    // Two model-diagnosis pictures under one heading; the pressure-calculation
    // picture listed under 6151 is placed as well; the unticked one is not.
    EXPECT_EQ(Count(b.Paragraphs, "模型诊断"), 1);
    EXPECT_GE(IndexOf(b.Paragraphs, "A.2 特征综合"), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "A.3 压力计算"), 0);
    for (const char* caption : {"图A-1", "图A-2", "图A-3", "图A-4"}) {
        EXPECT_GE(IndexOf(b.Paragraphs, caption), 0) << caption;
    }
    EXPECT_EQ(IndexOf(b.Paragraphs, "图A-5"), -1);
    EXPECT_EQ(doc.Pictures.size(), 4u); // no logo installed in the test data

    // Sections: cover, contents, body, appendix; the body restarts at 1 in Arabic.
    ASSERT_EQ(doc.Sections.size(), 4u);
    EXPECT_EQ(e.ContentsSection(), 1);
    EXPECT_EQ(e.BodySection(), 2);
    EXPECT_EQ(e.AppendixSection(), 3);
    EXPECT_EQ(doc.Sections[0].NumberFormat, TPageNumberFormat::UpperRoman);
    EXPECT_EQ(doc.Sections[2].NumberFormat, TPageNumberFormat::Decimal);
    EXPECT_EQ(doc.Sections[2].StartNumber, 1);

    // The value table: ticked items only, "---" for an item without a value.
    ASSERT_GE(b.Tables.size(), 3u);
    const TTable& values = *b.Tables[0];
    ASSERT_EQ(values.RowCount(), 3);
    EXPECT_EQ(values.CellText(1, 1), "参数");
    EXPECT_EQ(values.CellText(2, 2), "0.1");
    EXPECT_EQ(values.CellText(3, 2), "---");
    // Kind 22: the empty column 8 deleted, two header rows with the band captions.
    const TTable& zones = *b.Tables[1];
    EXPECT_EQ(zones.ColumnCount(), 10);
    EXPECT_EQ(zones.RowCount(), 4);
    EXPECT_EQ(zones.CellText(1, 2), "储层参数");
    EXPECT_EQ(zones.CellText(1, 3), "测试结果");
    EXPECT_EQ(zones.Cell(1, 2).GridSpan, 6);
    EXPECT_EQ(zones.Cell(1, 1).VMerge, TVMerge::Restart);
    EXPECT_EQ(zones.CellText(2, 2), "层位");
    EXPECT_EQ(zones.CellText(3, 2), "沙三上");
    // Kind 23: the empty third column deleted.
    const TTable& periods = *b.Tables[2];
    ASSERT_EQ(periods.ColumnCount(), 3);
    EXPECT_EQ(periods.CellText(1, 3), "时间");
    EXPECT_EQ(periods.CellText(3, 2), "恢复");
    // Kind 27: rows of one key share a table row; a filled cell keeps its text.
    const TTable* results = nullptr;
    for (const TTable* t : b.Tables) {
        if (t->CellText(1, 1) == "参数" && t->ColumnCount() == 3 && t->CellText(1, 2) == "方法1") {
            results = t;
        }
    }
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RowCount(), 3);
    EXPECT_EQ(results->CellText(2, 2), "21.6");
    EXPECT_EQ(results->CellText(2, 3), "22.0");
    EXPECT_EQ(results->CellText(3, 1), "表皮");
    EXPECT_GE(IndexOf(b.Paragraphs, "表A-1"), 0); // its caption numbered in appendix A
}

// The interference and micro-injection sections: the section heading once, then
// each part's heading with its pictures, the results table after them; a part
// with no picture and a results table with no row write nothing, and a section
// left with nothing has no heading.
TEST(StandardExport, SpecialTestSectionsHoldTheirPicturesAndResults) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot();
    s.ItemTables.resize(32);
    s.RecordTables.resize(32);
    const auto at = std::find_if(s.Nodes.begin(), s.Nodes.end(),
                                 [](const TSnapshotNode& n) { return n.Index == "62"; });
    s.Nodes.insert(at, {{1, true, true, "干扰试井分析", "618"},
                        {2, true, true, "干扰试井图版拟合", "6181"},
                        {3, true, false, "双孔干扰图版", "6181,0,15,TPlateChart"},
                        {2, true, false, "干扰试井分析结果", "6182"},
                        {1, true, true, "微注入分析", "619"},
                        {2, true, true, "G函数分析", "6191"},
                        {2, true, false, "微注入分析结果", "6193"}});
    s.Pictures.push_back(test::Picture(0, 15, "TPlateChart", "双孔干扰图版",
                                       word::demo::MakeChartPng(320, 240, 96)));
    s.RecordTables[30].ColumnTitles = {"参数", "图版拟合", "单位"};
    s.RecordTables[30].Rows = {{true, {"渗透率(K)", "0.049837", "um2"}},
                               {false, {"流动系数(kh/μ)", "0.4984", "um2.m/(mPa.s)"}}};
    s.RecordTables[31].ColumnTitles = {"参数", "G函数分析", "闭合后分析", "单位"};
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TBuilt b = Contents(e.Writer().Document());

    const int section = IndexOf(b.Paragraphs, "A.4 干扰试井分析");
    const int part = IndexOf(b.Paragraphs, "A.4.1 干扰试井图版拟合");
    const int figure = IndexOf(b.Paragraphs, "图A-5");
    const int table = IndexOf(b.Paragraphs, "表A-2");
    for (int i : {section, part, figure, table}) {
        EXPECT_GE(i, 0);
    }
    EXPECT_LT(section, part);
    EXPECT_LT(part, figure);
    EXPECT_LT(figure, table);
    EXPECT_NE(b.Paragraphs[static_cast<size_t>(table)].find("干扰试井分析结果"), std::string::npos);
    EXPECT_EQ(Count(b.Paragraphs, "干扰试井分析"), 2); // the heading and the table's caption
    EXPECT_EQ(e.Writer().Document().Pictures.size(), 5u);
    const TTable* results = nullptr;
    for (const TTable* t : b.Tables) {
        if (t->CellText(1, 2) == "图版拟合") {
            results = t;
        }
    }
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RowCount(), 2); // the unticked row left out
    EXPECT_EQ(results->CellText(2, 1), "渗透率(K)");
    EXPECT_EQ(results->CellText(2, 2), "0.049837");
    EXPECT_EQ(IndexOf(b.Paragraphs, "微注入分析"), -1);
    EXPECT_EQ(IndexOf(b.Paragraphs, "G函数分析"), -1);
}

// Five points on a page with room: a header and three data rows, points 1 to 3 on
// the left, 4 and 5 on the right.
TEST(StandardExport, FivePointsMakeOneTableOfFourRows) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot(5);
    // Only the data chapter, at the top of a page.
    std::erase_if(s.Nodes, [](const TSnapshotNode& n) {
        return n.Index != "6" && n.Index != "62" && n.Index != "621,TestTable1";
    });
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TBuilt b = Contents(e.Writer().Document());
    ASSERT_EQ(b.Tables.size(), 1u);
    const TTable& t = *b.Tables.back();
    ASSERT_EQ(t.RowCount(), 4);
    ASSERT_EQ(t.ColumnCount(), 6);
    EXPECT_EQ(t.CellText(1, 1), "序号");
    EXPECT_EQ(t.CellText(1, 5), "时间(h)");
    EXPECT_EQ(t.CellText(4, 1), "3");
    EXPECT_EQ(t.CellText(2, 4), "4");
    EXPECT_EQ(t.CellText(3, 4), "5");
    EXPECT_EQ(t.CellText(3, 5), "0.0500");
    EXPECT_EQ(t.CellText(4, 4), "");
}

// 200 points: the first part fills what the layout tracker says is left of its
// page; each later part starts at the top of a page with the header and the rows
// the page holds (42 grid lines less the paragraph after the table: 41 rows).
TEST(StandardExport, TwoHundredPointsSplitIntoPageSizedTables) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot(200);
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TDocument& doc = e.Writer().Document();
    TWordPrimitives& w = const_cast<TWordPrimitives&>(e.Writer());
    std::vector<std::pair<size_t, const TTable*>> parts;
    for (size_t i = 0; i < doc.Body.size(); ++i) {
        const auto* t = std::get_if<TTable>(doc.Body[i].get());
        if (t && t->ColumnCount() == 6 && t->CellText(1, 1) == "序号") {
            parts.emplace_back(i, t);
        }
    }
    ASSERT_GE(parts.size(), 3u);
    int points = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        const TTable& t = *parts[k].second;
        const auto place = w.Layout().Place(parts[k].first);
        EXPECT_EQ(place.Page, place.LastPage) << "part " << k;
        if (k > 0) {
            EXPECT_EQ(place.Top, 0) << "part " << k;
        }
        // A whole page's part and the line under it stand in the 40 rows that
        // LibreOffice sets under the report's one-line header.
        if (k > 0 && k + 1 < parts.size()) {
            EXPECT_EQ(t.RowCount(), 39) << "part " << k;
        }
        for (int r = 2; r <= t.RowCount(); ++r) {
            points += (t.CellText(r, 1).empty() ? 0 : 1) + (t.CellText(r, 4).empty() ? 0 : 1);
        }
        if (k == 0) {
            EXPECT_EQ(t.CellText(2, 1), "1");
        }
    }
    EXPECT_EQ(points, 200);
    EXPECT_EQ(parts.back().second->CellText(parts.back().second->RowCount(), 4), "200");
}

// The logo stands in the header of the cover, contents, body and appendix sections.
TEST(StandardExport, TheLogoStandsInEveryHeader) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot();
    s.LogoBytes = word::demo::MakeChartPng(200, 88, 96, 230);
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TDocument& doc = e.Writer().Document();
    ASSERT_EQ(doc.Pictures.size(), 5u);
    for (size_t section = 0; section < doc.Sections.size(); ++section) {
        const auto& header = doc.Sections[section].Headers[0];
        ASSERT_TRUE(header) << section;
        const TInline& logo = header->Paragraphs.at(0).Content.at(0);
        EXPECT_EQ(logo.Kind, TInlineKind::Picture) << section;
        EXPECT_EQ(logo.Drawing.Picture, 0) << section;
        EXPECT_TRUE(logo.Drawing.Anchored) << section;
    }
}

TEST(StandardExport, PreviewLeavesTheTestDataOut) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot();
    s.WithoutTestData = true;
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TBuilt b = Contents(e.Writer().Document());
    EXPECT_EQ(IndexOf(b.Paragraphs, "测试数据"), -1);
    EXPECT_EQ(IndexOf(b.Paragraphs, "表B-"), -1);
}

TEST(StandardExport, APictureThatCannotBeSizedIsLeftOutWithANote) {
    TDocumentEnv env;
    test::TTempDir dir;
    TReportSnapshot s = FixtureSnapshot();
    s.Pictures[2].Picture = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    const TExportResult r = e.Run(dir.Path() / "report.docx");
    ASSERT_TRUE(r.Written()) << r.Message;
    ASSERT_EQ(r.Notes.size(), 1u);
    EXPECT_NE(r.Notes[0].find("特征图"), std::string::npos);
    EXPECT_EQ(e.Writer().Document().Pictures.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "report.docx"));
}

TEST(StandardExport, AnIndexThatIsNoNumberEndsTheExportWithOneMessage) {
    TDocumentEnv env;
    test::TTempDir dir;
    TReportSnapshot s = FixtureSnapshot();
    s.Nodes.push_back({0, true, false, "坏", "x611"});
    TExportControl control;
    TNoProgress progress;
    const TExportResult r = TWordReportExport(s, control, progress).Run(dir.Path() / "r.docx");
    EXPECT_EQ(r.Outcome, TExportResult::TOutcome::Failed);
    EXPECT_NE(r.Message.find("x611"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.docx"));
}

// A save the system refuses tells the program's reason in the chosen language,
// not the system's English words.
TEST(StandardExport, ASaveTheSystemRefusesIsToldInTheProgramsWords) {
    TDocumentEnv env;
    test::TTempDir dir;
    { std::ofstream(dir.Path() / "plain") << "x"; }
    struct Case {
        std::filesystem::path Target;
        const char* Key;
        int Error;
    };
    const Case cases[] = {
        {dir.Path() / (std::string(300, 'r') + ".docx"), "message7168", ENAMETOOLONG},
        {dir.Path() / "none" / "r.docx", "message7169", ENOENT},
        {dir.Path() / "plain" / "r.docx", "message7169", ENOTDIR},
    };
    for (const char* language : {"chinese", "english"}) {
        for (const Case& c : cases) {
            TReportSnapshot s = FixtureSnapshot();
            s.Texts = LoadExportTexts(language);
            TExportControl control;
            TNoProgress progress;
            const TExportResult r = TWordReportExport(s, control, progress).Run(c.Target);
            EXPECT_EQ(r.Outcome, TExportResult::TOutcome::Failed) << c.Key;
            std::string expected = GetMessageText(c.Key, language);
            expected.replace(expected.find("%1"), 2, c.Target.string());
            EXPECT_EQ(r.Message, expected) << language << " " << c.Key;
            EXPECT_EQ(r.Message.find(std::strerror(c.Error)), std::string::npos) << r.Message;
        }
    }
}

// A progress that pauses or cancels the export once it is inside the walk.
class TActingProgress : public TNoProgress {
public:
    TActingProgress(TExportControl& control, bool cancel) : Control_(control), Cancel_(cancel) {}
    void TotalProgress(int position, int) override {
        if (position == 3) {
            Cancel_ ? Control_.Cancel() : Control_.Pause();
        }
    }

private:
    TExportControl& Control_;
    bool Cancel_;
};

TEST(StandardExport, CancelLeavesTheEarlierFileAsItWas) {
    TDocumentEnv env;
    test::TTempDir dir;
    const auto target = dir.Path() / "report.docx";
    { std::ofstream(target) << "earlier report"; }
    const TReportSnapshot s = FixtureSnapshot(200);
    TExportControl control;
    TActingProgress progress(control, true);
    const TExportResult r = TWordReportExport(s, control, progress).Run(target);
    EXPECT_EQ(r.Outcome, TExportResult::TOutcome::Cancelled);
    EXPECT_EQ(r.Message, s.Texts.Cancelled);
    EXPECT_EQ(ReadFileBytes(target), "earlier report");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(StandardExport, PauseHoldsTheStepsUntilResume) {
    TDocumentEnv env;
    test::TTempDir dir;
    const TReportSnapshot s = FixtureSnapshot(200);
    TExportControl control;
    TActingProgress progress(control, false);
    TExportResult result;
    std::thread worker(
        [&] { result = TWordReportExport(s, control, progress).Run(dir.Path() / "r.docx"); });
    while (!control.Paused()) {
        std::this_thread::yield();
    }
    const int held = control.Steps();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(control.Steps(), held);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "r.docx"));
    control.Resume();
    worker.join();
    EXPECT_GT(control.Steps(), held);
    EXPECT_TRUE(result.Written()) << result.Message;
}

TEST(StandardExport, CoverCaptionsArePaddedAsTheCodePageCountsThem) {
    EXPECT_EQ(PadCaption("井名"), "井名        ");
    EXPECT_EQ(PadCaption("测试层位"), "测试层位    ");
    EXPECT_EQ(PadCaption("解释单位名称"), "解释单位名称");
    EXPECT_EQ(PadCaption("Well"), "Well        ");
}

// The cover's title stands in a paragraph of its own, however long it is and
// however many fields follow (a full cover leaves no spacing lines under the
// title): read from the written file, the first field is the next paragraph.
TEST(StandardExport, TheCoversTitleIsAParagraphOfItsOwn) {
    TDocumentEnv env;
    test::TTempDir dir;
    const std::string title =
        "塔维1井 observation well 250 m 压力恢复试井解释报告 (双孔介质, 复合边界, 干扰测试)";
    for (const int extra : {0, 30}) {
        SCOPED_TRACE(extra);
        TReportSnapshot s = FixtureSnapshot();
        auto& items = s.ItemTables[0].Items;
        items[0].Text = title;
        for (int i = 0; i < extra; ++i) {
            items.insert(items.end() - 2, {true, true, "备注" + std::to_string(i), "无", "",
                                           std::to_string(20 + i)});
        }
        TExportControl control;
        TNoProgress progress;
        const auto file = dir.Path() / ("cover" + std::to_string(extra) + ".docx");
        ASSERT_TRUE(TWordReportExport(s, control, progress).Run(file).Written());
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        pugi::xml_document xml;
        for (const auto& part : ReadZipPackage(bytes, "report")) {
            if (part.Name == "word/document.xml") {
                ParseXmlPart(xml, part.Bytes, "report", part.Name);
            }
        }
        std::vector<std::string> texts;
        for (const auto& p : xml.select_nodes("//w:body//w:p")) {
            std::string text;
            for (const auto& t : p.node().select_nodes(".//w:t")) {
                text += t.node().text().get();
            }
            if (!text.empty()) {
                texts.push_back(text);
            }
        }
        const int at = IndexOf(texts, "observation well 250 m");
        ASSERT_GE(at, 0);
        EXPECT_EQ(texts[static_cast<size_t>(at)], title);
        ASSERT_LT(static_cast<size_t>(at) + 1, texts.size());
        EXPECT_EQ(texts[static_cast<size_t>(at) + 1].rfind(PadCaption("井名"), 0), 0u)
            << texts[static_cast<size_t>(at) + 1];
    }
}

// The interpreted-parameters table as the shipped templates give it (eleven
// columns, each under its band): the columns without a value left out, each
// band over its own columns, one unit column, and the widths from the content,
// in both languages, with negative values and long parameter names.
TEST(StandardExport, ResultsTableIsLaidOutForItsContentUnderItsBands) {
    TDocumentEnv env;
    const struct {
        const char* Language;
        std::vector<std::string> Titles, Bands, Names;
    } cases[] = {
        {"chinese",
         {"参数", "直角坐标图", "线性流图", "双线性流图", "球面流图", "双对数图", "半对数图",
          "特征分析", "备用", "模型分析", "单位"},
         {"参数", "常规分析", "其他分析", "单位"},
         {"表皮系数(S)", "井筒储集系数(C)", "第一条边界距离(L1)"}},
        {"english",
         {"Parameter", "Cartesian plot", "Linear-flow plot", "Bilinear-flow plot",
          "Spherical-flow plot", "Log-log plot", "Semilog plot", "Characteristic analysis", "Spare",
          "Model", "Unit"},
         {"Parameter", "Conventional analysis", "Other analyses", "Unit"},
         {"Skin factor(S)", "Wellbore storage coefficient(C)",
          "Distance to the first boundary(L1)"}},
    };
    for (const auto& c : cases) {
        TReportSnapshot s;
        s.Texts = LoadExportTexts(c.Language);
        s.Nodes = {{0, true, false, c.Titles[0], "44"}};
        s.RecordTables.resize(30);
        TSnapshotRecordTable& results = s.RecordTables[22];
        results.ColumnTitles = c.Titles;
        results.BandCaptions = c.Bands;
        results.ColumnBands = {"0", "1", "1", "1", "1", "1", "1", "2", "2", "2", "3"};
        auto row = [](const std::string& name, const std::string& loglog,
                      const std::string& semilog, const std::string& model,
                      const std::string& unit) {
            return TSnapshotRow{true, {name, "", "", "", "", loglog, semilog, "", "", model, unit}};
        };
        results.Rows = {row(c.Names[0], "-4.981", "-5.1023", "-4.98117", ""),
                        row(c.Names[1], "0.002993", "", "0.0029932", "m3/MPa"),
                        row(c.Names[2], "", "", "-148.7312", "m")};
        TExportControl control;
        TNoProgress progress;
        TWordReportExport e(s, control, progress);
        ASSERT_TRUE(e.Build()) << c.Language;
        const TTable* t = nullptr;
        for (const auto& block : e.Writer().Document().Body) {
            if (const auto* table = std::get_if<TTable>(block.get())) {
                t = table;
            }
        }
        ASSERT_NE(t, nullptr) << c.Language;
        // Parameter | Log-log Semilog (under the conventional band) | Model (under the
        // other analyses) | Unit: the empty columns gone, the unit column once.
        ASSERT_EQ(t->ColumnCount(), 5) << c.Language;
        ASSERT_EQ(t->RowCount(), 5) << c.Language;
        EXPECT_EQ(t->CellCount(1), 4);
        EXPECT_EQ(t->CellText(1, 1), c.Titles[0]);
        EXPECT_EQ(t->Cell(1, 1).VMerge, TVMerge::Restart);
        EXPECT_EQ(t->CellText(1, 2), c.Bands[1]);
        EXPECT_EQ(t->Cell(1, 2).GridSpan, 2);
        EXPECT_EQ(t->CellText(1, 3), c.Bands[2]);
        EXPECT_EQ(t->Cell(1, 3).GridSpan, 1);
        EXPECT_EQ(t->CellText(1, 4), c.Titles[10]);
        EXPECT_EQ(t->Cell(1, 4).VMerge, TVMerge::Restart);
        EXPECT_EQ(t->CellText(2, 2), c.Titles[5]);
        EXPECT_EQ(t->CellText(2, 3), c.Titles[6]);
        EXPECT_EQ(t->CellText(2, 4), c.Titles[9]);
        EXPECT_EQ(t->CellText(3, 2), "-4.981");
        EXPECT_EQ(t->CellText(5, 4), "-148.7312");
        int units = 0;
        for (int r = 1; r <= 2; ++r) {
            for (int col = 1; col <= t->CellCount(r); ++col) {
                units += t->CellText(r, col) == c.Titles[10] ? 1 : 0;
            }
        }
        EXPECT_EQ(units, 1) << c.Language;
        // The table fits the text width and every value stands whole in its cell.
        double total = 0;
        for (double w : t->GridWidths) {
            total += w;
        }
        EXPECT_LE(total, e.Writer().Document().Sections.back().Page.TextWidth() + 1e-6);
        for (int r = 3; r <= t->RowCount(); ++r) {
            for (int col = 2; col <= t->ColumnCount(); ++col) {
                const TParagraph& p = t->Cell(r, col).Paragraphs.front();
                const double size =
                    p.Content.empty() ? 10.5 : p.Content.front().Format.Size.value();
                EXPECT_LE(TextWidthBound(t->CellText(r, col), size) + 10.8, t->CellWidth(r, col))
                    << c.Language << " " << t->CellText(r, col);
            }
        }
    }
}

// Sections with nothing in them are left out, heading and all, and the numbers of
// those that stay run on: text sections without text, a chapter whose every
// section is empty, a value table with no item ticked, a picture group without
// its picture; so is the appendix's new section when nothing follows it.
TEST(StandardExport, EmptySectionsAreLeftOutWithTheirHeadings) {
    TDocumentEnv env;
    TReportSnapshot s;
    s.Texts = LoadExportTexts("chinese");
    const std::string diagnosis = s.Texts.Group(611), conventional = s.Texts.Group(612);
    auto node = [&](int level, const std::string& caption, const std::string& index,
                    bool children = false) {
        s.Nodes.push_back({level, true, children, caption, index});
    };
    node(0, "测试目的", "1");
    node(0, "基础数据", "2", true);
    node(1, "井基础数据", "21");
    node(0, "解释结果", "4", true);
    node(1, "资料解释说明", "41");
    node(1, "流动特征", "42");
    node(1, "解释模型", "43");
    node(0, "结论与建议", "5");
    node(0, "附录", "6", true);
    node(1, "解释图件", "61", true);
    node(2, "常规分析", "612,0,1,TNotThere");
    node(2, "双对数", "611,0,0,TWYCSDSTChart");
    node(1, "测试数据", "62", true);
    node(2, "压力数据", "621,TestTable1");
    s.ItemTables.resize(30);
    s.RecordTables.resize(30);
    s.ItemTables[1].Items = {{true, true, "", "  ", "", "1"}};
    s.ItemTables[2].Titles = {"", "参数", "数值", "单位"};
    s.ItemTables[2].Items = {{false, true, "井半径", "0.1", "m", "1"}};
    s.ItemTables[19].Items = {{true, true, "", "", "", "1"}};
    s.ItemTables[21].Items = {{true, true, "", "均质无限大", "", "1"}};
    s.Pictures = {
        test::Picture(0, 0, "TWYCSDSTChart", "双对数图", word::demo::MakeChartPng(320, 240, 96))};
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TDocument& doc = e.Writer().Document();
    const TBuilt b = Contents(doc);
    for (const char* gone : {"测试目的", "基础数据", "资料解释说明", "流动特征", "结论与建议",
                             "测试数据", "压力数据"}) {
        EXPECT_EQ(IndexOf(b.Paragraphs, gone), -1) << gone;
    }
    EXPECT_EQ(IndexOf(b.Paragraphs, conventional), -1);
    EXPECT_GE(IndexOf(b.Paragraphs, "1 解释结果"), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "1.1 解释模型"), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "均质无限大"), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "附录A 解释图件"), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "A.1 " + diagnosis), 0);
    EXPECT_GE(IndexOf(b.Paragraphs, "图A-1"), 0);
    EXPECT_TRUE(b.Tables.empty()) << "an empty table was written";
    // The contents, the body and the appendix, each a section of its own: no
    // section break beyond them.
    EXPECT_EQ(doc.Sections.size(), 3u);
    EXPECT_EQ(e.AppendixSection(), 2);
}

// A test-data number without a text in a cell (not a number, infinite, or of
// sixteen digits and more) is written as "—", and the export's log names the
// table and how many it could not write; the other numbers are as always.
TEST(StandardExport, ANumberThatCannotBeWrittenIsADashNamedInTheLog) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot(5);
    std::erase_if(s.Nodes, [](const TSnapshotNode& n) {
        return n.Index != "6" && n.Index != "62" && n.Index != "621,TestTable1";
    });
    TTestDataRecord points = *s.TestData[0].Data;
    points.Value[2] = std::nan("");
    points.Value[3] = -HUGE_VAL;
    points.Time[4] = 1e300;
    s.TestData[0].Data = std::make_shared<TTestDataRecord>(points);
    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(s, control, progress);
    ASSERT_TRUE(e.Build());
    const TBuilt b = Contents(e.Writer().Document());
    ASSERT_EQ(b.Tables.size(), 1u);
    const TTable& t = *b.Tables.back();
    EXPECT_EQ(t.CellText(2, 3), FormatFixed4(points.Value[1]));
    EXPECT_EQ(t.CellText(3, 3), "—");
    EXPECT_EQ(t.CellText(4, 3), "—");
    EXPECT_EQ(t.CellText(2, 5), "—");
    EXPECT_EQ(t.CellText(2, 6), FormatFixed4(points.Value[4]));
    const std::string caption =
        std::find_if(s.Nodes.begin(), s.Nodes.end(), [](const TSnapshotNode& n) {
            return n.Index == "621,TestTable1";
        })->Caption;
    ASSERT_EQ(e.Notes().size(), 1u);
    EXPECT_EQ(e.Notes().front(), s.Texts.Unwritable + caption + s.Texts.UnwritableCount + "3");
    // The caption says how many points the table holds.
    EXPECT_EQ(Count(b.Paragraphs, caption + s.Texts.PointsInTable + "5"), 1);

    // Numbers that have their text.
    EXPECT_EQ(FixedCellText(-0.00001), "-0.0000");
    EXPECT_EQ(FixedCellText(999999999999999.0), "999999999999999.0000");
    EXPECT_EQ(FixedCellText(1e15), std::nullopt);
    EXPECT_EQ(FixedCellText(-1e15), std::nullopt);
    EXPECT_EQ(FixedCellText(123456789012.5), "123456789012.5000");
}

// A template's table with more columns than the page holds is laid out in parts
// of columns, each with the first column, and no part is wider than the text;
// every value is written once. So is a results table whose template gives no
// bands, which then has no fixed two-row header.
TEST(StandardExport, TablesTooWideForThePageAreSplitNeverCut) {
    TDocumentEnv env;
    for (const int position : {6, 22}) {
        SCOPED_TRACE(position);
        const int columns = position == 6 ? 16 : 11;
        TReportSnapshot s;
        s.Texts = LoadExportTexts("english");
        s.Nodes = {{0, true, false, "Wide table", position == 6 ? "233" : "44"}};
        s.RecordTables.resize(30);
        TSnapshotRecordTable& table = s.RecordTables[static_cast<size_t>(position)];
        std::vector<std::string> values;
        for (int c = 0; c < columns; ++c) {
            table.ColumnTitles.push_back("Column " + std::to_string(c + 1));
        }
        for (int r = 0; r < 3; ++r) {
            TSnapshotRow row{true, {}};
            for (int c = 0; c < columns; ++c) {
                row.Cells.push_back(c == 0 ? "Layer " + std::to_string(r + 1)
                                           : "-" + std::to_string(1000000 + 100 * r + c) + ".125");
                values.push_back(row.Cells.back());
            }
            table.Rows.push_back(row);
        }
        TExportControl control;
        TNoProgress progress;
        TWordReportExport e(s, control, progress);
        ASSERT_TRUE(e.Build());
        const TDocument& doc = e.Writer().Document();
        const double room = doc.Sections.back().Page.TextWidth();
        const TBuilt b = Contents(doc);
        ASSERT_GE(b.Tables.size(), 2u);
        std::map<std::string, int> written;
        for (const TTable* t : b.Tables) {
            double width = 0;
            for (double w : t->GridWidths) {
                width += w;
            }
            EXPECT_LE(width, room + 1e-6);
            EXPECT_EQ(t->CellText(1, 1), "Column 1");
            for (int r = 2; r <= t->RowCount(); ++r) {
                for (int c = 2; c <= t->CellCount(r); ++c) {
                    ++written[t->CellText(r, c)];
                }
            }
        }
        for (const std::string& v : values) {
            if (v.rfind("Layer", 0) != 0) {
                EXPECT_EQ(written[v], 1) << v;
            }
        }
    }
}

// The plotted times nearest each record point: the nearest point of each shown
// time (the earlier on a tie), the first and the last, each once, ascending.
TEST(ThinnedToPlottedPoints, NearestTimesKeepTheFirstAndTheLastPoint) {
    const std::vector<double> five = {1, 2, 3, 4, 5};
    const double nan = std::nan("");
    const struct {
        std::vector<double> Times, Shown;
        std::vector<int> Kept;
    } cases[] = {
        {five, {}, {0, 4}},
        {five, {2.4}, {0, 1, 4}},
        {five, {2.5}, {0, 1, 4}},
        {five, {2.6, 2.9, 3.1}, {0, 2, 4}},
        {five, {-10, 100, nan}, {0, 4}},
        {five, {4, 2, 3}, {0, 1, 2, 3, 4}},
        {{7}, {1, 9}, {0}},
        {{}, {1}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NearestTimeIndexes(c.Times, c.Shown), c.Kept)
            << c.Times.size() << " times, " << c.Shown.size() << " shown";
    }
}

// The (number, time, value) texts of a two-sided test-data table, by number.
std::map<int, std::pair<std::string, std::string>> SeriesCells(const TTable& t) {
    std::map<int, std::pair<std::string, std::string>> cells;
    for (int r = 2; r <= t.RowCount(); ++r) {
        for (const int c : {1, 4}) {
            if (!t.CellText(r, c).empty()) {
                cells[std::stoi(t.CellText(r, c))] = {t.CellText(r, c + 1), t.CellText(r, c + 2)};
            }
        }
    }
    return cells;
}

// A history of 60 points in two periods (0.01 h to 0.60 h), a temperature
// recorded a little after each pressure, and the second period's grid; the
// plots show six points of the history, neither its first nor its last.
TEST(ThinnedToPlottedPoints, TheAppendixHoldsThePlottedPointsInTimeOrder) {
    TDocumentEnv env;
    TReportSnapshot s = FixtureSnapshot(60);
    s.Nodes = {{0, true, true, "附录", "6"},
               {1, true, true, "数据", "62"},
               {2, true, false, "压力历史", "6221,PressHistoryDataTable"},
               {2, true, false, "温度", "621,TestTable1"},
               {2, true, false, "流动期", "6222,Ex_FlowRateHistoryDataTable"},
               {1, true, false, "当前流动段", "623"}};
    const TTestDataRecord history = test::Series(60);
    TTestDataRecord temperature = history, rates;
    for (int k = 1; k <= 60; ++k) {
        temperature.Time[static_cast<size_t>(k)] += 0.002;
        temperature.Value[static_cast<size_t>(k)] = 90 + 0.1 * k;
    }
    rates.Count = 3;
    rates.Time = {0, 0, 0.3, 0.6};
    rates.Value = {0, 50, 0, 0};
    auto entry = [](std::string key, const TTestDataRecord& points, int kind) {
        TReportTestData e;
        e.TableKey = std::move(key);
        e.XTitle = "时间(h)";
        e.YTitle = "数值";
        e.Data = std::make_shared<TTestDataRecord>(points);
        e.Kind = kind;
        return e;
    };
    TTestDataRecord period;
    period.Count = 30;
    period.Time = {0};
    period.Value = {0};
    for (int k = 31; k <= 60; ++k) {
        period.Time.push_back(history.Time[static_cast<size_t>(k)]);
        period.Value.push_back(history.Value[static_cast<size_t>(k)]);
    }
    s.TestData = {entry("PressHistoryDataTable", history, TReportTestData::PressureHistory),
                  entry("TestTable1", temperature, TReportTestData::Imported),
                  entry("Ex_FlowRateHistoryDataTable", rates, TReportTestData::RateHistory),
                  entry("623", period, TReportTestData::CurrentPeriod)};
    s.TestDataGrid = {{"序号", {}}, {"时间(h)", {}}, {"压力(MPa)", {}}};
    for (int k = 1; k <= 30; ++k) {
        s.TestDataGrid[0].Values.push_back(std::to_string(k));
        s.TestDataGrid[1].Values.push_back(FormatFixed4(period.Time[static_cast<size_t>(k)]));
        s.TestDataGrid[2].Values.push_back(FormatFixed4(period.Value[static_cast<size_t>(k)]));
    }
    const std::vector<int> plotted = {5, 10, 20, 33, 40, 55};
    const auto thin = [&](const TTestDataRecord& h, TTestDataRecord& shown) {
        shown = {0, {0}, {0}};
        for (const int k : plotted) {
            shown.Time.push_back(h.Time[static_cast<size_t>(k)]);
            shown.Value.push_back(h.Value[static_cast<size_t>(k)]);
        }
        shown.Count = static_cast<int>(plotted.size());
        return true;
    };
    const std::optional<TReportSnapshot> thinned = ThinnedToPlottedPoints(s, thin);
    ASSERT_TRUE(thinned);
    // The whole appendix: 60 + 60 + 3 + 30 points; the thinned one: the
    // history's first, six plotted and last, as many of the temperature, the
    // three rates and five rows of the period (points 5, 10 and 20 lie before
    // it and reach its first row).
    EXPECT_EQ(RawDataPoints(s), 153);
    EXPECT_EQ(RawDataPoints(*thinned), 8 + 8 + 3 + 5);

    TExportControl control;
    TNoProgress progress;
    TWordReportExport e(*thinned, control, progress);
    ASSERT_TRUE(e.Build());
    const TBuilt b = Contents(e.Writer().Document());
    // The four tables, each with the parts it was cut into at page ends.
    std::vector<std::vector<const TTable*>> tables;
    for (const auto& block : e.Writer().Document().Body) {
        if (const auto* p = std::get_if<TParagraph>(block.get());
            p && p->Text().find(s.Texts.PointsInTable) != std::string::npos) {
            tables.emplace_back();
        } else if (const auto* t = std::get_if<TTable>(block.get()); t && !tables.empty()) {
            tables.back().push_back(t);
        }
    }
    ASSERT_EQ(tables.size(), 4u);
    const auto cellsOf = [&](size_t table) {
        std::map<int, std::pair<std::string, std::string>> cells;
        for (const TTable* part : tables[table]) {
            cells.merge(SeriesCells(*part));
        }
        return cells;
    };
    // The history and the temperature: points 1, the plotted ones and 60, in
    // time order, numbered from 1.
    const std::vector<int> kept = {1, 5, 10, 20, 33, 40, 55, 60};
    for (size_t table = 0; table < 2; ++table) {
        const TTestDataRecord& source = table == 0 ? history : temperature;
        const auto cells = cellsOf(table);
        ASSERT_EQ(cells.size(), kept.size()) << table;
        for (size_t i = 0; i < kept.size(); ++i) {
            const auto k = static_cast<size_t>(kept[i]);
            EXPECT_EQ(cells.at(static_cast<int>(i) + 1),
                      std::make_pair(FormatFixed4(source.Time[k]), FormatFixed4(source.Value[k])))
                << table << ": point " << kept[i];
        }
    }
    // The rate history stays whole.
    EXPECT_EQ(cellsOf(2).size(), 3u);
    // The period's grid: its first row (point 31), 33, 40, 55 and its last (60),
    // numbered again.
    std::vector<std::pair<std::string, std::string>> gridRows;
    for (const TTable* part : tables[3]) {
        for (int r = 2; r <= part->RowCount(); ++r) {
            gridRows.emplace_back(part->CellText(r, 1), part->CellText(r, 2));
        }
    }
    const std::vector<int> rows = {31, 33, 40, 55, 60};
    ASSERT_EQ(gridRows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(gridRows[i].first, std::to_string(i + 1));
        EXPECT_EQ(gridRows[i].second, FormatFixed4(history.Time[static_cast<size_t>(rows[i])]));
    }
    // Each thinned table's caption: what it was thinned from, and what it holds.
    const auto caption = [&](const std::string& name, int from, int held) {
        return name + s.Texts.ThinnedFrom + std::to_string(from) + s.Texts.ThinnedFromEnd +
               s.Texts.PointsInTable + std::to_string(held);
    };
    EXPECT_EQ(Count(b.Paragraphs, caption("压力历史", 60, 8)), 1);
    EXPECT_EQ(Count(b.Paragraphs, caption("温度", 60, 8)), 1);
    EXPECT_EQ(Count(b.Paragraphs, caption("当前流动段", 30, 5)), 1);
    EXPECT_EQ(Count(b.Paragraphs, "流动期" + s.Texts.PointsInTable + "3"), 1);
    EXPECT_EQ(Count(b.Paragraphs, s.Texts.ThinnedFrom), 3);

    // Nothing to thin by: no history, a thinner that fails or shows nothing.
    TReportSnapshot without = s;
    without.TestData.erase(without.TestData.begin());
    EXPECT_FALSE(ThinnedToPlottedPoints(without, thin));
    EXPECT_FALSE(
        ThinnedToPlottedPoints(s, [](const TTestDataRecord&, TTestDataRecord&) { return false; }));
    EXPECT_FALSE(ThinnedToPlottedPoints(s, [](const TTestDataRecord&, TTestDataRecord& shown) {
        shown = {0, {0}, {0}};
        return true;
    }));
}

} // namespace
} // namespace tavix
