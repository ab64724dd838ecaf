// The pre-processing window on a demonstration document (100 m3/d for 24 h, then
// 50 m3/d for 48 h): marking by clicks on the plot, deleting, undoing, an area
// delete and the confirmation, each in the document at once and found again
// after the document was dropped unsaved and opened again; a cancelled dialog;
// the test date left alone by redraws; the point-rate dialog of the registry.

#include "GuiTestSupport.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/TextFile.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/ToolAxisBands.h"
#include "tavix/ui/common/WindowRegistry.h"
#include "tavix/ui/preprocess/DataEditChartEx.h"
#include "tavix/ui/preprocess/PreprocessDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

class TScriptedPrompt : public IPreprocessPrompt {
public:
    std::deque<double> Rates;
    bool Ok = true;
    std::vector<std::string> Said;
    std::optional<TPointRate> AskRate(double, double, int, double) override {
        if (Rates.empty()) {
            return std::nullopt;
        }
        const double r = Rates.front();
        Rates.pop_front();
        return TPointRate{r};
    }
    std::optional<std::pair<double, double>> AskPoint(double t, double p) override {
        return std::make_pair(t, p);
    }
    bool AskOkCancel(const std::string&, const std::string&) override { return Ok; }
    void Say(const std::string& text, const std::string&) override { Said.push_back(text); }
    std::optional<TFlowTypeChoice> AskFlowType() override { return std::nullopt; }
    std::function<void(TDocumentSession&)> ShutIn;
    void ShowShutInDialog(TDocumentSession& session) override {
        if (ShutIn) {
            ShutIn(session);
        }
    }
};

struct TWindowFixture {
    TWindowFixture() {
        test::TestApplication();
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, File,
                          {.State = TDemoState::Imported, .Test = TDemoTest::TwoRate});
    }
    std::unique_ptr<TDataEditChartEx> Open() {
        auto w = std::make_unique<TDataEditChartEx>(&Session, nullptr, nullptr, &Prompt);
        w->resize(1000, 700);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->BuildDataCharts();
        return w;
    }
    // The widget position of a pressure point (index from 1).
    QPoint PointPixel(TDataEditChartEx& w, int index) {
        const TBaseSeries& s = *w.PressureSeries();
        for (int i = 0; i < s.Count(); ++i) {
            if (s.SourceIndex(i) == index) {
                return QPointF(w.Chart()->xAxis->coordToPixel(s.XValues()[static_cast<size_t>(i)]),
                               w.Chart()->yAxis->coordToPixel(s.YValues()[static_cast<size_t>(i)]))
                    .toPoint();
            }
        }
        ADD_FAILURE() << "no point " << index;
        return {};
    }
    void ClickPoint(TDataEditChartEx& w, const char* button, int index) {
        QTest::mouseClick(w.Button(button), Qt::LeftButton);
        QTest::mouseClick(w.Chart(), Qt::LeftButton, {}, PointPixel(w, index));
    }

    test::TTempDir Folder;
    fs::path File = Folder.Path() / "two-rate.tavix";
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    TScriptedPrompt Prompt;
};

