#pragma once
// The messages of the data output as JSON (UTF-8), written out by hand so the figures stay
// exactly as the operator sees them: "position" and "bohrung" (docs/data-output.md).

#include "core/HoleRecord.h"
#include "output/PositionSnapshot.h"

#include <QByteArray>
#include <QString>

namespace sorvana {

// A JSON string with its quotes: quote, backslash and control characters escaped, other
// characters as UTF-8; a lone surrogate becomes U+FFFD.
QByteArray jsonString(const QString& text);

// A shown number as a JSON number with exactly its digits ("  -12,500" with the decimal
// point "," gives -12.500); "null" for a text that is no plain number.
QByteArray jsonNumberOfShown(const QString& shownText, const QString& decimalPoint);

// The shortest text that reads back as `value`; "null" for infinities and NaN.
QByteArray jsonNumber(double value);

// ISO 8601 with milliseconds and the offset from UTC: "2025-03-14T09:26:53.589+01:00".
QByteArray isoTimeStamp(qint64 msecsSinceEpoch, int offsetFromUtcSeconds);
// The local offset from UTC at that moment.
int localOffsetFromUtc(qint64 msecsSinceEpoch);

// "position": the shown values of X, Y, Z (in the shown unit) and B (degrees), and the feed.
QByteArray positionJson(const PositionSnapshot& snapshot, const QString& machine, int offsetFromUtcSeconds);

// "bohrung": one line of the hole log.
QByteArray holeJson(const HoleRecord& record, const QString& machine);

// "mm" or "inch".
QByteArray unitName(LengthUnit unit);

}  // namespace sorvana
