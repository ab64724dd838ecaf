// The productivity window's logic without widgets: the choices of Capacity.ini
// and their cascade, the request with its pseudo-pressure table, the answer
// kept or cleared, and the test points taken from the document's periods.

#include "tavix/analyses/Productivity.h"

#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// Each rule of the file at work: a selector that matches or not, a line with
// too few pieces (Short, Bad, NoText), two methods with one text (Same), a
// single production mode (Vogel) and a single boundary (Vogel), an item of one
// part (X), a method key on a line of each well type (Vogel).
constexpr const char* kCapacity = R"([WellType]
V=0|直井
H=1 | 水平井
D2=2|分支井
Bad=2
[IPRMethod]
Vogel=V|0,3|沃格尔
Fet=V|0|费特科维奇
Same=V|0|沃格尔
Gas=V|2, 8|指数式
Short=V|0
H1=H|0|水平井方法
Vogel=H|0|沃格尔
[IPRtesttype]
FAF=Vogel,Fet|稳定试井
MIT=Fet|修正等时试井
NoText=Fet
[IPRModeProduction]
M1=Vogel|生产,0
M2=Fet|生产,0;注入,1
M3=Fet|单独
[IPRC0method]
B1=Vogel|圆形封闭,1
B2=Fet|定压,2;X
)";

TCapacityList List(std::initializer_list<std::pair<const char*, const char*>> entries) {
    TCapacityList list;
    for (const auto& [key, text] : entries) {
        list.push_back({key, text});
    }
    return list;
}

TEST(CapacityDM, EveryLoaderFiltersItsSectionByTheRulesOfTheFile) {
    test::TTempDir dir;
    TCapacityDM dm(dir.Write("Capacity.ini", kCapacity));
    struct TCase {
        const char* Name;
        std::function<void(TCapacityDM&)> Load;
        TCapacityList TCapacityDM::*List;
        TCapacityList Expected;
    };
    const TCase cases[] = {
        {"a selector of 2 only for well type 2 (Bad has no text)",
         [](TCapacityDM& d) { d.LoadWellTypes("2"); }, &TCapacityDM::WellTypes,
         List({{"D2", "分支井"}})},
        {"blanks around pieces", [](TCapacityDM& d) { d.LoadWellTypes("1"); },
         &TCapacityDM::WellTypes, List({{"H", "水平井"}})},
        {"no well type 5",
         [](TCapacityDM& d) { d.LoadWellTypes("5"); },
         &TCapacityDM::WellTypes,
         {}},
        {"methods of the well type and fluid in file order",
         [](TCapacityDM& d) { d.LoadIPRMethods("V", "0"); }, &TCapacityDM::IPRMethods,
         List({{"Vogel", "沃格尔"}, {"Fet", "费特科维奇"}, {"Same", "沃格尔"}})},
        {"a fluid further on in the list", [](TCapacityDM& d) { d.LoadIPRMethods("V", "8"); },
         &TCapacityDM::IPRMethods, List({{"Gas", "指数式"}})},
        {"a fluid no method names",
         [](TCapacityDM& d) { d.LoadIPRMethods("V", "1"); },
         &TCapacityDM::IPRMethods,
         {}},
        {"another well type", [](TCapacityDM& d) { d.LoadIPRMethods("H", "0"); },
         &TCapacityDM::IPRMethods, List({{"H1", "水平井方法"}, {"Vogel", "沃格尔"}})},
        {"test types of the method", [](TCapacityDM& d) { d.LoadTestTypes("Fet"); },
         &TCapacityDM::TestTypes, List({{"FAF", "稳定试井"}, {"MIT", "修正等时试井"}})},
        {"a single production mode adds nothing",
         [](TCapacityDM& d) { d.LoadProductionModes("Vogel"); },
         &TCapacityDM::ProductionModes,
         {}},
        {"two production modes as B=A", [](TCapacityDM& d) { d.LoadProductionModes("Fet"); },
         &TCapacityDM::ProductionModes, List({{"0", "生产"}, {"1", "注入"}})},
        {"a single boundary is offered", [](TCapacityDM& d) { d.LoadC0Methods("Vogel"); },
         &TCapacityDM::C0Methods, List({{"1", "圆形封闭"}})},
        {"an item of one part adds nothing", [](TCapacityDM& d) { d.LoadC0Methods("Fet"); },
         &TCapacityDM::C0Methods, List({{"2", "定压"}})},
    };
    for (const TCase& c : cases) {
        (dm.*(c.List)).push_back({"stale", "stale"}); // each list is cleared first
        c.Load(dm);
        EXPECT_EQ(dm.*(c.List), c.Expected) << c.Name;
    }
    // Two methods with one text: that text selects the first line's key.
    dm.LoadIPRMethods("V", "0");
    EXPECT_EQ(FindOptionName("沃格尔", dm.IPRMethods), "Vogel");
    EXPECT_EQ(FindOptionName("没有", dm.IPRMethods), "");
    EXPECT_EQ(FillComboItems(dm.IPRMethods),
              (std::vector<std::string>{"沃格尔", "费特科维奇", "沃格尔"}));
    EXPECT_TRUE(dm.MissingSections().empty());
}

