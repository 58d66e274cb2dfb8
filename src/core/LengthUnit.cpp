#include "core/LengthUnit.h"

#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace sorvana {

namespace {

// A finite, non-zero double as its shortest decimal figures: |value| = digits * 10^exponent.
struct DecimalFigures
{
    std::string digits;
    int exponent = 0;
};

DecimalFigures shortestFigures(double magnitude)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    const std::string text(buf, res.ptr);  // "d.ddde+XX" or "de-XX"
    const auto e = text.find('e');
    DecimalFigures out;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            out.digits += text[i];
    }
    out.exponent = std::stoi(text.substr(e + 1)) - static_cast<int>(out.digits.size() - 1);
    return out;
}

// digits * 10^exponent read back as the nearest double; `fallback` when the text cannot
// be read (out of the range of doubles).
double readFigures(const std::string& digits, int exponent, bool negative, double fallback)
{
    const std::string text = digits + "e" + std::to_string(exponent);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return fallback;
    return negative ? -value : value;
}

}  // namespace

int shownDecimals(LengthUnit unit, double decimalsSetting)
{
    const int mm = decimalsCount(decimalsSetting);
    return unit == LengthUnit::Inch ? std::min(mm + 1, 18) : mm;
}

double toShownUnit(double millimetres, LengthUnit unit)
{
    const double plain = millimetres / kMillimetresPerInch;
    if (unit == LengthUnit::Millimetre)
        return millimetres;
    if (millimetres == 0 || !std::isfinite(millimetres))
        return plain;
    // inches = digits * 10^(exponent + 1) / 254, by long division to 40 figures; a
    // remainder left over adds a last 1, so that the one rounding in readFigures cannot
    // mistake a value just above a halfway point between two doubles for the halfway point.
    const DecimalFigures mm = shortestFigures(std::fabs(millimetres));
    std::string dividend = mm.digits;
    const int extra = 40 - static_cast<int>(dividend.size());
    dividend.append(static_cast<size_t>(std::max(extra, 0)), '0');
    std::string quotient;
    int remainder = 0;
    for (char c : dividend) {
        remainder = remainder * 10 + (c - '0');
        const int q = remainder / 254;
        remainder %= 254;
        if (!quotient.empty() || q != 0)
            quotient += static_cast<char>('0' + q);
    }
    int exponent = mm.exponent + 1 - std::max(extra, 0);
    if (remainder != 0) {
        quotient += '1';
        --exponent;
    }
    if (quotient.empty())
        return plain;
    return readFigures(quotient, exponent, millimetres < 0, plain);
}

double toMillimetres(double shownValue, LengthUnit unit)
{
    const double plain = shownValue * kMillimetresPerInch;
    if (unit == LengthUnit::Millimetre)
        return shownValue;
    if (shownValue == 0 || !std::isfinite(shownValue))
        return plain;
    // millimetres = digits * 254 * 10^(exponent - 1), exact in decimal figures.
    const DecimalFigures in = shortestFigures(std::fabs(shownValue));
    std::string product;
    int carry = 0;
    for (auto it = in.digits.rbegin(); it != in.digits.rend(); ++it) {
        const int v = (*it - '0') * 254 + carry;
        product += static_cast<char>('0' + v % 10);
        carry = v / 10;
    }
    for (; carry > 0; carry /= 10)
        product += static_cast<char>('0' + carry % 10);
    std::reverse(product.begin(), product.end());
    return readFigures(product, in.exponent - 1, shownValue < 0, plain);
}

QString formatLength(double millimetres, LengthUnit unit, double decimalsSetting, const QLocale& locale)
{
    return formatFixed(toShownUnit(millimetres, unit), shownDecimals(unit, decimalsSetting), locale);
}

QString lengthUnitSettingText(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("true") : QStringLiteral("false");
}

LengthUnit lengthUnitFromSettingText(const QString& text)
{
    return text == QLatin1String("true") ? LengthUnit::Inch : LengthUnit::Millimetre;
}

}  // namespace sorvana
