#include "tavix/ui/scenario/RandomRun.h"

#include "Reach.h"

#include "tavix/core/DmMain.h"
#include "tavix/document/DataManager.h"
#include "tavix/ui/common/FileDialogs.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/NumberBox.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/common/WaitBox.h"
#include "tavix/ui/main/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace tavix {

namespace {

// The commands a random run leaves alone: ending the program ends the run, and
// printing reaches the machine's printers.
const std::set<QString>& Excluded() {
    static const std::set<QString> names{QStringLiteral("actExit"), QStringLiteral("actPrint")};
    return names;
}

// The time between two random steps, ms.
constexpr int TickMs = 40;
// The ticks in a row the run makes its window the active one before it acts
// regardless (a window the program keeps deactivating).
constexpr int MaxActivations = 25;
// How long the run waits for the program's work (a computation, a load, a
// window's progress) before it acts again, as a user waits; past it, it acts
// while the work runs (times the suite's time factor), ms.
constexpr int PatienceMs = 20000;

int TimeFactor() {
    const char* text = std::getenv("TAVIX_TEST_TIME_FACTOR");
    return std::max(text ? std::atoi(text) : 1, 1);
}

// ---- A crash: its signal and the stack into the run's folder ----------------------------------

// Set before the handler is installed; the handler only reads them.
char CrashFile[4096] = {};
alignas(16) char CrashStack[1 << 16];

extern "C" void RandomRunCrashed(int signal) {
    // Only async-signal-safe calls: the process is past saving.
    static const char head[] = "random run: the program died of signal ";
    char number[16];
    int n = 0;
    for (int v = signal; v > 0 && n < 15; v /= 10)
        number[n++] = static_cast<char>('0' + v % 10);
    char text[200];
    size_t len = 0;
    for (const char* p = head; *p && len < sizeof text; ++p)
        text[len++] = *p;
    while (n > 0 && len < sizeof text)
        text[len++] = number[--n];
    static const char tail[] = "; the last action is the last line of actions.log; its stack:\n";
    for (const char* p = tail; *p && len < sizeof text; ++p)
        text[len++] = *p;
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    for (int fd : {::open(CrashFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), 2}) {
        if (fd < 0)
            continue;
        [[maybe_unused]] const ssize_t w = ::write(fd, text, len);
        ::backtrace_symbols_fd(frames, count, fd);
        if (fd != 2)
            ::close(fd);
    }
    // The default action follows: the core, where the system writes one.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The handler of the fatal signals, on a stack of its own (a stack overflow
// leaves none). A sanitizer's own handler reports better and stays.
void CatchCrashes(const QString& folder) {
#if defined(__SANITIZE_ADDRESS__)
    (void)folder;
#else
    const std::string file = ToUtf8(QDir(folder).filePath(QStringLiteral("crash.txt")));
    if (file.size() >= sizeof CrashFile)
        return;
    std::copy(file.begin(), file.end(), CrashFile);
    CrashFile[file.size()] = '\0';
    // backtrace loads its unwinder the first time, which a handler must not.
    void* frame[1];
    ::backtrace(frame, 1);
    stack_t stack{};
    stack.ss_sp = CrashStack;
    stack.ss_size = sizeof CrashStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = RandomRunCrashed;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal, &action, nullptr);
#endif
}

// Drops the X server's focus events (FocusIn and FocusOut, codes 9 and 10 of the
// X protocol; the high bit marks an event sent by a client): the random run
// activates its windows itself (TRandomRun::Tick).
class TServerFocusFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || !message)
            return false;
        const unsigned kind = *static_cast<const unsigned char*>(message) & 0x7fu;
        return kind == 9 || kind == 10;
    }
};

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How a widget is named in the log: its objectName, else its class and text.
QString Named(const QObject* o) {
    if (!o)
        return QStringLiteral("(none)");
    QString name = o->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(o->metaObject()->className());
        if (const auto* b = qobject_cast<const QAbstractButton*>(o))
            name += QStringLiteral(" \"%1\"").arg(b->text().left(40));
    }
    return name;
}

// A text as the log writes it: on one line, at most 80 characters, with its length.
QString Shown(const QString& text) {
    QString one = text.left(80);
    one.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text.size() > 80 ? QStringLiteral("\"%1...\" (%2 characters)").arg(one).arg(text.size())
                            : QStringLiteral("\"%1\"").arg(one);
}

void SendKey(QWidget* target, Qt::Key key) {
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (guard && guard->isVisible()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(guard, &release);
    }
}

