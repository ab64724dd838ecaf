// The slug-test dialog and window on a demonstration period whose pressure
// rises: p0 and pi refused together and stored together, Cancel storing
// nothing; the four plots from the bar, picked points fitted with the storage
// asked once (Cancel: no results), and the note of each plot.

#include "AnalysisWindowTest.h"
#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/core/ArrayUtils.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/document/DataManager.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/AnalysisWindows.h"
#include "tavix/ui/analyses/SlugAnalysisForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/ToolPickers.h"
#include "tavix/ui/common/WindowRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace tavix {
namespace {

namespace fs = std::filesystem;

const fs::path ProgramData = fs::path(TAVIX_SOURCE_DIR) / "data";

struct TSlugFixture {
    TSlugFixture() {
        Main = std::make_unique<TdmMain>(test::TestProgramFolders(ProgramData, Folder.Path()));
        Session.CurrentState.CurrentLanguageName = "chinese";
        Session.CurrentState.CurrentUnitName = "StandUnit";
        WriteDemoDocument(Session, Folder.Path() / "buildup.tavix",
                          {.State = TDemoState::PeriodSelected, .Test = TDemoTest::Buildup});
    }
    ~TSlugFixture() { Session.Close(); }

    template <class T>
    std::unique_ptr<T> Make(const char* name) {
        std::unique_ptr<T> w = test::MakeAnalysisWindow<T>(name, Session, Main.get(), Messages);
        return w;
    }
    double Base(const char* code) {
        return Session.DataManager()->BaseData.BaseParams.FindByCode(code)->Value;
    }

    test::TApplicationUser App;
    test::TTempDir Folder;
    std::unique_ptr<TdmMain> Main;
    TDocumentSession Session;
    std::vector<std::string> Messages;
};

TEST(SlugAnalysisWindow, ParametersAreCheckedAndStoredTogether) {
    TSlugFixture f;
    const double p0 = f.Base("7.6"), pi = f.Base("2.10");
    auto dialog = f.Make<TDSLSJCSFrm>("TDSLSJCSFrm");
    ASSERT_GT(dialog->PMax(), dialog->PMin());
    const QString pMin = QString::number(dialog->PMin(), 'g', 15);
    const QString pMax = QString::number(dialog->PMax(), 'g', 15);
    struct Case {
        QString P0, Pi;
        const char* Key;
        QLineEdit* Focus;
    };
    const Case cases[] = {
        {"0", "100", "message175", dialog->EdtJTYL},
        {QString::number(dialog->PMin() + 1), "100", "message176", dialog->EdtJTYL},
        {pMin, "0", "message178", dialog->EdtDCYL},
        {pMin, pMax, "message179", dialog->EdtDCYL}, // pi equal to the largest: refused
    };
    dialog->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        f.Messages.clear();
        dialog->EdtJTYL->setText(c.P0);
        dialog->EdtDCYL->setText(c.Pi);
        QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0].rfind(GetMessageText(c.Key, "chinese"), 0), 0u) << f.Messages[0];
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(c.Focus->hasFocus() || !QApplication::focusWidget());
        // Nothing stored, not even a p0 that passed.
        EXPECT_EQ(f.Base("7.6"), p0);
        EXPECT_EQ(f.Base("2.10"), pi);
    }
    // p0 equal to the smallest pressure is accepted; both are stored at once.
    dialog->EdtJTYL->setText(pMin);
    dialog->EdtDCYL->setText("40");
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_NEAR(f.Base("7.6"), dialog->PMin(), 1e-12);
    EXPECT_EQ(f.Base("2.10"), 40);

    // Cancel stores nothing.
    auto second = f.Make<TDSLSJCSFrm>("TDSLSJCSFrm");
    second->show();
    second->EdtDCYL->setText("45");
    QTest::mouseClick(second->CancelBtn, Qt::LeftButton);
    EXPECT_EQ(second->result(), QDialog::Rejected);
    EXPECT_EQ(f.Base("2.10"), 40);
}

