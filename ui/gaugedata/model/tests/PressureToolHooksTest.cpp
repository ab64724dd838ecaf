// The pressure tools of the data reception window over tools that record what
// they are given and answer as told: the columns they find, the numbers they
// get, where their results go, and what storing makes of them.

#include "ReceptionTestSupport.h"

#include <gtest/gtest.h>

namespace tavix::test {
namespace {

// Runs the pressure tools of a TTestDataInput against a fake that copies each input and returns a
// result computed from it or set by the test. A test fills the window through SetRecord or
// PrepareEdit, hands over the fake with SetPressureTools, and calls one of the Run methods. It
// then compares the recorded input, the column added to the window and the message in the prompt.
// Several tests go on to Store, and some of those save and reopen the document, to see which data
// sets and state texts are kept. The fake holds just the last input of each kind, so check it
// before the next run of the same tool.
class TFakeTools : public IReceptionPressureTools {
public:
    std::optional<TDepthCorrectionResult>
    CorrectToMidDepth(const TDepthCorrectionInput& in) override {
        Depth = in;
        // Correction is unset by default, so a test that expects a corrected column has to fill it
        // first.
        if (!Correction) {
            return std::nullopt;
        }
        // The copy carries the kind and the state texts the test chose. Pressures are appended to
        // it, so the test leaves that list empty to get one result per input: 20 gives 20.5.
        TDepthCorrectionResult r = *Correction;
        for (double p : in.Pressures) {
            r.Pressures.push_back(p + 0.5);
        }
        return r;
    }
    std::optional<std::string> EditWellbore(const std::string& json) override {
        WellboreShown = json;
        return EditedWellbore;
    }
    std::optional<TWellheadConversionResult>
    ConvertWellhead(const TWellheadConversionInput& in) override {
        Wellhead = in;
        TWellheadConversionResult r;
        // One entry is pushed per point, a failed one included, because results are matched to
        // points by position.
        for (const TWellheadPoint& p : in.Points) {
            // The point of row 5 fails; the others gain 10 MPa.
            r.push_back(p.Row == 5 ? std::nullopt : std::optional<double>(p.Pressure + 10));
        }
        return r;
    }
    std::optional<TFluidLevelResult> ConvertFluidLevel(const TFluidLevelInput& in) override {
        Level = in;
        TFluidLevelResult r;
        // A plain division keeps the expected cells easy to tell apart: a depth of 200 gives a
        // pressure of 2.
        for (double d : in.Depths) {
            r.push_back(d / 100);
        }
        return r;
    }
    std::optional<std::string> CalculateGradient(const TGradientInput& in) override {
        Gradient = in;
        return GradientState;
    }

