/*
 * Checks the texts of the program's windows against the run's language and unit system, and finds
 * texts too wide for their boxes. AuditWindow collects a window's visible texts, measures them,
 * runs the unit, language and number rules over them and returns one line per distinct fault.
 * TAuditWalk drives it through the program: it triggers one window command after another, audits
 * what opened, presses that window's push buttons, audits what those open, and closes everything
 * again before the next command. The walk is a chain of timers and callbacks, because a modal
 * window holds up the call that opened it until it is closed. At the end it fails the scenario
 * step if a fault outside the step's known list was found, otherwise it moves the run on.
 */
#include "Audit.h"

#include "AuditRules.h"
#include "Reach.h"

#include "tavix/core/IniFile.h"
#include "tavix/model/ConfigFiles.h"
#include "tavix/ui/charts/ChartAxes.h"
#include "tavix/ui/charts/QCustomPlot.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/WindowCommands.h"
#include "tavix/ui/scenario/ScenarioRun.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <set>

namespace tavix {

namespace {

// The system's name picks both the file and the section inside it: "FieldUnit" reads section
// FieldUnit of Unit/FieldUnit.ini in the configuration folder. Entries that do not parse or carry
// an empty label are passed over.
QStringList UnitLabelsOf(const std::string& unitSystem) {
    QStringList labels;
    try {
        TIniFile file(ConfigFolderPath() / "Unit" / (unitSystem + ".ini"));
        for (const auto& [code, value] : file.ReadSectionValues(unitSystem)) {
            TParamUnitRecord record;
            if (ParseParamUnitValue(value, record) && !record.UnitLabel.empty()) {
                labels.append(QString::fromStdString(record.UnitLabel));
            }
        }
    } catch (const std::exception&) {
        // A unit file that cannot be read gives no labels; the audit then finds
        // no unit faults, and the program's own start has said why.
    }
    return labels;
}

// Rich text is reduced to the words a user sees, so that the rules and the width measures do not
// take its tags for text.
QString Plain(const QString& text) {
    if (Qt::mightBeRichText(text)) {
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    }
    return text;
}

// Drops each ampersand that is not followed by another one. "&Open" becomes "Open", and in "Save
// && Close" the first of the pair stays and the second goes, which leaves "Save & Close", as Qt
// draws it.
QString WithoutMnemonic(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// Lines are measured one by one because a single advance over the whole string would add them up.
// Lines of 80 and 120 px give 120, and an empty text gives 0.
int WidestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    return widest;
}

// One text gathered from a window, kept until all widgets are read, so that the rules run in one
// place over texts of every kind.
struct TShownText {
    QString Where; // the widget's name or class
    QString Text;
    // Set for window titles and for editable fields, cells and combo boxes. Such texts skip the
    // language rule only; the unit and number rules still read them.
    bool UserData = false; // what a user typed (a name, a file): no language rule
};

// Adds the plot's texts to `texts` and complete messages about axis titles that do not fit to
// `cut`. Plot items are not widgets, so the search through the window's child widgets does not
// find them.
void PlotTexts(QCustomPlot& plot, const QString& where, std::vector<TShownText>& texts,
               QStringList& cut) {
    for (QCPAxisRect* rect : plot.axisRects()) {
        for (QCPAxis* axis : rect->axes()) {
            if (!axis->visible() || axis->label().isEmpty()) {
                continue;
            }
            // The title as given is read by the unit and language rules; the
            // lines it is drawn in (wrapped to the axis) are measured.
            texts.push_back({where + QStringLiteral(" axis"), AxisTitle(axis)});
            const QFontMetrics metrics(axis->labelFont());
            const bool vertical = axis->orientation() == Qt::Vertical;
            // A vertical axis draws its title turned, so the title's length runs along the height
            // of the axis rectangle. With lines of 180 and 140 px on a rectangle 150 px high, the
            // fault reads 180 px for 150 px. A rectangle without size yet is not judged.
            const int room = vertical ? rect->height() : rect->width();
            if (room > 0 && WidestLine(metrics, axis->label()) > room) {
                cut.append(QStringLiteral("%1 axis title \"%2\" (%3 px for %4 px)")
                               .arg(where, axis->label())
                               .arg(WidestLine(metrics, axis->label()))
                               .arg(room));
            }
        }
    }
    // The search is recursive, so a title inside a nested layout is found too.
    for (QCPLayoutElement* element : plot.plotLayout()->elements(true)) {
        if (auto* title = qobject_cast<QCPTextElement*>(element); title && title->visible()) {
            texts.push_back({where + QStringLiteral(" title"), title->text()});
        }
    }
    for (int i = 0; i < plot.itemCount(); ++i) {
        if (auto* note = qobject_cast<QCPItemText*>(plot.item(i)); note && note->visible()) {
            texts.push_back({where + QStringLiteral(" note"), note->text()});
        }
    }
    // Graph names are read only while the legend shows, since they appear nowhere else in the
    // plot. The legend pointer is tested first because it can be null.
    if (plot.legend && plot.legend->visible()) {
        for (int i = 0; i < plot.graphCount(); ++i) {
            if (plot.graph(i)->visible() && !plot.graph(i)->name().isEmpty()) {
                texts.push_back({where + QStringLiteral(" legend"), plot.graph(i)->name()});
            }
        }
    }
}

// Reads the model rather than the painted cells, so rows scrolled out of view are covered too.
// Column titles are also measured where the view is a table; the widths of cell texts are not
// checked.
void ViewTexts(QAbstractItemView& view, const QString& where, std::vector<TShownText>& texts,
               QStringList& cut) {
    QAbstractItemModel* model = view.model();
    if (!model) {
        return;
    }
    auto* table = qobject_cast<QTableView*>(&view);
    // The caps bound the time spent on large models: of a table with 5000 rows the first 200 are
    // read. Row and column counts are those of the root, so in a tree only top-level rows are
    // visited.
    const int rows = std::min(model->rowCount(), 200), columns = std::min(model->columnCount(), 60);
    for (int c = 0; c < columns; ++c) {
        const QString title = model->headerData(c, Qt::Horizontal).toString();
        texts.push_back({where + QStringLiteral(" header"), title});
        QHeaderView* header = table ? table->horizontalHeader() : nullptr;
        // A column in Interactive mode can be dragged wider by the user, so a narrow one is no
        // fault. In the other modes the user cannot drag it, and the title has to fit as it
        // stands.
        if (header && header->isVisible() && !header->isSectionHidden(c) &&
            header->sectionResizeMode(c) != QHeaderView::Interactive && !title.isEmpty()) {
            // The 8 px allow for space around the title. A title of 60 px needs 68, so a section
            // of 64 px is reported and one of 68 px passes.
            const int need = WidestLine(header->fontMetrics(), title) + 8;
            if (need > header->sectionSize(c)) {
                cut.append(QStringLiteral("%1 column title \"%2\" (%3 px for %4 px, fixed)")
                               .arg(where, title)
                               .arg(need)
                               .arg(header->sectionSize(c)));
            }
        }
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!text.isEmpty()) {
                // Rows and columns are counted from 1 in the message. An editable cell may hold
                // what a user typed and is therefore marked as user data.
                texts.push_back({where + QStringLiteral(" cell %1,%2").arg(r + 1).arg(c + 1), text,
                                 (model->flags(index) & Qt::ItemIsEditable) != 0});
            }
        }
    }
}

