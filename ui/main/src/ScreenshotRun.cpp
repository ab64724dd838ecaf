/*
 * Drives the program's windows through a list of steps from the command line or a scenario file,
 * then either reports that the scenario passed or saves a picture of the screen.
 * ParseScreenshotOptions builds the options, Start sets the language, and from there RunNext takes
 * one step per timer shot, so the event loop runs in between. The steps share Next_, which is
 * moved on before a step acts, and Done_, which silences timers that are still due once the run
 * has ended. A step either puts RunNext on a timer or goes to FailStep. Scenario runs also wait
 * for background work and demand that a user could reach each widget they act on, while plain runs
 * finish through GrabWhenIdle and Grab.
 */
#include "tavix/ui/main/ScreenshotRun.h"

#include "tavix/analyses/MicroInjection.h"
#include "tavix/core/DmMain.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/NumberFormat.h"
#include "tavix/document/DataManager.h"
#include "tavix/model/FlowSegment.h"
#include "tavix/model/Model.h"
#include "tavix/ui/charts/BaseChart.h"
#include "tavix/ui/charts/ChartSeries.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/charts/SeriesManager.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/Help.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/AnalysisPlotsForm.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace tavix {
namespace {

// Time for a window opened by a step to show and lay itself out, ms.
constexpr int SettleMs = 300;

// The widget of a class and name inside window (nullptr without a window).
template <class W>
W* Named(QWidget* window, const QString& name) {
    // findChild searches the descendants at any depth but not the window itself. The null test
    // lets callers pass the content of a sub-window without checking it first.
    return window ? window->findChild<W*>(name) : nullptr;
}

// A scenario's widget by name where a user would look for it: the open modal
// window; else the active sub-window, the main window's own widgets, then the
// other windows shown (tool windows).
template <class W>
W* ForUser(TMainFrm& main, const QString& name) {
    // An open modal window ends the search even when it holds no such widget. The windows behind
    // it take no input while it is open, so falling through to them would find something a user
    // cannot touch.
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
    // The main window is among the top-level widgets too, and is skipped because it was searched
    // just above. Windows that are closed or hidden are passed over.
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
QString ShortClassName(const QObject* object) {
    // For "tavix::TBaseChart" the last colon is at index 6, so mid(7) leaves "TBaseChart". A class
    // outside any namespace has no colon: lastIndexOf gives -1 and mid(0) keeps the whole name.
    const QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The plots of a window named by objectName or class, the shown ones first.
QCustomPlot* PlotIn(QWidget* window, const QString& name) {
    if (!window) {
        return nullptr;
    }
    // Keeps the first hidden match while the loop goes on looking for a shown one. It is returned
    // only when no match is visible, so callers that need a plot on the screen have to test
    // isVisible or ask UnreachableWhy.
    QCustomPlot* hidden = nullptr;
    for (QCustomPlot* plot : window->findChildren<QCustomPlot*>()) {
        if (plot->objectName() == name || ShortClassName(plot) == name) {
            if (plot->isVisible()) {
                return plot;
            }
            hidden = hidden ? hidden : plot;
        }
    }
    return hidden;
}

// A scenario's plot where a user would look for it (as ForUser).
QCustomPlot* PlotForUser(TMainFrm& main, const QString& name) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return PlotIn(modal, name);
    }
    // In the active sub-window only a visible plot ends the search. A hidden one there, for
    // example on another page, must not win over a plot of the same name or class shown elsewhere.
    if (QMdiSubWindow* child = main.MdiArea()->activeSubWindow()) {
        if (QCustomPlot* plot = PlotIn(child->widget(), name); plot && plot->isVisible()) {
            return plot;
        }
    }
    // The main window's match may be hidden. The loop below keeps replacing it with matches of the
    // other shown windows until it holds a visible one. The result can still be a hidden plot,
    // which lets the caller say why it cannot be reached instead of claiming that it does not
    // exist.
    QCustomPlot* found = PlotIn(&main, name);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != &main && (!found || !found->isVisible())) {
            if (QCustomPlot* plot = PlotIn(window, name)) {
                found = plot;
            }
        }
    }
    return found;
}

// The text of a message box (ours or Qt's), empty for any other window.
QString MessageBoxText(QWidget* window) {
    // The cast also fails on a null pointer, so a caller may pass the active modal widget without
    // testing it. An empty result therefore covers no window, a window of another kind, and a
    // message box with no text.
    if (auto* own = qobject_cast<Tzzmessagebox*>(window)) {
        return own->Label()->text();
    }
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        return box->text();
    }
    return {};
}

} // namespace

// There are three outcomes. Options are returned when the arguments are complete. Nullopt with an
// empty error means the program was not asked for a run and should start as usual. Nullopt with a
// text in error means a run was asked for but the arguments are wrong, so the caller must look at
// error to tell the last two apart.
std::optional<TScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args,
                                                         std::string& error) {
    error.clear();
    bool wanted = false;
    // A pass of its own comes first so that an ordinary command line is left alone: without
    // --screenshot or --scenario, an option unknown here is not reported as an error.
    for (const std::string& arg : args) {
        wanted = wanted || arg == "--screenshot" || arg == "--scenario";
    }
    if (!wanted) {
        return std::nullopt;
    }
    TScreenshotOptions options;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--screenshot" || arg == "--language" || arg == "--step" ||
                                arg == "--answer-file" || arg == "--scenario" || arg == "--out";
        // This one test covers the options that take a value, and it is what keeps each args[++i]
        // below within the vector. With "--screenshot" as the last of three arguments, i is 2 and
        // 2 + 1 >= 3 gives the error.
        if (takesValue && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--screenshot") {
            options.File = QString::fromLocal8Bit(args[++i].c_str());
            haveFile = true;
        } else if (arg == "--scenario") {
            options.Scenario = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--out") {
            options.OutDir = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--language") {
            options.Language = args[++i];
        } else if (arg == "--step" || arg == "--answer-file") {
            // Steps and file dialog answers go into one list in the order they were typed. That
            // order matters, because an answer has to be queued before the step that opens the
            // dialog asking for it.
            TScreenshotOptions::TStep step;
            step.AnswerFile = arg == "--answer-file";
            step.Text = QString::fromLocal8Bit(args[++i].c_str());
            step.Label = QStringLiteral("step \"%1\"").arg(step.Text);
            options.Steps.push_back(std::move(step));
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.Document.isEmpty()) {
            // The first argument that is no option is the document to open; a second one is an
            // error. The test for "--" comes before, so a mistyped option is not taken for a file
            // name.
            options.Document = QString::fromLocal8Bit(arg.c_str());
        } else {
            error = "more than one document: " + arg;
            return std::nullopt;
        }
    }
    if (!options.Scenario.isEmpty()) {
        // This has to be tested before LoadScenario gets the options to fill in. Afterwards steps
        // from the command line could no longer be told from those of the scenario.
        if (haveFile || !options.Steps.empty()) {
            error = "--scenario takes its steps from its file, without --screenshot or --step";
            return std::nullopt;
        }
        // Without --out the current folder takes what the run writes: the pictures of "picture"
        // steps, the screen of a failed step, and the folder handed to the reader of the "file"
        // check.
        if (options.OutDir.isEmpty()) {
            options.OutDir = QDir::currentPath();
        }
        if (!LoadScenario(options.Scenario, options, error)) {
            return std::nullopt;
        }
        return options;
    }
    // An empty file name counts as none, since --screenshot "" sets haveFile but gives nothing to
    // write to.
    if (!haveFile || options.File.isEmpty()) {
        error = "--screenshot needs a file";
        return std::nullopt;
    }
    if (options.Language.empty()) {
        error = "--screenshot needs --language";
        return std::nullopt;
    }
    return options;
}

// The window is held by reference and not owned, so it must outlive the run. The options are moved
// in and stay with the run, because the steps are read from them one by one long after the
// constructor has returned.
TScreenshotRun::TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent)
    : QObject(parent), Window_(window), Options_(std::move(options)) {}

// The language is switched before anything else, so that the steps meet captions and messages in
// the language they were written for. The method returns at once; the steps run later, out of the
// event loop.
void TScreenshotRun::Start() {
    Window_.LanguageMenu_Click(Options_.Language);
    if (!Options_.Scenario.isEmpty()) {
        // The scenario is written for its screen: on another size a widget it
        // reaches might be hidden or off the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen the size is the default QSize, -1 by -1, which equals no size a
        // scenario would ask for, so the run ends here with a message instead of failing at its
        // first widget.
        const QSize size = screen ? screen->geometry().size() : QSize();
        if (size != QSize(Options_.ScreenWidth, Options_.ScreenHeight)) {
            Finish(ScreenshotStepFailed,
                   QStringLiteral("the scenario is written for a %1x%2 screen, "
                                  "the run has %3x%4")
                       .arg(Options_.ScreenWidth)
                       .arg(Options_.ScreenHeight)
                       .arg(size.width())
                       .arg(size.height()));
            return;
        }
    }
    // The first step waits as long as the others do, which gives the window time to lay itself out
    // again after the change of language.
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
}

// Finds what a plain name in a step presses: a QAbstractButton or a QAction, and no other type,
// which RunStep and the "enabled" check rely on. The first match wins, from the window in front to
// the ones behind. Unlike ForUser, a miss in the modal window does not end the search. In a
// scenario UnreachableWhy then turns down a target behind that window.
QObject* TScreenshotRun::FindStepTarget(const QString& name) const {
    const auto buttonIn = [&](QWidget* window) -> QObject* {
        if (!window) {
            return nullptr;
        }
        // findChild does not look at the window itself, so a window that is itself the button has
        // to be compared here.
        if (window->objectName() == name && qobject_cast<QAbstractButton*>(window)) {
            return window;
        }
        return window->findChild<QAbstractButton*>(name);
    };
    // The active window's own commands: its buttons, then the items of its menus
    // (a menu bar's, a tool button's, a table's context menu).
    const auto commandIn = [&](QWidget* window) -> QObject* {
        // A button goes before an action of the same name in the same window, as it is the thing a
        // user would click.
        if (QObject* button = buttonIn(window)) {
            return button;
        }
        return window ? window->findChild<QAction*>(name) : nullptr;
    };
    if (QObject* target = commandIn(QApplication::activeModalWidget())) {
        return target;
    }
    if (QMdiSubWindow* child = Window_.MdiArea()->activeSubWindow()) {
        if (QObject* target = commandIn(child->widget())) {
            return target;
        }
    }
    // The main window's own lookup of commands goes before its menu items and buttons, so a
    // command's name finds the command even when a button in the window carries that name as well.
    if (QAction* action = Window_.Action(ToUtf8(name))) {
        return action;
    }
    // The items of the main window's menus (the language and unit choices).
    if (QMenuBar* bar = Window_.menuBar()) {
        if (QAction* item = bar->findChild<QAction*>(name)) {
            return item;
        }
    }
    if (QObject* target = buttonIn(&Window_)) {
        return target;
    }
    // In the remaining windows only buttons are looked for, not the actions of their menus. A
    // window that is not shown is skipped.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            if (QObject* target = buttonIn(window)) {
                return target;
            }
        }
    }
    return nullptr;
}

