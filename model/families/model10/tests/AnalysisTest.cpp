// The double-permeability families' straight-line estimates, headless: the two
// radial lines and the layer ratio from the layer table, the message when the
// table lacks the thicknesses, the fault and wedge cases, the channel width, the
// lists by fluid kind and the factors on the layers' mean permeability, and
// synthetic two-layer drawdowns (tools/oracles/crossflow.py) analysed back.

#include "CsvRows.h"
#include "DoublePermAnalysis.h"

#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace test;

TEST(Model10Analysis, ListsByFluidKindAndFactorsOnTheMeanPermeability) {
    // The multiphase kinds' layer codes only in pseudo-pressure (method 0).
    struct TCase {
        int FluidKind, Method;
        const char* K1;
        const char* K2;
    };
    for (const TCase c :
         {TCase{0, 0, "50.1", "50.2"}, TCase{4, 0, "50.5", "50.6"}, TCase{5, 0, "50.3", "50.4"},
          TCase{4, 1, "50.1", "50.2"}, TCase{5, 1, "50.1", "50.2"}}) {
        const TDocument document(c.FluidKind, c.Method);
        auto model = TModelFactory().CreateModel("AAAABAOBAA", {.Document = &document});
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(ParamCodes(model->Params),
                  (std::vector<std::string>{c.K1, c.K2, "17.1", "17.2", "20.5", "20.4", "21.1",
                                            "21.2", "11.1", "17.20"}))
            << "fluid kind " << c.FluidKind << ", method " << c.Method;
    }
    // k1 10, k2 30, phi Ct 1e-4, mu 1, rw 0.1, h 10, q 20, B 1.2.
    auto model = Make("TModel10");
    model->Params[0].Value = 10.0;
    model->Params[1].Value = 30.0;
    TWellDataRecord well = Well();
    well.Ct() = 1e-3;
    well.q() = 20.0;
    well.B() = 1.2;
    EXPECT_NEAR(model->TimeFactor(well), 7.2e7, 1e-3);
    EXPECT_NEAR(model->PressureFactor(well), 4524.07, 0.01);
    model->ToDimensionless(well);
    EXPECT_DOUBLE_EQ(test::Get(*model, "20.3"), 0.25);
    test::Set(*model, "20.3", 0.9);
    model->FromDimensionless(well);
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 10.0);
    EXPECT_DOUBLE_EQ(model->Params[1].Value, 30.0);
}

TEST(Model10Analysis, OutOfRangeValuesGiveNoCurveAndSayWhy) {
    struct TCase {
        const char* Code;
        double Value;
        const char* Named;
    };
    for (const TCase c :
         {TCase{"20.3", 1.0, "kappa"}, TCase{"20.3", 0.0, "kappa"}, TCase{"20.4", 1.0, "omega"},
          TCase{"20.5", -1e-6, "lambda"}, TCase{"9.3", 0.0, "the distance"}}) {
        auto model = Make("Tmodel10H11");
        test::Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0))) << c.Code;
        EXPECT_NE(model->Status.find("parameters out of range: " + std::string(c.Named)),
                  std::string::npos)
            << model->Status;
    }
}

