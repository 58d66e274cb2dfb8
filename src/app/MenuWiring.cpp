/*
 * Builds menu items that switch an option or show a window. The connections keep references to the
 * main window and the stacking, which must therefore outlive the items.
 */
#include "app/MenuWiring.h"

#include "platform/WindowStacking.h"
#include "readout/ui/TAnzeige_1.h"
#include "ui/MenuItems.h"
#include "ui/WidgetLook.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace sorvana {

QAction* addOptionItem(TAnzeige_1& main, const char* objectName, const QString& caption, std::function<bool()> inForce,
                       std::function<void(bool)> apply)
{
    QAction* item = addCheckItem(main.menu("Einstellungen1"), objectName, caption, false);
    QObject::connect(item, &QAction::toggled, item, apply);
    QObject::connect(&main, &TAnzeige_1::settingsApplied, item, [item, inForce = std::move(inForce), apply] {
        const bool on = inForce();
        // Without the blocker a changed check mark would emit toggled and run apply a second time.
        // The direct call below also covers a load that leaves the mark as it was.
        const QSignalBlocker quiet(item);
        item->setChecked(on);
        apply(on);
    });
    return item;
}

void showFromMain(TAnzeige_1& main, WindowStacking& stacking, const WindowShow& show)
{
    // The focus moves before the new window becomes active, while the main window's entries can
    // still react to losing it.
    if (show.focusToClear)
        main.block(AxisId::X).clear->setFocus();
    if (show.bWindowStepsBack)
        lowerBWindow(stacking);
    showInFront(show.window);
}

QAction* addWindowItem(TAnzeige_1& main, WindowStacking& stacking, QMenu* menu, const char* objectName,
                       const QString& caption, int helpContext, const WindowShow& show)
{
    QAction* item = addMenuItem(menu, objectName, caption, helpContext);
    // The settings are copied into the connection, but the window pointer in them must stay valid
    // as long as the item can be triggered.
    QObject::connect(item, &QAction::triggered, item, [&main, &stacking, show] { showFromMain(main, stacking, show); });
    return item;
}

}  // namespace sorvana
