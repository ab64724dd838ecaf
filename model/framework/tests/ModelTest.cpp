// The model base: construction sequence, the Python road of DefineParams, the
// phase sub-parameters, the factors and conversions, the time grid, and the
// contract harness on the test models.

#include "ContractTest.h"
#include "ContractTestModels.h"
#include "FrameworkTestSupport.h"

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/model/Model.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <thread>

namespace tavix {
namespace {

using test::TFakeDocument;
using test::TFrameworkData;

// Each test gets its own fixture object, so values set in Document do not reach other tests.
// Models hold what they read from it, and being locals of the test body they are gone before the
// fixture is.
class ModelBase : public ::testing::Test {
protected:
    TFrameworkData Data;
    TFakeDocument Document;
};

TEST_F(ModelBase, ConstructionRunsTheStepsInOrder) {
    // Fluid kind 5 with method 0 is the combination that gives three phase parameters.
    Document.Fluid = 5;
    Document.Method = 0;

    auto model = NewModelFor<test::TOrderTestModel>({.Document = &Document});

    const std::vector<std::string> expected = {
        "DefineIdentity",    "DefineDimensionlessParams", "DefineSecondParams",
        "DefineParams",      "CreatePhaseParams",         "DefineResultParams",
        "DefineCurveFamily", "DefineFlowSegments",        "DefineCharacterDots",
        "DefineZhtzDots",    "DefineDotResults"};
    // Comparing the whole list catches a step that is left out, run twice or moved, not just a
    // wrong first or last one.
    EXPECT_EQ(model->Calls, expected);
    // DefineParams found an empty list and the identity already set.
    EXPECT_TRUE(model->ParamsEmptyInDefineParams);
    // The code is already filled in because DefineIdentity runs before DefineParams, which may
    // therefore choose its parameters by it.
    EXPECT_EQ(model->CodeSeenInDefineParams, "AAAAAAABAA");
    EXPECT_EQ(model->DefaultModelName, "order");
    EXPECT_EQ(model->FluidKind, 5);
    EXPECT_EQ(model->AnalysisMethod, 0);

    // "17.20" last, after the family's codes; everything selected.
    ASSERT_EQ(model->Params.Count(), 3);
    EXPECT_EQ(model->Params[2].Code, "17.20");
    EXPECT_EQ(model->Params[2].Symbol, "pi");
    for (const auto& param : model->Params) {
        EXPECT_TRUE(param->Selected);
    }
    // Three phases of "32.12" for fluid kind 5, not shown.
    ASSERT_EQ(model->PhaseParams.Count(), 3);
    EXPECT_EQ(model->PhaseParams[0].Code, "32.13");
    EXPECT_EQ(model->PhaseParams[2].Code, "32.15");
    EXPECT_FALSE(model->PhaseParams[1].Shown);

    EXPECT_EQ(model->FlowSegments.CurrentIndex, 0);
    EXPECT_EQ(model->LayerIndex, 0);
    EXPECT_EQ(model->Theta1, 90);
    EXPECT_EQ(model->IterationCount, 100);
    EXPECT_TRUE(static_cast<bool>(model->Bessel));
    // The model has already been made, and making it a second time is refused with an exception
    // instead of adding the parameters twice.
    EXPECT_THROW(model->Create(), std::logic_error);
}

TEST_F(ModelBase, PhaseParamsFollowFluidKindAndMethod) {
    struct TCase {
        int Fluid;
        int Method;
        int Expected;
    };
    // Kind 4 has two phases and kind 5 three, but only with method 0: {5, 1} gives none, and
    // neither does kind 0.
    for (TCase c : {TCase{4, 0, 2}, TCase{5, 0, 3}, TCase{5, 1, 0}, TCase{0, 0, 0}}) {
        Document.Fluid = c.Fluid;
        Document.Method = c.Method;
        // The document is read when the model is made, so each case needs a new model.
        auto model = NewModelFor<test::TOrderTestModel>({.Document = &Document});
        EXPECT_EQ(model->PhaseParams.Count(), c.Expected) << c.Fluid << "/" << c.Method;
    }
}

TEST_F(ModelBase, SplitPhaseParamSharesTheValue) {
    Document.Fluid = 5;
    Document.Method = 0;
    Document.Set("4.7", 0.25); // water cut
    // 150 here less the 50 of "4.4" gives the factor 100 in qC below.
    Document.Set("4.5", 150);
    Document.Set("4.4", 50);
    Document.Set("4.1", 1.1);
    Document.Set("5.1", 1.02);
    Document.Set("6.4", 0.004);
    auto model = NewModelFor<test::TOrderTestModel>({.Document = &Document});
    // The model keeps the values it was made with: later edits of the document
    // reach it only when it is made again.
    Document.Set("4.1", 99.0);
    // The value to be split. Each phase gets it times its own share, so 2.0 x 4.125 = 8.25 for the
    // first phase.
    model->Params[1].Value = 2.0; // "32.12"
    TWellDataRecord well;
    well.q() = 40.0;
    // The divisor common to the three shares.
    well[21] = 8.0;
    model->SplitPhaseParams(well);
    // qA = 10, qB = 30, qC = 100 x 30 = 3000.
    const double shares[] = {1.1 * 30 / 8, 1.02 * 10 / 8, 0.004 * 3000 / 8};
    // The shares are 4.125, 1.275 and 1.5. Had the later edit of "4.1" to 99 reached the model,
    // the first would be 371.25.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(model->PhaseParams[i].Value, 2.0 * shares[i], 1e-12);
        // The split writes MatchValue together with Value, so the two stay equal.
        EXPECT_EQ(model->PhaseParams[i].MatchValue, model->PhaseParams[i].Value);
    }
    // Without a share divisor the shares keep their values instead of becoming infinite.
    well[21] = 0.0;
    // A changed total shows whether the split ran: 5.0 would give 5.0 x 4.125 = 20.625, but the
    // phase must keep its 8.25.
    model->Params[1].Value = 5.0;
    model->SplitPhaseParams(well);
    EXPECT_NEAR(model->PhaseParams[0].Value, 2.0 * shares[0], 1e-12);
}

TEST_F(ModelBase, SelectValidResults) {
    // Kind 4 has two phases, "32.13" and "32.14", which makes "32.15" a phase this fluid lacks.
    Document.Fluid = 4;
    auto model = NewModelFor<test::THomogeneousTestModel>({.Document = &Document});
    const double values[] = {
        1.5, 0.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        3.0, 4.0};
    const char* codes[] = {"17.3", "17.2", "17.1", "9.1", "32.12", "32.15"};
    for (int i = 0; i < 6; ++i) {
        TParam& p = model->ResultParams.Add(codes[i]);
        p.Value = values[i];
        // All start selected, so an unselected one afterwards is the work of SelectValidResults.
        p.Selected = true;
    }
    // Zero and NaN lose their selection, while the infinite value of "9.1" keeps it. "32.15" loses
    // it through its code, although its value 4.0 is good.
    model->SelectValidResults();
    const bool expected[] = {true, false, false, true, true, false}; // 32.15: third phase
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model->ResultParams[i].Selected, expected[i]) << codes[i];
    }
    model->CalculateResults(test::ContractWellData()); // the base estimate unselects all
    for (const auto& p : model->ResultParams) {
        EXPECT_FALSE(p->Selected);
    }
}