// Next_ already points past the running step, so the step to name is at Next_ - 1: while the first
// step runs, Next_ is 1 and the label is that of Steps[0]. Before the first step, or for a step
// without a label, the fallback text is put in quotes instead.
QString TScreenshotRun::Label(const QString& fallback) const {
    if (Next_ > 0 && Next_ <= Options_.Steps.size() && !Options_.Steps[Next_ - 1].Label.isEmpty()) {
        return Options_.Steps[Next_ - 1].Label;
    }
    return QStringLiteral("step \"%1\"").arg(fallback);
}

// Background work shows in four ways, and any one of them makes the run wait: a busy count above
// zero, a disabled main window, an open wait box, or an active modal window whose "WorkRunning"
// property is true. With no TdmMain instance nothing counts as busy, and a modal window without
// the property counts as idle.
bool TScreenshotRun::Idle() const {
    const TdmMain* dm = TdmMain::Instance();
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalWorking = modal && modal->property("WorkRunning").toBool();
    return !(dm && dm->BusyCount() > 0) && Window_.isEnabled() && !LoadingBox() && !modalWorking;
}

void TScreenshotRun::RunNext() {
    // Steps put this call on a timer before they act. If such a step then ends the run, its timer
    // still fires while the loops are closing, and the call must do nothing.
    if (Done_) {
        return;
    }
    // Next_ equal to the number of steps means that the last one has been taken. An empty list
    // gets here on the first call, so a plain run without steps simply takes its picture.
    if (Next_ == Options_.Steps.size()) {
        if (!Options_.Scenario.isEmpty()) {
            // The work of the last step ends before the scenario passes.
            if (!Idle()) {
                QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
                return;
            }
            Finish(0, QStringLiteral("scenario %1 passed: %2 steps")
                          .arg(Options_.Scenario)
                          .arg(Options_.Steps.size()));
            return;
        }
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::GrabWhenIdle);
        return;
    }
    // In a scenario each step waits for the work of the one before (an import,
    // a fit, an export); a step that never ends fails the one that started it.
    if (Options_.UserReach && !Idle()) {
        // 240 000 ms / 300 ms gives 800 waits, and the 801st fails the run. The limit counts timer
        // shots and not clock time, so a busy event loop can stretch it beyond 240 s.
        constexpr int MaxWaits = 240 * 1000 / SettleMs;
        if (++IdleWaits_ > MaxWaits) {
            // At this point Next_ is the index of the step that is still waiting. Moving it on
            // makes Label name that step, and "the step before" in the message is then the one
            // whose work has not ended. The index stays in range because Next_ was below the
            // number of steps.
            ++Next_;
            FailStep(ScenarioCheckFailed,
                     QStringLiteral("the work of the step before still runs after 240 s"));
            return;
        }
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
        return;
    }
    // The count starts afresh for each step, so a long scenario is not failed by the sum of many
    // short waits.
    IdleWaits_ = 0;
    // Repeated before each step because windows are created as the scenario goes on: a widget that
    // an earlier step brought up has to lose its connections too before the next step uses it.
    BreakJoin();
    // Next_ moves on before the step runs. A step that opens a modal window does not return until
    // that window closes, and RunNext is called again from inside its loop; with the old index it
    // would run the same step a second time.
    const TScreenshotOptions::TStep step = Options_.Steps[Next_++];
    RunStep(step);
}

void TScreenshotRun::BreakJoin() {
    // The suite's own test that a missing join fails a scenario:
    // TAVIX_SCENARIO_BREAK=NAME.SIGNAL cuts every connection of that signal of
    // the objects named NAME, as if the program had never connected it.
    const QString spec = QString::fromLocal8Bit(qgetenv("TAVIX_SCENARIO_BREAK"));
    // The last dot splits the text, so the widget's name may contain dots itself:
    // "page.ok.clicked" gives "page.ok" and "clicked". A position of 0 or less means an empty name
    // or no dot, and then nothing is cut.
    const qsizetype dot = spec.lastIndexOf(QLatin1Char('.'));
    if (Options_.Scenario.isEmpty() || dot <= 0) {
        return;
    }
    const QString name = spec.left(dot);
    const QByteArray signal = spec.mid(dot + 1).toLatin1();
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() != name) {
            continue;
        }
        const QMetaObject* meta = widget->metaObject();
        // Counting from 0 takes in the methods inherited from base classes, where signals such as
        // clicked are declared. name() has no parameter list, so each overload of the signal is
        // cut.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signal) {
                // The null receiver and the empty QMetaMethod are wildcards: every connection from
                // this signal goes, whatever slot or object it leads to.
                QObject::disconnect(widget, method, nullptr, QMetaMethod());
            }
        }
    }
}

// Sends a step to the method for its kind. Each branch must either see to it that RunNext is
// called later or call FailStep, and never neither, or the run would stand still; the kill step is
// the exception, as it ends the process. The flags are tested before the text is searched for '@'
// and '=', so the answer file "/tmp/a=b" is queued as a path and not read as a choice in a list.
void TScreenshotRun::RunStep(const TScreenshotOptions::TStep& step) {
    if (step.AnswerFile) {
        // The answer only waits in a queue until a file dialog asks for it, so nothing on the
        // screen has to settle. The zero timer still goes through the event loop, which keeps a
        // long row of such steps from nesting calls.
        QueueFileDialogAnswer(ToUtf8(step.Text));
        QTimer::singleShot(0, this, &TScreenshotRun::RunNext);
        return;
    }
    if (!step.Check.empty()) {
        // An empty text means that the check holds. Anything else is the reason it does not and
        // goes into the message of the failed step, with an exit code other than the one for a
        // step that could not be carried out.
        const QString differed = EvaluateCheck(step.Check);
        if (!differed.isEmpty()) {
            FailStep(ScenarioCheckFailed, differed);
            return;
        }
        QTimer::singleShot(0, this, &TScreenshotRun::RunNext);
        return;
    }
    if (step.Kill) {
        std::fprintf(stderr, "tavix --scenario: %s: killed\n",
                     step.Label.toLocal8Bit().constData());
        // SIGKILL cannot be caught and ends the process on the spot, with no destructors and no
        // flushing of streams. What the run has to say must be out before it is raised.
        std::fflush(stderr);
        ::raise(SIGKILL);
        return;
    }
    if (step.Key) {
        PressKey(step);
        return;
    }
    if (step.DoubleClick) {
        DoubleClickOnChart(step);
        return;
    }
    if (step.HeaderClick) {
        ClickHeader(step);
        return;
    }
    if (step.Cell) {
        TypeIntoCell(step);
        return;
    }
    if (step.Tick) {
        TickCell(step);
        return;
    }
    // "plot@1,2:3,4" becomes the plot "plot" and the drag "1,2:3,4". This form is tried before
    // '=', so a text holding both signs is a drag. A sign in first place leaves no name and is not
    // taken as a separator.
    if (const qsizetype at = step.Text.indexOf('@'); at > 0) {
        DragOnChart(step.Text.left(at), step.Text.mid(at + 1));
        return;
    }
    // Only the first '=' separates, so the value may contain more of them: "list=a=b" chooses
    // "a=b" in "list".
    if (const qsizetype equals = step.Text.indexOf('='); equals > 0) {
        ChooseListItem(step.Text.left(equals), step.Text.mid(equals + 1));
        return;
    }
    QObject* target = FindStepTarget(step.Text);
    if (!target) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no command or button"));
        return;
    }
    // FindStepTarget returns an action or a button, so exactly one of these two pointers is set.
    // The code below keeps it that way and uses action to decide between trigger and click.
    auto* action = qobject_cast<QAction*>(target);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if ((action && !action->isEnabled()) || (button && !button->isEnabled())) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names a disabled command"));
        return;
    }
    if (Options_.UserReach) {
        if (const QString why = UnreachableWhy(target); !why.isEmpty()) {
            FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
            return;
        }
        // A main-window action is pressed on its button, as a user presses it.
        if (action) {
            // The first reachable button that shows the action takes over, and action is cleared
            // so that click() is called below. If the action is reachable only through a menu, no
            // button is found and it is triggered directly.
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
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    if (action) {
        action->trigger();
    } else {
        button->click();
    }
}

// Returns 0 for a name that is not in the table, and no key in it has that value, so 0 can serve
// as "unknown". Qt has separate codes for the main Return key and the Enter key of the number pad,
// hence the two entries.
int KeyOfName(const QString& name) {
    static const std::map<QString, int> keys{{QStringLiteral("Escape"), Qt::Key_Escape},
                                             {QStringLiteral("Return"), Qt::Key_Return},
                                             {QStringLiteral("Enter"), Qt::Key_Enter},
                                             {QStringLiteral("Tab"), Qt::Key_Tab}};
    const auto it = keys.find(name);
    return it == keys.end() ? 0 : it->second;
}

void TScreenshotRun::PressKey(const TScreenshotOptions::TStep& step) {
    // The key goes where the keyboard is: the focus of the active window (the
    // modal one when there is one), else that window itself.
    QWidget* window = ActiveWindow();
    if (!window)
        window = &Window_;
    // The focus counts only if it is the window itself or lies inside it. isAncestorOf is false
    // for the widget itself, which is why equality is tested as well. A focus left in another
    // window would otherwise receive a key meant for this one.
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus && (focus == window || window->isAncestorOf(focus)) ? focus : window;
    const auto key = static_cast<Qt::Key>(KeyOfName(step.Text));
    // The next step is due first: the key may end a modal window's event loop
    // or open one.
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    // sendEvent delivers the event at once and does not take ownership, so it can live on the
    // stack. A modal window that the key opens therefore runs its whole loop inside this call.
    QApplication::sendEvent(target, &press);
    if (QApplication::activeModalWidget() == window || !window->isVisible())
        return; // the window the key was for may be gone
    QApplication::sendEvent(target, &release);
}

// Reads the two ends of a drag, "x0,y0:x1,y1", in the units of the plot's axes. "1,2:3.5,4" gives
// {1, 2, 3.5, 4}. The wrong number of parts, a part that is no number, or one that is not finite
// gives nullopt. The decimal sign is a point, as the comma separates x from y.
std::optional<std::array<double, 4>> ParseChartDrag(const QString& spec) {
    const QStringList ends = spec.split(':');
    if (ends.size() != 2)
        return std::nullopt;
    std::array<double, 4> v{};
    for (int e = 0; e < 2; ++e) {
        const QStringList xy = ends[e].split(',');
        if (xy.size() != 2)
            return std::nullopt;
        for (int k = 0; k < 2; ++k) {
            bool ok = false;
            // The index 2 * e + k puts the start in 0 and 1 and the end in 2 and 3: for the y of
            // the second end, e = 1 and k = 1 give 3.
            v[static_cast<size_t>(2 * e + k)] = xy[k].trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v[static_cast<size_t>(2 * e + k)]))
                return std::nullopt;
        }
    }
    return v;
}

