// The demonstration documents: each state as the program loads it from the file,
// and the synthetic pressures against the textbook forms of the line source.

#include "EmbeddedRunnerTestSupport.h"
#include "TempDir.h"

#include "tavix/core/Folders.h"
#include "tavix/core/PseudoPressureBuild.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/MultiphaseValues.h"
#include "tavix/mainwindow/AnalysisPlots.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/welldata/RelPermSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace tavix;

namespace {

// A session in a private home on the build's program data, restoring models
// through the factory as the program does.
struct TDemoEnv {
    TDemoEnv() : Home("TAVIX_HOME", (Folder.Path() / "home").string()) {
        ResetFolders();
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        Session.ModelFactory = [this](const std::string& code, const TModelCreation& m) {
            return Factory.CreateModel(code, m);
        };
    }
    ~TDemoEnv() {
        Session.Close();
        ResetFolders();
    }
    test::TTempDir Folder;
    test::TScopedEnv Home;
    TModelFactory Factory;
    TDocumentSession Session;
};

// The property module the gauge-file tests enter their fluids through, on the
// repository's modules; the bridge lives as long as the test.
lundertest::TSuiteRunner& PropertySuite() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-demo-document",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(false),
                                           .FailWhenTaken = true});
    return suite;
}

struct TPropertyModule {
    TPropertyModule() : Borrowed(PropertySuite().Runner()), Python(Borrowed) {}
    lundertest::TBorrowedRunner Borrowed;
    TdmModel Python;
};

} // namespace

TEST(DemoDocument, EachStateIsWhatTheProgramLoadsFromTheFile) {
    struct TCase {
        const char* State;
        const char* Test;
        int DataSets;
        int RatePoints;
        int Period;
        int PeriodType;
        const char* Model;
    };
    const TCase cases[] = {
        {"new", "buildup", 0, 0, -1, -1, ""},
        {"imported", "buildup", 2, 3, -1, -1, ""},
        {"period", "buildup", 2, 3, 2, 2, ""},
        {"period", "drawdown", 2, 2, 1, 1, ""},
        {"model", "two-rate", 2, 3, 2, 2, "AAAAAAAAAA"},
    };
    TDemoEnv env;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.State) + " " + c.Test);
        TDemoDocumentSpec spec;
        spec.State = *DemoStateNamed(c.State);
        spec.Test = *DemoTestNamed(c.Test);
        const fs::path file = env.Folder.Path() / (std::string(c.State) + ".tavix");
        WriteDemoDocument(env.Session, file, spec);

        // What a fresh start of the program finds in the file.
        env.Session.Close();
        env.Session.Open(file);
        const TDataManager& d = *env.Session.DataManager();
        EXPECT_FALSE(env.Session.IsModified());
        EXPECT_EQ(d.TestData.Count(), c.DataSets);
        EXPECT_EQ(d.TestData.SelectedCount(), c.DataSets > 0 ? 1 : 0);
        EXPECT_EQ(d.AnalysisData.RateHistory.Count, c.RatePoints);
        EXPECT_EQ(d.AnalysisData.CurrentData.Count > 0, c.DataSets > 0);
        EXPECT_EQ(env.Session.CurrentState.CurrentPeriodId, c.Period);
        EXPECT_EQ(env.Session.CurrentState.CurrentPeriodType, c.PeriodType);
        EXPECT_EQ(d.AnalysisData.PeriodData.Count > 0, c.Period >= 0) << "the period's points";
        EXPECT_EQ(env.Session.CurrentState.CurrenModelId, c.Model);
        EXPECT_EQ(env.Session.CurrentModel != nullptr, *c.Model != 0);
        // The well data are entered with the period: rw and h reach the analysis record.
        EXPECT_EQ(env.Session.AnalysisParams.rw() == 0.1, c.Period >= 0);
        EXPECT_EQ(env.Session.AnalysisParams.h() == 10, c.Period >= 0);
    }
    EXPECT_FALSE(DemoStateNamed("selected"));
    EXPECT_FALSE(DemoTestNamed("Buildup")) << "names are exact";
    for (std::string_view name : DemoStateNames()) {
        EXPECT_TRUE(DemoStateNamed(name)) << name;
    }
    for (std::string_view name : DemoTestNames()) {
        EXPECT_TRUE(DemoTestNamed(name)) << name;
    }
}

