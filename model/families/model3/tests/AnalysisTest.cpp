// The dual-porosity families' straight-line estimates, headless: omega from the
// separation of the two semilog lines, lambda from the transition, the start
// values and their bounds, the fault and wedge lines, the channel width, and a
// synthetic Warren-Root drawdown (tools/oracles/dualporosity.py) analysed back.

#include "AnalysisLines.h"
#include "CsvRows.h"
#include "tavix/core/StraightLine.h"
#include "tavix/families/model3/Models.h"
#include "tavix/model/FlowSegmentKinds.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

// phi mu Ct rw^2 = 1e-6: TimeFactor 3.6e6 k.
TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 10.0;
    well.B() = 1.2;
    return well;
}

double Result(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Value;
}
bool Selected(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Selected;
}
TParam& Fit(TModel& model, std::string_view code) {
    TParam* param = model.Params.FindByCode(code);
    EXPECT_NE(param, nullptr) << model.ModelCode << " " << code;
    return *param;
}

// The permeability that puts the total line b = 100, m = 10 at P0 = 35 at
// tD = exp(-0.80907): lg(TimeFactor) = 6.5 - 0.80907/ln 10.
const double WorkedK = std::pow(10.0, 6.5 - 0.80907 / std::log(10.0)) / 3.6e6;

TEST(Model3Analysis, WorkedOmegaAndLambda) {
    // The formulas themselves with the worked numbers.
    EXPECT_NEAR(OmegaFromSeparation(105.0, 100.0, 10.0), 0.316228, 1e-6);
    EXPECT_NEAR(LambdaFromTransition(10.0, 0.316228, 35.0, 95.0), 8.6007e-7, 1e-10);

    // Each family's root, a rectangle, a U, the faults and wedges: the lines
    // b_f = 105, b_t = 100, m = 10 and the transition at 95 give omega and lambda.
    for (const char* code : {"AAAAAABAAA", "AAAABABAAA", "AAAACABAAA", "AAAAAABJAA", "AAAAAABDAA",
                             "AAAAAABBAA", "AAAAAABHAA", "AAAABABEBA", "AAAACABFCA"}) {
        SCOPED_TRACE(code);
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr);
        Line(*model, "11", 10.0, 105.0, WorkedK);
        Line(*model, "13", 10.0, 100.0, WorkedK);
        // P0 = 35: the period's start pressure moved by the skin's drop along
        // the total line, 0.8686 m S (S = 1).
        SetResult(Segment(*model, "13"), "17.19", 35.0 - 0.8686 * 10.0);
        Transition(*model, 95.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_NEAR(Result(*model, "19.2"), 0.316228, 1e-6);
        EXPECT_NEAR(Result(*model, "19.3"), 8.6007e-7, 2e-11);
        EXPECT_TRUE(Selected(*model, "19.2"));
        EXPECT_TRUE(Selected(*model, "19.3"));
        EXPECT_TRUE(Selected(*model, "17.3"));
        EXPECT_FALSE(Selected(*model, "17.4"));
        // lambda and omega start the fit under the family's codes.
        const bool described = model->Params.FindByCode("60.17") != nullptr;
        EXPECT_NEAR(Fit(*model, described ? "60.18" : "19.2").Value, 0.316228, 1e-6);
        EXPECT_NEAR(Fit(*model, described ? "60.17" : "19.3").Value, 8.6007e-7, 2e-11);
        EXPECT_DOUBLE_EQ(model->Params[0].Value, WorkedK);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, 1.0);
    }
}

