#pragma once
// The operator's hand on the picture, told as pointers (a finger or the mouse) going down,
// moving and coming up, with the time of each event in milliseconds: what it means.
// A pointer that comes up within `slop` pixels of where it went down, with no second
// pointer down meanwhile, is a tap; a second tap within `doubleTapMs` of the first one
// and within two slops of it is a double tap (the first tap has been told as a tap), and
// so is a tap whose press the toolkit already called the second click of a double click. A
// pointer that moves farther drags the picture; two pointers pinch it: the picture
// follows their middle and grows as their distance grows.

#include <QPointF>
#include <QtGlobal>

#include <map>
#include <optional>

namespace sorvana {

struct GestureAction {
    std::optional<QPointF> tap;  // a tap at this pixel
    bool doubleTap = false;
    QPointF pan;                 // the picture follows by this many pixels, then
    double zoom = 1;             // grows by this factor about `about`
    QPointF about;
    bool moves() const { return pan != QPointF() || zoom != 1; }
};

class ViewGestures {
public:
    ViewGestures(double slop, qint64 doubleTapMs) : slop_(slop), doubleTapMs_(doubleTapMs) {}
    void setSlop(double slop) { slop_ = slop; }
    void setDoubleTapInterval(qint64 ms) { doubleTapMs_ = ms; }

    GestureAction press(int pointer, QPointF at, qint64 ms, bool secondClick = false);
    GestureAction move(int pointer, QPointF at);
    GestureAction release(int pointer, QPointF at, qint64 ms);
    // The toolkit took the pointers away (a window came in front): nothing is a tap.
    void cancel();

private:
    struct Pointer {
        QPointF start;
        QPointF last;
        bool secondClick = false;
    };
    GestureAction pinch(int pointer, QPointF at);

    double slop_;
    qint64 doubleTapMs_;
    std::map<int, Pointer> pointers_;
    bool dragging_ = false;  // the pointers down now are no tap any more
    std::optional<QPointF> lastTapAt_;
    qint64 lastTapMs_ = 0;
};

}  // namespace sorvana
