// The rate-history editor's logic on a real document: loading, the cell checks,
// the unit changes, import and export, and storing both rate histories (checked
// after the document is saved and opened again).

#include "ReceptionTestSupport.h"

#include "tavix/core/TextFile.h"
#include "tavix/gaugedata/RateHistoryEditor.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavix::test {
namespace {

// Each test plays the user of the rate table: it puts a history into a document, has the editor
// load it, types, imports or changes units, and then stores. The editor works on rows of cell
// texts, and the document's record is checked after the store, in some tests after saving and
// reopening. The history must be in the document before Load, and units must be chosen before rows
// are typed, since a unit change converts what is already shown. Prompt stands in for the user's
// answers and collects the messages that refusals are checked against.
class TEditorEnv : public TReceptionEnv {
public:
    // The session and the prompt belong to the base class, so they already exist when the editor
    // is given them.
    TEditorEnv() { Editor = std::make_unique<TRateHistoryEditor>(&Session, Prompt, "chinese"); }
    // The editor was given a pointer to the base's session, so it has to end while the base part
    // still lives.
    ~TEditorEnv() { Editor.reset(); }
    TRateHistoryEditor& E() { return *Editor; }

    // Rows of time, rate and pressure texts replacing the table.
    void SetRows(const std::vector<std::array<const char*, 3>>& rows) {
        // DeleteRow asks first and removes nothing on a no, so without the yes this loop would
        // never end. The yes stays set afterwards: a test that needs another answer must set it
        // after calling SetRows.
        while (E().RowCount() > 0) {
            Prompt.Answer = true;
            E().DeleteRow(0);
        }
        for (const auto& row : rows) {
            E().AddRow();
            // Column order matters: a time inside the gauge record also fills in the pressure of
            // its sample, and the pressure text typed last then replaces it. With a sample of 24
            // MPa at 2 h, the row "2.1", "100", "0" ends with time 2 and pressure 0.
            for (int c = 0; c < 3; ++c) {
                E().SetCell(E().RowCount() - 1, c, row[static_cast<size_t>(c)]);
            }
        }
        // Drops the delete questions asked above, so that a test sees just its own.
        Prompt.Questions.clear();
    }
    TFlowHistoryRecord& Stored() { return Document().AnalysisData.ExRateHistory; }

