/*
 * Writes the hole log one record at a time. append() is the entry: it calls write() and turns its
 * result into a text for the operator or into silence. write() makes sure that the file exists,
 * that it begins with a header and that its last line is ended, and only then adds the line built
 * by line(). hasPlanHeader() decides from a remembered finding or by reading the file whether the
 * plan header has to come first.
 */
#include "boltcircle/HoleLog.h"

#include "core/CsvCell.h"
#include "core/NumberText.h"
#include "platform/AppendFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace sorvana {

namespace {

// A fixed locale instead of the system's, so the decimal comma does not depend on the settings of
// the PC.
const QLocale kGerman(QLocale::German, QLocale::Germany);

bool endsWithLineBreak(const QString& path)
{
    QFile f(path);
    // A file that cannot be read or is empty counts as ended, so write() puts no empty line into
    // it.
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

QByteArray HoleLog::planHeaderLine()
{
    // The two characters cut off are the header's own CR and LF; the plan names then continue the
    // same line and the break comes back at its end.
    return headerLine().chopped(2) + ";Arbeitsplan;Teil;Teile;Schritt;Schritte\r\n";
}

QByteArray HoleLog::line(const HoleRecord& r)
{
    // The texts of the line are written as the plan's export writes them: none becomes a
    // formula, splits into cells or swallows the rows after it.
    QStringList cells{r.time.toString(QStringLiteral("dd.MM.yyyy")), r.time.toString(QStringLiteral("HH:mm:ss")),
                      csvCell(r.pattern), QString::number(r.number)};
    const HoleAxes axes = givenAxes(r);
    const int d = r.unit == LengthUnit::Inch ? 4 : 3;
    // Target, actual and deviation of X and Y, then of B; an axis the line does not give
    // leaves its cells empty.
    auto cell = [](bool given, double value, int decimals) { return given ? number(value, decimals) : QString(); };
    cells << cell(axes.x, r.targetX, d) << cell(axes.y, r.targetY, d) << cell(axes.x, r.actualX, d)
          << cell(axes.y, r.actualY, d) << cell(axes.x, r.deviationX, d) << cell(axes.y, r.deviationY, d)
          << cell(axes.b, r.targetB, 3) << cell(axes.b, r.actualB, 3) << cell(axes.b, r.deviationB, 3);
    // The unit cell names the lengths as soon as X or Y is given; "Grad" stands only in a line
    // that gives B alone.
    const bool degreesOnly = axes.b && !axes.x && !axes.y;
    cells << (r.inTolerance ? QStringLiteral("ja") : QStringLiteral("nein"))
          << (degreesOnly ? QStringLiteral("Grad") : r.unit == LengthUnit::Inch ? QStringLiteral("Zoll") : QStringLiteral("mm"));
    if (r.plan)
        cells << csvCell(r.plan->plan) << QString::number(r.plan->part) << QString::number(r.plan->partCount)
              << QString::number(r.plan->step) << QString::number(r.plan->stepCount);
    return cells.join(QLatin1Char(';')).toUtf8() + "\r\n";
}

bool HoleLog::hasPlanHeader(qint64 size)
{
    // Spares reading the whole file for each plan line. Only a found header is remembered; without
    // one the file is read again.
    if (planHeader_ && size >= knownSize_)
        return true;
    QFile f(path_);
    // The line break is part of the text searched for, so a plan header cut off before its end
    // does not count.
    planHeader_ = f.open(QIODevice::ReadOnly) && f.readAll().contains(planHeaderLine());
    knownSize_ = size;
    return planHeader_;
}

bool HoleLog::write(const HoleRecord& record)
{
    // The handle that creates the file is closed at the end of this block, before AppendFile opens
    // the same path.
    if (!QFileInfo::exists(path_)) {
        QFile created(path_);
        if (!created.open(QIODevice::WriteOnly))
            return false;
    }
    AppendFile file;
    if (!file.open(path_))
        return false;
    if (file.size() == 0) {
        if (!file.append(record.plan ? planHeaderLine() : headerLine()))
            return false;
    } else if (!endsWithLineBreak(path_) && !file.append("\r\n")) {
        // A line cut off by a crash is ended first, so the new line stands on its own.
        return false;
    }
    // In a file just begun by a plan line the header written above is found here, so it is not
    // written twice.
    if (record.plan && !hasPlanHeader(file.size()) && !file.append(planHeaderLine()))
        return false;
    if (!file.append(line(record)))
        return false;
    if (record.plan) {
        // Set only after the line is written; the size taken now includes it, so a smaller size
        // later means another file.
        planHeader_ = true;
        knownSize_ = file.size();
    }
    return true;
}

std::optional<QString> HoleLog::append(const HoleRecord& record)
{
    if (write(record)) {
        failing_ = false;
        return std::nullopt;
    }
    // The first failure gives the text, the following ones nothing. A successful write clears the
    // flag, so a later failure is told again.
    if (failing_)
        return std::nullopt;
    failing_ = true;
    return QStringLiteral("In \"%1\" kann nicht geschrieben werden. Das Bohrprotokoll wird fortgesetzt, sobald das "
                          "Schreiben wieder gelingt.")
        .arg(QDir::toNativeSeparators(path_));
}

}  // namespace sorvana
