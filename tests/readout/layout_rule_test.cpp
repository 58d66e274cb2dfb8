// The main window's layout rule with a measure whose sizes are worked out by hand:
// text height = round(1.15 x size), text width = round(characters x size x 0.6).
#include "readout/LayoutRule.h"

#include "support/FixedTextMeasure.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstdlib>
#include <string>

namespace sorvana {
namespace {

LayoutResult layoutAt(QSize client, TextMeasure& measure, std::array<bool, 3> errorShown = {},
                      bool closing = false, std::array<bool, 3> distanceToGo = {})
{
    LayoutRequest request;
    request.client = client;
    request.geometry = designGeometry();
    request.errorShown = errorShown;
    for (int i = 0; i < 3; ++i)
        request.letters[i] = {QString(QChar(u"XYZ"[i])), distanceToGo[i]};
    request.closing = closing;
    request.bWindowFrame = QSize(8, 31);
    return FormResize(request, makeDesignLayout(), measure);
}

struct Place {
    const char* name;
    QRect rect;
};

void expectPlaces(const LayoutResult& result, std::initializer_list<Place> places)
{
    for (const Place& p : places) {
        ASSERT_TRUE(result.geometry.contains(p.name)) << p.name;
        EXPECT_EQ(result.geometry.value(p.name), p.rect) << p.name;
    }
}

TEST(LayoutAtDesignSize, BlocksErrorBarsButtonsAndDigitPanelsAsDesigned)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(kDesignClientSize, measure);
    expectPlaces(r, {
        {"Anzeige_x", QRect(0, 0, 429, 158)},
        {"Anzeige_y", QRect(0, 163, 429, 158)},
        {"Anzeige_z", QRect(0, 326, 429, 158)},
        {"Fehler1", QRect(8, 128, 409, 25)},
        {"Fehler2", QRect(8, 128, 409, 25)},
        {"Fehler3", QRect(8, 128, 409, 25)},
        {"ButtonX", QRect(8, 98, 17, 25)},
        {"Referenzpunkt_y", QRect(330, 98, 89, 25)},
        {"Setzen_Z", QRect(102, 98, 68, 25)},
        {"PanelX", QRect(8, 8, 409, 85)},
        {"PanelZ", QRect(8, 8, 409, 85)},
        // The letters as wide as "X" in the tallest digits of the panel (74 points: 44
        // pixels), and 4; the value boxes from 15 beside them to 5 before the panel's edge.
        {"Anzeige1X", QRect(8, 0, 48, 85)},
        {"Anzeige3Z", QRect(8, 0, 48, 85)},
        {"PaintBox1", QRect(63, 0, 341, 82)},
        {"PaintBox3", QRect(63, 0, 341, 82)},
        {"StatusBar1", QRect(0, 504, 792, 29)},
    });
    EXPECT_EQ(r.statusPanelWidth, 610);
}

TEST(LayoutAtDesignSize, ReproducesTheDesignTable)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(kDesignClientSize, measure);
    const GeometryTable design = designGeometry();
    // The rename edits are 10 wider than designed: the rule adds 10 (scaled) to their
    // design width, so even at the design size they cover a little more than the letter.
    const QSet<QString> renameEdits{"x_umbenennen", "y_umbenennen", "z_umbenennen"};
    // The letters are measured (here 48 wide, the panel's height), and the value boxes
    // stand beside them (see BlocksErrorBarsButtonsAndDigitPanelsAsDesigned).
    const QSet<QString> measured{"Anzeige1X", "Anzeige2Y", "Anzeige3Z", "PaintBox1", "PaintBox2", "PaintBox3"};
    for (auto it = r.geometry.cbegin(); it != r.geometry.cend(); ++it) {
        QRect expected = design.value(it.key());
        if (renameEdits.contains(it.key()))
            expected.setWidth(expected.width() + 10);
        if (!measured.contains(it.key())) {
            EXPECT_EQ(it.value(), expected) << it.key().toStdString();
        }
    }
}

TEST(LayoutAtDesignSize, PlacesEveryControlButTheEdgeLabels)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(kDesignClientSize, measure);
    const QSet<QString> leftAlone{"Label12", "Label16", "Label20"};
    for (const DesignControl& c : designControls()) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(r.geometry.contains(name), !leftAlone.contains(name)) << c.name;
    }
    EXPECT_EQ(r.geometry.size(), static_cast<qsizetype>(designControls().size()) - 3);
}

