/*
 * Replaces "\r\n" before single "\r", because the other order would turn one break into two.
 */
#include "platform/Dialogs.h"

namespace sorvana {

QString withLineBreaks(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

}  // namespace sorvana
