#pragma once
// The panels the analysis windows place their plots in.

#include <QVBoxLayout>
#include <QWidget>

namespace tavix {

// A panel of that object name whose layout lets its one child fill it.
inline QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return panel;
}

} // namespace tavix
