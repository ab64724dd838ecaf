// The profile windows on the demonstration buildup: the profile window drawing
// an answer and emptying its profile plots after a refusal, one profile drawn
// through the real module, the in-window analysis with its four plots, its
// refusal, the maximised plot and the coordinate system put back when it
// closes; the absolute-permeability prompt; the texts in both languages.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/ProfileForms.h"

#include "tavix/model/Units.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ChartWindows.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tavix/core/TextFile.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

// The fixture's program folders and the checks of the form texts both take this one folder, while
// what the tests write goes to the fixture's temporary folder.
const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

// Parallel arrays of three entries, one per profile point. The first test depends on these
// numbers: three points in each profile plot, and a last point made of rn 3 and k_i 0.06. Change
// the arrays and those checks together.
constexpr const char* kReply =
    R"({"message":"done","messagecode":[0],"rn":[1,2,3],"k_i":[0.04,0.05,0.06],)"
    R"("lambda_i":[0.08,0.1,0.12],"p":[20,21,22]})";

// One session holding the demonstration buildup with its period selected, from which each window
// test makes its windows. Member order matters: App is declared first and so destroyed last,
// because Qt widgets need a living application. A window from Make points to Session and Main and
// its message hook captures this fixture, so it must be destroyed before the fixture, as a local
// declared after it is.
struct TWindowFixture {
    TWindowFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    }

    template <class T>
    std::unique_ptr<T> Make(const char* className) {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create(className, {nullptr, &Session, Main.get(), nullptr});
        // For a moment both pointers hold the same widget. The release() below ends that without
        // deleting it; otherwise `made` would destroy the window on return.
        std::unique_ptr<T> window(dynamic_cast<T*>(made.get()));
        EXPECT_NE(window, nullptr) << className;
        made.release();
        // Hooked here, before a test shows the window, so that messages raised while showing are
        // caught too. The list is never cleared, so a test that counts messages counts them from
        // the fixture's start.
        window->ShowMessage = [this](const std::string&, const std::string& text) {
            Messages.push_back(text);
        };
        return window;
    }

    // Read from the document and not from the window, so it tells what a window leaves behind for
    // the others: 0 is the elapsed time, 2 the equivalent time.
    int CoordinateIndex() { return Session.DataManager()->Coordinates.CurrentIndex; }
    int Points() { return Session.DataManager()->AnalysisData.PeriodData.Count; }
    // The period's points a logarithmic plot draws: a reading at the period's
    // start (Δt = 0) has no logarithm and is left off.
    int LogPoints() {
        const TData& r = Session.DataManager()->AnalysisData.PeriodData;
        int n = 0;
        // The period's arrays count from 1, so the loop runs to Count inclusive and leaves element
        // 0 out. Five readings of which the first has Δt = 0 give 4.
        for (int i = 1; i <= r.Count; ++i) {
            n += r.COORDDT[static_cast<size_t>(i)] > 0 && r.COORDDP[static_cast<size_t>(i)] > 0;
        }
        return n;
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
};

// The points of the series of a chart window.
std::vector<int> SeriesPoints(const TfmBaseChart* chart) {
    // One count per plottable, in drawing order. An emptied series gives {0} and a chart without
    // series gives {}, a difference the refusal checks rely on. interface1D() is null for
    // plottables without one-dimensional data, such as colour maps, so this suits curves and
    // graphs only.
    std::vector<int> n;
    for (int i = 0; i < chart->cBase->plottableCount(); ++i) {
        n.push_back(chart->cBase->plottable(i)->interface1D()->dataCount());
    }
    return n;
}
std::vector<int> SeriesPoints(const TBaseChart* chart) {
    std::vector<int> n;
    for (const TBaseSeries* s : chart->SeriesList()) {
        n.push_back(s->Count());
    }
    return n;
}

