// The wellbore windows on a real document: the configuration dialog's tables,
// refusals and text, and the conversion run of the data reception window under
// its progress window, converted to the end or stopped halfway.
#include "GuiTestSupport.h"
#include "ReceptionTestSupport.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/wellbore/CondensateFrm.h"
#include "tavix/ui/wellbore/TrajectoryChart.h"
#include "tavix/ui/wellbore/WellBoreFrm.h"
#include "tavix/ui/wellbore/WellboreTools.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <numeric>
#include <sstream>

namespace tavix::test {
namespace {

using G = TWellboreGrid;

std::string Configuration(double segments = 50) {
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 2600, 124, 0.01524};
    r.Tubing = {2600, 62, 73, 0.01524};
    r.Perforation = {2450, 2460, 2455, 100, 25, 2480, 2500, 2490, 300, 75};
    r.CCZS = 2481.25;
    r.JKWD = 30;
    r.JDWD = 90;
    r.JTFD = segments;
    return BuildWellboreJson(r);
}

std::string CellText(QTableWidget* table, int row, int column) {
    return ToUtf8(table->item(row, column)->text());
}

} // namespace

TEST(WellBoreFrm, TablesRefusalsAndTheTextOnOk) {
    TestApplication();
    TReceptionEnv env;
    TfmWellBore dialog;
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& text) { told.push_back(text); };
    dialog.SetWellboreJson(Configuration());
    EXPECT_EQ(CellText(dialog.Grid(G::Perforation), 1, 2), "2490");
    EXPECT_EQ(CellText(dialog.Grid(G::Perforation), 1, 4), "75");
    EXPECT_DOUBLE_EQ(dialog.MidDepthEdit()->value(), 2481.25);
    EXPECT_FALSE(dialog.Grid(G::Casing)->item(0, 0)->flags() & Qt::ItemIsEditable)
        << "the top depth is derived";
    EXPECT_TRUE(dialog.Grid(G::Casing)->item(0, 1)->flags() & Qt::ItemIsEditable);

    // A survey row with a vertical step above the measured one is refused as it
    // is typed: the page and cell are shown and the cell keeps its text.
    dialog.AddRow(G::Trajectory);
    dialog.Grid(G::Trajectory)->item(0, 0)->setText("1000");
    dialog.Grid(G::Trajectory)->item(0, 1)->setText("1200");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), WellboreFormText("msgTvdStep"));
    EXPECT_EQ(dialog.Pages()->currentIndex(), 2);
    EXPECT_EQ(CellText(dialog.Grid(G::Trajectory), 0, 1), "");
    EXPECT_EQ(dialog.Grid(G::Trajectory)->currentColumn(), 1);

    // A cell typed with no number in it, or with a number that is not finite
    // ("nan", "inf" and a value beyond the largest double), is refused as typed
    // with the same message, and the cell keeps what it held.
    for (const char* typed : {"abc", "12x", "nan", "INF", "-infinity", "1e999"}) {
        SCOPED_TRACE(typed);
        const std::size_t before = told.size();
        dialog.Grid(G::Trajectory)->item(0, 1)->setText(typed);
        ASSERT_EQ(told.size(), before + 1);
        EXPECT_EQ(told.back(), WellboreFormText("msgNotNumber"));
        EXPECT_EQ(CellText(dialog.Grid(G::Trajectory), 0, 1), "");
        dialog.Grid(G::Casing)->item(0, 1)->setText(typed);
        ASSERT_EQ(told.size(), before + 2);
        EXPECT_EQ(CellText(dialog.Grid(G::Casing), 0, 1), "2600");
    }

    // OK with the incomplete survey row: refused on its first empty cell.
    dialog.OkClick();
    EXPECT_EQ(told.back(), "井眼轨迹设置不完整!");
    EXPECT_EQ(dialog.result(), 0);
    dialog.Grid(G::Trajectory)->item(0, 1)->setText("900");
    EXPECT_EQ(CellText(dialog.Grid(G::Trajectory), 0, 2), "25.84");
    dialog.FlowPathBox()->setCurrentIndex(1);
    dialog.OkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const std::optional<TWellboreRecord> saved = ParseWellboreJson(dialog.WellboreJson());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LTLJ, 1);
    EXPECT_EQ(saved->Borehole, (TaryDouble{1000, 900, 25.84}));

    // A stored text that cannot be read: said once the dialog shows, the
    // defaults shown, the stored text kept unless OK.
    TfmWellBore bad;
    std::vector<std::string> badTold;
    bad.Inform = [&](const std::string& text) { badTold.push_back(text); };
    bad.SetWellboreJson("{\"Base\":{\"Casing\":[1]}}");
    bad.show();
    ASSERT_EQ(badTold.size(), 1u);
    EXPECT_EQ(badTold[0], WellboreFormText("msgBadConfiguration"));
    EXPECT_EQ(bad.WellboreJson(), "{\"Base\":{\"Casing\":[1]}}");
    EXPECT_DOUBLE_EQ(bad.MidDepthEdit()->value(), 0.0);
    bad.reject();
}

