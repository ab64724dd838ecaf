// The step executor: the steps in order from the event loop, each once the
// work of the one before has ended; the end of the run.

#include "tavix/ui/scenario/RandomRun.h"
#include "tavix/ui/scenario/ScenarioRun.h"

#include "Checks.h"
#include "Reach.h"
#include "Steps.h"

#include "tavix/core/DmMain.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavix {

int TestTimeFactor() {
    const char* text = std::getenv("TAVIX_TEST_TIME_FACTOR");
    const int factor = text ? std::atoi(text) : 1;
    return std::max(factor, 1);
}

TScreenshotRun::TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent)
    : QObject(parent), Window_(window), Options_(std::move(options)) {}

void TScreenshotRun::Start() {
    Window_.LanguageMenu_Click(Options_.Language);
    if (!Options_.UnitSystem.empty()) {
        Window_.UnitMenu_Click(Options_.UnitSystem);
    }
    if (!Options_.Scenario.isEmpty()) {
        // The scenario is written for its screen: on another size a widget it
        // reaches might be hidden or off the screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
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
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
}

QObject* TScreenshotRun::FindStepTarget(const QString& name) const {
    return tavix::FindStepTarget(Window_, name);
}

QString TScreenshotRun::UnreachableWhy(QObject* target) const {
    return tavix::UnreachableWhy(target);
}

QWidget* TScreenshotRun::ActiveWindow() const {
    return ActiveWindowOf(Window_);
}

void TScreenshotRun::Next(int afterMs) {
    QTimer::singleShot(afterMs, this, &TScreenshotRun::RunNext);
}

QString TScreenshotRun::Label(const QString& fallback) const {
    if (Next_ > 0 && Next_ <= Options_.Steps.size() && !Options_.Steps[Next_ - 1].Label.isEmpty()) {
        return Options_.Steps[Next_ - 1].Label;
    }
    return QStringLiteral("step \"%1\"").arg(fallback);
}

bool TScreenshotRun::Idle() const {
    const TdmMain* dm = TdmMain::Instance();
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalWorking = modal && modal->property("WorkRunning").toBool();
    return !(dm && dm->BusyCount() > 0) && Window_.isEnabled() && !LoadingBox() && !modalWorking;
}

void TScreenshotRun::RunNext() {
    if (Done_) {
        return;
    }
    if (Next_ == Options_.Steps.size()) {
        if (Options_.Scenario.isEmpty()) {
            QTimer::singleShot(SettleMs, this, &TScreenshotRun::GrabWhenIdle);
            return;
        }
        // The work of the last step ends before the scenario passes.
        if (!Idle()) {
            Next(SettleMs);
            return;
        }
        // An answer no dialog took would have answered a dialog it was not
        // written for: the scenario expected a dialog that never came.
        if (const auto left = QueuedFileDialogAnswers(); !left.empty()) {
            Finish(ScenarioCheckFailed,
                   QStringLiteral("scenario %1 failed at its end: no file dialog took the "
                                  "answer %2 (%3 left)")
                       .arg(Options_.Scenario, ToQString(left.front().string()))
                       .arg(left.size()));
            return;
        }
        Finish(0, QStringLiteral("scenario %1 passed: %2 steps")
                      .arg(Options_.Scenario)
                      .arg(Options_.Steps.size()));
        return;
    }
    // In a scenario each step waits for the work of the one before (an import,
    // a fit, an export); a step that never ends fails the one that started it.
    // A step that acts on the work under way ("while-working") does not wait for it.
    if (Options_.UserReach && !Idle() && Options_.Steps[Next_].Kind != "while-working") {
        const int limitSeconds = 240 * TestTimeFactor();
        if (++IdleWaits_ > limitSeconds * 1000 / SettleMs) {
            ++Next_;
            FailStep(ScenarioCheckFailed,
                     QStringLiteral("the work of the step before still runs after %1 s")
                         .arg(limitSeconds));
            return;
        }
        Next(SettleMs);
        return;
    }
    IdleWaits_ = 0;
    // A window the step before opened is reached once the window system has
    // placed it: before that a widget of it would be looked for where it is not
    // yet shown (a slow build shows a dialog long after its step).
    if (Options_.UserReach) {
        if (QWidget* window = UnplacedWindow()) {
            const int limitSeconds = 60 * TestTimeFactor();
            if (!PlacementClock_.isValid()) {
                PlacementClock_.start();
            } else if (PlacementClock_.hasExpired(limitSeconds * 1000)) {
                const QString why = UnplacedWhy(window);
                PlacementClock_.invalidate();
                ++Next_;
                FailStep(ScreenshotStepFailed,
                         QStringLiteral("cannot act: the window %1 \"%2\" %3 after %4 s")
                             .arg(ShortClassName(window), window->windowTitle(), why)
                             .arg(limitSeconds));
                return;
            }
            Next(PlacementPollMs);
            return;
        }
        PlacementClock_.invalidate();
    }
    BreakJoin();
    const TScenarioStep step = Options_.Steps[Next_++];
    RunStep(step);
}

void TScreenshotRun::BreakJoin() {
    // The suite's own test that a missing join fails a scenario:
    // TAVIX_SCENARIO_BREAK=NAME.SIGNAL cuts every connection of that signal of
    // the objects named NAME, as if the program had never connected it (before
    // every step, so that it reaches the windows opened on the way).
    const QString spec = QString::fromLocal8Bit(qgetenv("TAVIX_SCENARIO_BREAK"));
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
        // NAME.overflow: the tool bar NAME as if its "»" menu had never been
        // installed.
        if (auto* bar = qobject_cast<QToolBar*>(widget); bar && signal == "overflow") {
            if (auto* more =
                    bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
                more->setMenu(nullptr);
            }
            continue;
        }
        const QMetaObject* meta = widget->metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal && method.name() == signal) {
                QObject::disconnect(widget, method, nullptr, QMetaMethod());
            }
        }
    }
}