// For a sub-window this is its content widget and not the frame around it, as the names in the
// steps belong to the content. The result is null when no modal window is open and no sub-window
// is active.
QWidget* TScreenshotRun::ActiveWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QMdiSubWindow* child = Window_.MdiArea()->activeSubWindow();
    return child ? child->widget() : nullptr;
}

void TScreenshotRun::DragOnChart(const QString& name, const QString& spec) {
    QWidget* window = ActiveWindow();
    QCustomPlot* chart =
        Options_.UserReach ? PlotForUser(Window_, name) : Named<QCustomPlot>(window, name);
    // A plot beside the active window (the popup of the current flow segment's
    // plot, a tool window) by its name or class, where a user would click it.
    if (!chart) {
        // In a plain run the first search went by objectName in the active window only. This one
        // adds class names and the other windows. A scenario has already searched this way, so for
        // it the result is the same.
        chart = PlotForUser(Window_, name);
    }
    const std::optional<std::array<double, 4>> v = ParseChartDrag(spec);
    if (!chart || !v) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no plot or no drag"));
        return;
    }
    if (Options_.UserReach) {
        if (const QString why = UnreachableWhy(chart); !why.isEmpty()) {
            FailStep(ScreenshotStepFailed,
                     QStringLiteral("cannot be reached: the plot %1").arg(why));
            return;
        }
    }
    // The ends are given as axis values and turned into pixels with the axes as they stand now, so
    // a drag hits the same data whatever the size of the plot. Both ends are converted before the
    // press, because the plot may change its axis ranges while it is dragged.
    const QPointF from(chart->xAxis->coordToPixel((*v)[0]), chart->yAxis->coordToPixel((*v)[1]));
    const QPointF to(chart->xAxis->coordToPixel((*v)[2]), chart->yAxis->coordToPixel((*v)[3]));
    // As for a button: the next step is due before the drag acts (a box it opens
    // runs its own loop).
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    // A mouse event carries the button that caused it and the buttons held after it. The press has
    // left for both, the move has no cause but left held, and the release has left as cause and
    // nothing held. Handlers tell a drag from a plain movement by the held buttons, so these must
    // match what a real mouse sends.
    QMouseEvent press(QEvent::MouseButtonPress, from, chart->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, chart->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
}

// Carries out NAME=VALUE on the first kind of widget found under that name: a tree, pages, a
// number box, an edit, then a list. The kinds are tried in that order over the whole search, so
// one name should not stand for widgets of two kinds. Each path ends in next, in fail, or in
// unreachable, which has then failed the step itself.
void TScreenshotRun::ChooseListItem(const QString& name, const QString& value) {
    QWidget* window = ActiveWindow();
    const auto next = [this] { QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext); };
    const auto fail = [&](const char* what) {
        FailStep(ScreenshotStepFailed, QString::fromUtf8(what));
    };
    // In a scenario the widget must be one a user can reach now.
    const auto unreachable = [&](QWidget* widget) {
        // Outside a scenario no widget is refused, so a plain screenshot run may set one that is
        // hidden or covered. When the lambda returns true the step has already been failed, and
        // the caller only has to return.
        if (!Options_.UserReach) {
            return false;
        }
        const QString why = UnreachableWhy(widget);
        if (!why.isEmpty()) {
            FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: it %1").arg(why));
        }
        return !why.isEmpty();
    };
    // A tree (a catalogue): the item whose data or text of the first column is the
    // value becomes the current one.
    if (auto* tree = (Options_.UserReach ? ForUser<QTreeWidget>(Window_, name)
                                         : Named<QTreeWidget>(window, name))) {
        if (unreachable(tree)) {
            return;
        }
        // The iterator visits the items at every depth, also those under collapsed parents, and
        // gives null at the end. The first match in that order is taken, so of two items with the
        // same text the upper one wins.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            bool matches =
                (*it)->data(0, Qt::UserRole).toString() == value || (*it)->text(0) == value;
            // A scenario may name a row by a code its window keeps in a hidden column.
            for (int c = 1; Options_.UserReach && !matches && c < tree->columnCount(); ++c) {
                // Column 0 was compared above, so the loop starts at 1, and it stops as soon as a
                // column matches. Only scenarios look here.
                matches = (*it)->text(c) == value;
            }
            if (matches) {
                tree->setCurrentItem(*it);
                tree->scrollToItem(*it);
                return next();
            }
        }
        return fail("names no item of the tree");
    }
    // Pages: the page whose objectName or tab text is the value comes to the front.
    if (auto* pages = (Options_.UserReach ? ForUser<QTabWidget>(Window_, name)
                                          : Named<QTabWidget>(window, name))) {
        if (unreachable(pages)) {
            return;
        }
        // A page that matches but whose tab is disabled is passed over, as a user could not bring
        // it to the front. If it was the only match, the step fails with "names no enabled page".
        for (int i = 0; i < pages->count(); ++i) {
            if ((pages->widget(i)->objectName() == value || pages->tabText(i) == value) &&
                pages->isTabEnabled(i)) {
                pages->setCurrentIndex(i);
                return next();
            }
        }
        return fail("names no enabled page");
    }
    // An edit or a number box: the value is typed into it, then the edit ends;
    // a number box refuses a text it does not take.
    if (auto* box = (Options_.UserReach ? ForUser<QAbstractSpinBox>(Window_, name)
                                        : Named<QAbstractSpinBox>(window, name))) {
        if (unreachable(box)) {
            return;
        }
        // The box does its typing in a line edit it keeps as a child. The value goes through that
        // edit, and not through a setter of the box, so the same code serves number boxes of any
        // type and the box's own rules apply to the text.
        auto* text = box->findChild<QLineEdit*>();
        if (!box->isEnabled() || box->isReadOnly() || !text) {
            return fail("names a box that takes no input");
        }
        text->setText(value);
        // Setting the text from code does not go through the validator as typing does, so the text
        // is tested afterwards. In a box that ends at 10, the value 50 is refused here and does
        // not turn into 10 unnoticed.
        if (!box->hasAcceptableInput()) {
            return fail("is no value of the box");
        }
        // Makes the box take its value from the text before editingFinished is sent; a slot that
        // reads value() would otherwise depend on when the box gets round to it. The signal is
        // sent by hand because no key was pressed and no focus was lost.
        box->interpretText();
        Q_EMIT box->editingFinished();
        return next();
    }
    if (auto* edit = (Options_.UserReach ? ForUser<QLineEdit>(Window_, name)
                                         : Named<QLineEdit>(window, name))) {
        if (unreachable(edit)) {
            return;
        }
        if (!edit->isEnabled() || edit->isReadOnly()) {
            return fail("names an edit that takes no input");
        }
        edit->setText(value);
        // setText by itself emits textChanged but not editingFinished. Forms that take over a
        // value when the edit ends would not notice the new text without this signal.
        Q_EMIT edit->editingFinished();
        return next();
    }
    auto* list =
        (Options_.UserReach ? ForUser<QComboBox>(Window_, name) : Named<QComboBox>(window, name));
    // The item's data is compared first, as it does not depend on the language, and the shown text
    // only if no data matches. A missing list also leaves index at -1, so the test below stops
    // before it uses the null pointer.
    int index = list ? list->findData(value) : -1;
    if (list && index < 0) {
        index = list->findText(value);
    }
    if (index < 0 || !list->isEnabled()) {
        return fail("names no item of an enabled list");
    }
    if (unreachable(list)) {
        return;
    }
    list->setCurrentIndex(index);
    // activated is the signal for a choice made by a user, and setCurrentIndex does not send it.
    // It is sent here even when the item was current already, which is the case where
    // currentIndexChanged stays silent.
    Q_EMIT list->activated(index);
    next();
}

