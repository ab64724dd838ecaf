// The step tool bars of the main window on a 1366x768 screen: in either
// language every command of every step lies inside the window, where no bar
// covers another, or in the "»" menu of a bar cut short by a narrower window.

#include "ProgramFixture.h"

#include "tavix/ui/main/Workflow.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace tavix {
namespace {

using test::TProgram;

// The names of the commands the "»" menu of a bar offers.
QStringList OverflowItems(QToolBar& bar) {
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!extension || !extension->isVisible() || !extension->menu())
        return {};
    QMenu* menu = extension->menu();
    Q_EMIT menu->aboutToShow();
    QStringList names;
    for (QAction* item : menu->actions())
        names << (item->menu() ? item->menu()->objectName() : item->objectName());
    return names;
}

// Every command of every step's bars that a user cannot reach, with why.
std::vector<std::string> UnreachableCommands(TMainFrm& window) {
    std::vector<std::string> faults;
    const QRect inside = window.rect();
    for (int step = 0; step <= 13; ++step) {
        window.ShowStepToolBars(step);
        QApplication::processEvents();
        std::vector<QRect> placed;
        for (const std::string& name : StepToolBars(step).Bars) {
            QToolBar* bar = window.StepToolBar(name);
            const QRect area(bar->mapTo(&window, QPoint(0, 0)), bar->size());
            const std::string where = "step " + std::to_string(step) + " " + name;
            for (const QRect& other : placed)
                if (other.intersects(area))
                    faults.push_back(where + " covers another bar");
            placed.push_back(area);
            const QStringList overflow = OverflowItems(*bar);
            for (QAction* action : bar->actions()) {
                QWidget* widget = bar->widgetForAction(action);
                if (!action->isVisible() || !widget)
                    continue;
                const QRect button(widget->mapTo(&window, QPoint(0, 0)), widget->size());
                const bool shown = widget->isVisible() && inside.contains(button);
                if (!shown && !overflow.contains(widget->objectName()) &&
                    !overflow.contains(action->objectName()))
                    faults.push_back(where + " " + action->objectName().toStdString() + " at x " +
                                     std::to_string(button.center().x()));
            }
        }
    }
    return faults;
}

TEST(StepToolBars, EveryCommandIsReachableOnA1366Screen) {
    test::ExpectNoFaultsOnA1366Screen(UnreachableCommands);
}

// The window is laid out for a step's bars as they are shown, not once the
// events behind them are handled: a second row of bars is never left under the
// analysis area, where a click at once after the command (a busy machine's user,
// the scenario runner) would land on the plots.
TEST(StepToolBars, TheAreaMovesBelowTheBarsAsTheyAreShown) {
    TProgram p;
    p.Window->resize(1366, 768);
    p.Window->show();
    QApplication::processEvents();
    auto* area = p.Window->findChild<QMdiArea*>(QStringLiteral("MdiArea"));
    ASSERT_NE(area, nullptr);
    int rows = 0;
    // Each step after the one before, the steps of one and of two rows meeting.
    for (int step : {0, 1, 4, 2, 4, 0, 3, 5, 13, 4}) {
        p.Window->ShowStepToolBars(step);
        QWidget* bars = p.Window->ControlBar();
        const int top = area->mapTo(p.Window.get(), QPoint(0, 0)).y();
        if (bars->isVisible()) {
            const int bottom = bars->mapTo(p.Window.get(), QPoint(0, bars->height())).y();
            EXPECT_GE(top, bottom) << "step " << step;
            for (const std::string& name : StepToolBars(step).Bars) {
                QToolBar* bar = p.Window->StepToolBar(name);
                EXPECT_LE(bar->geometry().bottom(), bars->height()) << "step " << step << name;
                rows = std::max(rows, bar->y() > 10 ? 2 : 1);
            }
        }
        // Where the handled events leave it.
        QApplication::processEvents();
        EXPECT_EQ(area->mapTo(p.Window.get(), QPoint(0, 0)).y(), top) << "step " << step;
    }
    EXPECT_EQ(rows, 2) << "a step with two rows of bars is among those shown";
}

TEST(StepToolBars, ACutBarOffersItsHiddenCommandsInItsOverflowMenu) {
    TProgram p;
    p.Window->LanguageMenu_Click("english");
    // The narrowest the window goes: still every command in reach.
    p.Window->resize(p.Window->minimumSizeHint().width(), 600);
    p.Window->show();
    QApplication::processEvents();
    for (const std::string& fault : UnreachableCommands(*p.Window))
        ADD_FAILURE() << "at width " << p.Window->width() << ": " << fault;
    // The matching step's bar cut short (as a bar alone on its row in a narrow
    // window is): its last command, the matching dialog, sits in the menu, and
    // a menu item runs the bar's own command.
    p.Window->ShowStepToolBars(4);
    QToolBar* bar = p.Window->StepToolBar("TAutonhToolBar");
    bar->resize(300, bar->height());
    QApplication::processEvents();
    ASSERT_TRUE(OverflowItems(*bar).contains(QStringLiteral("SpeedButton19")))
        << OverflowItems(*bar).join(QStringLiteral(",")).toStdString();
    QAction* command = p.Window->Action("SpeedButton8");
    ASSERT_NE(command, nullptr);
    command->setEnabled(true);
    QMenu* menu = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))->menu();
    Q_EMIT menu->aboutToShow();
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == command->objectName())
            item = a;
    ASSERT_NE(item, nullptr);
    QObject::disconnect(command, &QAction::triggered, p.Window.get(), nullptr);
    int triggered = 0;
    QObject::connect(command, &QAction::triggered, [&triggered] { ++triggered; });
    item->trigger();
    EXPECT_EQ(triggered, 1);
}

} // namespace
} // namespace tavix
