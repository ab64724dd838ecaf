// The record of the data reception window: rows and their numbers, the range of
// rows, typed cells, column properties and the data transform, the export and
// the hand-over of an import.

#include "ReceptionTestSupport.h"

#include "tavix/gaugedata/ColumnProperties.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace tavix::test {
namespace {

// Drives one TTestDataInput through its public calls and reads the outcome back from the columns,
// the row range and the texts the prompt recorded. Each test builds its own TReceptionEnv, whose
// session, temporary folder and prompt are shared by the steps of that test, so the order of the
// steps matters. Records come from NewRecord, from SetRecord or from an import job whose outcome
// is passed to FinishImport. Row numbers in commands and messages start at 1, while Cell and the
// vector of ColumnCells start at 0, and column 0 holds the row numbers.
TEST(ReceptionRecord, ANewWindowAndItsRowCommands) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    in.NewRecord();
    ASSERT_EQ(in.RowCount(), 16);
    ASSERT_EQ(in.ColumnCount(), 3);
    EXPECT_EQ(in.Columns().GetColumn(0).ParamName, "No.");
    for (int c : {1, 2}) {
        const TDataColumn& column = in.Columns().GetColumn(c);
        EXPECT_EQ(column.ParamName, Msg("message306"));
        EXPECT_EQ(column.ParamCode, Msg("message306"));
        EXPECT_EQ(column.UnitName, Msg("message132"));
        EXPECT_TRUE(column.NotUsed);
    }
    // A new record starts with the whole of its 16 rows as the range.
    EXPECT_EQ(in.StartRow(), 1);
    EXPECT_EQ(in.EndRow(), 16);

    // Deleting row 3 of 10: rows 1..9, former row 4 is row 3.
    std::vector<std::string> cells;
    for (int r = 1; r <= 10; ++r) {
        cells.push_back(std::to_string(r * 10));
    }
    SetRecord(in, {{"压力", "32.2", cells}});
    in.DeleteRow(3);
    EXPECT_EQ(ColumnCells(in, 0),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(ColumnCells(in, 1)[2], "40");
    // The end of the range follows the shrinking record; left at 10 it would point past the last
    // row.
    EXPECT_EQ(in.EndRow(), 9);
    // The new row takes position 2 itself: its data cell is "0", the old row 2 with "20" moves to
    // row 3, and the number column is counted afresh up to 10.
    in.InsertRow(2);
    EXPECT_EQ(ColumnCells(in, 1)[1], "0");
    EXPECT_EQ(ColumnCells(in, 1)[2], "20");
    EXPECT_EQ(ColumnCells(in, 0).back(), "10");
    in.AddRow();
    EXPECT_EQ(in.RowCount(), 11);
    EXPECT_EQ(ColumnCells(in, 0).back(), "11");

    // The pop-up menu's range rows are refused out of order.
    ASSERT_TRUE(in.SetEndRow(5));
    EXPECT_FALSE(in.SetStartRow(7));
    EXPECT_EQ(env.Prompt.Last(), Msg("message309"));
    EXPECT_EQ(in.StartRow(), 1);
    // The start has to move to 4 first: 3 is out of order only against that start, and with the
    // start still at 1 it would be a valid end.
    ASSERT_TRUE(in.SetStartRow(4));
    EXPECT_FALSE(in.SetEndRow(3));
    EXPECT_EQ(env.Prompt.Last(), Msg("message310"));
    EXPECT_EQ(in.EndRow(), 5);
}

TEST(ReceptionRecord, TypedCellsAndReadOnlyResultColumns) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    SetRecord(in, {{"时间", "32.1", {"0", "1"}},
                   {"压力", "32.2", {"20", "21"}},
                   {"校正后压力", "32.2", {"22", "23"}},
                   {"折算后压力", "32.2", {"24", "25"}}});
    // Arguments are row, then column, so this puts a date and time text into the pressure column.
    // Entry accepts it there, while "abc" is refused with a message and leaves the old cell.
    EXPECT_TRUE(in.EditCell(2, 2, "2019-01-02 10:00:00"));
    EXPECT_FALSE(in.EditCell(1, 2, "abc"));
    EXPECT_EQ(env.Prompt.Last(), Msg("message368"));
    EXPECT_EQ(ColumnCells(in, 2)[0], "20");
    // Columns 3 and 4 carry the same code 32.2 as the editable pressure in column 2, so the code
    // alone does not tell a result column; these two differ from it in their titles.
    for (int c : {3, 4}) {
        EXPECT_TRUE(in.IsResultColumn(c));
        EXPECT_FALSE(in.EditCell(1, c, "1"));
        EXPECT_FALSE(in.CanEditProperties(c));
    }
    EXPECT_FALSE(in.CanEditProperties(0));
    EXPECT_FALSE(in.EditCell(1, 0, "5")) << "the row numbers";
}

