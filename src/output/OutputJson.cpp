/*
 * Builds the JSON text of the position and hole-log messages by appending bytes. positionJson and
 * holeJson collect their pairs in Members, which expects values that are already JSON: names go
 * through jsonString, shown texts through jsonNumberOfShown and calculated figures through
 * jsonNumber. What has no JSON number becomes null, so the message stays readable. Keys appear in
 * the order in which they are added, and no state outlives a call.
 */
#include "output/OutputJson.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sorvana {

namespace {

// In the order of PositionSnapshot::axes; positionJson uses one index for both, so a change in one
// needs the same change in the other.
constexpr const char* kAxisKeys[4] = {"X", "Y", "Z", "B"};

void appendHex4(QByteArray& out, unsigned value)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

// Accepts an optional minus, at least one digit and, after a point, at least one more. "+5", ".5",
// "5." and "1e3" fail. Leading zeros pass here and are removed afterwards by withoutLeadingZeros.
bool isPlainNumber(QByteArrayView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const qsizetype intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == intStart)
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.')
        return false;
    const qsizetype fracStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    // The first condition refuses "5.", the second anything behind the fraction, such as the
    // second point in "1.234.5".
    return i > fracStart && i == text.size();
}

// JSON does not allow leading zeros: "-007.5" is written -7.5.
QByteArray withoutLeadingZeros(QByteArray number)
{
    const qsizetype start = number.startsWith('-') ? 1 : 0;
    qsizetype zeros = 0;
    // Looking one character ahead keeps the last digit before the point or the end: "00.5" becomes
    // "0.5" and "000" becomes "0".
    while (start + zeros + 1 < number.size() && number[start + zeros] == '0' && number[start + zeros + 1] != '.')
        ++zeros;
    number.remove(start, zeros);
    return number;
}

// An object under construction. Keys and values go in unescaped, so a value must be finished JSON.
// A text longer than the opening brace means that a member exists; add uses this for the comma and
// positionJson to leave out empty objects.
struct Members {
    QByteArray text = "{";
    void add(const char* key, const QByteArray& value)
    {
        if (text.size() > 1)
            text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += value;
    }
    QByteArray close() { return text + '}'; }
};

}  // namespace

QByteArray jsonString(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each continue belongs to the for loop, not to the switch, so an escaped character skips
        // the general handling below.
        switch (c) {
        case u'"': out += "\\\""; continue;
        case u'\\': out += "\\\\"; continue;
        case u'\b': out += "\\b"; continue;
        case u'\f': out += "\\f"; continue;
        case u'\n': out += "\\n"; continue;
        case u'\r': out += "\\r"; continue;
        case u'\t': out += "\\t"; continue;
        default: break;
        }
        // JSON demands the escape only below 0x20. DEL, the controls up to 0x9F and the separators
        // U+2028 and U+2029 are escaped as well, so none of them stands raw in a message.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
            appendHex4(out, c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // Both halves must be converted together to give one UTF-8 character; the extra ++i
            // then skips the second.
            out += text.mid(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // The UTF-8 bytes of U+FFFD, because half a pair has no valid UTF-8 form.
            out += "\xEF\xBF\xBD";
        } else {
            out += QString(QChar(c)).toUtf8();
        }
    }
    out += '"';
    return out;
}

QByteArray jsonNumberOfShown(const QString& shownText, const QString& decimalPoint)
{
    QString text = shownText.trimmed();
    // Only the decimal sign is replaced. With "," as the sign, "1.234,5" turns into "1.234.5" and
    // ends as null, not as a wrong figure.
    if (!decimalPoint.isEmpty() && decimalPoint != QLatin1String("."))
        text.replace(decimalPoint, QStringLiteral("."));
    const QByteArray number = text.toLatin1();
    if (!isPlainNumber(number))
        return "null";
    return withoutLeadingZeros(number);
}

QByteArray jsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
    // res.ec needs no check. to_chars ignores the locale and thus writes a point.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, res.ptr - buf);
}

QByteArray isoTimeStamp(qint64 msecsSinceEpoch, int offsetFromUtcSeconds)
{
    // Shifting the moment by the offset and formatting it as UTC gives the local wall clock
    // without asking the system's time zone: 08:26:53 UTC with 3600 s reads 09:26:53. The cast
    // keeps the multiplication in 64 bits.
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch + qint64(offsetFromUtcSeconds) * 1000, Qt::UTC);
    // The sign is written separately, so the division works on the absolute value: -12600 s gives
    // 210 minutes and "-03:30".
    const int offset = std::abs(offsetFromUtcSeconds) / 60;
    return utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1()
           + (offsetFromUtcSeconds < 0 ? '-' : '+')
           + QStringLiteral("%1:%2").arg(offset / 60, 2, 10, QLatin1Char('0')).arg(offset % 60, 2, 10, QLatin1Char('0')).toLatin1();
}

