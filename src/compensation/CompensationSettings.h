#pragma once
// The linear factors in the settings file, an addition of this program that the Windows
// program does not read:
//
//   [Fehlerkompensation]
//   Linear X=240
//   Linear Y=-35,5
//
// A missing key means 0. The settings load reads them whether or not the rest of the file
// was ever saved (a calibration writes its key into a file of its own); the main window's
// "Speichern" leaves the section alone, and the calibration writes only its axis's key.

#include "core/ReadoutCore.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>

namespace sorvana {

class IniFile;

inline const QString kCompensationSection = QStringLiteral("Fehlerkompensation");

// "Linear X", "Linear Y", "Linear Z", "Linear B".
QString linearFactorKey(AxisId axis);

// A factor as the file keeps it and the operator reads it: 240,06 (the locale's
// separator, no trailing zeros).
QString linearFactorText(double factor, const QLocale& locale = QLocale());

struct LinearFactorCheck {
    double factor = 0;           // 0 for a text that is no number or out of range
    std::optional<QString> message;  // the settings window's message, naming the key
};

// The factor of the key's text as read (kMissingSetting when there is none): a number
// from -10000 to 10000; anything else is 0 with the message of the settings load.
LinearFactorCheck checkLinearFactor(AxisId axis, const QString& text, const QLocale& locale = QLocale());

// The four factors and the table of every axis, as the settings load brings them.
struct CompensationLoad {
    std::array<AxisCompensation, 4> axes{};
    QStringList messages;  // in the order X, Y, Z, B: factors first, then tables
};

// Reads the four keys from `file` and the tables from `folder`.
CompensationLoad loadCompensation(const IniFile& file, const QString& folder, const QLocale& locale = QLocale());

// Writes the key of `axis` alone. The message when it cannot be written, none when it was.
std::optional<QString> writeLinearFactor(IniFile& file, AxisId axis, double factor, const QLocale& locale = QLocale());

// The mark beside an error-compensated axis's letter: "K", or "K?" while its table waits
// for the reference mark; and what it tells when the pointer rests on it.
QString compensationMarkText(bool awaitingReference);
QString compensationMarkTip(AxisId axis, const AxisCompensation& compensation, bool awaitingReference,
                            const QLocale& locale = QLocale());

// A line for the info window: "X: linear 240,06 µm/m, Tabelle Kompensation_X.csv (3 Punkte)",
// "B: keine Fehlerkompensation".
QString compensationSummary(AxisId axis, const AxisCompensation& compensation, const QLocale& locale = QLocale());

}  // namespace sorvana
