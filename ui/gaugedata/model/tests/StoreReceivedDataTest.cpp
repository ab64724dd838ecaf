// Checking and storing received data into a real document, checked after the
// document is saved and opened again.

#include "ReceptionTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavix::test {
namespace {

// Fills the record of a TTestDataInput, sets the range of rows and calls Store, then looks at the
// data sets in the document's TestData list. A successful store turns each assigned column other
// than the time into one data set, and TReceptionEnv::Points loads its points for comparison. The
// point vectors start with a filler, so point k stands at index k. Refused stores are judged by
// the prompt's text, the unchanged number of data sets and the untouched record. Several tests
// call SaveAndReopen in between, so that they see what the file holds rather than what is in
// memory.
std::vector<std::string> Cells(std::initializer_list<const char*> cells) {
    return {cells.begin(), cells.end()};
}

TEST(DataKinds, FromTheParameterCode) {
    // The code is matched as text: 32.10 gives 16 while 32.1 gives 4, which a comparison as
    // numbers could not tell apart. The kinds do not follow the order of the codes, and the time
    // code, 32.32 and the empty code share 4.
    const std::vector<std::pair<const char*, int>> table = {
        {"32.2", 10}, {"32.3", 11}, {"32.7", 12}, {"32.8", 13}, {"32.9", 15}, {"32.10", 16},
        {"32.4", 17}, {"32.5", 18}, {"32.6", 19}, {"32.32", 4}, {"32.1", 4},  {"", 4},
    };
    for (const auto& [code, kind] : table) {
        EXPECT_EQ(ConvertDataTitle(code), kind) << code;
    }
}

// Rows 3..10 of a record whose time column is not ascending; a pressure column
// in kPa (factor 1000), a rate, a temperature and a casing pressure, and one
// column left unassigned.
TEST(StoreReceivedData, EveryAssignedColumnBecomesADataSetOfTheRowsKept) {
    TReceptionEnv env;
    SetRecord(
        env.In(),
        {
            {"时间", "32.1",
             Cells({"0", "0.5", "1", "3", "2", "5", "4", "6", "8", "7", "9", "10"})},
            {"压力", "32.2",
             Cells({"1", "2", "25000", "25100", "25050", "25300", "25200", "25400", "25600",
                    "25500", "3", "4"}),
             1000, "kPa"},
            {"产量", "32.3",
             Cells({"0", "0", "10", "11", "12", "13", "14", "15", "16", "17", "0", "0"})},
            {"", "", Cells({"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"})},
            {"温度", "32.7",
             Cells({"80", "80", "81", "82", "83", "84", "85", "86", "87", "88", "80", "80"})},
            {"套压", "32.9", Cells({"5", "5", "6", "6", "6", "6", "6", "6", "6", "6", "5", "5"})},
        });
    // Rows 1, 2, 11 and 12 hold values far from the rest, such as pressures of 1 to 4, so a range
    // off by one row shows up in the points.
    env.In().SetStartRowValue(3);
    env.In().SetEndRowValue(10);
    ASSERT_TRUE(env.In().Store()) << env.Prompt.Last();
    // Store changes the open document only; the data reach the file with the save that follows.
    EXPECT_TRUE(env.Session.IsModified());
    env.SaveAndReopen();

    TTestDataManager& list = env.Document().TestData;
    // Of the five columns beside the time, the unassigned one gives no data set. The others keep
    // the order of their columns.
    ASSERT_EQ(list.Count(), 4);
    const std::vector<std::pair<std::string, int>> sets = {
        {"32.2", 10}, {"32.3", 11}, {"32.7", 12}, {"32.9", 15}};
    for (int i = 0; i < 4; ++i) {
        const TTestDataInformation& item = list.GetItem(i);
        EXPECT_EQ(item.SourceFile, "gauge");
        EXPECT_EQ(item.ParamCode, sets[static_cast<size_t>(i)].first);
        EXPECT_EQ(item.KindId, sets[static_cast<size_t>(i)].second) << item.ParamCode;
    }
    // Ordered by time, each value with the time of its row; 25000 kPa is 25 MPa.
    const std::vector<double> times = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<double> pressures = {25, 25.05, 25.1, 25.2, 25.3, 25.4, 25.5, 25.6};
    // The rates do not ascend once ordered by time: time 2 stands in row 5 with rate 12, time 3 in
    // row 4 with rate 11. Sorting the values apart from their times would pass for the pressures
    // but fail here.
    const std::vector<double> rates = {10, 12, 11, 14, 13, 15, 17, 16};
    const TTestDataRecord p = env.Points(0);
    const TTestDataRecord q = env.Points(1);
    ASSERT_EQ(p.Count, 8);
    ASSERT_EQ(q.Count, 8);
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(p.Time[k + 1], times[k]);
        // The pressure went through a division by 1000, so a difference in the last bits is
        // allowed, while times and rates have factor 1 and must match exactly.
        EXPECT_DOUBLE_EQ(p.Value[k + 1], pressures[k]);
        EXPECT_EQ(q.Value[k + 1], rates[k]);
    }
}