// In field units every table, edit and title of the configuration reads feet,
// inches and degrees Fahrenheit, checked against the definitions (1 ft =
// 0.3048 m, 1 in = 25.4 mm, °F = 1.8 °C + 32, to the seven significant digits
// the unit file keeps of a factor); what is typed is stored in metres,
// millimetres and °C, a value typed equal to the casing's shown bottom is not
// refused by a rounding, and back in metric units the stored numbers show.
TEST(WellBoreFrm, FieldUnitsShownTypedAndStoredMetric) {
    TestApplication();
    TReceptionEnv env;
    env.Main->UnitSystem = "FieldUnit";
    TfmWellBore dialog;
    std::vector<std::string> told;
    dialog.Inform = [&](const std::string& text) { told.push_back(text); };
    dialog.SetWellboreJson(Configuration());
    const auto near = [](const std::string& text, double expected) {
        EXPECT_NEAR(std::stod(text), expected, 5e-7 * std::fabs(expected)) << text;
    };
    struct TShown {
        G Grid;
        int Row, Column; // the widget's column (0 is the first value column)
        double Expected;
    };
    for (const TShown& c :
         {TShown{G::Casing, 0, 1, 2600 / 0.3048}, TShown{G::Casing, 0, 2, 124 / 25.4},
          TShown{G::Casing, 0, 3, 0.0006}, TShown{G::Tubing, 0, 0, 2600 / 0.3048},
          TShown{G::Tubing, 0, 2, 73 / 25.4}, TShown{G::Perforation, 1, 0, 2480 / 0.3048}}) {
        SCOPED_TRACE(static_cast<int>(c.Grid) * 100 + c.Row * 10 + c.Column);
        near(CellText(dialog.Grid(c.Grid), c.Row, c.Column), c.Expected);
    }
    EXPECT_EQ(CellText(dialog.Grid(G::Casing), 0, 3), "0.0006") << "seven digits, no more";
    // A derived cell keeps its two decimals in the shown unit.
    EXPECT_EQ(CellText(dialog.Grid(G::Perforation), 1, 2), "8169.29"); // 2490 m
    EXPECT_EQ(CellText(dialog.Grid(G::Perforation), 1, 3), "300") << "a flow ratio has no unit";
    EXPECT_NEAR(dialog.MidDepthEdit()->value(), 2481.25 / 0.3048, 1e-7 * 8140);
    const auto* top = dialog.findChild<QDoubleSpinBox*>("cxCurrencyEdit1");
    const auto* bottom = dialog.findChild<QDoubleSpinBox*>("cxCurrencyEdit2");
    ASSERT_TRUE(top && bottom);
    EXPECT_NEAR(top->value(), 86, 1e-9);
    EXPECT_NEAR(bottom->value(), 194, 1e-9);
    for (const auto& [name, label] :
         {std::pair{"lblMidDepthUnit", "ft"}, std::pair{"lblExtraDropUnit", "psi"},
          std::pair{"lblTopTemperatureUnit", "°F"}, std::pair{"lblBottomTemperatureUnit", "°F"}}) {
        const auto* unit = dialog.findChild<QLabel*>(name);
        ASSERT_TRUE(unit) << name;
        EXPECT_EQ(ToUtf8(unit->text()), label) << name;
    }
    const auto title = [&](G grid, int column) {
        return ToUtf8(dialog.Grid(grid)->horizontalHeaderItem(column)->text());
    };
    EXPECT_TRUE(title(G::Casing, 1).ends_with("(ft)")) << title(G::Casing, 1);
    EXPECT_TRUE(title(G::Tubing, 3).ends_with("(in)")) << title(G::Tubing, 3);
    EXPECT_TRUE(title(G::Temperature, 1).ends_with("(°F)")) << title(G::Temperature, 1);
    EXPECT_TRUE(title(G::Temperature, 2).ends_with("(°F/100ft)")) << title(G::Temperature, 2);
    EXPECT_FALSE(title(G::Perforation, 3).ends_with(")")) << "the flow ratio keeps its title";

    // Typed in field units: the tubing shoe at the casing's shown bottom, its
    // inner diameter 2.441 in; a survey station at 1000 ft measured, 900 ft
    // vertical; the wellhead at 100 °F.
    dialog.Grid(G::Tubing)->item(0, 0)->setText(dialog.Grid(G::Casing)->item(0, 1)->text());
    dialog.Grid(G::Tubing)->item(0, 1)->setText("2.441");
    dialog.AddRow(G::Trajectory);
    dialog.Grid(G::Trajectory)->item(0, 0)->setText("1000");
    dialog.Grid(G::Trajectory)->item(0, 1)->setText("900");
    EXPECT_EQ(CellText(dialog.Grid(G::Trajectory), 0, 2), "25.84") << "an angle in any units";
    auto* topBox = static_cast<TNumberBox*>(dialog.findChild<QDoubleSpinBox*>("cxCurrencyEdit1"));
    topBox->setValue(100);
    dialog.OkClick();
    EXPECT_TRUE(told.empty()) << told.front();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    const std::optional<TWellboreRecord> saved = ParseWellboreJson(dialog.WellboreJson());
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Tubing.size(), 4u);
    EXPECT_NEAR(saved->Tubing[0], 2600, 1e-9) << "the shoe at the casing's bottom";
    EXPECT_NEAR(saved->Tubing[1], 2.441 * 25.4, 1e-7 * 62);
    ASSERT_EQ(saved->Borehole.size(), 3u);
    EXPECT_NEAR(saved->Borehole[0], 304.8, 1e-7 * 304.8);
    EXPECT_NEAR(saved->Borehole[1], 274.32, 1e-7 * 274.32);
    EXPECT_NEAR(saved->JKWD, (100 - 32) / 1.8, 1e-9);
    EXPECT_NEAR(saved->JDWD, 90, 1e-9) << "an untouched edit keeps its value";
    EXPECT_EQ(saved->Casing, (TaryDouble{0, 2600, 124, 0.01524})) << "untouched cells as stored";

    // Back in metric units the stored numbers themselves.
    dialog.ApplyUnitSystem("StandUnit");
    EXPECT_EQ(CellText(dialog.Grid(G::Casing), 0, 1), "2600");
    EXPECT_EQ(CellText(dialog.Grid(G::Casing), 0, 2), "124");
    EXPECT_TRUE(title(G::Casing, 1).ends_with("(m)"));
}

