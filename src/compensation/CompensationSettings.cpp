/*
 * Keeps each axis's linear factor in the settings file, joins it with the axis's error table, and
 * words both for the operator. loadCompensation is the way in: it passes each key's text through
 * checkLinearFactor and then reads each table. A bad entry costs only its own part of the
 * compensation and adds a message, while the rest still loads. The summary and tip texts are built
 * from the same per-axis result.
 */
#include "compensation/CompensationSettings.h"

#include "compensation/ErrorTableFile.h"
#include "compensation/ScaleCompensation.h"
#include "core/NumberText.h"
#include "platform/IniFile.h"
#include "settings/FieldChecks.h"
#include "settings/SettingsFile.h"

#include <QFileInfo>

#include <cmath>

namespace sorvana {

QString linearFactorKey(AxisId axis)
{
    return QStringLiteral("Linear ") + axisLetter(axis);
}

QString linearFactorText(double factor, const QLocale& locale)
{
    return formatGeneral(factor, locale);
}

LinearFactorCheck checkLinearFactor(AxisId axis, const QString& text, const QLocale& locale)
{
    // Starts as factor 0 without a message, which is the answer for a missing key.
    LinearFactorCheck check;
    if (text == kMissingSetting)
        return check;
    const auto value = parseNumber(text, locale);
    QString what;
    // The limits themselves are allowed: 10000 passes, 10000.01 is too large.
    if (!value)
        what = kFieldNoNumber;
    else if (*value > kLinearFactorLimit)
        what = kFieldTooLarge;
    else if (*value < -kLinearFactorLimit)
        what = kFieldTooSmall;
    // An empty text here means that no check failed, so the number is present and can be read.
    if (what.isEmpty()) {
        check.factor = *value;
        return check;
    }
    // Quotes at most 40 characters of the entry, so that a long one does not swamp the message.
    // One arg call fills all the places at once, so a percent sign in the entry is not taken for a
    // place.
    check.message = QStringLiteral("%1\n[%2] %3=%4 (erlaubt sind -10000 bis 10000 µm/m); %5 wird ohne lineare "
                                   "Kompensation angezeigt.")
                        .arg(what, kCompensationSection, linearFactorKey(axis), text.left(40), axisLetter(axis));
    return check;
}

CompensationLoad loadCompensation(const IniFile& file, const QString& folder, const QLocale& locale)
{
    CompensationLoad load;
    for (AxisId a : kAllAxes) {
        const LinearFactorCheck check =
            checkLinearFactor(a, file.readString(kCompensationSection, linearFactorKey(a), kMissingSetting), locale);
        load.axes[channelOf(a)].linearFactor = check.factor;
        if (check.message)
            load.messages << *check.message;
    }
    // A second loop, so that the messages about factors come before those about tables. A refused
    // table leaves the factor set above in force.
    for (AxisId a : kAllAxes) {
        ErrorTableRead table = readErrorTable(folder, a, locale);
        AxisCompensation& c = load.axes[channelOf(a)];
        if (table.message)
            load.messages << *table.message;
        // No points means either no file, without a message, or a refused one, whose message is
        // already taken. Both leave the axis without table, file name and fingerprint.
        if (table.points.empty())
            continue;
        // The fingerprint has to be taken before the points are moved out on the next line.
        c.tableFingerprint = errorTableFingerprint(table.points);
        c.table = std::move(table.points);
        c.tableFile = errorTableFileName(a);
    }
    return load;
}

std::optional<QString> writeLinearFactor(IniFile& file, AxisId axis, double factor, const QLocale& locale)
{
    // The number is written in the given locale, so reading it back needs the same one: -35.5
    // becomes "-35,5" in German.
    if (file.writeString(kCompensationSection, linearFactorKey(axis), linearFactorText(factor, locale)))
        return std::nullopt;
    return cannotWriteMessage(file.path());
}

QString compensationSummary(AxisId axis, const AxisCompensation& c, const QLocale& locale)
{
    // Collects only what is in effect; a factor of 0 and an empty table leave the list empty,
    // which selects the text for no compensation.
    QStringList parts;
    if (c.linearFactor != 0)
        parts << QStringLiteral("linear %1 µm/m").arg(linearFactorText(c.linearFactor, locale));
    if (!c.table.empty())
        parts << QStringLiteral("Tabelle %1 (%2 %3)")
                     .arg(c.tableFile)
                     .arg(c.table.size())
                     .arg(c.table.size() == 1 ? QStringLiteral("Punkt") : QStringLiteral("Punkte"));
    if (parts.isEmpty())
        parts << QStringLiteral("keine Fehlerkompensation");
    return axisLetter(axis) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

QString compensationMarkText(bool awaitingReference)
{
    return awaitingReference ? QStringLiteral("K?") : QStringLiteral("K");
}

QString compensationMarkTip(AxisId axis, const AxisCompensation& compensation, bool awaitingReference, const QLocale& locale)
{
    QString tip = QStringLiteral("Fehlerkompensation ") + compensationSummary(axis, compensation, locale);
    if (awaitingReference)
        tip += QStringLiteral("\nDie Tabelle wirkt erst, wenn die Referenzmarke gefunden ist.");
    return tip;
}

}  // namespace sorvana
