// The composite straight-line analysis, headless: a synthetic two-zone
// dual-porosity drawdown (tools/oracles/fracturevug.py) analysed back, the
// start values going to the codes that mean them, the drainage-radius model's
// lengths on its reference radius, and a member without the segments the
// analysis reads told so, its results kept.

#include "AnalysisLines.h"
#include "CsvRows.h"
#include "tavix/core/Notifier.h"
#include "tavix/families/Model34/Models.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/model/ModelTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

std::unique_ptr<TModel> Make(std::string_view cls) {
    const TModelTableEntry* entry = FindModelTableClass(cls);
    EXPECT_NE(entry, nullptr) << cls;
    return TModelFactory().CreateModel(std::string(entry->Code));
}

double Result(TModel& model, std::string_view code) {
    return model.ResultParams.FindByCode(code)->Value;
}
TParam& Fit(TModel& model, std::string_view code) {
    TParam* param = model.Params.FindByCode(code);
    EXPECT_NE(param, nullptr) << model.ModelCode << " " << code;
    return *param;
}

class TRecorder : public INotifier {
public:
    bool ShowMessageBox(std::string_view, std::string_view text, TMessageKind) override {
        Texts.emplace_back(text);
        return true;
    }
    std::vector<std::string> Texts;
};

// The drawdown: 50 m3/d, k 0.05 um2, h 10 m, phi mu Ct rw^2 = 1e-6 (rw 0.1 m),
// S 2, omega 0.01, lambda 1e-8 in the inner zone.
TEST(Model34Analysis, SyntheticTwoZoneDrawdownAnalysedBack) {
    const auto rows = ReadCsvRows("analysis_drawdown.csv");
    ASSERT_EQ(rows.size(), 91u);
    const double q = 50.0, h = 10.0, trueK = 0.05;
    const double timeFactor = 3.6 * trueK / 1e-6;
    const auto kFromSlope = [&](double m) { return 1.1513 * 0.001842 * q / (m * h); };
    const TFit fracture = FitLine(rows, timeFactor, 1e3, 1e4);
    const TFit total = FitLine(rows, timeFactor, 1e9, 1e11);
    const double level = MeanPressure(rows, timeFactor, 3e6, 1e7);
    const TWellDataRecord well = DrawdownWell(q, h);
    for (const char* cls : {"TModel3431", "TModel3433", "TModel3434"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        const bool drainage = std::string_view(cls) == "TModel3434";
        TWellDataRecord record = well;
        if (drainage) {
            // The reference radius takes the well radius's place.
            Fit(*model, "47.4").Value = 0.1;
            record.rw() = 0.3;
        } else {
            Fit(*model, "50.9").Value = 0.7;
            Fit(*model, "18.4").Value = 40.0;
        }
        Line(*model, "11", fracture.M, fracture.B, kFromSlope(fracture.M), 2.0);
        Line(*model, "13", total.M, total.B, kFromSlope(total.M), 2.0);
        Transition(*model, level);
        SetResult(Segment(*model, "1"), "17.1", 0.25);
        Segment(*model, "1").Calced = true;
        model->EstimateFromAnalysis(record);

        EXPECT_NEAR(Result(*model, "19.2"), 0.01, 0.05 * 0.01);
        EXPECT_NEAR(Result(*model, "19.3"), 1e-8, 0.2 * 1e-8);
        EXPECT_NEAR(model->Params[0].Value, trueK, 0.02 * trueK);
        EXPECT_DOUBLE_EQ(Fit(*model, "17.1").Value, 0.25);
        const char* lambda = drainage ? "19.3" : "47.2";
        const char* omega = drainage ? "19.2" : "38.3";
        EXPECT_DOUBLE_EQ(Fit(*model, lambda).Value, Result(*model, "19.3"));
        EXPECT_DOUBLE_EQ(Fit(*model, omega).Value, Result(*model, "19.2"));
        EXPECT_LE(Fit(*model, omega).MaxValue, 1.0);
        if (drainage) {
            EXPECT_DOUBLE_EQ(Fit(*model, "47.4").Value, 0.1);
        } else {
            // The mobility ratio and the zone radius are never written.
            EXPECT_DOUBLE_EQ(Fit(*model, "50.9").Value, 0.7);
            EXPECT_DOUBLE_EQ(Fit(*model, "18.4").Value, 40.0);
            EXPECT_DOUBLE_EQ(Fit(*model, "17.2").Value, 2.0);
        }
    }
}

// A member without the fracture-system, transition and total-system segments:
// the user is told and the results stay as they were, flags included.
TEST(Model34Analysis, MissingSegmentsAreReportedAndResultsKept) {
    TRecorder recorder;
    TScopedNotifier scoped(&recorder);
    auto model = Make("TModel3402");
    for (const auto& param : model->ResultParams) {
        param->Value = 3.0;
        param->Selected = true;
    }
    const auto* member = dynamic_cast<const families::TMemberModel*>(model.get());
    ASSERT_NE(member, nullptr);
    Model34::EstimateComposite(*model, member->Spec(), TWellDataRecord{});
    ASSERT_EQ(recorder.Texts.size(), 1u);
    EXPECT_FALSE(recorder.Texts[0].empty());
    for (const auto& param : model->ResultParams) {
        EXPECT_EQ(param->Value, 3.0) << param->Code;
        EXPECT_TRUE(param->Selected) << param->Code;
    }
}

} // namespace

