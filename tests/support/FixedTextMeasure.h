#pragma once
// A text measure with plain arithmetic in place of font metrics, so layout tests can
// work their expected sizes out by hand: height = size x heightPerPoint, width =
// characters x size x widthPerCharPoint, both rounded. It counts its calls.

#include "core/TextMeasure.h"

#include <cmath>

namespace sorvana {

class FixedTextMeasure : public TextMeasure {
public:
    explicit FixedTextMeasure(double heightPerPoint = 1.15, double widthPerCharPoint = 0.6)
        : heightPerPoint_(heightPerPoint), widthPerCharPoint_(widthPerCharPoint)
    {
    }

    int textHeight(const FontSpec&, int pointSize) override
    {
        ++calls;
        return static_cast<int>(std::lround(pointSize * heightPerPoint_));
    }

    int textWidth(const QString& text, const FontSpec&, int pointSize) override
    {
        ++calls;
        return static_cast<int>(std::lround(text.size() * pointSize * widthPerCharPoint_));
    }

    // Size of `text` the way this measure sees it, for working out expectations.
    int height(int pointSize) const
    {
        return static_cast<int>(std::lround(pointSize * heightPerPoint_));
    }
    int width(const QString& text, int pointSize) const
    {
        return static_cast<int>(std::lround(text.size() * pointSize * widthPerCharPoint_));
    }

    long long calls = 0;

private:
    double heightPerPoint_;
    double widthPerCharPoint_;
};

}  // namespace sorvana
