// The probing window's model: a function, points taken with the side the motion estimate
// gave, the result and its text in millimetres and inches with the axes' current names.

#include "probing/ProbingSession.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

using S = ApproachSide;

const AxisNames kXY;

// Millimetres with three decimals, in the locale the test program pins (made when asked:
// the locale is set once the program runs).
LengthText mm()
{
    return lengthText(LengthUnit::Millimetre, 3);
}

ProbingSession sessionFor(ProbeFunction function, double diameter = 10, Contact contact = Contact::Inside)
{
    ProbingSession session;
    session.setFunction(function);
    session.setFinderDiameter(diameter);
    session.setContact(contact);
    return session;
}

TEST(ProbingSession, EdgeWithTheSideFromTheMotion)
{
    // X came up to the edge and stopped at 12: from the minus side.
    MotionEstimate motion;
    for (qint64 t = 0; t <= 2000; t += 10)
        motion.add(t, {std::min(12.0, 10.0 + 0.002 * double(t)), 3, 0});
    ProbingSession session = sessionFor(ProbeFunction::EdgeX, 6);
    EXPECT_TRUE(session.capture({12, 3}, motion).isEmpty());
    ASSERT_EQ(session.points().size(), 1u);
    EXPECT_EQ(session.points()[0].side, S::FromMinus);
    ASSERT_TRUE(session.ready());
    EXPECT_EQ(session.outcome().value->x, 15.0);  // 12 + 3
    EXPECT_FALSE(session.outcome().value->y);
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei 15,000"));
    EXPECT_EQ(session.pointText(0, kXY, mm()), QString::fromUtf8("Punkt 1: X 12,000 Y 3,000, angefahren von \u2212X"));
    // The operator turns the side: 12 − 3.
    session.setSide(0, oppositeSide(session.points()[0].side));
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei 9,000"));
}

TEST(ProbingSession, UnknownSideWaitsForTheOperator)
{
    ProbingSession session = sessionFor(ProbeFunction::EdgeY, 4);
    session.capture({7, -30}, S::FromMinus, S::Unknown);
    EXPECT_FALSE(session.ready());
    EXPECT_EQ(session.pointWithoutSide(), 0u);
    EXPECT_TRUE(session.resultText(kXY, mm()).isEmpty());
    session.setSide(0, S::FromPlus);
    EXPECT_FALSE(session.pointWithoutSide());
    ASSERT_TRUE(session.ready());
    EXPECT_EQ(session.outcome().value->y, -32.0);
    // Y renamed to V; in inches 32 mm = 1,25984 in, shown with 4 decimals.
    EXPECT_EQ(session.resultText({"X", "V"}, lengthText(LengthUnit::Inch, 3)), QStringLiteral("Kante V bei -1,2598"));
}

TEST(ProbingSession, CentreLineOfASlotTellsItsContactFromTheSides)
{
    ProbingSession session = sessionFor(ProbeFunction::CentreLineX, 6, Contact::Outside);
    // A slot from 0 to 20: the left wall touched moving down (from its plus side), the right
    // wall moving up.
    session.capture({3, 1}, S::FromPlus, S::Unknown);
    EXPECT_FALSE(session.ready());
    EXPECT_TRUE(session.resultText(kXY, mm()).isEmpty());
    session.capture({17, 1}, S::FromMinus, S::Unknown);
    EXPECT_EQ(session.contact(), Contact::Inside);
    ASSERT_TRUE(session.ready());
    EXPECT_EQ(session.outcome().value->x, 10.0);
    EXPECT_EQ(session.outcome().value->width, 20.0);
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Mitte X bei 10,000, Breite 20,000"));
    // The operator says outside after all: a part of 14 − 6 = 8.
    session.setContact(Contact::Outside);
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Mitte X bei 10,000, Breite 8,000"));
    // A third touch starts the next centre line.
    session.capture({40, 1}, S::Unknown, S::Unknown);
    EXPECT_EQ(session.points().size(), 1u);
    EXPECT_FALSE(session.ready());
}