// Each edit is the document's as it is made, in memory and in its recovery
// copy, never in its file: a program that ends before the save (killed, it
// leaves the copy behind) finds every edit when the document is opened with
// the copy, the file still as it was; the undo store went with the window, so
// undo after the reopening changes nothing and its button stays disabled.
TEST(DataEditChartEx, EveryEditIsInTheDocumentAtOnceAndSurvivesAProgramEndedUnsaved) {
    TWindowFixture f;
    const std::string saved = ReadFileBytes(f.File);
    auto w = f.Open();
    TPreprocessData& d = w->Data();
    const TAnalysisDataManager& doc = f.Session.DataManager()->AnalysisData;
    const int n = d.PressureCount();
    ASSERT_GT(n, 50);
    ASSERT_EQ(d.RateCount(), 3);
    const TTestDataRecord pressure = d.Pressure();

    // Two flow periods marked at pressure points by clicks.
    f.Prompt.Rates = {30.0, 10.0};
    f.ClickPoint(*w, "SelectDotDrawBtn", 10);
    EXPECT_EQ(doc.RateHistory.Count, 4) << "the first marking is the document's at once";
    f.ClickPoint(*w, "SelectDotDrawBtn", 70);
    ASSERT_EQ(d.RateCount(), 5);
    EXPECT_EQ(w->Tool(), TPreprocessTool::None); // released after each marking
    EXPECT_TRUE(w->Button("SpdBtnCnf1")->isEnabled());
    EXPECT_EQ(doc.RateHistory.Count, 5);
    EXPECT_EQ(doc.FlowPeriods.Count, 5);
    EXPECT_TRUE(f.Session.IsModified());

    // Delete a point (the document loses it), undo it (the document has it
    // again), delete an area (given right to left).
    f.ClickPoint(*w, "SpdBtnDataDel1", 20);
    EXPECT_EQ(d.PressureCount(), n - 1);
    EXPECT_EQ(doc.PressureHistory.Count, n - 1);
    EXPECT_EQ(doc.CurrentData.Count, n - 1);
    QTest::mouseClick(w->Button("SpdBtnResumeData1"), Qt::LeftButton);
    EXPECT_EQ(d.Pressure().Time, pressure.Time);
    EXPECT_EQ(doc.PressureHistory.Time, pressure.Time);
    w->DeleteAreaPoints({33, 32, 31});
    EXPECT_EQ(d.PressureCount(), n - 3);

    const TTestDataRecord editedP = d.Pressure();
    const TTestDataRecord editedQ = d.Rate();
    const TFlowHistoryRecord editedX = d.ExRate();
    w->close();
    w.reset();

    // The program ends without saving: the recovery copy stays (a close would
    // give it up), and the document opens again with it.
    EXPECT_EQ(ReadFileBytes(f.File), saved) << "the edits went into the document's file";
    const auto copy = TDocumentSession::RecoveryCopyOf(f.File);
    ASSERT_TRUE(copy);
    const fs::path kept = f.Folder.Path() / "kept";
    fs::create_directories(kept);
    for (const auto& entry : fs::directory_iterator(TDocumentSession::RecoveryFolder()))
        fs::copy_file(entry.path(), kept / entry.path().filename());
    f.Session.Close();
    for (const auto& entry : fs::directory_iterator(kept))
        fs::copy_file(entry.path(), TDocumentSession::RecoveryFolder() / entry.path().filename());
    f.Session.OpenRecovered(f.File);
    EXPECT_TRUE(f.Session.IsModified());
    EXPECT_EQ(ReadFileBytes(f.File), saved);
    const TAnalysisDataManager& a = f.Session.DataManager()->AnalysisData;
    EXPECT_EQ(a.PressureHistory.Count, n - 3);
    ASSERT_EQ(a.CurrentData.Time.size(), editedP.Time.size());
    for (size_t i = 1; i < editedP.Time.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.PressureHistory.Time[i], editedP.Time[i]);
        EXPECT_DOUBLE_EQ(a.PressureHistory.Value[i], editedP.Value[i]);
        EXPECT_DOUBLE_EQ(a.CurrentData.Time[i], editedP.Time[i]);
    }
    EXPECT_EQ(a.RateHistory.Count, 5);
    for (size_t i = 1; i < editedQ.Time.size(); ++i) {
        EXPECT_DOUBLE_EQ(a.RateHistory.Time[i], editedQ.Time[i]);
        EXPECT_DOUBLE_EQ(a.RateHistory.Value[i], editedQ.Value[i]);
        EXPECT_DOUBLE_EQ(a.ExRateHistory.P[i], editedX.P[i]);
    }
    EXPECT_EQ(a.ExRateHistory.Count, 5);

    // The window opened again shows the edited points; nothing to undo.
    auto again = f.Open();
    EXPECT_EQ(again->Data().PressureCount(), n - 3);
    EXPECT_EQ(again->PressureSeries()->Count(), n - 3);
    EXPECT_FALSE(again->Button("SpdBtnResumeData1")->isEnabled());
    again->UndoLastEdit();
    EXPECT_EQ(again->Data().PressureCount(), n - 3);
    EXPECT_EQ(a.PressureHistory.Count, n - 3);

    // "确定" ends the undo of the edits, which stay.
    f.ClickPoint(*again, "SpdBtnDataDel1", 40);
    ASSERT_TRUE(again->Button("SpdBtnResumeData1")->isEnabled());
    QTest::mouseClick(again->Button("SpdBtnCnf1"), Qt::LeftButton);
    EXPECT_FALSE(again->Button("SpdBtnResumeData1")->isEnabled());
    EXPECT_EQ(a.PressureHistory.Count, n - 4);
}

