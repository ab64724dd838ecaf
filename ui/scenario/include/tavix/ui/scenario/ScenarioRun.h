#pragma once
// The program playing itself: a picture of a window, or a scenario, a whole
// analysis played as a user works through it.
//
//   tavix --screenshot FILE --language NAME [--step STEP | --answer-file PATH]... [DOCUMENT]
//   tavix --scenario FILE.json --out FOLDER [--language NAME] [--units NAME]
//
// The program starts as usual but in a private runtime folder (it never meets a
// running instance) and without the splash, switches to the language, opens the
// document and runs the steps in order from the event loop, each once the work
// of the one before has ended (the busy count, the wait box, the property
// "WorkRunning" of the active modal window). A step that opens a modal window
// runs the next one inside it, as the user's next click lands there.
//
// The steps and the checks are each a table keyed by name (Steps.cpp,
// Checks.cpp: one function and one row per kind); ScenarioFile.cpp reads the
// file and the command line into them, Reach.cpp decides where a user could act.
// In a scenario a step acts only where a user could: on a widget shown on the
// screen, enabled, uncovered, in the active window (the open modal window when
// there is one); a main-window action through its shown button, a tool-bar
// command in the bar's overflow through the bar's "»" menu. A step that cannot
// act ends the run with exit code 2, a check that fails or cannot be evaluated
// with exit code 3; either message names the step, and the screen at that
// moment is kept as FOLDER/failed-step-N.png. An answer to a file dialog that
// no dialog took fails the scenario at its end. A scenario that ends passes with
// exit code 0; a picture run grabs the screen into FILE and ends with 0.

#include "tavix/ui/main/SelfRun.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

// The suite's time factor (TAVIX_TEST_TIME_FACTOR, a whole number, at least 1):
// in a sanitized build the program runs several times slower, and every limit
// a scenario puts on the program's work is that many times as long.
int TestTimeFactor();

class TMainFrm;
class TDocumentSession;

// One step of a run.
struct TScenarioStep {
    // The row of the step table that acts it ("command", "choose", "drag" for a
    // step written as a text; the object's key, "cell", "check" ..., otherwise).
    std::string Kind;
    // What the step names: a command, a widget, NAME=VALUE, PLOT@X1,Y1:X2,Y2,
    // the answer's path.
    QString Text;
    // The step's object as the scenario wrote it, its texts expanded; a check's
    // fields.
    nlohmann::json Fields;
    // How messages name the step ("step 4 \"actDataManage\"").
    QString Label;
};

// A step written as a text: a command or button, NAME=VALUE or a plot drag.
TScenarioStep TextStep(const QString& text, const QString& label = {});

struct TScreenshotOptions {
    QString File; // the picture; empty in a scenario
    std::string Language;
    // The unit system a scenario works in from the start (--units); empty: the
    // configured one. A step written {"metric": STEP, "field": STEP} plays the
    // variant of that system.
    std::string UnitSystem;
    std::vector<TScenarioStep> Steps;
    QString Document;
    QString Scenario; // the scenario file; empty for a picture
    QString OutDir;   // where a scenario keeps its pictures and the picture of a failed step
    // A scenario acts only where a user could act (a picture's steps may reach
    // a command hidden from the screen).
    bool UserReach = false;
    // The screen a scenario is written for, pixels.
    int ScreenWidth = 1366, ScreenHeight = 768;
};

// The exit code of a scenario whose check failed or could not be evaluated.
inline constexpr int ScenarioCheckFailed = 3;

// The exit code of a run whose step cannot act or whose command line or file
// is malformed.
inline constexpr int ScreenshotStepFailed = SelfRunRefused;

// The two ends of a plot drag step, "X1,Y1:X2,Y2" (axis values); nothing for
// any other text.
std::optional<std::array<double, 4>> ParseChartDrag(const QString& spec);

// The options of a run from the command line; nullopt without --screenshot or
// --scenario, and nullopt with `error` set when the command line is malformed
// (an option without its value, an unknown option, no --language, more than one
// document) or the scenario file is.
std::optional<TScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args,
                                                         std::string& error);

