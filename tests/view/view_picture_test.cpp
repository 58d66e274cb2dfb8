// The picture "Ansicht" as the operator sees it: the real widget painted to an image at
// the sizes of the program's screens, the drawn things found by their colours, and the
// places they must have worked out here by hand from the rules the view documents (the fit:
// the pattern's box in the middle with 56 pixels of margin at operator scale 1; the end of
// the positioning aid: the target in the middle; the wheel: what is under the pointer
// stays there, 1,25 times larger a notch).

#include "boltcircle/HolePatterns.h"
#include "view/ViewPatterns.h"
#include "view/ui/ViewWidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace sorvana {
namespace {

// The screens, with the operator scale worked out by hand (the smaller of width / 1024 and
// height / 768).
struct Screen {
    int width;
    int height;
    double scale;
};
const Screen kScreens[] = {{1024, 768, 1.0}, {1280, 1024, 1.25}, {3840, 2160, 2.8125}};

// A field of 4 x `rows` holes, 20 mm apart across and 15 mm up, from (5, 5), made by the
// Lochbild's own pattern: hole n at column (n - 1) % 4, row (n - 1) / 4. Its box is 5..65
// by 5..(5 + 15 (rows - 1)).
HoleRun field(int rows = 3)
{
    return gridRun(5, 5, 0, 20, 4, 15, rows, false, PatternUnit{});
}
QPointF holeAt(int n) { return {5 + 20.0 * ((n - 1) % 4), 5 + 15.0 * ((n - 1) / 4)}; }

// Where the fit of the field shows (x, y) mm, by hand.
QPointF fitPixel(const Screen& s, double x, double y, int rows = 3)
{
    const double left = 5, right = 65, bottom = 5, top = 5 + 15.0 * (rows - 1);
    const double margin = 56 * s.scale;
    const double k = std::min((s.width - 2 * margin) / (right - left), (s.height - 2 * margin) / (top - bottom));
    return {s.width / 2.0 + (x - (left + right) / 2) * k, s.height / 2.0 - (y - (bottom + top) / 2) * k};
}

bool near(QRgb pixel, const QColor& colour, int slack = 40)
{
    return std::abs(qRed(pixel) - colour.red()) <= slack && std::abs(qGreen(pixel) - colour.green()) <= slack
           && std::abs(qBlue(pixel) - colour.blue()) <= slack;
}

// Pixels of about `colour` within `radius` of `centre`.
int countNear(const QImage& image, QPointF centre, double radius, const QColor& colour)
{
    int n = 0;
    for (int y = std::max(0, int(centre.y() - radius)); y <= std::min(image.height() - 1, int(centre.y() + radius)); ++y)
        for (int x = std::max(0, int(centre.x() - radius)); x <= std::min(image.width() - 1, int(centre.x() + radius)); ++x)
            if (std::hypot(x - centre.x(), y - centre.y()) <= radius && near(image.pixel(x, y), colour))
                ++n;
    return n;
}

int countAll(const QImage& image, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        n += static_cast<int>(std::count_if(line, line + image.width(), [&](QRgb p) { return near(p, colour); }));
    }
    return n;
}

// The cross-hair's middle: the rows of its horizontal arm and the columns of its vertical
// one are the rows and columns most full of its colour.
std::optional<QPointF> crossHair(const QImage& image)
{
    std::vector<int> rows(image.height()), columns(image.width());
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) == (viewcolour::spindle.rgb() & 0xffffff)) {
                ++rows[y];
                ++columns[x];
            }
    }
    auto middle = [](const std::vector<int>& counts) -> std::optional<double> {
        const int most = *std::max_element(counts.begin(), counts.end());
        if (most == 0)
            return std::nullopt;
        double sum = 0;
        int n = 0;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > most / 2) {
                sum += double(i);
                ++n;
            }
        return sum / n;
    };
    const auto x = middle(columns), y = middle(rows);
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

struct Picture : ::testing::Test {
    ViewWidget view;
    ViewSetup setup;

    void at(const Screen& s)
    {
        view.setOperatorScale(s.scale);
        view.resize(s.width, s.height);
        view.show();
        QApplication::processEvents();
    }
    // The field with hole `current` current and the ones before it done.
    void showField(int current, int rows = 3)
    {
        view.setSetup(setup);
        view.setPattern(patternOfRun(field(rows), current, false));
    }
    void spindleAt(double x, double y, bool green = false) { view.setReading({x, y, 0, green}); }
    QImage shot()
    {
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        return image;
    }
    void wheel(QPointF at, int notches)
    {
        QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &e);
    }
};