TEST(DataEditChartEx, AnEditOutlivesTheWindowAndCancelledDialogsLeaveTheDocument) {
    TWindowFixture f;
    TDataManager& doc = *f.Session.DataManager();
    doc.BaseData.TestInfos.TestDate = "2019/07/01 星期一";
    const int n = doc.AnalysisData.PressureHistory.Count;
    {
        auto w = f.Open();
        f.ClickPoint(*w, "SpdBtnDataDel1", 5);
        ASSERT_TRUE(w->Data().Modified());
        for (int i = 0; i < 5; ++i) {
            w->SetTimeAxisFormat(i % 2 == 0); // rebuilds in dates and hours
        }
        // The date mode plots from the test date and allows no marking.
        w->SetTimeAxisFormat(true);
        EXPECT_FALSE(w->Button("SelectDotDrawBtn")->isEnabled());
        EXPECT_DOUBLE_EQ(w->Units().ReferenceDays, 18078.0); // 2019-07-01
        w->close();
    }
    EXPECT_EQ(doc.BaseData.TestInfos.TestDate, "2019/07/01 星期一");
    EXPECT_EQ(doc.AnalysisData.PressureHistory.Count, n - 1) << "closing kept the deletion";
    EXPECT_TRUE(f.Session.IsModified());
    f.Session.SetModified(false);
    const TAnalysisDataManager before = doc.AnalysisData;

    // The shut-in dialog cancelled after typing.
    TInputWellShutInTQFrm shutIn(f.Session);
    QTest::keyClicks(shutIn.TimeEdit(), "5");
    QTest::mouseClick(shutIn.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(doc.AnalysisData.RateHistory.Time, before.RateHistory.Time);
    EXPECT_EQ(doc.AnalysisData.ExRateHistory, before.ExRateHistory);
    EXPECT_FALSE(f.Session.IsModified());

    // The start-point dialog cancelled after a preview.
    const double start = doc.AnalysisData.FirstPointX;
    int recomputed = 0;
    TChangeStartDotFrm startDot(f.Session, [&](double t, double p) {
        ++recomputed;
        doc.AnalysisData.FirstPointX = t;
        doc.AnalysisData.FirstPointY = p;
        return true;
    });
    startDot.StartTimeEdit()->setText(QString::number(start - 1, 'f', 6));
    QTest::mouseClick(startDot.Button("ChangeBtn"), Qt::LeftButton);
    EXPECT_EQ(doc.AnalysisData.FirstPointX, start - 1);
    QTest::mouseClick(startDot.Button("CancelBtn"), Qt::LeftButton);
    EXPECT_EQ(doc.AnalysisData.FirstPointX, start);
    EXPECT_EQ(recomputed, 2);
    EXPECT_FALSE(f.Session.IsModified());
}

// The start-point dialog on a measured point: its fields show the seven
// significant digits of the unit files, in either unit system; an OK with the
// fields as shown keeps the stored point to its last digit, and a typed value
// is read in the shown unit.
TEST(DataEditChartEx, TheStartPointDialogShowsSevenDigitsAndKeepsAnUneditedPoint) {
    const double psiPerMPa = 1e6 / 6894.757293168;
    const struct {
        const char* UnitSystem;
        double Factor;
        const char* TypedPressure;
        double TypedMPa;
    } cases[] = {{"StandUnit", 1.0, "29.5", 29.5},
                 {"FieldUnit", psiPerMPa, "4300", 4300 / psiPerMPa}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UnitSystem);
        TWindowFixture f;
        f.Main->UnitSystem = c.UnitSystem;
        TDataManager& doc = *f.Session.DataManager();
        // A point as a gauge measures it: no round number in either unit.
        doc.AnalysisData.FirstPointX = 24.000277777777778;
        doc.AnalysisData.FirstPointY = 29.871234567891234;
        std::vector<std::pair<double, double>> computed;
        const auto recompute = [&](double t, double p) {
            computed.emplace_back(t, p);
            return true;
        };
        {
            TChangeStartDotFrm dialog(f.Session, recompute);
            const std::string time = dialog.StartTimeEdit()->text().toStdString();
            const std::string pressure = dialog.StartPressEdit()->text().toStdString();
            EXPECT_EQ(time, "24.00028");
            EXPECT_NEAR(std::stod(pressure), 29.871234567891234 * c.Factor,
                        1e-6 * 29.871234567891234 * c.Factor);
            const size_t digits = std::count_if(pressure.begin(), pressure.end(),
                                                [](char ch) { return ch >= '0' && ch <= '9'; });
            EXPECT_LE(digits, 7u) << pressure;
            QTest::mouseClick(dialog.Button("OkBtn"), Qt::LeftButton);
            ASSERT_EQ(computed.size(), 1u);
            EXPECT_EQ(computed[0].first, 24.000277777777778) << "the stored time, not its text";
            EXPECT_EQ(computed[0].second, 29.871234567891234) << "the stored pressure";
            EXPECT_EQ(f.Session.CurrentState.FristPiontY, 29.871234567891234);
        }
        {
            // A pressure typed over the shown one is the one taken; the time left
            // alone stays the stored one.
            doc.AnalysisData.FirstPointX = 24.000277777777778;
            doc.AnalysisData.FirstPointY = 29.871234567891234;
            computed.clear();
            TChangeStartDotFrm dialog(f.Session, recompute);
            dialog.StartPressEdit()->setText(QString::fromLatin1(c.TypedPressure));
            QTest::mouseClick(dialog.Button("OkBtn"), Qt::LeftButton);
            ASSERT_EQ(computed.size(), 1u);
            EXPECT_EQ(computed[0].first, 24.000277777777778);
            // (The unit file's factor holds seven digits.)
            EXPECT_NEAR(computed[0].second, c.TypedMPa, 1e-6 * c.TypedMPa);
        }
    }
}

