// The kinds of step a scenario takes, each acted as a user acts: where a user
// could not act (hidden, disabled, covered, off the screen, outside the open
// modal window, a cell value the editor refuses) the step fails and says why.

#include "Steps.h"

#include "Audit.h"
#include "Checks.h"
#include "Reach.h"

#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/CurveShift.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/CheckedCellDelegate.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tavix {

QString TStepReading::Expand(const std::string& text) const {
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("${SCENARIO}"), ScenarioDir);
    s.replace(QStringLiteral("${HOME}"), QDir::homePath());
    s.replace(QStringLiteral("${OUT}"), OutDir);
    return s;
}

namespace {

using json = nlohmann::json;

// In a scenario, why a user could not reach the widget now; empty when a user
// could (or the run is a picture's, whose steps may reach what is hidden).
QString Unreachable(const TScreenshotRun& run, QObject* target) {
    return run.Options().UserReach ? UnreachableWhy(target) : QString();
}

// A widget a text step names, where a user (or a picture's step, in the
// active window) finds it.
template <class W>
W* StepWidget(TScreenshotRun& run, const QString& name) {
    return run.Options().UserReach ? ForUser<W>(run.Window(), name)
                                   : Named<W>(run.ActiveWindow(), name);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

// ---- Commands and buttons

// The bar's "»" menu closed, as a click on its item closes it.
void CloseOverflow(QToolBar& bar) {
    auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (more && more->menu()) {
        more->menu()->hide();
    }
}

// Clicks a command that lies in a tool bar's overflow: "»" opens the bar's
// menu, then its item for the command.
void PressInOverflow(TScreenshotRun& run, QToolBar& bar, QObject* target, const QString& label) {
    QString why;
    QAction* item = OverflowItem(bar, target, why);
    if (!item) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
        return;
    }
    std::fprintf(stderr, "tavix --scenario: %s: through the \"»\" menu of the tool bar %s\n",
                 label.toLocal8Bit().constData(), bar.objectName().toLocal8Bit().constData());
    run.Next();
    CloseOverflow(bar);
    item->trigger();
}

// A main-window action, or a button or menu item of the active window: pressed
// on its shown button, through the "»" menu of the tool bar whose overflow
// holds it, or triggered in the menu that shows it.
void PressCommand(TScreenshotRun& run, const TScenarioStep& step) {
    QObject* target = run.FindStepTarget(step.Text);
    if (!target) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no command or button"));
        return;
    }
    auto* action = qobject_cast<QAction*>(target);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if ((action && !action->isEnabled()) || (button && !button->isEnabled())) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names a disabled command"));
        return;
    }
    if (run.Options().UserReach) {
        if (const QString why = UnreachableWhy(target); !why.isEmpty()) {
            if (QToolBar* bar = OverflowBarOf(target)) {
                PressInOverflow(run, *bar, target, step.Label);
                return;
            }
            run.FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
            return;
        }
        // A main-window action is pressed on its button, as a user presses it.
        if (action) {
            for (QObject* shown : action->associatedObjects()) {
                auto* own = qobject_cast<QAbstractButton*>(shown);
                if (own && UnreachableWhy(own).isEmpty()) {
                    button = own;
                    action = nullptr;
                    break;
                }
            }
        }
    }
    // The next step is due before this one acts: a modal window this step
    // opens runs its own event loop, and the next step runs inside it.
    run.Next();
    if (action) {
        // An item of an open popup menu: the click on it closes the menu.
        if (auto* menu = qobject_cast<QMenu*>(action->parent()); menu && menu->isVisible()) {
            menu->hide();
        }
        action->trigger();
    } else {
        button->click();
    }
}

// {"shortcut": KEYS}: the keys pressed on the active window, as a user presses
// them ("F1", "Ctrl+S"); the window's shortcuts take them as they take a user's.
std::string ReadShortcut(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 1 || !object["shortcut"].is_string() ||
        QKeySequence(QString::fromStdString(object["shortcut"].get<std::string>())).count() != 1) {
        return "a shortcut needs one key sequence (\"F1\", \"Ctrl+S\")";
    }
    step.Text = QString::fromStdString(object["shortcut"].get<std::string>());
    return {};
}

void PressShortcut(TScreenshotRun& run, const TScenarioStep& step) {
    const QKeyCombination keys = QKeySequence(step.Text)[0];
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        window = QApplication::activeWindow() ? QApplication::activeWindow() : &run.Window();
    }
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    run.Next();
    // QTest's key click goes through the shortcut map first, as a key from the
    // keyboard does.
    QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
}

// ---- Choices: NAME=VALUE

// A tree (a catalogue): the item whose data or text of the first column is the
// value becomes the current one; it must be shown (not hidden, nor under a
// hidden item), enabled and selectable.
bool ChooseTreeItem(TScreenshotRun& run, QTreeWidget& tree, const QString& value) {
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        bool matches = (*it)->data(0, Qt::UserRole).toString() == value || (*it)->text(0) == value;
        // A scenario may name a row by a code its window keeps in a hidden column.
        for (int c = 1; run.Options().UserReach && !matches && c < tree.columnCount(); ++c) {
            matches = (*it)->text(c) == value;
        }
        if (!matches) {
            continue;
        }
        if (run.Options().UserReach) {
            for (QTreeWidgetItem* up = *it; up; up = up->parent()) {
                if (up->isHidden()) {
                    run.FailStep(
                        ScreenshotStepFailed,
                        QStringLiteral("cannot be reached: the item \"%1\" is hidden").arg(value));
                    return true;
                }
            }
            const Qt::ItemFlags flags = (*it)->flags();
            if (!(flags & Qt::ItemIsEnabled) || !(flags & Qt::ItemIsSelectable)) {
                run.FailStep(ScreenshotStepFailed,
                             QStringLiteral("cannot be reached: the item \"%1\" is %2")
                                 .arg(value, flags & Qt::ItemIsEnabled
                                                 ? QStringLiteral("not selectable")
                                                 : QStringLiteral("disabled")));
                return true;
            }
        }
        tree.scrollToItem(*it);
        tree.setCurrentItem(*it);
        run.Next();
        return true;
    }
    return false;
}

