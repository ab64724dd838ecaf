#pragma once
// A text field that takes no more characters than the document's column holds:
// a key or a paste beyond them is refused at the field, which says its limit
// beside it, and the text typed so far stays.

#include <QString>

class QLineEdit;

namespace tavix {

void LimitTextField(QLineEdit* field, int characters, const QString& said);

} // namespace tavix