    std::unique_ptr<TRateHistoryEditor> Editor;
};

// Builds a record in the document's layout, where slot 0 is a filler and the rows begin at index
// 1. History({0, 24}, ...) gives Count 2 and arrays of 3 entries. The three lists must have the
// same length, because Count and the remaining columns are sized from the times alone.
TFlowHistoryRecord History(std::vector<double> t, std::vector<double> q, std::vector<double> p) {
    TFlowHistoryRecord h;
    h.Count = static_cast<int>(t.size());
    h.Time = {0};
    h.Q = {0};
    h.P = {0};
    h.Time.insert(h.Time.end(), t.begin(), t.end());
    h.Q.insert(h.Q.end(), q.begin(), q.end());
    h.P.insert(h.P.end(), p.begin(), p.end());
    const size_t n = t.size() + 1;
    // The remaining columns need the filler slot too, so they are as long as Time. Tests overwrite
    // single entries from index 1 on.
    h.GOR.assign(n, 0.0);
    h.Fw.assign(n, 0.0);
    h.Qgn.assign(n, 0.0);
    h.Vap.assign(n, 0.0);
    h.FlowType.assign(n, 0);
    h.Used.assign(n, false);
    return h;
}

TEST(RateHistoryEditor, LoadShowsTheRowsRoundedAndMarksTheSelectedPeriod) {
    TEditorEnv env;
    TFlowHistoryRecord h = History({0, 24.1234567, 72}, {0, 100.1234567, 50}, {30, 25, 27.5});
    // Slot 2 of the record is the second row, which the grid counts as row 1.
    h.Fw[2] = 0.1234567;
    h.FlowType[2] = 2;
    h.Used[2] = true;
    env.Stored() = h;
    // Periods count from 0 here. The rates 0, 100 and 50 make a period of each row, so period 1
    // begins at grid row 1.
    env.Session.CurrentState.CurrentPeriodId = 1;
    env.E().Load();
    ASSERT_EQ(env.E().RowCount(), 3);
    const TRateGridRow& row = env.E().Row(1);
    EXPECT_EQ(row.Cells[rcTime], "24.1234567") << "the time keeps its digits";
    // The cell keeps six decimals of the rate, while the text for display further down keeps five:
    // 100.1234567 becomes 100.123457 and then 100.12346.
    EXPECT_EQ(row.Cells[rcRate], "100.123457");
    EXPECT_EQ(row.Cells[rcWaterCut], "0.123457");
    EXPECT_EQ(row.Cells[rcFlowType], "2");
    EXPECT_TRUE(row.Used);
    EXPECT_TRUE(row.Marked);
    EXPECT_FALSE(env.E().Row(0).Marked);
    EXPECT_EQ(env.E().DisplayText(1, rcRate), "100.12346");
    EXPECT_EQ(env.E().Caption(rcRate), Msg("message188") + "(m^3/d)");
    EXPECT_EQ(env.E().Caption(rcPressure), Msg("message379") + "(MPa)");
    EXPECT_FALSE(env.E().Modified());
}

// The store algorithm: the rows, the units they are shown in, the answer to the
// duplicate-rate question, and what is stored (times and rates in h and m3/d,
// pressures in MPa) or the refusal.
TEST(RateHistoryEditor, StoringConvertsChecksAndWritesBothHistories) {
    using Rows = std::vector<std::array<const char*, 3>>;
    // One table with its units and the expected outcome. The expected lists start at index 0, the
    // stored arrays at 1. A case without a Refusal function must be stored; one with it must be
    // refused with exactly that message, and its expected lists stay empty.
    struct TCase {
        const char* What;
        Rows Table;
        TRateUnit Rate = TRateUnit::CubicMetres;
        TPressureUnit Pressure = TPressureUnit::MPa;
        double Density = 0.85;
        bool DropRepeats = true;
        std::vector<double> Times, Rates, Pressures; // expected
        std::function<std::string()> Refusal = {};   // the message of a refusal
    };
    // Both bad time tables go wrong in their third row, and the message counts rows from 1, hence
    // the "3". An equal time is refused just like an earlier one, so times must strictly increase.
    const auto timeRefusal = [] {
        return Msg("message183") + " " + Msg("message3101") + "3" + Msg("message3801") +
               Msg("message3106");
    };
    // Only a rate equal to the one just before it counts as repeated. The row at 5 h repeats the
    // 10 of 0 h and can go; the row at 9 h also has 10 but follows a 0, so it stays either way.
    const Rows repeats = {
        {"0", "10", "30"}, {"5", "10", "29"}, {"8", "0", "28"}, {"9", "10", "27"}};
    const std::vector<TCase> cases = {
        {"repeated rates dropped",
         repeats,
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         true,
         {0, 8, 9},
         {10, 0, 10},
         {30, 28, 27}},
        {"repeated rates kept",
         repeats,
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         false,
         {0, 5, 8, 9},
         {10, 10, 0, 10},
         {30, 29, 28, 27}},
        {"STB/d and psi",
         {{"0", "62.89811", "145.0377"}, {"2", "0", "290.0754"}},
         TRateUnit::Barrels,
         TPressureUnit::Psi,
         0.85,
         true,
         {0, 2},
         {10, 0},
         {1, 2}},
        {"t/d and at",
         {{"0", "8.5", "10.19716213"}},
         TRateUnit::Tonnes,
         TPressureUnit::At,
         0.85,
         true,
         {0},
         {10},
         {1}},
        {"injection",
         {{"0", "-100", "30"}, {"1", "0", "31"}},
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         true,
         {0, 1},
         {-100, 0},
         {30, 31}},
        {"a time repeated",
         {{"0", "10", "0"}, {"5", "20", "0"}, {"5", "30", "0"}},
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         true,
         {},
         {},
         {},
         timeRefusal},
        {"a time going back",
         {{"0", "10", "0"}, {"5", "20", "0"}, {"4", "30", "0"}},
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         true,
         {},
         {},
         {},
         timeRefusal},
        {"a cell not a number",
         {{"0", "10", "0"}, {"5", "2O", "0"}},
         TRateUnit::CubicMetres,
         TPressureUnit::MPa,
         0.85,
         true,
         {},
         {},
         {},
         [] {
             // The text is "2O" with the letter O, not the number 20. The message names row 2 and
             // column 2, both counted from 1, then the column's caption with its unit and the text
             // as typed.
             return Msg("message3101") + "2" + Msg("message3102") + "2" + Msg("message3103") +
                    Msg("message188") + "(m^3/d)" + Msg("message3104") + "2O" + Msg("message3105") +
                    Msg("message3106");
         }},
    };
    for (const TCase& c : cases) {
        TEditorEnv env;
        // This history differs from every table in the cases, so a refused store that wrote
        // anything would show up in the comparison below.
        const TFlowHistoryRecord before = History({0, 1}, {0, 7}, {0, 0});
        env.Stored() = before;
        env.E().Load();
        // The units come before the rows: a change converts the values already in the table,
        // whereas text typed afterwards is read in the new unit. So "8.5" typed in t/d at density
        // 0.85 is stored as 8.5 / 0.85 = 10 m3/d.
        ASSERT_TRUE(env.E().ChangeRateUnit(c.Rate, c.Density));
        env.E().ChangePressureUnit(c.Pressure);
        env.SetRows(c.Table);
        // Cleared after the table is filled, so that a modified session after a refusal could only
        // come from Store itself.
        env.Session.SetModified(false);
        // Set after SetRows, which leaves the answer at yes. This one replies to the
        // duplicate-rate question that Store asks.
        env.Prompt.Answer = c.DropRepeats;
        const bool stored = env.E().Store();
        EXPECT_EQ(stored, !c.Refusal) << c.What;
        if (!stored) {
            EXPECT_EQ(env.Prompt.Last(), c.Refusal()) << c.What;
            EXPECT_EQ(env.Stored(), before) << c.What << ": nothing is stored";
            EXPECT_FALSE(env.Session.IsModified()) << c.What;
            continue;
        }
        env.SaveAndReopen();
        // Both records are fetched after the reopening, so the values compared are those that went
        // through the file.
        const TFlowHistoryRecord& h = env.Stored();
        ASSERT_EQ(h.Count, static_cast<int>(c.Times.size())) << c.What;
        const TTestDataRecord& r = env.Document().AnalysisData.RateHistory;
        ASSERT_EQ(r.Count, h.Count) << c.What;
        for (size_t i = 0; i < c.Times.size(); ++i) {
            // Times are compared exactly because no unit change touches them; rates and pressures
            // may carry a rounding error from their conversion.
            EXPECT_EQ(h.Time[i + 1], c.Times[i]) << c.What << " row " << i;
            EXPECT_NEAR(h.Q[i + 1], c.Rates[i], 1e-12) << c.What << " row " << i;
            EXPECT_NEAR(h.P[i + 1], c.Pressures[i], 1e-12) << c.What << " row " << i;
            EXPECT_EQ(r.Time[i + 1], h.Time[i + 1]);
            // The second history holds just time and rate, and must match the first one exactly,
            // including the rows dropped as repeats.
            EXPECT_EQ(r.Value[i + 1], h.Q[i + 1]);
        }
    }
}

TEST(RateHistoryEditor, TheSelectedPeriodsFluidDataBecomeTheBaseData) {
    TEditorEnv env;
    TFlowHistoryRecord h = History({0, 10, 20, 30}, {0, 100, 0, 50}, {30, 25, 28, 26});
    // Every row has its own values, so the number found in the base data tells which row it came
    // from. Index 0 is the filler: row 2 holds 2, 20, 0.2 and 6.
    h.Qgn = {0, 1, 2, 3, 4};
    h.GOR = {0, 10, 20, 30, 40};
    h.Fw = {0, 0.1, 0.2, 0.3, 0.4};
    h.Vap = {0, 5, 6, 7, 8};
    env.Stored() = h;
    const auto base = [&](const char* code) {
        return env.Document().BaseData.BaseParams.FindByCode(code)->Value;
    };
    // Period 1 starts at row 2 (rate 100): its own data.
    env.Session.CurrentState.CurrentPeriodId = 1;
    env.E().Load();
    ASSERT_TRUE(env.E().Store());
    EXPECT_EQ(base("6.10"), 2);
    EXPECT_EQ(base("6.11"), 6);
    EXPECT_EQ(base("4.5"), 20);
    EXPECT_EQ(base("4.7"), 0.2);
    // Period 2 starts at row 3, a shut-in: the data of the row before it.
    env.Session.CurrentState.CurrentPeriodId = 2;
    env.Stored() = h;
    env.E().Load();
    // This edits the fourth row, which is neither the period's row nor the one before it. The
    // water cut must therefore still come out as 0.2, while the change to the table resets the
    // selected period.
    env.E().SetCell(3, rcWaterCut, "0.35");
    ASSERT_TRUE(env.E().Store());
    EXPECT_EQ(base("6.10"), 2);
    EXPECT_EQ(base("4.7"), 0.2);
    EXPECT_EQ(env.Session.CurrentState.CurrentPeriodId, -1) << "the flow periods changed";
    EXPECT_TRUE(env.Session.IsModified());
}

TEST(RateHistoryEditor, FluidChecksRefuseTheTableBeforeAnythingIsStored) {
    // Which column is checked depends on the fluid kind: water cut is checked for kinds 4 and 5
    // but not 0, the gas-oil ratio for 5 and 8 but not 3 or 4. The bad value sits in the first row
    // in one case and in the second in others, so looking at one row is not enough.
    struct TCase {
        int FluidKind;
        int Column;
        const char *Row1, *Row2;
        const char* Message; // nullptr: stored
    };
    const std::vector<TCase> cases = {
        {4, rcWaterCut, "0.5", "1.5", "message184"},
        {5, rcWaterCut, "-0.1", "0", "message184"},
        {0, rcWaterCut, "0.5", "1.5", nullptr},
        {5, rcGor, "0", "-1", "message185"},
        {8, rcGor, "0", "-1", "message185"},
        {3, rcGor, "-1", "0", nullptr},
        {4, rcGor, "0", "-1", nullptr},
    };
    for (const TCase& c : cases) {
        TEditorEnv env;
        env.Document().BaseData.WellBaseInfo.LiquidType = c.FluidKind;
        // Values as a file or an older document may hold them (typing is checked
        // at once).
        TFlowHistoryRecord h = History({0, 1}, {10, 0}, {30, 31});
        auto& column = c.Column == rcWaterCut ? h.Fw : h.GOR;
        column[1] = std::stod(c.Row1);
        column[2] = std::stod(c.Row2);
        env.Stored() = h;
        env.E().Load();
        // A valid edit that would reach the document if the store went through. After a refusal
        // the stored rate must still be 10, not 20.
        env.E().SetCell(0, rcRate, "20");
        EXPECT_EQ(env.E().Store(), c.Message == nullptr) << c.FluidKind << " " << c.Column;
        if (c.Message) {
            EXPECT_EQ(env.Prompt.Last(), Msg(c.Message));
            EXPECT_EQ(env.Stored().Q[1], 10);
        }
    }
}

TEST(RateHistoryEditor, TypedCellsAreCheckedAndTimesSnapToTheNearestSampleWithANotice) {
    TEditorEnv env;
    // Three samples, again with a filler in slot 0: 25.0 MPa at 2.9 h, 25.5 at 3.0 h and 26.0 at
    // 3.1 h.
    env.Document().AnalysisData.CurrentData = {3, {0, 2.9, 3.0, 3.1}, {0, 25.0, 25.5, 26.0}};
    env.E().Load();
    env.E().AddRow();
    env.E().AddRow();
    // 3.02 lies 0.02 from the sample at 3.0 and 0.08 from the one at 3.1, so it moves to 3.0.
    env.E().SetCell(1, rcTime, "3.02");
    EXPECT_EQ(env.E().Row(1).Cells[rcTime], "3");
    EXPECT_EQ(env.E().Row(1).Cells[rcPressure], "25.5");
    // A time that moves says so, with the row, both times and the pressure.
    ASSERT_EQ(env.Prompt.Texts.size(), 1u);
    EXPECT_EQ(env.Prompt.Last(), "第 2 行：键入的时间 3.02 h 位于记录之内，已移到最近的采样点 "
                                 "3 h，并填入该点的压力 25.5 MPa。");
    // A sample's own time, and a time outside the record, are taken without a word.
    env.E().SetCell(1, rcTime, "3");
    env.E().SetCell(0, rcTime, "1.5");
    EXPECT_EQ(env.Prompt.Texts.size(), 1u);
    EXPECT_EQ(env.E().Row(0).Cells[rcTime], "1.5") << "before the first sample";
    EXPECT_EQ(env.E().Row(0).Cells[rcPressure], "0");
    // In psi the sample's pressure is shown in psi.
    env.E().ChangePressureUnit(TPressureUnit::Psi);
    // 3.08 is nearest to 3.1, whose 26.0 MPa is 26 * 145.0377 = 3770.9802 psi.
    env.E().SetCell(1, rcTime, "3.08");
    EXPECT_EQ(env.E().Row(1).Cells[rcTime], "3.1");
    EXPECT_EQ(env.E().Row(1).Cells[rcPressure], "3770.9802");
    EXPECT_EQ(env.Prompt.Last(), "第 2 行：键入的时间 3.08 h 位于记录之内，已移到最近的采样点 "
                                 "3.1 h，并填入该点的压力 3770.9802 psi。");

    env.E().SetCell(0, rcWaterCut, "1.2");
    EXPECT_EQ(env.Prompt.Last(), Msg("message184"));
    EXPECT_EQ(env.E().Row(0).Cells[rcWaterCut], "0");
    // An emptied cell turns into 0 instead of staying blank.
    env.E().SetCell(0, rcRate, "");
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "0");
    EXPECT_TRUE(env.E().Modified());

