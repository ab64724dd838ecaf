// The test-data manager's logic on a real document in a temporary folder: the
// button rules, loading, copying, deleting and exporting data sets (checked
// after the document is saved and opened again), the test date and the
// hand-over to pre-processing.

#include "ReceptionTestSupport.h"

#include "tavix/gaugedata/TestDataManagerLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace tavix::test {
namespace {

// A document with the sources "A.txt" (pressure and rate, 100 points) and
// "B.txt" (pressure, 60 points), saved and opened again, and the manager over it.
class TManagerEnv : public TReceptionEnv {
public:
    explicit TManagerEnv(std::string unitSystem = "StandUnit") {
        A = AddSource(Document(), "A.txt", {"32.2", "32.3"}, 100, 20);
        B = AddSource(Document(), "B.txt", {"32.2"}, 60, 30);
        SaveAndReopen();
        Logic = std::make_unique<TTestDataManagerLogic>(&Session, Prompt, "chinese", unitSystem);
        Logic->Show();
    }
    ~TManagerEnv() { Logic.reset(); }

    TTestDataManagerLogic& M() { return *Logic; }
    // Saves, opens again and shows the manager on the document read back.
    void Reopen() {
        SaveAndReopen();
        Logic->Show();
    }
    std::vector<std::string> SourceNames() const {
        std::vector<std::string> names;
        for (const TManagerSource& s : Logic->Sources()) {
            names.push_back(s.Name);
        }
        return names;
    }
    std::vector<std::string> Loaded() const {
        std::vector<std::string> tables;
        for (const TManagerDataSet& set : Logic->LoadedSets()) {
            tables.push_back(set.TableName);
        }
        return tables;
    }
    TManagerNode Set(const std::string& table) const {
        for (const TManagerSource& s : Logic->Sources()) {
            for (const TManagerDataSet& set : s.DataSets) {
                if (set.TableName == table) {
                    return {s.Name, table};
                }
            }
        }
        ADD_FAILURE() << "no data set " << table;
        return {};
    }
    static TManagerNode Source(const std::string& name) { return {name, ""}; }