    std::optional<TDepthCorrectionResult> Correction;
    std::optional<std::string> EditedWellbore = std::string(R"({"Base":{}})");
    std::optional<std::string> GradientState = std::string(R"({"g":1})");
    std::string WellboreShown;
    TDepthCorrectionInput Depth;
    TWellheadConversionInput Wellhead;
    TFluidLevelInput Level;
    TGradientInput Gradient;
};

// Cells hold the text as shown in the column's unit, and the factor turns the base unit into the
// shown one. The gas cell 2 with factor 0.0001 therefore stands for 2 / 0.0001 = 20000 m3/d. 油压 is
// 3 in each row, so a run that picked the wrong pressure column would show at once.
const std::vector<TColumnSpec> kWellhead = {
    {"时间", "32.1", {"0", "1", "2", "3", "4", "5"}},
    {"油压", "32.10", {"3", "3", "3", "3", "3", "3"}},
    {"套压", "32.9", {"5", "6", "0", "-1", "7", "8"}},
    {"水流量", "32.5", {"10", "0", "0", "0", "0", "12"}},
    {"气流量", "32.6", {"2", "0", "0", "0", "0", "0"}, 0.0001, "10^4 m3/d"},
};

TEST(PressureTools, WellheadConversionOfTheCasingPressure) {
    TReceptionEnv env;
    TFakeTools tools;
    TTestDataInput& in = env.In();
    in.SetPressureTools(&tools);
    SetRecord(in, kWellhead);
    EXPECT_TRUE(in.WellheadSubItems());
    env.Document().BaseData.WellBaseInfo.LiquidType = 0;
    // The argument selects the pressure column: 1 takes 套压, which the recorded pressures 5, 6, 7
    // and 8 confirm.
    in.RunWellheadConversion(1);

    EXPECT_EQ(tools.WellboreShown, "") << "no configuration yet: the dialog is shown";
    // The fake's answer arriving in the document proves that the dialog was called and its result
    // kept for later runs.
    EXPECT_EQ(env.Document().BaseData.MultiphaseSettings.TWellboreJson, R"({"Base":{}})");
    EXPECT_EQ(tools.Wellhead.Kind, 1);
    // Rows 3 and 4 have no wellhead pressure above 0; rows 2, 5 and 6 without
    // rates take those of row 1 (its 2 x 10^4 m3/d of gas in m3/d, once), row 6
    // has its own water rate.
    ASSERT_EQ(tools.Wellhead.Points.size(), 4u);
    // Each tuple is row, water, gas, pressure, with rows counted from 1. Rates are carried down
    // just where both are zero. Row 6 has water 12, so its gas stays 0 instead of becoming 20000.
    const std::vector<std::tuple<int, double, double, double>> points = {
        {1, 10, 20000, 5}, {2, 10, 20000, 6}, {5, 10, 20000, 7}, {6, 12, 0, 8}};
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& [row, water, gas, p] = points[i];
        const TWellheadPoint& got = tools.Wellhead.Points[i];
        EXPECT_EQ(got.Row, row);
        EXPECT_EQ(got.WaterRate, water) << row;
        EXPECT_EQ(got.GasRate, gas) << row;
        EXPECT_EQ(got.Pressure, p) << row;
    }
    // The window has one column ahead of the record's own, so the five specs take columns 1 to 5
    // and the result is column 6.
    ASSERT_EQ(in.ColumnCount(), 7);
    EXPECT_EQ(in.Columns().GetColumn(6).ParamName, "折算后压力");
    // Rows 3 and 4 were never sent and row 5 failed. All three stay empty rather than 0, which
    // would read as a real pressure.
    EXPECT_EQ(ColumnCells(in, 6),
              (std::vector<std::string>{"15.00000", "16.00000", "", "", "", "18.00000"}));
    // The skipped rows and the failed rows are reported in one message, in that order, on separate
    // lines.
    EXPECT_EQ(env.Prompt.Last(), Msg("message3112") + "3, 4" + "\n" + Msg("message3113") + "5");
    ASSERT_EQ(in.ResultKinds().size(), 1u);
    EXPECT_EQ(in.ResultKinds()[0].Title, "折算后压力");
    EXPECT_EQ(in.ResultKinds()[0].KindId, 14);

    // Again, now with the stored configuration: the same column, no dialog.
    tools.WellboreShown = "unchanged";
    in.RunWellheadConversion();
    EXPECT_EQ(tools.WellboreShown, "unchanged");
    EXPECT_EQ(tools.Wellhead.Kind, 1) << "the last of the two wellhead columns";
    EXPECT_EQ(in.ColumnCount(), 7);
    EXPECT_EQ(in.ResultKinds().size(), 1u);

    // Stored, the converted pressure has no point where its cell is empty.
    ASSERT_TRUE(in.Store()) << env.Prompt.Last();
    TTestDataManager& list = env.Document().TestData;
    // Time is not a data set of its own: two pressures, two rates and the converted pressure make
    // five, with the result last.
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetItem(4).KindId, 14);
    const TTestDataRecord converted = env.Points(4);
    ASSERT_EQ(converted.Count, 3);
    // Element 0 of these arrays is a filler and points start at 1, so three points need four
    // elements. The times 0, 1 and 5 belong to rows 1, 2 and 6.
    EXPECT_EQ(converted.Time, (TaryDouble{0, 0, 1, 5}));
    EXPECT_EQ(converted.Value, (TaryDouble{0, 15, 16, 18}));
}