// A file's bytes as a hash; empty when it cannot be read.
QByteArray FileHash(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

} // namespace

const std::vector<QString>& HostileTexts() {
    static const std::vector<QString> texts{
        QString(),
        QStringLiteral("NaN"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QStringLiteral("-inf"),
        QStringLiteral("Infinity"),
        QStringLiteral("1e308"),
        QStringLiteral("-1e308"),
        QStringLiteral("1e309"),
        QStringLiteral("1e-320"),
        QStringLiteral("-0"),
        QStringLiteral("\u22120"), // a typographic minus
        QStringLiteral("12345678901234567890"),
        QStringLiteral("-98765432109876543210"),
        QStringLiteral("99999999999999999999999"),
        QStringLiteral("井口压力"),
        QStringLiteral("Δp µm² ÄÖÜ"),
        QStringLiteral("\U0001F600"),
        QString(10000, QLatin1Char('9')),
        QString(10000, QLatin1Char('x')),
        QStringLiteral("0,5"), // a decimal comma where the locale writes a point
        QStringLiteral("1,5e3"),
        QStringLiteral("1.2.3"),
        QStringLiteral(" 12 "),
        QStringLiteral("0x1F"),
        QStringLiteral("1e"),
        QStringLiteral("--5"),
        QStringLiteral("'; DROP TABLE x; --"),
        QStringLiteral("../../etc/passwd"),
    };
    return texts;
}

bool IsInternalErrorText(const QString& text) {
    // The texts of exceptions, of the engine's own errors and of the Python
    // modules' raw answers: a message of the program says what went wrong in
    // its own words.
    static const char* const marks[] = {"std::",
                                        "basic_string",
                                        "vector::",
                                        "what():",
                                        "terminate called",
                                        "exception",
                                        "Assertion",
                                        "Traceback",
                                        "nlohmann",
                                        "json.exception",
                                        "stoi",
                                        "stod",
                                        "out_of_range",
                                        "bad_alloc",
                                        "invalid_argument",
                                        "Segmentation",
                                        "KeyError",
                                        "TypeError",
                                        "ValueError",
                                        "internal error",
                                        "内部错误",
                                        "Python 模块",
                                        "factory of the window",
                                        "gave no window",
                                        "cannot create a file",
                                        "No such file",
                                        "Read-only file system",
                                        "No space left",
                                        "Errno",
                                        "errno"};
    for (const char* mark : marks)
        if (text.contains(QString::fromUtf8(mark), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

bool IsChineseCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3400 && u <= 0x9fff) || (u >= 0x3000 && u <= 0x303f) ||
           (u >= 0xff00 && u <= 0xffef);
}

} // namespace

bool IsOtherLanguageText(const QString& text, const std::string& language,
                         const std::vector<QString>& own) {
    // What the user typed or chose (a value quoted in a refusal, a file's name)
    // is not the program's text: it is taken out first, the longest first, and so
    // are paths.
    QString shown = text;
    std::vector<QString> sorted(own.begin(), own.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& typed : sorted)
        if (!typed.trimmed().isEmpty())
            shown.replace(typed, QStringLiteral(" "));
    static const QRegularExpression path(
        QStringLiteral(R"([^\s"“”'‘’「」《》：:]*[/\\][^\s"“”'‘’「」《》，。；]*)"));
    shown.replace(path, QStringLiteral(" "));
    if (language == "english") {
        return std::any_of(shown.begin(), shown.end(), IsChineseCharacter);
    }
    if (language == "chinese") {
        // Three words of English in a row: a sentence of the engine's, not a
        // unit, a name or a code, which a Chinese message may hold.
        static const QRegularExpression words(
            QStringLiteral(R"((?<![\w.\-])[A-Za-z]{2,}(?:[ ,'-]+[A-Za-z]+){2,})"));
        return words.match(shown).hasMatch();
    }
    return false;
}

std::optional<TRandomRunOptions> ParseRandomRunOptions(const std::vector<std::string>& args,
                                                       std::string& error) {
    error.clear();
    if (std::find(args.begin(), args.end(), "--random-run") == args.end())
        return std::nullopt;
    TRandomRunOptions o;
    const auto number = [&](const std::string& name, const std::string& text, long long least,
                            long long& out) {
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || v < least) {
            error = name + " needs a whole number of at least " + std::to_string(least);
            return false;
        }
        out = v;
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--random-run")
            continue;
        if (a == "--keep-going") {
            o.KeepGoing = true;
            continue;
        }
        const bool valued = a == "--seed" || a == "--seconds" || a == "--out" ||
                            a == "--language" || a == "--save-every";
        if (valued && i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        long long v = 0;
        if (a == "--seed") {
            if (!number(a, args[++i], 0, v))
                return std::nullopt;
            o.Seed = static_cast<std::uint32_t>(v);
        } else if (a == "--seconds") {
            if (!number(a, args[++i], 1, v))
                return std::nullopt;
            o.Seconds = static_cast<int>(v);
        } else if (a == "--save-every") {
            if (!number(a, args[++i], 1, v))
                return std::nullopt;
            o.SaveEverySeconds = static_cast<int>(v);
        } else if (a == "--out") {
            o.OutDir = QString::fromStdString(args[++i]);
        } else if (a == "--language") {
            o.Language = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.Document.isEmpty()) {
            o.Document = QString::fromStdString(a);
        } else {
            error = "more than one document";
            return std::nullopt;
        }
    }
    if (o.OutDir.isEmpty() || o.Language.empty()) {
        error = "--random-run needs --out and --language";
        return std::nullopt;
    }
    return o;
}

TRandomRun::TRandomRun(TMainFrm& window, TDocumentSession& session, TRandomRunOptions options,
                       QObject* parent)
    : QObject(parent), Window_(window), Session_(session), Options_(std::move(options)),
      Random_(Options_.Seed) {
    QDir().mkpath(Options_.OutDir);
    Log_.open(ToUtf8(QDir(Options_.OutDir).filePath(QStringLiteral("actions.log"))),
              std::ios::out | std::ios::trunc);
    CatchCrashes(Options_.OutDir);
    FocusFilter_ = std::make_unique<TServerFocusFilter>();
    QCoreApplication::instance()->installNativeEventFilter(FocusFilter_.get());
    if (const char* at = std::getenv("TAVIX_RANDOM_CRASH_AT"))
        CrashAt_ = std::max(0, std::atoi(at));
}

TRandomRun::~TRandomRun() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(FocusFilter_.get());
    Stop_ = true;
    if (Watchdog_.joinable())
        Watchdog_.join();
}

