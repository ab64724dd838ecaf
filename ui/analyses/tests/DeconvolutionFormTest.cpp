// The deconvolution window on a demonstration document (a rate of 100 m3/d for
// 24 h, then 50 m3/d for 48 h): its tables, its checks, the request it sends,
// its plots after a run through the real module, a failed run, closing during a
// run, and its texts in both languages.

#include "EmbeddedRunnerTestSupport.h"
#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonBridgeFake.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/DeconvolutionForm.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

// The main data module on the shipped data set, private folders, and the
// demonstration document open in a session.
struct TWindowFixture {
    TWindowFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "two-rate.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::TwoRate});
    }

    // A window as the registry makes it, tables filled, messages kept.
    std::unique_ptr<TfmDeconvolution> Open() {
        TWindowRegistry registry;
        RegisterAnalysisWindows(registry);
        std::unique_ptr<QWidget> made =
            registry.Create("TfmDeconvolution", {nullptr, &Session, Main.get(), nullptr});
        std::unique_ptr<TfmDeconvolution> window(dynamic_cast<TfmDeconvolution*>(made.get()));
        EXPECT_NE(window, nullptr);
        made.release();
        window->StopMarker = Folder.Path() / "run" / "stop.txt";
        window->ShowMessage = [this](const std::string&, const std::string& text) {
            Messages.push_back(text);
        };
        window->OnRunFinished = [this] { ++Finished; };
        window->WMFillTables();
        return window;
    }

    // Clicks Start and waits for the outcome to be drawn.
    bool Run(TfmDeconvolution& window) {
        const int before = Finished;
        QTest::mouseClick(window.Button1, Qt::LeftButton);
        return QTest::qWaitFor([&] { return Finished > before; }, 60000);
    }

    static int Points(const TBaseChart* chart, const TfmDeconvolution& window) {
        int n = 0;
        for (const TBaseSeries* s : window.SeriesOf(chart)) {
            n += s->Count();
        }
        return n;
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
    std::atomic<int> Finished{0};
};

std::string Message(const char* key) {
    return GetMessageText(key, "chinese");
}

TEST(DeconvolutionWindow, TablesChecksAndTheRequestSent) {
    TWindowFixture f;
    TFakePythonRunner fake;
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    fake.SetAnswer("DE", R"({"message": "m", "messagecode": [4]})");
    auto w = f.Open();
    // One row per flow period: its end time and rate.
    ASSERT_EQ(w->cxTreeList1->rowCount(), 2);
    EXPECT_EQ(w->cxTreeList1->item(0, 0)->text(), "24");
    EXPECT_EQ(w->cxTreeList1->item(1, 1)->text(), "50");
    EXPECT_EQ(w->lstPeriods->count(), 2);

    // An empty setting stops the run at its editor.
    w->cxCurrencyEdit1->clear();
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], Message("message3310"));
    EXPECT_TRUE(fake.Requests().empty());
    w->cxCurrencyEdit1->setText("1.3");

    // Three wells; removing the first and adding one reuses its number.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(w->Button2, Qt::LeftButton);
    }
    w->lst1->setCurrentCell(0, 0);
    QTest::mouseClick(w->Button3, Qt::LeftButton);
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    ASSERT_EQ(w->lst1->rowCount(), 3);
    EXPECT_EQ(w->lst1->item(2, 0)->text(), "观测井1");
    EXPECT_EQ(w->cxTreeList1->horizontalHeaderItem(4)->text(), "观测井1");
    EXPECT_EQ(w->cxTreeList1->item(0, 4)->text(), "0");

    // Two of them weighted 0.5 and 1 in a row of -10 with well rates 4 and 2.
    w->lst1->item(0, 1)->setText("0.5");
    w->cxTreeList1->item(0, 1)->setText("-10");
    w->cxTreeList1->item(0, 2)->setText("4");
    w->cxTreeList1->item(0, 3)->setText("2");
    w->lstPeriods->item(1)->setCheckState(Qt::Checked);
    w->chkKnownPi->setChecked(true);
    w->edtKnownPi->setText("30");
    ASSERT_TRUE(f.Run(*w));
    ASSERT_EQ(fake.Requests().size(), 1u);
    const TJson par = fake.LastRequest()["par"]["BasicPar"];
    EXPECT_EQ(par["qd"][0], 6.0);
    EXPECT_EQ(par["qt"], TJson({24.0, 72.0}));
    EXPECT_EQ(par["periods"], TJson({2}));
    EXPECT_EQ(par["pi"], 30.0);
    EXPECT_EQ(par["t"].size(), f.Session.DataManager()->AnalysisData.PressureHistory.Count);
    // The module's failure is told in the program's words (its own text is in
    // the log); the plots stay empty.
    EXPECT_EQ(f.Messages.back(), Message("message3315"));
    EXPECT_EQ(f.Points(w->Chart11, *w), 0);
    EXPECT_EQ(f.Main->BusyCount(), 0);

    // An empty table cell stops the next run there.
    w->cxTreeList1->item(1, 3)->setText("");
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(f.Messages.back(), Message("message3311"));
    EXPECT_EQ(w->cxTreeList1->currentRow(), 1);
    EXPECT_EQ(w->cxTreeList1->currentColumn(), 3);
    EXPECT_EQ(fake.Requests().size(), 1u);
}