TEST(CapacityDM, AMissingFileOrSectionGivesEmptyListsAndANotice) {
    test::TTempDir dir;
    TProductivityPresenter missing(dir / "Capacity.ini");
    missing.Show(0, 0);
    EXPECT_TRUE(missing.Capacity.WellTypes.empty());
    const auto notice = missing.CapacityNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->TextKey, "message3326");
    EXPECT_NE(notice->Detail.find("[IPRC0method]"), std::string::npos) << notice->Detail;

    TProductivityPresenter partial(dir.Write("Part.ini", "[WellType]\nV=0|直井\n"));
    partial.Show(0, 0);
    EXPECT_EQ(partial.Row(TCapacityRow::WellType).Value, "直井");
    EXPECT_TRUE(partial.Capacity.IPRMethods.empty());
    ASSERT_TRUE(partial.CapacityNotice());
    EXPECT_EQ(partial.CapacityNotice()->Detail.find("[WellType]"), std::string::npos);
}

TEST(CapacityDM, TheFileOfALanguageComesBeforeTheCommonOne) {
    test::TTempDir dir;
    dir.Write("Config/Capacity.ini", "");
    EXPECT_EQ(TCapacityDM::FileFor(dir.Path(), "english"), dir / "Config/Capacity.ini");
    dir.Write("Config/language/english/Capacity.ini", "");
    EXPECT_EQ(TCapacityDM::FileFor(dir.Path(), "english"),
              dir / "Config/language/english/Capacity.ini");
}

TEST(ProductivityPresenter, TheRowsFollowTheWellTypeAndTheMethod) {
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    using R = TCapacityRow;
    w.Show(0, 0);
    EXPECT_EQ(w.WellTypeText, "0");
    EXPECT_EQ(w.FluidKindText, "0");
    EXPECT_EQ(w.Row(R::WellType).Items, (std::vector<std::string>{"直井"}));
    EXPECT_EQ(w.Row(R::IPRMethod).Value, "沃格尔");
    // Vogel: its single production mode hides the row, its single boundary is shown.
    EXPECT_FALSE(w.Row(R::ProductionMode).Visible);
    EXPECT_TRUE(w.Row(R::Boundary).Visible);
    EXPECT_EQ(w.BoundaryKey(), "1");
    EXPECT_EQ(w.TestTypeKey(), "FAF");

    w.IPRMethodChanged("费特科维奇");
    EXPECT_EQ(w.IPRKey(), "Fet");
    EXPECT_TRUE(w.Row(R::ProductionMode).Visible);
    EXPECT_EQ(w.Row(R::ProductionMode).Items, (std::vector<std::string>{"生产", "注入"}));
    w.Row(R::ProductionMode).Value = "注入";
    EXPECT_EQ(w.ProInj(), 1);

    // The same choices in the texts of another file.
    w.Row(R::TestType).Value = "修正等时试井";
    std::string english = kCapacity;
    for (const auto& [zh, en] : {std::pair<std::string, std::string>{"费特科维奇", "Fetkovich"},
                                 {"修正等时试井", "MIT"}}) {
        english.replace(english.find(zh), zh.size(), en);
    }
    w.Reload(dir.Write("English.ini", english));
    EXPECT_EQ(w.Row(R::IPRMethod).Value, "Fetkovich");
    EXPECT_EQ(w.Row(R::TestType).Value, "MIT");
    EXPECT_EQ(w.Row(R::ProductionMode).Value, "注入");
    EXPECT_EQ(w.ProInj(), 1);

    // A text no well type has changes nothing.
    w.WellTypeChanged("没有");
    EXPECT_EQ(w.IPRKey(), "Fet");

    // Without well types, or without methods for the fluid, the dependent rows
    // keep their first state: shown and empty.
    for (auto [wellType, fluid] : {std::pair{7, 0}, std::pair{0, 1}}) {
        TProductivityPresenter none(dir / "Capacity.ini");
        none.Show(wellType, fluid);
        EXPECT_TRUE(none.Row(R::IPRMethod).Items.empty());
        for (R row : {R::ProductionMode, R::TestType, R::Boundary}) {
            EXPECT_TRUE(none.Row(row).Visible);
            EXPECT_TRUE(none.Row(row).Items.empty());
        }
        ASSERT_TRUE(none.CheckInputs());
        EXPECT_EQ(none.CheckInputs()->Message.TextKey, "message3320");
    }
}

