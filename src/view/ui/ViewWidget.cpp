/*
 * Connects the headless view model to Qt: setters, resizing, mouse, wheel and touch go into the
 * model, and its answer decides whether a repaint is scheduled or a tapped hole is signalled.
 * Painting runs the other way, with one picture fetched per paint event. Its slow part is drawn
 * into a kept image, which is redrawn only when the layer number or the size in device pixels
 * changes. The live part is painted over that image every time. All geometry arrives in logical
 * pixels, and the device pixel ratio matters only for the images.
 */
#include "view/ui/ViewWidget.h"

#include "platform/widgets/OperatorScale.h"
#include "ui/WidgetLook.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>

namespace sorvana {

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ansicht"));
    // Without this attribute Qt sends the widget no touch events, and the touch cases in event()
    // would not run.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt then does not clear the background before a paint, so paintEvent has to cover the whole
    // widget; the layer image, filled with the ground colour, does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(160, 120);
    model_.setDoubleTapInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    model_.setOperatorScale(operatorScale(this));
    model_.setSize(size());
}

// update() only schedules a paint, so several changes before the next pass of the event loop end
// in one paintEvent.
void ViewWidget::repaintIf(bool needed)
{
    if (needed)
        update();
}

void ViewWidget::setOperatorScale(double scale) { repaintIf(model_.setOperatorScale(scale)); }
void ViewWidget::setSetup(const ViewSetup& setup) { repaintIf(model_.setSetup(setup)); }
void ViewWidget::setPattern(const ViewPattern& pattern) { repaintIf(model_.setPattern(pattern)); }
void ViewWidget::setReading(const ViewReading& reading) { repaintIf(model_.setReading(reading)); }
void ViewWidget::fitAll() { repaintIf(model_.fitAll()); }

void ViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    repaintIf(model_.setSize(size()));
}

// The signal goes out last, when the model has finished with the touch, so a directly connected
// slot may call the setters here again.
void ViewWidget::take(const ViewModel::Touch& touch)
{
    repaintIf(touch.repaint);
    if (touch.tapped)
        emit holeTapped(*touch.tapped);
}

void ViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        take(model_.press(0, event->position(), static_cast<qint64>(event->timestamp())));
}

// Qt delivers a double click as press, release, double click, release. The second press comes here
// instead of to mousePressEvent, so it must be passed on or the model would get a release without
// its press.
void ViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The toolkit calls this press the second click of a double click.
    if (event->button() == Qt::LeftButton)
        take(model_.press(0, event->position(), static_cast<qint64>(event->timestamp()), true));
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    // For a move, button() is always NoButton; the buttons held down are in buttons().
    if (event->buttons() & Qt::LeftButton)
        take(model_.move(0, event->position()));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        take(model_.release(0, event->position(), static_cast<qint64>(event->timestamp())));
}

void ViewWidget::wheelEvent(QWheelEvent* event)
{
    repaintIf(model_.wheel(event->position(), event->angleDelta().y()));
    // An accepted wheel event is not handed on to the parent, so a surrounding scroll area does
    // not scroll along with the zoom.
    event->accept();
}

bool ViewWidget::event(QEvent* event)
{
    // Touch is handled here because QWidget has no touch handler of its own to override.
    // TouchBegin has to be accepted, or Qt sends no updates and no end for that touch.
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        const auto ms = static_cast<qint64>(touch->timestamp());
        // Fingers are told apart from the mouse (pointer 0) by their ids.
        for (const QEventPoint& point : touch->points()) {
            // Qt may number a finger 0, which would collide with the mouse; the shift by one makes
            // it 1.
            const int id = point.id() + 1;
            switch (point.state()) {
            case QEventPoint::Pressed:
                take(model_.press(id, point.position(), ms));
                break;
            case QEventPoint::Updated:
                take(model_.move(id, point.position()));
                break;
            case QEventPoint::Released:
                take(model_.release(id, point.position(), ms));
                break;
            // A finger that rests while another moves is reported as stationary and has nothing to
            // tell the model.
            default:
                break;
            }
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        // No release follows a cancelled touch, so the gesture must be dropped here or its fingers
        // would seem to stay down.
        model_.cancelTouch();
        event->accept();
        return true;
    default:
        // The base class passes the other events on to the mouse, wheel, resize and paint
        // handlers.
        return QWidget::event(event);
    }
}

void ViewWidget::paintEvent(QPaintEvent*)
{
    // This size test has to agree with the one in paintLayer. If the layer were reported as kept
    // and then redrawn, it would be painted from the parts the model had left empty.
    const bool kept = !layer_.isNull() && layer_.size() == size() * devicePixelRatioF();
    // Called once per paint, since the model remembers each picture it gives as the one on the
    // screen and compares later changes with it.
    const ViewPicture picture = model_.picture(kept ? layerOf_ : 0);
    paintLayer(picture);
    QPainter p(this);
    p.drawImage(QPoint(0, 0), layer_);
    paintLive(p, picture);
}

