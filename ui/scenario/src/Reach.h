#pragma once
// Where a scenario finds the widgets it names, as a user looks for them, and
// whether a user could act on them now.

#include "tavix/ui/main/MainWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class QCPGraph;
class QCustomPlot;
class QMenu;
class QToolBar;
class QToolButton;

namespace tavix {

// The widget of a class and name inside window (nullptr without a window).
template <class W>
W* Named(QWidget* window, const QString& name) {
    return window ? window->findChild<W*>(name) : nullptr;
}

// A scenario's widget by name where a user would look for it: the open modal
// window; else the active sub-window, the main window's own widgets, then the
// other windows shown (tool windows).
template <class W>
W* ForUser(TMainFrm& main, const QString& name) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return Named<W>(modal, name);
    }
    if (QMdiSubWindow* child = main.MdiArea()->activeSubWindow()) {
        if (W* w = Named<W>(child->widget(), name)) {
            return w;
        }
    }
    if (W* w = Named<W>(&main, name)) {
        return w;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &main) {
            if (W* w = Named<W>(window, name)) {
                return w;
            }
        }
    }
    return nullptr;
}

// A class name without its namespace ("TCSQTChart").
QString ShortClassName(const QObject* object);

// The plot of a window named by objectName or class, a shown one first.
QCustomPlot* PlotIn(QWidget* window, const QString& name);
// A scenario's plot where a user would look for it (as ForUser).
QCustomPlot* PlotForUser(TMainFrm& main, const QString& name);

// The measured points of a type-curve plot (its first graph drawn as points
// without lines) and its curves (the shown graphs drawn as lines).
struct TPlotGraphs {
    QCPGraph* Points = nullptr;
    std::vector<QCPGraph*> Curves;
};
TPlotGraphs GraphsOf(QCustomPlot& plot);

// The text of a message box (ours or Qt's), empty for any other window.
QString MessageBoxText(QWidget* window);

// The active modal window, else the active sub-window's widget.
QWidget* ActiveWindowOf(TMainFrm& main);

// The action or button a step names (TScreenshotRun::FindStepTarget).
QObject* FindStepTarget(TMainFrm& main, const QString& name);

// Why a user could not act on the widget or action now; empty when a user could.
QString UnreachableWhy(QObject* target);

// Why a shown top-level window is not yet where a user sees it: the window
// system has not yet exposed it, has not yet taken its geometry, or shows
// another window at its middle; empty once it is placed (and for a window
// that is hidden or never drawn on the screen). Until then a widget of it
// reached at its place might lie elsewhere on the screen.
QString UnplacedWhy(QWidget* window);

// The first shown top-level window that is not yet placed (UnplacedWhy),
// nullptr when every one is.
QWidget* UnplacedWindow();

// Why a user could not press the widget at the point (its own pixels) now: off
// its own area, off the screen, covered, outside the active window.
QString UnreachableAtWhy(QWidget* widget, QPoint at);

// A command a user reaches through a tool bar's "»" menu: the bar whose
// overflow holds the target (a button of the bar, or an action whose bar
// button is there); nullptr when the target is not in an overflow.
QToolBar* OverflowBarOf(QObject* target);

// Opens the bar's "»" menu as a user's click on "»" does (the menu filled, not
// yet executed) and finds the item for the target in it; nullptr, with `why`
// set, when the bar has no shown, reachable "»" that opens a menu or the menu
// holds no enabled item for the target.
QAction* OverflowItem(QToolBar& bar, QObject* target, QString& why);

} // namespace tavix
