// The transient dual-porosity family's straight-line estimates on the shared
// strategies: a synthetic slab-block drawdown (tools/oracles/transient.py)
// analysed back, omega from the separation of the fracture-system and
// total-system semilog lines.

#include "AnalysisLines.h"
#include "CsvRows.h"
#include "tavix/families/model11/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace tavix;

namespace {

using namespace tavix::test;

// omega 0.01, lambda 1e-10, S 2, slab blocks: the lines fitted on the
// fracture-system (tD 1e2 to 1e3) and total-system (1e11 to 1e13) ranges and
// the transition's level give back k and omega (lambda's estimate is the
// pseudo-steady transition's, a start value only), in the root, a rectangle, a fault and a wedge,
// both fit-list forms (the slab computing members' "17.3", the line member's "17.25").
TEST(Model11Analysis, SyntheticSlabDrawdownAnalysedBack) {
    const auto rows = test::ReadCsvRows("analysis_drawdown.csv");
    ASSERT_EQ(rows.size(), 111u);
    const double q = 50.0, h = 10.0, trueK = 0.05;
    const double timeFactor = 3.6 * trueK / 1e-6;
    const auto kFromSlope = [&](double m) { return 1.1513 * 0.001842 * q / (m * h); };
    const TFit fracture = FitLine(rows, timeFactor, 1e2, 1e3);
    const TFit total = FitLine(rows, timeFactor, 1e11, 1e13);
    // The transition's mean pressure over the halved slope.
    const double level = MeanPressure(rows, timeFactor, 1e7, 1e9);
    const TWellDataRecord well = DrawdownWell(q, h);
    TModelContext slabs;
    slabs.BlockShapeSetting = "2";
    for (const char* code : {"AAAAAACAAA", "AAAABACJAA", "AAAAAACBAA", "AAAACACFAA"}) {
        SCOPED_TRACE(code);
        auto model = TModelFactory().CreateModel(code, {.Context = slabs});
        ASSERT_NE(model, nullptr);
        Line(*model, "11", fracture.M, fracture.B, kFromSlope(fracture.M), 2.0);
        Line(*model, "13", total.M, total.B, kFromSlope(total.M), 2.0);
        Transition(*model, level);
        model->EstimateFromAnalysis(well);
        EXPECT_NEAR(model->Params[0].Value, trueK, 0.02 * trueK);
        EXPECT_NEAR(model->ResultParams.FindByCode("19.2")->Value, 0.01, 0.05 * 0.01);
        const TParam* omega = model->Params.FindByCode("60.18");
        ASSERT_NE(omega, nullptr);
        EXPECT_NEAR(omega->Value, 0.01, 0.05 * 0.01);
        EXPECT_LE(omega->MaxValue, 1.0);
    }
}

// The transition's box of a medium whose blocks flow transiently (spheres or
// slabs) holds no pseudo-steady trough to read: no fixed omega or lambda stands
// in for them (they once started at 0.8 and the block shape's factor, values
// the data never gave).
TEST(Model11Analysis, TheTransitionBoxOfTransientBlocksGivesNoFixedValues) {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.rw() = 0.1;
    well.h() = 10.0;
    well.q() = 50.0;
    well.B() = 1.0;
    for (const char* shape : {"1", "2"}) {
        for (const char* code : {"AAAAAACAAA", "AAAACACAAA"}) {
            SCOPED_TRACE(std::string(code) + " shape " + shape);
            TModelContext context;
            context.BlockShapeSetting = shape;
            auto model = TModelFactory().CreateModel(code, {.Context = context});
            Line(*model, "13", 2.0, 20.0, 0.05);
            model->EstimateFromAnalysis(well);
            const TParamItems& line = *Segment(*model, "12").LineParams;
            EXPECT_FALSE(line.FindByCode("19.2")->Selected);
            EXPECT_FALSE(line.FindByCode("19.3")->Selected);
        }
    }
}

} // namespace
