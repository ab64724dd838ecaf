// The short-term analysis window on a demonstration buildup: two mouse clicks
// on the log-log plot mark a band, the fitted line and the note appear on the
// semi-log plot, a click beyond the points is refused, "还原" removes band, line
// and note and a new band can be marked, and a window opened again shows the
// stored band with its fit.

#include "AnalysisWindowTest.h"
#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/document/TavixFile.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/ShortAnalysisForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TShortFixture {
    explicit TShortFixture(bool storedBand = false) {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected,
                           .Test = TDemoTest::Buildup,
                           .ShortTermBand = storedBand});
    }
    ~TShortFixture() { Session.Close(); }

    std::unique_ptr<TShortAnalysisFrm> Open(const char* name) {
        std::unique_ptr<TShortAnalysisFrm> w =
            test::MakeAnalysisWindow<TShortAnalysisFrm>(name, Session, Main.get(), Messages);
        w->resize(1200, 500);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // A left click on the log-log plot at an elapsed time.
    static void ClickAt(TShortAnalysisFrm& w, double t) { test::ClickPlotAt(*w.LogLogChart, t); }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
};

TEST(ShortAnalysisWindow, BandFitRestoreAndReopen) {
    TShortFixture f;
    auto w = f.Open("TShortAnalysistpFrm");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("短期分析"));
    EXPECT_EQ(w->AnalysisMethodCode(), 2);
    EXPECT_EQ(w->LogLogChart->TitleText().toStdString(), GetMessageText("message387", "chinese"));
    TCustomBand& band = *w->LogLogChart->ColorBand;

    // Beyond the last point: refused, no band.
    TShortFixture::ClickAt(*w, 1e5);
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message21", "chinese"));
    EXPECT_FALSE(band.Visible());

    TShortFixture::ClickAt(*w, 0.5);
    EXPECT_TRUE(band.Visible());
    EXPECT_FALSE(band.AllowDrag());
    EXPECT_TRUE(w->SemilogChart->LineSeries().empty());
    TShortFixture::ClickAt(*w, 2.0);
    EXPECT_TRUE(band.AllowDrag());
    // The band snapped to points of the series; the line and the note are there.
    const TShortTermPresenter& p = *w->Presenter();
    EXPECT_EQ(band.StartValue(), p.Band.StartX());
    EXPECT_EQ(band.EndValue(), p.Band.EndX());
    ASSERT_TRUE(p.Fit().Fitted);
    EXPECT_EQ(w->SemilogChart->LineSeries().size(), 1u);
    EXPECT_TRUE(w->SemilogChart->ResultAnnotation->visible());
    EXPECT_TRUE(w->SemilogChart->ResultAnnotation->text().contains(
        QString::fromStdString(GetMessageText("message394", "chinese"))));
    EXPECT_NEAR(p.Fit().Permeability, 0.05, 5e-5);
    EXPECT_TRUE(f.Session.IsModified());

    // An edge dragged between points snaps to the next one and fits again.
    band.SetEndValue(3.0);
    w->BandEdgeDragged();
    EXPECT_GE(band.EndValue(), 3.0);
    EXPECT_EQ(band.EndValue(), p.Band.EndX());
    EXPECT_EQ(w->SemilogChart->LineSeries().size(), 1u);

    // "还原": band, line and note go; a new band may be marked.
    w->DeleteBandClick();
    EXPECT_FALSE(band.Visible());
    EXPECT_TRUE(w->SemilogChart->LineSeries().empty());
    EXPECT_FALSE(w->SemilogChart->ResultAnnotation->visible());
    TShortFixture::ClickAt(*w, 0.5);
    TShortFixture::ClickAt(*w, 2.0);
    EXPECT_TRUE(p.Fit().Fitted);
    const double start = band.StartValue(), end = band.EndValue();
    w.reset();

    // Opened again: the stored band and its fit.
    auto again = f.Open("TShortAnalysistpFrm");
    EXPECT_TRUE(again->LogLogChart->ColorBand->Visible());
    EXPECT_EQ(again->LogLogChart->ColorBand->StartValue(), start);
    EXPECT_EQ(again->LogLogChart->ColorBand->EndValue(), end);
    EXPECT_EQ(again->SemilogChart->LineSeries().size(), 1u);
    // In English the menu item reads "Restore".
    again->ApplyLanguage("english");
    EXPECT_EQ(again->PopupMenu->actions().at(0)->text(), QStringLiteral("Restore"));
    EXPECT_TRUE(again->SemilogChart->ResultAnnotation->text().startsWith(
        QString::fromStdString(GetMessageText("message393", "english"))));
}

TEST(ShortAnalysisWindow, DemonstrationBandIsShownWithItsFit) {
    TShortFixture f(true);
    auto w = f.Open("TShortAnalysisFrm");
    const TCustomBand& band = *w->LogLogChart->ColorBand;
    EXPECT_TRUE(band.Visible());
    EXPECT_GE(band.StartValue(), 0.5);
    EXPECT_LE(band.EndValue(), 2.0);
    EXPECT_TRUE(w->Presenter()->Fit().Fitted);

    // Its note lies whole inside the semi-log plot, in the window's size on a
    // 1366x768 screen beside the results table as well (a plot a third as wide).
    for (const int width : {1200, 1366 - 290, 700}) {
        w->resize(width, 550);
        QApplication::processEvents();
        TChartNote* note = w->SemilogChart->ResultAnnotation;
        ASSERT_TRUE(note->visible());
        w->SemilogChart->replot(QCustomPlot::rpImmediateRefresh);
        const QRectF room(w->SemilogChart->axisRect()->rect());
        const QRectF box = note->Placement().Box;
        EXPECT_TRUE(room.contains(box))
            << "at " << width << ": the note " << box.left() << ".." << box.right() << " x "
            << box.top() << ".." << box.bottom() << " in " << room.left() << ".." << room.right()
            << " x " << room.top() << ".." << room.bottom();
    }
}

TEST(ShortAnalysisWindow, MouseUpFilesThePlotPictureUnderTheKindsMethod) {
    TShortFixture f;
    auto w = f.Open("TShortAnalysisFrm");
    const int kind = w->Presenter()->Kind();
    ASSERT_GE(kind, 1);
    ASSERT_LE(kind, 4);
    const auto pictures = [&f] {
        TChartPictureList list;
        f.Session.DataManager()->DocumentFile->ReadChartPictures(list);
        return list;
    };
    const size_t before = pictures().size();
    // Switched off: nothing filed.
    f.Session.SetModified(true);
    QTest::mouseClick(w->SemilogChart, Qt::LeftButton, Qt::NoModifier,
                      w->SemilogChart->rect().center());
    EXPECT_EQ(pictures().size(), before);

    f.Session.StoreChartPictures = true;
    QTest::mouseClick(w->SemilogChart, Qt::LeftButton, Qt::NoModifier,
                      w->SemilogChart->rect().center());
    const TChartPictureList after = pictures();
    ASSERT_EQ(after.size(), before + 1);
    const TChartPictureRecord& filed = after.back();
    EXPECT_EQ(filed.ChartTypeId, w->SemilogChart->ChartTypeId());
    EXPECT_EQ(filed.AnalMethTypeId, 10 + kind);
    EXPECT_EQ(filed.CoorTypeId, 0);
    EXPECT_EQ(filed.ChartName, "TBDSTChart");
}

} // namespace
} // namespace tavix