TEST_F(ModelBase, FactorsAndConversions) {
    auto model = NewModel<test::THomogeneousTestModel>();
    TWellDataRecord well = test::ContractWellData();
    model->Params[0].Value = 0.05;
    // k h / (0.001842 q B mu) with B 1.2 and mu 1.0, about 11.31.
    const double pf = 0.05 * 10 / (0.001842 * 20 * 1.0 * 1.2);
    EXPECT_NEAR(model->PressureFactor(well), pf, 1e-12 * pf);
    well.q() = -20.0; // injection: the factor uses |q|
    EXPECT_NEAR(model->PressureFactor(well), pf, 1e-12 * pf);
    // 3.6 k / (phi mu Ct rw^2) = 0.18 / 2e-6 = 90000. The rate is not in it, so the -20 set above
    // makes no difference.
    const double tf = 3.6 * 0.05 / (0.2 * 1.0 * 1e-3 * 0.01);
    EXPECT_NEAR(model->TimeFactor(well), tf, 1e-12 * tf);
    // The permeability stays 0 from here on. The storage and skin conversions below must work
    // without it, and the second list must use its own.
    model->Params[0].Value = 0.0;
    EXPECT_EQ(model->PressureFactor(well), 0.0);

    // C = 2 pi phi Ct h rw^2 CD, and back.
    const double unit = 2 * std::numbers::pi * 0.2 * 1e-3 * 10 * 0.01;
    model->DimensionlessParams[0].Value = 300.0;
    model->DimensionlessParams[1].Value = -1.5;
    model->FromDimensionless(well);
    EXPECT_NEAR(model->Params[2].Value, 300.0 * unit, 1e-12);
    // The skin is dimensionless already and passes through unchanged, its negative sign included.
    EXPECT_EQ(model->Params[1].Value, -1.5);
    model->Params[2].Value = 0.02;
    model->ToDimensionless(well);
    EXPECT_NEAR(model->DimensionlessParams[0].Value, 0.02 / unit, 1e-9);

    // The second list: without the thickness.
    model->SecondParams.Add("17.3").Value = 0.1;
    model->SecondParams.Add("17.2");
    model->SecondParams.Add("17.1");
    // The second list's 0.1 is twice the 0.05 behind tf, hence 2 x 90000 = 180000. Reading the
    // first list's permeability, now 0, would give 0.
    EXPECT_NEAR(model->SecondTimeFactor(well), 2 * tf, 1e-9 * tf);
    // The storage comes from the same CD as the first list's, about 159.15, but per unit of
    // thickness: 0.02 / 10 = 0.002.
    model->SecondFromDimensionless(well);
    EXPECT_NEAR(model->SecondParams[2].Value, model->DimensionlessParams[0].Value * unit / 10,
                1e-12);
}

