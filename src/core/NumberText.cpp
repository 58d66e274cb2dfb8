/*
 * Converts between text and numbers, with the locale deciding the decimal separator. Reading
 * checks the form with a regular expression first and converts afterwards, so that partly numeric
 * text is refused as a whole. Writing produces text with "." through std::to_chars, rounds or
 * trims it as characters, and puts in the locale's separator last. Settings for decimal places
 * pass through decimalsCount, which keeps later sizes and indexes in range.
 */
#include "core/NumberText.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace sorvana {

std::optional<int> parseWholeNumber(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!whole.match(trimmed).hasMatch())
        return std::nullopt;
    // The pattern does not limit the length: "3000000000" matches, but toInt refuses it as too
    // large for an int.
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const QString& text, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // With a comma as separator this accepts "12", "12,", "12,5" and ",5", but not a comma alone.
    const QString pattern = QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?$")
                                .arg(QRegularExpression::escape(point));
    // The compiled expression is kept per thread, which needs no lock, and is rebuilt when the
    // separator changes.
    static thread_local QString cachedPoint;
    static thread_local QRegularExpression re;
    if (cachedPoint != point || !re.isValid() || re.pattern().isEmpty()) {
        re = QRegularExpression(pattern);
        cachedPoint = point;
    }
    const QString trimmed = text.trimmed();
    if (!re.match(trimmed).hasMatch())
        return std::nullopt;
    // std::from_chars knows only "." as separator and refuses a leading "+", so both are adjusted
    // first.
    std::string s = QString(trimmed).replace(point, QStringLiteral(".")).toStdString();
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long long nearestEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value);  // default rounding mode: halves to even
    // The bounds lie just inside the range of long long; casting a double beyond that range would
    // be undefined.
    if (r >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

int decimalsCount(double decimalsSetting)
{
    // NaN would fail both range tests below and reach the cast, so it is caught first.
    if (std::isnan(decimalsSetting))
        return 0;
    const double d = std::nearbyint(decimalsSetting);
    if (d < 0)
        return 0;
    if (d > 18)
        return 18;
    return static_cast<int>(d);
}

namespace {

// Rounds a plain decimal text "[-]digits[.digits]" to `places` decimals, halves away
// from zero, working on the digits so that 1.005 rounds like the 1.005 it was typed as.
std::string roundDecimalText(const std::string& in, int places)
{
    bool negative = !in.empty() && in.front() == '-';
    std::string body = negative ? in.substr(1) : in;
    std::string intPart = body;
    std::string fracPart;
    if (auto dot = body.find('.'); dot != std::string::npos) {
        intPart = body.substr(0, dot);
        fracPart = body.substr(dot + 1);
    }
    // Decided before resize cuts the digits off. The first dropped digit is enough for halves away
    // from zero: 1.005 to 2 places has '5' there and becomes 1.01.
    bool roundUp = fracPart.size() > static_cast<size_t>(places) && fracPart[places] >= '5';
    fracPart.resize(places, '0');
    std::string digits = intPart + fracPart;
    // The point is left out while carrying, so a carry passes from decimals to whole digits: 9.995
    // to 2 places gives "999", then "1000", shown as 10.00.
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0)
            ++digits[i];
        else
            digits.insert(digits.begin(), '1');
    }
    std::string out = digits.substr(0, digits.size() - places);
    if (out.empty())
        out = "0";
    if (places > 0)
        out += "." + digits.substr(digits.size() - places);
    // A negative value that rounds to nothing loses its sign: -0.001 to 2 places is "0.00".
    const bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (negative && !allZero)
        out.insert(out.begin(), '-');
    return out;
}

QString withLocalePoint(const std::string& s, const QLocale& locale)
{
    QString out = QString::fromStdString(s);
    out.replace(QLatin1Char('.'), locale.decimalPoint());
    return out;
}

}  // namespace

QString linearFactorShown(double micrometresPerMetre, const QLocale& locale)
{
    return formatFixed(micrometresPerMetre, 2, locale) + QStringLiteral(" µm/m");
}

QString formatFixed(double value, double decimals, const QLocale& locale)
{
    const int places = decimalsCount(decimals);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // which is what the digit rounding relies on. Even the longest such text fits the buffer.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string shortest = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
    return withLocalePoint(roundDecimalText(shortest, places), locale);
}

QString formatGeneral(double value, const QLocale& locale)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : withLocalePoint(std::to_string(value), locale);
    const double magnitude = std::fabs(value);
    char buf[64];
    if (magnitude >= 0.00001 && magnitude < 1e15) {
        // 15 significant digits, then drop trailing zeros.
        const int intDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
        // 18.375 has 2 whole digits and gets 13 places. Below 1 the zeros after the point do not
        // count as significant: 0.00123 has two and gets 17 places.
        int places = std::max(0, 15 - intDigits);
        if (magnitude < 1) {
            const int leadingZeros = -static_cast<int>(std::floor(std::log10(magnitude))) - 1;
            places = 15 + leadingZeros;
        }
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, places);
        std::string s(buf, res.ptr);
        // Without a point the zeros at the end belong to the whole number and must stay.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0')
                s.pop_back();
            if (!s.empty() && s.back() == '.')
                s.pop_back();
        }
        return withLocalePoint(s, locale);
    }
    // Rounded to 15 digits, the largest doubles would show as 1,79769313486232E+308,
    // beyond every double, which reads back as no number: they show as the largest
    // 15-digit text that still is one.
    constexpr double kLargestShown = 1.79769313486231e308;
    const double shown = magnitude > kLargestShown ? std::copysign(kLargestShown, value) : value;
    // One digit before the point and 14 after it make the 15 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    std::string exponent = s.substr(e + 1);
    while (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.')) {
        const bool dot = mantissa.back() == '.';
        mantissa.pop_back();
        if (dot)
            break;
    }
    const char sign = exponent.front() == '-' ? '-' : '+';
    std::string digits = exponent.substr(exponent.find_first_of("0123456789"));
    // to_chars writes at least two exponent digits; "1e-07" becomes "1E-7".
    while (digits.size() > 1 && digits.front() == '0')
        digits.erase(0, 1);
    return withLocalePoint(mantissa + "E" + sign + digits, locale);
}

}  // namespace sorvana