TEST(Model3Analysis, RootBoundsAndTransitionLine) {
    for (const char* code : {"AAAAAABAAA", "AAAABABAAA", "AAAACABJBA"}) {
        SCOPED_TRACE(code);
        auto model = TModelFactory().CreateModel(code);
        // omega 0.2 from b_f - b_t = 0.69897 m; lambda from the transition.
        Line(*model, "11", 2.0, 11.39794, 10.0);
        Line(*model, "13", 2.0, 10.0, 10.0);
        Transition(*model, 8.0);
        SetResult(Segment(*model, "1"), "17.1", 0.5);
        Segment(*model, "1").Calced = true;
        model->EstimateFromAnalysis(Well());
        const double omega = Result(*model, "19.2");
        ASSERT_NEAR(omega, 0.2, 1e-6);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.1").Value, 0.5);
        // A decade either side; omega's upper bound stays at 1.
        EXPECT_DOUBLE_EQ(model->Params[0].MaxValue, 100.0);
        EXPECT_DOUBLE_EQ(model->Params[0].MinValue, 1.0);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.1").MaxValue, 5.0);
        EXPECT_DOUBLE_EQ(Fit(*model, "19.2").MaxValue, 1.0);
        EXPECT_NEAR(Fit(*model, "19.2").MinValue, 0.02, 1e-8);
        const TParam& lambda = Fit(*model, "19.3");
        EXPECT_DOUBLE_EQ(lambda.MaxValue, 10.0 * lambda.Value);
        // The transition's box (its log-log line) holds no trough of the
        // derivative here: it cannot tell omega or lambda and says why, and no
        // fixed value stands in for them.
        TParamItems& line = *Segment(*model, "12").LineParams;
        EXPECT_FALSE(line.FindByCode("19.2")->Selected);
        EXPECT_FALSE(line.FindByCode("19.3")->Selected);
        EXPECT_EQ(Segment(*model, "12").RemarkKeys, std::vector<std::string>{"message6102"});
    }

    // Both lines without the transition: no omega or lambda this run; the
    // earlier values stay, unselected, and still start the fit.
    auto model = TModelFactory().CreateModel("AAAAAABAAA");
    Line(*model, "11", 10.0, 105.0, WorkedK);
    Line(*model, "13", 10.0, 100.0, WorkedK);
    Transition(*model, 95.0);
    model->EstimateFromAnalysis(Well());
    Segment(*model, "12").Calced = false;
    Line(*model, "11", 10.0, 120.0, WorkedK);
    model->EstimateFromAnalysis(Well());
    EXPECT_NEAR(Result(*model, "19.2"), 0.316228, 1e-6);
    EXPECT_FALSE(Selected(*model, "19.2"));
    EXPECT_TRUE(Selected(*model, "17.3"));
    EXPECT_NEAR(Fit(*model, "19.2").Value, 0.316228, 1e-6);

    // Lines drawn the wrong way round give omega above 1: the result is not
    // offered and the window is told why; the fit starts at 1.
    Line(*model, "11", 10.0, 95.0, WorkedK);
    Transition(*model, 95.0);
    model->LineProblems.clear();
    model->EstimateFromAnalysis(Well());
    EXPECT_GT(Result(*model, "19.2"), 1.0);
    EXPECT_FALSE(Selected(*model, "19.2"));
    ASSERT_FALSE(model->LineProblems.empty());
    EXPECT_EQ(model->LineProblems.front().Key, "message5762");
    EXPECT_DOUBLE_EQ(Fit(*model, "19.2").Value, 1.0);
    EXPECT_DOUBLE_EQ(Fit(*model, "19.2").MaxValue, 1.0);
}