TEST(SlugAnalysisWindow, PlotsFitAndNote) {
    TSlugFixture f;
    TParamItems& base = f.Session.DataManager()->BaseData.BaseParams;
    const TData& r = f.Session.DataManager()->AnalysisData.PeriodData;
    base.FindByCode("7.6")->Value = MinNonZeroOfArray1(true, r.Count, r.P) - 0.5;
    base.FindByCode("2.10")->Value = 30;
    auto w = f.Make<TSlugAnalysisFrm>("TSlugAnalysisFrm");
    int asked = 0;
    std::optional<double> answer;
    w->AskStorage = [&] {
        ++asked;
        return answer;
    };
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    EXPECT_EQ(w->SelectedPlot(), 1);
    EXPECT_TRUE(w->fjjds_btn->isChecked());
    EXPECT_EQ(w->Chart->TitleText().toStdString(), GetMessageText("message280", "chinese"));

    const auto lastPoints = [&w] {
        const TBaseSeries& series = *w->Chart->SeriesList().front();
        std::vector<int> late;
        for (int i = series.Count() - 10; i < series.Count(); ++i)
            late.push_back(i);
        return late;
    };
    // Cancel at the storage question: nothing is shown, the next fit asks again.
    EXPECT_FALSE(w->FitPickedPoints(lastPoints()));
    EXPECT_FALSE(w->Chart->ResultAnnotation->visible());
    answer = 0.01;

    struct Case {
        QAction* Button;
        int Plot;
        int Points; // points of the period the plot has
        bool Skin;
    };
    const Case cases[] = {{w->jj_btn, 3, r.Count - 1, true},
                          {w->sjds_btn, 4, r.Count, false},
                          {w->fjj_btn, 2, r.Count, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Plot);
        c.Button->trigger();
        EXPECT_EQ(w->SelectedPlot(), c.Plot);
        ASSERT_GT(w->Chart->SeriesList().size(), 0u);
        const TBaseSeries& series = *w->Chart->SeriesList().front();
        EXPECT_LE(series.Count(), c.Points);
        EXPECT_GT(series.Count(), c.Points - 3);
        const std::vector<int> late = lastPoints();
        EXPECT_TRUE(w->FitPickedPoints(late));
        const QString note = w->Chart->ResultAnnotation->text();
        EXPECT_TRUE(note.startsWith("C: 0.0100  m^3/MPa")) << note.toStdString();
        EXPECT_EQ(note.contains("S: "), c.Skin);
        EXPECT_TRUE(note.contains("pi: "));
        // The document keeps what the note shows, the line before's replaced:
        // plot 4 gives no skin, and none stays behind from plot 3.
        TaryResultParams rows;
        f.Session.DataManager()->DocumentFile->ReadResultParams(rows);
        std::map<std::string, double> filed;
        for (const TResultParamRecord& row : rows)
            if (row.AnalMethTypeId == SlugLineMethodId)
                filed[row.Id] = row.ParamResult;
        EXPECT_NEAR(filed["17.1"], 0.01, 1e-12);
        EXPECT_NEAR(filed["17.3"], w->Results().Permeability, 1e-9);
        EXPECT_NEAR(filed["17.20"], w->Results().Pressure, 1e-9);
        EXPECT_EQ(filed.count("17.2"), c.Skin ? 1u : 0u);
        EXPECT_TRUE(f.Session.IsModified());
        EXPECT_FALSE(w->FitPickedPoints({late.front()}));
    }
    // The storage was asked until it was given, then kept for the window's life.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(std::isfinite(w->Results().Permeability));

    // As the user picks: "选点回归", then a drag over the late points fits them
    // and shows the results (the picker disarms itself at two points).
    w->fjjds_btn->trigger();
    w->Chart->ResultAnnotation->setVisible(false);
    w->SlugSelectDotsDrawBtn->trigger();
    const TBaseSeries& series = *w->Chart->SeriesList().front();
    const auto pixel = [&w](double x, double y) {
        return QPoint(static_cast<int>(w->Chart->xAxis->coordToPixel(x)),
                      static_cast<int>(w->Chart->yAxis->coordToPixel(y)));
    };
    const double xFrom = series.XValues()[static_cast<size_t>(series.Count() - 10)];
    const QPoint from = pixel(xFrom * 0.999, w->Chart->yAxis->range().lower);
    const QPoint to = pixel(series.XValues().back() * 1.001, w->Chart->yAxis->range().upper);
    QTest::mousePress(w->Chart, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->Chart->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->Chart, &move);
    QTest::mouseRelease(w->Chart, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_GE(w->Chart->RegressTool->SelectedIndexes().size(), 2u);
    EXPECT_TRUE(w->Chart->ResultAnnotation->visible());
    EXPECT_FALSE(w->SlugSelectDotsDrawBtn->isChecked());
}

// With p0 the period's first pressure (as the dialog offers it) the Y-X plot's
// first point cannot be drawn (1 / (p - p0)): its axes took NaN from it and
// kept a range that showed none of the other points.
TEST(SlugAnalysisWindow, TheYXPlotShowsItsPointsWhenP0IsTheFirstPressure) {
    TSlugFixture f;
    TParamItems& base = f.Session.DataManager()->BaseData.BaseParams;
    const TData& r = f.Session.DataManager()->AnalysisData.PeriodData;
    base.FindByCode("7.6")->Value = r.P[1];
    base.FindByCode("2.10")->Value = 30;
    auto w = f.Make<TSlugAnalysisFrm>("TSlugAnalysisFrm");
    w->resize(900, 600);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    ASSERT_EQ(w->SelectedPlot(), 1);
    ASSERT_GT(w->Chart->SeriesList().size(), 0u);
    const TBaseSeries& series = *w->Chart->SeriesList().front();
    ASSERT_GT(series.Count(), r.Count - 3);
    const QCPRange y = w->Chart->yAxis->range(), x = w->Chart->xAxis->range();
    ASSERT_TRUE(std::isfinite(y.lower) && std::isfinite(y.upper));
    int shown = 0;
    for (int i = 0; i < series.Count(); ++i) {
        const auto k = static_cast<size_t>(i);
        shown += y.contains(series.YValues()[k]) && x.contains(series.XValues()[k]);
    }
    EXPECT_GT(shown, series.Count() - 3) << "of " << series.Count() << " points";
}

} // namespace
} // namespace tavix
