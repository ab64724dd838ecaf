// One calculation of each fluid family through the real Python side: the form's
// sequence runs on the embedded interpreter with the repository's property
// module, the confirmation stores the values, and each stored value is the
// module's own answer for the same inputs (asked here directly, request by
// request), rounded as the form shows it. The correlations themselves are
// proven in the module's own tests.
//
// The interpreter is the one of IlvarnRunner.h; one that does not start is a
// failure.

#include "FluidTestSupport.h"
#include "IlvarnRunner.h"

#include "tavix/core/PythonRequests.h"
#include "tavix/document/BaseDataManager.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using namespace test;
using namespace lundertest;

// The tests take the interpreter from this suite through LoadedOrNull and assert that it is not
// null before going on, because CalculateAndStore and Direct receive it by reference.
TSuiteRunner& Ilvarn() {
    return IlvarnSuite();
}

// The requests take kelvin, so 80 °C goes in as 353.15. T and P are passed to the direct requests
// and have to equal the conditions of the form from TypicalForm, or both sides of a comparison
// would be worked out for different states.
constexpr double T = 80 + 273.15; // K
constexpr double P = 30;          // MPa

// Ilvarn's answer "R" to one property request.
double Direct(TEmbeddedPythonRunner& runner, const char* id, const TJson& par) {
    // The answer is const, and operator[] on a const JSON object needs the key to exist, so
    // contains is asked first.
    const TJson answer = Answer(runner, PVTRequest(id, par));
    EXPECT_TRUE(answer.contains("R") && answer["R"].is_number()) << id << ": " << answer.dump();
    // An answer without "R" becomes NaN. NaN equals nothing, itself included, so the comparison
    // built on it fails too instead of passing on some default number.
    return answer.value("R", std::nan(""));
}

// The form calculated and confirmed through the runner; the base data it stored.
TBaseDataManager CalculateAndStore(TEmbeddedPythonRunner& runner, const TFluidFormState& form) {
    // The bridge is built for this one call over the interpreter the suite keeps. The borrowed
    // runner is declared before dm and is therefore destroyed after it.
    TBorrowedRunner borrowed(runner);
    TdmModel dm(borrowed, Ilvarn().Config().LogFileName);
    EXPECT_TRUE(dm.PythonLoaded());
    IFluidCalcHost host;
    const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), dm, host);
    EXPECT_EQ(out.Status, TCalcStatus::Done);
    // A message fails the test even when the status is Done. ADD_FAILURE does not stop the loop,
    // so all messages are reported together.
    for (const TFormMessage& m : out.Messages) {
        ADD_FAILURE() << m.Key << " " << m.Extra;
    }
    // The base data is created after the calculation has finished, so the values the tests read
    // from it can only have come through the confirmation.
    TBaseDataManager base("chinese", "StandUnit");
    // The confirmation works on out.Form, which carries the calculated results. The form passed in
    // is const and still holds just the inputs.
    const TFluidConfirmation c =
        PrepareFluidConfirmation(out.Form, 0, base.BaseParams, base.PVTCalcFlags, dm, host);
    EXPECT_FALSE(c.Refusal) << (c.Refusal ? c.Refusal->Message.Key + c.Refusal->Message.Extra : "");
    CommitFluidConfirmation(c, base);
    return base;
}

// The pointer from FindByCode is used unchecked, so the code must be one that the base data holds.
double Stored(const TBaseDataManager& base, const char* code) {
    return base.BaseParams.FindByCode(code)->Value;
}

// Composition is switched off to match GasChain, which gets the pseudo-critical values from rg and
// not from a full composition. The kinds used here are 1 for water, 2 for dry gas, 3 for saturated
// oil and 8 for condensate gas.
TFluidFormState Typed(int kind) {
    TFluidFormState s = TypicalForm(kind, false);
    s.Composition = false;
    return s;
}

