#include "tavix/ui/common/FieldLimit.h"

#include <QLineEdit>
#include <QToolTip>

namespace tavix {

void LimitTextField(QLineEdit* field, int characters, const QString& said) {
    field->setMaxLength(characters);
    field->setToolTip(said);
    QObject::connect(field, &QLineEdit::inputRejected, field, [field, said] {
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), said, field);
    });
}

} // namespace tavix
