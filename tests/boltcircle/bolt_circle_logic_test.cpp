// Hole targets, the colour rule, the picture geometry and the input checks of the
// bolt-hole circle, headless.

#include "boltcircle/HoleGuide.h"
#include "boltcircle/HoleTargets.h"
#include "boltcircle/InputChecks.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

// Readings relative to the circle centre (what the circle compares).
GuideReadings centre(double x, double y) { return {x, y, 0, 0, 0}; }

// Hole h of n sits at phi0 + (h - 1) x 360 / n degrees clockwise from the top, so X is d / 2 times
// the sine and Y is d / 2 times the cosine. Hole 2 of 12 on 100 mm is at 30°: 25 and 43,301, shown
// as "43,3".
TEST(HoleTarget, TargetsAroundTheCircle)
{
    struct Case {
        int h, n;
        double d, phi0;
        const char* x;
        const char* y;
    };
    // The offset of 0,5° gives X = 50 sin 0,5° = 0,436, rounded to 0,44 and cut to 0,4, while Y =
    // 49,998 rounds up to 50. Hole 2 of 3 is at 120° and so below the centre: Y = 5 cos 120° =
    // -2,5.
    const Case cases[] = {
        {1, 12, 100, 0, "0", "50"},
        {2, 12, 100, 0, "25", "43,3"},
        {4, 12, 100, 0, "50", "0"},
        {7, 12, 100, 0, "0", "-50"},
        {10, 12, 100, 0, "-50", "0"},
        {12, 12, 100, 0, "-25", "43,3"},
        {1, 12, 100, 0.5, "0,4", "50"},
        {2, 3, 10, 0, "4,3", "-2,5"},
        {1, 1, 1, 0, "0", "0,5"},
    };
    for (const Case& c : cases) {
        const HoleTarget t = holeTarget(c.h, c.n, c.d, c.phi0);
        EXPECT_EQ(targetText(t.x), QString::fromUtf8(c.x)) << "hole " << c.h << " of " << c.n;
        EXPECT_EQ(targetText(t.y), QString::fromUtf8(c.y)) << "hole " << c.h << " of " << c.n;
    }
}

