// The Python matching road: the request objects against golden JSON for the
// cases that go wrong easily, and replies that are refused whole.

#include "tavix/matching/PythonMatching.h"

#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Folders.h"

#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TWellDataRecord Well() {
    TWellDataRecord well;
    well.phi() = 0.1;
    well.mu() = 1.0;
    well.Ct() = 1e-3;
    well.B() = 1.0;
    well.rw() = 0.1;
    well.h() = 20.0;
    well.q() = 20.0;
    return well;
}

TPythonMatchData Data() {
    TPythonMatchData d;
    d.T = {0.0, 1.0, 24.0, 25.0};
    d.P = {30.0, 29.0, 28.5, 29.5};
    d.Periods = {{24.0, 72.0}, {20.0, 0.0}};
    d.CurrentPeriod = 2;
    return d;
}

// k, S, C and pi with their bounds; S not selected, its match value outside
// its pinned one-point interval.
std::unique_ptr<TModel> Model() {
    auto model = TModelFactory().CreateModel("AAAAAAAAAA");
    TParamItems& p = model->Params;
    const auto set = [&](int i, double value, double match, double lo, double hi, bool sel) {
        p[i].Value = value;
        p[i].MatchValue = match;
        p[i].MinValue = lo;
        p[i].MaxValue = hi;
        p[i].Selected = sel;
    };
    set(0, 5.0, 6.0, 0.001, 1000.0, true);
    set(1, 2.0, 7.0, -5.0, 20.0, false);
    set(2, 0.05, 0.06, 1e-5, 10.0, true);
    set(3, 30.0, 31.0, 0.0, 100.0, true);
    return model;
}

// The permeability (k, held in um2) goes out in the modules' mD, the other
// parameters as they are.
TEST(PythonMatchingRequest, GoldenObjects) {
    auto model = Model();
    TPythonMatchData data = Data();
    data.IterationText = "0";
    const TJson fit = BuildMatchingFitPar(model->Params, data);
    EXPECT_EQ(fit.dump(), R"({"Filtration":15,"Fit_method":"SLSQP","Fit_maxiter":10,)"
                          R"("Fit_disp":1,"Fit_size_pop":50,"Fit_tol":1e-06,"Obj_alpha":0.5,)"
                          R"("Obj_ord":2.0,"Fit_x0":[6000.0,2.0,0.06],"Fit_Lb":[1.0,2.0,1e-05],)"
                          R"("Fit_Ub":[1000000.0,2.0,10.0],"Fit_Pinitial":[],"mintime":[1e-05],)"
                          R"("Obj_form":"textbook"})");
    // The pin lives in the request only.
    EXPECT_EQ(model->Params[1].MinValue, -5.0);
    EXPECT_EQ(model->Params[1].MaxValue, 20.0);

    EXPECT_EQ(BuildMatchingDataPar(data).dump(),
              R"({"t":[0.0,1.0,24.0,25.0],"p":[30.0,29.0,28.5,29.5],)"
              R"("Flow_Period_Time":[24.0,72.0],"Flow_Period_Rate":[20.0,0.0],)"
              R"("Flow_Period_Selected":1.0})");
    EXPECT_EQ(BuildForwardFitPar(model->Params).dump(),
              R"({"Filtration":15,"Fit_x0":[5000.0,2.0,0.05],"Fit_Lb":[1.0,2.0,1e-05],)"
              R"("Fit_Ub":[1000000.0,2.0,10.0],"mintime":[1e-05],"Fit_Pinitial":[30.0]})");
    EXPECT_EQ(BuildForwardDataPar(data).dump(),
              R"({"t":[],"p":[],"Flow_Period_Time":[24.0,72.0],"Flow_Period_Rate":[20.0,0.0],)"
              R"("Flow_Period_Selected":1.0})");
    EXPECT_EQ(BuildBasicPar(*model, Well(), data).dump(),
              R"({"theta1":90,"type":0,"phi":0.1,"miu":1.0,"Ct":0.001,"B":1.0,"rw":0.1,"h":20.0})");

    // A native fit's weights go with the form.
    data.Weights = {54.5, 1};
    EXPECT_EQ(BuildMatchingFitPar(model->Params, data)["Obj_weights"].dump(), "[54.5,1.0]");

    // The pressure history over the period, or over the whole record when
    // the window says so (the textbook form has no extent).
    data.PressureResiduals = true;
    EXPECT_EQ(BuildMatchingFitPar(model->Params, data)["Obj_form"], "pressure");
    EXPECT_FALSE(BuildMatchingFitPar(model->Params, data).contains("Obj_record"));
    data.WholeRecord = true;
    EXPECT_EQ(BuildMatchingFitPar(model->Params, data)["Obj_record"], "whole");
    data.PressureResiduals = false;
    EXPECT_FALSE(BuildMatchingFitPar(model->Params, data).contains("Obj_record"));

    // Other callers keep the engines' own objective.
    data.TextbookResiduals = false;
    EXPECT_FALSE(BuildMatchingFitPar(model->Params, data).contains("Obj_form"));
}

