#pragma once
// The probing window's other entries: the tool a finder's diameter comes from, the zero
// point a result is written into and the value an axis should read at the result; and
// the window's notes.

#include "core/LengthUnit.h"
#include "core/ReadingCheck.h"
#include "probing/ProbeTypes.h"

#include <QLocale>
#include <QString>

namespace sorvana {

// Tools and zero points are numbered 1 to 10.
inline constexpr int kProbingTableRows = 10;

inline const QString kProbingToolNumberMessage = QStringLiteral("Bitte eine Werkzeugnummer von 1 bis 10 eingeben");
inline const QString kProbingZeroPointMessage = QStringLiteral("Bitte eine Nullpunktnummer von 1 bis 10 eingeben");

// A whole number from 1 to 10, or `message`.
Outcome<int> checkTableRow(const QString& text, const QString& message);

// "Werkzeug 4 hat keinen gültigen Durchmesser".
QString noToolDiameterMessage(int toolNumber);

// The value typed in the shown unit (arithmetic allowed) in mm; "Keine Zahl bitte neu
// eingeben !" for a text that gives no number.
Outcome<double> checkReadingValue(const QString& text, LengthUnit unit, const QLocale& locale = QLocale());

// The finder's diameter the settings file keeps is no valid one: it stays in the entry.
QString keptDiameterRefusedText(const QString& kept, const QString& refusal);

// "Winkel 1,234° an Lochbild übergeben".
QString rowAngleOfferedText(double degrees, const QLocale& locale = QLocale());

}  // namespace sorvana