int localOffsetFromUtc(qint64 msecsSinceEpoch)
{
    // Uses the offset in force at the given moment, so a time in summer keeps its summer offset
    // when asked in winter.
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).offsetFromUtc();
}

QByteArray unitName(LengthUnit unit)
{
    // The quotes are part of the result, so it can go straight into Members::add.
    return unit == LengthUnit::Inch ? "\"inch\"" : "\"mm\"";
}

QByteArray positionJson(const PositionSnapshot& s, const QString& machine, int offsetFromUtcSeconds)
{
    Members m;
    m.add("maschine", jsonString(machine));
    m.add("zeit", '"' + isoTimeStamp(s.shownAtMs, offsetFromUtcSeconds) + '"');
    m.add("live", s.live ? "true" : "false");
    m.add("einheit", unitName(s.unit));
    Members errors;
    Members remaining;
    for (size_t a = 0; a < s.axes.size(); ++a) {
        const ShownAxis& axis = s.axes[a];
        // The axis key is present even with a device error. An error code 5 on Y gives "Y":null
        // and "Y":5 under "fehler", and its remaining distance is left out.
        m.add(kAxisKeys[a], axis.errorCode != 0 ? QByteArray("null") : jsonNumberOfShown(axis.text, s.decimalPoint));
        if (axis.errorCode != 0)
            errors.add(kAxisKeys[a], QByteArray::number(axis.errorCode));
        else if (!axis.remainingText.isEmpty())
            remaining.add(kAxisKeys[a], jsonNumberOfShown(axis.remainingText, s.decimalPoint));
    }
    // No tool is sent as null, whereas no zero point is sent as the number 0.
    m.add("werkzeug", s.tool ? QByteArray::number(*s.tool) : QByteArray("null"));
    m.add("nullpunkt", QByteArray::number(s.zeroPoint));
    m.add("vorschub", jsonNumberOfShown(s.feed, s.decimalPoint));
    if (errors.text.size() > 1)
        m.add("fehler", errors.close());
    // While a hole guide shows the distance still to go on the digits.
    if (remaining.text.size() > 1)
        m.add("restweg", remaining.close());
    return m.close();
}

QByteArray holeJson(const HoleRecord& r, const QString& machine)
{
    // Decided once per record, so "soll", "ist" and "abweichung" carry the same axes.
    const HoleAxes axes = givenAxes(r);
    // The axes the line gives, each with its figure.
    auto figures = [&](double x, double y, double b) {
        Members p;
        if (axes.x)
            p.add("X", jsonNumber(x));
        if (axes.y)
            p.add("Y", jsonNumber(y));
        if (axes.b)
            p.add("B", jsonNumber(b));
        return p.close();
    };
    Members m;
    m.add("maschine", jsonString(machine));
    // The offset comes from the record's own time, not from localOffsetFromUtc. An invalid time is
    // sent as null.
    m.add("zeit", r.time.isValid() ? '"' + isoTimeStamp(r.time.toMSecsSinceEpoch(), r.time.offsetFromUtc()) + '"'
                                   : QByteArray("null"));
    m.add("muster", jsonString(r.pattern));
    m.add("bohrung", QByteArray::number(r.number));
    m.add("soll", figures(r.targetX, r.targetY, r.targetB));
    m.add("ist", figures(r.actualX, r.actualY, r.actualB));
    m.add("abweichung", figures(r.deviationX, r.deviationY, r.deviationB));
    m.add("inToleranz", r.inTolerance ? "true" : "false");
    // A line with B alone is in degrees. As soon as X or Y is given, the unit is that of the
    // lengths, even if B stands beside them.
    m.add("einheit", axes.b && !axes.x && !axes.y ? QByteArray("\"deg\"") : unitName(r.unit));
    if (r.plan) {
        Members plan;
        plan.add("name", jsonString(r.plan->plan));
        plan.add("teil", QByteArray::number(r.plan->part));
        plan.add("teile", QByteArray::number(r.plan->partCount));
        plan.add("schritt", QByteArray::number(r.plan->step));
        plan.add("schritte", QByteArray::number(r.plan->stepCount));
        m.add("plan", plan.close());
    }
    return m.close();
}

}  // namespace sorvana