// Pages: the page whose objectName or tab text is the value comes to the
// front; its tab must be shown and enabled.
bool ChoosePage(TScreenshotRun& run, QTabWidget& pages, const QString& value) {
    for (int i = 0; i < pages.count(); ++i) {
        if ((pages.widget(i)->objectName() == value || pages.tabText(i) == value) &&
            pages.isTabEnabled(i) && (!run.Options().UserReach || pages.isTabVisible(i))) {
            pages.setCurrentIndex(i);
            run.Next();
            return true;
        }
    }
    return false;
}

// The text a user types into an edit: a text its validator (an input mask,
// a number box's range) does not take leaves it without acceptable input.
bool TypeInto(QLineEdit& edit, const QString& value) {
    edit.selectAll();
    edit.insert(value);
    return edit.text() == value && edit.hasAcceptableInput();
}

// The item of a list that lies in a tool bar's overflow, chosen as a user
// chooses it: "»" opens the bar's menu, the list's submenu holds its items.
void ChooseInOverflow(TScreenshotRun& run, QToolBar& bar, QComboBox& list, int index) {
    QString why;
    QAction* sub = OverflowItem(bar, &list, why);
    QAction* item = nullptr;
    if (sub && !sub->menu()) {
        why =
            QStringLiteral("is no list in the \"»\" menu of the tool bar %1").arg(bar.objectName());
    } else if (sub) {
        const QList<QAction*> items = sub->menu()->actions();
        item = index < items.size() ? items[index] : nullptr;
        why = item && item->isEnabled()
                  ? QString()
                  : QStringLiteral("has no enabled item %1 in the \"»\" menu").arg(index);
    }
    if (!item || !why.isEmpty()) {
        CloseOverflow(bar);
        run.FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
        return;
    }
    std::fprintf(
        stderr, "tavix --scenario: the list %s: through the \"»\" menu of the tool bar %s\n",
        list.objectName().toLocal8Bit().constData(), bar.objectName().toLocal8Bit().constData());
    run.Next();
    CloseOverflow(bar);
    item->trigger();
}

void Choose(TScreenshotRun& run, const TScenarioStep& step) {
    const qsizetype equals = step.Text.indexOf('=');
    const QString name = step.Text.left(equals);
    const QString value = step.Text.mid(equals + 1);
    const auto fail = [&](const QString& what) { run.FailStep(ScreenshotStepFailed, what); };
    // In a scenario the widget must be one a user can reach now.
    const auto unreachable = [&](QWidget* widget) {
        const QString why = Unreachable(run, widget);
        if (!why.isEmpty()) {
            fail(QStringLiteral("cannot be reached: it %1").arg(why));
        }
        return !why.isEmpty();
    };
    if (auto* tree = StepWidget<QTreeWidget>(run, name)) {
        if (!unreachable(tree) && !ChooseTreeItem(run, *tree, value)) {
            fail(QStringLiteral("names no item of the tree"));
        }
        return;
    }
    if (auto* pages = StepWidget<QTabWidget>(run, name)) {
        if (!unreachable(pages) && !ChoosePage(run, *pages, value)) {
            fail(QStringLiteral("names no enabled page shown"));
        }
        return;
    }
    // A slider: its handle moved to the position, as a user drags it there.
    if (auto* slider = StepWidget<QAbstractSlider>(run, name)) {
        bool ok = false;
        const int position = value.toInt(&ok);
        if (unreachable(slider)) {
            return;
        }
        if (!ok || position < slider->minimum() || position > slider->maximum() ||
            !slider->isEnabled()) {
            return fail(QStringLiteral("moves an enabled slider to no position of its range"));
        }
        run.Next();
        slider->setSliderPosition(position);
        return;
    }
    // An edit or a number box: the value is typed into it, then the edit ends;
    // a box or an edit refuses a text its validator does not take.
    if (auto* box = StepWidget<QAbstractSpinBox>(run, name)) {
        if (unreachable(box)) {
            return;
        }
        auto* text = box->findChild<QLineEdit*>();
        if (!box->isEnabled() || box->isReadOnly() || !text) {
            return fail(QStringLiteral("names a box that takes no input"));
        }
        if (!TypeInto(*text, value) || !box->hasAcceptableInput()) {
            return fail(QStringLiteral("is no value of the box"));
        }
        box->interpretText();
        Q_EMIT box->editingFinished();
        return run.Next();
    }
    if (auto* edit = StepWidget<QLineEdit>(run, name)) {
        if (unreachable(edit)) {
            return;
        }
        if (!edit->isEnabled() || edit->isReadOnly()) {
            return fail(QStringLiteral("names an edit that takes no input"));
        }
        if (!TypeInto(*edit, value)) {
            return fail(QStringLiteral("types \"%1\", which the edit does not take").arg(value));
        }
        Q_EMIT edit->editingFinished();
        return run.Next();
    }
    // A text of several lines (a memo): typed into it, its text replaced.
    if (auto* memo = StepWidget<QPlainTextEdit>(run, name)) {
        if (unreachable(memo)) {
            return;
        }
        if (!memo->isEnabled() || memo->isReadOnly()) {
            return fail(QStringLiteral("names an edit that takes no input"));
        }
        memo->setFocus();
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keyClicks(memo, value);
        return run.Next();
    }
    auto* list = StepWidget<QComboBox>(run, name);
    int index = list ? list->findData(value) : -1;
    if (list && index < 0) {
        index = list->findText(value);
    }
    // A list that takes a text of its own (an editable box): a value that is no
    // item of it is typed into its edit, as a user types it.
    if (list && index < 0 && list->isEditable() && list->lineEdit() && list->isEnabled()) {
        if (unreachable(list)) {
            return;
        }
        if (!TypeInto(*list->lineEdit(), value)) {
            return fail(QStringLiteral("types \"%1\", which the list does not take").arg(value));
        }
        Q_EMIT list->lineEdit()->editingFinished();
        return run.Next();
    }
    if (index < 0 || !list->isEnabled()) {
        return fail(QStringLiteral("names no item of an enabled list"));
    }
    // A list in a tool bar's overflow: "»", then its submenu's item.
    if (QToolBar* bar =
            run.Options().UserReach && !list->isVisible() ? OverflowBarOf(list) : nullptr) {
        return ChooseInOverflow(run, *bar, *list, index);
    }
    if (unreachable(list)) {
        return;
    }
    if (!(list->model()->flags(list->model()->index(index, list->modelColumn())) &
          Qt::ItemIsEnabled)) {
        return fail(
            QStringLiteral("cannot be reached: the list's item \"%1\" is disabled").arg(value));
    }
    // The next step is due before the choice acts: a message box or window it
    // opens runs its own event loop, and the next step runs inside it.
    run.Next();
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

// ---- The plots

// Why a user could not press the plot at the axis values (x, y): outside its
// axes, off the screen, covered.
QString UnreachablePlotPointWhy(QCustomPlot& plot, double x, double y, QPointF& at) {
    at = QPointF(plot.xAxis->coordToPixel(x), plot.yAxis->coordToPixel(y));
    if (!plot.axisRect()->rect().contains(at.toPoint())) {
        return QStringLiteral("(%1, %2) lies outside the plot's axes").arg(x).arg(y);
    }
    const QString why = UnreachableAtWhy(&plot, at.toPoint());
    return why.isEmpty() ? why : QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(why);
}

// The same for a point a scenario gives as the axes show it (in the unit
// system's units, as a user reads it off the plot): converted to the plot's
// internal values first; the reason names the values as given.
QString UnreachableShownPointWhy(QCustomPlot& plot, double x, double y, QPointF& at) {
    const QString why = UnreachablePlotPointWhy(plot, AxisInternalValue(plot.xAxis, x),
                                                AxisInternalValue(plot.yAxis, y), at);
    const qsizetype end = why.indexOf(')');
    return why.isEmpty() || end < 0
               ? why
               : QStringLiteral("(%1, %2)%3").arg(x).arg(y).arg(why.mid(end + 1));
}

// The plot a plot step names, where a user would look for it; nullptr (the
// step failed, saying why) when there is none or a user could not reach it.
QCustomPlot* StepPlot(TScreenshotRun& run, const QString& name) {
    QCustomPlot* chart = run.Options().UserReach ? PlotForUser(run.Window(), name)
                                                 : Named<QCustomPlot>(run.ActiveWindow(), name);
    // A plot beside the active window (the popup of the current flow segment's
    // plot, a tool window) by its name or class, where a user would click it.
    if (!chart) {
        chart = PlotForUser(run.Window(), name);
    }
    if (!chart) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no plot"));
        return nullptr;
    }
    if (const QString why = Unreachable(run, chart); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the plot %1").arg(why));
        return nullptr;
    }
    return chart;
}

