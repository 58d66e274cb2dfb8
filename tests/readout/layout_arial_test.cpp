// The layout rule with the toolkit's own font metrics ("Arial" bold at 96 pixels per inch).
#include "readout/LayoutRule.h"

#include "platform/widgets/ScratchTextMeasure.h"

#include <QSet>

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
    request.letters = {AxisLetter{QStringLiteral("X")}, AxisLetter{QStringLiteral("Y")}, AxisLetter{QStringLiteral("Z")}};
    const LayoutResult r = FormResize(request, design, measure);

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
    // The digits, their letters and rename edits stand beside a letter measured in Arial,
    // wider than the design's 49: they come out smaller than designed (the fit beside the
    // letter is DigitsAndLetterFillAFullHdPanel's).
    const QSet<QString> besideTheLetter{"Anzeige1X", "Anzeige2Y",    "Anzeige3Z",    "PaintBox1",   "PaintBox2",
                                        "PaintBox3", "x_umbenennen", "y_umbenennen", "z_umbenennen"};
    for (auto it = r.fontSizes.cbegin(); it != r.fontSizes.cend(); ++it) {
        if (!besideTheLetter.contains(it.key())) {
            EXPECT_EQ(designFontSize(it.key()), it.value()) << it.key().toStdString();
        }
    }
}

}  // namespace
}  // namespace sorvana