// The flow paths are named in the chosen language, in the order the
// configuration stores them.
TEST(WellBoreFrm, FlowPathsNamedInTheLanguage) {
    TestApplication();
    TReceptionEnv env;
    TfmWellBore dialog;
    auto* paths = dialog.findChild<QComboBox*>(QStringLiteral("cxComboBox1"));
    ASSERT_NE(paths, nullptr);
    const std::pair<const char*, std::array<const char*, 4>> languages[] = {
        {"chinese", {"油管", "环空", "油管和环空", "套管"}},
        {"english", {"Tubing", "Annulus", "Tubing and annulus", "Casing"}}};
    for (const auto& [language, names] : languages) {
        dialog.ApplyLanguage(language);
        ASSERT_EQ(paths->count(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ToUtf8(paths->itemText(i)), names[static_cast<std::size_t>(i)]) << language;
        }
    }
}

TEST(WellboreTools, TheReceptionWindowsColumnConvertedOrLeftAsItWas) {
    TestApplication();
    TReceptionEnv env;
    TTestDataInput& in = env.In();
    env.Document().BaseData.WellBaseInfo.LiquidType = 2; // gas single phase
    env.Document().BaseData.BaseParams.FindByCode("6.1")->Value = 0.65;
    env.Document().BaseData.MultiphaseSettings.TWellboreJson = Configuration();
    TWellboreTools tools(nullptr, &env.Session);
    std::vector<std::string> told;
    tools.Inform = [&](const std::string& text) { told.push_back(text); };
    tools.WaterDensity = [](bool, double) { return 1.0; };
    in.SetPressureTools(&tools);

    // The 250-point fixture: 10 MPa at the tubing head, 80 000 m3/d.
    std::vector<std::string> times, tubing, water, gas;
    for (int i = 0; i < 250; ++i) {
        times.push_back(std::to_string(i));
        tubing.push_back(i == 7 ? "0" : "10");
        water.push_back("0");
        gas.push_back("8");
    }
    SetRecord(in, {{"时间", "32.1", times},
                   {"油压", "32.10", tubing},
                   {"水流量", "32.5", water},
                   {"气流量", "32.6", gas, 0.0001, "10^4 m3/d"}});
    int barMaximum = 0;
    int barValue = 0;
    std::string label;
    tools.RunProgress = [&](TPTPBFrm& window) {
        window.exec();
        barMaximum = window.Bar()->maximum();
        barValue = window.Bar()->value();
        label = ToUtf8(window.Progress()->text());
    };
    in.RunWellheadConversion(2);
    EXPECT_EQ(barMaximum, 249) << "row 8 has no wellhead pressure and is not converted";
    EXPECT_EQ(barValue, 249);
    EXPECT_EQ(label, Msg("message486") + "：249 / 249");
    ASSERT_EQ(in.ColumnCount(), 6);
    const std::vector<std::string> converted = ColumnCells(in, 5);
    EXPECT_EQ(converted[7], "");
    EXPECT_GT(std::stod(converted[0]), 11.0);
    EXPECT_EQ(converted[0], converted[249]);
    EXPECT_EQ(env.Prompt.Last(), Msg("message3112") + "8");

    // Stopped halfway on a slow configuration: the column stays as it was.
    env.Document().BaseData.MultiphaseSettings.TWellboreJson = Configuration(20000);
    tools.RunProgress = [&](TPTPBFrm& window) {
        window.ConfirmStop = [] { return true; };
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &window, [&window] {
            if (window.Job().Done() >= 125) {
                window.CancelButton()->click();
            }
        });
        poll.start(5);
        window.exec();
        barValue = window.Job().Done();
    };
    in.RunWellheadConversion(2);
    EXPECT_GE(barValue, 125);
    EXPECT_LT(barValue, 249);
    EXPECT_EQ(ColumnCells(in, 5), converted);

    // A refusal before any point: the text, and nothing converted.
    env.Document().BaseData.WellBaseInfo.LiquidType = 0;
    in.RunWellheadConversion(2);
    EXPECT_EQ(told.back(), Msg("message4362"));
    EXPECT_EQ(ColumnCells(in, 5), converted);
}

} // namespace tavix::test