// In field units every number the window shows is in psi and STB/d (its
// stored values stay in MPa and m3/d): the rate table, the flow-period list,
// the known-pressure box and the plots' axes. A value nobody edited goes into
// the request as the document holds it; a typed one is read in the field unit
// and shown again as typed.
TEST(DeconvolutionWindow, FieldUnitsShownAndReadBack) {
    TWindowFixture f;
    f.Main->UnitSystem = "FieldUnit";
    f.Session.CurrentState.CurrentUnitName = "FieldUnit";
    TFakePythonRunner fake;
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    fake.SetAnswer("DE", R"({"message": "m", "messagecode": [4]})");
    auto w = f.Open();
    // One barrel is 0.158987294928 m3.
    constexpr double m3PerBarrel = 0.158987294928;
    constexpr double mpaPerPsi = 0.006894757293168;
    ASSERT_EQ(w->cxTreeList1->rowCount(), 2);
    EXPECT_NEAR(w->cxTreeList1->item(0, 1)->text().toDouble(), 100 / m3PerBarrel, 1e-3);
    EXPECT_NEAR(w->cxTreeList1->item(1, 1)->text().toDouble(), 50 / m3PerBarrel, 1e-3);
    EXPECT_EQ(w->cxTreeList1->item(0, 0)->text(), "24"); // hours in either system
    const auto noMetric = [](const QString& text) {
        return !text.contains(QStringLiteral("MPa")) && !text.contains(QStringLiteral("m3")) &&
               !text.contains(QStringLiteral("m³"));
    };
    const QString rateTitle = w->cxTreeList1->horizontalHeaderItem(1)->text();
    EXPECT_TRUE(rateTitle.endsWith(QStringLiteral("(STB/d)"))) << rateTitle.toStdString();
    ASSERT_EQ(w->lstPeriods->count(), 2);
    const QString period = w->lstPeriods->item(0)->text();
    EXPECT_TRUE(period.contains(QStringLiteral("628.981 STB/d"))) << period.toStdString();
    EXPECT_TRUE(noMetric(period)) << period.toStdString();
    EXPECT_TRUE(w->chkKnownPi->text().contains(QStringLiteral("(psi)")))
        << w->chkKnownPi->text().toStdString();
    for (const TBaseChart* chart : {w->Chart11, w->Chart12, w->Chart21, w->Chart22}) {
        const QString title = chart->yAxis->label();
        const char* unit = chart == w->Chart22 ? "STB/d" : "psi";
        EXPECT_TRUE(title.endsWith(QStringLiteral(", ") + unit)) << title.toStdString();
        EXPECT_EQ(AxisUnit(chart->yAxis).UnitLabel, unit);
        EXPECT_TRUE(noMetric(chart->xAxis->label())) << chart->xAxis->label().toStdString();
    }

    // Untouched rates go out as held; a typed rate and pressure are read in
    // STB/d and psi.
    w->cxTreeList1->item(1, 1)->setText("314.5");
    w->chkKnownPi->setChecked(true);
    w->edtKnownPi->setText("4351.13");
    ASSERT_TRUE(f.Run(*w));
    ASSERT_EQ(fake.Requests().size(), 1u);
    const TJson par = fake.LastRequest()["par"]["BasicPar"];
    EXPECT_EQ(par["qt"], TJson({24.0, 72.0}));
    EXPECT_EQ(par["qd"][0].get<double>(), 100.0);
    EXPECT_NEAR(par["qd"][1].get<double>(), 314.5 * m3PerBarrel, 314.5 * m3PerBarrel * 1e-6);
    EXPECT_NEAR(par["pi"].get<double>(), 4351.13 * mpaPerPsi, 30 * 1e-6);
    // Shown again (a well added), the typed numbers read as typed, and a
    // second run sends the same values.
    const QString untouched = w->cxTreeList1->item(0, 1)->text();
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    EXPECT_EQ(w->cxTreeList1->item(1, 1)->text(), "314.5");
    EXPECT_EQ(w->cxTreeList1->item(0, 1)->text(), untouched);
    EXPECT_EQ(w->edtKnownPi->text(), "4351.13");
    ASSERT_TRUE(f.Run(*w));
    const TJson again = fake.LastRequest()["par"]["BasicPar"];
    EXPECT_EQ(again["qd"], par["qd"]);
    EXPECT_EQ(again["pi"], par["pi"]);
}

