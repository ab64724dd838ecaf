// The chart windows that dialogs embed and their series export, offscreen:
// export files against golden files, the question before a file is replaced,
// failures named, the export dialog's list, the tool bar's switches and the
// logarithmic windows' axes.

#include "tavix/ui/charts/ChartWindows.h"
#include "ChartTestSupport.h"
#include "tavix/core/Folders.h"
#include "tavix/core/IniFile.h"
#include "tavix/core/TextFile.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/SeriesExport.h"
#include "tavix/ui/common/MessageBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

namespace fs = std::filesystem;

namespace tavix {
namespace {

// Returns the file's raw bytes, so a comparison with it covers encoding and line ends as well as
// the numbers.
std::string Golden(const char* name) {
    return ReadFileBytes(fs::path(TAVIX_TEST_DATA_DIR) / name);
}

// A chart window with a pressure line on the left axis and measured rates as
// points on the right axis (one rate not finite).
struct TTwoSeriesWindow {
    TTwoSeriesWindow() {
        Window.cBase->xAxis->setLabel(QStringLiteral("时间(h)"));
        Window.cBase->yAxis->setLabel(QStringLiteral("压力(MPa)"));
        Window.cBase->yAxis2->setVisible(true);
        Window.cBase->yAxis2->setLabel(QStringLiteral("产量(m3/d)"));
        Pressure = Window.AddLineSeries(Window.cBase->yAxis, QCPScatterStyle::ssNone,
                                        QStringLiteral("压力"), Qt::blue);
        Pressure->setData({0.5, 1, 2.25, 10}, {30.125, 29.5, 28.75, 27.000001});
        Rate = Window.AddPointSeries(Window.cBase->yAxis2, QCPScatterStyle::ssCircle,
                                     QStringLiteral("实际产量"), 5, Qt::red);
        // QCPCurve numbers the points as they are given and does not sort by x, so 1e-5 stays
        // last. The values try the number format: 0.1 + 0.2 is not exactly 0.3 in a double, and
        // 1234567.891 needs ten digits.
        Rate->setData({0, 12.5, 20, 1e-5},
                      {100, 0.1 + 0.2, std::numeric_limits<double>::quiet_NaN(), 1234567.891});
    }
    // Stands before Window because members are built in this order and destroyed in reverse, and
    // Qt wants its application object before the first widget.
    test::TApplicationUser App;
    TfmBaseChart Window;
    // The plot owns both curves. ClearChart frees them, so neither pointer may be used after it.
    QCPCurve* Pressure = nullptr;
    QCPCurve* Rate = nullptr;
};

class ChartWindows : public test::TChartTest {
protected:
    test::TTempDir Folder;
    // Holds the messages in the order they came. Texts().back() is therefore the latest one, and
    // an empty list means that nothing was reported.
    test::TRecordingNotifier Notifier;
};

TEST_F(ChartWindows, ExportFilesOfATwoSeriesChartEqualTheGoldenFiles) {
    TTwoSeriesWindow w;
    const fs::path csv = Folder.Path() / "pressure.csv";
    const fs::path txt = Folder.Path() / "rate.txt";
    // Answers no to every question. Neither file exists yet, so Written below also shows that a
    // new file does not depend on this answer.
    const auto never = [](const fs::path&) { return false; };
    EXPECT_EQ(ExportSeriesToFile(ExportSeriesOf(*w.Pressure), csv, never, "chinese"),
              TSeriesExportResult::Written);
    EXPECT_EQ(ExportSeriesToFile(ExportSeriesOf(*w.Rate), txt, never, "chinese"),
              TSeriesExportResult::Written);
    EXPECT_EQ(ReadFileBytes(csv), Golden("export-pressure.csv"));
    EXPECT_EQ(ReadFileBytes(txt), Golden("export-rate.txt"));
    // The point without a finite rate is left out and counted.
    EXPECT_EQ(Notifier.Texts(), std::vector<std::string>{"1 个数据点的数值不是有限数，未导出。"});

    // A file that exists is replaced only after the user agreed.
    WriteFileAtomic(csv, "old");
    // Counts the questions: the refusal must come from exactly one call, made with the path of the
    // existing file.
    int asked = 0;
    const auto no = [&](const fs::path& f) {
        ++asked;
        EXPECT_EQ(f, csv);
        return false;
    };
    EXPECT_EQ(ExportSeriesToFile(ExportSeriesOf(*w.Pressure), csv, no, "chinese"),
              TSeriesExportResult::Declined);
    EXPECT_EQ(ReadFileBytes(csv), "old");
    EXPECT_EQ(asked, 1);
}

// The exported values are those the axes show: a pressure axis in psi writes
// the plot's MPa as psi.
TEST_F(ChartWindows, ExportedValuesAreThoseTheAxesShow) {
    QCustomPlot plot;
    MakeLinearAxis(plot.yAxis);
    // Only the left axis gets a unit. The x value must come out unchanged, while 2 on the y axis
    // becomes 2 * 145.0377 = 290.0754.
    SetAxisUnit(plot.yAxis, {"psi", 145.0377, 0});
    // addGraph without arguments uses xAxis and yAxis, so the graph is bound to the axis that has
    // the unit.
    QCPGraph* graph = plot.addGraph();
    graph->addData(1, 2);
    const TExportSeries s = ExportSeriesOf(*graph);
    // An assertion that ends the test, because the next lines index the first element.
    ASSERT_EQ(s.Y.size(), 1u);
    EXPECT_EQ(s.X[0], 1);
    EXPECT_DOUBLE_EQ(s.Y[0], 2 * 145.0377);
    EXPECT_EQ(graph->data()->constBegin()->value, 2) << "the plot keeps its value";
}

// Makes the write fail without touching permissions: "plain" is an ordinary file, and the target
// path uses it as a folder.
TEST_F(ChartWindows, AFileThatCannotBeWrittenIsReportedWithItsName) {
    TTwoSeriesWindow w;
    WriteFileAtomic(Folder.Path() / "plain", "x");
    const fs::path target = Folder.Path() / "plain" / "out.csv";
    // The target does not exist, so the case needs no callback for the question before replacing.
    EXPECT_EQ(ExportSeriesToFile(ExportSeriesOf(*w.Pressure), target, {}, "english"),
              TSeriesExportResult::Failed);
    ASSERT_EQ(Notifier.Messages().size(), 1u);
    const std::string text = Notifier.Messages()[0].Text;
    // rfind with position 0 tests only the start of the text, so whatever follows the file name is
    // left open.
    EXPECT_EQ(text.rfind("The file could not be written: " + target.string(), 0), 0u) << text;
    EXPECT_EQ(Notifier.Messages()[0].Kind, TMessageKind::Error);
    // The file standing in the way must keep its content when the export fails.
    EXPECT_EQ(ReadFileBytes(Folder.Path() / "plain"), "x");

    // So is a picture.
    EXPECT_FALSE(w.Window.SaveChartPicture(target.parent_path() / "chart.png"));
    EXPECT_NE(Notifier.Texts().back().find((target.parent_path() / "chart.png").string()),
              std::string::npos);
}

// Presses a button of the next message box once it shows.
void AnswerNextBox(int button) {
    // Call this before the click that opens the box. A modal box runs its own event loop inside
    // that click, and the timer fires there; code placed after the click would run only once the
    // box had closed.
    QTimer::singleShot(0, [button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // A box that exists but is hidden does not count, so one left over from an earlier
            // question is not pressed in place of the new one.
            if (auto* box = qobject_cast<Tzzmessagebox*>(w); box && box->isVisible()) {
                box->Button(button)->click();
                // Ends the chain after one press, so each call answers a single box.
                return;
            }
        }
        // No box is showing yet, so the search is queued again for the next turn of the event
        // loop.
        AnswerNextBox(button);
    });
}

TEST_F(ChartWindows, TheExportDialogReplacesAFileOnlyAfterYes) {
    TTwoSeriesWindow w;
    TfmExport dialog;
    dialog.SetSeriesList(*w.Window.cBase);
    ASSERT_EQ(dialog.Listed().size(), 2u);
    // The extension in capitals must still give the comma-separated form: the bytes expected after
    // the yes are those of the golden .csv file.
    const fs::path csv = Folder.Path() / "Export.CSV";
    WriteFileAtomic(csv, "old");
    dialog.SetFileName(csv);
    dialog.show();

    AnswerNextBox(1); // "否"
    // Returns only after the queued answer has closed the message box, so the checks below see the
    // finished outcome.
    QTest::mouseClick(dialog.cxButton1, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(csv), "old");
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another name";

    AnswerNextBox(0); // "是"
    QTest::mouseClick(dialog.cxButton1, Qt::LeftButton);
    EXPECT_EQ(ReadFileBytes(csv), Golden("export-pressure.csv"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The question is a message box and does not pass through the notifier. The pressure line has
    // only finite values, so no count of omitted points is reported either.
    EXPECT_TRUE(Notifier.Texts().empty());
}

// A window that draws its chart again while the export dialog is open (a
// computation ending under the dialog) frees the series the dialog listed: OK
// exports the series of that name as the chart shows it now, and one that is
// gone is named, with the list made again and nothing written.
TEST_F(ChartWindows, TheExportDialogFollowsAChartDrawnAgainUnderIt) {
    TTwoSeriesWindow w;
    TfmExport dialog;
    dialog.SetSeriesList(*w.Window.cBase);
    const fs::path csv = Folder.Path() / "again.csv";
    dialog.SetFileName(csv);
    dialog.show();

    w.Window.ClearChart();
    // The header of the exported file is made from the axis labels, so they are set again for the
    // new drawing.
    w.Window.cBase->xAxis->setLabel(QStringLiteral("时间(h)"));
    w.Window.cBase->yAxis->setLabel(QStringLiteral("压力(MPa)"));
    // Has the same name as the freed series, since the name is what the dialog can still look for.
    QCPCurve* again = w.Window.AddLineSeries(w.Window.cBase->yAxis, QCPScatterStyle::ssNone,
                                             QStringLiteral("压力"), Qt::blue);
    again->setData({1, 2}, {5, 6.5});
    // The list keeps its two entries after the chart is cleared; only the pointers in them turn
    // null.
    ASSERT_EQ(dialog.Listed().size(), 2u);
    EXPECT_EQ(dialog.Listed().front(), nullptr) << "the listed series was freed";
    QTest::mouseClick(dialog.cxButton1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The first column is x and the second y, with the new points and not the four the dialog was
    // opened on.
    EXPECT_EQ(ReadFileBytes(csv), "时间(h),压力(MPa)\r\n1,5\r\n2,6.5\r\n");

    TfmExport gone;
    gone.SetSeriesList(*w.Window.cBase);
    const fs::path none = Folder.Path() / "gone.csv";
    gone.SetFileName(none);
    gone.show();
    // Cleared while the dialog is open and nothing drawn in its place, so the chosen name finds no
    // series.
    w.Window.ClearChart();
    QTest::mouseClick(gone.cxButton1, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(none));
    EXPECT_TRUE(gone.isVisible());
    EXPECT_TRUE(gone.Listed().empty()) << "the list shows what the chart shows";
    ASSERT_FALSE(Notifier.Texts().empty());
    EXPECT_EQ(Notifier.Texts().back(), "图中已没有这条数据系列，请重新选择：压力");
}

TEST_F(ChartWindows, TheExportDialogListsSeriesWithPointsAndGrowsPastSixInTheLegend) {
    EXPECT_EQ(TfmExport().FileName(), GetDesktopFolder() / "Export.csv");
    // The two sides of the limit: six legend entries keep the design height, seven add 20.
    for (int inLegend : {6, 7}) {
        SCOPED_TRACE(inLegend);
        TfmBaseChart window;
        // One series without points (listed nowhere, counted in the legend) and
        // one outside the legend.
        for (int i = 0; i < inLegend; ++i) {
            QCPCurve* c = window.AddLineSeries(nullptr, QCPScatterStyle::ssNone,
                                               QString("S%1").arg(i), Qt::black);
            // S0 stays without points, which is why the first button offered is S1.
            if (i > 0) {
                c->setData({1, 2}, {3, 4});
            }
        }
        QCPCurve* hidden =
            window.AddLineSeries(nullptr, QCPScatterStyle::ssNone, QStringLiteral("H"), Qt::black);
        // Has a point but no legend entry, so it must be neither listed nor counted. If it were
        // counted, the case of six would already grow the dialog.
        hidden->setData({1}, {1});
        hidden->removeFromLegend();
        TfmExport dialog;
        dialog.SetSeriesList(*window.cBase);
        // With seven in the legend only six are listed, S1 to S6, yet the dialog grows: the height
        // follows the legend's count and not the list's.
        EXPECT_EQ(static_cast<int>(dialog.Listed().size()), inLegend - 1);
        const QList<QRadioButton*> items = dialog.rgList->findChildren<QRadioButton*>();
        ASSERT_EQ(items.size(), inLegend - 1);
        EXPECT_EQ(items.front()->text(), QStringLiteral("S1"));
        EXPECT_TRUE(items.front()->isChecked());
        EXPECT_EQ(dialog.height(), TfmExport::DesignHeight + (inLegend == 7 ? 20 : 0));
    }
}

// Tick labels that record the requests and answer the range as it is.
class TRecordingTicks : public ITickLabelSource {
public:
    bool GetTickLabel(int minNum, int maxNum, double lo, double hi, double& xmin, double& xmax,
                      int& num) override {
        // Each request is kept in order, so a test can count them and see which range was asked
        // for. Handing the range back unchanged lets the axis limits be compared exactly.
        Requests.push_back({minNum, maxNum, lo, hi});
        xmin = lo;
        xmax = hi;
        num = 5;
        return true;
    }
    struct TRequest {
        int Min, Max;
        double Lo, Hi;
    };
    std::vector<TRequest> Requests;
};

TEST_F(ChartWindows, ToolBarSwitchesZoomAndUndoZoom) {
    TfmDisplay window;
    window.resize(600, 400);
    window.show();
    TRecordingTicks ticks;
    window.TickLabels = &ticks;
    QCPCurve* c = window.AddLineSeries(nullptr, QCPScatterStyle::ssNone, QStringLiteral("实际压力"),
                                       Qt::blue);
    c->setData({0, 10, 20}, {350, 400, 500});
    // Equals the extent of the data, x from 0 to 20 and y from 350 to 500, so the return from the
    // zoom can be checked against the same numbers.
    window.SetAxesRange(0, 20, 350, 500);
    // Lays the chart out, so the axis rectangle read further down has its real pixel position.
    window.cBase->replot();

    window.tbGrid->click();
    EXPECT_TRUE(window.cBase->xAxis->grid()->visible());
    EXPECT_TRUE(window.cBase->yAxis2->grid()->visible());
    window.tbGrid->click();
    EXPECT_FALSE(window.cBase->xAxis->grid()->visible());

    // A rectangle zoom gives the zoomed range through the tick labels; the zoom
    // button switched off returns to the measured series.
    window.tbZoom->click();
    ASSERT_TRUE(window.ZoomAllowed());
    // Drops the requests made while the range was set, so the two counted after the drag belong to
    // the zoom, one for each axis.
    ticks.Requests.clear();
    const QRect area = window.cBase->axisRect()->rect();
    const QPoint from = area.topLeft() + QPoint(50, 50);
    const QPoint to = from + QPoint(100, 80);
    QTest::mousePress(window.cBase, Qt::LeftButton, {}, from);
    QTest::mouseMove(window.cBase, from + QPoint(50, 40));
    QTest::mouseMove(window.cBase, to);
    QTest::mouseRelease(window.cBase, Qt::LeftButton, {}, to);
    ASSERT_EQ(ticks.Requests.size(), 2u);
    EXPECT_EQ(ticks.Requests[0].Min, 5);
    EXPECT_EQ(ticks.Requests[0].Max, 8);
    // The full width was 20, so a smaller size shows that the dragged rectangle was taken.
    EXPECT_LT(window.cBase->xAxis->range().size(), 20);
    window.tbZoom->click();
    EXPECT_FALSE(window.ZoomAllowed());
    EXPECT_DOUBLE_EQ(window.cBase->xAxis->range().lower, 0);
    EXPECT_DOUBLE_EQ(window.cBase->xAxis->range().upper, 20);
    EXPECT_DOUBLE_EQ(window.cBase->yAxis->range().upper, 500);
    // The last request starts at 350, the lowest measured pressure, so the return also goes
    // through the tick labels.
    EXPECT_EQ(ticks.Requests.back().Lo, 350);

    // The legend may be dragged while shown; switched off it loses its place.
    QCPLayoutInset* inset = window.cBase->axisRect()->insetLayout();
    window.tbLegend->click();
    // The legend has just been switched on; its rectangle is valid only after a replot has laid it
    // out.
    window.cBase->replot();
    const QPoint grip = window.cBase->legend->outerRect().center();
    QTest::mousePress(window.cBase, Qt::LeftButton, {}, grip);
    QTest::mouseMove(window.cBase, grip + QPoint(-60, 40));
    QTest::mouseRelease(window.cBase, Qt::LeftButton, {}, grip + QPoint(-60, 40));
    // Inset element 0 is the legend. Free placement means the drag moved it, and border-aligned
    // below means it is back in its own place.
    EXPECT_EQ(inset->insetPlacement(0), QCPLayoutInset::ipFree);
    window.tbLegend->click();
    EXPECT_FALSE(window.cBase->legend->visible());
    EXPECT_EQ(inset->insetPlacement(0), QCPLayoutInset::ipBorderAligned);
}

TEST_F(ChartWindows, ReadOutPointsAndPicture) {
    TTwoSeriesWindow w;
    w.Window.resize(600, 400);
    w.Window.show();
    // The ranges are fixed and replotted before any pixel is computed, because coordToPixel
    // depends on the range and on the laid-out size.
    w.Window.cBase->xAxis->setRange(0, 14);
    w.Window.cBase->yAxis->setRange(26, 31);
    w.Window.cBase->yAxis2->setRange(0, 120);
    w.Window.cBase->replot();
    QCustomPlot& plot = *w.Window.cBase;
    // The rate belongs to the right axis, so its pixel height comes from yAxis2. The same pixel
    // read on the left axis would give a different Y.
    const QPointF onRate(plot.xAxis->coordToPixel(0), plot.yAxis2->coordToPixel(100));
    EXPECT_EQ(w.Window.ReadoutAt(onRate), "坐标信息\r\nX = 0\r\nY = 100");
    // Between the line's points (2.25, 28.75) and (10, 27.000001): the values there.
    const double yOnLine = 28.75 + (27.000001 - 28.75) * (6 - 2.25) / (10 - 2.25);
    // At x = 6 the straight line between the two points is at about 27.903, a place where the
    // series has no point of its own.
    const QPointF onLine(plot.xAxis->coordToPixel(6), plot.yAxis->coordToPixel(yOnLine));
    const std::string line = w.Window.ReadoutAt(onLine);
    // The read-out of a point has four spaces and that of a line one, which tells the two forms
    // apart without fixing the digits.
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 1) << line;
    EXPECT_EQ(w.Window.ReadoutAt(QPointF(5, 5)), "");

    // Starts at -1, which is no valid index, so a click that reaches no point cannot pass for one.
    int clicked = -1;
    // A null axis puts the series on the left axis, so the click below takes its height from
    // yAxis.
    QCPCurve* picks = w.Window.AddPointSeries(nullptr, QCPScatterStyle::ssSquare, "P", 6, Qt::black,
                                              [&](QCPCurve&, int index) { clicked = index; });
    picks->setData({2, 4}, {27, 28});
    plot.replot();
    // The casts cut the position to whole pixels, so the click may lie a fraction off the point's
    // centre. Point (4, 28) is the second one, index 1.
    QTest::mouseClick(&plot, Qt::LeftButton, {},
                      QPoint(static_cast<int>(plot.xAxis->coordToPixel(4)),
                             static_cast<int>(plot.yAxis->coordToPixel(28))));
    EXPECT_EQ(clicked, 1);

    const fs::path png = Folder.Path() / "chart.png";
    ASSERT_TRUE(w.Window.SaveChartPicture(png));
    const QImage image(QString::fromStdString(png.string()));
    // Compared with the picture's own constants and not with the 600 by 400 window.
    EXPECT_EQ(image.size(), QSize(TfmBaseChart::PictureWidth, TfmBaseChart::PictureHeight));
}

TEST_F(ChartWindows, LogarithmicAndTernaryWindows) {
    TfmCSDSTChart loglog;
    EXPECT_EQ(loglog.Caption(), QStringLiteral("双对数图"));
    loglog.SetAxesRange(0.05, 2e6, 0.05, 2e6);
    // The limits widen to whole powers of ten, 0.05 down to 0.01 and 2e6 up to 1e7. This holds
    // although the axis has base 100, of which 1e7 is no whole power.
    EXPECT_EQ(loglog.cBase->yAxis->range(), QCPRange(0.01, 1e7));
    EXPECT_EQ(AxisLogBase(loglog.cBase->yAxis), 100);
    EXPECT_EQ(AxisLogBase(loglog.cBase->yAxis2), 100);
    EXPECT_EQ(AxisLogBase(loglog.cBase->xAxis), 10);
    EXPECT_FALSE(loglog.cBase->xAxis2->tickLabels());

    TfmBDSTChart semilog;
    semilog.TickLabels = nullptr;
    semilog.SetAxesRange(1.005, 50, 10, 20);
    // 50 goes up to 100, but 1.005 goes down to 0.1 and not just to 1, the nearest power of ten
    // below it.
    EXPECT_EQ(semilog.cBase->xAxis->range(), QCPRange(0.1, 100));
    EXPECT_TRUE(IsLogAxis(semilog.cBase->xAxis));
    EXPECT_FALSE(IsLogAxis(semilog.cBase->yAxis));

    TfmTernary ternary;
    EXPECT_FALSE(ternary.cBase->xAxis->visible());
    EXPECT_EQ(ternary.cBase->yAxis->range(), QCPRange(0, 100));
    // Must hold before the next line, which uses the layer pointer.
    ASSERT_NE(ternary.cBase->layer(QStringLiteral("ternary")), nullptr);
    EXPECT_EQ(ternary.cBase->layer(QStringLiteral("ternary"))->children().size(), 1);
    // A series of the ternary chart is written without a header, with a label column.
    QCPCurve* c = ternary.AddPointSeries(nullptr, QCPScatterStyle::ssCircle, "T", 5, Qt::red);
    c->setData({10}, {20});
    // The label is empty, so the line begins with a comma.
    EXPECT_EQ(SeriesExportText(ExportSeriesOf(*c), true).Text, ",10,20\r\n");
}

TEST_F(ChartWindows, EveryTextOfTheWindowsIsInBothLanguageFiles) {
    const fs::path languages = ActiveProgramFolder() / "Config" / "language";
    const TIniFile chinese(languages / "chinese.ini");
    const TIniFile english(languages / "english.ini");
    TfmBaseChart base;
    TfmDisplay display;
    TfmBDSTChart semilog;
    TfmCSDSTChart loglog;
    TfmTernary ternary;
    TfmExport exporter;
    for (QWidget* form :
         std::initializer_list<QWidget*>{&base, &display, &semilog, &loglog, &ternary, &exporter}) {
        // The object name of a form is its section in the language files, so renaming a form means
        // renaming the section in both.
        const std::string section = form->objectName().toStdString();
        // The group box shows the owner's caption; the tool bar's "»" menu no title.
        std::set<std::string> keys{section + ".Caption"};
        test::CollectCaptionKeys(form, {"gbCaption", "ToolBar1Overflow"}, keys);
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString();
            // Skips unnamed children and those named with "qt_", which Qt makes for itself and
            // which have no entry of ours.
            if (!name.empty() && name.rfind("qt_", 0) != 0 &&
                (qobject_cast<QToolButton*>(w) || qobject_cast<QLineEdit*>(w))) {
                // Tool buttons and line edits carry a tool tip, kept under a key such as
                // tbZoom.Hint.
                keys.insert(name + ".Hint");
            }
        }
        // Guards the loop below, which would pass without checking much if the walk had found
        // hardly any named widgets.
        EXPECT_GT(keys.size(), 4u) << section;
        for (const std::string& key : keys) {
            EXPECT_TRUE(chinese.ValueExists(section, key)) << section << " " << key;
            EXPECT_TRUE(english.ValueExists(section, key)) << section << " " << key;
        }
    }

    // In English the hints change; the owner's caption stays.
    base.SetCaption(QStringLiteral("油水两相曲线"));
    // The caption was set by the owner, so changing the language must leave it. The semi-log
    // window, given no caption here, takes its own from the language file.
    base.ApplyLanguage("english");
    EXPECT_EQ(base.tbZoom->toolTip(), QStringLiteral("Zoom"));
    EXPECT_EQ(base.Caption(), QStringLiteral("油水两相曲线"));
    semilog.ApplyLanguage("english");
    EXPECT_EQ(semilog.Caption(), QStringLiteral("Semi-log plot"));
    exporter.ApplyLanguage("english");
    EXPECT_EQ(exporter.cxTextEdit1->toolTip(),
              QStringLiteral("Choose the folder and the name of the file"));
}

} // namespace
} // namespace tavix