// Reads a scenario file (JSON) into the options: its "language" (unless one was
// given), "screen" ("1366x768" when absent; the screen the run has must be that
// size) and its "steps", each a text or an object whose key names a row of the
// step table (Steps.cpp lists them with their fields; "check" a row of the
// check table, Checks.cpp). Texts may hold ${SCENARIO} (the scenario's folder),
// ${HOME} and ${OUT}. False, with an error that names the step by its number and
// text, for a step or a check of no known kind or one without what it needs,
// and for a file that is no scenario.
bool LoadScenario(const QString& file, TScreenshotOptions& options, std::string& error);

// The step executor: runs the language switch and the steps on the window,
// then grabs or passes and ends the application. Each outcome is written to
// standard error as one line. The steps' and the checks' functions act through
// its public part.
class TScreenshotRun : public QObject {
    Q_OBJECT
public:
    TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent = nullptr);
    // The document a scenario's checks read (none: a check on it cannot be
    // evaluated).
    void SetDocumentSession(TDocumentSession* session) { Session_ = session; }
    // Starts from the event loop; the application ends with the run's exit code.
    void Start();

    // Acts one step now (its row of the step table); the next is due once it acted.
    void RunStep(const TScenarioStep& step);
    // The action or button a step names, looked up in the active modal window
    // (its buttons, then its menus' actions), the active sub-window (the same), the
    // main window's actions and then every visible window's buttons; nullptr
    // when nothing has that name. Whether it is enabled is the caller's question.
    QObject* FindStepTarget(const QString& objectName) const;
    // Why a user could not act on the widget or action now (empty: a user
    // could): hidden, disabled, off the screen, covered, outside the active
    // window. An action is reached through a shown button or menu showing it.
    QString UnreachableWhy(QObject* target) const;
    // The check of a scenario's step now (its row of the check table); the
    // empty text when it holds, else what differed.
    QString EvaluateCheck(const nlohmann::json& check);

    TMainFrm& Window() const { return Window_; }
    TDocumentSession* Session() const { return Session_; }
    const TScreenshotOptions& Options() const { return Options_; }
    // The active modal window, else the active sub-window's widget.
    QWidget* ActiveWindow() const;
    // The step acted: the next runs after the time a window it opened needs to
    // show and lay itself out (0: at once).
    void Next(int afterMs = SettleMs);
    // A failed step of a scenario: its picture, then the end of the run.
    void FailStep(int code, const QString& what);

    // No work of a step is running (the busy count, the wait box, a modal
    // window's "WorkRunning").
    bool Idle() const;

    // Values a check kept under a name for a later check of the run to
    // compare with (the check "objective").
    std::map<std::string, double>& KeptValues() { return KeptValues_; }

    // Time for a window opened by a step to show and lay itself out, ms.
    static constexpr int SettleMs = 300;
    // How often a step waiting for a shown window to be placed looks again, ms.
    static constexpr int PlacementPollMs = 20;

    // The end of the run, its exit code and its message: by default written to
    // standard error, and the application ends with the code (a test of the
    // steps in its own process takes them here instead).
    std::function<void(int code, const QString& message)> Finished;

private:
    void RunNext();
    void GrabWhenIdle();
    void Grab();
    void Finish(int code, const QString& message);
    void BreakJoin();
    QString Label(const QString& fallback) const;

    TMainFrm& Window_;
    TScreenshotOptions Options_;
    TDocumentSession* Session_ = nullptr;
    size_t Next_ = 0;
    bool Done_ = false;
    int IdleWaits_ = 0;            // waits of the current step for the one before to end
    QElapsedTimer PlacementClock_; // since the current step waits for a window to be placed
    std::map<std::string, double> KeptValues_;
};

// The program's entry point to the runner (app/main.cpp hands it to RunTavix):
// the run the command line asks for, or none.
std::unique_ptr<TSelfRun> MakeSelfRun(const std::vector<std::string>& args, std::string& error);

} // namespace tavix
