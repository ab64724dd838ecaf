// The "PVT" request answered by the property module of the repository
// (Python/SolLibs/Ilvarn) through the real embedded interpreter.
//
// The suite has its own runner (see EmbeddedRunnerTestSupport.h); when the
// process has another suite's interpreter its tests are skipped.

#include "EmbeddedRunnerTestSupport.h"

#include "tavix/core/FluidProperty.h"
#include "tavix/core/PvtRequest.h"
#include "tavix/core/PythonRequests.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tavix {
namespace {

namespace fs = std::filesystem;

using namespace lundertest;

TSuiteRunner& Ilvarn() {
    static TSuiteRunner suite(
        {.FolderPrefix = "tavix-ilvarn", .ModuleRoots = RepositoryModuleRoots(false)});
    return suite;
}

TJson SaturatedOil(double P) {
    return {{"OilType", "SaturatedOil"},
            {"Bo_method", "Standing-Vasquez-Beggs"},
            {"ro", 0.85},
            {"rg", 0.7},
            {"RsoSat", 100.0},
            {"PSat", 15.0},
            {"T", 353.15},
            {"P", P},
            {"Rso", 50.0},
            {"T_sep1", 293.15},
            {"P_sep1", 0.5}};
}

TEST(IlvarnPvt, RequestIsAnsweredByTheRepositoryModule) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Ilvarn());
    // Oil formation volume factor below and above the bubble point (worked
    // values of the Standing / Vasquez-Beggs pair, six figures).
    for (const auto& [P, Bo] : {std::pair{10.0, 1.17620}, std::pair{25.0, 1.29027}}) {
        const TPythonReply reply =
            runner->RunPython(PVTRequest("Oil_PVT.Bo", SaturatedOil(P)).dump());
        ASSERT_TRUE(reply.Ran) << reply.Error;
        const TJson answer = TJson::parse(reply.Answer);
        ASSERT_TRUE(answer.contains("R")) << reply.Answer;
        EXPECT_NEAR(answer["R"].get<double>(), Bo, 6e-6 * Bo);
    }
    // A list-valued key: [Krwo, Krow] of the oil-water pair.
    const TJson pair = {{"Sw", 0.45},
                        {"Swro", 0.2},
                        {"Sorw", 0.3},
                        {"Krwo_max", 0.6},
                        {"Krow_max", 0.9},
                        {"Krwo_method", "Power_Law"},
                        {"Krow_method", "Power_Law"},
                        {"Krwo_exponent", 2},
                        {"Krow_exponent", 3},
                        {"Extrapolation", false}};
    const TPythonReply reply = runner->RunPython(PVTRequest("Rock_PVT.RP_OilWater", pair).dump());
    ASSERT_TRUE(reply.Ran) << reply.Error;
    const TJson answer = TJson::parse(reply.Answer);
    ASSERT_TRUE(answer["R"].is_array()) << reply.Answer;
    ASSERT_EQ(answer["R"].size(), 2u);
    EXPECT_NEAR(answer["R"][0].get<double>(), 0.6 * 0.25, 1e-14);
    EXPECT_NEAR(answer["R"][1].get<double>(), 0.9 * 0.125, 1e-14);
}

TEST(IlvarnPvt, CoreGettersRoundTripThroughTheModule) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Ilvarn());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Ilvarn().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    // "MaxIter" goes as an integer; the deviation factor of the DAK equation
    // at Pr 4.348, Tr 1.75.
    EXPECT_NEAR(PvtGasZ(dm, "DryGas", "DAK", 4.6, 200.0, 350.0, 20.0, 100, 1e-8), 0.8857969962645,
                1e-10);
}

