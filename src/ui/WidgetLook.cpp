/*
 * Builds labels, buttons, entries and error bars in one common look and holds a few helpers for
 * focus and window placement. The make functions set name, font and colour through the small
 * helpers, so a change of the look is made in one place. No state is kept here: whether an error
 * bar is red is read back from its palette.
 */
#include "ui/WidgetLook.h"

#include "ui/Tastenfeld.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace sorvana {

namespace {
const char* const kFamily = "Arial";
}

QFont digitFont(int pointSize)
{
    QFont f(QString::fromLatin1(kFamily));
    // Qt accepts only point sizes above zero, so 0 or less becomes 1.
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    f.setBold(true);
    return f;
}

QFont controlFont(int pointSize)
{
    return digitFont(pointSize);
}

void setTextColour(QWidget* widget, QColor colour)
{
    QPalette p = widget->palette();
    // Labels, buttons and edits take their text colour from different palette roles; setting all
    // three lets one function serve them.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

void setFontSize(QWidget* widget, int pointSize)
{
    QFont f = widget->font();
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    widget->setFont(f);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font, QColor colour)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(font);
    setTextColour(l, colour);
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(controlFont());
    setTextColour(b, Qt::black);
    return b;
}

QComboBox* makeEntry(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // Must come before setCompleter(): the completer belongs to the line edit, which exists only
    // once the box is editable.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // The list keeps what was set; what is typed is never completed from it ("1" must not
    // become "12,5" of an earlier entry).
    c->setCompleter(nullptr);
    markNumberEntry(c);
    c->setFont(controlFont());
    setTextColour(c, Qt::black);
    return c;
}

QFrame* makeErrorBar(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    setErrorBarRed(f, false);
    return f;
}

void setErrorBarRed(QFrame* bar, bool red)
{
    QPalette p = bar->palette();
    // A fresh QPalette carries the application's colours, so the idle colour does not depend on
    // what the bar showed before.
    p.setColor(QPalette::Window, red ? QColor(Qt::red) : QPalette().color(QPalette::Button));
    bar->setPalette(p);
}

bool errorBarIsRed(const QFrame* bar)
{
    return bar->palette().color(QPalette::Window) == QColor(Qt::red);
}

}  // namespace sorvana

namespace sorvana {

bool isFocusExit(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    // The cast holds only because the type was checked above.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void placeTopRight(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const int frameExtra = window->frameGeometry().width() - window->width();
    // right() is the last pixel inside the area, hence the + 1. On a screen 1920 wide, a 400 pixel
    // window with 16 pixels of frame goes to 1919 + 1 - 10 - 400 - 16 = 1494.
    window->move(area.right() + 1 - 10 - window->width() - frameExtra, area.top() + 10);
}

}  // namespace sorvana
