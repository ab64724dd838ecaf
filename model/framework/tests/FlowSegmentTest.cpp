#include "FrameworkTestSupport.h"

#include "tavix/model/FlowSegmentKinds.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavix {
namespace {

using test::TFakeDocument;
using test::TFrameworkData;

// A segment with an extra result list made up for the selection tests.
class TTestSegment : public TFlowSegment {
public:
    std::vector<std::string> Extra;
    double ExtraValue = 1.0;

    void CalcResults(const TFittedLine& line) override {
        TFlowSegment::CalcResults(line);
        for (int i = 2; i < ResultParams->Count(); ++i) {
            (*ResultParams)[i].Value = ExtraValue;
            (*ResultParams)[i].Selected = true;
        }
    }

protected:
    void DefineResultParams() override {
        TFlowSegment::DefineResultParams();
        for (const std::string& code : Extra) {
            ResultParams->Add(code);
        }
    }
};

std::unique_ptr<TTestSegment> Segment(std::vector<std::string> extra, int fluidKind = 0) {
    auto s = std::make_unique<TTestSegment>();
    s->Extra = std::move(extra);
    s->Create(fluidKind);
    return s;
}

TFittedLine Line(double slope, double intercept) {
    TFittedLine line;
    line.Slope = slope;
    line.Intercept = intercept;
    return line;
}

TEST(FlowSegment, NewSegmentState) {
    TFrameworkData data;
    auto s = NewFlowSegment<TFlowSegment7>(0);
    EXPECT_FALSE(s->Calced);
    EXPECT_EQ(s->StartDotNum, -1);
    EXPECT_EQ(s->EndDotNum, -1);
    ASSERT_GE(s->ResultParams->Count(), 2);
    ASSERT_EQ(s->LineParams->Count(), 2);
    EXPECT_EQ((*s->ResultParams)[0].Code, "17.15");
    EXPECT_EQ((*s->ResultParams)[1].Code, "17.14");
    EXPECT_EQ((*s->LineParams)[0].Code, "17.15");
    EXPECT_EQ((*s->LineParams)[1].Code, "17.14");
    // Used before Create: a clear error, not a crash.
    TFlowSegment7 raw;
    EXPECT_THROW(raw.CalcResults(Line(1, 2)), std::logic_error);
}

TEST(FlowSegment, BaseLineAnalyses) {
    TFrameworkData data;
    auto s = NewFlowSegment<TFlowSegment14>(0);
    (*s->ResultParams)[2].Selected = true;
    s->AnalyseLine(Line(0.75, 12.5));
    EXPECT_TRUE(s->Calced);
    EXPECT_EQ((*s->ResultParams)[0].Value, 0.75);
    EXPECT_TRUE((*s->ResultParams)[0].Selected);
    EXPECT_EQ((*s->ResultParams)[1].Value, 12.5);
    EXPECT_FALSE((*s->ResultParams)[1].Selected);
    EXPECT_FALSE((*s->ResultParams)[2].Selected) << "the fit starts by unselecting";

    auto t = NewFlowSegment<TFlowSegment1>(0);
    t->AnalyseLogLogLine(Line(1.0, 0.2));
    EXPECT_TRUE(t->Calced);
    EXPECT_EQ((*t->LineParams)[0].Value, 1.0);
    EXPECT_TRUE((*t->LineParams)[0].Selected);
    EXPECT_EQ((*t->LineParams)[1].Value, 0.2);
    EXPECT_FALSE((*t->LineParams)[1].Selected);
    EXPECT_EQ((*t->ResultParams)[0].Value, 0.0) << "the own plot's results stay";

    // A zero slope is stored but not selected.
    s->AnalyseLine(Line(0.0, 3.0));
    EXPECT_EQ((*s->ResultParams)[0].Value, 0.0);
    EXPECT_FALSE((*s->ResultParams)[0].Selected);
}

TEST(FlowSegment, SelectValidResultsWithZeroNaNAndInfinity) {
    TFrameworkData data;
    struct Case {
        double Value;
        bool Selected;
    };
    const Case cases[] = {{0.0, false},
                          {std::numeric_limits<double>::quiet_NaN(), false},
                          {std::numeric_limits<double>::infinity(), true},
                          {-std::numeric_limits<double>::infinity(), true},
                          {-4.0, true}};
    for (const Case& c : cases) {
        auto s = Segment({"17.3"});
        s->ExtraValue = c.Value;
        s->AnalyseLine(Line(1.0, 1.0));
        EXPECT_EQ((*s->ResultParams)[2].Selected, c.Selected) << c.Value;
    }
}

TEST(FlowSegment, ThirdPhasePartnersFollowTheFluidKind) {
    TFrameworkData data;
    TFakeDocument doc;
    auto check = [&](std::vector<std::string> codes, int fluid, const char* code, bool selected) {
        auto s = Segment(codes);
        doc.Fluid = fluid;
        TFittedLine line = Line(1, 1);
        line.Document = &doc;
        s->AnalyseLine(line);
        EXPECT_EQ(s->ResultParams->FindByCode(code)->Selected, selected)
            << code << " with fluid kind " << fluid;
    };
    check({"32.12", "32.15"}, 4, "32.15", false);
    check({"32.12", "32.15"}, 4, "32.12", true);
    check({"32.17", "32.20"}, 4, "32.20", false);
    check({"32.17", "32.19"}, 4, "32.19", true); // no partner: selections stay
    check({"32.12", "32.15"}, 5, "32.15", true);
    check({"32.21", "32.24"}, 0, "32.24", true);

    // Without a document the segment's own fluid kind decides.
    auto s = Segment({"32.25", "32.28"}, 4);
    s->AnalyseLine(Line(1, 1));
    EXPECT_FALSE(s->ResultParams->FindByCode("32.28")->Selected);
    // Direct call on one code.
    auto t = Segment({"32.17", "32.20"});
    t->AnalyseLine(Line(1, 1));
    t->UnselectThirdPhaseResult("32.17");
    EXPECT_FALSE(t->ResultParams->FindByCode("32.20")->Selected);
    EXPECT_EQ(TFlowSegment::IndexOfParam(*t->ResultParams, " 32.20 "), 3);
}

TEST(FlowSegment, NamesUnitsAndConversion) {
    TFrameworkData data;
    auto s = NewFlowSegment<TFlowSegment30>(0);
    EXPECT_EQ(s->SegmentName, "干扰试井径向流");
    s->SetLanguage("english");
    EXPECT_EQ(s->SegmentName, "Interference radial flow") << "key 28";
    auto t = NewFlowSegment<TFlowSegment5>(0);
    t->SetLanguage("english");
    EXPECT_EQ(t->SegmentName, "") << "an id missing from the file empties the name";
    t->SetLanguage("chinese");
    EXPECT_EQ(t->SegmentName, "流动段5");
    EXPECT_EQ((*t->ResultParams)[2].Name, "渗透率");

    t->SetUnitSystem("FieldUnit");
    (*t->ResultParams)[2].Value = 0.2; // "17.3", um2
    EXPECT_EQ((*t->ResultParams)[2].Value, 0.2) << "stored in the internal unit";
    EXPECT_NEAR((*t->ResultParams)[2].ToDisplay(0.2), 202.65, 1e-10);
}

TEST(FlowSegmentItems, CanAssignRange) {
    TFrameworkData data;
    TFlowSegmentItems list;
    for (int i = 0; i < 3; ++i) {
        list.Add(CreateFlowSegment(2, 0));
    }
    list.CurrentIndex = 1;
    EXPECT_FALSE(list.CanAssignRange(10, 5));
    EXPECT_TRUE(list.CanAssignRange(5, 5));

    list[0].Calced = true;
    list[0].StartDotNum = 0;
    list[0].EndDotNum = 9;
    list[2].Calced = true;
    list[2].StartDotNum = 40;
    list[2].EndDotNum = 60;
    struct Case {
        int First, Last;
        bool Expected;
    };
    const Case cases[] = {{10, 39, true}, {9, 20, false}, {20, 40, false},
                          {10, 10, true}, {0, 39, false}, {39, 10, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.CanAssignRange(c.First, c.Last), c.Expected) << c.First << ".." << c.Last;
    }
    list[0].Calced = false;
    EXPECT_TRUE(list.CanAssignRange(0, 39));
    // The current segment's own range is not looked at.
    list[1].Calced = true;
    list[1].StartDotNum = 0;
    list[1].EndDotNum = 100;
    EXPECT_TRUE(list.CanAssignRange(0, 39));
    EXPECT_THROW(list.GetItem(3), std::out_of_range);
}

} // namespace
} // namespace tavix
