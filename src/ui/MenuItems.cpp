/*
 * Builds menu entries and submenus that carry an object name and, where given, a help context as a
 * dynamic property. The widget passed in becomes the Qt parent and so owns what is created.
 */
#include "ui/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace sorvana {

QAction* addMenuItem(QWidget* menu, const char* objectName, const QString& caption, int helpContext, QAction* before)
{
    auto* a = new QAction(caption, menu);
    a->setObjectName(QString::fromLatin1(objectName));
    // 0 stands for no help context and leaves the property unset.
    if (helpContext != 0)
        a->setProperty("helpContext", helpContext);
    // A null `before` makes insertAction append.
    menu->insertAction(before, a);
    return a;
}

QAction* addCheckItem(QWidget* menu, const char* objectName, const QString& caption, bool checked)
{
    QAction* a = addMenuItem(menu, objectName, caption);
    a->setCheckable(true);
    a->setChecked(checked);
    return a;
}

QMenu* addSubmenu(QWidget* into, const char* objectName, const QString& caption, int helpContext, QAction* before)
{
    auto* m = new QMenu(caption, into);
    m->setObjectName(QString::fromLatin1(objectName));
    // The submenu's action is a separate object, so it needs the name and help context as well.
    m->menuAction()->setObjectName(QString::fromLatin1(objectName));
    if (helpContext != 0) {
        m->setProperty("helpContext", helpContext);
        m->menuAction()->setProperty("helpContext", helpContext);
    }
    into->insertAction(before, m->menuAction());
    return m;
}

void setMenuFontSize(QWidget* window, QMenuBar* bar, int pointSize)
{
    QFont font = bar->font();
    // The bar's size alone decides whether the menus are visited.
    if (font.pointSize() == pointSize)
        return;
    font.setPointSize(pointSize);
    bar->setFont(font);
    for (QMenu* m : window->findChildren<QMenu*>())
        m->setFont(font);
}

}  // namespace sorvana