// The order of the two steps matters: 12,999 first becomes 13,00 and stays 13, where cutting at
// once would give 12,95. The cut goes toward zero on both sides, so -12,94 becomes -12,9 and not
// -12,95.
TEST(HoleTarget, RoundsToHundredthsThenCutsToFiveHundredths)
{
    struct Case {
        double mm;
        const char* shown;
    };
    // A small negative value that is cut to nothing must read "0" without a minus sign. 0,044 and
    // 0,049 part at the first step: they round to 0,04 and 0,05, and only the second survives the
    // cut. The value past a million must keep its digits and not turn into an exponent.
    const Case cases[] = {
        {12.99, "12,95"}, {-0.04, "0"},     {43.30127, "43,3"}, {-12.94, "-12,9"}, {12.999, "13"},
        {0.044, "0"},     {0.049, "0,05"}, {-0.05, "-0,05"},   {0.125, "0,1"},    {1e6 + 0.07, "1000000,05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(targetText(roundTarget(c.mm)), QString::fromUtf8(c.shown)) << c.mm;
}

// The spacing is 360 / n with at most two decimals and no trailing zeros: 360 / 7 = 51,4286 reads
// "51,43°", 360 / 12 reads "30°".
TEST(HoleTarget, AngleBetweenHoles)
{
    EXPECT_EQ(holeSpacingText(12), QStringLiteral("30°"));
    EXPECT_EQ(holeSpacingText(7), QStringLiteral("51,43°"));
    EXPECT_EQ(holeSpacingText(1), QStringLiteral("360°"));
    EXPECT_EQ(holeSpacingText(720), QStringLiteral("0,5°"));
}

TEST(ColourRule, GreenWithinTheToleranceOfTheTarget)
{
    struct Case {
        double v;
        ReadingColour colour;
    };
    // With 0,02 around 43,3 a reading 0,01 off on either side is green and one 0,03 off is red.
    // The sign counts: -43,3 is the mirrored place, not the target.
    const Case cases[] = {{43.29, ReadingColour::Green}, {43.31, ReadingColour::Green}, {43.3, ReadingColour::Green},
                          {43.27, ReadingColour::Red},   {43.33, ReadingColour::Red},   {-43.3, ReadingColour::Red}};
    for (const Case& c : cases)
        EXPECT_EQ(readingColour(c.v, 43.3, 0.02), c.colour) << c.v;
    // Without a tolerance the reading has to equal the target, so one thousandth to either side is
    // already red.
    EXPECT_EQ(readingColour(43.3, 43.3, std::nullopt), ReadingColour::Green) << "the target alone";
    EXPECT_EQ(readingColour(43.301, 43.3, std::nullopt), ReadingColour::Red);
    EXPECT_EQ(readingColour(43.299, 43.3, std::nullopt), ReadingColour::Red);
}

// Colours need three things at once: the guide is active, the tolerance is not being typed, and
// the run has a current target. The test takes each away in turn and expects red or no colours.
TEST(Guide, ColoursOnlyWhileActiveAndBeforeTheEnd)
{
    HoleGuide guide;
    guide.start(circleRun({12, 100, 0, 0.02}));
    guide.next();  // hole 2: X 25, Y 43,3
    ASSERT_EQ(guide.yTargetText(), QStringLiteral("43,3"));

    // Both readings lie within 0,02 of hole 2, so it is only the missing activation that keeps
    // them red.
    ReadingColours c = guide.colours(centre(25, 43.31));
    EXPECT_EQ(c.x, ReadingColour::Red) << "not active";
    EXPECT_EQ(c.y, ReadingColour::Red);

    guide.setActive(true);
    EXPECT_TRUE(guide.coloursWanted());
    c = guide.colours(centre(25.01, 43.31));
    EXPECT_EQ(c.x, ReadingColour::Green);
    EXPECT_EQ(c.y, ReadingColour::Green);
    // The axes are judged separately: Y is 0,03 off and turns red while X stays green.
    c = guide.colours(centre(25.01, 43.27));
    EXPECT_EQ(c.x, ReadingColour::Green);
    EXPECT_EQ(c.y, ReadingColour::Red);

    guide.setToleranceFocused(true);
    EXPECT_FALSE(guide.coloursWanted()) << "no colours while the tolerance is being typed";
    guide.setToleranceFocused(false);

    // Ten steps lead from hole 2 to hole 12, the last one, at 330°: X = 50 sin 330° = -25.
    for (int i = 0; i < 10; ++i)
        guide.next();
    EXPECT_EQ(guide.currentHole(), 12);
    EXPECT_EQ(guide.xTargetText(), QStringLiteral("-25"));
    // The step past the last hole still returns true because it changes the display to the end
    // text; the hole number stays at 12. The step after that changes nothing and returns false.
    EXPECT_TRUE(guide.next()) << "past the last hole";
    EXPECT_EQ(guide.currentHole(), 12);
    EXPECT_EQ(guide.xTargetText(), kEndText);
    EXPECT_EQ(guide.yTargetText(), kEndText);
    c = guide.colours(centre(0, 0));
    EXPECT_EQ(c.x, ReadingColour::Red);
    EXPECT_EQ(c.y, ReadingColour::Red);
    EXPECT_FALSE(guide.next()) << "nothing after the end";
}

// A tolerance that cannot be read costs one judgement: that call compares with the target alone,
// and by its end the text is back at the default. The next call works with 0,02 again.
TEST(Guide, ToleranceThatIsNoNumberIsResetAndReported)
{
    HoleGuide guide;
    // The spy counts only what is emitted after it is made, so it has to exist before the bad text
    // is set.
    QSignalSpy rejected(&guide, &HoleGuide::toleranceRejected);
    guide.setActive(true);
    guide.start(circleRun({12, 100, 0, 0.02}));
    guide.setToleranceText(QStringLiteral("abc"));

    ReadingColours c = guide.colours(centre(0.01, 50));
    EXPECT_TRUE(c.toleranceMissing);
    EXPECT_EQ(c.x, ReadingColour::Red) << "0,01 is off the target when the target alone counts";
    EXPECT_EQ(c.y, ReadingColour::Green);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(guide.toleranceText(), QStringLiteral("0,02"));

    // The same reading, 0,01 off in X, is now green, and the count stays at 1: one bad text is
    // reported once, not at each reading.
    c = guide.colours(centre(0.01, 50));
    EXPECT_FALSE(c.toleranceMissing);
    EXPECT_EQ(c.x, ReadingColour::Green);
    EXPECT_EQ(rejected.count(), 1);
}

// A box starts at c + offset - r and is 2r wide. Angles run clockwise from the right because Y
// grows downward, so 270 is the top. For 0 degrees the left edge is 104 + 35 - 5 = 134 and the
// upper edge 104 - 5 = 99.
TEST(PictureGeometry, HoleBoxes)
{
    // k = round(209 / 6) = 35, c = round(104.5) = 104, r = 5 at 1024 pixels.
    EXPECT_EQ(holeBoxAt(270, {209, 1024}), QRect(99, 64, 10, 10)) << "top";
    EXPECT_EQ(holeBoxAt(0, {209, 1024}), QRect(134, 99, 10, 10)) << "right";
    // At 1280 pixels: s = 1.25, r = round(6.25) = 6, y = -35 -> round(-43.75) = -44.
    EXPECT_EQ(holeBoxAt(270, {209, 1280}), QRect(98, 54, 12, 12));
    // Cut toward zero before scaling: 35 x cos(300) = 17.5 -> 17, 35 x sin(300) = -30.31 -> -30.
    EXPECT_EQ(holeBoxAt(300, {209, 1024}), QRect(116, 69, 10, 10));

    // The list starts one step after the top: entry i - 1 holds the angle 270 + i x 360 / n. Hole
    // 1 is therefore the last entry and hole 2 the first, which the two current-hole checks below
    // confirm.
    const auto four = holeBoxes(4, 0, {209, 1024});
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], QRect(134, 99, 10, 10)) << "i = 1 at 360 degrees";
    EXPECT_EQ(four[3], QRect(99, 64, 10, 10)) << "i = 4 at the top";
    EXPECT_EQ(currentHoleBox(1, 4, 0, {209, 1024}), QRect(99, 64, 10, 10)) << "the current hole 1 at the top";
    EXPECT_EQ(currentHoleBox(2, 4, 0, {209, 1024}), QRect(134, 99, 10, 10)) << "hole 2 clockwise";
}

