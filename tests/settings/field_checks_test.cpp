// The checks of the twelve setting fields and the load's own parses, German locale.
#include "settings/FieldChecks.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sorvana {
namespace {

// The wordings are spelled out again here, so the parameterised cases fail when the text of a
// message changes, not only when the wrong message is chosen.
const QString kNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");
const QString kTooLarge = QStringLiteral("Zahl zu groß bitte neu eingeben !");
const QString kTooSmall = QStringLiteral("Zahl zu klein bitte neu eingeben !");
const QString kRotary = QStringLiteral("Zahl kleiner 0 oder > 359,999 bitte neu eingeben !");
const QString kDecimals = QStringLiteral("Zahl zu groß oder zu klein bitte neu eingeben !");

// With this locale the comma is the decimal separator: "12,5" parses as 12.5, while "12.5" is no
// number, because a point followed by one digit is not a valid digit group.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Presence is compared before the value. ASSERT_EQ returns from this helper only, so a mismatch
// skips the dereference below while the calling test runs on; `what` tells which case failed.
void expectStore(const FieldCheck& result, std::optional<double> store, const std::string& what)
{
    ASSERT_EQ(result.store.has_value(), store.has_value()) << what;
    if (store) {
        EXPECT_DOUBLE_EQ(*result.store, *store) << what;
    }
}

struct ShiftCase {
    AxisId axis;
    QString text;
    double stored;  // shift in force before the check
    // Empty means the check hands back nothing to store.
    std::optional<double> store;
    QStringList messages;
};

// GoogleTest finds this overload through the namespace of ShiftCase, so it has to stay beside the
// type; it makes a failing parameter readable.
void PrintTo(const ShiftCase& c, std::ostream* os)
{
    *os << "axis " << channelOf(c.axis) << " [" << c.text.toStdString() << "] stored " << c.stored;
}

class ReferenceShiftCheckTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ReferenceShiftCheckTest, Check)
{
    const ShiftCase& c = GetParam();
    const FieldCheck result = checkReferenceShift(c.axis, c.text, c.stored, kGerman);
    const std::string what = "axis " + std::to_string(channelOf(c.axis)) + " text " + c.text.toStdString();
    EXPECT_EQ(result.messages, c.messages) << what;
    expectStore(result, c.store, what);
}

// The typed text is judged first, then the shift that remains in force. A typed number beyond
// either linear limit gives kTooLarge, even -200000; only the second check tells the sides apart,
// so stored -123456789 adds kTooSmall. Typing 1 replaces that stored value, and no message
// follows. On the rotary axis B a tiny negative passes: -0,000001 is stored, -0,00001 is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ReferenceShiftCheckTest, ::testing::Values(
    ShiftCase{AxisId::X, "-99999,999", 0, -99999.999, {}},
    ShiftCase{AxisId::X, "-100000", 5, std::nullopt, {kTooLarge}},
    ShiftCase{AxisId::Y, "100000", 5, std::nullopt, {kTooLarge}},
    ShiftCase{AxisId::Z, " 12,5 ", 0, 12.5, {}},
    ShiftCase{AxisId::X, "12.5", 0, std::nullopt, {kNoNumber}},
    ShiftCase{AxisId::X, "", 0, std::nullopt, {kNoNumber}},
    ShiftCase{AxisId::X, "1e3", 0, 1000, {}},
    // The shift in force may come from the load, which does not check the range.
    ShiftCase{AxisId::X, "abc", 123456789, std::nullopt, {kNoNumber, kTooLarge}},
    ShiftCase{AxisId::X, "200000", 123456789, std::nullopt, {kTooLarge, kTooLarge}},
    ShiftCase{AxisId::Z, "-200000", -123456789, std::nullopt, {kTooLarge, kTooSmall}},
    ShiftCase{AxisId::Y, "1", -123456789, 1, {}},
    ShiftCase{AxisId::X, "abc", 99999999, std::nullopt, {kNoNumber}},
    ShiftCase{AxisId::B, "359,9999", 0, 359.9999, {}},
    ShiftCase{AxisId::B, "360", 7, std::nullopt, {kRotary}},
    ShiftCase{AxisId::B, "-0,000001", 0, -0.000001, {}},
    ShiftCase{AxisId::B, "-0,00001", 0, std::nullopt, {kRotary}},
    ShiftCase{AxisId::B, "-1", 0, std::nullopt, {kRotary}},
    ShiftCase{AxisId::B, "1000", -100000000, std::nullopt, {kRotary, kTooSmall}}));

// Unlike in the shift cases, a value to store and a message can occur together: an out-of-range
// number is reported and stored all the same.
struct NumberCase {
    QString text;
    std::optional<double> store;
    QStringList messages;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '[' << c.text.toStdString() << ']'; }

class PeriodLengthCheckTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PeriodLengthCheckTest, StoredEvenOutOfRange)
{
    const NumberCase& c = GetParam();
    const FieldCheck result = checkPeriodLength(c.text, kGerman);
    EXPECT_EQ(result.messages, c.messages) << c.text.toStdString();
    expectStore(result, c.store, c.text.toStdString());
}

// 0,001 and 99,99 pass quietly; 0, -1 and 100 are stored with kTooLarge, which also stands for
// values that are too small. Text that is no number leaves the store empty.
INSTANTIATE_TEST_SUITE_P(Cases, PeriodLengthCheckTest, ::testing::Values(
    NumberCase{"0,001", 0.001, {}}, NumberCase{"99,99", 99.99, {}}, NumberCase{"0", 0, {kTooLarge}},
    NumberCase{"-1", -1, {kTooLarge}}, NumberCase{"100", 100, {kTooLarge}}, NumberCase{"", std::nullopt, {kNoNumber}},
    NumberCase{"eins", std::nullopt, {kNoNumber}}));

class DecimalsCheckTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DecimalsCheckTest, StoredEvenOutOfRange)
{
    const NumberCase& c = GetParam();
    const FieldCheck result = checkDecimals(c.text, kGerman);
    EXPECT_EQ(result.messages, c.messages) << c.text.toStdString();
    expectStore(result, c.store, c.text.toStdString());
}

// The number need not be whole: 2,5 and 4,999 pass, and the message starts at 5. Below zero, -0,5
// is already reported.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalsCheckTest, ::testing::Values(
    NumberCase{"0", 0, {}}, NumberCase{"4", 4, {}}, NumberCase{"2,5", 2.5, {}}, NumberCase{"4,999", 4.999, {}},
    NumberCase{"5", 5, {kDecimals}}, NumberCase{"-1", -1, {kDecimals}}, NumberCase{"-0,5", -0.5, {kDecimals}},
    NumberCase{"", std::nullopt, {kNoNumber}}, NumberCase{"Error", std::nullopt, {kNoNumber}}));

class LoadDecimalsTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LoadDecimalsTest, WideBoundsAndStoredAnyway)
{
    const NumberCase& c = GetParam();
    const FieldCheck result = loadDecimals(c.text, kGerman);
    EXPECT_EQ(result.messages, c.messages) << c.text.toStdString();
    expectStore(result, c.store, c.text.toStdString());
}

// The load tolerates more than the field: 7 passes here, though checkDecimals reports 5. The
// message comes at 10000 and -10000, and both are still stored.
INSTANTIATE_TEST_SUITE_P(Cases, LoadDecimalsTest, ::testing::Values(
    NumberCase{"7", 7, {}}, NumberCase{"-9999", -9999, {}}, NumberCase{"9999,9", 9999.9, {}},
    NumberCase{"10000", 10000, {kTooLarge}}, NumberCase{"-10000", -10000, {kTooLarge}},
    NumberCase{"Error", std::nullopt, {kNoNumber}}));

TEST(LoadPeriodLength, NoRangeCheck)
{
    // A length of 0 gets kTooLarge from checkPeriodLength, but the load takes it without a
    // message.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("1000")}) {
        const FieldCheck result = loadPeriodLength(text, kGerman);
        EXPECT_TRUE(result.messages.isEmpty()) << text.toStdString();
        expectStore(result, kGerman.toDouble(text), text.toStdString());
    }
    const FieldCheck missing = loadPeriodLength(QStringLiteral("Error"), kGerman);
    EXPECT_EQ(missing.messages, QStringList{kNoNumber});
    EXPECT_FALSE(missing.store.has_value());
}

TEST(LoadReferenceShifts, AllNumbersWithoutRangeCheck)
{
    // -200000 and 720 load although checkReferenceShift would refuse such input on a linear or
    // rotary axis. That is how a shift in force can lie outside the field's range.
    const ReferenceShiftsLoad result = loadReferenceShifts({"1,5", "-200000", "0", "720"}, kGerman);
    EXPECT_TRUE(result.messages.isEmpty());
    const std::array<double, 4> expected{1.5, -200000, 0, 720};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(result.store[i].has_value()) << i;
        EXPECT_DOUBLE_EQ(*result.store[i], expected[i]);
    }
}

TEST(LoadReferenceShifts, FirstBadTextEndsTheParse)
{
    // The parse stops at index 1. Index 0 keeps its value 1, the valid "2" at index 2 is not
    // reached, and "kaputt" adds no second message.
    const ReferenceShiftsLoad result = loadReferenceShifts({"1", "Error", "2", "kaputt"}, kGerman);
    EXPECT_EQ(result.messages, QStringList{kNoNumber}) << "one message, however many bad texts";
    ASSERT_TRUE(result.store[0].has_value());
    EXPECT_DOUBLE_EQ(*result.store[0], 1);
    EXPECT_FALSE(result.store[1].has_value());
    EXPECT_FALSE(result.store[2].has_value()) << "a good text after the bad one keeps its old shift";
    EXPECT_FALSE(result.store[3].has_value());
}

TEST(FieldChecks, DefaultLocaleIsUsed)
{
    // The test programs pin the German locale as the default.
    EXPECT_EQ(checkDecimals(QStringLiteral("2,5")).store, std::optional<double>(2.5));
    EXPECT_EQ(checkDecimals(QStringLiteral("2.5")).messages, QStringList{kNoNumber});
}

}  // namespace
}  // namespace sorvana

namespace sorvana {
namespace {

TEST(FieldChecks, ArithmeticIsReplacedByItsResult)
{
    // Division binds tighter than addition: 5/2 is 2.5, plus 10 gives 12.5; strictly left to right
    // it would be 7.5. The result text is formatted with the default locale, hence the comma.
    const FieldCheck shift = checkReferenceShift(AxisId::X, QStringLiteral("10+5/2"), 0);
    EXPECT_TRUE(shift.messages.isEmpty());
    EXPECT_EQ(shift.store, 12.5);
    EXPECT_EQ(shift.resultText, QStringLiteral("12,5"));
    EXPECT_FALSE(checkReferenceShift(AxisId::X, QStringLiteral("12,5"), 0).resultText) << "a plain number stays as typed";
    // A division by zero has no usable result, so it is reported like text that is no number.
    const FieldCheck period = checkPeriodLength(QStringLiteral("1/0"));
    EXPECT_EQ(period.messages, QStringList{kFieldNoNumber});
    // Both operands lie within the range; their sum, 100000, is the first whole number beyond it.
    EXPECT_EQ(checkReferenceShift(AxisId::X, QStringLiteral("99999+1"), 0).messages, QStringList{kFieldTooLarge})
        << "the result meets the field's range";
}

}  // namespace
}  // namespace sorvana