// Whether the widget is shown now as part of the window (not a hidden page).
bool ShownIn(QWidget* widget, QWidget& window) {
    return widget->isVisible() && widget->isVisibleTo(&window) && widget->width() > 0;
}

} // namespace

// Derives the rules from the run's options. An empty unit system counts as StandUnit, and any
// system other than FieldUnit is compared with FieldUnit. Any language but exactly "english", the
// empty one included, is audited as Chinese.
TAuditRules TAuditRules::ForRun(const std::string& language, const std::string& unitSystem) {
    TAuditRules rules;
    const std::string chosen = unitSystem.empty() ? "StandUnit" : unitSystem;
    const std::string other = chosen == "FieldUnit" ? "StandUnit" : "FieldUnit";
    const QStringList chosenLabels = UnitLabelsOf(chosen);
    // The chosen system's labels are passed along because a label both systems use says nothing
    // about which one a window shows.
    rules.OtherUnits = LabelsOnlyOf(UnitLabelsOf(other), chosenLabels);
    rules.Chinese = language != "english";
    // Unit names of either system and the symbols and method names a Chinese
    // window writes in Latin letters.
    for (const QStringList& labels : {chosenLabels, UnitLabelsOf(other)}) {
        for (const QString& label : labels) {
            // Everything but Latin letters separates, digits too: "m3/d" allows "m" and "d", and
            // "MPa/cycle" allows "MPa" and "cycle".
            for (const QString& part : label.split(QRegularExpression(QStringLiteral("[^A-Za-z]+")),
                                                   Qt::SkipEmptyParts)) {
                rules.AllowedLatin.insert(part);
            }
        }
    }
    for (const char* name :
         {"Horner",     "MDH",      "Agarwal",     "Bourdet",   "Gringarten", "Warren",
          "Root",       "Kazemi",   "Blasingame",  "Stehfest",  "Laplace",    "Word",
          "tavix",      "Tavix",    "docx",        "xlsx",      "Python",     "Excel",
          "Gauss",      "Newton",   "Levenberg",   "Marquardt", "Kelvin",     "Rankine",
          "Fahrenheit", "Celsius",  "Standing",    "Vasquez",   "Beggs",      "Brill",
          "Hagedorn",   "Dranchuk", "Abou",        "Kassem",    "Hall",       "Yarborough",
          "Lee",        "Gonzalez", "Eakin",       "psia",      "psig",       "Mscf",
          "MMscf",      "STB",      "bbl",         "scf",       "Darcy",      "Gray",
          "Brown",      "Duns",     "Orkiszewski", "Aziz",      "Govier",     "Fogarasi",
          "Mukherjee",  "tsup",     "tesup"}) {
        rules.AllowedLatin.insert(QString::fromLatin1(name));
    }
    // "cycle" of a unit's label ("MPa/cycle") is an English word in a Chinese window.
    rules.AllowedLatin.remove(QStringLiteral("cycle"));
    // The removal of "cycle" has to stay after the loop over the unit labels, which would
    // otherwise put the word back.
    return rules;
}

