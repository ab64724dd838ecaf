// Gas and multiphase wells in the main window, on the repository's property
// module: the fluid commands' OK builds the pseudo-pressure table and the
// mobility, bad inputs are refused with the value named and change nothing, a
// document on pseudo-pressure opens on pseudo-pressure, and a gas well's period
// is analysed on pseudo-pressure.
//
// The gas is that of tools/oracles/gas_well_simulation.py (a radial real-gas
// simulation with its own Hall-Yarborough z and Lee-Gonzalez-Eakin viscosity);
// data/gas-buildup.json holds its inputs, its pseudo-pressures and its gauge
// record data/gas-buildup-gauge.txt.

#include "ProgramFixture.h"

#include "EmbeddedRunnerTestSupport.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using test::TModalWatcher;
using test::TProgram;

lundertest::TSuiteRunner& PropertySuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-gas-well",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(false),
                                           .FailWhenTaken = true});
    return suite;
}

// The program with the property module: the bridge lives as long as the test.
struct TGasProgram {
    TGasProgram() : Borrowed(PropertySuite().Runner()), Python(Borrowed) {
        Program.Window->show();
        EXPECT_TRUE(Program.Window->Commands().New());
    }
    TDataManager& Doc() { return *Program.Session().DataManager(); }
    TBaseDataManager& Base() { return Doc().BaseData; }
    void Set(const char* code, double value) { Base().BaseParams.FindByCode(code)->Value = value; }
    double Get(const char* code) { return Base().BaseParams.FindByCode(code)->Value; }
    // "性质参数" confirmed: the form's window (a stand-in here) is accepted.
    std::vector<std::string> ConfirmFluidForm() {
        TModalWatcher watcher;
        watcher.Accept = true;
        Program.Window->RunCommand("actFluidProperty");
        return watcher.Seen;
    }

    TProgram Program;
    lundertest::TBorrowedRunner Borrowed;
    TdmModel Python;
};

TJson Simulation() {
    std::ifstream in(fs::path(TAVIX_TEST_DATA_DIR) / "gas-buildup.json");
    return TJson::parse(in);
}

// The gas well of the simulation as the well and fluid forms leave it: dry gas,
// pseudo-pressure, the entered gravity (a new document's flags), the reservoir
// and the properties at the initial pressure the fluid form computed.
void EnterGasWell(TGasProgram& g, const TJson& sim) {
    TBaseDataManager& base = g.Base();
    base.WellBaseInfo.LiquidType = 2;
    base.TestInfos.LiquidAMethod = 0;
    g.Set("6.1", sim["gamma"].get<double>());
    g.Set("2.9", sim["T_C"].get<double>());
    g.Set("2.8", sim["pi_MPa"].get<double>());
    g.Set("2.1", sim["h_m"].get<double>());
    g.Set("2.2", sim["phi"].get<double>());
    g.Set("2.3", sim["ct_initial_1_MPa"].get<double>());
    g.Set("1.1", sim["rw_m"].get<double>());
    g.Set("3.2", sim["Bg_initial"].get<double>());
    g.Set("3.3", sim["mu_initial_mPas"].get<double>());
}

std::vector<double> BaseValues(TBaseDataManager& base) {
    std::vector<double> v;
    for (int i = 0; i < base.BaseParams.Count(); ++i)
        v.push_back(base.BaseParams[i].Value);
    return v;
}

// The table's pseudo-pressure at the grid node nearest to p (MPa).
double PseudoPressureAtNode(const TMPDataRecord& t, double p) {
    for (int i = 1; i < t.Count; ++i) {
        if (std::fabs(t.Pressure[static_cast<size_t>(i)] - p) < 1e-6)
            return t.PseudoPressure[static_cast<size_t>(i)];
    }
    return NAN;
}