TEST(ProbingSession, CentreLineWithoutWidthSaysSo)
{
    ProbingSession session = sessionFor(ProbeFunction::CentreLineY, 10, Contact::Outside);
    session.capture({0, 5}, S::Unknown, S::Unknown);
    session.capture({0, 9}, S::Unknown, S::Unknown);  // 4 apart with a finder of 10
    EXPECT_EQ(session.contact(), Contact::Outside);   // unknown sides leave it alone
    EXPECT_FALSE(session.ready());
    EXPECT_EQ(session.resultText(kXY, mm()), kWidthMessage);
}

TEST(ProbingSession, CircleFromThreePointsOnAndTakingBack)
{
    ProbingSession session = sessionFor(ProbeFunction::CircleCentre);
    session.capture({17.5, -5}, S::FromMinus, S::Unknown);
    session.capture({10, 2.5}, S::Unknown, S::FromMinus);
    EXPECT_FALSE(session.ready());
    EXPECT_TRUE(session.resultText(kXY, mm()).isEmpty());
    EXPECT_EQ(session.pointText(1, kXY, mm()), QStringLiteral("Punkt 2: X 10,000 Y 2,500"));  // no side
    session.capture({2.5, -5}, S::FromPlus, S::Unknown);
    ASSERT_TRUE(session.ready());
    EXPECT_EQ(session.outcome().value->x, 10.0);
    EXPECT_EQ(session.outcome().value->y, -5.0);
    EXPECT_EQ(session.resultText(kXY, mm()),
              QString::fromUtf8("Kreismitte X 10,000 Y -5,000, Ø 25,000, größte Abweichung 0,000"));
    // A fourth point 0,003 off the circle (7,5 + 0,003 below the centre).
    session.capture({10, -12.503}, S::Unknown, S::Unknown);
    EXPECT_EQ(session.points().size(), 4u);
    ASSERT_TRUE(session.ready());
    session.takeBackLast();
    EXPECT_EQ(session.points().size(), 3u);
    EXPECT_EQ(session.resultText(kXY, mm()),
              QString::fromUtf8("Kreismitte X 10,000 Y -5,000, Ø 25,000, größte Abweichung 0,000"));
    session.takeBackLast();
    EXPECT_FALSE(session.ready());
    session.clear();
    EXPECT_TRUE(session.points().empty());
    session.takeBackLast();  // nothing left: nothing happens
    EXPECT_TRUE(session.points().empty());
}

TEST(ProbingSession, CircleRefusalsComeAsTheResultText)
{
    ProbingSession session = sessionFor(ProbeFunction::CircleCentre);
    for (double x : {0.0, 5.0, 10.0})
        session.capture({x, 2 * x}, S::Unknown, S::Unknown);
    EXPECT_FALSE(session.ready());
    EXPECT_EQ(session.resultText(kXY, mm()), kPointsInLineMessage);
}

TEST(ProbingSession, SkewAlongEitherEdge)
{
    ProbingSession session = sessionFor(ProbeFunction::Skew);
    session.capture({0, 0}, S::FromMinus, S::FromMinus);
    session.capture({100, 100}, S::Unknown, S::Unknown);
    ASSERT_TRUE(session.ready());
    EXPECT_FALSE(session.outcome().value->x);
    EXPECT_EQ(session.resultText(kXY, mm()), QString::fromUtf8("Schräglage 45,000°"));
    session.setSkewEdge(SkewEdge::AlongY);  // the same points along Y: turned back by 45°
    EXPECT_EQ(session.resultText(kXY, mm()), QString::fromUtf8("Schräglage -45,000°"));
    EXPECT_EQ(session.pointText(0, kXY, mm()), QStringLiteral("Punkt 1: X 0,000 Y 0,000"));
    session.capture({0, 0}, S::Unknown, S::Unknown);  // a new pair
    session.capture({0.004, 0.003}, S::Unknown, S::Unknown);
    EXPECT_EQ(session.resultText(kXY, mm()), kPointsTooCloseMessage);
}

