#pragma once

class QToolBar;

namespace tavix {

// The commands a narrow window hides at the end of a tool bar open from its
// "»" button as a menu (a tool bar outside a main window does not unfold):
// each hidden button as an item, each hidden list as a submenu of its items.
// The menu is named after the bar with "Overflow" appended.
void InstallOverflowMenu(QToolBar& bar);

} // namespace tavix