TEST(GasWell, FluidFormOkBuildsThePseudoPressureTableOfTheGas) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    EXPECT_EQ(g.ConfirmFluidForm(), std::vector<std::string>{"TWellInformationParamFrm"});
    const TMPDataRecord& table = g.Base().PseudoPressureTable;
    ASSERT_EQ(table.Count, 151) << "the origin and the 150 pressures of the grid";
    EXPECT_FALSE(CheckPseudoPressureTable(table).has_value());
    EXPECT_TRUE(g.Program.Session().IsModified());
    // Against the simulation's own correlations. The program's z is
    // Dranchuk-Abou-Kassem, the simulation's Hall-Yarborough: both fit the
    // Standing-Katz chart to about 0.5 % here, and the program integrates over
    // the grid's 1.34 MPa steps (the simulation over 4000): at the grid's nodes
    // the two pseudo-pressures agree to 1 %.
    for (const TJson& node : sim["pseudo_pressure_MPa"]) {
        const double p = node[0].get<double>(), expected = node[1].get<double>();
        SCOPED_TRACE(p);
        EXPECT_NEAR(PseudoPressureAtNode(table, p), expected, 0.01 * expected);
    }
    // Single-phase gas: the mobility stays the entered viscosity.
    EXPECT_DOUBLE_EQ(g.Get("3.3"), sim["mu_initial_mPas"].get<double>());

    // Plain pressure empties it.
    g.Base().TestInfos.LiquidAMethod = 1;
    g.ConfirmFluidForm();
    EXPECT_EQ(g.Base().PseudoPressureTable.Count, 0);
}

TEST(GasWell, BadInputsAreRefusedWithTheValueAndChangeNothing) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    g.ConfirmFluidForm();
    const TMPDataRecord good = g.Base().PseudoPressureTable;
    ASSERT_EQ(good.Count, 151);
    const fs::path file = g.Program.Folder.Path() / "gas.tavix";
    g.Program.Session().SaveAs(file);

    struct TCase {
        const char* Code;
        double Value;
        const char* Chinese; // the head of the message and the value named
        const char* English;
    };
    const TCase cases[] = {
        {"6.1", 0.3, "气体相对密度（空气 = 1）不能低于最轻的天然气甲烷的 0.55，输入值：0.3",
         "cannot be below 0.55, that of methane, the lightest natural gas; the value entered: 0.3"},
        {"2.9", -5, "地层温度不能低于 0 °C，输入值：-5 °C", "below 0 °C; the value entered: -5 °C"},
        {"2.8", 250, "原始地层压力超出拟压力表的压力范围（0.2 至 200.2 MPa），输入值：250 MPa",
         "(0.2 to 200.2 MPa); the value entered: 250 MPa"},
        {"6.1", 1.9,
         "气体相对密度（空气 = 1）不能高于 1.8，超出了相关式所依据的天然气范围，输入值：1.9",
         "cannot be above 1.8, beyond the natural gases the correlations were made for; the "
         "value entered: 1.9"},
    };
    for (const std::string language : {"chinese", "english"}) {
        g.Program.Window->LanguageMenu_Click(language);
        for (const TCase& c : cases) {
            SCOPED_TRACE(language + " " + c.Code);
            const double before = g.Get(c.Code);
            g.Set(c.Code, c.Value);
            const std::vector<double> values = BaseValues(g.Base());
            g.Program.Session().SetModified(false);
            const std::vector<std::string> seen = g.ConfirmFluidForm();
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_NE(seen[1].find(language == "chinese" ? c.Chinese : c.English),
                      std::string::npos)
                << seen[1];
            EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, good.PseudoPressure);
            EXPECT_EQ(BaseValues(g.Base()), values);
            EXPECT_FALSE(g.Program.Session().IsModified());
            g.Set(c.Code, before);
        }
    }
    g.Program.Window->LanguageMenu_Click("chinese");

    // Inputs that are wrong together or outside the document: a heavy gas
    // below its pseudo-critical temperature (Standing's 107 °C for 1.7), and
    // standard conditions outside 0 to 40 °C or 0.09 to 0.11 MPa.
    struct TDocumentCase {
        std::function<void()> Enter;
        const char* Chinese;
    };
    const TDocumentCase documentCases[] = {
        {[&] {
             g.Set("6.1", 1.7);
             g.Set("2.9", 50);
         },
         "地层温度低于气体的拟临界温度，气体相关式在此不适用；输入的温度和拟临界温度：50 °C, 107 "
         "°C"},
        {[&] { g.Base().TestInfos.StandardTemperature = 45; },
         "气体体积的标准温度须在 0 至 40 °C 之间，输入值：45 °C"},
        {[&] { g.Base().TestInfos.StandardPressure = 0.2; },
         "气体体积的标准压力须在 0.09 至 0.11 MPa 之间，输入值：0.2 MPa"},
    };
    for (const TDocumentCase& c : documentCases) {
        SCOPED_TRACE(c.Chinese);
        const TBaseDataManager before = g.Base();
        c.Enter();
        const std::vector<double> values = BaseValues(g.Base());
        g.Program.Session().SetModified(false);
        const std::vector<std::string> seen = g.ConfirmFluidForm();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_NE(seen[1].find(c.Chinese), std::string::npos) << seen[1];
        EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, good.PseudoPressure);
        EXPECT_EQ(BaseValues(g.Base()), values);
        EXPECT_FALSE(g.Program.Session().IsModified());
        g.Base() = before;
    }

    // Tables unfit for the analyses, as the check refuses them.
    struct TTableCase {
        TMPDataRecord Table;
        const char* Key;
        const char* Value;
    };
    const TTableCase tables[] = {
        {{3, {0, 1, 2}, {0, 0, 1}}, "message4805", "2"},
        {{5, {0, 1, 3, 2, 4}, {0, 0, 1, 2, 3}}, "message4806", "3 (2 MPa)"},
        {{5, {0, 1, 2, 3, 4}, {0, 0, 1, 1, 3}}, "message4807", "3 (1)"},
        {{5, {0, 1, 2, 3, 4}, {0, 0, 1, NAN, 3}}, "message4807", "3 (nan)"},
    };
    for (const TTableCase& c : tables) {
        const std::optional<TPvtFault> fault = CheckPseudoPressureTable(c.Table);
        ASSERT_TRUE(fault.has_value()) << c.Key;
        EXPECT_EQ(fault->Key, c.Key);
        EXPECT_EQ(fault->Value, c.Value);
    }
    // The saved document is as it was.
    ASSERT_TRUE(g.Program.Window->Commands().New());
    g.Program.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, good.PseudoPressure);
    EXPECT_EQ(g.Get("6.1"), sim["gamma"].get<double>());
}

