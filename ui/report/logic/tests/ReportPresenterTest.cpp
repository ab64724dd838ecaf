// The report window's presenter on a demonstration document and the shipped
// template sets: the set-up, an edit written to the document, the record ticks,
// the two export buttons, and a picture stored as EMF by an older document.

#include "tavix/reportwindow/ReportPresenter.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "ReportTestSupport.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/reportwindow/DocumentReportFill.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavix {
namespace {

struct TPresenterFixture {
    TPresenterFixture() {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Env.Temp / "oil.tavix", {.State = TDemoState::PeriodSelected});
    }
    TReportSetup Setup(int kind = 0) {
        TReportSetup s;
        s.ReportKind = kind;
        s.Folders = {std::filesystem::path(TAVIX_SOURCE_DIR) / "data", Env.Data()};
        s.MultiWellCaption = "多井分析";
        s.MultiWellTimeCaption = "考虑生产时间的多井分析";
        return s;
    }
    bool Exported(int id) const {
        return std::count(Export.OutTables.begin(), Export.OutTables.end(), id) > 0;
    }
    test::TDocumentEnv Env;
    TDocumentSession Session;
    test::TFillStandIn Fill;
    test::TExportStandIn Export;
};

TEST(ReportPresenter, SetUpShowsTheFirstNodeAndEditsReachTheDocument) {
    TPresenterFixture f;
    TReportPresenter p(f.Session, f.Fill, f.Export);
    p.InitReportWindow(f.Setup());
    ASSERT_FALSE(p.Catalogue().Roots().empty());
    EXPECT_EQ(p.CurrentNode(), p.Catalogue().Roots().front().get());
    ASSERT_EQ(p.View().Kind, TNodeView::TKind::Items);
    EXPECT_EQ(p.View().TableId, 0);
    EXPECT_FALSE(p.View().Caption.empty());
    // The set-up collected the ticked tables; the current period has its entry.
    EXPECT_FALSE(f.Fill.Filled.empty());
    EXPECT_GE(FindTestData("623,623", p.Tables().TestData()), 0);
    // Every data set imported beside the analysed pressure has its entry under
    // the name its "621" node gives; the pressure table itself has none.
    const TTestDataManager& sets = f.Session.DataManager()->TestData;
    ASSERT_GT(sets.Count(), 1);
    for (int i = 0; i < sets.Count(); ++i) {
        const int at = FindTestData("621," + sets.GetItem(i).TableName, p.Tables().TestData());
        if (sets.GetItem(i).TableName == f.Session.CurrentState.CurrentTableName) {
            EXPECT_LT(at, 0);
            continue;
        }
        ASSERT_GE(at, 0) << sets.GetItem(i).TableName;
        EXPECT_EQ(p.Tables().TestData().GetItem(at).Data->Count, sets.GetItem(i).Data.Count);
    }

    ASSERT_FALSE(f.Session.IsModified());
    EXPECT_EQ(p.EditItem(0, "北 1 井"), "");
    EXPECT_EQ(f.Session.DataManager()->BaseData.WellBaseInfo.WellName, "北 1 井");
    EXPECT_TRUE(f.Session.IsModified());
    const std::string date = f.Session.DataManager()->BaseData.TestInfos.TestDate;
    EXPECT_EQ(p.EditItem(1, "2024-02-30"), "message304");
    EXPECT_EQ(f.Session.DataManager()->BaseData.TestInfos.TestDate, date);
}