lundertest::TSuiteRunner& Runner() {
    static lundertest::TSuiteRunner suite({.FolderPrefix = "tavix-deconvolution-window",
                                           .ModuleRoots = lundertest::RepositoryModuleRoots(true),
                                           .MakeLogFolder = true});
    return suite;
}

// The window shown on the fixture's document, its requests going to the module
// through the suite's runner (the model object answers them while it lives).
std::unique_ptr<TfmDeconvolution> OpenOnTheModule(TWindowFixture& f) {
    auto w = f.Open();
    w->StopMarker = Runner().Config().StopFileName;
    w->show();
    return w;
}

TEST(DeconvolutionWindowRunner, RunThroughTheModuleIsDrawnAndAFailedOneClearsThePlots) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    TWindowFixture f;
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    auto w = OpenOnTheModule(f);
    ASSERT_TRUE(f.Run(*w));
    // The demonstration's pressures fall with a neighbour's drift, which no
    // response of the well alone fits: the misfit stands well above the noise,
    // and the window says so in a message and under the results.
    ASSERT_EQ(f.Messages.size(), 1u);
    const std::string misfit = Message("message3317");
    EXPECT_EQ(f.Messages[0].rfind(misfit.substr(0, misfit.find('%')), 0), 0u) << f.Messages[0];
    EXPECT_FALSE(w->lblNotes->text().isEmpty());
    f.Messages.clear();
    const TDeconvolutionResult& r = w->Presenter().Result;
    EXPECT_GT(r.Misfit, DeconvolutionMisfitLimit * r.Noise);
    EXPECT_NEAR(w->property("ReferenceRate").toDouble(), r.ReferenceRate, 1e-12);
    EXPECT_NE(w->lblReferenceRate->text().indexOf(QString::number(r.ReferenceRate, 'f', 2)), -1)
        << w->lblReferenceRate->text().toStdString();
    EXPECT_NEAR(r.InitialPressure, 30.0, 0.01);            // the demonstration's initial pressure
    const QStringList shown = w->lblPi->text().split(' '); // "pi = 29.9989 MPa"
    ASSERT_EQ(shown.size(), 4);
    EXPECT_NEAR(shown[2].toDouble(), 30.0, 0.01);
    const int n = f.Session.DataManager()->AnalysisData.PressureHistory.Count;
    EXPECT_EQ(f.Points(w->Chart11, *w), 2 * n);
    // The deconvolved history to the end of the record.
    EXPECT_EQ(f.Points(w->Chart21, *w), static_cast<int>(r.tta.size()));
    EXPECT_EQ(f.Points(w->Chart12, *w), 2 * static_cast<int>(r.tta.size()));
    EXPECT_GT(f.Points(w->Chart22, *w), n); // rates of 0 before the start are left out
    EXPECT_EQ(f.Main->BusyCount(), 0);
    // The demonstration is a line source in an infinite reservoir: the
    // derivative is flat in radial flow.
    const auto at = [&r](double t) {
        return r.dpr[std::lower_bound(r.tta.begin(), r.tta.end(), t) - r.tta.begin()];
    };
    EXPECT_NEAR(at(50.0) / at(1.0), 1.0, 0.02);

    // The run is the document's: the next Save writes it, and a window opened
    // again (as on reopening the document) shows it with its figures and plots.
    const std::string& kept =
        f.Session.DataManager()->BaseData.MultiphaseSettings.DeconvolutionJson;
    EXPECT_FALSE(kept.empty());
    EXPECT_TRUE(f.Session.IsModified());
    {
        auto again = OpenOnTheModule(f);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !again->Presenter().Result.Empty(); }, 5000));
        EXPECT_EQ(again->Presenter().Result.tta, r.tta);
        EXPECT_EQ(again->lblPi->text(), w->lblPi->text());
        EXPECT_EQ(again->lblRates->text(), w->lblRates->text());
        EXPECT_FALSE(again->lblRates->text().isEmpty());
        EXPECT_EQ(f.Points(again->Chart21, *again), static_cast<int>(r.tta.size()));
        EXPECT_TRUE(again->ExportBtn->isEnabled());
        again->close();
    }

    // A rate history without a rate change gets the module's error reply: said,
    // and the plots are empty rather than showing the last result.
    w->cxTreeList1->item(0, 1)->setText("0");
    w->cxTreeList1->item(1, 1)->setText("0");
    ASSERT_TRUE(f.Run(*w));
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0].rfind(Message("message3313"), 0), 0u) << f.Messages[0];
    EXPECT_TRUE(w->Presenter().Result.Empty());
    for (const TBaseChart* chart : {w->Chart11, w->Chart12, w->Chart21, w->Chart22}) {
        EXPECT_EQ(f.Points(chart, *w), 0);
    }
    EXPECT_TRUE(w->lblPi->text().isEmpty());
    // Nothing shown, nothing kept.
    EXPECT_TRUE(f.Session.DataManager()->BaseData.MultiphaseSettings.DeconvolutionJson.empty());
}