// z, the viscosity and Bg typed (their "Calc." unticked) are values at pi:
// the table keeps the correlations' change with pressure, the very table of
// the computed gas (a normalised pseudo-pressure does not change when mu and
// Bg are scaled by constants), not the integral of constants (m(p) = p). A
// typed value that is no value of
// this gas at pi is refused with both values named.
TEST(GasWell, PropertiesTypedAtPiKeepThePressureDependenceOfTheTable) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    g.ConfirmFluidForm();
    const TMPDataRecord computed = g.Base().PseudoPressureTable;
    ASSERT_EQ(computed.Count, 151);

    g.Set("6.7", sim["z_initial"].get<double>());
    g.Set("6.5", sim["mu_initial_mPas"].get<double>());
    g.Set("6.4", sim["Bg_initial"].get<double>());
    TaryInteger& flags = g.Base().PVTCalcFlags;
    flags.resize(23, 0);
    flags[10] = flags[11] = flags[12] = 1;
    EXPECT_EQ(g.ConfirmFluidForm(), std::vector<std::string>{"TWellInformationParamFrm"});
    const TMPDataRecord typed = g.Base().PseudoPressureTable;
    ASSERT_EQ(typed.Count, computed.Count);
    for (int i = 2; i < typed.Count; ++i) {
        const auto k = static_cast<size_t>(i);
        ASSERT_NEAR(typed.PseudoPressure[k], computed.PseudoPressure[k],
                    1e-9 * computed.PseudoPressure[k])
            << typed.Pressure[k];
    }
    // Half the initial pressure is far below itself on a gas's pseudo-pressure.
    const double half = PseudoPressureAtNode(typed, 0.2 + 4 * 200.0 / 149);
    EXPECT_LT(half, 0.8 * (0.2 + 4 * 200.0 / 149));

    g.Set("6.7", 3.0);
    const std::vector<std::string> seen = g.ConfirmFluidForm();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("在原始地层压力下输入的气体性质超出其相关式在该压力下的范围"),
              std::string::npos)
        << seen[1];
    EXPECT_NE(seen[1].find("z 3, 0."), std::string::npos) << seen[1];
    EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, typed.PseudoPressure);
}

