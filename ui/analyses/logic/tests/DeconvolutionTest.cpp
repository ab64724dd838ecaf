// The deconvolution window's logic without widgets: the rate table and its
// observation wells, the checks before a run, the request, the reply, and the
// worker with its busy count, Stop and close.

#include "tavix/analyses/Deconvolution.h"

#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A record used from index 1.
TTestDataRecord Record(std::vector<double> t, std::vector<double> v) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size());
    r.Time.push_back(0.0);
    r.Value.push_back(0.0);
    r.Time.insert(r.Time.end(), t.begin(), t.end());
    r.Value.insert(r.Value.end(), v.begin(), v.end());
    return r;
}

// Flow periods: the history starts at 0 h, then two periods.
TTestDataRecord TwoPeriods() {
    return Record({0.0, 24.0, 48.0}, {0.0, 50.0, 0.0});
}

TTestDataRecord Pressures() {
    return Record({1.0, 2.0, 30.0, 40.0}, {29.0, 28.9, 29.5, 29.7});
}

// A reply of the module for n pressure points and k response times.
TJson Reply(std::size_t n, std::size_t k) {
    std::vector<double> a(n, 1.0);
    std::vector<double> b(k, 2.0);
    return {{"message", "done"}, {"messagecode", {0}}, {"Tp", a}, {"q", a},
            {"Tq", a},           {"tta", b},           {"pr", b}, {"dpr", b},
            {"cp", b},           {"pi", 30.0}};
}

TEST(DeconvolutionPresenter, EffectiveRatesAddTheObservationWellsWeighted) {
    // Two wells of coefficients 0.5 and 1: |-10 + 4 x 0.5 + 2 x 1| = 6.
    TDeconvolutionPresenter w;
    w.FillTables(TwoPeriods());
    w.AddObservationWell();
    w.AddObservationWell();
    w.Wells[0].Influence = 0.5;
    w.Rates[0].Rate = -10.0;
    w.Rates[0].WellRates = {4.0, 2.0};
    w.Rates[1].WellRates = {1.0, 0.0};
    EXPECT_EQ(w.EffectiveRates(), (std::vector<double>{6.0, 0.5}));
    // A name that no well has counts 1; names compare without ASCII case.
    EXPECT_EQ(w.InfluenceOf("nobody"), 1.0);
    w.Wells[1].Name = "Obs-A";
    EXPECT_EQ(w.IndexOfWell("OBS-a"), 1);
    EXPECT_EQ(w.IndexOfWell("Obs-B"), -1);
}

TEST(DeconvolutionPresenter, WellsAreAddedWithZeroRatesAndRemovedWithTheirColumn) {
    TDeconvolutionPresenter w;
    w.FillTables(Record({0.0, 10.0, 20.0, 30.0}, {0.0, 5.0, 0.0, 8.0}));
    ASSERT_EQ(w.Rates.size(), 3u);
    EXPECT_EQ(w.StartTime(), 0.0);
    EXPECT_EQ(w.Rates[2].Time, 30.0);
    EXPECT_EQ(w.Rates[2].Rate, 8.0);
    for (int i = 0; i < 3; ++i) {
        w.AddObservationWell();
    }
    EXPECT_EQ(w.Wells[2].Name, "观测井3");
    EXPECT_EQ(w.FocusedWell, 2);
    EXPECT_EQ(w.Rates[1].WellRates, (std::vector<std::optional<double>>{0.0, 0.0, 0.0}));
    w.Rates[1].WellRates = {1.0, 2.0, 3.0};
    // Removing the first and adding one reuses the number 1; the column of the
    // removed well goes with it.
    w.FocusedWell = 0;
    w.RemoveObservationWell();
    EXPECT_EQ(w.Rates[1].WellRates, (std::vector<std::optional<double>>{2.0, 3.0}));
    w.AddObservationWell();
    EXPECT_EQ(w.Wells.back().Name, "观测井1");
    EXPECT_EQ(w.Rates[1].WellRates, (std::vector<std::optional<double>>{2.0, 3.0, 0.0}));
    // Filling the tables anew drops the wells.
    w.FillTables(TwoPeriods());
    EXPECT_TRUE(w.Wells.empty());
    EXPECT_TRUE(w.Rates[0].WellRates.empty());
}