    // Insert before a row; delete asks first.
    env.E().InsertRow(1);
    EXPECT_EQ(env.E().RowCount(), 3);
    EXPECT_EQ(env.E().Row(2).Cells[rcTime], "3.1");
    env.Prompt.Answer = false;
    EXPECT_FALSE(env.E().DeleteRow(1));
    EXPECT_EQ(env.Prompt.Questions.back(), Msg("message182"));
    env.Prompt.Answer = true;
    EXPECT_TRUE(env.E().DeleteRow(1));
    EXPECT_EQ(env.E().RowCount(), 2);
}

TEST(RateHistoryEditor, UnitChangesConvertTheShownValues) {
    TEditorEnv env;
    env.Document().BaseData.BaseParams.FindByCode("3.1")->Value = 0.9;
    env.Stored() = History({0, 24}, {100, 50}, {20, 25});
    env.E().Load();
    EXPECT_EQ(env.E().Density(), 0.9);
    ASSERT_TRUE(env.E().ChangeRateUnit(TRateUnit::Barrels, 0.9));
    // 100 m3/d * 6.289811 = 628.9811 STB/d. Going back must give the plain text "100" again, with
    // no trailing digits from the two conversions.
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "628.9811");
    EXPECT_EQ(env.E().Row(1).Cells[rcRate], "314.49055");
    EXPECT_EQ(env.E().Caption(rcRate), Msg("message188") + "(STB/d)");
    ASSERT_TRUE(env.E().ChangeRateUnit(TRateUnit::CubicMetres, 0.9));
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "100");
    EXPECT_EQ(env.E().Row(1).Cells[rcRate], "50");

    // A density that is not above 0 changes nothing.
    EXPECT_FALSE(env.E().ChangeRateUnit(TRateUnit::Tonnes, 0));
    EXPECT_EQ(env.Prompt.Last(), Msg("message3804"));
    EXPECT_EQ(env.E().RateUnit(), TRateUnit::CubicMetres);
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "100");
    // Brine is heavier than water; its density stored with the t/d rates.
    ASSERT_TRUE(env.E().ChangeRateUnit(TRateUnit::Tonnes, 1.1));
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "110");
    // Two changes in a row, 20 MPa to 20000 KPa to 203.94 at. The cell keeps enough digits for the
    // store to get back to 20 MPa within 1e-12.
    env.E().ChangePressureUnit(TPressureUnit::KPa);
    env.E().ChangePressureUnit(TPressureUnit::At);
    EXPECT_EQ(env.E().Row(0).Cells[rcPressure], "203.943242595586");
    ASSERT_TRUE(env.E().Store());
    EXPECT_NEAR(env.Stored().Q[1], 100, 1e-12);
    EXPECT_NEAR(env.Stored().P[1], 20, 1e-12);
    EXPECT_EQ(env.Document().BaseData.BaseParams.FindByCode("3.1")->Value, 1.1);
}