// The wait box's Stop during the table build of the fluid form's OK: the build
// ends between two of its points, the previous table and values stay, nothing
// is marked changed, and the message says it was stopped; the same OK without
// the stop then builds the new gas's table.
TEST(GasWell, TheWaitBoxStopEndsTheTableBuildAndKeepsThePreviousTable) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    g.ConfirmFluidForm();
    const TMPDataRecord good = g.Base().PseudoPressureTable;
    ASSERT_EQ(good.Count, 151);
    g.Set("6.1", 0.75); // another gas: another table
    const std::vector<double> values = BaseValues(g.Base());
    g.Program.Session().SetModified(false);

    int clicks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfmLoad* box = LoadingBox();
        auto* stop = box ? box->findChild<QPushButton*>("btnStop") : nullptr;
        if (stop && box->isVisible() && stop->isEnabled()) {
            stop->click();
            ++clicks;
        }
    });
    poll.start(5);
    const std::vector<std::string> seen = g.ConfirmFluidForm();
    poll.stop();
    ASSERT_GE(clicks, 1) << "the wait box's Stop was never offered during the build";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("拟压力表的计算已停止。"), std::string::npos) << seen[1];
    EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, good.PseudoPressure);
    EXPECT_EQ(BaseValues(g.Base()), values);
    EXPECT_FALSE(g.Program.Session().IsModified());
    EXPECT_FALSE(HasBusyStops());

    g.ConfirmFluidForm();
    ASSERT_EQ(g.Base().PseudoPressureTable.Count, 151);
    EXPECT_NE(g.Base().PseudoPressureTable.PseudoPressure, good.PseudoPressure);
}

TEST(GasWell, ADocumentOnPseudoPressureOpensOnPseudoPressure) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    g.ConfirmFluidForm();
    const TMPDataRecord built = g.Base().PseudoPressureTable;
    const fs::path stored = g.Program.Folder.Path() / "stored.tavix";
    g.Program.Session().SaveAs(stored);
    // A document whose table was lost (an older program kept none).
    g.Base().PseudoPressureTable = TMPDataRecord{};
    const fs::path lost = g.Program.Folder.Path() / "lost.tavix";
    g.Program.Session().SaveAs(lost);
    // One whose table is lost and whose gas cannot be computed.
    g.Set("6.1", 0.3);
    const fs::path broken = g.Program.Folder.Path() / "broken.tavix";
    g.Program.Session().SaveAs(broken);

    for (const fs::path& file : {stored, lost}) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(g.Program.Window->Commands().New());
        TModalWatcher watcher;
        g.Program.Window->OpenDocumentByName(QString::fromStdString(file.string()));
        EXPECT_TRUE(watcher.Seen.empty()) << watcher.Seen.front();
        EXPECT_EQ(g.Base().TestInfos.LiquidAMethod, 0);
        EXPECT_EQ(g.Base().PseudoPressureTable.Count, built.Count);
        EXPECT_EQ(g.Base().PseudoPressureTable.PseudoPressure, built.PseudoPressure)
            << "read back or built again from the same data";
    }
    ASSERT_TRUE(g.Program.Window->Commands().New());
    TModalWatcher watcher;
    g.Program.Window->OpenDocumentByName(QString::fromStdString(broken.string()));
    ASSERT_EQ(watcher.Seen.size(), 1u);
    EXPECT_NE(watcher.Seen[0].find("文档的拟压力表无法重新建立，使用文档保存的表。"),
              std::string::npos);
    EXPECT_NE(watcher.Seen[0].find("输入值：0.3"), std::string::npos);
    EXPECT_EQ(g.Base().TestInfos.LiquidAMethod, 0) << "never switched to plain pressure";
}