// The transition's box on a trough of the derivative: omega from its depth
// under the fracture line's level |m| / ln 10, lambda from its time, against
// the trough of the exact Warren-Root line source that mpmath inverts
// (core/tests/data/straightline/dual_trough.csv: omega 0.025, lambda 1e-7, the
// trough at 0.11299 of the level, tD 922220). With k 0.02 and phi mu Ct rw^2 =
// 1e-6 the time factor is 72000 per hour. The box's values start the fit when
// the two lines give none; a line outside radial flow gives no omega from the
// lines' separation and is no level to measure the trough against.
TEST(Model3Analysis, TransitionBoxReadsTheTrough) {
    const double k = 0.02, m = 2.0;
    const double level = m / std::log(10.0);
    auto model = TModelFactory().CreateModel("AAAAAABAAA");
    ASSERT_NE(model, nullptr);
    Line(*model, "11", m, 11.39794, k);
    Transition(*model, 8.0);
    auto& box = dynamic_cast<TFlowSegment12&>(Segment(*model, "12"));
    box.Trough = {true, 922219.95 / (3.6e6 * k), 0.112994786 * level};
    box.TroughOnTime = true;
    model->EstimateFromAnalysis(Well());
    TParamItems& line = *box.LineParams;
    EXPECT_NEAR(line.FindByCode("19.2")->Value / 0.025, 1, 0.005);
    EXPECT_NEAR(line.FindByCode("19.3")->Value / 1e-7, 1, 0.01);
    EXPECT_TRUE(line.FindByCode("19.2")->Selected);
    EXPECT_TRUE(line.FindByCode("19.3")->Selected);
    EXPECT_TRUE(box.RemarkKeys.empty());
    EXPECT_NEAR(Fit(*model, "19.2").Value / 0.025, 1, 0.005);
    EXPECT_NEAR(Fit(*model, "19.3").Value / 1e-7, 1, 0.01);

    // The total line still in the transition: no omega from the lines, said;
    // the box still reads its trough against the fracture line.
    Line(*model, "13", m, 10.0, 1.7 * k);
    Segment(*model, "13").RadialDeparture = 0.4;
    model->EstimateFromAnalysis(Well());
    EXPECT_FALSE(Selected(*model, "19.2"));
    EXPECT_FALSE(Selected(*model, "19.3"));
    EXPECT_EQ(box.RemarkKeys, std::vector<std::string>{"message6106"});
    EXPECT_NEAR(line.FindByCode("19.2")->Value / 0.025, 1, 0.005);
    EXPECT_NEAR(Fit(*model, "19.2").Value / 0.025, 1, 0.005);

    // No line in radial flow to measure against: the box says so.
    Segment(*model, "11").RadialDeparture = 0.3;
    model->EstimateFromAnalysis(Well());
    EXPECT_FALSE(line.FindByCode("19.2")->Selected);
    EXPECT_EQ(box.RemarkKeys, (std::vector<std::string>{"message6106", "message6103"}));
}

// The boundary line against the total line, or the fracture line when the total
// is not fitted: m_a = 10, b_a = 100, m_b = 20, b_b = 90 meet at t = 10 h; with
// k = 10 and phi mu Ct = 1e-4 the distance is 1422.
TEST(Model3Analysis, FaultAndWedgeLines) {
    struct TCase {
        const char* Code;
        const char* Boundary;
        bool Fracture, Total;
    };
    for (const TCase c :
         {TCase{"AAAAAABHAA", "4", true, true}, TCase{"AAAAAABEBA", "24", true, false},
          TCase{"AAAACABGBA", "22", false, true}, TCase{"AAAAAABBAA", "3", true, true}}) {
        SCOPED_TRACE(c.Code);
        auto model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        if (c.Fracture) {
            Line(*model, "11", 10.0, 100.0, 10.0, 1.5);
        }
        if (c.Total) {
            Line(*model, "13", 10.0, 100.0, 10.0, 2.5);
        }
        Line(*model, c.Boundary, 20.0, 90.0, 3.0, 4.0);
        SetResult(Segment(*model, c.Boundary), "17.7", 9.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_DOUBLE_EQ(Result(*model, "11.5"), 2.0);
        EXPECT_NEAR(Result(*model, "11.2"), 10.0, 1e-12);
        EXPECT_NEAR(Result(*model, "11.1"), 1422.0, 1e-9);
        EXPECT_TRUE(Selected(*model, "11.1"));
        EXPECT_FALSE(Selected(*model, "19.2")); // no transition: no omega
        // Skin from the main line; "17.7" from the boundary line unless both
        // semilog lines are fitted.
        EXPECT_DOUBLE_EQ(Result(*model, "17.2"), c.Total ? 2.5 : 1.5);
        EXPECT_DOUBLE_EQ(Result(*model, "17.7"), c.Fracture && c.Total ? 0.0 : 9.0);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, c.Total ? 2.5 : 1.5);
        if (std::string(c.Boundary) == "3") {
            EXPECT_NEAR(Fit(*model, "11.1").Value, 1422.0, 1e-9);
        } else {
            // The slope ratio 2 is a 180-degree opening; both distances start at L.
            EXPECT_NEAR(Result(*model, "12.4"), 180.0, 1e-9);
            EXPECT_NEAR(Fit(*model, "12.1").Value, 1422.0, 1e-9);
            EXPECT_NEAR(Fit(*model, "12.2").Value, 1422.0, 1e-9);
        }
    }

    // Only the boundary line: no case; k and S start from it.
    auto model = TModelFactory().CreateModel("AAAAAABFAA");
    Line(*model, "23", 20.0, 90.0, 3.0, 4.0);
    model->EstimateFromAnalysis(Well());
    EXPECT_FALSE(Selected(*model, "11.1"));
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 3.0);
    EXPECT_DOUBLE_EQ(model->Params[1].Value, 4.0);
}

