// The property calculations of the fluid form as request sequences on the fake
// runner: which requests, in which order, with which inputs (the golden file
// tests/data/fluid_requests.json, one case per fluid kind and branch), the
// messages that stop a calculation, the unrounded values that travel on, and
// the runs that a failed request or a Stop end without changing the form.
//
// TAVIX_UPDATE_GOLDEN=1 rewrites the golden file from the code; read the diff
// against the request tables before committing it.

#include "FluidTestSupport.h"
#include "PvtRequestTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

namespace tavix {
namespace {

using namespace test;
namespace fs = std::filesystem;

// One run to record. Name is also the key in the golden file, so renaming a case means rewriting
// that file. An empty Change leaves the typical form of the kind as it is, and
// TotalCompressibility picks the other entry point, which takes no composition.
struct TGoldenCase {
    const char* Name;
    int Kind;
    std::function<void(TFluidFormState&)> Change;
    bool TotalCompressibility = false;
};

// Names must stay unique: a JSON object holds one entry per key, so a duplicate would leave the
// parsed file with fewer entries than the recorded list and fail the size check.
const std::vector<TGoldenCase>& GoldenCases() {
    static const std::vector<TGoldenCase> cases = {
        // Oil: dead oil; the gravity from the composition.
        {"kind0-dead-oil", 0, {}},
        // Water: the gravity by recombination (needs Mo), then the typed field.
        {"kind1-water", 1, {}},
        {"kind2-dry-gas-composition", 2, {}},
        // The composition switch off: pseudo-criticals from the gravity.
        {"kind2-dry-gas-gravity", 2, [](TFluidFormState& s) { s.Composition = false; }},
        {"kind2-wet-gas", 2, [](TFluidFormState& s) { s.DryGas = false; }},
        {"kind3-saturated-oil", 3, {}},
        // Rso typed: Pb gets RsoSat of the separator, Bo gets the typed Rso.
        {"kind3-rso-typed", 3,
         [](TFluidFormState& s) {
             // Clearing a box makes the run take the field as typed. With the box still checked,
             // the 50 set next would not count as typed input.
             s.SetChecked(B::Rso, false);
             s[F::Rso] = 50;
         }},
        {"kind4-oil-water", 4, {}},
        {"kind5-wet", 5, [](TFluidFormState& s) { s.DryGas = false; }},
        {"kind5-dry", 5, {}},
        {"kind6-coal-bed-dry", 6, {}},
        {"kind7-gas-water-wet", 7, [](TFluidFormState& s) { s.DryGas = false; }},
        // Condensate: the Cg chain (CGR, dZdP, dBgdP, dRvdP) and CGR shown.
        {"kind8-condensate", 8, [](TFluidFormState& s) { s.SetChecked(B::Pb, false); }},
        {"kind9-condensate-cgr-only", 9,
         [](TFluidFormState& s) {
             s.SetChecked(B::Pb, false);
             s.SetChecked(B::Cg, false);
         }},
        {"ct", 5, {}, true},
    };
    return cases;
}

// The compact golden text: one request per line.
std::string GoldenText(const std::vector<std::pair<std::string, TJson>>& cases) {
    // Laid out by hand so that a changed request shows up as one changed line in a diff. Commas go
    // between entries only: of three requests, the first two end in a comma and the third does
    // not. An empty list still gives valid JSON.
    std::string text = "{\n";
    for (size_t c = 0; c < cases.size(); ++c) {
        text += "  " + TJson(cases[c].first).dump() + ": [\n";
        const TJson& list = cases[c].second;
        for (size_t i = 0; i < list.size(); ++i) {
            text += "    " + list[i].dump() + (i + 1 < list.size() ? ",\n" : "\n");
        }
        text += std::string("  ]") + (c + 1 < cases.size() ? ",\n" : "\n");
    }
    return text + "}\n";
}

// Records all cases before comparing, so that rewriting and checking work from the same list. Each
// case gets its own fake and host, which keeps the requests of one case out of the next one's
// record.
TEST(FluidCalculation, RequestSequencesOfEveryKindMatchTheGoldenFile) {
    const fs::path goldenFile = fs::path(TAVIX_TEST_DATA_DIR) / "fluid_requests.json";
    std::vector<std::pair<std::string, TJson>> recorded;
    for (const TGoldenCase& c : GoldenCases()) {
        TFakePvt pvt;
        TTestHost host;
        TFluidFormState form = TypicalForm(c.Kind);
        // Cases written with {} hold an empty std::function, and calling one throws
        // std::bad_function_call.
        if (c.Change) {
            c.Change(form);
        }
        const TFluidCalcOutcome out =
            c.TotalCompressibility ? RunTotalCompressibility(form, pvt.Dm, host)
                                   : RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
        EXPECT_EQ(out.Status, TCalcStatus::Done) << c.Name;
        // The streamed part is evaluated only when the expectation fails, so front() is not
        // reached while the list is empty.
        EXPECT_TRUE(out.Messages.empty()) << c.Name << ": " << out.Messages.front().Key;
        recorded.emplace_back(c.Name, pvt.Sent());
    }
    // Only the presence of the variable counts, so setting it to 0 rewrites the file as well. The
    // temporary stream closes at the end of its statement, and GTEST_SKIP leaves the test, so the
    // new file is not compared with the data it was just made from.
    if (std::getenv("TAVIX_UPDATE_GOLDEN")) {
        std::ofstream(goldenFile) << GoldenText(recorded);
        GTEST_SKIP() << "golden file rewritten: " << goldenFile;
    }
    std::ifstream in(goldenFile);
    ASSERT_TRUE(in) << goldenFile;
    const TJson golden = TJson::parse(in);
    // The size check catches entries in the file that no case produces any more; the loop below
    // catches cases the file does not have.
    ASSERT_EQ(golden.size(), recorded.size());
    for (const auto& [name, sent] : recorded) {
        SCOPED_TRACE(name);
        // Has to be an ASSERT: golden is const, and operator[] on a const JSON object must not be
        // given a missing key.
        ASSERT_TRUE(golden.contains(name));
        testing::ExpectSameJson(sent, golden[name], name);
    }
}

// The branch decisions the golden file holds, spelled out.
TEST(FluidCalculation, DeadAndSaturatedOilAndTheCompositionSwitch) {
    // Runs one kind and returns all its requests together with an "id OilType" string, such as
    // "Oil_PVT.Bo DeadOil", for those that carry an oil type. The strings keep the sending order,
    // so the comparisons below check order as well as content.
    const auto ids = [](int kind, const std::function<void(TFluidFormState&)>& change = {}) {
        TFakePvt pvt;
        TTestHost host;
        TFluidFormState form = TypicalForm(kind);
        if (change) {
            change(form);
        }
        RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
        std::vector<std::string> oilTypes;
        for (const TJson& r : pvt.Sent()) {
            const TJson& p = r["BasicPar"];
            // Oil_PVT.Mo is left out here, so the expected lists need no entry for it whether or
            // not a kind requests it.
            if (p.contains("OilType") && r["IFModelID"] != "Oil_PVT.Mo") {
                oilTypes.push_back(r["IFModelID"].get<std::string>() + " " +
                                   p["OilType"].get<std::string>());
            }
        }
        return std::make_pair(pvt.Sent(), oilTypes);
    };
    // Dead oil asks for neither Rso nor Pb. Saturated oil below has both, and they come ahead of
    // Bo, Co and miuo.
    EXPECT_EQ(ids(0).second, (std::vector<std::string>{"Oil_PVT.Bo DeadOil", "Oil_PVT.Co DeadOil",
                                                       "Oil_PVT.miuo DeadOil"}));
    EXPECT_EQ(ids(3).second,
              (std::vector<std::string>{"Oil_PVT.Rso SaturatedOil", "Oil_PVT.Pb SaturatedOil",
                                        "Oil_PVT.Bo SaturatedOil", "Oil_PVT.Co SaturatedOil",
                                        "Oil_PVT.miuo SaturatedOil"}));
    // Water: the one dead-oil Co although the other oil fields are hidden.
    EXPECT_EQ(ids(1).second, (std::vector<std::string>{"Oil_PVT.Co DeadOil"}));

    // Returns the method named in the first Gas_PVT.Ppc request of a kind 2 run. The composition
    // switch is the only difference between the two calls, so a different answer can come from
    // nothing else.
    const auto pseudoCriticalMethod = [&](bool composition) {
        const TJson sent = ids(2, [&](TFluidFormState& s) {
                               s.Composition = composition;
                               s.SetChecked(B::Rg, false); // the gravity as typed
                           }).first;
        for (const TJson& r : sent) {
            if (r["IFModelID"] == "Gas_PVT.Ppc") {
                return r["BasicPar"]["PpcTpc_method"].get<std::string>();
            }
        }
        // Reached when no Ppc request was sent; the comparison then fails with a readable word
        // instead of an exception.
        return std::string("none");
    };
    EXPECT_EQ(pseudoCriticalMethod(true), "Compositionpt");
    EXPECT_EQ(pseudoCriticalMethod(false), "Standing");
}

// Calculated values are kept (and stored) at full precision: a volume factor
// of 0.0047 kept to four decimals held two significant digits, 1 % on k.
TEST(FluidCalculation, CalculatedValuesAreKeptAtFullPrecision) {
    TFakePvt pvt;
    TTestHost host;
    TFluidFormState form = TypicalForm(1);
    form.Composition = false; // the pseudo-criticals from the gravity
    const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
    ASSERT_EQ(out.Status, TCalcStatus::Done);
    // Exact comparison is intended. Rounded to four decimals, Bw would be 1.0235 and Cw 0.0005,
    // and both would fail here.
    EXPECT_EQ(out.Form[F::Bw], 1.0234567);
    EXPECT_EQ(out.Form[F::Cw], 4.56789e-4);
    EXPECT_EQ(out.Form[F::Co], 0.00123456);
    EXPECT_EQ(out.Form[F::Rg], 0.712345678); // by recombination
    // The form is only half of the rule: a result that feeds a later request must go into it
    // unrounded too. Bw travels on to Cw, and the recombined gravity to Ppc.
    for (const TJson& r : pvt.Sent()) {
        if (r["IFModelID"] == "Water_PVT.Cw") {
            EXPECT_EQ(r["BasicPar"]["Bw"].get<double>(), 1.0234567);
        }
        if (r["IFModelID"] == "Gas_PVT.Ppc") {
            EXPECT_EQ(r["BasicPar"]["rg"].get<double>(), 0.712345678);
        }
    }
    // The first value rounds up from 12345.6 to 12346 ten-thousandths. The second is -0.5001
    // ten-thousandths, just past the half, so it must give -0.0001 and not zero.
    EXPECT_EQ(RoundTo4(1.23456), 1.2346);
    EXPECT_EQ(RoundTo4(-0.00005001), -0.0001);
}

// Clearing the Bw box must do two things: suppress the Bw request, and send the typed 1.02 on to
// Cw in place of the 1.0234567 that a calculated Bw would have.
TEST(FluidCalculation, TypedValuesAreTakenAsTheyStand) {
    TFakePvt pvt;
    TTestHost host;
    TFluidFormState form = TypicalForm(1);
    form.SetChecked(B::Bw, false);
    form[F::Bw] = 1.02;
    RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
    // Without this flag the test would also pass if no Cw request were sent at all, because the
    // check on its input would never run.
    bool sawCw = false;
    for (const TJson& r : pvt.Sent()) {
        EXPECT_NE(r["IFModelID"], "Water_PVT.Bw");
        if (r["IFModelID"] == "Water_PVT.Cw") {
            sawCw = true;
            EXPECT_EQ(r["BasicPar"]["Bw"].get<double>(), 1.02);
        }
    }
    EXPECT_TRUE(sawCw);
}

// Each message stops its own calculation; the next one runs.
TEST(FluidCalculation, MissingInputsStopTheirCalculationWithTheirMessage) {
    // Keys lists the expected messages in order, repeats included. Requests counts the whole run,
    // so it also covers the calculations that go on after another one has stopped.
    struct TCase {
        const char* Name;
        int Kind;
        std::function<void(TFluidFormState&)> Change;
        std::vector<std::string> Keys;
        size_t Requests; // requests made in all
    };
    const std::vector<TCase> cases = {
        {"temperature 0: nothing runs",
         3,
         [](TFluidFormState& s) { s[F::Tf] = 0; },
         {"message345"},
         0},
        {"pressure 0: nothing runs",
         3,
         [](TFluidFormState& s) { s[F::pF] = 0; },
         {"message344"},
         0},
        {"gravity 0 typed: gas and oil stop before any request",
         0,
         [](TFluidFormState& s) {
             // With its box cleared the gravity stays at the typed 0. Gas and oil each stop on it
             // and report for themselves, so the same key is expected twice; repeated messages are
             // not merged.
             s.SetChecked(B::Rg, false);
             s.SetChecked(B::Cw, false);
             s[F::Rg] = 0;
         },
         {"message351", "message351"},
         0},
        {"wet gas by recombination without oil gravity",
         2,
         [](TFluidFormState& s) {
             s.DryGas = false;
             s[F::Ro] = 0;
             s.SetChecked(B::Cw, false);
         },
         {"message3401", "message3401"},
         3},
        {"kind 3: Bg typed as 0 stops the gas after Zg and μg",
         3,
         [](TFluidFormState& s) {
             // The zero has to be typed: with the box checked, Bg would be calculated and the gas
             // would not stop. Zg and μg come before Bg is needed, so their results are already in
             // the form by then.
             s.SetChecked(B::Bg, false);
             s[F::Bg] = 0;
         },
         {"message3406"},
         6 + 5 + 3},
        {"kind 8: dew point 0 before any Cg request",
         8,
         [](TFluidFormState& s) {
             s.SetChecked(B::Pb, false);
             s[F::Pb] = 0;
             s.SetChecked(B::Cw, false);
         },
         {"message3403", "message3403"},
         10 + 1},
        {"kind 7 wet: Bg 0 after Bw was filled",
         7,
         [](TFluidFormState& s) {
             s.DryGas = false;
             s.SetChecked(B::Bg, false);
             s.SetChecked(B::Zg, false);
             s[F::Bg] = 0;
             s.SetChecked(B::Co, false);
         },
         {"message353"},
         7 + 1},
        {"kind 3: Rso typed 0",
         3,
         [](TFluidFormState& s) {
             s.SetChecked(B::Rso, false);
             s[F::Rso] = 0;
             s.SetChecked(B::Cw, false);
         },
         {"message348"},
         9 + 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakePvt pvt;
        TTestHost host;
        TFluidFormState form = TypicalForm(c.Kind);
        c.Change(form);
        const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
        // A missing input ends one calculation, not the run, so the status is Done even when no
        // request was made.
        EXPECT_EQ(out.Status, TCalcStatus::Done);
        EXPECT_EQ(Keys(out.Messages), c.Keys);
        EXPECT_EQ(pvt.Runner.RequestCount(), c.Requests);
        const std::vector<std::string> ids = pvt.Ids();
        // Values filled in before the stop stay in the returned form. This differs from a failed
        // request or a Stop, where the form comes back as it went in.
        if (c.Kind == 3 && c.Keys[0] == "message3406") {
            EXPECT_EQ(out.Form[F::Zg], 0.912345678);
            EXPECT_EQ(out.Form[F::MuG], 0.0212345);
        }
        // The dew point is checked ahead of the Cg chain, so not even its first request may
        // appear.
        if (c.Kind == 8) {
            EXPECT_EQ(std::count(ids.begin(), ids.end(), "Gas_PVT.Cg"), 0);
        }
    }
}

TEST(FluidCalculation, PseudoCriticalsTypedAsZeroGoStraightToZ) {
    // Kind 2 with pc and Tc typed 0 and Z calculated: no message; Z gets Ppc 0
    // and Tpc 273.15 K.
    TFakePvt pvt;
    TTestHost host;
    TFluidFormState form = TypicalForm(2);
    form.SetChecked(B::Pc, false);
    form.SetChecked(B::Tc, false);
    form[F::Pc] = 0;
    form[F::Tc] = 0;
    const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
    EXPECT_TRUE(out.Messages.empty());
    for (const TJson& r : pvt.Sent()) {
        if (r["IFModelID"] == "Gas_PVT.Z") {
            EXPECT_EQ(r["BasicPar"]["Ppc"].get<double>(), 0.0);
            // The typed temperature is shifted by 273.15 on its way out, so 0 becomes 273.15,
            // while the pressure goes out as 0.
            EXPECT_EQ(r["BasicPar"]["Tpc"].get<double>(), 273.15);
            // The type needs its own check: JSON numbers such as 50 and 50.0 compare equal, so
            // comparing values would not notice a floating-point MaxIter.
            EXPECT_TRUE(r["BasicPar"]["MaxIter"].is_number_integer());
        }
    }
}

TEST(FluidCalculation, NoCompositionOpensTheDialogAndKeepsTheTypedGravity) {
    TFakePvt pvt;
    TTestHost host;
    host.Composition = TypicalComposition(); // the user enters one
    TGasCompositionInput none = TypicalComposition();
    // Fractions that are all zero count as no composition. The other inputs stay typical, so the
    // zeros alone are what opens the dialog.
    std::fill(none.yi.begin(), none.yi.end(), 0.0);
    const TFluidCalcOutcome out = RunFluidCalculation(TypicalForm(0), none, pvt.Dm, host);
    EXPECT_EQ(host.CompositionDialogs, 1);
    // The entered composition does not replace the gravity: 0.7 stays in the form, and no
    // Gas_PVT.rg request is made.
    EXPECT_EQ(out.Form[F::Rg], 0.7);
    const std::vector<std::string> ids = pvt.Ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "Gas_PVT.rg"), 0);
    // The outcome carries the entered composition back to the caller, whose own input is still the
    // zeroed one.
    ASSERT_TRUE(out.Composition);
    // The pseudo-criticals then come from the new composition.
    for (const TJson& r : pvt.Sent()) {
        if (r["IFModelID"] == "Gas_PVT.Ppc") {
            // The composition passed in has 0 at this index, so 0.9 can only come from the one
            // entered in the dialog.
            EXPECT_EQ(r["BasicPar"]["yi"][3].get<double>(), 0.9);
        }
    }
}

TEST(FluidCalculation, AFailedRequestStopsTheRunAndChangesNothing) {
    // One request each from the gas, oil and water calculations, so that the run is broken off in
    // all three.
    for (const std::string failing : {"Gas_PVT.Bg", "Oil_PVT.Co", "Water_PVT.Cw"}) {
        SCOPED_TRACE(failing);
        TFakePvt pvt;
        pvt.Fail = failing;
        TTestHost host;
        const TFluidFormState form = TypicalForm(5);
        const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
        EXPECT_EQ(out.Status, TCalcStatus::Failed);
        EXPECT_EQ(out.Form.Values, form.Values); // the gas values filled before are dropped
        // An ASSERT, because the lines below index the first message.
        ASSERT_EQ(out.Messages.size(), 1u);
        EXPECT_EQ(out.Messages[0].Key, "message3413");
        // The message names the property.
        const char* property = failing == "Gas_PVT.Bg"   ? "天然气体积系数(Bg)"
                               : failing == "Oil_PVT.Co" ? "地层原油压缩系数(Co)"
                                                         : "地层水压缩系数(Cw)";
        // rfind with start position 0 can match only at the beginning, so this tests that the text
        // starts with the property's name.
        EXPECT_EQ(out.Messages[0].Extra.rfind(property, 0), 0u) << out.Messages[0].Extra;
        // The fake records the failing request too, so it must be the last one in the list.
        EXPECT_EQ(pvt.Ids().back(), failing); // nothing after it
    }
}

TEST(FluidCalculation, StopTakesEffectBetweenRequests) {
    TFakePvt pvt;
    // The host gets the runner and the number 4 so that the stop falls after the fourth request.
    // The count checked below shows that no fifth one goes out.
    TTestHost host(&pvt.Runner, 4);
    const TFluidFormState form = TypicalForm(3);
    const TFluidCalcOutcome out = RunFluidCalculation(form, TypicalComposition(), pvt.Dm, host);
    EXPECT_EQ(out.Status, TCalcStatus::Stopped);
    EXPECT_EQ(pvt.Runner.RequestCount(), 4u);
    // What the four finished requests delivered is dropped, just as after a failure.
    EXPECT_EQ(out.Form.Values, form.Values);
    EXPECT_EQ(Keys(out.Messages), std::vector<std::string>{"message3414"});
}

TEST(FluidCalculation, TotalCompressibilityRefusesSaturationsAboveOne) {
    // The last two rows bracket the tolerance on the sum. An excess of about 2e-16, which is mere
    // floating-point noise, must pass, while 0.5 + 0.5000001 = 1.0000001 must be refused.
    struct {
        double So, Sw, Sg;
        bool Refused;
    } const rows[] = {
        {0.5, 0.3, 0.2, false},
        {0.5, 0.3, 0.3, true},
        {0.33, 0.56, 0.11, false}, // 1.0000000000000002 in doubles
        {0.5, 0.5000001, 0, true},
    };
    for (const auto& r : rows) {
        TFakePvt pvt;
        TTestHost host;
        TFluidFormState form = TypicalForm(5);
        form[F::So] = r.So;
        form[F::Sw] = r.Sw;
        form[F::Sg] = r.Sg;
        const TFluidCalcOutcome out = RunTotalCompressibility(form, pvt.Dm, host);
        EXPECT_EQ(out.Form.CtCalcOk, !r.Refused) << r.So << " " << r.Sw << " " << r.Sg;
        // The refusal comes before any request. An accepted row makes three, Ct's own among them.
        EXPECT_EQ(pvt.Runner.RequestCount(), r.Refused ? 0u : 3u);
        if (r.Refused) {
            EXPECT_EQ(Keys(out.Messages), std::vector<std::string>{"message340"});
        } else {
            EXPECT_EQ(out.Form[F::Ct], 0.00123456789);
        }
    }
}

// Ct is never computed from a zero: a phase compressibility (or the gas Bg)
// still 0 whose box asks for it is calculated first, and Ct's request carries
// the calculated value; one still 0 and typed is named in a message, with Ct
// as the reason, and Ct is left as it was.
TEST(FluidCalculation, TotalCompressibilityCalculatesOrNamesWhatItNeeds) {
    struct TCase {
        const char* Name;
        int Kind;
        std::function<void(TFluidFormState&)> Change;
        std::vector<std::string> Keys; // empty: Ct computed
        const char* Calculated = "";   // the request made before Ct's
        const char* SentAs = "";       // the Ct input that carries its answer
    };
    // Builds a Change that sets one field to 0. With a box given, that box is checked and the run
    // has to calculate the value; without one, the zero stands as typed. Both arguments are
    // captured by value because the returned lambda outlives this call.
    const auto zero = [](F field, std::optional<B> box = {}) {
        return [field, box](TFluidFormState& s) {
            s[field] = 0;
            if (box) {
                s.SetChecked(*box, true);
            }
        };
    };
    const std::vector<TCase> cases = {
        {"gas: cg 0, calculated", 2, zero(F::Cg, B::Cg), {}, "Gas_PVT.Cg", "Cg"},
        {"gas: Bg 0, calculated", 2, zero(F::Bg, B::Bg), {}, "Gas_PVT.Bg", "Bg"},
        {"oil and gas: co 0, calculated", 3, zero(F::Co, B::Co), {}, "Oil_PVT.Co", "Coinitial"},
        {"oil, gas and water: cw 0, calculated",
         5,
         zero(F::Cw, B::Cw),
         {},
         "Water_PVT.Cw",
         "Cwinitial"},
        {"gas: cg 0, typed", 2, zero(F::Cg), {"message355"}},
        {"gas: Bg 0, typed", 2, zero(F::Bg), {"message353"}},
        {"oil and gas: co 0, typed", 3, zero(F::Co), {"message3418"}},
        {"oil, gas and water: cw 0, typed", 5, zero(F::Cw), {"message3419"}},
        {"porosity 0", 2, zero(F::Phi), {"message342"}},
        {"cg to calculate without the temperature",
         2,
         [zero](TFluidFormState& s) {
             // zero() returns a function, which is applied to the form at once. The missing
             // temperature then keeps cg from being calculated, and that is the only message
             // expected.
             zero(F::Cg, B::Cg)(s);
             s[F::Tf] = 0;
         },
         {"message345"}},
        {"cg to calculate, but no z for it",
         2,
         [zero](TFluidFormState& s) {
             // Two messages in order: first the calculation of cg reports the missing z, then Ct
             // names cg, which is still 0.
             zero(F::Cg, B::Cg)(s);
             s[F::Zg] = 0;
         },
         {"message352", "message355"}},
        // A phase that fills no pores, and the gas Bg of an oil, are not asked for.
        {"oil: no gas in the pores, cg 0",
         0,
         [](TFluidFormState& s) {
             // Oil fills the pores completely: the saturations add up to exactly 1, which is
             // allowed. Gas and water weigh nothing in Ct, so their zero compressibilities must
             // not raise a message.
             s[F::So] = 1;
             s[F::Sw] = 0;
             s[F::Sg] = 0;
             s[F::Cg] = 0;
             s[F::Cw] = 0;
         },
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakePvt pvt;
        TTestHost host;
        // The typed cases rely on this form starting with the boxes clear, since zero() without a
        // box does not touch them.
        TFluidFormState form = TypicalForm(c.Kind, false);
        c.Change(form);
        const TFluidCalcOutcome out = RunTotalCompressibility(form, pvt.Dm, host);
        EXPECT_EQ(out.Status, TCalcStatus::Done);
        EXPECT_EQ(Keys(out.Messages), c.Keys);
        const std::vector<std::string> ids = pvt.Ids();
        if (!c.Keys.empty()) {
            EXPECT_FALSE(out.Form.CtCalcOk);
            // Compared with the input form, not with 0: an earlier Ct must survive a calculation
            // that could not be made.
            EXPECT_EQ(out.Form[F::Ct], form[F::Ct]);
            EXPECT_TRUE(std::find(ids.begin(), ids.end(), "Ct") == ids.end());
            // Only the last message has to name Ct; one before it can belong to the calculation of
            // an input, as in the case without z.
            const TFormMessage& last = out.Messages.back();
            EXPECT_NE(last.Text("english").find("综合压缩系数(Ct)"), std::string::npos)
                << last.Text("english");
            continue;
        }
        EXPECT_TRUE(out.Form.CtCalcOk);
        EXPECT_EQ(out.Form[F::Ct], 0.00123456789);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.back(), "Ct");
        if (*c.Calculated != '\0') {
            const auto at = std::find(ids.begin(), ids.end(), c.Calculated);
            ASSERT_TRUE(at != ids.end());
            // The last request is Ct's, as checked above. Its input must equal the fake's answer
            // for the value calculated on the way, which proves that the new value was sent and
            // not the 0 from the form.
            EXPECT_EQ(pvt.Sent().back()["BasicPar"][c.SentAs].get<double>(),
                      FakeAnswers().at(c.Calculated));
        }
    }
}

} // namespace
} // namespace tavix