// Builds a box of the text's size and moves it so the side named by `align` lies on the anchor;
// without a flag that is the left and the top. A 40 x 12 text anchored right and bottom at (100,
// 50) fills x 60 to 100 and y 38 to 50. The painter's current font is measured, so it must be set
// before the call.
void ViewWidget::drawText(QPainter& p, const PlacedText& text) const
{
    if (text.text.isEmpty())
        return;
    const QRectF box = QFontMetricsF(p.font()).boundingRect(text.text);
    QRectF r(QPointF(), box.size());
    const auto align = Qt::Alignment(text.align);
    if (align & Qt::AlignRight)
        r.moveRight(text.anchor.x());
    else if (align & Qt::AlignHCenter)
        r.moveLeft(text.anchor.x() - r.width() / 2);
    else
        r.moveLeft(text.anchor.x());
    if (align & Qt::AlignBottom)
        r.moveBottom(text.anchor.y());
    else if (align & Qt::AlignVCenter)
        r.moveTop(text.anchor.y() - r.height() / 2);
    else
        r.moveTop(text.anchor.y());
    // The box already has the text's size, so centring only places the text in it and does not
    // shift it off the anchor.
    p.drawText(r, Qt::AlignCenter, text.text);
}

namespace {

QFont pictureFont(int pixels)
{
    QFont f = controlFont();
    // Pixels rather than points, so the text keeps to the picture's geometry whatever the screen's
    // dots per inch.
    f.setPixelSize(pixels);
    return f;
}

// A tick of `size` pixels over a point.
void drawTick(QPainter& p, QPointF at, double size)
{
    // Y counts downward: at size 10 the stroke runs from (-6, 0) down to (-1.5, 5) and up to (7,
    // -6).
    const QPointF points[3] = {at + QPointF(-size * 0.6, 0), at + QPointF(-size * 0.15, size * 0.5),
                               at + QPointF(size * 0.7, -size * 0.6)};
    p.drawPolyline(points, 3);
}

// A hole drawn about `at`: its ring, and the tick of a done one.
void drawHole(QPainter& p, const HoleMark& m, QPointF at, const ViewPicture& picture)
{
    const double lw = picture.lineWidth;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m.look == MarkLook::Done ? viewcolour::done : viewcolour::pending, lw));
    p.drawEllipse(at, m.radius, m.radius);
    if (m.look == MarkLook::Done) {
        p.setPen(QPen(viewcolour::tick, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The tick shrinks with small holes but not below 2 pixels. With tickSize 6, a radius of 3
        // gives 4.2 and a radius of 5 is capped at 6.
        drawTick(p, at, std::min(picture.tickSize, std::max(2.0, m.radius * 1.4)));
    }
}

// Holes up to this radius (pixels) are stamped.
constexpr double kLargestStamp = 24;

}  // namespace

