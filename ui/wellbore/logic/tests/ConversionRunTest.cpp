/*
 * Follows well data into a conversion plan and the plan into a running job. The first test reads
 * the well data from a demo document and lets a fake Python runner answer the density request, so
 * both the request and the reaction to its answer can be checked. The second needs neither
 * document nor runner: it passes a fixed density and watches the job's progress, its results and
 * its stop.
 */
#include "tavix/borehole/ConversionRun.h"

#include "TempDir.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tavix;

namespace {

// One casing string and one tubing string, both ending at 2600 m, with tubing diameters 62 inside
// and 73 outside. What isn't set here stays as in the default record.
TWellboreRecord Well() {
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 2600, 124, 0.01524};
    r.Tubing = {2600, 62, 73, 0.01524};
    r.CCZS = 2500;
    r.JKWD = 30;
    r.JDWD = 90;
    return r;
}

} // namespace

TEST(ConversionRun, TheDocumentsWellDataAndTheWaterDensityRequest) {
    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    WriteDemoDocument(session, folder / "gas-water.tavix",
                      {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::GasWater});
    TDataManager& doc = *session.DataManager();
    // Set before the well data is gathered: the 35000 is followed from the document into
    // WaterSalinity and on into the request's "Ws".
    doc.BaseData.BaseParams.FindByCode("5.35")->Value = 35000;
    const TConversionWellData well = ConversionWellData(doc);
    EXPECT_EQ(well.FluidKind, 7);
    EXPECT_EQ(well.WaterSalinity, 35000);
    EXPECT_EQ(well.GasGravity, doc.BaseData.BaseParams.FindByCode("6.1")->Value);
    EXPECT_EQ(well.HydrocarbonFractions[0], doc.BaseData.GasComposition[3])
        << "C1 after N2, CO2, H2S";

    // The density comes from the property engine ("Water_PVT.rw"); its failure
    // refuses the run, and so does a density of 0.
    test::TTempDir logs;
    // Answers set after dm is built still reach it, so dm works on this very runner, which must
    // outlive it.
    TFakePythonRunner fake;
    TdmModel dm(fake, logs / "log.txt");
    fake.SetAnswer("PVT", R"({"R": 1.021})");
    const std::string text = BuildWellboreJson(Well());
    // The density source is a callable, so the plan doesn't depend on the engine; the second test
    // passes a plain lambda in its place.
    const TConversionPlan plan = PrepareConversion(text, well, WaterDensityFrom(dm));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan.Input.StandardWaterDensity, 1.021);
    const TJson request = fake.LastRequest();
    const TJson& par = request["par"];
    EXPECT_EQ(par["IFModelID"], "Water_PVT.rw");
    EXPECT_EQ(par["BasicPar"]["WaterType"], "WaterWithGas");
    EXPECT_EQ(par["BasicPar"]["rw_method"], "Define");
    EXPECT_EQ(par["BasicPar"]["Ws"], 35000);
    // Text and well stay the same in both rounds, so the answer alone causes the refusal: a number
    // that is zero, then no number at all.
    for (const char* answer : {R"({"R": 0})", R"({"R": null})"}) {
        fake.SetAnswer("PVT", answer);
        const TConversionPlan refused = PrepareConversion(text, well, WaterDensityFrom(dm));
        EXPECT_EQ(refused.Refusal, TConversionRefusal::WaterDensity) << answer;
        EXPECT_EQ(ConversionRefusalText(refused, "chinese"), "标准水密度无法计算，未进行折算。");
    }
    // A refusal filled by hand is enough for the text, which ends with the Detail value.
    TConversionPlan steep;
    steep.Refusal = TConversionRefusal::VerticalAboveMeasured;
    steep.Detail = 50;
    EXPECT_EQ(ConversionRefusalText(steep, "english"),
              "A vertical depth exceeds its measured depth by (m): 50");
}

TEST(ConversionRun, AJobCountsItsPointsAndAStoppedJobGivesNothing) {
    TConversionWellData well;
    well.FluidKind = 2;
    well.GasGravity = 0.65;
    const TConversionPlan plan =
        PrepareConversion(BuildWellboreJson(Well()), well, [](bool, double) { return 1.0; });
    ASSERT_TRUE(plan);
    std::vector<TWellheadReading> readings(250, TWellheadReading{10.0, 8e4, 0});
    TWellheadConversionJob job(plan.Input, TPressureKind::TubingHead, readings);
    EXPECT_EQ(job.Total(), 250);
    // Wait comes before the checks on Finished and Done, which could otherwise see a job still
    // under way.
    const auto results = job.Wait();
    ASSERT_TRUE(results);
    EXPECT_TRUE(job.Finished());
    EXPECT_EQ(job.Done(), 250);
    EXPECT_EQ(results->size(), 250u);
    // Two levels are unwrapped: the result list as a whole, then its first entry. The converted
    // value must exceed the reading's 10.0.
    EXPECT_GT(*results->front(), 10.0);

    std::vector<TWellheadReading> many(20000, TWellheadReading{10.0, 8e4, 0});
    TWellheadConversionJob stopped(plan.Input, TPressureKind::TubingHead, many, 2);
    // Waits for the first finished point, so that Stop meets a job in progress and not one that
    // has yet to start.
    while (stopped.Done() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stopped.Stop();
    // Points already done are not handed out: a stopped job returns no list, and its count stays
    // short of the total.
    EXPECT_FALSE(stopped.Wait());
    EXPECT_LT(stopped.Done(), 20000);
}
