#pragma once
// The program taking a picture of itself:
//
//   tavix --screenshot FILE --language NAME [--step OBJECTNAME | --answer-file PATH]... [DOCUMENT]
//
// The program starts as usual but in a private runtime folder (it never meets a
// running instance) and without the splash, switches to the language, opens the
// document and runs the steps in order from the event loop: a step names a main-window action to
// trigger, or a button or a menu item (a QAction) of the active window to click,
// so that a modal window opens as it opens for the user and the next step runs
// inside it; a step "NAME=VALUE" acts on the widget NAME of the active window as
// a user would: it chooses in a drop-down list the item whose data or text is
// VALUE, makes current the item of a tree whose first column's data
// (Qt::UserRole) or text is VALUE (a catalogue node by its index: "CatTree=24"),
// brings to the front the page of a tab widget whose objectName or tab text is
// VALUE, or types VALUE into an edit or a number box and ends the edit (a
// number box must take the text); a step "PLOT@X1,Y1:X2,Y2" drags
// with the left button across the plot PLOT of the active window from (X1, Y1)
// to (X2, Y2) in its axes' values, as a user picks points;
// --answer-file answers the next file dialog (windows ask through
// AskOpenFile/AskSaveFile). Once the work a step started has ended (the busy
// count, or the property "WorkRunning" of the active modal window) and the
// event loop is idle the screen is grabbed
// (there is no window manager under xvfb, so no frames), written to FILE as PNG,
// and the program ends with exit code 0. A step that names nothing, or a
// disabled command, ends it with exit code 2 and a message naming the step; no
// file is written then.
//
// The same run plays a scenario, a whole analysis as a user works through it:
//
//   tavix --scenario FILE.json --out FOLDER [--language NAME]
//
// (tools/scenario FILE runs it under xvfb in a private home). The file's steps
// are the steps above, written as texts, or objects: {"answer-file": PATH},
// {"double-click": PLOT, "at": [X, Y]}, {"check": KIND, ...} (ScenarioFile.h
// lists the checks). In a scenario a step acts only where a user could act:
// on a widget visible on the screen (not hidden in a tool bar's overflow, not
// outside the screen), enabled, in the active window (the open modal window
// when there is one); a main-window action is clicked through its visible
// button. Each step waits until the work of the one before has ended. A step
// that cannot act ends the run with exit code 2, a check that fails or cannot be
// evaluated with exit code 3; either message names the step, and the screen at
// that moment is kept as FOLDER/failed-step-N.png. A scenario that ends passes
// with exit code 0 and no picture.

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QModelIndex;