// Redraws the kept image only if the layer number or its size in device pixels differs; otherwise
// the picture's layer parts may be empty and must not be used.
void ViewWidget::paintLayer(const ViewPicture& picture)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = picture.size * ratio;
    if (layerOf_ == picture.layer && layer_.size() == pixels)
        return;
    layerOf_ = picture.layer;
    if (layer_.size() != pixels) {
        layer_ = QImage(pixels, QImage::Format_RGB32);
        // With the ratio set, the painter and drawImage work in logical pixels while the image
        // holds the full device resolution.
        layer_.setDevicePixelRatio(ratio);
    }
    // The image is reused at the same size, so the old layer has to be wiped first.
    layer_.fill(viewcolour::ground);
    QPainter p(&layer_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(pictureFont(picture.fontPixels));
    const double w = picture.size.width(), h = picture.size.height();
    const double lw = picture.lineWidth;

    // The datum's axes.
    p.setPen(QPen(viewcolour::axis, lw));
    if (picture.xAxisRow)
        p.drawLine(QPointF(0, *picture.xAxisRow), QPointF(w, *picture.xAxisRow));
    if (picture.yAxisColumn)
        p.drawLine(QPointF(*picture.yAxisColumn, 0), QPointF(*picture.yAxisColumn, h));
    p.setPen(viewcolour::axis);
    for (const PlacedText& name : picture.axisNames)
        drawText(p, name);

    // The path of the remaining ones.
    QPen path(viewcolour::path, lw, Qt::DashLine);
    p.setPen(path);
    if (!picture.path.empty())
        p.drawLines(picture.path.data(), static_cast<int>(picture.path.size()));

    // The holes: pending ones bright, done ones dim and ticked. Small ones look alike by
    // the thousand: each look and size is drawn once and stamped on whole pixels.
    p.setBrush(Qt::NoBrush);
    // Lives for one pass only, so line width, tick size and pixel ratio are the same for all its
    // stamps and need not be in the key.
    std::map<std::pair<int, long>, QImage> stamps;
    for (const HoleMark& m : picture.holes) {
        if (m.radius > kLargestStamp) {
            drawHole(p, m, m.centre, picture);
            continue;
        }
        // Sizes an eighth of a pixel apart share a stamp.
        const long size = std::lround(m.radius * 8);
        // Inserts a null image for a new key, which the isNull test below takes as not yet drawn.
        QImage& stamp = stamps[{int(m.look), size}];
        HoleMark stamped = m;
        // The rounded radius makes the stamp independent of which hole asks for it first.
        stamped.radius = size / 8.0;
        // Leaves room for the pen and the smoothed edge outside the ring: radius 3.25 at line
        // width 1 gives 7, a stamp 14 pixels across.
        const int half = static_cast<int>(std::ceil(stamped.radius + 2 * lw + 1));
        if (stamp.isNull()) {
            // The transparent ground lets axes, path and neighbouring holes show through around
            // the ring.
            stamp = QImage(QSize(2 * half, 2 * half) * ratio, QImage::Format_ARGB32_Premultiplied);
            stamp.setDevicePixelRatio(ratio);
            stamp.fill(Qt::transparent);
            QPainter sp(&stamp);
            sp.setRenderHint(QPainter::Antialiasing);
            drawHole(sp, stamped, QPointF(half, half), picture);
        }
        // A hole at (10.6, 20.2) goes to (11, 20); with half 7 the stamp's corner lies at (4, 13).
        const QPoint at(static_cast<int>(std::lround(m.centre.x())), static_cast<int>(std::lround(m.centre.y())));
        p.drawImage(at - QPoint(half, half), stamp);
    }

    // The current one with its number.
    if (picture.current) {
        // Drawn after the other holes, so its wider ring lies on top of any that overlap it.
        p.setPen(QPen(viewcolour::current, 2 * lw));
        p.drawEllipse(picture.current->centre, picture.current->radius, picture.current->radius);
        p.setPen(viewcolour::current);
        drawText(p, picture.currentNumber);
    }

    // The dial of a division.
    if (picture.dial) {
        p.setPen(QPen(viewcolour::axis, lw));
        p.drawEllipse(picture.dialCentre, picture.dialRadius, picture.dialRadius);
        for (const DialTick& t : picture.ticks) {
            const QColor c = t.look == MarkLook::Current ? viewcolour::current
                             : t.look == MarkLook::Done  ? viewcolour::done
                                                         : viewcolour::pending;
            p.setPen(QPen(c, t.look == MarkLook::Current ? 2 * lw : lw));
            p.drawLine(t.line);
            if (t.look == MarkLook::Done) {
                p.setPen(QPen(viewcolour::tick, lw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                drawTick(p, t.outside, picture.tickSize);
            }
        }
        p.setPen(viewcolour::current);
        drawText(p, picture.currentNumber);
    }

    // The scale bar.
    if (!picture.scaleBar.isNull()) {
        // A flat cap ends the line exactly at the bar's length; Qt's default square cap would add
        // half a line width at each end.
        p.setPen(QPen(viewcolour::text, lw, Qt::SolidLine, Qt::FlatCap));
        const QLineF bar = picture.scaleBar;
        const QPointF up(0, 4 * lw);
        p.drawLine(bar);
        p.drawLine(bar.p1() - up, bar.p1() + up);
        p.drawLine(bar.p2() - up, bar.p2() + up);
        drawText(p, picture.scaleText);
    }
}

// Painted straight onto the widget, later items covering earlier ones: tolerance circle, tool,
// hand, bars, cross-hair.
void ViewWidget::paintLive(QPainter& p, const ViewPicture& picture) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(pictureFont(picture.fontPixels));
    const double lw = picture.lineWidth;
    p.setBrush(Qt::NoBrush);

    if (picture.tolerance) {
        const auto& t = *picture.tolerance;
        p.setPen(QPen(t.green ? viewcolour::inTolerance : viewcolour::outOfTolerance, 2 * lw));
        p.drawEllipse(t.centre, t.radius, t.radius);
    }
    // The tool's circle is centred on the spindle, so without a spindle pixel it is left out.
    if (picture.spindle && picture.toolRadius) {
        p.setPen(QPen(viewcolour::tool, lw));
        p.drawEllipse(QPointF(*picture.spindle), *picture.toolRadius, *picture.toolRadius);
    }
    if (picture.hand) {
        p.setPen(QPen(viewcolour::spindle, picture.crossWidth, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(*picture.hand);
    }
    for (const AxisBar& bar : picture.bars) {
        p.fillRect(bar.track, viewcolour::barTrack);
        p.fillRect(bar.fill, viewcolour::barFill);
        p.setPen(viewcolour::text);
        drawText(p, bar.label);
    }
    // The cross-hair last, on whole pixels: its middle row and column are the spindle's.
    if (picture.spindle) {
        // Smoothing goes off for the rest of this painter's work, so anything needing smooth edges
        // must be drawn before this.
        p.setRenderHint(QPainter::Antialiasing, false);
        const QPoint c = *picture.spindle;
        const int arm = picture.crossArm, half = picture.crossWidth / 2;
        // With arm 24, width 3 and the spindle at (100, 80), this covers columns 76 to 124 and
        // rows 79 to 81; the + 1 counts the middle pixel.
        p.fillRect(QRect(c.x() - arm, c.y() - half, 2 * arm + 1, picture.crossWidth), viewcolour::spindle);
        p.fillRect(QRect(c.x() - half, c.y() - arm, picture.crossWidth, 2 * arm + 1), viewcolour::spindle);
    }
}

}  // namespace sorvana
