// The two-skin families' lists, conversions and straight-line estimates,
// headless: the layer permeabilities' codes by fluid kind, the factors on
// k1 + k2, the early/late storage's conversions, out-of-range values, the
// circles' short lists, the fault cases with the second layer from the fault's
// line, and synthetic two-layer drawdowns (tools/oracles/twoskin.py) analysed
// back.

#include "../../model10/tests/DoublePermAnalysis.h"
#include "CsvRows.h"

#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace test;

TEST(Model4Analysis, ListsByFluidKindFactorsOnTheSumAndConversions) {
    // The multiphase kinds' own codes only where they are analysed in
    // pseudo-pressure (method 0); on plain pressure the row's.
    for (const auto& [fluid, method] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{4, 0},
                                        std::pair{5, 0}, std::pair{4, 1}, std::pair{5, 1}}) {
        const TDocument document(fluid, method);
        auto model = TModelFactory().CreateModel("AAAABADBAA", {.Document = &document});
        ASSERT_NE(model, nullptr);
        const bool multiphase = method == 0 && (fluid == 4 || fluid == 5);
        EXPECT_EQ(ParamCodes(model->Params),
                  (std::vector<std::string>{multiphase ? "32.12" : "42.10",
                                            multiphase ? "32.25" : "42.11", "17.2", "17.1", "21.5",
                                            "21.4", "49.11", "49.10", "11.1", "17.20"}))
            << "fluid kind " << fluid << ", method " << method;
        EXPECT_EQ(ParamCodes(model->DimensionlessParams),
                  (std::vector<std::string>{"9.1", "17.2", "60.8", "60.9", "49.6", "49.5", "20.3",
                                            "9.3"}));
    }
    // k1 10, k2 30: the factors on k1 + k2 = 40; kappa 0.25; C, Ca, alpha (hours,
    // by the model's own time factor), lambda and omega there and back.
    auto model = Make("TModel4F");
    model->Params[0].Value = 10.0;
    model->Params[1].Value = 30.0;
    Fit(*model, "17.1").Value = 0.2;
    Fit(*model, "21.5").Value = 0.02;
    Fit(*model, "21.4").Value = 1e-3;
    Fit(*model, "49.11").Value = 1e-5;
    Fit(*model, "49.10").Value = 0.2;
    const TWellDataRecord well = Well();
    const double timeFactor = 3.6 * 40.0 / (0.1 * 1.0 * 0.01 * 0.01);
    EXPECT_NEAR(model->TimeFactor(well), timeFactor, 1e-6 * timeFactor);
    EXPECT_NEAR(model->PressureFactor(well), 40.0 * 10.0 / (10.0 * 0.001842), 1e-9);
    model->ToDimensionless(well);
    const double unit = 2.0 * std::numbers::pi * 0.1 * 0.01 * 10.0 * 0.01;
    EXPECT_NEAR(test::Get(*model, "9.1"), 0.2 / unit, 1e-9);
    EXPECT_NEAR(test::Get(*model, "60.8"), 0.02 / unit, 1e-9);
    EXPECT_NEAR(test::Get(*model, "60.9"), 1e-3 * timeFactor, 1e-6);
    EXPECT_DOUBLE_EQ(test::Get(*model, "49.6"), 1e-5);
    EXPECT_DOUBLE_EQ(test::Get(*model, "49.5"), 0.2);
    EXPECT_DOUBLE_EQ(test::Get(*model, "20.3"), 0.25);
    test::Set(*model, "20.3", 0.9);
    model->FromDimensionless(well);
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 10.0);
    EXPECT_DOUBLE_EQ(model->Params[1].Value, 30.0);
    EXPECT_NEAR(Fit(*model, "21.5").Value, 0.02, 1e-15);
    EXPECT_NEAR(Fit(*model, "21.4").Value, 1e-3, 1e-15);
}

