// The layout rule with the toolkit's own font metrics ("Arial" bold at 96 pixels per inch).
#include "readout/LayoutRule.h"

#include "platform/widgets/ScratchTextMeasure.h"

#include <gtest/gtest.h>

namespace sorvana {
namespace {

LayoutResult layoutAt(QSize client, TextMeasure& measure)
{
    LayoutRequest request;
    request.client = client;
    request.geometry = designGeometry();
    return FormResize(request, makeDesignLayout(), measure);
}

TEST(LayoutWithArialMetrics, DigitsAndLetterFillAFullHdPanel)
{
    ScratchTextMeasure measure;
    const FontSpec font = arialBold();
    const DesignLayout design = makeDesignLayout();
    LayoutRequest request;
    request.client = QSize(1920, 1080);
    request.geometry = designGeometry();
    LayoutResult r = FormResize(request, design, measure);
    // The window then lets each letter label take the width of its text in the new
    // size, and the next run fits the digits beside that letter.
    for (auto it = r.geometry.cbegin(); it != r.geometry.cend(); ++it)
        request.geometry.insert(it.key(), it.value());
    request.geometry["Anzeige1X"].setWidth(measure.textWidth("X", font, r.valueFontSize[0]));
    r = FormResize(request, design, measure);

    const QRect panel = r.geometry.value("PanelX");
    const QRect box = r.geometry.value("PaintBox1");
    for (int axis = 0; axis < 3; ++axis) {
        const int size = r.valueFontSize[axis];
        const int digits = measure.textWidth("-8888,888", font, size);
        const int letter = measure.textWidth("X", font, size);
        const int height = measure.textHeight(font, size);
        EXPECT_LE(digits + letter, panel.width()) << "size " << size;
        EXPECT_LE(digits, box.width()) << "size " << size;
        EXPECT_LE(height, panel.height()) << "size " << size;
        // Large digits: they take most of the panel's height or of its width.
        EXPECT_TRUE(height * 4 >= panel.height() * 3 || (digits + letter) * 4 >= panel.width() * 3)
            << "size " << size << ", " << digits << " + " << letter << " x " << height << " in "
            << panel.width() << " x " << panel.height();
    }
}

TEST(LayoutWithArialMetrics, DesignFontsAreWhatTheRuleGivesAtTheDesignSize)
{
    ScratchTextMeasure measure;
    const LayoutResult r = layoutAt(kDesignClientSize, measure);
    for (auto it = r.fontSizes.cbegin(); it != r.fontSizes.cend(); ++it)
        EXPECT_EQ(designFontSize(it.key()), it.value()) << it.key().toStdString();
}

}  // namespace
}  // namespace sorvana