// Tells why a user could not act on the target now. An empty text means reachable; otherwise the
// text is a phrase that continues a sentence, such as "is disabled" after "it" or "the plot". An
// action is reachable if one of the places showing it is, so the method calls itself for the menus
// and buttons around it until it comes to a widget.
QString TScreenshotRun::UnreachableWhy(QObject* target) const {
    if (auto* action = qobject_cast<QAction*>(target)) {
        if (!action->isEnabled()) {
            return QStringLiteral("is disabled");
        }
        if (!action->isVisible()) {
            return QStringLiteral("is hidden");
        }
        // The reason if no place shows the action at all. The loop replaces it with a more precise
        // one when a button is found that cannot be reached.
        QString why = QStringLiteral("is on no button or menu shown");
        for (QObject* shown : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(shown)) {
                // A menu open now, a menu a reachable button or menu opens, or the
                // context menu of a reachable widget.
                if (menu->isVisible()) {
                    return {};
                }
                // A menu that is closed counts as reachable when the action that opens it is. For
                // an item in a menu of the menu bar, the opener sits on the bar, the bar is a
                // visible widget, and the answer is yes. The comparison with action keeps a menu
                // that lists its own opener from calling this without end.
                QAction* opener = menu->menuAction();
                const bool opened = !opener->associatedObjects().isEmpty();
                if (opened && opener != action && UnreachableWhy(opener).isEmpty()) {
                    return {};
                }
                // Nothing shows this menu's opener, so it can only come up as a context menu, and
                // then the widget it belongs to must be reachable. A menu as parent is left out,
                // because it is not a widget one right-clicks to get this menu.
                auto* owner = qobject_cast<QWidget*>(menu->parent());
                if (!opened && owner && !qobject_cast<QMenu*>(owner) &&
                    UnreachableWhy(owner).isEmpty()) {
                    return {};
                }
            } else if (auto* widget = qobject_cast<QWidget*>(shown)) {
                // The reason is only remembered, as a later place may still be reachable. If none
                // is, the message names the last button looked at and what is wrong with it.
                const QString widgetWhy = UnreachableWhy(widget);
                if (widgetWhy.isEmpty()) {
                    return {};
                }
                why = QStringLiteral("has its button %1, which %2")
                          .arg(widget->objectName(), widgetWhy);
            }
        }
        return why;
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
    // The modal window itself and the widgets in it pass. Anything else takes no mouse or key
    // input while it is open, even when it is visible and enabled.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal != widget && !modal->isAncestorOf(widget)) {
        return QStringLiteral("lies outside the active window \"%1\"").arg(modal->windowTitle());
    }
    // Both rectangles are in screen coordinates, so they can be compared. A widget 80 by 20 with
    // its corner at 100,50 has its centre at 139,59, and that one point decides: a widget partly
    // off the screen passes as long as its centre is on it. Without a screen the area is empty,
    // contains no point, and the target is refused.
    const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenArea = screen ? screen->geometry() : QRect();
    const QPoint centre = area.center();
    if (!screenArea.contains(centre)) {
        return QStringLiteral("lies outside the screen (its centre at %1,%2)")
            .arg(centre.x())
            .arg(centre.y());
    }
    // What a click at its centre would hit (a widget clipped by the window
    // around it, or covered by another, is not hit).
    QWidget* hit = QApplication::widgetAt(centre);
    // The widget hit may also be a child of the target, such as the line edit inside a number box
    // or the viewport of a table. If no widget of the program is at that point, hit is null and
    // the message says "nothing".
    if (hit != widget && !widget->isAncestorOf(hit)) {
        return QStringLiteral("is covered by %1 \"%2\"")
            .arg(hit ? ShortClassName(hit) : QStringLiteral("nothing"),
                 hit ? hit->objectName() : QString());
    }
    return {};
}

// The reachability test here does not depend on UserReach, unlike in DragOnChart, so a double
// click is refused on a hidden or covered plot in any run.
void TScreenshotRun::DoubleClickOnChart(const TScreenshotOptions::TStep& step) {
    QCustomPlot* chart = PlotForUser(Window_, step.Text);
    if (!chart) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no plot"));
        return;
    }
    if (const QString why = UnreachableWhy(chart); !why.isEmpty()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: the plot %1").arg(why));
        return;
    }
    const QPointF at(chart->xAxis->coordToPixel(step.X), chart->yAxis->coordToPixel(step.Y));
    // A point beyond the current axis ranges still converts to a pixel, only one outside the axis
    // rectangle. Clicking there would hit a label or nothing, so the step fails and gives the axis
    // values it was asked for.
    if (!chart->axisRect()->rect().contains(at.toPoint())) {
        FailStep(ScreenshotStepFailed,
                 QStringLiteral("clicks outside the plot's axes (%1, %2)").arg(step.X).arg(step.Y));
        return;
    }
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    const QPointF global = chart->mapToGlobal(at);
    // This is the order in which Qt reports a real double click: the second press arrives as
    // MouseButtonDblClick in place of a second MouseButtonPress, with a release after each. Plots
    // that react to the single click get that one too, as they would from a mouse.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // After a release the left button is no longer among the held ones, while for the press
        // and the double click it is.
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(chart, &event);
    }
}

void TScreenshotRun::ClickHeader(const TScreenshotOptions::TStep& step) {
    auto* view = ForUser<QAbstractItemView>(Window_, step.Text);
    QHeaderView* header = nullptr;
    // A table has its column titles in the horizontal header and a tree in its only one. Views of
    // other kinds, and a name that finds nothing, leave header null and fail below.
    if (auto* table = qobject_cast<QTableView*>(view)) {
        header = table->horizontalHeader();
    } else if (auto* tree = qobject_cast<QTreeView*>(view)) {
        header = tree->header();
    }
    // The step carries the column in X, counted from 0. It is the logical section, so it names the
    // same column after a user has moved the columns around.
    const int section = static_cast<int>(step.X);
    if (!header || section < 0 || section >= header->count()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no table or no column of it"));
        return;
    }
    if (const QString why = UnreachableWhy(header); !why.isEmpty()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: the header %1").arg(why));
        return;
    }
    const int left = header->sectionViewportPosition(section);
    const int width = header->sectionSize(section);
    // The click goes to the middle of the title, so that point must be in view. With a header 300
    // wide, a column at 260 with width 100 has its middle at 310 and is refused. A column scrolled
    // partly out on the left has a negative position and is refused too, even if its middle would
    // show.
    if (header->isSectionHidden(section) || left < 0 || left + width / 2 > header->width()) {
        FailStep(ScreenshotStepFailed,
                 QStringLiteral("cannot be reached: the column %1 is not shown").arg(section));
        return;
    }
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    const QPointF at(left + width / 2.0, header->height() / 2.0);
    const QPointF global = header->viewport()->mapToGlobal(at);
    // The events go to the viewport, which is where a scroll area receives its mouse input; sent
    // to the header itself they would miss. The middle of the title is away from the edges where a
    // press starts to resize the column, and press and release at one point make a click and not a
    // move of the column.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
}

// Shared by TypeIntoCell and TickCell: finds the view, turns X (row) and Y (column) of the step
// into a model index, both from 0, and brings that cell into view. A null result means that the
// step has already been failed, so callers just return. index is written in any case and is of use
// only when a view is returned.
QAbstractItemView* TScreenshotRun::ShownCell(const TScreenshotOptions::TStep& step,
                                             QModelIndex& index) {
    auto* view = ForUser<QAbstractItemView>(Window_, step.Text);
    QAbstractItemModel* model = view ? view->model() : nullptr;
    // The index is taken without a parent, so in a tree only rows at the top level can be named.
    // Without a view or a model it stays invalid and the step fails below.
    index =
        model ? model->index(static_cast<int>(step.X), static_cast<int>(step.Y)) : QModelIndex();
    if (!index.isValid()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no table or no cell of it"));
        return nullptr;
    }
    if (const QString why = UnreachableWhy(view); !why.isEmpty()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: the table %1").arg(why));
        return nullptr;
    }
    // The cell must be on screen in its table.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    if (cell.isEmpty() || !view->viewport()->rect().contains(cell.center())) {
        FailStep(ScreenshotStepFailed, QStringLiteral("cannot be reached: the cell is not shown"));
        return nullptr;
    }
    return view;
}

void TScreenshotRun::TypeIntoCell(const TScreenshotOptions::TStep& step) {
    QModelIndex index;
    QAbstractItemView* view = ShownCell(step, index);
    if (!view) {
        return;
    }
    // Two things can forbid typing: the model, which does not flag the cell as editable, and the
    // view, which may have no way to start an edit. The second matters for tables that only show a
    // model which could be edited elsewhere.
    QAbstractItemModel* model = view->model();
    // The cell must take typing.
    if (!(model->flags(index) & Qt::ItemIsEditable) ||
        view->editTriggers() == QAbstractItemView::NoEditTriggers) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names a cell that takes no input"));
        return;
    }
    view->setCurrentIndex(index);
    // No editor is opened. The value is written with the role that an editor uses when it commits,
    // so the model treats it as typed input. The cell was made current first because a form may
    // act on its current row.
    model->setData(index, step.Value, Qt::EditRole);
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
}

// A click on a cell's check box, as a user unticks a parameter to hold it: the
// cell must be shown, take a tick and be enabled; a click that would leave the
// box as it is still counts (the box ends as the step says).
void TScreenshotRun::TickCell(const TScreenshotOptions::TStep& step) {
    QModelIndex index;
    QAbstractItemView* view = ShownCell(step, index);
    if (!view) {
        return;
    }
    QAbstractItemModel* model = view->model();
    // A checkable flag alone shows no box: the model must also give a value for the check state,
    // and a disabled cell would not react to a click.
    const Qt::ItemFlags flags = model->flags(index);
    if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled) ||
        !model->data(index, Qt::CheckStateRole).isValid()) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names a cell without a check box"));
        return;
    }
    view->setCurrentIndex(index);
    model->setData(index, step.Ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // Reads the state back, because a model may refuse the change or undo it. If the step wants
    // the box unticked and the model keeps it Checked, true != false fails the step. Only Checked
    // counts as ticked, so a partly checked box counts as unticked.
    if ((model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked) != step.Ticked) {
        FailStep(ScreenshotStepFailed, QStringLiteral("left the check box as it was"));
        return;
    }
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
}

