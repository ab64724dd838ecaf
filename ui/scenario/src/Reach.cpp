/*
 * Finds the plot, button or action a scenario step names, and says in words why a user could not
 * act on it at this moment. The finders search the windows in the order a user would meet them,
 * with a modal window ahead of the main one. The reachability functions return an empty string for
 * yes and a sentence fragment for no, which callers append to the name of the target. Actions and
 * menus are judged by calling each other back and forth until a real widget is reached, and that
 * widget is then hit-tested on the screen. Nothing is cached, so an answer holds only until the
 * next event changes the windows.
 */
#include "Reach.h"

#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace tavix {

QString ShortClassName(const QObject* object) {
    const QString name = QString::fromLatin1(object->metaObject()->className());
    // Without a colon lastIndexOf gives -1, so mid(0) keeps the whole name; for
    // "tavix::TCSQTChart" the last colon is at 6 and mid(7) leaves "TCSQTChart".
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QCustomPlot* PlotIn(QWidget* window, const QString& name) {
    if (!window) {
        return nullptr;
    }
    QCustomPlot* hidden = nullptr;
    for (QCustomPlot* plot : window->findChildren<QCustomPlot*>()) {
        if (plot->objectName() == name || ShortClassName(plot) == name) {
            if (plot->isVisible()) {
                return plot;
            }
            // Only the first hidden match is kept, as a fallback for when no shown plot matches.
            hidden = hidden ? hidden : plot;
        }
    }
    return hidden;
}

QCustomPlot* PlotForUser(TMainFrm& main, const QString& name) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A modal window ends the search even when it holds no such plot, since a user cannot get
        // at the windows behind it.
        return PlotIn(modal, name);
    }
    if (QMdiSubWindow* child = main.MdiArea()->activeSubWindow()) {
        // PlotIn may hand back a hidden plot; it is passed over here so that a shown one in
        // another window can still win.
        if (QCustomPlot* plot = PlotIn(child->widget(), name); plot && plot->isVisible()) {
            return plot;
        }
    }
    QCustomPlot* found = PlotIn(&main, name);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The other windows are searched only as long as no shown plot is found; a hidden result
        // does not stop the search.
        if (window->isVisible() && window != &main && (!found || !found->isVisible())) {
            if (QCustomPlot* plot = PlotIn(window, name)) {
                found = plot;
            }
        }
    }
    return found;
}

QString MessageBoxText(QWidget* window) {
    if (auto* own = qobject_cast<Tzzmessagebox*>(window)) {
        return own->Label()->text();
    }
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        return box->text();
    }
    return {};
}

// Sorts the visible graphs by line style. With a hidden graph 0, points in graph 1 and lines in
// graphs 2 and 3, Points is graph 1 and Curves holds 2 and 3. The pointers still belong to the
// plot and die with its graphs.
TPlotGraphs GraphsOf(QCustomPlot& plot) {
    TPlotGraphs g;
    for (int i = 0; i < plot.graphCount(); ++i) {
        QCPGraph* graph = plot.graph(i);
        // A graph with fewer than two data points counts neither as points nor as a curve.
        if (!graph->visible() || graph->dataCount() < 2) {
            continue;
        }
        if (graph->lineStyle() == QCPGraph::lsNone) {
            // The first graph without lines stays; later ones are dropped, not added to the
            // curves.
            g.Points = g.Points ? g.Points : graph;
        } else {
            g.Curves.push_back(graph);
        }
    }
    return g;
}

QWidget* ActiveWindowOf(TMainFrm& main) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QMdiSubWindow* child = main.MdiArea()->activeSubWindow();
    // The result is null when there is neither a modal window nor an active sub-window, so callers
    // must test it.
    return child ? child->widget() : nullptr;
}