// The conversion takes the rates in m3/d whatever unit their columns show: the
// same gas rate in m3/d, in 10^4 m3/d and in Mscf/d, the water in bbl/d.
TEST(PressureTools, WellheadRatesGoThroughTheirColumnsUnits) {
    struct TCase {
        const char* Gas;
        double GasFactor;
        const char* GasUnit;
        const char* Water;
        double WaterFactor;
        const char* WaterUnit;
    };
    // All cases describe the same flow: 30 / 0.0001 and 10594.4001 / 0.035314667 both give 300000
    // m3/d of gas, and 31.44905385 / 6.28981077 gives 5 m3/d of water.
    const TCase cases[] = {{"300000", 1, "m3/d", "5", 1, "m3/d"},
                           {"30", 0.0001, "10^4 m3/d", "31.44905385", 6.28981077, "bbl/d"},
                           {"10594.4001", 0.035314667, "Mscf/d", "5", 1, "m3/d"}};
    for (const TCase& c : cases) {
        TReceptionEnv env;
        TFakeTools tools;
        TTestDataInput& in = env.In();
        in.SetPressureTools(&tools);
        // With a configuration already stored, the conversion has no need to ask for one.
        env.Document().BaseData.MultiphaseSettings.TWellboreJson = R"({"Base":{}})";
        SetRecord(in, {{"时间", "32.1", {"0"}},
                       {"油压", "32.10", {"12"}},
                       {"水流量", "32.5", {c.Water}, c.WaterFactor, c.WaterUnit},
                       {"气流量", "32.6", {c.Gas}, c.GasFactor, c.GasUnit}});
        in.RunWellheadConversion(2);
        ASSERT_EQ(tools.Wellhead.Points.size(), 1u) << c.GasUnit;
        // The rates come from decimal text divided by rounded factors, so they are compared with a
        // tolerance.
        EXPECT_NEAR(tools.Wellhead.Points[0].GasRate, 300000, 0.01) << c.GasUnit;
        EXPECT_NEAR(tools.Wellhead.Points[0].WaterRate, 5, 1e-6) << c.WaterUnit;
    }
}

TEST(PressureTools, MissingInputColumnsAreNamed) {
    TReceptionEnv env;
    TFakeTools tools;
    TTestDataInput& in = env.In();
    in.SetPressureTools(&tools);
    struct TCase {
        std::vector<TColumnSpec> Record;
        // The type without parameters picks the matching overload of RunWellheadConversion, which
        // is also called with a column number elsewhere.
        void (TTestDataInput::*Run)();
        const char* Key;
    };
    const std::vector<TColumnSpec> timeOnly = {{"时间", "32.1", {"0", "1"}}};
    // The wellhead cases show the order of the checks: first a wellhead pressure, then the water
    // rate, then the gas rate. Each record adds just the column the case before it lacked.
    const std::vector<TCase> cases = {
        {{{"压力", "32.2", {"1", "2"}}}, &TTestDataInput::RunMidDepthCorrection, "message3120"},
        {timeOnly, &TTestDataInput::RunMidDepthCorrection, "message3121"},
        {timeOnly, &TTestDataInput::RunFluidLevelConversion, "message3122"},
        {{{"深度", "32.8", {"1", "2"}}}, &TTestDataInput::RunFluidLevelConversion, "message3123"},
        {timeOnly, &TTestDataInput::RunWellheadConversion, "message3128"},
        {{{"时间", "32.1", {"0", "1"}}, {"套压", "32.9", {"1", "2"}}},
         &TTestDataInput::RunWellheadConversion,
         "message3125"},
        {{{"时间", "32.1", {"0", "1"}},
          {"套压", "32.9", {"1", "2"}},
          {"水流量", "32.5", {"1", "2"}}},
         &TTestDataInput::RunWellheadConversion,
         "message3126"},
        {timeOnly, &TTestDataInput::RunGradientCalculation, "message3129"},
    };
    // The window and its prompt are shared by all cases. The keys differ from case to case, so a
    // message left by an earlier case cannot satisfy a later one.
    for (const TCase& c : cases) {
        SetRecord(in, c.Record);
        // Counted after SetRecord, as each record has its own width. A refused run must add no
        // column.
        const int columns = in.ColumnCount();
        (in.*c.Run)();
        EXPECT_EQ(env.Prompt.Last(), Msg(c.Key)) << c.Key;
        EXPECT_EQ(in.ColumnCount(), columns);
    }
}