TEST(ProbingSession, ChangingTheFunctionStartsAfreshAndBadPositionsAreNotTaken)
{
    ProbingSession session = sessionFor(ProbeFunction::CentreLineX);
    session.capture({1, 1}, S::FromPlus, S::Unknown);
    session.setFunction(ProbeFunction::CentreLineX);  // the same: kept
    EXPECT_EQ(session.points().size(), 1u);
    session.setFunction(ProbeFunction::EdgeX);
    EXPECT_TRUE(session.points().empty());
    EXPECT_EQ(session.capture({NAN, 1}, S::FromPlus, S::Unknown), kInvalidPointMessage);
    EXPECT_EQ(session.capture({1, INFINITY}, S::FromPlus, S::Unknown), kInvalidPointMessage);
    EXPECT_TRUE(session.points().empty());
    session.setSide(3, S::FromPlus);  // no such point: nothing
    EXPECT_TRUE(session.pointText(3, kXY, mm()).isEmpty());
}

// What "Übernehmen" hands over: the result of each axis the function finds, with the
// value typed for it; and what the window then says.
TEST(ProbingSession, TakeOversAndWhatIsSaid)
{
    ProbingSession edge = sessionFor(ProbeFunction::EdgeY, 4);
    EXPECT_EQ(edge.resultAxes(), std::vector<AxisId>{AxisId::Y});
    EXPECT_TRUE(edge.takeOvers(1, 2).empty()) << "no result yet";
    edge.capture({7, -30}, S::Unknown, S::FromPlus);  // edge at −30 − 2
    const std::vector<DatumTakeOver> y = edge.takeOvers(1, 2);
    ASSERT_EQ(y.size(), 1u);
    EXPECT_EQ(y[0].axis, AxisId::Y);
    EXPECT_EQ(y[0].resultPosition, -32.0);
    EXPECT_EQ(y[0].value, 2.0);
    EXPECT_EQ(takenOverText(y, std::nullopt, {"X", "V"}, mm()), QStringLiteral("Übernommen: jetzt zeigt V dort 2,000"));

    ProbingSession circle = sessionFor(ProbeFunction::CircleCentre);
    EXPECT_EQ(circle.resultAxes(), (std::vector<AxisId>{AxisId::X, AxisId::Y}));
    circle.capture({17.5, -5}, S::Unknown, S::Unknown);
    circle.capture({10, 2.5}, S::Unknown, S::Unknown);
    circle.capture({2.5, -5}, S::Unknown, S::Unknown);
    const std::vector<DatumTakeOver> xy = circle.takeOvers(-1, 0.5);
    ASSERT_EQ(xy.size(), 2u);
    EXPECT_EQ(xy[0].axis, AxisId::X);
    EXPECT_EQ(xy[0].resultPosition, 10.0);
    EXPECT_EQ(xy[0].value, -1.0);
    EXPECT_EQ(xy[1].axis, AxisId::Y);
    EXPECT_EQ(xy[1].resultPosition, -5.0);
    EXPECT_EQ(xy[1].value, 0.5);
    EXPECT_EQ(takenOverText(xy, 7, kXY, mm()), QStringLiteral("Nullpunkt 7 geschrieben: mit ihm zeigt X dort -1,000, Y dort 0,500"));

    ProbingSession skew = sessionFor(ProbeFunction::Skew);
    skew.capture({0, 0}, S::Unknown, S::Unknown);
    skew.capture({10, 1}, S::Unknown, S::Unknown);
    ASSERT_TRUE(skew.ready());
    EXPECT_TRUE(skew.resultAxes().empty());
    EXPECT_TRUE(skew.takeOvers(0, 0).empty()) << "a skew sets no axis";
}

