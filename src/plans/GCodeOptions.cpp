/*
 * Supplies the texts of the G-code settings for a unit and turns them into numeric options. Stored
 * texts go through rememberedGCodeChoices, which starts from the unit's defaults and takes over
 * only what it accepts; typed texts go through checkGCodeChoices, which stops at the first entry
 * it refuses. Both ask entryProblem about a single number, so its limits are the same for loading
 * and for typing. How the heights stand to each other is compared in checkGCodeChoices, once all
 * numbers are known.
 */
#include "plans/GCodeOptions.h"

#include "plans/Plan.h"
#include "plans/PlanKeys.h"

#include "core/NumberExpression.h"
#include "core/NumberText.h"

#include <cmath>

namespace sorvana {

namespace {

constexpr int kFastestSpindle = 100000;
constexpr double kSmallestFeedOrPeck = 0.001;

const QString kNoNumber = QStringLiteral("Keine Zahl bitte neu eingeben !");
const QString kTooLarge = QStringLiteral("Zahl zu groß bitte neu eingeben !");
const QString kTooSmall = QStringLiteral("Zahl zu klein bitte neu eingeben !");

// What is wrong with one entry's number on its own.
std::optional<QString> entryProblem(GCodeEntry entry, double value)
{
    // Only whole speeds pass, so 1000.5 is refused because trunc gives 1000, and the later cast to
    // int loses nothing.
    if (entry == GCodeEntry::SpindleSpeed) {
        if (std::trunc(value) != value || value < 1 || value > kFastestSpindle)
            return QStringLiteral("Bitte Drehzahl von 1 - %1 eingeben !").arg(kFastestSpindle);
        return std::nullopt;
    }
    if (std::fabs(value) > kLargestPlanValue)
        return kTooLarge;
    // A feed and a peck the program writes as 0 would be refused by the controller.
    if ((entry == GCodeEntry::Feed || entry == GCodeEntry::Peck) && value < kSmallestFeedOrPeck)
        return kTooSmall;
    return std::nullopt;
}

}  // namespace

GCodeChoices defaultGCodeChoices(LengthUnit unit)
{
    GCodeChoices c;
    const bool inches = unit == LengthUnit::Inch;
    const QLocale locale;
    // Each default is given in both units rather than converted: a feed of 100 mm/min would be
    // about 3.94 in/min, but the inch set has a plain 4.
    auto text = [&](double mm, double in) { return formatGeneral(inches ? in : mm, locale); };
    c[GCodeEntry::Feed] = text(100, 4);
    c[GCodeEntry::SpindleSpeed] = QStringLiteral("1000");
    c[GCodeEntry::SafeHeight] = text(10, 0.4);
    c[GCodeEntry::RPlane] = text(2, 0.1);
    c[GCodeEntry::Depth] = text(-5, -0.2);
    c[GCodeEntry::Peck] = text(2, 0.08);
    return c;
}

QString gcodeSettingsSection(LengthUnit unit)
{
    return QStringLiteral("G-Code ") + unitText(unit);
}

QString gcodeEntryKey(GCodeEntry entry)
{
    switch (entry) {
    case GCodeEntry::Feed: return QStringLiteral("Vorschub");
    case GCodeEntry::SpindleSpeed: return QStringLiteral("Drehzahl");
    case GCodeEntry::SafeHeight: return QStringLiteral("Sicherheitshoehe");
    case GCodeEntry::RPlane: return QStringLiteral("R-Ebene");
    case GCodeEntry::Depth: return QStringLiteral("Tiefe");
    case GCodeEntry::Peck: return QStringLiteral("Zustellung");
    }
    return {};
}

QString drillCycleText(DrillCycle cycle)
{
    return cycle == DrillCycle::G83 ? QStringLiteral("G83") : QStringLiteral("G81");
}

GCodeChoices rememberedGCodeChoices(const std::array<QString, kGCodeEntryCount>& entries, const QString& cycle,
                                    const QString& toolChanges, LengthUnit unit)
{
    GCodeChoices c = defaultGCodeChoices(unit);
    // The index is cast straight to the enum, so the order of GCodeEntry, the array and
    // kGCodeEntryCount must stay in step.
    for (int i = 0; i < kGCodeEntryCount; ++i) {
        const auto entry = static_cast<GCodeEntry>(i);
        const QString text = entries[static_cast<size_t>(i)].trimmed();
        const std::optional<double> value = shownNumber(text);
        if (value && !entryProblem(entry, *value))
            c[entry] = text;
    }
    // Upper-casing lets "g83" count as G83; any other text leaves the default G81.
    const QString cycleText = cycle.trimmed().toUpper();
    if (cycleText == drillCycleText(DrillCycle::G83))
        c.cycle = DrillCycle::G83;
    // The comparison is exact, so an empty text or "False" keeps the tool changes on.
    if (toolChanges.trimmed() == QLatin1String("false"))
        c.toolChanges = false;
    return c;
}

GCodeCheck checkGCodeChoices(const GCodeChoices& choices)
{
    GCodeCheck check;
    // Starting from the typed texts keeps a skipped peck, and the entries after a refused one, as
    // they were entered.
    check.shown = choices;
    // Zeroed because the loop may skip the peck, whose 0 then goes into the options.
    std::array<double, kGCodeEntryCount> values{};
    // Returns the check with its options still empty, which is how a caller tells a refusal from a
    // success.
    auto refuse = [&](GCodeEntry entry, const QString& message) {
        check.entry = entry;
        check.message = message;
        return check;
    };
    for (int i = 0; i < kGCodeEntryCount; ++i) {
        const auto entry = static_cast<GCodeEntry>(i);
        // The peck is only a G83's.
        if (entry == GCodeEntry::Peck && choices.cycle != DrillCycle::G83)
            continue;
        const QString& text = choices[entry];
        if (const auto result = arithmeticResult(text))
            check.shown[entry] = result->text;
        const std::optional<double> value = shownNumber(text);
        if (!value)
            return refuse(entry, kNoNumber);
        if (const auto problem = entryProblem(entry, *value))
            return refuse(entry, *problem);
        values[static_cast<size_t>(i)] = *value;
    }
    auto value = [&](GCodeEntry e) { return values[static_cast<size_t>(e)]; };
    // Equal heights are allowed here but not for the depth: with a safe height of 2 and an R plane
    // of 2 this passes, while a depth of 2 is then refused. The defaults 10, 2 and -5 pass both
    // tests.
    if (value(GCodeEntry::RPlane) > value(GCodeEntry::SafeHeight))
        return refuse(GCodeEntry::RPlane,
                      QStringLiteral("Die R-Ebene darf nicht über der Sicherheitshöhe liegen, bitte neu eingeben !"));
    if (value(GCodeEntry::Depth) >= value(GCodeEntry::RPlane))
        return refuse(GCodeEntry::Depth, QStringLiteral("Die Tiefe muss unter der R-Ebene liegen, bitte neu eingeben !"));
    GCodeOptions o;
    o.feed = value(GCodeEntry::Feed);
    o.spindleSpeed = static_cast<int>(value(GCodeEntry::SpindleSpeed));
    o.safeHeight = value(GCodeEntry::SafeHeight);
    o.rPlane = value(GCodeEntry::RPlane);
    o.depth = value(GCodeEntry::Depth);
    o.cycle = choices.cycle;
    o.peck = value(GCodeEntry::Peck);  // 0 when the peck counts not
    o.toolChanges = choices.toolChanges;
    check.options = o;
    return check;
}

}  // namespace sorvana