// Evaluates one check, given as JSON text, against the running program. An empty result means that
// it holds. Otherwise the text says what was found instead, or, through cannot, why the question
// could not be put at all; RunStep fails the step in both cases. The kinds that need no document
// come first, and those further down may rely on one being open.
QString TScreenshotRun::EvaluateCheck(const std::string& text) {
    using json = nlohmann::json;
    const json check = json::parse(text, nullptr, false);
    // A picture is an action and not a comparison: it keeps the whole screen as NAME.png in the
    // output folder. It fails only if there is no screen or the file cannot be written.
    if (check.contains("picture")) {
        const QString file =
            QDir(Options_.OutDir)
                .filePath(QString::fromStdString(check["picture"].get<std::string>()) +
                          QStringLiteral(".png"));
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || !screen->grabWindow(0).save(file, "PNG")) {
            return QStringLiteral("cannot keep the picture %1").arg(file);
        }
        return {};
    }
    const std::string kind = check.value("check", std::string());
    const auto cannot = [&](const QString& why) {
        return QStringLiteral("the check \"%1\" cannot be evaluated: %2")
            .arg(QString::fromStdString(kind), why);
    };
    // The title, help and message checks compare texts in this language, read at the time of the
    // check because a step may have changed it.
    const std::string language = TdmMain::Instance() ? TdmMain::Instance()->Language : "chinese";
    // get<T>() throws when a field has another type than asked for. The handler at the end turns
    // that into a failed check, so a slip in a scenario does not end the program with an
    // exception.
    try {
        if (kind == "window") {
            const QString wanted = QString::fromStdString(check["class"].get<std::string>());
            const bool open = check.value("open", true);
            bool found = false;
            // All widgets are searched, not only top-level ones, since the windows inside the main
            // window are children of its area. A window can be known by its class or by the
            // "WindowClass" property it carries. With "open" false the same search has to find
            // nothing.
            for (QWidget* window : QApplication::allWidgets()) {
                if (window->isVisible() && (ShortClassName(window) == wanted ||
                                            window->property("WindowClass").toString() == wanted)) {
                    found = true;
                    break;
                }
            }
            if (found != open) {
                return QStringLiteral("the window %1 is %2")
                    .arg(wanted, found ? "open" : "not open");
            }
            return {};
        }
        if (kind == "document") {
            const TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
            if (!Session_)
                return cannot(QStringLiteral("the run has no document session"));
            // "open" is true unless given. Once it agrees with the facts and no document is there,
            // the check was for a closed document, and the fields below would have nothing to
            // read.
            if (check.value("open", true) != (document != nullptr))
                return QStringLiteral("a document is %1").arg(document ? "open" : "not open");
            if (!document)
                return {};
            if (check.contains("modified") &&
                check["modified"].get<bool>() != Session_->IsModified())
                return QStringLiteral("the document %1 unsaved changes")
                    .arg(Session_->IsModified() ? "has" : "has no");
            if (check.contains("well")) {
                const std::string well = document->BaseData.WellBaseInfo.WellName;
                if (well != check["well"].get<std::string>())
                    return QStringLiteral("the document's well is \"%1\"").arg(ToQString(well));
            }
            if (check.contains("file")) {
                const std::filesystem::path wanted(check["file"].get<std::string>());
                // The comparison of paths goes by their text and does not ask the file system, so
                // "a/../b.x" and "b.x" differ even though they name one file. The scenario must
                // write the path as the program keeps it.
                if (Session_->FileName() != wanted)
                    return QStringLiteral("the document is %1")
                        .arg(ToQString(Session_->FileName().string()));
            }
            return {};
        }
        if (kind == "title") {
            const QString title = Window_.windowTitle();
            // The range from 0x3000 to 0x9FFF holds the East Asian punctuation, the Japanese
            // syllabaries and the common Chinese characters. One of them in the title is enough to
            // fail a run in English; in another language the title is not judged.
            const bool chinese = std::any_of(title.begin(), title.end(), [](QChar c) {
                return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF;
            });
            if (language == "english" && chinese)
                return QStringLiteral("the title \"%1\" is not in English").arg(title);
            return {};
        }
        if (kind == "help") {
            // A help viewer shows that page, in the language's folder, and the page is there.
            const std::string page = check["page"].get<std::string>();
            const auto file = HelpPageFile(ActiveProgramFolder(), page, language);
            if (!file) {
                return QStringLiteral("the help page %1 is not installed")
                    .arg(QString::fromStdString(page));
            }
            for (QWidget* w : QApplication::allWidgets())
                if (auto* viewer = qobject_cast<THelpViewer*>(w);
                    viewer && viewer->isVisible() && viewer->Page() == *file)
                    return {};
            return QStringLiteral("no help viewer shows %1").arg(QString::fromStdString(page));
        }
        if (kind == "enabled") {
            const std::string name = check["command"].get<std::string>();
            // The same search as for a step, so the name in a check means the object that a step
            // of that name would press at this moment.
            QObject* target = FindStepTarget(QString::fromStdString(name));
            if (!target) {
                return cannot(QStringLiteral("no command %1").arg(QString::fromStdString(name)));
            }
            auto* action = qobject_cast<QAction*>(target);
            const bool enabled =
                action ? action->isEnabled() : qobject_cast<QWidget*>(target)->isEnabled();
            const bool wanted = check.value("value", true);
            if (enabled != wanted) {
                return QStringLiteral("the command %1 is %2")
                    .arg(QString::fromStdString(name), enabled ? "enabled" : "disabled");
            }
            return {};
        }
        if (kind == "message") {
            QWidget* modal = QApplication::activeModalWidget();
            const QString shown = MessageBoxText(modal);
            if (!modal || shown.isEmpty()) {
                return QStringLiteral("no message box is open");
            }
            QString wanted =
                check.contains("key")
                    ? ToQString(GetMessageText(check["key"].get<std::string>(), language))
                    : QString::fromStdString(check["text"].get<std::string>());
            // A message with a value put in: its text up to the value.
            if (const qsizetype hole = wanted.indexOf(QLatin1Char('%')); hole >= 0) {
                wanted = wanted.left(hole);
            }
            // An empty text is contained in any other, so a message that starts with its value,
            // and is cut to nothing above, would match each box. It fails the check instead.
            if (wanted.isEmpty() || !shown.contains(wanted)) {
                return QStringLiteral("the message box shows \"%1\", not \"%2\"")
                    .arg(shown, wanted);
            }
            return {};
        }
        if (kind == "points") {
            const QString name = QString::fromStdString(check["plot"].get<std::string>());
            QCustomPlot* plot = PlotForUser(Window_, name);
            if (!plot) {
                return cannot(QStringLiteral("no plot %1").arg(name));
            }
            int points = 0;
            if (check.contains("graph")) {
                const int index = check["graph"].get<int>();
                if (index < 0 || index >= plot->graphCount()) {
                    return cannot(QStringLiteral("the plot %1 has %2 graphs")
                                      .arg(name)
                                      .arg(plot->graphCount()));
                }
                points = plot->graph(index)->dataCount();
            } else {
                // Without "graph" the fullest visible graph counts: with 120 and 80 points shown
                // and 300 in a hidden graph, the result is 120. With "graph" the named one is
                // taken, shown or not.
                for (int i = 0; i < plot->graphCount(); ++i) {
                    if (plot->graph(i)->visible()) {
                        points = std::max(points, plot->graph(i)->dataCount());
                    }
                }
            }
            if (check.contains("count") && points != check["count"].get<int>()) {
                return QStringLiteral("the plot %1 holds %2 points, not %3")
                    .arg(name)
                    .arg(points)
                    .arg(check["count"].get<int>());
            }
            if (check.contains("min") && points < check["min"].get<int>()) {
                return QStringLiteral("the plot %1 holds %2 points, fewer than %3")
                    .arg(name)
                    .arg(points)
                    .arg(check["min"].get<int>());
            }
            return {};
        }
        // The remaining checks read the document.
        TDataManager* document = Session_ ? Session_->DataManager() : nullptr;
        // From here on document is not null, and with it Session_ is not either, so the checks
        // below use both without further tests.
        if (!document) {
            return cannot(QStringLiteral("no document is open"));
        }
        if (kind == "dataset") {
            const std::string code = check["param"].get<std::string>();
            const int wanted = check.value("min", 2);
            // "source": only the sets of that source file; "at", "value", "rel": the
            // largest one's point nearest the time "at" (h) holds "value" within
            // the relative bound "rel".
            const std::string source = check.value("source", std::string());
            // -1 stands for no matching set at all, and 0 for a set that was found but is empty.
            // The two give different messages below.
            int best = -1;
            const TTestDataInformation* chosen = nullptr;
            for (int i = 0; i < document->TestData.Count(); ++i) {
                TTestDataInformation& set = document->TestData.GetItem(i);
                if (set.ParamCode != code || (!source.empty() && set.SourceFile != source)) {
                    continue;
                }
                // The points of a set are read from the file only when needed. Its count is
                // therefore looked at after loading; before that, a set nobody has opened yet
                // could look empty.
                if (!set.Loaded && document->DocumentFile) {
                    document->TestData.LoadData(*document->DocumentFile, i);
                }
                // The strict comparison keeps the first of several sets of equal size. chosen
                // points into the document's own list, which is not added to or cut down within
                // this check.
                if (set.Data.Count > best) {
                    best = set.Data.Count;
                    chosen = &set;
                }
            }
            if (chosen && check.contains("at") && best > 0 && chosen->Data.Time.size() > 1) {
                const TTestDataRecord& d = chosen->Data;
                const double at = check["at"].get<double>();
                // The points are counted from 1 and entry 0 is not used, so a set of 5 points has
                // vectors of 6 entries. The smaller of the count and size - 1 bounds the loop:
                // with a count of 5 but only 4 entries, n is 3.
                const int n = std::min<int>(best, static_cast<int>(d.Time.size()) - 1);
                int nearest = 1;
                for (int i = 1; i <= n; ++i) {
                    // The strict comparison keeps the earlier of two points equally far away: with
                    // times 1, 2 and 4 and "at" 3, the distances are 2, 1 and 1, and the point at
                    // 2 stays.
                    if (std::fabs(d.Time[i] - at) < std::fabs(d.Time[nearest] - at)) {
                        nearest = i;
                    }
                }
                const double value = check["value"].get<double>();
                const double got =
                    nearest < static_cast<int>(d.Value.size()) ? d.Value[nearest] : NAN;
                // The test is written as a negated "within the bound" so that NaN fails it, which
                // is what got becomes when the value vector is too short. With 20 wanted and rel
                // 0.01 the value may be off by 0.2; without "rel" it has to be exact.
                if (!(std::fabs(got - value) <= check.value("rel", 0.0) * std::fabs(value))) {
                    return QStringLiteral("the data set of %1 holds %2 at %3 h, not %4")
                        .arg(QString::fromStdString(code))
                        .arg(got, 0, 'g', 8)
                        .arg(d.Time[nearest], 0, 'g', 8)
                        .arg(value, 0, 'g', 8);
                }
            }
            if (best < 0) {
                return QStringLiteral("the document holds no data set of %1 (%2 sets)")
                    .arg(QString::fromStdString(code))
                    .arg(document->TestData.Count());
            }
            if (best < wanted) {
                return QStringLiteral("the data set of %1 holds %2 points, fewer than %3")
                    .arg(QString::fromStdString(code))
                    .arg(best)
                    .arg(wanted);
            }
            return {};
        }
        if (kind == "history") {
            const int pressures = document->AnalysisData.PressureHistory.Count;
            const int rates = document->AnalysisData.RateHistory.Count;
            // "pressure-min" is the one field this check cannot do without. The others narrow it
            // down only when given: "pressure-max" as an upper bound, "pressures" and "rates" as
            // exact counts.
            if (pressures < check["pressure-min"].get<int>()) {
                return QStringLiteral("the pressure history holds %1 points, fewer than %2")
                    .arg(pressures)
                    .arg(check["pressure-min"].get<int>());
            }
            if (check.contains("pressure-max") && pressures > check["pressure-max"].get<int>()) {
                return QStringLiteral("the pressure history holds %1 points, more than %2")
                    .arg(pressures)
                    .arg(check["pressure-max"].get<int>());
            }
            if (check.contains("rates") && rates != check["rates"].get<int>()) {
                return QStringLiteral("the rate history holds %1 rows, not %2")
                    .arg(rates)
                    .arg(check["rates"].get<int>());
            }
            if (check.contains("pressures") && pressures != check["pressures"].get<int>()) {
                return QStringLiteral("the pressure history holds %1 points, not %2")
                    .arg(pressures)
                    .arg(check["pressures"].get<int>());
            }
            if (check.contains("rate-row")) {
                if (!check.contains("rate") || !check.contains("rel")) {
                    return cannot(QStringLiteral("\"rate-row\" needs \"rate\" and \"rel\""));
                }
                const int row = check["rate-row"].get<int>();
                const TTestDataRecord& r = document->AnalysisData.RateHistory;
                // Rows count from 1 and lie at the index of the same number, entry 0 being unused.
                // With 3 rates and a vector of 4 entries, row 3 passes because 3 < 4.
                if (row < 1 || row > rates || static_cast<size_t>(row) >= r.Value.size()) {
                    return QStringLiteral("the rate history has no row %1").arg(row);
                }
                const double want = check["rate"].get<double>();
                const double got = r.Value[static_cast<size_t>(row)];
                if (!(std::abs(got - want) <= check["rel"].get<double>() * std::abs(want))) {
                    return QStringLiteral("the rate history's row %1 holds %2, not %3")
                        .arg(row)
                        .arg(got, 0, 'g', 10)
                        .arg(want, 0, 'g', 10);
                }
            }
            return {};
        }
        if (kind == "analysis") {
            // The pressures the analysis works on: the gauge's, or their
            // pseudo-pressures through the document's table.
            const std::string on = check["on"].get<std::string>();
            if (on != "pseudo-pressure" && on != "pressure") {
                return cannot(QStringLiteral("\"on\" is \"%1\", not \"pseudo-pressure\" or "
                                             "\"pressure\"")
                                  .arg(QString::fromStdString(on)));
            }
            const TBaseDataManager& base = document->BaseData;
            // A LiquidAMethod of 0 means that the analysis works on pseudo-pressure, any other
            // value that it works on pressure. The check reads this setting and does not look at
            // the curves.
            const bool pseudo = base.TestInfos.LiquidAMethod == 0;
            if (pseudo != (on == "pseudo-pressure")) {
                return QStringLiteral("the analysis is on %1, not on %2")
                    .arg(pseudo ? QStringLiteral("pseudo-pressure") : QStringLiteral("pressure"),
                         QString::fromStdString(on));
            }
            // The setting alone is not enough: pressures are converted by reading between the rows
            // of the table, and that takes at least two.
            if (pseudo && base.PseudoPressureTable.Count < 2) {
                return QStringLiteral("the analysis is on pseudo-pressure but the document's "
                                      "pseudo-pressure table holds %1 rows")
                    .arg(base.PseudoPressureTable.Count);
            }
            return {};
        }
        if (kind == "interference") {
            // The results are kept as JSON text inside the document. Parsing without exceptions
            // gives a discarded value for an empty or broken text; that is no object, so results
            // stays null and the check reports that there is no such result.
            const json state =
                json::parse(document->BaseData.MultiphaseSettings.TITJPJson, nullptr, false);
            const json* results = state.is_object() && state.contains("InterferenceParams")
                                      ? &state["InterferenceParams"]
                                      : nullptr;
            // An index that is not a whole number becomes -1 and is turned down below together
            // with those out of range, instead of being rounded to some other result.
            const int index = check["result"].is_number_integer() ? check["result"].get<int>() : -1;
            if (!results || !results->is_array() || index < 0 ||
                index >= static_cast<int>(results->size()) || !(*results)[index].is_number()) {
                return cannot(
                    QStringLiteral("the document keeps no interference result %1").arg(index));
            }
            const double value = (*results)[index].get<double>();
            const double wanted = check["value"].get<double>();
            const double rel = check["rel"].get<double>();
            // The deviation is relative to the wanted value: 10.2 against 10 gives 0.02, passes
            // with rel 0.03 and would be printed as 2.00 %. The wanted value must not be 0, as the
            // quotient is then infinite or NaN and the negated test below fails. The param,
            // result, value and micro-injection checks measure in the same way.
            const double off = std::abs(value - wanted) / std::abs(wanted);
            if (!std::isfinite(value) || !(off <= rel)) {
                return QStringLiteral(
                           "the interference result %1 is %2, %3 % from %4 (allowed %5 %)")
                    .arg(index)
                    .arg(value, 0, 'g', 6)
                    .arg(100 * off, 0, 'f', 2)
                    .arg(wanted, 0, 'g', 6)
                    .arg(100 * rel, 0, 'f', 1);
            }
            return {};
        }
        if (kind == "model" || kind == "param") {
            const TModel* model = Session_->CurrentModel.get();
            if (!model) {
                return QStringLiteral("the document has no current model");
            }
            const std::string code = check["code"].get<std::string>();
            // Both kinds need the current model, but "model" compares only its code, while "param"
            // goes on to look up a parameter under that code and compare its value.
            if (kind == "model") {
                if (model->ModelCode != code) {
                    return QStringLiteral("the current model is %1, not %2")
                        .arg(QString::fromStdString(model->ModelCode),
                             QString::fromStdString(code));
                }
                return {};
            }
            const TParam* param = model->Params.FindByCode(code);
            if (!param) {
                return cannot(QStringLiteral("the model %1 has no parameter %2")
                                  .arg(QString::fromStdString(model->ModelCode),
                                       QString::fromStdString(code)));
            }
            const double wanted = check["value"].get<double>();
            const double rel = check["rel"].get<double>();
            const double off = std::abs(param->Value - wanted) / std::abs(wanted);
            if (!std::isfinite(param->Value) || !(off <= rel)) {
                return QStringLiteral("the parameter %1 (%2) is %3, %4 % from %5 (allowed %6 %)")
                    .arg(QString::fromStdString(code), ToQString(param->Symbol))
                    .arg(param->Value, 0, 'g', 6)
                    .arg(100 * off, 0, 'f', 2)
                    .arg(wanted, 0, 'g', 6)
                    .arg(100 * rel, 0, 'f', 1);
            }
            return {};
        }
        if (kind == "result") {
            // A result the current model shows: one read off a flow segment's
            // line ("segment": the segment's id), or one the model reads off
            // its lines together (a fault's distance); only a shown (selected)
            // result counts.
            TModel* model = Session_->CurrentModel.get();
            if (!model) {
                return QStringLiteral("the document has no current model");
            }
            const std::string code = check["code"].get<std::string>();
            // Starts with the results of the model as a whole. With "segment" the pointer is
            // cleared first, so an unknown id ends in a message and does not quietly fall back to
            // the model's own result of the same code.
            const TParamItems* results = &model->ResultParams;
            QString where = QStringLiteral("the model");
            if (check.contains("segment")) {
                const std::string id = check["segment"].get<std::string>();
                results = nullptr;
                for (int i = 0; i < model->FlowSegments.Count(); ++i) {
                    const TFlowSegment& segment = model->FlowSegments.GetItem(i);
                    // A segment without result parameters is treated as if it were not there. The
                    // loop does not stop at a match, so if two segments had the same id the last
                    // would be used.
                    if (segment.SegmentId == id && segment.ResultParams) {
                        results = segment.ResultParams.get();
                    }
                }
                if (!results) {
                    return cannot(QStringLiteral("the model %1 has no flow segment %2")
                                      .arg(QString::fromStdString(model->ModelCode),
                                           QString::fromStdString(id)));
                }
                where = QStringLiteral("the flow segment %1").arg(QString::fromStdString(id));
            }
            const TParam* result = results->FindByCode(code);
            if (!result) {
                return cannot(
                    QStringLiteral("%1 has no result %2").arg(where, QString::fromStdString(code)));
            }
            // Tested before the value, because a result that is not selected is not on show: the
            // number behind it may be right, but the user does not see it.
            if (!result->Selected) {
                return QStringLiteral("%1 shows no result %2 (%3)")
                    .arg(where, QString::fromStdString(code), ToQString(result->Symbol));
            }
            const double wanted = check["value"].get<double>();
            const double rel = check["rel"].get<double>();
            const double off = std::abs(result->Value - wanted) / std::abs(wanted);
            if (!std::isfinite(result->Value) || !(off <= rel)) {
                return QStringLiteral("the result %1 (%2) of %3 is %4, %5 % from %6 (allowed %7 %)")
                    .arg(QString::fromStdString(code), ToQString(result->Symbol), where)
                    .arg(result->Value, 0, 'g', 6)
                    .arg(100 * off, 0, 'f', 2)
                    .arg(wanted, 0, 'g', 6)
                    .arg(100 * rel, 0, 'f', 1);
            }
            return {};
        }
        if (kind == "note") {
            // A plot's result note shows the current model's value of a
            // parameter, as the parameter lists format it.
            const QString name = QString::fromStdString(check["plot"].get<std::string>());
            // The cast has two jobs: it gives null when no plot was found and also when the plot
            // is of a class without a result note.
            auto* plot = dynamic_cast<TBaseChart*>(PlotForUser(Window_, name));
            if (!plot || !plot->ResultAnnotation) {
                return cannot(QStringLiteral("no plot %1 with a result note").arg(name));
            }
            const TModel* model = Session_->CurrentModel.get();
            const std::string code = check["param"].get<std::string>();
            const TParam* param = model ? model->Params.FindByCode(code) : nullptr;
            if (!param) {
                return cannot(QStringLiteral("the current model has no parameter %1")
                                  .arg(QString::fromStdString(code)));
            }
            const QString shown = plot->ResultAnnotation->text();
            // The stored value is converted to the unit on display and rounded to the parameter's
            // decimals before it is looked for in the note. The check thus compares what can be
            // read, and a difference beyond those decimals does not fail it.
            const QString value = QString::fromStdString(
                FormatNumber(param->Decimals, param->ToDisplay(param->Value)));
            if (!plot->ResultAnnotation->visible() || !shown.contains(value)) {
                return QStringLiteral("the note of %1 shows \"%2\", not the %3 %4")
                    .arg(name, QString(shown).replace(QLatin1Char('\n'), QLatin1String(" / ")),
                         ToQString(param->Symbol), value);
            }
            return {};
        }
        if (kind == "notes") {
            // Every note shown on a plot on the screen is drawn whole inside
            // its plot's axis rect.
            QStringList outside;
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* plot = qobject_cast<QCustomPlot*>(widget);
                if (!plot || !plot->isVisible())
                    continue;
                // Draws now and does not queue it. The places of the notes and the axis rectangle
                // come out of the drawing, so without it they could date from before the last
                // change of size or text.
                plot->replot(QCustomPlot::rpImmediateRefresh);
                // A plot without an axis rectangle gets an empty one, which contains nothing, so a
                // note shown on it is reported.
                const QRectF room = plot->axisRect() ? QRectF(plot->axisRect()->rect()) : QRectF();
                for (int i = 0; i < plot->itemCount(); ++i) {
                    auto* note = dynamic_cast<TChartNote*>(plot->item(i));
                    if (!note || !note->visible() || note->text().isEmpty())
                        continue;
                    const QRectF box = note->Placement().Box;
                    if (!room.contains(box))
                        outside << QStringLiteral("\"%1\" of %2 (%3..%4 x %5..%6 in %7..%8 x "
                                                  "%9..%10)")
                                       .arg(QString(note->text())
                                                .replace(QLatin1Char('\n'), QLatin1String(" / ")),
                                            plot->objectName())
                                       .arg(box.left())
                                       .arg(box.right())
                                       .arg(box.top())
                                       .arg(box.bottom())
                                       .arg(room.left())
                                       .arg(room.right())
                                       .arg(room.top())
                                       .arg(room.bottom());
                }
            }
            // The notes that stick out are gathered over all plots before the check fails, so one
            // run names them all with their pixel ranges.
            if (!outside.isEmpty())
                return QStringLiteral("a note leaves its plot: ") +
                       outside.join(QStringLiteral("; "));
            return {};
        }
        if (kind == "matched-history") {
            // The matched model's curve on the history plot lies on the measured
            // points: at every point inside the curve's time span, within
            // "within" (the plot's pressure unit) of the curve between its two
            // neighbouring grid points.
            const TAnalysisPlotsFrm* plots = Window_.AnalysisPlots();
            const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
            const TBaseSeries* model = charts ? charts->HistoryModel : nullptr;
            const TBaseSeries* measured = charts ? charts->HistoryActual : nullptr;
            if (!model || !measured) {
                return cannot(QStringLiteral("the history plot has no matched or measured curve"));
            }
            const std::vector<double>& mx = model->XValues();
            const std::vector<double>& my = model->YValues();
            // Two points are the least that have a stretch between them, and x and y are read with
            // one index below, so their numbers must agree.
            if (mx.size() < 2 || my.size() != mx.size()) {
                return QStringLiteral("the history plot shows no matched curve");
            }
            const double within = check["within"].get<double>();
            int compared = 0;
            double worst = 0, worstAt = 0, worstCurve = 0, worstPoint = 0;
            for (std::size_t i = 0; i < measured->XValues().size(); ++i) {
                const double t = measured->XValues()[i];
                // Finds the first grid point later than t, which requires the curve's times to be
                // in rising order. Points before the first, at the first, and at or after the last
                // grid time are skipped, as there is no pair of neighbours around them.
                const auto hi = std::upper_bound(mx.begin(), mx.end(), t);
                if (hi == mx.begin() || hi == mx.end() || !(t > mx.front())) {
                    continue;
                }
                const std::size_t j = static_cast<std::size_t>(hi - mx.begin());
                // f is how far t lies between its neighbours. With the curve at 50 for time 0 and
                // at 40 for time 10, t = 4 gives f = 0.4 and a curve value of 46; a measured 45.5
                // is then 0.5 off. The upper neighbour is strictly later than t and the lower one
                // is not, so the divisor is above zero.
                const double f = (t - mx[j - 1]) / (mx[j] - mx[j - 1]);
                const double curve = my[j - 1] + f * (my[j] - my[j - 1]);
                const double off = std::abs(curve - measured->YValues()[i]);
                ++compared;
                if (!(off <= worst)) {
                    worst = off;
                    worstAt = t;
                    worstCurve = curve;
                    worstPoint = measured->YValues()[i];
                }
            }
            // With fewer than two points compared the agreement would say little: a curve that
            // covers almost none of the measurement would pass without having been tested.
            if (compared < 2) {
                return QStringLiteral("the matched curve spans %1 of the measured points")
                    .arg(compared);
            }
            if (!(worst <= within)) {
                return QStringLiteral("the matched curve is %1 at %2, the point %3 (%4 apart, "
                                      "allowed %5)")
                    .arg(worstCurve, 0, 'g', 6)
                    .arg(worstAt, 0, 'g', 6)
                    .arg(worstPoint, 0, 'g', 6)
                    .arg(worst, 0, 'g', 3)
                    .arg(within, 0, 'g', 3);
            }
            return {};
        }
        if (kind == "matched-loglog") {
            // The matched model's curve and its derivative on the log-log plot
            // lie on the measured points and their derivative, whatever the
            // plot shows (the pressure change, or a slug test's integral view):
            // at every point inside the curve's time span, within "rel" of the
            // curve read between its two neighbouring grid points (straight on
            // the plot's logarithmic axes). "plot": "dimensionless" checks the
            // dimensionless log-log plot the same way.
            const TAnalysisPlotsFrm* plots = Window_.AnalysisPlots();
            const TChartSeriesManager* charts = plots ? &plots->Charts() : nullptr;
            // A missing field means the log-log plot. A field that is there but is no string
            // becomes "?", which the next test refuses, so a slip in the scenario is not taken for
            // the default.
            const std::string plot = check.contains("plot") && check["plot"].is_string()
                                         ? check["plot"].get<std::string>()
                                         : std::string(check.contains("plot") ? "?" : "loglog");
            if (plot != "loglog" && plot != "dimensionless")
                return cannot(QStringLiteral("\"plot\" is \"loglog\" or \"dimensionless\""));
            const bool dimensionless = plot == "dimensionless";
            const TBaseSeries* model = !charts         ? nullptr
                                       : dimensionless ? charts->DimensionlessModel
                                                       : charts->LogLogModel;
            const TBaseSeries* actual = !charts         ? nullptr
                                        : dimensionless ? charts->DimensionlessActual
                                                        : charts->LogLogActual;
            const TBaseSeries* modelDerivative =
                !charts ? nullptr
                : dimensionless
                    ? static_cast<const TBaseSeries*>(charts->DimensionlessModelDerivative)
                    : charts->LogLogModelDerivative;
            const TBaseSeries* actualDerivative =
                !charts ? nullptr
                : dimensionless
                    ? static_cast<const TBaseSeries*>(charts->DimensionlessActualDerivative)
                    : charts->LogLogActualDerivative;
            if (!model || !actual || !modelDerivative || !actualDerivative) {
                return cannot(QStringLiteral("the %1 plot has no matched or measured curves")
                                  .arg(dimensionless ? QStringLiteral("dimensionless log-log")
                                                     : QStringLiteral("log-log")));
            }
            const double rel = check["rel"].get<double>();
            // Compares one measured series with one curve in logarithms of both x and y, and
            // returns an empty text if the worst point is within rel. Its parameter model hides
            // the outer pointer of that name, so inside the lambda model can also be the
            // derivative.
            const auto compare = [&](const TBaseSeries& model, const TBaseSeries& measured,
                                     const QString& what) -> QString {
                std::vector<std::pair<double, double>> curve;
                for (std::size_t i = 0; i < model.XValues().size(); ++i) {
                    const double x = model.XValues()[i], y = model.YValues()[i];
                    // Zero, negative and non-finite values have no place on logarithmic axes and
                    // are left out of the curve; the points on either side become neighbours. A
                    // derivative may well have such stretches.
                    if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y))
                        curve.emplace_back(std::log(x), std::log(y));
                }
                // The search below needs the points in order of x.
                std::sort(curve.begin(), curve.end());
                if (curve.size() < 2)
                    return QStringLiteral("the log-log plot shows no matched %1").arg(what);
                int compared = 0;
                // Starting below zero makes the first compared point the worst so far even when it
                // lies exactly on the curve, so the place and values kept with it belong to a real
                // point.
                double worst = -1, worstAt = 0, worstCurve = 0, worstPoint = 0;
                for (std::size_t i = 0; i < measured.XValues().size(); ++i) {
                    const double t = measured.XValues()[i], y = measured.YValues()[i];
                    if (!(t > 0) || !(y > 0))
                        continue;
                    const double lt = std::log(t);
                    // The second half of the key is the lowest double, so a curve point with the
                    // same x counts as later than the key. The search therefore gives the first
                    // point at or after t. A measured time equal to the last grid point is still
                    // compared; one at the first is not.
                    const auto hi =
                        std::upper_bound(curve.begin(), curve.end(),
                                         std::make_pair(lt, std::numeric_limits<double>::lowest()));
                    if (hi == curve.begin() || hi == curve.end())
                        continue;
                    const auto& [x0, y0] = *(hi - 1);
                    const auto& [x1, y1] = *hi;
                    // A straight line on logarithmic axes: between (1, 10) and (100, 40), t = 10
                    // lies halfway, and the value is 20, where reading on linear axes would give
                    // about 12.7. A measured 19 would then be off by 1/19, some 5.3 %, since the
                    // deviation is taken relative to the measured value.
                    const double value =
                        std::exp(x1 > x0 ? y0 + (lt - x0) / (x1 - x0) * (y1 - y0) : y0);
                    const double off = std::abs(value - y) / y;
                    ++compared;
                    if (!(off <= worst)) {
                        worst = off;
                        worstAt = t;
                        worstCurve = value;
                        worstPoint = y;
                    }
                }
                if (compared < 2)
                    return QStringLiteral("the matched %1 spans %2 of the measured points")
                        .arg(what)
                        .arg(compared);
                if (!(worst <= rel))
                    return QStringLiteral("the matched %1 is %2 at %3, the point %4 (%5 % apart, "
                                          "allowed %6 %)")
                        .arg(what)
                        .arg(worstCurve, 0, 'g', 6)
                        .arg(worstAt, 0, 'g', 6)
                        .arg(worstPoint, 0, 'g', 6)
                        .arg(100 * worst, 0, 'f', 1)
                        .arg(100 * rel, 0, 'f', 1);
                return {};
            };
            // The derivative is compared only when the curve itself holds, so the message names
            // the first of the two that fails.
            const QString curve = compare(*model, *actual, QStringLiteral("curve"));
            if (!curve.isEmpty())
                return curve;
            return compare(*modelDerivative, *actualDerivative, QStringLiteral("derivative"));
        }
        if (kind == "value") {
            // A result an open window shows, from the property it keeps it in.
            const QString wanted = QString::fromStdString(check["window"].get<std::string>());
            const std::string name = check["name"].get<std::string>();
            const double value = check["value"].get<double>();
            const double rel = check["rel"].get<double>();
            // The first visible window of that class or name decides, and others of the same kind
            // are not looked at. A property the window does not have gives an invalid QVariant,
            // which is reported as such and not read as 0.
            for (QWidget* window : QApplication::allWidgets()) {
                if (!window->isVisible() || (ShortClassName(window) != wanted &&
                                             window->property("WindowClass").toString() != wanted))
                    continue;
                const QVariant kept = window->property(name.c_str());
                if (!kept.isValid())
                    return cannot(QStringLiteral("the window %1 shows no %2")
                                      .arg(wanted, QString::fromStdString(name)));
                const double shown = kept.toDouble();
                const double off = std::abs(shown - value) / std::abs(value);
                if (!std::isfinite(shown) || !(off <= rel))
                    return QStringLiteral("%1 of %2 is %3, %4 % from %5 (allowed %6 %)")
                        .arg(QString::fromStdString(name), wanted)
                        .arg(shown, 0, 'g', 8)
                        .arg(100 * off, 0, 'f', 3)
                        .arg(value, 0, 'g', 8)
                        .arg(100 * rel, 0, 'f', 3);
                return {};
            }
            return cannot(QStringLiteral("no window %1 is open").arg(wanted));
        }
        if (kind == "micro-injection") {
            // A result of the micro-injection windows: the closure (tc in min from
            // the start of pumping, Gc, pC, pISP, pstar in MPa) or the fracture
            // and after-closure permeabilities (Lf, wf in m, Lk, Rk in mD).
            const TMInjectOutRecord empty;
            const TMInjectOutRecord* held = document->BaseData.MicroInjectionResults.get();
            // Without results r refers to an empty record, so the table of names can be built
            // either way. That is what lets an unknown quantity be reported as a mistake in the
            // check before the lack of results is.
            const TMInjectOutRecord& r = held ? *held : empty;
            const std::string quantity = check["quantity"].get<std::string>();
            const std::map<std::string, double> values = {
                {"Gc", r.Gc},          {"pstar", r.pstar},       {"tc", r.Closure.tc},
                {"pC", r.Closure.pC},  {"pISP", r.Closure.pISP}, {"Lf", r.Fracture.Lf},
                {"wf", r.Fracture.wf}, {"Lk", r.Fracture.Lk},    {"Rk", r.Fracture.Rk}};
            const auto found = values.find(quantity);
            if (found == values.end()) {
                return cannot(QStringLiteral("no micro-injection result \"%1\"")
                                  .arg(QString::fromStdString(quantity)));
            }
            if (!held) {
                return QStringLiteral("the document holds no micro-injection results");
            }
            const double wanted = check["value"].get<double>();
            const double rel = check["rel"].get<double>();
            const double off = std::abs(found->second - wanted) / std::abs(wanted);
            if (!std::isfinite(found->second) || !(off <= rel)) {
                return QStringLiteral("the micro-injection result %1 is %2, %3 % from %4 "
                                      "(allowed %5 %)")
                    .arg(QString::fromStdString(quantity))
                    .arg(found->second, 0, 'g', 6)
                    .arg(100 * off, 0, 'f', 2)
                    .arg(wanted, 0, 'g', 6)
                    .arg(100 * rel, 0, 'f', 1);
            }
            return {};
        }
        if (kind == "file") {
            // A file the run wrote, read back by the suite's own reader.
            const char* reader = std::getenv("TAVIX_SCENARIO_FILES");
            if (!reader || !*reader) {
                return cannot(QStringLiteral("TAVIX_SCENARIO_FILES names no reader (run "
                                             "through tools/scenario)"));
            }
            QProcess process;
            // What the reader writes to its error stream lands in the same text as its output, so
            // a Python traceback shows up in the message of the failed step.
            process.setProcessChannelMode(QProcess::MergedChannels);
            process.start(
                QStringLiteral("/usr/bin/python3"),
                {QString::fromLocal8Bit(reader), QString::fromStdString(text), Options_.OutDir});
            // This call blocks: the windows are not served while the reader works, for at most 240
            // s. It also returns false when the reader could not be started. The second wait,
            // after kill, lets the process be collected before the object goes.
            if (!process.waitForFinished(240000)) {
                process.kill();
                process.waitForFinished();
                return cannot(QStringLiteral("the reader did not end"));
            }
            const QString said = QString::fromUtf8(process.readAll()).trimmed();
            // The reader answers by its exit code: 0 means that the file is as wanted, anything
            // else that it is not, with the reason in its output. Only if it failed without a word
            // does the check supply a message of its own.
            if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
                return said.isEmpty() ? cannot(QStringLiteral("the reader failed")) : said;
            }
            return {};
        }
    } catch (const nlohmann::json::exception& e) {
        return cannot(QStringLiteral("a field of the wrong type: %1").arg(e.what()));
    }
    return cannot(QStringLiteral("no such check"));
}

