#include "FrameworkTestSupport.h"

#include "tavix/model/FlowSegmentKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace tavix {
namespace {

using test::TFrameworkData;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

const std::string Radial = "17.19 17.11 17.10 17.9 17.5 17.3 17.2 17.12 17.16 17.4 17.13 17.17 "
                           "17.8 17.7 32.12 32.13 32.14 32.15";
const std::string Outer = "17.19 17.11 17.10 17.9 18.3 18.1 17.2 17.12 17.16 18.2 17.13 17.17 "
                          "17.8 17.7 32.12 32.13 32.14 32.15";

// Every kind as the kinds' table gives it: class number, id, plot, default name,
// line codes and result codes from position 2 (fluid kind 0, and with fluid kind 5
// where they differ), hidden result positions.
struct TKindRow {
    int Class;
    const char* Id;
    const char* Chart;
    const char* Name;
    std::string Line;
    std::string Results;
    std::set<int> Hidden;
    std::string LineMultiphase = "same";
    std::string ResultsMultiphase = "same";
};

const std::vector<TKindRow>& Rows() {
    static const std::vector<TKindRow> rows = {
        {1, "1", "XXT", "井筒储存段", "17.1 9.1", "17.1", {}},
        {2, "2", "BDST", "径向流段", "17.5 17.3", Radial, {17, 18, 19}, ""},
        {3, "3", "BDST", "直线断层径向流段", "", Radial, {17, 18, 19}},
        {4, "4", "BDST", "30度交叉断层径向流段", "", Radial, {17, 18, 19}},
        {5, "5", "XXLT", "平行储层线性流段", "", "17.3 13.3 32.12 32.13 32.14 32.15", {5, 6, 7}},
        {6, "6", "XXLT", "U型储层线形流", "", "17.3 13.3 32.12 32.13 32.14 32.15", {5, 6, 7}},
        {7, "7", "XXT", "拟稳定流", "", "15.5 15.7 15.6 31.12", {}},
        {8, "8", "XXT", "稳定径向流", "", "15.5 15.7 15.6 31.12", {}},
        {9, "9", "BDST", "内区径向流", "", Radial, {17, 18, 19}},
        {10, "10", "BDST", "外区径向流", "", Outer, {17, 18, 19}},
        {11, "11", "BDST", "裂缝径向流", "", Radial, {17, 18, 19}},
        {12, "12", "BDST", "过渡段", "19.2 19.3", "19.1", {}},
        {13, "13", "BDST", "总系统径向流", "17.5 17.3", Radial, {17, 18, 19}, ""},
        {14, "14", "XXLT", "裂缝线性流段", "", "25.2 25.1", {}},
        {15, "15", "SXXLT", "双线性流段", "", "25.7", {}},
        {17, "17", "BDST", "拟径向流段", "", Radial, {17, 18, 19}},
        {18, "18", "BDST", "晚期拟径向流段", "17.5 17.3", Radial, {17, 18, 19}, ""},
        {19, "19", "BDST", "射孔径向流段", "", "31.1 31.3", {}},
        {20, "20", "XXLT", "水平裂缝线性流", "", "28.1 31.2 28.2", {}},
        {21, "21", "QMLT", "球面流段", "", "31.2 31.4 31.9", {}},
        {22, "22", "BDST", "60度交叉断层径向流段", "", Radial, {17, 18, 19}},
        {23, "23", "BDST", "90度交叉断层径向流段", "", Radial, {17, 18, 19}},
        {24, "24", "BDST", "120度交叉断层径向流段", "", Radial, {17, 18, 19}},
        {25,
         "25",
         "BDST",
         "水平井垂直径向流",
         "",
         "31.13 31.2 31.5 31.6 31.14 17.19 32.21 32.22 32.23 32.24 32.17 37.5 17.19",
         {9, 10, 11},
         "same",
         "31.13 31.2 31.5 31.6 31.14 17.19 32.21 32.22 32.23 32.24 32.17 37.6 17.19"},
        {26, "26", "XXLT", "水平井线性流", "", "31.15", {}},
        {27,
         "27",
         "BDST",
         "水平井拟径向流",
         "",
         "17.11 31.13 31.11 31.8 31.7 17.12 17.17 17.8 32.17 32.18 32.19 32.20",
         {11, 12, 13}},
        {29, "29", "BDST", "不稳定径向流段", "17.5 17.3", Radial, {17, 18, 19}, ""},
        {30, "28", "BDST", "干扰试井径向流", "", "17.5 17.3 2.13", {}},
        {31, "31", "BDST", "第一裂缝径向流", "", Radial, {17, 18, 19}},
        {32, "32", "BDST", "第二裂缝径向流", "", Radial, {17, 18, 19}},
    };
    return rows;
}

std::vector<std::string> Codes(const TParamItems& list) {
    std::vector<std::string> codes;
    for (const auto& p : list) {
        codes.push_back(p->Code);
    }
    return codes;
}

TEST(FlowSegmentKinds, IdsPlotsNamesAndListsOfEveryKind) {
    TFrameworkData data;
    ASSERT_EQ(FlowSegmentKinds().size(), Rows().size());
    for (const TKindRow& row : Rows()) {
        for (int fluid : {0, 1, 2, 3, 4, 5, 6, 9}) {
            SCOPED_TRACE("TFlowSegment" + std::to_string(row.Class) + ", fluid kind " +
                         std::to_string(fluid));
            bool multiphase = fluid == 4 || fluid == 5;
            std::unique_ptr<TFlowSegment> s = CreateFlowSegment(row.Class, fluid);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->SegmentId, row.Id);
            EXPECT_EQ(s->ChartName, row.Chart);
            EXPECT_EQ(s->SegmentName, row.Name);
            EXPECT_EQ(s->FluidKind, fluid);
            ASSERT_NE(s->KindInfo(), nullptr);
            EXPECT_EQ(s->KindInfo()->ClassName, "TFlowSegment" + std::to_string(row.Class));

            std::vector<std::string> line = {"17.15", "17.14"};
            std::string lineTail =
                multiphase && row.LineMultiphase != "same" ? row.LineMultiphase : row.Line;
            for (const std::string& c : Words(lineTail)) {
                line.push_back(c);
            }
            EXPECT_EQ(Codes(*s->LineParams), line);

            std::vector<std::string> results = {"17.15", "17.14"};
            std::string resultTail =
                multiphase && row.ResultsMultiphase != "same" ? row.ResultsMultiphase : row.Results;
            for (const std::string& c : Words(resultTail)) {
                results.push_back(c);
            }
            EXPECT_EQ(Codes(*s->ResultParams), results);
            for (int i = 0; i < s->ResultParams->Count(); ++i) {
                EXPECT_EQ((*s->ResultParams)[i].Shown, row.Hidden.count(i) == 0)
                    << "position " << i;
                EXPECT_FALSE((*s->ResultParams)[i].Selected);
            }
        }
    }
    // Every code of every kind is in the test data's symbol and unit files.
    EXPECT_TRUE(data.Notifier.Messages().empty());
}