TEST(PictureGeometry, ManyHolesDrawAClosedRingWithoutTakingLong)
{
    // The number of boxes is capped, so a huge division cannot fill memory or stall the drawing.
    // Zero holes give an empty list.
    const auto boxes = holeBoxes(2000000000, 0, {209, 1024});
    EXPECT_EQ(boxes.size(), std::size_t(kMostDrawnHoles));
    EXPECT_TRUE(holeBoxes(0, 0, {209, 1024}).empty());
}

TEST(InputChecks, Division)
{
    struct Case {
        const char* holes;
        const char* offset;
        const char* message;
        CircleInput input;
        const char* textOnYes;
    };
    // The division is checked before the offset: "-3" with "x" reports only the division. A
    // fraction or a number too large for an int counts as no number and offers "4"; a whole number
    // below 1 gets its own message and no replacement text.
    const Case cases[] = {
        {"abc", "0", "Bitte geben Sie die Teilung an !", CircleInput::Locher, "4"},
        {"12,5", "0", "Bitte geben Sie die Teilung an !", CircleInput::Locher, "4"},
        {"", "0", "Bitte geben Sie die Teilung an !", CircleInput::Locher, "4"},
        {"99999999999", "0", "Bitte geben Sie die Teilung an !", CircleInput::Locher, "4"},
        {"0", "0", "Bitte einen gültigen Wert eingeben größer 0 !", CircleInput::Locher, nullptr},
        {"-3", "x", "Bitte einen gültigen Wert eingeben größer 0 !", CircleInput::Locher, nullptr},
        {"12", "x", "Bitte geben Sie die Winkelverschiebung an !", CircleInput::Winkelver, "0"},
        {"12", "", "Bitte geben Sie die Winkelverschiebung an !", CircleInput::Winkelver, "0"},
    };
    for (const Case& c : cases) {
        const InputCheck check = checkDivision(QString::fromUtf8(c.holes), QString::fromUtf8(c.offset));
        SCOPED_TRACE(c.holes);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.input, c.input);
        EXPECT_EQ(check.textOnYes, c.textOnYes ? QString::fromUtf8(c.textOnYes) : QString());
        EXPECT_TRUE(check.focusOnYes);
    }
    int holes = 0;
    double offset = 0;
    // Spaces around the number are accepted, the offset may be negative, and the parsed values are
    // handed back through the two pointers.
    EXPECT_TRUE(checkDivision(QStringLiteral(" 7 "), QStringLiteral("-12,5"), &holes, &offset).ok);
    EXPECT_EQ(holes, 7);
    EXPECT_EQ(offset, -12.5);
}