QObject* FindStepTarget(TMainFrm& main, const QString& name) {
    const auto buttonIn = [&](QWidget* window) -> QObject* {
        if (!window) {
            return nullptr;
        }
        // findChild looks only at descendants, so a window that is itself the button needs this
        // test of its own.
        if (window->objectName() == name && qobject_cast<QAbstractButton*>(window)) {
            return window;
        }
        return window->findChild<QAbstractButton*>(name);
    };
    // The active window's own commands: its buttons, then the items of its menus
    // (a menu bar's, a tool button's, a table's context menu).
    const auto commandIn = [&](QWidget* window) -> QObject* {
        if (QObject* button = buttonIn(window)) {
            return button;
        }
        return window ? window->findChild<QAction*>(name) : nullptr;
    };
    // An open popup menu's items (a plot's menu of a right click).
    if (QWidget* popup = QApplication::activePopupWidget()) {
        // An open popup lies over every other window, a modal one too, so its items come first.
        if (QAction* item = popup->findChild<QAction*>(name)) {
            return item;
        }
    }
    // Unlike PlotForUser, a modal window without a match does not end the search: a target behind
    // it is still returned, and UnreachableWhy can then say that it lies outside the active
    // window.
    if (QObject* target = commandIn(QApplication::activeModalWidget())) {
        return target;
    }
    if (QMdiSubWindow* child = main.MdiArea()->activeSubWindow()) {
        if (QObject* target = commandIn(child->widget())) {
            return target;
        }
    }
    if (QAction* action = main.Action(ToUtf8(name))) {
        return action;
    }
    // The items of the main window's menus (the language and unit choices).
    if (QMenuBar* bar = main.menuBar()) {
        if (QAction* item = bar->findChild<QAction*>(name)) {
            return item;
        }
    }
    if (QObject* target = buttonIn(&main)) {
        return target;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            if (QObject* target = buttonIn(window)) {
                return target;
            }
        }
    }
    return nullptr;
}

namespace {

// Why a user could not reach the action through the menus that show it; empty
// when a menu open now, a menu a reachable button or menu opens, or the context
// menu of a reachable widget holds it.
QString UnreachableMenuWhy(QAction* action, QMenu* menu) {
    if (menu->isVisible()) {
        return {};
    }
    // A tool bar's "»" menu is reached by its click (OverflowItem), never as
    // if it were open.
    if (menu->parent() && menu->parent()->objectName() == QStringLiteral("qt_toolbar_ext_button")) {
        return QStringLiteral("lies in a tool bar's overflow");
    }
    QAction* opener = menu->menuAction();
    // A menu whose own action was added to some widget is opened from there; with no such widget
    // it can only be the context menu of its parent.
    const bool opened = !opener->associatedObjects().isEmpty();
    // The recursion climbs from a submenu to the menu or button that opens it. Comparing with the
    // action stops a menu's own action from being asked about itself again.
    if (opened && opener != action && UnreachableWhy(opener).isEmpty()) {
        return {};
    }
    auto* owner = qobject_cast<QWidget*>(menu->parent());
    // A QMenu as parent does not count: a submenu never added to it has no item there that would
    // open it.
    if (!opened && owner && !qobject_cast<QMenu*>(owner) && UnreachableWhy(owner).isEmpty()) {
        return {};
    }
    return QStringLiteral("is on no button or menu shown");
}

QString UnreachableActionWhy(QAction* action) {
    if (!action->isEnabled()) {
        return QStringLiteral("is disabled");
    }
    if (!action->isVisible()) {
        return QStringLiteral("is hidden");
    }
    // This reason stands unless an associated widget supplies a closer one; among several
    // unreachable widgets the last one's reason is reported.
    QString why = QStringLiteral("is on no button or menu shown");
    for (QObject* shown : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            // One reachable place is enough. The menu's own reason is dropped, so the text keeps
            // the general one or that of a button.
            if (UnreachableMenuWhy(action, menu).isEmpty()) {
                return {};
            }
        } else if (qobject_cast<QToolBar*>(shown)) {
            // A tool bar is no place to click: the button it made for the
            // action is (an associated widget of its own).
            continue;
        } else if (auto* widget = qobject_cast<QWidget*>(shown)) {
            const QString widgetWhy = UnreachableWhy(widget);
            if (widgetWhy.isEmpty()) {
                return {};
            }
            why = QStringLiteral("has its button %1, which %2")
                      .arg(widget->objectName().isEmpty() ? ShortClassName(widget)
                                                          : widget->objectName(),
                           widgetWhy);
        }
    }
    return why;
}