TEST(DeconvolutionPresenter, InputsAreCheckedSettingsFirstThenWellsThenRates) {
    TDeconvolutionPresenter w;
    w.FillTables(TwoPeriods());
    w.AddObservationWell();
    int setting = -1;
    std::optional<TEmptyCell> cell;
    EXPECT_FALSE(w.CheckInputs(setting, cell));

    w.Rates[1].WellRates[0].reset();
    w.Wells[0].Influence.reset();
    w.Settings.CurvatureWeight.reset();
    auto message = w.CheckInputs(setting, cell);
    ASSERT_TRUE(message);
    EXPECT_EQ(setting, 1);
    EXPECT_EQ(message->TextKey, "message3310");
    w.Settings.CurvatureWeight = 1.3;

    message = w.CheckInputs(setting, cell);
    ASSERT_TRUE(message && cell);
    EXPECT_EQ(message->TextKey, "message3311");
    EXPECT_EQ(cell->Table, TEmptyCell::Wells);
    EXPECT_EQ(cell->Column, 1);
    w.Wells[0].Influence = 1.0;

    ASSERT_TRUE(w.CheckInputs(setting, cell));
    EXPECT_EQ(cell->Table, TEmptyCell::Rates);
    EXPECT_EQ(cell->Row, 1);
    EXPECT_EQ(cell->Column, 2);
}

TEST(DeconvolutionPresenter, RequestCarriesTheHistoryRatesSettingsAndChoices) {
    TDeconvolutionPresenter w;
    w.FillTables(Record({2.0, 24.0, 48.0}, {0.0, 50.0, 0.0}));
    TJson par = w.BasicPar(Pressures());
    EXPECT_EQ(par["t"], TJson({1.0, 2.0, 30.0, 40.0}));
    EXPECT_EQ(par["p"], TJson({29.0, 28.9, 29.5, 29.7}));
    EXPECT_EQ(par["qt"], TJson({24.0, 48.0}));
    EXPECT_EQ(par["qd"], TJson({50.0, 0.0}));
    EXPECT_EQ(par["z1"], 0.1);
    EXPECT_EQ(par["z2"], 1.3);
    EXPECT_TRUE(par["h"].is_number_integer());
    EXPECT_EQ(par["h"], 3);
    EXPECT_EQ(par["t0"], 2.0);
    EXPECT_FALSE(par.contains("periods") || par.contains("pi"));

    w.ChosenPeriods = {2};
    w.KnownInitialPressure = 30.5;
    w.Settings.Iterations = 2.5; // sent as it is, for the module to refuse
    par = w.BasicPar(Pressures());
    EXPECT_EQ(par["periods"], TJson({2}));
    EXPECT_EQ(par["pi"], 30.5);
    EXPECT_TRUE(par["h"].is_number_float());
}