TEST(DemoDocument, EachFluidIsStoredWithItsKindAndTypedProperties) {
    TDemoEnv env;
    for (std::string_view name : DemoFluidNames()) {
        SCOPED_TRACE(name);
        const std::optional<TDemoFluid> fluid = DemoFluidNamed(name);
        ASSERT_TRUE(fluid);
        EXPECT_EQ(DemoFluidNamed(std::to_string(DemoFluidKind(*fluid))), fluid) << "by number";
        const fs::path file = env.Folder.Path() / (std::string(name) + ".tavix");
        WriteDemoDocument(env.Session, file, {.Fluid = *fluid});
        env.Session.Close();
        env.Session.Open(file);
        const TBaseDataManager& b = env.Session.DataManager()->BaseData;
        EXPECT_EQ(b.WellBaseInfo.LiquidType, DemoFluidKind(*fluid));
        ASSERT_EQ(b.PVTCalcFlags.size(), 23u);
        EXPECT_EQ(b.PVTCalcFlags[0], 1) << "Bo typed";
        const bool condensate =
            *fluid == TDemoFluid::Condensate || *fluid == TDemoFluid::CondensateWater;
        EXPECT_EQ(b.PVTCalcFlags[19], condensate ? 2 : 0);
        const double saturations = b.BaseParams.FindByCode("2.5")->Value +
                                   b.BaseParams.FindByCode("2.6")->Value +
                                   b.BaseParams.FindByCode("2.7")->Value;
        EXPECT_DOUBLE_EQ(saturations, 1);
        EXPECT_GT(b.BaseParams.FindByCode("6.1")->Value, 0);
    }
    EXPECT_EQ(DemoFluidNames().size(), 10u);
    EXPECT_FALSE(DemoFluidNamed("Oil"));
    EXPECT_FALSE(DemoFluidNamed("10"));
}

// The pressures against the line source evaluated by SciPy (exp1) in the
// committed generator tests/data/make_line_source.py, with the same reservoir.
// The core's E1 is within 2e-7 (absolute) below 1; with 0.44 MPa per unit of pD
// and at most two rate steps of 100 m3/d that allows 1e-7 MPa.
TEST(DemoDocument, PressuresEqualTheLineSourceOfTheGenerator) {
    std::ifstream in(fs::path(TAVIX_TEST_DATA_DIR) / "line_source_reference.json");
    const TJson ref = TJson::parse(in);
    for (std::string_view name : DemoTestNames()) {
        if (name == "micro-injection") {
            continue; // a fracture's fall-off, not a line source: the windows' tests check it
        }
        if (name == "gas-buildup" || name == "oil-water") {
            continue; // gauge files of their own simulations, checked below
        }
        SCOPED_TRACE(name);
        const TDemoRecord r = MakeDemoRecord(*DemoTestNamed(name), TDemoReservoir{});
        const TJson& test = ref.at(std::string(name));
        // Index 1 is the undisturbed reservoir at time 0, the samples follow.
        ASSERT_EQ(r.Times.size(), test.at("times").size() + 2);
        EXPECT_EQ(r.Times[1], 0);
        EXPECT_EQ(r.Pressures[1], TDemoReservoir{}.InitialPressure);
        for (size_t i = 2; i < r.Times.size(); ++i) {
            EXPECT_NEAR(r.Times[i], test["times"][i - 2].get<double>(), 1e-12 * r.Times[i]);
            EXPECT_NEAR(r.Pressures[i], test["pressures"][i - 2].get<double>(), 1e-7)
                << "t = " << r.Times[i];
        }
    }
}

// The model the "model" state chooses carries the reservoir's values, and keeps
// them through the file.
TEST(DemoDocument, TheChosenModelIsMatchedToThePressures) {
    TDemoEnv env;
    const fs::path file = env.Folder.Path() / "model.tavix";
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    WriteDemoDocument(env.Session, file, spec);
    env.Session.Close();
    env.Session.Open(file);
    ASSERT_TRUE(env.Session.CurrentModel);
    const TModel& m = *env.Session.CurrentModel;
    EXPECT_DOUBLE_EQ(m.Params.FindByCode("17.3")->Value, spec.Reservoir.Permeability);
    EXPECT_DOUBLE_EQ(m.Params.FindByCode("17.2")->Value, spec.Reservoir.Skin);
    EXPECT_DOUBLE_EQ(m.Params.FindByCode("17.1")->Value, spec.Storage);
    EXPECT_DOUBLE_EQ(m.Params.FindBySymbol("pi")->Value, spec.Reservoir.InitialPressure);
}