// The plot a step names and its measured points (and curves, when the step
// needs them); nullptr (the step failed, saying why) without them.
QCustomPlot* StepPlotGraphs(TScreenshotRun& run, const TScenarioStep& step, bool curves,
                            TPlotGraphs& graphs) {
    QCustomPlot* chart = StepPlot(run, step.Text);
    if (!chart) {
        return nullptr;
    }
    graphs = GraphsOf(*chart);
    if (!graphs.Points || (curves && graphs.Curves.empty())) {
        run.FailStep(ScreenshotStepFailed,
                     curves ? QStringLiteral("the plot shows no points or no curves")
                            : QStringLiteral("the plot shows no points"));
        return nullptr;
    }
    return chart;
}

// The left button pressed at one point, carried to another and released there.
// The plot's window brought in front as a user does before working in it (a
// press on a window behind another only brings it forward).
void BringForward(QWidget& widget) {
    QWidget* window = widget.window();
    if (window && QApplication::activeWindow() != window) {
        window->raise();
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }
}

void DragAcross(TScreenshotRun& run, QCustomPlot& chart, QPointF from, QPointF to) {
    BringForward(chart);
    // As for a button: the next step is due before the drag acts (a box it opens
    // runs its own loop).
    run.Next();
    SendMouse(&chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    SendMouse(&chart, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// "PLOT@X1,Y1:X2,Y2": a drag across the plot between two points given in its
// axis values as the axes show them (in the unit system's units); both ends must lie on the plot's
// axes, on the screen, uncovered.
void Drag(TScreenshotRun& run, const TScenarioStep& step) {
    const qsizetype at = step.Text.indexOf('@');
    const std::optional<std::array<double, 4>> v = ParseChartDrag(step.Text.mid(at + 1));
    if (!v) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no plot or no drag"));
        return;
    }
    QCustomPlot* chart = StepPlot(run, step.Text.left(at));
    if (!chart) {
        return;
    }
    QPointF from, to;
    const QString fromWhy = UnreachableShownPointWhy(*chart, (*v)[0], (*v)[1], from);
    const QString toWhy = UnreachableShownPointWhy(*chart, (*v)[2], (*v)[3], to);
    if (run.Options().UserReach && (!fromWhy.isEmpty() || !toWhy.isEmpty())) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the drag's %1 %2")
                         .arg(fromWhy.isEmpty() ? QStringLiteral("end") : QStringLiteral("start"),
                              fromWhy.isEmpty() ? toWhy : fromWhy));
        return;
    }
    DragAcross(run, *chart, from, to);
}

// A click step's plot and "at": [X, Y], or why the step cannot be read.
std::string ReadPlotClick(const json& object, const char* key, const char* what,
                          TScenarioStep& step) {
    const json& at = object.value("at", json());
    if (!object[key].is_string() || object.size() != 2 || !at.is_array() || at.size() != 2 ||
        !at[0].is_number() || !at[1].is_number()) {
        return std::string(what) + " needs a plot and \"at\": [X, Y]";
    }
    step.Text = QString::fromStdString(object[key].get<std::string>());
    return {};
}

// The plot of a click step, brought forward, and the point of its axis values
// (as the axes show them) on the plot's axes, on the screen, uncovered; none,
// the step failed, when the point cannot be reached.
QCustomPlot* ReachPlotClick(TScreenshotRun& run, const TScenarioStep& step, QPointF& at) {
    QCustomPlot* chart = StepPlot(run, step.Text);
    if (!chart) {
        return nullptr;
    }
    const double x = step.Fields["at"][0].get<double>(), y = step.Fields["at"][1].get<double>();
    if (const QString why = UnreachableShownPointWhy(*chart, x, y, at); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the click at %1").arg(why));
        return nullptr;
    }
    BringForward(*chart);
    run.Next();
    return chart;
}

std::string ReadDoubleClick(const json& object, const TStepReading&, TScenarioStep& step) {
    return ReadPlotClick(object, "double-click", "a double click", step);
}

// {"double-click": PLOT, "at": [X, Y]}: a double click at the axis values.
void DoubleClick(TScreenshotRun& run, const TScenarioStep& step) {
    QPointF at;
    QCustomPlot* chart = ReachPlotClick(run, step, at);
    if (!chart) {
        return;
    }
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        SendMouse(chart, type, at, Qt::LeftButton, held);
    }
}