TEST(DeconvolutionPresenter, RepliesAreReadOrTurnedIntoTheirMessages) {
    const std::vector<double> t = {1, 2, 3}, p = {30, 29, 28};
    TDeconvolutionResult result;
    TDeconvolutionMessage message;
    ASSERT_TRUE(ReadDeconvolutionReply(Reply(3, 5).dump(), t, p, result, message));
    EXPECT_EQ(result.MeasuredTimes, t);
    EXPECT_EQ(result.tta.size(), 5u);
    EXPECT_EQ(result.InitialPressure, 30.0);

    // The user reads the program's message for the module's code; the module's
    // own words are kept in the log only.
    struct TCase {
        const char* What;
        std::string Answer;
        const char* TextKey;
        std::string Detail;
        const char* Logged;
    };
    TJson wrongLength = Reply(2, 5);
    const std::string unreadable = PythonFailureText(TPythonFailure::Unreadable);
    const std::string noResult = PythonFailureText(TPythonFailure::NoResult);
    const TCase cases[] = {
        {"not JSON", "nonsense", "message3312", unreadable, "nonsense"},
        {"bad request",
         R"({"message": "\"h\" must be a whole number from 1 to 50", "messagecode": [1]})",
         "message3312", noResult, "\"h\" must be a whole number from 1 to 50"},
        {"no rate change", R"({"message": "m2 no change", "messagecode": [2]})", "message3313", "",
         "m2 no change"},
        {"period outside", R"({"message": "m3 outside", "messagecode": [3]})", "message3314", "",
         "m3 outside"},
        {"no solution", R"({"message": "m4 none", "messagecode": [4]})", "message3315", "",
         "m4 none"},
        {"stopped", R"({"message": "m5 stopped", "messagecode": [5]})", "message3316", "",
         "m5 stopped"},
        {"no code", R"({"Tp": []})", "message3312", noResult, "代码 无"},
        {"arrays of other lengths", wrongLength.dump(), "message3312", unreadable, "lengths"},
    };
    for (const TCase& c : cases) {
        TDeconvolutionResult kept = result;
        EXPECT_FALSE(ReadDeconvolutionReply(c.Answer, t, p, kept, message)) << c.What;
        EXPECT_EQ(message.TextKey, c.TextKey) << c.What;
        EXPECT_EQ(message.CaptionKey, "message3202") << c.What;
        EXPECT_EQ(message.Detail, c.Detail) << c.What;
        EXPECT_NE(ReadFileBytes(PythonLogFileName()).find(c.Logged), std::string::npos) << c.What;
        EXPECT_EQ(kept.tta, result.tta) << c.What;
    }
}

