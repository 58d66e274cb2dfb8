/*
 * Derives one growth factor from the screen size and applies it to fonts and fixed geometry. The
 * window and screen overloads of operatorScale narrow down to the size overload, and a missing
 * screen or empty size gives 1. scaleDesign multiplies the current values, so a second call would
 * enlarge the window's contents again.
 */
#include "platform/widgets/OperatorScale.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace sorvana {

namespace {

int scaled(int v, double factor) { return static_cast<int>(std::lround(v * factor)); }

}  // namespace

double operatorScale(QSize screen)
{
    if (screen.width() <= 0 || screen.height() <= 0)
        return 1.0;
    return std::min(double(screen.width()) / kDesignScreen.width(), double(screen.height()) / kDesignScreen.height());
}

double operatorScale(const QScreen* screen)
{
    return screen != nullptr ? operatorScale(screen->geometry().size()) : 1.0;
}

double operatorScale(const QWidget* window)
{
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    return operatorScale(screen != nullptr ? screen : QGuiApplication::primaryScreen());
}

QFont scaledFont(const QFont& font, double factor)
{
    QFont f = font;
    // A font sized in pixels reports a point size of -1, so only the unit in use is scaled, never
    // below 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(std::max(1.0, std::round(f.pointSizeF() * factor)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, scaled(f.pixelSize(), factor)));
    return f;
}

int fittedPointSize(const QFont& font, const QString& sample, QSize box, double heightShare, int smallest)
{
    QFont f = font;
    int best = smallest;
    for (int size = smallest; size <= 400; ++size) {
        f.setPointSize(size);
        const QFontMetrics m(f);
        // The search ends at the first size that does not fit; if even the smallest fails, it is
        // returned all the same.
        if (m.horizontalAdvance(sample) > box.width() || m.height() > box.height() * heightShare)
            break;
        best = size;
    }
    return best;
}

void scaleDesign(QWidget* window, QSize designClient, double factor)
{
    if (factor == 1.0) {
        window->resize(designClient);
        return;
    }
    // Fonts: the window's own, and every font a control was given; the others inherit.
    window->setFont(scaledFont(window->font(), factor));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->testAttribute(Qt::WA_SetFont))
            w->setFont(scaledFont(w->font(), factor));
        // Places and sizes, except where a layout decides them.
        const QWidget* parent = w->parentWidget();
        if (w->isWindow() || (parent != nullptr && parent->layout() != nullptr))
            continue;
        // The edges are scaled, so controls that touch in the design still touch, never overlap.
        const QRect g = w->geometry();
        // With factor 1.25, x 10 and width 10 give edges 13 and 25, where a neighbour at x 20 also
        // starts. Scaling the width alone would give 13 and overlap it by one pixel.
        const int left = scaled(g.x(), factor);
        const int top = scaled(g.y(), factor);
        w->setGeometry(left, top, scaled(g.x() + g.width(), factor) - left, scaled(g.y() + g.height(), factor) - top);
    }
    window->resize(scaled(designClient.width(), factor), scaled(designClient.height(), factor));
}

}  // namespace sorvana