TEST(LayoutAtDesignSize, FitsFontsToTheControls)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(kDesignClientSize, measure);
    // Buttons: 22 is the tallest within 25, " Ref anfahren " fits 89 at 10.
    // Selectors: 65 within 75, "10" fits 66 at 55. Groups: four lines within 85 at 18,
    // the caption fits 173 at 11. Status bar: 25 within 29, lowered to 13 so that
    // the clock sample (22 characters) fits the 182 beside the first panel. Digits: 74 within 85,
    // "-8888,888" + letter 48 + 60 fit 409 at 55.
    const std::initializer_list<std::pair<const char*, int>> fonts{
        {"ButtonX", 10},     {"Nulpunkty_loeschen", 10}, {"Setzen_Z", 10},
        {"SetzenY", 10},     {"Zaehlerz_Nullen", 10},    {"Referenzpunkt_X", 10},
        {"Werkzeug_Nr", 55}, {"Label_T", 55},            {"Label_N", 55},
        {"Nullpunkt_NR", 55}, {"RadioGroup1", 11},       {"RadioGroup3", 11},
        {"StatusBar1", 13},  {"PaintBox1", 55},          {"Anzeige2Y", 55},
        {"z_umbenennen", 55}, {"ToolDatei", 10},         {"MemNullpunkt", 10},
    };
    for (const auto& [name, size] : fonts)
        EXPECT_EQ(r.fontSizes.value(name), size) << name;
    EXPECT_EQ(r.fontSizes.size(), 9 + 18 + 4 + 3 + 1 + 4);
    EXPECT_EQ(r.valueFontSize, (std::array<int, 3>{55, 55, 55}));
}

TEST(LayoutRule, ScalesToAFullHdClient)
{
    // sx = 1920 / 792, sy = 1080 / 533.
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(QSize(1920, 1080), measure);
    expectPlaces(r, {
        {"UpDown1", QRect(1854, 8, 56, 152)},
        {"Werkzeug_Nr", QRect(1694, 8, 160, 152)},
        {"Label_T", QRect(1595, 8, 99, 152)},
        {"ToolDatei", QRect(1522, 165, 160, 21)},
        {"MemTool", QRect(1522, 191, 388, 257)},
        {"Label_N", QRect(1595, 468, 99, 152)},
        {"NullpDatei", QRect(1522, 625, 160, 21)},
        {"MemNullpunkt", QRect(1522, 651, 388, 257)},
        {"RadioGroup1", QRect(1093, 8, 419, 231)},
        {"RadioGroup3", QRect(1093, 678, 419, 231)},
        {"StatusBar1", QRect(0, 1021, 1920, 59)},
        {"Anzeige_y", QRect(0, 335, 1083, 330)},
        {"Anzeige_z", QRect(0, 670, 1083, 330)},
        {"Fehler1", QRect(8, 300, 1063, 25)},
        {"ButtonX", QRect(8, 244, 41, 51)},
        {"Nulpunktx_loeschen", QRect(73, 244, 138, 51)},
        {"Setzen_X", QRect(235, 244, 235, 51)},
        {"Setzen", QRect(494, 244, 155, 51)},
        {"Zaehlery_Nullen", QRect(673, 244, 160, 51)},
        {"Referenzpunkt_z", QRect(857, 244, 216, 51)},
        {"PanelY", QRect(8, 8, 1063, 231)},
        {"x_umbenennen", QRect(4, 5, 201, 221)},
        // Beside a letter of 125: "Y" at 201 points (the tallest within 231) is 121 wide.
        {"Anzeige2Y", QRect(8, 0, 125, 231)},
        {"PaintBox2", QRect(140, 0, 918, 228)},
    });
    EXPECT_EQ(r.statusPanelWidth, 1479);
    // The file names and notes grow with the height: 10 x 1080 / 533 = 20,3.
    EXPECT_EQ(r.fontSizes.value("ToolDatei"), 20);
    EXPECT_EQ(r.fontSizes.value("MemTool"), 20);
}