// Both radial lines: k1 from the first, k2 from the total system's, kappa weighted
// by the layer table's thicknesses; without them a message and no ratio.
TEST(Model10Analysis, RootLinesAndTheLayerRatio) {
    for (const char* code : {"AAAAAAOAAA", "AAAACAOAAA", "AAAABAOJCA", "AAAAAAOKAA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        TwoLayers(*model, "10", "20");
        Line(*model, "2", 2.0, 10.0, 10.0, 1.5);
        Line(*model, "13", 2.0, 9.0, 30.0, 2.5);
        SetResult(Segment(*model, "1"), "17.1", 0.5);
        model->EstimateFromAnalysis(Well());
        EXPECT_NEAR(Result(*model, "20.3"), 10.0 * 10.0 / (10.0 * 10.0 + 30.0 * 20.0), 1e-12);
        int selected = 0;
        for (const auto& p : model->ResultParams) {
            selected += p->Selected ? 1 : 0;
        }
        EXPECT_EQ(selected, 11);
        EXPECT_FALSE(Selected(*model, "17.4"));
        EXPECT_DOUBLE_EQ(model->Params[0].Value, 10.0);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, 30.0);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.1").Value, 0.5);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.2").Value, 1.5);
    }

    // A layer table without two thicknesses: the user is told, "20.3" stays as
    // it was and unselected (never 0 as if estimated).
    for (const std::vector<TContextLayerRow>& layers :
         {std::vector<TContextLayerRow>{}, std::vector<TContextLayerRow>{Layer("", "10")},
          std::vector<TContextLayerRow>{Layer("", "10"), Layer("", "")},
          std::vector<TContextLayerRow>{Layer("", "10"), Layer("", "0")}}) {
        TRecorder recorder;
        TScopedNotifier scoped(&recorder);
        auto model = Make("TModel10");
        model->ResultParams.FindByCode("20.3")->Value = 0.7;
        model->Context.LayerInfo_Oil = layers;
        Line(*model, "2", 2.0, 10.0, 10.0);
        Line(*model, "13", 2.0, 9.0, 30.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_DOUBLE_EQ(Result(*model, "20.3"), 0.7);
        EXPECT_FALSE(Selected(*model, "20.3"));
        ASSERT_EQ(recorder.Texts.size(), 1u);
        const std::string& text = recorder.Texts[0];
        EXPECT_TRUE(text.find("κ") != std::string::npos || text.find("kappa") != std::string::npos)
            << text;
        // The estimate runs again on every redraw of the lines: said once.
        model->EstimateFromAnalysis(Well());
        EXPECT_EQ(recorder.Texts.size(), 1u);
        // Once the thicknesses are there the ratio is estimated; missing again,
        // they are reported again.
        TwoLayers(*model, "10", "20");
        model->EstimateFromAnalysis(Well());
        EXPECT_EQ(recorder.Texts.size(), 1u);
        model->Context.LayerInfo_Oil = layers;
        model->EstimateFromAnalysis(Well());
        EXPECT_EQ(recorder.Texts.size(), 2u);
    }
}