TEST(GasWell, OilWaterMobilityFromTheRelativePermeabilitiesAndThePvtValues) {
    TGasProgram g;
    TBaseDataManager& base = g.Base();
    base.WellBaseInfo.LiquidType = 4;
    base.TestInfos.LiquidAMethod = 1;
    base.MultiphaseSettings.TXSQXJson =
        R"({"OilWater": {"Swr": 0.2, "Sorw": 0.25, "KrwoMax": 0.3, "KrowMax": 0.9,)"
        R"( "KrwoExponent": 2.5, "KrowExponent": 2}})";
    const double Sw = 0.4, muo = 2.0, Bo = 1.2, muw = 0.5, Bw = 1.02;
    g.Set("2.6", Sw);
    g.Set("4.2", muo);
    g.Set("4.1", Bo);
    g.Set("5.2", muw);
    g.Set("5.1", Bw);
    g.ConfirmFluidForm();
    // By hand: power-law curves between the residuals, then the total viscosity
    // of the pair, the mass per pore volume over the mass mobility (stock-tank
    // densities 800 and 1000 kg/m3).
    const double span = 1 - 0.2 - 0.25;
    const double krw = 0.3 * std::pow((Sw - 0.2) / span, 2.5);
    const double kro = 0.9 * std::pow((1 - Sw - 0.25) / span, 2);
    const double mass = (1 - Sw) / Bo * 800 + Sw / Bw * 1000;
    const double mobility = kro / muo / Bo * 800 + krw / muw / Bw * 1000;
    EXPECT_NEAR(g.Get("3.3"), mass / mobility, 1e-12 * mass / mobility);
    EXPECT_DOUBLE_EQ(g.Program.Session().AnalysisParams.mu(), g.Get("3.3"));
}

// The gauge record of the simulation: hours from its first sample, MPa.
std::pair<TaryDouble, TaryDouble> GaugeRecord() {
    std::ifstream in(fs::path(TAVIX_TEST_DATA_DIR) / "gas-buildup-gauge.txt");
    std::string line;
    std::getline(in, line); // the header
    TaryDouble t, p;
    while (std::getline(in, line)) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        double pressure = 0, temperature = 0;
        if (std::sscanf(line.c_str(), "%d-%d-%d %d:%d:%d %lf %lf", &year, &month, &day, &hour,
                        &minute, &second, &pressure, &temperature) != 8)
            continue;
        t.push_back(((day * 24.0 + hour) * 60.0 + minute) * 60.0 + second);
        p.push_back(pressure);
    }
    const double start = t.front();
    for (double& v : t)
        v = (v - start) / 3600.0;
    return {t, p};
}

// The permeability (mD) of the semilog straight line through the selected
// drawdown's radial flow (2 to 20 h): k = 2.303 q B mu / (4 pi h m) with the
// well record's rate, volume factor and viscosity.
double SemilogPermeability(const TData& period, const TWellDataRecord& well, double rate) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int i = 1; i <= period.Count; ++i) {
        const double dt = period.DT[static_cast<size_t>(i)];
        if (dt < 2 || dt > 20)
            continue;
        const double x = std::log10(dt), y = period.DP[static_cast<size_t>(i)];
        sx += x, sy += y, sxx += x * x, sxy += x * y, ++n;
    }
    const double slope = std::fabs((n * sxy - sx * sy) / (n * sxx - sx * sx)) * 1e6; // Pa
    const double q = rate / 86400.0 * well.B(), mu = well.mu() * 1e-3;
    return 2.302585 * q * mu / (4 * M_PI * well.h() * slope) / 9.869233e-16;
}