void TRandomRun::Start() {
    Window_.LanguageMenu_Click(Options_.Language);
    Log(QStringLiteral("seed %1, %2 s, language %3, document %4")
            .arg(Options_.Seed)
            .arg(Options_.Seconds)
            .arg(QString::fromStdString(Options_.Language), Options_.Document));
    Started_ = SteadyMs();
    Heartbeat_ = Started_;
    SaveAt_ = Started_ + Options_.SaveEverySeconds * 1000LL;
    const char* limit = std::getenv("TAVIX_RANDOM_HANG_SECONDS");
    const std::int64_t hangMs = (limit && std::atoi(limit) > 0 ? std::atoi(limit) : 30) * 1000LL;
    const std::string logName =
        ToUtf8(QDir(Options_.OutDir).filePath(QStringLiteral("actions.log")));
    Watchdog_ = std::thread([this, hangMs, logName] {
        while (!Stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (!Stop_ && SteadyMs() - Heartbeat_ > hangMs) {
                std::fprintf(stderr,
                             "random run failed: the program did not answer for %lld s "
                             "(seed %u; the last action is the last line of %s)\n",
                             static_cast<long long>(hangMs / 1000), Options_.Seed, logName.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    });
    if (!Options_.Document.isEmpty())
        Window_.OpenDocumentByName(Options_.Document);
    QTimer::singleShot(TickMs, this, &TRandomRun::Tick);
}

void TRandomRun::Log(const QString& line) {
    const double seconds = static_cast<double>(SteadyMs() - Started_) / 1000.0;
    Log_ << QStringLiteral("%1 %2").arg(seconds, 8, 'f', 2).arg(line).toStdString() << std::endl;
}

int TRandomRun::Pick(int count) {
    return count <= 1 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(Random_);
}

QWidget* TRandomRun::ActiveWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QMdiSubWindow* child = Window_.MdiArea()->activeSubWindow())
        return child->widget();
    return &Window_;
}

bool TRandomRun::Reachable(QWidget* widget) const {
    return widget && UnreachableWhy(widget).isEmpty();
}

void TRandomRun::Tick() {
    Heartbeat_ = SteadyMs();
    if (Done_)
        return;
    // The next tick is due before this one acts: a timer does not fire again
    // while its own slot runs, and the action may run a modal window's event
    // loop, in which the following ticks act. One tick is pending at a time.
    QTimer::singleShot(TickMs, this, &TRandomRun::Tick);
    // An action that opens a modal window runs its event loop: the ticks go on
    // in it and act in that window. A tick at the level of an action still
    // running (its own event processing) waits.
    // A menu open (a tool button's popup) runs its own event loop as a modal
    // window does.
    QWidget* modal = QApplication::activePopupWidget();
    if (!modal)
        modal = QApplication::activeModalWidget();
    if (Acting_ && modal == ActingIn_)
        return;
    struct TLevel {
        TRandomRun& Run;
        bool Acting;
        QPointer<QWidget> In;
        ~TLevel() {
            Run.Acting_ = Acting;
            Run.ActingIn_ = In;
        }
    } level{*this, Acting_, ActingIn_};
    Acting_ = true;
    ActingIn_ = modal;
    NoteModal();
    CheckStatusTexts();
    if (Done_)
        return;
    const qint64 now = SteadyMs();
    if (Phase_ == TPhase::Reopening) {
        if (now >= ReopenAt_)
            CheckReopened();
        return;
    }
    // The run ends where a user ends: with no window in front but the main one
    // (the windows in front are acted on as before until they are closed).
    const bool over = now - Started_ >= Options_.Seconds * 1000LL;
    if (over && !modal) {
        Finish(0, QString());
        return;
    }
    // The same seed gives the same actions: the run acts only once the work of
    // the action before has ended (as long as a user waits).
    if (!Idle()) {
        if (BusySince_ == 0)
            BusySince_ = now;
        if (now - BusySince_ < static_cast<qint64>(PatienceMs) * TimeFactor())
            return;
        if (!ActedBusy_)
            Log(QStringLiteral("acting while the program's work still runs after %1 s")
                    .arg((now - BusySince_) / 1000));
        ActedBusy_ = true;
    } else {
        BusySince_ = 0;
        ActedBusy_ = false;
    }
    // The run is the window manager: it makes the window it acts in the active
    // one itself, a tick before it acts, and the X server's own focus events are
    // dropped (TServerFocusFilter). Left to the server, which window has the
    // focus at an action would be a matter of timing: a server without a window
    // manager ignores a request stamped before its last change of focus, and Qt
    // takes a lost focus as the whole program deactivated a moment later. So
    // where a Tab ends an edit, and when a field that refuses its text shows
    // the message, are the same in every run of a seed. The tick between lets
    // what the change of focus posts (such a message) come first.
    QWidget* top = ActiveWindow() ? ActiveWindow()->window() : nullptr;
    if (top && !QApplication::activePopupWidget() && QApplication::activeWindow() != top &&
        ++ActivationWaits_ <= MaxActivations) {
        QApplication::setActiveWindow(top);
        return;
    }
    ActivationWaits_ = 0;
    if (over) {
        RandomAction();
        return;
    }
    // The suite's own test of what a crash leaves: TAVIX_RANDOM_CRASH_AT=N
    // crashes the program after its N-th action.
    if (CrashAt_ > 0 && Figures_.Actions >= CrashAt_) {
        Log(QStringLiteral("crashing on purpose after %1 actions").arg(Figures_.Actions));
        std::raise(SIGSEGV);
    }
    // The save on the clock, where a user can save: no window in front.
    if (now >= SaveAt_ && !modal && Session_.DataManager()) {
        SaveAt_ = now + Options_.SaveEverySeconds * 1000LL;
        SaveAndReopen();
        return;
    }
    RandomAction();
}

bool TRandomRun::Idle() const {
    const TdmMain* dm = TdmMain::Instance();
    const QWidget* modal = QApplication::activeModalWidget();
    const bool modalWorking = modal && modal->property("WorkRunning").toBool();
    return !(dm && dm->BusyCount() > 0) && !LoadingBox() && !modalWorking;
}

// The button that shows a main-window action where a user could press it now
// (its ribbon page brought to the front first), or none.
QAbstractButton* TRandomRun::CommandButton(const char* action) {
    QAction* a = Window_.Action(action);
    if (!a || !a->isEnabled())
        return nullptr;
    for (int page : {0, Window_.Ribbon()->currentIndex()}) {
        Window_.Ribbon()->setCurrentIndex(page);
        for (QObject* shown : a->associatedObjects())
            if (auto* button = qobject_cast<QAbstractButton*>(shown); Reachable(button))
                return button;
    }
    return nullptr;
}

void TRandomRun::NoteModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != LastModal_) {
        ++Figures_.Dialogs;
        const QString kind = modal->objectName().isEmpty()
                                 ? QString::fromLatin1(modal->metaObject()->className())
                                 : modal->objectName();
        Figures_.DialogKinds.insert(kind);
        const QString text = MessageBoxText(modal);
        Log(QStringLiteral("dialog %1 \"%2\"%3")
                .arg(kind, modal->windowTitle(),
                     text.isEmpty() ? QString() : QStringLiteral(": ") + Shown(text)));
        CheckShown(QStringLiteral("the message"), text);
        CheckShown(QStringLiteral("the title of a window"), modal->windowTitle());
    }
    LastModal_ = modal;
}