// A buildup imported without rates: "Flow before the shut-in" (SpeedButton36)
// makes its rate history, and the plot shows the rates at once.
TEST(DataEditChartEx, TheShutInDialogGivesABuildupWithoutRatesItsRateHistory) {
    TWindowFixture f;
    TAnalysisDataManager& a = f.Session.DataManager()->AnalysisData;
    ClearRateHistory(a);
    a.ExRateHistory = TFlowHistoryRecord{};
    f.Session.SetModified(false);
    f.Prompt.ShutIn = [](TDocumentSession& session) {
        TInputWellShutInTQFrm dialog(session);
        dialog.TimeEdit()->clear();
        QTest::keyClicks(dialog.TimeEdit(), "12");
        // Set, as the screenshot and scenario road types it, rather than keyed.
        dialog.RateEdit()->setText(QStringLiteral("80"));
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    };
    auto w = f.Open();
    ASSERT_EQ(w->RateSeries(), nullptr);
    QToolButton* button = w->Button("SpeedButton36");
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(a.RateHistory.Count, 3);
    EXPECT_DOUBLE_EQ(a.RateHistory.Time[2] - a.RateHistory.Time[1], 12);
    EXPECT_EQ(a.RateHistory.Value[2], 80);
    EXPECT_EQ(a.RateHistory.Value[3], 0);
    EXPECT_TRUE(f.Session.IsModified());
    ASSERT_NE(w->RateSeries(), nullptr) << "the plot was redrawn with the rates";
    EXPECT_EQ(w->RateSeries()->Count(), 3);
    EXPECT_TRUE(w->Button("SpeedButton5")->isEnabled()) << "diagnosis can follow";
}

// In English, whose captions are the longer ones, both rows of the tool bar
// show every command on a 1366-pixel screen; in a narrower window the "»"
// button of a row opens the commands it hides, and they act.
TEST(DataEditChartEx, TheToolBarFitsInEnglishAndItsOverflowOpensTheHiddenCommands) {
    TWindowFixture f;
    f.Main->Language = "english";
    f.Session.CurrentState.CurrentLanguageName = "english";
    auto w = f.Open();
    w->resize(1366 - 16, 600);
    QApplication::processEvents();
    for (QToolBar* bar : {w->ToolBar(), w->SecondToolBar()}) {
        for (QAction* item : bar->actions()) {
            QWidget* widget = bar->widgetForAction(item);
            ASSERT_NE(widget, nullptr);
            EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        }
    }
    EXPECT_EQ(w->Button("SpeedButton5")->text(), QStringLiteral("Next: model diagnosis"));

    w->resize(300, 600);
    QApplication::processEvents();
    ASSERT_FALSE(w->Button("SpeedButton6")->isVisible());
    auto* extension =
        w->SecondToolBar()->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(extension, nullptr);
    ASSERT_NE(extension->menu(), nullptr);
    // Qt disables "»" of a row whose hidden commands are all widgets; its menu
    // lists them, so a user's click opens it.
    EXPECT_TRUE(extension->isVisible());
    EXPECT_TRUE(extension->isEnabled());
    Q_EMIT extension->menu()->aboutToShow();
    std::vector<std::string> shown;
    QAction* count = nullptr;
    for (QAction* a : extension->menu()->actions()) {
        shown.push_back(a->menu() ? a->menu()->objectName().toStdString()
                                  : a->objectName().toStdString());
        if (a->objectName() == QStringLiteral("SpeedButton6")) {
            count = a;
        }
    }
    for (const char* name : {"SpeedButton6", "SpeedButton5", "cbb1", "cbbPressure"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
    }
    ASSERT_NE(count, nullptr);
    f.Prompt.Said.clear();
    count->trigger();
    EXPECT_EQ(f.Prompt.Said.size(), 1U) << "the hidden button acted";
}

TEST(DataEditChartEx, TheRegistryOpensTheWindowAndTheRatePointsShowAsFlowLinesAndBands) {
    TWindowFixture f;
    TWindowRegistry registry;
    RegisterPreprocessWindows(registry);
    auto made = registry.Create("TDataEditChartEx", {nullptr, &f.Session, f.Main.get(), nullptr});
    auto* w = dynamic_cast<TDataEditChartEx*>(made.get());
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->RateSeries(), nullptr);
    EXPECT_EQ(w->RateSeries()->Title(), "时间流量");
    // The first rate point shows the second one's rate.
    EXPECT_EQ(w->RateSeries()->YValues()[0], w->RateSeries()->YValues()[1]);
    EXPECT_EQ(w->Bands()->Logic().BandCount(), 2);
    // 150 % makes the plot half as large again as the view it filled at 100 %
    // (once it was half as large again as its least size, smaller than the view).
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    const QSize view = w->findChild<QScrollArea*>(QStringLiteral("pnlMain"))->viewport()->size();
    EXPECT_TRUE(w->ApplyZoomPercent("150%"));
    EXPECT_EQ(w->ZoomFactor(), 1.5);
    EXPECT_EQ(w->Chart()->size(),
              QSize(std::lround(1.5 * view.width()), std::lround(1.5 * view.height())));
    EXPECT_TRUE(w->ApplyZoomPercent("200%"));
    EXPECT_EQ(w->Chart()->width(), 2 * view.width()) << "of the 100 % view, not of the 150 % plot";
    EXPECT_FALSE(w->ApplyZoomPercent("abc"));
}