namespace tavix::test {

TEST(TfmWPD, TheChartOfAVerticalAndADeviatedWell) {
    TestApplication();
    TReceptionEnv env;
    TWellboreRecord r = DefaultWellboreRecord();
    r.Casing = {0, 1500, 244.5, 0.01524, 1500, 2600, 177.8, 0.01524};
    r.Tubing = {2400, 62, 73, 0.01524};
    r.Perforation = {2000, 2010, 2005, 100, 100};
    TfmWPD chart;
    chart.DrawProfile(r);
    ASSERT_EQ(chart.Series(0)->data()->size(), 4);
    EXPECT_EQ(chart.Series(0)->data()->at(2)->key, -88.9);
    EXPECT_NEAR(chart.Series(0)->data()->at(2)->value, 1500, 1e-9);
    EXPECT_EQ(chart.Series(4)->data()->size(), 2) << "perforation marks";
    EXPECT_EQ(chart.FillCount(), 1) << "the tubing";
    EXPECT_TRUE(chart.Chart()->yAxis->rangeReversed());
    EXPECT_DOUBLE_EQ(chart.Chart()->xAxis->range().upper, 1222.5);
    EXPECT_GE(chart.Chart()->yAxis->range().upper, 2600);

    // Deviated, with the annulus: two bands, drawn again from a clean chart.
    r.Borehole = {1000, 1000, 0, 2000, 1800, 36.87};
    r.LTLJ = 1;
    chart.DrawProfile(r);
    EXPECT_EQ(chart.FillCount(), 2);
    EXPECT_GT(chart.Series(1)->data()->at(chart.Series(1)->data()->size() - 1)->key, 500);

    // In field units the section is drawn in feet and its axis says so.
    env.Main->UnitSystem = "FieldUnit";
    r.Borehole.clear();
    TfmWPD feet;
    feet.DrawProfile(r);
    feet.show();
    // (The unit table's foot is 3.28084 to the metre: within a millionth.)
    EXPECT_NEAR(feet.Series(0)->data()->at(2)->value, 1500 / 0.3048, 1e-6 * 4921.26);
    EXPECT_NEAR(feet.Series(0)->data()->at(2)->key, -88.9 / 0.3048, 1e-6 * 291.67);
    EXPECT_GE(feet.Chart()->yAxis->range().upper, 2600 / 0.3048);
    EXPECT_TRUE(feet.Chart()->yAxis->label().endsWith(QStringLiteral("ft")))
        << feet.Chart()->yAxis->label().toStdString();
}

} // namespace tavix::test