// Until there is a result or a refusal the window says what comes next.
TEST(ProbingSession, PromptForTheNextStep)
{
    ProbingSession line = sessionFor(ProbeFunction::CentreLineX);
    EXPECT_EQ(line.promptText(kXY), QStringLiteral("Punkt 1 von 2 antasten und erfassen"));
    line.capture({1, 0}, S::Unknown, S::Unknown);
    EXPECT_EQ(line.promptText(kXY), QStringLiteral("Punkt 2 von 2 antasten und erfassen"));
    line.capture({30, 0}, S::Unknown, S::Unknown);
    EXPECT_TRUE(line.promptText(kXY).isEmpty()) << "the result is shown";
    line.setFinderDiameter(40);
    line.setContact(Contact::Outside);  // 29 − 40: refused
    EXPECT_TRUE(line.promptText(kXY).isEmpty()) << "the refusal is shown";

    ProbingSession edge = sessionFor(ProbeFunction::EdgeX);
    edge.capture({1, 0}, S::Unknown, S::Unknown);
    EXPECT_EQ(edge.promptText({"U", "V"}), QStringLiteral("Von welcher Seite wurde angefahren? „von −U“ oder „von +U“ wählen"));

    ProbingSession circle = sessionFor(ProbeFunction::CircleCentre);
    circle.capture({1, 0}, S::Unknown, S::Unknown);
    EXPECT_EQ(circle.promptText(kXY), QStringLiteral("Punkt 2 antasten und erfassen (mindestens 3)"));
}

TEST(ProbingSession, Labels)
{
    const AxisNames renamed{"U", "V"};
    EXPECT_EQ(functionLabel(ProbeFunction::EdgeX, renamed), QStringLiteral("Kante U"));
    EXPECT_EQ(functionLabel(ProbeFunction::EdgeY, renamed), QStringLiteral("Kante V"));
    EXPECT_EQ(functionLabel(ProbeFunction::CentreLineX, renamed), QStringLiteral("Mittellinie U"));
    EXPECT_EQ(functionLabel(ProbeFunction::CentreLineY, renamed), QStringLiteral("Mittellinie V"));
    EXPECT_EQ(functionLabel(ProbeFunction::CircleCentre, renamed), QStringLiteral("Kreismitte"));
    EXPECT_EQ(functionLabel(ProbeFunction::Skew, renamed), QString::fromUtf8("Schräglage"));
}

// The points are kept as the scales read them and shown through the frame in force when
// asked: X touched at the scale's 12 coming up in + (from −X), then X zeroed at 2 and its
// count direction reversed: the point reads −12 + 2 = −10, approached from +X now, the
// edge 5 further down at −15. A side the operator names is one of the frame in force.
TEST(ProbingSession, PointsAndSidesFollowTheFrameInForce)
{
    bool reversed = false;
    double offset = 0;
    ProbingSession session = sessionFor(ProbeFunction::EdgeX, 10);
    session.setFrame({[&](AxisId axis, double scale) { return (axis == AxisId::X && reversed ? -scale : scale) + offset; },
                      [&](AxisId axis) { return axis == AxisId::X && reversed; }});
    session.capture({12, 3}, S::FromMinus, S::Unknown);
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei 17,000"));
    reversed = true;
    offset = 2;
    EXPECT_EQ(session.shownSide(0), S::FromPlus);
    EXPECT_EQ(session.pointText(0, kXY, mm()), QString::fromUtf8("Punkt 1: X -10,000 Y 5,000, angefahren von +X"));
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei -15,000"));
    ASSERT_EQ(session.takeOvers(0, 0).size(), 1u);
    EXPECT_EQ(session.takeOvers(0, 0)[0].resultPosition, -15.0);
    session.setSide(0, S::FromMinus);  // the operator: from −X as X counts now
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei -5,000"));
    reversed = false;
    offset = 0;
    EXPECT_EQ(session.resultText(kXY, mm()), QStringLiteral("Kante X bei 7,000")) << "from +X on the scale";
}

}  // namespace
}  // namespace sorvana
