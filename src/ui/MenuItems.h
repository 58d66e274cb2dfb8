#pragma once
// Items of the program's menus as they are made everywhere: the object name the help and
// the tests find them by, and the help context number F1 shows on the highlighted item.

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace sorvana {

// An item at the end of `menu` (a menu or the menu bar); `before`, when given, the item it
// goes in front of.
QAction* addMenuItem(QWidget* menu, const char* objectName, const QString& caption, int helpContext = 0,
                     QAction* before = nullptr);
// A checkable item with its first state.
QAction* addCheckItem(QWidget* menu, const char* objectName, const QString& caption, bool checked);
// A submenu at the end of `into` (a menu or the menu bar), or in front of `before`.
QMenu* addSubmenu(QWidget* into, const char* objectName, const QString& caption, int helpContext = 0,
                  QAction* before = nullptr);
// The menu bar and every menu of `window` in `pointSize` points (menus that grow with it).
void setMenuFontSize(QWidget* window, QMenuBar* bar, int pointSize);

}  // namespace sorvana