// Works in two phases: the widget loop fills `texts` and `cut`, then the rules turn them into
// faults. Each fault starts with the window's short class name and a colon, a form that
// TAuditWalk::IsKnown relies on to match a window. The list is empty when nothing is wrong.
QStringList AuditWindow(QWidget& window, const TAuditRules& rules) {
    // Measure the layout as it settles: a text set just before (a result that
    // has just arrived) has only posted its layout request, and its box keeps
    // the width of its old text until that request is handled. Each pass can
    // post one for the layout above it, so a few passes settle the window.
    for (int pass = 0; pass < 8; ++pass) {
        // The null receiver means all objects, so requests posted for layouts outside this window
        // are handled as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    if (QLayout* layout = window.layout()) {
        layout->activate();
    }
    const QString owner = ShortClassName(&window);
    std::vector<TShownText> texts;
    QStringList cut;
    texts.push_back({QStringLiteral("title"), window.windowTitle(), true});
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!ShownIn(widget, window)) {
            continue;
        }
        const QString where =
            widget->objectName().isEmpty() ? ShortClassName(widget) : widget->objectName();
        // The order of the casts matters where one class derives from another: QHeaderView is
        // itself a QAbstractItemView and has to be caught before the view branch, or it would be
        // read as a table of its own.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Qt hides the ampersand of a label only when the label has a buddy; without one it is
            // drawn as typed. The "(&" test also covers labels written with a shortcut in
            // brackets, such as "Name(&N)", which is read as "Name(N)".
            const QString text = label->buddy() || label->text().contains(QStringLiteral("(&"))
                                     ? WithoutMnemonic(Plain(label->text()))
                                     : Plain(label->text());
            if (text.isEmpty()) {
                continue;
            }
            texts.push_back({where, text});
            // Only plain, unwrapped text has a width that can be compared line by line with the
            // box. Wrapped, rich and picture labels are still read by the rules but not measured.
            if (!label->wordWrap() && label->pixmap().isNull() &&
                !Qt::mightBeRichText(label->text())) {
                // QLabel draws its margin inside the contents rectangle, so it counts as needed
                // width on both sides. The indent is -1 when unset, hence the lower bound of 0.
                const int need = WidestLine(label->fontMetrics(), text) + 2 * label->margin() +
                                 std::max(0, label->indent());
                const int room = label->contentsRect().width();
                // One pixel of tolerance absorbs rounding: 101 px in a box of 100 passes, 102 is
                // reported.
                if (need > room + 1) {
                    cut.append(QStringLiteral("label %1 \"%2\" (%3 px for %4 px)")
                                   .arg(where, text)
                                   .arg(need)
                                   .arg(room));
                }
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            const QString text = WithoutMnemonic(button->text());
            if (text.isEmpty()) {
                continue;
            }
            texts.push_back({where, text});
            const bool box =
                qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
            // A check box or radio button also needs room for its indicator, which its size hint
            // includes. For the others the text's width plus 6 px is taken, less than a style's
            // full padding, so a button that is merely tight is not reported.
            const int need =
                box ? button->sizeHint().width() : WidestLine(button->fontMetrics(), text) + 6;
            // Other buttons, such as tool buttons, have their text read above but not measured, as
            // they may show only an icon.
            if (qobject_cast<QPushButton*>(widget) || box) {
                if (need > button->width() + 1) {
                    cut.append(QStringLiteral("button %1 \"%2\" (%3 px for %4 px)")
                                   .arg(where, text)
                                   .arg(need)
                                   .arg(button->width()));
                }
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            texts.push_back({where, group->title()});
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            texts.push_back({where, edit->text(), !edit->isReadOnly()});
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            // All items are read, not just the current one, since the closed list hides the rest
            // from view.
            for (int i = 0; i < list->count(); ++i) {
                texts.push_back(
                    {where + QStringLiteral(" item"), list->itemText(i), list->isEditable()});
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts.push_back(
                    {where + QStringLiteral(" tab"), WithoutMnemonic(tabs->tabText(i))});
            }
        } else if (qobject_cast<QHeaderView*>(widget)) {
            continue; // its titles are read with its view's
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            ViewTexts(*view, where, texts, cut);
        } else if (auto* plot = qobject_cast<QCustomPlot*>(widget)) {
            PlotTexts(*plot, where, texts, cut);
        }
    }
    QStringList faults;
    QSet<QString> said;
    // Drops repeats, such as the same text on two widgets with the same name, so that each
    // distinct fault counts once per audited window.
    auto add = [&](const QString& fault) {
        if (!said.contains(fault)) {
            said.insert(fault);
            faults.append(owner + QStringLiteral(": ") + fault);
        }
    };
    for (const TShownText& shown : texts) {
        if (shown.Text.isEmpty()) {
            continue;
        }
        // Line breaks are replaced only for the message, to keep a fault on one line; the rules
        // get the text unchanged.
        const QString one = QString(shown.Text).replace(QLatin1Char('\n'), QStringLiteral(" / "));
        if (const QString unit = UnitLabelIn(shown.Text, rules.OtherUnits); !unit.isEmpty()) {
            add(QStringLiteral("%1 shows the other system's unit \"%2\": \"%3\"")
                    .arg(shown.Where, unit, one));
        }
        if (!shown.UserData) {
            if (const QString word = OtherLanguageIn(shown.Text, rules.Chinese, rules.AllowedLatin);
                !word.isEmpty()) {
                add(QStringLiteral("%1 shows \"%2\" in the other language: \"%3\"")
                        .arg(shown.Where, word, one));
            }
        }
        if (const QString number = OverlongNumberIn(shown.Text); !number.isEmpty()) {
            add(QStringLiteral("%1 shows the number %2 with more digits than its format: \"%3\"")
                    .arg(shown.Where, number, one));
        }
    }
    for (const QString& c : cut) {
        add(c + QStringLiteral(" is cut by its box"));
    }
    return faults;
}