namespace tavix::test {

TEST(TTestNXQzsFrm, ZeroInputsAreNamedAndTheBuildupIsConverted) {
    TestApplication();
    TReceptionEnv env;
    TTempDir folder;
    WriteDemoDocument(env.Session, folder / "buildup.tavix",
                      {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Condensate});
    TDataManager& doc = env.Document();
    std::string pressure;
    for (int i = 0; i < doc.TestData.Count(); ++i) {
        if (doc.TestData.GetItem(i).ParamCode == "32.2" && pressure.empty()) {
            pressure = doc.TestData.GetItem(i).TableName;
        }
    }
    TTestNXQzsFrm form(&env.Session, pressure);
    std::vector<std::string> told;
    form.Inform = [&](const std::string& text) { told.push_back(text); };
    form.show();
    EXPECT_EQ(form.Edit(0)->value(), 3000) << "the shipped defaults";
    form.Edit(0)->setValue(0);
    form.CalculateClick();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], Msg("message158") + Msg("message476") + Msg("message159"));
    form.Edit(0)->setValue(2000);
    form.CalculateClick();
    EXPECT_EQ(form.LastRun().Outcome, TCondensateOutcome::Added);
    EXPECT_TRUE(doc.TestData.IndexOfTableName(form.LastRun().TableName) >= 0);
    form.reject();
}

