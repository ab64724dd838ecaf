// The pulse-test window on the demonstration pulse test, driven by mouse clicks
// on its chart and ticks in its lists: the bands of the cycle, the lag, the
// tangent construction with a dragged point, the results of pulse 5 and their
// state in the document; and a malformed saved state.

#include "WindowFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/charts/ToolBands.h"
#include "tavix/ui/interference/HistoryChart.h"
#include "tavix/ui/interference/PulseTestForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tavix {
namespace {

struct TPulseFixture : test::TWindowFixture {
    TPulseFixture() : TWindowFixture(TDemoTest::Pulse) {}
    std::unique_ptr<TfmPulseTest> Open() {
        return TWindowFixture::Open<TfmPulseTest>("TfmPulseTest");
    }
};

TEST(PulseTestWindow, ClicksAndTicksGiveTheResultsOfPulseFive) {
    TPulseFixture f;
    auto w = f.Open();
    ASSERT_EQ(w->lst1->rowCount(), 8);
    w->lst1->item(4, 3)->setCheckState(Qt::Checked); // 20-25 h, the third pulse
    w->lst1->item(5, 3)->setCheckState(Qt::Checked);
    w->lst1->item(6, 3)->setCheckState(Qt::Checked); // a third: refused
    EXPECT_EQ(w->lst1->item(6, 3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(w->grp2->title(), QStringLiteral("选择脉冲段(提示：只能选择两段！)"));
    EXPECT_EQ(f.Session.AnalysisParams[PulseField::PulseCycle], 10);

    // The lag: a click near the pulse's end snaps to it, then the extremum.
    w->cxpgcntrl1->setCurrentIndex(0);
    QTest::mouseClick(w->Chart1, Qt::LeftButton, {}, test::SamplePixel(*w->Chart1, 25.5));
    QTest::mouseClick(w->Chart1, Qt::LeftButton, {}, test::SamplePixel(*w->Chart1, 29.0));
    EXPECT_EQ(w->IStartHoldupEdt->text(), QStringLiteral("25.000000"));
    EXPECT_EQ(w->IEndHoldupEdt->text(), QStringLiteral("29.000000"));

    // The tangent construction; the third point placed at 28.5 h and dragged to 29 h.
    w->cxpgcntrl1->setCurrentIndex(1);
    for (double t : {24.0, 34.0, 28.5}) {
        QTest::mouseClick(w->Chart1, Qt::LeftButton, {}, test::SamplePixel(*w->Chart1, t));
    }
    ASSERT_EQ(w->cxTreeList1->rowCount(), 3);
    const QPoint from = test::SamplePixel(*w->Chart1, 28.5),
                 to = test::SamplePixel(*w->Chart1, 29.0);
    test::SendMouse(w->Chart1, QEvent::MouseButtonPress, from, Qt::LeftButton);
    test::SendMouse(w->Chart1, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    test::SendMouse(w->Chart1, QEvent::MouseMove, to, Qt::LeftButton);
    test::SendMouse(w->Chart1, QEvent::MouseButtonRelease, to + QPoint(1, 0), Qt::NoButton);
    EXPECT_EQ(w->cxTreeList1->item(2, 1)->text(), QStringLiteral("29.0000"));

    w->cxComboBox2->setCurrentIndex(4);
    // A spacing that is no number above zero is refused by name and computes
    // nothing.
    const QString spacing = w->WellSpacingEdt->text();
    for (const char* bad : {"abc", "0", "-150", ""}) {
        SCOPED_TRACE(bad);
        f.Messages.clear();
        w->WellSpacingEdt->setText(QString::fromUtf8(bad));
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        ASSERT_EQ(f.Messages.size(), 1u);
        EXPECT_EQ(f.Messages[0], GetMessageText("message7881", "chinese") + bad);
        EXPECT_EQ(w->Presenter()->State.Params[0], 0);
    }
    f.Messages.clear();
    w->WellSpacingEdt->setText(spacing);
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_TRUE(f.Messages.empty());
    const auto params = w->Presenter()->State.Params;
    EXPECT_NEAR(params[0], 0.5, 0.03); // kh/mu
    EXPECT_NEAR(params[3], 250, 15);   // diffusivity
    EXPECT_FALSE(w->ResultGrid->item(0, 2)->text().isEmpty());
    const std::string& saved = f.Saved().TPTJson;
    ASSERT_TRUE(PulseStateFromJson(saved));
    EXPECT_EQ(PulseStateFromJson(saved)->PulsePeriodID, 4);

    // Reopened, the window shows what it stored.
    w.reset();
    auto again = f.Open();
    EXPECT_EQ(again->lst1->item(4, 3)->checkState(), Qt::Checked);
    EXPECT_EQ(again->cxTreeList1->rowCount(), 3);
    EXPECT_FALSE(again->ResultGrid->item(0, 2)->text().isEmpty());
    EXPECT_NEAR(again->Presenter()->State.Params[0], params[0], 1e-12);
}

// The window fits the work area of a 1366 by 768 screen (600 pixels under the
// ribbon): its control panel scrolls where it is taller, and the chart keeps
// its time axis in sight. The panel's groups had held the window 40 pixels
// taller than the area, which cut off the chart's time axis and the last
// results.
TEST(PulseTestWindow, TheWindowFitsALowScreensWorkArea) {
    TPulseFixture f;
    auto w = f.Open();
    EXPECT_LE(w->minimumSizeHint().height(), 600);
    w->resize(1366, 600);
    QTest::qWait(10);
    EXPECT_LE(w->Chart1->geometry().bottom(), w->height());
    EXPECT_LE(w->Chart1->mapTo(w.get(), QPoint(0, w->Chart1->height())).y(), w->height());
}

TEST(PulseTestWindow, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    TPulseFixture f;
    f.Saved().TPTJson = R"({"WellSpacing":200,"TAPSData":[[1,0,0,5,50,true,1]],"IStartHoldup":0,)"
                        R"("IEndHoldup":0,"TAPP":[[1,2,true],[1,2,true],[1,2,false],[1,2,false]],)"
                        R"("AnalyticalMethod":0,"PulsePeriodID":0,"ImpluseParams":[1,2,3,4]})";
    auto w = f.Open();
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4504", "chinese"));
    EXPECT_EQ(w->lst1->rowCount(), 8);
    EXPECT_EQ(w->cxTreeList1->rowCount(), 0);
    EXPECT_EQ(w->lst1->item(0, 3)->checkState(), Qt::Unchecked);
}

} // namespace
} // namespace tavix