TEST(FlowSegmentKinds, LookUpByClassNumberAndId) {
    for (int n : {0, 16, 28, 33, -1}) {
        EXPECT_EQ(FindFlowSegmentKind(n), nullptr) << n;
        EXPECT_EQ(CreateFlowSegment(n, 0), nullptr) << n;
    }
    for (const char* id : {"16", "30", "", "028", " 28"}) {
        EXPECT_EQ(FindFlowSegmentKindById(id), nullptr) << id;
    }
    ASSERT_NE(FindFlowSegmentKindById("28"), nullptr);
    EXPECT_EQ(FindFlowSegmentKindById("28")->ClassNumber, 30);
    std::set<std::string_view> ids;
    for (const TFlowSegmentKindInfo& kind : FlowSegmentKinds()) {
        EXPECT_TRUE(ids.insert(kind.SegmentId).second) << "id " << kind.SegmentId << " twice";
        EXPECT_EQ(FindFlowSegmentKindById(kind.SegmentId), &kind);
    }
}

TEST(FlowSegmentKinds, HorizontalWellKindHoldsTwoSeparateParameters) {
    TFrameworkData data;
    auto s = NewFlowSegment<TFlowSegment25>(5);
    TParamItems& r = *s->ResultParams;
    EXPECT_EQ(r[7].Code, "17.19");
    EXPECT_EQ(r[14].Code, "17.19");
    EXPECT_NE(&r[7], &r[14]);
    EXPECT_EQ(r[13].Code, "37.6");
    EXPECT_EQ(NewFlowSegment<TFlowSegment25>(0)->ResultParams->GetItem(13).Code, "37.5");
}

} // namespace
} // namespace tavix
