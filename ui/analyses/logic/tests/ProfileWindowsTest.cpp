// The two profile windows without widgets on the demonstration buildup: the
// profile request read on the equivalent time and the elapsed-time system put
// back before the log-log points are taken, a refused request leaving empty
// profile plots with the module's words, the in-window analysis staying in the
// equivalent-time system until it closes, and its refusals.

#include "tavix/analyses/ProfileWindows.h"

#include "../../../../document/tests/DocumentTestSupport.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Coordinate.h"
#include "tavix/tools/DemoDocument.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavix {
namespace {

// The buildup with its shut-in selected as the main window leaves it: the five
// coordinate systems of a shut-in, elapsed time (the first) current, the
// period record in it.
struct TBuildup {
    explicit TBuildup(std::vector<int> systems = {1, 2, 3, 4, 5}) {
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Env.Temp / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
        TDataManager& d = *Session.DataManager();
        d.Coordinates.Clear();
        for (int number : systems) {
            auto c = std::make_unique<TCoordinate>(number, "chinese", &d);
            c->SetDocument(&d);
            d.Coordinates.Add(std::move(c));
        }
        EXPECT_TRUE(ChangeCoordinateSystem(Session, 0));
        ElapsedTimes = Period().COORDDT;
    }
    const TData& Period() { return Session.DataManager()->AnalysisData.PeriodData; }
    int CurrentIndex() { return Session.DataManager()->Coordinates.CurrentIndex; }
    // The equivalent time of each point, dte = dt tp / (tp + dt).
    std::vector<double> EquivalentTimes() {
        const double tp = Session.AnalysisParams.tp();
        std::vector<double> out;
        for (int i = 1; i <= Period().Count; ++i) {
            out.push_back(ElapsedTimes[i] * tp / (tp + ElapsedTimes[i]));
        }
        return out;
    }