// A record used from index 1.
TTestDataRecord Record(std::vector<double> t, std::vector<double> v) {
    TTestDataRecord r;
    r.Count = static_cast<int>(t.size());
    r.Time = {0.0};
    r.Value = {0.0};
    r.Time.insert(r.Time.end(), t.begin(), t.end());
    r.Value.insert(r.Value.end(), v.begin(), v.end());
    return r;
}

TEST(ProductivityPresenter, TestPointsComeFromTheProducingPeriods) {
    // A flow, a shut-in, two flows: the shut-in gives no point; the flow after
    // it carries the shut-in's last pressure.
    TProductivityDocument doc;
    doc.FlowPeriods = Record({0, 10, 20, 30, 40}, {0, 100, 0, 200, 300});
    doc.Pressures =
        Record({0, 5, 10, 15, 20, 25, 30, 35, 40}, {30, 28, 27.5, 29, 29.5, 26, 25.5, 24, 23.5});
    TProductivityPresenter w("none");
    w.FillPoints(doc);
    ASSERT_EQ(w.Points.size(), 3u);
    EXPECT_EQ(w.Points[0].Pwf, 27.5);
    EXPECT_EQ(w.Points[0].Q, 100);
    EXPECT_FALSE(w.Points[0].Pws);
    EXPECT_EQ(w.Points[1].Pwf, 25.5);
    EXPECT_EQ(w.Points[1].Pws, 29.5);
    EXPECT_EQ(w.Points[2].Pwf, 23.5);
    EXPECT_FALSE(w.Points[2].Pws);
    EXPECT_EQ(w.Pavg, 30.0); // no initial pressure entered: the history's first
    doc.InitialPressure = 31;
    w.FillPoints(doc);
    EXPECT_EQ(w.Pavg, 31.0);
}