// The time with more decimals than the edit mode keeps, so that the two
// precisions show.
const std::vector<std::string> kTimes = {"0", "1.123456789", "2", "3", "4"};

TEST(StoreReceivedData, EditModeRewritesTheSourceItShows) {
    TReceptionEnv env;
    SetRecord(env.In(), {{"时间", "32.1", kTimes},
                         {"压力", "32.2", Cells({"20.12345678", "20.5", "21", "21.5", "22"})},
                         {"产量", "32.3", Cells({"10", "10", "0", "0", "0"})}});
    ASSERT_TRUE(env.In().Store());
    env.SaveAndReopen();
    EXPECT_EQ(env.Points(0).Time[2], 1.123456789) << "new data keep 10 decimals of time";
    // Kept as a copy, because the edit below rewrites both data sets of the source.
    const TTestDataRecord rateBefore = env.Points(1);

    TRecordingPrompt prompt;
    // A second reception logic on the same session, with a prompt of its own, stands for the edit
    // window. It finds the data by the source name, here the default name of SetRecord.
    TTestDataInput edit(&env.Session, prompt, "chinese", "StandUnit");
    ASSERT_TRUE(edit.PrepareEdit("gauge"));
    EXPECT_EQ(edit.Mode(), TReceptionMode::Edit);
    EXPECT_EQ(edit.DataName(), "gauge");
    // Row numbers, time and the two data sets make four columns; the entries count the data sets
    // alone, as both share the one time column.
    ASSERT_EQ(edit.ColumnCount(), 4);
    ASSERT_EQ(edit.EditEntries().size(), 2u);
    EXPECT_TRUE(edit.Columns().GetColumn(1).IsTime);
    EXPECT_EQ(edit.Columns().GetColumn(2).ParamCode, "32.2");
    EXPECT_EQ(edit.Columns().GetColumn(2).Cell(0), "20.12345678") << "shown without loss";
    // Row 3, column 2 is the pressure 21, which comes back below as Value[3].
    ASSERT_TRUE(edit.EditCell(3, 2, "30.5"));
    // Storing under the name of an existing source is accepted in edit mode, whereas a new record
    // with that name is refused with message5.
    ASSERT_TRUE(edit.Store()) << prompt.Last();
    env.SaveAndReopen();

    TTestDataManager& list = env.Document().TestData;
    ASSERT_EQ(list.Count(), 2) << "the data sets are rewritten, none added";
    EXPECT_EQ(list.GetItem(0).KindId, 10);
    EXPECT_EQ(list.GetItem(1).KindId, 11);
    const TTestDataRecord p = env.Points(0);
    ASSERT_EQ(p.Count, 5);
    EXPECT_EQ(p.Value[1], 20.12345678);
    EXPECT_EQ(p.Value[3], 30.5);
    // The ninth decimal is rounded off: 1.123456789 becomes 1.12345679.
    EXPECT_EQ(p.Time[2], 1.12345679) << "edit mode keeps 8 decimals of time";
    const TTestDataRecord q = env.Points(1);
    // Only the values are compared, since edit mode rounds times more coarsely than the first
    // store did.
    EXPECT_EQ(q.Value, rateBefore.Value);
}

