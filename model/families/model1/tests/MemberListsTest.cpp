// The members' lists and conversions as the member table lays them out, and
// what a member does with lists it cannot compute from.

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/families/common/Estimates.h"
#include "tavix/families/model1/Models.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace tavix;

namespace {

// phi 0.2, Ct 1e-3, h 10 m, rw 0.1 m.
TWellDataRecord ListsWell() {
    TWellDataRecord well;
    well.phi() = 0.2;
    well.Ct() = 1e-3;
    well.h() = 10.0;
    well.rw() = 0.1;
    return well;
}

// Every member converts its distances between metres and well radii (effective
// radii rw e^-S where its kernel works in them) and back to the same values.
TEST(Model1Lists, DistanceConversionsRoundTripInEveryMember) {
    const TWellDataRecord well = ListsWell();
    for (const auto& spec : model1::MemberTable()) {
        SCOPED_TRACE(std::string(spec.ClassName));
        auto model =
            TModelFactory().CreateModel(std::string(FindModelTableClass(spec.ClassName)->Code));
        ASSERT_NE(model, nullptr);
        const auto fit = families::BoundaryFitCodes(spec.Boundary.Geometry);
        const auto dim = spec.Boundary.Codes;
        ASSERT_EQ(fit.size(), dim.size());
        // The circles and the closed channel, whose kernels work in effective
        // well radii, take their distances in them.
        const bool effective =
            spec.Boundary.Geometry == families::TGeometry::Circle || spec.Kernel.Inputs.size() == 4;
        model->Params[1].Value = 1.5; // skin
        model->Params[2].Value = 0.3; // storage
        for (std::size_t i = 0; i < fit.size(); ++i) {
            model->Params.FindByCode(fit[i])->Value = 10.0 * (i + 1);
        }
        model->ToDimensionless(well);
        const double scale = effective ? std::exp(1.5) / well.rw() : 1.0 / well.rw();
        for (std::size_t i = 0; i < fit.size(); ++i) {
            EXPECT_NEAR(model->DimensionlessParams.FindByCode(dim[i])->Value,
                        10.0 * (i + 1) * scale, 1e-9 * scale)
                << dim[i];
            model->Params.FindByCode(fit[i])->Value = 0.0;
        }
        model->FromDimensionless(well);
        EXPECT_NEAR(model->Params[2].Value, 0.3, 1e-12);
        for (std::size_t i = 0; i < fit.size(); ++i) {
            EXPECT_NEAR(model->Params.FindByCode(fit[i])->Value, 10.0 * (i + 1), 1e-9) << fit[i];
        }
    }
}

// The changing-storage variants equal their constant-storage peer when the
// second storage equals the first, and differ from it otherwise.
TEST(Model1Lists, ChangingStorageVariantsReduceToConstantStorage) {
    for (const auto& [variant, peer] : {std::pair{"AAAABAACDA（屏蔽）", "AAAAAAACDA（屏蔽）"},
                                        std::pair{"AAAACAADGA", "AAAAAAADGA"}}) {
        auto changing = TModelFactory().CreateModel(variant);
        auto constant = TModelFactory().CreateModel(peer);
        ASSERT_NE(changing, nullptr);
        ASSERT_NE(constant, nullptr);
        changing->DimensionlessParams.FindByCode("60.8")->Value =
            changing->DimensionlessParams[0].Value;
        for (double t : {1.0, 1e3, 1e6}) {
            EXPECT_NEAR(changing->DimensionlessPressure(t), constant->DimensionlessPressure(t),
                        1e-9 * constant->DimensionlessPressure(t))
                << variant << " " << t;
        }
        changing->DimensionlessParams.FindByCode("60.8")->Value = 10.0;
        EXPECT_GT(
            std::abs(changing->DimensionlessPressure(10.0) - constant->DimensionlessPressure(10.0)),
            1e-3)
            << variant;
    }
}

// "60.8" is the early storage CaD and "60.9" the time of the change alphaD, as the
// data set names them; the fitted values reach the curve through the conversion.
// With CD = 100, CaD = 10 and alphaD = 100 the early line is tD/CaD, and a change
// of either fitted value changes the curve.
TEST(Model1Lists, ChangingStorageTwinsReadTheFittedEarlyStorageAndTime) {
    const TWellDataRecord well = ListsWell();
    for (const char* code : {"AAAABAADGA", "AAAACAADGA"}) {
        SCOPED_TRACE(code);
        auto model = TModelFactory().CreateModel(code);
        ASSERT_NE(model, nullptr);
        const double unit = 2.0 * M_PI * 0.2 * 1e-3 * 10.0 * 0.01;
        model->Params.FindByCode("17.1")->Value = 100.0 * unit;
        model->Params.FindByCode("60.8")->Value = 10.0;
        model->Params.FindByCode("60.9")->Value = 100.0;
        for (const char* distance : {"14.1", "14.2", "14.3"}) {
            model->Params.FindByCode(distance)->Value = 100.0;
        }
        model->ToDimensionless(well);
        EXPECT_NEAR(model->DimensionlessParams.FindByCode("9.1")->Value, 100.0, 1e-9);
        EXPECT_EQ(model->DimensionlessParams.FindByCode("60.8")->Value, 10.0);
        EXPECT_EQ(model->DimensionlessParams.FindByCode("60.9")->Value, 100.0);
        const double early = model->DimensionlessPressure(0.01);
        EXPECT_NEAR(early, 0.001, 0.002 * 0.001) << model->Status;
        const double middle = model->DimensionlessPressure(100.0);
        for (const char* changed : {"60.8", "60.9"}) {
            model->Params.FindByCode(changed)->Value *= 2.0;
            model->ToDimensionless(well);
            EXPECT_GT(std::abs(model->DimensionlessPressure(100.0) - middle), 1e-3 * middle)
                << changed;
            model->Params.FindByCode(changed)->Value /= 2.0;
        }
    }
}

// Values outside a member's domain, and a series that reaches its term bound,
// give no value with the reason in the model's status, never a curve or a hang;
// the member's next good evaluation gives a value and clears the status.
TEST(Model1Lists, OutsideItsDomainAMemberGivesNoValueAndSaysWhy) {
    struct TSetting {
        const char* Param;
        double Value;
    };
    const struct {
        const char* Code;
        std::vector<TSetting> Values;
        double Time;
        const char* Status;
    } cases[] = {
        {"AAAAAAAAAA", {{"9.1", -1.0}}, 1e4, "parameters out of range: CD (9.1) = -1 is negative"},
        {"AAAAAAAAAA", {{"17.2", NAN}}, 1e4, "S (17.2) = nan is not a finite number"},
        {"AAAAAAAAAA", {}, NAN, "no value: the time nan is not a finite number"},
        {"AAAAAAAAAA", {}, INFINITY, "the time inf is not a finite number"},
        {"AAAAAAABAA", {{"9.3", 0.0}}, 1e4, "the distance (9.3) = 0 is not above 0"},
        {"AAAAAAABAA", {{"9.3", -5.0}}, 1e4, "the distance (9.3) = -5 is not above 0"},
        {"AAAAAAADAA", {{"9.5", -5.0}}, 1e4, "the distance (9.5) = -5 is not above 0"},
        {"AAAAAAAJAA", {{"9.7", INFINITY}}, 1e4, "the distance (9.7) = inf is not a finite"},
        {"AAAAAAAEBA", {{"9.4", -5.0}}, 1e4, "the distance (9.4) = -5 is not above 0"},
        {"AAAAAAAHAA", {{"9.4", 0.0}}, 1e4, "the distance (9.4) = 0 is not above 0"},
        {"AAAAAAAKAA", {{"9.8", 0.5}}, 1e4, "the circle's radius (9.8) = 0.5 is not larger than"},
        {"AAAAAAAKBA", {{"9.8", 1.0}}, 1e4, "the circle's radius (9.8) = 1 is not larger than"},
        {"AAAABAADGA", {{"60.8", 0.0}}, 1e4, "CaD (60.8) = 0 is not above 0"},
        {"AAAACAADGA", {{"60.9", -1.0}}, 1e4, "alphaD (60.9) = -1 is negative"},
        {"AAAACAADGA", {{"9.1", 0.0}}, 1e4, "CD (9.1) = 0 is not above 0, which a changing"},
        // The exact 120-degree wedge with its well all but at the apex.
        {"AAAAAAAEBA",
         {{"9.4", 0.3}, {"9.5", 0.3}},
         1e4,
         "parameters out of range: the well at the wedge's apex"},
        // A channel so narrow that its image integral would need more panels than
        // its bound.
        {"AAAAAAACBA",
         {{"9.4", 1e-300}, {"9.5", 1e-300}},
         1e9,
         "the image integral reached its panel bound"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        auto model = TModelFactory().CreateModel(c.Code);
        ASSERT_NE(model, nullptr);
        for (const TSetting& setting : c.Values) {
            TParam* param = model->DimensionlessParams.FindByCode(setting.Param);
            ASSERT_NE(param, nullptr) << setting.Param;
            param->Value = setting.Value;
        }
        EXPECT_TRUE(std::isnan(model->DimensionlessPressure(c.Time)));
        EXPECT_NE(model->Status.find(c.Status), std::string::npos) << model->Status;
        // Before the flow starts there is nothing to compute.
        EXPECT_EQ(model->DimensionlessPressure(0.0), 0.0);
        // Back to the member's defaults: a value, and no status.
        auto fresh = TModelFactory().CreateModel(c.Code);
        for (int i = 0; i < fresh->DimensionlessParams.Count(); ++i) {
            model->DimensionlessParams[i].Value = fresh->DimensionlessParams[i].Value;
        }
        EXPECT_TRUE(std::isfinite(model->DimensionlessPressure(100.0)));
        EXPECT_EQ(model->Status, "");
    }
}

// Each composing class takes its rows by its kind: a descriptor needs its
// Python identifier in the model table, a computing member must have none, and
// every class needs both rows.
class TNamedDescriptor : public THomogeneousDescriptor {
public:
    explicit TNamedDescriptor(std::string_view cls) : THomogeneousDescriptor(cls) {}
};
class TNamedComputing : public TModel1 {
public:
    explicit TNamedComputing(std::string_view cls) : TModel1(cls) {}
};

TEST(Model1Lists, AClassWhoseRowsDoNotFitItsKindIsRefused) {
    EXPECT_NO_THROW(TNamedDescriptor("TModel131"));
    EXPECT_THROW(TNamedComputing("TModel131"), std::logic_error);
    EXPECT_THROW(TNamedDescriptor("TModel1"), std::logic_error);
    EXPECT_THROW(TNamedComputing("TModel1999"), std::logic_error);
    EXPECT_THROW(TNamedComputing("TModel19"), std::logic_error);
}

// A descriptor asks the bridge its caller gives for its bounds, under its own
// identifier and angle; made without one, it asks nobody.
TEST(Model1Lists, DescriptorsAskTheCallersBridgeForTheirBounds) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("model1-bridge-" + std::to_string(getpid()));
    TFakePythonRunner runner;
    runner.SetAnswer(std::string(PythonMID::WTMGetInformation),
                     R"({"VarLb": [2], "VarUb": [9000], "Varx0": [300]})"); // k in mD
    {
        TdmModel bridge(runner, log);
        auto wedge = TModelFactory().CreateModel("AAAAAAAHBA", {.Python = &bridge});
        ASSERT_EQ(runner.RequestCount(), 1u);
        const TJson request = runner.LastRequest();
        EXPECT_EQ(request["par"]["WellTestModelID"], "V___C_R_fA_A_fLP__P");
        EXPECT_EQ(request["par"]["BasicPar"]["theta1"], 30);
        EXPECT_EQ(wedge->Params[0].Code, "17.25");
        EXPECT_EQ(wedge->Params[0].MinValue, 0.002);
        EXPECT_EQ(wedge->Params[0].Value, 0.3);
        // A computing member sends nothing.
        TModelFactory().CreateModel("AAAAAAAHAA", {.Python = &bridge});
        EXPECT_EQ(runner.RequestCount(), 1u);
    }
    TModelFactory().CreateModel("AAAAAAAHBA");
    EXPECT_EQ(runner.RequestCount(), 1u);
    std::filesystem::remove(log);
}

// The descriptors carry their Python identifier and, wedges, their angle.
TEST(Model1Lists, DescriptorIdentity) {
    auto wedge = TModelFactory().CreateModel("AAAAAAAHBA");
    EXPECT_EQ(wedge->PythonModelId, "V___C_R_fA_A_fLP__P");
    EXPECT_EQ(wedge->Theta1, 30);
    EXPECT_EQ(wedge->FlowSegments.Count(), 1);
    EXPECT_EQ(wedge->FlowSegments[0].SegmentId, "4");
    EXPECT_EQ(wedge->ResultParams.Count(), 22);
    auto computing = TModelFactory().CreateModel("AAAAAAAHAA");
    EXPECT_EQ(computing->PythonModelId, "");
    EXPECT_EQ(computing->Theta1, 90);
    EXPECT_EQ(computing->FlowSegments.Count(), 3);
    EXPECT_EQ(computing->DotResults.Count(), 5);
    EXPECT_EQ(computing->ZhtzDots.Count(), 3);
}

} // namespace
