// The straight-line window over the document's plots: it borrows the log-log
// plot while open and gives it back; closing it clears a current segment left
// empty and keeps one with points.

#include "GuiTestSupport.h"
#include "TempDir.h"

#include "tavix/document/DataManager.h"
#include "tavix/model/Model.h"
#include "tavix/model/ModelFactory.h"
#include "tavix/tools/DemoDocument.h"
#include "tavix/ui/analyses/LinearAnalyseForm.h"
#include "tavix/ui/charts/AnalysisCharts.h"
#include "tavix/ui/charts/SeriesManager.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

TEST(LinearAnalyseWindow, BorrowsTheLogLogPlotAndClearsAnEmptySegment) {
    test::TApplicationUser app;
    test::TTempDir folder;
    TDocumentSession session;
    session.CurrentState.CurrentLanguageName = "chinese";
    session.CurrentState.CurrentUnitName = "StandUnit";
    TModelFactory factory;
    // The lambda holds the factory by reference, so it can be called only while that local is
    // alive.
    session.ModelFactory = [&factory](const std::string& code, const TModelCreation& c) {
        return factory.CreateModel(code, c);
    };
    WriteDemoDocument(session, folder / "demo.tavix",
                      {.State = TDemoState::ModelChosen, .Test = TDemoTest::Buildup});
    TChartContext context;
    TChartSeriesManager charts(session, &context);
    TModel& model = *session.CurrentModel;
    ASSERT_GT(model.FlowSegments.Count(), 0);
    // The two passes below edit segment 0, so it has to be the current one when the window closes.
    model.FlowSegments.CurrentIndex = 0;

    struct Case {
        int Start, End;
        bool Kept;
    };
    // With 5 to 5 the segment spans no interval and its start must become -1; with 5 to 20 the
    // start stays 5.
    for (const Case c : {Case{5, 5, false}, Case{5, 20, true}}) {
        SCOPED_TRACE(c.End);
        TFlowSegment& segment = model.FlowSegments[0];
        // Both ends are written again on each pass because the first pass leaves the start at -1.
        segment.StartDotNum = c.Start;
        segment.EndDotNum = c.End;
        auto w = std::make_unique<TLinearAnalyseFrm>(charts, nullptr);
        EXPECT_EQ(charts.LogLogChart()->parentWidget(), w->pnlMain);
        w->close();
        w.reset();
        // Qt deletes child widgets with their parent, so a plot still under pnlMain would be
        // destroyed here and missing for the second pass.
        EXPECT_EQ(charts.LogLogChart()->parentWidget(), nullptr);
        EXPECT_EQ(model.FlowSegments[0].StartDotNum != -1, c.Kept);
    }
}

} // namespace
} // namespace tavix