// Through the module: one period with the initial pressure estimated is warned
// of, the same with it given is not; a rate-misfit weight of 0 holds the largest
// measured rate, which the window shows as the reference rate; the response is
// exported whole.
TEST(DeconvolutionWindowRunner, OnePeriodWarnsARateWeightOfZeroHoldsTheScaleAndTheResponseExports) {
    TAVIX_SUITE_RUNNER_OR_SKIP(runner, Runner());
    TWindowFixture f;
    lundertest::TBorrowedRunner borrowed(*runner);
    TdmModel model(borrowed, Runner().Config().LogFileName);
    auto w = OpenOnTheModule(f);
    const auto warned = [&f](const char* key) {
        const std::string text = Message(key);
        const std::string lead = text.substr(0, text.find('%'));
        return std::any_of(f.Messages.begin(), f.Messages.end(), [&lead](const std::string& m) {
            return m.find(lead) != std::string::npos;
        });
    };
    w->lstPeriods->item(1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(f.Run(*w));
    EXPECT_TRUE(warned("message3318"));
    EXPECT_NE(w->lblNotes->text().indexOf(QString::fromStdString(Message("message3318"))), -1);
    f.Messages.clear();
    w->chkKnownPi->setChecked(true);
    w->edtKnownPi->setText("30");
    ASSERT_TRUE(f.Run(*w));
    EXPECT_FALSE(warned("message3318"));

    w->chkKnownPi->setChecked(false);
    w->lstPeriods->item(1)->setCheckState(Qt::Unchecked);
    w->WellSpacingEdt->setText("0");
    ASSERT_TRUE(f.Run(*w));
    const TDeconvolutionResult& r = w->Presenter().Result;
    ASSERT_FALSE(r.Empty());
    EXPECT_EQ(r.HeldPeriod, 1);
    EXPECT_EQ(w->property("ReferenceRate").toDouble(), 100.0); // the first period's meter
    EXPECT_TRUE(w->ExportBtn->isEnabled());
    const fs::path file = f.Folder.Path() / "response.txt";
    QueueFileDialogAnswer(file);
    QTest::mouseClick(w->ExportBtn, Qt::LeftButton);
    std::ifstream in(file);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    // The response, then an empty line, the rates' titles and a line a period.
    ASSERT_FALSE(r.CorrectedPeriodRates.empty());
    EXPECT_EQ(lines, static_cast<int>(r.tta.size() + 4 + r.CorrectedPeriodRates.size()));
    // The window shows each period's corrected rate beside the measured one,
    // the held one unchanged.
    EXPECT_EQ(r.CorrectedPeriodRates.size(), r.PeriodRates.size());
    EXPECT_EQ(r.CorrectedPeriodRates[0], r.PeriodRates[0]);
    EXPECT_EQ(w->lblRates->text().toStdString(), CorrectedRatesText(r, "StandUnit", "chinese"));
    EXPECT_NE(w->lblRates->text().indexOf(QStringLiteral("1: ")), -1);
}

TEST(DeconvolutionWindow, ClosingDuringARunStopsAndWaits) {
    TWindowFixture f;
    TFakePythonRunner fake;
    TdmModel model(fake, f.Folder.Path() / "log.txt");
    std::atomic<bool> started{false};
    const fs::path marker = f.Folder.Path() / "run" / "stop.txt";
    // The module runs until the marker goes, then answers that it stopped.
    fake.SetHandler([&](const TJson&) -> std::optional<TPythonReply> {
        started = true;
        while (fs::exists(marker)) {
            std::this_thread::sleep_for(5ms);
        }
        return TPythonReply{true, R"({"message": "stopped", "messagecode": [5]})", {}};
    });
    auto w = f.Open();
    w->show();
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    EXPECT_TRUE(w->Running());
    EXPECT_EQ(f.Main->BusyCount(), 1);
    EXPECT_TRUE(HasBusyStops()); // the wait box can stop it
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->Running());
    EXPECT_EQ(f.Main->BusyCount(), 0);
    EXPECT_FALSE(HasBusyStops());
    // Nothing is drawn or said for a closed window.
    QTest::qWait(50);
    EXPECT_EQ(f.Finished, 0);
    EXPECT_TRUE(f.Messages.empty());

    // The wait box's Stop ends a run of an open window, which then says so.
    auto again = f.Open();
    again->show();
    started = false;
    QTest::mouseClick(again->Button1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    StopBusyWorks();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Finished > 0; }, 10000));
    EXPECT_EQ(f.Messages.back().rfind(Message("message3316"), 0), 0u);
    EXPECT_EQ(f.Main->BusyCount(), 0);
}

