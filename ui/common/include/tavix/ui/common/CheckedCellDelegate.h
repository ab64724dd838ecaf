#pragma once
// The cell editor of the data grids that checks a typed value before the model
// gets it. A text the check refuses is not stored: the cell stays in edit with
// the text typed, framed red, and says the refusal at the cell (its tool tip,
// shown beside it) without a message box, so that no key typed next is lost.
// Return, Enter, Tab and leaving the cell end the edit as usual when the text
// is taken; Escape drops the text and keeps the old value.
//
// The open, refused editor carries the widget property "invalid" (as a refused
// number field does), so that TLanguageFrm::StopForRefusedField keeps its
// dialog from being confirmed.

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavix {

class TCheckedCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The refusal of a text typed into the cell at an index (in the window's
    // language: the field, the value, the range and the unit), or nothing when
    // the cell takes it.
    using TCheck = std::function<std::optional<QString>(const QModelIndex&, const QString&)>;
    explicit TCheckedCellDelegate(TCheck check, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // The refusal an open editor shows (empty when it shows none).
    static QString RefusalOf(const QWidget* editor);

Q_SIGNALS:
    // A text the cell refused; the model kept its value.
    void Refused(const QModelIndex& index, const QString& text, const QString& message);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Checks the editor's text; marks it refused (true) or clears the mark.
    bool Refuse(QLineEdit* editor) const;
    TCheck Check_;
};

} // namespace tavix
