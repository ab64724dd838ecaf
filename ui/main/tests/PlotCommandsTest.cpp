// The main window's commands on the plots: "打印" previews the plot and prints
// it to a PDF file, "图片复制" puts the plot's picture on the clipboard; the
// pointer, delete-line and regression-confirm buttons of the chart tool bars;
// the period button, the point count and the next step of the diagnosis bar.
//
// TAVIX_PRINT_PDF names a file to keep the printed log-log page in (its picture
// in docs/screenshots is that page rendered), TAVIX_PRINT_LANGUAGE the language
// it is printed in (Chinese by default).

#include "ProgramFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

TAnalysisPlotsFrm& OpenDemo(TProgram& p, TDemoState state) {
    TDemoDocumentSpec spec;
    spec.State = state;
    return test::OpenDemoPlots(p, spec, "plots.tavix");
}

QPoint PixelAt(TBaseChart& chart, double x, double y) {
    return {static_cast<int>(chart.xAxis->coordToPixel(x)),
            static_cast<int>(chart.yAxis->coordToPixel(y))};
}

TEST(PlotCommands, PrintPreviewsTheLogLogPlotAndPrintsItToPdf) {
    TProgram p;
    QAction* print = p.Window->Action("actPrint");
    EXPECT_FALSE(print->isEnabled()) << "no plots, nothing to print";
    TAnalysisPlotsFrm& plots = OpenDemo(p, TDemoState::ModelChosen);
    if (const char* language = std::getenv("TAVIX_PRINT_LANGUAGE"))
        p.Window->LanguageMenu_Click(language);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(p.Window->Action("actExportPicture")->isEnabled());
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    // The log-log plot is the plot in use.
    QTest::mouseClick(&loglog, Qt::MiddleButton, {}, loglog.axisRect()->rect().center());
    ASSERT_EQ(plots.CurrentChart(), &loglog);

    const char* keep = std::getenv("TAVIX_PRINT_PDF");
    const fs::path pdf = keep ? fs::path(keep) : p.Folder.Path() / "loglog.pdf";
    int pages = -1;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* preview = dialog->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(preview, nullptr);
        preview->updatePreview();
        pages = preview->pageCount();
        previewed = true;
        // The preview's print, to a PDF file as the print dialog's file choice sets it.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(pdf.string()));
        preview->print();
        dialog->reject();
    });
    EXPECT_TRUE(p.Window->PrintCurrentChart());
    EXPECT_TRUE(previewed);
    EXPECT_EQ(pages, 1);
    std::ifstream in(pdf, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // A page with the plot drawn on it, not an empty page.
    EXPECT_GT(fs::file_size(pdf), 10000u);
}

// "导出图片" exports the plot last used; before any was used it asks which of
// the shown plots, and its Cancel exports nothing.
TEST(PlotCommands, ExportPictureActsOnThePlotLastUsedOrAsksWhich) {
    TProgram p;
    TWindowRegistry windows;
    std::vector<TBaseChart*> exported;
    windows.Register("TInPutImageWHFrm", [&](const TWindowContext& c) -> std::unique_ptr<QWidget> {
        exported.push_back(c.Main ? c.Main->CurrentChart() : nullptr);
        auto dialog = std::make_unique<QDialog>();
        dialog->setObjectName(QStringLiteral("TInPutImageWHFrm"));
        return dialog;
    });
    p.Window->SetWindowRegistry(windows);
    TAnalysisPlotsFrm& plots = OpenDemo(p, TDemoState::ModelChosen);
    test::TModalWatcher watcher;
    ASSERT_EQ(plots.CurrentChart(), nullptr);
    p.Window->Action("actExportPicture")->trigger();
    EXPECT_EQ(watcher.Seen, std::vector<std::string>{"PlotChoice"});
    EXPECT_TRUE(exported.empty()) << "cancelled: nothing exported";

    watcher.Accept = true;
    watcher.Seen.clear();
    p.Window->Action("actExportPicture")->trigger();
    EXPECT_EQ(watcher.Seen, (std::vector<std::string>{"PlotChoice", "TInPutImageWHFrm"}));
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0], plots.Charts().LogLogChart()) << "the plot offered first: the log-log";

    // A click on the semi-log plot makes it the one a later export acts on.
    TBaseChart& semilog = *plots.Charts().SemilogChart();
    QTest::mouseClick(&semilog, Qt::LeftButton, {}, semilog.rect().center());
    watcher.Seen.clear();
    p.Window->Action("actExportPicture")->trigger();
    EXPECT_EQ(watcher.Seen, std::vector<std::string>{"TInPutImageWHFrm"}) << "nothing asked";
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(exported[1], &semilog);
}

