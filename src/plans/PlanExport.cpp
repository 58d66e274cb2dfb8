/*
 * Turns a plan into the text of a CSV table or of a G-code program. Both walk the steps and get
 * each one's targets from exportTargets, in the plan's unit and with the same decimals, so the two
 * agree on every position. They differ in how numbers are written, with the German locale for the
 * table and the C locale for the program, and in how a pattern's holes are laid out.
 */
#include "plans/PlanExport.h"

#include "plans/PlanKeys.h"
#include "plans/PlanTargets.h"

#include "core/CsvCell.h"
#include "core/NumberText.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace sorvana {

namespace {

constexpr int kMostCommentCharacters = 80;
constexpr int kDegreeDecimals = 3;

int lengthDecimals(LengthUnit unit) { return unit == LengthUnit::Inch ? 4 : 3; }

// A fixed number without the sign of a zero ("-0,000" is "0,000").
QString fixed(double value, int decimals, const QLocale& locale)
{
    // The sign can only be judged after rounding, as the value itself need not be zero: with 3
    // decimals -0.0004 loses its sign, while -0.0012 is written as -0.001 and keeps it.
    QString text = formatFixed(value, decimals, locale);
    if (text.startsWith(QLatin1Char('-')) && !text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.remove(0, 1);
    return text;
}

// The targets of a step in the plan's unit, rounded as the export writes them.
struct ExportTarget {
    std::optional<double> x, y, z, b;
};

std::vector<ExportTarget> exportTargets(const PlanStep& step, LengthUnit unit)
{
    const int d = lengthDecimals(unit);
    // The display is given the export's own decimals, so the targets are worked out for the same
    // precision that the text shows.
    const StepTargets targets = stepTargets(step, unit, TargetDisplay{unit, d, d, d, kDegreeDecimals});
    auto inUnit = [unit](std::optional<double> mm) {
        return mm ? std::optional<double>(toShownUnit(*mm, unit)) : std::nullopt;
    };
    std::vector<ExportTarget> out;
    for (const GuideTarget& t : targets.run.targets)
        out.push_back({inUnit(t.x), inUnit(t.y), std::nullopt, t.b});
    // Z belongs to the step and goes on its first target only; later ones leave it empty. front()
    // requires that stepTargets gives at least one target for every step.
    out.front().z = inUnit(targets.z);
    return out;
}

// "(Schritt 2: Bohren)", or "(Schritt 2)" without a text.
QString gcodeComment(const QString& title, const QString& text)
{
    const QString shown = gcodeCommentText(text);
    return shown.isEmpty() ? QStringLiteral("(%1)").arg(title) : QStringLiteral("(%1: %2)").arg(title, shown);
}

// The leading blank is part of the word and a missing value gives an empty text, so words can be
// strung together without separators of their own.
QString gcodeWord(QChar letter, std::optional<double> value, int decimals)
{
    return value ? QLatin1Char(' ') + letter + fixed(*value, decimals, QLocale::c()) : QString();
}

}  // namespace

QByteArray planCsv(const Plan& plan)
{
    const QString unit = unitText(plan.unit);
    const int d = lengthDecimals(plan.unit);
    const QLocale& german = planLocale();
    QString text = QStringLiteral("Schritt;Loch;X (%1);Y (%1);Z (%1);B (Grad);Hinweis\r\n").arg(unit);
    for (size_t s = 0; s < plan.steps.size(); ++s) {
        const std::vector<ExportTarget> targets = exportTargets(plan.steps[s], plan.unit);
        // Step and hole numbers count from 1, and the hole number starts again with each step.
        for (size_t h = 0; h < targets.size(); ++h) {
            const ExportTarget& t = targets[h];
            auto cell = [&](std::optional<double> v, int decimals) { return v ? fixed(*v, decimals, german) : QString(); };
            const QStringList cells{QString::number(s + 1), QString::number(h + 1), cell(t.x, d), cell(t.y, d),
                                    cell(t.z, d),           cell(t.b, kDegreeDecimals),      csvCell(plan.steps[s].note)};
            text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    }
    // The byte-order mark lets spreadsheet programs recognise UTF-8, so that umlauts in the notes
    // are read correctly.
    return QByteArray("\xEF\xBB\xBF", 3) + text.toUtf8();
}

QByteArray planGCode(const Plan& plan, const GCodeOptions& options)
{
    const int d = lengthDecimals(plan.unit);
    QStringList lines;
    lines << gcodeComment(QStringLiteral("Arbeitsplan"), plan.name);
    // G20 or G21 must match the unit exportTargets converts to, as the words themselves carry
    // none.
    lines << (plan.unit == LengthUnit::Inch ? QStringLiteral("G90 G20") : QStringLiteral("G90 G21"));
    for (size_t s = 0; s < plan.steps.size(); ++s) {
        const PlanStep& step = plan.steps[s];
        lines << gcodeComment(QStringLiteral("Schritt %1").arg(s + 1), step.note);
        const std::vector<ExportTarget> targets = exportTargets(step, plan.unit);
        auto words = [&](const ExportTarget& t) {
            return gcodeWord(u'X', t.x, d) + gcodeWord(u'Y', t.y, d) + gcodeWord(u'Z', t.z, d)
                   + gcodeWord(u'B', t.b, kDegreeDecimals);
        };
        // A position is a single rapid move to its one target, without a drilling cycle.
        if (step.kind == StepKind::Position) {
            lines << QStringLiteral("G0") + words(targets.front());
            continue;
        }
        lines << QStringLiteral("G81") + words(targets.front()) + gcodeWord(u'Z', options.depth, d)
                     + gcodeWord(u'R', options.safeHeight, d) + gcodeWord(u'F', options.feed, 0);
        // G81 stays in force until G80, so each further hole needs only its coordinates. mid(1)
        // drops the blank before the first word.
        for (size_t h = 1; h < targets.size(); ++h)
            lines << words(targets[h]).mid(1);
        lines << QStringLiteral("G80");
    }
    lines << QStringLiteral("M30");
    // Latin-1 loses nothing here, since the comments have been reduced to ASCII and the rest
    // consists of ASCII letters and digits.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

QString gcodeCommentText(const QString& text)
{
    static const QList<std::pair<QChar, QString>> spelled{{u'ä', QStringLiteral("ae")}, {u'ö', QStringLiteral("oe")},
                                                          {u'ü', QStringLiteral("ue")}, {u'Ä', QStringLiteral("Ae")},
                                                          {u'Ö', QStringLiteral("Oe")}, {u'Ü', QStringLiteral("Ue")},
                                                          {u'ß', QStringLiteral("ss")}};
    QString out;
    for (QChar c : text) {
        // A closing parenthesis would end the comment early. Characters that cannot stay become
        // blanks instead of vanishing, so "Bohren;tief" is kept as two words.
        auto found = std::find_if(spelled.begin(), spelled.end(), [c](const auto& p) { return p.first == c; });
        if (found != spelled.end())
            out += found->second;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7F && !QStringLiteral("();%").contains(c))
            out += c;
        else
            out += QLatin1Char(' ');
    }
    // Blanks are collapsed before the cut so that they do not use up the length, and the last trim
    // removes a blank the cut may leave at the end.
    return out.simplified().left(kMostCommentCharacters).trimmed();
}

}  // namespace sorvana
