// The straight-line estimates of the family, headless: the wedge analysis of two
// semilog lines, the fault analysis and the channel width, on segments whose
// results the test writes as a fitted line would.

#include "CharacterPointPicks.h"
#include "MemberChecks.h"
#include "tavix/families/model1/Models.h"
#include "tavix/model/CharacterDot.h"
#include "tavix/model/DocumentView.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using test::TFluidDocument;

// phi mu Ct = 2e-4, so k tx / (phi mu Ct) = 1e4 for k = 0.02 and tx = 100.
TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.2;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.h() = 10.0;
    well.q() = 20.0;
    well.B() = 1.2;
    well.rw() = 0.1;
    return well;
}

void SetResult(TFlowSegment& segment, std::string_view code, double value) {
    TParam* param = segment.ResultParams->FindByCode(code);
    ASSERT_NE(param, nullptr) << segment.SegmentId << " " << code;
    param->Value = value;
}

double Result(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Value;
}

bool Selected(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Selected;
}

// Radial line p = 10 + m1 lg t and a wedge line p = 8 + m2 lg t.
void FitLines(TModel& model, double m1, double m2, bool multiphase) {
    TFlowSegment& radial = model.FlowSegments[1];
    TFlowSegment& wedge = model.FlowSegments[2];
    radial.Calced = true;
    wedge.Calced = true;
    SetResult(radial, "17.15", m1);
    SetResult(radial, "17.14", 10.0);
    SetResult(radial, "17.3", 0.02);
    SetResult(radial, "17.2", -1.5);
    SetResult(radial, "17.5", 3.0);
    SetResult(wedge, "17.15", m2);
    SetResult(wedge, "17.14", 10.0 - 2.0 * (m2 - m1));
    SetResult(wedge, "17.3", 0.5);
    SetResult(wedge, "17.9", 7.0);
    if (multiphase) {
        SetResult(radial, "32.12", 0.04);
    }
    SetResult(model.FlowSegments[0], "17.1", 0.25);
}

TEST(Model1Analysis, WedgeLinesGiveIntersectionDistanceAndAngle) {
    struct TCase {
        const char* Code;
        double Ratio;
        double Angle;
    };
    for (const TCase c : {TCase{"AAAAAAAHAA", 12.0, 30.0}, TCase{"AAAAAAAEAA", 3.0, 120.0},
                          TCase{"AAAAAAAFCA", 4.0, 90.0}}) {
        SCOPED_TRACE(c.Code);
        auto model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        FitLines(*model, 1.0, c.Ratio, false);
        model->EstimateFromAnalysis(Well());
        EXPECT_DOUBLE_EQ(Result(*model, "11.5"), c.Ratio);
        EXPECT_NEAR(Result(*model, "11.2"), 100.0, 1e-9); // the lines meet at t = 100
        EXPECT_NEAR(Result(*model, "11.1"), 142.2, 1e-9);
        EXPECT_NEAR(Result(*model, "12.4"), c.Angle, 1e-9);
        EXPECT_DOUBLE_EQ(Result(*model, "17.9"), 7.0);
        for (const char* code : {"17.15", "17.3", "17.2", "17.5", "11.1", "12.4"}) {
            EXPECT_TRUE(Selected(*model, code)) << code;
        }
        EXPECT_FALSE(Selected(*model, "17.4"));
        // Start values: k and S from the radial line, C from the storage segment,
        // the first distance from the intersection time.
        EXPECT_DOUBLE_EQ(model->Params[0].Value, 0.02);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, -1.5);
        EXPECT_DOUBLE_EQ(model->Params[2].Value, 0.25);
        EXPECT_NEAR(model->Params.FindByCode("12.1")->Value, 142.2, 1e-9);
    }
}

TEST(Model1Analysis, WedgeWithOneLineOrAZeroSlope) {
    auto model = TModelFactory().CreateModel("AAAAAAAGAA");
    FitLines(*model, 1.0, 6.0, false);
    model->FlowSegments[1].Calced = false; // only the wedge line
    model->EstimateFromAnalysis(Well());
    EXPECT_EQ(Result(*model, "12.4"), 0.0);
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 0.5); // permeability from the wedge line

    // A zero radial slope makes the ratio infinite: stored, but no estimate.
    FitLines(*model, 0.0, 6.0, false);
    model->EstimateFromAnalysis(Well());
    EXPECT_TRUE(std::isinf(Result(*model, "11.5")));
    EXPECT_FALSE(Selected(*model, "11.5"));
    EXPECT_FALSE(Selected(*model, "11.3"));
}

