// The log-log plot's submenu of auxiliary curves, through the main window: each
// tick item draws its measured curve (SLPD with its red level line at 1), the
// tick is kept for the next popup, a drawing of the plots draws the ticked
// curves again once, and unticking removes the curve and leaves the others.

#include "ProgramFixture.h"

#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace tavix {
namespace {

using test::TProgram;

int SeriesTitled(const TBaseChart& chart, const std::string& word) {
    return static_cast<int>(
        std::count_if(chart.SeriesList().begin(), chart.SeriesList().end(),
                      [&](const auto& s) { return s->Title().find(word) != std::string::npos; }));
}

TEST(AuxiliaryCurvesMenu, TickItemsDrawAndRemoveTheirCurves) {
    TProgram p;
    TWindowRegistry windows;
    p.Window->SetWindowRegistry(windows);
    TDemoDocumentSpec spec;
    spec.State = TDemoState::ModelChosen;
    const fs::path file = test::WriteDemo(p.Folder.Path() / "demo" / "model.tavix", spec);
    p.Window->resize(1200, 800);
    p.Window->show();
    p.Window->OpenDocumentByName(QString::fromStdString(file.string()));
    QApplication::processEvents();
    ASSERT_NE(p.Window->AnalysisPlots(), nullptr);
    TAnalysisPlotsFrm& plots = *p.Window->AnalysisPlots();
    TBaseChart& loglog = *plots.Charts().LogLogChart();
    const QRect area = loglog.axisRect()->rect();
    const QPointF empty(area.left() + 3, area.top() + 3);
    const auto popupItem = [&](const char* name) {
        std::unique_ptr<QMenu> menu = plots.PopupMenu(loglog, empty);
        EXPECT_NE(menu, nullptr);
        QAction* a = menu ? menu->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_TRUE(a && a->isEnabled() && a->isCheckable()) << name;
        const bool ticked = a && a->isChecked();
        if (a)
            a->trigger();
        return ticked;
    };
    const int series = static_cast<int>(loglog.SeriesList().size());
    const int lines = loglog.FittedLines.Count();

    const struct {
        const char* Item;
        const char* Word;
    } kinds[] = {{"N28", "实际早期曲线"}, {"PPD1", "实际PPD曲线"}, {"SLPD1", "实际SLPD曲线"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Item);
        EXPECT_FALSE(popupItem(k.Item)) << "not ticked before";
        ASSERT_EQ(SeriesTitled(loglog, k.Word), 1);
        const TBaseSeries* curve = nullptr;
        for (const auto& s : loglog.SeriesList())
            if (s->Title() == k.Word)
                curve = s;
        ASSERT_NE(curve, nullptr);
        EXPECT_GT(curve->Count(), 10) << "the period's points";
    }
    EXPECT_EQ(static_cast<int>(loglog.SeriesList().size()), series + 3);
    ASSERT_EQ(loglog.FittedLines.Count(), lines + 1);
    EXPECT_EQ(loglog.FittedLines.LinePen(lines).color(), QColor(Qt::red));

    // The plots drawn again: the ticked curves once each, not twice.
    plots.DrawAnalysisCharts();
    for (const auto& k : kinds)
        EXPECT_EQ(SeriesTitled(loglog, k.Word), 1) << k.Item;

    // Unticking SLPD takes its curve and its line, and leaves the others.
    EXPECT_TRUE(popupItem("SLPD1")) << "the tick is kept";
    EXPECT_EQ(SeriesTitled(loglog, "SLPD"), 0);
    EXPECT_EQ(loglog.FittedLines.Count(), lines);
    EXPECT_EQ(SeriesTitled(loglog, "PPD"), 1);
    EXPECT_TRUE(popupItem("N28"));
    EXPECT_TRUE(popupItem("PPD1"));
    EXPECT_EQ(static_cast<int>(loglog.SeriesList().size()), series);

    // Only the log-log plot has the submenu.
    TBaseChart& semilog = *plots.Charts().SemilogChart();
    const QRect s = semilog.axisRect()->rect();
    std::unique_ptr<QMenu> other = plots.PopupMenu(semilog, QPointF(s.left() + 3, s.top() + 3));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->findChild<QAction*>(QStringLiteral("PPD1")), nullptr);
}

} // namespace
} // namespace tavix