TEST_F(ModelBase, IndexOfParamAndTimeGrid) {
    auto model = NewModel<test::THomogeneousTestModel>();
    // Blanks around the code are ignored in the search, and a code that is not in the list gives
    // -1.
    EXPECT_EQ(model->IndexOfParam(model->Params, " 17.2 "), 1);
    EXPECT_EQ(model->IndexOfParam(model->Params, "99.9"), -1);

    ASSERT_EQ(model->TimeGridCount, 100);
    // The grid counts from 1 with ten points to a decade, point i being 0.001 x 10^((i - 1) / 10):
    // point 11 is 0.01 and point 100 is 0.001 x 10^9.9.
    EXPECT_NEAR(model->TimeGrid[11], 0.01, 1e-15);
    EXPECT_NEAR(model->TimeGrid[100], 0.001 * std::pow(10.0, 9.9), 1e-6);
    model->TimeGridCount = 1;
    model->BuildTimeGrid(0.5);
    // One point makes a vector of two, since index 0 is not a grid point.
    ASSERT_EQ(model->TimeGrid.size(), 2u);
    EXPECT_EQ(model->TimeGrid[1], 0.5);
    model->TimeGridCount = 1000; // the point index is an 8-bit counter
    model->BuildTimeGrid(1.0);
    // The count is cut to 255, the largest 8-bit value, and the member itself is changed. Wrapping
    // round would have left 232.
    EXPECT_EQ(model->TimeGridCount, 255);
}

// Adds a runner that gives prepared answers by message id and keeps the requests, so what a model
// sends can be read back without running Python.
class ModelPythonRoad : public ModelBase {
protected:
    TFakePythonRunner Fake;
};