// The pressures against the logarithmic approximation of the line source, which
// holds to far below 1e-6 MPa once tD exceeds 1e5 (one hour here): the drawdown
// pwf = pi - m (ln tD + 0.80907)/2 - m S, the buildup (skin cancelling)
// pws = pi - m ln((tp + dt)/dt)/2, with m = 0.001842 q mu B/(k h).
TEST(DemoDocument, PressuresFollowTheLineSource) {
    const TDemoReservoir w;
    const double m = 0.001842 * 100 * w.Viscosity * w.VolumeFactor / (w.Permeability * w.Thickness);
    const double timeFactor =
        3.6 * w.Permeability /
        (w.Porosity * w.Viscosity * w.Compressibility * w.WellRadius * w.WellRadius);
    const TDemoRecord r = MakeDemoRecord(TDemoTest::Buildup, w);
    ASSERT_EQ(r.Times.size(), r.Pressures.size());
    const double tp = 24;
    int checked = 0;
    for (size_t i = 1; i < r.Times.size(); ++i) {
        const double t = r.Times[i];
        double expected = 0;
        if (t >= 1 && t <= tp) {
            expected =
                w.InitialPressure - m * (0.5 * (std::log(timeFactor * t) + 0.80907) + w.Skin);
        } else if (t >= tp + 1) {
            expected = w.InitialPressure - m * 0.5 * std::log(t / (t - tp));
        } else {
            continue;
        }
        EXPECT_NEAR(r.Pressures[i], expected, 1e-4) << "t = " << t;
        ++checked;
    }
    EXPECT_GT(checked, 40);
    EXPECT_EQ(r.SelectedPeriodType, 2) << "the pressure rises over the shut-in";
    EXPECT_EQ(MakeDemoRecord(TDemoTest::Drawdown, w).SelectedPeriodType, 1);
}

namespace {

// A two-column text file's numbers (the lines that start with two), as read
// here apart from the program's import.
std::vector<std::pair<double, double>> ReadColumns(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::pair<double, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double a = 0, b = 0;
        if (words >> a >> b)
            rows.emplace_back(a, b);
    }
    return rows;
}

TJson ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return TJson::parse(in);
}

double BaseValue(const TBaseDataManager& b, const char* code) {
    return b.BaseParams.FindByCode(code)->Value;
}

} // namespace