TEST_F(Picture, TheCrossHairStandsOnTheHoleTheSpindleIsAtAtEveryZoomAndInBothUnits)
{
    for (const Screen& s : kScreens)
        for (LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch}) {
            SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << (unit == LengthUnit::Inch ? " in" : " mm"));
            setup.unit = unit;
            at(s);
            // Two rows, hole 1 current, the spindle at hole 7 (45, 20), far from it, above
            // and right of the middle: the fit.
            showField(1, 2);
            view.fitAll();
            spindleAt(45, 20);
            const QPointF hole7 = fitPixel(s, 45, 20, 2);
            auto found = crossHair(shot());
            ASSERT_TRUE(found);
            EXPECT_NEAR(found->x(), hole7.x(), 1.0);
            EXPECT_NEAR(found->y(), hole7.y(), 1.0);

            // The wheel about the middle of the view: hole 7 moves away from it 1,25 times a notch.
            const QPointF middle(s.width / 2.0, s.height / 2.0);
            int notches = 0;
            for (int step : {1, 2, -1}) {
                wheel(middle, step);
                notches += step;
                const QPointF expected = middle + (hole7 - middle) * std::pow(1.25, notches);
                found = crossHair(shot());
                ASSERT_TRUE(found) << notches << " notches";
                EXPECT_NEAR(found->x(), expected.x(), 1.0) << notches << " notches";
                EXPECT_NEAR(found->y(), expected.y(), 1.0) << notches << " notches";
            }
            // The wheel over hole 7 itself keeps it under the pointer.
            const QPointF under = middle + (hole7 - middle) * std::pow(1.25, notches);
            wheel(under, 3);
            found = crossHair(shot());
            ASSERT_TRUE(found);
            EXPECT_NEAR(found->x(), under.x(), 1.0);
            EXPECT_NEAR(found->y(), under.y(), 1.0);

            // The spindle at the current hole 7: the aid's end, the hole in the middle;
            // 0,01 mm off in X lands 0,01 x the end scale (0,8 x half the shorter side per
            // 0,02 mm) to the right, well over a pixel.
            showField(7, 2);
            const double endScale = 0.8 * std::min(s.width, s.height) / 2 / 0.02;
            spindleAt(45.01, 20);
            found = crossHair(shot());
            ASSERT_TRUE(found);
            EXPECT_NEAR(found->x(), middle.x() + 0.01 * endScale, 1.0);
            EXPECT_NEAR(found->y(), middle.y(), 1.0);
            EXPECT_GT(0.01 * endScale, 100);
        }
}

TEST_F(Picture, TheCurrentHoleIsHighlightedTheDoneOnesTickedAndTheFitHoldsEveryHole)
{
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        at(s);
        showField(6);
        spindleAt(200, 200);  // far away: the fit
        const QImage image = shot();
        const double around = 14 * s.scale;  // the current hole's ring and a little more
        for (int n = 1; n <= 12; ++n) {
            SCOPED_TRACE(testing::Message() << "hole " << n);
            const QPointF p = fitPixel(s, holeAt(n).x(), holeAt(n).y());
            // Every hole within the view, off its margins.
            EXPECT_GE(p.x(), 56 * s.scale - 0.5);
            EXPECT_LE(p.x(), s.width - 56 * s.scale + 0.5);
            EXPECT_GE(p.y(), 56 * s.scale - 0.5);
            EXPECT_LE(p.y(), s.height - 56 * s.scale + 0.5);
            const int highlight = countNear(image, p, around, viewcolour::current);
            const int ticks = countNear(image, p, around, viewcolour::tick);
            const int pending = countNear(image, p, around, viewcolour::pending);
            if (n == 6) {
                EXPECT_GT(highlight, 20);
                EXPECT_EQ(ticks, 0);
            } else if (n < 6) {
                EXPECT_EQ(highlight, 0);
                EXPECT_GT(ticks, 3);
                EXPECT_EQ(pending, 0);
            } else {
                EXPECT_EQ(highlight, 0);
                EXPECT_EQ(ticks, 0);
                EXPECT_GT(pending, 3);
            }
        }
    }
}