TEST(ProductivityPresenter, ChecksBeforeTheRequest) {
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    w.Show(0, 0);
    w.Points = {{20.0, 100.0, {}}, {18.0, {}, {}}};
    auto problem = w.CheckInputs();
    ASSERT_TRUE(problem);
    EXPECT_TRUE(problem->ReservoirPressure);
    EXPECT_EQ(problem->Message.TextKey, "message3310");
    w.Pavg = 25.0;
    problem = w.CheckInputs();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message.TextKey, "message3311");
    EXPECT_EQ(problem->Row, 1);
    EXPECT_EQ(problem->Column, 2);
    w.Points[1].Q = 150.0;
    EXPECT_FALSE(w.CheckInputs());
    // Values beyond their physics are refused before the request, naming the
    // field (by its message and cell) and the value.
    struct TCase {
        const char* Name;
        std::optional<double> Pavg, Pwf, Q, Pws;
        const char* Key;
        int Row, Column;
    };
    const TCase cases[] = {
        {"an absurd average pressure",
         99999999999999999999999.0,
         20,
         100,
         {},
         "message5135",
         -1,
         -1},
        {"above the pressure range", 500.5, 20, 100, {}, "message5135", -1, -1},
        {"the top of the range", 500, 20, 100, {}, nullptr, -1, -1},
        {"a flowing pressure of 1e308", 25, 1e308, 100, {}, "message5136", 0, 1},
        {"a negative flowing pressure", 25, -0.5, 100, {}, "message5136", 0, 1},
        {"a rate of 1e20", 25, 20, 1e20, {}, "message5136", 0, 2},
        {"an injection rate", 25, 20, -100, {}, nullptr, -1, -1},
        {"a shut-in pressure of 1e9", 25, 20, 100, 1e9, "message5136", 0, 3},
    };
    for (const TCase& c : cases) {
        w.Pavg = c.Pavg;
        w.Points = {{c.Pwf, c.Q, c.Pws}, {18.0, 150.0, {}}};
        const auto found = w.CheckInputs();
        if (!c.Key) {
            EXPECT_FALSE(found) << c.Name;
            continue;
        }
        ASSERT_TRUE(found) << c.Name;
        EXPECT_EQ(found->Message.TextKey, c.Key) << c.Name;
        EXPECT_FALSE(found->Message.Detail.empty()) << c.Name;
        EXPECT_EQ(found->Row, c.Row) << c.Name;
        EXPECT_EQ(found->Column, c.Column) << c.Name;
        EXPECT_EQ(found->ReservoirPressure, c.Row < 0) << c.Name;
    }
}

TEST(ProductivityPresenter, RefusesTooFewPointsAndPointsThatDoNotFallWithThePressure) {
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    w.Show(0, 0);
    w.Pavg = 25.0;
    using P = std::vector<TTestPoint>;
    struct TCase {
        const char* Name;
        const char* Method;
        const char* TestType;
        P Points;
        const char* Key; // nullptr: taken
        std::vector<std::string> Marks;
        int Row;
    };
    const TCase cases[] = {
        {"Vogel from one point", "沃格尔", "稳定试井", {{20.0, 100.0, {}}}, nullptr, {}, -1},
        {"Vogel from none", "沃格尔", "稳定试井", {}, "message7370", {"沃格尔", "1", "0"}, -1},
        {"C and n from one point",
         "费特科维奇",
         "稳定试井",
         {{20.0, 100.0, {}}},
         "message7370",
         {"费特科维奇", "2", "1"},
         -1},
        {"an isochronal test from two points",
         "费特科维奇",
         "修正等时试井",
         {{20.0, 100.0, 24.0}, {18.0, 150.0, {}}},
         "message7370",
         {"费特科维奇", "3", "2"},
         -1},
        {"points in any order",
         "费特科维奇",
         "稳定试井",
         {{18.0, 150.0, {}}, {22.0, 60.0, {}}, {20.0, 100.0, {}}},
         nullptr,
         {},
         -1},
        {"a lower pressure with a smaller rate",
         "沃格尔",
         "稳定试井",
         {{22.0, 60.0, {}}, {18.0, 150.0, {}}, {20.0, 160.0, {}}},
         "message7371",
         {"2", "3"},
         2},
        {"two rates at one pressure",
         "费特科维奇",
         "稳定试井",
         {{20.0, 100.0, {}}, {20.0, 120.0, {}}},
         "message7371",
         {"1", "2"},
         1},
        {"one rate at two pressures",
         "费特科维奇",
         "稳定试井",
         {{20.0, 100.0, {}}, {18.0, 100.0, {}}},
         "message7371",
         {"1", "2"},
         1},
        // Each transient point from its own shut-in pressure: 23.5^2 - 20^2 is
        // below 25^2 - 21^2, so the rates rise from the second to the first
        // (from the average pressure they would fall); the stabilised point,
        // on its own footing, is compared with none.
        {"an isochronal test's own shut-in pressures",
         "费特科维奇",
         "修正等时试井",
         {{21.0, 80.0, 25.0}, {20.0, 60.0, 23.5}, {15.0, 50.0, {}}},
         nullptr,
         {},
         -1},
        {"an isochronal test whose larger drawdown gives the smaller rate",
         "费特科维奇",
         "修正等时试井",
         {{21.0, 80.0, 23.5}, {20.0, 60.0, 25.0}, {15.0, 50.0, {}}},
         "message7371",
         {"1", "2"},
         1},
    };
    for (const TCase& c : cases) {
        w.IPRMethodChanged(c.Method);
        w.Row(TCapacityRow::TestType).Value = c.TestType;
        w.Points = c.Points;
        const auto found = w.CheckInputs();
        if (!c.Key) {
            EXPECT_FALSE(found) << c.Name << ": " << found->Message.TextKey;
            continue;
        }
        ASSERT_TRUE(found) << c.Name;
        EXPECT_EQ(found->Message.TextKey, c.Key) << c.Name;
        EXPECT_EQ(found->Message.Marks, c.Marks) << c.Name;
        EXPECT_EQ(found->Row, c.Row) << c.Name;
    }
}