namespace {

// The walk: one command after the other, its window audited, then the dialogs
// of its push buttons, the window closed; at the end the step passes or fails.
class TAuditWalk : public QObject {
public:
    // Being a child of the run, the walk cannot outlive it. What it needs from the step is copied
    // here, so the step may go once the constructor is done. The command table, in contrast, is
    // kept by pointer and has to stay in place for the whole walk.
    TAuditWalk(TScreenshotRun& run, const TScenarioStep& step)
        : QObject(&run), Run_(run),
          Rules_(TAuditRules::ForRun(run.Options().Language, ActiveUnitSystemName(run))) {
        // The key is tested first because reading a missing key through a const JSON object is
        // undefined.
        if (step.Fields.contains("known")) {
            Known_ = step.Fields["known"];
        }
        if (step.Fields.contains("skip")) {
            // The same list serves two purposes: its names leave out window commands here and, as
            // object names, push buttons in Presses.
            for (const auto& name : step.Fields["skip"]) {
                Skip_.insert(QString::fromStdString(name.get<std::string>()));
            }
        }
        for (const TWindowCommand& command : WindowCommandTable()) {
            if (command.Action != TCommandAction::OutsideProgram &&
                !Skip_.contains(QString::fromUtf8(command.Name.data(), command.Name.size()))) {
                Commands_.push_back(&command);
            }
        }
    }

