/*
 * Computes the value of typed arithmetic while reading it from left to right, without building a
 * tree. Each parser method moves the shared position pos_ past what it has read and hands its
 * value up; an empty result at any level ends the whole parse. The public functions try
 * parseNumber first and use the parser only for text it refuses. A parser object is good for one
 * parse, since the position is never set back.
 */
#include "core/NumberExpression.h"

#include "core/NumberText.h"

#include <cmath>

namespace sorvana {

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Recursive descent over the text, computing as it goes:
//   sum     := product (('+' | '-') product)*
//   product := signed (('*' | '/') signed)*
//   signed  := ('+' | '-') signed | primary
//   primary := number | '(' sum ')'
// Each level of parentheses or signs costs one step of depth, so the recursion is bounded.
class ExpressionParser
{
public:
    ExpressionParser(const QString& text, const QLocale& locale)
        : text_(text), locale_(locale), point_(locale.decimalPoint())
    {
        // A sign that is "-" itself or longer than one character leaves localeMinus_ null, and
        // only "-" is then read as minus.
        const QString negative = locale.negativeSign();
        if (negative.size() == 1 && negative != QLatin1String("-"))
            localeMinus_ = negative.front();
    }

    std::optional<double> parse()
    {
        const std::optional<double> value = sum();
        // Text left over after a complete sum, as in "2)", makes the whole entry no number.
        skipBlanks();
        if (!value || pos_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    // left holds the running result, so "10-4-3" goes 10, 6, 3. An overflow empties it, which ends
    // the loop and is returned as the failure.
    std::optional<double> sum()
    {
        std::optional<double> left = product();
        while (left) {
            skipBlanks();
            const bool plus = at(QLatin1Char('+'));
            if (!plus && !atMinus())
                break;
            ++pos_;
            const std::optional<double> right = product();
            if (!right)
                return std::nullopt;
            left = finite(plus ? *left + *right : *left - *right);
        }
        return left;
    }

    std::optional<double> product()
    {
        std::optional<double> left = signedOperand();
        while (left) {
            skipBlanks();
            const bool times = at(QLatin1Char('*'));
            if (!times && !at(QLatin1Char('/')))
                break;
            ++pos_;
            const std::optional<double> right = signedOperand();
            // The divisor is tested before dividing; a negative zero compares equal to 0 and is
            // refused as well.
            if (!right || (!times && *right == 0))
                return std::nullopt;
            left = finite(times ? *left * *right : *left / *right);
        }
        return left;
    }

    std::optional<double> signedOperand()
    {
        skipBlanks();
        const bool plus = at(QLatin1Char('+'));
        if (!plus && !atMinus())
            return primary();
        // Leaving early keeps depth_ raised, which does no harm because the empty result ends the
        // parse.
        if (++depth_ > kMaxExpressionDepth)
            return std::nullopt;
        ++pos_;
        const std::optional<double> operand = signedOperand();
        --depth_;
        if (!operand)
            return std::nullopt;
        // The sign covers just the operand after it, so "-2*3" is (-2)*3, and "2*-3" is read
        // without parentheses.
        return plus ? *operand : -*operand;
    }

    std::optional<double> primary()
    {
        skipBlanks();
        if (at(QLatin1Char('('))) {
            // Parentheses and signs count on the same depth_, because both recurse and may be
            // mixed.
            if (++depth_ > kMaxExpressionDepth)
                return std::nullopt;
            ++pos_;
            const std::optional<double> inner = sum();
            skipBlanks();
            --depth_;
            if (!inner || !at(QLatin1Char(')')))
                return std::nullopt;
            ++pos_;
            return inner;
        }
        return number();
    }

    // The longest run that can belong to one number (digits and decimal separators, then
    // an exponent if one follows), read by parseNumber so that each number is read exactly
    // as a plain entry would be: "1,2,3" is one run and no number.
    std::optional<double> number()
    {
        const qsizetype start = pos_;
        while (pos_ < text_.size()) {
            if (isAsciiDigit(text_[pos_]))
                ++pos_;
            else if (!point_.isEmpty() && QStringView(text_).sliced(pos_).startsWith(point_))
                pos_ += point_.size();
            else
                break;
        }
        if (pos_ == start)
            return std::nullopt;
        // The exponent is taken only when a digit follows: "2e+3" is one number, 2000, while "2e"
        // stops before the "e", which no caller accepts.
        if (at(QLatin1Char('e')) || at(QLatin1Char('E'))) {
            qsizetype p = pos_ + 1;
            if (p < text_.size() && (text_[p] == QLatin1Char('+') || text_[p] == QLatin1Char('-')))
                ++p;
            if (p < text_.size() && isAsciiDigit(text_[p])) {
                while (p < text_.size() && isAsciiDigit(text_[p]))
                    ++p;
                pos_ = p;
            }
        }
        return parseNumber(text_.sliced(start, pos_ - start), locale_);
    }

    // Turns an overflowed step into an empty result at once, so that no later step works with
    // infinity.
    static std::optional<double> finite(double value)
    {
        if (!std::isfinite(value))
            return std::nullopt;
        return value;
    }

    void skipBlanks()
    {
        while (pos_ < text_.size() && text_[pos_].isSpace())
            ++pos_;
    }

    bool at(QChar c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // The null test keeps an unset localeMinus_ from matching a null character in the text.
    bool atMinus() const { return at(QLatin1Char('-')) || (!localeMinus_.isNull() && at(localeMinus_)); }

    const QString& text_;
    const QLocale& locale_;
    const QString point_;
    QChar localeMinus_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<double> parseNumberExpression(const QString& text, const QLocale& locale)
{
    // A plain number is read by parseNumber itself, so that every entry keeps the value
    // (and the sign of a zero) it always had.
    if (const std::optional<double> plain = parseNumber(text, locale))
        return plain;
    // For "12+6,35/2" with a decimal comma, product gives 12, then 6,35/2 = 3,175, and sum returns
    // 15,175.
    return ExpressionParser(text, locale).parse();
}

std::optional<ArithmeticResult> arithmeticResult(const QString& text, const QLocale& locale)
{
    if (parseNumber(text, locale))
        return std::nullopt;
    const std::optional<double> computed = ExpressionParser(text, locale).parse();
    if (!computed)
        return std::nullopt;
    // The value is read back from the rounded text, so that the number used is the one shown: 1/3
    // becomes 0,333333333333333 and not the nearest double to a third.
    ArithmeticResult result{formatGeneral(*computed, locale), 0};
    const std::optional<double> shown = parseNumber(result.text, locale);
    if (!shown)
        return std::nullopt;
    result.value = *shown;
    return result;
}

std::optional<double> shownNumber(const QString& text, const QLocale& locale)
{
    // An empty result means either a plain number or no number at all; parseNumber below tells the
    // two apart.
    if (const std::optional<ArithmeticResult> result = arithmeticResult(text, locale))
        return result->value;
    return parseNumber(text, locale);
}

}  // namespace sorvana