// The circles: the outer radius "47.29" in effective well radii under "9.3"
// (closed) or "47.29" (constant pressure), the second list its "10.1" alone, one
// flow segment, no results, an analysis that changes nothing.
TEST(Model4Analysis, CirclesKeepTheirShortLists) {
    for (const char* code : {"AAAAAADKAA", "AAAABADKBA", "AAAACADKAA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        const bool closed = std::string_view(code)[8] == 'A';
        const std::string radius = closed ? "9.3" : "47.29";
        EXPECT_EQ(model->DimensionlessParams[model->DimensionlessParams.Count() - 1].Code, radius);
        EXPECT_EQ(ParamCodes(model->SecondParams), std::vector<std::string>{"10.1"});
        ASSERT_EQ(model->FlowSegments.Count(), 1);
        EXPECT_EQ(model->FlowSegments[0].SegmentId, closed ? "7" : "8");
        EXPECT_EQ(model->ResultParams.Count(), 0);
        TWellDataRecord well = Well();
        Fit(*model, "17.2").Value = 2.0;
        Fit(*model, "47.29").Value = 50.0;
        model->ToDimensionless(well);
        EXPECT_NEAR(test::Get(*model, radius), 500.0 * std::exp(2.0), 1e-9);
        model->FlowSegments[0].Calced = true;
        model->EstimateFromAnalysis(well);
        EXPECT_DOUBLE_EQ(Fit(*model, "47.29").Value, 50.0);
        model->SecondParams[0].Value = 20.0;
        model->SecondToDimensionless(well);
        EXPECT_NEAR(test::Get(*model, radius), 200.0 * std::exp(2.0), 1e-9);
    }
}

TEST(Model4Analysis, OutOfRangeValuesGiveNoCurveAndSayWhy) {
    struct TCase {
        const char* Class;
        const char* Code;
        double Value;
        const char* Named;
    };
    for (const TCase c :
         {TCase{"TModel4H11", "20.3", 1.0, "kappa"}, TCase{"TModel4", "20.3", 0.0, "kappa"},
          TCase{"TModel4F", "49.5", 1.0, "omega"}, TCase{"TModel411", "49.6", -1e-6, "lambda"},
          TCase{"TModel411", "9.3", 0.0, "the distance"},
          TCase{"TModel461", "9.3", 0.5, "the circle's radius"}}) {
        SCOPED_TRACE(std::string(c.Class) + " " + c.Code);
        auto model = Make(c.Class);
        test::Set(*model, c.Code, c.Value);
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(100.0)));
        EXPECT_NE(model->Status.find("parameters out of range: " + std::string(c.Named)),
                  std::string::npos)
            << model->Status;
    }
}

// The fault cases as this family pairs them: the second layer's "20.2", "20.1"
// and k2 from the fault's line when all three lines are there (case 1) and k2
// from it also with the first line alone (case 3); the distance from the total
// line (the first without it); with no case only the storage and the distance.
TEST(Model4Analysis, FaultCasesTakeTheSecondLayerFromTheFaultLine) {
    for (const char* code : {"AAAAAADBAA", "AAAACADBBA"}) {
        SCOPED_TRACE(code);
        auto model = Make(code);
        TwoLayers(*model, "10", "10");
        Line(*model, "2", 0.5, 3.0, 20.0, 1.5);
        Line(*model, "13", 1.0, 0.0, 10.0, 2.5);
        Line(*model, "3", 2.0, -1.0, 5.0, 3.5);
        SetResult(Segment(*model, "1"), "17.1", 0.4);
        const double omega = Fit(*model, "49.10").Value;
        const double lambda = Fit(*model, "49.11").Value;
        model->EstimateFromAnalysis(Well());
        EXPECT_DOUBLE_EQ(Result(*model, "20.1"), 5.0);
        EXPECT_DOUBLE_EQ(Result(*model, "20.2"), 15.0);
        EXPECT_NEAR(Result(*model, "20.3"), 2.0 / 3.0, 1e-12); // from the first and total lines
        EXPECT_NEAR(Result(*model, "11.1"), 449.676, 1e-3);
        EXPECT_DOUBLE_EQ(model->Params[0].Value, 20.0);
        EXPECT_DOUBLE_EQ(model->Params[1].Value, 5.0);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.2").Value, 1.5);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.1").Value, 0.4);
        EXPECT_NEAR(Fit(*model, "11.1").Value, 449.676, 1e-3);
        EXPECT_DOUBLE_EQ(Fit(*model, "49.10").Value, omega); // kappa goes nowhere else
        EXPECT_DOUBLE_EQ(Fit(*model, "49.11").Value, lambda);
    }
    // Case 4 (total and fault lines): k1 and the skin from the total line, k2
    // from the fault's, "20.1" from the total line.
    auto model = Make("TModel411");
    Line(*model, "13", 1.0, 0.0, 10.0, 2.5);
    Line(*model, "3", 2.0, -1.0, 5.0, 3.5);
    model->EstimateFromAnalysis(Well());
    EXPECT_DOUBLE_EQ(model->Params[0].Value, 10.0);
    EXPECT_DOUBLE_EQ(model->Params[1].Value, 5.0);
    EXPECT_DOUBLE_EQ(Result(*model, "20.1"), 10.0);
    EXPECT_DOUBLE_EQ(Fit(*model, "17.2").Value, 2.5);
    // No case: the fault line alone sets only the storage and the distance.
    auto alone = Make("TModel411");
    alone->Params[0].Value = 7.0;
    Fit(*alone, "17.2").Value = 0.5;
    Line(*alone, "3", 2.0, -1.0, 5.0, 3.5);
    SetResult(Segment(*alone, "1"), "17.1", 0.3);
    alone->EstimateFromAnalysis(Well());
    EXPECT_DOUBLE_EQ(alone->Params[0].Value, 7.0);
    EXPECT_DOUBLE_EQ(Fit(*alone, "17.2").Value, 0.5);
    EXPECT_DOUBLE_EQ(Fit(*alone, "17.1").Value, 0.3);
}

