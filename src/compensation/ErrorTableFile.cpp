/*
 * Reads an axis's table of positions and errors from a semicolon-separated file and accepts it
 * whole or not at all. readErrorTable checks the file and passes its bytes to a Reader, while
 * parseErrorTable gives a Reader bytes already at hand. The Reader goes line by line, and
 * takePoint tests each point against the one before it. The first failure ends the reading with a
 * message and no points. The fingerprint is worked out separately, from a list of points.
 */
#include "compensation/ErrorTableFile.h"

#include "core/NumberText.h"
#include "platform/AppendFile.h"
#include "platform/Cp1252.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <utility>

namespace sorvana {

namespace {

// The file's text: UTF-8 when it is that, otherwise Windows-1252 as a spreadsheet on
// Windows writes it. Only the numbers matter; the text serves the messages.
QString decodeTable(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error too, so such a
    // text falls back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeCp1252(bytes);
    // A byte-order mark left in front would stick to the first field, and the heading would not be
    // recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// A field as the message quotes it: at most 20 characters, no control characters.
QString quoted(const QString& field)
{
    // Unprintable characters become question marks. The ellipsis appears only from 21 characters
    // on.
    QString shown;
    for (QChar c : field.left(20))
        shown += c.isPrint() ? c : QChar(u'?');
    if (field.size() > 20)
        shown += QStringLiteral("…");
    return QStringLiteral("\"%1\"").arg(shown);
}

// Case and surrounding blanks do not matter, but there must be exactly two fields: " position
// ;FEHLER" is a heading, "Position;Fehler;" is not.
bool isHeading(const QStringList& fields)
{
    return fields.size() == 2 && fields[0].trimmed().compare(QStringLiteral("Position"), Qt::CaseInsensitive) == 0
           && fields[1].trimmed().compare(QStringLiteral("Fehler"), Qt::CaseInsensitive) == 0;
}

// Serves one reading: the points, the last line and the reason gather in its fields and are not
// reset.
class Reader {
public:
    Reader(const QString& shownPath, AxisId axis, const QLocale& locale)
        : path_(shownPath), axis_(axis), locale_(locale)
    {
    }

    ErrorTableRead read(const QByteArray& bytes)
    {
        // Blank lines stay in the list, so index plus one is the line number an editor shows.
        const QStringList lines = decodeTable(bytes).split(QLatin1Char('\n'));
        bool first = true;
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            const QStringList fields = line.split(QLatin1Char(';'));
            // The exchange stands on the left so that it runs for the first line with content,
            // whatever it holds. A heading further down therefore goes to takePoint and is refused
            // as not a number.
            if (std::exchange(first, false) && isHeading(fields))
                continue;
            if (!takePoint(i + 1, fields))
                return failed();
        }
        // Reached by an empty file and by one that holds only the heading.
        if (points_.empty()) {
            reason_ = QStringLiteral("Die Datei enthält keinen Punkt");
            return failed();
        }
        return {std::move(points_), std::nullopt};
    }

    // For causes found before there are bytes to read, so the message names no line.
    ErrorTableRead failedWith(const QString& reason)
    {
        reason_ = reason;
        return failed();
    }

private:
    // Returns false so that takePoint can record the reason and give up in one statement.
    bool fail(int line, const QString& what)
    {
        reason_ = QStringLiteral("Zeile %1: %2").arg(line).arg(what);
        return false;
    }

    // Appends the point only after every check has passed. A trailing semicolon, as in "10;0,02;",
    // makes a third field and is refused.
    bool takePoint(int line, const QStringList& fields)
    {
        if (fields.size() != 2)
            return fail(line, QStringLiteral("Erwartet wird \"Position;Fehler\" (zwei Zahlen, durch ein Semikolon getrennt)"));
        const auto position = parseNumber(fields[0], locale_);
        if (!position)
            return fail(line, QStringLiteral("%1 ist keine Zahl").arg(quoted(fields[0].trimmed())));
        const auto error = parseNumber(fields[1], locale_);
        if (!error)
            return fail(line, QStringLiteral("%1 ist keine Zahl").arg(quoted(fields[1].trimmed())));
        const QString positionText = formatGeneral(*position, locale_);
        // For B both 0 and 360 are allowed. For the other axes the sign does not matter, and the
        // limit itself is already too large.
        if (axis_ == AxisId::B ? (*position < 0 || *position > 360) : std::fabs(*position) >= kLargestTablePosition)
            return fail(line, axis_ == AxisId::B
                                  ? QStringLiteral("Die Position %1 liegt nicht zwischen 0 und 360 Grad").arg(positionText)
                                  : QStringLiteral("Die Position %1 ist zu groß").arg(positionText));
        // Here the limit itself is still allowed, for either sign.
        if (std::fabs(*error) > kLargestTableError)
            return fail(line, QStringLiteral("Der Fehler %1 ist größer als %2")
                                  .arg(formatGeneral(*error, locale_), formatGeneral(kLargestTableError, locale_)));
        if (!points_.empty()) {
            // Positions must rise strictly: after 100, another 100 is reported as a duplicate and
            // 50 as out of order. The message names the remembered line, since blank lines may lie
            // between the two points.
            if (*position == points_.back().position)
                return fail(line, QStringLiteral("Die Position %1 steht schon in Zeile %2").arg(positionText).arg(lastLine_));
            if (*position < points_.back().position)
                return fail(line, QStringLiteral("Die Position %1 ist kleiner als die Position der Zeile %2 – die Positionen "
                                                 "müssen aufsteigen")
                                      .arg(positionText)
                                      .arg(lastLine_));
        }
        // Tested before appending, so a table may hold exactly kMaxTablePoints points.
        if (points_.size() == static_cast<size_t>(kMaxTablePoints))
            return fail(line, QStringLiteral("Mehr als %1 Punkte").arg(kMaxTablePoints));
        points_.push_back({*position, *error});
        lastLine_ = line;
        return true;
    }

    // Returns an empty list, dropping points read before the bad line. The template adds the full
    // stop after the reason, so the reasons are worded without one.
    ErrorTableRead failed() const
    {
        return {{},
                QStringLiteral("Die Kompensationstabelle \"%1\" kann nicht verwendet werden.\n%2.\n%3 wird ohne diese Tabelle "
                               "angezeigt.")
                    .arg(QDir::toNativeSeparators(path_), reason_, axisLetter(axis_))};
    }

    QString path_;
    AxisId axis_;
    QLocale locale_;
    std::vector<ErrorTablePoint> points_;
    int lastLine_ = 0;
    QString reason_;
};

}  // namespace

QString errorTableFileName(AxisId axis)
{
    return QStringLiteral("Kompensation_%1.csv").arg(axisLetter(axis));
}

ErrorTableRead parseErrorTable(const QByteArray& bytes, const QString& shownPath, AxisId axis, const QLocale& locale)
{
    return Reader(shownPath, axis, locale).read(bytes);
}

ErrorTableRead readErrorTable(const QString& folder, AxisId axis, const QLocale& locale)
{
    const QString path = QDir(folder).filePath(errorTableFileName(axis));
    const QFileInfo info(path);
    // A table is optional: a file that does not exist gives no points and no message.
    if (!info.exists())
        return {};
    Reader reader(path, axis, locale);
    if (!info.isFile())
        return reader.failedWith(QStringLiteral("Das ist keine Datei, sondern ein Ordner oder Gerät"));
    // Tells the two causes of an empty result apart for the message.
    bool tooLarge = false;
    const auto bytes = readWholeFile(path, kMaxTableFileSize, &tooLarge);
    if (!bytes)
        return reader.failedWith(tooLarge ? QStringLiteral("Die Datei ist größer als 1 MB")
                                          : QStringLiteral("Die Datei kann nicht gelesen werden"));
    return reader.read(*bytes);
}

QString errorTableFingerprint(const std::vector<ErrorTablePoint>& points)
{
    if (points.empty())
        return {};
    // 17 significant digits tell any two different doubles apart, and the number format does not
    // depend on the locale. A point at 100 with error 0.5 adds "100;0.5" and a line end. The first
    // 16 hex digits keep 64 bits of the hash.
    QByteArray text;
    for (const ErrorTablePoint& p : points)
        text += QByteArray::number(p.position, 'g', 17) + ';' + QByteArray::number(p.error, 'g', 17) + '\n';
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex().left(16));
}

}  // namespace sorvana