// Why a user's click at the global point would not land on the widget: off
// the screen, or on another widget over it (a widget clipped by the window
// around it, or covered by another, is not hit).
QString MissedAtWhy(QWidget* widget, QPoint global) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the rectangle is empty and contains no point, so every widget counts as off
    // the screen.
    const QRect screenArea = screen ? screen->geometry() : QRect();
    if (!screenArea.contains(global)) {
        return QStringLiteral("lies outside the screen (at %1,%2)").arg(global.x()).arg(global.y());
    }
    QWidget* hit = QApplication::widgetAt(global);
    // A hit on a child counts as a hit on the widget. Where no widget of the program lies at the
    // point, hit is null and the text names "nothing".
    if (hit != widget && !widget->isAncestorOf(hit)) {
        return QStringLiteral("is covered by %1 \"%2\" at %3,%4")
            .arg(hit ? ShortClassName(hit) : QStringLiteral("nothing"),
                 hit ? hit->objectName() : QString())
            .arg(global.x())
            .arg(global.y());
    }
    return {};
}

QString OutsideModalWhy(QWidget* widget) {
    // The modal window itself passes, as do its descendants within the same window; isAncestorOf
    // does not look across a window's edge.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal != widget && !modal->isAncestorOf(widget)) {
        return QStringLiteral("lies outside the active window \"%1\"").arg(modal->windowTitle());
    }
    return {};
}

} // namespace

// The first failing test gives the reason. The hit test comes last because it means something only
// for a widget that is shown and has a place on the screen. A null target fails both casts and "is
// no widget".
QString UnreachableWhy(QObject* target) {
    if (auto* action = qobject_cast<QAction*>(target)) {
        return UnreachableActionWhy(action);
    }
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) {
        return QStringLiteral("is no widget");
    }
    if (!widget->isVisible()) {
        return QStringLiteral("is not shown (hidden, on another page or in a tool bar's overflow)");
    }
    if (!widget->isEnabled()) {
        return QStringLiteral("is disabled");
    }
    if (QString why = OutsideModalWhy(widget); !why.isEmpty()) {
        return why;
    }
    // The middle stands for the whole widget: one of 80x24 is tested at its own pixel 39,11.
    return MissedAtWhy(widget, widget->mapToGlobal(widget->rect().center()));
}

QString UnplacedWhy(QWidget* window) {
    // Child widgets, hidden windows and windows never drawn on the screen have no place to wait
    // for, so they pass at once and cannot hold up a run.
    if (!window->isWindow() || !window->isVisible() ||
        window->testAttribute(Qt::WA_DontShowOnScreen)) {
        return {};
    }
    const QWindow* handle = window->windowHandle();
    if (!handle || !handle->isExposed()) {
        return QStringLiteral("is not yet exposed on the screen");
    }
    // The widget's geometry as the window system placed it (no frame: the
    // suite's screen has no window manager).
    if (handle->geometry() != window->geometry()) {
        const QRect is = handle->geometry();
        return QStringLiteral("is not yet at its place (the window system shows it at %1,%2 "
                              "%3x%4)")
            .arg(is.x())
            .arg(is.y())
            .arg(is.width())
            .arg(is.height());
    }
    // The window system's own answer to which window shows at its middle: this
    // one, or another of ours shown over it.
    const QPoint middle = window->geometry().center();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->geometry().contains(middle)) {
        // With the middle off the screen there is no window to ask for there, so the matching
        // geometry has to be enough.
        return {};
    }
    const QWindow* shown = QGuiApplication::topLevelAt(middle);
    if (shown == handle) {
        return {};
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        // Another window of the program counts only if its own geometry also covers the middle;
        // otherwise the window system's answer does not yet fit the layout and the wait goes on.
        if (other != window && other->isVisible() && other->windowHandle() == shown &&
            other->geometry().contains(middle)) {
            return {};
        }
    }
    return QStringLiteral("is not yet shown at its middle %1,%2").arg(middle.x()).arg(middle.y());
}