// Histories the document holds short or empty (a new document's, one whose
// rates were never entered, arrays of unequal length) set the window up with
// the points both arrays hold; the copies never read past an array's end.
TEST(ReportPresenter, ShortOrEmptyHistoriesGiveThePointsBothArraysHold) {
    const struct {
        const char* Name;
        int Count;
        TaryDouble Time, Values;
        int Expected;
    } cases[] = {
        {"empty", 0, {}, {}, 0},
        {"count without points", 3, {}, {}, 0},
        {"times without values", 2, {0, 1, 2}, {}, 0},
        {"values without times", 2, {}, {0, 5, 6}, 0},
        {"values shorter", 3, {0, 1, 2, 3}, {0, 5, 6}, 2},
        {"whole", 2, {0, 1, 2}, {0, 5, 6}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPresenterFixture f;
        TAnalysisDataManager& a = f.Session.DataManager()->AnalysisData;
        a.PressureHistory = {c.Count, c.Time, c.Values};
        a.ExRateHistory = {};
        a.ExRateHistory.Count = c.Count;
        a.ExRateHistory.Time = c.Time;
        a.ExRateHistory.Q = c.Values;
        TReportPresenter p(f.Session, f.Fill, f.Export);
        p.InitReportWindow(f.Setup());
        int histories = 0;
        for (int i = 0; i < p.Tables().TestData().Count(); ++i) {
            const TReportTestData& entry = p.Tables().TestData().GetItem(i);
            if (entry.TableKey != "PressHistoryDataTable" &&
                entry.TableKey != "Ex_FlowRateHistoryDataTable") {
                continue;
            }
            ++histories;
            ASSERT_NE(entry.Data, nullptr) << entry.TableKey;
            EXPECT_EQ(entry.Data->Count, c.Expected) << entry.TableKey;
            if (c.Expected > 0) {
                EXPECT_EQ(entry.Data->Time,
                          TaryDouble(c.Time.begin(), c.Time.begin() + c.Expected + 1));
                EXPECT_EQ(entry.Data->Value,
                          TaryDouble(c.Values.begin(), c.Values.begin() + c.Expected + 1));
            } else {
                EXPECT_LE(entry.Data->Time.size(), 1u) << entry.TableKey;
                EXPECT_LE(entry.Data->Value.size(), 1u) << entry.TableKey;
            }
        }
        EXPECT_EQ(histories, 2);
    }
}

TEST(ReportPresenter, BothExportButtonsCollectFirst) {
    TPresenterFixture f;
    TReportPresenter p(f.Session, f.Fill, f.Export);
    p.InitReportWindow(f.Setup());
    TCatalogueNode* node = p.Catalogue().FindNode("24");
    ASSERT_NE(node, nullptr);
    node->Checked = true;
    p.ExportBtnClick();
    EXPECT_TRUE(f.Exported(24));
    EXPECT_FALSE(p.CapturedGrid().empty()); // the current period's grid, for the export

    // Both buttons collect again: a node unticked since is left out.
    node->Checked = false;
    p.Button1Click();
    EXPECT_FALSE(f.Exported(24));
    node->Checked = true;
    p.Button1Click();
    EXPECT_TRUE(f.Exported(24));
    node->Checked = false;
    p.ExportBtnClick();
    EXPECT_FALSE(f.Exported(24));
    EXPECT_EQ(f.Export.Calls, 4);
}

TEST(ReportPresenter, MergedRowTicksAndPictures) {
    TPresenterFixture f;
    TDataManager& doc = *f.Session.DataManager();
    doc.DocumentFile->WriteChartPicture(test::EmfBytes(), 8, 0, 0, "TCSQTChart", "测试全图", "emf");
    doc.DocumentFile->WriteChartPicture({'n', 'o'}, 8, 0, 1, "TCSQTChart", "测试全图 2", "");
    TReportPresenter p(f.Session, f.Fill, f.Export);
    p.InitReportWindow(f.Setup());

    TCatalogueNode result{};
    result.Index = "6157";
    const TNodeView& merged = p.ShowNode(&result);
    ASSERT_EQ(merged.Kind, TNodeView::TKind::Records);
    ASSERT_EQ(merged.Rows.size(), 2u);
    p.SetRecordRowOutput(0, -1, false);
    const TRecReportTable& t = *p.Tables().RecordTable(6157);
    EXPECT_FALSE(t.GetItem(0).IsOut);
    EXPECT_TRUE(t.GetItem(1).IsOut);
    EXPECT_FALSE(t.GetItem(2).IsOut); // merged into the first row

    TCatalogueNode emf{};
    emf.Index = "611,0,0,TCSQTChart";
    ASSERT_EQ(p.ShowNode(&emf).Kind, TNodeView::TKind::Picture);
    EXPECT_EQ(p.View().PictureFormat, "emf");
    emf.Index = "611,1,0,TCSQTChart"; // neither PNG nor EMF
    ASSERT_EQ(p.ShowNode(&emf).Kind, TNodeView::TKind::Picture);
    EXPECT_EQ(p.View().PictureFormat, "");
    EXPECT_EQ(p.View().Picture->ChartName, "TCSQTChart");
}

TEST(ReportPresenter, RateHistoryMarksTheCurrentPeriodsRow) {
    TPresenterFixture f;
    // A rate, then a lower one; the second rate's period is the selected one.
    WriteDemoDocument(f.Session, f.Env.Temp / "two-rate.tavix",
                      {.State = TDemoState::PeriodSelected, .Test = TDemoTest::TwoRate});
    TReportPresenter p(f.Session, f.Fill, f.Export);
    p.InitReportWindow(f.Setup());
    TCatalogueNode rates{};
    rates.Index = "6222,Ex_FlowRateHistoryDataTable";
    const TNodeView& v = p.ShowNode(&rates);
    ASSERT_EQ(v.Kind, TNodeView::TKind::TestData);
    // The second row, the lower rate, is the current period's.
    // The history: the state before the test, 100 m3/d for 24 h, then 50 m3/d for
    // 48 h, the selected period; its row is red.
    ASSERT_EQ(v.Grid[2].Texts.size(), 3u);
    ASSERT_EQ(v.RedRow, 2);
    EXPECT_EQ(v.Grid[2].Texts[1], "100.0000");
    EXPECT_EQ(v.Grid[2].Texts[2], "50.0000");
    EXPECT_EQ(v.Grid[6].Texts.at(static_cast<size_t>(v.RedRow)), "1");
}

// The further quantity recorded beside the pressure in the gauge's file (its
// rate column) is matched to the current period's data by time, in the grid
// and in the capture the export prints; by hand: 100 m3/d up to 24 h, 50 after.
TEST(ReportPresenter, TheCurrentPeriodsGridHasTheFurtherQuantityAtEachTime) {
    TPresenterFixture f;
    WriteDemoDocument(f.Session, f.Env.Temp / "two-rate.tavix",
                      {.State = TDemoState::PeriodSelected, .Test = TDemoTest::TwoRate});
    TReportPresenter p(f.Session, f.Fill, f.Export);
    p.InitReportWindow(f.Setup());
    TCatalogueNode period{};
    period.Index = "623";
    const TNodeView& v = p.ShowNode(&period);
    ASSERT_EQ(v.Kind, TNodeView::TKind::TestData);
    ASSERT_EQ(v.Grid.size(), 4u) << "number, time, pressure and the rate beside it";
    // Copies: the view is the presenter's, and the export below may make it anew.
    const std::vector<std::string> times = v.Grid[1].Texts;
    const std::vector<std::string> rates = v.Grid[3].Texts;
    ASSERT_EQ(rates.size(), times.size());
    ASSERT_GT(times.size(), 10u);
    for (size_t i = 0; i < times.size(); ++i) {
        const double t = std::stod(times[i]);
        EXPECT_EQ(rates[i], t <= 24 + 1e-6 ? "100.0000" : "50.0000") << times[i];
    }
    p.ExportBtnClick();
    ASSERT_EQ(p.CapturedGrid().size(), 4u);
    EXPECT_EQ(p.CapturedGrid()[3].Texts, rates);
}

// A gas analysed on pseudo-pressure: the current period's table shows the
// pressures the pseudo-pressures stand for and the pseudo-pressures in a column
// of their own, both in the pressure unit of the unit system. A document table of
// m = 2 p makes the pressures half the pseudo-pressures (the table's quadratic
// reading is exact on a line); psi = MPa x 145.0377 (1 psi = 6894.757 Pa).
TEST(ReportPresenter, TheCurrentPeriodOnPseudoPressureShowsPressuresAndPseudoPressures) {
    for (const std::string system : {"StandUnit", "FieldUnit"}) {
        SCOPED_TRACE(system);
        TPresenterFixture f;
        f.Session.CurrentState.CurrentUnitName = system;
        TDataManager& document = *f.Session.DataManager();
        TMPDataRecord& table = document.BaseData.PseudoPressureTable;
        table.Count = 100;
        table.Pressure.assign(101, 0.0);
        table.PseudoPressure.assign(101, 0.0);
        for (int i = 0; i <= 100; ++i) {
            table.Pressure[size_t(i)] = i;
            table.PseudoPressure[size_t(i)] = 2.0 * i;
        }
        document.BaseData.TestInfos.LiquidAMethod = 0;
        auto& period = document.AnalysisData.PeriodData;
        ASSERT_GT(period.Count, 5);
        for (int i = 1; i <= period.Count; ++i) {
            period.P[size_t(i)] = 40 + 0.1 * i; // pseudo-pressures, MPa
        }
        TReportPresenter p(f.Session, f.Fill, f.Export);
        p.InitReportWindow(f.Setup());
        TCatalogueNode node{};
        node.Index = "623";
        const TNodeView& v = p.ShowNode(&node);
        ASSERT_EQ(v.Kind, TNodeView::TKind::TestData);
        ASSERT_GE(v.Grid.size(), 4u);
        const bool field = system == "FieldUnit";
        const double factor = field ? 1e6 / 6894.757293168 : 1;
        const std::string unit = field ? "psi" : "MPa";
        EXPECT_EQ(v.Grid[2].Caption, "压力(" + unit + ")");
        // Named as normalised.
        EXPECT_EQ(v.Grid[3].Caption, "标准化拟压力(" + unit + ")");
        ASSERT_EQ(v.Grid[2].Texts.size(), size_t(period.Count));
        for (int i = 1; i <= period.Count; ++i) {
            const double pseudo = 40 + 0.1 * i;
            EXPECT_NEAR(std::stod(v.Grid[2].Texts[size_t(i - 1)]), pseudo / 2 * factor,
                        1e-4 + 1e-6 * pseudo * factor);
            EXPECT_NEAR(std::stod(v.Grid[3].Texts[size_t(i - 1)]), pseudo * factor,
                        1e-4 + 1e-6 * pseudo * factor);
        }
    }
}

TEST(ReportPresenter, TheDocumentsOwnFillShowsTheCoverBoundToTheDocument) {
    TPresenterFixture f;
    TReportPresenter* presenter = nullptr;
    TDocumentReportFill fill(f.Session, [&] { return presenter->TemplateSet(); });
    TReportPresenter p(f.Session, fill, f.Export);
    presenter = &p;
    p.InitReportWindow(f.Setup());
    ASSERT_EQ(p.View().Kind, TNodeView::TKind::Items);
    ASSERT_NE(p.View().Items, nullptr);
    const TReportTable& cover = *p.View().Items;
    const std::string well = f.Session.DataManager()->BaseData.WellBaseInfo.WellName;
    ASSERT_FALSE(well.empty());
    int row = -1;
    for (int i = 0; i < cover.Count(); ++i) {
        if (cover.GetItem(i).HasValueRef() && cover.GetItem(i).GetText() == well) {
            row = i;
        }
    }
    ASSERT_GE(row, 0) << "no cover item shows the well name";
    // An editable text item of the cover takes an edit into the document.
    int editable = -1;
    for (int i = 0; i < cover.Count() && editable < 0; ++i) {
        const TReportData& item = cover.GetItem(i);
        if (item.EnableEdit && item.HasValueRef() && item.EditType == "tp_string") {
            editable = i;
        }
    }
    ASSERT_GE(editable, 0);
    EXPECT_EQ(p.EditItem(editable, "南 2 区"), "");
    EXPECT_EQ(cover.GetItem(editable).GetText(), "南 2 区");
    EXPECT_TRUE(f.Session.IsModified());
}

// A ticked text section left unwritten is named before the export: "no" exports
// nothing, "yes" goes on; a section written, or unticked, is not named.
TEST(ReportPresenter, TickedSectionsLeftUnwrittenAreNamedBeforeTheExport) {
    TPresenterFixture f;
    TReportPresenter* presenter = nullptr;
    TDocumentReportFill fill(f.Session, [&] { return presenter->TemplateSet(); });
    TReportPresenter p(f.Session, fill, f.Export);
    presenter = &p;
    p.InitReportWindow(f.Setup(1));
    TOthersRecord& others = f.Session.DataManager()->BaseData.OthersInfo;
    others.Intention = "了解储层参数";
    others.AdviceMemo.clear();
    others.Explain.clear();
    others.FlowType = "   ";
    std::vector<std::string> names;
    for (const char* id : {"5", "41", "42"}) {
        const TCatalogueNode* node = p.Catalogue().FindNode(id);
        ASSERT_NE(node, nullptr) << id;
        ASSERT_TRUE(node->Checked) << id;
        names.push_back(node->Caption);
    }
    p.Catalogue().FindNode("42")->Checked = false;
    std::string asked;
    bool answer = false;
    p.ConfirmUnwritten = [&](const std::string& text) {
        asked = text;
        return answer;
    };
    p.ExportBtnClick();
    EXPECT_EQ(f.Export.Calls, 0) << "exported although the user said no";
    EXPECT_NE(asked.find(names[0]), std::string::npos) << asked;
    EXPECT_NE(asked.find(names[1]), std::string::npos) << asked;
    EXPECT_EQ(asked.find(names[2]), std::string::npos) << "an unticked section was named";
    EXPECT_EQ(asked.find(p.Catalogue().FindNode("1")->Caption), std::string::npos)
        << "a written section was named";
    // In the order of the catalogue.
    EXPECT_EQ(p.UnwrittenSections(), (std::vector<std::string>{names[1], names[0]}));

    answer = true;
    p.ExportBtnClick();
    EXPECT_EQ(f.Export.Calls, 1);
    others.AdviceMemo = "建议压裂";
    others.Explain = "资料可靠";
    asked.clear();
    p.ExportBtnClick();
    EXPECT_TRUE(asked.empty()) << asked;
    EXPECT_EQ(f.Export.Calls, 2);
}

// A ticked test-data table with no points to write is left out of the report,
// so it is named before the export with the unwritten text sections: here the
// current period's grid of a document whose period holds no points. (With a
// period, as above, it is not named, nor is the group of the data sets.)
TEST(ReportPresenter, TickedTestDataWithoutPointsIsNamedBeforeTheExport) {
    TPresenterFixture f;
    TData& period = f.Session.DataManager()->AnalysisData.PeriodData;
    period = TData{};
    TReportPresenter* presenter = nullptr;
    TDocumentReportFill fill(f.Session, [&] { return presenter->TemplateSet(); });
    TReportPresenter p(f.Session, fill, f.Export);
    presenter = &p;
    p.InitReportWindow(f.Setup(1));
    TOthersRecord& others = f.Session.DataManager()->BaseData.OthersInfo;
    others.Intention = "了解储层参数";
    others.AdviceMemo = "建议压裂";
    others.Explain = "资料可靠";
    others.FlowType = "径向流";
    TCatalogueNode* data = p.Catalogue().FindNode("623");
    ASSERT_NE(data, nullptr);
    data->Checked = true;
    std::string asked;
    p.ConfirmUnwritten = [&](const std::string& text) {
        asked = text;
        return false;
    };
    p.ExportBtnClick();
    EXPECT_EQ(f.Export.Calls, 0);
    EXPECT_NE(asked.find(data->Caption), std::string::npos) << asked;
    EXPECT_EQ(p.UnwrittenSections(), (std::vector<std::string>{data->Caption}));
}

} // namespace
} // namespace tavix