TEST(ProductivityRequest, KeysOfEachFluidAndThePseudoPressureByTrapezoids) {
    TProductivityParams p;
    p.fluidtype = "gas";
    p.PreFun = 1;
    p.P0 = {10, 20};
    p.Z0 = {1, 1};
    p.miug0 = {1, 1};
    p.pdata = {15};
    p.qdata = {1e4};
    p.Pavg = 25;
    const TJson gas = ProductivityEvaluationPar("BackPressure", 0, p);
    EXPECT_EQ(gas["Pp0"], TJson({0.0, 300.0}));
    EXPECT_EQ(gas["method"], "BackPressure");
    EXPECT_EQ(gas["ProInj"], 0);
    EXPECT_TRUE(gas["n"].is_number_integer());
    EXPECT_TRUE(gas["PreFun"].is_number_integer());
    EXPECT_TRUE(gas["c0method"].is_number_integer());
    // An empty predicted pressure travels as null.
    EXPECT_EQ(SerializePythonRequest(ProductivityEvaluationRequest(gas)).find("NaN"),
              std::string::npos);

    const auto keys = [](const TJson& par) {
        std::set<std::string> k;
        for (const auto& [key, value] : par.items()) {
            k.insert(key);
        }
        return k;
    };
    const std::set<std::string> common = {
        "method", "ProInj", "fluidtype", "n", "rw",       "h",     "K",     "d",
        "xf",     "Pavg",   "pwfpre",    "D", "c0method", "pdata", "qdata", "testtype"};
    const auto with = [&common](std::initializer_list<const char*> more) {
        std::set<std::string> k = common;
        k.insert(more.begin(), more.end());
        return k;
    };
    EXPECT_EQ(keys(gas), with({"PreFun", "T", "P0", "Z0", "miug0", "Pp0"}));
    p.PreFun = 2;
    EXPECT_EQ(keys(ProductivityEvaluationPar("LIT", 0, p)), with({"PreFun", "T", "Z", "miug"}));
    p.fluidtype = "oil";
    p.pwsdata = {14.0};
    EXPECT_EQ(keys(ProductivityEvaluationPar("Vogel", 0, p)), with({"Bo", "miuo", "pwsdata"}));
    p.fluidtype = "water";
    p.pwsdata.clear();
    EXPECT_EQ(keys(ProductivityEvaluationPar("Vogel", 0, p)), with({"Bw", "miuw"}));
}