QWidget* UnplacedWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only the window is returned; a caller that wants the reason asks UnplacedWhy again, and
        // the answer may have changed by then.
        if (!UnplacedWhy(window).isEmpty()) {
            return window;
        }
    }
    return nullptr;
}

QString UnreachableAtWhy(QWidget* widget, QPoint at) {
    // This also tests the middle of the widget, so a widget covered there is refused even when the
    // point itself is free.
    if (QString why = UnreachableWhy(widget); !why.isEmpty()) {
        return why;
    }
    if (!widget->rect().contains(at)) {
        return QStringLiteral("is not under the point %1,%2 of it").arg(at.x()).arg(at.y());
    }
    return MissedAtWhy(widget, widget->mapToGlobal(at));
}

QToolBar* OverflowBarOf(QObject* target) {
    if (auto* action = qobject_cast<QAction*>(target)) {
        for (QObject* shown : action->associatedObjects()) {
            // Only tool buttons are followed, and each goes through the widget branch below, so
            // the recursion is one level deep.
            if (QToolBar* bar =
                    qobject_cast<QToolButton*>(shown) ? OverflowBarOf(shown) : nullptr) {
                return bar;
            }
        }
        return nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(target);
    auto* bar = widget ? qobject_cast<QToolBar*>(widget->parentWidget()) : nullptr;
    // A button in the overflow is hidden while its bar is shown; any other combination is no
    // overflow.
    if (!bar || !bar->isVisible() || widget->isVisible()) {
        return nullptr;
    }
    for (QAction* item : bar->actions()) {
        // The action's own visibility tells the two cases apart: a button pushed into the overflow
        // still has a visible action, one hidden on purpose does not.
        if (bar->widgetForAction(item) == widget && item->isVisible()) {
            return bar;
        }
    }
    return nullptr;
}

// On success the menu is left open for the caller to act on the item, and why is not touched. Each
// failure after the popup hides the menu again, as FindStepTarget would otherwise search it first.
QAction* OverflowItem(QToolBar& bar, QObject* target, QString& why) {
    const QString name = bar.objectName().isEmpty() ? ShortClassName(&bar) : bar.objectName();
    // This is the object name Qt itself gives to a tool bar's extension button.
    auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!more || !more->isVisible()) {
        why = QStringLiteral("lies in the overflow of the tool bar %1, which shows no \"»\"")
                  .arg(name);
        return nullptr;
    }
    if (const QString moreWhy = UnreachableWhy(more); !moreWhy.isEmpty()) {
        why = QStringLiteral("lies in the overflow of the tool bar %1, whose \"»\" %2")
                  .arg(name, moreWhy);
        return nullptr;
    }
    QMenu* menu = more->menu();
    if (!menu) {
        why = QStringLiteral("lies in the overflow of the tool bar %1, whose \"»\" opens no menu")
                  .arg(name);
        return nullptr;
    }
    // The click on "»": the menu fills itself as it shows.
    menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    const QString wanted = target->objectName();
    for (QAction* item : menu->actions()) {
        const bool named =
            !wanted.isEmpty() && (item->objectName() == wanted ||
                                  (item->menu() && item->menu()->objectName() == wanted));
        if (item == target || named) {
            if (!item->isEnabled()) {
                menu->hide();
                why = QStringLiteral("is disabled in the \"»\" menu of the tool bar %1").arg(name);
                return nullptr;
            }
            return item;
        }
    }
    menu->hide();
    why = QStringLiteral("is not in the \"»\" menu of the tool bar %1").arg(name);
    return nullptr;
}

} // namespace tavix