// What the window says beside a result: the misfit against the noise, the
// initial pressure estimated on the pressures of one flow period (however the
// periods were chosen), a rate held for want of a rate misfit. The reply's figures are read with
// the arrays.
TEST(DeconvolutionPresenter, NotesOfAResultFollowItsMisfitAndItsRequest) {
    const std::vector<double> t = {1, 2, 3}, p = {30, 29, 28};
    TJson reply = Reply(3, 5);
    reply["qref"] = 100.5;
    reply["misfit"] = 0.0033;
    reply["noise"] = 0.0022;
    reply["held"] = nullptr;
    TDeconvolutionResult r;
    TDeconvolutionMessage message;
    ASSERT_TRUE(ReadDeconvolutionReply(reply.dump(), t, p, r, message));
    EXPECT_EQ(r.ReferenceRate, 100.5);
    EXPECT_EQ(r.Misfit, 0.0033);
    EXPECT_EQ(r.Noise, 0.0022);
    EXPECT_EQ(r.HeldPeriod, 0);
    reply["held"] = 3;
    TDeconvolutionResult held;
    ASSERT_TRUE(ReadDeconvolutionReply(reply.dump(), t, p, held, message));
    EXPECT_EQ(held.HeldPeriod, 3);

    struct TCase {
        double Misfit, Noise;
        int Periods;
        bool KnownPi;
        TDeconvolutionNotes Notes;
    };
    const TCase cases[] = {
        {0.0033, 0.0022, 2, false, {false, false, false}},
        {0.0045, 0.0022, 2, false, {true, false, false}}, // just above twice the noise
        {0.0319, 0.0022, 2, false, {true, false, false}},
        {0.0033, 0.0022, 1, false, {false, true, false}},
        {0.0033, 0.0022, 1, true, {false, false, false}},
        {0.0033, 0.0022, 3, false, {false, false, false}},
        {0.001, 0.0, 2, false, {false, false, false}}, // exact data: no noise to judge by
        {std::nan(""), 0.0022, 2, false, {false, false, false}},
    };
    for (const TCase& c : cases) {
        r.Misfit = c.Misfit;
        r.Noise = c.Noise;
        const TDeconvolutionNotes n = DeconvolutionNotesOf(r, c.Periods, c.KnownPi);
        EXPECT_EQ(n.MisfitAboveNoise, c.Notes.MisfitAboveNoise) << c.Misfit << " " << c.Noise;
        EXPECT_EQ(n.PiUndetermined, c.Notes.PiUndetermined) << c.Periods;
        EXPECT_FALSE(n.RateHeld);
    }
    EXPECT_TRUE(DeconvolutionNotesOf(held, 0, false).RateHeld);
    // An empty result has nothing to say.
    const TDeconvolutionNotes none = DeconvolutionNotesOf({}, 1, false);
    EXPECT_FALSE(none.MisfitAboveNoise || none.PiUndetermined || none.RateHeld);

    // The presenter judges a result by the choices its request was made with,
    // not by what the window shows since.
    TDeconvolutionPresenter w;
    w.FillTables(TwoPeriods());
    w.ChosenPeriods = {2};
    w.StartRequest(Pressures());
    w.ChosenPeriods.clear();
    w.TakeResult(true, r);
    EXPECT_TRUE(w.Notes().PiUndetermined);

    // With no period chosen, the whole history's periods that hold pressures
    // count: a buildup alone (the record's pressures all after the shut-in at
    // 24 h; it ended 2.96 MPa high with no word) leaves pi undetermined, as a
    // period chosen by hand does; a drawdown and its buildup both recorded fix
    // it, and so does a known pi. Two pressures make no period.
    struct TWhole {
        std::vector<double> Times;
        std::vector<int> Chosen;
        bool KnownPi;
        int Periods;
    };
    const TWhole wholes[] = {
        {{25, 26, 30, 40}, {}, false, 1},
        {{25, 26, 30, 40}, {}, true, 1},
        {{1, 2, 3, 25, 26, 30}, {}, false, 2},
        {{1, 2, 3, 25, 26, 30}, {2}, false, 1},
        {{1, 2, 3, 25, 26, 30}, {1, 2, 2}, false, 2},
        {{1, 2, 25, 26, 30}, {}, false, 1},
        {{0, 24, 48, 49, 50}, {}, false, 0}, // (start, end]: 24 is the drawdown's; 49, 50 outside
    };
    for (const TWhole& c : wholes) {
        SCOPED_TRACE(::testing::PrintToString(c.Times));
        TDeconvolutionPresenter whole;
        whole.FillTables(TwoPeriods());
        whole.ChosenPeriods = c.Chosen;
        if (c.KnownPi) {
            whole.KnownInitialPressure = 30.0;
        }
        const TTestDataRecord history = Record(c.Times, std::vector<double>(c.Times.size(), 29.0));
        EXPECT_EQ(whole.PeriodsDeconvolved(history), c.Periods);
        whole.StartRequest(history);
        whole.TakeResult(true, r);
        EXPECT_EQ(whole.Notes().PiUndetermined, c.Periods < 2 && !c.KnownPi);
    }
}

