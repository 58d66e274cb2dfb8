#pragma once
#include "core/TextMeasure.h"

namespace sorvana {

// Measures with the toolkit's font metrics on a scratch image made for each call.
class ScratchTextMeasure : public TextMeasure {
public:
    int textHeight(const FontSpec& font, int pointSize) override;
    int textWidth(const QString& text, const FontSpec& font, int pointSize) override;
};

}  // namespace sorvana