    std::vector<std::string> A, B;
    std::unique_ptr<TTestDataManagerLogic> Logic;
};

using Names = std::vector<std::string>;

TEST(TestDataManagerLogic, SetsAreGroupedBySourceWithTheirColumns) {
    TManagerEnv env("FieldUnit");
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt"}));
    const TManagerDataSet& rate = env.M().Sources()[0].DataSets[1];
    EXPECT_EQ(rate.KindName, "产量");
    EXPECT_EQ(rate.KindId, 11);
    EXPECT_EQ(rate.TableName, env.A[1]);
    EXPECT_EQ(rate.ParamCode, "32.3");
    EXPECT_EQ(rate.UnitLabel, "STB/d");
    EXPECT_DOUBLE_EQ(rate.UnitFactor, 6.289811);
    EXPECT_EQ(rate.TimeLabel, "h");
}

TEST(TestDataManagerLogic, ButtonStatesFollowTheSelection) {
    TManagerEnv env;
    const TManagerNode a1 = env.Set(env.A[0]), a2 = env.Set(env.A[1]), b1 = env.Set(env.B[0]);
    const TManagerNode a = TManagerEnv::Source("A.txt"), b = TManagerEnv::Source("B.txt");
    using F = TManagerFocus;
    const std::optional<bool> keep, on = true, off = false;
    struct TCase {
        const char* What;
        TManagerSelection Selection;
        TManagerButtons Expected; // Load, Edit, Copy, Delete, Export, Draw
    };
    const std::vector<TCase> cases = {
        {"no tree has the focus", {F::None, a1, {a1}}, {}},
        {"the loaded tree", {F::LoadedTree, std::nullopt, {}}, {keep, off, off, off, off, on}},
        {"no focused node", {F::SourceTree, std::nullopt, {}}, {}},
        {"two sets of one source", {F::SourceTree, a1, {a1, a2}}, {on, off, off, on, on, on}},
        {"sets of two sources", {F::SourceTree, a1, {a1, a2, b1}}, {on, off, off, off, off, on}},
        {"one source", {F::SourceTree, a, {a}}, {off, on, on, on, off, keep}},
        {"two sources", {F::SourceTree, a, {a, b}}, {off, on, off, on, off, keep}},
        {"a source and its set", {F::SourceTree, a, {a, a1}}, {off, on, off, off, off, keep}},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(env.M().Buttons(c.Selection), c.Expected) << c.What;
    }
}

TEST(TestDataManagerLogic, LoadingStopsAtTheFirstSetAlreadyLoaded) {
    TManagerEnv env;
    env.M().Load({env.Set(env.A[1])});
    ASSERT_EQ(env.Loaded(), (Names{env.A[1]}));
    env.Session.SetModified(false);
    env.M().Load({env.Set(env.A[0]), env.Set(env.A[1]), env.Set(env.B[0])});
    EXPECT_EQ(env.Loaded(), (Names{env.A[0], env.A[1]})) << "B's set comes after the loaded one";
    EXPECT_TRUE(env.Session.IsModified());
    env.Reopen();
    EXPECT_EQ(env.Loaded(), (Names{env.A[0], env.A[1]}));

    // Removing records the last removed table that has stored rows.
    env.M().Remove({env.A[0]});
    EXPECT_EQ(env.Loaded(), (Names{env.A[1]}));
    EXPECT_EQ(env.Document().DocumentFile->ReadBoforeNameTable(), env.A[0]);
    env.M().LoadAll();
    EXPECT_EQ(env.Loaded(), (Names{env.A[0], env.A[1], env.B[0]}));
    env.Session.SetModified(false);
    env.M().Load({env.Set(env.B[0])});
    EXPECT_FALSE(env.Session.IsModified()) << "nothing changed";
    env.M().RemoveAll();
    EXPECT_TRUE(env.Loaded().empty());
}

TEST(TestDataManagerLogic, ACopiedSourceGetsItsOwnTablesUnderANewName) {
    TManagerEnv env;
    env.Session.SetModified(false);
    env.Prompt.Answer = false;
    EXPECT_FALSE(env.M().Copy({TManagerEnv::Source("A.txt")}));
    EXPECT_EQ(env.Prompt.Questions, (Names{Msg("message332")}));
    EXPECT_FALSE(env.Session.IsModified());

    env.Prompt.Answer = true;
    ASSERT_TRUE(env.M().Copy({TManagerEnv::Source("A.txt")}));
    ASSERT_TRUE(env.M().Copy({TManagerEnv::Source("A.txt")}));
    EXPECT_TRUE(env.Session.IsModified());
    env.Reopen();
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt", "A.txt^", "A.txt^^"}));
    const TManagerSource& copy = env.M().Sources()[2];
    ASSERT_EQ(copy.DataSets.size(), 2u);
    // Numbered after the highest table: A has 0 and 1, B has 2.
    EXPECT_EQ(copy.DataSets[0].TableName, "TestTable3");
    EXPECT_EQ(copy.DataSets[1].TableName, "TestTable4");
    EXPECT_EQ(copy.DataSets[1].ParamCode, "32.3");
    EXPECT_EQ(copy.DataSets[1].KindId, 11);
    const TTestDataRecord original = env.Points(0), copied = env.Points(3);
    EXPECT_EQ(copied.Count, 100);
    EXPECT_EQ(copied.Value, original.Value);
}

TEST(TestDataManagerLogic, AFailedCopyIsSaidAndLeavesNothingBehind) {
    TManagerEnv env;
    env.Session.SetModified(false);
    // The second set's table is no longer in the document's list: its copy fails
    // after the first one was made.
    env.Document().TestData.GetItem(1).TableName = "TestTable77";
    EXPECT_FALSE(env.M().Copy({TManagerEnv::Source("A.txt")}));
    EXPECT_EQ(env.Prompt.Last(), Msg("message3807") + "A.txt");
    EXPECT_FALSE(env.Session.IsModified());
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt"}));
    for (const TOriginalData& pending : env.Document().DocumentFile->OriginalData()) {
        EXPECT_NE(pending.Name, "TestTable3") << "the first copy's data stay behind";
    }
    env.Reopen();
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt"}));
}

// The saved mid-depth correction states are keyed by table, the gradient states
// by source.
void SaveStates(TManagerEnv& env) {
    MultiphaseFlowDataRecord& states = env.Document().BaseData.MultiphaseSettings;
    states.MTDPC = {{env.A[0], R"({"dm":1})"}, {env.A[1], R"({"dm":2})"}, {env.B[0], "{}"}};
    states.MTLTDU = {{"A.txt", R"({"g":1})"}, {"B.txt", "{}"}};
    env.Reopen();
}

TEST(TestDataManagerLogic, ALoadedSetIsNotDeletedAndKeepsItsSavedStates) {
    TManagerEnv env;
    SaveStates(env);
    env.M().Load({env.Set(env.A[0])});
    env.Session.SetModified(false);
    const MultiphaseFlowDataRecord before = env.Document().BaseData.MultiphaseSettings;

    // The loaded set alone: refused, and nothing changes.
    const TManagerNode a1 = env.Set(env.A[0]);
    EXPECT_FALSE(env.M().Delete({TManagerFocus::SourceTree, a1, {a1}}));
    EXPECT_EQ(env.Prompt.Last(), Msg("message367"));
    EXPECT_FALSE(env.Session.IsModified());
    EXPECT_EQ(env.Document().BaseData.MultiphaseSettings, before);

    // The whole source: its other set goes with its state; the loaded one and
    // the source's gradient state stay.
    const TManagerNode a = TManagerEnv::Source("A.txt");
    EXPECT_TRUE(env.M().Delete({TManagerFocus::SourceTree, a, {a}}));
    env.Reopen();
    ASSERT_EQ(env.M().Sources()[0].DataSets.size(), 1u);
    EXPECT_EQ(env.M().Sources()[0].DataSets[0].TableName, env.A[0]);
    EXPECT_EQ(env.Points(0).Count, 100);
    const MultiphaseFlowDataRecord& states = env.Document().BaseData.MultiphaseSettings;
    EXPECT_EQ(states.MTDPC, (MTJsonRecord{{env.A[0], R"({"dm":1})"}, {env.B[0], "{}"}}));
    EXPECT_EQ(states.MTLTDU, before.MTLTDU);

    // A source whose every set goes takes its gradient state along.
    const TManagerNode b = TManagerEnv::Source("B.txt");
    EXPECT_TRUE(env.M().Delete({TManagerFocus::SourceTree, b, {b}}));
    env.Reopen();
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt"}));
    EXPECT_EQ(env.Document().BaseData.MultiphaseSettings.MTLTDU,
              (MTJsonRecord{{"A.txt", R"({"g":1})"}}));
}

TEST(TestDataManagerLogic, ADirectoryRowNamingAnotherTableIsNotDropped) {
    // A damaged or crafted document whose directory lists the well information
    // table as a data set.
    TManagerEnv env;
    env.Document().BaseData.WellBaseInfo.WellName = "A-1";
    env.Document().DocumentFile->AddTestTableEntry(2, 0, "WellBaseInfoTable", "crafted.txt", "32.2",
                                                   10, false);
    env.Reopen();
    const TManagerNode crafted{"crafted.txt", "WellBaseInfoTable"};
    ASSERT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt", "crafted.txt"}));

    EXPECT_FALSE(env.M().Delete({TManagerFocus::SourceTree, crafted, {crafted}}));
    EXPECT_EQ(env.Prompt.Last().rfind(Msg("message3808"), 0), 0u);
    EXPECT_FALSE(env.Session.IsModified());
    TWellBaseInfoRecord well;
    env.Document().DocumentFile->ReadWellBaseInfo(well);
    EXPECT_EQ(well.WellName, "A-1") << "the table is still there";
    env.Reopen();
    EXPECT_EQ(env.SourceNames(), (Names{"A.txt", "B.txt", "crafted.txt"}));
}

TEST(TestDataManagerLogic, ExportWritesTheTimeAndOneColumnPerSet) {
    TManagerEnv env("FieldUnit");
    const std::filesystem::path file = env.Temp.Path() / "sets.txt";
    // B's 60 points after A's 100: the first set decides the rows.
    ASSERT_TRUE(env.M().Export({env.Set(env.A[0]), env.Set(env.B[0])}, file));
    std::ifstream in(file);
    std::vector<Names> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        lines.emplace_back(std::istream_iterator<std::string>(fields),
                           std::istream_iterator<std::string>());
    }
    ASSERT_EQ(lines.size(), 101u);
    const std::string pressure = ReadParamName("32.2", "chinese");
    EXPECT_EQ(lines[0], (Names{ReadParamName("32.1", "chinese"), pressure, pressure}));
    // Point 1: 0.1 h; A's 21 and B's 31 MPa in psi (145.0377 per MPa).
    EXPECT_EQ(lines[1], (Names{"0.1", "3045.7917", "4496.1687"}));
    EXPECT_EQ(lines[60].size(), 3u);
    EXPECT_EQ(lines[61], (Names{"6.1", "11748.0537"})) << "B has 60 points";
    EXPECT_EQ(lines[100], (Names{"10", "17404.524"}));
    EXPECT_TRUE(env.Prompt.Texts.empty());

