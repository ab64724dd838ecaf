#include "tavix/ui/common/CheckedCellDelegate.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

namespace tavix {

namespace {

constexpr const char* kIndexProperty = "tavixCellIndex";
constexpr const char* kRefusalProperty = "tavixRefusal";

QModelIndex IndexOf(const QWidget* editor) {
    return editor->property(kIndexProperty).value<QPersistentModelIndex>();
}

} // namespace

TCheckedCellDelegate::TCheckedCellDelegate(TCheck check, QObject* parent)
    : QStyledItemDelegate(parent), Check_(std::move(check)) {}

QWidget* TCheckedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        editor->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    }
    return editor;
}

QString TCheckedCellDelegate::RefusalOf(const QWidget* editor) {
    return editor ? editor->property(kRefusalProperty).toString() : QString();
}

bool TCheckedCellDelegate::Refuse(QLineEdit* editor) const {
    const QModelIndex index = IndexOf(editor);
    const std::optional<QString> refusal =
        index.isValid() && Check_ ? Check_(index, editor->text()) : std::nullopt;
    editor->setProperty("invalid", refusal.has_value());
    editor->setProperty(kRefusalProperty, refusal.value_or(QString()));
    editor->setToolTip(refusal.value_or(QString()));
    editor->setStyleSheet(refusal ? QStringLiteral("QLineEdit { border: 2px solid red; }")
                                  : QString());
    if (!refusal) {
        return false;
    }
    // Said beside the cell; the focus and the keys stay where they are.
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), *refusal, editor);
    Q_EMIT const_cast<TCheckedCellDelegate*>(this)->Refused(index, editor->text(), *refusal);
    return true;
}

bool TCheckedCellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (auto* editor = qobject_cast<QLineEdit*>(object)) {
        bool ending = event->type() == QEvent::FocusOut;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            ending = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                     key == Qt::Key_Backtab;
        }
        // A refused text keeps the editor open: the event does not reach the
        // handling that would store it and close the cell.
        if (ending && Refuse(editor)) {
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void TCheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line || !Refuse(line)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Reached when the view ends the edit itself (another cell chosen): the
    // value is not stored, and the cell opens again with the text typed.
    auto* view = qobject_cast<QAbstractItemView*>(
        editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr);
    if (!view) {
        return;
    }
    const QPointer<QAbstractItemView> shown(view);
    const QPersistentModelIndex at(index);
    const QString text = line->text();
    QTimer::singleShot(0, view, [this, shown, at, text] {
        if (!shown || !at.isValid()) {
            return;
        }
        if (!shown->indexWidget(at)) {
            shown->setCurrentIndex(at);
            shown->edit(at);
        }
        if (auto* reopened = qobject_cast<QLineEdit*>(shown->indexWidget(at))) {
            reopened->setText(text);
            Refuse(reopened);
            reopened->setFocus();
        }
    });
}

} // namespace tavix
