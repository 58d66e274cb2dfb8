#include "core/FontFit.h"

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

namespace {

// Text grows with its font size, so "does it fit" holds up to some size and not above.
// These searches find that size with a handful of measurements where counting one size
// at a time would take a hundred; they give the same answer as counting.

// Counting up from `from` (taken to fit) while the next size fits, at most to `to`.
template <typename Fits>
int countUpWhileFits(int from, int to, Fits fits)
{
    int good = from;
    int step = 1;
    int probe = from + 1;
    while (probe <= to && fits(probe)) {
        good = probe;
        step *= 2;
        probe = good + step;
    }
    int bad = std::min(probe, to + 1);
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

// Counting down from `from` until a size fits, at least to `to`.
template <typename Fits>
int countDownUntilFits(int from, int to, Fits fits)
{
    if (from <= to || fits(from))
        return std::max(from, to);
    int bad = from;
    int step = 1;
    int probe = from - 1;
    while (probe > to && !fits(probe)) {
        bad = probe;
        step *= 2;
        probe = bad - step;
    }
    int good = std::max(probe, to);
    if (good == to && !fits(to))
        return to;
    while (bad - good > 1) {
        const int mid = good + (bad - good) / 2;
        (fits(mid) ? good : bad) = mid;
    }
    return good;
}

}  // namespace

int LargestSizeWithinHeight(TextMeasure& measure, const FontSpec& font, int maxHeight,
                            int heightFactor)
{
    const long long factor = std::max(heightFactor, 1);
    return countUpWhileFits(kFitStartSize, kLargestFontSize, [&](int size) {
        return factor * TextHeightAtSize(measure, font, size) <= maxHeight;
    });
}

int LargestSizeWithinWidth(TextMeasure& measure, const FontSpec& font, const QString& sample, int maxWidth,
                           int startSize)
{
    return countDownUntilFits(startSize, kSmallestFontSize, [&](int size) {
        return TextWidthAtSize(measure, sample, font, size) <= maxWidth;
    });
}

int FitFontSize(TextMeasure& measure, int controlWidth, int controlHeight, const FontSpec& font,
                const QString& sample, int heightFactor, std::optional<int> minimum)
{
    int size = LargestSizeWithinHeight(measure, font, controlHeight, heightFactor);
    size = LargestSizeWithinWidth(measure, font, sample, controlWidth, size);
    if (minimum)
        size = std::max(size, *minimum);
    return size;
}

}  // namespace sorvana