void TRandomRun::CheckShown(const QString& where, const QString& text) {
    if (text.isEmpty() || Done_)
        return;
    // The whole text but the middle of a long one: what is wrong may be at its end.
    QString whole =
        text.size() <= 400 ? text : text.left(200) + QStringLiteral("...") + text.right(200);
    whole.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    whole = QStringLiteral("\"%1\"").arg(whole);
    if (IsInternalErrorText(text))
        Fail(QStringLiteral("%1 %2 shows an internal error").arg(where, whole));
    else if (IsOtherLanguageText(text, Language(), Own_))
        Fail(QStringLiteral("%1 %2 is not in the language of the program (%3)")
                 .arg(where, whole, QString::fromStdString(Language())));
}

std::string TRandomRun::Language() const {
    // The language the menu has ticked (a click of the run may choose another).
    for (const char* name : {"chinese", "english"})
        if (const QAction* item = Window_.findChild<QAction*>(QStringLiteral("language_") +
                                                              QString::fromLatin1(name));
            item && item->isChecked())
            return name;
    return Options_.Language;
}

void TRandomRun::CheckStatusTexts() {
    QString all;
    std::vector<std::pair<QString, QString>> texts;
    if (QStatusBar* bar = Window_.statusBar())
        texts.emplace_back(QStringLiteral("the status bar"), bar->currentMessage());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            const QString name = label->objectName();
            if (label->isVisible() &&
                (name.contains(QStringLiteral("Status"), Qt::CaseInsensitive) ||
                 name == QStringLiteral("BusyText")))
                texts.emplace_back(QStringLiteral("the status text %1").arg(name), label->text());
        }
    }
    for (const auto& [where, text] : texts)
        all += text + QLatin1Char('\n');
    if (all == LastStatus_)
        return;
    LastStatus_ = all;
    for (const auto& [where, text] : texts)
        CheckShown(where, text);
}