// A positive value whose lower bound is 0 goes out with the floor the native
// fit searches from, so that the engine scales it by its logarithm too: a
// linear [0, 1] moves an interporosity coefficient of 2.8e-8 by steps of a
// hundredth of the interval. The skin keeps its own bounds.
TEST(PythonMatchingRequest, PositiveValuesGoOutWithTheirPositiveFloor) {
    auto model = TModelFactory().CreateModel("AAAAAABAAA");
    TParamItems& p = model->Params;
    const struct {
        const char* Code;
        double Value, Lower, Upper;
    } values[] = {{"17.3", 0.354, 0, 100},
                  {"17.2", -5, -10, 100},
                  {"19.3", 2.8e-8, 0, 1},
                  {"19.2", 0.09, 0, 1}};
    for (const auto& v : values) {
        TParam* q = p.FindByCode(v.Code);
        ASSERT_NE(q, nullptr) << v.Code;
        q->Value = q->MatchValue = v.Value;
        q->MinValue = v.Lower;
        q->MaxValue = v.Upper;
        q->Selected = true;
    }
    const TJson fit = BuildMatchingFitPar(p, Data());
    for (const auto& v : values) {
        const int i = p.IndexOfCode(v.Code);
        const double f = PythonModelUnitFactor(p[i]);
        const double lower = fit["Fit_Lb"][static_cast<std::size_t>(i)].get<double>() / f;
        const double upper = fit["Fit_Ub"][static_cast<std::size_t>(i)].get<double>() / f;
        if (std::string(v.Code) == "17.2") {
            EXPECT_EQ(lower, -10);
        } else {
            EXPECT_GT(lower, 0) << v.Code;
            EXPECT_LT(lower, v.Value * 1e-2) << v.Code;
        }
        EXPECT_DOUBLE_EQ(upper, v.Upper) << v.Code;
    }
    EXPECT_DOUBLE_EQ(fit["Fit_Lb"][static_cast<std::size_t>(p.IndexOfCode("19.3"))].get<double>(),
                     1e-10);
}