// W = |0.01239 q B / (h m)| sqrt(mu / (phi Ct k)) = 0.94033 for q 10, B 1.2, h 10,
// m 0.5, k 10; every distance starts at W/2.
TEST(Model3Analysis, ChannelWidth) {
    struct TCase {
        const char* Code;
        const char* Linear;
        std::vector<const char*> Distances;
    };
    for (const TCase& c : {TCase{"AAAAAABCAA", "5", {"13.1", "13.2"}},
                           TCase{"AAAAAABDEA", "6", {"14.1", "14.2", "14.3"}},
                           TCase{"AAAACABDDA", "6", {"14.1", "14.2", "14.3"}}}) {
        SCOPED_TRACE(c.Code);
        auto model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        Line(*model, "11", 2.0, 10.0, 99.0); // the total line's k wins
        Line(*model, "13", 2.0, 10.0, 10.0);
        TFlowSegment& linear = Segment(*model, c.Linear);
        linear.Calced = true;
        SetResult(linear, "17.15", 0.5);
        model->EstimateFromAnalysis(Well());
        EXPECT_NEAR(linear.ResultParams->FindByCode("13.3")->Value, 0.94033, 1e-5);
        for (const char* code : c.Distances) {
            EXPECT_NEAR(Fit(*model, code).Value, 0.470167, 1e-5) << code;
        }
    }
}

// A closed circle keeps its lists as they were: the analysis only clears flags.
TEST(Model3Analysis, CircleLeavesTheFitAlone) {
    auto model = TModelFactory().CreateModel("AAAAAABKAA");
    ASSERT_NE(model, nullptr);
    const double k = model->Params[0].Value;
    Segment(*model, "7").Calced = true;
    model->EstimateFromAnalysis(Well());
    EXPECT_DOUBLE_EQ(model->Params[0].Value, k);
    EXPECT_EQ(model->ResultParams.Count(), 0);
}

// The drawdown of tools/oracles/dualporosity.py (omega 0.01, lambda 1e-8, S 2):
// lines fitted on the fracture-system and total-system ranges, the transition's
// mean pressure, and the permeability each line's slope gives.
TEST(Model3Analysis, SyntheticDrawdownAnalysedBack) {
    const auto rows = test::ReadCsvRows("analysis_drawdown.csv");
    ASSERT_EQ(rows.size(), 91u);
    const double q = 50.0, h = 10.0, trueK = 0.05;
    const double timeFactor = 3.6 * trueK / 1e-6;
    const auto kFromSlope = [&](double m) { return 1.1513 * 0.001842 * q / (m * h); };
    const TFit fracture = FitLine(rows, timeFactor, 1e3, 1e4);
    const TFit total = FitLine(rows, timeFactor, 1e9, 1e11);
    const double level = MeanPressure(rows, timeFactor, 3e6, 1e7);
    TWellDataRecord well = Well();
    well.q() = q;
    well.B() = 1.0;
    for (const char* code : {"AAAAAABAAA", "AAAABABJAA"}) {
        SCOPED_TRACE(code);
        auto model = TModelFactory().CreateModel(code);
        Line(*model, "11", fracture.M, fracture.B, kFromSlope(fracture.M));
        // The total line's skin as its own analysis reads it, against the
        // period's start (dp = 0): P0 moves from there by the skin's drop.
        const double k = kFromSlope(total.M);
        const double skin = 1.1513 * (total.B / total.M - std::log10(k / 1e-6) - 0.9077);
        Line(*model, "13", total.M, total.B, k, skin);
        SetResult(Segment(*model, "13"), "17.19", 0.0);
        Transition(*model, level);
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(model->Params[0].Value, trueK, 0.02 * trueK);
        EXPECT_NEAR(Result(*model, "19.2"), 0.01, 0.05 * 0.01);
        EXPECT_NEAR(Result(*model, "19.3"), 1e-8, 0.2 * 1e-8);
    }
}

} // namespace
