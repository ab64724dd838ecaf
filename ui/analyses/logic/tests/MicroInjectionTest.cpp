#include "tavix/analyses/MicroInjection.h"
#include "TempDir.h"
#include "tavix/core/DefaultValues.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace tavix {
namespace {

using test::TTempDir;

TEST(MicroInjection, VolumeAndPumpingTimeProposedFromTheFlowHistory) {
    // A period of 2 h at 12 m3/d.
    double V = 0, tp = 0;
    ASSERT_TRUE(ProposeInjection({0.0, 10.0, 12.0}, {0.0, 0.0, 12.0}, 2, V, tp));
    EXPECT_EQ(FormatNumber(3, V), "1.000");
    EXPECT_EQ(FormatNumber(3, tp), "120.000");
    EXPECT_FALSE(ProposeInjection({0.0, 10.0}, {0.0, 0.0}, 2, V, tp));
}

TEST(MicroInjection, PowerLawFitMatchesAFitInLogarithms) {
    // Reference values: numpy.polyfit(log10 dt, log10 dp, 1), with a zero dt
    // taken as 0.001 and a zero dp as 0.01.
    const TaryDouble dt{0, 0.0, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
    const TaryDouble dp{0, 0.0, 0.3, 0.41, 0.66, 0.93, 1.31, 2.2};
    const struct {
        int I1, I2;
        double M, B;
    } cases[] = {{2, 6, 0.49586589631261657, 2.906690634785926},
                 {1, 7, 0.8171094554982062, 6.122941009079358}};
    for (const auto& c : cases) {
        const TPowerLaw fit = FitPowerLaw(dt, dp, 7, c.I1, c.I2);
        EXPECT_NEAR(fit.m, c.M, 1e-12);
        EXPECT_NEAR(fit.b, c.B, 1e-11);
    }
    // A range outside the points, or of one point, gives no fit.
    for (auto [i1, i2] : {std::pair{3, 3}, std::pair{2, 8}, std::pair{0, 4}}) {
        const TPowerLaw fit = FitPowerLaw(dt, dp, 7, i1, i2);
        EXPECT_EQ(fit.m, 0.0);
        EXPECT_EQ(fit.b, 0.0);
    }
}

TEST(MicroInjection, DefaultsSetAndCalledBackKeepTheirRealValues) {
    TTempDir dir;
    const auto installed = dir / "installed.ini";
    {
        std::ofstream out(installed);
        out << "[MicroInjection]\nh=10.0\nhf=20.0\nn=0.6\nfmodel=1\n";
    }
    TDefaultValues defaults(dir / "user" / "DefaultValue.ini", installed, "chinese");
    TInjectionInputs in;
    in.V = 1.0, in.tp = 120.0;
    LoadInjectionDefaults(defaults, in);
    EXPECT_EQ(in.h, 10.0);
    EXPECT_EQ(in.E, 0.0); // neither file has it
    EXPECT_EQ(in.fmodel, "KGD");
    EXPECT_EQ(in.V, 1.0); // not a default

    TInjectionInputs set;
    set.h = 12.5, set.hf = 30, set.n = 0.45, set.v1 = 0.22, set.E = 31000;
    set.a = 0.35, set.Ka = 1.75, set.alpha = 0.6, set.fmodel = "Radial";
    set.V = 9.0;
    SaveInjectionDefaults(defaults, set);
    TDefaultValues reread(dir / "user" / "DefaultValue.ini", installed, "chinese");
    TInjectionInputs back;
    LoadInjectionDefaults(reread, back);
    set.V = 0.0; // V and tp are not kept
    EXPECT_EQ(back.h, set.h);
    EXPECT_EQ(back.a, 0.35);
    EXPECT_EQ(back.Ka, 1.75);
    EXPECT_EQ(back.alpha, 0.6);
    EXPECT_EQ(back.fmodel, "Radial");
    EXPECT_EQ(back.V, 0.0);
    EXPECT_EQ(reread.ReadString(kMicroInjectionSection, "V"), std::nullopt);
}

class MicroInjectionState : public ::testing::Test {
protected:
    TTempDir Dir;
    TFakePythonRunner Fake;
    TdmModel Dm{Fake, Dir / "log.txt"};
    TMicroInjectionRecord Params;
    TSlopeRecord Slopes{1, 2, 3, 4, 5, 6};
    TMInjectOutRecord Results;
    TMicroInjectionState State{Params, Slopes, Results};

    std::vector<double> Times{0.0, 0.25, 0.5, 1.0};
    std::vector<double> Pressures{0.0, 40.0, 38.5, 37.25};
    TMicroInjectionPoints Points{Times, Pressures, 3, 0.0};

    TInjectionInputs Inputs() const {
        TInjectionInputs in;
        in.V = 1, in.tp = 10, in.h = 10, in.hf = 20, in.n = 0.6, in.v1 = 0.25, in.E = 25000;
        in.a = 0.35, in.Ka = 1.5, in.alpha = 0.75, in.fmodel = "KGD";
        return in;
    }

    // One answer that serves every request of the module.
    void Answer(double Gc, double tc) {
        TJson a = {{"G", {0.1, 0.5, 1.2}},
                   {"newG", {0.1, 0.5, 1.2}},
                   {"newp_G", {40.0, 38.5, 37.25}},
                   {"neg_GdpdG", {0.2, 1.0, 1.5}},
                   {"Gc", Gc},
                   {"pstar", 2.5},
                   {"tc", tc},
                   {"pz", 1.0},
                   {"pC", 38.0},
                   {"pISP", 39.0},
                   {"Lt", {0.5}},
                   {"Rt", {0.1}},
                   {"p", {37.25}},
                   {"Lf", 30.0},
                   {"wf", 0.002},
                   {"Lk", 0.4},
                   {"Rk", 0.5},
                   {"message", "done"},
                   {"messagecode", {0}}};
        Fake.SetAnswer("MF_Process", a.dump());
    }
    void Refuse() {
        Fake.SetAnswer("MF_Process", R"({"message":"no closure found","messagecode":[3]})");
    }
};

TEST_F(MicroInjectionState, InputsFailingTheirChecksAreRefusedTogether) {
    TInjectionInputs in = Inputs();
    in.V = 0, in.h = 0, in.Ka = 0, in.fmodel = "Ellipse";
    in.tp = 15.5; // later than the first point at 15 min
    std::vector<TInjectionCheck> refused;
    std::string error;
    EXPECT_FALSE(State.Compute(Dm, Points, in, 15.0, &refused, &error));
    EXPECT_EQ(refused, (std::vector<TInjectionCheck>{
                           TInjectionCheck::VolumeZero, TInjectionCheck::PumpingTooLong,
                           TInjectionCheck::LeakOffHeightZero, TInjectionCheck::LeakOffZero,
                           TInjectionCheck::UnknownModel}));
    EXPECT_EQ(error, "message4430");
    EXPECT_EQ(InjectionCheckKey(refused[4]), "message4439");
    EXPECT_EQ(Params, TMicroInjectionRecord{}); // nothing stored
    EXPECT_EQ(Fake.RequestCount(), 0u);         // nothing sent

    // tp equal to the first point's time passes; negative values pass too.
    in = Inputs();
    in.tp = 15.0;
    in.E = -1.0;
    EXPECT_TRUE(CheckInjectionInputs(in, 15.0).empty());
}

TEST_F(MicroInjectionState, ComputationStoresTheInputsAndResetsOnlyTheAfterClosurePicks) {
    Params.y = 3.0, Params.pstar = 2.0;
    Answer(0.8125, 25.0);
    ASSERT_TRUE(State.Compute(Dm, Points, Inputs(), 15.0));
    EXPECT_TRUE(Params.fBool);
    EXPECT_EQ(Params.a, 0.35);
    EXPECT_EQ(Params.Ka, 1.5);
    EXPECT_EQ(Params.fmodel, "KGD");
    EXPECT_EQ(Params.Gc, "0.8125");
    EXPECT_EQ(Params.y, 3.0);
    EXPECT_EQ(Params.pstar, 2.0);
    EXPECT_EQ(Slopes, (TSlopeRecord{-1, -1, -1, -1, 5, 6}));
    EXPECT_EQ(State.Results().GFunction.newG.size(), 3u);
    const TJson sent = Fake.LastRequest()["par"];
    EXPECT_EQ(sent["MFModelID"], "Frac_Pressure_G");
    EXPECT_EQ(sent["BasicPar"]["t"], TJson::parse("[15.0,30.0,60.0]"));

    // A request without answer clears fBool and keeps the results.
    Refuse();
    EXPECT_FALSE(State.Compute(Dm, Points, Inputs(), 15.0));
    EXPECT_FALSE(Params.fBool);
    EXPECT_EQ(State.Results().Gc, 0.8125);

    State.FlowPeriodSelected();
    EXPECT_EQ(Slopes.InJStart, -1);
    EXPECT_EQ(Slopes.InJEnd, -1);
}

TEST_F(MicroInjectionState, AFailedClosureRequestKeepsTheEarlierClosure) {
    Answer(0.8125, 25.0);
    ASSERT_TRUE(State.Compute(Dm, Points, Inputs(), 15.0));
    ASSERT_TRUE(State.RequestClosureFromGc(Dm, Points, 0.9));
    EXPECT_EQ(State.Results().Gc, 0.9);
    EXPECT_EQ(State.Results().Closure.tc, 25.0);
    EXPECT_EQ(Params.Gc, "0.9");
    EXPECT_EQ(Fake.LastRequest()["par"]["BasicPar"]["Gc"], 0.9);

    // Refused, or answered without a closure time: nothing changes, nothing is 0.
    for (bool refuse : {true, false}) {
        if (refuse) {
            Refuse();
        } else {
            Fake.SetAnswer("MF_Process", R"({"Gc":null,"tc":null,"messagecode":[0]})");
        }
        std::string error;
        EXPECT_FALSE(State.RequestClosureFromGc(Dm, Points, 1.1, &error));
        EXPECT_FALSE(State.RequestClosureFromTime(Dm, Points, 40.0, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(State.Results().Gc, 0.9);
        EXPECT_EQ(State.Results().Closure.tc, 25.0);
        EXPECT_EQ(Params.Gc, "0.9");
    }

    // From a time: the reply's Gc and tc.
    Answer(1.05, 30.0);
    ASSERT_TRUE(State.RequestClosureFromTime(Dm, Points, 30.0));
    EXPECT_EQ(Fake.LastRequest()["par"]["MFModelID"], "Frac_Pressure_G_Tc");
    EXPECT_EQ(State.Results().Gc, 1.05);
    EXPECT_EQ(State.Results().Closure.tc, 30.0);
    EXPECT_EQ(Params.Gc, "1.05");
}

TEST_F(MicroInjectionState, AFailedFractureRequestLeavesNoStaleResult) {
    Answer(0.8125, 25.0);
    ASSERT_TRUE(State.Compute(Dm, Points, Inputs(), 15.0));
    ASSERT_TRUE(State.RequestFracture(Dm, 0.002, 0.12, 0.8, 1.25, 2.5));
    const TJson sent = Fake.LastRequest()["par"]["BasicPar"];
    EXPECT_EQ(sent["a"], 0.35);
    EXPECT_EQ(sent["ka"], 1.5);
    EXPECT_EQ(sent["Lt_m"], 1.25);
    EXPECT_EQ(sent["fmodel"], "KGD");
    EXPECT_EQ(State.Results().Fracture.Lf, 30.0);

    Refuse();
    std::string error;
    EXPECT_FALSE(State.RequestFracture(Dm, 0.002, 0.12, 0.8, 1.25, 2.5, &error));
    // The program's message; the module's own words are in the log.
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(Dir / "log.txt").find("no closure found"), std::string::npos);
    EXPECT_TRUE(std::isnan(State.Results().Fracture.Lf));
    EXPECT_TRUE(std::isnan(State.Results().Fracture.Rk));
}

TEST_F(MicroInjectionState, RebuiltAfterOpeningFromTheStoredClosureAndSlope) {
    Params.fBool = true, Params.tp = 10, Params.alpha = 0.75;
    Params.Gc = "0.75", Params.pstar = 1.75;
    Answer(0.8125, 25.0);
    ASSERT_TRUE(State.Rebuild(Dm, Points));
    EXPECT_EQ(State.Results().Gc, 0.75); // the stored closure, not the proposed one
    EXPECT_EQ(State.Results().pstar, 1.75);
    EXPECT_EQ(State.Results().Closure.tc, 25.0);
    EXPECT_EQ(State.Results().AfterClosure.Lt, std::vector<double>{0.5});
    EXPECT_EQ(Fake.LastRequest()["par"]["MFModelID"], "Frac_Pressure_ACA_Lt_Rt");
    EXPECT_EQ(Fake.LastRequest()["par"]["BasicPar"]["tc"], 25.0);

    // Nothing computed yet: nothing is sent.
    TMicroInjectionRecord fresh;
    TSlopeRecord slopes;
    TMInjectOutRecord none;
    TMicroInjectionState idle(fresh, slopes, none);
    const std::size_t sent = Fake.RequestCount();
    EXPECT_TRUE(idle.Rebuild(Dm, Points));
    EXPECT_EQ(Fake.RequestCount(), sent);
}

} // namespace
} // namespace tavix
