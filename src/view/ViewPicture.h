#pragma once
// What the picture shows, and where, in pixels of the view: the widget paints exactly
// this. The layer (datum axes, holes, path, scale bar, dial) moves only with the view;
// the live part (tolerance circle, spindle, tool, B's hand, the bars) moves with every
// reading. `layer` changes whenever the layer does, so a painter may keep it (and is then
// not told the layer's parts again).

#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace sorvana {

enum class MarkLook { Pending, Done, Current };

// A hole: a circle of its diameter, or a mark where none is known.
struct HoleMark {
    QPointF centre;
    double radius = 0;  // pixels
    bool circle = false;
    MarkLook look = MarkLook::Pending;
};

// A text placed by its anchor: `align` says which side of the text the anchor is on.
struct PlacedText {
    QString text;
    QPointF anchor;
    int align = 0;  // Qt::Alignment
};

struct AxisBar {
    QRectF track;  // the whole bar
    QRectF fill;   // from the middle toward where to go; empty within the tolerance
    PlacedText label;
};

struct DialTick {
    QLineF line;
    MarkLook look = MarkLook::Pending;
    QPointF outside;  // where a done division's tick goes, or the current one's number
};

struct ViewPicture {
    QSize size;
    double lineWidth = 1;   // pixels, grows with the operator scale
    int fontPixels = 14;
    double tickSize = 6;    // the tick of a done hole
    quint64 layer = 0;

    // The layer.
    std::optional<double> xAxisRow;     // the datum's X axis, where it is in view
    std::optional<double> yAxisColumn;
    std::vector<PlacedText> axisNames;
    std::vector<HoleMark> holes;        // those in view
    std::vector<QLineF> path;           // the remaining ones in order, cut to the view
    std::optional<HoleMark> current;
    PlacedText currentNumber;
    QLineF scaleBar;
    PlacedText scaleText;
    bool dial = false;
    QPointF dialCentre;
    double dialRadius = 0;
    std::vector<DialTick> ticks;

    // The live part.
    struct Tolerance {
        QPointF centre;
        double radius = 0;
        bool green = false;
    };
    std::optional<Tolerance> tolerance;
    std::optional<QPoint> spindle;      // the cross-hair's middle pixel
    int crossArm = 24;                  // from the middle to an arm's end
    int crossWidth = 3;                 // odd, so the middle is one row and one column
    std::optional<double> toolRadius;   // pixels, about the spindle
    std::optional<QLineF> hand;         // B's angle on the dial
    std::vector<AxisBar> bars;
};

}  // namespace sorvana