// The run the document keeps: the result whole (a value the module left out
// stays one), the choices of its request, so that its notes come back, and the
// settings. A kept state that is not whole (a missing or mistyped array,
// lengths that disagree, a period outside the table) changes nothing.
TEST(DeconvolutionPresenter, TheRunIsKeptWholeAndABrokenStateIsRefused) {
    TDeconvolutionPresenter w;
    w.FillTables(TwoPeriods());
    EXPECT_EQ(w.StateJson(), "");
    w.ChosenPeriods = {2};
    w.Settings.RateWeight = 0.0;
    w.StartRequest(Pressures());
    TDeconvolutionResult r;
    r.MeasuredTimes = {1, 2, 30, 40};
    r.MeasuredPressures = {29, 28.9, 29.5, 29.7};
    r.Tp = {29, 28.9, 29.4, std::nan("")};
    r.q = r.Tq = {50, 50, 0, 0};
    r.tta = {0.01, 0.1, 1};
    r.pr = {0.5, 1.0, 1.5};
    r.dpr = {0.25, 0.5, 0.125};
    r.cp = {29.5, 29.0, 28.5};
    r.CorrectedPeriodRates = {50.4, 0};
    r.InitialPressure = 30.1;
    r.ReferenceRate = 50.4;
    r.Misfit = 0.003;
    r.Noise = std::nan("");
    r.HeldPeriod = 1;
    w.TakeResult(true, r);
    const std::string kept = w.StateJson();
    ASSERT_FALSE(kept.empty());

    TDeconvolutionPresenter back;
    back.FillTables(TwoPeriods());
    ASSERT_TRUE(back.RestoreState(kept));
    const TDeconvolutionResult& b = back.Result;
    EXPECT_EQ(b.MeasuredTimes, r.MeasuredTimes);
    EXPECT_EQ(b.tta, r.tta);
    EXPECT_EQ(b.dpr, r.dpr);
    EXPECT_EQ(b.CorrectedPeriodRates, r.CorrectedPeriodRates);
    EXPECT_EQ(b.PeriodRates, (std::vector<double>{50, 0}));
    EXPECT_TRUE(std::isnan(b.Tp[3]));
    EXPECT_TRUE(std::isnan(b.Noise));
    EXPECT_EQ(b.InitialPressure, 30.1);
    EXPECT_EQ(b.HeldPeriod, 1);
    EXPECT_EQ(back.ChosenPeriods, (std::vector<int>{2}));
    EXPECT_EQ(back.Settings.RateWeight, 0.0);
    EXPECT_EQ(back.Settings.CurvatureWeight, 1.3);
    EXPECT_FALSE(back.KnownInitialPressure);
    EXPECT_TRUE(back.Notes().PiUndetermined);
    EXPECT_TRUE(back.Notes().RateHeld);
    EXPECT_EQ(CorrectedRatesText(b, "StandUnit", "english"),
              CorrectedRatesText(w.Result, "StandUnit", "english"));

    const TJson whole = TJson::parse(kept);
    const auto broken = [&](const std::function<void(TJson&)>& edit) {
        TJson j = whole;
        edit(j);
        return j.dump();
    };
    const std::string cases[] = {
        "",
        "not json",
        "[]",
        broken([](TJson& j) { j.erase("dpr"); }),
        broken([](TJson& j) { j["tta"] = "0.01"; }),
        broken([](TJson& j) { j["pr"][1] = "1"; }),
        broken([](TJson& j) { j["pr"].erase(0); }),
        broken([](TJson& j) { j["Tq"].push_back(1); }),
        broken([](TJson& j) { j["tta"] = {1}, j["pr"] = {1}, j["dpr"] = {1}, j["cp"] = {1}; }),
        broken([](TJson& j) { j["qc"].push_back(1); }),
        broken([](TJson& j) { j["periods"] = {3}; }),
        broken([](TJson& j) { j["held"] = 1.5; }),
        broken([](TJson& j) { j["requestedPi"] = 1; }),
        broken([](TJson& j) { j["pi"] = "30"; }),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        TDeconvolutionPresenter other;
        other.FillTables(TwoPeriods());
        EXPECT_FALSE(other.RestoreState(text));
        EXPECT_TRUE(other.Result.Empty());
        EXPECT_TRUE(other.ChosenPeriods.empty());
    }
}