// Gas volumes at the document's standard conditions, 15 and 20 degrees C at
// 0.101325 MPa, by hand: Bg = psc z T / (p Tsc) at z 0.9, 350 K and 20 MPa,
// through the request and through the getter the pseudo-pressure table and
// the fluid form use; a gas rate of 60000 m3/d at standard conditions is
// q Bg m3/d in the reservoir.
TEST(IlvarnPvt, GasVolumesAtTheDocumentsStandardConditions) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Ilvarn());
    TBorrowedRunner borrowed(*runner);
    TdmModel dm(borrowed, Ilvarn().Config().LogFileName);
    ASSERT_TRUE(dm.PythonLoaded());
    const struct {
        double Celsius, Bg, ReservoirRate;
    } cases[] = {{15.0, 0.005538326392503904, 332.2995835502342},
                 {20.0, 0.005443864062766502, 326.6318437659901}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Celsius);
        const TStandardConditions standard{c.Celsius, 0.101325};
        const double bg = PvtGasBg(dm, "DryGas", "Define", 0.9, 350.0, 20.0, standard);
        EXPECT_NEAR(bg, c.Bg, 1e-15);
        EXPECT_NEAR(60000.0 * bg, c.ReservoirRate, 1e-10);
        // dBg/dP at dz/dP = 0: -Bg/p.
        EXPECT_NEAR(PvtGasDBgdP(dm, "DryGas", "Define", 0.9, 0.0, 350.0, 20.0, standard),
                    -c.Bg / 20.0, 1e-15);
        // The getter, with z typed (0.9) and the temperature 350 K.
        TPvtDocumentData doc = TPvtDocumentData::NewDocument();
        doc.BaseValues[PvtBase::Temperature] = 350.0 - 273.15;
        doc.BaseValues[PvtBase::GasZ] = 0.9;
        doc.ArrPVTParams[PvtSetting::GasZ] = 1;
        doc.Standard = standard;
        TFluidProperties f(dm, doc);
        EXPECT_NEAR(f.GetGasFormationFactor(0, 20.0), c.Bg, 1e-14);
    }
}

TEST(IlvarnPvt, BadInputGivesAClearErrorReply) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Ilvarn());
    struct TCase {
        const char* Key;
        TJson Par;
        const char* Expected; // part of the error text
    };
    const TCase cases[] = {
        // A missing key names the key.
        {"Oil_PVT.Bo", TJson{{"OilType", "SaturatedOil"}, {"Bo_method", "Standing-Vasquez-Beggs"}},
         "KeyError"},
        // A method the function does not know names the result.
        {"Oil_PVT.Bo", TJson{{"OilType", "SaturatedOil"}, {"Bo_method", "standing"}}, "'Bo'"},
        // An iteration count sent as a real number is refused.
        {"Gas_PVT.Z",
         TJson{{"GasType", "DryGas"},
               {"Z_method", "DAK"},
               {"Ppc", 4.6},
               {"Tpc", 200.0},
               {"T", 350.0},
               {"P", 20.0},
               {"MaxIter", 100.5},
               {"Tol", 1e-8}},
         "MaxIter"},
        // No root of the deviation-factor equation: an error, not a value.
        {"Gas_PVT.Z",
         TJson{{"GasType", "DryGas"},
               {"Z_method", "DAK"},
               {"Ppc", 4.6},
               {"Tpc", 200.0},
               {"T", 180.0},
               {"P", 4.6},
               {"MaxIter", 100},
               {"Tol", 1e-8}},
         "no root"},
        // A key the module does not know gives no reply.
        {"Oil_PVT.bo", TJson::object(), "gave no reply"},
        // A multiphase request without its settings names the missing one.
        {"Saturation.OilWater", TJson::object(), "OilWater_method"},
    };
    for (const TCase& c : cases) {
        const TPythonReply reply = runner->RunPython(PVTRequest(c.Key, c.Par).dump());
        EXPECT_FALSE(reply.Ran) << c.Key << ": " << reply.Answer;
        EXPECT_TRUE(reply.Answer.empty()) << c.Key;
        EXPECT_NE(reply.Error.find(c.Expected), std::string::npos) << c.Key << ": " << reply.Error;
    }
}

} // namespace
} // namespace tavix