TEST(ProfileAnalysisWindow, DrawsTheAnswerAndEmptiesTheProfilesAfterARefusal) {
    TWindowFixture f;
    TFakePythonRunner fake;
    fake.SetAnswer("MP", kReply);
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    auto w = f.Make<TProfileAnalysisFrm>("TProfileAnalysisFrm");
    // Showing the window sends the request, so the fake's answer and the model have to be in place
    // before show().
    w->Model = &model;
    w->show();
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_EQ(f.CoordinateIndex(), 0) << "the elapsed time is current again";
    EXPECT_EQ(SeriesPoints(w->Chart11), std::vector<int>{3});
    // The cast is unchecked and holds only while the first plottable is a curve. Index 2 is the
    // third point.
    const auto* k = static_cast<const QCPCurve*>(w->Chart11->cBase->plottable(0));
    EXPECT_EQ(k->data()->at(2)->key, 3);
    // The reply's 0.06 um2 in the unit system's permeability unit.
    EXPECT_DOUBLE_EQ(k->data()->at(2)->value,
                     Show(UnitOf("17.3", ActiveUnitSystem()), 0.06).Value());
    EXPECT_EQ(SeriesPoints(w->Chart12), std::vector<int>{3});
    EXPECT_EQ(SeriesPoints(w->Chart21), std::vector<int>{3});
    EXPECT_EQ(SeriesPoints(w->Chart22), (std::vector<int>{f.LogPoints(), f.LogPoints()}));
    EXPECT_EQ(w->Chart11->Caption(), QStringLiteral("平均渗透率分布图"));
    EXPECT_EQ(w->Chart22->cBase->yAxis->label(), QStringLiteral("△p,△p＇*△t, MPa"));

    fake.SetAnswer("MP", R"({"message":"\"phi\" must be more than 0","messagecode":[1]})");
    // Called directly because the window is already visible, and a second show() would raise no
    // show event and so send no request.
    w->FormShow();
    ASSERT_EQ(f.Messages.size(), 1u);
    // The program's words; the module's own are in the log.
    EXPECT_EQ(f.Messages[0], GetMessageText("message4444", "chinese") +
                                 PythonFailureText(TPythonFailure::NoResult));
    EXPECT_NE(ReadFileBytes(f.Folder.Path() / "log.txt").find("\"phi\" must be more than 0"),
              std::string::npos);
    // The casts give the braced list the single element type that a range-for needs.
    for (const TfmBaseChart* chart :
         {static_cast<TfmBaseChart*>(w->Chart11), static_cast<TfmBaseChart*>(w->Chart12),
          static_cast<TfmBaseChart*>(w->Chart21)}) {
        EXPECT_EQ(SeriesPoints(chart), std::vector<int>{0}) << chart->Caption().toStdString();
    }
    // The log-log plot comes from the document's period and not from the reply, so the refusal
    // must leave both its series whole.
    EXPECT_EQ(SeriesPoints(w->Chart22), (std::vector<int>{f.LogPoints(), f.LogPoints()}));

    w->ApplyLanguage("english");
    EXPECT_EQ(w->Chart11->Caption(), QStringLiteral("Average permeability profile"));
    EXPECT_EQ(w->Chart21->cBase->xAxis->label(), QStringLiteral("Radial distance, m"));
    test::ExpectFormTextsInBothLanguages(w.get(), {}, ProgramData);
}

// Built on the first call and kept until the process ends, so the runner and the log file name
// given to the model come from the same configuration.
lundertest::TSuiteRunner& Runner() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-profile-forms",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