// The exported response: the reference rate on the first line, the units of the
// unit system in the titles, every response time on a line of its own; field
// units through the unit files' factors (1 psi = 6894.757 Pa, 1 STB = 0.158987 m3).
TEST(DeconvolutionPresenter, TheResponseIsExportedInTheUnitSystem) {
    TDeconvolutionResult r;
    r.tta = {0.01, 0.1, 1};
    r.pr = {0.5, 1.0, 1.5};
    r.dpr = {0.25, 0.5, 0.125};
    r.cp = {29.5, 29.0, 28.5};
    r.ReferenceRate = 100;
    // The rates of three periods, the second's meter 2 % high, the last a shut-in.
    r.PeriodRates = {60, 81.6, 0};
    r.CorrectedPeriodRates = {60.3, 80.2, 0};
    test::TTempDir folder;
    const auto lines = [](const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    };
    WriteDeconvolvedResponse(folder.Path() / "metric.txt", r, "StandUnit", "english");
    const std::vector<std::string> metric = lines(folder.Path() / "metric.txt");
    ASSERT_EQ(metric.size(), 10u);
    const auto text = [](const char* key) { return GetMessageText(key, "english"); };
    EXPECT_EQ(metric[0], text("message3333") + "100 m³/d");
    EXPECT_EQ(metric[1], text("message3334") + "(h)\t" + text("message3335") + "(MPa)\t" +
                             text("message3336") + "(MPa)\t" + text("message3337") + "(MPa)");
    EXPECT_EQ(metric[3], "0.1\t1\t0.5\t29");
    // The corrected rates after the response, each beside the rate measured.
    EXPECT_EQ(metric[5], "");
    EXPECT_EQ(metric[6], text("message7260") + "\t" + text("message7261") + "(m³/d)\t" +
                             text("message7262") + "(m³/d)");
    EXPECT_EQ(metric[7], "1\t60\t60.3");
    EXPECT_EQ(metric[8], "2\t81.6\t80.2");
    EXPECT_EQ(metric[9], "3\t0\t0");
    WriteDeconvolvedResponse(folder.Path() / "field.txt", r, "FieldUnit", "chinese");
    const std::vector<std::string> field = lines(folder.Path() / "field.txt");
    ASSERT_EQ(field.size(), 10u);
    std::istringstream second(field[8]);
    int period = 0;
    double measured = 0, corrected = 0;
    second >> period >> measured >> corrected;
    EXPECT_EQ(period, 2);
    EXPECT_NEAR(measured, 81.6 / 0.158987294928, 1e-6 * measured);
    EXPECT_NEAR(corrected, 80.2 / 0.158987294928, 1e-6 * corrected);
    const double stb = 100 / 0.158987294928, psi = 1e6 / 6894.757293168;
    EXPECT_NE(field[0].find("STB/d"), std::string::npos) << field[0];
    EXPECT_NEAR(std::stod(field[0].substr(field[0].rfind(' ', field[0].size() - 7))), stb,
                1e-5 * stb);
    EXPECT_NE(field[1].find("(psi)"), std::string::npos) << field[1];
    std::istringstream row(field[4]);
    double t = 0, dp = 0, d = 0, pw = 0;
    row >> t >> dp >> d >> pw;
    EXPECT_EQ(t, 1);
    EXPECT_NEAR(dp, 1.5 * psi, 1e-5 * dp);
    EXPECT_NEAR(d, 0.125 * psi, 1e-5 * d);
    EXPECT_NEAR(pw, 28.5 * psi, 1e-5 * pw);
    // The window's result keeps the rates its request measured (the module
    // replies with the corrected ones, "qc").
    TJson reply = Reply(4, 3);
    reply["qc"] = {50.4, 0.0};
    TDeconvolutionResult read;
    TDeconvolutionMessage message;
    const TTestDataRecord history = Pressures();
    ASSERT_TRUE(ReadDeconvolutionReply(reply.dump(), {1, 2, 30, 40}, {29, 28.9, 29.5, 29.7}, read,
                                       message));
    EXPECT_EQ(read.CorrectedPeriodRates, (std::vector<double>{50.4, 0.0}));
    TDeconvolutionPresenter w;
    w.FillTables(TwoPeriods());
    w.StartRequest(history);
    w.TakeResult(true, read);
    EXPECT_EQ(w.Result.PeriodRates, (std::vector<double>{50.0, 0.0}));
    // The window's line of them, in the unit system's rate unit.
    EXPECT_EQ(CorrectedRatesText(r, "StandUnit", "english"),
              text("message7263") + "(m³/d):  1: 60.30 (60.00)  2: 80.20 (81.60)  3: 0 (0)");
    const std::string fieldText = CorrectedRatesText(r, "FieldUnit", "english");
    EXPECT_NE(fieldText.find("(STB/d):"), std::string::npos) << fieldText;
    EXPECT_NE(fieldText.find("2: 504.44 (513.25)"), std::string::npos) << fieldText;
    EXPECT_EQ(CorrectedRatesText({}, "StandUnit", "english"), "");
    EXPECT_THROW(WriteDeconvolvedResponse(folder.Path() / "none.txt", {}, "StandUnit", "english"),
                 std::runtime_error);
    EXPECT_THROW(
        WriteDeconvolvedResponse(folder.Path() / "no" / "folder.txt", r, "StandUnit", "english"),
        std::runtime_error);
}

