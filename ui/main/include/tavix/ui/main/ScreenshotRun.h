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

#include <QObject>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class TMainFrm;

struct TScreenshotOptions {
    QString File;
    std::string Language;
    struct TStep {
        bool AnswerFile = false; // a file-dialog answer, else an objectName to act on
        QString Text;
    };
    std::vector<TStep> Steps;
    QString Document;
};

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

// Runs the language switch and the steps on the window, grabs and ends the
// application. Each outcome is written to standard error as one line.
class TScreenshotRun : public QObject {
    Q_OBJECT
public:
    TScreenshotRun(TMainFrm& window, TScreenshotOptions options, QObject* parent = nullptr);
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

private:
    // The active modal window, else the active sub-window's widget.
    QWidget* ActiveWindow() const;
    void RunNext();
    void GrabWhenIdle();
    void Grab();
    void Finish(int code, const QString& message);

    TMainFrm& Window_;
    TScreenshotOptions Options_;
    size_t Next_ = 0;
    bool Done_ = false;
};

} // namespace tavix
