// The probing window's other entries: the tool and zero-point numbers and the value an
// axis should read, as the operator types them.

#include "probing/EdgeFinder.h"
#include "probing/ProbingInputs.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace sorvana {
namespace {

// Runs typed text through the entry checks and compares both halves of each Outcome: a taken entry
// has a value and an empty refusal, a refused one has no value and its message. Row numbers must
// be plain whole numbers, so "1+2" is refused here, while a reading value may be a sum.
TEST(ProbingInputs, ToolAndZeroPointNumbersFromOneToTen)
{
    struct Case {
        const char* text;
        std::optional<int> row;
    };
    // Blanks around the number and a leading plus are accepted; 99999999999 is beyond a 32-bit int
    // and must be refused, not wrapped into range.
    const Case cases[] = {
        {"1", 1}, {"10", 10}, {" 3 ", 3}, {"+4", 4},
        {"0", std::nullopt}, {"11", std::nullopt}, {"-1", std::nullopt}, {"2,5", std::nullopt},
        {"", std::nullopt}, {"drei", std::nullopt}, {"1+2", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome<int> o = checkTableRow(QString::fromUtf8(c.text), kProbingZeroPointMessage);
        EXPECT_EQ(o.value, c.row);
        EXPECT_EQ(o.refusal, c.row ? QString() : kProbingZeroPointMessage);
    }
    EXPECT_EQ(noToolDiameterMessage(4), QStringLiteral("Werkzeug 4 hat keinen gültigen Durchmesser"));
}

TEST(ProbingInputs, ValueToReadTypedInTheShownUnit)
{
    struct Case {
        const char* text;
        LengthUnit unit;
        std::optional<double> mm;
    };
    // Zero and negative values are valid here, unlike for the finder diameter; inches become
    // millimetres: -0,5 x 25,4 = -12,7.
    const Case cases[] = {
        {"0", LengthUnit::Millimetre, 0.0},
        {"-12,5", LengthUnit::Millimetre, -12.5},
        {"100/4+1", LengthUnit::Millimetre, 26.0},
        {"1", LengthUnit::Inch, 25.4},
        {"-0,5", LengthUnit::Inch, -12.7},
        {"", LengthUnit::Millimetre, std::nullopt},
        {"null", LengthUnit::Millimetre, std::nullopt},
        {"1/0", LengthUnit::Inch, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome<double> o = checkReadingValue(QString::fromUtf8(c.text), c.unit);
        // Compared without a tolerance, so a new inch case needs a product that equals its literal
        // exactly.
        EXPECT_EQ(o.value, c.mm);
        EXPECT_EQ(o.refusal, c.mm ? QString() : kNoNumberMessage);
    }
}

TEST(ProbingInputs, Notes)
{
    EXPECT_EQ(rowAngleOfferedText(-0.57294), QStringLiteral("Winkel -0,573° an Lochbild übergeben"));
    // The expected text spells out kFinderDiameterMessage, so rewording that message breaks this
    // check too.
    EXPECT_EQ(keptDiameterRefusedText(QStringLiteral("0"), kFinderDiameterMessage),
              QStringLiteral("Der gespeicherte Durchmesser „0“ gilt nicht: Der Durchmesser des Kantentasters muss größer als "
                             "0 und höchstens 50 mm sein"));
}

}  // namespace
}  // namespace sorvana
