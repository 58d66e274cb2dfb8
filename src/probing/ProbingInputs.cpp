/*
 * Turns what the operator typed into a table row or a length in mm, and builds the notes shown in
 * the window. The two checks return either the value or the message to show, and nothing is kept
 * between calls.
 */
#include "probing/ProbingInputs.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"
#include "probing/EdgeFinder.h"

namespace sorvana {

Outcome<int> checkTableRow(const QString& text, const QString& message)
{
    const std::optional<int> row = parseWholeNumber(text);
    // The test for an empty result must stay first, as the comparisons after it read the value.
    if (!row || *row < 1 || *row > kProbingTableRows)
        return Outcome<int>::refused(message);
    return {row, QString()};
}

QString noToolDiameterMessage(int toolNumber)
{
    return QStringLiteral("Werkzeug %1 hat keinen gültigen Durchmesser").arg(toolNumber);
}

Outcome<double> checkReadingValue(const QString& text, LengthUnit unit, const QLocale& locale)
{
    const std::optional<double> typed = parseNumberExpression(text, locale);
    if (!typed)
        return Outcome<double>::refused(kNoNumberMessage);
    // The conversion happens here, so callers handle mm whatever unit is shown.
    return {toMillimetres(*typed, unit), QString()};
}

QString keptDiameterRefusedText(const QString& kept, const QString& refusal)
{
    // Both texts go into one arg call: with chained calls a "%2" typed into the kept text would
    // itself be replaced.
    return QStringLiteral("Der gespeicherte Durchmesser „%1“ gilt nicht: %2").arg(kept, refusal);
}

QString rowAngleOfferedText(double degrees, const QLocale& locale)
{
    return QStringLiteral("Winkel %1° an Lochbild übergeben").arg(formatFixed(degrees, 3, locale));
}

}  // namespace sorvana