// The worker against a runner that answers from a handler; a run can be held
// until the test lets it go or until the stop marker goes away.
class DeconvolutionWorker : public ::testing::Test {
protected:
    DeconvolutionWorker() : Model_(Runner_, Folder_ / "log.txt") {
        Runner_.SetHandler([this](const TJson& request) -> std::optional<TPythonReply> {
            Requests_++;
            MarkerSeen_ = fs::exists(Marker());
            std::unique_lock<std::mutex> lock(Mutex_);
            Started_ = true;
            Changed_.notify_all();
            // Held runs end when released, or when the marker is gone (as the
            // module ends at its next iteration).
            while (Hold_ && fs::exists(Marker())) {
                Changed_.wait_for(lock, 5ms);
            }
            if (!fs::exists(Marker())) {
                return TPythonReply{true, R"({"message": "stopped", "messagecode": [5]})", {}};
            }
            const std::size_t n = request["par"]["BasicPar"]["t"].size();
            return TPythonReply{true, Answer_.empty() ? Reply(n, 4).dump() : Answer_, {}};
        });
    }

    fs::path Marker() const { return Folder_ / "run" / "stop.txt"; }

    std::unique_ptr<TDeconvolutionWorker> MakeWorker() {
        return std::make_unique<TDeconvolutionWorker>(Model_, Marker(),
                                                      [this](int step) { Busy_ += step; });
    }

    // Starts a run whose outcome lands in Outcome_.
    bool Start(TDeconvolutionWorker& worker) {
        Finished_ = false;
        TDeconvolutionPresenter w;
        w.FillTables(TwoPeriods());
        return worker.Start(w.BasicPar(Pressures()), Pressures(),
                            [this](TDeconvolutionOutcome outcome) {
                                std::lock_guard<std::mutex> lock(Mutex_);
                                Outcome_ = std::move(outcome);
                                Finished_ = true;
                            });
    }

    void WaitUntilStarted() {
        std::unique_lock<std::mutex> lock(Mutex_);
        ASSERT_TRUE(Changed_.wait_for(lock, 10s, [this] { return Started_; }));
    }

    test::TTempDir Folder_;
    TFakePythonRunner Runner_;
    TdmModel Model_;
    std::atomic<int> Busy_{0};
    std::atomic<int> Requests_{0};
    std::atomic<bool> MarkerSeen_{false};
    std::string Answer_;
    std::mutex Mutex_;
    std::condition_variable Changed_;
    bool Hold_ = false;
    bool Started_ = false;
    bool Finished_ = false;
    TDeconvolutionOutcome Outcome_;
};