TEST(GasWell, AGasDrawdownIsAnalysedOnPseudoPressure) {
    TGasProgram g;
    const TJson sim = Simulation();
    EnterGasWell(g, sim);
    g.ConfirmFluidForm();
    // The gauge record and the rates as the import and the rate editor leave them.
    const auto [t, p] = GaugeRecord();
    TAnalysisDataManager& a = g.Doc().AnalysisData;
    a.CurrentData.Count = static_cast<int>(t.size());
    a.CurrentData.Time = t;
    a.CurrentData.Value = p;
    a.CurrentData.Time.insert(a.CurrentData.Time.begin(), 0.0);
    a.CurrentData.Value.insert(a.CurrentData.Value.begin(), 0.0);
    a.PressureHistory = TTestDataRecord{};
    const double rate = sim["q_m3d"].get<double>();
    const double tp = sim["drawdown_h"].get<double>();
    a.RateHistory.Count = 3;
    a.RateHistory.Time = {0, 0, tp, tp + sim["buildup_h"].get<double>()};
    a.RateHistory.Value = {0, 0, rate, 0};
    const double k = sim["k_mD"].get<double>();

    struct TMethod {
        int Method;
        const char* Name;
    };
    double kPseudo = 0, kPlain = 0;
    for (const TMethod m : {TMethod{0, "pseudo-pressure"}, TMethod{1, "pressure"}}) {
        SCOPED_TRACE(m.Name);
        g.Base().TestInfos.LiquidAMethod = m.Method;
        g.ConfirmFluidForm();
        a.PressureHistory = TTestDataRecord{};
        ASSERT_TRUE(g.Program.Window->SelectFlowPeriodAt(10.0));
        EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodId, 1);
        // The pressures the analysis uses: the gauge's, converted by the table.
        const TMPDataRecord& table = g.Base().PseudoPressureTable;
        const size_t last = static_cast<size_t>(a.CurrentData.Count);
        if (m.Method == 0) {
            ASSERT_EQ(table.Count, 151);
            EXPECT_LT(a.PressureHistory.Value[last], p.back()) << "a normalised pseudo-pressure";
            kPseudo = SemilogPermeability(a.PeriodData, g.Program.Session().AnalysisParams, rate);
        } else {
            EXPECT_EQ(a.PressureHistory.Value[last], p.back());
            kPlain = SemilogPermeability(a.PeriodData, g.Program.Session().AnalysisParams, rate);
        }
    }
    // On pseudo-pressure the radial flow gives the simulation's permeability:
    // 4.97 mD for 5 here, the semilog line's own 0.6 % (the simulation's line
    // on its own pseudo-pressure gives 4.97 too: z and viscosity change over
    // the drawdown's 5 MPa). The gauge's readings are read between the table's
    // 1.34 MPa knots on a curve that keeps its slope; read on straight lines
    // between the knots the line gave 4.80. On plain pressure it gives 2.9 mD.
    EXPECT_NEAR(kPseudo, k, 0.01 * k);
    EXPECT_LT(kPlain, 0.9 * k);

    // The shut-in on pseudo-pressure: a buildup, its changes rising from the
    // shut-in.
    g.Base().TestInfos.LiquidAMethod = 0;
    g.ConfirmFluidForm();
    a.PressureHistory = TTestDataRecord{};
    ASSERT_TRUE(g.Program.Window->SelectFlowPeriodAt(40.0));
    EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodType, 2);
    const TData& bu = a.PeriodData;
    ASSERT_GT(bu.Count, 100);
    EXPECT_GT(bu.DP[static_cast<size_t>(bu.Count)], bu.DP[10]);
}

// A gas buildup imported as the data reception leaves it (the demonstration
// document's gauge), taken to pseudo-pressure through the fluid command: the
// period's changes are pseudo-pressure changes, and the document saved and
// opened again shows the same period on pseudo-pressure. TAVIX_GAS_BUILDUP_DOCUMENT
// names a file to keep it in (the pictures of the gas buildup are taken on it,
// see ui/main/README.md).
TEST(GasWell, AGasBuildupSavedAndOpenedStaysOnPseudoPressure) {
    TGasProgram g;
    const fs::path demo = test::WriteDemo(g.Program.Folder.Path() / "demo.tavix",
                                          {.State = TDemoState::PeriodSelected,
                                           .Test = TDemoTest::Buildup,
                                           .Fluid = TDemoFluid::Gas});
    g.Program.Window->OpenDocumentByName(QString::fromStdString(demo.string()));
    ASSERT_EQ(g.Base().WellBaseInfo.LiquidType, 2);
    g.Base().TestInfos.LiquidAMethod = 0;
    g.Set("6.1", 0.65);
    EXPECT_EQ(g.ConfirmFluidForm(), std::vector<std::string>{"TWellInformationParamFrm"});
    ASSERT_EQ(g.Base().PseudoPressureTable.Count, 151);
    TAnalysisDataManager& a = g.Doc().AnalysisData;
    ASSERT_TRUE(g.Program.Window->SelectFlowPeriodAt(30.0));
    ASSERT_EQ(g.Program.Session().CurrentState.CurrentPeriodType, 2) << "a buildup";
    const TData before = a.PeriodData;
    ASSERT_GT(before.Count, 10);
    // The analysis runs on the gauge's pressures converted by the table.
    const size_t last = static_cast<size_t>(before.Count);
    const double m = a.PressureHistory.Value[static_cast<size_t>(a.PressureHistory.Count)];
    const double p = a.CurrentData.Value[static_cast<size_t>(a.CurrentData.Count)];
    EXPECT_NE(m, p);

    const fs::path file = g.Program.Folder.Path() / "gas-buildup.tavix";
    g.Program.Session().SaveAs(file);
    ASSERT_TRUE(g.Program.Window->Commands().New());
    TModalWatcher watcher;
    g.Program.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    EXPECT_TRUE(watcher.Seen.empty());
    EXPECT_EQ(g.Base().TestInfos.LiquidAMethod, 0);
    EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodId, 2);
    const TData& after = g.Doc().AnalysisData.PeriodData;
    ASSERT_EQ(after.Count, before.Count);
    for (size_t i = 1; i <= last; ++i) {
        ASSERT_DOUBLE_EQ(after.DP[i], before.DP[i]) << i;
        ASSERT_DOUBLE_EQ(after.DT[i], before.DT[i]) << i;
    }
    if (const char* keep = std::getenv("TAVIX_GAS_BUILDUP_DOCUMENT"))
        g.Program.Session().SaveAs(keep);
}