// Ends the run over a step. It must be called while Next_ is just past that step, as both the
// label and the number of the picture come from it. The screen is grabbed before Finish, because
// the modal windows, which often show the reason, are still open then.
void TScreenshotRun::FailStep(int code, const QString& what) {
    if (Done_) {
        return;
    }
    QString message = Label(QString()) + QLatin1Char(' ') + what;
    // A step often fails because an unexpected box is in front. Its class, title and text go into
    // the message, so the cause can be read from the log alone.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const QString box = MessageBoxText(modal);
        message += QStringLiteral(" [the active window: %1 \"%2\"%3]")
                       .arg(ShortClassName(modal), modal->windowTitle(),
                            box.isEmpty() ? QString() : QStringLiteral(": ") + box);
    }
    if (!Options_.Scenario.isEmpty() && !Options_.OutDir.isEmpty()) {
        // The number in the name counts from 1, since Next_ has moved on: when the first step
        // fails the file is failed-step-1.png. If it cannot be written, the message just lacks the
        // note on the picture and the run ends with the same code.
        const QString file =
            QDir(Options_.OutDir)
                .filePath(QStringLiteral("failed-step-%1.png").arg(static_cast<qulonglong>(Next_)));
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->grabWindow(0).save(file, "PNG")) {
            message += QStringLiteral(" (the screen: %1)").arg(file);
        }
    }
    Finish(code, message);
}