// A record with pressure, temperature and casing pressure: every series drawn,
// the temperature and the casing pressure each on an axis of its own, in the
// units of the unit system. 1 MPa = 145.0377 psi and 1 m3 = 6.289811 bbl
// (1 psi = 6.894757 kPa, 1 bbl = 0.1589873 m3); a temperature in degrees F is
// 1.8 C + 32.
TEST(DataEditChartEx, EverySelectedSeriesIsDrawnOnItsOwnAxisInTheUnitsOfTheUnitSystem) {
    struct TCase {
        const char* UnitSystem;
        const char* Language;
        double PressureFactor, RateFactor, TemperatureFactor, TemperatureOffset;
        const char* PressureTitle;
        const char* RateTitle;
        const char* TemperatureTitle;
        const char* CasingTitle;
        const char* PlotTitle;
    };
    const TCase cases[] = {
        {"StandUnit", "chinese", 1, 1, 1, 0, "压力(MPa)", "流量(m3/d)", "温度(℃)", "套压(MPa)",
         "数据编辑图"},
        {"FieldUnit", "english", 145.0377, 6.289811, 1.8, 32, "Pressure (psi)", "Rate (STB/d)",
         "Temperature (°F)", "Casing pressure (psi)", "Data editing plot"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.UnitSystem);
        test::TestApplication();
        test::TTempDir folder;
        TdmMain main(test::TestProgramFolders(ProgramData, folder.Path()));
        TDocumentSession session;
        session.CurrentState.CurrentLanguageName = c.Language;
        session.CurrentState.CurrentUnitName = c.UnitSystem;
        WriteDemoDocument(
            session, folder.Path() / "series.tavix",
            {.State = TDemoState::Imported, .Test = TDemoTest::TwoRate, .GaugeSeries = true});
        TScriptedPrompt prompt;
        TDataEditChartEx w(&session, nullptr, nullptr, &prompt);
        w.resize(1200, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.BuildDataCharts();
        ASSERT_EQ(w.ValueAxes().size(), 2u) << "temperature and casing pressure";
        ASSERT_EQ(w.Series().size(), 4u) << "pressure, temperature, casing pressure, rate";
        const TTestDataRecord& p = w.Data().Pressure();
        const TBaseSeries& pressure = *w.PressureSeries();
        EXPECT_NEAR(pressure.YValues()[4], p.Value[5] * c.PressureFactor,
                    1e-6 * p.Value[5] * c.PressureFactor);
        EXPECT_EQ(w.Chart()->yAxis->label().toStdString(), c.PressureTitle);
        EXPECT_EQ(w.Chart()->yAxis2->label().toStdString(), c.RateTitle);
        // The plot's own title in the chosen language too.
        EXPECT_EQ(w.Chart()->TitleText().toStdString(), c.PlotTitle);
        const TTestDataRecord& q = w.Data().Rate();
        EXPECT_NEAR(w.RateSeries()->YValues()[2], q.Value[3] * c.RateFactor,
                    1e-6 * q.Value[3] * c.RateFactor);

        // The temperature (80 degrees C at the start, 0.5 degree per MPa drawn
        // down) and the casing pressure (6 MPa below the pressure) at point 5.
        const TBaseSeries& temperature = *w.Series()[1];
        const TBaseSeries& casing = *w.Series()[2];
        EXPECT_EQ(temperature.Kind(), 8);
        EXPECT_EQ(casing.Kind(), 10);
        EXPECT_NEAR(temperature.YValues()[4],
                    (80 + 0.5 * (p.Value[1] - p.Value[5])) * c.TemperatureFactor +
                        c.TemperatureOffset,
                    1e-9);
        EXPECT_NEAR(casing.YValues()[4], (p.Value[5] - 6) * c.PressureFactor,
                    1e-6 * p.Value[5] * c.PressureFactor);
        EXPECT_EQ(temperature.XValues(), pressure.XValues());
        EXPECT_EQ(w.ValueAxes()[0]->label().toStdString(), c.TemperatureTitle);
        EXPECT_EQ(w.ValueAxes()[1]->label().toStdString(), c.CasingTitle);
        // Each series on its own axis, which shows all of it.
        for (size_t k = 0; k < 2; ++k) {
            const TBaseSeries& s = *w.Series()[k + 1];
            QCPAxis* axis = w.ValueAxes()[k];
            EXPECT_EQ(s.Plottable()->valueAxis(), axis);
            EXPECT_NE(axis, w.Chart()->yAxis);
            const auto [lo, hi] = std::minmax_element(s.YValues().begin(), s.YValues().end());
            EXPECT_LE(axis->range().lower, *lo);
            EXPECT_GE(axis->range().upper, *hi);
            EXPECT_LT(axis->range().size(), 10 * (*hi - *lo)) << "scaled to its data";
        }
        // A rebuild draws the same, with no axis left over.
        const int axes = w.Chart()->axisRect()->axisCount(QCPAxis::atLeft);
        w.BuildDataCharts();
        EXPECT_EQ(w.Chart()->axisRect()->axisCount(QCPAxis::atLeft), axes);
        EXPECT_EQ(w.Series().size(), 4u);
    }
}

// On pseudo-pressure the pressure history holds pseudo-pressures: an edit of
// the pressures makes them again through the document's table (here m = 2p + 1
// on a grid from 0 to 100 MPa, linear, so that interpolation is exact), never
// the edited pressures themselves.
TEST(DataEditChartEx, OnPseudoPressureAnEditMakesThePseudoPressuresAgain) {
    TWindowFixture f;
    TDataManager& doc = *f.Session.DataManager();
    doc.BaseData.TestInfos.LiquidAMethod = 0;
    TMPDataRecord& table = doc.BaseData.PseudoPressureTable;
    table = TMPDataRecord{};
    for (int i = 0; i <= 100; ++i) {
        table.Pressure.push_back(i);
        table.PseudoPressure.push_back(2.0 * i + 1);
    }
    table.Count = static_cast<int>(table.Pressure.size());
    auto w = f.Open();
    const int n = w->Data().PressureCount();
    f.ClickPoint(*w, "SpdBtnDataDel1", 20);
    const TAnalysisDataManager& a = doc.AnalysisData;
    ASSERT_EQ(a.CurrentData.Count, n - 1);
    ASSERT_EQ(a.PressureHistory.Count, n - 1);
    for (int i = 1; i <= a.CurrentData.Count; ++i) {
        const auto k = static_cast<size_t>(i);
        EXPECT_EQ(a.PressureHistory.Time[k], a.CurrentData.Time[k]);
        EXPECT_NEAR(a.PressureHistory.Value[k], 2 * a.CurrentData.Value[k] + 1, 1e-9) << i;
    }
}

// A stand-in of the test-data library's point-rate dialog, made through the
// registry as the program makes it: prepared through its invokable, answering
// itself when shown, read through its properties.
class TPointRateStandIn : public QDialog {
    Q_OBJECT
    Q_PROPERTY(double PointRate MEMBER Rate)
    Q_PROPERTY(double PointGor MEMBER Gor)
    Q_PROPERTY(double PointWaterCut MEMBER WaterCut)
public:
    Q_INVOKABLE void Prepare(double time, double pressure, int fluidKind, double density) {
        Prepared = {time, pressure, double(fluidKind), density};
    }
    double Rate = 79.49126, Gor = 650, WaterCut = 0.25;
    static inline std::vector<double> Prepared;

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

TEST(DataEditChartEx, MarkingTakesItsRateFromThePointRateDialogOfTheRegistry) {
    TWindowFixture f;
    TDataManager& doc = *f.Session.DataManager();
    doc.BaseData.WellBaseInfo.LiquidType = 4; // oil-water
    if (TParam* density = doc.BaseData.BaseParams.FindByCode("3.1")) {
        density->Value = 0.85;
    }
    TWindowRegistry registry;
    registry.Register("TINPutQForm",
                      [](const TWindowContext&) { return std::make_unique<TPointRateStandIn>(); });
    TDataEditChartEx w(&f.Session, nullptr);
    w.SetWindowRegistry(&registry);
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.BuildDataCharts();
    const TTestDataRecord& p = w.Data().Pressure();
    f.ClickPoint(w, "SelectDotDrawBtn", 10);
    ASSERT_EQ(TPointRateStandIn::Prepared.size(), 4u) << "the dialog was prepared";
    EXPECT_EQ(TPointRateStandIn::Prepared[0], p.Time[10]);
    EXPECT_EQ(TPointRateStandIn::Prepared[1], p.Value[10]);
    EXPECT_EQ(TPointRateStandIn::Prepared[2], doc.FluidKind());
    EXPECT_EQ(TPointRateStandIn::Prepared[3], 0.85);
    const TFlowHistoryRecord& h = doc.AnalysisData.ExRateHistory;
    ASSERT_EQ(h.Count, 4);
    int row = 0;
    for (int i = 1; i <= h.Count; ++i) {
        if (h.Time[static_cast<size_t>(i)] == p.Time[10]) {
            row = i;
        }
    }
    ASSERT_GT(row, 0);
    EXPECT_EQ(h.Q[static_cast<size_t>(row)], 79.49126);
    EXPECT_EQ(h.GOR[static_cast<size_t>(row)], 650);
    EXPECT_EQ(h.Fw[static_cast<size_t>(row)], 0.25);
}

// A flow line dragged with the mouse moves its rate change onto the pressure
// point nearest to where it is dropped; undo puts it back; in the date mode the
// lines stay where they are.
TEST(DataEditChartEx, DraggingAFlowLineMovesTheRateChange) {
    TWindowFixture f;
    auto w = f.Open();
    TPreprocessData& d = w->Data();
    const TTestDataRecord rates = d.Rate();
    ASSERT_EQ(rates.Time[2], 24.0);
    TDataEditChart& chart = *w->Chart();
    // Lines are taken by their handles, at the bottom of the plot.
    const auto pixel = [&](double hours) {
        return QPoint(static_cast<int>(std::lround(chart.xAxis->coordToPixel(hours))),
                      chart.axisRect()->bottom() - 3);
    };
    const auto drag = [&](double from, double to) {
        QTest::mousePress(&chart, Qt::LeftButton, {}, pixel(from));
        QTest::mouseMove(&chart, pixel(to));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, pixel(to));
    };
    drag(24, 30);
    ASSERT_EQ(d.UndoStore().size(), 1u);
    const double moved = d.Rate().Time[2];
    const int nearest = d.NearestPressureIndex(moved);
    EXPECT_EQ(moved, d.Pressure().Time[static_cast<size_t>(nearest)]) << "on a pressure sample";
    EXPECT_NEAR(moved, 30, 2);
    EXPECT_EQ(d.ExRate().P[2], d.Pressure().Value[static_cast<size_t>(nearest)]);
    EXPECT_EQ(d.ExRate().Time, d.Rate().Time);
    EXPECT_EQ(f.Session.DataManager()->AnalysisData.RateHistory.Time, d.Rate().Time)
        << "the document has the move at once";
    QTest::mouseClick(w->Button("SpdBtnResumeData1"), Qt::LeftButton);
    EXPECT_EQ(d.Rate().Time, rates.Time);
    EXPECT_EQ(f.Session.DataManager()->AnalysisData.RateHistory.Time, rates.Time);

    QTest::mouseClick(w->Button("btnTimeType"), Qt::LeftButton);
    const double day = w->Units().ToDisplayTime(24);
    QTest::mousePress(&chart, Qt::LeftButton, {}, pixel(day));
    QTest::mouseMove(&chart, pixel(w->Units().ToDisplayTime(30)));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, pixel(w->Units().ToDisplayTime(30)));
    EXPECT_TRUE(d.UndoStore().empty());
    EXPECT_EQ(d.Rate().Time, rates.Time);
}