// The period selection takes the period's water cut and gas-oil ratio of the
// rate history (the flow-history editor's columns) into the well record, and
// keeps them in the history.
TEST(GasWell, ThePeriodSelectionTakesThePeriodsWaterCutAndGasOilRatio) {
    TGasProgram g;
    const fs::path demo =
        test::WriteDemo(g.Program.Folder.Path() / "oil.tavix", {.State = TDemoState::PeriodSelected,
                                                                .Test = TDemoTest::Buildup,
                                                                .Fluid = TDemoFluid::Oil});
    g.Program.Window->OpenDocumentByName(QString::fromStdString(demo.string()));
    TFlowHistoryRecord& x = g.Doc().AnalysisData.ExRateHistory;
    ASSERT_EQ(x.Count, 3);
    x.Fw = {0, 0, 0.25, 0};
    x.GOR = {0, 0, 80, 0};
    // Period 1 (the drawdown): its row 2; period 2 (the shut-in): row 3 is 0,
    // so row 2 again.
    for (const double time : {10.0, 30.0}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(g.Program.Window->SelectFlowPeriodAt(time));
        EXPECT_EQ(g.Program.Session().AnalysisParams[WellDataIndex::WaterCut], 0.25);
        EXPECT_EQ(g.Program.Session().AnalysisParams[WellDataIndex::GasOilRatio], 80);
        EXPECT_EQ(x.Fw[2], 0.25);
        EXPECT_EQ(x.GOR[2], 80);
    }
}

