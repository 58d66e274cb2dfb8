#pragma once
// The picture of the work ("Ansicht"), decided headless: it is told the targets, what is
// in force, every reading, the view's size and the operator's hand, and says what to draw
// where (ViewPicture), whether a change moves anything drawn by a pixel (so the widget
// repaints only then), and which target a tap hit.
//
// The view follows by itself: the fit of the whole pattern, and near the current target
// the positioning aid (ViewTransform.h). A drag, a pinch or the wheel takes the view into
// the operator's hand; a double tap, a new current target or a new pattern gives it back.

#include "view/ViewGestures.h"
#include "view/ViewPicture.h"
#include "view/ViewTransform.h"
#include "view/ViewTypes.h"

#include <QSize>

#include <optional>

namespace sorvana {

// At operator scale 1: a finger's radius, the pixels a tap may slip, and the zoom of one
// notch of the wheel.
inline constexpr double kFingerRadius = 20;
inline constexpr double kWheelStep = 1.25;
// The operator zooms out to a quarter of the fit at most, and in to four times the
// positioning aid's end.
inline constexpr double kZoomRange = 4;
// A bar is full at this distance (mm); it grows with the logarithm of the distance, so a
// hundredth and a hundred millimetres both show.
inline constexpr double kBarFullDistance = 100;
// Anything farther from the datum than this (mm) is no position and is not drawn.
inline constexpr double kFarthestPosition = 1e6;

class ViewModel {
public:
    ViewModel();

    // Each answers whether the picture on the screen changes by a pixel.
    bool setSize(QSize size);
    bool setOperatorScale(double scale);
    bool setSetup(const ViewSetup& setup);
    bool setPattern(ViewPattern pattern);
    bool setReading(const ViewReading& reading);
    bool repaintNeeded() const;

    // The operator's hand. A tap answers the target it hit (its number), if any.
    struct Touch {
        bool repaint = false;
        std::optional<int> tapped;
    };
    Touch press(int pointer, QPointF at, qint64 ms, bool secondClick = false);
    Touch move(int pointer, QPointF at);
    Touch release(int pointer, QPointF at, qint64 ms);
    void cancelTouch() { gestures_.cancel(); }
    void setDoubleTapInterval(qint64 ms) { gestures_.setDoubleTapInterval(ms); }
    // The wheel: `angleDelta` in eighths of a degree (120 a notch), zoom about `at`.
    bool wheel(QPointF at, int angleDelta);
    // Back to the fit of the whole pattern, following by itself again.
    bool fitAll();

    // The target under `pixel`: the nearest whose mark is within a finger's radius (or
    // whose circle holds the pixel).
    std::optional<int> targetAt(QPointF pixel) const;
    double fingerRadius() const { return kFingerRadius * scale_; }
    bool following() const { return following_; }
    ViewTransform view() const;

    // What to paint now; remembered as what is on the screen. The layer's parts are left
    // empty when `layerShown` is the layer the painter keeps already.
    ViewPicture picture(quint64 layerShown = 0);

private:
    // What decides the pixels: compared with what was painted last.
    struct Frame {
        quint64 revision = 0;
        ViewTransform view;
        std::optional<QPoint> spindle;
        std::optional<QPoint> hand;
        int toolRadius = 0;
        int toleranceRadius = 0;
        int scaleBar = 0;
        bool green = false;
        std::vector<std::pair<int, QString>> bars;  // each bar's length and text
    };
    Frame frame() const;
    Touch apply(const GestureAction& action);
    void takeOver();
    void fitPattern();

    const ViewTarget* currentHole() const;
    const DialMark* currentDivision() const;
    int currentNumber() const;  // -1 without a current target
    bool dial() const { return !pattern_.divisions.empty(); }
    bool planeReading() const;
    double markRadius(double scale) const;
    std::vector<AxisBar> bars() const;
    QPointF dialPoint(double degrees, double radius) const;
    double dialRadius() const;
    void drawPlane(ViewPicture& out, const ViewTransform& view, bool layer) const;
    void drawDial(ViewPicture& out, bool layer) const;

    QSize size_;
    double scale_ = 1;
    ViewSetup setup_;
    ViewPattern pattern_;
    std::optional<ViewReading> reading_;
    QRectF bounds_;           // of the holes, mm
    QRectF shiftArea_;        // the holes and the datum: what moves when the view moves
    double spacing_ = 0;      // a typical distance between neighbouring holes, mm
    std::optional<std::size_t> currentHole_;      // the first current one
    std::optional<std::size_t> currentDivision_;
    ViewTransform fit_;
    bool following_ = true;
    ViewTransform manual_;
    ViewGestures gestures_;
    quint64 revision_ = 1;    // of everything but the reading and the view
    std::optional<Frame> painted_;
    quint64 layer_ = 0;
    quint64 layerRevision_ = 0;
    ViewTransform layerView_;
};

}  // namespace sorvana