TEST(PressureTools, MidDepthCorrectionAndItsStateForNewData) {
    TReceptionEnv env;
    TFakeTools tools;
    tools.Correction = TDepthCorrectionResult{{}, 7, R"({"dm":2481.25})", R"({"g":2})"};
    TTestDataInput& in = env.In();
    in.SetPressureTools(&tools);
    SetRecord(in, {{"时间", "32.1", {"10:00:00", "10:30:00", "11:00:00"}},
                   {"压力", "32.2", {"20000", "20100", "20200"}, 1000, "kPa"}});
    in.RunMidDepthCorrection();
    // Times count from the first row, so 10:30:00 becomes 0.5 h.
    EXPECT_EQ(tools.Depth.Times, (std::vector<double>{0, 0.5, 1})) << "times of day to hours";
    // The tool gets 20000 / 1000 = 20, while the shown unit travels separately in PressureUnit.
    EXPECT_EQ(tools.Depth.Pressures, (std::vector<double>{20, 20.1, 20.2}));
    EXPECT_EQ(tools.Depth.PressureUnit, "kPa");
    // Nothing has been stored yet, so the measured pressure has no table to name.
    EXPECT_TRUE(tools.Depth.TableName.empty());
    ASSERT_EQ(in.ColumnCount(), 4);
    // The result column holds the tool's values as returned, 20 + 0.5, and is not scaled back to
    // the kPa of its source.
    EXPECT_EQ(ColumnCells(in, 3),
              (std::vector<std::string>{"20.500000", "20.600000", "20.700000"}));
    // For new data the window itself holds both states until Store, since the table name that keys
    // the first one does not exist before then.
    EXPECT_EQ(in.DepthCorrectionStateJson(), R"({"dm":2481.25})");
    EXPECT_EQ(in.GradientStateJson(), R"({"g":2})");
    EXPECT_FALSE(in.CanEditProperties(3));

    ASSERT_TRUE(in.Store()) << env.Prompt.Last();
    env.SaveAndReopen();
    TTestDataManager& list = env.Document().TestData;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).KindId, 7) << "the kind the correction reported";
    const MultiphaseFlowDataRecord& states = env.Document().BaseData.MultiphaseSettings;
    ASSERT_EQ(states.MTDPC.size(), 1u);
    EXPECT_EQ(states.MTDPC[0].First, list.GetItem(0).TableName) << "the measured pressure's table";
    EXPECT_EQ(states.MTDPC[0].Second, R"({"dm":2481.25})");
    // The gradient state is keyed by the source's name, not by a table as the depth correction is.
    ASSERT_EQ(states.MTLTDU.size(), 1u);
    EXPECT_EQ(states.MTLTDU[0].First, "gauge");
}

TEST(PressureTools, TheSurveyGetsBothQuantitiesOnOneClockWhateverTheTimeUnit) {
    // A survey timed in minutes and in seconds: the pressure and the temperature
    // of a sample share its time in hours, so that a stop picked on the history
    // reads both of that sample.
    for (const auto& [unit, factor, cells] :
         {std::tuple{"min", 60.0, std::vector<std::string>{"0", "30", "90"}},
          std::tuple{"s", 3600.0, std::vector<std::string>{"0", "1800", "5400"}}}) {
        SCOPED_TRACE(unit);
        TReceptionEnv env;
        TFakeTools tools;
        TTestDataInput& in = env.In();
        in.SetPressureTools(&tools);
        SetRecord(in, {{"时间", "32.1", cells, factor, unit},
                       {"压力", "32.2", {"20", "21", "22"}},
                       {"温度", "32.7", {"80", "81", "82"}}});
        in.RunGradientCalculation();
        ASSERT_TRUE(tools.Gradient.HasPressure && tools.Gradient.HasTemperature);
        // Both units reach the same hours: 30 / 60 and 1800 / 3600 are 0.5, 90 / 60 and 5400 /
        // 3600 are 1.5. The first 0 is the filler element.
        EXPECT_EQ(tools.Gradient.Pressure.Time, (TaryDouble{0, 0, 0.5, 1.5}));
        EXPECT_EQ(tools.Gradient.Temperature.Time, tools.Gradient.Pressure.Time);
        EXPECT_EQ(tools.Gradient.Temperature.Value, (TaryDouble{0, 80, 81, 82}));
    }
}