TEST_F(DeconvolutionWorker, RunRaisesTheBusyCountAndHandsOverTheResult) {
    auto worker = MakeWorker();
    Hold_ = true;
    ASSERT_TRUE(Start(*worker));
    WaitUntilStarted();
    EXPECT_EQ(Busy_.load(), 1);
    EXPECT_TRUE(worker->Running());
    EXPECT_TRUE(MarkerSeen_.load()); // the module runs while the marker exists
    EXPECT_FALSE(Start(*worker));    // one request at a time
    {
        std::lock_guard<std::mutex> lock(Mutex_);
        Hold_ = false;
    }
    worker->Wait();
    EXPECT_EQ(Busy_.load(), 0);
    ASSERT_TRUE(Finished_);
    EXPECT_TRUE(Outcome_.Done);
    EXPECT_EQ(Outcome_.Result.MeasuredPressures, (std::vector<double>{29.0, 28.9, 29.5, 29.7}));
    EXPECT_EQ(Runner_.LastRequest()["MID"], "DE");
    EXPECT_EQ(Runner_.LastRequest()["par"]["MFModelID"], "single_deconvo");

    // A second run releases the first worker's thread and runs normally.
    Started_ = false;
    ASSERT_TRUE(Start(*worker));
    worker->Wait();
    EXPECT_TRUE(Finished_ && Outcome_.Done);
    EXPECT_EQ(Requests_.load(), 2);
}

TEST_F(DeconvolutionWorker, FailedRequestClearsThePreviousResult) {
    auto worker = MakeWorker();
    TDeconvolutionPresenter w;
    ASSERT_TRUE(Start(*worker));
    worker->Wait();
    w.TakeResult(Outcome_.Done, Outcome_.Result);
    ASSERT_FALSE(w.Result.Empty());

    Answer_ = R"({"message": "the rate history has no rate change", "messagecode": [2]})";
    ASSERT_TRUE(Start(*worker));
    worker->Wait();
    EXPECT_FALSE(Outcome_.Done);
    EXPECT_EQ(Outcome_.Message.TextKey, "message3313");
    w.TakeResult(Outcome_.Done, Outcome_.Result);
    EXPECT_TRUE(w.Result.Empty());
    EXPECT_TRUE(w.Result.MeasuredTimes.empty());

    // No answer at all (the request raised in Python).
    Runner_.SetHandler(nullptr);
    Runner_.SetFailure("DE", "Traceback ...");
    ASSERT_TRUE(Start(*worker));
    worker->Wait();
    EXPECT_FALSE(Outcome_.Done);
    EXPECT_EQ(Outcome_.Message.TextKey, "message3312");
    EXPECT_EQ(Busy_.load(), 0);
}

TEST_F(DeconvolutionWorker, StopEndsTheRequestAndHandsOverNothing) {
    auto worker = MakeWorker();
    Hold_ = true;
    ASSERT_TRUE(Start(*worker));
    WaitUntilStarted();
    worker->Stop();
    worker->Wait();
    EXPECT_FALSE(fs::exists(Marker()));
    EXPECT_TRUE(Outcome_.Stopped);
    EXPECT_FALSE(Outcome_.Done);
    EXPECT_TRUE(Outcome_.Result.Empty());
    EXPECT_EQ(Outcome_.Message.TextKey, "message3316");
    EXPECT_EQ(Busy_.load(), 0);
    // A Stop after the end changes nothing, and the next run goes on.
    worker->Stop();
    Hold_ = false;
    ASSERT_TRUE(Start(*worker));
    worker->Wait();
    EXPECT_TRUE(Outcome_.Done);
}

TEST_F(DeconvolutionWorker, ClosingDuringARunStopsAndWaits) {
    auto worker = MakeWorker();
    Hold_ = true;
    ASSERT_TRUE(Start(*worker));
    WaitUntilStarted();
    worker.reset(); // what the window does when it closes
    EXPECT_TRUE(Finished_);
    EXPECT_TRUE(Outcome_.Stopped);
    EXPECT_EQ(Busy_.load(), 0);
}

} // namespace
} // namespace tavix