std::string ReadDragOntoCurves(const json& object, const TStepReading&, TScenarioStep& step) {
    for (const auto& [field, value] : object.items()) {
        if (field != "drag-onto-curves" && field != "above") {
            return "a drag onto the curves has no field \"" + field + "\"";
        }
    }
    if (!object["drag-onto-curves"].is_string() ||
        (object.contains("above") && !object["above"].is_number())) {
        return "a drag onto the curves needs a plot and a number \"above\"";
    }
    step.Text = QString::fromStdString(object["drag-onto-curves"].get<std::string>());
    return {};
}

// {"drag-onto-curves": PLOT[, "above": Y]}: the measured points laid on the
// type curve they fit best, as a user lays them: the curve and the shift are
// found on what the plot shows (the points above Y, every curve drawn), then a
// point is pressed and dropped where the shift takes it; both ends must lie on
// the plot's axes, on the screen, uncovered.
void DragOntoCurves(TScreenshotRun& run, const TScenarioStep& step) {
    TPlotGraphs graphs;
    QCustomPlot* chart = StepPlotGraphs(run, step, true, graphs);
    if (!chart) {
        return;
    }
    const double above = step.Fields.value("above", 0.0);
    TPlotPoints points;
    for (const auto& [x, y] : GraphPoints(*graphs.Points)) {
        if (y > above) {
            points.emplace_back(x, y);
        }
    }
    std::vector<TPlotPoints> curves;
    for (const QCPGraph* curve : graphs.Curves) {
        curves.push_back(GraphPoints(*curve));
    }
    const TCurveShift best = BestCurveShift(curves, points);
    if (best.Curve < 0) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("the %1 points above %2 lie on no curve whole")
                         .arg(points.size())
                         .arg(above));
        return;
    }
    // The point pressed: the one nearest the middle of the points (in ln x)
    // whose both ends a user could reach.
    QString why = QStringLiteral("no point");
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const double middle = 0.5 * (std::log(points.front().first) + std::log(points.back().first));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::abs(std::log(points[a].first) - middle) <
               std::abs(std::log(points[b].first) - middle);
    });
    for (const std::size_t i : order) {
        const auto [x, y] = points[i];
        QPointF from, to;
        const QString fromWhy = UnreachablePlotPointWhy(*chart, x, y, from);
        const QString toWhy =
            UnreachablePlotPointWhy(*chart, x * std::exp(best.LogX), y * std::exp(best.LogY), to);
        if (fromWhy.isEmpty() && toWhy.isEmpty()) {
            std::fprintf(stderr,
                         "tavix --scenario: %s: the points onto curve %d (misfit %.3g), "
                         "(%g, %g) dragged to (%g, %g)\n",
                         step.Label.toLocal8Bit().constData(), best.Curve + 1,
                         std::sqrt(best.Misfit), x, y, x * std::exp(best.LogX),
                         y * std::exp(best.LogY));
            DragAcross(run, *chart, from, to);
            return;
        }
        why = fromWhy.isEmpty() ? toWhy : fromWhy;
    }
    run.FailStep(ScreenshotStepFailed,
                 QStringLiteral("cannot be reached: no drag onto curve %1 has both ends on the "
                                "plot (%2)")
                     .arg(best.Curve + 1)
                     .arg(why));
}

std::string ReadPointStep(const json& object, const char* kind, TScenarioStep& step) {
    if (!object[kind].is_string() || object.size() != 2 || !object.contains("x") ||
        !object["x"].is_number()) {
        return std::string("a ") + (std::string_view(kind) == "click-point" ? "click" : "hover") +
               " on a point needs a plot and \"x\": X";
    }
    step.Text = QString::fromStdString(object[kind].get<std::string>());
    return {};
}

std::string ReadClickPoint(const json& object, const TStepReading&, TScenarioStep& step) {
    return ReadPointStep(object, "click-point", step);
}

std::string ReadHoverPoint(const json& object, const TStepReading&, TScenarioStep& step) {
    return ReadPointStep(object, "hover-point", step);
}

// The plot a point step names and where on it the measured point nearest the
// time X is drawn (its graph drawn as points); nullptr (the step failed, saying
// why) when a user could not reach that point: off the plot's axes, off the
// screen or covered.
QCustomPlot* StepPlotPoint(TScreenshotRun& run, const TScenarioStep& step, QPointF& at) {
    TPlotGraphs graphs;
    QCustomPlot* chart = StepPlotGraphs(run, step, false, graphs);
    if (!chart) {
        return nullptr;
    }
    const double x = step.Fields["x"].get<double>();
    const TPlotPoints points = GraphPoints(*graphs.Points);
    const auto nearest =
        std::min_element(points.begin(), points.end(), [x](const auto& a, const auto& b) {
            return std::abs(a.first - x) < std::abs(b.first - x);
        });
    if (const QString why = UnreachablePlotPointWhy(*chart, nearest->first, nearest->second, at);
        !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the point %1").arg(why));
        return nullptr;
    }
    return chart;
}