// A second pressure data set chosen in "cbbPressure" becomes the analysis
// pressure at once, with its table; undone, the document's set is back.
TEST(DataEditChartEx, AnotherPressureSetIsTakenAtOnceAndUndone) {
    TWindowFixture f;
    TDataManager& doc = *f.Session.DataManager();
    TAbstractTavixFile& file = *doc.DocumentFile;
    const std::string first = f.Session.CurrentState.CurrentTableName;
    ASSERT_FALSE(first.empty());
    ASSERT_GE(doc.TestData.IndexOfTableName(first), 0);
    const std::string second =
        CopyTestDataSet(doc.TestData, file, "demo-gauge.txt", "32.2", first,
                        doc.TestData.GetItem(doc.TestData.IndexOfTableName(first)).KindId);
    ASSERT_FALSE(second.empty());
    file.SetTestTableSelected(second, true);
    doc.TestData.LoadFromFile(file, false);
    const int copy = doc.TestData.IndexOfTableName(second);
    ASSERT_GE(copy, 0);
    for (TOriginalData& pending : file.OriginalData())
        if (pending.Name == second)
            for (double& p : pending.Data.Value)
                p += 1;
    const TTestDataRecord before = doc.AnalysisData.CurrentData;
    const int original = doc.TestData.IndexOfTableName(first);

    auto w = f.Open();
    QComboBox& list = *w->PressureList();
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.itemData(list.currentIndex()).toInt(), original) << "the analysis's set";
    // Each set under the data's name and its quantity, not its table's name.
    EXPECT_EQ(list.itemText(1).toStdString(), "demo-gauge.txt - 压力");
    w->FillPressureList();
    ASSERT_TRUE(w->ApplyPressureSeries(copy));
    EXPECT_EQ(w->Data().Pressure().Value[5], before.Value[5] + 1);
    EXPECT_EQ(doc.AnalysisData.CurrentData.Value[5], before.Value[5] + 1);
    EXPECT_EQ(f.Session.CurrentState.CurrentTableName, second);
    QTest::mouseClick(w->Button("SpdBtnResumeData1"), Qt::LeftButton);
    EXPECT_EQ(w->Data().Pressure().Value, before.Value);
    EXPECT_EQ(doc.AnalysisData.CurrentData.Value, before.Value);
    EXPECT_EQ(f.Session.CurrentState.CurrentTableName, first);
    EXPECT_EQ(list.itemData(list.currentIndex()).toInt(), original);

    // Confirmed, the set stays the analysis's after a later undo of another edit.
    ASSERT_TRUE(w->ApplyPressureSeries(copy));
    ASSERT_TRUE(w->ConfirmEdits());
    ASSERT_TRUE(w->Data().DeletePoint(30));
    w->UndoLastEdit();
    EXPECT_EQ(doc.AnalysisData.CurrentData.Value[5], before.Value[5] + 1);
    EXPECT_EQ(f.Session.CurrentState.CurrentTableName, second);
}

