#pragma once
// The main window's menu items of the features added to the program after its first
// windows: options of "Einstellungen" with their check marks, and items that show a window.

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace sorvana {

class TAnzeige_1;
class WindowStacking;

// A checkable item at the end of "Einstellungen": checking it calls `apply`; after every
// load of the settings file the check mark shows `inForce()` and `apply` runs with it.
QAction* addOptionItem(TAnzeige_1& main, const char* objectName, const QString& caption, std::function<bool()> inForce,
                       std::function<void(bool)> apply);

// How a window is shown from the main window: in front and active. The B window steps
// back first unless the window is read together with it (Lochbild's divisions of B); a
// window for the work at the machine first takes the focus from the main window's
// entries to X's "CE", so none of them is left half typed.
struct WindowShow {
    QWidget* window = nullptr;
    bool bWindowStepsBack = true;
    bool focusToClear = false;
};
void showFromMain(TAnzeige_1& main, WindowStacking& stacking, const WindowShow& show);
// An item at the end of `menu` that shows the window so.
QAction* addWindowItem(TAnzeige_1& main, WindowStacking& stacking, QMenu* menu, const char* objectName,
                       const QString& caption, int helpContext, const WindowShow& show);

}  // namespace sorvana