// In field units the table opens in STB/d and psi, and stores m3/d and MPa again.
TEST(RateHistoryEditor, InFieldUnitsTheTableOpensInTheFieldUnits) {
    TEditorEnv env;
    env.Stored() = History({0, 24}, {100, 50}, {20, 25});
    env.Stored().GOR[1] = 80; // sm3/sm3
    // Set before Load, which picks the units the table opens in.
    env.E().UnitSystem = "FieldUnit";
    env.E().Load();
    // The gas-oil ratio in scf/STB: 1 sm3/sm3 is 5.614583 scf/STB.
    EXPECT_EQ(env.E().Caption(rcGor), Msg("message300") + "(scf/STB)");
    EXPECT_NEAR(std::stod(env.E().Row(0).Cells[rcGor]), 80 * 5.614583, 1e-4);
    EXPECT_EQ(env.E().RateUnit(), TRateUnit::Barrels);
    EXPECT_EQ(env.E().PressureUnit(), TPressureUnit::Psi);
    EXPECT_EQ(env.E().Caption(rcRate), Msg("message188") + "(STB/d)");
    EXPECT_EQ(env.E().Caption(rcPressure), Msg("message379") + "(psi)");
    EXPECT_EQ(env.E().Row(0).Cells[rcRate], "628.9811");
    EXPECT_EQ(env.E().Row(0).Cells[rcPressure], "2900.754");
    // Shown with the decimals the unit leaves: three of psi, four of STB/d.
    EXPECT_EQ(env.E().DisplayText(0, rcPressure), "2900.754");
    EXPECT_EQ(env.E().DisplayText(0, rcRate), "628.9811");
    EXPECT_FALSE(env.E().Modified());
    ASSERT_TRUE(env.E().Store());
    EXPECT_NEAR(env.Stored().Q[1], 100, 1e-9);
    EXPECT_NEAR(env.Stored().P[1], 20, 1e-6);
    EXPECT_NEAR(env.Stored().GOR[1], 80, 1e-6);
    // The gas rate unit of the field system converts through m3/d.
    EXPECT_NEAR(ConvertRate(1000, TRateUnit::CubicMetres, TRateUnit::ThousandCubicFeet, 0),
                35.3146667, 1e-5);
    EXPECT_NEAR(ConvertRate(35.3146667, TRateUnit::ThousandCubicFeet, TRateUnit::Barrels, 0),
                1000 / 0.158987294928, 1e-2);
}

