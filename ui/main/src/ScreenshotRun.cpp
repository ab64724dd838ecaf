#include "tavix/ui/main/ScreenshotRun.h"

#include "tavix/core/DmMain.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cmath>
#include <cstdio>

namespace tavix {
namespace {

// Time for a window opened by a step to show and lay itself out, ms.
constexpr int SettleMs = 300;

// The widget of a class and name inside window (nullptr without a window).
template <class W>
W* Named(QWidget* window, const QString& name) {
    return window ? window->findChild<W*>(name) : nullptr;
}

} // namespace

std::optional<TScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args,
                                                         std::string& error) {
    error.clear();
    bool wanted = false;
    for (const std::string& arg : args) {
        wanted = wanted || arg == "--screenshot";
    }
    if (!wanted) {
        return std::nullopt;
    }
    TScreenshotOptions options;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--screenshot" || arg == "--language" || arg == "--step" ||
                                arg == "--answer-file";
        if (takesValue && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        if (arg == "--screenshot") {
            options.File = QString::fromLocal8Bit(args[++i].c_str());
            haveFile = true;
        } else if (arg == "--language") {
            options.Language = args[++i];
        } else if (arg == "--step" || arg == "--answer-file") {
            options.Steps.push_back(
                {arg == "--answer-file", QString::fromLocal8Bit(args[++i].c_str())});
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.Document.isEmpty()) {
            options.Document = QString::fromLocal8Bit(arg.c_str());
        } else {
            error = "more than one document: " + arg;
            return std::nullopt;
        }
    }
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

TScreenshotRun::TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent)
    : QObject(parent), Window_(window), Options_(std::move(options)) {}

void TScreenshotRun::Start() {
    Window_.LanguageMenu_Click(Options_.Language);
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
}

QObject* TScreenshotRun::FindStepTarget(const QString& name) const {
    const auto buttonIn = [&](QWidget* window) -> QObject* {
        if (!window) {
            return nullptr;
        }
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
    if (QObject* target = commandIn(QApplication::activeModalWidget())) {
        return target;
    }
    if (QMdiSubWindow* child = Window_.MdiArea()->activeSubWindow()) {
        if (QObject* target = commandIn(child->widget())) {
            return target;
        }
    }
    if (QAction* action = Window_.Action(ToUtf8(name))) {
        return action;
    }
    if (QObject* target = buttonIn(&Window_)) {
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

void TScreenshotRun::RunNext() {
    if (Done_) {
        return;
    }
    if (Next_ == Options_.Steps.size()) {
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::GrabWhenIdle);
        return;
    }
    const TScreenshotOptions::TStep step = Options_.Steps[Next_++];
    if (step.AnswerFile) {
        QueueFileDialogAnswer(ToUtf8(step.Text));
        QTimer::singleShot(0, this, &TScreenshotRun::RunNext);
        return;
    }
    if (const qsizetype at = step.Text.indexOf('@'); at > 0) {
        DragOnChart(step.Text.left(at), step.Text.mid(at + 1));
        return;
    }
    if (const qsizetype equals = step.Text.indexOf('='); equals > 0) {
        ChooseListItem(step.Text.left(equals), step.Text.mid(equals + 1));
        return;
    }
    QObject* target = FindStepTarget(step.Text);
    if (!target) {
        Finish(ScreenshotStepFailed,
               QStringLiteral("step \"%1\" names no command or button").arg(step.Text));
        return;
    }
    auto* action = qobject_cast<QAction*>(target);
    auto* button = qobject_cast<QAbstractButton*>(target);
    if ((action && !action->isEnabled()) || (button && !button->isEnabled())) {
        Finish(ScreenshotStepFailed,
               QStringLiteral("step \"%1\" names a disabled command").arg(step.Text));
        return;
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
            v[static_cast<size_t>(2 * e + k)] = xy[k].trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v[static_cast<size_t>(2 * e + k)]))
                return std::nullopt;
        }
    }
    return v;
}