// Case A, m1 = 1, m2 = 2, b1 = 0, b2 = -1: ratio 2, tx = 10; with k 10, mu 1, phi
// 0.1, Ct 0.01 the distance is 449.676; the wedge's angle 180. The distance
// starts the fit; omega keeps its value (kappa is no start value of omega).
TEST(Model10Analysis, FaultAndWedgeCases) {
    for (const char* code : {"AAAAAAOBAA", "AAAABAOBBA", "AAAAAAOHAA", "AAAACAOEBA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        const bool wedge = model->ResultParams.FindByCode("12.4") != nullptr;
        TwoLayers(*model, "10", "10");
        const double omega = Fit(*model, "20.4").Value;
        Line(*model, "2", 0.5, 3.0, 20.0, 1.5);
        Line(*model, "13", 1.0, 0.0, 10.0, 2.5);
        std::string boundary; // the member's own segment, after the root's three
        for (const auto& segment : model->FlowSegments) {
            boundary = segment->SegmentId;
        }
        Line(*model, boundary, 2.0, -1.0, 5.0, 3.5);
        SetResult(Segment(*model, boundary), "17.7", 9.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_DOUBLE_EQ(Result(*model, "11.5"), 2.0);
        EXPECT_NEAR(Result(*model, "11.2"), 10.0, 1e-12);
        EXPECT_NEAR(Result(*model, "11.1"), 449.676, 1e-3);
        EXPECT_TRUE(Selected(*model, "11.1"));
        EXPECT_NEAR(Result(*model, "20.3"), 2.0 / 3.0, 1e-12);
        // "17.7" from the fault's line, from the total line for a wedge.
        EXPECT_DOUBLE_EQ(Result(*model, "17.7"), wedge ? 0.0 : 9.0);
        EXPECT_DOUBLE_EQ(Fit(*model, "20.4").Value, omega);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.2").Value, 1.5);
        if (wedge) {
            EXPECT_NEAR(Result(*model, "12.4"), 180.0, 1e-9);
            EXPECT_NEAR(Fit(*model, "12.1").Value, 449.676, 1e-3);
            EXPECT_NEAR(Fit(*model, "12.2").Value, 449.676, 1e-3);
        } else {
            EXPECT_NEAR(Fit(*model, "11.1").Value, 449.676, 1e-3);
        }
    }

    // Case D with fluid kind 5: the total line against the fault's; the second
    // layer's multiphase entries from the total line, the first layer's untouched.
    const TDocument document(5);
    auto model = TModelFactory().CreateModel("AAAAAAOBAA", {.Document = &document});
    Line(*model, "13", 1.0, 0.0, 10.0, 2.5);
    Line(*model, "3", 2.0, -1.0, 5.0);
    model->EstimateFromAnalysis(Well());
    EXPECT_NEAR(Result(*model, "11.1"), 449.676, 1e-3);
    EXPECT_DOUBLE_EQ(Result(*model, "32.25"), 20.0);
    EXPECT_TRUE(Selected(*model, "32.25"));
    EXPECT_FALSE(Selected(*model, "20.1"));
    EXPECT_FALSE(Selected(*model, "17.3"));
    EXPECT_FALSE(Selected(*model, "32.12"));
    EXPECT_DOUBLE_EQ(model->Params[1].Value, 20.0);
    EXPECT_DOUBLE_EQ(model->Params[3].Value, 2.5);
}

// q 10, B 1, h 10, m 1, mu 1, phi 0.1, Ct 0.01 and the total line's k 10: W =
// 0.1239, every distance at W/2 = 0.06195.
TEST(Model10Analysis, ChannelWidth) {
    struct TCase {
        const char* Code;
        const char* Linear;
        std::vector<const char*> Distances;
    };
    for (const TCase& c :
         {TCase{"AAAAAAOCAA", "5", {"13.1", "13.2"}}, TCase{"AAAABAOCBA", "5", {"13.1", "13.2"}},
          TCase{"AAAACAODEA", "6", {"14.1", "14.2", "14.3"}}}) {
        SCOPED_TRACE(c.Code);
        auto model = Make(c.Code);
        TwoLayers(*model, "10", "10");
        Line(*model, "2", 2.0, 10.0, 99.0);
        Line(*model, "13", 2.0, 10.0, 10.0);
        TFlowSegment& linear = Segment(*model, c.Linear);
        linear.Calced = true;
        SetResult(linear, "17.15", 1.0);
        model->EstimateFromAnalysis(Well());
        EXPECT_NEAR(linear.ResultParams->FindByCode("13.3")->Value, 0.1239, 1e-9);
        for (const char* code : c.Distances) {
            EXPECT_NEAR(Fit(*model, code).Value, 0.06195, 1e-9) << code;
        }
    }
}

// The drawdowns of tools/oracles/crossflow.py (k1 = k2 = 0.05, two layers of
// 10 m, omega 0.1, lambda 1e-7, S 2; the fault 1e4 m away): lines fitted on the
// first radial flow, the total system's and the fault's ranges, each line's
// permeability from its slope.
TEST(Model10Analysis, SyntheticDrawdownsAnalysedBack) {
    const double q = 50.0, h = 10.0, k = 0.05;
    const double timeFactor = 3.6 * k / (0.1 * 1.0 * 1e-3 * 0.01);
    const auto kFromSlope = [&](double m) { return 1.1513 * 0.001842 * q / (m * h); };
    TWellDataRecord well = Well();
    well.q() = q;
    well.Ct() = 1e-3;
    {
        const auto rows = test::ReadCsvRows("analysis_drawdown.csv");
        ASSERT_EQ(rows.size(), 111u);
        const TFit first = FitLine(rows, timeFactor, 1e2, 1e4);
        const TFit total = FitLine(rows, timeFactor, 1e9, 1e12);
        auto model = Make("TModel10");
        TwoLayers(*model, "10", "10");
        Line(*model, "2", first.M, first.B, kFromSlope(first.M));
        Line(*model, "13", total.M, total.B, kFromSlope(total.M));
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(model->Params[0].Value, k, 0.05 * k);
        EXPECT_NEAR(model->Params[1].Value, k, 0.05 * k);
        EXPECT_NEAR(Result(*model, "20.3"), 0.5, 0.05 * 0.5);
    }
    {
        const auto rows = test::ReadCsvRows("fault_drawdown.csv");
        ASSERT_EQ(rows.size(), 111u);
        const TFit first = FitLine(rows, timeFactor, 1e2, 1e4);
        const TFit total = FitLine(rows, timeFactor, 1e8, 1e9);
        const TFit fault = FitLine(rows, timeFactor, 1e12, 1e13);
        auto model = Make("TModel1011");
        TwoLayers(*model, "10", "10");
        Line(*model, "2", first.M, first.B, kFromSlope(first.M));
        Line(*model, "13", total.M, total.B, kFromSlope(total.M));
        Line(*model, "3", fault.M, fault.B, kFromSlope(fault.M));
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(model->Params[0].Value, k, 0.05 * k);
        EXPECT_NEAR(model->Params[1].Value, k, 0.05 * k);
        EXPECT_NEAR(Result(*model, "20.3"), 0.5, 0.05 * 0.5);
        EXPECT_NEAR(Result(*model, "11.5"), 2.0, 0.02 * 2.0);
        EXPECT_NEAR(Fit(*model, "11.1").Value, 1e4, 0.02 * 1e4);
    }
}

} // namespace
