/*
 * Puts the window's client area on a requested rectangle and defends it for a short time. place()
 * stores the target and allows eight checks within five seconds. Each move or resize coming from
 * the window system uses up one check in keep(), whether or not a correction was needed.
 */
#include "app/BWindowPlacement.h"

#include "rotary/ui/TB_Achse_Form.h"

#include <QEvent>
#include <QTimer>

namespace sorvana {

BWindowPlacement::BWindowPlacement(TB_Achse_Form& window) : window_(window)
{
    window_.installEventFilter(this);
}

void BWindowPlacement::place(const QRect& globalClientRect)
{
    target_ = globalClientRect;
    checksLeft_ = kChecks;
    // The number lets an older timer notice a newer placement, so it cannot end that one's checks
    // early.
    const int placement = ++placements_;
    QTimer::singleShot(kCheckMs, this, [this, placement] {
        if (placement == placements_)
            checksLeft_ = 0;
    });
    move(globalClientRect);
}

void BWindowPlacement::move(const QRect& globalClientRect)
{
    window_.fitClientTo(globalClientRect.size());
    // QWidget::move() positions the frame, not the client area. With a border of 8 and a title bar
    // of 30, a client area wanted at (100, 100) needs a move to (92, 70).
    const QPoint frameOffset = window_.geometry().topLeft() - window_.frameGeometry().topLeft();
    window_.move(globalClientRect.topLeft() - frameOffset);
}

bool BWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && event->spontaneous())
        keep();
    return QObject::eventFilter(watched, event);
}

void BWindowPlacement::keep()
{
    if (checksLeft_ <= 0 || !window_.isVisible())
        return;
    --checksLeft_;
    if (window_.geometry() != target_)
        move(target_);
}

}  // namespace sorvana