QWidget* TScreenshotRun::ActiveWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    QMdiSubWindow* child = Window_.MdiArea()->activeSubWindow();
    return child ? child->widget() : nullptr;
}

void TScreenshotRun::DragOnChart(const QString& name, const QString& spec) {
    QWidget* window = ActiveWindow();
    auto* chart = Named<QCustomPlot>(window, name);
    const std::optional<std::array<double, 4>> v = ParseChartDrag(spec);
    if (!chart || !v) {
        Finish(ScreenshotStepFailed,
               QStringLiteral("step \"%1@%2\" names no plot or no drag").arg(name, spec));
        return;
    }
    const QPointF from(chart->xAxis->coordToPixel((*v)[0]), chart->yAxis->coordToPixel((*v)[1]));
    const QPointF to(chart->xAxis->coordToPixel((*v)[2]), chart->yAxis->coordToPixel((*v)[3]));
    // As for a button: the next step is due before the drag acts (a box it opens
    // runs its own loop).
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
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

void TScreenshotRun::ChooseListItem(const QString& name, const QString& value) {
    QWidget* window = ActiveWindow();
    const auto next = [this] { QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext); };
    const auto fail = [&](const char* what) {
        Finish(ScreenshotStepFailed,
               QStringLiteral("step \"%1=%2\" %3").arg(name, value, QString::fromUtf8(what)));
    };
    // A tree (a catalogue): the item whose data or text of the first column is the
    // value becomes the current one.
    if (auto* tree = Named<QTreeWidget>(window, name)) {
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == value || (*it)->text(0) == value) {
                tree->setCurrentItem(*it);
                tree->scrollToItem(*it);
                return next();
            }
        }
        return fail("names no item of the tree");
    }
    // Pages: the page whose objectName or tab text is the value comes to the front.
    if (auto* pages = Named<QTabWidget>(window, name)) {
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
    if (auto* box = Named<QAbstractSpinBox>(window, name)) {
        auto* text = box->findChild<QLineEdit*>();
        if (!box->isEnabled() || box->isReadOnly() || !text) {
            return fail("names a box that takes no input");
        }
        text->setText(value);
        if (!box->hasAcceptableInput()) {
            return fail("is no value of the box");
        }
        box->interpretText();
        Q_EMIT box->editingFinished();
        return next();
    }
    if (auto* edit = Named<QLineEdit>(window, name)) {
        if (!edit->isEnabled() || edit->isReadOnly()) {
            return fail("names an edit that takes no input");
        }
        edit->setText(value);
        Q_EMIT edit->editingFinished();
        return next();
    }
    auto* list = Named<QComboBox>(window, name);
    int index = list ? list->findData(value) : -1;
    if (list && index < 0) {
        index = list->findText(value);
    }
    if (index < 0 || !list->isEnabled()) {
        return fail("names no item of an enabled list");
    }
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
    next();
}

void TScreenshotRun::GrabWhenIdle() {
    // Background work a step started (a deconvolution, a fit) ends first, and
    // the main window's timer has enabled the window again and hidden the wait box;
    // a modal window whose property "WorkRunning" is true has a worker of its own.
    const TdmMain* dm = TdmMain::Instance();
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalWorking = modal && modal->property("WorkRunning").toBool();
    if ((dm && dm->BusyCount() > 0) || !Window_.isEnabled() || LoadingBox() || modalWorking) {
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::GrabWhenIdle);
        return;
    }
    // The loop is idle when it is about to wait for events: every paint is done.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this, connection] {
            disconnect(*connection);
            QTimer::singleShot(0, this, &TScreenshotRun::Grab);
        });
}

void TScreenshotRun::Grab() {
    if (Done_) {
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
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
    Done_ = true;
    std::fprintf(stderr, "tavix --screenshot: %s\n", message.toLocal8Bit().constData());
    // Every event loop ends, the modal ones too.
    QCoreApplication::exit(code);
}

} // namespace tavix
