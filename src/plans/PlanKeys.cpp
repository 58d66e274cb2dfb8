/*
 * Translates between the German words of a plan file and the program's enums and values. The
 * tables of names serve both directions: an enum value finds its word, and a word read from a file
 * is compared with each name without regard to case, so both sides stay in step as long as the
 * tables do. A lookup that finds nothing gives an empty result and leaves the message to its
 * caller.
 */
#include "plans/PlanKeys.h"

#include <QRegularExpression>

#include <array>

namespace sorvana {

namespace {

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// In the order of HeaderKey: headerKeyName uses the enum value as index and headerKey casts the
// index back, so a new key needs the same place in both.
constexpr std::array kHeaderNames{u"Name", u"Werkzeugdatei", u"Nullpunktdatei", u"Einheit"};
// Paired by position with kStepKeyFields below; an entry added to one needs its partner at the
// same index in the other.
constexpr std::array kStepNames{u"Hinweis", u"Werkzeug", u"Nullpunkt", u"Toleranz"};
constexpr std::array kStepKeyFields{StepField::Note, StepField::Tool, StepField::ZeroPoint, StepField::Tolerance};
constexpr std::array kKinds{StepKind::Position, StepKind::Circle, StepKind::Row, StepKind::Grid, StepKind::Division};

}  // namespace

const QLocale& planLocale()
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german;
}

QString headerKeyName(HeaderKey key) { return QString::fromUtf16(kHeaderNames[static_cast<size_t>(key)]); }

std::optional<HeaderKey> headerKey(const QString& name)
{
    for (size_t i = 0; i < kHeaderNames.size(); ++i)
        if (same(name, QString::fromUtf16(kHeaderNames[i])))
            return static_cast<HeaderKey>(i);
    return std::nullopt;
}

QString stepKeyName(StepField field)
{
    for (size_t i = 0; i < kStepKeyFields.size(); ++i)
        if (kStepKeyFields[i] == field)
            return QString::fromUtf16(kStepNames[i]);
    return {};
}

std::optional<StepField> stepKey(const QString& name)
{
    for (size_t i = 0; i < kStepNames.size(); ++i)
        if (same(name, QString::fromUtf16(kStepNames[i])))
            return kStepKeyFields[i];
    return std::nullopt;
}

// Blanks around "=" are removed before the split, so "X = 0" stays one word, "X=0". A keyword may
// have several words and is compared word by word. The first kind that matches wins, so a keyword
// that begins with the words of another has to stand before it in kKinds.
std::optional<TargetLine> targetLine(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression aroundEquals(QStringLiteral("\\s*=\\s*"));
    const QStringList words = QString(text).replace(aroundEquals, QStringLiteral("=")).split(blanks, Qt::SkipEmptyParts);
    for (StepKind kind : kKinds) {
        const QStringList keyword = kindKeyword(kind).split(QLatin1Char(' '));
        if (words.size() < keyword.size())
            continue;
        bool match = true;
        for (qsizetype i = 0; i < keyword.size(); ++i)
            match = match && same(words[i], keyword[i]);
        if (match)
            return TargetLine{kind, words.mid(keyword.size())};
    }
    return std::nullopt;
}

// The pointer leads into what stepFields returns, which has to outlive the call.
const FieldSpec* fieldByKey(StepKind kind, const QString& key)
{
    for (const FieldSpec& spec : stepFields(kind))
        if (same(key, QString::fromUtf16(spec.key)))
            return &spec;
    return nullptr;
}

QString unitText(LengthUnit unit)
{
    return unit == LengthUnit::Inch ? QStringLiteral("Zoll") : QStringLiteral("mm");
}

std::optional<LengthUnit> unitFromText(const QString& text)
{
    for (LengthUnit unit : {LengthUnit::Millimetre, LengthUnit::Inch})
        if (same(text, unitText(unit)))
            return unit;
    return std::nullopt;
}

QString flagText(bool on) { return on ? QStringLiteral("ja") : QStringLiteral("nein"); }

// A double, so that a flag passes through the same checks and setter as the numbers of a target.
std::optional<double> flagFromText(const QString& text)
{
    if (same(text, flagText(true)))
        return 1.0;
    if (same(text, flagText(false)))
        return 0.0;
    return std::nullopt;
}

}  // namespace sorvana