TEST(PythonMatchingRequest, PiOnlyModelAndHorizontalWellKeys) {
    TParamItems piOnly;
    TParam& pi = piOnly.Add("17.20");
    pi.Value = 30;
    const TJson fit = BuildMatchingFitPar(piOnly, Data());
    EXPECT_EQ(fit["Fit_x0"].dump(), "[]");
    EXPECT_EQ(fit["Fit_Lb"].dump(), "[]");
    EXPECT_EQ(fit["Fit_Ub"].dump(), "[]");

    auto model = Model();
    model->ModelCode = "ABAAAAAAAA";
    TPythonMatchData data = Data();
    data.FractureCount = 4.7;
    data.Xf = {50.0, 60.0};
    EXPECT_EQ(BuildBasicPar(*model, Well(), data).dump(),
              R"({"theta1":90,"type":0,"phi":0.1,"miu":1.0,"Ct":0.001,"B":1.0,"rw":0.1,"h":20.0,)"
              R"("numxf":4.0,"xf":[50.0,60.0]})");
    model->ModelCode = "A0AAAAAAAA";
    TWellDataRecord well = Well();
    well.CL() = 1;
    well.Ctv() = 2;
    well.phiv() = 3;
    const TJson cave = BuildBasicPar(*model, well, data);
    EXPECT_EQ(cave["CL"], 1.0);
    EXPECT_EQ(cave["Ctv"], 2.0);
    EXPECT_EQ(cave["phiv"], 3.0);
    EXPECT_FALSE(cave.contains("numxf"));
}

TEST(PythonMatchingRequest, IterationCountOfTheBox) {
    for (const auto& [text, expected] : std::vector<std::pair<std::string, int>>{
             {"", 10}, {"0", 10}, {"-3", 10}, {"abc", 10}, {"12x", 10}, {" 25 ", 25}, {"7", 7}}) {
        EXPECT_EQ(PythonFitIterations(text), expected) << text;
    }
}

const char* kGoodReply =
    R"({"Lts4Pressure":[[1,24],[25,72]],"Lps4Pressure":[[29,28.5],[29.5,29.8]],)"
    R"("VarValue":[5.1,2.0,0.049],"FitPinitialValue":[30.01],"ObjFunValue":[0.002],)"
    R"("WYCYYCPar":{"C0t":1800.0,"C0p":0.5,"C0q":0.05},"message":"完成!","messagecode":[0],)"
    R"("FitSuccess":true,"FitExitFlag":[0],"FitMessage":"Optimization terminated successfully"})";

TEST(PythonMatchingReply, AGoodReplyIsAppliedToValuesAndMatchValues) {
    const TPythonMatchReply reply = ParsePythonMatchReply(kGoodReply, 3, 2, true);
    auto model = Model();
    ApplyPythonMatchReply(model->Params, reply);
    EXPECT_EQ(model->Params[0].Value, 5.1);
    EXPECT_EQ(model->Params[0].MatchValue, 5.1);
    EXPECT_EQ(model->Params[3].Value, 30.01);
    EXPECT_EQ(reply.Objective, 0.002);
    EXPECT_EQ(reply.C0t, 1800.0);
    EXPECT_FALSE(reply.StartKept);
    std::string kept = kGoodReply;
    kept.replace(kept.find(R"("FitSuccess":true)"), 17, R"("FitSuccess":true,"FitStartKept":true)");
    EXPECT_TRUE(ParsePythonMatchReply(kept, 3, 2, true).StartKept);
    const TMatchedCurveSet set = MatchedCurvesFromReply(reply, Data(), 1, Well(), 5.1);
    EXPECT_EQ(set.HistoryTimes, (std::vector<double>{1, 24, 25, 72}));
    // The period's changes from the pressure at its start, the previous
    // period's last node (28.5 at 24 h), not from its own first node.
    EXPECT_EQ(set.ModelX, (std::vector<double>{1, 48}));
    ASSERT_EQ(set.ModelDeltaP.size(), 2u);
    EXPECT_NEAR(set.ModelDeltaP[0], 1.0, 1e-12);
    EXPECT_NEAR(set.ModelDeltaP[1], 1.3, 1e-12);
    // k held in um2 on the program's side, as on the native road.
    EXPECT_DOUBLE_EQ(set.RadialLevel, 0.5 * 0.001842 * 20.0 / (5.1 * 20.0));
}

