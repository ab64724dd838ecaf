// The gas cap and bottom water reservoir: it levels off at the converged series
// for its thickness and vertical permeability, tends to the homogeneous well as
// kv goes to 0, takes its thickness from the well record and kv from its fit
// list, and has the lists of that reservoir.

#include "ContractTest.h"
#include "MemberChecks.h"
#include "SegmentResults.h"
#include "tavix/families/common/StorageLaws.h"
#include "tavix/families/common/VerticalSeries.h"
#include "tavix/families/model23/Models.h"
#include "tavix/model/LaplaceInversion.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace tavix;

namespace {

constexpr const char* Code = "AAAAAANAAA";

std::unique_ptr<TModel> Make() {
    auto model = TModelFactory().CreateModel(Code);
    EXPECT_NE(model, nullptr);
    return model;
}

// k 10, kv from the fit list, h 10 m and rw 0.1 m from the record.
std::unique_ptr<TModel> WithPermeabilities(double kh, double kv, double skin, double storage) {
    auto model = Make();
    model->Params[0].Value = kh;
    model->Params.FindByCode("31.2")->Value = kv;
    model->Params.FindByCode("17.2")->Value = skin;
    model->Params.FindByCode("17.1")->Value = storage;
    model->ToDimensionless(test::ContractWellData());
    return model;
}

// s -> 0: the finite-radius modes of the whole layer between the two faces.
double Level(double hD, double skin) {
    const families::TOpenInterval layer{.HD = hD,
                                        .Z1D = 0.0,
                                        .Z2D = hD,
                                        .Top = families::TFace::ConstantPressure,
                                        .Bottom = families::TFace::ConstantPressure};
    const auto radial = [](double e) { return families::CylinderSource(e); };
    return families::VerticalSeries(0.0, layer, radial).Sum.Value + skin;
}

TEST(Model23, LevelsOffAtTheConvergedSeriesOfItsLayer) {
    for (const auto& [kh, kv] : {std::pair{10.0, 10.0}, std::pair{10.0, 0.4}}) {
        auto model = WithPermeabilities(kh, kv, 1.0, 0.01);
        const double hD = 100.0 * std::sqrt(kh / kv); // h/rw = 100
        EXPECT_DOUBLE_EQ(model->DimensionlessParams.FindByCode("51.2")->Value, hD);
        const double level = Level(hD, 1.0);
        EXPECT_NEAR(model->DimensionlessPressure(1e4 * hD * hD), level, 1e-4 * level)
            << model->Status;
    }
}

// kv -> 0: the faces are never felt; the finite-radius homogeneous well with
// the same storage and skin.
TEST(Model23, WithoutVerticalFlowIsTheHomogeneousWell) {
    auto model = WithPermeabilities(10.0, 1e-20, 0.0, 0.01);
    const double cd = model->DimensionlessParams.FindByCode("9.1")->Value;
    for (const double td : {1.0, 100.0, 1e4, 1e6}) {
        const double homogeneous = StehfestSum(
            [&](double s) {
                const double u = std::sqrt(s);
                return families::StorageClosure(s, families::CylinderSource(u) / s, cd).Value;
            },
            td, 12);
        EXPECT_NEAR(model->DimensionlessPressure(td), homogeneous, 1e-6 * homogeneous) << td;
    }
}

// A skin below 0 is the well of the effective radius rw e^-S without skin: the
// curve against the modes with the well's radius e^-S (tools/oracles/partial.py),
// positive and rising.
TEST(Model23, NegativeSkinIsTheEffectiveWellRadius) {
    test::ExpectRisingCurvesOfTable("negative_skin.csv", 2u * 6u, 3e-3);
}

TEST(Model23, ListsOfItsReservoir) {
    auto model = Make();
    std::vector<std::string> fit, dim;
    for (int i = 0; i < model->Params.Count(); ++i) {
        fit.push_back(model->Params[i].Code);
    }
    for (int i = 0; i < model->DimensionlessParams.Count(); ++i) {
        dim.push_back(model->DimensionlessParams[i].Code);
    }
    EXPECT_EQ(fit, (std::vector<std::string>{"17.3", "17.2", "17.1", "31.2", "17.20"}));
    EXPECT_EQ(dim, (std::vector<std::string>{"9.1", "17.2", "51.2"}));
    EXPECT_EQ(model->ResultParams.Count(), 0);
    // A vertical permeability of 0 gives no value and says why.
    auto flat = WithPermeabilities(10.0, 0.0, 0.0, 0.01);
    EXPECT_TRUE(std::isnan(flat->DimensionlessPressure(10.0)));
    EXPECT_NE(flat->Status.find("parameters out of range"), std::string::npos) << flat->Status;
}

// The reservoir's own lines, storage and radial flow (no fault's), and start
// values only from the lines that are calculated.
TEST(Model23, StartValuesFromTheCalculatedLinesOfItsSegments) {
    auto model = Make();
    std::vector<std::string> ids;
    for (const auto& segment : model->FlowSegments) {
        ids.push_back(segment->SegmentId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
    TFlowSegment& storage = test::Segment(*model, "1");
    TFlowSegment& radial = test::Segment(*model, "2");
    storage.LineParams->FindByCode("17.1")->Value = 0.02;
    test::SetResult(radial, "17.3", 30.0);
    test::SetResult(radial, "17.2", -1.0);
    model->Params[0].Value = 10.0;
    model->Params[1].Value = 2.0;
    model->Params[2].Value = 0.5;
    model->EstimateFromAnalysis(test::ContractWellData());
    EXPECT_EQ(model->Params[0].Value, 10.0);
    EXPECT_EQ(model->Params[1].Value, 2.0);
    EXPECT_EQ(model->Params[2].Value, 0.5);
    radial.Calced = true;
    model->EstimateFromAnalysis(test::ContractWellData());
    EXPECT_EQ(model->Params[0].Value, 30.0);
    EXPECT_EQ(model->Params[1].Value, -1.0);
    EXPECT_EQ(model->Params[2].Value, 0.5);
    storage.Calced = true;
    model->EstimateFromAnalysis(test::ContractWellData());
    EXPECT_EQ(model->Params[2].Value, 0.02);
}

} // namespace