    EXPECT_FALSE(env.M().Export({env.Set(env.A[0])}, env.Temp.Path() / "no" / "such.txt"));
    EXPECT_EQ(env.Prompt.Last().rfind(Msg("message3116"), 0), 0u);
}

TEST(TestDataManagerLogic, StoredDatesAreReadAndTheOldCombinedFormSplit) {
    struct TCase {
        const char* TestDate;
        const char* StartTime;
        TCalendarDate Date;
        TClockTime Time;
        const char* StoredDate; // after showing
        const char* StoredTime;
    };
    const TCalendarDate today{2024, 6, 1};
    const TClockTime now{8, 0, 0};
    const std::vector<TCase> cases = {
        {"2021/03/04*10:20:30", "", {2021, 3, 4}, {10, 20, 30}, "2021/03/04", "10:20:30"},
        {"2021-3-4*9:05", "", {2021, 3, 4}, {9, 5, 0}, "2021/03/04", "09:05:00"},
        {"2020/2/29", "23:59:59", {2020, 2, 29}, {23, 59, 59}, "2020/2/29", "23:59:59"},
        {"", "", today, now, "", ""},
        {"2021/02/30", "10:00:00", today, now, "2021/02/30", "10:00:00"},
        {"2021/03/04", "25:00", {2021, 3, 4}, now, "2021/03/04", "25:00"},
        {"yesterday*10:00", "", today, now, "yesterday*10:00", ""},
    };
    TManagerEnv env;
    for (const TCase& c : cases) {
        TTestInfosRecord& infos = env.Document().BaseData.TestInfos;
        infos.TestDate = c.TestDate;
        infos.StartTime = c.StartTime;
        TCalendarDate date = today;
        TClockTime time = now;
        env.M().ReadStoredDate(date, time);
        EXPECT_EQ(date, c.Date) << c.TestDate;
        EXPECT_EQ(time, c.Time) << c.TestDate;
        EXPECT_EQ(infos.TestDate, c.StoredDate);
        EXPECT_EQ(infos.StartTime, c.StoredTime);
    }
}

