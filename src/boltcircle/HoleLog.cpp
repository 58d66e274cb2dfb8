#include "boltcircle/HoleLog.h"

#include "core/NumberText.h"
#include "platform/AppendFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace sorvana {

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

bool endsWithLineBreak(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return true;
    f.seek(f.size() - 1);
    char last = 0;
    return f.getChar(&last) && last == '\n';
}

QString number(double value, int decimals)
{
    return formatFixed(value, decimals, kGerman);
}

}  // namespace

HoleLog::HoleLog(const QString& programFolder) : path_(QDir(programFolder).filePath(kHoleLogFileName)) {}

QByteArray HoleLog::headerLine()
{
    return QByteArrayLiteral("Datum;Uhrzeit;Muster;Loch;Ziel X;Ziel Y;Ist X;Ist Y;Abweichung X;Abweichung Y;"
                             "Ziel B;Ist B;Abweichung B;In Toleranz;Einheit\r\n");
}

QByteArray HoleLog::line(const HoleRecord& r)
{
    QStringList cells{r.time.toString(QStringLiteral("dd.MM.yyyy")), r.time.toString(QStringLiteral("HH:mm:ss")),
                      r.pattern, QString::number(r.number)};
    if (r.division) {
        cells << QString() << QString() << QString() << QString() << QString() << QString() << number(r.targetB, 3)
              << number(r.actualB, 3) << number(r.deviationB, 3);
    } else {
        const int d = r.unit == LengthUnit::Inch ? 4 : 3;
        cells << number(r.targetX, d) << number(r.targetY, d) << number(r.actualX, d) << number(r.actualY, d)
              << number(r.deviationX, d) << number(r.deviationY, d) << QString() << QString() << QString();
    }
    cells << (r.inTolerance ? QStringLiteral("ja") : QStringLiteral("nein"))
          << (r.division ? QStringLiteral("Grad") : r.unit == LengthUnit::Inch ? QStringLiteral("Zoll") : QStringLiteral("mm"));
    // A pattern name never carries the separator into the file.
    for (QString& c : cells)
        c.replace(QLatin1Char(';'), QLatin1Char(','));
    return cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

bool HoleLog::write(const HoleRecord& record)
{
    if (!QFileInfo::exists(path_)) {
        QFile created(path_);
        if (!created.open(QIODevice::WriteOnly))
            return false;
    }
    AppendFile file;
    if (!file.open(path_))
        return false;
    if (file.size() == 0 && !file.append(headerLine()))
        return false;
    // A line cut off by a crash is ended first, so the new line stands on its own.
    if (file.size() > 0 && !endsWithLineBreak(path_) && !file.append("\r\n"))
        return false;
    return file.append(line(record));
}

std::optional<QString> HoleLog::append(const HoleRecord& record)
{
    if (write(record)) {
        failing_ = false;
        return std::nullopt;
    }
    if (failing_)
        return std::nullopt;
    failing_ = true;
    return QStringLiteral("In \"%1\" kann nicht geschrieben werden. Das Bohrprotokoll wird fortgesetzt, sobald das "
                          "Schreiben wieder gelingt.")
        .arg(QDir::toNativeSeparators(path_));
}

}  // namespace sorvana