TEST(ProfileAnalysisWindowRunner, OneProfileIsDrawnThroughTheModule) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    TWindowFixture f;
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    auto w = f.Make<TProfileAnalysisFrm>("TProfileAnalysisFrm");
    w->show(); // the program's model module: the one made here
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    const auto* k = static_cast<const QCPCurve*>(w->Chart11->cBase->plottable(0));
    const int n = k->dataCount();
    ASSERT_GT(n, 20);
    EXPECT_EQ(SeriesPoints(w->Chart21), std::vector<int>{n});
    // The reservoir's 0.05 um2, shown in the unit system's permeability unit as
    // every window shows it (um2 in the metric system, not md); the period's
    // derivative reads the radial-flow level about 2 % low.
    const TParamUnitRecord unit = UnitOf("17.3", ActiveUnitSystem());
    EXPECT_EQ(w->Chart11->cBase->yAxis->label().toStdString(), "平均渗透率, " + unit.UnitLabel);
    // Two truth values are compared, so the check holds whichever unit system is active: md must
    // be absent under StandUnit and present otherwise.
    EXPECT_EQ(w->Chart11->cBase->yAxis->label().contains(QStringLiteral("md")),
              ActiveUnitSystem() != "StandUnit");
    const double shown = Show(unit, TDemoReservoir{}.Permeability).Value();
    // Only the middle of the profile is held to 3 %. With n = 25 the loop covers 5 to 19 and
    // leaves five points out at each end; the assertion on n above keeps it from being empty.
    for (int i = n / 5; i < n - n / 5; ++i) {
        EXPECT_NEAR(k->data()->at(i)->value, shown, 0.03 * shown) << i;
    }
    EXPECT_EQ(w->Chart12->cBase->yAxis->label().toStdString(),
              "平均流度, " + UnitOf("18.13", ActiveUnitSystem()).UnitLabel);
    EXPECT_EQ(f.CoordinateIndex(), 0);
}

TEST(PouMianAnalyseWindow, ProfilesOnTheEquivalentTimeUntilTheWindowCloses) {
    TWindowFixture f;
    f.Session.DataManager()->BaseData.OilAndWater = {
        {"0.2", "0", "0.8"}, {"0.5", "0.1", "0.3"}, {"0.8", "0.4", "0"}};
    {
        // Owned by the inner block, whose end destroys the window; the check after the block needs
        // that to see the coordinate system put back.
        auto w = f.Make<TPouMianAnalyseFrm>("TPouMianAnalyseFrm");
        int asked = 0;
        // The window offers 0.1 and takes the answer back through the reference. Answering 0.05,
        // the reservoir's own permeability, is what brings kr near 1 below; keeping 0.1 would give
        // about 0.5.
        w->AskInputs = [&asked](double& k) {
            EXPECT_DOUBLE_EQ(k, 0.1);
            ++asked;
            k = 0.05;
        };
        w->show();
        // Lets the event loop run, so that anything queued by show() is done before the prompts
        // are counted.
        QTest::qWait(0);
        EXPECT_EQ(asked, 1);
        ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
        EXPECT_EQ(f.CoordinateIndex(), 2) << "the equivalent time while open";
        const int n = w->Presenter().Profiles.Count;
        ASSERT_GT(n, 20);
        for (TXXTChart* chart : {w->Chart11, w->Chart12, w->Chart21}) {
            EXPECT_EQ(SeriesPoints(chart), std::vector<int>{n}) << chart->TitleText().toStdString();
        }
        EXPECT_EQ(SeriesPoints(w->Chart22), (std::vector<int>{f.LogPoints(), f.LogPoints()}));
        // kr = kL / 0.05 near 1: the oil saturation at the table's top Kro.
        const TInWindowProfiles& p = w->Presenter().Profiles;
        EXPECT_NEAR(p.kr[n / 2], 1.0, 0.03);
        // The profile arrays count from 1 and the series' values from 0: with n = 25, So[12] is
        // YValues()[11]. Exact equality is meant, since the saturation is plotted unconverted.
        EXPECT_EQ(w->Chart21->SeriesList()[0]->YValues()[n / 2 - 1], p.So[n / 2]);
        EXPECT_EQ(w->Chart11->TitleText(), QStringLiteral("平均渗透率分布图"));

        // Twice double-clicked, the log-log plot is back in its panel with its
        // decades equal again.
        w->ToggleMaximized(w->Chart22);
        EXPECT_EQ(w->MaximizedChart(), w->Chart22);
        EXPECT_TRUE(w->Panels.DCSplitPanel1->isHidden());
        w->ToggleMaximized(w->Chart22);
        EXPECT_EQ(w->MaximizedChart(), nullptr);
        EXPECT_EQ(w->Chart22->parentWidget(), w->Panels.Panel22);
        // The scaling depends on the plot's size in pixels, so the events that follow the move
        // back to the panel must be handled before the ranges are read.
        QTest::qWait(150);
        const double decadesX =
            std::log10(w->Chart22->xAxis->range().upper / w->Chart22->xAxis->range().lower);
        const double decadesY =
            std::log10(w->Chart22->yAxis->range().upper / w->Chart22->yAxis->range().lower);
        // Decades per pixel must agree on both axes: 4 decades over 400 pixels and 3 over 300 are
        // both 0.01, a ratio of 1.
        EXPECT_NEAR((decadesX / w->Chart22->axisRect()->width()) /
                        (decadesY / w->Chart22->axisRect()->height()),
                    1.0, 0.02);
        test::ExpectFormTextsInBothLanguages(w.get(), {}, ProgramData);
    }
    EXPECT_EQ(f.CoordinateIndex(), 0) << "put back when the window has gone";

    // A table of one row: said, and no profile drawn.
    f.Session.DataManager()->BaseData.OilAndWater = {{"0.2", "0", "0.8"}};
    auto w = f.Make<TPouMianAnalyseFrm>("TPouMianAnalyseFrm");
    // Leaves the offered permeability as it is, so the one-row table is the only thing changed
    // that can cause the message.
    w->AskInputs = [](double&) {};
    w->FormShow();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4442", "chinese") + "1");
    EXPECT_EQ(SeriesPoints(w->Chart11), std::vector<int>{0});
    EXPECT_EQ(SeriesPoints(w->Chart22), (std::vector<int>{f.LogPoints(), f.LogPoints()}));
}

