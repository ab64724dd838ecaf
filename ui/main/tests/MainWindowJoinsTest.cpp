// The main window's joins to the model and the plots: "模型信息" names the model
// with the document's fluid (and which distance is which side where another model
// shares the name); the plots' popup carries the plot's own commands;
// a change of language redraws the plots with that language's titles and gives
// the model its parameter names; a change of unit system redraws the plots in
// the new units, shows the model's values in them and keeps a fitted segment;
// the design window is made with the main window's two first-show flags.

#include "ProgramFixture.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/model/Coordinate.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

TAnalysisPlotsFrm& OpenModelDocument(TProgram& p) {
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    return test::OpenDemoPlots(p, spec, "model.tavix");
}

TEST(MainWindowJoins, ModelInfoTextIsTheNameAndTheFluidAsWholePhrases) {
    TProgram p; // the shipped language files
    const std::string hyphens =
        "Vertical well, early-time low-velocity non-Darcy flow, homogeneous, infinite model";
    EXPECT_EQ(ModelInfoText(hyphens, "Oil, single phase", "english"),
              hyphens + " (fluid: Oil, single phase)");
    EXPECT_EQ(ModelInfoText("直井-均质-无限大", "油单相", "chinese"),
              "直井-均质-无限大（流体：油单相）");
    EXPECT_EQ(ModelInfoText(hyphens, "", "english"), hyphens);
}

TEST(MainWindowJoins, ModelInformationInBothLanguages) {
    TProgram p;
    OpenModelDocument(p);
    for (const char* language : {"chinese", "english"}) {
        SCOPED_TRACE(language);
        p.Window->LanguageMenu_Click(language);
        std::string fluid;
        ASSERT_TRUE(GetFluidKindName(test::ProgramData, language, 0, fluid));
        test::TModalWatcher watcher;
        p.Window->Action("ShowModelInfos")->trigger();
        ASSERT_EQ(watcher.Seen.size(), 1u);
        EXPECT_EQ(watcher.Seen[0],
                  ModelInfoText(ReadModelName("AAAAAAAAAA", language), fluid, language));
        EXPECT_NE(watcher.Seen[0].find(fluid), std::string::npos);
    }
    std::string none;
    EXPECT_FALSE(GetFluidKindName(test::ProgramData, "english", 42, none));
    EXPECT_FALSE(GetFluidKindName(test::ProgramData, "../english", 0, none));
}

// Two members of one name ("低速非达西(夹角30度混合)") are told apart in the
// model information by which distance is which side, in both languages.
TEST(MainWindowJoins, ModelInformationSaysTheSidesOfMembersThatShareAName) {
    std::map<std::string, std::string> seen;
    for (const char* code : {"AAABAAAHCA", "AAABAAAHDA"}) {
        TProgram p;
        TDemoDocumentSpec spec;
        spec.State = TDemoState::ModelChosen;
        spec.ModelCode = code;
        test::OpenDemoPlots(p, spec, "model.tavix");
        for (const char* language : {"chinese", "english"}) {
            SCOPED_TRACE(std::string(code) + " " + language);
            p.Window->LanguageMenu_Click(language);
            test::TModalWatcher watcher;
            p.Window->Action("ShowModelInfos")->trigger();
            ASSERT_EQ(watcher.Seen.size(), 1u);
            seen[std::string(code) + language] = watcher.Seen[0];
        }
    }
    EXPECT_NE(seen["AAABAAAHCAenglish"].find("upper side, constant pressure"), std::string::npos)
        << seen["AAABAAAHCAenglish"];
    EXPECT_NE(seen["AAABAAAHDAenglish"].find("upper side, no-flow"), std::string::npos)
        << seen["AAABAAAHDAenglish"];
    EXPECT_NE(seen["AAABAAAHCAchinese"].find("上边定压"), std::string::npos);
    EXPECT_NE(seen["AAABAAAHDAchinese"].find("上边封闭"), std::string::npos);
}

TEST(MainWindowJoins, PlotPopupCarriesThePlotsOwnCommands) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows); // every window a stub
    TAnalysisPlotsFrm& plots = OpenModelDocument(p);
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, test::EmptyPlace(loglog));
    ASSERT_NE(menu, nullptr);
    const auto item = [&](const char* name) {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_TRUE(a && a->isEnabled()) << name;
        return a;
    };
    QGuiApplication::clipboard()->clear();
    item("mniN7")->trigger();
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull()) << "the plot is on the clipboard";

    test::TModalWatcher watcher;
    item("mniN5")->trigger();
    item("mniN6")->trigger();
    EXPECT_EQ(watcher.Seen, (std::vector<std::string>{"TChartpropertyManage", "TInPutImageWHFrm"}));
    item("MNIPressureError")->trigger();
    EXPECT_NE(p.Window->findChild<TStubWindowFrm*>(), nullptr) << "the error chart opened";
}

