/*
 * Finds a control's font size by measuring: it grows the size while the height allows, shrinks it
 * until the sample fits the width, then applies any minimum. Measurements can go through a cache
 * that asks the wrapped measure once per font, size and text.
 */
#include "readout/FontFit.h"

#include <algorithm>

namespace sorvana {

size_t qHash(const RememberingTextMeasure::Question& q, size_t seed)
{
    return qHashMulti(seed, q.family, q.bold, q.italic, q.pointSize, q.text);
}

int RememberingTextMeasure::textHeight(const FontSpec& font, int pointSize)
{
    const Question q{font.family, font.bold, font.italic, pointSize, QString()};
    auto it = heights_.constFind(q);
    if (it == heights_.cend())
        it = heights_.insert(q, inner_.textHeight(font, pointSize));
    return it.value();
}

int RememberingTextMeasure::textWidth(const QString& text, const FontSpec& font, int pointSize)
{
    const Question q{font.family, font.bold, font.italic, pointSize, text};
    auto it = widths_.constFind(q);
    if (it == widths_.cend())
        it = widths_.insert(q, inner_.textWidth(text, font, pointSize));
    return it.value();
}

int TextHeightAtSize(TextMeasure& measure, const FontSpec& font, int size)
{
    return measure.textHeight(font, size);
}

int TextWidthAtSize(TextMeasure& measure, const QString& text, const FontSpec& font, int size)
{
    return measure.textWidth(text, font, size);
}

int LargestSizeWithinHeight(TextMeasure& measure, const FontSpec& font, int maxHeight,
                            int heightFactor)
{
    const long long factor = std::max(heightFactor, 1);
    int size = kFitStartSize;
    // The next size is tested before it is taken, so the start size comes back even if too tall.
    // With factor 4 and height 85, text 21 high passes (84), 22 does not (88).
    while (size < kLargestFontSize
           && factor * TextHeightAtSize(measure, font, size + 1) <= maxHeight)
        ++size;
    return size;
}

int FitFontSize(TextMeasure& measure, int controlWidth, int controlHeight, const FontSpec& font,
                const QString& sample, int heightFactor, std::optional<int> minimum)
{
    int size = LargestSizeWithinHeight(measure, font, controlHeight, heightFactor);
    // Ends at the smallest size even if the sample is still too wide.
    while (size > kSmallestFontSize
           && TextWidthAtSize(measure, sample, font, size) > controlWidth)
        --size;
    // The minimum outranks both fits, so the text may exceed the control.
    if (minimum)
        size = std::max(size, *minimum);
    return size;
}

}  // namespace sorvana