namespace {

// The cave-storage analysis on a synthetic drawdown of the large cave as the
// well (tools/oracles/vuggycaves.py: 50 m3/d, B 1, h 10 m, phi 0.1, Ct 1e-3, the
// reference length 5 m, Cs 50): the storage line's C = q B t/(24 dp) through
// the earliest hours, then the cave's dimensionless storage back within 5 %;
// the three radial lines' results copied, k and S started from the total
// line, the cave's storage never taken for the two-matrix split.
TEST(Model34Analysis, CaveStorageFromASyntheticDrawdown) {
    const auto rows = ReadCsvRows("cave_drawdown.csv");
    ASSERT_EQ(rows.size(), 21u);
    double c = 0.0;
    for (int i = 0; i < 3; ++i) {
        c += 50.0 * std::stod(rows[i][0]) / (24.0 * std::stod(rows[i][1])) / 3.0;
    }
    const TWellDataRecord well = DrawdownWell(50.0, 10.0);
    for (const char* cls : {"TModel3429", "TModel3430", "TModel3428"}) {
        SCOPED_TRACE(cls);
        auto model = Make(cls);
        Fit(*model, "41.9").Value = 5.0;
        Fit(*model, "38.2").Value = 1.0;
        TFlowSegment& storage = Segment(*model, "1");
        storage.Calced = true;
        SetResult(storage, "17.1", c);
        Line(*model, "31", 1.2, 3.0, 0.07, 2.0);
        Line(*model, "32", 1.0, 2.5, 0.06, 1.5);
        Line(*model, "13", 0.8, 2.0, 0.05, 1.0);
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(Fit(*model, "38.2").Value, 50.0, 2.5);
        EXPECT_NEAR(model->Params[0].Value, 0.05, 1e-12);
        EXPECT_NEAR(Fit(*model, "17.2").Value, 1.0, 1e-12);
        EXPECT_NEAR(Result(*model, "17.15"), 0.8, 1e-12);
        EXPECT_NEAR(Result(*model, "17.9"), 7.0, 1e-12);
    }
}

// No line calculated: nothing but the selections changes, and no index error.
TEST(Model34Analysis, CaveStorageWithoutLinesKeepsTheValues) {
    auto model = Make("TModel3413");
    const double k = model->Params[0].Value;
    const double cave = Fit(*model, "38.2").Value;
    model->EstimateFromAnalysis(DrawdownWell(50.0, 10.0));
    EXPECT_EQ(model->Params[0].Value, k);
    EXPECT_EQ(Fit(*model, "38.2").Value, cave);
}

} // namespace