// Each refusal leaves the document without data; every case also breaks the
// checks that come after its own (an empty data name at least), so the message
// shows which check comes first.
TEST(StoreReceivedData, RefusalsComeInTheirOrderAndStoreNothing) {
    const auto dates = Cells({"2019-01-02 10:00:00", "2019-01-02 11:00:00", "2019-01-02 12:00:00",
                              "2019-01-02 13:00:00"});
    const auto pressure = Cells({"20", "21", "22", "23"});
    // Before, when set, prepares the document in the case's own surroundings. Expected is a
    // function, so the message texts are looked up while that TReceptionEnv exists.
    struct TCase {
        const char* Name;
        std::vector<TColumnSpec> Record;
        int Start, End;
        std::string DataName;
        std::function<void(TReceptionEnv&)> Before;
        std::function<std::string()> Expected;
    };
    // The cases stand in the order of the checks: time column, data column, range, time texts,
    // number of rows, repeated start time, name. In "time that does not convert" the range is row
    // 2 alone, yet the bad text in row 3 is reported, so the whole time column is converted and
    // not just the range. A name of blanks counts as none.
    const std::vector<TCase> cases = {
        {"no time column",
         {{"压力", "32.2", pressure}},
         3,
         1,
         "",
         nullptr,
         [] { return Msg("message321"); }},
        {"two time columns",
         {{"时间", "32.1", dates}, {"时间", "32.1", dates}},
         3,
         1,
         "",
         nullptr,
         [] { return Msg("message322"); }},
        {"only the time column",
         {{"时间", "32.1", dates}, {"", "", pressure}},
         3,
         1,
         "",
         nullptr,
         [] { return Msg("message323"); }},
        {"start after end",
         {{"时间", "32.1", Cells({"2019-01-02 10:00:00", "x", "y", "z"})},
          {"压力", "32.2", pressure}},
         3,
         1,
         "",
         nullptr,
         [] { return Msg("message370"); }},
        {"time that does not convert",
         {{"时间", "32.1",
           Cells({"2019-01-02 10:00:00", "2019-01-02 11:00:00", "2019-13-02 1:00",
                  "2019-01-02 12:00:00"})},
          {"压力", "32.2", pressure}},
         2,
         2,
         "",
         nullptr,
         [] {
             return Msg("message324") + "\n" + Msg("message3101") + "3" + Msg("message3107") +
                    "2019-13-02 1:00";
         }},
        {"one row",
         {{"时间", "32.1", dates}, {"压力", "32.2", pressure}},
         2,
         2,
         "",
         nullptr,
         [] { return Msg("message315"); }},
        {"start time repeated",
         {{"时间", "32.1",
           Cells({"2019-01-02 10:00:00", "2019-01-02 11:00:00", "2019-01-02 10:00:00",
                  "2019-01-02 12:00:00"})},
          {"压力", "32.2", pressure}},
         1,
         4,
         "",
         nullptr,
         [] { return Msg("message316") + "3" + Msg("message317"); }},
        {"no data name",
         {{"时间", "32.1", dates}, {"压力", "32.2", pressure}},
         1,
         4,
         "  ",
         nullptr,
         [] { return Msg("message313"); }},
        {"data name of a data table",
         {{"时间", "32.1", dates}, {"压力", "32.2", pressure}},
         1,
         4,
         "TestTable0",
         [](TReceptionEnv& env) {
             // One stored set gives the document a table called TestTable0, the very name the case
             // then uses for its data.
             SetRecord(env.In(),
                       {{"时间", "32.1", Cells({"0", "1"})}, {"压力", "32.2", Cells({"1", "2"})}},
                       "first");
             // A failed ASSERT leaves this lambda only; the loop would go on with the case.
             ASSERT_TRUE(env.In().Store());
         },
         [] { return Msg("message314") + "TestTable0" + Msg("message369"); }},
        {"source stored before",
         {{"时间", "32.1", dates}, {"压力", "32.2", pressure}},
         1,
         4,
         "gauge",
         [](TReceptionEnv& env) {
             // The source is stored but not saved, so the check for a name in use has to see data
             // sets that are not in the file yet.
             SetRecord(env.In(),
                       {{"时间", "32.1", Cells({"0", "1"})}, {"压力", "32.2", Cells({"1", "2"})}},
                       "gauge");
             ASSERT_TRUE(env.In().Store());
         },
         [] { return Msg("message5"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReceptionEnv env;
        if (c.Before) {
            c.Before(env);
        }
        // Counted after Before, which leaves one data set in the last two cases; the others start
        // from none.
        const int setsBefore = env.Document().TestData.Count();
        SetRecord(env.In(), c.Record, c.DataName);
        // Copied into a string of its own, so the comparison after Store does not depend on the
        // storage of the record.
        const std::string timeBefore(env.In().Columns().GetColumn(1).Cell(0));
        // These setters take the values as they come, so a start of 3 with an end of 1 reaches
        // Store, where SetStartRow and SetEndRow would have refused the order.
        env.In().SetStartRowValue(c.Start);
        env.In().SetEndRowValue(c.End);
        // The store made by Before may have spoken to the user, and the count below must cover
        // this refusal alone.
        env.Prompt.Texts.clear();
        EXPECT_FALSE(env.In().Store());
        // Exactly one message: Store stops at the first check that fails, although later ones
        // would fail as well.
        ASSERT_EQ(env.Prompt.Texts.size(), 1u);
        EXPECT_EQ(env.Prompt.Texts[0], c.Expected());
        EXPECT_EQ(env.Document().TestData.Count(), setsBefore);
        // The times are converted in the course of the checks, and a refusal must not leave
        // converted numbers in place of the typed texts.
        EXPECT_EQ(env.In().Columns().GetColumn(1).Cell(0), timeBefore)
            << "the record keeps its time texts";
    }
}

TEST(StoreReceivedData, ABadCellIsRefusedWithItsRowAndColumnAndTheFileStaysAsItWas) {
    TReceptionEnv env;
    // Saving first gives a file to compare with and clears the modified state that is tested
    // below.
    env.Session.Save();
    const std::string before = ReadFileBytes(env.DocumentFile());
    // The bad text is the last cell of the last column, so the rate column and five pressures
    // convert before it is met. Storing column by column without checking them all first would
    // leave the rate behind.
    SetRecord(env.In(),
              {{"时间", "32.1",
                Cells({"2019-01-02 10:00:00", "2019-01-02 11:00:00", "2019-01-02 12:00:00",
                       "2019-01-02 13:00:00", "2019-01-02 14:00:00", "2019-01-02 15:00:00"})},
               {"产量", "32.3", Cells({"10", "10", "10", "10", "10", "10"})},
               {"压力", "32.2", Cells({"20", "21", "22", "23", "24", "25.1.3"})}});
    EXPECT_FALSE(env.In().Store());
    EXPECT_EQ(env.Prompt.Last(), Msg("message3101") + "6" + Msg("message3102") + "3" +
                                     Msg("message3103") + "压力" + Msg("message3104") + "25.1.3" +
                                     Msg("message3105") + Msg("message3106"));
    EXPECT_EQ(env.Document().TestData.Count(), 0) << "not even the good rate column";
    EXPECT_FALSE(env.Session.IsModified());
    EXPECT_EQ(env.In().Columns().GetColumn(1).Cell(5), "2019-01-02 15:00:00");
    // The file is read after closing, so anything written on closing would count as a change too.
    // The destructor of env closes the session once more, so Close has to bear a second call.
    env.Session.Close();
    // Comparing inside EXPECT_TRUE keeps the bytes of the whole file out of the failure text.
    EXPECT_TRUE(ReadFileBytes(env.DocumentFile()) == before) << "the document file changed";
}

TEST(StoreReceivedData, RepeatedTimesOtherThanTheStartRowsAreListedAndStored) {
    TReceptionEnv env;
    // Row 4 repeats the 2 of row 3, and row 6 repeats the 1 of row 2, which is not its neighbour.
    // The later row of each pair is listed. The start time 0 occurs once; a repeat of it would be
    // refused instead.
    SetRecord(env.In(), {{"时间", "32.1", Cells({"0", "1", "2", "2", "3", "1"})},
                         {"压力", "32.2", Cells({"20", "21", "22", "23", "24", "25"})}});
    ASSERT_TRUE(env.In().Store());
    EXPECT_EQ(env.Prompt.Texts, std::vector<std::string>{Msg("message3110") + "4, 6"});
    // Repeated times drop no points: all six rows are stored. The points are read here from the
    // open document without a save.
    EXPECT_EQ(env.Points(0).Count, 6);
}

TEST(StoreReceivedData, RoundingInFixedNotation) {
    // The first rows are cut to the 8 decimals of edit mode, the last to the 10 of new data, where
    // a six-digit whole part still leaves the tenth decimal distinct in a double. A tiny negative
    // number may come out as minus zero, which compares equal to 0.
    const std::vector<std::tuple<double, int, double>> table = {
        {1.123456789, 8, 1.12345679},
        {25.000000004, 8, 25},
        {-0.000000001, 8, 0},
        {123456.12345678912, 10, 123456.1234567891},
    };
    for (const auto& [x, decimals, expected] : table) {
        // The comparison is exact, so the result must be the very double the literal stands for;
        // an error in the last bit fails.
        EXPECT_EQ(RoundFixedDecimals(x, decimals), expected) << x << " to " << decimals;
    }
}

} // namespace
} // namespace tavix::test