TEST(ReceptionRecord, ExportWritesTheTitlesAndTheRowsOfTheRange) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    std::vector<std::string> t, p;
    for (int r = 1; r <= 25; ++r) {
        t.push_back(std::to_string(r));
        // The pressure is the row number plus 20, so each exported line shows which row it came
        // from: row 5 gives 25 and row 20 gives 40.
        p.push_back(std::to_string(20 + r));
    }
    SetRecord(in, {{"时间", "32.1", t}, {"压力", "32.2", p}});
    in.SetStartRowValue(5);
    in.SetEndRowValue(20);
    const auto file = env.Temp.Path() / "out.txt";
    ASSERT_TRUE(in.Export(file));
    std::ifstream stream(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    // One title line and the 16 rows from 5 to 20, both ends included. The column of row numbers
    // is not written.
    ASSERT_EQ(lines.size(), 17u);
    // The first field is 15 characters wide: 2 characters and 13 blanks here, 1 and 14 for "5". In
    // UTF-8 the title takes 6 bytes, so padding by bytes would add only 9 blanks and shift the
    // second column. The last field gets no padding.
    EXPECT_EQ(lines[0], "时间" + std::string(13, ' ') + "压力") << "padded by characters";
    EXPECT_EQ(lines[1], "5" + std::string(14, ' ') + "25");
    EXPECT_EQ(lines[16], "20" + std::string(13, ' ') + "40");

    // The folder "missing" does not exist, so the file cannot be created. The message only has to
    // begin with the given text, which is what rfind from position 0 tests.
    EXPECT_FALSE(in.Export(env.Temp.Path() / "missing" / "out.txt"));
    EXPECT_EQ(env.Prompt.Last().rfind(Msg("message3116"), 0), 0u);
}

TEST(ColumnProperties, RowsAndUnitChoicesFromTheProgramData) {
    TReceptionEnv env;
    const auto rows = ReadColumnPropertyRows("chinese", "FieldUnit");
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].Code, "32.1");
    EXPECT_EQ(rows[0].Name, "时间");
    EXPECT_EQ(rows[1].Code, "32.2");
    EXPECT_EQ(rows[1].Unit, "psi") << "the unit system's default";
    EXPECT_EQ(rows.back().Code, Msg("message306"));
    EXPECT_EQ(rows.back().Unit, Msg("message132"));
    EXPECT_EQ(rows.back().Factor, "1");
    // Blanks around the code are ignored, but the code is compared as text. Read as a number,
    // 32.10 would equal 32.1 and give row 0 instead of row 9.
    EXPECT_EQ(FindRowByCode(rows, " 32.10 "), 9);
    EXPECT_EQ(FindRowByCode(rows, "9.9"), -1);

    const auto pressure = ReadUnitChoices("32.2", "chinese");
    ASSERT_EQ(pressure.size(), 6u);
    EXPECT_EQ(pressure[1].Label, "kPa");
    // A factor tells how many of the unit make one base unit: 1000 kPa or about 145.04 psi for one
    // MPa.
    EXPECT_EQ(pressure[1].Factor, "1000");
    EXPECT_EQ(pressure[2].Label, "psi");
    EXPECT_NEAR(std::stod(pressure[2].Factor), 145.0377377, 1e-7);
    EXPECT_TRUE(ReadUnitChoices(Msg("message306"), "chinese").empty());
    EXPECT_TRUE(ReadUnitChoices("忽略", "english").empty());
    // This has to be checked before the next call, which does raise a notice. An ignored column
    // has no units and that is no error, whereas an unknown code is reported, though both give an
    // empty list.
    EXPECT_TRUE(env.Notifier.Messages().empty());
    EXPECT_TRUE(ReadUnitChoices("99.1", "chinese").empty()) << "no count";
    EXPECT_EQ(env.Notifier.Texts().back(), "配置文件TestDataParamListUnit.cfg不存在！");
}