TEST(ProductivityRequest, AFailedRequestClearsTheAnswerInsteadOfLeavingAStaleOne) {
    TFakePythonRunner fake;
    TdmModel model(fake);
    TProductivityParams p;
    p.fluidtype = "oil";
    fake.SetAnswer("Productivity_Evaluation", R"({"message": "done", "messagecode": [0]})");
    std::string error;
    ASSERT_TRUE(RunProductivityEvaluation(model, "Vogel", 0, p, &error)) << error;
    EXPECT_EQ(p.Answer, R"({"message": "done", "messagecode": [0]})");
    // The whole object goes as "par" of the envelope.
    EXPECT_EQ(fake.LastRequest()["MID"], "Productivity_Evaluation");
    EXPECT_EQ(fake.LastRequest()["par"]["method"], "Vogel");

    fake.SetFailure("Productivity_Evaluation", "ImportError: no module");
    EXPECT_FALSE(RunProductivityEvaluation(model, "Vogel", 0, p, &error));
    EXPECT_TRUE(p.Answer.empty());
    EXPECT_EQ(error, PythonFailureText(TPythonFailure::Failed));
    EXPECT_NE(ReadFileBytes(model.LogFileName()).find("ImportError"), std::string::npos);
}

std::string Reply(const std::string& extra) {
    return R"({"message": "done", "messagecode": [0], "method": "BackPressure",
               "testtype": "FAF", "pwf": [20, 10, 0.101325], "q": [0, 5000, 7000],
               "C": 12.5, "n": 0.8, "AOF": 7000)" +
           extra + "}";
}

TEST(ProductivityPresenter, AFailedAnswerClearsTheResultAndSaysWhy) {
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    w.Show(0, 8); // a gas well
    EXPECT_FALSE(w.TakeAnswer(true, Reply(R"(, "qpre": 4000, "delta": [1, 2])"), ""));
    ASSERT_FALSE(w.Result.Empty());
    EXPECT_TRUE(w.Result.Gas);
    EXPECT_EQ(w.Result.OpenFlow, 7000);
    EXPECT_EQ(w.Result.Qpre, 4000);

    struct TCase {
        const char* Name;
        bool Answered;
        std::string Answer;
        const char* Key;
    };
    const TCase cases[] = {
        {"no answer", false, "", "message3321"},
        {"not JSON", true, "[1]", "message3321"},
        {"a bad test point", true, R"({"message": "point 2", "messagecode": [4]})", "message3324"},
        {"too few points", true, R"({"message": "m", "messagecode": [3]})", "message3323"},
        {"a method not provided", true, R"({"message": "m", "messagecode": [2]})", "message3322"},
        {"a bad request", true, R"({"message": "m", "messagecode": [1]})", "message3328"},
        {"no solution", true, R"({"message": "m", "messagecode": [5]})", "message3325"},
        {"an unknown code", true, R"({"message": "m", "messagecode": [9]})", "message3321"},
        {"arrays of unequal length", true, Reply(R"(, "pwf": [1])"), "message3321"},
        {"no open flow", true, Reply(R"(, "AOF": null)"), "message3321"},
    };
    for (const TCase& c : cases) {
        ASSERT_FALSE(w.TakeAnswer(true, Reply(""), "")) << c.Name;
        const auto message = w.TakeAnswer(c.Answered, c.Answer, "why");
        ASSERT_TRUE(message) << c.Name;
        EXPECT_EQ(message->TextKey, c.Key) << c.Name;
        EXPECT_TRUE(w.Result.Empty()) << c.Name;
    }
    // The user reads the program's words (the message of the module's code, or
    // the program's word where that message is the general one); the module's
    // own text is logged with the inputs.
    w.LogFile = dir.Path() / "log.txt";
    w.Pavg = 25.0;
    w.Points = {{20.0, 100.0, {}}};
    const auto detail =
        w.TakeAnswer(true, R"({"message": "point 2 is out of order", "messagecode": [4]})", "");
    EXPECT_EQ(detail->Detail, "");
    EXPECT_EQ(w.TakeAnswer(true, R"({"messagecode": [9]})", "")->Detail,
              PythonFailureText(TPythonFailure::NoResult));
    EXPECT_EQ(w.TakeAnswer(true, "not json", "")->Detail,
              PythonFailureText(TPythonFailure::Unreadable));
    EXPECT_EQ(w.TakeAnswer(false, "", "")->Detail, PythonFailureText(TPythonFailure::Failed));
    std::ifstream log(w.LogFile);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("failed: point 2 is out of order"), std::string::npos) << logged;
    EXPECT_NE(
        logged.find("failed: the module gave no reason (code 9); Pavg 25 MPa, points (20, 100)"),
        std::string::npos)
        << logged;
    EXPECT_NE(logged.find("failed: the request got no answer"), std::string::npos) << logged;
}

