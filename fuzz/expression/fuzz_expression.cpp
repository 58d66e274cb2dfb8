// The fuzz input is the text of a number entry, as UTF-8. Whatever it is, reading it must
// end without fault, give a finite number or none, agree with the plain number reading
// where that reads a number, and give the same in parentheses and after a double sign.
#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using namespace sorvana;

void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "fuzz_expression: %s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

bool same(const std::optional<double>& a, const std::optional<double>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (*a == *b && std::signbit(*a) == std::signbit(*b));
}

void check(const QString& text, const QLocale& locale)
{
    const std::optional<double> value = parseNumberExpression(text, locale);
    if (value && !std::isfinite(*value))
        fail("a result that is not finite", text);
    if (const std::optional<double> plain = parseNumber(text, locale); plain && !same(value, plain))
        fail("a plain number read differently", text);
    // One more level of parentheses or a double minus changes nothing within the nesting
    // limit; beyond it the text may only become no number. (Text that is no number may
    // become one in parentheses, "1)+(2", but never behind a double minus.)
    const std::optional<double> doubled = parseNumberExpression(QStringLiteral("--") + text, locale);
    if (doubled && !(value && *doubled == *value))
        fail("a double minus changed the value", text);
    if (value) {
        const std::optional<double> wrapped = parseNumberExpression(QStringLiteral("(") + text + QStringLiteral(")"), locale);
        if (wrapped && !same(wrapped, value))
            fail("parentheses changed the value", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The German locale only: the number reading keeps one compiled pattern per decimal
    // separator, and switching locales on every input would spend the run compiling it.
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(text, german);
    return 0;
}