TEST_F(ModelPythonRoad, RepliesFillTheLeadingParameters) {
    Document.Set("41.8", 6.0);
    // The bridge is declared before the model that is given a pointer to it, so it is destroyed
    // after that model.
    TdmModel dm(Fake, Data.Temp.Path() / "log.txt");
    Fake.SetAnswer(std::string(PythonMID::WTMGetInformation),
                   // the module's units: the permeability in mD
                   R"({"VarLb": [1, -5], "VarUb": [5000, null, 1.5], "Varx0": [200, 1, 0.05, 7]})");

    // The request goes out while the model is being made, which is why the answer has to be set
    // before this line.
    auto model = NewModelFor<test::TPythonSideTestModel>({.Document = &Document, .Python = &dm});

    const TJson request = Fake.LastRequest();
    EXPECT_EQ(request["MID"], "Brinnet.WTM.get_Information");
    EXPECT_EQ(request["par"]["WellTestModelID"], "V___C_R_fA_A_fLQQO____");
    EXPECT_EQ(request["par"]["BasicPar"]["theta1"], 90);
    // A comparison with 3 would also accept 3.0, so the integer type is checked separately.
    EXPECT_TRUE(request["par"]["BasicPar"]["type"].is_number_integer());
    EXPECT_EQ(request["par"]["BasicPar"]["type"], 3);
    // The fracture count comes from the document's "41.8".
    EXPECT_EQ(request["par"]["BasicPar"]["numxf"], 6.0);

    // The symbol file's limits are what a parameter keeps where the reply has no usable entry for
    // it.
    const TParamSymbolRecord skinFile = ReadParamSymbol("17.2");
    const TParamSymbolRecord storageFile = ReadParamSymbol("17.1");
    // The reply's 1 mD is divided by 1000 on the way in, as is the upper limit, 5000 giving 5.0.
    // The skin's -5 is taken as it is.
    EXPECT_EQ(model->Params[0].MinValue, 0.001);
    EXPECT_EQ(model->Params[1].MinValue, -5.0);
    EXPECT_EQ(model->Params[2].MinValue, storageFile.MinValue); // no third entry
    EXPECT_EQ(model->Params[0].MaxValue, 5.0);
    EXPECT_EQ(model->Params[1].MaxValue, skinFile.MaxValue); // null: no value
    EXPECT_EQ(model->Params[2].MaxValue, 1.5);
    EXPECT_EQ(model->Params[2].Value, 0.05);
    // The request covered the three parameters; "17.20" came after it.
    ASSERT_EQ(model->Params.Count(), 4);
    // The reply's fourth start value, 7, has no parameter to go to and must not land on "17.20".
    EXPECT_EQ(model->Params[3].Value, TParam("17.20").Value);
}

TEST_F(ModelPythonRoad, FailedOrUnusableRepliesKeepTheSymbolFile) {
    TdmModel dm(Fake, Data.Temp.Path() / "log.txt");
    const TModelCreation creation{.Document = &Document, .Python = &dm};
    const TParamSymbolRecord file = ReadParamSymbol("17.3");
    // The call fails, then answers with text that is no JSON, then with valid JSON that is an
    // array and not an object. The model must still be made each time.
    for (int variant = 0; variant < 3; ++variant) {
        if (variant == 0) {
            Fake.SetFailure(std::string(PythonMID::WTMGetInformation), "ValueError: no model");
        } else if (variant == 1) {
            Fake.SetAnswer(std::string(PythonMID::WTMGetInformation), "not json");
        } else {
            Fake.SetAnswer(std::string(PythonMID::WTMGetInformation), "[1, 2, 3]");
        }
        auto model = NewModelFor<test::TPythonSideTestModel>(creation);
        EXPECT_EQ(model->Params[0].MinValue, file.MinValue) << variant;
        EXPECT_EQ(model->Params[0].MaxValue, file.MaxValue) << variant;
        EXPECT_EQ(model->Params[0].Value, TParam("17.3").Value) << variant;
    }
    // A model computed here sends nothing, and neither does a model made
    // without a bridge, though one exists.
    Fake.ClearRequests();
    NewModelFor<test::THomogeneousTestModel>(creation);
    // The default creation names no bridge, and the model must not go looking for the dm that
    // exists in this scope.
    NewModel<test::TPythonSideTestModel>();
    EXPECT_EQ(Fake.RequestCount(), 0u);
}

TEST_F(ModelBase, PythonSideModelWithoutKernelGivesNoValue) {
    auto model = NewModel<test::TPythonSideTestModel>();
    // Called directly, the missing solution is an exception. DimensionlessPressure turns the same
    // condition into NaN and a Status text, so its callers need no try block.
    EXPECT_THROW(model->LaplaceSolution(1.0), ENoLaplaceSolution);
    EXPECT_TRUE(std::isnan(model->DimensionlessPressure(10.0)));
    EXPECT_NE(model->Status.find("has no Laplace-space solution"), std::string::npos)
        << model->Status;
}