// The direct requests follow the dependencies between the properties: Rso and Pb come first, since
// Bo and miuo take both of them and Co takes Pb as PSat.
TEST(IlvarnFluidForm, SaturatedOilStoresTheModulesAnswers) {
    TEmbeddedPythonRunner* runner = Ilvarn().LoadedOrNull();
    ASSERT_NE(runner, nullptr);
    TFluidFormState form = Typed(3);
    // Each of the five checked properties is read back below under its own parameter code.
    for (B b : {B::Rso, B::Pb, B::Bo, B::Co, B::MuO}) {
        form.SetChecked(b, true);
    }
    const TBaseDataManager base = CalculateAndStore(*runner, form);

    const TSeparatorValues& s = DefaultSeparator;
    // These inputs are written out here and not read from the form, so a change to the values in
    // TypicalForm has to be repeated here and in the other tests.
    const double ro = 0.85, rg = 0.7;
    const double Rso = Direct(*runner, "Oil_PVT.Rso",
                              {{"OilType", "SaturatedOil"},
                               {"Rso_method", "Standing"},
                               {"ro", ro},
                               {"rg", rg},
                               {"RsoSat", s.RsoSat},
                               {"T", T},
                               {"P", P}});
    // This request carries T but no P, because a bubble point depends on the fluid and the
    // temperature, not on the current pressure. The answer goes into the next three requests as
    // PSat.
    const double Pb = Direct(*runner, "Oil_PVT.Pb",
                             {{"OilType", "SaturatedOil"},
                              {"Pb_method", "Standing"},
                              {"ro", ro},
                              {"rg", rg},
                              {"RsoSat", s.RsoSat},
                              {"T", T}});
    // The separator temperature and pressure are sent because the Vasquez-Beggs correlations work
    // with a gas gravity corrected to separator conditions.
    const double Bo = Direct(*runner, "Oil_PVT.Bo",
                             {{"OilType", "SaturatedOil"},
                              {"Bo_method", "Standing-Vasquez-Beggs"},
                              {"ro", ro},
                              {"rg", rg},
                              {"RsoSat", s.RsoSat},
                              {"Rso", Rso},
                              {"T", T},
                              {"P", P},
                              {"PSat", Pb},
                              {"T_sep1", s.T_sep1},
                              {"P_sep1", s.P_sep1}});
    // This request has the same inputs as the one for Bo, except that it takes no Rso.
    const double Co = Direct(*runner, "Oil_PVT.Co",
                             {{"OilType", "SaturatedOil"},
                              {"Co_method", "McCain-Vasquez-Beggs"},
                              {"ro", ro},
                              {"rg", rg},
                              {"RsoSat", s.RsoSat},
                              {"T", T},
                              {"P", P},
                              {"PSat", Pb},
                              {"T_sep1", s.T_sep1},
                              {"P_sep1", s.P_sep1}});
    // Beggs-Robinson corrects the viscosity of gas-free oil for the dissolved gas, hence Rso here,
    // while rg and the separator values are not needed.
    const double miuo = Direct(*runner, "Oil_PVT.miuo",
                               {{"OilType", "SaturatedOil"},
                                {"miuo_method", "Beggs-Robinson"},
                                {"ro", ro},
                                {"RsoSat", s.RsoSat},
                                {"Rso", Rso},
                                {"T", T},
                                {"P", P},
                                {"PSat", Pb}});
    // EXPECT_DOUBLE_EQ allows a difference of 4 units in the last place. Any input that differs
    // between the form's request and the direct one, even slightly, is therefore likely to show.
    EXPECT_DOUBLE_EQ(Stored(base, "4.4"), Rso);
    EXPECT_DOUBLE_EQ(Stored(base, "4.8"), Pb);
    EXPECT_DOUBLE_EQ(Stored(base, "4.1"), Bo);
    EXPECT_DOUBLE_EQ(Stored(base, "4.3"), Co);
    EXPECT_DOUBLE_EQ(Stored(base, "4.2"), miuo);
    // Code 3.2 follows the fluid under test: it equals Bo here, Bg in the dry-gas test and Bw in
    // the water test.
    EXPECT_DOUBLE_EQ(Stored(base, "3.2"), Bo); // the liquid's volume factor
    // Both sides of the comparisons come from the same module, so they would also agree on a zero.
    // These bounds check the values themselves: oil swells with dissolved gas, so Bo must exceed
    // 1.
    EXPECT_GT(Bo, 1.0);
    EXPECT_GT(Rso, 0.0);
}

// Pseudo-criticals from the gravity (Standing with the Wichert-Aziz correction).
struct TGasChain {
    // Tpc stays in kelvin here, while the base data holds it in °C, which is why the dry-gas test
    // subtracts 273.15. dZdP is kept for the later Cg and dBgdP requests.
    double Ppc, Tpc, Z, dZdP;
};
// Works in two stages: the pseudo-critical pressure and temperature come first, then Z and its
// pressure derivative from them. The CO2, H2S and N2 fractions come from the same
// TypicalComposition that CalculateAndStore gives to the form's calculation.
TGasChain GasChain(TEmbeddedPythonRunner& runner, const char* type, double rg) {
    const TGasCompositionInput c = TypicalComposition();
    const TJson pseudo = {{"GasType", type},
                          {"PpcTpc_method", "Standing"},
                          {"PCTA_method", "Wichert-Aziz"},
                          {"yCO2", c.yCO2},
                          {"yH2S", c.yH2S},
                          {"yN2", c.yN2},
                          {"rg", rg}};
    TGasChain g;
    g.Ppc = Direct(runner, "Gas_PVT.Ppc", pseudo);
    g.Tpc = Direct(runner, "Gas_PVT.Tpc", pseudo); // K
    // DAK gives Z only implicitly and is solved by iteration. MaxIter and Tol must therefore match
    // what the form sends, since another tolerance could stop at a slightly different Z and fail
    // the close comparison.
    const TJson z = {
        {"GasType", type}, {"Z_method", "DAK"}, {"Ppc", g.Ppc}, {"Tpc", g.Tpc}, {"T", T},
        {"P", P},          {"MaxIter", 10000},  {"Tol", 0.0001}};
    g.Z = Direct(runner, "Gas_PVT.Z", z);
    g.dZdP = Direct(runner, "Gas_PVT.dZdP", z);
    return g;
}

