/*
 * Keeps a small label attached to a rectangle handed in by the caller. A new text and a new layout
 * both end in place(), which works from the stored rectangle and the label's current size hint.
 */
#include "ui/LetterMark.h"

#include "ui/WidgetLook.h"

#include <algorithm>
#include <cmath>

namespace sorvana {

LetterMark::LetterMark(const QString& objectName, Line line, QWidget* panel) : QLabel(panel), line_(line)
{
    setObjectName(objectName);
    setFont(digitFont(16));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void LetterMark::say(const QString& text, const QString& tip, const QColor& colour)
{
    const bool shown = !text.isEmpty();
    // Asks isHidden() because isVisible() is also false while a parent window is not shown.
    const bool same = shown ? !isHidden() && text == this->text() && tip == toolTip()
                                  && palette().color(QPalette::WindowText) == colour
                            : isHidden();
    if (same)
        return;
    setVisible(shown);
    if (!shown)
        return;
    setText(text);
    setToolTip(tip);
    setTextColour(this, colour);
    place();
}

void LetterMark::placeBeside(const QRect& letter, int digitFontSize)
{
    letter_ = letter;
    setFontSize(this, std::max(7, int(std::lround(digitFontSize / 3.0))));
    place();
}

void LetterMark::place()
{
    const QSize size = sizeHint();
    // QRect::bottom() is the last row inside, hence the + 1: a letter at y 10, 30 high, puts a
    // mark 12 high at 28.
    const int top = line_ == Line::Top ? letter_.top() : letter_.bottom() + 1 - size.height();
    setGeometry(QRect(QPoint(letter_.right() + 2, top), size).intersected(parentWidget()->rect()));
    raise();
}

}  // namespace sorvana