TEST(RateHistoryEditor, ImportTakesTheGoodLinesAndListsEveryOtherOne) {
    TEditorEnv env;
    env.Stored() = History({0}, {7}, {1});
    env.E().Load();
    const std::filesystem::path file = env.Temp.Path() / "rates.txt";
    WriteFileAtomic(file, "时间 流量 压力\n"
                          "0,100\n"
                          "\n"
                          "5,0,20.5\n"
                          "7\t50\t21\n"
                          "8  60   22.5\r\n"
                          "9,,30\n"
                          "10 20 30 40\n"
                          "\"11\" 70\n"
                          "12 abc\n");
    ASSERT_TRUE(env.E().Import(file));
    EXPECT_EQ(env.Prompt.Last(), Msg("message3802") + "1, 7, 8, 10");
    ASSERT_EQ(env.E().RowCount(), 5);
    const std::vector<std::array<const char*, 3>> rows = {{"0", "100", "0"},
                                                          {"5", "0", "20.5"},
                                                          {"7", "50", "21"},
                                                          {"8", "60", "22.5"},
                                                          {"11", "70", "0"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(env.E().Row(r).Cells[static_cast<size_t>(c)], rows[r][c]) << r << "," << c;
        }
    }
    EXPECT_TRUE(env.E().Modified());

    WriteFileAtomic(file, "no numbers here\nnor here\n");
    // A readable file without a single good line still counts as imported, and leaves the table
    // empty.
    ASSERT_TRUE(env.E().Import(file));
    EXPECT_EQ(env.E().RowCount(), 0);

    env.E().AddRow();
    EXPECT_FALSE(env.E().Import(env.Temp.Path() / "missing.txt"));
    EXPECT_EQ(env.E().RowCount(), 1) << "an unreadable file changes nothing";
}

