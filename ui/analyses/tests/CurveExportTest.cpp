// The text exports against golden files: the period's points, the homogeneous
// model's simulated pressure history, the same history of one layer (the layer
// row's thickness, porosity, compressibility, viscosity and rate), and the
// corrected semi-log curve, whose first point is never written.
// TAVIX_UPDATE_GOLDEN=1 rewrites the golden files from the code; read the diff
// before committing it.

#include "tavix/ui/analyses/CurveExport.h"
#include "tavix/document/AnalysisDataManager.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TavixFile.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path Golden = fs::path(TAVIX_SOURCE_DIR) / "ui/analyses/tests/data";

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ExpectGolden(const fs::path& written, const std::string& name) {
    if (std::getenv("TAVIX_UPDATE_GOLDEN"))
        fs::copy_file(written, Golden / name, fs::copy_options::overwrite_existing);
    EXPECT_EQ(Read(written), Read(Golden / name)) << name;
}

TEST(CurveExport, PeriodPointsAndCorrectedCurve) {
    test::TTempDir folder;
    TData record;
    record.Count = 3;
    record.T = {0, 24, 24.5, 1234.5678};
    record.P = {0, 25.7, 26.123456789, -0.5};
    ExportAnalysisData(folder / "period.txt", record);
    ExpectGolden(folder / "period.txt", "export-period.txt");

    // A series of four points writes points 1 to 3; one of one point the title alone.
    const TaryDouble x = {0.5, 1, 2, 4}, y = {10, 11, 12, 13};
    ExportCorrectedCurve(folder / "corrected.txt", x, y, 4);
    ExpectGolden(folder / "corrected.txt", "export-corrected.txt");
    ExportCorrectedCurve(folder / "one.txt", x, y, 1);
    EXPECT_EQ(Read(folder / "one.txt"), "Time           Pressure\n");
}

TEST(CurveExport, ModelCurveOfTheWholeModelAndOfOneLayer) {
    EXPECT_TRUE(ExportsByLayer("AAAABAPAAA"));
    EXPECT_FALSE(ExportsByLayer("AAAAAAAAAA"));

    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    TModelFactory factory;
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& c) {
        return factory.CreateModel(code, c);
    };
    WriteDemoDocument(session, folder / "demo.tavix",
                      {.State = TDemoState::ModelChosen, .Test = TDemoTest::Drawdown});
    ASSERT_NE(session.CurrentModel, nullptr);
    TModel& model = *session.CurrentModel;
    // Ten hours at 100 m3/d keep the files short.
    TTestDataRecord rates;
    rates.Count = 2;
    rates.Time = {0, 0, 10};
    rates.Value = {0, 0, 100};

    const TTestDataRecord whole = SimulateModelCurve(model, session.AnalysisParams, rates);
    ASSERT_GT(whole.Count, 50);
    WriteTimePressureFile(folder / "model.txt", whole.Time, whole.Value, 1, whole.Count);
    ExpectGolden(folder / "model.txt", "export-model.txt");

    // Row 0 of the layer table stands for layer 1: its numbers replace the
    // well's; a rate of 0 keeps the well's rate, a text that is no number its value.
    TLayerInfo_OilRecord row;
    row.LayerName = "L1";
    row.LayerNo = "1";
    row.Yxhd = "4";      // h, m
    row.Kxd = "0.15";    // phi
    row.Zhysxs = "2e-3"; // Ct, 1/MPa
    row.Ytnd = " 2.5 ";  // mu, mPa s
    row.Czll = "0";      // rate: the well's
    const TWellDataRecord layer = LayerWellData(session.AnalysisParams, row);
    EXPECT_EQ(layer[wdH], 4);
    EXPECT_EQ(layer[wdPhi], 0.15);
    EXPECT_EQ(layer[wdCt], 2e-3);
    EXPECT_EQ(layer[wdMu], 2.5);
    EXPECT_EQ(layer[wdQ], session.AnalysisParams[wdQ]);
    row.Czll = "40";
    row.Yxhd = "four";
    const TWellDataRecord layer2 = LayerWellData(session.AnalysisParams, row);
    EXPECT_EQ(layer2[wdQ], 40);
    EXPECT_EQ(layer2[wdH], session.AnalysisParams[wdH]);

    const TTestDataRecord one = SimulateModelCurve(model, layer, rates, 1);
    EXPECT_EQ(model.LayerIndex, 0);
    WriteTimePressureFile(folder / "layer.txt", one.Time, one.Value, 1, one.Count);
    ExpectGolden(folder / "layer.txt", "export-layer.txt");
    EXPECT_NE(Read(folder / "layer.txt"), Read(folder / "model.txt"));
}

} // namespace
} // namespace tavix
