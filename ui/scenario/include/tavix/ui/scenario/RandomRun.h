#pragma once
// A seeded random-input run of the real program:
//
//   tavix --random-run --seed N --seconds S --out FOLDER --language NAME [--save-every S]
//         [--keep-going] [DOCUMENT]
//
// (tools/random-run runs it under xvfb in a private home). The program starts as
// for a scenario (a private runtime folder, no splash), opens the document and
// then acts at random, only where a user could act (the scenario runner's
// reach, UnreachableWhy of Reach.cpp): clicks on the buttons of the active
// window (the open modal window when there is one; the ribbon and its pages
// besides), texts typed into its edits and number boxes (from HostileTexts and
// plausible numbers, the edit ended by Return or Tab), items of its lists,
// pages of its tab widgets, rows of its tables and trees, and the keys Escape,
// Return and Tab. File dialogs get a name in FOLDER. Every so many actions the
// document is saved under a new name in FOLDER, closed and opened again.
//
// A seed gives the same actions: each action waits until the work of the one
// before has ended (up to a user's patience, 20 s times TAVIX_TEST_TIME_FACTOR;
// past it the run acts while the work runs, and says so in the log), the run
// makes the window it acts in the active one itself (the X server's focus
// events are dropped). The saves come on the clock (every SaveEverySeconds),
// so a seed gives the same actions up to the first save, and after it as far
// as the machine is as fast. The run goes on to its time, then acts in the
// windows in front until the main one is left.
//
// The run fails (exit code RandomRunFailed, the screen kept as FOLDER/failed.png)
// when a message box or a status text shows the text of an internal error
// (IsInternalErrorText) or text of the other language (IsOtherLanguageText), when
// a number box takes a typed number as another value, or when a saved document
// opens again with changes or its file changes in the reopen; a crash ends the process, its signal
// and stack written to FOLDER/crash.txt first (tools/random-run adds the core and every thread's
// stack); a hang of the event loop over TAVIX_RANDOM_HANG_SECONDS (30 by default) aborts it. Every
// action is written to FOLDER/actions.log as it is made, with the seed on its first line, so that a
// failure can be followed and played again. At the end the figures (actions, dialogs seen, saves,
// reopens) are written to standard error.

#include "tavix/ui/main/SelfRun.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

class QAbstractButton;
class QAbstractNativeEventFilter;
class QAbstractItemView;
class QComboBox;
class QTabBar;
class QWidget;

namespace tavix {

class TDocumentSession;
class TMainFrm;

struct TRandomRunOptions {
    std::uint32_t Seed = 1;
    int Seconds = 120;
    std::string Language;
    QString OutDir;
    QString Document;
    // How often the document is saved, closed and opened again, seconds of the
    // clock since the last reopen (the work of the program, and the waits for
    // it, count as a user's time does).
    int SaveEverySeconds = 20;
    // A fault other than a crash or a hang is logged ("finding N: ...", the
    // screen kept as FOLDER/finding-N.png) and the run goes on; it fails at its
    // end with the count.
    bool KeepGoing = false;
};

// The options of a random run; nullopt without --random-run, and nullopt with
// `error` set when the command line is malformed.
std::optional<TRandomRunOptions> ParseRandomRunOptions(const std::vector<std::string>& args,
                                                       std::string& error);

// The run the command line asks for with --random-run (MakeSelfRun hands it
// over); nullptr without it, and nullptr with `error` set when it is malformed.
std::unique_ptr<TSelfRun> MakeRandomSelfRun(const std::vector<std::string>& args,
                                            std::string& error);

// The texts typed into fields: empty, NaN and infinities, the extremes of a
// double, minus zero, 20-digit integers, non-ASCII texts, 10,000 characters, a
// decimal comma, and other forms a careless or hostile user types.
const std::vector<QString>& HostileTexts();

// Whether a text shown to the user is the text of an internal error rather than
// a message of the program (an exception's or a type's name, a traceback, the
// engine's or a Python module's own text).
bool IsInternalErrorText(const QString& text);

// Whether a text shown in the program in `language` ("chinese", "english") holds
// text of the other language: a Chinese character in the English program, a
// sentence of English in the Chinese one. The texts in `own` (what the user
// typed, the files chosen) and paths are not counted.
bool IsOtherLanguageText(const QString& text, const std::string& language,
                         const std::vector<QString>& own = {});

// The exit code of a random run that found a fault.
inline constexpr int RandomRunFailed = 4;

class TRandomRun : public QObject {
    Q_OBJECT
public:
    TRandomRun(TMainFrm& window, TDocumentSession& session, TRandomRunOptions options,
               QObject* parent = nullptr);
    ~TRandomRun() override;
    // Starts from the event loop; the application ends with the run's exit code.
    void Start();

