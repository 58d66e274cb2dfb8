#pragma once
// Operator scale: the program's windows are designed for a screen of 1024 x 768 and are
// used at arm's length, often by touch. On a larger screen a window grows by the factor
// that keeps the design screen within the real one, so nothing is smaller relative to
// the screen than on 1024 x 768, and a design of 1024 x 768 never runs off the screen.

#include <QFont>
#include <QSize>

class QScreen;
class QWidget;

namespace sorvana {

inline constexpr QSize kDesignScreen{1024, 768};

// The smaller of width / 1024 and height / 768 of `screen` (its whole geometry in
// device-independent pixels): 1 on 1024 x 768, 1,25 on 1280 x 1024, 1,40625 on
// 1920 x 1080, 2,8125 on 3840 x 2160.
double operatorScale(QSize screen);
double operatorScale(const QScreen* screen);
// The scale of the screen `window` is on (the primary screen before it is shown).
double operatorScale(const QWidget* window);

// A window laid out with fixed places, designed with the client size `designClient`:
// every place and size inside it and every font grows by `factor`, and the window takes
// the scaled client size. Controls placed by a layout are left to it. Safe to call once
// per window, right after the window is built.
void scaleDesign(QWidget* window, QSize designClient, double factor);

// A font `factor` times as large (point or pixel size, whichever it has).
QFont scaledFont(const QFont& font, double factor);

// The largest point size of `font` at which `sample` fits `box` on one line, with its
// height at most `heightShare` of the box's height; at least `smallest`.
int fittedPointSize(const QFont& font, const QString& sample, QSize box, double heightShare = 0.6, int smallest = 6);

}  // namespace sorvana
