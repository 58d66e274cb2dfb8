/*
 * Gives the texts of the settings file their meaning as port, flags, count direction and axis
 * count. Flags and the axis count are compared exactly, so "True" or "01" matches nothing, and an
 * empty optional means that the text settles nothing and the caller decides.
 */
#include "settings/SettingsValues.h"

namespace sorvana {

namespace {

const QString kTrue = QStringLiteral("true");
const QString kFalse = QStringLiteral("false");

bool isDecimalDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

bool settingsWereSaved(const SettingsTexts& texts)
{
    return texts[SettingsKey::AxisCount] != kMissingSetting;
}

std::int32_t comPortNumber(const QString& comText)
{
    const QString digits = comText.startsWith(QLatin1Char('+')) ? comText.mid(1) : comText;
    // Turns away signs, spaces and the empty text before the conversion: "+7" gives 7, while "-7"
    // and "++7" give 0.
    if (!isDecimalDigits(digits))
        return 0;
    bool ok = false;
    const int port = digits.toInt(&ok, 10);
    // "2147483648" is all digits but too large for an int, so ok is false and the result is 0.
    return ok ? port : 0;
}

std::optional<std::int32_t> loadedComPort(const SettingsTexts& texts)
{
    const QString& com = texts[SettingsKey::Com];
    if (com == kMissingSetting)
        return std::nullopt;
    return comPortNumber(com);
}

bool bAxisWindowOn(const SettingsTexts& texts)
{
    return texts[SettingsKey::BAxis] != kFalse;
}

std::optional<bool> loadedFlag(const QString& text)
{
    if (text == kTrue)
        return true;
    if (text == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

bool thirdAxisRotaryOn(const SettingsTexts& texts)
{
    return texts[SettingsKey::ThirdAxisRotary] == kTrue;
}

std::optional<bool> loadedReversed(const SettingsTexts& texts, AxisId axis)
{
    // Asked first, so "Umkehr" wins when both keys say "true".
    if (texts[reverseKey(axis)] == kTrue)
        return true;
    if (texts[normalKey(axis)] == kTrue)
        return false;
    return std::nullopt;
}

std::optional<int> loadedAxisCount(const SettingsTexts& texts)
{
    const QString& count = texts[SettingsKey::AxisCount];
    for (int n = 1; n <= 3; ++n) {
        if (count == QString::number(n))
            return n;
    }
    return std::nullopt;
}

QString settingsBoolText(bool value)
{
    return value ? kTrue : kFalse;
}

}  // namespace sorvana
