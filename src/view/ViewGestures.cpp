/*
 * Turns pointer events into pans, zooms, taps and double taps. Each pointer that is down has an
 * entry with its start and last place; move() measures against the last place, release() against
 * the start. One pointer drags, two go through pinch(). Once dragging_ is set, by a move past the
 * slop or a second pointer, it stays set until the last pointer is up, so the end of a pinch is no
 * tap.
 */
#include "view/ViewGestures.h"

#include <cmath>

namespace sorvana {

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

}  // namespace

GestureAction ViewGestures::press(int pointer, QPointF at, qint64, bool secondClick)
{
    if (!pointers_.empty())
        dragging_ = true;  // a second finger: a pinch, no tap
    pointers_[pointer] = Pointer{at, at, secondClick};
    return {};
}

GestureAction ViewGestures::move(int pointer, QPointF at)
{
    const auto it = pointers_.find(pointer);
    if (it == pointers_.end())
        return {};
    if (pointers_.size() >= 2)
        return pinch(pointer, at);
    Pointer& p = it->second;
    if (!dragging_ && distance(at, p.start) <= slop_)
        return {};
    // Past the slop the picture catches up with the finger at once.
    dragging_ = true;
    GestureAction action;
    // p.last is still the start on the first move past the slop, so the pan includes the pixels
    // held back until then.
    action.pan = at - p.last;
    p.last = at;
    return action;
}

GestureAction ViewGestures::pinch(int pointer, QPointF at)
{
    // The first two pointers pinch; a third one only rests.
    auto first = pointers_.begin();
    // The map is ordered by pointer id, so the first two are those with the lowest ids, not the
    // ones pressed first.
    auto second = std::next(first);
    if (pointer != first->first && pointer != second->first)
        return {};
    const QPointF oldMiddle = (first->second.last + second->second.last) / 2;
    const double oldSpread = distance(first->second.last, second->second.last);
    // Middle and spread before the move are taken above this line, those after it below. With
    // fingers at x = 0 and 100, moving the second to 120 gives a pan of 10 and a zoom of 1.2.
    pointers_[pointer].last = at;
    const QPointF newMiddle = (first->second.last + second->second.last) / 2;
    const double newSpread = distance(first->second.last, second->second.last);
    GestureAction action;
    action.pan = newMiddle - oldMiddle;
    // Two pointers on the same pixel have no spread to compare, so the zoom stays 1.
    action.zoom = oldSpread > 0 && newSpread > 0 ? newSpread / oldSpread : 1;
    action.about = newMiddle;
    return action;
}

GestureAction ViewGestures::release(int pointer, QPointF at, qint64 ms)
{
    const auto it = pointers_.find(pointer);
    if (it == pointers_.end())
        return {};
    GestureAction action;
    // Worked out before the erase, which invalidates the iterator and changes the count.
    const bool tap = !dragging_ && pointers_.size() == 1 && distance(at, it->second.start) <= slop_;
    const bool secondClick = it->second.secondClick;
    pointers_.erase(it);
    if (pointers_.empty())
        dragging_ = false;
    if (!tap)
        return action;
    const bool soonAndNear = lastTapAt_ && ms >= lastTapMs_ && ms - lastTapMs_ <= doubleTapMs_
                             && distance(at, *lastTapAt_) <= 2 * slop_;
    if (secondClick || soonAndNear) {
        action.doubleTap = true;
        // Forgetting the tap makes a third quick tap a new first one instead of a second double
        // tap.
        lastTapAt_.reset();
        return action;
    }
    action.tap = at;
    lastTapAt_ = at;
    lastTapMs_ = ms;
    return action;
}

void ViewGestures::cancel()
{
    pointers_.clear();
    dragging_ = false;
    lastTapAt_.reset();
}

}  // namespace sorvana