TEST(PlotCommands, CopyPutsThePlotsPictureOnTheClipboard) {
    TProgram p;
    TAnalysisPlotsFrm& plots = OpenDemo(p, TDemoState::ModelChosen);
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, test::EmptyPlace(loglog));
    ASSERT_NE(menu, nullptr);
    QGuiApplication::clipboard()->clear();
    menu->findChild<QAction*>(QStringLiteral("mniN7"))->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    const QImage drawn = loglog.toPixmap(loglog.width(), loglog.height()).toImage();
    EXPECT_EQ(copied.size(), drawn.size());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              drawn.convertToFormat(QImage::Format_RGB32));
}

TEST(PlotCommands, ThePointerDeleteLineAndRegressionButtonsExistAndAct) {
    TProgram p;
    TAnalysisPlotsFrm& plots = OpenDemo(p, TDemoState::ModelChosen);
    for (const char* name : {"Btn_Pointer", "Btn_DeleteLine", "Btn_Analyse"})
        ASSERT_NE(p.Window->Action(name), nullptr) << name;
    // The pre-processing step enables the pointer, the diagnosis the regression.
    p.Window->ShowStepToolBars(1);
    EXPECT_TRUE(p.Window->Action("Btn_Pointer")->isEnabled());
    EXPECT_FALSE(p.Window->Action("Btn_Analyse")->isEnabled());
    p.Window->ShowStepToolBars(2);
    EXPECT_FALSE(p.Window->Action("Btn_Pointer")->isEnabled());
    EXPECT_TRUE(p.Window->Action("Btn_Analyse")->isEnabled());

    // Two slope lines; the one clicked on goes with "删除线条".
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    const double x0 = std::sqrt(loglog.xAxis->range().lower * loglog.xAxis->range().upper);
    const double y0 = std::sqrt(loglog.yAxis->range().lower * loglog.yAxis->range().upper);
    p.Window->Action("Btn_OneLine")->trigger();
    QTest::mouseClick(&loglog, Qt::LeftButton, {}, PixelAt(loglog, x0, y0));
    p.Window->Action("Btn_ZeroLine")->trigger();
    QTest::mouseClick(&loglog, Qt::LeftButton, {}, PixelAt(loglog, x0, y0 * 3));
    ASSERT_EQ(loglog.SlopeLines.Count(), 2);
    const TChartLineTool::TLine unit = loglog.SlopeLines.Line(0);
    // A point of the unit-slope line (drawn straight in pixels: its midpoint).
    const QPoint mid = (PixelAt(loglog, unit.X0, unit.Y0) + PixelAt(loglog, unit.X1, unit.Y1)) / 2;
    QTest::mouseClick(&loglog, Qt::LeftButton, {}, mid);
    p.Window->Action("Btn_DeleteLine")->trigger();
    ASSERT_EQ(loglog.SlopeLines.Count(), 1);
    EXPECT_DOUBLE_EQ(loglog.SlopeLines.Line(0).Y0, loglog.SlopeLines.Line(0).Y1)
        << "the horizontal line stays";
    // Nothing picked: the button waits for the line; a click beside it deletes
    // nothing and ends the wait, one on it deletes it.
    p.Window->Action("Btn_DeleteLine")->trigger();
    EXPECT_EQ(loglog.SlopeLines.Count(), 1);
    EXPECT_TRUE(plots.DeleteLineArmed);
    const TChartLineTool::TLine level = loglog.SlopeLines.Line(0);
    QTest::mouseClick(&loglog, Qt::LeftButton, {}, PixelAt(loglog, x0, y0 * 10));
    EXPECT_FALSE(plots.DeleteLineArmed);
    EXPECT_EQ(loglog.SlopeLines.Count(), 1);
    p.Window->Action("Btn_DeleteLine")->trigger();
    QTest::mouseClick(&loglog, Qt::LeftButton, {},
                      (PixelAt(loglog, level.X0, level.Y0) + PixelAt(loglog, level.X1, level.Y1)) /
                          2);
    EXPECT_EQ(loglog.SlopeLines.Count(), 0);

    // The regression button follows the current segment: down while it waits
    // for its range, up once it is fitted.
    TModel& model = *p.Session().CurrentModel;
    ASSERT_GT(model.FlowSegments.Count(), 0);
    model.FlowSegments.CurrentIndex = 0;
    p.Window->UpdateAnalyseButton();
    EXPECT_TRUE(p.Window->Action("Btn_Analyse")->isChecked());
    model.FlowSegments.GetItem(0).StartDotNum = 3;
    model.FlowSegments.GetItem(0).EndDotNum = 9;
    model.FlowSegments.GetItem(0).Calced = true;
    p.Window->UpdateAnalyseButton();
    EXPECT_FALSE(p.Window->Action("Btn_Analyse")->isChecked());

    // The pointer: the pre-processing window's plot gets its green cross.
    auto* window = new QWidget;
    window->setProperty("WindowClass", QStringLiteral("TDataEditChartEx"));
    auto* edit = new TDataEditChart(window);
    (new QVBoxLayout(window))->addWidget(edit);
    QMdiSubWindow* sub = p.Window->MdiArea()->addSubWindow(window);
    sub->show();
    p.Window->MdiArea()->setActiveSubWindow(sub);
    p.Window->Action("Btn_Pointer")->setChecked(true);
    ASSERT_NE(edit->CursorTool, nullptr);
    EXPECT_TRUE(edit->CursorTool->Active);
    p.Window->Action("Btn_Pointer")->setChecked(false);
    EXPECT_FALSE(edit->CursorTool->Active);
}