void TScreenshotRun::RunStep(const TScenarioStep& step) {
    const TStepKind* kind = FindStepKind(step.Kind);
    if (!kind) {
        FailStep(ScreenshotStepFailed, QStringLiteral("is no step of a known kind (%1)")
                                           .arg(QString::fromStdString(step.Kind)));
        return;
    }
    kind->Act(*this, step);
}

QString TScreenshotRun::EvaluateCheck(const nlohmann::json& check) {
    return tavix::EvaluateCheck(*this, check);
}

void TScreenshotRun::FailStep(int code, const QString& what) {
    if (Done_) {
        return;
    }
    QString message = Label(QString()) + QLatin1Char(' ') + what;
    if (QWidget* modal = QApplication::activeModalWidget()) {
        const QString box = MessageBoxText(modal);
        message += QStringLiteral(" [the active window: %1 \"%2\"%3]")
                       .arg(ShortClassName(modal), modal->windowTitle(),
                            box.isEmpty() ? QString() : QStringLiteral(": ") + box);
    }
    if (!Options_.Scenario.isEmpty() && !Options_.OutDir.isEmpty()) {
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
    if (!Idle()) {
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
    if (Finished) {
        Finished(code, message);
        return;
    }
    std::fprintf(stderr, "tavix %s: %s\n",
                 Options_.Scenario.isEmpty() ? "--screenshot" : "--scenario",
                 message.toLocal8Bit().constData());
    // Every event loop ends, the modal ones too.
    QCoreApplication::exit(code);
}

namespace {

// The runner as the start-up sees it: made from the command line before the
// window exists, started once it is shown.
class TPlayedRun : public TSelfRun {
public:
    explicit TPlayedRun(TScreenshotOptions options) : Options_(std::move(options)) {}
    QString Document() const override { return Options_.Document; }
    std::string Language() const override { return Options_.Language; }
    void Start(TMainFrm& window, TDocumentSession& session) override {
        Run_ = std::make_unique<TScreenshotRun>(window, Options_);
        Run_->SetDocumentSession(&session);
        Run_->Start();
    }

private:
    TScreenshotOptions Options_;
    std::unique_ptr<TScreenshotRun> Run_;
};

} // namespace

std::unique_ptr<TSelfRun> MakeSelfRun(const std::vector<std::string>& args, std::string& error) {
    std::optional<TScreenshotOptions> options = ParseScreenshotOptions(args, error);
    if (!options) {
        // Else a seeded random-input run (RandomRun.h), or none.
        return error.empty() ? MakeRandomSelfRun(args, error) : nullptr;
    }
    return std::make_unique<TPlayedRun>(std::move(*options));
}

} // namespace tavix