TEST(IlvarnFluidForm, DryGasStoresTheModulesAnswers) {
    TEmbeddedPythonRunner* runner = Ilvarn().LoadedOrNull();
    ASSERT_NE(runner, nullptr);
    TFluidFormState form = Typed(2);
    for (B b : {B::Pc, B::Tc, B::Zg, B::MuG, B::Bg, B::Cg}) {
        form.SetChecked(b, true);
    }
    const TBaseDataManager base = CalculateAndStore(*runner, form);

    const double rg = 0.7;
    const TGasChain g = GasChain(*runner, "DryGas", rg);
    const double miug = Direct(*runner, "Gas_PVT.miug",
                               {{"GasType", "DryGas"},
                                {"miug_method", "Lee"},
                                {"Z", g.Z},
                                {"rg", rg},
                                {"T", T},
                                {"P", P}});
    // By the gas law Bg is Z T Psc / (P Tsc). With 293.15 K and 0.101325 MPa as standard
    // conditions, T = 353.15 K and P = 30 MPa, this is about 0.00407 Z.
    const double Bg = Direct(*runner, "Gas_PVT.Bg",
                             {{"GasType", "DryGas"},
                              {"Bg_method", "Define"},
                              {"Z", g.Z},
                              {"T", T},
                              {"P", P},
                              {"Tsc", 293.15},
                              {"Psc", 0.101325}});
    // For a dry gas the compressibility is 1/P - dZdP/Z, so neither the temperature nor Bg is
    // sent.
    const double Cg = Direct(
        *runner, "Gas_PVT.Cg",
        {{"GasType", "DryGas"}, {"Cg_method", "Define"}, {"P", P}, {"Z", g.Z}, {"dZdP", g.dZdP}});
    EXPECT_DOUBLE_EQ(Stored(base, "6.2"), g.Ppc);
    EXPECT_DOUBLE_EQ(Stored(base, "6.3"), g.Tpc - 273.15);
    EXPECT_DOUBLE_EQ(Stored(base, "6.7"), g.Z);
    EXPECT_DOUBLE_EQ(Stored(base, "6.5"), miug);
    EXPECT_DOUBLE_EQ(Stored(base, "6.4"), Bg);
    EXPECT_DOUBLE_EQ(Stored(base, "6.6"), Cg);
    EXPECT_DOUBLE_EQ(Stored(base, "3.2"), Bg);
    EXPECT_GT(g.Z, 0.5);
    EXPECT_LT(g.Z, 1.5);
}