TEST(InputChecks, Diameter)
{
    struct Case {
        const char* text;
        const char* message;  // empty: taken
        const char* textBefore;
        const char* textOnYes;
    };
    // The range is tested before the lower bound, as -3000000000 gets the range message and not
    // the one for values that are too small. 2147483647,9 is taken although it exceeds the limit
    // by its fraction, and 0,5 is refused although it is above 0.
    const Case cases[] = {
        {"0,5", "Bitte geben Sie den Durchmesser größer 0 an !", nullptr, nullptr},
        {"-100", "Bitte geben Sie den Durchmesser größer 0 an !", nullptr, nullptr},
        {"0", "Bitte geben Sie den Durchmesser größer 0 an !", nullptr, nullptr},
        {"abc", "Bitte geben Sie den Durchmesser an !", "100", nullptr},
        {"", "Bitte geben Sie den Durchmesser an !", "100", nullptr},
        {"3000000000", "Bitte geben sie eine Zahl von 1 bis 2147483647 ein !", nullptr, "1"},
        {"-3000000000", "Bitte geben sie eine Zahl von 1 bis 2147483647 ein !", nullptr, "1"},
        {"1", "", nullptr, nullptr},
        {"1,5", "", nullptr, nullptr},
        {"2147483647,9", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InputCheck check = checkDiameter(QString::fromUtf8(c.text));
        // An empty message in the table marks an accepted text, so ok is expected exactly when
        // there is nothing to report.
        EXPECT_EQ(check.ok, !*c.message);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.textBefore, c.textBefore ? QString::fromUtf8(c.textBefore) : QString());
        EXPECT_EQ(check.textOnYes, c.textOnYes ? QString::fromUtf8(c.textOnYes) : QString());
    }
    const InputCheck zero = checkDiameter(QStringLiteral("0,5"));
    EXPECT_TRUE(zero.runLayoutHidden);
    EXPECT_TRUE(zero.startOnYes);
}

TEST(InputChecks, ToleranceAndRunInputs)
{
    const InputCheck tol = checkTolerance(QStringLiteral("x"));
    EXPECT_EQ(tol.message, QStringLiteral("Bitte geben Sie die Tolaranz an !"));
    EXPECT_EQ(tol.textBefore, QStringLiteral("0,02"));
    EXPECT_TRUE(tol.inputLayoutBefore);
    EXPECT_TRUE(checkTolerance(QStringLiteral("0,1")).ok);

    CircleInputs in;
    // The run check reports the first input that fails and names it, so that the window can put
    // the focus there.
    const InputCheck zeroHoles = checkRunInputs(QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0"),
                                                QStringLiteral("0,02"), &in);
    EXPECT_FALSE(zeroHoles.ok);
    EXPECT_EQ(zeroHoles.input, CircleInput::Locher);
    EXPECT_TRUE(zeroHoles.inputLayoutBefore) << "the inputs come back with the focus on the failing one";

    // With a valid division the check gets as far as the diameter.
    const InputCheck badDiameter = checkRunInputs(QStringLiteral("6"), QStringLiteral("0,5"), QStringLiteral("0"),
                                                  QStringLiteral("0,02"), &in);
    EXPECT_EQ(badDiameter.message, QStringLiteral("Bitte geben Sie den Durchmesser größer 0 an !"));
    EXPECT_EQ(badDiameter.input, CircleInput::Durchmesser);

    // The values in the structure count only after a successful check, hence the ASSERT before
    // they are read.
    ASSERT_TRUE(checkRunInputs(QStringLiteral("6"), QStringLiteral("80"), QStringLiteral("15"),
                               QStringLiteral("0,05"), &in).ok);
    EXPECT_EQ(in.holes, 6);
    EXPECT_EQ(in.diameter, 80);
    EXPECT_EQ(in.offset, 15);
    EXPECT_EQ(in.tolerance, 0.05);
}

TEST(InputChecks, ToolNumber)
{
    struct Case {
        const char* text;
        const char* pass;  // null: message instead
    };
    // While typing, an empty field passes as "0", so the operator can clear it before entering a
    // new number. Whole numbers from 0 to 10 pass unchanged; the rest gives the message and offers
    // "0".
    const Case cases[] = {{"", "0"}, {"0", "0"}, {"5", "5"}, {"10", "10"},
                          {"11", nullptr}, {"-1", nullptr}, {"abc", nullptr}, {"2,5", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ToolNumberCheck check = checkToolNumberChange(QString::fromUtf8(c.text));
        if (c.pass) {
            ASSERT_TRUE(check.pass.has_value());
            EXPECT_EQ(*check.pass, QString::fromUtf8(c.pass));
            EXPECT_TRUE(check.message.isEmpty());
        } else {
            EXPECT_FALSE(check.pass.has_value());
            EXPECT_EQ(check.message, QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !"));
            EXPECT_EQ(check.textOnYes, QStringLiteral("0"));
        }
    }
    // On leaving the field the rule is stricter: empty is refused here, although the check during
    // typing lets it pass.
    EXPECT_EQ(checkToolNumberExit(QString()).message, QStringLiteral("Bitte Werkzeug Nr. von 0 - 10 eingeben !"));
    EXPECT_TRUE(checkToolNumberExit(QString()).focusOnYes);
    EXPECT_TRUE(checkToolNumberExit(QStringLiteral("3")).message.isEmpty());
}

}  // namespace
}  // namespace sorvana
