#pragma once
// The panels the analysis windows place their plots in.

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QString>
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

// The window's horizontal splitter "DCSplitPanel1", filling the whole window.
inline QSplitter* FillingSplitter(QWidget* window) {
    auto* splitter = new QSplitter(Qt::Horizontal, window);
    splitter->setObjectName("DCSplitPanel1");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    return splitter;
}

// The log-log plot's popup menu "PopupMenu" with its one band command
// "DeleteBand" (its text is the window's: delete or restore the band).
template <class TWindow>
QMenu* BandPopupMenu(TWindow* window, const QString& text, void (TWindow::*onClick)()) {
    auto* menu = new QMenu(window);
    menu->setObjectName("PopupMenu");
    QAction* action = menu->addAction(text);
    action->setObjectName("DeleteBand");
    QObject::connect(action, &QAction::triggered, window, onClick);
    return menu;
}

// A value dialog's button row, at the right: 确定 "OkBtn", 取消 "CancelBtn"
// and 帮助 "Button3".
inline QHBoxLayout* OkCancelHelpRow(QWidget* dialog, QPushButton*& ok, QPushButton*& cancel,
                                    QPushButton*& help) {
    ok = new QPushButton(QStringLiteral("确定"), dialog);
    ok->setObjectName("OkBtn");
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    cancel->setObjectName("CancelBtn");
    help = new QPushButton(QStringLiteral("帮助"), dialog);
    help->setObjectName("Button3");
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}

} // namespace tavix