// {"click-point": PLOT, "x": X}: a click on the measured point the plot shows
// nearest the time X, where it is drawn, as a user clicks what is on the screen.
void ClickPoint(TScreenshotRun& run, const TScenarioStep& step) {
    QPointF at;
    QCustomPlot* chart = StepPlotPoint(run, step, at);
    if (!chart) {
        return;
    }
    run.Next();
    SendMouse(chart, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(chart, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// {"hover-point": PLOT, "x": X}: the mouse, no button held, moved onto that
// point, as a user points at it to read its values.
void HoverPoint(TScreenshotRun& run, const TScenarioStep& step) {
    QPointF at;
    QCustomPlot* chart = StepPlotPoint(run, step, at);
    if (!chart) {
        return;
    }
    run.Next();
    SendMouse(chart, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

// The item of an open popup menu at the path ("SUBMENU/ITEM", by the items'
// object names): each submenu opened in turn and the item triggered, then the
// menus closed, as a click on the item closes them. Empty when it was done,
// else why not.
QString PickPopupItem(const QStringList& path) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QString why;
    for (qsizetype i = 0; menu && i < path.size() && why.isEmpty(); ++i) {
        QAction* item = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->objectName() == path[i] && a->isVisible()) {
                item = a;
            }
        }
        if (!item || !item->isEnabled()) {
            why = QStringLiteral("the menu has no enabled item %1").arg(path[i]);
        } else if (i + 1 < path.size()) {
            if (!item->menu()) {
                why = QStringLiteral("the item %1 opens no menu").arg(path[i]);
            } else {
                menu->setActiveAction(item);
                menu = item->menu();
            }
        } else {
            item->trigger();
        }
    }
    if (!menu && why.isEmpty()) {
        why = QStringLiteral("no menu opened");
    }
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    return why;
}

std::string ReadRightClick(const json& object, const TStepReading&, TScenarioStep& step) {
    const char* needs = "a right click needs a plot, and may have \"at\": [X, Y] and \"item\": "
                        "the path of the menu's item (\"SUBMENU/ITEM\")";
    for (const auto& [field, value] : object.items()) {
        if (field != "right-click" && field != "at" && field != "item") {
            return "a right click has no field \"" + field + "\"";
        }
    }
    const json& at = object.value("at", json::array({0, 0}));
    const json& item = object.value("item", json("-"));
    if (!object["right-click"].is_string() || !at.is_array() || at.size() != 2 ||
        !at[0].is_number() || !at[1].is_number() || !item.is_string() ||
        item.get<std::string>().empty()) {
        return needs;
    }
    step.Text = QString::fromStdString(object["right-click"].get<std::string>());
    return {};
}

// Where a right click without axis values goes: a spot of the plot's axes that
// shows no point (the middle of the axes, else a corner of them).
QPointF EmptySpotOf(QCustomPlot& chart) {
    const QRect axes = chart.axisRect()->rect();
    for (const QPointF& spot : {QPointF(axes.center()), QPointF(axes.topRight() + QPoint(-8, 8)),
                                QPointF(axes.bottomLeft() + QPoint(8, -8))}) {
        bool onPoint = false;
        for (int i = 0; i < chart.plottableCount() && !onPoint; ++i) {
            QCPAbstractPlottable* p = chart.plottable(i);
            const double d = p->visible() ? p->selectTest(spot, false) : -1;
            onPoint = d >= 0 && d < 8;
        }
        if (!onPoint) {
            return spot;
        }
    }
    return QPointF(axes.center());
}

// {"right-click": PLOT[, "at": [X, Y]][, "item": PATH]}: a right click on the
// plot, at those axis values or, without them, where it shows no point; the
// plot's window is brought in front first. With "item" the item of the menu
// the click opens is picked at PATH (by the items' object names) and the menus
// close; without it the menu stays open and a later step names its item, which
// a user's click on it closes.
void RightClick(TScreenshotRun& run, const TScenarioStep& step) {
    QCustomPlot* chart = StepPlot(run, step.Text);
    if (!chart) {
        return;
    }
    QPointF at;
    if (step.Fields.contains("at")) {
        const double x = step.Fields["at"][0].get<double>();
        const double y = step.Fields["at"][1].get<double>();
        if (const QString why = UnreachableShownPointWhy(*chart, x, y, at); !why.isEmpty()) {
            run.FailStep(ScreenshotStepFailed,
                         QStringLiteral("cannot be reached: the click at %1").arg(why));
            return;
        }
    } else {
        at = EmptySpotOf(*chart);
        if (const QString why = UnreachableAtWhy(chart, at.toPoint()); !why.isEmpty()) {
            run.FailStep(ScreenshotStepFailed,
                         QStringLiteral("cannot be reached: the plot %1").arg(why));
            return;
        }
    }
    BringForward(*chart);
    if (!step.Fields.contains("item")) {
        // A menu that runs its own loop plays the next step inside it.
        run.Next();
        SendMouse(chart, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        SendMouse(chart, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        return;
    }
    const QStringList path =
        QString::fromStdString(step.Fields["item"].get<std::string>()).split(QLatin1Char('/'));
    // A menu that runs its own loop has its item picked inside it; one that
    // only pops up is open once the click has returned.
    struct TPick {
        bool Due = true;
        bool Done = false;
        QString Why;
    };
    auto pick = std::make_shared<TPick>();
    QTimer::singleShot(0, &run, [path, pick] {
        if (pick->Due) {
            pick->Why = PickPopupItem(path);
            pick->Done = true;
        }
    });
    SendMouse(chart, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    SendMouse(chart, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    pick->Due = false;
    if (!pick->Done && QApplication::activePopupWidget()) {
        pick->Why = PickPopupItem(path);
        pick->Done = true;
    }
    if (!pick->Done) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("the right click opened no menu"));
        return;
    }
    if (!pick->Why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed, pick->Why);
        return;
    }
    run.Next();
}

// ---- Tables

std::string ReadHeader(const json& object, const TStepReading&, TScenarioStep& step) {
    if (!object["header"].is_string() || object.size() != 2 || !object.contains("section") ||
        !object["section"].is_number_integer()) {
        return "a header click needs a table and \"section\": N";
    }
    step.Text = QString::fromStdString(object["header"].get<std::string>());
    return {};
}

// {"header": TABLE, "section": N}: a click on the column's header.
void ClickHeader(TScreenshotRun& run, const TScenarioStep& step) {
    auto* view = ForUser<QAbstractItemView>(run.Window(), step.Text);
    QHeaderView* header = nullptr;
    if (auto* table = qobject_cast<QTableView*>(view)) {
        header = table->horizontalHeader();
    } else if (auto* tree = qobject_cast<QTreeView*>(view)) {
        header = tree->header();
    }
    const int section = step.Fields["section"].get<int>();
    if (!header || section < 0 || section >= header->count()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no table or no column of it"));
        return;
    }
    if (const QString why = UnreachableWhy(header); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the header %1").arg(why));
        return;
    }
    const int left = header->sectionViewportPosition(section);
    const int width = header->sectionSize(section);
    if (header->isSectionHidden(section) || left < 0 || left + width / 2 > header->width()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the column %1 is not shown").arg(section));
        return;
    }
    run.Next();
    const QPointF at(left + width / 2.0, header->height() / 2.0);
    SendMouse(header->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(header->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The fields of a cell step: the table, "row" and "column" from 0, and the one
// field of its own (a text "value", or "checked": true or false).
std::string ReadCell(const json& object, const char* kind, const char* field, bool text,
                     TScenarioStep& step) {
    if (!object[kind].is_string() || object.size() != 4 || !object.contains("row") ||
        !object["row"].is_number_integer() || !object.contains("column") ||
        !object["column"].is_number_integer() || !object.contains(field) ||
        !(text ? object[field].is_string() : object[field].is_boolean())) {
        return text ? "a cell needs a table, \"row\", \"column\" and a text \"value\""
                    : "a tick needs a table, \"row\", \"column\" and \"checked\": true or false";
    }
    step.Text = QString::fromStdString(object[kind].get<std::string>());
    return {};
}

// {"cell": ..., "value": TEXT} types; {"cell": ..., "item": TEXT} chooses the
// item of the cell's drop-down.
std::string ReadTypedCell(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.contains("item")) {
        // An item named in each language the scenario runs in: a list of texts.
        json one = object;
        if (object["item"].is_array() && !object["item"].empty() &&
            std::all_of(object["item"].begin(), object["item"].end(),
                        [](const json& text) { return text.is_string(); })) {
            one["item"] = object["item"].front();
        }
        const std::string why = ReadCell(one, "cell", "item", true, step);
        return why.empty() ? why
                           : "a cell needs a table, \"row\", \"column\" and a text \"value\" "
                             "or \"item\"";
    }
    return ReadCell(object, "cell", "value", true, step);
}

std::string ReadTick(const json& object, const TStepReading&, TScenarioStep& step) {
    return ReadCell(object, "tick", "checked", false, step);
}

std::string ReadSelect(const json& object, const TStepReading&, TScenarioStep& step) {
    if (!object["select"].is_string() || object.size() != 3 || !object.contains("row") ||
        !object["row"].is_number_integer() || !object.contains("column") ||
        !object["column"].is_number_integer()) {
        return "a selection needs a table, \"row\" and \"column\"";
    }
    step.Text = QString::fromStdString(object["select"].get<std::string>());
    return {};
}

// The table cell a step names, made current and shown on screen where a user
// could act on it; nullptr (the step failed, saying why) otherwise.
QAbstractItemView* ShownCell(TScreenshotRun& run, const TScenarioStep& step, QModelIndex& index) {
    auto* view = ForUser<QAbstractItemView>(run.Window(), step.Text);
    QAbstractItemModel* model = view ? view->model() : nullptr;
    index = model ? model->index(step.Fields["row"].get<int>(), step.Fields["column"].get<int>())
                  : QModelIndex();
    if (!index.isValid()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no table or no cell of it"));
        return nullptr;
    }
    if (const QString why = UnreachableWhy(view); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the table %1").arg(why));
        return nullptr;
    }
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    if (cell.isEmpty() || !view->viewport()->rect().contains(cell.center()) ||
        !UnreachableAtWhy(view->viewport(), cell.center()).isEmpty()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the cell is not shown"));
        return nullptr;
    }
    view->setCurrentIndex(index);
    return view;
}

// {"cell": TABLE, "row": R, "column": C, "value": TEXT}: the value typed into
// the cell's editor (the view's delegate makes it, with its validator) and
// the edit ended with Return; a value the editor does not take, or a checked
// cell refuses, fails the step and leaves the cell as it was. With "item": TEXT in place of "value"
// the cell's editor must be a drop-down (the import's unit column), and the item of that text is
// chosen in it.
void TypeIntoCell(TScreenshotRun& run, const TScenarioStep& step) {
    QModelIndex index;
    QAbstractItemView* view = ShownCell(run, step, index);
    if (!view) {
        return;
    }
    if (!(view->model()->flags(index) & Qt::ItemIsEditable) ||
        view->editTriggers() == QAbstractItemView::NoEditTriggers) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names a cell that takes no input"));
        return;
    }
    view->edit(index);
    QWidget* editor = view->indexWidget(index);
    const bool item = step.Fields.contains("item");
    // The texts the step may mean: an item given in each language is the one of
    // them the drop-down holds.
    QStringList texts;
    const json& field = step.Fields[item ? "item" : "value"];
    for (const json& text : field.is_array() ? field : json::array({field})) {
        texts << QString::fromStdString(text.get<std::string>());
    }
    QString value = texts.front();
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line && editor) {
        line = editor->findChild<QLineEdit*>();
    }
    auto* list = qobject_cast<QComboBox*>(editor);
    if (item && !list) {
        if (editor) {
            SendKey(editor, Qt::Key_Escape);
        }
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names a cell without a drop-down"));
        return;
    }
    bool taken = false;
    if (item) {
        for (const QString& text : texts) {
            if (list->findText(text) >= 0) {
                value = text;
                break;
            }
        }
        const int k = list->findText(value);
        if (k < 0) {
            SendKey(editor, Qt::Key_Escape);
            run.FailStep(ScreenshotStepFailed,
                         QStringLiteral("the cell's drop-down has no item \"%1\"").arg(value));
            return;
        }
        list->setCurrentIndex(k);
        taken = true;
    } else if (list && !list->isEditable()) {
        const int item = list->findText(value);
        taken = item >= 0;
        list->setCurrentIndex(std::max(item, list->currentIndex()));
    } else if (line) {
        taken = TypeInto(*line, value);
        if (auto* box = qobject_cast<QAbstractSpinBox*>(editor)) {
            taken = taken && box->hasAcceptableInput();
        }
    } else {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("names a cell whose editor takes no typing (%1)")
                         .arg(editor ? ShortClassName(editor) : QStringLiteral("none")));
        return;
    }
    if (!taken) {
        SendKey(editor, Qt::Key_Escape);
        run.FailStep(
            ScreenshotStepFailed,
            QStringLiteral("types \"%1\", which the cell's editor does not take").arg(value));
        return;
    }
    run.Next();
    QPointer<QWidget> open(editor);
    SendKey(editor, Qt::Key_Return);
    // A checked cell refuses a value out of its range by staying in edit with
    // the text, its refusal at the cell: the step fails with that refusal.
    if (open && open->property("invalid").toBool()) {
        const QString why = TCheckedCellDelegate::RefusalOf(open);
        SendKey(open, Qt::Key_Escape);
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("types \"%1\", which the cell refuses: %2").arg(value, why));
    }
}

// {"select": TABLE, "row": R, "column": C}: a click on the cell, as a user
// chooses a row of a list (the cell must be shown and uncovered).
void SelectCell(TScreenshotRun& run, const TScenarioStep& step) {
    QModelIndex index;
    QAbstractItemView* view = ShownCell(run, step, index);
    if (!view) {
        return;
    }
    run.Next();
    const QPointF at = view->visualRect(index).center();
    SendMouse(view->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// {"tick": TABLE, "row": R, "column": C, "checked": B}: the cell's check box
// ticked or cleared with the space key on the current cell, as a user toggles
// it (the view's delegate takes the key); the cell must take a tick and be
// enabled, and a box already as the step says is left so.
void TickCell(TScreenshotRun& run, const TScenarioStep& step) {
    QModelIndex index;
    QAbstractItemView* view = ShownCell(run, step, index);
    if (!view) {
        return;
    }
    QAbstractItemModel* model = view->model();
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) ||
        !model->data(index, Qt::CheckStateRole).isValid()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names a cell without a check box"));
        return;
    }
    const bool wanted = step.Fields["checked"].get<bool>();
    if ((model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked) != wanted) {
        SendKey(view, Qt::Key_Space);
    }
    if ((model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked) != wanted) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("left the check box as it was"));
        return;
    }
    run.Next();
}