TEST(PressureTools, InEditModeStatesGoToTheDocumentAndNewResultsBecomeDataSets) {
    TReceptionEnv env;
    SetRecord(env.In(), {{"时间", "32.1", {"0", "1", "2"}}, {"压力", "32.2", {"20", "21", "22"}}});
    ASSERT_TRUE(env.In().Store());
    env.SaveAndReopen();
    const std::string table = env.Document().TestData.GetItem(0).TableName;
    env.Document().BaseData.MultiphaseSettings.MTDPC = {{table, R"({"old":1})"}};
    // The key differs from the source name in case alone. The run below must still find this entry
    // and replace it under its own spelling, not add a second one.
    env.Document().BaseData.MultiphaseSettings.MTLTDU = {{"GAUGE", R"({"old":2})"}};

    TFakeTools tools;
    tools.Correction = TDepthCorrectionResult{{}, 8, R"({"new":1})", ""};
    TRecordingPrompt prompt;
    TTestDataInput edit(&env.Session, prompt, "chinese", "StandUnit");
    edit.SetPressureTools(&tools);
    ASSERT_TRUE(edit.PrepareEdit("gauge"));
    edit.RunMidDepthCorrection();
    EXPECT_EQ(tools.Depth.TableName, table);
    EXPECT_EQ(tools.Depth.StateJson, R"({"old":1})");
    // Checked before Store: the table already exists here, so the new state replaces the old one
    // as soon as the tool returns.
    EXPECT_EQ(env.Document().BaseData.MultiphaseSettings.MTDPC,
              (MTJsonRecord{{table, R"({"new":1})"}}));
    edit.RunGradientCalculation();
    EXPECT_EQ(tools.Gradient.TableName, table);
    EXPECT_EQ(tools.Gradient.StateJson, R"({"old":2})");
    EXPECT_EQ(env.Document().BaseData.MultiphaseSettings.MTLTDU,
              (MTJsonRecord{{"GAUGE", R"({"g":1})"}}));

    ASSERT_TRUE(edit.Store()) << prompt.Last();
    env.SaveAndReopen();
    TTestDataManager& list = env.Document().TestData;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).KindId, 8);
    EXPECT_EQ(list.GetItem(1).SourceFile, "gauge");
    EXPECT_EQ(env.Points(1).Value, (TaryDouble{0, 20.5, 21.5, 22.5}));

    // Edited once more, the corrected pressure is one of the source's data sets
    // and is rewritten, not stored a second time.
    TTestDataInput again(&env.Session, prompt, "chinese", "StandUnit");
    again.SetPressureTools(&tools);
    ASSERT_TRUE(again.PrepareEdit("gauge"));
    // Columns 1 and 2 are time and measured pressure, so the stored correction comes back as
    // column 3. It has to be recognised as a result again, or the next run would append a fifth
    // column.
    EXPECT_EQ(again.Columns().GetColumn(3).ParamName, "校正后压力");
    EXPECT_FALSE(again.CanEditProperties(3));
    again.RunMidDepthCorrection();
    EXPECT_EQ(again.ColumnCount(), 4);
    ASSERT_TRUE(again.Store()) << prompt.Last();
    EXPECT_EQ(env.Document().TestData.Count(), 2);
}

TEST(PressureTools, FluidLevelAddsAPressureColumnOfKind4) {
    TReceptionEnv env;
    TFakeTools tools;
    TTestDataInput& in = env.In();
    in.SetPressureTools(&tools);
    SetRecord(in, {{"时间", "32.1", {"0", "1", "2", "3"}},
                   {"深度", "32.8", {"100", "200", "300", "400"}},
                   {"套压", "32.9", {"1", "1", "1", "1"}}});
    in.SetStartRowValue(2);
    in.SetEndRowValue(3);
    in.RunFluidLevelConversion();
    // The end row cuts the input but the start row does not: row 1 is sent although the range
    // starts at 2.
    EXPECT_EQ(tools.Level.Depths, (std::vector<double>{100, 200, 300})) << "up to the end row";
    ASSERT_EQ(in.ColumnCount(), 5);
    const TDataColumn& p = in.Columns().GetColumn(4);
    EXPECT_EQ(p.ParamName, "压力");
    EXPECT_EQ(p.UnitName, "MPa");
    EXPECT_EQ(p.ParamCode, "32.2");
    // Row 4 lies past the end row and gets 0, unlike the wellhead conversion, which leaves cells
    // without a result empty.
    EXPECT_EQ(ColumnCells(in, 4),
              (std::vector<std::string>{"1.000000", "2.000000", "3.000000", "0"}));
    // Adding the result column must leave the chosen row range as it was.
    EXPECT_EQ(in.StartRow(), 2);
    EXPECT_EQ(in.EndRow(), 3);
    ASSERT_EQ(in.ResultKinds().size(), 1u);
    EXPECT_EQ(in.ResultKinds()[0].KindId, 4);
}

TEST(PressureTools, WithoutToolsTheWindowSaysSo) {
    TReceptionEnv env;
    SetRecord(env.In(), {{"时间", "32.1", {"0", "1"}}, {"压力", "32.2", {"20", "21"}}});
    env.In().RunMidDepthCorrection();
    EXPECT_EQ(env.Prompt.Last(), Msg("message3114"));
    // The leading column plus the two of the record: nothing was added.
    EXPECT_EQ(env.In().ColumnCount(), 3);
}

} // namespace
} // namespace tavix::test