// The gauge-file tests in every state, as a fresh start of the program finds
// them: the gauge's samples and the rates as their files hold them, the fluid
// kind and analysis method, the period and the model.
TEST(DemoDocument, GaugeFileTestsOpenWithTheirRecordFluidPeriodAndModel) {
    struct TCase {
        const char* Test;
        const char* State;
        int FluidKind;
        int Method; // 0 pseudo-pressure, 1 plain pressure (a new document's)
        int Period;
        const char* Model;
    };
    const TCase cases[] = {
        {"gas-buildup", "new", 2, 1, -1, ""},
        {"gas-buildup", "imported", 2, 0, -1, ""},
        {"gas-buildup", "period", 2, 0, 2, ""},
        {"gas-buildup", "model", 2, 0, 2, "AAAAAAAAAA"},
        {"oil-water", "imported", 4, 1, -1, ""},
        {"oil-water", "period", 4, 1, 2, ""},
        {"oil-water", "model", 4, 1, 2, "AAAAAAAAAA"},
    };
    TDemoEnv env;
    TPropertyModule module;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Test) + " " + c.State);
        TDemoDocumentSpec spec;
        spec.State = *DemoStateNamed(c.State);
        spec.Test = *DemoTestNamed(c.Test);
        spec.Python = &module.Python;
        spec.Fluid = TDemoFluid::Water; // not used: the test has its own fluid
        const fs::path file = env.Folder.Path() / (std::string(c.Test) + c.State + ".tavix");
        WriteDemoDocument(env.Session, file, spec);
        env.Session.Close();
        env.Session.Open(file);
        const TDataManager& d = *env.Session.DataManager();
        const TBaseDataManager& b = d.BaseData;
        EXPECT_FALSE(env.Session.IsModified());
        EXPECT_EQ(b.WellBaseInfo.LiquidType, c.FluidKind);
        EXPECT_EQ(b.TestInfos.LiquidAMethod, c.Method);
        EXPECT_EQ(DemoFluidKind(DemoTestFluid(spec.Test, spec.Fluid)), c.FluidKind);
        const bool imported = spec.State != TDemoState::New;
        EXPECT_EQ(d.TestData.Count(), imported ? 1 : 0) << "the gauge's one pressure column";
        EXPECT_EQ(d.TestData.SelectedCount(), imported ? 1 : 0);
        if (imported) {
            // The samples as the file holds them, to its 4 decimals, through the
            // reception's storing; the rates as the rate file's lines.
            const auto [gauge, rates] = DemoGaugeFiles(spec.Test);
            const auto samples = ReadColumns(gauge);
            const TTestDataRecord& p = d.AnalysisData.CurrentData;
            ASSERT_EQ(p.Count, static_cast<int>(samples.size()));
            for (size_t i = 0; i < samples.size(); i += 17) {
                EXPECT_NEAR(p.Time[i + 1], samples[i].first, 1e-9);
                EXPECT_NEAR(p.Value[i + 1], samples[i].second, 1e-9);
            }
            const auto steps = ReadColumns(rates);
            const TTestDataRecord& q = d.AnalysisData.RateHistory;
            ASSERT_EQ(q.Count, static_cast<int>(steps.size()));
            for (size_t k = 0; k < steps.size(); ++k) {
                EXPECT_EQ(q.Time[k + 1], steps[k].first);
                EXPECT_EQ(q.Value[k + 1], steps[k].second);
            }
        }
        EXPECT_EQ(env.Session.CurrentState.CurrentPeriodId, c.Period);
        EXPECT_EQ(env.Session.CurrentState.CurrentPeriodType, c.Period < 0 ? -1 : 2)
            << "the shut-in is a buildup";
        // The pseudo-pressure table came with the fluid data, before the gauge
        // file: the document opens on it.
        EXPECT_FALSE(env.Session.PseudoPressureRebuildNeeded);
        EXPECT_EQ(b.PseudoPressureTable.Count, c.Method == 0 && imported ? 151 : 0);
        EXPECT_EQ(d.AnalysisData.PeriodData.Count > 50, c.Period >= 0) << "the shut-in's points";
        if (c.Period >= 0) {
            // The clock the program opens the period on: the equivalent time for
            // a buildup after one rate, a gas well's as an oil well's.
            EXPECT_EQ(CurrentCoordinateNumber(env.Session), 3);
        }
        EXPECT_EQ(env.Session.CurrentState.CurrenModelId, c.Model);
        EXPECT_EQ(env.Session.CurrentModel != nullptr, *c.Model != 0);
    }
}

