/*
 * Shows one line of text flush with the right edge; drawText() and clear() only store the text and
 * request a repaint.
 */
#include "ui/ValueBox.h"

#include <QPainter>

namespace sorvana {

ValueBox::ValueBox(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background, so paintEvent() must fill the whole box first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ValueBox::drawText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    update();
}

void ValueBox::clear()
{
    text_.clear();
    update();
}

void ValueBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (text_.isEmpty())
        return;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(font());
    // Negative for a text wider than the box, which then loses its leading characters.
    const int x = width() - fm.horizontalAdvance(text_);
    p.drawText(x, fm.ascent(), text_);
}

}  // namespace sorvana
