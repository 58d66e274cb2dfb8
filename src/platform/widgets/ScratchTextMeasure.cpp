/*
 * Measures text by building a font from the spec and asking the toolkit's metrics for it against a
 * one-pixel image of fixed resolution, so results do not follow the screen's scaling.
 */
#include "platform/widgets/ScratchTextMeasure.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

namespace sorvana {

namespace {

QFont makeFont(const FontSpec& spec, int pointSize)
{
    QFont f(spec.family);
    // Qt does not accept a point size of 0 or less, so such sizes are measured as 1 point.
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    return f;
}

// A scratch image at 96 pixels per inch, as the window design assumes.
QImage scratchImage()
{
    QImage img(1, 1, QImage::Format_RGB32);
    // 96 / 0.0254 m is 3779.5, rounded to whole dots per metre.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    return img;
}

}  // namespace

int ScratchTextMeasure::textHeight(const FontSpec& font, int pointSize)
{
    QImage img = scratchImage();
    return QFontMetrics(makeFont(font, pointSize), &img).height();
}

int ScratchTextMeasure::textWidth(const QString& text, const FontSpec& font, int pointSize)
{
    QImage img = scratchImage();
    return QFontMetrics(makeFont(font, pointSize), &img).horizontalAdvance(text);
}

}  // namespace sorvana
