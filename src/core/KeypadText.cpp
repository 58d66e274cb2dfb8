/*
 * Works out the entry's new text from its old text and one key, keeping no state between presses.
 * pressKey tests the labelled keys first and appends anything else as it is, without checking that
 * the text is a valid number; the sign key goes to toggledSign.
 */
#include "core/KeypadText.h"

namespace sorvana {

namespace {

// A number without arithmetic: an optional sign, then digits and separators only.
bool isPlainNumber(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+')))
            continue;
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// "-(" ... ")" where the parentheses opened after the sign close only at the very end.
bool isNegatedWhole(const QString& text)
{
    // "-(1)+(2)" has the right ends too, but its depth returns to 0 at index 3 of 7, so it is not
    // one negated whole.
    if (!text.startsWith(QStringLiteral("-(")) || !text.endsWith(QLatin1Char(')')))
        return false;
    int depth = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0 && i != text.size() - 1)
            return false;
    }
    return depth == 0;
}

QString toggledSign(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("-");
    if (isNegatedWhole(text))
        return text.mid(2, text.size() - 3);
    // A lone "-" counts as plain here, so a second press on an empty entry takes the sign away
    // again.
    if (isPlainNumber(text)) {
        if (text.startsWith(QLatin1Char('-')))
            return text.mid(1);
        if (text.startsWith(QLatin1Char('+')))
            return QLatin1Char('-') + text.mid(1);
        return QLatin1Char('-') + text;
    }
    return QStringLiteral("-(") + text + QLatin1Char(')');
}

}  // namespace

QString pressKey(const QString& text, const QString& key, const QLocale& locale)
{
    if (key == kKeyClear)
        return {};
    if (key == kKeyBackspace)
        return text.left(std::max<qsizetype>(text.size() - 1, 0));
    if (key == kKeyPlusMinus)
        return toggledSign(text);
    if (key == kKeyMinus)
        return text + QLatin1Char('-');
    // Either separator key types the decimal point of the locale, the one parseNumber reads.
    if (key == QStringLiteral(",") || key == QStringLiteral("."))
        return text + locale.decimalPoint();
    return text + key;
}

}  // namespace sorvana