    // The main window is audited before anything is opened and counts as the first window. The
    // commands start from a timer, so this call returns to the caller at once.
    void Start() {
        Record(Run_.Window(), QStringLiteral("the main window"));
        ++Windows_;
        QTimer::singleShot(0, this, [this] { NextCommand(); });
    }

private:
    static std::string ActiveUnitSystemName(const TScreenshotRun& run) {
        return run.Options().UnitSystem.empty() ? std::string("StandUnit")
                                                : run.Options().UnitSystem;
    }

    // Calls `then` once no work runs (at most a few minutes).
    void WhenIdle(std::function<void()> then, int waits = 0) {
        if (waits > 60 * TestTimeFactor() * 1000 / 200) {
            Faults_.append(QStringLiteral("the work of %1 still runs after 60 s").arg(Doing_));
            then();
            return;
        }
        if (Run_.Idle()) {
            then();
            return;
        }
        QTimer::singleShot(200, this,
                           [this, then = std::move(then), waits] { WhenIdle(then, waits + 1); });
    }

    // Faults matched by the known list are set aside and do not fail the step. The others are
    // printed at once, so they are on record even if the walk does not reach its end. A window
    // opened by two commands is audited both times, and its faults then count twice.
    void Record(QWidget& window, const QString& how) {
        for (const QString& fault : AuditWindow(window, Rules_)) {
            QString reason;
            if (IsKnown(fault, reason)) {
                KnownSeen_.append(fault + QStringLiteral(" [known: ") + reason + QLatin1Char(']'));
            } else {
                Faults_.append(fault + QStringLiteral(" (") + how + QLatin1Char(')'));
                std::fprintf(stderr, "audit: fault %s\n", qPrintable(Faults_.back()));
            }
        }
    }

    // The first matching entry gives the reason. An entry without "window" applies to every
    // window, and one without "contains" to every text, because each string contains the empty
    // one; an entry with neither would excuse all faults.
    bool IsKnown(const QString& fault, QString& reason) const {
        for (const auto& known : Known_) {
            const QString window = QString::fromStdString(known.value("window", std::string()));
            const QString contains = QString::fromStdString(known.value("contains", std::string()));
            if ((window.isEmpty() || fault.startsWith(window + QLatin1Char(':'))) &&
                fault.contains(contains)) {
                reason = QString::fromStdString(known.value("reason", std::string()));
                return true;
            }
        }
        return false;
    }

