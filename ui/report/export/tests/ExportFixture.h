/*
 * Builds in memory the input that the export tests start from and then alter for their own case.
 * Nodes, tables, pictures and series are tied together by position or by text: a node's index
 * leads to a numbered table, to a picture through its two type numbers and chart name, or to a
 * series through its key. A change on one side needs the same change on the other, and often in
 * the counts and captions the tests expect.
 */
#pragma once
// A report snapshot as the window would take it: a cover, chapters with a value
// table, a Kind 22 record table and an empty record table, the appendix with the
// pictures of the model-diagnosis, characteristic and pressure-calculation groups
// and a test-data series.

#include "DemoPictures.h"
#include "tavix/report/export/ReportSnapshot.h"

#include <cmath>
#include <memory>

namespace tavix::test {

inline TTestDataRecord Series(int points) {
    TTestDataRecord r;
    r.Count = points;
    // One slot more than the count, because points are numbered from 1 and slot 0 is filler; zero
    // points still leave that one slot.
    r.Time.assign(static_cast<size_t>(points) + 1, 0.0);
    r.Value.assign(static_cast<size_t>(points) + 1, 0.0);
    for (int k = 1; k <= points; ++k) {
        r.Time[static_cast<size_t>(k)] = 0.01 * k;
        // The curve rises steadily, so each point has its own value: point 1 is 0.01 h and 20 + ln
        // 2, about 20.693.
        r.Value[static_cast<size_t>(k)] = 20 + std::log1p(k);
    }
    return r;
}

inline TReportPicData Picture(int coor, int method, const std::string& chart,
                              const std::string& title, std::string bytes) {
    TReportPicData p;
    p.IsOut = true;
    p.CoorTypeId = coor;
    p.AnalMethTypeId = method;
    p.ChartName = chart;
    p.ChartTitle = title;
    p.Picture.assign(bytes.begin(), bytes.end());
    return p;
}

inline TReportSnapshot FixtureSnapshot(int testPoints = 5) {
    TReportSnapshot s;
    s.Texts = LoadExportTexts("chinese");
    // The parameters are not in the order of the node's fields: the tick comes last here but
    // second in the node.
    auto node = [&](int level, const std::string& caption, const std::string& index,
                    bool children = false, bool checked = true) {
        s.Nodes.push_back({level, checked, children, caption, index});
    };
    node(0, "封面", "0");
    node(0, "概述", "1");
    node(0, "基础数据", "2", true);
    node(1, "井基础数据", "21");
    node(1, "分层结果", "44");
    node(1, "邻井", "22"); // no row ticked: the heading is taken back
    node(1, "流动期", "45");
    node(0, "附录", "6", true);
    node(1, "图件", "61", true);
    node(2, "双对数", "611,0,0,TWYCSDSTChart");
    node(2, "半对数", "611,0,0,TCSQTChart");
    // The parts after 614 match the picture made below with coordinate type 0, method 2 and this
    // chart name.
    node(2, "特征", "614,0,2,TTZZHChart");
    node(2, "压力计算", "6151,0,81,TYLJSChart");
    node(2, "不输出", "614,0,2,TNotThere", false, false);
    node(2, "压力计算结果", "6157");
    node(1, "数据", "62", true);
    node(2, "压力数据", "621,TestTable1");

    // Positions 0 to 29 exist from here on; resizing later would invalidate the zones reference
    // taken below.
    s.ItemTables.resize(30);
    s.RecordTables.resize(30);
    s.ItemTables[0].TableID = "0";
    s.ItemTables[0].Items = {{true, true, "标题", "塔维1井试井解释报告", "", "0"},
                             {true, true, "井名", "塔维1井", "", "2"},
                             {true, true, "顶深", "2715.0", "", "7"},
                             {true, true, "底深", "2731.5", "", "8"},
                             {true, true, "解释单位", "研究院", "", "11"},
                             {true, true, "解释日期", "2024-05", "", "12"}};
    s.ItemTables[1].Items = {{true, true, "", "本井进行了压力恢复测试。", "", "1"}};
    s.ItemTables[2].Titles = {"", "参数", "数值", "单位"};
    // The first flag is the tick, the second says whether there is a value: row two is left out,
    // row three shows "---".
    s.ItemTables[2].Items = {{true, true, "井半径", "0.1", "m", "1"},
                             {false, true, "不输出", "9", "", "2"},
                             {true, false, "无值", "", "", "3"}};
    auto& zones = s.RecordTables[22];
    zones.ColumnTitles = {"序号",   "层位", "顶深", "底深", "厚度", "孔隙度",
                          "渗透率", "备注", "压力", "温度", "结论"};
    zones.BandCaptions = {"", "储层参数", "", "测试结果"};
    zones.Rows = {
        {true, {"1", "沙三上", "2715", "2720", "5", "17", "45", "", "27.3", "96", "油层"}},
        {true, {"2", "沙三中", "2721", "2726", "4", "15", "21", "", "27.4", "96", "油层"}}};
    // Kind 23 with an empty third column; Kind 27 with two rows of one key.
    s.RecordTables[23].ColumnTitles = {"序号", "类型", "备注", "时间"};
    s.RecordTables[23].Rows = {{true, {"1", "压降", "", "24"}}, {true, {"2", "恢复", "", "48"}}};
    s.RecordTables[27].ColumnTitles = {"参数", "方法1", "方法2"};
    // The two rows of one key merge into 21.6 and 22.0: 99 meets a filled cell and is dropped,
    // 22.0 fills the blank.
    s.RecordTables[27].Rows = {{true, {"渗透率", "21.6", ""}},
                               {true, {"渗透率", "99", "22.0"}},
                               {true, {"表皮", "", "2.4"}}};
    s.RecordTables[3].ColumnTitles = {"井名", "距离"};
    s.RecordTables[3].Rows = {{false, {"邻1", "300"}}};

    const std::string png = word::demo::MakeChartPng(320, 240, 96);
    // Tests reach these by position, such as entry 2 for the characteristic picture, so the order
    // matters.
    s.Pictures = {Picture(0, 0, "TWYCSDSTChart", "双对数图", png),
                  Picture(0, 0, "TCSQTChart", "半对数图", png),
                  Picture(0, 2, "TTZZHChart", "特征图", png),
                  Picture(0, 81, "TYLJSChart", "压力计算图", png)};
    TReportTestData data;
    // Must equal the text after the comma in the node index "621,TestTable1".
    data.TableKey = "TestTable1";
    data.XTitle = "时间(h)";
    data.YTitle = "压力(MPa)";
    data.Data = std::make_shared<TTestDataRecord>(Series(testPoints));
    s.TestData = {data};
    return s;
}

} // namespace tavix::test