TEST(LayoutRule, RoundsHalvesToTheEvenNeighbour)
{
    // At 1188 wide every design width is scaled by exactly 1.5.
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(QSize(1188, 533), measure);
    const std::initializer_list<std::pair<const char*, int>> widths{
        {"UpDown1", 34},          // 34.5
        {"Label_T", 62},          // 61.5
        {"RadioGroup1", 260},     // 259.5
        {"ButtonX", 26},          // 25.5
        {"Nulpunktx_loeschen", 86},  // 85.5
        {"Referenzpunkt_X", 134},    // 133.5
        {"x_umbenennen", 124},       // 109.5 + 15
    };
    for (const auto& [name, width] : widths)
        EXPECT_EQ(r.geometry.value(name).width(), width) << name;
}

class LayoutAtAnySize : public testing::TestWithParam<QSize> {};

TEST_P(LayoutAtAnySize, RunningAgainOnItsOwnResultChangesNothing)
{
    FixedTextMeasure measure;
    LayoutRequest request;
    request.client = GetParam();
    request.geometry = designGeometry();
    const DesignLayout design = makeDesignLayout();
    const LayoutResult first = FormResize(request, design, measure);
    for (auto it = first.geometry.cbegin(); it != first.geometry.cend(); ++it)
        request.geometry.insert(it.key(), it.value());
    const LayoutResult second = FormResize(request, design, measure);
    EXPECT_EQ(second.geometry, first.geometry);
    EXPECT_EQ(second.fontSizes, first.fontSizes);
    EXPECT_EQ(second.valueFontSize, first.valueFontSize);
}

TEST_P(LayoutAtAnySize, NoNegativeSizesAndReadableButtons)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(GetParam(), measure);
    for (auto it = r.geometry.cbegin(); it != r.geometry.cend(); ++it) {
        EXPECT_GE(it.value().width(), 0) << it.key().toStdString();
        EXPECT_GE(it.value().height(), 0) << it.key().toStdString();
    }
    EXPECT_GE(r.statusPanelWidth, 0);
    for (auto it = r.fontSizes.cbegin(); it != r.fontSizes.cend(); ++it) {
        EXPECT_GE(it.value(), kSmallestFontSize) << it.key().toStdString();
        EXPECT_LE(it.value(), kLargestFontSize) << it.key().toStdString();
    }
    for (const char* name : {"ButtonX", "Setzen_y", "Referenzpunkt_z", "Werkzeug_Nr", "Label_T",
                             "Label_N", "Nullpunkt_NR", "StatusBar1"})
        EXPECT_GE(r.fontSizes.value(name), 9) << name;
}

INSTANTIATE_TEST_SUITE_P(Clients, LayoutAtAnySize,
                         testing::Values(QSize(792, 533), QSize(1920, 1080), QSize(1188, 533),
                                         QSize(640, 480), QSize(100, 60), QSize(1, 1),
                                         QSize(0, 0), QSize(-20, -20), QSize(5000, 40),
                                         QSize(40, 5000)),
                         [](const testing::TestParamInfo<QSize>& param) {
                             const auto side = [](int v) {
                                 return (v < 0 ? "minus" : "") + std::to_string(std::abs(v));
                             };
                             return side(param.param.width()) + "x" + side(param.param.height());
                         });

TEST(LayoutRule, DigitsAndGroupsMayShrinkBelowNineInATinyWindow)
{
    FixedTextMeasure measure;
    const LayoutResult r = layoutAt(QSize(100, 60), measure);
    EXPECT_LT(r.valueFontSize[0], 9);
    EXPECT_LT(r.fontSizes.value("RadioGroup1"), 9);
    EXPECT_EQ(r.fontSizes.value("Referenzpunkt_X"), 9);
    EXPECT_EQ(r.fontSizes.value("StatusBar1"), 9);
}

TEST(LayoutRule, ErrorLayoutFitsTheDigitsToTheLongestErrorText)
{
    FixedTextMeasure measure;
    const LayoutResult normal = layoutAt(kDesignClientSize, measure);
    const LayoutResult error = layoutAt(kDesignClientSize, measure, {true, false, false});

    const int x = error.valueFontSize[0];
    EXPECT_LT(x, normal.valueFontSize[0]);
    EXPECT_EQ(error.valueFontSize[1], normal.valueFontSize[1]);
    EXPECT_EQ(error.valueFontSize[2], normal.valueFontSize[2]);
    // The longest error text, the letter and 60 fit the panel at that size, not one above.
    const QString longest = QStringLiteral("  Geschwindigkeitsfehler! ");
    EXPECT_EQ(valueSample(true), longest);
    EXPECT_LE(measure.width(longest, x) + 48 + 60, 409);
    EXPECT_GT(measure.width(longest, x + 1) + 48 + 60, 409);
    for (const char* name : {"PaintBox1", "Anzeige1X", "x_umbenennen"})
        EXPECT_EQ(error.fontSizes.value(name), x) << name;
    EXPECT_EQ(error.fontSizes.value("PaintBox2"), normal.valueFontSize[1]);

    const LayoutResult cleared = layoutAt(kDesignClientSize, measure, {false, false, false});
    EXPECT_EQ(cleared.valueFontSize, normal.valueFontSize);
}