TEST(TestDataManagerLogic, GoingOnNeedsLoadedPressureAndKeepsAnUnchangedRateHistory) {
    TManagerEnv env;
    TAnalysisDataManager& a = env.Document().AnalysisData;
    const TTestDataRecord rates{2, {0, 0, 24}, {0, 100, 50}};
    const TCalendarDate date{2021, 3, 4};
    const TClockTime time{10, 20, 30};
    env.M().Load({env.Set(env.A[1])});
    env.M().Show();
    a.RateHistory = rates;

    EXPECT_EQ(env.M().GoOn(date, time), TGoOnResult::Refused) << "only a rate set is loaded";
    EXPECT_EQ(env.Prompt.Last(), Msg("message333"));
    EXPECT_EQ(env.Prompt.Captions.back(), Msg("message1"));
    EXPECT_TRUE(SameRecord(a.RateHistory, rates)) << "the loaded rate sets did not change";

    // Showing again takes the loaded rate sets as they are now, not added to
    // those of the first showing.
    env.M().Load({env.Set(env.A[0]), env.Set(env.B[0])});
    env.M().Show();
    EXPECT_EQ(env.M().LoadedRateTables(), (std::set<std::string>{env.A[1]}));
    env.Session.SetModified(false);
    EXPECT_EQ(env.M().GoOn(date, time), TGoOnResult::Proceed);
    EXPECT_TRUE(SameRecord(a.RateHistory, rates));
    // The period is reset; the loaded pressure set is the analysis data at
    // once, without a save and a reopening.
    EXPECT_EQ(env.Session.CurrentState.CurrentPeriodId, -1);
    EXPECT_EQ(a.CurrentData.Count, 100);
    EXPECT_EQ(a.PressureHistory.Count, 100);
    EXPECT_DOUBLE_EQ(a.PressureHistory.Value[100], 120);
    EXPECT_EQ(env.Session.CurrentState.CurrentTableName, env.A[0]);
    EXPECT_EQ(env.Session.CurrentState.CurrentPressureName, "A.txt");
    EXPECT_TRUE(env.Session.IsModified());
    EXPECT_EQ(env.Document().BaseData.TestDate, "2021/03/04");
    EXPECT_EQ(env.Document().BaseData.TestInfos.TestDate, "2021/03/04");
    EXPECT_EQ(env.Document().BaseData.TestInfos.StartTime, "10:20:30");

    // The rate set removed since the window was shown: the old rate history goes.
    env.M().Remove({env.A[1]});
    EXPECT_EQ(env.M().GoOn(date, time), TGoOnResult::Proceed);
    EXPECT_EQ(a.RateHistory.Count, 0);

    env.M().RemoveAll();
    EXPECT_EQ(env.M().GoOn(date, time), TGoOnResult::Nothing);

    // A source imported just now, not saved yet: its pending points are taken.
    const std::vector<std::string> c = AddSource(env.Document(), "C.txt", {"32.2"}, 40, 7);
    env.M().Show();
    env.M().Load({env.Set(c[0])});
    EXPECT_EQ(env.M().GoOn(date, time), TGoOnResult::Proceed);
    EXPECT_EQ(a.PressureHistory.Count, 40);
    EXPECT_DOUBLE_EQ(a.PressureHistory.Value[1], 8);
    EXPECT_EQ(env.Session.CurrentState.CurrentTableName, c[0]);
    EXPECT_EQ(env.Session.CurrentState.CurrentPressureName, "C.txt");
}

} // namespace
} // namespace tavix::test
