#include "tavix/ui/common/ToolBarOverflow.h"

#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace tavix {
namespace {

// Takes back every explicit disabling of the widget it filters.
class TKeepEnabled : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::EnabledChange && widget &&
            widget->testAttribute(Qt::WA_ForceDisabled)) {
            widget->setEnabled(true);
        }
        return false;
    }
};

} // namespace

void InstallOverflowMenu(QToolBar& bar) {
    auto* extension = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!extension) {
        return;
    }
    auto* menu = new QMenu(extension);
    menu->setObjectName(bar.objectName() + QStringLiteral("Overflow"));
    extension->setMenu(menu);
    extension->setPopupMode(QToolButton::InstantPopup);
    // Qt's layout disables "»" when what it hides are only widgets (buttons
    // added as widgets, lists), which Qt's own menu cannot list; this menu
    // lists them, so "»" stays enabled (as long as the bar is).
    extension->installEventFilter(new TKeepEnabled(extension));
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&bar, menu] {
        menu->clear();
        for (QAction* item : bar.actions()) {
            QWidget* widget = bar.widgetForAction(item);
            if (!widget || !item->isVisible() || widget->isVisible()) {
                continue;
            }
            if (item->menu() == nullptr && widget->objectName().isEmpty()) {
                // A button the bar made for a command: the command itself.
                menu->addAction(item);
            } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
                QAction* a = menu->addAction(button->text());
                a->setObjectName(button->objectName());
                a->setEnabled(button->isEnabled());
                a->setCheckable(button->isCheckable());
                a->setChecked(button->isChecked());
                QObject::connect(a, &QAction::triggered, button, [button] { button->click(); });
            } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
                QMenu* sub = menu->addMenu(list->currentText());
                sub->setObjectName(list->objectName());
                sub->setEnabled(list->isEnabled());
                for (int i = 0; i < list->count(); ++i) {
                    QAction* a = sub->addAction(list->itemText(i));
                    a->setCheckable(true);
                    a->setChecked(i == list->currentIndex());
                    QObject::connect(a, &QAction::triggered, list, [list, i] {
                        list->setCurrentIndex(i);
                        Q_EMIT list->activated(i);
                        Q_EMIT list->textActivated(list->itemText(i));
                    });
                }
            }
        }
    });
}

} // namespace tavix
