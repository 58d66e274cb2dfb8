// What the keypad's keys do to the text being typed.

#include "core/KeypadText.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace sorvana {
namespace {

TEST(KeypadText, KeysChangeTheTextAsTheOperatorExpects)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char* before;
        QString key;
        const char* after;
    };
    const Case cases[] = {
        {"", QStringLiteral("1"), "1"},
        {"12", QStringLiteral(","), "12,"},
        {"12,5", QStringLiteral("+"), "12,5+"},
        {"12,5+", kKeyMinus, "12,5+-"},  // the minus key types the sign the entries read
        {"2", QStringLiteral("*"), "2*"},
        {"2*", QStringLiteral("("), "2*("},
        {"2*(3", QStringLiteral(")"), "2*(3)"},
        {"2*(3)", QStringLiteral("/"), "2*(3)/"},
        {"", kKeyBackspace, ""},                // nothing to take away
        {"12,5", kKeyBackspace, "12,"},
        {"12+6,35/2", kKeyClear, ""},
        {"", kKeyPlusMinus, "-"},                // a negative number begins
        {"-", kKeyPlusMinus, ""},
        {"12,5", kKeyPlusMinus, "-12,5"},
        {"-12,5", kKeyPlusMinus, "12,5"},
        {"+3", kKeyPlusMinus, "-3"},
        {"12+3", kKeyPlusMinus, "-(12+3)"},     // arithmetic is negated as a whole
        {"-(12+3)", kKeyPlusMinus, "12+3"},
        {"-(1)+(2)", kKeyPlusMinus, "-(-(1)+(2))"},  // the parentheses do not close the whole
        {"-5*2", kKeyPlusMinus, "-(-5*2)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pressKey(QString::fromUtf8(c.before), c.key, german), QString::fromUtf8(c.after))
            << c.before << " + " << c.key.toStdString();
}

}  // namespace
}  // namespace sorvana
