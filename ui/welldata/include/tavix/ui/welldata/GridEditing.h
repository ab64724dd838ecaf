#pragma once
// The number cells of the well-data grids: the cell editor takes digits and one
// "." (and, where allowed, a "-" as the first character); other keys are
// discarded.

#include <QStyledItemDelegate>

namespace tavix {

class TNumberCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TNumberCellDelegate(bool allowMinus, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    bool AllowMinus_;
};

} // namespace tavix
