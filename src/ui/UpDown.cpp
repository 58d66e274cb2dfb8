/*
 * Steps a whole number between two limits with an up and a down button. A click goes through
 * step(), which starts from the number typed in the buddy edit, and on to setPosition(), which
 * clamps it. The edit is rewritten each time, while the signal is sent only on a change.
 */
#include "ui/UpDown.h"

#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace sorvana {

UpDown::UpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum),
      up_(new QToolButton(this)), down_(new QToolButton(this))
{
    // Arrows drawn as text, so they grow with their buttons (a style's arrow stays small).
    up_->setText(QStringLiteral("\u25B2"));
    down_->setText(QStringLiteral("\u25BC"));
    up_->setObjectName(QStringLiteral("Hoch"));
    down_->setObjectName(QStringLiteral("Runter"));
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    up_->setFocusPolicy(Qt::NoFocus);
    down_->setFocusPolicy(Qt::NoFocus);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setBuddy(QLineEdit* edit)
{
    buddy_ = edit;
    if (buddy_)
        buddy_->setText(QString::number(position_));
}

void UpDown::setPosition(int value)
{
    value = std::clamp(value, minimum_, maximum_);
    // Written before the early return, so a typed number out of range is corrected even when the
    // position stays. With limits 0 to 10 and position 10, a typed 50 and a click up give 51,
    // clamped to 10: the edit shows 10 and no signal is sent.
    if (buddy_)
        buddy_->setText(QString::number(value));
    if (value == position_)
        return;
    position_ = value;
    emit positionChanged(value);
}

void UpDown::step(int delta)
{
    int current = position_;
    if (buddy_) {
        // Text that is no whole number, an empty edit included, leaves the last position as the
        // start.
        bool ok = false;
        const int typed = buddy_->text().trimmed().toInt(&ok);
        if (ok)
            current = typed;
    }
    setPosition(current + delta);
}

void UpDown::resizeEvent(QResizeEvent*)
{
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
    // The arrows grow with their buttons, so they are seen and hit at arm's length.
    QFont font = up_->font();
    font.setPixelSize(std::max(8, std::min(width(), half) / 2));
    up_->setFont(font);
    down_->setFont(font);
}

}  // namespace sorvana