// The well and fluid data against the simulations' own files: the gas's
// properties at the initial pressure (tools/oracles/gas_well_simulation.py) with
// Standing's pseudo-criticals evaluated here, and the oil-water test's
// saturations, curves, water cut and total mobility
// (tools/demodocument/data/make_oil_water.py).
TEST(DemoDocument, GaugeFileTestsHoldTheFluidOfTheirSimulation) {
    TDemoEnv env;
    TPropertyModule module;
    const fs::path gasFile = env.Folder.Path() / "gas.tavix";
    WriteDemoDocument(env.Session, gasFile,
                      {.State = TDemoState::ModelChosen,
                       .Test = TDemoTest::GasBuildup,
                       .Python = &module.Python});
    env.Session.Close();
    env.Session.Open(gasFile);
    {
        const TJson sim =
            ReadJson(fs::path(TAVIX_SOURCE_DIR) / "ui/main/tests/data/gas-buildup.json");
        const TBaseDataManager& b = env.Session.DataManager()->BaseData;
        // Typed: as the simulation has them; calculated by the fluid form from the
        // gravity, temperature and pressure: the program's correlations
        // (Dranchuk-Abou-Kassem z among them) against the simulation's
        // Hall-Yarborough z and Lee-Gonzalez-Eakin viscosity, which both fit the
        // same charts to within half a per cent (0.1 to 0.2 % here).
        struct TField {
            const char* Code;
            const char* Key;
            double Tolerance; // relative
        };
        const TField fields[] = {{"6.1", "gamma", 1e-12},
                                 {"2.9", "T_C", 1e-12},
                                 {"2.8", "pi_MPa", 1e-12},
                                 {"2.1", "h_m", 1e-12},
                                 {"2.2", "phi", 1e-12},
                                 {"1.1", "rw_m", 1e-12},
                                 {"2.3", "ct_initial_1_MPa", 1e-12},
                                 {"6.7", "z_initial", 0.005},
                                 {"6.4", "Bg_initial", 0.005},
                                 {"6.5", "mu_initial_mPas", 0.005},
                                 {"6.6", "cg_initial_1_MPa", 0.005},
                                 {"3.2", "Bg_initial", 0.005},
                                 {"3.3", "mu_initial_mPas", 0.005}};
        for (const TField& f : fields) {
            const double expected = sim[f.Key].get<double>();
            EXPECT_NEAR(BaseValue(b, f.Code), expected, f.Tolerance * expected) << f.Code;
        }
        // The table against the simulation's pseudo-pressures at the grid's
        // nodes, to 1 % (the program integrates over the grid's 1.34 MPa steps).
        const TMPDataRecord& table = b.PseudoPressureTable;
        ASSERT_EQ(table.Count, 151);
        for (const TJson& node : sim["pseudo_pressure_MPa"]) {
            const double p = node[0].get<double>(), expected = node[1].get<double>();
            for (int i = 1; i < table.Count; ++i) {
                if (std::fabs(table.Pressure[static_cast<size_t>(i)] - p) < 1e-6) {
                    EXPECT_NEAR(table.PseudoPressure[static_cast<size_t>(i)], expected,
                                0.01 * expected)
                        << "p = " << p;
                }
            }
        }
        EXPECT_EQ(BaseValue(b, "2.7"), 1) << "gas alone";
        // Standing's curves for a natural gas: Tpc and ppc in degrees R and psia.
        const double g = sim["gamma"].get<double>();
        const double tpc = (168 + 325 * g - 12.5 * g * g) / 1.8 - 273.15;
        const double ppc = (677 + 15 * g - 37.5 * g * g) * 6.894757293168e-3;
        EXPECT_NEAR(BaseValue(b, "6.3"), tpc, 0.01);
        EXPECT_NEAR(BaseValue(b, "6.2"), ppc, 1e-4);
        const TModel& m = *env.Session.CurrentModel;
        EXPECT_NEAR(m.Params.FindByCode("17.3")->Value, sim["k_mD"].get<double>() * 9.869233e-4,
                    1e-9);
        EXPECT_EQ(m.Params.FindByCode("17.2")->Value, sim["S"].get<double>());
        EXPECT_NEAR(m.Params.FindByCode("17.1")->Value,
                    sim["wellbore_volume_m3"].get<double>() * sim["cg_initial_1_MPa"].get<double>(),
                    1e-12)
            << "the wellbore's gas at the initial pressure";
    }

    const fs::path oilFile = env.Folder.Path() / "oil-water.tavix";
    WriteDemoDocument(env.Session, oilFile,
                      {.State = TDemoState::PeriodSelected,
                       .Test = TDemoTest::OilWater,
                       .Python = &module.Python});
    env.Session.Close();
    env.Session.Open(oilFile);
    const TJson ow =
        ReadJson(DemoGaugeFiles(TDemoTest::OilWater).first.parent_path() / "oil-water.json");
    const TDataManager& d = *env.Session.DataManager();
    const TBaseDataManager& b = d.BaseData;
    const std::pair<const char*, const char*> fields[] = {
        {"2.5", "So"}, {"2.6", "Sw"},   {"2.3", "ct"}, {"4.1", "Bo"}, {"4.2", "mu_o"},
        {"5.1", "Bw"}, {"5.2", "mu_w"}, {"2.8", "pi"}, {"2.1", "h"},  {"2.2", "phi"}};
    for (const auto& [code, key] : fields) {
        EXPECT_NEAR(BaseValue(b, code), ow[key].get<double>(), 1e-12) << code;
    }
    // The analyses' viscosity is the property module's total viscosity of the
    // two phases at the curves' relative permeabilities: their masses over
    // their mass mobilities (oil 800, water 1000 kg/m3 at the surface),
    // evaluated here; the volume factor is the oil's. (The generator's
    // line source uses Perrine's total mobility, by volume: 1/mu_t is
    // kro/mu_o + krw/mu_w.)
    const double kro = ow["kro"].get<double>(), krw = ow["krw"].get<double>();
    const double so = BaseValue(b, "2.5"), sw = BaseValue(b, "2.6");
    const double bo = BaseValue(b, "4.1"), bw = BaseValue(b, "5.1");
    const double mass = so / bo * 800 + sw / bw * 1000;
    const double mobility =
        kro / BaseValue(b, "4.2") / bo * 800 + krw / BaseValue(b, "5.2") / bw * 1000;
    EXPECT_NEAR(BaseValue(b, "3.3"), mass / mobility, 1e-9);
    EXPECT_EQ(BaseValue(b, "3.2"), bo);
    EXPECT_NEAR(BaseValue(b, "2.3"),
                BaseValue(b, "2.4") + BaseValue(b, "2.5") * BaseValue(b, "4.3") +
                    BaseValue(b, "2.6") * BaseValue(b, "5.3"),
                1e-12);
    const TRelPermValues rp = ParseRelPermSettings(b.MultiphaseSettings.TXSQXJson);
    EXPECT_EQ(rp.OilWater.Residual1, ow["Swr"].get<double>());
    EXPECT_EQ(rp.OilWater.Residual2, ow["Sorw"].get<double>());
    EXPECT_EQ(rp.OilWater.Max1, ow["KrwMax"].get<double>());
    EXPECT_EQ(rp.OilWater.Exponent2, ow["no"].get<double>());
    // The settings text is the relative-permeability dialog's own: it reads
    // back, and its water and oil curves are the generator's Corey curves at
    // the grid's saturations between the residuals.
    const TRestored<TRelPermSettings> dialog = RestoreRelPerm(b.MultiphaseSettings.TXSQXJson, 4);
    ASSERT_FALSE(dialog.Refused);
    const TRelPermCurves& curves = dialog.Settings.CurvesOf(TRelPermPair::OilWater);
    const TaryDouble grid = PvtSaturationGrid();
    ASSERT_EQ(curves.Data1.size(), grid.size());
    int inside = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
        const double swn = (grid[i] - 0.2) / 0.6;
        if (swn < 0 || swn > 1)
            continue;
        EXPECT_NEAR(curves.Data1[i], 0.4 * swn * swn, 1e-9) << "Sw = " << grid[i];
        EXPECT_NEAR(curves.Data2[i], (1 - swn) * (1 - swn), 1e-9) << "Sw = " << grid[i];
        ++inside;
    }
    EXPECT_GE(inside, 12);
    // The table's row at Sw 0.4 holds the curves' values there.
    ASSERT_EQ(b.OilAndWater.size(), 13u);
    EXPECT_NEAR(std::stod(b.OilAndWater[4].Sw), ow["Sw"].get<double>(), 1e-9);
    EXPECT_NEAR(std::stod(b.OilAndWater[4].Krw), krw, 1e-6);
    EXPECT_NEAR(std::stod(b.OilAndWater[4].Kro), kro, 1e-6);
    // The water cut typed on the flowing period's row, to the editor's 6 decimals.
    const TFlowHistoryRecord& x = d.AnalysisData.ExRateHistory;
    ASSERT_EQ(x.Count, 3);
    EXPECT_NEAR(x.Fw[2], ow["water_cut"].get<double>(), 5e-7);
    EXPECT_EQ(x.Fw[3], 0) << "shut in";
}