TEST_F(Picture, TheToleranceCircleIsGreenOnlyWhenTheDigitsAre)
{
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        at(s);
        showField(7);
        // At the fit and at the aid's end, told red and told green.
        for (const QPointF spindle : {QPointF(200, 200), QPointF(45.005, 19.995)}) {
            spindleAt(spindle.x(), spindle.y(), false);
            QImage image = shot();
            EXPECT_EQ(countAll(image, viewcolour::inTolerance), 0);
            EXPECT_GT(countAll(image, viewcolour::outOfTolerance), 10);
            spindleAt(spindle.x(), spindle.y(), true);
            image = shot();
            EXPECT_GT(countAll(image, viewcolour::inTolerance), 10);
            EXPECT_EQ(countAll(image, viewcolour::outOfTolerance), 0);
        }
        // Told green far from the hole (the digits' judgement is not judged again).
        spindleAt(200, 200, true);
        EXPECT_GT(countAll(shot(), viewcolour::inTolerance), 10);
    }
}

TEST_F(Picture, ATapAtAHolesPixelGivesThatHole)
{
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
        at(s);
        showField(1);
        spindleAt(200, 200);
        QSignalSpy tapped(&view, &ViewWidget::holeTapped);
        for (int n : {1, 8, 12}) {
            const QPointF p = fitPixel(s, holeAt(n).x(), holeAt(n).y());
            // A finger lands a little off the hole.
            QTest::mouseClick(&view, Qt::LeftButton, {}, (p + QPointF(5 * s.scale, -4 * s.scale)).toPoint());
            ASSERT_EQ(tapped.count(), 1) << "hole " << n;
            EXPECT_EQ(tapped.takeFirst().at(0).toInt(), n);
        }
        // Between the holes (10 mm from every one) nothing is hit.
        QTest::mouseClick(&view, Qt::LeftButton, {}, fitPixel(s, 15, 12.5).toPoint());
        EXPECT_EQ(tapped.count(), 0);
    }
}

TEST_F(Picture, ADragPansADoubleTapFitsAgain)
{
    const Screen& s = kScreens[0];
    at(s);
    showField(1);
    spindleAt(45, 20);
    const QPointF hole7 = fitPixel(s, 45, 20);
    const QPoint from(300, 300), to(420, 250);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, QPoint(310, 300));
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    auto found = crossHair(shot());
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->x(), hole7.x() + (to - from).x(), 1.0);
    EXPECT_NEAR(found->y(), hole7.y() + (to - from).y(), 1.0);
    // The drag was no tap; a double tap is none either, and fits all.
    QSignalSpy tapped(&view, &ViewWidget::holeTapped);
    const QPoint empty(30, 30);
    QTest::mouseClick(&view, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, empty);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, empty);
    EXPECT_EQ(tapped.count(), 0);
    found = crossHair(shot());
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->x(), hole7.x(), 1.0);
    EXPECT_NEAR(found->y(), hole7.y(), 1.0);
}

// B's divisions on a dial: the hand points where B stands, 0° up and clockwise.
TEST_F(Picture, ADivisionIsADialWithBsHand)
{
    const Screen& s = kScreens[1];
    at(s);
    view.setPattern(patternOfRun(divisionRun(4, 0, 3), 2, false));
    const QPointF middle(s.width / 2.0, s.height / 2.0);
    const double reach = 0.3 * std::min(s.width, s.height);
    struct Case {
        double b;
        QPointF towards;
    };
    for (const Case& c : {Case{90, {1, 0}}, Case{0, {0, -1}}, Case{180, {0, 1}}, Case{270, {-1, 0}}}) {
        SCOPED_TRACE(c.b);
        view.setReading({0, 0, c.b, false});
        const QImage image = shot();
        EXPECT_GT(countNear(image, middle + c.towards * reach, 4 * s.scale, viewcolour::spindle), 3);
        EXPECT_EQ(countNear(image, middle - c.towards * reach, 4 * s.scale, viewcolour::spindle), 0);
    }
    // The current division, 90°, at the dial's right; a tap there gives it.
    QSignalSpy tapped(&view, &ViewWidget::holeTapped);
    QTest::mouseClick(&view, Qt::LeftButton, {}, (middle + QPointF(0.36 * std::min(s.width, s.height), 0)).toPoint());
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.takeFirst().at(0).toInt(), 2);
}

// Counts the paints the widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(Picture, ItRepaintsOnlyWhenWhatItShowsMovesByAPixel)
{
    const Screen& s = kScreens[0];
    at(s);
    view.setPattern(patternOfRun(field(), 0, false));  // no current hole: nothing written
    spindleAt(100, 100);
    QApplication::processEvents();
    PaintCounter counter;
    view.installEventFilter(&counter);
    // The fit shows about 15 pixels a millimetre: 0,01 mm is a sixth of a pixel.
    spindleAt(100.01, 100);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    spindleAt(100.2, 100);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    view.setReading({100.2, 100, 0, true});  // the colour alone
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 2);
}

}  // namespace
}  // namespace sorvana