// Lines that give no boundary distance say why (the key of the message the
// window shows) and offer no distance, meeting time or angle; the slopes and
// their ratio stay.
TEST(Model1Analysis, LinesWithoutADistanceSayWhy) {
    struct TCase {
        const char* Code;
        double Ratio;
        double Porosity;
        const char* Key; // "" for lines that give their distance
    };
    for (const TCase c :
         {TCase{"AAAAAAABAA", 2.0, 0.2, ""}, TCase{"AAAAAAABAA", 0.5, 0.2, "message5760"},
          TCase{"AAAAAAABAA", 1.0, 0.2, "message5760"},
          TCase{"AAAAAAABAA", 2.0, 0.0, "message5761"},
          TCase{"AAAAAAAHAA", 0.8, 0.2, "message5760"}}) {
        SCOPED_TRACE(std::string(c.Code) + " ratio " + std::to_string(c.Ratio));
        auto model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        FitLines(*model, 1.0, c.Ratio, false);
        TWellDataRecord well = Well();
        well.phi() = c.Porosity;
        model->CalculateLineResults(well);
        const bool fails = *c.Key != 0;
        ASSERT_EQ(model->LineProblems.size(), fails ? 1u : 0u);
        if (fails) {
            EXPECT_EQ(model->LineProblems.front().Key, c.Key);
        }
        for (const char* code : {"11.1", "11.2"}) {
            EXPECT_EQ(Selected(*model, code), !fails) << code;
        }
        if (model->ResultParams.FindByCode("12.4") != nullptr) {
            EXPECT_EQ(Selected(*model, "12.4"), !fails);
        }
        EXPECT_DOUBLE_EQ(Result(*model, "11.5"), c.Ratio);
        EXPECT_TRUE(Selected(*model, "11.5"));
    }
}

TEST(Model1Analysis, MultiphaseWedgeTakesThePhasePermeability) {
    TFluidDocument document(4);
    auto model = TModelFactory().CreateModel("AAAAAAAFAA", {.Document = &document});
    ASSERT_EQ(model->FluidKind, 4);
    EXPECT_EQ(model->Params[0].Code, "40.3");
    FitLines(*model, 1.0, 4.0, true);
    model->EstimateFromAnalysis(Well());
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 0.04);
    EXPECT_FALSE(Selected(*model, "17.3"));
    EXPECT_FALSE(Selected(*model, "17.5"));
    EXPECT_TRUE(Selected(*model, "32.12"));
    EXPECT_DOUBLE_EQ(Result(*model, "32.12"), 0.04);
}

TEST(Model1Analysis, SealingFaultAndChannelWidth) {
    auto fault = TModelFactory().CreateModel("AAAAAAABAA");
    FitLines(*fault, 1.0, 2.0, false);
    fault->EstimateFromAnalysis(Well());
    EXPECT_NEAR(Result(*fault, "11.1"), 142.2, 1e-9);
    EXPECT_NEAR(fault->Params.FindByCode("11.1")->Value, 142.2, 1e-9);

    // Channel: W = |0.01239 q B / (h m)| sqrt(mu / (phi Ct k)), then L1 = L2 = W/2.
    auto channel = TModelFactory().CreateModel("AAAAAAACAA");
    TFlowSegment& radial = channel->FlowSegments[1];
    TFlowSegment& linear = channel->FlowSegments[2];
    radial.Calced = linear.Calced = true;
    SetResult(radial, "17.3", 0.02);
    SetResult(linear, "17.15", 0.5);
    channel->EstimateFromAnalysis(Well());
    const double width = std::abs(0.01239 * 20.0 * 1.2 / (10.0 * 0.5)) * std::sqrt(1.0 / 4e-6);
    EXPECT_NEAR(linear.ResultParams->FindByCode("13.3")->Value, width, 1e-9 * width);
    EXPECT_NEAR(channel->Params.FindByCode("13.1")->Value, width / 2.0, 1e-9 * width);
    EXPECT_NEAR(channel->Params.FindByCode("13.2")->Value, width / 2.0, 1e-9 * width);
}

} // namespace

// After a line is drawn the program reads the lines' joint results through
// CalculateLineResults: the fault's distance from where the lines meet (L =
// 1.422 sqrt(k tx / (phi mu Ct)), tx = 10^((b2 - b1) / (m1 - m2)) = 100 h here:
// 142.2 m), while the values a match starts from, their bounds and the
// segments' own shown results stay as they were.
TEST(Model1Analysis, LineResultsLeaveTheFitValuesAndTheSegmentsResults) {
    auto fault = TModelFactory().CreateModel("AAAAAAABAA");
    FitLines(*fault, 1.0, 2.0, false);
    for (std::string_view code : {"17.3", "17.2", "17.15"})
        fault->FlowSegments[1].ResultParams->FindByCode(code)->Selected = true;
    fault->FlowSegments[2].ResultParams->FindByCode("17.15")->Selected = true;
    std::vector<double> values, lows, highs;
    for (int i = 0; i < fault->Params.Count(); ++i) {
        values.push_back(fault->Params[i].Value);
        lows.push_back(fault->Params[i].MinValue);
        highs.push_back(fault->Params[i].MaxValue);
    }
    fault->CalculateLineResults(Well());
    EXPECT_NEAR(Result(*fault, "11.1"), 142.2, 1e-9);
    EXPECT_TRUE(Selected(*fault, "11.1"));
    EXPECT_DOUBLE_EQ(Result(*fault, "11.5"), 2.0);
    EXPECT_TRUE(Selected(*fault, "11.5"));
    for (int i = 0; i < fault->Params.Count(); ++i) {
        SCOPED_TRACE(fault->Params[i].Code);
        EXPECT_EQ(fault->Params[i].Value, values[static_cast<std::size_t>(i)]);
        EXPECT_EQ(fault->Params[i].MinValue, lows[static_cast<std::size_t>(i)]);
        EXPECT_EQ(fault->Params[i].MaxValue, highs[static_cast<std::size_t>(i)]);
    }
    for (std::string_view code : {"17.3", "17.2", "17.15"})
        EXPECT_TRUE(fault->FlowSegments[1].ResultParams->FindByCode(code)->Selected) << code;
    EXPECT_TRUE(fault->FlowSegments[2].ResultParams->FindByCode("17.15")->Selected);
    // The estimate's fit values are kept for the match to start from: the
    // fault's distance among them.
    const auto distance = std::find_if(fault->LineEstimates.begin(), fault->LineEstimates.end(),
                                       [](const auto& e) { return e.first == "11.1"; });
    ASSERT_NE(distance, fault->LineEstimates.end());
    EXPECT_NEAR(distance->second, 142.2, 1e-9);
}