TEST(ColumnProperties, AChosenRowAssignsTheColumn) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    in.NewRecord();
    const auto rows = ReadColumnPropertyRows("chinese", "StandUnit");
    ASSERT_TRUE(in.SetColumnProperty(1, rows[0]));
    const TDataColumn& time = in.Columns().GetColumn(1);
    EXPECT_TRUE(time.IsTime);
    EXPECT_FALSE(time.NotUsed);
    EXPECT_EQ(time.ParamName, "时间");

    // A changed copy stands for a row in which another unit was chosen; rows[1] keeps its own unit
    // and factor for the loop at the end.
    TColumnPropertyRow kpa = rows[1];
    kpa.Unit = "kPa";
    kpa.Factor = "1000";
    ASSERT_TRUE(in.SetColumnProperty(2, kpa));
    EXPECT_EQ(in.Columns().GetColumn(2).Proportion, 1000);
    EXPECT_EQ(in.Columns().GetColumn(2).UnitName, "kPa");

    // Choosing the last row takes the assignment back in full. If IsTime stayed set, the ignored
    // column would still count as a time column, and a leftover factor would go on scaling its
    // cells.
    ASSERT_TRUE(in.SetColumnProperty(1, rows.back()));
    EXPECT_TRUE(in.Columns().GetColumn(1).NotUsed);
    EXPECT_FALSE(in.Columns().GetColumn(1).IsTime);
    EXPECT_EQ(in.Columns().GetColumn(1).Proportion, 1);

    // A factor has to be a number above zero, because stored values are divided by it. A refused
    // row leaves the column as it was, here still with the 1000 of the kPa choice.
    for (const char* factor : {"0", "abc", "-2"}) {
        TColumnPropertyRow bad = rows[1];
        bad.Factor = factor;
        EXPECT_FALSE(in.SetColumnProperty(2, bad)) << factor;
        EXPECT_EQ(in.Columns().GetColumn(2).Proportion, 1000);
    }
}