TEST(ProductivityPresenter, TheParametersAndTheResultLines) {
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    w.Show(0, 0);
    w.IPRMethodChanged("费特科维奇");
    w.Row(TCapacityRow::TestType).Value = "修正等时试井";
    w.Points = {{18.0, 100.0, 19.5}, {15.0, 200.0, {}}, {12.0, 300.0, {}}};
    w.Pavg = 20.0;
    w.PwfPredicted = 10.0;
    TProductivityParams p;
    w.FillParams(p);
    EXPECT_EQ(p.fluidtype, "oil");
    EXPECT_EQ(p.testtype, "MIT");
    EXPECT_EQ(p.c0method, 2);
    EXPECT_EQ(p.pdata, (TaryDouble{18, 15, 12}));
    EXPECT_EQ(p.qdata, (TaryDouble{100, 200, 300}));
    ASSERT_EQ(p.pwsdata.size(), 3u);
    EXPECT_EQ(p.pwsdata[0], 19.5);
    EXPECT_TRUE(std::isnan(p.pwsdata[1]));
    EXPECT_EQ(p.pwfpre, 10.0);

    ASSERT_FALSE(w.TakeAnswer(true,
                              R"({"messagecode": [0], "pwf": [20, 0], "q": [0, 812.346],
                                  "C": 0.125, "n": 0.91234, "qmax": 812.346, "qpre": 600})",
                              ""));
    const auto lines = w.ResultLines([](const std::string&, const std::string& f) { return f; });
    EXPECT_EQ(lines,
              (std::vector<std::string>{"IPR类型：费特科维奇", "测试类型：修正等时试井",
                                        "C = 0.125", "n = 0.9123", "最大产量 qmax：812.35 m3/d",
                                        "预测产量：600.00 m3/d (pwf = 10.0000 MPa)"}));
}

TEST(ProductivityRequest, TheGasTableNeedsTheGasAndATopAboveTheStandardPressure) {
    TProductivityParams p;
    TGasOfWell gas{0.65, 80.0};
    EXPECT_TRUE(FillGasTable(gas, 25.0, 11, p));
    ASSERT_EQ(p.P0.size(), 11u);
    EXPECT_DOUBLE_EQ(p.P0.front(), 0.101325);
    EXPECT_DOUBLE_EQ(p.P0.back(), 25.0);
    EXPECT_NEAR(p.Z0.front(), 1.0, 0.01); // near the ideal gas at one atmosphere
    for (std::size_t i = 0; i < p.P0.size(); ++i) {
        EXPECT_GT(p.miug0[i], 0.005);
        EXPECT_LT(p.miug0[i], 0.05);
    }
    const TaryDouble kept = p.P0;
    EXPECT_FALSE(FillGasTable({0.0, 80.0}, 25.0, 11, p));
    EXPECT_FALSE(FillGasTable(gas, 0.05, 11, p));
    EXPECT_EQ(p.P0, kept);

    // A gas well on pseudo-pressure gets a table above its highest pressure; a
    // gas without a density gets the message instead.
    test::TTempDir dir;
    TProductivityPresenter w(dir.Write("Capacity.ini", kCapacity));
    w.Show(0, 8);
    w.Points = {{18.0, 1e4, {}}};
    w.Pavg = 20.0;
    TProductivityParams request;
    EXPECT_FALSE(w.BuildParams(gas, request));
    ASSERT_FALSE(request.P0.empty());
    EXPECT_GT(request.P0.back(), 20.0);
    const auto message = w.BuildParams({}, request);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->TextKey, "message3327");
    w.PreFun = 2;
    EXPECT_FALSE(w.BuildParams({}, request));
    EXPECT_EQ(FluidTypeOfKind(3), "oil");
    EXPECT_EQ(FluidTypeOfKind(1), "water");
    EXPECT_EQ(FluidTypeOfKind(9), "gas");
}

} // namespace
} // namespace tavix