bool TRandomRun::ActOnFileDialog(QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog)
        return false;
    ++Figures_.FileDialogs;
    ++Figures_.Actions;
    if (Pick(4) == 0) {
        Log(QStringLiteral("file dialog: cancel"));
        dialog->reject();
        return true;
    }
    const QDir out(Options_.OutDir);
    QString file;
    if (dialog->acceptMode() == QFileDialog::AcceptSave) {
        QString suffix = dialog->defaultSuffix();
        file = out.filePath(QStringLiteral("file-%1.%2")
                                .arg(++Saved_)
                                .arg(suffix.isEmpty() ? QStringLiteral("out") : suffix));
    } else {
        // A document saved before, or the gauge file of the run's folder.
        const QStringList files = out.entryList(QDir::Files, QDir::Name);
        QStringList offered;
        for (const QString& name : files)
            if (!name.endsWith(QStringLiteral(".log")) && !name.endsWith(QStringLiteral(".png")))
                offered << out.filePath(name);
        if (offered.isEmpty()) {
            dialog->reject();
            return true;
        }
        file = offered[Pick(static_cast<int>(offered.size()))];
    }
    Log(QStringLiteral("file dialog: %1").arg(file));
    if (OwnSeen_.insert(file).second)
        Own_.push_back(file);
    dialog->selectFile(file);
    // The whole path typed into the name box too: the dialog's list of the folder
    // fills in another thread, and a selection made before it has filled does
    // not take; a typed path does, at any time, so the same seed gives the same
    // file.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(file);
    static_cast<QDialog*>(dialog)->accept(); // its button: the dialog's own checks run

    return true;
}