// Pressure data dropped from the analysis (the hand-over from the test-data
// manager resets them) are taken again from the loaded pressure set when the
// window opens: the plot shows the pressures.
TEST(DataEditChartEx, OpensOnTheLoadedPressureSetWhenTheAnalysisHasNone) {
    TWindowFixture f;
    TAnalysisDataManager& a = f.Session.DataManager()->AnalysisData;
    const TTestDataRecord before = a.CurrentData;
    ASSERT_GT(before.Count, 1);
    ResetAnalysisState(f.Session);
    ASSERT_EQ(a.CurrentData.Count, 0);
    auto w = f.Open();
    EXPECT_EQ(a.CurrentData.Value, before.Value);
    EXPECT_EQ(a.PressureHistory.Count, before.Count);
    ASSERT_NE(w->PressureSeries(), nullptr);
    EXPECT_EQ(w->PressureSeries()->Count(), before.Count);
    EXPECT_TRUE(w->Button("SpeedButton6")->isEnabled());
}

// The main window stand-in: its analysis state and the plots' operations, in
// the order the window runs them.
struct TRecordingMain : IMainWindow, IPreprocessHost {
    TAnalysisContext Context;
    std::vector<std::string> Calls;
    std::vector<std::pair<double, double>> Starts;
    bool SetCurrentModelByCode(const std::string&) override { return false; }
    void UpdateActions() override {}
    TAnalysisContext& Analysis() override { return Context; }
    IPreprocessHost* PreprocessHost() override { return this; }
    void AlignFlowPeriodsToPressure() override { Calls.push_back("align"); }
    void RefreshCharts() override { Calls.push_back("refresh"); }
    bool RecomputePeriod(double t, double p) override {
        Starts.emplace_back(t, p);
        return true;
    }
    void RunModelDiagnosis() override { Calls.push_back("diagnosis"); }
};