// ---- The run's own steps

std::string ReadAnswer(const json& object, const TStepReading& reading, TScenarioStep& step) {
    if (object.size() != 1 || !object["answer-file"].is_string()) {
        return "an answer needs a file: {\"answer-file\": PATH}";
    }
    step.Text = reading.Expand(object["answer-file"].get<std::string>());
    return {};
}

// {"answer-file": PATH}: the answer the next file dialog takes.
void QueueAnswer(TScreenshotRun& run, const TScenarioStep& step) {
    QueueFileDialogAnswer(ToUtf8(step.Text));
    run.Next(0);
}

std::string ReadKill(const json& object, const TStepReading&, TScenarioStep&) {
    return object.size() == 1 && object["kill"] == true ? std::string()
                                                        : "a kill is {\"kill\": true}";
}

// {"kill": true}: the program ends at once by SIGKILL, as a crash or a kill
// ends it (nothing saved, no window closed).
void Kill(TScreenshotRun&, const TScenarioStep& step) {
    std::fprintf(stderr, "tavix --scenario: %s: killed\n", step.Label.toLocal8Bit().constData());
    std::fflush(stderr);
    ::raise(SIGKILL);
}

std::string ReadWait(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 1 || !object["wait"].is_number() || object["wait"].get<double>() <= 0 ||
        object["wait"].get<double>() > 60) {
        return "a wait is {\"wait\": SECONDS}, more than 0 and at most 60";
    }
    step.Fields = object;
    return {};
}