// The characteristic points of a drawdown from the independent gauge generator
// (tools/oracles/gauges.py: homogeneous, k 0.05 um2, S 3, C 0.02 m3/MPa, 30 m3/d
// for 100 h, phi 0.15, mu 2, Ct 1.5e-3, B 1.2, rw 0.1, h 10; gauge noise sigma
// 1e-4 and relative 1e-4 MPa, resolution 1e-5, seed 7; samples from 0.001 h, 30 a
// decade; derivative over 0.3 of ln t either side): the storage point is the
// third sample, the peak the derivative's largest, the radial point the sample
// nearest 30 h. Each pair and each period kind gives C, k and S back within a
// few per cent; the storage point and the peak alone give C only, and a pair
// in the later periods' kinds, which take all three points, gives nothing.
TEST(Model1Analysis, CharacteristicPointsOfAGaugeRecordByPairAndPeriodKind) {
    TWellDataRecord w;
    w.phi() = 0.15;
    w.mu() = 2.0;
    w.Ct() = 1.5e-3;
    w.h() = 10.0;
    w.q() = 30.0;
    w.B() = 1.2;
    w.rw() = 0.1;
    const double C = 0.02, k = 0.05, S = 3.0;
    const test::TCharacterPoint points[3] = {
        {0.0011659144011798316, 0.08448999999999884, 0},
        {0.027122725793320285, 1.1776799999999987, 0.6512951484672329},
        {29.28644564625236, 2.7556099999999972, 0.1325358185148296}};
    const auto pick = [&](TModel& model, int mask, int kind) {
        test::PickCharacterPoints(model, points, mask, kind, w);
    };

    // Points (bit i: point i + 1), period kind and the relative tolerance on C
    // (from the storage point 4 %, from the peak's correlation 5 %; -1: no
    // estimate), whether k and S are given; k within 2 %, S within 0.1.
    const struct {
        int Mask, Kind;
        double C;
        bool KS;
    } cases[] = {{7, 1, 0.04, true}, {7, 2, 0.04, true},  {5, 1, 0.04, true}, {5, 2, 0.04, true},
                 {6, 1, 0.05, true}, {6, 2, 0.05, true},  {7, 3, 0.04, true}, {7, 4, 0.04, true},
                 {5, 3, -1, false},  {3, 1, 0.04, false}, {3, 2, 0.04, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("points " + std::to_string(c.Mask) + " kind " + std::to_string(c.Kind));
        auto model = TModelFactory().CreateModel("AAAAAAAAAA");
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->ZhtzDots.Count(), 3);
        const std::vector<double> before = {model->Params[0].Value, model->Params[1].Value,
                                            model->Params[2].Value};
        pick(*model, c.Mask, c.Kind);
        model->EstimateFromAnalysis(w);
        const TParamItems& r = model->DotResults;
        if (c.C < 0) { // no estimate: the start values stay
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(r[i].Selected) << i;
                EXPECT_EQ(model->Params[i].Value, before[static_cast<std::size_t>(i)]) << i;
            }
            continue;
        }
        EXPECT_NEAR(r[0].Value, C, c.C * C);
        EXPECT_TRUE(r[0].Selected);
        EXPECT_EQ(model->Params[2].Value, r[0].Value);
        if (!c.KS) { // C alone: k and S keep their start values
            EXPECT_FALSE(r[1].Selected || r[2].Selected);
            EXPECT_EQ(model->Params[0].Value, before[0]);
            EXPECT_EQ(model->Params[1].Value, before[1]);
            continue;
        }
        EXPECT_NEAR(r[1].Value, k, 0.02 * k);
        EXPECT_NEAR(r[2].Value, S, 0.1);
        EXPECT_TRUE(r[0].Selected && r[1].Selected && r[2].Selected);
        // The start values are the estimates: k, S, C at fit positions 0, 1, 2.
        EXPECT_EQ(model->Params[0].Value, r[1].Value);
        EXPECT_EQ(model->Params[1].Value, r[2].Value);
        EXPECT_EQ(model->Params[2].Value, r[0].Value);
    }
}