// The registered conversion window as the test-data manager opens it: the data
// set named through its property. A wellhead record of the traverse tests'
// synthetic condensate well (model/wellbore/tests/data/condensate_reference.csv:
// two flowing points, shut-in points 2 h and 24 h after the shut-in) becomes a
// new data set whose bottom-hole pressures are the reference's to 1 %, the
// accuracy of the one-step gas-well relation the reference integrates (its
// march test's bound). A request whose well configuration is missing names the
// missing inputs and writes nothing.
TEST(TTestNXQzsFrm, TheSetItIsGivenConvertedAgainstTheTraverseReference) {
    TestApplication();
    TReceptionEnv env;
    TTempDir folder;
    WriteDemoDocument(env.Session, folder / "condensate.tavix",
                      {.State = TDemoState::PeriodSelected, .Fluid = TDemoFluid::Condensate});
    TDataManager& doc = env.Document();

    // The reference rows: flowing, shut-in time (h), wellhead and bottom-hole MPa.
    std::ifstream csv(std::filesystem::path(TAVIX_SOURCE_DIR) /
                      "model/wellbore/tests/data/condensate_reference.csv");
    std::string line;
    std::getline(csv, line);
    std::vector<std::array<double, 4>> rows;
    while (std::getline(csv, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream in(line);
        std::array<double, 4> r{};
        in >> r[0] >> r[1] >> r[2] >> r[3];
        rows.push_back(r);
    }
    ASSERT_EQ(rows.size(), 4u);
    // Flowing from 0 h, shut in at 100 h to 200 h: the flowing rows at 5 and
    // 8 h, the shut-in rows at 100 h plus their shut-in time, in time order.
    constexpr double shutIn = 100.0;
    TTestDataRecord record;
    record.Time = {0.0};
    record.Value = {0.0};
    std::vector<std::pair<double, double>> points; // time, reference
    for (const auto& r : rows) {
        const double t = r[0] != 0 ? (points.empty() ? 5.0 : 8.0) : shutIn + r[1];
        points.emplace_back(t, r[3]);
        record.Time.push_back(t);
        record.Value.push_back(r[2]);
    }
    std::vector<std::size_t> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return points[a].first < points[b].first; });
    TTestDataRecord sorted = record;
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.Time[i + 1] = record.Time[order[i] + 1];
        sorted.Value[i + 1] = record.Value[order[i] + 1];
    }
    sorted.Count = static_cast<int>(order.size());
    std::vector<std::string> names;
    doc.TestData.AddDataSets(*doc.DocumentFile, "wellhead.txt", {"", "32.2"}, {0, 9}, names);
    doc.DocumentFile->AddOriginalData(sorted, names.at(1));
    TTestDataRecord& periods = doc.AnalysisData.FlowPeriods;
    periods.Count = 3;
    periods.Time = {0.0, 0.0, shutIn, 200.0};
    periods.Value = {0.0, 0.0, 1e5, 0.0};

    TWindowRegistry windows;
    RegisterWellboreWindows(windows);
    TWindowContext context;
    context.Session = &env.Session;
    const std::unique_ptr<QWidget> window = windows.Create("TTestNXQzsFrm", context);
    auto* form = qobject_cast<TTestNXQzsFrm*>(window.get());
    ASSERT_NE(form, nullptr);
    form->setProperty("TableName", QString::fromStdString(names.at(1)));
    form->setProperty("SetsLoaded", false);
    EXPECT_EQ(form->TableName().toStdString(), names.at(1));
    std::vector<std::string> told;
    form->Inform = [&](const std::string& text) { told.push_back(text); };
    form->show();
    // The synthetic well of the reference; its F = 0 would be a missing input,
    // so a Joule-Thomson term of 1e-6 K/m (the box keeps six decimals),
    // negligible beside the 0.03 K/m geotherm.
    const std::array<double, 11> well = {3000,  1e5, 5,   0.65, 0.75, 0.015,
                                         0.062, 20,  110, 0.1,  1e-6};
    for (int i = 0; i < 11; ++i) {
        form->Edit(i)->setValue(well[static_cast<std::size_t>(i)]);
    }

    // Missing: the depth and the tubing diameter are named; nothing is written.
    form->Edit(0)->setValue(0);
    form->Edit(6)->setValue(0);
    const int sets = doc.TestData.Count();
    form->CalculateClick();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              Msg("message158") + Msg("message472") + Msg("message476") + Msg("message159"));
    EXPECT_EQ(doc.TestData.Count(), sets);
    form->Edit(0)->setValue(3000);
    form->Edit(6)->setValue(0.062);

    told.clear();
    form->CalculateClick();
    ASSERT_EQ(form->LastRun().Outcome, TCondensateOutcome::Added) << told.size();
    const int added = doc.TestData.IndexOfTableName(form->LastRun().TableName);
    ASSERT_GE(added, 0);
    doc.TestData.LoadData(*doc.DocumentFile, added);
    const TTestDataRecord& converted = doc.TestData.GetItem(added).Data;
    ASSERT_EQ(converted.Count, 4);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const double reference = points[order[i]].second;
        EXPECT_NEAR(converted.Value[i + 1], reference, 0.01 * reference)
            << "at " << points[order[i]].first << " h";
    }
    form->reject();
}

} // namespace tavix::test