bool TRandomRun::ActOnPopup() {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    ++Figures_.Actions;
    // An open menu: one of its items, or Escape, as a user chooses.
    std::vector<QAction*> items;
    auto* menu = qobject_cast<QMenu*>(popup);
    if (menu)
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() &&
                !Excluded().count(a->objectName()))
                items.push_back(a);
    if (items.empty() || Pick(4) == 0) {
        ++Figures_.Keys;
        Log(QStringLiteral("key Escape on the popup %1").arg(Named(popup)));
        SendKey(popup, Qt::Key_Escape);
        return true;
    }
    QAction* item = items[Pick(static_cast<int>(items.size()))];
    ++Figures_.Clicks;
    Log(QStringLiteral("menu item %1 %2").arg(Named(item), Shown(item->text())));
    menu->setActiveAction(item);
    SendKey(menu, Qt::Key_Return);
    return true;
}

void TRandomRun::TCandidates::Collect(QWidget* in) {
    for (QWidget* w : in->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!Excluded().count(b->objectName()))
                Buttons.push_back(b);
        } else if (auto* box = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!box->isReadOnly())
                Fields.push_back(box);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The edit inside a spin box or a list is reached through its owner.
            if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
                !qobject_cast<QComboBox*>(edit->parentWidget()))
                Fields.push_back(edit);
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            if (list->count() > 0)
                Lists.push_back(list);
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            if (bar->count() > 1)
                Pages.push_back(bar);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            if (view->model() && view->model()->rowCount() > 0)
                Views.push_back(view);
        }
    }
}

void TRandomRun::RandomAction() {
    if (ActOnPopup())
        return;
    QWidget* window = ActiveWindow();
    if (!window || ActOnFileDialog(QApplication::activeModalWidget()))
        return;
    // Without a modal window the user may also reach the main window (its
    // ribbon and step tool bars) while an analysis window is active.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    QWidget* scope = !modal && Pick(3) == 0 ? &Window_ : window;
    TCandidates c;
    c.Collect(scope);
    // A window with nothing to press or type into (a plots window): the user
    // turns to the main window's ribbon and bars.
    if (!modal && scope != &Window_ && c.Nothing())
        c.Collect(&Window_);
    // The kinds of action, weighted as a user works: mostly clicks and typing.
    const int roll = Pick(100);
    ++Figures_.Actions;
    if (roll < 12 || c.Nothing())
        PressKey(window);
    else if (roll < 40 && !c.Fields.empty())
        TypeInto(c.Fields[Pick(static_cast<int>(c.Fields.size()))]);
    else if (roll < 50 && !c.Lists.empty())
        Choose(c.Lists[Pick(static_cast<int>(c.Lists.size()))]);
    else if (roll < 58 && !c.Pages.empty())
        TurnPage(c.Pages[Pick(static_cast<int>(c.Pages.size()))]);
    else if (roll < 64 && !c.Views.empty())
        PickRow(c.Views[Pick(static_cast<int>(c.Views.size()))]);
    else if (!c.Buttons.empty())
        Click(c.Buttons[Pick(static_cast<int>(c.Buttons.size()))], window);
    else if (!c.Pages.empty()) // every command of the page disabled: another page
        TurnPage(c.Pages[Pick(static_cast<int>(c.Pages.size()))]);
}

void TRandomRun::PressKey(QWidget* window) {
    static const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab};
    const Qt::Key key = keys[Pick(4)];
    // The window's own focus widget, not the application's: which window the
    // system has made active at this moment is a matter of timing.
    QWidget* focus = window->focusWidget();
    QWidget* target = focus && (focus == window || window->isAncestorOf(focus)) ? focus : window;
    ++Figures_.Keys;
    Log(QStringLiteral("key %1 on %2")
            .arg(key == Qt::Key_Escape   ? "Escape"
                 : key == Qt::Key_Return ? "Return"
                                         : "Tab",
                 Named(target)));
    SendKey(target, key);
}

void TRandomRun::TypeInto(QWidget* field) {
    if (!Reachable(field))
        return;
    const std::vector<QString>& hostile = HostileTexts();
    QString text;
    if (Pick(10) < 7) {
        text = hostile[Pick(static_cast<int>(hostile.size()))];
    } else {
        text = QString::number(
            std::pow(10.0, std::uniform_real_distribution<double>(-3, 4)(Random_)), 'g', 6);
    }
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    auto* number = qobject_cast<TNumberBox*>(field);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        edit = spin->findChild<QLineEdit*>();
    if (!edit)
        return;
    ++Figures_.Typed;
    Log(QStringLiteral("type %1 into %2").arg(Shown(text), Named(field)));
    if (OwnSeen_.insert(text).second)
        Own_.push_back(text);
    field->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    edit->insert(text); // typed: a validator refuses what it would refuse at the keys
    bool refused = false;
    QMetaObject::Connection watch;
    if (number)
        watch = connect(number, &TNumberBox::Refused, this, [&refused] { refused = true; });
    const QPointer<TNumberBox> box(number);
    const std::optional<double> typed = TNumberBox::ReadNumber(edit->text(), edit->locale());
    const bool enter = Pick(2) == 0;
    SendKey(edit, enter ? Qt::Key_Return : Qt::Key_Tab);
    if (watch)
        disconnect(watch);
    // A number box ended by Return refuses the text at the field or takes it
    // exactly (Tab ends the edit only where the focus moves on).
    if (enter && box && !refused && typed && box->isVisible() && box->value() != *typed &&
        *typed >= box->minimum() && *typed <= box->maximum())
        Fail(QStringLiteral("the field %1 took %2 as %3")
                 .arg(box->FieldName(), Shown(text))
                 .arg(box->value(), 0, 'g', 17));
}

