/*
 * Builds the complete settings text in memory, fixed sections first and the caller's lines last,
 * then encodes it once and writes it in one call.
 */
#include "SettingsFile.h"

#include "platform/ProgramFolder.h"

#include <QFile>

namespace sorvana::program {

bool writeSettingsFile(const QString& folder, int comPort, bool bAxisWindow, const QStringList& extraLines)
{
    QStringList lines{QStringLiteral("[Schnittstelle]"), QStringLiteral("COM=%1").arg(comPort),       QStringLiteral("[B-Achse]"),
                      bAxisWindow ? QStringLiteral("B-Achse=true") : QStringLiteral("B-Achse=false"),   QStringLiteral("[Anzeige]"),   QStringLiteral("Anzeige=3"),
                      QStringLiteral("[Achsenname]"),    QStringLiteral("1.=X"),        QStringLiteral("2.=Y"),
                      QStringLiteral("3.=Z")};
    const QString sections[3][2] = {{QStringLiteral("Referenzpunktverschiebung"), QStringLiteral("0")},
                                    {QStringLiteral("Periodenlänge"), QStringLiteral("0,001")},
                                    {QStringLiteral("Nachkommastelle"), QStringLiteral("3")}};
    // The key is both heading and line prefix: "[Nachkommastelle]" is followed by "Nachkommastelle
    // X=3" through "Nachkommastelle B=3".
    for (const auto& [key, value] : sections) {
        lines << QLatin1Char('[') + key + QLatin1Char(']');
        for (const char* axis : {"X", "Y", "Z", "B"})
            lines << QStringLiteral("%1 %2=%3").arg(key, QLatin1String(axis), value);
    }
    // Extra lines without a heading of their own fall under "[Achse]".
    lines << QStringLiteral("[Achse]") << QStringLiteral("Dritte Achse auf Drehachse=false") << extraLines;
    QFile file(settingsFilePath(folder));
    // Opening replaces an existing file; without the Text flag, Windows leaves the CRLFs below
    // unaltered.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // join() only separates, so the last line needs its own CRLF. The "ä" becomes one byte; extra
    // lines must keep to Latin-1.
    const QByteArray bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
    return file.write(bytes) == bytes.size();
}

}  // namespace sorvana::program