TEST(DataEditChartEx, TheMainWindowsPlotsFollowEachEditAndTheStartPoint) {
    TWindowFixture f;
    TRecordingMain main;
    TDataEditChartEx w(&f.Session, &main, nullptr, &f.Prompt);
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.BuildDataCharts();
    f.ClickPoint(w, "SpdBtnDataDel1", 20);
    EXPECT_EQ(main.Calls, (std::vector<std::string>{"align", "refresh"}));
    EXPECT_EQ(f.Session.CurrentState.CurrentPeriodId, -1);
    ASSERT_TRUE(w.ConfirmEdits());
    EXPECT_EQ(main.Calls.size(), 2u) << "the confirmation has nothing left to write";

    // The whole-history button is the main window's flag; with it the time axis
    // reaches the last rate change.
    const TTestDataRecord& rates = f.Session.DataManager()->AnalysisData.RateHistory;
    QTest::mouseClick(w.Button("allFlow"), Qt::LeftButton);
    EXPECT_TRUE(main.Context.WholeHistory);
    EXPECT_GE(w.Chart()->xAxis->range().upper, rates.Time[static_cast<size_t>(rates.Count)]);
    main.Context.WholeHistory = false;
    // The main window's grid and marks buttons, as they are down.
    main.Context.GridShown = main.Context.MarksShown = true;
    TDataEditChartEx again(&f.Session, &main, nullptr, &f.Prompt);
    EXPECT_FALSE(again.Button("allFlow")->isChecked());
    EXPECT_TRUE(again.Chart()->xAxis->grid()->visible());
    EXPECT_TRUE(again.Chart()->MarksTipActive);
    EXPECT_FALSE(again.Chart()->ZoomAllowed());

    // The start-point dialog of the registry previews and stores through the plots.
    TWindowRegistry registry;
    RegisterPreprocessWindows(registry);
    auto made = registry.Create("TChangeStartDotFrm", {nullptr, &f.Session, f.Main.get(), &main});
    auto* dialog = dynamic_cast<TChangeStartDotFrm*>(made.get());
    ASSERT_NE(dialog, nullptr);
    const double start = f.Session.DataManager()->AnalysisData.FirstPointX;
    dialog->StartTimeEdit()->setText(QString::number(start - 1, 'f', 6));
    QTest::mouseClick(dialog->Button("OkBtn"), Qt::LeftButton);
    ASSERT_EQ(main.Starts.size(), 1u) << "OK computes the period from the start point";
    EXPECT_DOUBLE_EQ(main.Starts[0].first, start - 1);
    EXPECT_DOUBLE_EQ(f.Session.CurrentState.FristPiontX, start - 1);
}

} // namespace
} // namespace tavix

#include "DataEditChartExTest.moc"