void TScreenshotRun::GrabWhenIdle() {
    // Background work a step started (a deconvolution, a fit) ends first, and
    // the main window's timer has enabled the window again and hidden the wait box;
    // a modal window whose property "WorkRunning" is true has a worker of its own.
    const TdmMain* dm = TdmMain::Instance();
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalWorking = modal && modal->property("WorkRunning").toBool();
    // The same four signs of work as in Idle. As long as one is there the method puts itself on a
    // timer again, so nothing blocks and the work can finish in the event loop.
    if ((dm && dm->BusyCount() > 0) || !Window_.isEnabled() || LoadingBox() || modalWorking) {
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::GrabWhenIdle);
        return;
    }
    // The loop is idle when it is about to wait for events: every paint is done.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // The slot has to cut its own connection, but the handle exists only once connect has
    // returned. The shared pointer is captured empty and filled by the assignment, well before the
    // signal can come. Without the cut, each later pause of the loop would start another Grab.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this, connection] {
            disconnect(*connection);
            // The picture is taken from a timer and not inside aboutToBlock, so the dispatcher has
            // first finished sending its signal.
            QTimer::singleShot(0, this, &TScreenshotRun::Grab);
        });
}

void TScreenshotRun::Grab() {
    if (Done_) {
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
    // Without a screen the pixmap is null as well, so one test covers both cases. A picture that
    // cannot be taken or written ends the run with 1, and the Done_ test above keeps a run that
    // has already ended from reporting a second result.
    if (shot.isNull()) {
        Finish(1, QStringLiteral("the screen could not be grabbed"));
        return;
    }
    if (!shot.save(Options_.File, "PNG")) {
        Finish(1, QStringLiteral("cannot write %1").arg(Options_.File));
        return;
    }
    Finish(0, QStringLiteral("wrote %1").arg(Options_.File));
}

void TScreenshotRun::Finish(int code, const QString& message) {
    // Set before anything else, so that timers still due find it while the loops unwind: RunNext,
    // FailStep and Grab return at once when it is true, and the first result reported stands.
    Done_ = true;
    std::fprintf(stderr, "tavix %s: %s\n",
                 Options_.Scenario.isEmpty() ? "--screenshot" : "--scenario",
                 message.toLocal8Bit().constData());
    // Every event loop ends, the modal ones too.
    QCoreApplication::exit(code);
}

} // namespace tavix