void TRandomRun::Choose(QComboBox* list) {
    if (!Reachable(list))
        return;
    const int index = Pick(list->count());
    ++Figures_.Lists;
    Log(QStringLiteral("choose %1 in %2").arg(Shown(list->itemText(index)), Named(list)));
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

void TRandomRun::TurnPage(QTabBar* bar) {
    const int index = Pick(bar->count());
    if (!Reachable(bar) || !bar->isTabEnabled(index) || !bar->isTabVisible(index))
        return;
    ++Figures_.Pages;
    Log(QStringLiteral("page %1 of %2").arg(Shown(bar->tabText(index)), Named(bar->parent())));
    bar->setCurrentIndex(index);
}

void TRandomRun::PickRow(QAbstractItemView* view) {
    if (!Reachable(view))
        return;
    QAbstractItemModel* model = view->model();
    const int row = Pick(std::min(model->rowCount(), 50));
    const int column = Pick(std::max(1, model->columnCount()));
    const QModelIndex index = model->index(row, column);
    if (!index.isValid())
        return;
    ++Figures_.Rows;
    Log(QStringLiteral("row %1 column %2 of %3").arg(row).arg(column).arg(Named(view)));
    view->setCurrentIndex(index);
}

void TRandomRun::Click(QAbstractButton* button, QWidget* window) {
    if (!Reachable(button))
        return;
    ++Figures_.Clicks;
    Log(QStringLiteral("click %1 in %2").arg(Named(button), Named(window)));
    button->click();
}

void TRandomRun::SaveAndReopen() {
    // Saved under a new name in the run's folder, closed and opened again, as a
    // user does with the file commands of the ribbon's first page.
    const QString file =
        QDir(Options_.OutDir).filePath(QStringLiteral("saved-%1.tavix").arg(Figures_.Saves + 1));
    const std::filesystem::path path(ToUtf8(file));
    QAbstractButton* saveAs = CommandButton("actFileSaveAS");
    if (!saveAs)
        return;
    Log(QStringLiteral("save as %1 after %2 actions").arg(file).arg(Figures_.Actions));
    ++Figures_.Actions;
    ClearFileDialogAnswers();
    QueueFileDialogAnswer(path);
    saveAs->click();
    ClearFileDialogAnswers();
    if (Session_.FileName() != path || Session_.IsModified()) {
        Log(QStringLiteral("not saved (the document is %1)")
                .arg(QString::fromStdString(Session_.FileName().string())));
        return; // refused (a question, a message): the random steps go on with it
    }
    ++Figures_.Saves;
    SavedHash_ = FileHash(file);
    QAbstractButton* close = CommandButton("actFileClose");
    if (!close)
        return;
    close->click();
    QAbstractButton* open = Session_.DataManager() ? nullptr : CommandButton("actFileOpen");
    if (!open) {
        Log(QStringLiteral("not closed"));
        return;
    }
    Log(QStringLiteral("open %1 again").arg(file));
    Reopening_ = file;
    QueueFileDialogAnswer(path);
    open->click();
    ClearFileDialogAnswers();
    Phase_ = TPhase::Reopening;
    ReopenAt_ = SteadyMs() + 2000; // its windows restored and drawn
}

void TRandomRun::CheckReopened() {
    const bool idle = !(TdmMain::Instance() && TdmMain::Instance()->BusyCount() > 0);
    if (QApplication::activeModalWidget() || !idle) {
        // A box the load shows (what could not be restored) is read and closed.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            Log(QStringLiteral("closing %1 after the reopen").arg(Named(modal)));
            SendKey(modal, Qt::Key_Escape);
        }
        ReopenAt_ = SteadyMs() + 500;
        return;
    }
    Phase_ = TPhase::Random;
    if (Session_.FileName() != std::filesystem::path(ToUtf8(Reopening_))) {
        Fail(QStringLiteral("the saved document %1 did not open again").arg(Reopening_));
        return;
    }
    if (Session_.IsModified()) {
        Fail(QStringLiteral("the saved document %1 opened again with changes").arg(Reopening_));
        return;
    }
    // The document on disk changes only on a save: the reopen leaves its bytes.
    if (FileHash(Reopening_) != SavedHash_) {
        Fail(QStringLiteral("the saved document %1 changed on disk in its reopen").arg(Reopening_));
        return;
    }
    ++Figures_.Reopens;
    Log(QStringLiteral("reopened unmodified"));
    SaveAt_ = SteadyMs() + Options_.SaveEverySeconds * 1000LL;
}