    // Every window a command or button left open closed: modal ones rejected
    // (and any question their closing asks), the analysis windows and the
    // other top-level windows closed.
    void CloseAll(std::function<void()> then, int rounds = 0) {
        // A window may ask before it closes: the question is dismissed from a
        // timer while the close waits for it.
        if (!Dismissing_) {
            Dismissing_ = true;
            QTimer::singleShot(150, this, [this] { Dismiss(); });
        }
        // One modal window is closed per round, with 100 ms in between for its own event loop to
        // end and for a window beneath it to become the active one. After 20 rounds, about 2 s,
        // the walk goes on rather than waiting for a window that refuses to close.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && rounds < 20) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
            QTimer::singleShot(
                100, this, [this, then = std::move(then), rounds] { CloseAll(then, rounds + 1); });
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != &Run_.Window() && window->isVisible() && !qobject_cast<QMenu*>(window) &&
                window->isWindow() && !(window->windowFlags() & Qt::ToolTip)) {
                window->close();
            }
        }
        Run_.Window().CloseAllDocumentForms();
        QTimer::singleShot(100, this, [this, then = std::move(then)] {
            // Cleared before `then` runs: the next command may open a modal dialog, and a Dismiss
            // still due would close it before it is audited.
            Dismissing_ = false;
            then();
        });
    }

    // Repeats itself every 150 ms until Dismissing_ is cleared. Its timer also fires inside the
    // event loop of a message box, which is how a question is answered while the close() that
    // raised it is still waiting.
    void Dismiss() {
        if (!Dismissing_) {
            return;
        }
        // The next round is due first: a window closed here may ask and wait.
        QTimer::singleShot(150, this, [this] { Dismiss(); });
        QWidget* modal = QApplication::activeModalWidget();
        // A question on closing ("the changes are lost: close?") is answered yes,
        // so that the window goes; any other modal window is cancelled.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* yes = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                const auto role = box->buttonRole(button);
                // A Yes button wins wherever it stands in the list; an accepting one such as OK is
                // taken only while no other has been found. A box with neither is rejected.
                if (role == QMessageBox::YesRole || (!yes && role == QMessageBox::AcceptRole)) {
                    yes = button;
                }
            }
            if (yes) {
                yes->click();
            } else {
                box->reject();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else if (modal) {
            modal->close();
        }
    }

    // A snapshot to compare with after a command or press. For an MDI child the widget inside is
    // listed, not its frame, so that the audit names the class of the form itself.
    QSet<QWidget*> ShownWindows() const {
        QSet<QWidget*> shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !qobject_cast<QMenu*>(window)) {
                shown.insert(window);
            }
        }
        for (QMdiSubWindow* child : Run_.Window().MdiArea()->subWindowList()) {
            if (child->isVisible() && child->widget()) {
                shown.insert(child->widget());
            }
        }
        return shown;
    }

    // The window a command or button opened: the modal window that came, else
    // a window shown now that was not before.
    QWidget* Opened(const QSet<QWidget*>& before, QWidget* modalBefore) const {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalBefore) {
            return modal;
        }
        for (QWidget* window : ShownWindows()) {
            if (!before.contains(window) && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }

    // One turn of the walk: close what is left, trigger the next command, wait, audit, press the
    // buttons. Each path through it leads to another NextCommand or to Finish, and a new path has
    // to do the same, or the scenario step never ends.
    void NextCommand() {
        CloseAll([this] {
            if (Index_ == Commands_.size()) {
                Finish();
                return;
            }
            // The index moves on before the action is looked up, so a command that is missing or
            // disabled is noted and not tried again.
            const TWindowCommand& command = *Commands_[Index_++];
            const QString name = QString::fromUtf8(command.Name.data(), command.Name.size());
            auto* action = Run_.Window().findChild<QAction*>(name);
            if (!action || !action->isEnabled()) {
                NotReached_.append(name);
                QTimer::singleShot(0, this, [this] { NextCommand(); });
                return;
            }
            const QSet<QWidget*> before = ShownWindows();
            Doing_ = name;
            QPointer<QAction> held(action);
            // Triggered from a timer of its own because an action that runs a modal dialog does
            // not return until the dialog closes. The settle timer set next then fires inside the
            // dialog's event loop and carries on the walk from there.
            QTimer::singleShot(0, this, [held] {
                if (held) {
                    held->trigger();
                }
            });
            QTimer::singleShot(TScreenshotRun::SettleMs, this, [this, before, name] {
                WhenIdle([this, before, name] {
                    QWidget* window = Opened(before, nullptr);
                    if (!window) {
                        NotReached_.append(name + QStringLiteral(" (opened nothing)"));
                        NextCommand();
                        return;
                    }
                    ++Windows_;
                    Record(*window, name);
                    std::fprintf(stderr, "audit: %s opened %s\n", qPrintable(name),
                                 qPrintable(ShortClassName(window)));
                    // A window that several commands open has its buttons
                    // pressed once.
                    QList<QPointer<QPushButton>> buttons;
                    if (!Pressed_.contains(ShortClassName(window))) {
                        Pressed_.insert(ShortClassName(window));
                        for (QPushButton* button : window->findChildren<QPushButton*>()) {
                            buttons.append(button);
                        }
                    }
                    // With an empty list, as for a window class already pressed, this goes
                    // straight to the next command.
                    PressNext(QPointer<QWidget>(window), buttons, 0, name);
                });
            });
        });
    }

    // Leaves out buttons that would close the window under audit, delete or clear its data, or
    // open a menu. The dialog button box gives the role of its own buttons; those placed elsewhere
    // are known only by their caption, in either language, or by being the default button.
    bool Presses(QPushButton& button) const {
        if (!button.isVisible() || !button.isEnabled() || button.menu()) {
            return false;
        }
        if (auto* box = qobject_cast<QDialogButtonBox*>(button.parentWidget())) {
            const auto role = box->buttonRole(&button);
            if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole ||
                role == QDialogButtonBox::DestructiveRole || role == QDialogButtonBox::YesRole ||
                role == QDialogButtonBox::NoRole) {
                return false;
            }
        }
        static const QSet<QString> closing = {
            QStringLiteral("确定"),   QStringLiteral("取消"),   QStringLiteral("关闭"),
            QStringLiteral("退出"),   QStringLiteral("删除"),   QStringLiteral("清除"),
            QStringLiteral("OK"),     QStringLiteral("Cancel"), QStringLiteral("Close"),
            QStringLiteral("Exit"),   QStringLiteral("Delete"), QStringLiteral("Clear"),
            QStringLiteral("确 定"),  QStringLiteral("取 消"),  QStringLiteral("关 闭"),
            QStringLiteral("返回"),   QStringLiteral("Back"),   QStringLiteral("完成"),
            QStringLiteral("Finish"), QStringLiteral("Done")};
        const QString text = WithoutMnemonic(button.text()).trimmed();
        if (closing.contains(text) || button.isDefault()) {
            return false;
        }
        return !Skip_.contains(button.objectName());
    }

    // Goes through the buttons one at a time, calling itself with i + 1 after each press. Whether
    // a button may be pressed is asked just before its turn, because an earlier press can hide,
    // disable or delete it.
    void PressNext(QPointer<QWidget> window, QList<QPointer<QPushButton>> buttons, int i,
                   const QString& command) {
        while (i < buttons.size() && (!buttons[i] || !window || !Presses(*buttons[i]))) {
            ++i;
        }
        // If another modal window now covers this modal one, its buttons cannot be used.
        // NextCommand then takes over, and its CloseAll clears both.
        if (!window || i >= buttons.size() ||
            (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window &&
             window->isModal())) {
            NextCommand();
            return;
        }
        QPointer<QPushButton> button = buttons[i];
        QWidget* modalBefore = QApplication::activeModalWidget();
        const QSet<QWidget*> before = ShownWindows();
        const QString how = command + QStringLiteral(" > ") + button->objectName();
        Doing_ = how;
        std::fprintf(stderr, "audit: press %s\n", qPrintable(how));
        QTimer::singleShot(0, this, [button] {
            if (button) {
                button->click();
            }
        });
        QTimer::singleShot(TScreenshotRun::SettleMs / 2, this,
                           [this, window, buttons, i, command, before, modalBefore, how] {
                               WhenIdle([=, this] {
                                   if (QWidget* dialog = Opened(before, modalBefore)) {
                                       // An opened dialog is audited but its own buttons are not
                                       // pressed, so the walk goes one level deep below a
                                       // command's window.
                                       ++Dialogs_;
                                       Record(*dialog, how);
                                       CloseOpened(dialog, modalBefore, [=, this] {
                                           PressNext(window, buttons, i + 1, command);
                                       });
                                       return;
                                   }
                                   PressNext(window, buttons, i + 1, command);
                               });
                           });
    }

    // The dialog a button opened closed, and any question its closing asks,
    // until the window the button is on is the active one again.
    void CloseOpened(QPointer<QWidget> dialog, QWidget* modalBefore, std::function<void()> then,
                     int rounds = 0) {
        if (!Dismissing_) {
            Dismissing_ = true;
            QTimer::singleShot(150, this, [this] { Dismiss(); });
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != modalBefore && rounds < 20) {
            if (auto* d = qobject_cast<QDialog*>(modal)) {
                d->reject();
            } else {
                modal->close();
            }
            QTimer::singleShot(100, this,
                               [=, this] { CloseOpened(dialog, modalBefore, then, rounds + 1); });
            return;
        }
        // This closes an opened window that is not modal. The content of an MDI child is not a
        // window in Qt's sense and stays open until the next CloseAll.
        if (dialog && dialog->isVisible() && dialog != modalBefore && dialog->isWindow()) {
            dialog->close();
        }
        QTimer::singleShot(100, this, [this, then] {
            Dismissing_ = false;
            then();
        });
    }

    // Known faults and commands not reached are only printed; the step's result depends on Faults_
    // alone. The failure message quotes the first fault, and the full list is on stderr.
    void Finish() {
        for (const QString& known : KnownSeen_) {
            std::fprintf(stderr, "audit: known %s\n", qPrintable(known));
        }
        for (const QString& name : NotReached_) {
            std::fprintf(stderr, "audit: not reached %s\n", qPrintable(name));
        }
        std::fprintf(stderr, "audit: %d windows and %d dialogs visited, %lld faults\n", Windows_,
                     Dialogs_, static_cast<long long>(Faults_.size()));
        std::fflush(stderr);
        if (!Faults_.isEmpty()) {
            Run_.FailStep(
                ScenarioCheckFailed,
                QStringLiteral("found %1 faults in %2 windows and %3 dialogs, the first: %4")
                    .arg(Faults_.size())
                    .arg(Windows_)
                    .arg(Dialogs_)
                    .arg(Faults_.front()));
        } else {
            Run_.Next(0);
        }
        // Deleted later because this runs inside callbacks of the walk itself. Its timers are
        // bound to it and end with it, a pending Dismiss included.
        deleteLater();
    }

    TScreenshotRun& Run_;
    TAuditRules Rules_;
    // Starts as an empty array, so that a step without "known" simply matches nothing.
    nlohmann::json Known_ = nlohmann::json::array();
    QSet<QString> Skip_;
    std::vector<const TWindowCommand*> Commands_;
    size_t Index_ = 0;
    int Windows_ = 0, Dialogs_ = 0;
    bool Dismissing_ = false;
    QString Doing_;         // the command or button pressed last
    QSet<QString> Pressed_; // the window classes whose buttons were pressed
    QStringList Faults_, KnownSeen_, NotReached_;
};

} // namespace

// Returns before the walk is done; the outcome reaches the run through FailStep or Next in Finish.
// The pointer need not be kept, as the run owns the walk and the walk deletes itself at its end.
void StartAudit(TScreenshotRun& run, const TScenarioStep& step) {
    (new TAuditWalk(run, step))->Start();
}

} // namespace tavix
