#pragma once
// What the machinist sets once for the G-code of a plan: feed, spindle speed, the heights
// of the drilling, the cycle and the tool changes. The entries are texts as typed (with
// arithmetic, in the plan's unit); the check turns them into the options or says what is
// wrong, in the words of the program's other entries. The settings file keeps them as
// texts, one set for each unit:
//
//   [G-Code mm]            (and [G-Code Zoll])
//   Vorschub=100           F, in the unit per minute
//   Drehzahl=1000          S, 1/min
//   Sicherheitshoehe=10    Z of every move in the plane
//   R-Ebene=2              R: where the drill begins to feed
//   Tiefe=-5               Z of the holes' bottom
//   Zyklus=G81             G81, or G83 with pecks of
//   Zustellung=2           Q
//   Werkzeugwechsel=true   T n M6 and G43 H n where a step sets a tool

#include "core/LengthUnit.h"

#include <QString>

#include <array>
#include <optional>

namespace sorvana {

enum class DrillCycle { G81, G83 };

struct GCodeOptions {
    double feed = 100;
    int spindleSpeed = 1000;
    double safeHeight = 10;
    double rPlane = 2;
    double depth = -5;
    DrillCycle cycle = DrillCycle::G81;
    double peck = 0;  // Q of G83; 0 with G81
    bool toolChanges = true;
    bool operator==(const GCodeOptions&) const = default;
};

// The number entries, in the order the dialog shows them and the check goes through them.
enum class GCodeEntry { Feed, SpindleSpeed, SafeHeight, RPlane, Depth, Peck };
inline constexpr int kGCodeEntryCount = 6;

struct GCodeChoices {
    std::array<QString, kGCodeEntryCount> entries;  // as typed
    DrillCycle cycle = DrillCycle::G81;
    bool toolChanges = true;

    QString& operator[](GCodeEntry e) { return entries[static_cast<size_t>(e)]; }
    const QString& operator[](GCodeEntry e) const { return entries[static_cast<size_t>(e)]; }
    bool operator==(const GCodeChoices&) const = default;
};

// The choices of a machinist who has set nothing yet: 100 mm/min, 1000 1/min, 10 mm safe
// height, R 2 mm, 5 mm deep, G81, pecks of 2 mm, with tool changes (in inches 4 in/min,
// 0,4, 0,1, -0,2 and 0,08).
GCodeChoices defaultGCodeChoices(LengthUnit unit);

// The section of the settings file and the keys of the entries, the cycle and the tool
// changes, as documented above.
QString gcodeSettingsSection(LengthUnit unit);
QString gcodeEntryKey(GCodeEntry entry);
inline const QString kGCodeCycleKey = QStringLiteral("Zyklus");
inline const QString kGCodeToolChangesKey = QStringLiteral("Werkzeugwechsel");
QString drillCycleText(DrillCycle cycle);  // "G81", "G83"

// Choices as the settings file gave them (a missing key is an empty text): an entry that
// is missing or that the check would refuse, and a cycle or flag it does not know, are the
// defaults of the unit.
GCodeChoices rememberedGCodeChoices(const std::array<QString, kGCodeEntryCount>& entries, const QString& cycle,
                                    const QString& toolChanges, LengthUnit unit);

struct GCodeCheck {
    std::optional<GCodeOptions> options;  // when every entry is good
    GCodeEntry entry = GCodeEntry::Feed;  // else the first one that is not,
    QString message;                      // and what is said
    // The entries with their arithmetic replaced by its result ("2*5" shows "10").
    GCodeChoices shown;
};

// The entries in their order: a text that is no number "Keine Zahl bitte neu eingeben !";
// a feed and a peck of at least 0,001 and every number of at most 1000000 in size ("Zahl
// zu klein bitte neu eingeben !" / "Zahl zu groß bitte neu eingeben !"); a spindle speed
// "Bitte Drehzahl von 1 - 100000 eingeben !"; the peck only with G83; then the R plane not
// above the safe height and the depth below the R plane, each with its own sentence.
GCodeCheck checkGCodeChoices(const GCodeChoices& choices);

}  // namespace sorvana
