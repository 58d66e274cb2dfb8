#pragma once
// The picture of the work ("Ansicht"): paints what ViewModel decides and hands it the
// operator's hand (mouse, touch, wheel). It only reads: a tap on a hole is told as
// holeTapped, the program decides what becomes of it.

#include "view/ViewModel.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

namespace sorvana {

// The colours of the picture.
namespace viewcolour {
inline const QColor ground{20, 24, 28};
inline const QColor axis{130, 130, 130};
inline const QColor text{235, 235, 235};
inline const QColor pending{235, 235, 235};
inline const QColor done{110, 110, 110};
inline const QColor tick{80, 170, 255};
inline const QColor current{255, 210, 0};
inline const QColor path{70, 120, 180};
inline const QColor spindle{255, 0, 255};
inline const QColor tool{0, 220, 255};
inline const QColor outOfTolerance{255, 60, 60};
inline const QColor inTolerance{0, 255, 0};
inline const QColor barTrack{70, 70, 70};
inline const QColor barFill{255, 140, 0};
}  // namespace viewcolour

class ViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ViewWidget(QWidget* parent = nullptr);

    // Line widths, texts and a finger's radius grow with it (the operator scale of the
    // screen the widget is on, taken when it is made).
    void setOperatorScale(double scale);
    void setSetup(const ViewSetup& setup);
    void setPattern(const ViewPattern& pattern);
    // Every cycle: repaints only when something drawn moves by a pixel.
    void setReading(const ViewReading& reading);
    // The whole pattern, following the spindle by itself again.
    void fitAll();

signals:
    void holeTapped(int number);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    void repaintIf(bool needed);
    void take(const ViewModel::Touch& touch);
    void paintLayer(const ViewPicture& picture);
    void paintLive(QPainter& p, const ViewPicture& picture) const;
    void drawText(QPainter& p, const PlacedText& text) const;

    ViewModel model_;
    QImage layer_;          // the holes, path, axes and dial as last drawn
    quint64 layerOf_ = 0;   // the picture's layer it shows
};

}  // namespace sorvana