// A reply made on a gas buildup's pseudo-time clock: its history drawn on the
// test time (the clock's inverse of every time), the period's coordinates on
// the clock, as the period's plots read the measured points.
TEST(PythonMatchingReply, AReplyOnTheShutInClockIsDrawnOnTheTestTime) {
    TGasTableConditions gas;
    gas.ReferencePressure = 10.0;
    gas.Temperature = 90.0;
    gas.Gamma = 0.65;
    std::vector<double> t, p;
    for (int i = 0; i <= 200; ++i) {
        t.push_back(i);
        p.push_back(5.0);
    }
    const std::vector<std::pair<double, double>> shutIns{{24.0, 200.0}};
    TPythonMatchData data = Data();
    data.Clock = TGasShutInClock(gas, t, p, shutIns);
    const double rate = (data.Clock(72.0) - 24.0) / 48.0;
    ASSERT_LT(rate, 0.7);
    // The data's times and periods as the document gives them on the clock.
    for (double& v : data.T) {
        v = data.Clock(v);
    }
    for (double& end : data.Periods.Ends) {
        end = data.Clock(end);
    }
    const TPythonMatchReply reply = ParsePythonMatchReply(kGoodReply, 3, 2, true);
    const TMatchedCurveSet set = MatchedCurvesFromReply(reply, data, 1, Well(), 5.1);
    ASSERT_EQ(set.HistoryTimes.size(), 4u);
    EXPECT_NEAR(set.HistoryTimes[0], 1.0, 1e-12);
    EXPECT_NEAR(set.HistoryTimes[1], 24.0, 1e-12);
    EXPECT_NEAR(set.HistoryTimes[2], 24.0 + 1.0 / rate, 1e-9);
    EXPECT_NEAR(set.HistoryTimes[3], 24.0 + 48.0 / rate, 1e-9);
    ASSERT_EQ(set.ModelX.size(), 2u);
    EXPECT_NEAR(set.ModelX[0], 1.0, 1e-9); // from the period's start, as above
    EXPECT_NEAR(set.ModelX[1], 48.0, 1e-9);
}