TEST(MainWindowJoins, LanguageAndUnitChangesReachThePlotsAndTheModel) {
    TProgram p;
    TAnalysisPlotsFrm& plots = OpenModelDocument(p);
    TChartSeriesManager& charts = plots.Charts();
    TDocumentSession& s = p.Session();
    TModel& model = *s.CurrentModel;
    // A fitted radial-flow segment on the semi-log plot.
    for (int i = 0; i < model.FlowSegments.Count(); ++i)
        if (model.FlowSegments.GetItem(i).ChartName == "BDST")
            model.FlowSegments.CurrentIndex = i;
    const TData& r = s.DataManager()->AnalysisData.PeriodData;
    TBaseChart& semilog = *charts.SemilogChart();
    plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 20));
    ASSERT_TRUE(plots.SegmentClick(semilog, charts.XAtPoint(semilog, r.Count - 3)));

    // The titles a coordinate system has in a language and unit system.
    const auto titles = [&](const std::string& language, const std::string& units) {
        TCoordinate c(1, language, s.DataManager());
        c.SetDocument(s.DataManager());
        c.SetLanguage(language);
        c.SetUnitSystem(units);
        return c;
    };
    TParam& k = *model.Params.FindByCode("17.3");
    const double value = k.Value;
    const std::string chineseName = k.Name;

    p.Window->LanguageMenu_Click("english");
    const TCoordinate english = titles("english", "StandUnit");
    EXPECT_EQ(charts.LogLogChart()->yAxis->label().toStdString(), english.YYCSDSTTitles.Left);
    EXPECT_EQ(semilog.yAxis->label().toStdString(), english.BDSTTitles.Left);
    EXPECT_NE(english.YYCSDSTTitles.Left, titles("chinese", "StandUnit").YYCSDSTTitles.Left);
    EXPECT_EQ(k.Name, ReadParamName("17.3", "english"));
    EXPECT_NE(k.Name, chineseName);
    EXPECT_EQ(model.ModelName, ReadModelName("AAAAAAAAAA", "english"));

    p.Window->UnitMenu_Click("FieldUnit");
    const TCoordinate field = titles("english", "FieldUnit");
    EXPECT_EQ(semilog.yAxis->label().toStdString(), field.BDSTTitles.Left);
    EXPECT_NE(field.BDSTTitles.Left.find("psi"), std::string::npos) << field.BDSTTitles.Left;
    // The pressures stay drawn in MPa, the axes show psi: 145.0377 psi per MPa
    // (the unit file's factor) on the ticks of every pressure axis.
    const TaryDouble& y = charts.CartesianActual->YValues();
    ASSERT_GT(y.size(), 10u);
    EXPECT_NEAR(y.back(), r.P[static_cast<size_t>(r.Count)], 1e-9 * y.back());
    for (QCPAxis* axis : {semilog.yAxis, charts.LogLogChart()->yAxis, charts.HistoryChart()->yAxis})
        EXPECT_NEAR(AxisShownValue(axis, 1.0), 145.0377, 1e-9) << axis->label().toStdString();
    EXPECT_EQ(AxisUnit(charts.HistoryChart()->yAxis2).UnitLabel, "STB/d");
    EXPECT_EQ(k.UnitLabel, "mD");
    EXPECT_DOUBLE_EQ(k.Value, value) << "the value itself stays in the internal unit";
    EXPECT_NEAR(k.ToDisplay(k.Value), value * 1013.25, 1e-9 * value * 1013.25);
    EXPECT_EQ(charts.CountCalculatedSegments(), 1) << "the segment still fits";
}

} // namespace
} // namespace tavix

namespace tavix {
namespace {

// The design command makes its window with the main window's flags: a loaded
// document with its model curves shown runs a design at the first show; a
// model just chosen starts from the last design and runs none, until the
// test data are prepared again or the model is matched.
TEST(MainWindowJoins, TheDesignWindowIsMadeWithTheFlagsOfTheMainWindow) {
    TProgram p;
    TWindowRegistry windows;
    std::vector<std::pair<bool, bool>> seen; // ModelJustSelected, CurvesShownAtLoad
    windows.Register("TWellDesignFrm", [&seen](const TWindowContext& c) {
        EXPECT_NE(c.Main, nullptr);
        if (c.Main) {
            seen.emplace_back(c.Main->Analysis().ModelJustSelected,
                              c.Main->Analysis().CurvesShownAtLoad);
        }
        return std::make_unique<QWidget>();
    });
    p.Window->SetWindowRegistry(windows);
    TAnalysisPlotsFrm& plots = OpenModelDocument(p);
    const auto design = [&] {
        QAction* command = p.Window->Action("actWellDesign");
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        QApplication::processEvents();
    };
    design();
    ASSERT_TRUE(p.Window->SetCurrentModelByCode("AAAAAAABAA"));
    design();
    plots.RefreshCharts(); // the test data prepared again
    const std::vector<std::pair<bool, bool>> expected = {{false, true}, {true, false}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(p.Window->Analysis().CurvesShownAtLoad);
    EXPECT_TRUE(p.Window->Analysis().ModelJustSelected);
}

} // namespace
} // namespace tavix
