// The extremum window on the demonstration interference test: two clicks on its
// chart (the extremum first) list the diffusivity 250 and k = 0.05 um2 with the
// rate changes; a malformed saved state gives a notice and a fresh window.

#include "WindowFixture.h"

#include "tavix/core/MessageText.h"
#include "tavix/ui/interference/ExtAnalysisForm.h"
#include "tavix/ui/interference/HistoryChart.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(ExtAnalysisWindow, TwoClicksListTheResults) {
    test::TWindowFixture f(TDemoTest::Interference);
    auto w = f.Open<TfmExtAnalysis>("TfmExtAnalysis");
    const TTestDataRecord& p = w->Presenter()->Pressures();
    EXPECT_TRUE(w->ExtGrid->item(0, 2)->text().isEmpty());
    int extremum = 0, start = 0;
    for (int i = 1; i <= p.Count; ++i) {
        if (p.Time[i] > 24 && (extremum == 0 || p.Value[i] < p.Value[extremum])) {
            extremum = i;
        }
        if (std::abs(p.Time[i] - 12) < 1e-9) {
            start = i;
        }
    }
    QTest::mouseClick(w->Chart1, Qt::LeftButton, {},
                      test::SamplePixel(*w->Chart1, p.Time[extremum]));
    QTest::mouseClick(w->Chart1, Qt::LeftButton, {}, test::SamplePixel(*w->Chart1, p.Time[start]));
    ASSERT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_EQ(w->StartPEdt->text(), QStringLiteral("12.000000"));
    const auto& r = w->Presenter()->State.Params;
    EXPECT_NEAR(r[0], 250, 5);
    EXPECT_NEAR(r[1], 0.05, 0.001);
    EXPECT_FALSE(w->ExtGrid->item(0, 2)->text().isEmpty());
    EXPECT_FALSE(f.Saved().TITEAJson.empty());
}

// Without an observation distance in the document the spacing starts at 200 m,
// and the spacing field says so.
TEST(ExtAnalysisWindow, WithoutAnObservationDistanceTheSpacingStartsAt200m) {
    test::TWindowFixture f(TDemoTest::Interference);
    f.Session.DataManager()->BaseData.BaseParams.FindByCode("1.22")->Value = 0;
    auto w = f.Open<TfmExtAnalysis>("TfmExtAnalysis");
    EXPECT_TRUE(f.Messages.empty()) << f.Messages[0];
    EXPECT_EQ(w->WellSpacingEdt->toolTip().toStdString(), GetMessageText("message4704", "chinese"));
    EXPECT_EQ(w->WellSpacingEdt->text(), QStringLiteral("200.000000"));
}

TEST(ExtAnalysisWindow, AMalformedSavedStateGivesANoticeAndAFreshWindow) {
    test::TWindowFixture f(TDemoTest::Interference);
    f.Saved().TITEAJson = R"({"WellSpacing":200,"StartPE":1,"EndPE":2,"InterferenceParams":[1,2]})";
    auto w = f.Open<TfmExtAnalysis>("TfmExtAnalysis");
    ASSERT_EQ(f.Messages.size(), 1u);
    EXPECT_EQ(f.Messages[0], GetMessageText("message4504", "chinese"));
    EXPECT_TRUE(w->StartPEdt->text().isEmpty());
    EXPECT_TRUE(w->ExtGrid->item(0, 2)->text().isEmpty());
}

} // namespace
} // namespace tavix