TEST(PythonMatchingReply, BadRepliesAreRefusedWhole) {
    std::string good = kGoodReply;
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct TCase {
        std::string Name, Text;
        std::string_view Key;
    };
    const std::vector<TCase> cases = {
        {"empty", "  ", kPythonMatchFailedKey},
        {"not json", "{oops", kPythonReplyRefusedKey},
        {"failure code", with(R"("messagecode":[0])", R"("messagecode":[6])"),
         kPythonMatchFailedKey},
        {"null fitted value", with("5.1,", "null,"), kPythonReplyRefusedKey},
        {"null in the history", with("[29.5,29.8]", "[29.5,null]"), kPythonReplyRefusedKey},
        {"short VarValue", with("[5.1,2.0,0.049]", "[5.1,2.0]"), kPythonReplyRefusedKey},
        {"short history", with("[[1,24],[25,72]]", "[[1,24]]"), kPythonReplyRefusedKey},
        {"ragged period", with("[25,72]", "[25]"), kPythonReplyRefusedKey},
        {"no FitPinitialValue", with(R"("FitPinitialValue":[30.01],)", ""), kPythonReplyRefusedKey},
        {"unknown key", with(R"("message":)", R"("extra":1,"message":)"), kPythonReplyRefusedKey},
        {"no factor", with(R"("C0q":0.05)", R"("C0x":0.05)"), kPythonReplyRefusedKey},
        {"not done", with(R"("FitSuccess":true)", R"("FitSuccess":false)"), kPythonFitNotDoneKey},
        {"start kept not a truth value",
         with(R"("FitSuccess":true)", R"("FitSuccess":true,"FitStartKept":1)"),
         kPythonReplyRefusedKey},
        {"stopped",
         with(R"("FitSuccess":true,"FitExitFlag":[0])", R"("FitSuccess":false,"FitExitFlag":[-1])"),
         kPythonFitStoppedKey},
    };
    for (const TCase& c : cases) {
        try {
            ParsePythonMatchReply(c.Text, 3, 2, true);
            ADD_FAILURE() << c.Name << " was accepted";
        } catch (const EPythonMatchReply& e) {
            EXPECT_EQ(e.MessageKey, c.Key) << c.Name << ": " << e.Detail;
        }
    }
    // A fit that did not succeed gives the solver's reason in the program's
    // words, never the engine's "完成!" (its word for a request that ran); a
    // reason the program does not know keeps the solver's words after its own
    // heading; a stop says it was the user's.
    struct TEnd {
        std::string Solver, Key, Detail;
    };
    for (const TEnd& end : std::vector<TEnd>{
             {"The maximum number of function evaluations is exceeded.", "message7450", ""},
             {"Maximum number of function evaluations has been exceeded.", "message7450", ""},
             {"Iteration limit reached", "message7451", ""},
             {"Maximum number of iterations has been exceeded.", "message7451", ""},
             {"Positive directional derivative for linesearch", "message7452", ""},
             {"Inequality constraints incompatible", "message7453", ""},
             {"Singular matrix E in LSQ subproblem", "message7454", ""},
             {"Desired error not necessarily achieved", "message7455",
              "Desired error not necessarily achieved"}}) {
        const std::string reply = with(
            R"("FitSuccess":true,"FitExitFlag":[0],"FitMessage":"Optimization terminated successfully")",
            R"("FitSuccess":false,"FitExitFlag":[0],"FitMessage":")" + end.Solver + "\"");
        try {
            ParsePythonMatchReply(reply, 3, 2, true);
            ADD_FAILURE() << end.Solver << " was accepted";
        } catch (const EPythonMatchReply& e) {
            EXPECT_EQ(e.MessageKey, kPythonFitNotDoneKey) << end.Solver;
            EXPECT_EQ(e.DetailKey, end.Key) << end.Solver;
            EXPECT_EQ(e.Detail, end.Detail) << end.Solver;
        }
    }
    try {
        ParsePythonMatchReply(with(R"("FitSuccess":true,"FitExitFlag":[0])",
                                   R"("FitSuccess":false,"FitExitFlag":[-1])"),
                              3, 2, true);
        ADD_FAILURE();
    } catch (const EPythonMatchReply& e) {
        EXPECT_EQ(e.MessageKey, kPythonFitStoppedKey);
        EXPECT_TRUE(e.Detail.empty()) << e.Detail;
        EXPECT_EQ(e.DetailKey, "message7456");
    }
    // The forward run's empty reply has its own text.
    try {
        ParsePythonMatchReply("", 3, 2, false);
        ADD_FAILURE();
    } catch (const EPythonMatchReply& e) {
        EXPECT_EQ(e.MessageKey, kPythonForwardFailedKey);
    }
}

// A runner that records what the program's state was while it ran.
class TWatchingRunner : public IPythonRunner {
public:
    TWatchingRunner(TdmMain& main, std::filesystem::path marker, TPythonReply reply)
        : Main(main), Marker(std::move(marker)), Reply(std::move(reply)) {}
    bool LoadPython(std::string&) override { return true; }
    void UnLoadPython() override {}
    TPythonReply RunPython(std::string_view request) override {
        BusyWhileRunning = Main.BusyCount();
        MarkerWhileRunning = std::filesystem::exists(Marker);
        Request = ParseJsonText(request).value_or(TJson());
        if (StopWhileRunning) {
            DeleteStopMarker(Marker); // the user's Stop, as the window's button does it
        }
        return Reply;
    }
    TdmMain& Main;
    std::filesystem::path Marker;
    TPythonReply Reply;
    bool StopWhileRunning = false;
    int BusyWhileRunning = -1;
    bool MarkerWhileRunning = false;
    TJson Request;
};