// {"wait": SECONDS}: the program left to itself for that long, as a user who
// pauses leaves it (what it does on its own clock happens meanwhile).
void Wait(TScreenshotRun& run, const TScenarioStep& step) {
    run.Next(static_cast<int>(step.Fields["wait"].get<double>() * 1000));
}

std::string ReadPicture(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 1 || !object["picture"].is_string()) {
        return "a picture needs a name: {\"picture\": NAME}";
    }
    step.Text = QString::fromStdString(object["picture"].get<std::string>());
    return {};
}

// {"picture": NAME}: the screen kept as OUT/NAME.png.
void KeepPicture(TScreenshotRun& run, const TScenarioStep& step) {
    const QString file = QDir(run.Options().OutDir).filePath(step.Text + QStringLiteral(".png"));
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(file, "PNG")) {
        run.FailStep(ScenarioCheckFailed, QStringLiteral("cannot keep the picture %1").arg(file));
        return;
    }
    run.Next(0);
}

std::string ReadCheck(const json& object, const TStepReading& reading, TScenarioStep& step) {
    if (const std::string problem = CheckProblem(object); !problem.empty()) {
        return problem;
    }
    for (const char* field : {"path", "file"}) {
        if (object.contains(field) && object[field].is_string()) {
            step.Fields[field] = ToUtf8(reading.Expand(object[field].get<std::string>()));
        }
    }
    // The true response an exported one is read against.
    if (object.contains("response") && object["response"].is_object() &&
        object["response"].contains("truth") && object["response"]["truth"].is_string()) {
        step.Fields["response"]["truth"] =
            ToUtf8(reading.Expand(object["response"]["truth"].get<std::string>()));
    }
    // The gauge record a stored objective is summed afresh on.
    if (object.contains("tavix") && object["tavix"].is_object() &&
        object["tavix"].contains("objective") && object["tavix"]["objective"].is_object() &&
        object["tavix"]["objective"].contains("record") &&
        object["tavix"]["objective"]["record"].is_string()) {
        step.Fields["tavix"]["objective"]["record"] =
            ToUtf8(reading.Expand(object["tavix"]["objective"]["record"].get<std::string>()));
    }
    return {};
}

// {"check": KIND, ...}: a row of the check table (Checks.cpp).
void Check(TScreenshotRun& run, const TScenarioStep& step) {
    if (const QString differed = run.EvaluateCheck(step.Fields); !differed.isEmpty()) {
        run.FailStep(ScenarioCheckFailed, differed);
        return;
    }
    run.Next(0);
}

// ---- A text a number box refuses

// {"refused": BOX, "text": TEXT}: the text typed into the number box, then the
// edit ended as leaving the field ends it; the box must refuse it (its refusal
// shows at the field, its old value stays). A box that takes the text fails
// the step.
std::string ReadRefused(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 2 || !object["refused"].is_string() || !object.contains("text") ||
        !object["text"].is_string()) {
        return "a refused text is written {\"refused\": BOX, \"text\": TEXT}";
    }
    step.Text = QString::fromStdString(object["refused"].get<std::string>());
    step.Fields = object;
    return {};
}

void TypeRefused(TScreenshotRun& run, const TScenarioStep& step) {
    auto* box = StepWidget<TNumberBox>(run, step.Text);
    if (!box) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no number box shown"));
        return;
    }
    if (const QString why = Unreachable(run, box); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
        return;
    }
    if (!box->isEnabled() || box->isReadOnly()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names a box that takes no input"));
        return;
    }
    const QString text = QString::fromStdString(step.Fields["text"].get<std::string>());
    box->setFocus();
    TypeInto(*box->Edit(), text);
    if (box->EndEdit()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("took \"%1\", which it was to refuse").arg(text));
        return;
    }
    run.Next();
}

// ---- The active window's close button; a menu opened

// {"close-window": true}: the active modal window's close button in its title bar.
std::string ReadCloseWindow(const json& object, const TStepReading&, TScenarioStep&) {
    return object.size() == 1 && object["close-window"] == true
               ? std::string()
               : "a window is closed by {\"close-window\": true}";
}