// What a model reads of its caller is what the caller gives: two threads making
// models for two documents at once, in two languages, each get their own.
TEST_F(ModelBase, ModelsMadeAtOnceForTwoDocumentsReadTheirOwn) {
    // The values are paired so that one number checks both: "41.8" equals the fluid kind less 2, 2
    // for kind 4 and 3 for kind 5.
    TFakeDocument oilWater;
    oilWater.Fluid = 4;
    oilWater.Set("41.8", 2.0);
    TFakeDocument threePhase;
    threePhase.Fluid = 5;
    threePhase.Set("41.8", 3.0);
    const auto make = [](const TFakeDocument& document, std::string language, int expected,
                         bool& ok) {
        // Many repeats make it likely that the two threads are making models at the same moment.
        for (int i = 0; i < 50; ++i) {
            auto model =
                NewModelFor<test::TOrderTestModel>({.Document = &document, .Language = language});
            // One mismatch keeps ok false for the rest of the run. Each thread writes only its own
            // flag, so no lock is needed.
            ok = ok && model->FluidKind == expected && model->BaseValueOf("41.8") == expected - 2 &&
                 model->Params[0].Name == ReadParamName("17.3", language);
        }
    };
    bool first = true;
    bool second = true;
    // std::thread copies its arguments, so the document and the flag are wrapped to be passed by
    // reference.
    std::thread a(make, std::cref(oilWater), "english", 4, std::ref(first));
    std::thread b(make, std::cref(threePhase), "chinese", 5, std::ref(second));
    // The flags may be read only after both joins.
    a.join();
    b.join();
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // Fixes one name as a literal, since the threads compare the model with ReadParamName itself.
    EXPECT_EQ(ReadParamName("17.3", "english"), "Permeability");
    // Made without a document: fluid kind 0 and no base values.
    auto none = NewModel<test::TOrderTestModel>();
    EXPECT_EQ(none->FluidKind, 0);
    EXPECT_TRUE(none->BaseValues.empty());
    EXPECT_EQ(none->BaseValueOf("41.8"), 0.0);
}

// The contract harness on the test models: the homogeneous model with storage,
// the line source (no storage), and the model written on tD/CD.
TEST_F(ModelBase, ContractHarnessOnTestModels) {
    {
        auto model = NewModel<test::THomogeneousTestModel>();
        test::ExpectModelContract(*model);
        // A second run on the same model with a large storage and a positive skin, away from the
        // values it was made with.
        model->DimensionlessParams[0].Value = 1e4;
        model->DimensionlessParams[1].Value = 10.0;
        test::ExpectModelContract(*model);
    }
    {
        auto model = NewModel<test::TLineSourceTestModel>();
        test::TContractSettings settings;
        // Without storage the curve has no early storage-dominated part, so that check is turned
        // off.
        settings.StorageDominated = false;
        test::ExpectModelContract(*model, settings);
    }
    {
        auto model = NewModel<test::TStorageScaledTestModel>();
        // Makes sure that the harness really runs on a model with tD/CD time.
        ASSERT_TRUE(model->UsesStorageScaledTime());
        test::ExpectModelContract(*model);
    }
}

// The harness does catch a model whose curve falls or whose superposition uses
// another time than its pD.
TEST_F(ModelBase, ContractHarnessCatchesFaults) {
    struct TFalling : test::THomogeneousTestModel {
        // The inverse transform is 0.5 - exp(-t), which is negative for t below ln 2, about 0.69.
        double LaplaceSolution(double s) override { return 1.0 / (s * (s + 1.0)) - 0.5 / s; }
    };
    struct TOtherTime : test::THomogeneousTestModel {
        double PressureResponse(int, int, double x, int, const TTestDataRecord&,
                                const TTestDataRecord&, const TWellDataRecord&) override {
            // Evaluates pD at x / CD where the model's own curve uses x, so the two agree at CD 1
            // and part elsewhere.
            return DimensionlessPressure(x / DimensionlessParams[0].Value);
        }
    };
    auto falling = NewModel<TFalling>();
    auto otherTime = NewModel<TOtherTime>();
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        // The reporter takes this thread's failures into the array while it is in scope, so the
        // expected ones do not fail this test.
        test::ExpectModelContract(*falling);
    }
    // Stands outside the block because the reporter would otherwise swallow a failure of this
    // check too.
    EXPECT_GT(failures.size(), 0);
    ::testing::TestPartResultArray failures2;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures2);
        test::ExpectModelContract(*otherTime);
    }
    // A separate array, so that the failures of the first model cannot stand in for those of the
    // second.
    EXPECT_GT(failures2.size(), 0);
}

} // namespace
} // namespace tavix