TEST(PlotCommands, ThePeriodButtonSelectsThePeriodClickedOnTheHistory) {
    TProgram p;
    TAnalysisPlotsFrm& plots = OpenDemo(p, TDemoState::Imported);
    ASSERT_EQ(p.Session().CurrentState.CurrentPeriodId, -1);
    QAction* period = p.Window->Action("SelectPeriodBar1");
    ASSERT_NE(period, nullptr);
    period->setChecked(true);
    TBaseChart& history = *plots.Charts().HistoryChart();
    const QRect r = history.axisRect()->rect();
    QTest::mouseClick(&history, Qt::LeftButton, {},
                      {static_cast<int>(history.xAxis->coordToPixel(40)), r.center().y()});
    EXPECT_EQ(p.Session().CurrentState.CurrentPeriodId, 2);
    EXPECT_FALSE(period->isChecked()) << "the button goes up after its click";
    EXPECT_GT(plots.Charts().LogLogActual->Count(), 10);
}

TEST(PlotCommands, TheDiagnosisBarCountsPointsAndGoesOnToTheStraightLineAnalysis) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows); // every window a stub
    OpenDemo(p, TDemoState::ModelChosen);
    const TData& record = p.Session().DataManager()->AnalysisData.PeriodData;
    {
        // Without the diagnosis window the count says nothing.
        test::TModalWatcher watcher;
        p.Window->Action("SpeedButton22")->trigger();
        EXPECT_TRUE(watcher.Seen.empty());
    }
    {
        test::TModalWatcher watcher;
        ASSERT_NE(p.Window->OpenWindow("TModelDiagnoseFrm"), nullptr);
        p.Window->Action("SpeedButton22")->trigger();
        EXPECT_EQ(watcher.Seen,
                  std::vector<std::string>{GetMessageText("message63", "chinese") + "  " +
                                           std::to_string(record.Count) + "  " +
                                           GetMessageText("message67", "chinese")});
    }
    EXPECT_TRUE(p.Window->NextToConventionalAnalysis());
    EXPECT_NE(p.Window->AnalysisWindowOfClass("TLinearAnalyseFrm"), nullptr);

    // Without a model, and without a period: refused with their messages.
    p.Session().CurrentModel.reset();
    {
        test::TModalWatcher watcher;
        EXPECT_FALSE(p.Window->NextToConventionalAnalysis());
        EXPECT_EQ(watcher.Seen, std::vector<std::string>{GetMessageText("message61", "chinese")});
    }
    // A period chosen but the well data missing: the well data are asked for,
    // not a period.
    const double thickness = p.Session().AnalysisParams.Fields[4];
    p.Session().AnalysisParams.Fields[4] = 0;
    {
        test::TModalWatcher watcher;
        EXPECT_FALSE(p.Window->NextToConventionalAnalysis());
        EXPECT_EQ(watcher.Seen, std::vector<std::string>{GetMessageText("message46", "chinese")});
    }
    p.Session().AnalysisParams.Fields[4] = thickness;
    p.Session().CurrentState.CurrentPeriodId = -1;
    {
        test::TModalWatcher watcher;
        p.Window->Action("SpeedButton14")->trigger();
        EXPECT_EQ(watcher.Seen, std::vector<std::string>{GetMessageText("message60", "chinese")});
    }
}

} // namespace
} // namespace tavix