void CloseActiveWindow(TScreenshotRun& run, const TScenarioStep&) {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("no modal window is open to close"));
        return;
    }
    if (!(window->windowFlags() & Qt::WindowCloseButtonHint) &&
        (window->windowFlags() & Qt::CustomizeWindowHint)) {
        run.FailStep(
            ScreenshotStepFailed,
            QStringLiteral("the window \"%1\" has no close button").arg(window->windowTitle()));
        return;
    }
    run.Next();
    window->close();
}

// {"open-menu": NAME}: a menu of the menu bar opens as its title is clicked; a
// submenu as its item in the open menu above is.
std::string ReadOpenMenu(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 1 || !object["open-menu"].is_string()) {
        return "a menu is opened by {\"open-menu\": NAME}";
    }
    step.Text = QString::fromStdString(object["open-menu"].get<std::string>());
    return {};
}

void OpenMenuNamed(TScreenshotRun& run, const TScenarioStep& step) {
    auto* menu = run.Window().findChild<QMenu*>(step.Text);
    QMenuBar* bar = run.Window().menuBar();
    if (!menu || !bar) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no menu of the main window"));
        return;
    }
    QAction* opener = menu->menuAction();
    if (bar->actions().contains(opener)) {
        run.Next();
        bar->setActiveAction(opener);
        return;
    }
    QMenu* above = nullptr;
    for (QObject* shown : opener->associatedObjects()) {
        if (auto* m = qobject_cast<QMenu*>(shown); m && m->isVisible()) {
            above = m;
        }
    }
    if (!above) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("is a submenu of no open menu (open the menu above first)"));
        return;
    }
    run.Next();
    above->setActiveAction(opener);
    if (!menu->isVisible()) {
        menu->popup(above->mapToGlobal(above->actionGeometry(opener).topRight()));
    }
}

// ---- A button pressed while the work of the step before runs

// {"while-working": NAME}: the button NAME of the open modal window pressed
// while the work the step before started still runs (a fit's Stop), where a
// user could press it; the step fails when that work has already ended. The
// run does not wait for the work before this step (StepActsWhileWorking).
// With "after-engines": N the button is pressed once N engines of the
// matching window's chain have ended (its property "EnginesEnded") and the
// fit still runs, as a user who watches the engines' lines does.
std::string ReadWhileWorking(const json& object, const TStepReading&, TScenarioStep& step) {
    const bool after = object.contains("after-engines");
    if (object.size() != (after ? 2u : 1u) || !object["while-working"].is_string() ||
        (after && !(object["after-engines"].is_number_integer() &&
                    object["after-engines"].get<int>() >= 1))) {
        return "a button pressed during work is {\"while-working\": NAME} or "
               "{\"while-working\": NAME, \"after-engines\": N}";
    }
    step.Text = QString::fromStdString(object["while-working"].get<std::string>());
    step.Fields = object;
    return {};
}

void PressWhileWorking(TScreenshotRun& run, const TScenarioStep& step) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->property("WorkRunning").toBool()) {
        run.FailStep(ScreenshotStepFailed,
                     QStringLiteral("finds no work running in an open window (it ended before)"));
        return;
    }
    if (const int engines = step.Fields.value("after-engines", 0);
        modal->property("EnginesEnded").toInt() < engines) {
        // Looked at again shortly; the work ending first fails the step above.
        QTimer::singleShot(20, &run, [&run, step] { PressWhileWorking(run, step); });
        return;
    }
    auto* button = Named<QAbstractButton>(modal, step.Text);
    if (!button) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("names no button of the open window"));
        return;
    }
    if (const QString why = UnreachableWhy(button); !why.isEmpty()) {
        run.FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
        return;
    }
    run.Next();
    button->click();
}

} // namespace

// {"audit": {"known": [...], "skip": [...]}}: the audit run (Audit.h) over every
// window the command table reaches; "skip" names commands and buttons it leaves.
std::string ReadAudit(const json& object, const TStepReading&, TScenarioStep& step) {
    if (object.size() != 1 || !object["audit"].is_object()) {
        return "an audit is {\"audit\": {\"known\": [...], \"skip\": [...]}}";
    }
    const json& audit = object["audit"];
    for (const char* field : {"known", "skip"}) {
        if (audit.contains(field) && !audit[field].is_array()) {
            return std::string("an audit's \"") + field + "\" is a list";
        }
    }
    for (const auto& name : audit.value("skip", json::array())) {
        if (!name.is_string()) {
            return "an audit's \"skip\" lists names";
        }
    }
    for (const auto& known : audit.value("known", json::array())) {
        if (!known.is_object() || !known.contains("contains") || !known["contains"].is_string() ||
            !known.contains("reason") || !known["reason"].is_string()) {
            return "a known fault of an audit needs its \"contains\" and its \"reason\"";
        }
    }
    step.Fields = audit;
    return {};
}

const std::vector<TStepKind>& StepKinds() {
    static const std::vector<TStepKind> kinds = {
        // Written as texts (TextStep).
        {"command", nullptr, PressCommand},
        {"choose", nullptr, Choose},
        {"drag", nullptr, Drag},
        // Written as objects, in the order a step's key is looked for.
        {"answer-file", ReadAnswer, QueueAnswer},
        {"kill", ReadKill, Kill},
        {"wait", ReadWait, Wait},
        {"picture", ReadPicture, KeepPicture},
        {"shortcut", ReadShortcut, PressShortcut},
        {"close-window", ReadCloseWindow, CloseActiveWindow},
        {"open-menu", ReadOpenMenu, OpenMenuNamed},
        {"while-working", ReadWhileWorking, PressWhileWorking},
        {"double-click", ReadDoubleClick, DoubleClick},
        {"right-click", ReadRightClick, RightClick},
        {"click-point", ReadClickPoint, ClickPoint},
        {"hover-point", ReadHoverPoint, HoverPoint},
        {"drag-onto-curves", ReadDragOntoCurves, DragOntoCurves},
        {"header", ReadHeader, ClickHeader},
        {"cell", ReadTypedCell, TypeIntoCell},
        {"tick", ReadTick, TickCell},
        {"select", ReadSelect, SelectCell},
        {"refused", ReadRefused, TypeRefused},
        {"check", ReadCheck, Check},
        {"audit", ReadAudit, StartAudit},
    };
    return kinds;
}

const TStepKind* FindStepKind(const std::string& name) {
    for (const TStepKind& kind : StepKinds()) {
        if (name == kind.Name) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace tavix