TEST(RateHistoryEditor, ExportWritesTheShownColumns) {
    TEditorEnv env;
    // The export writes six decimals, so 0.0000004 comes out as 0.000000.
    env.Stored() = History({0, 24.5}, {100, -3.25}, {30, 0.0000004});
    env.E().Load();
    const std::filesystem::path file = env.Temp.Path() / "out.txt";
    ASSERT_TRUE(env.E().Export(file));
    EXPECT_EQ(ReadTextFileAutoEncoding(file), "   " + Msg("message378") + "   " +
                                                  Msg("message188") + "(m^3/d)   " +
                                                  Msg("message379") +
                                                  "(MPa)\n\n"
                                                  "    0.000000    100.000000    30.000000\n"
                                                  "    24.500000    -3.250000    0.000000\n");
    // The folder "no" does not exist, so the file cannot be created. Only the start of the message
    // is compared.
    EXPECT_FALSE(env.E().Export(env.Temp.Path() / "no" / "out.txt"));
    EXPECT_EQ(env.Prompt.Last().rfind(Msg("message3116"), 0), 0u);
}

} // namespace
} // namespace tavix::test

namespace tavix::test {
namespace {

// Typed times, rates and pressures against their physical ranges in the unit
// shown: 1e8 m3/d is 3.5315e6 Mscf/d (1 m3 = 35.3147 ft3; 3531467 to seven digits) and 628.98e6
// STB/d (1 STB = 0.158987 m3), 500 MPa is 72519 psi. An absurd value is refused with nothing
// written; the refusal names the column, the value, the range and the unit in the editor's
// language.
TEST(RateHistoryEditor, AbsurdTypedValuesAreRefusedWithTheirRangeInTheUnitShown) {
    struct TCase {
        int Column;
        TRateUnit Rate;
        TPressureUnit Pressure;
        const char* Typed;
        bool Taken;
    };
    // The typed values lie close on both sides of each limit, for example 72500 and 72600 around
    // 72519 psi. The limit itself is allowed (1e8 m3/d), rates and times may be negative, and a
    // pressure may not.
    const TCase cases[] = {
        {rcRate, TRateUnit::ThousandCubicFeet, TPressureUnit::MPa, "1e15", false},
        {rcRate, TRateUnit::ThousandCubicFeet, TPressureUnit::MPa, "3.53e6", true},
        {rcRate, TRateUnit::ThousandCubicFeet, TPressureUnit::MPa, "3.54e6", false},
        {rcRate, TRateUnit::ThousandCubicFeet, TPressureUnit::MPa, "-3.53e6", true},
        {rcRate, TRateUnit::Barrels, TPressureUnit::MPa, "6.28e8", true},
        {rcRate, TRateUnit::Barrels, TPressureUnit::MPa, "6.30e8", false},
        {rcRate, TRateUnit::CubicMetres, TPressureUnit::MPa, "1e8", true},
        {rcTime, TRateUnit::CubicMetres, TPressureUnit::MPa, "1e30", false},
        {rcTime, TRateUnit::CubicMetres, TPressureUnit::MPa, "-24", true},
        {rcTime, TRateUnit::CubicMetres, TPressureUnit::MPa, "1e6", true},
        {rcPressure, TRateUnit::CubicMetres, TPressureUnit::Psi, "72500", true},
        {rcPressure, TRateUnit::CubicMetres, TPressureUnit::Psi, "72600", false},
        {rcPressure, TRateUnit::CubicMetres, TPressureUnit::MPa, "-0.5", false},
        {rcPressure, TRateUnit::CubicMetres, TPressureUnit::MPa, "NaN", false},
        {rcPressure, TRateUnit::CubicMetres, TPressureUnit::MPa, "inf", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Typed) + " in column " + std::to_string(c.Column));
        TEditorEnv env;
        env.Stored() = History({0, 24}, {0, 100}, {25, 20});
        env.E().Load();
        ASSERT_TRUE(env.E().ChangeRateUnit(c.Rate, 0.85));
        env.E().ChangePressureUnit(c.Pressure);
        // A copy, not a reference, because SetCell changes the row in place and the old cells are
        // needed for the comparison.
        const TRateGridRow before = env.E().Row(1);
        const auto refusal = env.E().CellRefusal(c.Column, c.Typed);
        EXPECT_EQ(!refusal, c.Taken) << refusal.value_or("");
        const bool written = env.E().SetCell(1, c.Column, c.Typed);
        if (c.Taken) {
            EXPECT_TRUE(written);
            // An accepted text stays as typed: "3.53e6" is not rewritten as 3530000.
            EXPECT_EQ(env.E().Row(1).Cells[static_cast<size_t>(c.Column)], c.Typed);
            continue;
        }
        // A number out of range is not written; a text that is no finite
        // number is kept for the storing's refusal of its row and column (the
        // grid refuses both at the cell).
        if (written) {
            EXPECT_FALSE(env.E().Store());
            EXPECT_EQ(env.Stored().P[2], 20);
        } else {
            EXPECT_EQ(env.E().Row(1).Cells, before.Cells) << "nothing of the row changed";
        }
    }
    // The words in both languages, with the unit shown.
    TReceptionEnv doc;
    const std::pair<const char*, const char*> words[] = {
        {"english", "Rate: 1e15 is not within the range -3531467 to 3531467 Mscf/d"},
        {"chinese", "流量：1e15 不在取值范围 -3531467 至 3531467 Mscf/d"}};
    for (const auto& [language, text] : words) {
        // The language is fixed when an editor is made, so each one gets its own editor on the
        // same document.
        TRateHistoryEditor editor(&doc.Session, doc.Prompt, language);
        editor.Load();
        ASSERT_TRUE(editor.ChangeRateUnit(TRateUnit::ThousandCubicFeet, 0.85));
        const std::string said = editor.CellRefusal(rcRate, "1e15").value_or("");
        EXPECT_EQ(said.rfind(text, 0), 0u) << said;
        const std::string nan = editor.CellRefusal(rcPressure, "NaN").value_or("");
        EXPECT_NE(nan.find("NaN"), std::string::npos) << nan;
        EXPECT_NE(nan.find("500 MPa"), std::string::npos) << nan;
    }
}

// A value of an imported file out of its range is refused at storing with its
// row, before anything is stored.
TEST(RateHistoryEditor, AnImportedAbsurdValueIsRefusedAtStoring) {
    TEditorEnv env;
    const TFlowHistoryRecord before = History({0, 24}, {0, 100}, {25, 20});
    env.Stored() = before;
    env.E().Load();
    const auto file = env.Temp.Path() / "rates.txt";
    // Import takes any finite number, even 1e15 against a limit of 1e8 m3/d; the range is checked
    // by Store, which names row 2.
    WriteFileAtomic(file, "0 0 25\n24 1e15 20\n");
    ASSERT_TRUE(env.E().Import(file));
    EXPECT_FALSE(env.E().Store());
    EXPECT_EQ(env.Prompt.Last().rfind(Msg("message3101") + "2" + Msg("message6932"), 0), 0u)
        << env.Prompt.Last();
    EXPECT_EQ(env.Stored(), before);
}

// A time typed after the last pressure sample is kept as typed (the table may
// end after the gauge stopped), and the first row's pressure survives a save
// and a reopening with the rest of the table.
TEST(RateHistoryEditor, AnEndTimeIsKeptAsTypedAndTheFirstPressureIsStored) {
    TEditorEnv env;
    env.Document().AnalysisData.CurrentData = {3, {0, 1.0, 2.0, 3.0}, {0, 25.0, 24.0, 23.0}};
    // The samples run from 1 to 3 h, so 0 and 48 lie outside and 2.1 inside. The pressures typed
    // after the times stand, including the 0 that replaces the sample's 24.
    env.SetRows({{"0", "0", "26.5"}, {"2.1", "100", "0"}, {"48", "0", "0"}});
    EXPECT_EQ(env.E().Row(1).Cells[rcTime], "2") << "within the samples: the nearest one";
    EXPECT_EQ(env.E().Row(2).Cells[rcTime], "48") << "after the last sample: as typed";
    EXPECT_EQ(env.E().Row(2).Cells[rcPressure], "0");
    EXPECT_EQ(env.E().Row(0).Cells[rcPressure], "26.5");
    ASSERT_TRUE(env.E().Store());
    env.SaveAndReopen();
    // Loaded again so that the rows checked below come from the reopened document and not from the
    // table typed above.
    env.E().Load();
    ASSERT_EQ(env.E().RowCount(), 3);
    EXPECT_EQ(env.E().Row(0).Cells[rcPressure], "26.5");
    EXPECT_EQ(env.E().Row(2).Cells[rcTime], "48");
}

} // namespace
} // namespace tavix::test