// A layer table without the second thickness: the user is told and no ratio is
// estimated (never 0).
TEST(Model4Analysis, MissingThicknessGivesAMessageAndNoRatio) {
    TRecorder recorder;
    TScopedNotifier scoped(&recorder);
    auto model = Make("TModel4H");
    model->Context.LayerInfo_Oil = {Layer("", "10")};
    model->ResultParams.FindByCode("20.3")->Value = 0.7;
    Line(*model, "2", 2.0, 10.0, 10.0);
    Line(*model, "13", 2.0, 9.0, 30.0);
    model->EstimateFromAnalysis(Well());
    EXPECT_DOUBLE_EQ(Result(*model, "20.3"), 0.7);
    EXPECT_FALSE(Selected(*model, "20.3"));
    EXPECT_EQ(recorder.Texts.size(), 1u);
}

// The drawdowns of tools/oracles/twoskin.py on this family's factors (k1 = k2 =
// 0.05, two layers of 10 m, omega 0.1, lambda 1e-7, S 2; the fault and the 90
// degree wedge 1e4 m away), each line's permeability from its slope on the well
// record's thickness. Both radial lines carry the whole transmissivity, so each
// gives k1 + k2, the permeability the factors take, and the start values are
// those lines' (k1 from the first, k2 from the total system's); the layer ratio
// comes from the thicknesses, the distance and the angle from the lines' meeting.
TEST(Model4Analysis, SyntheticDrawdownsAnalysedBack) {
    const double q = 50.0, h = 10.0, k = 0.1;
    const double timeFactor = 3.6 * k / (0.1 * 1.0 * 1e-3 * 0.01);
    const auto kFromSlope = [&](double m) { return 1.1513 * 0.001842 * q / (m * h); };
    TWellDataRecord well = Well();
    well.q() = q;
    well.Ct() = 1e-3;
    struct TCase {
        const char* File;
        const char* Class;
        const char* Own; // the boundary's segment, or nothing
        double From, To; // its line's tD range
    };
    for (const TCase& c : {TCase{"drawdown_root.csv", "TModel4", "", 0, 0},
                           TCase{"drawdown_fault.csv", "TModel4H11", "3", 1e12, 1e13},
                           TCase{"drawdown_wedge.csv", "TModel471", "23", 1e13, 1e14}}) {
        SCOPED_TRACE(c.Class);
        const auto rows = test::ReadCsvRows(c.File);
        ASSERT_EQ(rows.size(), 121u);
        const TFit first = FitLine(rows, timeFactor, 1e2, 1e4);
        const TFit total = FitLine(rows, timeFactor, 1e8, 1e9);
        auto model = Make(c.Class);
        TwoLayers(*model, "10", "10");
        Line(*model, "2", first.M, first.B, kFromSlope(first.M));
        Line(*model, "13", total.M, total.B, kFromSlope(total.M));
        if (*c.Own != '\0') {
            const TFit own = FitLine(rows, timeFactor, c.From, c.To);
            Line(*model, c.Own, own.M, own.B, kFromSlope(own.M));
        }
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(model->Params[0].Value, k, 0.05 * k);
        EXPECT_NEAR(Result(*model, "20.3"), 0.5, 0.05 * 0.5);
        if (*c.Own == '\0') {
            EXPECT_NEAR(model->Params[1].Value, k, 0.05 * k);
        } else if (std::string_view(c.Own) == "3") {
            EXPECT_NEAR(Result(*model, "11.5"), 2.0, 0.02 * 2.0);
            EXPECT_NEAR(Fit(*model, "11.1").Value, 1e4, 0.02 * 1e4);
            EXPECT_NEAR(model->Params[1].Value, k / 2.0, 0.05 * k / 2.0); // the fault's line
        } else {
            EXPECT_NEAR(Result(*model, "12.4"), 90.0, 2.0);
            EXPECT_NEAR(model->Params[1].Value, k, 0.05 * k);
        }
    }
}

} // namespace