// Cg of a condensate gas needs more than Z. One branch leads from Z and dZdP to Bg and dBgdP, the
// other from Mo over CGR to dRvdP, and the Cg request joins them with the typed Bo.
TEST(IlvarnFluidForm, CondensateCompressibilityChainStoresTheModulesAnswers) {
    TEmbeddedPythonRunner* runner = Ilvarn().LoadedOrNull();
    ASSERT_NE(runner, nullptr);
    TFluidFormState form = Typed(8);
    // The dew point of 35 MPa lies above P = 30 MPa, so the gas is below its dew point and its
    // vaporised oil changes with pressure. That is what brings dRvdP into Cg.
    form[F::Pb] = 35; // the dew point
    // Bo is typed and its box is not among those checked, so the same 1.5 has to appear in the
    // direct Cg request.
    form[F::Bo] = 1.5;
    for (B b : {B::Pc, B::Tc, B::Zg, B::Bg, B::Cg, B::CGR}) {
        form.SetChecked(b, true);
    }
    const TBaseDataManager base = CalculateAndStore(*runner, form);

    const char* type = "CondensateGas";
    const double ro = 0.85, rg = 0.7;
    const TSeparatorValues& s = DefaultSeparator;
    const TGasChain g = GasChain(*runner, type, rg);
    const double Bg = Direct(*runner, "Gas_PVT.Bg",
                             {{"GasType", type},
                              {"Bg_method", "Define"},
                              {"Z", g.Z},
                              {"T", T},
                              {"P", P},
                              {"Tsc", 293.15},
                              {"Psc", 0.101325}});
    // The molar mass is asked of the oil side with the type "SaturatedOil", although the fluid is
    // a condensate gas. It depends on ro alone here.
    const double Mo = Direct(*runner, "Oil_PVT.Mo",
                             {{"OilType", "SaturatedOil"}, {"Mo_method", "Whitson"}, {"ro", ro}});
    const double CGR = Direct(*runner, "Gas_PVT.CGR",
                              {{"GasType", type},
                               {"rg_method", "Whitson"},
                               {"ro", ro},
                               {"Mo", Mo},
                               {"GOR_sep1", s.GOR_sep1},
                               {"P_sep1", s.P_sep1},
                               {"T_sep1", s.T_sep1}});
    const double dBgdP = Direct(*runner, "Gas_PVT.dBgdP",
                                {{"GasType", type},
                                 {"Bg_method", "Define"},
                                 {"Z", g.Z},
                                 {"dZdP", g.dZdP},
                                 {"T", T},
                                 {"P", P},
                                 {"Tsc", 293.15},
                                 {"Psc", 0.101325}});
    const double dRvdP = Direct(*runner, "Gas_PVT.dRvdP",
                                {{"GasType", type},
                                 {"Rv_method", "Ovalle"},
                                 {"ro", ro},
                                 {"PSat", 35.0},
                                 {"CGR", CGR},
                                 {"T", T},
                                 {"P", P}});
    const double Cg = Direct(*runner, "Gas_PVT.Cg",
                             {{"GasType", type},
                              {"Cg_method", "Define"},
                              {"P", P},
                              {"Bg", Bg},
                              {"dBgdP", dBgdP},
                              {"Bo", 1.5},
                              {"dRvdP", dRvdP}});
    EXPECT_DOUBLE_EQ(Stored(base, "6.6"), Cg);
    EXPECT_DOUBLE_EQ(Stored(base, "6.9"), CGR);
    EXPECT_DOUBLE_EQ(Stored(base, "6.4"), Bg);
    // EXPECT_EQ is exact: a typed value has to pass through calculation and confirmation without
    // any change.
    EXPECT_EQ(Stored(base, "4.8"), 35); // the dew point as typed
    EXPECT_GT(Cg, 0.0);
}

TEST(IlvarnFluidForm, WaterStoresTheModulesAnswers) {
    TEmbeddedPythonRunner* runner = Ilvarn().LoadedOrNull();
    ASSERT_NE(runner, nullptr);
    TFluidFormState form = Typed(1);
    for (B b : {B::Bw, B::Cw, B::MuW}) {
        form.SetChecked(b, true);
    }
    // This number also enters the Cw request, so it must be the same as the "Bg" sent directly
    // below.
    form[F::Bg] = 0.003; // the placeholder the form shows for water
    const TBaseDataManager base = CalculateAndStore(*runner, form);

    const char* type = "WaterWithoutGas";
    // Of the requests below, only the one for miuw takes Ws. Bw and dBwdP are asked from T and P
    // alone.
    const double Ws = 20000;
    const double Bw = Direct(*runner, "Water_PVT.Bw",
                             {{"WaterType", type}, {"Bw_method", "McCain"}, {"T", T}, {"P", P}});
    const double dBwdP = Direct(*runner, "Water_PVT.dBwdP",
                                {{"WaterType", type}, {"Bw_method", "McCain"}, {"T", T}, {"P", P}});
    const double Cw = Direct(*runner, "Water_PVT.Cw",
                             {{"WaterType", type},
                              {"Cw_method", "Define"},
                              {"Bw", Bw},
                              {"dBwdP", dBwdP},
                              {"Bg", 0.003}});
    // The initial pressure is sent equal to the current one.
    const double miuw = Direct(*runner, "Water_PVT.miuw",
                               {{"WaterType", type},
                                {"miuw_method", "McCain"},
                                {"Ws", Ws},
                                {"T", T},
                                {"P", P},
                                {"Pinitial", P}});
    // With funw at 1.0 the flow is all water, so this mixture request rests on miuw alone.
    const double miut = Direct(*runner, "Miut.Water", {{"miuw", miuw}, {"funw", 1.0}});
    EXPECT_DOUBLE_EQ(Stored(base, "5.1"), Bw);
    EXPECT_DOUBLE_EQ(Stored(base, "5.3"), Cw);
    EXPECT_DOUBLE_EQ(Stored(base, "5.2"), miuw);
    EXPECT_DOUBLE_EQ(Stored(base, "3.2"), Bw);
    EXPECT_EQ(Stored(base, "3.3"), miut); // the liquid viscosity of the stored μw
    EXPECT_GT(Bw, 1.0);
}

} // namespace
} // namespace tavix
