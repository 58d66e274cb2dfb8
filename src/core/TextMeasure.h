#pragma once
// Pixel sizes of texts in a font, measured on a scratch image (96 pixels per inch), so
// the layout rules do not depend on the screen the window happens to be on.

#include <QString>

namespace sorvana {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    bool bold = false;
    bool italic = false;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Height in pixels of the text "-888.888" at the given point size.
    virtual int textHeight(const FontSpec& font, int pointSize) = 0;
    // Width in pixels of `text` at the given point size.
    virtual int textWidth(const QString& text, const FontSpec& font, int pointSize) = 0;
};

}  // namespace sorvana
