/*
 * Gives grid cells a right-aligned line editor that admits digits, one decimal point and, if
 * allowed, a leading minus.
 */
#include "tavix/ui/welldata/GridEditing.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace tavix {

TNumberCellDelegate::TNumberCellDelegate(bool allowMinus, QObject* parent)
    : QStyledItemDelegate(parent), AllowMinus_(allowMinus) {}

QWidget* TNumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex&) const {
    auto* edit = new QLineEdit(parent);
    const QString pattern =
        AllowMinus_ ? QStringLiteral("-?[0-9]*\\.?[0-9]*") : QStringLiteral("[0-9]*\\.?[0-9]*");
    // The pattern also matches an empty text and a lone point, so the stored text still needs a
    // number check.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

} // namespace tavix