// The gas-buildup demonstration (the well and fluid forms, then the
// simulation's gauge file received, as a user enters them) opens on
// pseudo-pressure with the table its fluid form's OK built, without a message,
// and draws the shut-in on the log-log plot with the model chosen at the
// simulation's 5 mD and skin 3, whose curves lie on the data once radial flow
// is reached.
TEST(GasWell, TheGasBuildupDemonstrationOpensOnPseudoPressureAndDrawsItsLogLogPlot) {
    TGasProgram g;
    const fs::path demo = test::WriteDemo(
        g.Program.Folder.Path() / "gas-demo.tavix",
        {.State = TDemoState::ModelChosen, .Test = TDemoTest::GasBuildup, .Python = &g.Python});
    g.Program.Window->resize(1200, 800);
    TModalWatcher watcher;
    g.Program.Window->OpenDocumentByName(QString::fromStdString(demo.string()));
    QApplication::processEvents();
    EXPECT_TRUE(watcher.Seen.empty()) << watcher.Seen.front();
    EXPECT_EQ(g.Base().WellBaseInfo.LiquidType, 2);
    EXPECT_EQ(g.Base().TestInfos.LiquidAMethod, 0);
    EXPECT_EQ(g.Base().PseudoPressureTable.Count, 151);
    EXPECT_FALSE(g.Program.Session().IsModified());
    EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_EQ(g.Program.Session().CurrentState.CurrentPeriodType, 2);
    TAnalysisDataManager& a = g.Doc().AnalysisData;
    const size_t n = static_cast<size_t>(a.PressureHistory.Count);
    ASSERT_GT(n, 200u);
    EXPECT_GT(std::fabs(a.PressureHistory.Value[n] - a.CurrentData.Value[n]), 0.05)
        << "the history is on pseudo-pressure";

    ASSERT_NE(g.Program.Window->AnalysisPlots(), nullptr);
    TChartSeriesManager& charts = g.Program.Window->AnalysisPlots()->Charts();
    const TActualCurveSeries& data = *charts.LogLogActual;
    const TActualDerivatCurveSeries& derivative = *charts.LogLogActualDerivative;
    ASSERT_GT(data.Count(), 50);
    ASSERT_GT(derivative.Count(), 40);
    for (double y : data.YValues())
        ASSERT_TRUE(std::isfinite(y) && y > 0);
    const TAcademicDerivatCurveSeries& model = *charts.LogLogModelDerivative;
    ASSERT_GT(model.Count(), 10);
    // The buildup after one rate opens on the equivalent time, its shut-in on
    // the gas's pseudo-time (the drawdown reaches 47 % of pi: proposed).
    EXPECT_TRUE(g.Doc().GasPseudoTime());
    EXPECT_EQ(g.Doc().Coordinates.Current()->Number, 3);
    // Radial flow, at 5 and 10 h of that clock (its buildup ends near 14 h):
    // the data's derivative against the model's at the same times (both
    // interpolated in log-log). Pseudo-pressure does not make the real gas's
    // flow wholly linear: the simulation's own semi-log line through this
    // buildup gives 4.90 mD for its 5 (gas-buildup.json), and the derivative
    // stands 2 to 3 % above the model's.
    const auto at = [](const std::vector<double>& x, const std::vector<double>& y,
                       double t) -> double {
        for (size_t i = 1; i < x.size(); ++i) {
            if (x[i - 1] <= t && t <= x[i] && x[i] > x[i - 1]) {
                const double f = std::log(t / x[i - 1]) / std::log(x[i] / x[i - 1]);
                return std::exp(std::log(y[i - 1]) + f * std::log(y[i] / y[i - 1]));
            }
        }
        return NAN;
    };
    for (double t : {5.0, 10.0}) {
        SCOPED_TRACE(t);
        const double measured = at(derivative.XValues(), derivative.YValues(), t);
        const double computed = at(model.XValues(), model.YValues(), t);
        EXPECT_NEAR(measured, computed, 0.04 * computed);
    }
}

// Pseudo-time for a record whose pressures leave the pseudo-pressure table's
// (one reading at 0.1 MPa, below its first point at 0.2 MPa): the box's
// request is refused with both ranges in the unit system's pressure unit, the
// document keeps its choice and the period's clock stays the test time.
TEST(GasWell, PseudoTimeOnARecordOutsideTheTableIsRefusedWithTheRanges) {
    TGasProgram g;
    const fs::path demo = test::WriteDemo(
        g.Program.Folder.Path() / "gas-demo.tavix",
        {.State = TDemoState::ModelChosen, .Test = TDemoTest::GasBuildup, .Python = &g.Python});
    g.Program.Window->OpenDocumentByName(QString::fromStdString(demo.string()));
    QApplication::processEvents();
    ASSERT_TRUE(g.Doc().GasPseudoTime());
    TTestDataRecord& data = g.Doc().AnalysisData.CurrentData;
    ASSERT_GT(data.Count, 10);
    data.Value[5] = 0.1;
    EXPECT_FALSE(g.Doc().GasPseudoTime());
    const int choice = g.Base().TestInfos.GasPseudoTime;
    TModalWatcher watcher;
    EXPECT_FALSE(g.Program.Window->SwitchGasPseudoTime(true));
    QApplication::processEvents();
    ASSERT_EQ(watcher.Seen.size(), 1u);
    const std::string& said = watcher.Seen[0];
    EXPECT_NE(said.find("0.1000 - 10.0000 MPa"), std::string::npos) << said;
    EXPECT_NE(said.find("0.2000 - 200.2000 MPa"), std::string::npos) << said;
    EXPECT_EQ(g.Base().TestInfos.GasPseudoTime, choice);
    EXPECT_TRUE(g.Doc().GasClock().Identity());
}

} // namespace
} // namespace tavix