TEST(DataTransform, TheFormulaOnARange) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    SetRecord(in, {{"", "", {"1", "2", "3", "4"}}});
    // The arguments are column, first row, last row, then a, b, c and d of a / b * X^c + d. With
    // 2, 4, 2 and 1 the cell 3 becomes 0.5 * 9 + 1 = 5.5. Row 4 lies outside the range and keeps
    // its 4.
    ASSERT_TRUE(in.TransformData(1, 1, 3, "2", "4", "2", "1"));
    EXPECT_EQ(ColumnCells(in, 1), (std::vector<std::string>{"1.5", "3", "5.5", "4"}));
    // The rows in either order; a negative X with a whole exponent.
    SetRecord(in, {{"", "", {"1", "-2", "3", "4"}}});
    // Rows 3 to 2 are taken as 2 to 3, so -2 and 3 are cubed and rows 1 and 4 stay.
    ASSERT_TRUE(in.TransformData(1, 3, 2, "1", "1", "3", "0"));
    EXPECT_EQ(ColumnCells(in, 1), (std::vector<std::string>{"1", "-8", "27", "4"}));

    // Refusals change nothing: b of 0 or text silently, the others with a message.
    SetRecord(in, {{"", "", {"1", "2", "x", "-4"}}});
    const auto before = ColumnCells(in, 1);
    // SetRecord and the earlier steps may have left texts, and the silent refusals are proved by
    // an empty list.
    env.Prompt.Texts.clear();
    EXPECT_FALSE(in.TransformData(1, 1, 2, "1", "0", "1", "0"));
    EXPECT_FALSE(in.TransformData(1, 1, 2, "1", "b", "1", "0"));
    EXPECT_TRUE(env.Prompt.Texts.empty());
    EXPECT_FALSE(in.TransformData(1, 1, 2, "a", "1", "1", "0"));
    EXPECT_EQ(env.Prompt.Last(), Msg("message32"));
    // Rows 1 and 2 would convert and the text stands in row 3, so a transform that wrote cell by
    // cell would leave the first two changed. The message names row, column, column title and cell
    // text; the title is that of an unassigned column.
    EXPECT_FALSE(in.TransformData(1, 1, 4, "1", "1", "1", "0"));
    EXPECT_EQ(env.Prompt.Last(), Msg("message3101") + "3" + Msg("message3102") + "1" +
                                     Msg("message3103") + Msg("message306") + Msg("message3104") +
                                     "x" + Msg("message3105"));
    // Row 4 alone is taken, which keeps the "x" of row 3 out of the way. The root of -4 is not a
    // real number, so the row is refused.
    EXPECT_FALSE(in.TransformData(1, 4, 4, "1", "1", "0.5", "0"));
    EXPECT_EQ(env.Prompt.Last(),
              Msg("message145") + "\n" + Msg("message3101") + "4" + Msg("message3109"));
    // The record has 4 rows, so an end of 5 is refused for the range, although the "x" in row 3
    // lies inside it too.
    EXPECT_FALSE(in.TransformData(1, 1, 5, "1", "1", "1", "0"));
    EXPECT_EQ(env.Prompt.Last(), Msg("message144"));
    EXPECT_EQ(ColumnCells(in, 1), before);
}

// The import hand-over: the template a file fits is offered and applied on Yes.
TEST(ReceptionImport, AFinishedImportReplacesTheRecord) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    in.NewRecord();
    // The header has four names, yet date and time become one column, so the record ends up with
    // three data columns after the row numbers.
    const auto file = env.Temp.Write("井A压力.txt", "日期 时间 压力(MPa) 温度(℃)\n"
                                                    "2019-05-01 10:00:00 25.3012 85.12\n"
                                                    "2019-05-01 10:00:10 25.3020 85.13\n"
                                                    "2019-05-01 10:00:20 25.3031 85.13\n");
    // The job is called directly here and its outcome put together by hand, so reading and
    // hand-over run one after the other in the test.
    TImportControl control;
    TImportOutcome outcome;
    outcome.State = TImportState::Finished;
    outcome.Record =
        std::make_unique<TImportedRecord>(in.ImportJob(TImportKind::Any, file)(control));
    EXPECT_EQ(in.Caption(), Msg("message325"));
    in.FinishImport(std::move(outcome));
    ASSERT_EQ(env.Prompt.Questions.size(), 1u);
    EXPECT_EQ(env.Prompt.Questions[0],
              Msg("message326") + "日期时间-压力-温度" + Msg("message327"));
    EXPECT_EQ(in.Caption(), Msg("message442"));
    // Nothing of the new record's 3 columns and 16 rows is left, and the range ends at the last
    // imported row.
    ASSERT_EQ(in.ColumnCount(), 4);
    EXPECT_EQ(in.RowCount(), 3);
    EXPECT_EQ(in.EndRow(), 3);
    // The data name is the file name without its extension, and the document's well name takes the
    // same text.
    EXPECT_EQ(in.DataName(), "井A压力");
    EXPECT_EQ(env.Document().BaseData.WellBaseInfo.WellName, "井A压力");
    EXPECT_EQ(in.HeaderLines(), TaryString{"日期 时间 压力(MPa) 温度(℃)"});
    EXPECT_TRUE(in.Columns().GetColumn(1).IsTime);
    EXPECT_EQ(in.Columns().GetColumn(2).ParamCode, "32.2");
    EXPECT_EQ(in.Columns().GetColumn(3).ParamName, "温度");
    EXPECT_EQ(in.Columns().GetColumn(1).Cell(1), "2019-05-01 10:00:10");

    // On No the columns stay unassigned.
    env.Prompt.Answer = false;
    // The first outcome was moved away, so its state and record are set again before it is used a
    // second time.
    outcome.State = TImportState::Finished;
    outcome.Record =
        std::make_unique<TImportedRecord>(in.ImportJob(TImportKind::Text, file)(control));
    in.FinishImport(std::move(outcome));
    EXPECT_EQ(in.Columns().GetColumn(2).ParamName, Msg("message306"));
    EXPECT_TRUE(in.Columns().GetColumn(2).NotUsed);
}