// The arrow of a distance to go takes its room from the letter: the letters keep their
// room and the digits of every axis their size; "X→" is as large as fits the letter's 48
// less 4 (two characters: 37 points, 44 wide; 38 would be 46) and drops onto the digits'
// line, by the height of the digits (55: 63) less its own (37: 43).
TEST(LayoutRule, TheArrowTakesItsRoomFromTheLetter)
{
    FixedTextMeasure measure;
    const LayoutResult plain = layoutAt(kDesignClientSize, measure);
    const LayoutResult arrows = layoutAt(kDesignClientSize, measure, {}, false, {true, true, false});
    EXPECT_EQ(arrows.valueFontSize, plain.valueFontSize);
    for (const char* name : {"PaintBox1", "PaintBox2", "PaintBox3", "Anzeige3Z", "x_umbenennen"}) {
        EXPECT_EQ(arrows.geometry.value(name), plain.geometry.value(name)) << name;
        EXPECT_EQ(arrows.fontSizes.value(name), plain.fontSizes.value(name)) << name;
    }
    EXPECT_EQ(plain.fontSizes.value("Anzeige1X"), 55);
    EXPECT_EQ(plain.geometry.value("Anzeige1X"), QRect(8, 0, 48, 85));
    for (const char* name : {"Anzeige1X", "Anzeige2Y"}) {
        EXPECT_EQ(arrows.fontSizes.value(name), 37) << name;
        EXPECT_EQ(arrows.geometry.value(name), QRect(8, 20, 48, 65)) << name;
    }
    EXPECT_EQ(letterText({QStringLiteral("X"), true}), QStringLiteral("X\u2192"));
    EXPECT_EQ(letterText({QStringLiteral("X"), false}), QStringLiteral("X"));

    // Beside the error layout too: the digits as without the arrow.
    const LayoutResult error = layoutAt(kDesignClientSize, measure, {true, false, false}, false, {true, false, false});
    EXPECT_EQ(error.valueFontSize, layoutAt(kDesignClientSize, measure, {true, false, false}).valueFontSize);
}

TEST(LayoutRule, PutsTheBAxisWindowOverTheZGroupUnlessClosing)
{
    FixedTextMeasure measure;
    const LayoutResult open = layoutAt(QSize(1920, 1080), measure);
    ASSERT_TRUE(open.bWindowTopLeft.has_value());
    EXPECT_EQ(*open.bWindowTopLeft, QPoint(8 + 1093, 31 + 678));

    const LayoutResult closing = layoutAt(QSize(1920, 1080), measure, {}, true);
    EXPECT_FALSE(closing.bWindowTopLeft.has_value());
}

TEST(LayoutRule, CopesWithAnEmptyTableAndEmptyDesign)
{
    FixedTextMeasure measure;
    LayoutRequest request;
    request.client = QSize(800, 600);
    const LayoutResult r = FormResize(request, DesignLayout{}, measure);
    for (auto it = r.geometry.cbegin(); it != r.geometry.cend(); ++it) {
        EXPECT_GE(it.value().width(), 0) << it.key().toStdString();
        EXPECT_GE(it.value().height(), 0) << it.key().toStdString();
    }
    EXPECT_GE(r.valueFontSize[0], kSmallestFontSize);
}

TEST(LayoutRule, AMeasureThatNeverGrowsEndsAtTheLargestSize)
{
    FixedTextMeasure flat(0.0, 0.0);
    const LayoutResult r = layoutAt(QSize(1920, 1080), flat);
    EXPECT_EQ(r.valueFontSize[0], kLargestFontSize);
    EXPECT_EQ(r.fontSizes.value("StatusBar1"), kLargestFontSize);
}

}  // namespace
}  // namespace sorvana
