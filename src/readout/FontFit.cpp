#include "readout/FontFit.h"

#include <algorithm>

namespace sorvana {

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
    while (size < kLargestFontSize
           && factor * TextHeightAtSize(measure, font, size + 1) <= maxHeight)
        ++size;
    return size;
}

int FitFontSize(TextMeasure& measure, int controlWidth, int controlHeight, const FontSpec& font,
                const QString& sample, int heightFactor, std::optional<int> minimum)
{
    int size = LargestSizeWithinHeight(measure, font, controlHeight, heightFactor);
    while (size > kSmallestFontSize
           && TextWidthAtSize(measure, sample, font, size) > controlWidth)
        --size;
    if (minimum)
        size = std::max(size, *minimum);
    return size;
}

}  // namespace sorvana