// The prompt holds a pointer to the caller's number and writes through it only on OK; typing,
// Enter and Escape must leave it alone. The first prompt is cancelled, so the second starts again
// from 0.1.
TEST(InputKPrompt, EnterMovesToOkEscapeCancelsOkStores) {
    test::TApplicationUser app;
    double value = 0.1;
    {
        TInputKFrm prompt(&value);
        prompt.show();
        // A widget has keyboard focus only in the active window, so without this the check that
        // Enter moves the focus to OK could not pass.
        QApplication::setActiveWindow(&prompt);
        prompt.KEdit->setFocus();
        EXPECT_EQ(prompt.KEdit->text(), "0.1");
        prompt.KEdit->setText("0.25");
        // In a plain QDialog, Enter in an edit can press the default button and close the dialog;
        // here it may only move on to OK.
        QTest::keyClick(prompt.KEdit, Qt::Key_Return);
        EXPECT_TRUE(prompt.isVisible()) << "Enter does not close";
        EXPECT_TRUE(prompt.OkBtn->hasFocus());
        EXPECT_DOUBLE_EQ(value, 0.1);
        QTest::keyClick(&prompt, Qt::Key_Escape);
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
        EXPECT_DOUBLE_EQ(value, 0.1);
    }
    TInputKFrm prompt(&value);
    prompt.show();
    prompt.KEdit->setText("0.25");
    prompt.OkBtn->click();
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(value, 0.25);
    test::ExpectFormTextsInBothLanguages(&prompt, {}, ProgramData);

    // As another window's prompt: its texts stay when the dialog is shown.
    TInputKFrm rate(nullptr);
    // Set before show(), which must not put the permeability texts back. With a null pointer there
    // is nowhere to store the number, so the caller reads it from KEdit after acceptance.
    rate.SetPrompt("压力恢复速度", "请输入压力恢复速度：", "MPa/d");
    rate.KEdit->setText("0.5");
    rate.show();
    EXPECT_EQ(rate.windowTitle(), "压力恢复速度");
    EXPECT_EQ(rate.Label1->text(), "MPa/d");
    rate.OkBtn->click();
    EXPECT_EQ(rate.result(), QDialog::Accepted);
    EXPECT_EQ(rate.KEdit->text(), "0.5");
    // Still the second prompt's 0.25: accepting 0.5 in the rate prompt has not reached it.
    EXPECT_DOUBLE_EQ(value, 0.25);
}

} // namespace
} // namespace tavix