TEST(DeconvolutionWindow, EveryTextIsInBothLanguageFiles) {
    TWindowFixture f;
    auto w = f.Open();
    TfmLoad box;
    const fs::path languages = ProgramData / "Config" / "language";
    for (const char* language : {"chinese", "english"}) {
        const TIniFile ini(languages / (std::string(language) + ".ini"));
        for (QWidget* form : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(&box)}) {
            const std::string section = form->objectName().toStdString();
            std::set<std::string> keys;
            test::CollectCaptionKeys(form, {}, keys);
            keys.erase("Image1.Caption"); // a picture
            keys.erase("lbShow.Caption"); // the dots
            keys.erase("lblPi.Caption");  // the result
            keys.erase("lblReferenceRate.Caption");
            keys.erase("lblMisfit.Caption");
            keys.erase("lblNotes.Caption");
            keys.erase("lblRates.Caption");
            if (form == w.get()) {
                keys.insert({section + ".Caption", "lst1Column1.Caption", "lst1Column2.Caption",
                             "cxTreeList1Column1.Caption", "cxTreeList1Column2.Caption",
                             "Panel11.Caption", "Panel12.Caption", "Panel21.Caption",
                             "Panel22.Caption", "TheoryCurve.Caption", "PressureCurve.Caption",
                             "DerivativeCurve.Caption", "RateAxis.Caption"});
            }
            for (const std::string& key : keys) {
                EXPECT_TRUE(ini.ValueExists(section, key))
                    << language << " [" << section << "] " << key;
            }
        }
    }
    // The English texts reach the window.
    w->ApplyLanguage("english");
    EXPECT_EQ(w->Button1->text(), "Start");
    EXPECT_EQ(w->Chart12->TitleText(), "Deconvolved pressure and derivative, log-log");
}

} // namespace
} // namespace tavix
