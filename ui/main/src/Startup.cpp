#include "tavix/ui/main/Startup.h"

#include "tavix/ui/main/DatabaseLogin.h"

#include "tavix/core/DmMain.h"
#include "tavix/core/Errors.h"
#include "tavix/core/Folders.h"
#include "tavix/core/MessageText.h"
#include "tavix/core/PythonRequests.h"
#include "tavix/lunder/EmbeddedPythonRunner.h"
#include "tavix/ui/common/GuiNotifier.h"
#include "tavix/ui/common/LanguageForm.h"
#include "tavix/ui/common/MessageBox.h"
#include "tavix/ui/common/ProgramStyle.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/InstanceGuard.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/MainWindowLogic.h"
#include "tavix/ui/main/ProgramDocument.h"
#include "tavix/ui/main/Splash.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {

namespace {

// A second start: offers its document to the first instance and ends. Its
// question is the program's own box in the user's language.
int HandOver(const QString& socketName, const QString& document,
             const std::filesystem::path& configFolder) {
    const std::string language = ConfiguredLanguage(configFolder);
    const std::string caption = GetMessageText("message1", language);
    QString path;
    if (!document.isEmpty()) {
        QFileInfo info(document);
        if (ShowMessageDialog(nullptr, HandOverQuestion(ToUtf8(info.fileName()), language), caption,
                              language, "MB_YESNO") == IdYes) {
            path = info.absoluteFilePath();
        }
    }
    QString error;
    if (!SendToFirstInstance(socketName, path, 5000, &error)) {
        ShowMessageDialog(nullptr, HandOverNoAnswer(ToUtf8(error), language), caption, language,
                          "MB_OK");
        return 1;
    }
    return 0;
}

// SIGTERM and SIGINT ask the main window to close, as the window manager's
// close button does (the save question included), so that the program ends
// through its normal shutdown. The handler only writes to a pipe.
int SignalPipe[2] = {-1, -1};

void OnTerminate(int) {
    const char c = 'T';
    [[maybe_unused]] ssize_t n = ::write(SignalPipe[1], &c, 1);
}

void InstallTerminateHandler(QObject* context, const std::function<void()>& onTerminate) {
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onTerminate] {
        char buffer[16];
        while (::read(SignalPipe[0], buffer, sizeof(buffer)) > 0) {
        }
        onTerminate();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

// TAVIX_STARTUP_MARK=FILE: the start-up's steps, each with the monotonic
// clock's reading in seconds, are written to FILE once the main window is shown
// and the event loop has nothing left to do ("usable"), for bench/run-startup.
class TStartupMarks {
public:
    TStartupMarks() {
        if (const char* file = std::getenv("TAVIX_STARTUP_MARK"); file != nullptr && *file) {
            File_ = file;
            Mark("main");
        }
    }
    void Mark(const char* step) {
        if (!File_.empty()) {
            Marks_.emplace_back(step, Now());
        }
    }
    void Write() {
        if (File_.empty()) {
            return;
        }
        Mark("usable");
        // Whole or not at all: the reader waits for the name.
        const std::string part = File_ + ".part";
        if (std::FILE* f = std::fopen(part.c_str(), "w")) {
            for (const auto& [step, seconds] : Marks_) {
                std::fprintf(f, "%s %.6f\n", step.c_str(), seconds);
            }
            if (std::fclose(f) == 0) {
                std::rename(part.c_str(), File_.c_str());
            }
        }
        File_.clear();
    }

private:
    static double Now() {
        timespec t{};
        ::clock_gettime(CLOCK_MONOTONIC, &t);
        return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
    }
    std::string File_;
    std::vector<std::pair<std::string, double>> Marks_;
};

// Calls done (from the event loop, after what is queued) once the widget has
// been painted for the first time.
class TFirstPaintFilter : public QObject {
public:
    TFirstPaintFilter(QWidget* widget, std::function<void()> done)
        : Widget_(widget), Done_(std::move(done)) {
        Widget_->installEventFilter(this);
    }
    ~TFirstPaintFilter() override {
        if (Widget_) {
            Widget_->removeEventFilter(this);
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == Widget_ && event->type() == QEvent::Paint && Done_) {
            Widget_->removeEventFilter(this);
            QTimer::singleShot(0, this, [done = std::move(Done_)] { done(); });
            Done_ = nullptr;
        }
        return false;
    }

private:
    QPointer<QWidget> Widget_;
    std::function<void()> Done_;
};

// The document paths and raise requests a second start hands over before the
// main window exists wait here for it.
struct THandOvers {
    QPointer<TMainFrm> Window;
    std::vector<QString> Pending;
    bool RaisePending = false;
};

// The user's lock of the runtime folder, or nullptr once the user has been told
// why it could not be made.
std::unique_ptr<TInstanceLock> MakeInstanceLock(const TFolders& folders) {
    try {
        return std::make_unique<TInstanceLock>(folders.RuntimeFolder);
    } catch (const ETavixError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavix"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Listens before anything slow, so that a second start during the splash is
// answered; what arrives before the window exists waits in `handOvers`.
void ListenForHandOvers(TInstanceServer& server, const QString& socketName, THandOvers& handOvers) {
    QString listenError;
    if (!server.Listen(socketName, &listenError)) {
        std::fprintf(stderr, "tavix: no hand-over socket: %s\n",
                     listenError.toLocal8Bit().constData());
    }
    // Queued: the save question and the load run after the socket is done with.
    QObject::connect(
        &server, &TInstanceServer::DocumentRequested, &server,
        [&handOvers](const QString& path) {
            if (handOvers.Window) {
                handOvers.Window->HandOverDocument(path);
            } else {
                handOvers.Pending.push_back(path);
            }
        },
        Qt::QueuedConnection);
    QObject::connect(&server, &TInstanceServer::RaiseRequested, &server, [&handOvers] {
        if (handOvers.Window) {
            handOvers.Window->RaiseWindow();
        } else {
            handOvers.RaisePending = true;
        }
    });
}

// The first start gives the user the program's default settings, in Chinese on
// a Chinese system and in English on any other.
void GiveFirstStartSettings(const TFolders& folders) {
    if (CopyDefaultConfig(folders.ProgramFolder, folders.ConfigFolder)) {
        const auto env = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string_view(value ? value : "");
        };
        WriteSetting(folders.ConfigFolder / "config.ini", "Language", "Language",
                     SystemLanguage(env("LC_ALL"), env("LC_MESSAGES"), env("LANG")));
    }
}

// The settings and the read-only data, or nullptr once the user has been told
// which file was missed and where the program looked, in the user's language
// (without the data the program would run with empty texts).
std::unique_ptr<TdmMain> LoadSettings(const TFolders& folders) {
    try {
        auto dm = std::make_unique<TdmMain>(folders);
        CheckProgramData(folders.ProgramFolder, ProgramFolderCandidates(), dm->Language);
        return dm;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tavix: %s\n", e.what());
        QMessageBox::critical(nullptr, QStringLiteral("Tavix"), QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Whether the program has the language a played run asks for (said on stderr
// when it has not).
bool HasPlayedLanguage(const TSelfRun& played, const TFolders& folders) {
    const auto languages = ListLanguageNames(folders.ProgramFolder / "Config" / "language");
    if (std::find(languages.begin(), languages.end(), played.Language()) == languages.end()) {
        std::fprintf(stderr, "tavix: no language \"%s\"\n", played.Language().c_str());
        return false;
    }
    return true;
}

// Once the window is shown and the event loop runs: a played run starts, then
// the document of the command line and those handed over during the splash
// open; with none, the changes a run which died kept are offered.
void OpenFirstDocuments(TSelfRun* played, TMainFrm& mainWindow, TProgramDocument& document,
                        THandOvers& handOvers) {
    // The language first, so that the document loads in it; a box the load
    // may show is then part of the picture, not a wait.
    if (played) {
        played->Start(mainWindow, document.Session());
    }
    std::vector<QString> paths;
    paths.swap(handOvers.Pending);
    for (const QString& path : paths) {
        if (handOvers.Window) {
            handOvers.Window->OpenDocumentByName(path);
        }
    }
    // Changes that a run which died kept are offered when no document was
    // asked for (one that was is offered its own as it opens).
    if (paths.empty() && handOvers.Window) {
        handOvers.Window->Commands().OfferKeptChanges();
    }
    if (handOvers.RaisePending && handOvers.Window) {
        handOvers.Window->RaiseWindow();
    }
}

} // namespace

// The program's start in its order (the lock, the hand-over socket, the
// settings, the interpreter, the document and the window, the event loop) and
// the end in the reverse order; the objects live on this frame for the whole
// run and the queued handlers capture them.
int RunTavix(int argc, char** argv, const TWindowRegistry& windows, const TSelfRunMaker& selfRun) {
    TStartupMarks marks;
    // Before the application starts its threads.
    ReservePythonEnvironment();
    QApplication app(argc, argv);
    // Drop-down lists open below their boxes (the application owns the style).
    QApplication::setStyle(new TProgramStyle(QApplication::style()->name()));
    marks.Mark("application");
    // An enciphered database file asks for its password through this dialog.
    InstallDatabaseLogin();
    std::string optionError;
    std::unique_ptr<TSelfRun> played =
        selfRun ? selfRun(std::vector<std::string>(argv + 1, argv + argc), optionError) : nullptr;
    if (!optionError.empty()) {
        std::fprintf(stderr, "tavix: %s\n", optionError.c_str());
        return SelfRunRefused;
    }
    // The first argument, when not empty, names a document to open.
    const QString document = played     ? played->Document()
                             : argc > 1 ? QString::fromLocal8Bit(argv[1])
                                        : QString();
    // A run the program plays on itself keeps its runtime files to itself, so
    // that it neither hands over to a running instance nor takes its lock.
    std::unique_ptr<QTemporaryDir> privateRuntime;
    if (played) {
        privateRuntime = std::make_unique<QTemporaryDir>();
        SetRuntimeFolder(ToUtf8(privateRuntime->path()));
    }

    const TFolders& folders = Folders();
    const std::unique_ptr<TInstanceLock> lock = MakeInstanceLock(folders);
    if (!lock) {
        return 1;
    }
    const QString socketName = ToQString(InstanceSocketName(folders.RuntimeFolder).string());
    if (!lock->TryLock()) {
        return HandOver(socketName, document, folders.ConfigFolder);
    }
    THandOvers handOvers;
    TInstanceServer server;
    ListenForHandOvers(server, socketName, handOvers);

    GiveFirstStartSettings(folders);
    std::unique_ptr<TdmMain> dm = LoadSettings(folders);
    if (!dm) {
        return 1;
    }
    marks.Mark("settings");
    TGuiNotifier notifier;
    TScopedNotifier scopedNotifier(&notifier);
    TGuiNumberPrompt numberPrompt;
    TScopedNumberPrompt scopedNumberPrompt(&numberPrompt);
    auto runner = std::make_unique<TEmbeddedPythonRunner>(DefaultPythonRunnerConfig(folders));
    // The interpreter starts on a thread of its own while the window is built;
    // a request made before it is ready waits for it.
    auto model =
        std::make_unique<TdmModel>(*runner, std::filesystem::path(), TdmModel::TStart::Background);
    marks.Mark("python");
    if (played && !HasPlayedLanguage(*played, folders)) {
        return SelfRunRefused;
    }

    SetApplicationTitle(ApplicationTitleFor(dm->Language));

    // The one document of the run, the models it restores and the recent list.
    auto programDocument = std::make_unique<TProgramDocument>(*dm, model.get());
    marks.Mark("document");
    auto mainWindow = std::make_unique<TMainFrm>(programDocument->Service(), dm.get());
    marks.Mark("window");
    handOvers.Window = mainWindow.get();
    mainWindow->SetWindowRegistry(windows);
    programDocument->Attach(*mainWindow);
    mainWindow->show();
    // The splash shows its three ticks over the window, which works meanwhile.
    QPointer<TSplashFrm> splash;
    if (!played) {
        splash = StartSplash();
    }
    marks.Mark("shown");
    InstallTerminateHandler(mainWindow.get(), [&handOvers] {
        if (handOvers.Window) {
            handOvers.Window->close();
        }
    });
    if (!document.isEmpty()) {
        handOvers.Pending.insert(handOvers.Pending.begin(), QFileInfo(document).absoluteFilePath());
    }
    QTimer::singleShot(0, mainWindow.get(), [&] {
        OpenFirstDocuments(played.get(), *mainWindow, *programDocument, handOvers);
    });
    // The window is usable once it has been painted and the events behind its
    // first paint are handled.
    TFirstPaintFilter firstPaint(mainWindow.get(), [&marks] { marks.Write(); });
    const int rc = app.exec();

    // The window, the document (never saved here: closing asked already) and the
    // recent list (it writes itself into config.ini) go first; the interpreter
    // ends before any static object goes away.
    delete splash.data();
    played.reset();
    mainWindow.reset();
    programDocument.reset();
    model.reset();
    runner.reset();
    dm.reset();
    return rc;
}

} // namespace tavix
