// The output collection over a fixture catalogue: which nodes are filled, which
// pictures and test-data entries are marked, and what an unticked node leaves out.

#include "tavix/reportwindow/ReportWindow.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace tavix {
namespace {

// Records the nodes it is asked to fill and marks their tables for output.
struct TFillStandIn : IReportFill {
    std::vector<std::string> Filled;
    void FillNodeData(const TCatalogueNode& node, TReportTables& tables,
                      TReportDocument&) override {
        Filled.push_back(node.Index);
        const int id = std::stoi(node.Index);
        if (TReportTable* t = tables.ItemTable(id)) {
            t->IsOut = true;
        } else if (TRecReportTable* r = tables.RecordTable(id)) {
            r->IsOut = true;
        }
    }
};

std::unique_ptr<TReportPicData> Picture(int coor, int method, std::string name, std::string title) {
    auto p = std::make_unique<TReportPicData>();
    p->CoorTypeId = coor;
    p->AnalMethTypeId = method;
    p->ChartName = std::move(name);
    p->ChartTitle = std::move(title);
    return p;
}

struct TCollectFixture {
    TCollectFixture() {
        Tree.load_string(R"(<root>
            <n id="0" caption="封面" out="True"/>
            <n id="2" caption="正文" out="True">
              <n id="24" caption="测试情况" out="True"/>
              <n id="6157" caption="压力计算" out="True"/>
              <n id="6150" caption="未知" out="True"/>
            </n>
            <n id="611" caption="测试全图" out="True"/>
            <n id="6171" caption="短期分析图" out="True"/>
            <n id="623" caption="当前时段数据" out="True"/>
          </root>)");
        Tables.Pictures().Add(Picture(0, 0, "TCSQTChart", "测试全图"));
        Tables.Pictures().Add(Picture(1, 0, "TCSQTChart", "测试全图 (2)"));
        Tables.Pictures().Add(Picture(0, 11, "TBDSTChart", "短期半对数"));
        auto period = std::make_unique<TReportTestData>();
        period->TableKey = "623";
        Tables.TestData().Add(std::move(period));
        TCatalogueSource source;
        source.Pictures = &Tables.Pictures();
        Catalogue.Reload(Tree.document_element(), false, source);
    }
    bool PictureOut(int i) { return Tables.Pictures().GetItem(i).IsOut; }

    pugi::xml_document Tree;
    TReportDocument Document;
    TReportTables Tables;
    TCatalogue Catalogue;
    TFillStandIn Fill;
};

TEST(CollectCheckedItems, FillsTablesAndMarksPicturesDepthFirst) {
    TCollectFixture f;
    ASSERT_NE(f.Catalogue.FindNode("611,0,0,TCSQTChart"), nullptr);
    ASSERT_NE(f.Catalogue.FindNode("6171,0,11,TBDSTChart"), nullptr);
    CollectCheckedItems(f.Catalogue, f.Tables, f.Fill, f.Document);

    // Depth first: a node, its children, then its next sibling; "6150" is no table.
    EXPECT_EQ(f.Fill.Filled, (std::vector<std::string>{"0", "2", "24", "6157"}));
    EXPECT_TRUE(f.Tables.RecordTable(6157)->IsOut);
    // Every listed picture is marked, the short-term group (6171) as well as 611.
    EXPECT_TRUE(f.PictureOut(0));
    EXPECT_TRUE(f.PictureOut(1));
    EXPECT_TRUE(f.PictureOut(2));
    EXPECT_TRUE(f.Tables.TestData().GetItem(0).IsOut);
}

TEST(CollectCheckedItems, AnUntickedNodeIsLeftOutAndItsTableEmptied) {
    TCollectFixture f;
    CollectCheckedItems(f.Catalogue, f.Tables, f.Fill, f.Document);
    ASSERT_TRUE(f.Tables.ItemTable(24)->IsOut);

    f.Catalogue.FindNode("24")->Checked = false;
    f.Catalogue.FindNode("611,1,0,TCSQTChart")->Checked = false;
    f.Fill.Filled.clear();
    CollectCheckedItems(f.Catalogue, f.Tables, f.Fill, f.Document);
    EXPECT_EQ(f.Fill.Filled, (std::vector<std::string>{"0", "2", "6157"}));
    EXPECT_FALSE(f.Tables.ItemTable(24)->IsOut);
}

TEST(CollectCheckedItems, APictureNoLongerStoredSetsNoFlag) {
    TCollectFixture f;
    f.Tables.Pictures().Clear();
    f.Tables.Pictures().Add(Picture(0, 11, "TBDSTChart", "短期半对数"));
    CollectCheckedItems(f.Catalogue, f.Tables, f.Fill, f.Document);
    ASSERT_EQ(f.Tables.Pictures().Count(), 1);
    EXPECT_TRUE(f.PictureOut(0));
}

TEST(FindPicture, MatchesCoordinatesMethodAndNameOrTitle) {
    TPicDataList pictures;
    pictures.Add(Picture(0, 0, "TCSQTChart", "测试全图"));
    pictures.Add(Picture(1, 0, "TCSQTChart", "测试全图"));
    pictures.Add(Picture(0, 3, "TCSQTChart", "有因次历史拟合图"));
    struct TCase {
        const char* Id;
        int Expected;
    };
    for (const TCase& c :
         {TCase{"611,1,0,TCSQTChart", 1}, TCase{"611,0,0,TCSQTChart", 0},
          TCase{"611,0,0,测试全图", 0}, TCase{"6132,0,3,History Match graph", 2},
          TCase{"611,2,0,TCSQTChart", -1}, TCase{"611,0,0", -1}, TCase{"611,0,0,TBDSTChart", -1}}) {
        EXPECT_EQ(FindPicture(c.Id, pictures), c.Expected) << c.Id;
    }
}

TEST(SwapMultiLayerCaption, ChangesTheFirstMatchingNodeOnly) {
    TCollectFixture f;
    EXPECT_FALSE(SwapMultiLayerCaption(f.Catalogue, "不存在", "多层"));
    EXPECT_TRUE(SwapMultiLayerCaption(f.Catalogue, "测试全图", "多层测试全图"));
    EXPECT_EQ(f.Catalogue.FindNode("611")->Caption, "多层测试全图");
    EXPECT_EQ(f.Catalogue.FindNode("611,0,0,TCSQTChart")->Caption, "测试全图");
}

} // namespace
} // namespace tavix
