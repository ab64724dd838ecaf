// Steps and checks of the scenario runner on the forms and the document: keys
// pressed and the close button of the active window, a button's state, a base
// parameter, the text a column of the open file holds. Each is one function,
// so that it moves with the runner into a library of its own.

#include "tavix/document/DataManager.h"
#include "tavix/model/Param.h"
#include "tavix/ui/common/QtText.h"
#include "tavix/ui/main/MainWindow.h"
#include "tavix/ui/main/ScreenshotRun.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <cmath>
#include <variant>

namespace tavix {

namespace {

constexpr int SettleMs = 300;

QWidget* KeyWindow(TMainFrm& main) {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow() ? QApplication::activeWindow() : &main;
}

// {"check": "checked", "name": NAME, "value": B}: the button NAME of the active
// window is checked (B true) or not.
QString ButtonChecked(TMainFrm& main, const nlohmann::json& check) {
    const QString name = QString::fromStdString(check["name"].get<std::string>());
    auto* button = KeyWindow(main)->findChild<QAbstractButton*>(name);
    if (!button || !button->isVisible()) {
        return QStringLiteral("the active window shows no button %1").arg(name);
    }
    const bool wanted = check["value"].get<bool>();
    if (button->isChecked() != wanted) {
        return QStringLiteral("the button %1 is %2")
            .arg(name, button->isChecked() ? "checked" : "not checked");
    }
    return {};
}

// {"check": "base", "code": CODE, "value": V, "rel": R}: the document's base
// parameter of that code is V within R.
QString BaseParamIs(TDocumentSession* session, const nlohmann::json& check) {
    TDataManager* d = session ? session->DataManager() : nullptr;
    if (!d) {
        return QStringLiteral("no document is open");
    }
    const std::string code = check["code"].get<std::string>();
    const TParam* p = d->BaseData.BaseParams.FindByCode(code);
    if (!p) {
        return QStringLiteral("the document has no base parameter %1")
            .arg(QString::fromStdString(code));
    }
    const double value = check["value"].get<double>();
    const double rel = check["rel"].get<double>();
    const double off =
        value == 0 ? std::abs(p->Value) : std::abs(p->Value - value) / std::abs(value);
    if (!(off <= rel)) {
        return QStringLiteral("the base parameter %1 is %2, not %3")
            .arg(QString::fromStdString(code))
            .arg(p->Value, 0, 'g', 10)
            .arg(value, 0, 'g', 10);
    }
    return {};
}

// {"check": "stored-text", "table": T, "column": C, "value": V}: the open
// document's file holds V in that column (of its first row).
QString StoredText(TDocumentSession* session, const nlohmann::json& check) {
    TDataManager* d = session ? session->DataManager() : nullptr;
    if (!d || !d->DocumentFile) {
        return QStringLiteral("no document is open");
    }
    const std::string table = check["table"].get<std::string>();
    const std::string column = check["column"].get<std::string>();
    const TDocVariant stored = d->DocumentFile->GetFieldValue(table, column, "");
    const auto* text = std::get_if<std::string>(&stored);
    const std::string wanted = check["value"].get<std::string>();
    if (!text || *text != wanted) {
        return QStringLiteral("the document's %1.%2 holds \"%3\", not \"%4\"")
            .arg(QString::fromStdString(table), QString::fromStdString(column),
                 text ? ToQString(*text) : QStringLiteral("no text"), ToQString(wanted));
    }
    return {};
}

} // namespace

// {"shortcut": KEYS}: the keys pressed on the active window, as a user presses
// them ("Escape", "F1", "Ctrl+S"); the window's shortcuts take them as a user's.
void TScreenshotRun::PressShortcut(const TScreenshotOptions::TStep& step) {
    const QKeyCombination keys = QKeySequence(step.Text)[0];
    QWidget* window = KeyWindow(Window_);
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    // A modal window the keys open runs its own loop: the next step is due first.
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
}

// {"close-window": true}: the active window's close button in its title bar.
void TScreenshotRun::CloseActiveWindow() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
        FailStep(ScreenshotStepFailed, QStringLiteral("no modal window is open to close"));
        return;
    }
    if (!(window->windowFlags() & Qt::WindowCloseButtonHint) &&
        (window->windowFlags() & Qt::CustomizeWindowHint)) {
        FailStep(
            ScreenshotStepFailed,
            QStringLiteral("the window \"%1\" has no close button").arg(window->windowTitle()));
        return;
    }
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    window->close();
}

// {"open-menu": NAME}: a menu of the menu bar opens as its title is clicked; a
// submenu as its item in the open menu above is.
void TScreenshotRun::OpenMenuNamed(const QString& name) {
    auto* menu = Window_.findChild<QMenu*>(name);
    QMenuBar* bar = Window_.menuBar();
    if (!menu || !bar) {
        FailStep(ScreenshotStepFailed, QStringLiteral("names no menu of the main window"));
        return;
    }
    QAction* opener = menu->menuAction();
    if (bar->actions().contains(opener)) {
        QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
        bar->setActiveAction(opener);
        return;
    }
    QMenu* above = nullptr;
    for (QObject* shown : opener->associatedObjects()) {
        if (auto* m = qobject_cast<QMenu*>(shown); m && m->isVisible()) {
            above = m;
        }
    }
    if (!above) {
        FailStep(ScreenshotStepFailed,
                 QStringLiteral("is a submenu of no open menu (open the menu above first)"));
        return;
    }
    QTimer::singleShot(SettleMs, this, &TScreenshotRun::RunNext);
    above->setActiveAction(opener);
    if (!menu->isVisible()) {
        menu->popup(above->mapToGlobal(above->actionGeometry(opener).topRight()));
    }
}

QString TScreenshotRun::EvaluateFormCheck(const std::string& kind, const nlohmann::json& check,
                                          bool& handled) {
    handled = true;
    if (kind == "checked") {
        return ButtonChecked(Window_, check);
    }
    if (kind == "base") {
        return BaseParamIs(Session_, check);
    }
    if (kind == "stored-text") {
        return StoredText(Session_, check);
    }
    handled = false;
    return {};
}

} // namespace tavix
