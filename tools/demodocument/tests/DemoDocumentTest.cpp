// The demonstration documents: each state as the program loads it from the file,
// and the synthetic pressures against the textbook forms of the line source.

#include "TempDir.h"

#include "tavix/core/Folders.h"
#include "tavix/core/PythonBridge.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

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
