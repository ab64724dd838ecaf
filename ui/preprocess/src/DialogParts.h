#pragma once
// The pieces the pre-processing dialogs are built from.

#include <QHBoxLayout>
#include <QPushButton>

namespace tavix {

// A button in a row of buttons; none of them is the default button.
inline QPushButton* AddButton(QHBoxLayout* row, QWidget* parent, const char* name,
                              const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

} // namespace tavix