// Gauge files whose captions name their columns are assigned without a click:
// each recognised caption form gives its column's quantity, unit and factor; an
// unknown caption, or a unit its quantity does not offer, leaves the column
// unassigned.
TEST(ReceptionImport, CaptionsAssignTheirColumns) {
    // What one data column should become. Entry k describes column k + 1 of the record, because
    // column 0 holds the row numbers. Unit and Factor are not compared for an unassigned column.
    struct TColumnWanted {
        const char* Code; // "" unassigned
        const char* Unit;
        double Factor;
    };
    struct TCase {
        const char* Header;
        const char* Row;
        std::vector<TColumnWanted> Columns;
    };
    // The captions vary in brackets, full-width brackets, underscores, language and separator. A
    // caption without a unit takes h or MPa, as in "time pressure". Factors count units per base
    // unit, so min has 60 against the hour. "Date Time" are two words but one column. "T_degC"
    // stays unassigned while "Temperature [degC]" is assigned.
    const std::vector<TCase> cases = {
        {"Time(h) Pressure(MPa)", "0.5 25.1", {{"32.1", "h", 1}, {"32.2", "MPa", 1}}},
        {"t_h p_MPa", "0.5 25.1", {{"32.1", "h", 1}, {"32.2", "MPa", 1}}},
        {"t_min\tp_kPa\tT_degC",
         "30\t25100\t80",
         {{"32.1", "min", 60}, {"32.2", "kPa", 1000}, {"", "", 1}}},
        {"时间（小时） 压力（MPa） 温度（℃）",
         "0.5 25.1 80",
         {{"32.1", "h", 1}, {"32.2", "MPa", 1}, {"32.7", "℃", 1}}},
        {"时间(h) 井底压力(MPa) 产量(m3/d)",
         "0.5 25.1 30",
         {{"32.1", "h", 1}, {"32.2", "MPa", 1}, {"32.3", "m3/d", 1}}},
        {"Elapsed time [hr],Pressure [psi],Temperature [degC],Rate [bbl/d]",
         "0.5,3640,176,200",
         {{"32.1", "h", 1},
          {"32.2", "psi", 145.0377377},
          {"32.7", "℃", 1},
          {"32.3", "bbl/d", 6.28981077}}},
        {"Date Time Pressure_MPa Temperature_C",
         "2019-05-01 10:00:00 25.3 85.1",
         {{"32.1", "yy-mm-dd", 1}, {"32.2", "MPa", 1}, {"32.7", "℃", 1}}},
        {"time pressure", "0.5 25.1", {{"32.1", "h", 1}, {"32.2", "MPa", 1}}},
        // An unknown caption and an unknown unit: those columns stay unassigned.
        {"Time(h) Gauge2(MPa) Pressure(furlong)",
         "0.5 25.1 25.2",
         {{"32.1", "h", 1}, {"", "", 1}, {"", "", 1}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Header);
        TReceptionEnv env;
        TTestDataInput& in = env.In();
        in.NewRecord();
        const auto file =
            env.Temp.Write("gauge.txt", std::string(c.Header) + "\n" + c.Row + "\n" + c.Row + "\n");
        TImportControl control;
        TImportOutcome outcome;
        outcome.State = TImportState::Finished;
        outcome.Record =
            std::make_unique<TImportedRecord>(in.ImportJob(TImportKind::Text, file)(control));
        in.FinishImport(std::move(outcome));
        // The prompt answers Yes by default, so an offered template would be applied and could
        // hide what the captions alone achieve.
        EXPECT_TRUE(env.Prompt.Questions.empty()) << "no template offered";
        // The loop below indexes the columns by the case's list, so a wrong count has to end the
        // test here.
        ASSERT_EQ(in.ColumnCount(), static_cast<int>(c.Columns.size()) + 1);
        for (size_t k = 0; k < c.Columns.size(); ++k) {
            const TDataColumn& column = in.Columns().GetColumn(static_cast<int>(k) + 1);
            const TColumnWanted& wanted = c.Columns[k];
            if (*wanted.Code == '\0') {
                EXPECT_TRUE(column.NotUsed) << k;
                EXPECT_EQ(column.ParamName, Msg("message306")) << k;
                continue;
            }
            EXPECT_FALSE(column.NotUsed) << k;
            EXPECT_EQ(column.ParamCode, wanted.Code) << k;
            EXPECT_EQ(column.UnitName, wanted.Unit) << k;
            // The tolerance grows with the factor, about 1.5e-7 for psi, so large and small
            // factors are held to the same relative precision.
            EXPECT_NEAR(column.Proportion, wanted.Factor, 1e-9 * wanted.Factor) << k;
            EXPECT_EQ(column.IsTime, std::string(wanted.Code) == "32.1") << k;
        }
    }
}

TEST(ReceptionImport, AFailedOrStoppedImportLeavesTheRecord) {
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    SetRecord(in, {{"压力", "32.2", {"20", "21"}}}, "kept");
    const auto empty = env.Temp.Write("empty.txt", "no data here\n");
    TImportControl control;
    TImportOutcome failed;
    try {
        in.ImportJob(TImportKind::Text, empty)(control);
        FAIL() << "a file without data imports nothing";
    } catch (...) {
        // The exception has to be taken inside the handler, since std::current_exception gives
        // null once it has ended. FinishImport then receives it as part of the outcome.
        failed.Error = std::current_exception();
    }
    // The text is made before the outcome is moved into FinishImport, which must then show exactly
    // this text.
    const std::string why = ImportFailureText(failed.Error, "chinese");
    ASSERT_NE(why.find("empty.txt"), std::string::npos) << why;
    in.FinishImport(std::move(failed));
    EXPECT_EQ(env.Prompt.Last(), why);
    EXPECT_EQ(in.Caption(), Msg("message442")) << "the reading has ended";
    // A stopped outcome carries neither record nor error, so FinishImport cannot count on either
    // being there.
    TImportOutcome stopped;
    stopped.State = TImportState::Stopped;
    in.FinishImport(std::move(stopped));
    // Checked after both outcomes, so the record has to survive the failure and the stop: name,
    // column count and cells.
    EXPECT_EQ(in.DataName(), "kept");
    ASSERT_EQ(in.ColumnCount(), 2);
    EXPECT_EQ(in.Columns().GetColumn(1).Cell(1), "21");
}

} // namespace
} // namespace tavix::test