namespace tavix {

class TMainFrm;

class TDocumentSession;

struct TScreenshotOptions {
    QString File; // the picture; empty in a scenario
    std::string Language;
    struct TStep {
        bool AnswerFile = false; // a file-dialog answer, else an objectName to act on
        QString Text;
        // A scenario's double click on the plot Text at (X, Y) in its axis values.
        bool DoubleClick = false;
        double X = 0, Y = 0;
        // A scenario's click on the header section X of the table Text.
        bool HeaderClick = false;
        // A scenario's value typed into the cell (X row, Y column) of the table Text.
        bool Cell = false;
        QString Value;
        // A scenario's click on the check box of the cell (X row, Y column) of the
        // table Text, to leave it ticked (Ticked) or not.
        bool Tick = false;
        bool Ticked = false;
        // A scenario's {"kill": true}: the program ends at once by SIGKILL, as a
        // crash or a kill ends it (nothing saved, no window closed).
        bool Kill = false;
        // A scenario's {"key": NAME}: the key Text pressed on the active window
        // (the open modal window when there is one), as a user presses it.
        bool Key = false;
        // A scenario's check (its JSON object as text); empty for an action.
        std::string Check;
        // How the scenario names the step in its messages ("step 4 \"actDataManage\"").
        QString Label;
    };
    std::vector<TStep> Steps;
    QString Document;
    QString Scenario; // the scenario file; empty for a picture
    QString OutDir;   // where a scenario keeps the picture of a failed step
    // A scenario acts only where a user could act (a picture's steps may reach
    // a command hidden from the screen).
    bool UserReach = false;
    // The screen a scenario is written for, pixels.
    int ScreenWidth = 1366, ScreenHeight = 768;
};

// The key of a key step's name ("Escape", "Return", "Enter", "Tab"); 0 for
// any other name.
int KeyOfName(const QString& name);

// The exit code of a scenario whose check failed or could not be evaluated.
inline constexpr int ScenarioCheckFailed = 3;

// The exit code of a screenshot run that cannot go on.
inline constexpr int ScreenshotStepFailed = 2;

// The options of a screenshot run; nullopt without --screenshot, and nullopt
// with `error` set when the command line is malformed (an option without its
// value, an unknown option, no --language, more than one document).
// The two ends of a plot drag step, "X1,Y1:X2,Y2" (axis values); nothing for
// any other text.
std::optional<std::array<double, 4>> ParseChartDrag(const QString& spec);

std::optional<TScreenshotOptions> ParseScreenshotOptions(const std::vector<std::string>& args,
                                                         std::string& error);

// Reads a scenario file (JSON) into the options: its "language" (unless one was
// given), "screen" ("1366x768" when absent; the screen the run has must be that
// size) and its "steps". A step is a text (an objectName, NAME=VALUE,
// PLOT@X1,Y1:X2,Y2), or an object with one of "answer-file", "double-click"
// (with "at": [X, Y]), "kill" (true: the program killed there, for the tests of
// what survives a crash), "key" (a key pressed on the active window: "Escape",
// "Return", "Enter" or "Tab"), "header" (a click on a table's column header, with
// "section": N from 0), "cell" (a value typed into a table's cell, with "row",
// "column" from 0 and "value"), "picture" (the screen kept as OUT/NAME.png) or "check":
//   {"check": "window", "class": C[, "open": false]}   a window of class C is open
//   {"check": "enabled", "command": A[, "value": false]} the command is enabled
//   {"check": "message", "key": K | "text": T}  the open message box shows the
//                                               language's message K or holds T
//   {"check": "points", "plot": P, "min": N | "count": N[, "graph": I]}
//                                               a plot (objectName or class) holds
//                                               N points in a graph (any graph)
//   {"check": "dataset", "param": CODE[, "min": N]}  the document holds a data set
//                                               of that quantity with N points
//   {"check": "history", "pressure-min": N[, "rates": N][, "pressures": N]
//    [, "rate-row": I, "rate": V, "rel": R]}    the analysis's pressure history
//                                               and rate history (its row I from
//                                               1 holds the rate V within R)
//   {"check": "model", "code": CODE}            the current model
//   {"check": "param", "code": CODE, "value": V, "rel": R}  the current model's
//                                               parameter (internal units) within R
//   {"check": "interference", "result": I, "value": V, "rel": R}  result I (0
//                                               kh/mu, 1 k, 2 phi Ct h) of the
//                                               interference type-curve match
//                                               the document keeps, within R
//   {"check": "file", "path": F[, "docx": {...}][, "pdf": {...}]}  a file the run
//                                               wrote, read back by tools/scenario-files
//   {"check": "document"[, "open": B][, "modified": B][, "well": NAME][, "file": F]}
//                                               a document is open (or none), has
//                                               unsaved changes (or none), names that
//                                               well, is the file F
//   {"check": "title"}                          the main window's title (with the
//                                               name of a maximised window) is in
//                                               the run's language: in English it
//                                               holds no Chinese character
// Texts may hold ${SCENARIO} (the scenario's folder), ${HOME} and ${OUT}. False,
// with an error that names the step by its number and text, for a step or a
// check of no known kind or one without what it needs, and for a file that is no
// scenario.
bool LoadScenario(const QString& file, TScreenshotOptions& options, std::string& error);

// Runs the language switch and the steps on the window, grabs and ends the
// application. Each outcome is written to standard error as one line.
class TScreenshotRun : public QObject {
    Q_OBJECT
public:
    TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent = nullptr);
    // The document a scenario's checks read (none: a check on it cannot be
    // evaluated).
    void SetDocumentSession(TDocumentSession* session) { Session_ = session; }
    // Starts from the event loop; the application ends with the run's exit code.
    void Start();

    // The step "NAME=VALUE" on the active window: a list's or a tree's item, a
    // page, or a value typed into an edit or a number box.
    void ChooseListItem(const QString& name, const QString& value);
    void DragOnChart(const QString& name, const QString& spec);
    // The action or button a step names, looked up in the active modal window
    // (its buttons, then its menus' actions), the active sub-window (the same), the
    // main window's actions and then every visible window's buttons; nullptr
    // when nothing has that name. Whether it is enabled is the caller's question.
    QObject* FindStepTarget(const QString& objectName) const;
    // Why a user could not act on the widget or action now (empty: a user
    // could): hidden, disabled, off the screen, covered, outside the active
    // window. An action is reached through a visible button or menu showing it.
    QString UnreachableWhy(QObject* target) const;
    // The check of a scenario's step now; the empty text when it holds, else
    // what differed.
    QString EvaluateCheck(const std::string& check);

private:
    // The active modal window, else the active sub-window's widget.
    QWidget* ActiveWindow() const;
    void RunNext();
    void GrabWhenIdle();
    void Grab();
    void Finish(int code, const QString& message);
    // No work of a step is running (the busy count, the wait box, a modal
    // window's "WorkRunning").
    bool Idle() const;
    void RunStep(const TScreenshotOptions::TStep& step);
    void BreakJoin();
    void DoubleClickOnChart(const TScreenshotOptions::TStep& step);
    void ClickHeader(const TScreenshotOptions::TStep& step);
    void TypeIntoCell(const TScreenshotOptions::TStep& step);
    void TickCell(const TScreenshotOptions::TStep& step);
    void PressKey(const TScreenshotOptions::TStep& step);
    // The table cell a step names, shown on screen where a user could act on it;
    // nullptr (the step failed, saying why) otherwise.
    QAbstractItemView* ShownCell(const TScreenshotOptions::TStep& step, QModelIndex& index);
    // A failed step of a scenario: its picture, then the end of the run.
    void FailStep(int code, const QString& what);
    QString Label(const QString& fallback) const;

    TMainFrm& Window_;
    TScreenshotOptions Options_;
    TDocumentSession* Session_ = nullptr;
    size_t Next_ = 0;
    bool Done_ = false;
    int IdleWaits_ = 0; // waits of the current step for the one before to end
};

} // namespace tavix
