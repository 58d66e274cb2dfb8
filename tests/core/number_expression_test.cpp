// Arithmetic in number entries: values, precedence, what is no number, deep nesting, and
// plain numbers read exactly as parseNumber reads them.
#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace sorvana {
namespace {

// Puts typed text through three functions: parseNumberExpression for the value, arithmeticResult
// for the text and value that replace arithmetic, and shownNumber for the number that stands once
// an entry is left. A German table covers grammar, refusals and overflow; separate tests take
// other locales, the depth limit and agreement with parseNumber on plain text. A refusal is an
// empty optional. Where a test falls back on value_or(0), the expected value is not zero, so a
// refusal fails there too.
const QLocale kGerman(QLocale::German, QLocale::Germany);

struct ExpressionCase
{
    const char* text;
    // std::nullopt marks a text that has to be refused. It is kept apart from zero, which is a
    // genuine result, as for "1-+1".
    std::optional<double> expected;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ExpressionCase. A failing case then prints its quoted text instead of the raw bytes of the
// struct.
void PrintTo(const ExpressionCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class GermanExpressions : public ::testing::TestWithParam<ExpressionCase>
{};

TEST_P(GermanExpressions, GiveTheValueOrNoNumber)
{
    // The table holds a full-width digit and U+2212, each several bytes long in UTF-8. fromUtf8
    // turns each into one character, so the parser is tested on the sign itself and not on stray
    // bytes.
    const ExpressionCase& c = GetParam();
    const std::optional<double> value = parseNumberExpression(QString::fromUtf8(c.text), kGerman);
    if (!c.expected) {
        EXPECT_FALSE(value.has_value()) << "got " << value.value_or(0);
        return;
    }
    // Has to be an ASSERT: reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(value.has_value());
    // Allows four units in the last place, so the binary rounding in sums such as
    // 9999999,999+0,001 does not count as an error.
    EXPECT_DOUBLE_EQ(*value, *c.expected);
}

// Rows to know before changing the parser: "12+6,35/2" is 12 + 3.175 = 15.175, and "8/4*2" is
// (8/4)*2 = 4, not 1. "1e308+1e308-1e308" is refused although its exact value is finite, because
// the first sum already overflows. "1/1e-320" overflows as well, though its divisor is not zero.
INSTANTIATE_TEST_SUITE_P(
    Table, GermanExpressions,
    ::testing::Values(
        // Precedence and left-to-right order.
        ExpressionCase{"12+6,35/2", 15.175}, ExpressionCase{"2+3*4", 14}, ExpressionCase{"2*3+4", 10},
        ExpressionCase{"(2+3)*4", 20}, ExpressionCase{"10-4-3", 3}, ExpressionCase{"100/10/5", 2},
        ExpressionCase{"2*3/4", 1.5}, ExpressionCase{"8/4*2", 4}, ExpressionCase{"10-(4-3)", 9},
        ExpressionCase{"2*(3+(4-1)*2)", 18},
        // Signs.
        ExpressionCase{"-3*-2", 6}, ExpressionCase{"-(2+3)", -5}, ExpressionCase{"--2", 2},
        ExpressionCase{"+-2", -2}, ExpressionCase{"2--2", 4}, ExpressionCase{"6/-2", -3},
        ExpressionCase{"-2*3+1", -5}, ExpressionCase{"1-+1", 0},
        // Numbers as parseNumber writes them, blanks between the parts.
        ExpressionCase{"1,5e2+1", 151}, ExpressionCase{"1E-2*100", 1}, ExpressionCase{",5+5,", 5.5},
        ExpressionCase{" ( 1 + 2 ) * 3 ", 9}, ExpressionCase{"\t2 /\t8", 0.25},
        ExpressionCase{"9999999,999+0,001", 10000000},
        // Malformed.
        ExpressionCase{"1,2,3", std::nullopt}, ExpressionCase{"1,2+3,4,5", std::nullopt},
        ExpressionCase{"()", std::nullopt}, ExpressionCase{"1+", std::nullopt}, ExpressionCase{"*2", std::nullopt},
        ExpressionCase{"2**3", std::nullopt}, ExpressionCase{"2//3", std::nullopt},
        ExpressionCase{"(1+2", std::nullopt}, ExpressionCase{"1+2)", std::nullopt},
        ExpressionCase{"2(3)", std::nullopt}, ExpressionCase{"(2)3", std::nullopt}, ExpressionCase{"1 2", std::nullopt},
        ExpressionCase{"1.000+1", std::nullopt}, ExpressionCase{"1e+1e", std::nullopt},
        ExpressionCase{"1e", std::nullopt}, ExpressionCase{"1e+", std::nullopt}, ExpressionCase{"e5", std::nullopt},
        ExpressionCase{"abc", std::nullopt}, ExpressionCase{"1+a", std::nullopt}, ExpressionCase{"x", std::nullopt},
        ExpressionCase{"5%", std::nullopt}, ExpressionCase{"2^3", std::nullopt}, ExpressionCase{"1+2=", std::nullopt},
        ExpressionCase{"", std::nullopt}, ExpressionCase{"   ", std::nullopt}, ExpressionCase{"-", std::nullopt},
        ExpressionCase{",", std::nullopt}, ExpressionCase{"+,e1", std::nullopt},
        ExpressionCase{"１+1", std::nullopt},  // full-width digit
        ExpressionCase{"1−1", std::nullopt},   // U+2212 is not the German minus sign
        // Division by zero and results that are not finite.
        ExpressionCase{"1/0", std::nullopt}, ExpressionCase{"0/0", std::nullopt},
        ExpressionCase{"1/(2-2)", std::nullopt}, ExpressionCase{"1/-0", std::nullopt},
        ExpressionCase{"9e999", std::nullopt}, ExpressionCase{"9e999-9e999", std::nullopt},
        ExpressionCase{"1e308*10", std::nullopt}, ExpressionCase{"-1e308-1e308", std::nullopt},
        ExpressionCase{"1e308+1e308-1e308", std::nullopt}, ExpressionCase{"1/1e-320", std::nullopt}));

// The separator comes from the locale passed in, not from a fixed set: the C locale takes "6.35"
// and refuses "6,35", and German refuses the text with the point.
TEST(NumberExpression, UsesTheDecimalSeparatorOfTheLocale)
{
    const QLocale c = QLocale::c();
    EXPECT_DOUBLE_EQ(parseNumberExpression(QStringLiteral("12+6.35/2"), c).value_or(0), 15.175);
    EXPECT_FALSE(parseNumberExpression(QStringLiteral("12+6,35/2"), c));
    EXPECT_FALSE(parseNumberExpression(QStringLiteral("1.2.3"), c));
    EXPECT_FALSE(parseNumberExpression(QStringLiteral("12+6.35/2"), kGerman));
}

// Which locales write U+2212 depends on the locale data that Qt carries, so the test looks for one
// at run time and skips itself when it finds none.
TEST(NumberExpression, TakesTheMinusSignOfTheLocaleWhereItIsNotTheHyphen)
{
    // Starts as the default locale, which is therefore used when none of the three below matches
    // but it writes U+2212 itself.
    QLocale withMinusSign;
    for (const QLocale& l : {QLocale(QLocale::Swedish, QLocale::Sweden), QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                             QLocale(QLocale::Finnish, QLocale::Finland)}) {
        // There is no break, so the last matching locale in the list is the one tested.
        if (l.negativeSign() == QStringLiteral("\u2212"))
            withMinusSign = l;
    }
    if (withMinusSign.negativeSign() != QStringLiteral("\u2212"))
        GTEST_SKIP() << "no locale here writes U+2212 as its minus sign";
    // Taken from the locale found, so that the text is a number there; with a decimal comma it
    // reads −2,5*2 = -5.
    const QString point = withMinusSign.decimalPoint();
    EXPECT_DOUBLE_EQ(parseNumberExpression(QStringLiteral("\u22122") + point + QStringLiteral("5*2"), withMinusSign).value_or(0), -5);
    // Here U+2212 stands between two numbers and an ASCII hyphen follows in the same text, so both
    // have to work as subtraction: (4-1)-1 = 2.
    EXPECT_DOUBLE_EQ(parseNumberExpression(QStringLiteral("4\u22121-1"), withMinusSign).value_or(0), 2);
}

// Wraps core in depth pairs of parentheses: depth 2 around "7" gives "((7))".
QString nested(int depth, const QString& core)
{
    return QString(depth, QLatin1Char('(')) + core + QString(depth, QLatin1Char(')'));
}

// The limit counts signs and parentheses together. kMaxExpressionDepth pairs around "7" are just
// accepted, while "-7" needs one level for its sign and so fits into one pair fewer. The
// million-level texts have to come back as an ordinary refusal; recursion without a limit would
// exhaust the stack and end the whole test program.
TEST(NumberExpression, NestsDeeplyButWithinALimit)
{
    EXPECT_DOUBLE_EQ(parseNumberExpression(nested(200, QStringLiteral("1+2")), kGerman).value_or(0), 3);
    EXPECT_DOUBLE_EQ(parseNumberExpression(nested(kMaxExpressionDepth, QStringLiteral("7")), kGerman).value_or(0), 7);
    EXPECT_DOUBLE_EQ(parseNumberExpression(nested(kMaxExpressionDepth - 1, QStringLiteral("-7")), kGerman).value_or(0), -7);
    EXPECT_FALSE(parseNumberExpression(nested(kMaxExpressionDepth, QStringLiteral("-7")), kGerman));
    EXPECT_FALSE(parseNumberExpression(nested(kMaxExpressionDepth + 1, QStringLiteral("7")), kGerman));
    EXPECT_FALSE(parseNumberExpression(nested(1000, QStringLiteral("1")), kGerman));
    EXPECT_FALSE(parseNumberExpression(nested(1000000, QStringLiteral("1")), kGerman));
    // Signs nest as well: 200 minus signs are a plus, a million are refused.
    EXPECT_DOUBLE_EQ(parseNumberExpression(QString(200, QLatin1Char('-')) + QStringLiteral("5"), kGerman).value_or(0), 5);
    EXPECT_FALSE(parseNumberExpression(QString(1000000, QLatin1Char('-')) + QStringLiteral("5"), kGerman));
    // Unbalanced deep text is refused too.
    EXPECT_FALSE(parseNumberExpression(QString(200, QLatin1Char('(')) + QStringLiteral("1"), kGerman));
}

// Every text a plain entry reads keeps its value, to the sign of a zero, and every text
// it refuses that has no operator stays no number.
TEST(NumberExpression, PlainNumbersAreReadAsParseNumberReadsThem)
{
    // The list does not say which texts are numbers; parseNumber decides that in the loop. It
    // reaches to the edges of double: the smallest denormal, the largest finite value, one beyond
    // it, and more digits than a double can hold.
    const char* texts[] = {"0", "-0", "+0", "12", "-12,5", "+3,25", ",5", "5,", "-,5", "1e3", "1,5E-3", "-2e+2",
                           " 7 ", "\t-1\n", "9999999,999", "10000000", "-10000000", "0,1", "0,30000000000000004",
                           "123456789012345678901234567890", "4,9e-324", "1,7976931348623157e308", "2e308", "1.5",
                           "1.000", "1 000", "", "e", "1,,2", "00012,000"};
    for (const char* t : texts) {
        const QString text = QString::fromUtf8(t);
        const std::optional<double> plain = parseNumber(text, kGerman);
        const std::optional<double> expression = parseNumberExpression(text, kGerman);
        // Stops at the first disagreement, since the lines below read both optionals once plain
        // has a value.
        ASSERT_EQ(expression.has_value(), plain.has_value()) << t;
        if (plain) {
            // Exact equality on purpose: both ways have to give the same double, not just a close
            // one.
            EXPECT_EQ(*expression, *plain) << t;
            // -0.0 == 0.0 holds, so the comparison above would not notice a lost sign on "-0";
            // signbit does.
            EXPECT_EQ(std::signbit(*expression), std::signbit(*plain)) << t;
        }
        // The same number inside parentheses reads alike.
        if (plain && std::isfinite(*plain)) {
            // The text keeps its own blanks, so " 7 " becomes "( 7 )".
            const std::optional<double> wrapped = parseNumberExpression(QStringLiteral("(") + text + QStringLiteral(")"), kGerman);
            ASSERT_TRUE(wrapped.has_value()) << t;
            EXPECT_EQ(*wrapped, *plain) << t;
        }
    }
}

// What an entry shows once it is left: arithmetic as its result, whose number is the one
// used from then on; a plain number as typed.
TEST(NumberExpression, ArithmeticShowsAsItsResult)
{
    // `number` serves twice: as the value of the arithmetic result, where there is one, and as
    // what shownNumber has to return in either case.
    struct Case {
        const char* text;
        const char* shown;  // empty: no result text
        std::optional<double> number;
    };
    // The value belongs to the shown text, not to the full calculation: "100/3" shows 15
    // significant digits and its number is 33.3333333333333, and "0,1+0,2" gives 0.3 where plain
    // double addition gives 0.30000000000000004. "-(2-2)" shows "0" without a minus sign.
    const Case cases[] = {
        {"12+6,35/2", "15,175", 15.175},
        {"100/3", "33,3333333333333", 33.3333333333333},
        {"0,1+0,2", "0,3", 0.3},
        {"-(2-2)", "0", 0},
        {"1e300*1e8", "1E+308", 1e308},
        {"2e308/10", "", std::nullopt},  // no number on the way
        {"12,50", "", 12.5},             // plain: stays as typed
        {"-0", "", 0},
        {"2*", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<ArithmeticResult> result = arithmeticResult(text, kGerman);
        // Qt's == treats null and empty strings as equal, so a missing result matches an empty
        // `shown`.
        EXPECT_EQ(result ? result->text : QString(), QString::fromUtf8(c.shown)) << c.text;
        if (result) {
            // Compared exactly, so that what is shown and what is used further cannot drift apart.
            // Each row with a shown text also has a number, so the dereference holds.
            EXPECT_EQ(result->value, *c.number) << c.text;
        }
        EXPECT_EQ(shownNumber(text, kGerman), c.number) << c.text;
    }
}

}  // namespace
}  // namespace sorvana