    struct TFigures {
        long Actions = 0, Clicks = 0, Typed = 0, Keys = 0, Lists = 0, Pages = 0, Rows = 0,
             FileDialogs = 0;
        long Dialogs = 0; // modal windows seen open
        std::set<QString> DialogKinds;
        long Saves = 0, Reopens = 0;
        long Findings = 0; // faults seen with --keep-going, repeats counted
    };
    const TFigures& Figures() const { return Figures_; }

private:
    enum class TPhase { Random, Reopening };
    // What the active window offers a user now.
    struct TCandidates {
        std::vector<QAbstractButton*> Buttons;
        std::vector<QWidget*> Fields; // line edits and spin boxes
        std::vector<QComboBox*> Lists;
        std::vector<QTabBar*> Pages;
        std::vector<QAbstractItemView*> Views;
        void Collect(QWidget* in);
        bool Nothing() const {
            return Buttons.empty() && Fields.empty() && Lists.empty() && Pages.empty();
        }
    };
    void Tick();
    void RandomAction();
    bool ActOnPopup();
    void PressKey(QWidget* window);
    void TypeInto(QWidget* field);
    void Choose(QComboBox* list);
    void TurnPage(QTabBar* bar);
    void PickRow(QAbstractItemView* view);
    void Click(QAbstractButton* button, QWidget* window);
    void NoteModal();
    bool ActOnFileDialog(QWidget* modal);
    void SaveAndReopen();
    void CheckReopened();
    // The status texts of the windows shown (the main window's status bar, a
    // window's status label), checked as the messages are.
    void CheckStatusTexts();
    void CheckShown(const QString& where, const QString& text);
    std::string Language() const;
    // No work of the program runs (the busy count, the loading box, a modal
    // window's "WorkRunning").
    bool Idle() const;
    QWidget* ActiveWindow() const;
    QAbstractButton* CommandButton(const char* action);
    bool Reachable(QWidget* widget) const;
    void Log(const QString& line);
    void Fail(const QString& why);
    void Finish(int code, QString message);
    int Pick(int count);

    TMainFrm& Window_;
    TDocumentSession& Session_;
    TRandomRunOptions Options_;
    std::mt19937 Random_;
    std::ofstream Log_;
    TFigures Figures_;
    TPhase Phase_ = TPhase::Random;
    QPointer<QWidget> LastModal_;
    qint64 Started_ = 0, ReopenAt_ = 0;
    // When the next save is due (ms of the steady clock).
    qint64 SaveAt_ = 0;
    // The saved document's bytes as the save left them (a hash).
    QByteArray SavedHash_;
    // What the run typed and the files it chose: a message may quote them.
    std::vector<QString> Own_;
    std::set<QString> OwnSeen_;
    QString LastStatus_;
    std::set<QString> FindingsSeen_;
    // Since when the program's work runs (0: it does not), and whether the run
    // acts on regardless.
    qint64 BusySince_ = 0;
    bool ActedBusy_ = false;
    int ActivationWaits_ = 0; // ticks in a row the window in front was made the active one
    // Drops the X server's focus events while the run lasts (Tick says why).
    std::unique_ptr<QAbstractNativeEventFilter> FocusFilter_;
    long CrashAt_ = 0;  // TAVIX_RANDOM_CRASH_AT: a crash on purpose after so many actions
    QString Reopening_; // the saved document being opened again
    int Saved_ = 0;
    bool Acting_ = false, Done_ = false;
    QPointer<QWidget> ActingIn_; // the modal window the running action acts in
    // The watchdog: the event loop's last tick (ms since the epoch of a steady
    // clock); a tick overdue by the hang limit aborts the process.
    std::atomic<std::int64_t> Heartbeat_{0};
    std::atomic<bool> Stop_{false};
    std::thread Watchdog_;
};

} // namespace tavix