// The oil-water gauge file against the logarithmic form of the two-phase line
// source (Perrine), which holds to far below the gauge's 0.0001 MPa once tD
// exceeds 1e5 (well before 1 h): the buildup pws = pi - m ln((tp + dt)/dt)/2,
// m = 0.001842 q Bt / (lambda_t h), lambda_t = k (kro/mu_o + krw/mu_w).
TEST(DemoDocument, TheOilWaterGaugeFollowsTheTwoPhaseLineSource) {
    const TJson ow =
        ReadJson(DemoGaugeFiles(TDemoTest::OilWater).first.parent_path() / "oil-water.json");
    const double lambda =
        ow["k"].get<double>() * (ow["kro"].get<double>() / ow["mu_o"].get<double>() +
                                 ow["krw"].get<double>() / ow["mu_w"].get<double>());
    const double m = 0.001842 * 100 * ow["B_t"].get<double>() / (lambda * ow["h"].get<double>());
    const double pi = ow["pi"].get<double>(), tp = 24;
    const TDemoRecord r = MakeDemoRecord(TDemoTest::OilWater, TDemoReservoir{});
    EXPECT_EQ(r.SelectedPeriod, 2);
    EXPECT_EQ(r.SelectedPeriodType, 2);
    int checked = 0;
    for (size_t i = 1; i < r.Times.size(); ++i) {
        const double t = r.Times[i];
        if (t < tp + 1)
            continue;
        EXPECT_NEAR(r.Pressures[i], pi - m * 0.5 * std::log(t / (t - tp)), 1.5e-4) << "t = " << t;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}