void TRandomRun::Fail(const QString& why) {
    if (Done_)
        return;
    if (!Options_.KeepGoing) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(QDir(Options_.OutDir).filePath(QStringLiteral("failed.png")),
                                       "PNG");
        Finish(RandomRunFailed, why);
        return;
    }
    // Going on: each fault once in the log, with the screen as it showed it.
    ++Figures_.Findings;
    if (!FindingsSeen_.insert(why).second)
        return;
    Log(QStringLiteral("finding %1: %2").arg(FindingsSeen_.size()).arg(why));
    std::fprintf(stderr, "random run: finding %d: %s\n", static_cast<int>(FindingsSeen_.size()),
                 ToUtf8(why).c_str());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(
            QDir(Options_.OutDir)
                .filePath(QStringLiteral("finding-%1.png").arg(FindingsSeen_.size())),
            "PNG");
}

void TRandomRun::Finish(int code, QString message) {
    if (Done_)
        return;
    if (code == 0 && !FindingsSeen_.empty()) {
        code = RandomRunFailed;
        message = QStringLiteral("%1 faults found (the lines \"finding\" of actions.log)")
                      .arg(FindingsSeen_.size());
    }
    Done_ = true;
    Stop_ = true;
    const TFigures& f = Figures_;
    const QString figures =
        QStringLiteral("seed %1, %2: %3 actions (%4 clicks, %5 texts typed, %6 keys, %7 list "
                       "items, %8 pages, %9 rows, %10 file dialogs), %11 dialogs seen (%12 kinds), "
                       "%13 saves, %14 reopened unmodified, %15 faults")
            .arg(Options_.Seed)
            .arg(QString::fromStdString(Options_.Language))
            .arg(f.Actions)
            .arg(f.Clicks)
            .arg(f.Typed)
            .arg(f.Keys)
            .arg(f.Lists)
            .arg(f.Pages)
            .arg(f.Rows)
            .arg(f.FileDialogs)
            .arg(f.Dialogs)
            .arg(static_cast<long>(f.DialogKinds.size()))
            .arg(f.Saves)
            .arg(f.Reopens)
            .arg(static_cast<long>(FindingsSeen_.size()));
    Log(code == 0 ? QStringLiteral("passed: ") + figures
                  : QStringLiteral("failed: ") + message + QStringLiteral("; ") + figures);
    std::fprintf(stderr, "random run %s: %s\n",
                 code == 0 ? "passed" : ("failed: " + ToUtf8(message)).c_str(),
                 ToUtf8(figures).c_str());
    std::fflush(stderr);
    // Every event loop ends, the modal ones too.
    QCoreApplication::exit(code);
}

namespace {

// The random run as the start-up sees it: made from the command line before the
// window exists, started once it is shown. It opens its document itself, once
// it has switched to its language.
class TRandomSelfRun : public TSelfRun {
public:
    explicit TRandomSelfRun(TRandomRunOptions options) : Options_(std::move(options)) {}
    QString Document() const override { return {}; }
    std::string Language() const override { return Options_.Language; }
    void Start(TMainFrm& window, TDocumentSession& session) override {
        Run_ = std::make_unique<TRandomRun>(window, session, Options_);
        Run_->Start();
    }

private:
    TRandomRunOptions Options_;
    std::unique_ptr<TRandomRun> Run_;
};

} // namespace

std::unique_ptr<TSelfRun> MakeRandomSelfRun(const std::vector<std::string>& args,
                                            std::string& error) {
    std::optional<TRandomRunOptions> options = ParseRandomRunOptions(args, error);
    if (!options) {
        return nullptr;
    }
    return std::make_unique<TRandomSelfRun>(std::move(*options));
}

} // namespace tavix