// The busy count (the main window's wait box) and the stop marker hold for the
// request's length and are put back after a good reply, a refused one and a
// request that got no answer alike; a numerical model goes to Hollyn's engine.
TEST(PythonMatchingRun, BusyAndMarkerLastAsLongAsTheRequest) {
    test::TTempDir dir;
    // The built program's data (its unit files say which values are permeabilities).
    TdmMain main(TFolders{Folders().ProgramFolder, dir / "config", dir / "data", dir / "run"});
    const std::filesystem::path marker = dir / "run" / "stop.txt";
    auto model = Model();
    model->PythonModelId = "V___C_R_fA_A_fLQQO____";
    const struct {
        TPythonReply Reply;
        bool Numerical;
        std::string_view Key; // empty: the reply is good
    } cases[] = {
        {{true, kGoodReply, ""}, false, ""},
        {{true, R"({"message":"x","messagecode":[45]})", ""}, false, kPythonMatchFailedKey},
        {{false, "", "the interpreter is not loaded"}, true, kPythonMatchFailedKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reply.Answer + c.Reply.Error);
        TWatchingRunner runner(main, marker, c.Reply);
        TdmModel requests(runner);
        model->NumericalModel = c.Numerical;
        try {
            const TPythonMatchReply reply =
                RunPythonMatching(requests, main, marker, *model, Well(), Data());
            EXPECT_TRUE(c.Key.empty());
            // The module's k of 5.1 mD comes back as 0.0051 um2.
            EXPECT_EQ(reply.Values, (std::vector<double>{5.1 / 1000, 2.0, 0.049}));
        } catch (const EPythonMatchReply& e) {
            EXPECT_EQ(e.MessageKey, c.Key) << e.what();
        }
        EXPECT_EQ(runner.BusyWhileRunning, 1);
        EXPECT_TRUE(runner.MarkerWhileRunning);
        EXPECT_EQ(main.BusyCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(marker));
        EXPECT_EQ(runner.Request["par"]["WellTestModelID"], model->PythonModelId);
        EXPECT_NE(runner.Request.dump().find(c.Numerical ? "ZOZI" : "WTM"), std::string::npos)
            << runner.Request.dump();
        EXPECT_EQ(model->Params[0].Value, 5.0); // nothing applied
    }
}

// A user's Stop is reported as a stop however the stopped engine ends: with
// its own stop flag, with an error code, or with no reply at all; a reply
// that is good is applied even so.
TEST(PythonMatchingRun, AUsersStopIsReportedAsAStop) {
    test::TTempDir dir;
    TdmMain main(TFolders{Folders().ProgramFolder, dir / "config", dir / "data", dir / "run"});
    const std::filesystem::path marker = dir / "run" / "stop.txt";
    auto model = Model();
    model->PythonModelId = "V___C_R_fA_A_fLQQO____";
    std::string stoppedReply = kGoodReply;
    const std::string flag = R"("FitSuccess":true,"FitExitFlag":[0])";
    stoppedReply.replace(stoppedReply.find(flag), flag.size(),
                         R"("FitSuccess":false,"FitExitFlag":[-1])");
    const struct {
        TPythonReply Reply;
        std::string_view Key; // empty: the reply is good
    } cases[] = {
        {{true, stoppedReply, ""}, kPythonFitStoppedKey},
        {{true, R"({"message":"x","messagecode":[45]})", ""}, kPythonFitStoppedKey},
        {{false, "", "the engine was interrupted"}, kPythonFitStoppedKey},
        {{true, kGoodReply, ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reply.Answer + c.Reply.Error);
        TWatchingRunner runner(main, marker, c.Reply);
        runner.StopWhileRunning = true;
        TdmModel requests(runner);
        try {
            RunPythonMatching(requests, main, marker, *model, Well(), Data());
            EXPECT_TRUE(c.Key.empty());
        } catch (const EPythonMatchReply& e) {
            EXPECT_EQ(e.MessageKey, c.Key) << e.what();
            EXPECT_TRUE(e.Detail.empty()) << e.Detail;
            EXPECT_EQ(e.DetailKey, "message7456");
        }
        EXPECT_EQ(main.BusyCount(), 0);
    }
}

} // namespace
} // namespace tavix