    test::TDocumentEnv Env;
    TDocumentSession Session;
    TaryDouble ElapsedTimes;
};

constexpr const char* kReply =
    R"({"message":"done","messagecode":[0],"rn":[1,2,3],"k_i":[0.04,0.05,0.06],)"
    R"("lambda_i":[0.08,0.1,0.12],"p":[20,21,22]})";

TEST(ProfileAnalysisPresenter, AsksOnEquivalentTimeAndPutsTheElapsedTimeBack) {
    TBuildup f;
    ASSERT_GT(f.Session.AnalysisParams.tp(), 0);
    TFakePythonRunner fake;
    fake.SetAnswer("MP", kReply);
    TdmModel model(fake, f.Env.Temp / "log.txt");
    TProfileAnalysisPresenter p(&f.Session);
    ASSERT_TRUE(p.Run(&model));

    const TJson sent = fake.LastRequest()["par"]["BasicPar"];
    const std::vector<double> te = f.EquivalentTimes();
    ASSERT_EQ(sent.at("t").size(), te.size());
    for (std::size_t i = 0; i < te.size(); i += 7) {
        EXPECT_NEAR(sent.at("t")[i].get<double>(), te[i], 1e-9 * te[i]) << i;
    }
    // The elapsed-time system is current again, its record as before, and the
    // log-log plot shows it.
    EXPECT_EQ(p.SavedIndex, 0);
    EXPECT_EQ(f.CurrentIndex(), 0);
    EXPECT_EQ(f.Session.CurrentState.CurrentCoorId, 0);
    EXPECT_EQ(f.Period().COORDDT, f.ElapsedTimes);
    ASSERT_EQ(p.LogLog.Time.size(), static_cast<std::size_t>(f.Period().Count));
    EXPECT_EQ(p.LogLog.Time.back(), f.ElapsedTimes[f.Period().Count]);
    EXPECT_FALSE(p.PseudoPressure);

    const TProfilePlot k = p.Plot(TProfileAnalysisPresenter::Permeability);
    EXPECT_EQ(k.X, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(k.Y, (std::vector<double>{40, 50, 60})); // md
    EXPECT_EQ(k.YMin, 40);
    EXPECT_EQ(k.XMax, 3);
    EXPECT_EQ(p.Plot(TProfileAnalysisPresenter::Mobility).Y, (std::vector<double>{80, 100, 120}));
    EXPECT_EQ(p.Plot(TProfileAnalysisPresenter::Pressure).Y, (std::vector<double>{20, 21, 22}));
}

TEST(ProfileAnalysisPresenter, RefusalEmptiesTheProfilesAndKeepsTheLogLogPlot) {
    // A refused request after a good one: the profile plots are emptied, not
    // left showing the earlier answer. Without an equivalent-time system the
    // request is read on the current system and nothing is switched.
    TBuildup f({1});
    TFakePythonRunner fake;
    fake.SetAnswer("MP", kReply);
    TdmModel model(fake, f.Env.Temp / "log.txt");
    TProfileAnalysisPresenter p(&f.Session);
    ASSERT_TRUE(p.Run(&model));
    EXPECT_EQ(p.SavedIndex, -1);
    EXPECT_EQ(fake.LastRequest()["par"]["BasicPar"]["t"].back().get<double>(),
              f.ElapsedTimes[f.Period().Count]);

    fake.SetAnswer("MP", R"({"message":"\"h\" must be more than 0","messagecode":[1]})");
    EXPECT_FALSE(p.Run(&model));
    ASSERT_TRUE(p.Message);
    EXPECT_EQ(p.Message->Key, "message4444");
    // The module's own words are in the log, the program's in the message.
    EXPECT_EQ(p.Message->Detail, PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(f.Env.Temp / "log.txt").find("\"h\" must be more than 0"),
              std::string::npos);
    for (auto plot : {TProfileAnalysisPresenter::Permeability, TProfileAnalysisPresenter::Mobility,
                      TProfileAnalysisPresenter::Pressure}) {
        EXPECT_TRUE(p.Plot(plot).Empty());
    }
    EXPECT_EQ(p.LogLog.Derivative.size(), static_cast<std::size_t>(f.Period().Count));

    // Without a runner the same, and without a document nothing at all.
    EXPECT_FALSE(p.Run(nullptr));
    EXPECT_EQ(p.Message->Key, "message4444");
    TProfileAnalysisPresenter none(nullptr);
    EXPECT_FALSE(none.Run(&model));
    EXPECT_FALSE(none.Message);
    EXPECT_TRUE(none.LogLog.Time.empty());
}

TEST(PouMianAnalysePresenter, StaysOnEquivalentTimeUntilClosed) {
    TBuildup f;
    f.Session.DataManager()->BaseData.OilAndWater = {
        {"0.2", "0", "0.8"}, {"0.5", "0.1", "0.3"}, {"0.8", "0.4", "0"}};
    {
        TPouMianAnalysePresenter p(&f.Session);
        ASSERT_TRUE(p.Show(0.1)) << p.Message->Key;
        EXPECT_EQ(p.SavedIndex(), 0);
        EXPECT_EQ(f.CurrentIndex(), 2);
        EXPECT_EQ(f.Session.CurrentState.CurrentCoorId, 2);
        const std::vector<double> te = f.EquivalentTimes();
        EXPECT_NEAR(f.Period().COORDDT[f.Period().Count], te.back(), 1e-9 * te.back());
        ASSERT_EQ(p.LogLog.Time.size(), te.size());
        EXPECT_EQ(p.LogLog.Time.back(), f.Period().COORDDT[f.Period().Count]);

        const TProfilePlot k = p.Plot(TPouMianAnalysePresenter::LocalPermeability);
        ASSERT_EQ(k.X.size(), static_cast<std::size_t>(p.Profiles.Count));
        EXPECT_EQ(k.X.front(), p.Profiles.r[1]);
        EXPECT_EQ(k.Y.back(), p.Profiles.kL[p.Profiles.Count]);
        const TProfilePlot so = p.Plot(TPouMianAnalysePresenter::OilSaturation);
        EXPECT_EQ(so.X, k.X);
        EXPECT_EQ(so.Y.front(), p.Profiles.So[1]);
        EXPECT_EQ(p.Plot(TPouMianAnalysePresenter::LocalMobility).X.front(), p.Profiles.rLambda[1]);

        p.Close();
        EXPECT_EQ(f.CurrentIndex(), 0);
        EXPECT_EQ(f.Period().COORDDT, f.ElapsedTimes);
        // Showing again switches again; a window destroyed without Close
        // restores all the same.
        ASSERT_TRUE(p.Show(0.1));
        EXPECT_EQ(f.CurrentIndex(), 2);
    }
    EXPECT_EQ(f.CurrentIndex(), 0);
    EXPECT_EQ(f.Period().COORDDT, f.ElapsedTimes);
}

TEST(PouMianAnalysePresenter, BadInputGivesItsMessageAndEmptyProfiles) {
    TBuildup f;
    TDataManager& d = *f.Session.DataManager();
    d.BaseData.OilAndWater = {{"0.2", "0", "0.8"}};
    TPouMianAnalysePresenter p(&f.Session);
    EXPECT_FALSE(p.Show(0.1));
    ASSERT_TRUE(p.Message);
    EXPECT_EQ(p.Message->Key, "message4442");
    EXPECT_EQ(p.Message->Detail, "1");
    for (auto plot :
         {TPouMianAnalysePresenter::LocalPermeability, TPouMianAnalysePresenter::LocalMobility,
          TPouMianAnalysePresenter::OilSaturation}) {
        EXPECT_TRUE(p.Plot(plot).Empty());
    }
    EXPECT_FALSE(p.LogLog.Time.empty());

    d.BaseData.OilAndWater = {{"0.2", "0", "0.8"}, {"0.8", "0.4", "0"}};
    f.Session.AnalysisParams.h() = 0;
    EXPECT_FALSE(p.Show(0.1));
    EXPECT_EQ(p.Message->Key, "message4440");
    EXPECT_EQ(p.Message->Detail, "h");
}

TEST(ProfilePlot, KeepsOnlyThePairsThatExist) {
    const double nan = std::nan("");
    const TProfilePlot plot = MakeProfilePlot({1, 2, nan, 4, 5}, {10, nan, 30, -40});
    EXPECT_EQ(plot.X, (std::vector<double>{1, 4}));
    EXPECT_EQ(plot.Y, (std::vector<double>{10, -40}));
    EXPECT_EQ(plot.YMin, -40);
    EXPECT_EQ(plot.YMax, 10);
    EXPECT_TRUE(MakeProfilePlot({}, {1}).Empty());
    EXPECT_EQ(MakeProfilePlot({}, {}).XMax, 0);
}

} // namespace
} // namespace tavix
